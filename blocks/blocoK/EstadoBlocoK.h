#pragma once
// Tabelas de trabalho do bloco K numa execução: as correções de estoque de meses anteriores (K280)
// e as reclassificações entre itens (K220). Só o código de blocks/blocoK/ escreve aqui.
#include <map>
#include <string>
#include <tuple>

#include "blocks/blocoK/ItemK.h"
#include "util/DataHora.h"

namespace blocks {

struct TCorrecaoK280 {
    double QTD_COR_POS = 0;
    double QTD_COR_NEG = 0;
};
// DT_EST, COD_ITEM, IND_EST, COD_PART.
using ChaveK280 = std::tuple<util::DataHora, std::string, std::string, std::string>;

struct TQuantidadesK220 {
    double QTD_ORIG = 0;
    double QTD_DEST = 0;
};
// DATA (o dia do movimento), COD_ITEM_ORIG, COD_ITEM_DEST.
using ChaveK220 = std::tuple<util::DataHora, std::string, std::string>;

struct TEstadoBlocoK {
    std::map<ChaveK280, TCorrecaoK280> cdsRegK280;
    std::map<ChaveK220, TQuantidadesK220> cdsRegK220;
    std::map<std::string, TItemK> itensK220;  // COD_ITEM → o item, para o 0200 da linha que sai
};

}  // namespace blocks
