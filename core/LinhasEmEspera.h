#pragma once
// Fila, num temporário, das linhas que ainda não foram ao banco: as que esperam o fim da limpeza
// das linhas da geração anterior em SPED_EFD e as que chegam enquanto o banco está atrasado. A
// geração não para por causa delas; o gravador as retira na ordem em que chegaram.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/LinhaSped.h"

namespace core {

class LinhasEmEspera {
public:
    LinhasEmEspera() = default;
    ~LinhasEmEspera();
    LinhasEmEspera(const LinhasEmEspera&) = delete;
    LinhasEmEspera& operator=(const LinhasEmEspera&) = delete;

    // Lança std::runtime_error quando o temporário não pode ser gravado (disco cheio).
    void Acrescentar(const LinhaSped& linha);
    // A linha mais antiga sai da fila; falso com a fila vazia. Esvaziada, a fila devolve o espaço
    // do temporário.
    bool Retirar(LinhaSped& linha);
    size_t Quantas() const { return acrescentadas_ - retiradas_; }
    bool Vazia() const { return Quantas() == 0; }
    // Descarta as linhas.
    void Limpar();

private:
    void Recomecar();

    std::FILE* escrita_ = nullptr;
    std::FILE* leitura_ = nullptr;
    size_t acrescentadas_ = 0, retiradas_ = 0;
    // Bytes no temporário: os gravados, os lidos e os que a gravação já levou ao arquivo (a
    // leitura não passa deles, para não achar uma linha pela metade).
    uint64_t gravados_ = 0, lidos_ = 0, descarregados_ = 0;
};

}  // namespace core
