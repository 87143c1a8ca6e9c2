// D195 (com o 0460) e D197 dos ajustes do ICMS informados no ERP para o conhecimento
// (INFCOMPL_NF_AJUSTES): cada linha vira um D197, debaixo do D195 da sua informação.
#include <string>
#include <vector>

#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "core/Dinheiro.h"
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

// As linhas na ordem da informação e da sequência: a mesma leitura dá sempre o mesmo arquivo.
std::vector<TAjusteConhecimento> AjustesDoConhecimento(core::Geracao& g, const TNotaEntrada& ne) {
    auto q = g.Preparar(
        "select AJ.COD_INF_AJ, AJ.COD_AJUSTE_AJ, AJ.DESC_COMPL_AJ, AJ.VL_BC_ICMS_AJ, AJ.ALIQ_ICMS_AJ, AJ.VL_ICMS_AJ, "
        "AJ.VL_OUTROS_AJ, IC.TXT_COMPL_IC, O.OBS_OBS from INFCOMPL_NF_AJUSTES AJ "
        "left join INFCOMPL_NF IC on IC.FILIAL_IC = AJ.FILIAL_AJ and IC.FORNEC_IC = AJ.FORNEC_AJ and IC.DOCTO_IC = "
        "AJ.DOCTO_AJ and IC.SERIE_IC = AJ.SERIE_AJ and IC.COD_INF_IC = AJ.COD_INF_AJ "
        "left join OBSNF O on O.FILIAL_OBS = AJ.FILIAL_AJ and O.COD_OBS = AJ.COD_INF_AJ "
        "where AJ.FILIAL_AJ = :FIL and AJ.FORNEC_AJ = :FORNEC and AJ.DOCTO_AJ = :DOC and AJ.SERIE_AJ = :SER "
        "order by AJ.COD_INF_AJ, AJ.SEQ_AJ");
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

}  // namespace

void GerarD195D197(core::Geracao& g, const TNotaEntrada& ne) {
    const std::string* informacao = nullptr;  // a do último D195 gravado
    for (const TAjusteConhecimento& a : AjustesDoConhecimento(g, ne)) {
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
        AcumularApuracaoICMS(
            g, {.origem = "D197", .codAj = codAj, .valorAjuste = core::Dinheiro::DeReal(a.VL_ICMS_AJ)});
    }
}

}  // namespace blocks
