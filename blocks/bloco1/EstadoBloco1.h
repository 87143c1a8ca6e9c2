#pragma once
// O que o bloco 1 junta durante a geração: o valor agregado do transporte tomado (cdsReg1400), que
// as notas de saída acumulam e o bloco 1 grava.
#include <map>
#include <string>
#include <utility>

#include "core/Dinheiro.h"

namespace blocks {

struct TEstadoBloco1 {
    std::map<std::pair<std::string, std::string>, core::Dinheiro> cdsReg1400;  // por (COD_ITEM, MUN)
};

}  // namespace blocks
