#pragma once
// Totais de uma execução que o bloco C acumula e o bloco 1 lê (sub-apuração do RET). Só o código
// de blocks/blocoC/ escreve aqui.
#include "core/Dinheiro.h"

namespace blocks {

struct TEstadoBlocoC {
    core::Dinheiro debitoSubApuracao;   // VL_ICMS dos C197 do grupo OBDRET e dos ajustes de débito (x2[3-8])
    core::Dinheiro creditoSubApuracao;  // VL_ICMS dos C197 do grupo OBCRET e dos ajustes de crédito (x5[3-8])
    core::Dinheiro retEcommerce;        // o RET do comércio eletrônico das vendas
};

}  // namespace blocks
