// Informações complementares das vendas geradas (texto livre, nota complementada, NF-e
// referenciada pela chave, observação em C195, ajuste informado), uma venda para a Zona Franca,
// vendas para SP com cada tratamento do frete, a filial no RET com vendas e uma devolução, e uma
// compra com ajuste de ICMS-ST informado.
#include "erp/demo/ReferenciasDemo.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "erp/demo/NotasSaidaDemo.h"
#include "util/Datas.h"

namespace demo {

using util::DataHora;

namespace {

// Rounds to cents as a scale-2 decimal, e.g. 595 becomes {59500, 2}.
db::Decimal Dinheiro(double v) { return {std::llround(v * 100), 2}; }

// Shared by the sales information, the ST purchase and the CT-e adjustments; the series is always
// '1'.
constexpr const char* kInsertInformacao =
    "insert into INFCOMPL_NF (FILIAL_IC, FORNEC_IC, DOCTO_IC, SERIE_IC, COD_INF_IC, TIPO_REG_IC, TXT_COMPL_IC) "
    "values (:FIL, :FORNEC, :DOC, '1', :COD, :TIPO, :TEXTO)";

// Uma venda montada aqui: um item de cada linha, valores que fecham com o C190.
struct ItemVenda {
    const char* produto;
    // aliq and suframa are percentages. A positive suframa discounts the item and switches its CST
    // to 040.
    double qtde, preco, aliq, suframa;
};
struct Venda {
    // The defaults describe an in-state sale from branch 1 to customer 101 in MG, with no carrier
    // and no freight ICMS. Each call overrides only the fields that differ.
    int filial = 1, docto = 0, cliente = 101, transp = 0;
    const char *uf = "MG", *cfop = "5101", *natoper = "VENDA DE PRODUCAO", *tpfrete = "9", *inscest = "";
    const char* cnpj = "21483916000110";
    double freteIcms = 0, aliqFrete = 0;
    std::vector<ItemVenda> itens;
};

// Writes the items first while summing merchandise, ICMS base, ICMS and SUFRAMA discount, then
// writes the header with those totals. Both statements are prepared again on every call.
void GravarVenda(db::Transacao& tr, const Venda& v, const DataHora& emissao) {
    db::Consulta item(
        tr,
        "insert into ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, UN_SA, DESC_SA, "
        "QTDE_SA, QTDE_REAL_SA, PRECO_SA, PRREAL_SA, VRDESCTO_SA, VRDESCTO_SUFRAMA_SA, VRDESCTO_SUF_PIS_SA, "
        "VRDESCTO_SUF_COFINS_SA, VRFRETE_SA, VRSEGURO_SA, VRDESPESA_SA, CST_SA, CFOP_SA, BICM_SA, ALIQICM_SA, "
        "VRICM_SA, "
        "BASE_ICMS_SUBST_SA, ALIQ_ICMS_SUBST_SA, VALOR_ICMS_SUBST_SA, CST_IPI_SA, CODTRIB_IPI_SA, BASECALCIPI_SA, "
        "ALIQIPI_SA, VRIPI_SA, CST_PIS_SA, ALIQ_PIS_SA, VALOR_PIS_SA, CST_COFINS_SA, ALIQ_COFINS_SA, VALOR_COFINS_SA, "
        "BCALC_SUF_ICMS_SA, ALIQ_SUF_ICMS_SA) values (:FIL, :DOC, '1', :ITEM, :DATA, :PROD, :PROD, 'PC', 'PRODUTO', "
        ":QTDE, 0, :PRECO, :PRREAL, 0, :SUF, 0, 0, 0, 0, 0, :CST, :CFOP, :BICM, :ALIQ, :ICMS, 0, 0, 0, '053', '999', "
        "0, 0, 0, '01', 1.65, :PIS, '01', 7.6, :COFINS, :BSUF, :ALIQ_SUF)");
    double merc = 0, bicms = 0, icms = 0, suframa = 0;
    int n = 0;
    for (const ItemVenda& i : v.itens) {
        // ICMS is base × rate rounded to whole units and then divided by 100, which gives cents.
        // The truss item (4 × 850 at 12) gives 3400 × 12 = 40800, so ICMS is 408.00. A zero rate
        // also zeroes the base.
        const double total = i.qtde * i.preco, base = i.aliq > 0 ? total : 0, vIcms = std::round(base * i.aliq) / 100;
        // Zona Franca example: 10 × 850 = 8500 at 7 gives a 595.00 discount and an item price of
        // 7905.00.
        const double vSuf = std::round(total * i.suframa) / 100;
        item.Param("FIL", v.filial).Param("DOC", v.docto).Param("ITEM", ++n).Param("DATA", emissao);
        item.Param("PROD", i.produto).Param("QTDE", Dinheiro(i.qtde)).Param("PRECO", Dinheiro(i.preco));
        item.Param("PRREAL", Dinheiro(total - vSuf)).Param("SUF", Dinheiro(vSuf));
        item.Param("CST", i.suframa > 0 ? "040" : "000").Param("CFOP", v.cfop).Param("BICM", Dinheiro(base));
        item.Param("ALIQ", Dinheiro(i.aliq)).Param("ICMS", Dinheiro(vIcms)).Param("PIS", Dinheiro(total * 0.0165));
        item.Param("COFINS", Dinheiro(total * 0.076)).Param("BSUF", Dinheiro(i.suframa > 0 ? total : 0));
        item.Param("ALIQ_SUF", Dinheiro(i.suframa));
        item.Executar();
        merc += total, bicms += base, icms += vIcms, suframa += vSuf;
    }
    db::Consulta nota(
        tr,
        "insert into NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, EMISSAO_NS, DTSAIDA_NS, "
        "MODELO_DOC_NS, SERFISC_NS, DOCTO_FISCAL_NS, CHAVE_NFE_NS, ESPECIE_DOC_NS, NUM_PROTOC_NFE_NS, TPNOTA_NS, "
        "SITUACAO_NS, CODSTATUS_NFE_NS, FINALIDADE_NFE_NS, CNPJ_NS, UF_NS, INSCEST_NS, NATOPER_NS, CFOP_NS, VALOR_NS, "
        "VRMERC_NS, VRDESCTO_NS, VRDESCTOSUFRAMA_NS, VRDESCTOPIS_NS, VRDESCTOCOFINS_NS, VRFRETE_NS, VRSEGURO_NS, "
        "VRDESPESA_NS, BICMS_NS, VRICMS_NS, BSUBSTICM_NS, VALSUBSTICM_NS, VRIPI_NS, VALORPIS_NS, VALORCOFINS_NS, "
        "PRAZO_NS, NUMPARC_NS, INDPAG_XML_NS, TPFRETE_NS, TRANSP_NS, FRETEICMS_NS, ALIQICMFRETE_NS, VRICMFRETE_NS, "
        "BICMFRETE_NS) values (:FIL, :DOC, '1', 'C', :CLIENTE, :EMISSAO, :EMISSAO, '55', '1', :NUMERO, :CHAVE, 'NFE', "
        ":PROTOCOLO, 'S', 'N', '100', '1', :CNPJ, :UF, :IE, :NATOPER, :CFOP, :VALOR, :MERC, 0, :SUF, 0, 0, 0, 0, 0, "
        ":BICMS, :ICMS, 0, 0, 0, :PIS, :COFINS, '30 DIAS', 1, '', :TPFRETE, :TRANSP, :FRETE, :ALIQ_FRETE, "
        ":ICMS_FRETE, :FRETE)");
    // Branch 3 uses its own issuer document in the access key; every other branch uses the other
    // document.
    const char* cnpjFilial = v.filial == 3 ? "17432896000342" : "17432896000180";
    nota.Param("FIL", v.filial).Param("DOC", v.docto).Param("CLIENTE", v.cliente).Param("EMISSAO", emissao);
    // The number is padded to nine digits here, against six in the generated notes.
    nota.Param("NUMERO", fmt::format("{:09}", v.docto))
        .Param("CHAVE", ChaveAcessoDemo("31", emissao, cnpjFilial, "55", 1, v.docto));
    nota.Param("PROTOCOLO", fmt::format("13124{:010}", v.docto)).Param("CNPJ", v.cnpj).Param("UF", v.uf);
    nota.Param("IE", v.inscest).Param("NATOPER", v.natoper).Param("CFOP", v.cfop);
    // The note total is merchandise minus the SUFRAMA discount; these sales carry no IPI or ST.
    nota.Param("VALOR", Dinheiro(merc - suframa)).Param("MERC", Dinheiro(merc)).Param("SUF", Dinheiro(suframa));
    nota.Param("BICMS", Dinheiro(bicms)).Param("ICMS", Dinheiro(icms)).Param("PIS", Dinheiro(merc * 0.0165));
    nota.Param("COFINS", Dinheiro(merc * 0.076)).Param("TPFRETE", v.tpfrete).Param("TRANSP", v.transp);
    // :FRETE fills both the freight value and the freight ICMS base. For sale 900002, the ICMS on
    // freight is round(400 × 12) / 100 = 48.00.
    nota.Param("FRETE", Dinheiro(v.freteIcms)).Param("ALIQ_FRETE", Dinheiro(v.aliqFrete));
    nota.Param("ICMS_FRETE", Dinheiro(std::round(v.freteIcms * v.aliqFrete) / 100));
    nota.Executar();
}

// Informações das vendas geradas em NotasSaidaDemo: em cada bloco de 50 notas, cinco vendas em MG
// (números terminados em 9 a 13 na conta por 50) levam uma informação de cada tipo.
void InformacoesDasVendas(db::Transacao& tr) {
    // Loads the access keys of branch-1 notes whose number mod 50 is 7 to 13 and that are below
    // kPrimeiraVendaReferencia, the number of the Zona Franca sale written afterwards. The map is
    // sorted by number and answers the doc - 1 and doc - 2 lookups. Per TipoDaNota, numbers 9 to
    // 13 of each block are plain sales to MG.
    std::map<int, std::string> chaves;
    {
        db::Consulta q(tr,
                       "select DOCTO_NS, CHAVE_NFE_NS from NOTASAI where FILIAL_NS = 1 and DOCTO_NS < :LIMITE and "
                       "mod(DOCTO_NS, 50) between 7 and 13 order by DOCTO_NS");
        q.Param("LIMITE", kPrimeiraVendaReferencia);
        while (q.Proximo()) chaves[static_cast<int>(q["DOCTO_NS"].Inteiro())] = q["CHAVE_NFE_NS"].Texto();
    }
    db::Consulta inf(tr, kInsertInformacao);
    db::Consulta ref(
        tr,
        "insert into INFCOMPL_NF_DOCREF (FILIAL_ID, FORNEC_ID, DOCTO_ID, SERIE_ID, COD_INF_ID, FORNEC_REF_ID, "
        "DOCTO_REF_ID, SERIE_REF_ID, IND_EMIT_ID, IND_OPER_ID, CLIFORREP_REF_ID) values (1, 0, :DOC, '1', "
        "'REFNF', 0, :REF, '1', '0', '1', 'C')");
    db::Consulta nfref(tr,
                       "insert into NOTASAI_NFREF (FILIAL_NR, DOCTO_NR, SERIE_NR, ENTSAI_NR, CHAVE_NFE_NR, "
                       "MODELO_FISCAL_NR, CLIFORREP_NR, COD_EMITENTE_NR) values (1, :DOC, '1', 'S', :CHAVE, '55', "
                       "'C', 101)");
    // Fixed values for product 1010: a base of 850 at 18 gives ICMS 153.
    db::Consulta ajuste(
        tr,
        "insert into INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, "
        "COD_AJUSTE_AJ, DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, "
        "VL_OUTROS_AJ) values (1, 0, :DOC, '1', 'AJUSTE', 'MG10990001', "
        "'ESTORNO DE DEBITO - BRINDE', '1010', 850, 18, 153, 0)");
    // Own sales are written with branch 1 and supplier 0.
    auto informacao = [&](int doc, const char* codigo, const char* tipo, const std::string& texto) {
        inf.Param("FIL", 1).Param("FORNEC", 0).Param("DOC", doc).Param("COD", codigo).Param("TIPO", tipo);
        inf.Param("TEXTO", texto).Executar();
    };
    // Example for the second block: 59 gets the long text, 60 complements 59 and 61 references the
    // key of 59. 62 gets a C195 note and 63 the adjustment. Numbers 57 and 58 are read but match
    // no case.
    for (const auto& [doc, chave] : chaves) {
        switch (doc % 50) {
            case 9:  // texto longo: vários C110
                informacao(doc, "PEDIDO", "C110",
                           fmt::format("Pedido de venda {} - entrega programada em tres etapas na obra da Rua dos "
                                       "Guajajaras, 1470. Descarregamento somente em dias uteis, das 7h as 16h, com "
                                       "agendamento previo pelo telefone (31) 3362-0500. Material conferido e "
                                       "embalado conforme projeto estrutural revisao C; qualquer divergencia deve "
                                       "ser registrada no canhoto desta nota.",
                                       doc * 3));
                break;
            case 10:  // complemento da venda anterior
                // Skipped when the previous number was not read, so the reference only names a
                // note found by the select.
                if (!chaves.count(doc - 1)) break;
                informacao(doc, "REFNF", "C110", fmt::format("Complementa a NF {:06} (diferenca de preco).", doc - 1));
                ref.Param("DOC", doc).Param("REF", doc - 1).Executar();
                break;
            case 11:  // NF-e referenciada pela chave
                if (!chaves.count(doc - 2)) break;
                informacao(doc, "NFREF", "C110", "Remessa vinculada ao pedido da NF-e referenciada.");
                // The key of the note two numbers back, the one with the long text.
                nfref.Param("DOC", doc).Param("CHAVE", chaves.at(doc - 2)).Executar();
                break;
            case 12:  // informação que vira observação do lançamento
                informacao(doc, "OBSVND", "C195", "Entrega programada");
                break;
            case 13:  // ajuste do ICMS informado na nota
                informacao(doc, "AJUSTE", "C110", "Estorno do debito do brinde que acompanha a venda.");
                ajuste.Param("DOC", doc).Executar();
                break;
        }
    }
}

// Devolução de duas vendas da filial do RET (itens alternados entre as duas notas).
void DevolucaoRet(db::Transacao& tr, const DataHora& entrada, int vendaA, int vendaB) {
    // Fixed header for return 70001 into branch 3 from customer 101, with CFOP 1202. The total and
    // ICMS base of 2550 are three items of 850, and ICMS 459 is 2550 at 18%.
    db::Consulta nota(
        tr,
        "insert into NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, EMISSAO_NE, ENTRADA_NE, "
        "TPDOC_NE, SERFISC_NE, DOCTO_FISCAL_NE, CHAVE_NFE_NE, EMITENTE_NE, SIT_DOC_NE, FINALIDADE_NFE_NE, "
        "NATOPER_NE, DESC_NATOPER_NE, VALOR_NE, VRDESCTO_NE, VRFRETE_NE, VRSEGURO_NE, VRDESPESA_NE, BICM_NE, "
        "VRICM_NE, BICMSSUBST_NE, VRICMSSUBST_NE, VRIPI_NE, PRAZO_NE, NUMPARCELAS_NE, INDPAG_XML_NE, "
        "TPFRETE_NE, CFISIPI_NE) values (3, 101, 70001, '1', 'C', :EMISSAO, :EMISSAO, 'NFE', '1', "
        "'000070001', :CHAVE, 'N', '', '4', '1202', 'DEVOLUCAO DE VENDA', 2550, 0, 0, 0, 0, 2550, 459, 0, 0, "
        "0, 'A VISTA', 0, '0', '9', '3')");
    // The access key uses the document the sales give for customer 101, not the issuer's.
    nota.Param("EMISSAO", entrada).Param("CHAVE", ChaveAcessoDemo("31", entrada, "21483916000110", "55", 1, 70001));
    nota.Executar();
    // Each returned item is one piece of 1010 at 850 with ICMS 153. It points back to a branch-3
    // sale and an item number.
    db::Consulta item(
        tr,
        "insert into ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, PROD_EMP, "
        "UN_COMERCIAL_EMP, QTDE_COMERCIAL_EMP, QTDE_EMP, PRECO_EMP, PRREAL_EMP, CST_EMP, CFOP_EMP, "
        "BASEICM_EMP, ICMS_EMP, VRICM_EMP, CST_IPI_EMP, CFISIPI_EMP, BASEIPI_EMP, IPI_EMP, VRIPI_EMP, "
        "CST_PIS_EMP, ALIQ_PIS_EMP, VALOR_PIS_EMP, CST_COFINS_EMP, ALIQ_COFINS_EMP, VALOR_COFINS_EMP, "
        "ATUEST_EMP, FILIALNFDEVOL_EMP, NFDEVOL_EMP, SERIENFDEVOL_EMP, ITEMNFDEVOL_EMP) values (3, 101, "
        "70001, '1', :ITEM, :DATA, '1010', 'PC', 1, 1, 850, 850, '000', '1202', 850, 18, 153, '49', '3', 0, "
        "0, 0, '98', 0, 0, '98', 0, 0, 'S', 3, :NF, '1', :ITEM_NF)");
    // Returns item 1 of each sale and item 2 of the first, numbered 1 to 3 on the return. Items 1
    // and 2 of those sales are both truss 1010 lines.
    const int devolvidas[][2] = {{vendaA, 1}, {vendaB, 1}, {vendaA, 2}};
    int n = 0;
    for (const auto& [nf, itemNf] : devolvidas)
        item.Param("ITEM", ++n).Param("DATA", entrada).Param("NF", nf).Param("ITEM_NF", itemNf).Executar();
}

// Compra com ajuste de ICMS-ST informado (débito especial "71"): vai ao E210 e ao E250.
void CompraComAjusteST(db::Transacao& tr) {
    // Picks the first purchase from supplier 201 with CFOP 1101 and an empty situation; if there
    // is none, nothing is written.
    db::Consulta q(tr,
                   "select first 1 DOCTO_NE from NOTAENT where FILIAL_NE = 1 and FORNEC_NE = 201 and "
                   "NATOPER_NE = '1101' and SIT_DOC_NE = '' order by DOCTO_NE");
    if (!q.Proximo()) return;
    const int doc = static_cast<int>(q["DOCTO_NE"].Inteiro());
    // Closes the select before the inserts run in the same transaction.
    q.Fechar();
    db::Consulta inf(tr, kInsertInformacao);
    inf.Param("FIL", 1).Param("FORNEC", 201).Param("DOC", doc).Param("COD", "STANT").Param("TIPO", "C110");
    inf.Param("TEXTO", "ICMS-ST devido na entrada de bobinas (protocolo de ST).").Executar();
    // The ST amount of 212.4 is fixed, with no base or rate.
    db::Consulta aj(tr,
                    "insert into INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, "
                    "COD_AJUSTE_AJ, DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ) "
                    "values (1, 201, :DOC, '1', 'STANT', 'MG71000001', 'ICMS ST NA ENTRADA', '', 0, 0, 212.4, 0)");
    aj.Param("DOC", doc).Executar();
}

// O segundo CT-e do mês da transportadora 203 com dois ajustes do ICMS informados na mesma
// informação: um D195 com dois D197 (um crédito e um estorno de crédito).
void ConhecimentoComAjustes(db::Transacao& tr) {
    // rows 2 to 2 selects the second CT-e by number; with fewer than two, nothing is written.
    db::Consulta q(tr,
                   "select DOCTO_NE from NOTAENT where FILIAL_NE = 1 and FORNEC_NE = 203 and TPDOC_NE = 'CTE' and "
                   "SIT_DOC_NE = '' order by DOCTO_NE rows 2 to 2");
    if (!q.Proximo()) return;
    const int doc = static_cast<int>(q["DOCTO_NE"].Inteiro());
    q.Fechar();
    db::Consulta inf(tr, kInsertInformacao);
    inf.Param("FIL", 1).Param("FORNEC", 203).Param("DOC", doc).Param("COD", "AJFRET").Param("TIPO", "D195");
    inf.Param("TEXTO", "Ajustes do credito do frete das compras.").Executar();
    db::Consulta aj(tr,
                    "insert into INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, "
                    "COD_AJUSTE_AJ, DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ) "
                    "values (1, 203, :DOC, '1', 'AJFRET', :COD, :DESC, '', :BASE, :ALIQ, :ICMS, 0)");
    // The same statement runs twice with every parameter rebound. The first row is a credit of 190
    // at 18% = 34.2, and the second a credit reversal of 12.5 with no base.
    aj.Param("DOC", doc).Param("COD", "MG10990003").Param("DESC", "CREDITO DO FRETE DE RETORNO");
    aj.Param("BASE", Dinheiro(190)).Param("ALIQ", Dinheiro(18)).Param("ICMS", Dinheiro(34.2)).Executar();
    aj.Param("DOC", doc).Param("COD", "MG40990002").Param("DESC", "ESTORNO DO CREDITO DO FRETE");
    aj.Param("BASE", Dinheiro(0)).Param("ALIQ", Dinheiro(0)).Param("ICMS", Dinheiro(12.5)).Executar();
}

}  // namespace

// Runs every step in one transaction committed at the end, with the information rows written
// before the new sales. The purchase and CT-e steps find rows only if those entry notes are
// already present in the database.
void CriarReferenciasDemo(db::Banco& erp, const DataHora& mes, int escala) {
    (void)escala;  // as informações acompanham as vendas geradas, que já seguem a escala
    db::Transacao tr(erp);
    InformacoesDasVendas(tr);
    // Sales are dated day 10 and the return day 20, both at 9:00.
    const DataHora dia10 = DataHora::Data(mes.ano, mes.mes, 10).ComHora(9, 0, 0);
    const DataHora dia20 = DataHora::Data(mes.ano, mes.mes, 20).ComHora(9, 0, 0);
    // 4 × 850 at rate 12 gives merc 3400 and ICMS 408; the three SP sales share this item.
    const ItemVenda trelica{"1010", 4, 850, 12, 0};
    // Zona Franca: ICMS dispensado e abatido do preço (ICMS repassado) e a observação do CFOP.
    GravarVenda(tr,
                {.docto = kPrimeiraVendaReferencia,
                 .cliente = 106,
                 .uf = "AM",
                 .cfop = "6109",
                 .natoper = "VENDA PARA A ZFM",
                 .cnpj = "04567123000160",
                 .itens = {{"1010", 10, 850, 0, 7}}},
                dia10);
    // Vendas para SP, uma por tratamento do frete: autônomo, FOB e com conhecimento.
    GravarVenda(tr,
                {.docto = 900002,
                 .cliente = 102,
                 .transp = 206,
                 .uf = "SP",
                 .cfop = "6101",
                 .tpfrete = "1",
                 .cnpj = "43127594000109",
                 .freteIcms = 400,
                 .aliqFrete = 12,
                 .itens = {trelica}},
                dia10);
    // FOB freight with carrier 203 and no freight ICMS.
    GravarVenda(tr,
                {.docto = 900003,
                 .cliente = 102,
                 .transp = 203,
                 .uf = "SP",
                 .cfop = "6101",
                 .tpfrete = "2",
                 .cnpj = "43127594000109",
                 .itens = {trelica}},
                dia10);
    // Same carrier but freight type '1'; this is the sale the CT-e below is linked to.
    GravarVenda(tr,
                {.docto = 900004,
                 .cliente = 102,
                 .transp = 203,
                 .uf = "SP",
                 .cfop = "6101",
                 .tpfrete = "1",
                 .cnpj = "43127594000109",
                 .itens = {trelica}},
                dia10);
    // O primeiro conhecimento de frete do mês (CT-e da transportadora 203) leva esta venda.
    db::Consulta cte(tr,
                     "select first 1 DOCTO_NE from NOTAENT where FILIAL_NE = 1 and FORNEC_NE = 203 and "
                     "TPDOC_NE = 'CTE' order by DOCTO_NE");
    // Links the first CT-e of carrier 203 to sale 900004 and sets that CT-e's ICMS rate to 18.
    // Without a CT-e the sale stays unlinked. The select is closed before the insert and the
    // update.
    if (cte.Proximo()) {
        const int docCte = static_cast<int>(cte["DOCTO_NE"].Inteiro());
        cte.Fechar();
        db::Consulta fn(tr,
                        "insert into FRETE_NOTAFISCAL (FILIALFRETE_FN, TRANSPFRETE_FN, DOCTOFRETE_FN, SERIEFRETE_FN, "
                        "TIPONOTA_FN, FILIALNOTA_FN, DOCTONOTA_FN, SERIENOTA_FN) values (1, 203, :CTE, '1', 'S', 1, "
                        "900004, '1')");
        fn.Param("CTE", docCte).Executar();
        db::Consulta aliquota(tr,
                              "update NOTAENT set ALIQICMS_NE = 18 where FILIAL_NE = 1 and FORNEC_NE = 203 and "
                              "DOCTO_NE = :CTE");
        aliquota.Param("CTE", docCte).Executar();
    }
    // Filial no RET: duas vendas em MG para contribuinte e a devolução de itens das duas.
    const std::vector<ItemVenda> itensRet{{"1010", 2, 850, 18, 0}, {"1010", 1, 850, 18, 0}, {"1020", 40, 42.5, 12, 0}};
    // Both sales are in branch 3 with the same items, so their keys use the branch-3 document.
    GravarVenda(tr, {.filial = 3, .docto = 930001, .inscest = "0627318940011", .itens = itensRet}, dia10);
    GravarVenda(tr, {.filial = 3, .docto = 930002, .inscest = "0627318940011", .itens = itensRet}, dia10);
    // Refers to both sales by number and item, and is dated ten days after them.
    DevolucaoRet(tr, dia20, 930001, 930002);
    CompraComAjusteST(tr);
    ConhecimentoComAjustes(tr);
    tr.Commit();
}

}  // namespace demo
