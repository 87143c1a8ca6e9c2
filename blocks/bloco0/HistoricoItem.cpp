/*
 * Gives each item its 0205 lines from the stock-item code and description changes and the product
 * or material description changes that ended by the period's last day. These changes are read once
 * per generation into a cache and filtered by the item's variant and size. When VALIDAR_REG_0205
 * is on, a change that ended before the period is kept only if no note used the item between its
 * end and the period. The kept lines go to cdsReg0205 under the item id for Gravar0205.
 */
#include "blocks/bloco0/HistoricoItem.h"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "blocks/bloco0/DadosItem.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoC/NotasSaida.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/TracoSql.h"

namespace blocks {

using util::DataHora;

namespace {

std::string SemBrancosFinais(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Cor (padronização) ou tamanho da alteração: vazio ou "*" vale para todos.
bool MesmoValor(const std::string& daAlteracao, const std::string& doItem) {
    // An alteration with color "*" or "" fits every item, and "AZ" fits an item whose value is "AZ
    // ".
    return daAlteracao.empty() || daAlteracao == "*" || daAlteracao == SemBrancosFinais(doItem);
}

THistoricosItens LerHistoricos(core::Geracao& g) {
    THistoricosItens h;
    // Last second of the last day, so changes that end on that day are included.
    const DataHora fim = util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59);
    // Só as colunas que o 0205 mostra; as alterações de outras colunas não têm o que informar.
    db::Consulta estoque(g.Leitura(),
                         "select ID_PROD_ITEM_ESTOQUE_PA, CAMPO_ALT_PA, VALOR_ANTERIOR_PA, DT_INICIO_VR_ANT_PA, "
                         "DT_FIM_VR_ANT_PA from PROD_ITEM_ESTOQUE_ALT where VALOR_ANTERIOR_PA <> '' and "
                         "CAMPO_ALT_PA in ('CODIGO_PI', 'DESCRICAO_PI') and DT_FIM_VR_ANT_PA <= :DATA_FIM "
                         "order by ID_PROD_ITEM_ESTOQUE_PA, DT_FIM_VR_ANT_PA, DT_INICIO_VR_ANT_PA, CAMPO_ALT_PA, "
                         "VALOR_ANTERIOR_PA");
    estoque.Param("DATA_FIM", fim);
    while (estoque.Proximo()) {
        // The column is compared without trailing spaces; each row fills only the side it changed,
        // code or description, leaving the other empty for Gravar0205.
        const bool codigo = SemBrancosFinais(estoque["CAMPO_ALT_PA"].Texto()) == "CODIGO_PI";
        const std::string valor = estoque["VALOR_ANTERIOR_PA"].Texto();
        // Rows come ordered by id and then by dates, so each item's list is in order of end date.
        h.itemEstoque[static_cast<int>(estoque["ID_PROD_ITEM_ESTOQUE_PA"].Inteiro())].push_back(
            {.DESCR_ANT_ITEM = codigo ? std::string() : valor,
             .DT_INI = estoque["DT_INICIO_VR_ANT_PA"].Data(),
             .DT_FIM = estoque["DT_FIM_VR_ANT_PA"].Data(),
             .COD_ANT_ITEM = codigo ? valor : std::string()});
    }
    db::Consulta descricoes(g.Leitura(),
                            "select PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA, "
                            "COD_ANT_ITEM_MA, DATA_INICIAL_MA, DATA_FINAL_MA from MPRIMA_PRODUTO_ALTERACOES "
                            "where DATA_FINAL_MA <= :DATA_FIM order by PROD_MA, MPRIMA_MA, DATA_FINAL_MA, DATA_INICIAL_MA, "
                            "COR_MP_PROD_MA, TAM_MP_PROD_MA, COD_ANT_ITEM_MA, DESC_ANTERIOR_MA");
    descricoes.Param("DATA_FIM", fim);
    while (descricoes.Proximo()) {
        // Product key without trailing spaces; colors and sizes are trimmed for MesmoValor, while
        // descriptions are kept as read.
        const auto chave = std::make_pair(SemBrancosFinais(descricoes["PROD_MA"].Texto()),
                                          static_cast<int>(descricoes["MPRIMA_MA"].Inteiro()));
        h.descricoes[chave].push_back({.COR = SemBrancosFinais(descricoes["COR_MP_PROD_MA"].Texto()),
                                       .TAM = SemBrancosFinais(descricoes["TAM_MP_PROD_MA"].Texto()),
                                       .DESC_ANTERIOR_MA = descricoes["DESC_ANTERIOR_MA"].Texto(),
                                       .COD_ANT_ITEM_MA = descricoes["COD_ANT_ITEM_MA"].Texto(),
                                       .DATA_INICIAL_MA = descricoes["DATA_INICIAL_MA"].Data(),
                                       .DATA_FINAL_MA = descricoes["DATA_FINAL_MA"].Data()});
    }
    return h;
}

const THistoricosItens& Historicos(core::Geracao& g) {
    auto& h = g.estado.bloco0.historicos;
    // Read on first use and kept in the state for the rest of the generation.
    if (!h) h = LerHistoricos(g);
    return *h;
}

// Condição do item nas linhas dos documentos: produto com padronização (ITENSNS, ENTRADAMP) ou
// matéria-prima com cor; sem padronização (cor), a vazia ou nula.
std::string CondicaoItem(const TItemDocumento& doc, bool saida) {
    const bool produto = !doc.produto.empty();
    const std::string_view variante = produto ? (saida ? "COD_PADRON_SA" : "PADRON_EMP")
                                              : (saida ? "COR_MPRIMA_SA" : "COR_EMP");
    // A material matches by its number, or by the product column holding the same number as text,
    // which the caller binds to :PROD.
    std::string c = produto ? (saida ? " and COD_PROD_SA = :PROD" : " and PROD_EMP = :PROD")
                            : (saida ? " and ((COD_MPRIMA_SA = :MPRIMA) or (COD_PROD_SA = :PROD))"
                                     : " and ((MPRIMA_EMP = :MPRIMA) or (PROD_EMP = :PROD))");
    const std::string& valor = produto ? doc.padronizacao : doc.cor;
    // An empty variant matches only empty or null columns: a product with no padronização on exit
    // notes gives " and COD_PROD_SA = :PROD and ((COD_PADRON_SA = '') or (COD_PADRON_SA is
    // null))".
    if (valor.empty())
        c += fmt::format(" and (({0} = '') or ({0} is null))", variante);
    else
        c += fmt::format(" and {} = :VARIANTE", variante);
    return c;
}

}  // namespace

bool Alteracao0205Valida(core::Geracao& g, const TItemDocumento& doc, const TAlteracaoDescricao& alteracao) {
    const DataHora inicio = util::DataHoraSql(g.params.DATA_INI, 0, 0, 0);
    // A change ending on or after the period's first day is kept with no query.
    if (alteracao.DATA_FINAL_MA >= inicio) return true;
    const bool produto = !doc.produto.empty();
    // Two counts of notes containing the item, exit notes without types C, N and E and entry notes
    // without C and N; union all keeps both rows.
    const std::string sql =
        "select count(*) from NOTASAI NS " + FiltroNotasSaida(g) +
        " and coalesce(TPNOTA_NS, '') not in ('C', 'N', 'E') and exists (select 1 from ITENSNS I where "
        "I.FILIAL_SA = NS.FILIAL_NS and I.DOCTO_SA = NS.DOCTO_NS and I.SERIE_SA = NS.SERIE_NS" +
        CondicaoItem(doc, true) +
        ") union all select count(*) from NOTAENT NE " + FiltroNotasEntrada(g) +
        " and coalesce(TPNOTA_NE, '') not in ('C', 'N') and exists (select 1 from ENTRADAMP I where "
        "I.FILIAL_EMP = NE.FILIAL_NE and I.DOCTO_EMP = NE.DOCTO_NE and I.SERIE_EMP = NE.SERIE_NE and "
        "I.FORNEC_EMP = NE.FORNEC_NE" +
        CondicaoItem(doc, false) + ")";
    util::SalvarSql("sqlAlteracao0205", sql);
    db::Consulta q(g.Leitura(), sql);
    // Do dia em que a alteração terminou até a véspera do período.
    q.Param("DATA_INI", util::DataHoraSql(alteracao.DATA_FINAL_MA, 0, 0, 0))
        .Param("DATA_FIM", util::DataHoraSql(g.params.DATA_INI.MaisDias(-1), 23, 59, 59));
    q.Param("PROD", produto ? doc.produto : std::to_string(doc.mprima));
    if (!produto) q.Param("MPRIMA", doc.mprima);
    const std::string& variante = produto ? doc.padronizacao : doc.cor;
    if (!variante.empty()) q.Param("VARIANTE", variante);
    // Any note with the item in that window makes the change invalid; no notes keeps it.
    while (q.Proximo())
        if (q.NaPosicao(0).Inteiro() > 0) return false;
    return true;
}

void Gerar0205Item(core::Geracao& g, int idItem, const std::string& codigo, const TItemDocumento& doc) {
    const core::TParametros& p = g.params;
    // Stock history is used with GERAR_DESC_PROD_ITEM_EST, or with PROD_ITEM_ESTOQUE when the
    // document has a stock item. Description history is used with GERAR_DESC_PROD_ITEM_EST, or
    // else whenever stock history is not, so only the first mode takes both.
    const bool historicoEstoque = p.GERAR_DESC_PROD_ITEM_EST || (p.PROD_ITEM_ESTOQUE && doc.idItemEstoque > 0);
    const bool historicoDescricoes = p.GERAR_DESC_PROD_ITEM_EST || !historicoEstoque;
    const THistoricosItens& h = Historicos(g);
    std::vector<TItem0205> linhas;
    if (historicoEstoque)
        if (const auto* alteracoes = core::Localizar(h.itemEstoque, doc.idItemEstoque))
            linhas.insert(linhas.end(), alteracoes->begin(), alteracoes->end());
    if (historicoDescricoes) {
        const bool produto = !doc.produto.empty();
        // A product's changes are looked up under its number only when the code starts with it;
        // otherwise, and for materials, they are looked up under "0" and the material number (0
        // for a product).
        const std::string prod = produto && codigo.starts_with(doc.produto) ? doc.produto : "0";
        if (const auto* alteracoes = core::Localizar(h.descricoes, std::make_pair(prod, doc.mprima)))
            for (const TAlteracaoDescricao& a : *alteracoes)
                if (MesmoValor(a.COR, produto ? doc.padronizacao : doc.cor) && MesmoValor(a.TAM, doc.tamanho) &&
                    (!p.VALIDAR_REG_0205 || Alteracao0205Valida(g, doc, a)))
                    linhas.push_back({a.DESC_ANTERIOR_MA, a.DATA_INICIAL_MA, a.DATA_FINAL_MA, a.COD_ANT_ITEM_MA});
    }
    if (linhas.empty()) return;
    // The item's list is created here even if every line is dropped below, and Gravar0205 then
    // writes nothing for it.
    std::vector<TItem0205>& filhos = g.estado.bloco0.cdsReg0205[idItem];
    for (TItem0205& l : linhas) {
        // As duas datas são obrigatórias no 0205: sem a inicial, a alteração fica fora e vai à lista.
        if (l.DT_INI.Vazia()) {
            g.AdicionarErro("0205", "Alteração do item \"{}\" terminada em {:02}/{:02}/{} sem data inicial: o 0205 não foi gerado.",
                            codigo, l.DT_FIM.dia, l.DT_FIM.mes, l.DT_FIM.ano);
            continue;
        }
        filhos.push_back(std::move(l));
    }
}

}  // namespace blocks
