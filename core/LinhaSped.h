#pragma once
#include <string>

namespace core {

// Uma linha da geração a caminho de SPED_EFD.
struct LinhaSped {
    int ordem = 0;
    std::string codigo;    // COD_REG_SE
    std::string conteudo;  // a linha "|REG|...|"
    std::string chave;     // CHAVE_AGRUP_SE
};

}  // namespace core
