/*
 * Builds the IPI part of block E. AcumularE510 sums item values per (CFOP, CST_IPI) in cdsRegE510.
 * The unified-file functions add a previous credit balance and keep E530 lines with their debit
 * and credit sums. GerarApuracaoIPI then reads this shared state once. It writes E500, each E510
 * in map key order, the E520 balance and the stored E530 lines, so all accumulation must come
 * before it.
 */
#include "blocks/blocoE/ApuracaoIpi.h"

#include "blocks/Unificacao.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using core::FormatarValor;

void AcumularE510(core::Geracao& g, const std::string& cfop, const std::string& cstIpi, const TRegE510& valores) {
    // The first item of a key creates its line, and later items add to that same line.
    TRegE510& linha = g.estado.apuracao.cdsRegE510[{cfop, cstIpi}];
    linha.VL_CONT_IPI += valores.VL_CONT_IPI;
    linha.VL_BC_IPI += valores.VL_BC_IPI;
    linha.VL_IPI += valores.VL_IPI;
}

bool FilialApuraIPI(const core::Geracao& g) {
    const core::TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
    if (!filial) return true;  // sem o cadastro, como atividade em branco
    const std::string_view tipo = core::AparadoEFD(filial->TIPO_ATIVIDADE_SPED_FI);
    return tipo.empty() || tipo == "0";
}

void GerarApuracaoIPI(core::Geracao& g) {
    core::TRegistroEFD r;
    r.SetCampo("REG", "E500");
    r.SetCampo("IND_APUR", "0");
    r.SetCampo("DT_INI", core::FormatarDataEFD(g.params.DATA_INI));
    r.SetCampo("DT_FIN", core::FormatarDataEFD(g.params.DATA_FIM));
    g.GravarRegistro(r);

    Dinheiro debitos, creditos;
    for (const auto& [chave, linha] : g.estado.apuracao.cdsRegE510) {
        const auto& [cfop, cst] = chave;
        r.Clear();
        r.SetCampo("REG", "E510");
        r.SetCampo("CFOP", cfop);
        r.SetCampo("CST_IPI", cst);
        r.SetCampo("VL_CONT_IPI", FormatarValor(linha.VL_CONT_IPI, 2));
        r.SetCampo("VL_BC_IPI", FormatarValor(linha.VL_BC_IPI, 2));
        r.SetCampo("VL_IPI", FormatarValor(linha.VL_IPI, 2));
        g.GravarRegistro(r);
        // An empty CFOP is treated as group '0', so its IPI counts as a credit. Groups '7' and
        // above are written in E510 but enter neither sum.
        const char grupo = cfop.empty() ? '0' : cfop[0];
        if (grupo < '5')
            creditos += linha.VL_IPI;
        else if (grupo == '5' || grupo == '6')
            debitos += linha.VL_IPI;
    }

    const TApuracao& a = g.estado.apuracao;
    const Dinheiro zero{};
    // Example: debits 1000, other debits 0, previous balance 200, credits 300 and other credits
    // 100 give saldo 400, written as VL_SD_IPI 400 and VL_SC_IPI 0. With credits 900 instead,
    // saldo is -200, written as VL_SC_IPI 200 and VL_SD_IPI 0.
    const Dinheiro saldo = debitos + a.E530DebitosUnificados -
                           (a.E520SaldoAnteriorUnificado + creditos + a.E530CreditosUnificados);
    r.Clear();
    r.SetCampo("REG", "E520");
    r.SetCampo("VL_SD_ANT_IPI", FormatarValor(a.E520SaldoAnteriorUnificado, 2));
    r.SetCampo("VL_DEB_IPI", FormatarValor(debitos, 2));
    r.SetCampo("VL_CRED_IPI", FormatarValor(creditos, 2));
    r.SetCampo("VL_OD_IPI", FormatarValor(a.E530DebitosUnificados, 2));
    r.SetCampo("VL_OC_IPI", FormatarValor(a.E530CreditosUnificados, 2));
    r.SetCampo("VL_SC_IPI", FormatarValor(saldo < zero ? zero - saldo : zero, 2));
    r.SetCampo("VL_SD_IPI", FormatarValor(saldo >= zero ? saldo : zero, 2));
    g.GravarRegistro(r);
    // The unified E530 and E531 lines are written as stored, in arrival order, after the E520.
    for (const auto& [codigo, linha] : a.E530Unificado) GravarLinhaUnificada(g, codigo, linha);
}

void AcumularE520Unificado(core::Geracao& g, Dinheiro saldoAnterior) {
    g.estado.apuracao.E520SaldoAnteriorUnificado += saldoAnterior;
}

void GuardarE530Unificado(core::Geracao& g, std::string_view codigo, std::string_view linha,
                          std::string_view indicador, Dinheiro valor) {
    TApuracao& a = g.estado.apuracao;
    // Any indicator other than "0" counts as a credit. E531 lines arrive with value zero, so they
    // only add their line.
    a.E530Unificado.emplace_back(codigo, linha);
    (indicador == "0" ? a.E530DebitosUnificados : a.E530CreditosUnificados) += valor;
}

}  // namespace blocks
