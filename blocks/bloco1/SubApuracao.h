#pragma once
// Sub-apurações do ICMS (1900, 1910, 1920, 1921, 1926), uma por indicador, pelos totais que os
// ajustes dos documentos (C197, D197) acumularam pela quarta posição do código; a do RET é a do
// código do débito do RET (AJ_RET_DEBITO_COD). A de um arquivo unificado soma à do mesmo indicador.
#include <array>
#include <string>

#include "blocks/blocoC/EstadoBlocoC.h"
#include "core/Dinheiro.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Os valores do 1920, na ordem do leiaute.
struct TSubApuracao {
    core::Dinheiro debitos{}, ajusteDebitos{}, estornosCreditos{}, creditos{}, ajusteCreditos{}, estornosDebitos{},
        saldoCredorAnterior{}, saldoApurado{}, deducoes{}, recolher{}, saldoCredorTransportar{}, debitosEspeciais{};
};

// Os totais da sub-apuração; no RET do comércio eletrônico ('retEcommerce') o ajuste a crédito deixa
// a recolher o valor do RET (arredondado em centavos). Saldo apurado, ICMS a recolher e saldo credor
// pelas fórmulas do 1920: um saldo credor nunca vai a recolher.
TSubApuracao CalcularSubApuracao(const TTotaisSubApuracao& t, bool retEcommerce, core::Dinheiro ret);

// A sub-apuração somada aos valores do 1920 de um arquivo ('doArquivo', os campos depois do REG),
// com o saldo apurado, o ICMS a recolher e o saldo credor refeitos pelas fórmulas do 1920.
TSubApuracao SomarSubApuracao(TSubApuracao s, const std::array<core::Dinheiro, 12>& doArquivo);

// Vencimento do 1926: dia 15 do mês seguinte ao do período.
util::DataHora VencimentoSubApuracao(const util::DataHora& inicio);

// Um grupo por sub-apuração citada nos ajustes dos documentos ou trazida por um arquivo unificado,
// em ordem de indicador.
void GravarSubApuracao(core::Geracao& g);

// A sub-apuração de um arquivo unificado: o 1900, os valores do 1920 e as linhas dos ajustes,
// valores declaratórios e obrigações (1921 a 1926), que saem como vieram no grupo do indicador.
void AbrirSubApuracaoUnificada(core::Geracao& g, char indicador, const std::string& descricao);
void AcumularSubApuracaoUnificada(core::Geracao& g, char indicador, const std::array<core::Dinheiro, 12>& valores1920);
void GuardarLinhaSubApuracaoUnificada(core::Geracao& g, char indicador, std::string_view codigo, std::string_view linha,
                                      core::Dinheiro valorObrigacao);

}  // namespace blocks
