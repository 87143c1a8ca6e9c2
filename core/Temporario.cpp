/*
 * Creates nameless temporary files for the line copies. Each file is made under a unique name in
 * TMPDIR or /tmp and unlinked at once, so only its open descriptors keep it alive. The queue
 * variant opens the file a second time before unlinking it, which gives a write stream and a read
 * stream with separate positions. Records are a uint32 length followed by the bytes. Every failure
 * goes through FalhaTemporario, which throws a runtime_error naming the action, the folder and the
 * system error.
 */
#include "core/Temporario.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "util/ErroSistema.h"
#include "util/Texto1252.h"

namespace core {

namespace {

std::string PastaTemporaria() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

std::FILE* Abrir(int fd, const char* modo, size_t buffer) {
    std::FILE* f = fdopen(fd, modo);
    if (!f) {
        // errno is saved across close so the message reports the fdopen failure.
        const int erro = errno;
        close(fd);
        errno = erro;
        FalhaTemporario("criar");
    }
    // Full buffering of the requested size.
    std::setvbuf(f, nullptr, _IOFBF, buffer);
    return f;
}

// Cria o temporário com um nome único (que fica em 'modelo') e devolve o descritor.
int CriarComNome(std::string& modelo) {
    modelo = PastaTemporaria() + "/efd-linhas-XXXXXX";
    const int fd = mkstemp(modelo.data());
    if (fd < 0) FalhaTemporario("criar");
    return fd;
}

}  // namespace

[[noreturn]] void FalhaTemporario(const char* acao) {
    // errno is read first because building the message can change it.
    const int erro = errno;
    throw std::runtime_error(util::W("Não foi possível ") + acao +
                             util::W(" a cópia temporária das linhas do arquivo na pasta ") + PastaTemporaria() +
                             util::W(" (a pasta temporária: TMPDIR, ou /tmp sem ele): ") +
                             util::W(util::DescricaoErroSistema(erro)));
}

std::FILE* CriarTemporario(size_t buffer) {
    std::string modelo;
    const int fd = CriarComNome(modelo);
    // Unlinking right after creation removes the name, so the data disappears when the stream
    // closes.
    unlink(modelo.c_str());
    return Abrir(fd, "w+b", buffer);
}

TemporarioFila CriarTemporarioFila(size_t buffer) {
    std::string modelo;
    const int fd = CriarComNome(modelo);
    // The second descriptor must be opened by name before the unlink, and errno is kept before
    // unlink can overwrite it.
    const int fdLeitura = open(modelo.c_str(), O_RDONLY | O_CLOEXEC);
    const int erro = errno;
    unlink(modelo.c_str());
    if (fdLeitura < 0) {
        close(fd);
        errno = erro;
        FalhaTemporario("criar");
    }
    TemporarioFila fila;
    try {
        fila.escrita = Abrir(fd, "wb", buffer);
    } catch (...) {
        close(fdLeitura);
        throw;
    }
    try {
        fila.leitura = Abrir(fdLeitura, "rb", buffer);
    } catch (...) {
        std::fclose(fila.escrita);
        throw;
    }
    return fila;
}

void GravarTemporario(std::FILE* f, const void* dados, size_t tamanho) {
    if (tamanho > 0 && std::fwrite(dados, 1, tamanho, f) != tamanho) FalhaTemporario("gravar");
}

void GravarTexto(std::FILE* f, std::string_view texto) {
    const auto tamanho = static_cast<uint32_t>(texto.size());
    GravarTemporario(f, &tamanho, sizeof tamanho);
    GravarTemporario(f, texto.data(), texto.size());
}

bool LerTemporario(std::FILE* f, void* dados, size_t tamanho) {
    const size_t lidos = std::fread(dados, 1, tamanho, f);
    if (lidos == tamanho) return true;
    // False only for a clean end with nothing read. A partial record or a read error throws.
    if (lidos == 0 && std::feof(f)) return false;
    FalhaTemporario("ler");
}

void LerTexto(std::FILE* f, std::string& texto) {
    uint32_t tamanho = 0;
    // A missing length is an error here, since the caller has already read the start of the
    // record. An empty text reads no further bytes.
    if (!LerTemporario(f, &tamanho, sizeof tamanho)) FalhaTemporario("ler");
    texto.resize(tamanho);
    if (tamanho > 0 && !LerTemporario(f, texto.data(), tamanho)) FalhaTemporario("ler");
}

}  // namespace core
