// D500 e D590 dos documentos de comunicação tomados (modelos 21 e 22), lidos pelas notas de entrada.
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using core::FormatarValor;

// Unlike the D100, COD_PART and COD_CTA are looked up even for a cancelled document. Only the
// amounts are zeroed, by the lambda. SER is copied from SERFISC_NE without the D100's
// SerieDocumento lookup.
void GerarD500(core::Geracao& g, const TDocumentoEntrada& doc) {
    const TNotaEntrada& ne = doc.nota;
    const bool semEfeito = CodigoNaLista(kSituacoesSemEfeito, doc.codSit);
    // Cancelado: identificação e datas, valores zerados (o leiaute ainda pede os campos) e sem filhos.
    auto valor = [semEfeito](double v) { return FormatarValor(semEfeito ? 0.0 : v, 2); };
    core::TRegistroEFD r;
    r.SetCampo("REG", "D500");
    r.SetCampo("IND_OPER", "0");
    r.SetCampo("IND_EMIT", "1");
    r.SetCampo("COD_PART", CodigoParticipanteEntrada(g, ne));
    r.SetCampo("COD_MOD", doc.modelo);
    r.SetCampo("COD_SIT", doc.codSit);
    r.SetCampo("SER", ne.SERFISC_NE);
    r.SetCampo("SUB", "");
    r.SetCampo("NUM_DOC", NumeroDocumentoEntrada(ne));
    r.SetCampo("DT_DOC", core::FormatarDataEFD(ne.EMISSAO_NE));
    r.SetCampo("DT_A_P", core::FormatarDataEFD(ne.ENTRADA_NE));
    r.SetCampo("VL_DOC", valor(ne.VALOR_NE));
    r.SetCampo("VL_DESC", valor(ne.VRDESCTO_NE));
    r.SetCampo("VL_SERV", valor(ne.VALOR_NE));
    r.SetCampo("VL_SERV_NT", valor(ne.ISENTOICMS_NE + ne.OUTROSICMS_NE));
    // The third-party, information, PIS and COFINS fields are always written empty.
    r.SetCampo("VL_TERC", "");
    r.SetCampo("VL_DA", valor(ne.VRDESPESA_NE));
    r.SetCampo("VL_BC_ICMS", valor(ne.BICM_NE));
    r.SetCampo("VL_ICMS", valor(ne.VRICM_NE));
    r.SetCampo("COD_INF", "");
    r.SetCampo("VL_PIS", "");
    r.SetCampo("VL_COFINS", "");
    r.SetCampo("COD_CTA", ContaDocumentoD(g, ne));
    r.SetCampo("TP_ASSINANTE", "1");
    g.GravarRegistro(r);
}

// Reuses the shared summary; D590 names its ST base and tax fields VL_BC_ICMS_UF and VL_ICMS_UF.
void GerarD590(core::Geracao& g, const TDocumentoEntrada& doc) {
    GravarResumoDocumento(g, doc.nota, "D590", "VL_BC_ICMS_UF", "VL_ICMS_UF");
}

// The D590 follows its D500 only when the situation has effect.
void GerarDocumentoComunicacao(core::Geracao& g, const TDocumentoEntrada& doc) {
    GerarD500(g, doc);
    if (!CodigoNaLista(kSituacoesSemEfeito, doc.codSit)) GerarD590(g, doc);
}

}  // namespace blocks
