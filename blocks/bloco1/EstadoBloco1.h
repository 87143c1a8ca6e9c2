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
    // Os 1400 de um arquivo unificado, pelo código do item no arquivo: o código com que saem só é
    // conhecido na gravação (o item do arquivo muda de código quando o ERP usa o dele).
    std::map<std::pair<std::string, std::string>, core::Dinheiro> cdsReg1400Unificado;
    bool gravou1400 = false;  // os do arquivo já saíram com o código que os itens tinham então
    // Indicadores do 1010 de um arquivo unificado, na ordem do leiaute: um "S" dele vale no 1010 gerado.
    std::vector<std::string> indicadores1010Unificado;
};

}  // namespace blocks
