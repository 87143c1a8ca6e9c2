#pragma once
// cdsErros: problemas de dados encontrados na geração, por registro e mensagem, sem repetição, e os
// problemas do arquivo escrito, achados na conferência com o leiaute.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TErro {
    std::string REG;   // até 4 caracteres
    std::string MENS;  // até 500 caracteres
    // Só nos problemas do arquivo: o que a regra pede (sem linha nem valor, o mesmo para todas as
    // linhas que a ferem), o documento da linha (ou "linha N") e se o validador só adverte.
    std::string regra{};
    std::string documento{};
    bool advertencia = false;
    auto operator<=>(const TErro&) const = default;
};

class ListaErros {
public:
    // Acrescenta a entrada, salvo se já houver uma com o mesmo código e a mesma mensagem.
    // Textos em Windows-1252; códigos longos são cortados em 4 e mensagens em 500 caracteres.
    void AdicionarErro(std::string_view reg, std::string_view mensagem);
    void Limpar() {
        erros_.clear();
        problemasArquivo_.clear();
        naoListados_.clear();
        problemasNaoListados_ = 0;
    }
    bool Vazia() const { return Quantidade() == 0; }
    // Todos os problemas achados, também os que passaram do limite da lista.
    size_t Quantidade() const { return erros_.size() + problemasArquivo_.size() + problemasNaoListados_; }
    // Em ordem de REG e depois de MENS.
    const std::set<TErro>& Erros() const { return erros_; }

    // Problemas do arquivo escrito, achados na conferência com o leiaute (seção própria do
    // relatório), na ordem das linhas do arquivo. 'problema.REG' é cortado em 4 e MENS em 500.
    void AdicionarProblemaArquivo(TErro problema);
    void AdicionarProblemaArquivo(std::string_view reg, std::string_view mensagem) {
        AdicionarProblemaArquivo(TErro{std::string(reg), std::string(mensagem)});
    }
    const std::vector<TErro>& ProblemasArquivo() const { return problemasArquivo_; }
    // Problemas do arquivo contados mas não guardados (a lista guarda só os primeiros), por regra:
    // 'regra' traz REG, regra e advertencia (sem MENS nem documento).
    struct NaoListados {
        TErro regra;
        size_t quantidade = 0;
    };
    void AdicionarProblemasNaoListados(TErro regra, size_t quantos) {
        naoListados_.push_back({std::move(regra), quantos});
        problemasNaoListados_ += quantos;
    }
    const std::vector<NaoListados>& NaoListadosPorRegra() const { return naoListados_; }
    size_t ProblemasNaoListados() const { return problemasNaoListados_; }

private:
    std::set<TErro> erros_;
    std::vector<TErro> problemasArquivo_;
    std::vector<NaoListados> naoListados_;
    size_t problemasNaoListados_ = 0;
};

}  // namespace core
