// Itens das notas de saída (ITENSNS): C170 quando devido, o resumo cdsRegC190 do documento, os
// ajustes por item (débito do RET, ICMS repassado), o ICMS da apuração (E110) e o IPI por CFOP e
// CST (E510), entregues ao bloco E; a conta do item vem do cadastro ou da regra do CFOP (CFOP).
#include <cmath>
#include <string>

#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoC/CamposC170.h"
#include "blocks/blocoC/NotasSaida.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoIpi.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using core::EmDecimilesimos;
using core::FormatarValor;
using core::FormatarValorDecimilesimos;
using core::R;

namespace {

// Sums the three Suframa rebates on the item (ICMS, PIS, COFINS) in reais. It is added to the item
// discount in VL_DESC, and from 2019 on it also fills VL_ABAT_NT.
double Abatimentos(const TItemSaida& i) {
    return i.VRDESCTO_SUFRAMA_SA + i.VRDESCTO_SUF_PIS_SA + i.VRDESCTO_SUF_COFINS_SA;
}

// Fills the C170 record held in doc.registros and writes it. The record is reused across items and
// documents, so it is cleared first and every field is set again.
void GerarC170Saida(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item) {
    const TNotaSaida& ns = doc.nota;
    const TItemResolvido resolvido = ResolverCodigoItem(g, ItemDaNotaSaida(item, ns.FILIAL_NS));
    // A code starting with "ERRO" is only logged: the C170 is still written with that code.
    if (resolvido.codigo.starts_with("ERRO"))
        g.AdicionarErro("C170", "{} - NF saída num. {}, Item {}", resolvido.codigo, ns.DOCTO_NS, item.ITEM_SA);
    const std::string conta = ContaContabilItem(g, item.CFOP_SA, resolvido.conta);
    const double quantidade = QuantidadeItem(item);
    GerarRegistro0190(g, item.UN_SA);

    core::TRegistroEFD& r = doc.registros.C170;
    // Without Clear, a field this item leaves unset (such as VL_ABAT_NT before 2019) would keep
    // the previous item's value.
    r.Clear();
    r.SetCampo("REG", "C170");
    r.SetCampo("NUM_ITEM", std::to_string(item.ITEM_SA));
    r.SetCampo("COD_ITEM", resolvido.codigo);
    r.SetCampo("DESCR_COMPL", item.INFAD_SA.substr(0, 254));
    r.SetCampo("QTD", FormatarValor(quantidade, 5));
    r.SetCampo("UNID", item.UN_SA);
    // The value is rounded to whole ten-thousandths before formatting. For example, 3 × 12.3456 =
    // 37.0368 becomes 370368.
    r.SetCampo("VL_ITEM", FormatarValorDecimilesimos(R(quantidade * item.PRECO_SA * 10000), 2));
    r.SetCampo("VL_DESC", FormatarValorDecimilesimos(R((item.VRDESCTO_SA + Abatimentos(item)) * 10000), 2));
    r.SetCampo("IND_MOV", "0");
    r.SetCampo("CST_ICMS", item.CST_SA);
    r.SetCampo("CFOP", item.CFOP_SA);
    r.SetCampo("COD_NAT", CodigoNatureza(g, ns.NATOPER_NS, "NFS " + std::to_string(ns.DOCTO_NS)));
    // A zero ICMS rate sends a zero base even when BICM_SA is filled.
    r.SetCampo("VL_BC_ICMS", FormatarValor(item.ALIQICM_SA != 0 ? item.BICM_SA : 0, 2));
    r.SetCampo("ALIQ_ICMS", FormatarValor(item.ALIQICM_SA, 2));
    r.SetCampo("VL_ICMS", FormatarValor(item.VRICM_SA, 2));
    r.SetCampo("VL_BC_ICMS_ST", FormatarValor(item.BASE_ICMS_SUBST_SA, 2));
    r.SetCampo("ALIQ_ST", FormatarValor(item.ALIQ_ICMS_SUBST_SA, 2));
    r.SetCampo("VL_ICMS_ST", FormatarValor(item.VALOR_ICMS_SUBST_SA, 2));
    r.SetCampo("IND_APUR", "0");
    r.SetCampo("CST_IPI", CstCurto(item.CST_IPI_SA));
    r.SetCampo("COD_ENQ", item.CODTRIB_IPI_SA);
    r.SetCampo("VL_BC_IPI", FormatarValor(item.BASECALCIPI_SA, 2));
    r.SetCampo("ALIQ_IPI", FormatarValor(item.ALIQIPI_SA, 2));
    r.SetCampo("VL_IPI", FormatarValor(item.VRIPI_SA, 2));
    PreencherPisCofinsC170(r, {item.CST_PIS_SA, item.ALIQ_PIS_SA, item.VALOR_PIS_SA, item.CST_COFINS_SA,
                               item.ALIQ_COFINS_SA, item.VALOR_COFINS_SA, item.BASE_PIS_COFINS});
    r.SetCampo("COD_CTA", CodigoConta(g, conta));
    if (g.params.DATA_INI >= util::DataHora::Data(2019, 1, 1))
        r.SetCampo("VL_ABAT_NT", FormatarValor(Abatimentos(item), 2));
    g.GravarRegistro(r);

    // The CST is checked after the record is already written, so an item with a bad CST still
    // reaches the file and is only reported.
    if (core::AparadoEFD(item.CST_SA).size() != 3)
        g.AdicionarErro("C170", "CST de ICMS do item {} da NF saída num. {} inválido.", item.ITEM_SA, ns.DOCTO_NS);
}

void AcumularC190Saida(TDocumentoSaida& doc, const TItemSaida& item) {
    // The key is CST, CFOP and the rate in ten-thousandths. The first item with a new key creates
    // a zeroed line through operator[].
    TRegC190& c190 = doc.cdsRegC190[ChaveC190{item.CST_SA, item.CFOP_SA, EmDecimilesimos(item.ALIQICM_SA)}];
    c190.VL_OPR += ValorOperacaoItem(doc, item);
    // For items with PRREAL_SA, ValorOperacaoItem subtracts the IPI. It is added back here so
    // VL_OPR includes IPI in both branches, while E510 VL_CONT_IPI keeps the value without it.
    if (item.PRREAL_SA > 0) c190.VL_OPR += EmDecimilesimos(item.VRIPI_SA);
    if (item.ALIQICM_SA > 0) {
        c190.VL_BC_ICMS += EmDecimilesimos(item.BICM_SA);
        // somaBaseIcms and somaIcms follow the same rule as the C190 columns. CorrigirC190Saida
        // later compares them with the note totals.
        doc.somaBaseIcms += R(item.BICM_SA * 10000);
    }
    c190.VL_ICMS += EmDecimilesimos(item.VRICM_SA);
    doc.somaIcms += R(item.VRICM_SA * 10000);
    c190.VL_BC_ICMS_ST += EmDecimilesimos(item.BASE_ICMS_SUBST_SA);
    c190.VL_ICMS_ST += EmDecimilesimos(item.VALOR_ICMS_SUBST_SA);
    // Takes the 2nd and 3rd characters of the CST, so "020" gives "20". A CST shorter than three
    // characters gives an empty string and no reduction.
    const std::string tributacao = item.CST_SA.size() >= 3 ? item.CST_SA.substr(1, 2) : std::string();
    if (tributacao == "20" || tributacao == "70")
        c190.VL_RED_BC += EmDecimilesimos(item.PRREAL_SA) - EmDecimilesimos(item.BICM_SA);
    c190.VL_IPI += EmDecimilesimos(item.VRIPI_SA);
}

}  // namespace

