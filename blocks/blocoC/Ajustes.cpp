// Ajustes do ICMS que o próprio gerador deriva dos documentos de saída (débito do RET, ICMS
// repassado), a gravação dos grupos C195/C197 e a observação fiscal da regra do CFOP.
#include "blocks/blocoC/Ajustes.h"

#include <algorithm>
#include <cmath>

#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoC/NotasSaida.h"
#include "blocks/blocoC/Ret.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using core::FormatarValorDecimilesimos;
using core::R;

namespace {

// Para os grupos do RET cujo parâmetro do código está vazio: a natureza do ajuste (estorno de débito
// ou de crédito da apuração normal para a primeira sub-apuração, a do RET), que leva o valor aos
// mesmos totais que o código levaria. Nunca vai ao arquivo.
std::string_view NaturezaSemCodigo(std::string_view codObs) {
    // Fourth position '3' sends the value to the first sub-apuração and third position '2' or '5'
    // makes it a debit or a credit there, which is all AcumularSubApuracao reads. Other groups get
    // an empty nature, which it ignores because it is shorter than four characters.
    if (codObs == "OBDRET") return "..23";
    if (codObs == "OBCRET") return "..53";
    return {};
}

// Only codes whose fourth character is '3' to '8' count. The map entry is created before the
// switch, so a code with any other third character still gives its indicator a group, only with
// zero totals. Example: "..53" adds the value to the credits of indicator '3'.
void AcumularSubApuracao(core::Geracao& g, std::string_view codAj, Dinheiro valor) {
    if (codAj.size() < 4 || codAj[3] < '3' || codAj[3] > '8') return;
    TTotaisSubApuracao& t = g.estado.blocoC.subApuracoes[codAj[3]];
    switch (codAj[2]) {
        case '2': t.debitos += valor; break;
        case '5': t.creditos += valor; break;
        case '6': t.deducoes += valor; break;
        case '7': t.debitosEspeciais += valor; break;
        default: break;
    }
}

// The line is written first and its value then goes to every apuração, so each C197/D197 written
// counts once. Values arrive in décimos de milésimo and leave with two decimals.
void GravarLinhaAjuste(core::Geracao& g, const char* reg, const TLinhaAjuste& l) {
    core::TRegistroEFD r;
    r.SetCampo("REG", reg);
    r.SetCampo("COD_AJ", std::string(l.COD_AJ));
    r.SetCampo("DESCR_COMPL_AJ", std::string(l.DESCR_COMPL_AJ));
    r.SetCampo("COD_ITEM", std::string(l.COD_ITEM));
    r.SetCampo("VL_BC_ICMS", FormatarValorDecimilesimos(l.base, 2));
    r.SetCampo("ALIQ_ICMS", FormatarValorDecimilesimos(l.aliquota, 2));
    r.SetCampo("VL_ICMS", FormatarValorDecimilesimos(l.valor, 2));
    r.SetCampo("VL_OUTROS", FormatarValorDecimilesimos(l.outros, 2));
    g.GravarRegistro(r);
    ApurarAjusteDocumento(g, reg, l.COD_AJ, Dinheiro::DeDecimilesimos(l.valor));
}

// Textos do C195 de cada grupo: o do 0460 e o complementar.
struct TextosGrupo {
    // The first text is passed to GravarObservacao as the 0460 text and the second as the
    // complementary text.
    std::string texto0460, complementar;
};

// If the filial is not found, the e-PTA text ends without a number. Any group other than ICMSRP,
// OBDRET and OBCRET gets the devolução texts.
TextosGrupo TextosDoGrupo(const core::Geracao& g, std::string_view codObs, int filial) {
    const core::TFilial* fil = g.filiais.Localizar(filial);
    const std::string epta = util::W("Estorno de débito - e-PTA n. ") + (fil ? fil->NUM_EPTA_FI : std::string());
    if (codObs == "ICMSRP")
        return {util::W("ICMS Isento conforme item Art. 6 – Item 50, parte 1 do Anexo I do RICMS/2002."),
                "Icms Repassado"};
    if (codObs == "OBDRET")
        return {epta, util::W(g.params.RET_ECOMMERCE ? "Crédito Presumido - Estorno de Débito"
                                                     : "Débito para a sub-apuração")};
    if (codObs == "OBCRET") return {util::W("Crédito para a sub-apuração"), util::W("Crédito para a sub-apuração")};
    return {util::W("Estorno de estorno de crédito devido à devolução de mercadoria alcançada com o crédito "
                    "presumido."),
            util::W("Estorno de estorno de crédito de devolução")};
}

// "1.250": a quantidade inteira com o separador de milhares.
std::string FormatarMilhares(double valor) {
    // Digits are grouped from the right, so earlier insertions don't shift later positions.
    // Example: 1234567 becomes "1234.567" at i=4, then "1.234.567" at i=1. A value of 1250.4 gives
    // "1.250".
    const int64_t inteiro = std::llround(valor);
    std::string digitos = std::to_string(inteiro < 0 ? -inteiro : inteiro);
    for (int i = static_cast<int>(digitos.size()) - 3; i > 0; i -= 3) digitos.insert(static_cast<size_t>(i), ".");
    return inteiro < 0 ? "-" + digitos : digitos;
}

}  // namespace

