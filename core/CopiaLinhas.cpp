#include "core/CopiaLinhas.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/Texto1252.h"
#include "util/ErroSistema.h"

namespace core {

namespace {

constexpr int kOrdensPorFaixa = 100'000;
constexpr size_t kBufferFaixa = 64 * 1024;

// A pasta dos temporários: TMPDIR, ou /tmp sem ele.
std::string PastaTemporaria() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

[[noreturn]] void FalhaTemporario(const char* acao, int erro = errno) {
    throw std::runtime_error(util::W("Não foi possível ") + acao +
                             util::W(" a cópia temporária das linhas do arquivo na pasta ") + PastaTemporaria() +
                             util::W(" (a pasta temporária: TMPDIR, ou /tmp sem ele): ") + util::W(util::DescricaoErroSistema(erro)));
}

// Um temporário sem nome na pasta temporária: some quando fechado, também se o processo morrer.
std::FILE* CriarTemporario() {
    std::string modelo = PastaTemporaria() + "/efd-linhas-XXXXXX";
    const int fd = mkstemp(modelo.data());
    if (fd < 0) return nullptr;
    unlink(modelo.c_str());
    std::FILE* f = fdopen(fd, "w+b");
    if (!f) {
        const int erro = errno;
        close(fd);
        errno = erro;
    }
    return f;
}

// Registro no temporário: ordem (int32), tamanho (uint32) e os bytes da linha.
bool LerRegistro(std::FILE* f, int& ordem, std::string& linha) {
    uint32_t tamanho = 0;
    if (std::fread(&ordem, sizeof ordem, 1, f) != 1) return false;
    if (std::fread(&tamanho, sizeof tamanho, 1, f) != 1) FalhaTemporario("ler");
    linha.resize(tamanho);
    if (tamanho > 0 && std::fread(linha.data(), 1, tamanho, f) != tamanho) FalhaTemporario("ler");
    return true;
}

}  // namespace

CopiaLinhas::~CopiaLinhas() { Limpar(); }

void CopiaLinhas::Limpar() {
    for (auto& [n, faixa] : faixas_) std::fclose(faixa.arquivo);
    faixas_.clear();
}

void CopiaLinhas::Acrescentar(int ordem, std::string_view linha) {
    auto [it, nova] = faixas_.try_emplace(ordem / kOrdensPorFaixa);
    Faixa& f = it->second;
    if (nova) {
        f.arquivo = CriarTemporario();
        if (!f.arquivo) {
            faixas_.erase(it);
            FalhaTemporario("criar");
        }
        std::setvbuf(f.arquivo, nullptr, _IOFBF, kBufferFaixa);
    } else if (ordem <= f.ultimaOrdem) {
        f.emOrdem = false;
    }
    f.ultimaOrdem = ordem;
    const auto tamanho = static_cast<uint32_t>(linha.size());
    if (std::fwrite(&ordem, sizeof ordem, 1, f.arquivo) != 1 ||
        std::fwrite(&tamanho, sizeof tamanho, 1, f.arquivo) != 1 ||
        std::fwrite(linha.data(), 1, linha.size(), f.arquivo) != linha.size())
        FalhaTemporario("gravar");
}

void CopiaLinhas::Percorrer(const std::function<void(std::string_view)>& aCadaLinha) {
    int ordem = 0;
    std::string linha;
    for (auto& [n, f] : faixas_) {
        if (std::fflush(f.arquivo) != 0) FalhaTemporario("gravar");
        std::rewind(f.arquivo);
        if (f.emOrdem) {
            while (LerRegistro(f.arquivo, ordem, linha)) aCadaLinha(linha);
            continue;
        }
        std::vector<std::pair<int, std::string>> linhas;
        while (LerRegistro(f.arquivo, ordem, linha)) linhas.emplace_back(ordem, linha);
        std::sort(linhas.begin(), linhas.end());
        for (const auto& [o, l] : linhas) aCadaLinha(l);
    }
    // Lidas até o fim: a próxima gravação (se houver) continua no fim de cada faixa.
    for (auto& [n, f] : faixas_) std::fseek(f.arquivo, 0, SEEK_END);
}

}  // namespace core
