// D100 e D190 dos conhecimentos de transporte tomados (modelos 07, 08, 8B, 09, 10, 11, 26, 27, 57,
// 67), lidos pelas notas de entrada.
#include <cmath>

#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/blocoC/InfComplementar.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoC/NotasSaida.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "core/Dinheiro.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using core::FormatarValor;
using core::FormatarValorDecimilesimos;
using util::DataHora;

// The CST's tax part comes from characters 1 and 2, so "020" gives "20"; a CST shorter than three
// characters gives an empty string and no reduction.
int64_t ReducaoBaseDoc(const TNotaEntrada& ne) {
    const std::string cst = ne.CST_ICMS_NE.size() >= 3 ? ne.CST_ICMS_NE.substr(1, 2) : "";
    if (cst != "20" && cst != "70") return 0;
    // In ten-thousandths: VALOR_NE 100.00 and BICM_NE 60.00 give llround(40.00 × 10000) = 400000.
    const int64_t r = std::llround((ne.VALOR_NE - ne.BICM_NE) * 10000);
    // 1000 ten-thousandths is 0.10: a difference of 0.05 (500) or a negative one is written as
    // zero.
    return r < 1000 ? 0 : r;  // negativa ou abaixo de dez centavos
}

// Fills one record from the document's own totals, in field order. Only the reduction is built
// from ten-thousandths; every other value is formatted from the document's doubles with two
// decimals.
void GravarResumoDocumento(core::Geracao& g, const TNotaEntrada& ne, const char* reg, const char* campoBaseST,
                           const char* campoST) {
    auto valor = [](double v) { return FormatarValor(v, 2); };
    core::TRegistroEFD r;
    r.SetCampo("REG", reg);
    r.SetCampo("CST_ICMS", ne.CST_ICMS_NE);
    r.SetCampo("CFOP", ne.NATOPER_NE);
    r.SetCampo("ALIQ_ICMS", valor(ne.ALIQICMS_NE));
    r.SetCampo("VL_OPR", valor(ne.VALOR_NE));
    r.SetCampo("VL_BC_ICMS", valor(ne.BICM_NE));
    r.SetCampo("VL_ICMS", valor(ne.VRICM_NE));
    r.SetCampo(campoBaseST, valor(ne.BICMSSUBST_NE));
    r.SetCampo(campoST, valor(ne.VRICMSSUBST_NE));
    r.SetCampo("VL_RED_BC", FormatarValorDecimilesimos(ReducaoBaseDoc(ne), 2));
    // COD_OBS is always empty here; no observation is linked to this summary.
    r.SetCampo("COD_OBS", "");
    g.GravarRegistro(r);
}

// Only the exact value "N" turns the account off; any other value, empty included, looks up the
// cost centre's account.
std::string ContaDocumentoD(const core::Geracao& g, const TNotaEntrada& ne) {
    if (g.params.GERAR_CODCONTAB_D100_D500 == "N") return {};
    return CodigoConta(g, ne.CCUSTO_CODCONTAB);
}

// Maps the ERP freight type to the layout's code. The value is trimmed first, so " 2 " gives "1".
// An empty or unknown value adds an error and writes "9".
std::string IndicadorFreteConhecimento(core::Geracao& g, const TNotaEntrada& ne) {
    // 1 emitente, 2 destinatário, 3 terceiros, 4 e 5 transporte próprio do remetente e do
    // destinatário, 9 sem frete.
    static constexpr std::pair<std::string_view, const char*> kMapa[] = {
        {"1", "0"}, {"2", "1"}, {"3", "2"}, {"4", "0"}, {"5", "1"}, {"9", "9"}};
    // A view of the trimmed text; the table lookup compares it whole against each key.
    const std::string_view tipo = core::AparadoEFD(ne.TPFRETE_NE);
    for (const auto& [de, para] : kMapa)
        if (tipo == de) return para;
    g.AdicionarErro("D100",
                    "Tipo de frete \"{}\" do conhecimento num. {} fora do leiaute: gravado 9 (sem frete). Corrija "
                    "TPFRETE_NE do documento no ERP.",
                    ne.TPFRETE_NE, ne.DOCTO_NE);
    return "9";
}

namespace {

// O 0450 do texto complementar do conhecimento (INFCOMPL_NF).
std::string CodigoInformacao(core::Geracao& g, const TNotaEntrada& ne) {
    // Looks up the 0450 code by branch, supplier, series and number of the incoming document
    // ('E').
    return CodigoInformacaoDocumento(g, {.filial = ne.FILIAL_NE,
                                         .participante = ne.FORNEC_NE,
                                         .serie = ne.SERIE_NE,
                                         .numero = ne.DOCTO_NE,
                                         .direcao = 'E'});
}

}  // namespace

