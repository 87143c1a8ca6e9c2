/*
 * Writes the content to a sibling ".tmp" file and renames it over the destination, so a failed
 * write leaves the previous file in place. On any failure the temporary file is removed and a
 * runtime_error names the file and the system's reason.
 */
#include "report/GravarArquivo.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "util/ErroSistema.h"
#include "util/Texto1252.h"

namespace fs = std::filesystem;

namespace report {

void GravarArquivo(const fs::path& destino, std::string_view conteudo) {
    fs::path temporario = destino;
    temporario += ".tmp";
    std::string motivo;
    {
        std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
        saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
        saida.close();
        // fail() after close covers a failed open, a failed write or a failed flush, because the
        // stream's flags persist.
        if (saida.fail()) motivo = util::W(util::DescricaoErroSistema(errno));
    }
    std::error_code erro;
    if (motivo.empty()) {
        // The rename is tried only after a complete write, so the destination never receives a
        // partial file.
        fs::rename(temporario, destino, erro);
        if (erro) motivo = util::W(util::DescricaoErroSistema(erro));
    }
    if (!motivo.empty()) {
        fs::remove(temporario, erro);
        throw std::runtime_error(util::W("Não foi possível gravar o arquivo ") + destino.string() +
                                 ": " + motivo);
    }
}

}  // namespace report
