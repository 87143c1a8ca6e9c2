#pragma once
// Cópia local das linhas gravadas em SPED_EFD, em arquivos temporários por faixa de números de
// ordem: o arquivo final sai dela, em ordem, sem reler o banco (num mês de um milhão de linhas a
// releitura custava segundos). Cada faixa de 100.000 números pertence a um registro só, cujo
// contador só cresce, e sai como foi gravada; uma faixa que recebeu linha fora de ordem é
// ordenada na leitura (cabe na memória: no máximo 100.000 linhas).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

namespace core {

class CopiaLinhas {
public:
    CopiaLinhas() = default;
    ~CopiaLinhas();
    CopiaLinhas(const CopiaLinhas&) = delete;
    CopiaLinhas& operator=(const CopiaLinhas&) = delete;

    // Esquece as linhas da geração anterior.
    void Limpar();
    // Lança std::runtime_error quando o temporário não pode ser gravado (disco cheio).
    void Acrescentar(int ordem, std::string_view linha);
    // Entrega as linhas em ordem crescente de número de ordem.
    void Percorrer(const std::function<void(std::string_view)>& aCadaLinha);

private:
    struct Faixa {
        std::FILE* arquivo = nullptr;
        int ultimaOrdem = 0;
        bool emOrdem = true;
    };
    std::map<int, Faixa> faixas_;  // ordem / 100.000
};

}  // namespace core