// The same value goes, in this order, to the ICMS apuração, the ST apuração and the sub-apuração
// of the code's fourth position.
void ApurarAjusteDocumento(core::Geracao& g, std::string_view origem, std::string_view codAj, Dinheiro valor) {
    AcumularApuracaoICMS(g, {.origem = origem, .codAj = codAj, .valorAjuste = valor});
    AcumularAjusteDocumentoST(g, codAj, valor);
    AcumularSubApuracao(g, codAj, valor);
}

bool CodigoAjusteInformado(core::Geracao& g, const std::string& codigo, std::string_view parametro,
                           std::string_view ajustes) {
    // The code is trimmed first, so a code of blanks counts as empty. The return value does not
    // stop the caller: AjustesItemSaida still accumulates the line, and GravarGrupoAjuste later
    // sends its value to the totals through NaturezaSemCodigo.
    if (!core::AparadoEFD(codigo).empty()) return true;
    g.AdicionarErro("C197",
                    "O parâmetro {} não foi configurado: os ajustes de {} ficaram fora do arquivo (C197), com o "
                    "valor mantido na apuração. Informe o código de ajuste no diálogo de parâmetros.",
                    parametro, ajustes);
    return false;
}

bool CodigoAjusteConfigurado(core::Geracao& g, const std::string& codigo, std::string_view parametro,
                             std::string_view ajustes) {
    // Used as a condition before accumulating, so when false the ajuste never reaches the work
    // area or any apuração.
    if (!core::AparadoEFD(codigo).empty()) return true;
    g.AdicionarErro("C197",
                    "O parâmetro {} não foi configurado: os ajustes de {} ficaram fora do arquivo e da apuração. "
                    "Informe o código de ajuste no diálogo de parâmetros.",
                    parametro, ajustes);
    return false;
}

void GravarC197(core::Geracao& g, const TLinhaAjuste& l) { GravarLinhaAjuste(g, "C197", l); }
void GravarD197(core::Geracao& g, const TLinhaAjuste& l) { GravarLinhaAjuste(g, "D197", l); }

// Any CFOP starting with '6' gives 1.3, whatever the CST or alíquota. Otherwise the CST's first
// character is looked up between hyphens among 1, 2, 3, 6, 7, 8 to pick the imported rate.
// Example: alíquota 18 gives 1800, so 14 if imported or 6 if not. Alíquotas not listed give 0.
double PercentualRetEcommerce(std::string_view cfop, std::string_view cst, double aliquota) {
    if (cfop.empty() || cst.empty()) return 0;
    if (cfop[0] == '6') return 1.3;
    const bool importada =
        std::string_view("-1-2-3-6-7-8-").find(std::string{'-', cst[0], '-'}) != std::string_view::npos;
    const int64_t a = R(aliquota * 100);  // em centésimos, para comparar sem o erro do double
    if (a <= 1200) return importada ? 8 : 2;
    if (a == 1800) return importada ? 14 : 6;
    if (a == 2300) return importada ? 19 : 11;
    if (a == 2500) return importada ? 21 : 13;
    return 0;
}

