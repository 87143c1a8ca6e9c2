#pragma once
// Resumo do IPI por CFOP e CST (cdsRegE510), que os itens dos documentos alimentam, e o grupo E500.
#include <string>
#include <string_view>

#include "blocks/blocoE/Apuracao.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Soma os valores do item na linha (CFOP, CST_IPI) do resumo.
void AcumularE510(core::Geracao& g, const std::string& cfop, const std::string& cstIpi, const TRegE510& valores);

// Filial industrial (ou equiparada) para o IPI: TIPO_ATIVIDADE_SPED_FI vazio ou "0".
bool FilialApuraIPI(const core::Geracao& g);

// E500, um E510 por (CFOP, CST_IPI) e o E520 com o saldo. Entradas (CFOP de 1 a 3) são créditos,
// saídas (5 e 6) débitos; exportações (7) ficam no E510 sem entrar no saldo. O ERP não guarda
// saldo credor do IPI: o período começa sem saldo anterior (o de um arquivo unificado, quando há).
// Os ajustes (E530) de um arquivo unificado saem depois do E520, nos outros débitos e créditos dele.
void GerarApuracaoIPI(core::Geracao& g);

// A apuração do IPI de um arquivo unificado: o saldo credor anterior do E520 e as linhas dos ajustes
// (E530, com 'indicador' "0" a débito e "1" a crédito, e os seus E531, com 'valor' zero).
void AcumularE520Unificado(core::Geracao& g, Dinheiro saldoAnterior);
void GuardarE530Unificado(core::Geracao& g, std::string_view codigo, std::string_view linha,
                          std::string_view indicador, Dinheiro valor);

}  // namespace blocks
