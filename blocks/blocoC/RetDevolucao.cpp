// Devoluções de vendas nas notas de entrada: o C113 de cada nota de saída devolvida e, numa filial
// no RET, os ajustes de crédito presumido (OBCRET) e de estorno de crédito (OBERET) dos itens.
#include <algorithm>
#include <set>
#include <tuple>

#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/bloco0/ProdutoFat.h"
#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoC/InfComplementar.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoC/Ret.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto.h"
#include "util/TextoData.h"

namespace blocks {

using util::DataHora;

namespace {

// Um item devolvido como as consultas do RET o trazem.
struct TItemDevolvido {
    // The _SA fields come from the sold item in ITENSNS and can be empty when the left join in the
    // company-issued query finds no match, or blank in the fallback query; the _EMP fields always
    // come from the returned line in ENTRADAMP.
    std::string PROD_SA, DESC_SA, TAMANHO_SA, PROD_EMP, PADRON_EMP, TAMANHO_EMP, COD_EAN_EMP, CFOP_EMP;
    double BASEICM_EMP = 0, ICMS_EMP = 0, VRICM_EMP = 0;
    int ID_PROD_ITEM_ESTOQUE_EMP = 0;
};

// Columns are read by name, so all three queries in ItensDevolvidos must expose the same column
// names, while their order in the select list does not matter.
TItemDevolvido LerItemDevolvido(const db::Consulta& q) {
    return {
        q["PROD_SA"].Texto(),     q["DESC_SA"].Texto(),    q["TAMANHO_SA"].Texto(),
        q["PROD_EMP"].Texto(),    q["PADRON_EMP"].Texto(), q["TAMANHO_EMP"].Texto(),
        q["COD_EAN_EMP"].Texto(), q["CFOP_EMP"].Texto(),   q["BASEICM_EMP"].Real(),
        q["ICMS_EMP"].Real(),     q["VRICM_EMP"].Real(),   static_cast<int>(q["ID_PROD_ITEM_ESTOQUE_EMP"].Inteiro())};
}

// Os itens da devolução: o item de saída devolvido por esta linha (ou, sem ele, a linha sozinha);
// numa nota emitida pela empresa, todas as linhas da nota.
std::vector<TItemDevolvido> ItensDevolvidos(core::Geracao& g, const TDevolucao& d) {
    std::vector<TItemDevolvido> itens;
    // Appends every row of the query, so the result holds the rows of whichever queries ran, in
    // the order they ran.
    auto ler = [&](db::Consulta& q) {
        while (q.Proximo()) itens.push_back(LerItemDevolvido(q));
    };
    // Binds the four keys of the entry note (filial, number, series, supplier); every query below
    // uses them.
    auto linhaDaNota = [&](db::Consulta& q) {
        q.Param("FIL", d.filial).Param("DOC", d.docto).Param("SER", d.serie).Param("FORN", d.fornec);
    };
    // A note issued by the company takes all of its ENTRADAMP lines in item order, matched to
    // ITENSNS by filial, number, series, item, date, product and padronization, and returns
    // without the single-line fallback even when empty.
    if (d.emitidaPelaEmpresa) {
        auto q = g.Preparar(
            "select I.PROD_SA, I.DESC_SA, I.TAMANHO_SA, E.PROD_EMP, E.PADRON_EMP, E.TAMANHO_EMP, E.COD_EAN_EMP, "
            "E.CFOP_EMP, E.BASEICM_EMP, E.ICMS_EMP, E.VRICM_EMP, E.ID_PROD_ITEM_ESTOQUE_EMP from ENTRADAMP E "
            "left join ITENSNS I on I.FILIAL_SA = E.FILIAL_EMP and I.DOCTO_SA = E.DOCTO_EMP and I.SERIE_SA = "
            "E.SERIE_EMP and I.ITEM_SA = E.ITEM_EMP and I.DATA_SA = E.DATA_EMP and I.COD_PROD_SA = E.PROD_EMP and "
            "I.COD_PADRON_SA = E.PADRON_EMP where E.FILIAL_EMP = :FIL and E.DOCTO_EMP = :DOC and E.SERIE_EMP = :SER "
            "and E.FORNEC_EMP = :FORN order by E.ITEM_EMP");
        linhaDaNota(*q);
        ler(*q);
        return itens;
    }
    {
        // The where clause also filters on E columns, so this returns a row only when both the
        // sold item and this exact returned line exist.
        auto q = g.Preparar(
            "select I.PROD_SA, I.DESC_SA, I.TAMANHO_SA, E.PROD_EMP, E.PADRON_EMP, E.TAMANHO_EMP, E.COD_EAN_EMP, "
            "E.CFOP_EMP, E.BASEICM_EMP, E.ICMS_EMP, E.VRICM_EMP, E.ID_PROD_ITEM_ESTOQUE_EMP from ITENSNS I "
            "left join ENTRADAMP E on I.FILIAL_SA = E.FILIALNFDEVOL_EMP and I.DOCTO_SA = E.NFDEVOL_EMP and "
            "I.SERIE_SA = E.SERIENFDEVOL_EMP and I.ITEM_SA = E.ITEMNFDEVOL_EMP where I.FILIAL_SA = :FIL_SA and "
            "I.DOCTO_SA = :DOC_SA and I.SERIE_SA = :SER_SA and I.ITEM_SA = :ITEM_SA and E.FILIAL_EMP = :FIL and "
            "E.DOCTO_EMP = :DOC and E.SERIE_EMP = :SER and E.FORNEC_EMP = :FORN and E.ITEM_EMP = :ITEM");
        q->Param("FIL_SA", d.filialSaida).Param("DOC_SA", d.doctoSaida).Param("SER_SA", d.serieSaida);
        q->Param("ITEM_SA", d.itemSaida).Param("ITEM", d.itemEntrada);
        linhaDaNota(*q);
        ler(*q);
    }
    // Only when no sold item matched does the entry line stand alone, with the sold-item columns
    // selected as blanks.
    if (!itens.empty()) return itens;
    auto q = g.Preparar(
        "select ' ' PROD_SA, ' ' TAMANHO_SA, ' ' DESC_SA, E.PROD_EMP, E.PADRON_EMP, E.TAMANHO_EMP, E.COD_EAN_EMP, "
        "E.CFOP_EMP, E.BASEICM_EMP, E.ICMS_EMP, E.VRICM_EMP, E.ID_PROD_ITEM_ESTOQUE_EMP from ENTRADAMP E where "
        "E.FILIAL_EMP = :FIL and E.DOCTO_EMP = :DOC and E.SERIE_EMP = :SER and E.FORNEC_EMP = :FORN and "
        "E.ITEM_EMP = :ITEM");
    q->Param("ITEM", d.itemEntrada);
    linhaDaNota(*q);
    ler(*q);
    return itens;
}

// Alíquota do RET do item: a do comércio eletrônico pelo CFOP, ou a da filial trocada pela do NCM
// do produto em TABELA_TIPI quando ela passa de zero.
double AliquotaRet(core::Geracao& g, const TItemDevolvido& i, const core::TFilial* filial) {
    // With e-commerce the rate depends only on the CFOP: 1.3 when it starts with "2", otherwise
    // 6.0; neither the filial nor TABELA_TIPI is consulted.
    if (g.params.RET_ECOMMERCE) return i.CFOP_EMP.starts_with("2") ? 1.3 : 6.0;
    // An unknown filial gives a rate of 0 unless TABELA_TIPI supplies one.
    double aliquota = filial ? filial->ALIQ_RET_FI.ComoDouble() : 0;
    const core::TProduto* produto = core::Localizar(g.caches->cdsProduto, i.PROD_EMP);
    if (!produto || core::AparadoEFD(produto->CNBM_PR).empty()) return aliquota;
    auto q = g.Preparar("select ALIQ_RET_TT from TABELA_TIPI where CODIGO_TT = :NCM");
    q->Param("NCM", produto->CNBM_PR);
    // The TIPI rate replaces the filial one only when a row exists and its value is positive:
    // filial 3.0 and TIPI 2.5 gives 2.5, while TIPI 0 keeps 3.0.
    if (q->Abrir() && (*q)["ALIQ_RET_TT"].Real() > 0) aliquota = (*q)["ALIQ_RET_TT"].Real();
    return aliquota;
}

// Soma a base do item no ajuste do grupo (pelo grupo, código, item e alíquota) e refaz o valor.
void SomarAjusteRet(TAjustesDocumento& ajustes, const char* codObs, const std::string& codAj,
                    const std::string& descricao, const std::string& item, double aliquota, double base) {
    // The rate is compared in the same fixed-point unit as ALIQ_ICMS, so equal rates entered as
    // doubles still match.
    const int64_t aliq = core::EmDecimilesimos(aliquota);
    std::vector<TRegC197>& c197 = ajustes.cdsRegC197;
    // Lines are merged by group, adjustment code, item code and rate, so two devolutions of the
    // same item at the same rate add into a single C197.
    auto it = std::find_if(c197.begin(), c197.end(), [&](const TRegC197& a) {
        return a.COD_OBS == codObs && a.COD_AJ == codAj && a.COD_ITEM == item && a.ALIQ_ICMS == aliq;
    });
    if (it == c197.end())
        it = c197.insert(c197.end(), {.COD_OBS = codObs,
                                      .COD_AJ = util::Truncar(codAj, 10),
                                      .DESCR_COMPL_AJ = util::Truncar(descricao + " " + item, 250),
                                      .COD_ITEM = item,
                                      .ALIQ_ICMS = aliq});
    // The tax is recomputed from the whole accumulated base instead of summing per-item values, so
    // rounding happens once: a base of 1000.00 at 6 gives 60.00.
    it->VL_BC_ICMS += core::EmDecimilesimos(base);
    it->VL_ICMS =
        aliquota > 0
            ? core::R(core::Arredondar(static_cast<double>(it->VL_BC_ICMS) / 10000 * aliquota / 100, 2) * 10000)
            : 0;
}

// Os dois ajustes de um item devolvido; false quando o item não entra (código com erro).
bool AjustarItem(core::Geracao& g, const TDevolucao& d, const TItemDevolvido& i, TAjustesDocumento& ajustes) {
    // The sold item code is preferred; when it is empty after trimming, the code is derived from
    // the entry product, padronization, EAN and size.
    const core::TParametros& p = g.params;
    std::string codigo = core::AparadoEFD(i.PROD_SA).empty()
                             ? CodigoFaturamento(g, i.PROD_EMP, i.PADRON_EMP, i.COD_EAN_EMP, i.TAMANHO_EMP)
                             : i.PROD_SA;
    const TItemResolvido item =
        ResolverCodigoItem(g, {.codigo = codigo,
                               .produto = i.PROD_EMP,
                               .idItemEstoque = i.ID_PROD_ITEM_ESTOQUE_EMP,
                               .descricao = core::AparadoEFD(i.DESC_SA).empty() ? "" : i.DESC_SA,
                               .tamanho = i.TAMANHO_EMP,
                               .padronizacao = i.PADRON_EMP,
                               .filial = d.filial});
    // A resolved code starting with "ERRO" drops the item: no adjustment is added and the caller
    // does not count it.
    if (item.codigo.starts_with("ERRO")) return false;
    const core::TFilial* filial = g.filiais.Localizar(d.filial);
    const double aliquota = AliquotaRet(g, i, filial);
    // Sem o código o crédito fica na sub-apuração, sem a linha (a lista de erros diz o parâmetro).
    CodigoAjusteInformado(g, p.AJ_RET_CREDITO_COD, "AJ_RET_CREDITO_COD", util::W("crédito do RET"));
    SomarAjusteRet(ajustes, "OBCRET", p.AJ_RET_CREDITO_COD, p.AJ_RET_CREDITO_DESC, item.codigo, aliquota,
                   i.BASEICM_EMP);
    // The estorno line is added only when its code is configured, so a document can carry OBCRET
    // without OBERET.
    if (CodigoAjusteConfigurado(g, p.AJ_RET_ESTORNO_CRED_COD, "AJ_RET_ESTORNO_CRED_COD",
                                util::W("estorno de crédito do RET"))) {
        // The estorno rate is the item ICMS rate minus the RET rate, e.g. 12 - 6 = 6; a zero ICMS
        // rate, or a negative difference, still adds the base but leaves VL_ICMS at zero.
        const double estorno = i.ICMS_EMP > 0 ? core::Arredondar(i.ICMS_EMP - aliquota, 4) : 0;
        SomarAjusteRet(ajustes, "OBERET", p.AJ_RET_ESTORNO_CRED_COD, p.AJ_RET_ESTORNO_CRED_DESC, item.codigo, estorno,
                       i.BASEICM_EMP);
    }
    return true;
}

// Uma linha da consulta das notas de saída devolvidas.
struct TLinhaDevolvida {
    // With the left join used after a C113 was already written, the NS fields may be empty or zero
    // for lines whose sale note does not exist.
    int FILIAL_NS = 0, DOCTO_NS = 0, ITEMNFDEVOL_EMP = 0, ITEM_EMP = 0, CODIGO_NS = 0;
    std::string SERIE_NS, CFOP_EMP, MODELO_DOC_NS, SERFISC_NS, DOCTO_FISCAL_NS, CLIFORREP_NS, CHAVE_NFE_NS;
    DataHora EMISSAO_NS;
};

}  // namespace

bool RetAplicavel(const core::Geracao& g, int filial, std::string_view serie) {
    const core::TParametros& p = g.params;
    // A start date later than the period start turns RET off; an unreadable date does not.
    if (!core::AparadoEFD(p.DT_INI_GERACAO_RET).empty()) {
        const auto inicio = util::LerData(core::AparadoEFD(p.DT_INI_GERACAO_RET));
        if (inicio && *inicio > p.DATA_INI.SoData()) return false;
    }
    // A non-empty series list restricts RET to the comma-separated series, compared with the
    // trimmed series of the note.
    if (!core::AparadoEFD(p.SERIE_NF_GERA_RET).empty()) {
        std::vector<std::string> series;
        util::DividirTexto(p.SERIE_NF_GERA_RET, ",", series);
        if (std::find(series.begin(), series.end(), core::AparadoEFD(serie)) == series.end()) return false;
    }
    const core::TFilial* f = g.filiais.Localizar(filial);
    // The filial must exist and have an e-PTA number, and then needs either a positive RET rate or
    // the e-commerce parameter.
    if (!f || core::AparadoEFD(f->NUM_EPTA_FI).empty()) return false;
    return f->ALIQ_RET_FI.ComoDouble() > 0 || p.RET_ECOMMERCE;
}

bool CfopGeraRet(const core::Geracao& g, int filial, const std::string& cfop, std::string_view inscricaoDestinatario) {
    // CFOP 5949 never produces RET, whatever the CFOP table says.
    if (cfop == "5949") return false;
    // The calls in this file pass no inscription, so there any CFOP starting with "5" is rejected
    // when e-commerce is off.
    if (!g.params.RET_ECOMMERCE && cfop.starts_with("5")) {
        const std::string_view ie = core::AparadoEFD(inscricaoDestinatario);
        if (ie.empty() || ie == "ISENTO") return false;
    }
    // A rule for the filial wins; filial 0 serves as the default for every filial.
    const core::TCfop* regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(filial, cfop));
    if (!regra) regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(0, cfop));
    return regra && regra->AJ_RECOLHIMENTO_RET_CF == "S";
}

