// C500 e C590 das contas de consumo, lidas pelas notas de entrada.
#include "blocks/blocoC/ContasConsumo.h"

#include "blocks/bloco0/Participantes.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using core::FormatarValor;
using util::DataHora;

void GerarC500(core::Geracao& g, const TDocumentoEntrada& doc) {
    const TNotaEntrada& ne = doc.nota;
    const bool semEfeito = CodigoNaLista(kSituacoesSemEfeito, doc.codSit);
    // Cancelado: identificação e datas, valores zerados (o leiaute ainda pede os campos) e sem filhos.
    auto valor = [semEfeito](double v) { return FormatarValor(semEfeito ? 0.0 : v, 2); };
    core::TRegistroEFD r;
    r.SetCampo("REG", "C500");
    r.SetCampo("IND_OPER", "0");
    r.SetCampo("IND_EMIT", "1");
    r.SetCampo("COD_PART", CodigoParticipanteEntrada(g, ne));
    r.SetCampo("COD_MOD", doc.modelo);
    r.SetCampo("COD_SIT", doc.codSit);
    r.SetCampo("SER", ne.SERFISC_NE);
    r.SetCampo("SUB", "");
    r.SetCampo("COD_CONS", ne.COD_CLASSE_CONSUMO_NE);
    r.SetCampo("NUM_DOC", NumeroDocumentoEntrada(ne));
    r.SetCampo("DT_DOC", core::FormatarDataEFD(ne.EMISSAO_NE));
    r.SetCampo("DT_E_S", core::FormatarDataEFD(ne.ENTRADA_NE));
    r.SetCampo("VL_DOC", valor(ne.VALOR_NE));
    r.SetCampo("VL_DESC", valor(ne.VRDESCTO_NE));
    // O fornecido é o que o leiaute deixa para fechar VL_DOC = VL_FORN + VL_DA + VL_SERV_NT − VL_DESC.
    r.SetCampo("VL_FORN", valor(ne.VALOR_NE - ne.VRDESPESA_NE - ne.ISENTOICMS_NE - ne.OUTROSICMS_NE + ne.VRDESCTO_NE));
    r.SetCampo("VL_SERV_NT", valor(ne.ISENTOICMS_NE + ne.OUTROSICMS_NE));
    r.SetCampo("VL_TERC", "");
    r.SetCampo("VL_DA", valor(ne.VRDESPESA_NE));
    r.SetCampo("VL_BC_ICMS", valor(ne.BICM_NE));
    r.SetCampo("VL_ICMS", valor(ne.VRICM_NE));
    r.SetCampo("VL_BC_ICMS_ST", valor(ne.BICMSSUBST_NE));
    r.SetCampo("VL_ICMS_ST", valor(ne.VRICMSSUBST_NE));
    r.SetCampo("COD_INF", "");
    r.SetCampo("VL_PIS", valor(ne.VALORPIS_NE));
    r.SetCampo("VL_COFINS", valor(ne.VALORCOFINS_NE));
    // A NF3e (modelo 66) não leva ligação nem grupo de tensão; leva a chave e a finalidade.
    const bool nf3e = doc.modelo == "66";
    r.SetCampo("TP_LIGACAO", nf3e ? "" : ne.TIPO_LIGACAO_ELETRICA_NE);
    r.SetCampo("COD_GRUPO_TENSAO", nf3e ? "" : ne.COD_GRUPO_TENSAO_ELETRICA_NE);
    if (g.params.DATA_INI >= DataHora::Data(2020, 1, 1)) {
        r.SetCampo("CHV_DOCe", nf3e ? ne.CHAVE_NFE_NE : "");
        r.SetCampo("FIN_DOCe", nf3e ? ne.FINALIDADE_NFE_NE : "");
        for (const char* campo : {"CHV_DOCe_REF", "IND_DEST", "COD_MUN_DEST", "COD_CTA"}) r.SetCampo(campo, "");
    }
    if (g.params.DATA_INI >= DataHora::Data(2022, 1, 1))
        for (const char* campo : {"COD_MOD_DOC_REF", "HASH_DOC_REF", "SER_DOC_REF", "NUM_DOC_REF", "MES_DOC_REF",
                                  "ENER_INJET", "OUTRAS_DED"})
            r.SetCampo(campo, "");
    g.GravarRegistro(r);
}

void GerarC590(core::Geracao& g, const TDocumentoEntrada& doc) {
    const TNotaEntrada& ne = doc.nota;
    GravarResumoDocumento(g, ne, "C590", "VL_BC_ICMS_ST", "VL_ICMS_ST");
    // O ST da conta dá à UF do fornecedor a sua apuração do ST.
    AcumularDocumentoST(g, {.origem = "C590",
                            .uf = UFParticipante(g, ne.CLIFOR_NE.empty() ? ' ' : ne.CLIFOR_NE[0], ne.FORNEC_NE),
                            .cfop = ne.NATOPER_NE,
                            .codSit = doc.codSit,
                            .valor = core::Dinheiro::DeReal(ne.VRICMSSUBST_NE)});
}

void GerarContaConsumo(core::Geracao& g, const TDocumentoEntrada& doc) {
    GerarC500(g, doc);
    if (!CodigoNaLista(kSituacoesSemEfeito, doc.codSit)) GerarC590(g, doc);
}

}  // namespace blocks
