/*
 * Opens the file to be unified once and walks it, from the start on every pass, line by line until
 * the line that starts with "|9999|", handing each non-blank line with its number to a callback.
 * The constructor rejects anything that is not a regular file. Percorrer reads 1 MiB blocks,
 * splits them on LF and keeps an unfinished line in a bounded buffer. Each pass returns a Resumo
 * of line count, bytes and a running hash, and ConferirRepeticao compares two of them to detect a
 * file that changed between passes.
 */
#include "blocks/LeitorUnificacao.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

using util::W;

LeitorUnificacao::LeitorUnificacao(const std::string& caminho) : caminho_(caminho) {
    // Sem bloquear: um FIFO aberto para leitura esperaria por quem escreve nele.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // A failed fstat is treated like a non-regular file; a non-empty message from
    // core::ProblemaArquivoUnificar takes precedence over the generic one.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        std::string problema = core::ProblemaArquivoUnificar(caminho);
        throw std::runtime_error(problema.empty() ? W("O arquivo a unificar \"") + util::Utf8Para1252(caminho) +
                                                        W("\" não é um arquivo comum.")
                                                  : problema);
    }
    // O_NONBLOCK was only needed for open; clearing it makes later fread calls block normally
    // instead of failing with EAGAIN.
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns the descriptor and the deleter closes it; only when fdopen fails is
    // the raw descriptor still ours to close.
    if (fd < 0 || !(arquivo_.reset(::fdopen(fd, "rb")), arquivo_)) {
        if (fd >= 0) ::close(fd);
        std::string problema = core::ProblemaArquivoUnificar(caminho);
        throw std::runtime_error(!problema.empty() ? problema
                                                   : W("Não foi possível abrir o arquivo a unificar \"") +
                                                         util::Utf8Para1252(caminho) + W("\": ") + std::strerror(errno) +
                                                         ".");
    }
}

LeitorUnificacao::Resumo LeitorUnificacao::Percorrer(const std::function<void(int64_t, std::string_view)>& aoLer) {
    std::FILE* f = arquivo_.get();
    if (std::fseek(f, 0, SEEK_SET) != 0)
        throw std::runtime_error(W("Falha ao voltar ao início do arquivo a unificar \"") + util::Utf8Para1252(caminho_) +
                                 "\".");
    std::vector<char> bloco(1 << 20);
    std::string resto;  // começo de uma linha que continua no próximo bloco
    Resumo r;
    uint64_t soma = 0;
    const auto linha = [&](std::string_view texto) {
        ++r.linhas;
        const uint64_t h = std::hash<std::string_view>{}(texto);
        // The hash is mixed in over the raw text, trailing CR included, before blank lines are
        // skipped, so blank lines and line-ending changes also alter the sum, and so does line
        // order.
        soma ^= h + 0x9e3779b97f4a7c15ULL + (soma << 6) + (soma >> 2);
        if (texto.ends_with('\r')) texto.remove_suffix(1);
        if (texto.empty()) return;  // linha em branco (no fim do arquivo, de um editor): nada a ler
        aoLer(r.linhas, texto);
        r.fim = texto.starts_with("|9999|");
    };
    const auto longa = [&] {
        throw std::runtime_error(W(fmt::format(
            "Arquivo a unificar, linha {}: passa de {} bytes sem fim de linha; nenhuma linha da EFD é tão longa "
            "(o arquivo não é uma EFD ou está corrompido).",
            r.linhas + 1, kMaiorLinha)));
    };
    while (!r.fim) {
        const size_t lidos = std::fread(bloco.data(), 1, bloco.size(), f);
        if (lidos == 0) break;
        std::string_view dados(bloco.data(), lidos);
        while (!r.fim && !dados.empty()) {
            const size_t fim = dados.find('\n');
            if (fim == std::string_view::npos) {
                // Checking before appending keeps resto at or below kMaiorLinha; e.g. 1,048,000
                // buffered plus 1,000 more bytes without LF exceeds 1,048,576 and fails with line
                // r.linhas + 1.
                if (resto.size() + dados.size() > kMaiorLinha) longa();
                resto.append(dados);
                r.bytes += static_cast<int64_t>(dados.size());
                break;
            }
            // Bytes count through the LF, and only for lines consumed, so anything after the 9999
            // line is never counted.
            r.bytes += static_cast<int64_t>(fim + 1);
            if (resto.size() + fim > kMaiorLinha) longa();
            if (resto.empty()) {
                linha(dados.substr(0, fim));
            } else {
                resto.append(dados.substr(0, fim));
                linha(resto);
                resto.clear();
            }
            dados.remove_prefix(fim + 1);
        }
    }
    if (std::ferror(f))
        throw std::runtime_error(W("Falha ao ler o arquivo a unificar \"") + util::Utf8Para1252(caminho_) + W("\": ") +
                                 std::strerror(errno) + ".");
    // A final line without LF counts only if 9999 was not already reached.
    if (!r.fim && !resto.empty()) linha(resto);  // a última linha, sem fim de linha
    r.soma = soma;
    return r;
}

void LeitorUnificacao::ConferirRepeticao(const Resumo& primeira, const Resumo& volta) const {
    // Equality compares all four fields, fim included.
    if (volta == primeira) return;
    throw std::runtime_error(
        W("O arquivo a unificar \"") + util::Utf8Para1252(caminho_) +
        W(fmt::format("\" mudou durante a geração (na primeira leitura, {} linhas e {} bytes até o 9999; na segunda, "
                      "{} linhas e {} bytes{}). Espere o outro sistema terminar de gravá-lo e gere de novo.",
                      primeira.linhas, primeira.bytes, volta.linhas, volta.bytes,
                      volta.linhas == primeira.linhas && volta.bytes == primeira.bytes ? ", com outro conteúdo" : "")));
}

}  // namespace blocks
