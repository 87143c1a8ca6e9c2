#pragma once
// Totais de uma execução que o bloco C acumula e o bloco 1 lê (sub-apurações do ICMS). Só o código
// de blocks/blocoC/ escreve aqui.
#include <map>

#include "core/Dinheiro.h"

namespace blocks {

// Uma sub-apuração (1900), pelos ajustes dos documentos (C197, D197) cuja quarta posição do código é
// o seu indicador: terceira posição "2" (estorno de débito da apuração normal) são os débitos
// transferidos, "5" (estorno de crédito) os créditos transferidos, "6" as deduções e "7" os débitos
// especiais.
struct TTotaisSubApuracao {
    core::Dinheiro debitos{}, creditos{}, deducoes{}, debitosEspeciais{};
};

struct TEstadoBlocoC {
    std::map<char, TTotaisSubApuracao> subApuracoes;  // por IND_APUR_ICMS, de '3' a '8'
    core::Dinheiro retEcommerce;                      // o RET do comércio eletrônico das vendas
};

}  // namespace blocks
