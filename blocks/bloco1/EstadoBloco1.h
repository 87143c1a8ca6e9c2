#pragma once
// O que o bloco 1 junta durante a geração: o valor agregado do transporte tomado (cdsReg1400), que
// as notas de saída acumulam e o bloco 1 grava, e o questionário de um arquivo unificado.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Dinheiro.h"

namespace blocks {

struct TEstadoBloco1 {
    std::map<std::pair<std::string, std::string>, core::Dinheiro> cdsReg1400;  // por (COD_ITEM, MUN)
    // Indicadores do 1010 de um arquivo unificado, na ordem do leiaute: um "S" dele vale no 1010 gerado.
    std::vector<std::string> indicadores1010Unificado;
};

}  // namespace blocks
