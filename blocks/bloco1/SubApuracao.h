#pragma once
// Sub-apuração do ICMS do RET (1900, 1910, 1920, 1921, 1926), pelos totais que os ajustes do bloco C
// acumularam.
#include "core/Dinheiro.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Os valores do 1920 que não são fixos em zero.
struct TSubApuracao {
    core::Dinheiro debitos{}, creditos{}, ajusteCreditos{}, saldoApurado{}, recolher{}, saldoCredorTransportar{};
};

// Débitos e créditos da sub-apuração; no RET do comércio eletrônico o ajuste a crédito deixa a
// recolher o valor do RET (arredondado em centavos). Saldo apurado, ICMS a recolher e saldo credor
// pelas fórmulas do 1920: um saldo credor nunca vai a recolher.
TSubApuracao CalcularSubApuracao(core::Dinheiro debitos, core::Dinheiro creditos, bool retEcommerce,
                                 core::Dinheiro ret);

// Vencimento do 1926: dia 15 do mês seguinte ao do período.
util::DataHora VencimentoSubApuracao(const util::DataHora& inicio);

// O grupo inteiro, quando a execução tem débito ou crédito da sub-apuração.
void GravarSubApuracao(core::Geracao& g);

}  // namespace blocks
