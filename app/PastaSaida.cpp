/*
 * Checks before a generation that the output folder can really be written. It creates the folder
 * and any missing parents, confirms the path is a directory, then creates and removes a test file.
 * It returns an empty string when all of this works. Otherwise it returns a Windows-1252 message
 * naming the folder and the reason, with a pointer to the option to change it.
 */
#include "app/PastaSaida.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "util/ErroSistema.h"
#include "util/Texto1252.h"

namespace fs = std::filesystem;

namespace app {

static std::string Recusa(const fs::path& pasta, const std::string& motivo) {
    return util::W("Não é possível gravar o arquivo na pasta ") + util::Utf8Para1252(pasta.string()) + " (" +
           motivo + util::W("). Escolha outra pasta em \"Local de gravação do arquivo\" (--dir).");
}

std::string ConferirPastaSaida(const fs::path& pasta) {
    // An empty path is refused outright, rather than resolving to some default location.
    if (pasta.empty()) return Recusa(pasta, util::W("pasta não informada"));
    std::error_code erro;
    // Creating a folder that already exists is not an error, so an existing folder passes this
    // step.
    fs::create_directories(pasta, erro);
    if (erro) return Recusa(pasta, util::W("não foi possível criá-la: ") + util::W(util::DescricaoErroSistema(erro)));
    if (!fs::is_directory(pasta, erro)) return Recusa(pasta, util::W("não é uma pasta"));
    // Um arquivo de verdade: o direito de escrita pode não bastar (disco só de leitura, cota).
    const fs::path teste = pasta / (".efd-teste-gravacao-" + std::to_string(getpid()));
    // O_EXCL makes the open fail instead of reusing a file that already exists. The open is the
    // real test, since it exercises read-only disks and quotas.
    const int arquivo = ::open(teste.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // errno still holds the open failure here, because nothing has run between the call and this
    // line.
    if (arquivo < 0) return Recusa(pasta, util::W(util::DescricaoErroSistema(errno)));
    ::close(arquivo);
    // The test file has served its purpose, so a failure to remove it does not refuse the folder.
    fs::remove(teste, erro);
    return {};
}

}  // namespace app
