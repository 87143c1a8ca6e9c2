/*
 * Builds the ICMS-ST apuração per UF. Documents, adjustment codes, apuração adjustments,
 * obligations and unified-file values all accumulate into g.estado.apuracao: cdsRegE210 keyed by a
 * two-letter UF, cdsRegE220 keyed by (UF, code) and the cdsRegE250 list. GerarApuracaoST then
 * walks the E210 map in key order. For each UF it writes E200, the E210 with the three formula
 * balances, the UF's E220 lines with their stored children, and its non-zero obligations. A
 * shortfall against the amount due becomes one more obligation, and an excess becomes an error.
 */
#include "blocks/blocoE/ApuracaoST.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "blocks/Unificacao.h"
#include "blocks/blocoE/BlocoE.h"
#include "core/Empresa.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"
#include "util/Texto.h"

namespace blocks {

namespace {

// Returns '\0' past the end, so callers can test positions on short or empty codes.
char Posicao(std::string_view codigo, size_t i) { return codigo.size() > i ? codigo[i] : '\0'; }

// A UF da tabela de um código de ajuste (as duas primeiras letras); 'padrao' sem ela.
std::string UFDoAjuste(std::string_view codigo, std::string_view padrao) {
    // Only two uppercase letters count as a UF. Otherwise the fallback is 'padrao', or kUFEmpresa
    // when that is empty. Example: "SP10000" gives "SP", while "0100" with padrao "RJ" gives "RJ".
    const bool temUF = codigo.size() >= 2 && std::isupper(static_cast<unsigned char>(codigo[0])) &&
                       std::isupper(static_cast<unsigned char>(codigo[1]));
    return util::Truncar(temUF ? codigo.substr(0, 2) : (padrao.empty() ? core::kUFEmpresa : padrao), 2);
}

TRegE210& LinhaDaUF(core::Geracao& g, std::string_view uf) {
    // An empty UF falls back to kUFEmpresa and the key is cut to two characters, so all callers
    // share one line per UF. Creating the line on first use is what makes that UF get an E200
    // group.
    return g.estado.apuracao.cdsRegE210[util::Truncar(uf.empty() ? core::kUFEmpresa : uf, 2)];
}

// As devoluções com ST (o campo VL_DEVOL_ST).
bool CfopDevolucaoST(std::string_view cfop) {
    static constexpr std::string_view kDevolucoes[] = {"1410", "1411", "1414", "1415", "1660", "1661", "1662",
                                                       "2410", "2411", "2414", "2415", "2660", "2661", "2662"};
    return std::find(std::begin(kDevolucoes), std::end(kDevolucoes), cfop) != std::end(kDevolucoes);
}

}  // namespace

bool CfopCreditoST(std::string_view cfop) { return CfopDevolucaoST(cfop) || cfop == "1603" || cfop == "2603"; }

void AcumularDocumentoST(core::Geracao& g, const TDocumentoST& d) {
    // Zero and negative values return before the line lookup, so they never create a UF.
    if (d.valor <= Dinheiro{}) return;
    TRegE210& e210 = LinhaDaUF(g, d.uf);
    const char inicio = Posicao(d.cfop, 0);
    // For outputs, cancelled ("01") and extemporaneous complementary ("07") documents go to
    // DEB_ESP_ST, and all others go to VL_RETENCAO_ST. Example: cfop "6102", codSit "00", value 50
    // adds 50 to VL_RETENCAO_ST.
    if (inicio == '5' || inicio == '6') {
        (d.codSit == "01" || d.codSit == "07" ? e210.DEB_ESP_ST : e210.VL_RETENCAO_ST) += d.valor;
        return;
    }
    // Só as entradas do C190 têm campo; o ST das outras entradas só dá à UF a sua apuração.
    if (d.origem != "C190" || (inicio != '1' && inicio != '2')) return;
    // Devolution CFOPs are checked first, then 1603 and 2603 as ressarcimento. Any other 1xxx or
    // 2xxx C190 entry counts as another credit.
    if (CfopDevolucaoST(d.cfop))
        e210.VL_DEVOL_ST += d.valor;
    else if (d.cfop == "1603" || d.cfop == "2603")
        e210.VL_RESSARC_ST += d.valor;
    else
        e210.VL_OUT_CRED_ST += d.valor;
}

bool AjusteDocumentoST(std::string_view codAj) {
    const char c3 = Posicao(codAj, 2);
    // Example: "SP01..." has third character '0' and fourth '1', so it is accepted. A code whose
    // fourth character is not '1' is rejected.
    return Posicao(codAj, 3) == '1' && c3 >= '0' && c3 <= '7';
}

void AcumularAjusteDocumentoST(core::Geracao& g, std::string_view codAj, Dinheiro valor) {
    if (!AjusteDocumentoST(codAj)) return;
    TRegE210& e210 = LinhaDaUF(g, UFDoAjuste(codAj, core::kUFEmpresa));
    const char c3 = Posicao(codAj, 2);
    // The third character picks the field: '0' to '2' is an adjustment credit, '3' to '5' an
    // adjustment debit, '6' a deduction and '7' a special debit.
    if (c3 <= '2')
        e210.VL_AJ_CREDITOS_ST += valor;
    else if (c3 <= '5')
        e210.VL_AJ_DEBITOS_ST += valor;
    else if (c3 == '6')
        e210.VL_DEDUCOES_ST += valor;
    else
        e210.DEB_ESP_ST += valor;
}

void AcumularE220Unificado(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                           std::string_view descricao, Dinheiro valor) {
    // try_emplace keeps the description of the first adjustment of each (UF, code) key, and later
    // adjustments only add their value.
    const auto [e220, novo] =
        g.estado.apuracao.cdsRegE220.try_emplace({util::Truncar(uf, 2), util::Truncar(codApuracao, 15)});
    if (novo) e220->second.DESCR_COMPL_AJ = util::Truncar(descricao, 100);
    e220->second.VL_AJ_APUR += valor;
}

void GuardarFilhoE220Unificado(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                               std::string_view codigo, std::string_view linha) {
    // The key uses the same truncation as AcumularE220Unificado, so GerarApuracaoST finds the
    // children under the E220 key.
    g.estado.apuracao.E220Filhos[{util::Truncar(uf, 2), util::Truncar(codApuracao, 15)}].emplace_back(codigo, linha);
}

void AcumularAjusteApuracaoST(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                              std::string_view descricao, Dinheiro valor) {
    // The code's UF prefix wins over 'uf', and the same UF keys both the E210 line and the E220.
    const std::string ufLinha = UFDoAjuste(codApuracao, uf);
    TRegE210& e210 = LinhaDaUF(g, ufLinha);
    // A blank code goes to other debits and creates no E220.
    if (core::AparadoEFD(codApuracao).empty()) {
        e210.VL_OUT_DEB_ST += valor;
        return;
    }
    // The fourth character picks the E210 field; for example '2' adds to VL_OUT_CRED_ST. Any other
    // character adds to no E210 field, but the code still gets its E220 line.
    switch (Posicao(codApuracao, 3)) {
        case '0':
        case '1': e210.VL_OUT_DEB_ST += valor; break;
        case '2':
        case '3': e210.VL_OUT_CRED_ST += valor; break;
        case '4': e210.VL_DEDUCOES_ST += valor; break;
        case '5': e210.DEB_ESP_ST += valor; break;
        default: break;
    }
    AcumularE220Unificado(g, ufLinha, codApuracao, descricao, valor);
}

void AcumularObrigacaoST(core::Geracao& g, std::string_view uf, std::string_view codOr, Dinheiro valor,
                         const util::DataHora& vencimento, std::string_view texto, std::string_view codRec) {
    // Fields are cut to layout lengths. Equal calls are not merged, so two calls with the same
    // values give two obligations.
    g.estado.apuracao.cdsRegE250.push_back({.UF = util::Truncar(uf, 2),
                                            .COD_OR = util::Truncar(codOr, 3),
                                            .COD_REC = util::Truncar(codRec, 10),
                                            .DT_VCTO = vencimento,
                                            .TXT_COMPL = util::Truncar(texto, 100),
                                            .VL_OR = valor});
}

// Only the input fields are added. The three formula balances are recomputed by CalcularSaldosST
// when the file is generated.
void AcumularE210Unificado(core::Geracao& g, std::string_view uf, const TRegE210& v) {
    TRegE210& e = LinhaDaUF(g, uf);
    e.VL_SLD_CRED_ANT_ST += v.VL_SLD_CRED_ANT_ST;
    e.VL_DEVOL_ST += v.VL_DEVOL_ST;
    e.VL_RESSARC_ST += v.VL_RESSARC_ST;
    e.VL_OUT_CRED_ST += v.VL_OUT_CRED_ST;
    e.VL_AJ_CREDITOS_ST += v.VL_AJ_CREDITOS_ST;
    e.VL_RETENCAO_ST += v.VL_RETENCAO_ST;
    e.VL_OUT_DEB_ST += v.VL_OUT_DEB_ST;
    e.VL_AJ_DEBITOS_ST += v.VL_AJ_DEBITOS_ST;
    e.VL_DEDUCOES_ST += v.VL_DEDUCOES_ST;
    e.DEB_ESP_ST += v.DEB_ESP_ST;
}

void AcumularE250Unificado(core::Geracao& g, TRegE250 obrigacao) {
    g.estado.apuracao.cdsRegE250.push_back(std::move(obrigacao));
}

namespace {

using core::FormatarValor;

// Os três campos que o leiaute define por fórmula sobre os demais.
struct SaldosST {
    Dinheiro VL_SLD_DEV_ANT_ST, VL_ICMS_RECOL_ST, VL_SLD_CRED_ST_TRANSPORTAR;
};

SaldosST CalcularSaldosST(const TRegE210& e) {
    const Dinheiro zero{};
    // Example: retention 1000 and previous credit 200 plus other credits 300 give saldo 500 and
    // VL_SLD_DEV_ANT_ST 500. With deductions 100, recolher is 400 and transportar 0; with
    // deductions 600, recolher is 0 and transportar 100. A saldo of -50 with no deductions gives
    // devedor 0 and transportar 50.
    const Dinheiro saldo = e.VL_RETENCAO_ST + e.VL_OUT_DEB_ST + e.VL_AJ_DEBITOS_ST -
                           (e.VL_SLD_CRED_ANT_ST + e.VL_DEVOL_ST + e.VL_RESSARC_ST + e.VL_OUT_CRED_ST + e.VL_AJ_CREDITOS_ST);
    const Dinheiro devedor = std::max(saldo, zero);
    return {.VL_SLD_DEV_ANT_ST = devedor,
            .VL_ICMS_RECOL_ST = std::max(devedor - e.VL_DEDUCOES_ST, zero),
            .VL_SLD_CRED_ST_TRANSPORTAR = std::max(e.VL_DEDUCOES_ST - saldo, zero)};
}

void GravarE210(core::Geracao& g, core::TRegistroEFD& r, const TRegE210& e, const SaldosST& s) {
    // The entries are in E210 field order, and SetCampo is called in that order.
    const std::pair<const char*, Dinheiro> campos[] = {
        {"VL_SLD_CRED_ANT_ST", e.VL_SLD_CRED_ANT_ST},
        {"VL_DEVOL_ST", e.VL_DEVOL_ST},
        {"VL_RESSARC_ST", e.VL_RESSARC_ST},
        {"VL_OUT_CRED_ST", e.VL_OUT_CRED_ST},
        {"VL_AJ_CREDITOS_ST", e.VL_AJ_CREDITOS_ST},
        {"VL_RETENCAO_ST", e.VL_RETENCAO_ST},
        {"VL_OUT_DEB_ST", e.VL_OUT_DEB_ST},
        {"VL_AJ_DEBITOS_ST", e.VL_AJ_DEBITOS_ST},
        {"VL_SLD_DEV_ANT_ST", s.VL_SLD_DEV_ANT_ST},
        {"VL_DEDUCOES_ST", e.VL_DEDUCOES_ST},
        {"VL_ICMS_RECOL_ST", s.VL_ICMS_RECOL_ST},
        {"VL_SLD_CRED_ST_TRANSPORTAR", s.VL_SLD_CRED_ST_TRANSPORTAR},
        {"DEB_ESP_ST", e.DEB_ESP_ST},
    };
    r.Clear();
    r.SetCampo("REG", "E210");
    r.SetCampo("IND_MOV_ST", "1");
    for (const auto& [nome, valor] : campos) r.SetCampo(nome, FormatarValor(valor, 2));
    g.GravarRegistro(r);
}

void GravarE250(core::Geracao& g, core::TRegistroEFD& r, const TRegE250& o) {
    // An empty receipt code is reported, but the obligation is still written.
    if (o.COD_REC.empty())
        g.AdicionarErro("E250", "Código de receita do ICMS-ST em branco no cadastro da filial {} do ERP: preencha-o "
                        "para a obrigação do ST ({}).", g.params.FILIAL, o.UF);
    GravarObrigacao(g, r, "E250", o);
}

}  // namespace

// The record name comes from 'reg', so any group with this field set can use this writer.
void GravarObrigacao(core::Geracao& g, core::TRegistroEFD& r, std::string_view reg, const TRegE250& o) {
    r.Clear();
    r.SetCampo("REG", std::string(reg));
    r.SetCampo("COD_OR", o.COD_OR);
    r.SetCampo("VL_OR", FormatarValor(o.VL_OR, 2));
    r.SetCampo("DT_VCTO", core::FormatarDataEFD(o.DT_VCTO));
    r.SetCampo("COD_REC", o.COD_REC);
    r.SetCampo("NUM_PROC", o.NUM_PROC);
    r.SetCampo("IND_PROC", o.IND_PROC);
    r.SetCampo("PROC", o.PROC);
    r.SetCampo("TXT_COMPL", o.TXT_COMPL);
    // Without its own MES_REF, the reference month is the two-digit month followed by the
    // four-digit year of DATA_INI.
    r.SetCampo("MES_REF", !o.MES_REF.empty() ? o.MES_REF
                                             : fmt::format("{:02}{:04}", g.params.DATA_INI.mes, g.params.DATA_INI.ano));
    g.GravarRegistro(r);
}

namespace {

// O imposto a recolher do E210 precisa das suas obrigações (a soma dos E250 é o recolher mais o
// débito especial): o que os ajustes não trouxeram vira uma obrigação do ST pelas saídas, para o
// estado ("002") ou para outro ("999"), com o vencimento e a receita do ICMS-ST da filial.
TRegE250 ObrigacaoDoSaldo(core::Geracao& g, const std::string& uf, Dinheiro valor) {
    const core::TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
    // Without the branch record, the receipt code is empty, which GravarE250 reports, and the
    // due-day argument is 1.
    return {.UF = uf,
            .COD_OR = uf == core::kUFEmpresa ? "002" : "999",
            .COD_REC = core::SomenteNumeros(filial ? filial->COD_RECEITA_ICMSST_AREC_FI : ""),
            .DT_VCTO = CalcularVencimentoICMS(g.params.DATA_INI, filial ? filial->DIAS_VENCTO_ICMS_AREC_FI : 1),
            .TXT_COMPL = "",
            .VL_OR = valor};
}

}  // namespace

void GerarApuracaoST(core::Geracao& g, core::TRegistroEFD& r) {
    const TApuracao& a = g.estado.apuracao;
    // Only UFs with an E210 line get a group. E220 lines and obligations of any other UF are not
    // written here.
    for (const auto& [uf, e210] : a.cdsRegE210) {
        r.Clear();
        r.SetCampo("REG", "E200");
        r.SetCampo("UF", uf);
        r.SetCampo("DT_INI", core::FormatarDataEFD(g.params.DATA_INI));
        r.SetCampo("DT_FIN", core::FormatarDataEFD(g.params.DATA_FIM));
        g.GravarRegistro(r);
        const SaldosST saldos = CalcularSaldosST(e210);
        GravarE210(g, r, e210, saldos);

        // lower_bound on (uf, "") reaches the UF's first key, because the empty string sorts
        // first. The loop stops at the first key of another UF.
        for (auto e220 = a.cdsRegE220.lower_bound({uf, ""}); e220 != a.cdsRegE220.end() && e220->first.first == uf;
             ++e220) {
            r.Clear();
            r.SetCampo("REG", "E220");
            r.SetCampo("COD_AJ_APUR", e220->first.second);
            r.SetCampo("DESCR_COMPL_AJ", e220->second.DESCR_COMPL_AJ);
            r.SetCampo("VL_AJ_APUR", FormatarValor(e220->second.VL_AJ_APUR, 2));
            g.GravarRegistro(r);
            if (const auto filhos = a.E220Filhos.find(e220->first); filhos != a.E220Filhos.end())
                GravarLinhasUnificadas(g, filhos->second);
        }

        // Obrigações de valor zero não vão ao arquivo: não somam e o leiaute não as pede.
        Dinheiro obrigacoes{};
        for (const TRegE250& o : a.cdsRegE250)
            if (o.UF == uf && o.VL_OR != Dinheiro{}) {
                GravarE250(g, r, o);
                obrigacoes += o.VL_OR;
            }
        // Example: recolher 400, special debit 0 and written obligations 300 give falta 100, which
        // is written as an extra obligation. With obligations 450, falta is -50, so an error is
        // recorded and nothing more is written.
        const Dinheiro falta = saldos.VL_ICMS_RECOL_ST + e210.DEB_ESP_ST - obrigacoes;
        if (falta > Dinheiro{}) GravarE250(g, r, ObrigacaoDoSaldo(g, uf, falta));
        if (falta < Dinheiro{})
            g.AdicionarErro("E250", "As obrigações do ICMS-ST de {} (E250) somam {} e o imposto a recolher mais o débito "
                            "especial (E210) é {}: confira as obrigações lançadas no ERP e as do arquivo unificado.",
                            uf, FormatarValor(obrigacoes, 2), FormatarValor(saldos.VL_ICMS_RECOL_ST + e210.DEB_ESP_ST, 2));
    }
}

}  // namespace blocks
