// C190 a partir do resumo que os itens de um documento (de saída ou de entrada) preenchem.
#include "blocks/blocoC/C190.h"

#include "blocks/blocoE/ApuracaoST.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

// Writes one C190 per key of the map, so lines come out in CST, CFOP and rate order; an empty
// summary writes nothing and accumulates nothing.
void GravarC190(core::Geracao& g, const ResumoC190& resumo, std::string_view ufST, std::string_view codSit) {
    using core::FormatarValorDecimilesimos;
    // One record is reused for every line, and the Clear at the top of each pass keeps a field of
    // one line out of the next.
    core::TRegistroEFD r;
    for (const auto& [chave, c190] : resumo) {
        const auto& [cst, cfop, aliquota] = chave;
        r.Clear();
        r.SetCampo("REG", "C190");
        r.SetCampo("CST_ICMS", cst);
        r.SetCampo("CFOP", cfop);
        // The key's rate is in ten-thousandths like the values, so 180000 is written as 18 with
        // two decimals.
        r.SetCampo("ALIQ_ICMS", FormatarValorDecimilesimos(aliquota, 2));
        r.SetCampo("VL_OPR", FormatarValorDecimilesimos(c190.VL_OPR, 2));
        r.SetCampo("VL_BC_ICMS", FormatarValorDecimilesimos(c190.VL_BC_ICMS, 2));
        r.SetCampo("VL_ICMS", FormatarValorDecimilesimos(c190.VL_ICMS, 2));
        r.SetCampo("VL_BC_ICMS_ST", FormatarValorDecimilesimos(c190.VL_BC_ICMS_ST, 2));
        r.SetCampo("VL_ICMS_ST", FormatarValorDecimilesimos(c190.VL_ICMS_ST, 2));
        r.SetCampo("VL_RED_BC", FormatarValorDecimilesimos(c190.VL_RED_BC, 2));
        r.SetCampo("VL_IPI", FormatarValorDecimilesimos(c190.VL_IPI, 2));
        r.SetCampo("COD_OBS", c190.COD_OBS);
        g.GravarRegistro(r);
        // Every line feeds the ST apuração, even when its VL_ICMS_ST is zero, converted from
        // ten-thousandths into Dinheiro.
        AcumularDocumentoST(g, {.origem = "C190",
                                .uf = ufST,
                                .cfop = cfop,
                                .codSit = codSit,
                                .valor = core::Dinheiro::DeDecimilesimos(c190.VL_ICMS_ST)});
    }
}

}  // namespace blocks
