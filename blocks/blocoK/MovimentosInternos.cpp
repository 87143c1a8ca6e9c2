/*
 * Builds K210/K215 from internal movements of type "D" and K220 from type "T" movements plus
 * billed items delivered as another stock item. PercorrerMovimentosInternos streams the query rows
 * grouped by movement id and hands each movement to a callback. Items carry only predicted codes
 * and get their 0200 (CadastrarItemK) just before their line is written. K220 totals live in
 * g.estado.blocoK (cdsRegK220 and itensK220) and are filled through AcumularK220. GerarK220 clears
 * that state first, so anything accumulated before it runs is discarded.
 */
#include "blocks/blocoK/MovimentosInternos.h"

#include <map>
#include <utility>
#include <vector>

#include "blocks/bloco0/Itens.h"
#include "blocks/blocoK/BlocoKUnificado.h"
#include "blocks/blocoK/ItemK.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Arredondar;
using core::FormatarValor;
using util::DataHora;

namespace {

// Um item de um movimento interno, já com o código do item (o 0200 só com a linha gravada).
struct TItemMovimento {
    TItemK item;
    double quantidade = 0;
    bool saida = false;  // ENTSAI_IT "S": o item sai do estoque (origem)
};

struct TMovimentoInterno {
    int id = 0;
    DataHora data;
    std::vector<TItemMovimento> itens;  // as saídas primeiro
};

// Os movimentos do tipo no período, um a um, com os itens de cada um (as saídas antes das entradas).
// Um item sem código (o erro já está na lista) fica fora do seu movimento.
template <class F>
void PercorrerMovimentosInternos(core::Geracao& g, const char* tipo, const char* registro, F&& tratar) {
    // Grouping depends on the ORDER BY: each movement's rows are consecutive, and exits come
    // before entries. The period runs from 00:00:00 of DATA_INI to 23:59:59 of DATA_FIM, so the
    // whole last day is included.
    auto q = g.Preparar(
        "SELECT E.DATA_MOV_MI, I.ID_ESTOQUE_MOV_INT_IT, I.ENTSAI_IT, I.QTDE_IT, I.MPRIMA_IT, I.COR_IT, I.TAMANHO_IT, "
        "I.PROD_IT, I.PADRON_IT FROM ESTOQUE_MOV_INT_ITENS I INNER JOIN ESTOQUE_MOV_INT E ON E.ID_MI = "
        "I.ID_ESTOQUE_MOV_INT_IT WHERE E.FILIAL_MI = :FILIAL AND E.TIPO_MOV_MI = :TIPO_MOVTO AND E.DATA_MOV_MI >= "
        ":DATA_INI AND E.DATA_MOV_MI <= :DATA_FIM ORDER BY I.ID_ESTOQUE_MOV_INT_IT, IIF(I.ENTSAI_IT = 'S', 0, 1), "
        "I.ID_IT");
    q->Param("FILIAL", g.params.FILIAL).Param("TIPO_MOVTO", tipo);
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
    TMovimentoInterno atual;
    while (q->Proximo()) {
        const int id = static_cast<int>((*q)["ID_ESTOQUE_MOV_INT_IT"].Inteiro());
        // A new id closes the previous movement. The default id 0 marks that no movement is open
        // yet.
        if (id != atual.id) {
            if (atual.id != 0) tratar(atual);
            atual = {id, (*q)["DATA_MOV_MI"].Data().SoData(), {}};
        }
        const TItemMovimentoK item{.produto = (*q)["PROD_IT"].Texto(),
                                   .padronizacao = (*q)["PADRON_IT"].Texto(),
                                   .tamanho = (*q)["TAMANHO_IT"].Texto(),
                                   .mprima = static_cast<int>((*q)["MPRIMA_IT"].Inteiro()),
                                   .cor = (*q)["COR_IT"].Texto()};
        TItemK k = PreverItemK(g, registro, item, "movimento interno " + std::to_string(id));
        // The error was already recorded by PreverItemK. A movement can therefore reach the
        // callback with fewer items, or with none.
        if (k.codigo.empty()) continue;
        atual.itens.push_back({std::move(k), (*q)["QTDE_IT"].Real(), (*q)["ENTSAI_IT"].Texto() == "S"});
    }
    // The last movement has no following id to close it, so it is flushed here.
    if (atual.id != 0) tratar(atual);
}

// K210: a origem (soma), com os destinos somados por código.
struct TDestinoK215 {
    TItemK item;
    double QTDE_DEST = 0;
};
struct TDesmontagem {
    TItemK origem;
    double QTDE_ITEM_ORIG = 0;
    // Keyed by destination code, so several entries of the same item under one origin add up in
    // one K215.
    std::map<std::string, TDestinoK215> cdsRegK215;  // COD_ITEM_DEST
};

// Itens faturados cujo item de estoque entregue é outro e que ainda não têm movimento interno, só de
// notas que moveram o estoque: nem canceladas, denegadas ou inutilizadas, nem NF-e sem autorização,
// nem itens sem movimento físico.
void AcumularItensFaturados(core::Geracao& g) {
    auto q = g.Preparar(
        "SELECT SA.DATA_SA, SA.PROD_SA, SA.COD_PROD_SA, SA.COD_PADRON_SA, SA.TAMANHO_SA, SA.ID_PROD_ITEM_ESTOQUE_SA, "
        "DI.PROD_DI, DI.PADRON_DI, DI.TAM_DI, SA.UN_SA, SUM(DI.QTDE_DI) AS QTDE FROM ITENSNS SA INNER JOIN "
        "ITENSNS_DET_IT_FAT DI ON FILIAL_DI = SA.FILIAL_SA AND DOCTO_DI = SA.DOCTO_SA AND SERIE_DI = SA.SERIE_SA AND "
        "ITEM_ITENSNS_DI = SA.ITEM_SA INNER JOIN NOTASAI NS ON NS.FILIAL_NS = SA.FILIAL_SA AND NS.DOCTO_NS = "
        "SA.DOCTO_SA AND NS.SERIE_NS = SA.SERIE_SA WHERE DATA_SA >= :DATA_INI AND DATA_SA <= :DATA_FIM AND FILIAL_SA "
        "= :FILIAL AND DI.ID_ESTOQUE_MOV_INT_DI IS NULL AND COALESCE(NS.TPNOTA_NS, '') NOT IN ('C', 'N') AND "
        "COALESCE(NS.SITUACAO_NS, '') <> 'I' AND ((NS.CODSTATUS_NFE_NS = 100 AND NS.NUM_PROTOC_NFE_NS <> '') OR "
        "(NS.CHAVE_NFE_NS = '') OR (NS.CHAVE_NFE_NS IS NULL)) AND SA.MOV_FISICA_SA = 'S' "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
    q->Param("FILIAL", g.params.FILIAL);
    while (q->Proximo()) {
        const std::string produto = (*q)["PROD_DI"].Texto(), padronizacao = (*q)["PADRON_DI"].Texto(),
                          tamanho = (*q)["TAM_DI"].Texto(), faturado = (*q)["PROD_SA"].Texto();
        // Rows missing any of the four fields cannot form the delivered code and are skipped.
        if (produto.empty() || padronizacao.empty() || tamanho.empty() || faturado.empty()) continue;
        const std::string entregue = produto + "." + padronizacao + "." + tamanho;
        // The delivered code is built as produto.padronizacao.tamanho; for example "10", "A", "M"
        // gives "10.A.M". When it equals the billed code there is nothing to reclassify.
        if (entregue == faturado) continue;
        const std::string origemErro = "item faturado " + faturado + " entregue como " + entregue;
        const TItemK origem =
            PreverItemK(g, "K220", {.produto = produto, .padronizacao = padronizacao, .tamanho = tamanho}, origemErro);
        // O destino é o item da nota, com o mesmo código do C170.
        TItemK destino{.codigo = {},
                       .documento = {.codigo = faturado,
                                     .produto = (*q)["COD_PROD_SA"].Texto(),
                                     .idItemEstoque = static_cast<int>((*q)["ID_PROD_ITEM_ESTOQUE_SA"].Inteiro()),
                                     .tamanho = (*q)["TAMANHO_SA"].Texto(),
                                     .padronizacao = (*q)["COD_PADRON_SA"].Texto()}};
        destino.codigo = CodigoItemPrevisto(g, destino.documento);
        // CodigoItemPrevisto returns the error as text without recording it, so it is recorded
        // here, unlike the origin, whose error PreverItemK already added.
        if (destino.codigo.starts_with("ERRO")) g.AdicionarErro("K220", "{} - {}", destino.codigo, origemErro);
        if (origem.codigo.empty() || destino.codigo.starts_with("ERRO")) continue;
        const double quantidade = (*q)["QTDE"].Real();
        // The same billed quantity is used for both origin and destination.
        AcumularK220(g, (*q)["DATA_SA"].Data(), origem, destino, quantidade, quantidade);
    }
}

// Os K215 que o leiaute aceita sob a origem: outro item, quantidade acima de zero (os outros vão para
// a lista de erros).
std::vector<std::pair<const TItemK*, double>> DestinosValidos(core::Geracao& g, const std::string& origem,
                                                               const TDesmontagem& d) {
    std::vector<std::pair<const TItemK*, double>> destinos;
    for (const auto& [destino, k215] : d.cdsRegK215) {
        // Rounding comes before the test, so 0.0004 becomes 0 and is rejected.
        const double quantidade = Arredondar(k215.QTDE_DEST, 3);
        if (destino != origem && quantidade > 0) {
            // These pointers point into d's map and stay valid only while d is unchanged.
            destinos.emplace_back(&k215.item, quantidade);
            continue;
        }
        g.AdicionarErro("K215",
                        "Desmontagem do item {} para {} com a quantidade {}: fica fora do K215 (o destino tem de ser "
                        "outro item, com quantidade acima de zero); corrija os movimentos internos no ERP.",
                        origem, destino, FormatarValor(quantidade, 3));
    }
    return destinos;
}

}  // namespace

void AcumularK220(core::Geracao& g, const DataHora& data, const TItemK& origem, const TItemK& destino,
                  double quantidadeOrigem, double quantidadeDestino) {
    TEstadoBlocoK& estado = g.estado.blocoK;
    // try_emplace keeps the first TItemK seen for each code; later items with the same code do not
    // replace it.
    for (const TItemK* item : {&origem, &destino}) estado.itensK220.try_emplace(item->codigo, *item);
    // The time is stripped from the date, so every reclassification of the same day and item pair
    // sums into one line.
    TQuantidadesK220& k = estado.cdsRegK220[ChaveK220{data.SoData(), origem.codigo, destino.codigo}];
    k.QTD_ORIG += quantidadeOrigem;
    k.QTD_DEST += quantidadeDestino;
}

void GerarK210K215(core::Geracao& g) {
    std::map<std::string, TDesmontagem> cdsRegK210;  // COD_ITEM_ORIG (sem ordem de serviço)
    PercorrerMovimentosInternos(g, "D", "K210", [&](const TMovimentoInterno& m) {
        // Points to the last exit seen in this movement. Because exits come first, every entry
        // attaches to the latest exit; for example, exits A and B followed by entry C put C under
        // B.
        TDesmontagem* atual = nullptr;
        for (const TItemMovimento& item : m.itens) {
            if (item.saida) {
                // The key is only the origin code, so movements across the whole period with the
                // same origin share one K210 and their quantities add up.
                atual = &cdsRegK210[item.item.codigo];
                atual->origem = item.item;
                atual->QTDE_ITEM_ORIG += item.quantidade;
            } else if (atual) {
                TDestinoK215& destino = atual->cdsRegK215[item.item.codigo];
                destino.item = item.item;
                destino.QTDE_DEST += item.quantidade;
            } else {
                // This happens when all exit items of the movement were dropped because their
                // codes did not resolve.
                g.AdicionarErro("K215", "Desmontagem {} sem item de origem: o item {} fica fora do arquivo.", m.id,
                                item.item.codigo);
            }
        }
    });
    for (const auto& [origem, d] : cdsRegK210) {
        const std::vector<std::pair<const TItemK*, double>> destinos = DestinosValidos(g, origem, d);
        const double quantidade = Arredondar(d.QTDE_ITEM_ORIG, 3);
        if (quantidade <= 0 || destinos.empty()) {
            g.AdicionarErro("K210",
                            "Desmontagem do item {} no período com quantidade de origem {} e {} item(ns) de destino "
                            "válido(s): fica fora do K210; corrija os movimentos internos no ERP.",
                            origem, FormatarValor(quantidade, 3), destinos.size());
            continue;
        }
        core::TRegistroEFD r;
        r.SetCampo("REG", "K210");
        // Internal movements have no service order, so its dates and document stay empty.
        r.SetCampo("DT_INI_OS", "");
        r.SetCampo("DT_FIN_OS", "");
        r.SetCampo("COD_DOC_OS", "");
        r.SetCampo("COD_ITEM_ORI", origem);
        r.SetCampo("QTD_ORI", FormatarValor(quantidade, 3));
        g.GravarRegistro(r);
        // The origin gets its 0200 only after its K210 is written, and each destination just
        // before its own K215.
        CadastrarItemK(g, d.origem);
        for (const auto& [destino, qtde] : destinos) {
            CadastrarItemK(g, *destino);
            r.Clear();
            r.SetCampo("REG", "K215");
            r.SetCampo("COD_ITEM_DES", destino->codigo);
            r.SetCampo("QTD_DES", FormatarValor(qtde, 3));
            g.GravarRegistro(r);
        }
    }
}

void GerarK220(core::Geracao& g) {
    auto& cdsRegK220 = g.estado.blocoK.cdsRegK220;
    // The totals and items come from g.estado, so they are reset before this period is
    // accumulated.
    cdsRegK220.clear();
    g.estado.blocoK.itensK220.clear();
    AcumularItensFaturados(g);
    // Uma transferência: o último item que sai para o último que entra, cada um com a sua quantidade.
    PercorrerMovimentosInternos(g, "T", "K220", [&](const TMovimentoInterno& m) {
        const TItemMovimento *origem = nullptr, *destino = nullptr;
        // When several items exist on a side, only the last exit and the last entry count. For
        // example, exits A and B with entry C give a B→C line.
        for (const TItemMovimento& item : m.itens) (item.saida ? origem : destino) = &item;
        if (!origem || !destino) {
            g.AdicionarErro("K220", "Transferência interna {} sem item de {}: fica fora do arquivo.", m.id,
                            util::W(origem ? "entrada" : "saída"));
            return;
        }
        AcumularK220(g, m.data, origem->item, destino->item, origem->quantidade, destino->quantidade);
    });
    for (const auto& [chave, k] : cdsRegK220) {
        const auto& [data, origem, destino] = chave;
        const double qtdOrigem = Arredondar(k.QTD_ORIG, 3), qtdDestino = Arredondar(k.QTD_DEST, 3);
        // The test uses rounded quantities, so a total such as 0.0002 counts as zero and is
        // rejected.
        if (origem == destino || qtdOrigem <= 0 || qtdDestino <= 0) {
            g.AdicionarErro("K220",
                            "Reclassificação de {} de {} para {} com as quantidades {} e {}: fica fora do K220 (os itens "
                            "têm de ser outros e as quantidades acima de zero); corrija o movimento no ERP.",
                            data.Texto(), origem, destino, FormatarValor(qtdOrigem, 3), FormatarValor(qtdDestino, 3));
            continue;
        }
        // Os itens com o 0200 antes da soma: um item do arquivo com o código de outro item do ERP
        // sai com outro código, e a linha dele não soma a esta.
        for (const std::string& codigo : {origem, destino}) CadastrarItemK(g, g.estado.blocoK.itensK220.at(codigo));
        // When the unified K line for the same day and item pair exists, its quantidade and
        // quantidade2 are added to the origin and destination quantities.
        const TLinhaKUnificada* doArquivo = SomarLinhaKUnificada(g, "K220", data, origem, destino, "", "");
        core::TRegistroEFD r;
        r.SetCampo("REG", "K220");
        r.SetCampo("DT_MOV", core::FormatarDataEFD(data));
        r.SetCampo("COD_ITEM_ORI", origem);
        r.SetCampo("COD_ITEM_DEST", destino);
        r.SetCampo("QTD_ORI", FormatarValor(qtdOrigem + (doArquivo ? doArquivo->quantidade : 0), 3));
        r.SetCampo("QTD_DEST", FormatarValor(qtdDestino + (doArquivo ? doArquivo->quantidade2 : 0), 3));
        g.GravarRegistro(r);
    }
}

}  // namespace blocks
