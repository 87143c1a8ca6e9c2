/*
 * Keeps each line with its order number in one temporary file for each range of 100,000 order
 * numbers. The std::map hands the ranges back in increasing order. Acrescentar records whether the
 * numbers in a range arrived increasing. Percorrer reads an in-order range straight from its file
 * and sorts any other range in memory.
 */
#include "core/CopiaLinhas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Temporario.h"

namespace core {

namespace {

constexpr int kOrdensPorFaixa = 100'000;
constexpr size_t kBufferFaixa = 64 * 1024;

// Registro no temporário: ordem (int32) e a linha.
bool LerRegistro(std::FILE* f, int& ordem, std::string& linha) {
    if (!LerTemporario(f, &ordem, sizeof ordem)) return false;
    LerTexto(f, linha);
    return true;
}

}  // namespace

CopiaLinhas::~CopiaLinhas() { Limpar(); }

void CopiaLinhas::Limpar() {
    for (auto& [n, faixa] : faixas_) std::fclose(faixa.arquivo);
    faixas_.clear();
}

void CopiaLinhas::Acrescentar(int ordem, std::string_view linha) {
    // Example: order 250000 goes to range 2.
    auto [it, nova] = faixas_.try_emplace(ordem / kOrdensPorFaixa);
    Faixa& f = it->second;
    if (nova) {
        try {
            f.arquivo = CriarTemporario(kBufferFaixa);
        } catch (...) {
            // No entry is left with a null file for Limpar or Percorrer to use.
            faixas_.erase(it);
            throw;
        }
    } else if (ordem <= f.ultimaOrdem) {
        // A repeated number also counts as out of order.
        f.emOrdem = false;
    }
    f.ultimaOrdem = ordem;
    GravarTemporario(f.arquivo, &ordem, sizeof ordem);
    GravarTexto(f.arquivo, linha);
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
        // Pairs compare by order first; equal orders then sort by text.
        std::sort(linhas.begin(), linhas.end());
        for (const auto& [o, l] : linhas) aCadaLinha(l);
    }
    // Lidas até o fim: a próxima gravação (se houver) continua no fim de cada faixa.
    for (auto& [n, f] : faixas_) std::fseek(f.arquivo, 0, SEEK_END);
}

}  // namespace core