double QuantidadeItem(const TItemSaida& item) { return item.QTDE_REAL_SA > 0 ? item.QTDE_REAL_SA : item.QTDE_SA; }

// Returns the item's operation value in ten-thousandths. It uses the real total when there is one,
// otherwise price × quantity plus the additions.
int64_t ValorOperacaoItem(const TDocumentoSaida& doc, const TItemSaida& i) {
    const double quantidade = QuantidadeItem(i);
    if (i.PRREAL_SA > 0) {
        int64_t v = R((i.PRREAL_SA - i.VRIPI_SA + i.VALOR_ICMS_SUBST_SA) * 10000);
        const int64_t esperado = R((i.PRECO_SA * quantidade + i.VRIPI_SA - i.VRDESCTO_SA) * 10000);
        // Total real que confere com preço × quantidade: os abatimentos da Suframa ainda não saíram.
        if (std::abs(esperado - i.PRREAL_SA * 10000) / 10000 < 0.1)
            v = R(v - i.VRDESCTO_SUFRAMA_SA * 10000 - i.VRDESCTO_SUF_PIS_SA * 10000 - i.VRDESCTO_SUF_COFINS_SA * 10000);
        return v;
    }
    int64_t v = 0;
    if (quantidade > 0 && i.PRECO_SA > 0)
        v = R(i.PRECO_SA * quantidade * 10000);
    else if (doc.nota.FINALIDADE_NFE_NS == "2" && doc.itens.size() == 1)
        v = R(doc.nota.VRMERC_NS * 10000);
    else if (i.PRECO_SA > 0)
        v = R(i.PRECO_SA * 10000);
    v = R(v + (i.VRFRETE_SA + i.VRSEGURO_SA + i.VRDESPESA_SA + i.VRIPI_SA) * 10000);
    v = R(v - (i.VRDESCTO_SUFRAMA_SA + i.VRDESCTO_SUF_PIS_SA + i.VRDESCTO_SUF_COFINS_SA) * 10000);
    return v;
}

