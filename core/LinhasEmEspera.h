#pragma once
// As linhas que esperam, num temporário, o fim da limpeza das linhas da geração anterior em
// SPED_EFD, para só então irem ao banco (a geração não para enquanto isso).
#include <cstddef>
#include <cstdio>
#include <functional>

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
    size_t Quantas() const { return quantas_; }
    // Entrega as linhas na ordem em que chegaram e fica vazia (também quando 'aCada' lança).
    void Esvaziar(const std::function<void(const LinhaSped&)>& aCada);
    // Descarta as linhas.
    void Limpar();

private:
    std::FILE* arquivo_ = nullptr;
    size_t quantas_ = 0;
};

}  // namespace core
