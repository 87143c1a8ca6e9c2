// D195 (com o 0460) e D197 do conhecimento: os ajustes do ICMS informados no ERP
// (INFCOMPL_NF_AJUSTES), cada linha um D197 debaixo do D195 da sua informação; sem eles, o ICMS-ST
// do frete de uma venda para outra UF, quando os parâmetros o declaram no D197 do conhecimento.
#include <string>
#include <vector>

#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "core/Dinheiro.h"
#include "core/Empresa.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"
#include "util/Texto.h"

namespace blocks {

namespace {

// Uma linha de INFCOMPL_NF_AJUSTES com o texto da sua informação (INFCOMPL_NF) e da observação (OBSNF).
struct TAjusteConhecimento {
    std::string COD_INF_AJ, COD_AJUSTE_AJ, DESC_COMPL_AJ, TXT_COMPL_IC, OBS_OBS;
    double VL_BC_ICMS_AJ = 0, ALIQ_ICMS_AJ = 0, VL_ICMS_AJ = 0, VL_OUTROS_AJ = 0;
};

// As linhas na ordem da informação e, dentro dela, de todas as colunas: a mesma leitura dá sempre o mesmo
// arquivo.
std::vector<TAjusteConhecimento> AjustesDoConhecimento(core::Geracao& g, const TNotaEntrada& ne) {
    auto q = g.Preparar(
        "select AJ.COD_INF_AJ, AJ.COD_AJUSTE_AJ, AJ.DESC_COMPL_AJ, AJ.VL_BC_ICMS_AJ, AJ.ALIQ_ICMS_AJ, AJ.VL_ICMS_AJ, "
        "AJ.VL_OUTROS_AJ, IC.TXT_COMPL_IC, O.OBS_OBS from INFCOMPL_NF_AJUSTES AJ "
        "left join INFCOMPL_NF IC on IC.FILIAL_IC = AJ.FILIAL_AJ and IC.FORNEC_IC = AJ.FORNEC_AJ and IC.DOCTO_IC = "
        "AJ.DOCTO_AJ and IC.SERIE_IC = AJ.SERIE_AJ and IC.COD_INF_IC = AJ.COD_INF_AJ "
        "left join OBSNF O on O.FILIAL_OBS = AJ.FILIAL_AJ and O.COD_OBS = AJ.COD_INF_AJ "
        "where AJ.FILIAL_AJ = :FIL and AJ.FORNEC_AJ = :FORNEC and AJ.DOCTO_AJ = :DOC and AJ.SERIE_AJ = :SER "
        "order by AJ.COD_INF_AJ, AJ.COD_AJUSTE_AJ, AJ.DESC_COMPL_AJ, AJ.VL_BC_ICMS_AJ, AJ.ALIQ_ICMS_AJ, AJ.VL_ICMS_AJ, "
        "AJ.VL_OUTROS_AJ");
    q->Param("FIL", ne.FILIAL_NE).Param("FORNEC", ne.FORNEC_NE).Param("DOC", ne.DOCTO_NE).Param("SER", ne.SERIE_NE);
    std::vector<TAjusteConhecimento> linhas;
    while (q->Proximo()) {
        const db::Consulta& l = *q;
        linhas.push_back({l["COD_INF_AJ"].Texto(), l["COD_AJUSTE_AJ"].Texto(), l["DESC_COMPL_AJ"].Texto(),
                          l["TXT_COMPL_IC"].Texto(), l["OBS_OBS"].Texto(), l["VL_BC_ICMS_AJ"].Real(),
                          l["ALIQ_ICMS_AJ"].Real(), l["VL_ICMS_AJ"].Real(), l["VL_OUTROS_AJ"].Real()});
    }
    return linhas;
}

// A venda cujo frete o conhecimento levou (a primeira pela chave da nota) e a UF do transportador.
struct TVendaTransportada {
    util::DataHora EMISSAO_NS;
    std::string UF_NS, UF_TRANSPORTADOR;
};

TVendaTransportada VendaTransportada(core::Geracao& g, const TNotaEntrada& ne) {
    auto q = g.Preparar(
        "select first 1 NS.EMISSAO_NS, NS.UF_NS, FO.UF from FRETE_NOTAFISCAL FN "
        "left join NOTASAI NS on NS.FILIAL_NS = FN.FILIALNOTA_FN and NS.DOCTO_NS = FN.DOCTONOTA_FN and NS.SERIE_NS = "
        "FN.SERIENOTA_FN "
        "left join FORNECEDOR FO on FO.CODIGO = FN.TRANSPFRETE_FN "
        "where FN.TIPONOTA_FN = 'S' and FN.DOCTOFRETE_FN = :DOC and FN.SERIEFRETE_FN = :SER and FN.FILIALFRETE_FN = "
        ":FIL and FN.TRANSPFRETE_FN = :TRANSP "
        "order by FN.FILIALNOTA_FN, FN.DOCTONOTA_FN, FN.SERIENOTA_FN");
    q->Param("DOC", ne.DOCTO_NE).Param("SER", ne.SERIE_NE).Param("FIL", ne.FILIAL_NE).Param("TRANSP", ne.FORNEC_NE);
    TVendaTransportada venda;
    while (q->Proximo()) venda = {(*q)["EMISSAO_NS"].Data(), (*q)["UF_NS"].Texto(), (*q)["UF"].Texto()};
    return venda;
}

// O ICMS-ST do frete de uma venda para outra UF, declarado aqui e não no C197 da nota (que só diz o
// período do conhecimento). O D197 leva o valor à apuração do ST, como o C197 do frete.
void AjusteFreteVenda(core::Geracao& g, const TNotaEntrada& ne) {
    const core::TParametros& p = g.params;
    if (p.REG_AJUSTE_ICMS_ST != "D197" || core::AparadoEFD(p.AJ_CONHEC_SAIDA_COD).empty()) return;
    const TVendaTransportada venda = VendaTransportada(g, ne);
    if (venda.EMISSAO_NS.Vazia() || venda.UF_NS == core::kUFEmpresa) return;
    ObservacaoPeriodoConhecimento(g, "D195", p.DATA_INI.SoData() > venda.EMISSAO_NS.SoData());
    const double icms = ne.VRICM_NE > 0 ? ne.VRICM_NE : ne.VRICMSSUBST_NE;
    GravarD197(g, {.COD_AJ = p.AJ_CONHEC_SAIDA_COD,
                   .DESCR_COMPL_AJ = p.AJ_CONHEC_SAIDA_DESC,
                   .base = core::EmDecimilesimos(ne.VALOR_NE),
                   .aliquota = core::EmDecimilesimos(ne.ALIQICMS_NE > 0 ? ne.ALIQICMS_NE : ne.ALIQ_ICMS_ST_NE),
                   .valor = core::EmDecimilesimos(icms)});
    ApurarFreteST(g, venda.UF_TRANSPORTADOR, p.AJ_CONHEC_SAIDA_COD, "AJ_CONHEC_SAIDA_COD", core::Dinheiro::DeReal(icms));
}

}  // namespace

void GerarD195D197(core::Geracao& g, const TNotaEntrada& ne) {
    const std::vector<TAjusteConhecimento> ajustes = AjustesDoConhecimento(g, ne);
    if (ajustes.empty()) return AjusteFreteVenda(g, ne);
    const std::string* informacao = nullptr;  // a do último D195 gravado
    for (const TAjusteConhecimento& a : ajustes) {
        if (core::AparadoEFD(a.COD_AJUSTE_AJ).empty()) {
            g.AdicionarErro("D197",
                            "Ajuste sem código na informação {} do conhecimento num. {}: ficou fora do arquivo e da "
                            "apuração. Informe o código do ajuste no documento no ERP.",
                            a.COD_INF_AJ, ne.DOCTO_NE);
            continue;
        }
        if (!informacao || *informacao != a.COD_INF_AJ) {
            // O texto da informação; sem ele, o da observação cadastrada.
            const std::string& texto = core::AparadoEFD(a.TXT_COMPL_IC).empty() ? a.OBS_OBS : a.TXT_COMPL_IC;
            GravarObservacao(g, "D195", a.COD_INF_AJ, texto, texto);
            informacao = &a.COD_INF_AJ;
        }
        const std::string codAj = util::Truncar(a.COD_AJUSTE_AJ, 10);
        const std::string descricao = util::Truncar(a.DESC_COMPL_AJ, 250);
        GravarD197(g, {.COD_AJ = codAj,
                       .DESCR_COMPL_AJ = descricao,
                       .base = core::EmDecimilesimos(a.VL_BC_ICMS_AJ),
                       .aliquota = core::EmDecimilesimos(a.ALIQ_ICMS_AJ),
                       .valor = core::EmDecimilesimos(a.VL_ICMS_AJ),
                       .outros = core::EmDecimilesimos(a.VL_OUTROS_AJ)});
    }
}

}  // namespace blocks