bool AjustesRetDevolucao(core::Geracao& g, const TDevolucao& d, TAjustesDocumento& ajustes) {
    bool produziu = false;
    // The conditions short-circuit, so AjustarItem, which resolves codes and adds to the
    // adjustments, runs only for items with RET CFOP, positive base and positive ICMS value.
    for (const TItemDevolvido& i : ItensDevolvidos(g, d))
        if (CfopGeraRet(g, d.filial, i.CFOP_EMP) && i.BASEICM_EMP > 0 && i.VRICM_EMP > 0 &&
            AjustarItem(g, d, i, ajustes))
            produziu = true;
    return produziu;
}

bool GerarRefDevolucoes(core::Geracao& g, const TDocumentoEntrada& doc, TAjustesDocumento& ajustes) {
    const TNotaEntrada& ne = doc.nota;
    // Sem C113 das informações, só as linhas que apontam uma nota de saída que existe: sem item que
    // aponte alguma, nem é preciso consultar.
    const bool apontaSaida =
        std::any_of(doc.itens.begin(), doc.itens.end(), [](const TItemEntrada& i) { return i.NF_DEVOL > 0; });
    // Nothing to do when no item points to a sale note and no C113 came from the complementary
    // information.
    if (!apontaSaida && !ajustes.c113Gravado) return false;
    // After a C113 was already written, the left join keeps lines without an existing sale note so
    // they can still get RET adjustments; otherwise only lines pointing to an existing sale note
    // are read.
    auto q = ajustes.c113Gravado
                 ? g.Preparar(
                       "select distinct NS.FILIAL_NS, NS.DOCTO_NS, NS.SERIE_NS, D.ITEMNFDEVOL_EMP, D.ITEM_EMP, "
                       "D.CFOP_EMP, NS.MODELO_DOC_NS, NS.SERFISC_NS, NS.DOCTO_FISCAL_NS, NS.CODIGO_NS, "
                       "NS.CLIFORREP_NS, NS.EMISSAO_NS, NS.CHAVE_NFE_NS from ENTRADAMP D left join NOTASAI NS on "
                       "NS.FILIAL_NS = D.FILIALNFDEVOL_EMP and NS.DOCTO_NS = D.NFDEVOL_EMP and NS.SERIE_NS = "
                       "D.SERIENFDEVOL_EMP where D.FILIAL_EMP = :FIL and D.FORNEC_EMP = :FORN and D.DOCTO_EMP = :DOC "
                       "and D.SERIE_EMP = :SER order by D.ITEM_EMP")
                 : g.Preparar(
                       "select distinct NS.FILIAL_NS, NS.DOCTO_NS, NS.SERIE_NS, D.ITEMNFDEVOL_EMP, D.ITEM_EMP, "
                       "D.CFOP_EMP, NS.MODELO_DOC_NS, NS.SERFISC_NS, NS.DOCTO_FISCAL_NS, NS.CODIGO_NS, "
                       "NS.CLIFORREP_NS, NS.EMISSAO_NS, NS.CHAVE_NFE_NS from ENTRADAMP D join NOTASAI NS on "
                       "NS.FILIAL_NS = D.FILIALNFDEVOL_EMP and NS.DOCTO_NS = D.NFDEVOL_EMP and NS.SERIE_NS = "
                       "D.SERIENFDEVOL_EMP where D.FILIAL_EMP = :FIL and D.FORNEC_EMP = :FORN and D.DOCTO_EMP = :DOC "
                       "and D.SERIE_EMP = :SER order by D.ITEM_EMP");
    q->Param("FIL", ne.FILIAL_NE).Param("FORN", ne.FORNEC_NE).Param("DOC", ne.DOCTO_NE).Param("SER", ne.SERIE_NE);
    std::vector<TLinhaDevolvida> linhas;
    while (q->Proximo()) {
        const db::Consulta& c = *q;
        linhas.push_back({static_cast<int>(c["FILIAL_NS"].Inteiro()), static_cast<int>(c["DOCTO_NS"].Inteiro()),
                          static_cast<int>(c["ITEMNFDEVOL_EMP"].Inteiro()), static_cast<int>(c["ITEM_EMP"].Inteiro()),
                          static_cast<int>(c["CODIGO_NS"].Inteiro()), c["SERIE_NS"].Texto(), c["CFOP_EMP"].Texto(),
                          c["MODELO_DOC_NS"].Texto(), c["SERFISC_NS"].Texto(), c["DOCTO_FISCAL_NS"].Texto(),
                          c["CLIFORREP_NS"].Texto(), c["CHAVE_NFE_NS"].Texto(), c["EMISSAO_NS"].Data()});
    }
    // All rows are held in memory and the query closed before the loop, which prepares and runs
    // further queries of its own.
    q->Fechar();

    const bool emitida = ne.EMITENTE_NE == "S";
    // With this accounting code the RET adjustments are made even when e-commerce is on.
    const bool talori = g.configuracoes.COD_CONTABILIDADE == "TALORI";
    bool produziu = false, retDevido = true;
    std::vector<TDocumentoReferenciado> refs;
    std::set<std::tuple<int, int, std::string>> citadas;  // uma vez cada nota, mesmo com itens alternados
    for (const TLinhaDevolvida& l : linhas) {
        // RET eligibility uses the entry filial for the series and start date, but the sale filial
        // for the CFOP rule.
        if (retDevido && RetAplicavel(g, ne.FILIAL_NE, l.SERIE_NS) && (talori || !g.params.RET_ECOMMERCE) &&
            CfopGeraRet(g, l.FILIAL_NS, l.CFOP_EMP)) {
            const TDevolucao d{.filial = ne.FILIAL_NE,
                               .docto = ne.DOCTO_NE,
                               .fornec = ne.FORNEC_NE,
                               .serie = ne.SERIE_NE,
                               .itemEntrada = l.ITEM_EMP,
                               .filialSaida = l.FILIAL_NS,
                               .doctoSaida = l.DOCTO_NS,
                               .itemSaida = l.ITEMNFDEVOL_EMP,
                               .serieSaida = l.SERIE_NS,
                               .emitidaPelaEmpresa = emitida};
            if (AjustesRetDevolucao(g, d, ajustes)) produziu = true;
        }
        // A nota emitida pela empresa tem todos os itens ajustados de uma vez, na primeira linha.
        if (emitida) retDevido = false;
        // A C113 is skipped when one was already written, when the CFOP does not require it, or
        // when the sale note was already cited.
        if (ajustes.c113Gravado || !ExigeC113(g, l.FILIAL_NS, l.CFOP_EMP) ||
            !citadas.emplace(l.FILIAL_NS, l.DOCTO_NS, l.SERIE_NS).second)
            continue;
        TDocumentoReferenciado ref;
        ref.IND_OPER = "1";
        ref.IND_EMIT = "0";
        // The participant is looked up by the sale note key, e.g. filial 1, note 250, series "A"
        // gives "NS=1-250-A".
        ref.COD_PART = CodigoParticipante(
            g, 'P', 0, "NS=" + std::to_string(l.FILIAL_NS) + "-" + std::to_string(l.DOCTO_NS) + "-" + l.SERIE_NS);
        ref.COD_MOD = l.MODELO_DOC_NS;
        ref.SER = l.SERFISC_NS;
        // O número como no C100 da nota devolvida.
        ref.NUM_DOC = core::AparadoEFD(l.DOCTO_FISCAL_NS).empty() ? std::to_string(l.DOCTO_NS) : l.DOCTO_FISCAL_NS;
        ref.DT_DOC = l.EMISSAO_NS;
        ref.chave = l.CHAVE_NFE_NS;
        refs.push_back(std::move(ref));
    }
    // c113Gravado is set only when at least one reference was written; the return value reports
    // only RET adjustments, not the C113.
    if (!refs.empty()) {
        GravarReferencias(g, ajustes, std::move(refs));
        ajustes.c113Gravado = true;
    }
    return produziu;
}

}  // namespace blocks