// A filial rule that exists but isn't marked "S" still falls through to the rule of filial 0.
bool CfopIcmsRepassado(const core::Geracao& g, int filial, const std::string& cfop) {
    const core::TCfop* regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(filial, cfop));
    if (regra && regra->AJ_ICMS_REPASSADO_CF == "S") return true;
    const core::TCfop* todas = core::Localizar(g.caches->cdsCFOP, std::make_pair(0, cfop));
    return todas && todas->AJ_ICMS_REPASSADO_CF == "S";
}

void AcumularAjusteItem(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item, std::string_view codObs,
                        std::string_view codAj, std::string_view descricao, double valor, double aliquota,
                        double base) {
    const TNotaSaida& ns = doc.nota;
    const TItemResolvido resolvido = ResolverCodigoItem(g, ItemDaNotaSaida(item, ns.FILIAL_NS));
    // Items whose code did not resolve add no ajuste.
    if (resolvido.codigo.starts_with("ERRO")) return;
    const int64_t aliq = core::EmDecimilesimos(aliquota);
    // COD_AJ is cut to 10 characters and the description, with the item code appended after a
    // space, to 250. VL_OUTROS stays zero here.
    std::vector<TRegC197>& c197 = doc.ajustes.cdsRegC197;
    // O grupo faz parte da chave: o mesmo código em dois grupos são duas linhas.
    auto it = std::find_if(c197.begin(), c197.end(), [&](const TRegC197& a) {
        return a.COD_OBS == codObs && a.COD_AJ == codAj && a.COD_ITEM == resolvido.codigo && a.ALIQ_ICMS == aliq;
    });
    if (it == c197.end()) {
        it = c197.insert(c197.end(),
                         {.COD_OBS = std::string(codObs),
                          .COD_AJ = util::Truncar(codAj, 10),
                          .DESCR_COMPL_AJ = util::Truncar(std::string(descricao) + " " + resolvido.codigo, 250),
                          .COD_ITEM = resolvido.codigo,
                          .ALIQ_ICMS = aliq});
    }
    // Base and ICMS add up across items in décimos de milésimo.
    it->VL_BC_ICMS += core::EmDecimilesimos(base);
    it->VL_ICMS += core::EmDecimilesimos(valor);
}

void AjustesItemSaida(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item) {
    const TNotaSaida& ns = doc.nota;
    const core::TParametros& p = g.params;
    if (item.VRICM_SA > 0 && RetAplicavel(g, ns.FILIAL_NS, ns.SERIE_NS) &&
        CfopGeraRet(g, ns.FILIAL_NS, item.CFOP_SA, ns.INSCEST_NS)) {
        // The result is ignored on purpose here: with an empty code the line still accumulates and
        // is kept out of the file only when the group is written.
        CodigoAjusteInformado(g, p.AJ_RET_DEBITO_COD, "AJ_RET_DEBITO_COD", util::W("débito do RET"));
        AcumularAjusteItem(g, doc, item, "OBDRET", p.AJ_RET_DEBITO_COD, p.AJ_RET_DEBITO_DESC, item.VRICM_SA,
                           item.ALIQICM_SA, item.BICM_SA);
        if (p.RET_ECOMMERCE) {
            const double percentual = PercentualRetEcommerce(item.CFOP_SA, item.CST_SA, item.ALIQICM_SA);
            // Base × percentual / 100 gives the value in money, and × 10000 converts it to décimos
            // de milésimo. Example: base 1000 at 2% gives 20, that is 200000. The running total is
            // rounded to cents only in CalcularSubApuracao.
            g.estado.blocoC.retEcommerce += Dinheiro::DeDecimilesimos(R(item.BICM_SA * percentual / 100 * 10000));
        }
        doc.ajustes.retDebitoUsado = true;
    }
    // Evaluation stops early, so the missing-code error is only reported for items that actually
    // have a repassado value on a repassado CFOP.
    if (item.VRDESCTO_SUFRAMA_SA > 0 && CfopIcmsRepassado(g, ns.FILIAL_NS, item.CFOP_SA) &&
        CodigoAjusteConfigurado(g, p.AJ_ICMS_REPASSADO_COD, "AJ_ICMS_REPASSADO_COD", "ICMS repassado")) {
        AcumularAjusteItem(g, doc, item, "ICMSRP", p.AJ_ICMS_REPASSADO_COD, p.AJ_ICMS_REPASSADO_DESC,
                           item.VRDESCTO_SUFRAMA_SA, item.ALIQ_SUF_ICMS_SA, item.BCALC_SUF_ICMS_SA);
        doc.ajustes.icmsRepassadoUsado = true;
    }
}