// When the situation is in kSituacoesSemEfeito, COD_PART, IND_FRT, COD_INF and COD_CTA are left
// empty. Their lookups are then never run, so no freight-type error is raised for such a document.
void GerarD100(core::Geracao& g, const TDocumentoEntrada& doc) {
    const TNotaEntrada& ne = doc.nota;
    const bool semEfeito = CodigoNaLista(kSituacoesSemEfeito, doc.codSit);
    // The municipality fields below are filled only for models 57, 63 and 67.
    const bool cte = CodigoNaLista("57-63-67", doc.modelo);
    auto valor = [](double v) { return FormatarValor(v, 2); };
    core::TRegistroEFD r;
    r.SetCampo("REG", "D100");
    r.SetCampo("IND_OPER", "0");
    r.SetCampo("IND_EMIT", "1");
    r.SetCampo("COD_PART", semEfeito ? std::string() : CodigoParticipanteEntrada(g, ne));
    r.SetCampo("COD_MOD", doc.modelo);
    r.SetCampo("COD_SIT", doc.codSit);
    r.SetCampo("SER", SerieDocumento(g, doc.modelo, ne.SERFISC_NE));
    r.SetCampo("SUB", "");
    r.SetCampo("NUM_DOC", NumeroDocumentoEntrada(ne));
    r.SetCampo("CHV_CTE", ne.CHAVE_NFE_NE);
    r.SetCampo("DT_DOC", core::FormatarDataEFD(ne.EMISSAO_NE));
    r.SetCampo("DT_A_P", core::FormatarDataEFD(ne.ENTRADA_NE));
    // Model 57 is written as a normal CT-e ("0"); every other model leaves TP_CT_E empty.
    r.SetCampo("TP_CT_E", doc.modelo == "57" ? "0" : "");
    r.SetCampo("CHV_CTE_REF", "");
    r.SetCampo("VL_DOC", valor(ne.VALOR_NE));
    r.SetCampo("VL_DESC", valor(ne.VRDESCTO_NE));
    r.SetCampo("IND_FRT", semEfeito ? std::string() : IndicadorFreteConhecimento(g, ne));
    r.SetCampo("VL_SERV", valor(ne.VALOR_NE));
    r.SetCampo("VL_BC_ICMS", valor(ne.BICM_NE));
    r.SetCampo("VL_ICMS", valor(ne.VRICM_NE));
    // Exempt and other ICMS amounts are summed into the single non-taxed field.
    r.SetCampo("VL_NT", valor(ne.ISENTOICMS_NE + ne.OUTROSICMS_NE));
    // COD_INF needs both a document with effect and doc.comInformacao set.
    r.SetCampo("COD_INF", semEfeito || !doc.comInformacao ? std::string() : CodigoInformacao(g, ne));
    r.SetCampo("COD_CTA", semEfeito ? std::string() : ContaDocumentoD(g, ne));
    // Periods starting before 2018 get a record without the two municipality fields at all, not
    // just empty ones.
    if (g.params.DATA_INI >= DataHora::Data(2018, 1, 1)) {
        r.SetCampo("COD_MUN_ORIG", cte ? ne.CTE_COD_MUNICIPIO_INI_NE : "");
        r.SetCampo("COD_MUN_DEST", cte ? ne.CTE_COD_MUNICIPIO_FIM_NE : "");
    }
    // Cancelado, denegado ou inutilizado: só a identificação, de DT_DOC em diante tudo vazio.
    if (semEfeito)
        for (int posicao = 10; posicao < static_cast<int>(r.Quantidade()); ++posicao) r.SetCampoPorPosicao(posicao, "");
    g.GravarRegistro(r);
}

// Looks up the key (CST, CFOP, rate in ten-thousandths), so a 12% rate keys as 120000. operator[]
// creates a zeroed line on first use, and later documents with the same key add to it.
void AcumularD190(ResumoD190& resumo, const TNotaEntrada& ne) {
    TRegD190& d190 = resumo[{ne.CST_ICMS_NE, ne.NATOPER_NE, core::EmDecimilesimos(ne.ALIQICMS_NE)}];
    d190.VL_OPR += core::EmDecimilesimos(ne.VALOR_NE);
    // A base entra também com alíquota zero: o D100 a informa, e o D190 tem de somar o mesmo.
    d190.VL_BC_ICMS += core::EmDecimilesimos(ne.BICM_NE);
    d190.VL_ICMS += core::EmDecimilesimos(ne.VRICM_NE);
    // The same reduction as VL_RED_BC in the D590/C590 summary, so both registers agree.
    d190.VL_RED_BC += ReducaoBaseDoc(ne);
}

// Writes lines in map order, sorted by CST, then CFOP, then rate. One record is reused and cleared
// per line.
void GravarD190(core::Geracao& g, ResumoD190& resumo) {
    core::TRegistroEFD r;
    for (const auto& [chave, d190] : resumo) {
        const auto& [cst, cfop, aliquota] = chave;
        r.Clear();
        r.SetCampo("REG", "D190");
        r.SetCampo("CST_ICMS", cst);
        r.SetCampo("CFOP", cfop);
        r.SetCampo("ALIQ_ICMS", FormatarValorDecimilesimos(aliquota, 2));
        r.SetCampo("VL_OPR", FormatarValorDecimilesimos(d190.VL_OPR, 2));
        r.SetCampo("VL_BC_ICMS", FormatarValorDecimilesimos(d190.VL_BC_ICMS, 2));
        r.SetCampo("VL_ICMS", FormatarValorDecimilesimos(d190.VL_ICMS, 2));
        r.SetCampo("VL_RED_BC", FormatarValorDecimilesimos(d190.VL_RED_BC, 2));
        r.SetCampo("COD_OBS", d190.COD_OBS);
        g.GravarRegistro(r);
    }
    // Emptied after writing, so the same map can be filled again for the next document.
    resumo.clear();
}

// The order is D100, then D190, then D195/D197. A document without effect stops after its D100.
// The summary holds a single document, so it yields exactly one D190 line.
void GerarConhecimentoTransporte(core::Geracao& g, const TDocumentoEntrada& doc) {
    GerarD100(g, doc);
    if (CodigoNaLista(kSituacoesSemEfeito, doc.codSit)) return;
    ResumoD190 resumo;
    AcumularD190(resumo, doc.nota);
    GravarD190(g, resumo);
    GerarD195D197(g, doc.nota);
}

}  // namespace blocks
