/*
 * Feeds the E110 totals kept in g.estado.apuracao.totais. AcumularApuracaoICMS sends each entry to
 * AcumularDocumento when it has a CFOP and to AcumularAjuste when it has an adjustment code, or to
 * both. The unified-file functions add another file's E110 values straight into the same totals.
 * They key its E111 values, their children and its E115 values by (code, description), so a
 * repeated key sums its value or appends its line in arrival order. Nothing here writes records.
 */
#include "blocks/blocoE/ApuracaoIcms.h"

#include "core/Geracao.h"

namespace blocks {

// CFOP 1605 is tested before the first-digit rule, so this entry CFOP counts as a debit. Any other
// CFOP starting at '5' or above is a debit. Example: cfop "5102" with codSit "00" adds to
// VL_TOT_DEBITOS, while the same CFOP with "01" adds nothing. The caller must pass a non-empty
// cfop, since cfop[0] is read.
static void AcumularDocumento(TotaisApuracaoICMS& t, std::string_view cfop, std::string_view codSit, Dinheiro valor) {
    if (cfop == "1605") {
        t.VL_TOT_DEBITOS += valor;
    } else if (cfop == "5605") {
        // A transferência do saldo devedor é um crédito, em qualquer situação do documento.
        t.VL_TOT_CREDITOS += valor;
    } else if (cfop[0] >= '5') {
        // Saídas de documentos cancelados ("01") ou complementares extemporâneos ("07") não entram
        // em nenhum dos totais.
        if (codSit != "01" && codSit != "07") t.VL_TOT_DEBITOS += valor;
    } else {
        t.VL_TOT_CREDITOS += valor;
    }
}

// Classifies by the third and fourth characters of the code, which are '\0' when the code is
// shorter. Example: "SP000001" from E111 goes to VL_TOT_AJ_DEBITOS. The same code from C197 has c3
// '0' and c4 '0', so it goes to VL_AJ_CREDITOS. A code that matches no branch is ignored.
static void AcumularAjuste(TotaisApuracaoICMS& t, std::string_view origem, std::string_view codAj, Dinheiro valor) {
    const char c3 = codAj.size() > 2 ? codAj[2] : '\0';
    const char c4 = codAj.size() > 3 ? codAj[3] : '\0';
    const bool c4Valido = c4 != '\0' && std::string_view("0345678").find(c4) != std::string_view::npos;
    if (origem == "E111" && c3 == '0' && c4 == '0')
        t.VL_TOT_AJ_DEBITOS += valor;
    else if ((c3 == '0' || c3 == '1' || c3 == '2') && c4Valido)
        t.VL_AJ_CREDITOS += valor;
    else if ((c3 == '3' || c3 == '4' || c3 == '5') && c4Valido)
        t.VL_AJ_DEBITOS += valor;
    else if (c3 == '7' && c4 == '0')
        t.DEB_ESP += valor;
}

void AcumularApuracaoICMS(core::Geracao& g, const TLancamentoICMS& l) {
    TotaisApuracaoICMS& t = g.estado.apuracao.totais;
    // The two parts are added independently, so one entry can feed both a document total and an
    // adjustment total.
    if (!l.cfop.empty()) AcumularDocumento(t, l.cfop, l.codSit, l.valorDocumento);
    if (!l.codAj.empty()) AcumularAjuste(t, l.origem, l.codAj, l.valorAjuste);
}

void AcumularE110Unificado(core::Geracao& g, const std::array<Dinheiro, 14>& v) {
    TotaisApuracaoICMS& t = g.estado.apuracao.totais;
    // The pointer order must match the E110 layout order of the array, because v[i] is added to
    // the i-th total.
    Dinheiro* const totais[] = {&t.VL_TOT_DEBITOS,    &t.VL_AJ_DEBITOS,     &t.VL_TOT_AJ_DEBITOS, &t.VL_ESTORNOS_CRED,
                                &t.VL_TOT_CREDITOS,   &t.VL_AJ_CREDITOS,    &t.VL_TOT_AJ_CREDITOS, &t.VL_ESTORNOS_DEB,
                                &t.VL_SLD_CREDOR_ANT, &t.VL_SLD_APURADO,    &t.VL_TOT_DED,        &t.VL_ICMS_RECOLHER,
                                &t.VL_SLD_CREDOR_TRANSPORTAR, &t.DEB_ESP};
    for (size_t i = 0; i < v.size(); ++i) *totais[i] += v[i];
}

void AcumularE111Unificado(core::Geracao& g, const std::string& codAj, const std::string& descricao, Dinheiro valor) {
    g.estado.apuracao.E111[{codAj, descricao}] += valor;
}

void GuardarFilhoE111Unificado(core::Geracao& g, const std::string& codAj, const std::string& descricao,
                               std::string_view codigo, std::string_view linha) {
    g.estado.apuracao.E111Filhos[{codAj, descricao}].emplace_back(codigo, linha);
}

void AcumularE115Unificado(core::Geracao& g, const std::string& codInfAdic, const std::string& descricao,
                           Dinheiro valor) {
    g.estado.apuracao.E115[{codInfAdic, descricao}] += valor;
}

}  // namespace blocks
