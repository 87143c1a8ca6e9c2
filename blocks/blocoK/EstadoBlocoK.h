#pragma once
// Tabelas de trabalho do bloco K numa execução: as correções de estoque de meses anteriores (K280),
// as reclassificações entre itens (K220) e as linhas de um arquivo unificado que somam às da
// geração. Só o código de blocks/blocoK/ escreve aqui.
#include <map>
#include <string>
#include <tuple>
#include <vector>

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

// Uma linha de estoque (K200), de reclassificação (K220) ou de correção (K280) de um arquivo
// unificado: soma à linha da geração de mesma chave ou sai como veio, depois das da geração.
struct TLinhaKUnificada {
    std::string codigo;  // K200, K220 ou K280
    std::string linha;   // como veio no arquivo
    util::DataHora data;  // DT_EST ou DT_MOV
    std::string item, itemDestino;  // como no arquivo (o destino só no K220)
    std::string indEst, codPart;    // o participante com o código que ele tem no arquivo gerado
    // K200: QTD; K220: QTD_ORI e QTD_DEST; K280: QTD_COR_POS e QTD_COR_NEG.
    double quantidade = 0, quantidade2 = 0;
    bool somada = false;
};
// Código, data, item, item de destino, IND_EST e COD_PART.
using ChaveKUnificada = std::tuple<std::string, util::DataHora, std::string, std::string, std::string, std::string>;

struct TBlocoKUnificado {
    std::vector<TLinhaKUnificada> linhas;  // na ordem do arquivo
    std::map<ChaveKUnificada, size_t> porChave;
};

struct TEstadoBlocoK {
    std::map<ChaveK280, TCorrecaoK280> cdsRegK280;
    std::map<ChaveK220, TQuantidadesK220> cdsRegK220;
    std::map<std::string, TItemK> itensK220;  // COD_ITEM → o item, para o 0200 da linha que sai
    TBlocoKUnificado unificado;  // guardado na leitura do arquivo, antes do bloco K
};

}  // namespace blocks
