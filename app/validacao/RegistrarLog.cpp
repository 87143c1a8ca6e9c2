/*
 * Appends a timestamped entry to log.log in the given folder: it reads the whole file, adds the
 * entry and rewrites everything through report::GravarArquivo. The one-argument form uses the
 * executable folder and the current time.
 */
#include "app/validacao/RegistrarLog.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "report/GravarArquivo.h"
#include "util/Executavel.h"
#include "util/Texto1252.h"
#include "util/ErroSistema.h"

namespace fs = std::filesystem;

namespace app {

static std::string LerLog(const fs::path& arquivo) {
    std::error_code erro;
    // A missing file, or an exists check that fails, starts an empty log.
    if (!fs::exists(arquivo, erro)) return {};
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string conteudo{std::istreambuf_iterator<char>(entrada), {}};
    // A read failure throws with the system's description of errno.
    if (!entrada.is_open() || entrada.bad())
        throw std::runtime_error(util::W("Não foi possível ler o log ") + arquivo.string() + ": " +
                                 util::W(util::DescricaoErroSistema(errno)));
    return conteudo;
}

void RegistrarLog(const std::string& mensagem, const fs::path& pasta,
                  const util::DataHora& quando) {
    const fs::path arquivo = pasta / "log.log";
    std::string conteudo = LerLog(arquivo);
    // Linhas terminadas em CR LF, como os outros arquivos de texto do programa.
    if (!conteudo.empty() && !conteudo.ends_with('\n')) conteudo += "\r\n";
    // Each entry is a blank line, then "dd/mm/yyyy hh:mm:ss", a tab and the message, ending in CR
    // LF.
    conteudo +=
        fmt::format("\r\n{:02}/{:02}/{:04} {:02}:{:02}:{:02}\t{}\r\n", quando.dia, quando.mes,
                    quando.ano, quando.hora, quando.minuto, quando.segundo, mensagem);
    // Pelo temporário: uma falha no meio não apaga o log que já havia.
    report::GravarArquivo(arquivo, conteudo);
}

void RegistrarLog(const std::string& mensagem) {
    RegistrarLog(mensagem, util::PastaExecutavel(), util::DataHora::Agora());
}

}  // namespace app
