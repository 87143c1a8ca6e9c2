#pragma once
// Sub-apurações do ICMS (1900, 1910, 1920, 1921, 1926), uma por indicador, pelos totais que os
// ajustes dos documentos (C197, D197) acumularam pela quarta posição do código; a do RET é a do
// código do débito do RET (AJ_RET_DEBITO_COD).
#include "blocks/blocoC/EstadoBlocoC.h"
#include "core/Dinheiro.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Os valores do 1920 que não são fixos em zero.
struct TSubApuracao {
    core::Dinheiro debitos{}, creditos{}, ajusteCreditos{}, saldoApurado{}, deducoes{}, recolher{},
        saldoCredorTransportar{}, debitosEspeciais{};
};

// Os totais da sub-apuração; no RET do comércio eletrônico ('retEcommerce') o ajuste a crédito deixa
// a recolher o valor do RET (arredondado em centavos). Saldo apurado, ICMS a recolher e saldo credor
// pelas fórmulas do 1920: um saldo credor nunca vai a recolher.
TSubApuracao CalcularSubApuracao(const TTotaisSubApuracao& t, bool retEcommerce, core::Dinheiro ret);

// Vencimento do 1926: dia 15 do mês seguinte ao do período.
util::DataHora VencimentoSubApuracao(const util::DataHora& inicio);

// Um grupo por sub-apuração citada nos ajustes dos documentos, em ordem de indicador.
void GravarSubApuracao(core::Geracao& g);

}  // namespace blocks