// The registered account wins only when it is filled and CONSIDERAR_COD_CONT_CADASTRO is set.
// Otherwise the CFOP rule is used.
std::string ContaContabilItem(const core::Geracao& g, const std::string& cfop, const std::string& conta) {
    if (!conta.empty() && g.params.CONSIDERAR_COD_CONT_CADASTRO) return conta;
    // A primeira regra do CFOP em qualquer filial (a de menor código).
    const auto regra = g.caches->contaCfopMenorFilial.find(cfop);
    // With no rule, or an empty rule, the registered account is returned, even if it is empty.
    return regra == g.caches->contaCfopMenorFilial.end() || regra->second.empty() ? conta : regra->second;
}

void ProcessarItemSaida(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item) {
    const TNotaSaida& ns = doc.nota;
    const double quantidade = QuantidadeItem(item);
    // A C170 is written only for models other than 55, or for model 55 when GERAR_C170_SAI is "S",
    // and never for consumer notes. It is also skipped for items with no quantity. The C190,
    // adjustments, E110 and E510 receive every item.
    const bool c170 = (ns.MODELO_DOC_NS != "55" || g.params.GERAR_C170_SAI == "S") && !NotaConsumidor(ns);
    if (c170 && quantidade > 0) GerarC170Saida(g, doc, item);
    AcumularC190Saida(doc, item);
    AjustesItemSaida(g, doc, item);
    AcumularApuracaoICMS(g, {.origem = "C190",
                             .cfop = item.CFOP_SA,
                             .codSit = doc.codSit,
                             .valorDocumento = Dinheiro::DeDecimilesimos(R(item.VRICM_SA * 10000))});
    AcumularE510(g, item.CFOP_SA, CstCurto(item.CST_IPI_SA),
                 {.VL_CONT_IPI = Dinheiro::DeDecimilesimos(ValorOperacaoItem(doc, item)),
                  .VL_BC_IPI = Dinheiro::DeReal(item.BASECALCIPI_SA),
                  .VL_IPI = Dinheiro::DeReal(item.VRIPI_SA)});
    doc.quantidadeTotal += quantidade;
}

// A diferença de ICMS que a correção pôs numa linha do C190 também vai para a apuração.
static void AcumularCorrecaoC190(core::Geracao& g, const TDocumentoSaida& doc, const std::string& cfop,
                                 int64_t icms) {
    AcumularApuracaoICMS(
        g, {.origem = "C190", .cfop = cfop, .codSit = doc.codSit, .valorDocumento = Dinheiro::DeDecimilesimos(icms)});
}

// Must run after every item has been accumulated. It spreads the gap between the note's ICMS base
// and value and the items' sums over the C190 lines, in proportion to each line's base, rounded to
// cents.
void CorrigirC190Saida(core::Geracao& g, TDocumentoSaida& doc) {
    ResumoC190& c190 = doc.cdsRegC190;
    if (c190.empty()) return;
    // For example, a note base of 1000.00 against item sums of 999.99 gives dBC = 100.
    const int64_t dBC = R(doc.nota.BICMS_NS * 10000 - static_cast<double>(doc.somaBaseIcms));
    const int64_t dICMS = R(doc.nota.VRICMS_NS * 10000 - static_cast<double>(doc.somaIcms));
    int64_t totBC = 0;
    for (const auto& [chave, linha] : c190) totBC += linha.VL_BC_ICMS;
    int64_t espalhadoBC = 0, espalhadoICMS = 0;
    // With every line's base at zero, nothing is spread and the whole gap falls to the first line
    // below.
    if (totBC != 0)
        for (auto& [chave, linha] : c190) {
            // For example, three lines with equal bases each get a share of 33.33%. A 0.01 gap
            // then gives 0.00 to each line, and the whole 0.01 is left as the remainder.
            const double parte = static_cast<double>(linha.VL_BC_ICMS) * 100 / static_cast<double>(totBC);
            const int64_t addBC = R(core::Arredondar(dBC * parte / 100 / 10000, 2) * 10000);
            const int64_t addICMS = R(core::Arredondar(dICMS * parte / 100 / 10000, 2) * 10000);
            espalhadoBC += addBC;
            espalhadoICMS += addICMS;
            linha.VL_BC_ICMS += addBC;
            linha.VL_ICMS += addICMS;
            // Each share also goes to the apuração, so E110 stays equal to the corrected C190.
            AcumularCorrecaoC190(g, doc, std::get<1>(chave), addICMS);
        }
    const int64_t restoBC = dBC - espalhadoBC, restoICMS = dICMS - espalhadoICMS;
    if (restoBC == 0 && restoICMS == 0) return;
    // The rounding remainder goes to the first line in the map's order.
    auto& [chave, primeira] = *c190.begin();
    primeira.VL_BC_ICMS += restoBC;
    primeira.VL_ICMS += restoICMS;
    AcumularCorrecaoC190(g, doc, std::get<1>(chave), restoICMS);
}

}  // namespace blocks
