#pragma once
// Contas de consumo (energia elétrica, água, gás: modelos 06, 66, 28, 29) tomadas pela filial, e os
// filhos do C100 de entrada que vêm de outras tabelas: importação (C120) e título de crédito
// (C140/C141).
#include <set>
#include <string>
#include <tuple>

namespace core {
struct Geracao;
}

namespace blocks {

struct TDocumentoEntrada;
struct TNotaEntrada;

// C500: 26 campos depois do REG até 2019, mais 6 a partir de 2020 e mais 7 a partir de 2022.
void GerarC500(core::Geracao& g, const TDocumentoEntrada& doc);
void GerarC590(core::Geracao& g, const TDocumentoEntrada& doc);
// C500 e, quando não foi cancelada, o seu C590.
void GerarContaConsumo(core::Geracao& g, const TDocumentoEntrada& doc);

// FILIAL, FORNEC, DOCTO e SERIE de uma nota de entrada.
using ChaveNotaEntrada = std::tuple<int, int, int, std::string>;
// As notas escolhidas pelo 'filtro' das notas de entrada (com :DATA_INI e :DATA_FIM) que têm itens com
// documento de importação: só nelas se procura o C120.
std::set<ChaveNotaEntrada> NotasComImportacao(core::Geracao& g, const std::string& filtro);

// Um C120 por documento de importação (DI, DSI) dos itens da nota, com o PIS e a COFINS somados.
void GerarC120(core::Geracao& g, const TNotaEntrada& ne);
// C140 do título da nota (TITULO) e um C141 por parcela, em ordem. Só para notas modelo 01 que não
// são devolução; sem títulos, nada.
void GerarC140C141(core::Geracao& g, const TNotaEntrada& ne);

}  // namespace blocks