void GravarGrupoAjuste(core::Geracao& g, TAjustesDocumento& ajustes, std::string_view codObs, int filial) {
    // A document with no ajuste lines writes no C195.
    if (ajustes.cdsRegC197.empty()) return;
    const TextosGrupo textos = TextosDoGrupo(g, codObs, filial);
    GravarObservacao(g, "C195", std::string(codObs), textos.texto0460, textos.complementar);
    for (const TRegC197& a : ajustes.cdsRegC197) {
        if (a.COD_OBS != codObs) continue;
        // A line without a code is left out of the file, but its value still reaches the apurações
        // through NaturezaSemCodigo. ICMSRP lines never get here, because an empty code blocks
        // them earlier.
        if (core::AparadoEFD(a.COD_AJ).empty()) {
            ApurarAjusteDocumento(g, "C197", NaturezaSemCodigo(codObs), Dinheiro::DeDecimilesimos(a.VL_ICMS));
            continue;
        }
        GravarC197(g, {.COD_AJ = a.COD_AJ,
                       .DESCR_COMPL_AJ = a.DESCR_COMPL_AJ,
                       .COD_ITEM = a.COD_ITEM,
                       .base = a.VL_BC_ICMS,
                       .aliquota = a.ALIQ_ICMS,
                       .valor = a.VL_ICMS,
                       .outros = a.VL_OUTROS});
    }
}

// Pairs are replaced in list order, so a value containing a later marker gets replaced too. A pair
// without '=' removes its marker, and a pair with an empty name is skipped.
std::string SubstituirMarcadores(std::string texto, std::string_view lista) {
    std::vector<std::string> pares;
    util::DividirTexto(lista, ";", pares);
    for (const std::string& par : pares) {
        const size_t igual = par.find('=');
        const std::string nome = par.substr(0, igual);
        if (nome.empty()) continue;
        const std::string valor = igual == std::string::npos ? std::string() : par.substr(igual + 1);
        const std::string marcador = "<" + nome + ">";
        // The search resumes after the inserted value, so a value containing its own marker cannot
        // loop.
        for (size_t pos = texto.find(marcador); pos != std::string::npos;
             pos = texto.find(marcador, pos + valor.size()))
            texto.replace(pos, marcador.size(), valor);
    }
    return texto;
}

void GravarObservacaoFiscal(core::Geracao& g, const std::string& codigo, std::string_view lista) {
    const core::TObsFiscal* obs = core::Localizar(g.caches->cdsObsFiscal, codigo);
    // An observation code missing from the cache writes nothing, and that includes an empty code
    // from the CFOP rule.
    if (!obs) return;
    GravarObservacao(g, "C195", codigo, obs->DESC_OB, SubstituirMarcadores(obs->OBS_OB, lista));
}

void ObservacaoCfop(core::Geracao& g, const TNotaSaida& ns, std::string_view lista) {
    // A 5949 with zero value uses ICMSST and ignores the CFOP rule.
    if (ns.CFOP_NS == "5949" && ns.VALOR_NS == 0) return GravarObservacaoFiscal(g, "ICMSST", lista);
    const core::TCfop* regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(ns.FILIAL_NS, ns.CFOP_NS));
    // The filial's own rule wins. Only when it is missing is the rule of filial 0 used.
    if (!regra) regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(0, ns.CFOP_NS));
    if (regra) GravarObservacaoFiscal(g, regra->COD_OBS_FISCAL_CF, lista);
}

std::string ListaMarcadoresSaida(const TDocumentoSaida& doc) {
    // TOTQTDE is the only marker: the document's total quantity, rounded to an integer with
    // thousands dots.
    return "TOTQTDE=" + FormatarMilhares(doc.quantidadeTotal) + ";";
}

}  // namespace blocks
