/*
 * Accumulates DIFAL and FCP from sale documents, their returns and a unified file into
 * g.estado.apuracao, then writes E300, E310, E311, E313 and E316 for each UF. All the Acumular and
 * Guardar functions must run before GerarApuracaoDifal, which only reads what they left. For the
 * company's own UF, the DIFAL debit becomes an E311 adjustment with its E313 documents. For other
 * UFs, the debit becomes E316 obligations, reduced by the credits from returns. Periods before
 * 2017 use the older thirteen-field E310, which ignores returns and the unified file.
 */
#include "blocks/blocoE/ApuracaoDifal.h"
#include "blocks/blocoE/ApuracaoST.h"

#include <fmt/format.h>

#include <climits>
#include <set>

#include "blocks/Unificacao.h"
#include "core/Empresa.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"

namespace blocks {

using core::FormatarValor;
using util::DataHora;

// Obligations and E313 use try_emplace, so a repeated key keeps the first entry. The obligation
// key is (UF, branch, series, number, code), and the E313 key is the invoice key. The E310 totals
// below are added on every call.
void AcumularPartilhaDifal(core::Geracao& g, const TPartilhaDifal& p) {
    TApuracao& a = g.estado.apuracao;
    const TRegE313& doc = p.documento;
    auto obrigacao = [&](const char* codigo, const std::string& receita, Dinheiro valor) {
        a.E316.try_emplace({p.UF_DEST, p.FILIAL, p.SERIE_ERP, doc.DOCTO, codigo}, TRegE316{doc.EMISSAO, receita, valor});
    };
    // Only positive amounts create obligations: "003" for the DIFAL and "006" for the FCP.
    // GravarObrigacoes uses these codes to choose which credit reduces them.
    if (p.VL_ICMS_UF_DEST > Dinheiro{}) obrigacao("003", p.COD_RECEITA_DIFAL, p.VL_ICMS_UF_DEST);
    if (p.VL_FCP_UF_DEST > Dinheiro{}) obrigacao("006", p.COD_RECEITA_FCP, p.VL_FCP_UF_DEST);
    if (p.VL_ICMS_UF_REM > Dinheiro{}) {
        TRegE313 e313 = doc;
        e313.VALOR = p.VL_ICMS_UF_REM;
        a.E313.try_emplace(doc.CHAVE, std::move(e313));
    }
    // operator[] creates the destination UF's totals on first use.
    TRegE310& destino = a.E310[p.UF_DEST];
    destino.VL_TOT_DEBITOS_DIFAL += p.VL_ICMS_UF_DEST;
    destino.VL_TOT_DEB_FCP += p.VL_FCP_UF_DEST;
    // A parcela do remetente é débito da UF da empresa.
    a.E310[std::string(core::kUFEmpresa)].VL_TOT_DEBITOS_DIFAL += p.VL_ICMS_UF_REM;
}

// Return credits: the destination parcel and the FCP go to the sale's destination UF, and the
// sender parcel to the company's UF.
void AcumularCreditoDifalDevolucao(core::Geracao& g, const std::string& ufDestino, Dinheiro parcelaDestino,
                                   Dinheiro parcelaRemetente, Dinheiro fcp) {
    TApuracao& a = g.estado.apuracao;
    a.E310[ufDestino].VL_TOT_CREDITOS_DIFAL += parcelaDestino;
    a.E310[ufDestino].VL_TOT_CRED_FCP += fcp;
    a.E310[std::string(core::kUFEmpresa)].VL_TOT_CREDITOS_DIFAL += parcelaRemetente;
}

// The loop runs twice, once for the DIFAL pair and once for the FCP pair. Each call adds all seven
// values, so repeated calls for the same UF add up.
void AcumularE310Unificado(core::Geracao& g, const std::string& uf, const TRegE310Unificado& v) {
    TRegE310Unificado& e = g.estado.apuracao.E310Unificado[uf];
    for (auto [soma, valor] : {std::pair{&e.difal, &v.difal}, std::pair{&e.fcp, &v.fcp}}) {
        soma->saldoCredorAnterior += valor->saldoCredorAnterior;
        soma->debitos += valor->debitos;
        soma->outrosDebitos += valor->outrosDebitos;
        soma->creditos += valor->creditos;
        soma->outrosCreditos += valor->outrosCreditos;
        soma->deducoes += valor->deducoes;
        soma->debitoEspecial += valor->debitoEspecial;
    }
}

// Child lines are kept in arrival order under the same key as E311Unificado.
// GravarAjustesUnificados writes them right after that E311.
void GuardarFilhoE311Unificado(core::Geracao& g, const std::string& uf, const std::string& codAj,
                               const std::string& descricao, std::string_view codigo, std::string_view linha) {
    g.estado.apuracao.E311Filhos[{uf, codAj, descricao}].emplace_back(codigo, linha);
}

// Repeated (UF, code, description) keys add up into one E311.
void AcumularE311Unificado(core::Geracao& g, const std::string& uf, const std::string& codAj,
                           const std::string& descricao, Dinheiro valor) {
    g.estado.apuracao.E311Unificado[{uf, codAj, descricao}] += valor;
}

// Appended in order and never merged, unlike the ERP obligations.
void AcumularE316Unificado(core::Geracao& g, TRegE250 obrigacao) {
    g.estado.apuracao.E316Unificado.push_back(std::move(obrigacao));
}

namespace {

// Clamps at zero.
Dinheiro Positivo(Dinheiro v) { return v > Dinheiro{} ? v : Dinheiro{}; }

// Os saldos de um tributo (DIFAL ou FCP) pelas fórmulas do leiaute.
struct SaldosE310 {
    Dinheiro devedor, recolher, credorTransportar;
};
// With debits 150 and credits 200, the balance is −50: owed and to pay are 0, and 50 carries
// forward.
SaldosE310 Saldos(Dinheiro debitos, Dinheiro outrosDebitos, Dinheiro creditos, Dinheiro outrosCreditos) {
    const Dinheiro saldo = debitos + outrosDebitos - (creditos + outrosCreditos);
    return {Positivo(saldo), Positivo(saldo), Positivo(Dinheiro{} - saldo)};
}

// Um campo que só um arquivo unificado preenche: "0" sem valor, como a geração o escreve.
std::string SoDoArquivo(Dinheiro v) { return v == Dinheiro{} ? "0" : FormatarValor(v, 2); }

// The previous credit balance counts as a credit. Deductions reduce the amount to pay and become
// carry-forward beyond the balance. Example: debits 100, credits 30 and deductions 20 give owed
// 70, to pay 50 and carry-forward 0. With deductions 100 instead, to pay is 0 and carry-forward
// 30.
SaldosE310 Saldos(const TValoresE310& v) {
    const Dinheiro saldo = v.debitos + v.outrosDebitos - (v.saldoCredorAnterior + v.creditos + v.outrosCreditos);
    return {Positivo(saldo), Positivo(Positivo(saldo) - v.deducoes), Positivo(v.deducoes - saldo)};
}

// E310 antes de 2017: treze campos, DIFAL e FCP recolhidos juntos; os créditos não entram.
void GravarE310Ate2016(core::TRegistroEFD& r, const TRegE310& t, bool propriaUF) {
    // For the own UF, the DIFAL debit is cancelled by an equal other credit. For another UF, DIFAL
    // 100 and FCP 20 give 120 to pay.
    const Dinheiro outrosCreditos = propriaUF ? t.VL_TOT_DEBITOS_DIFAL : Dinheiro{};
    const SaldosE310 s = Saldos(t.VL_TOT_DEBITOS_DIFAL + t.VL_TOT_DEB_FCP, {}, {}, outrosCreditos);
    r.SetCampo("IND_MOV_DIFAL", "1");
    r.SetCampo("VL_SLD_CRED_ANT_DIFAL", "0");
    r.SetCampo("VL_TOT_DEBITOS_DIFAL", FormatarValor(t.VL_TOT_DEBITOS_DIFAL, 2));
    r.SetCampo("VL_OUT_DEB_DIFAL", "0");
    r.SetCampo("VL_TOT_DEB_FCP", FormatarValor(t.VL_TOT_DEB_FCP, 2));
    r.SetCampo("VL_TOT_CREDITOS_DIFAL", "0");
    r.SetCampo("VL_TOT_CRED_FCP", "0");
    r.SetCampo("VL_OUT_CRED_DIFAL", FormatarValor(outrosCreditos, 2));
    r.SetCampo("VL_SLD_DEV_ANT_DIFAL", FormatarValor(s.devedor, 2));
    r.SetCampo("VL_DEDUCOES_DIFAL", "0");
    r.SetCampo("VL_RECOL", FormatarValor(s.recolher, 2));
    r.SetCampo("VL_SLD_CRED_TRANSPORTAR", FormatarValor(s.credorTransportar, 2));
    r.SetCampo("DEB_ESP_DIFAL", "0");
}

// E310 a partir de 2017: DIFAL e FCP separados. Na UF da empresa o débito do DIFAL sai como outro
// crédito (foi para a apuração do ICMS) e o crédito das devoluções passa inteiro para o mês seguinte;
// o FCP (débitos e créditos das devoluções) é só das outras UFs. Os valores de um arquivo unificado
// ('doArquivo') somam aos dos documentos do ERP. Devolve o que o E310 manda recolher (com os débitos
// especiais), que os E316 somam.
Dinheiro GravarE310(core::TRegistroEFD& r, const TRegE310& t, bool propriaUF, const TRegE310Unificado& doArquivo) {
    // Starts from the unified file's values, then adds the ERP totals.
    TValoresE310 difal = doArquivo.difal, fcp = doArquivo.fcp;
    difal.debitos += t.VL_TOT_DEBITOS_DIFAL;
    difal.creditos += t.VL_TOT_CREDITOS_DIFAL;
    // For the own UF, a debit of 100 with return credits of 30 gives a balance of 100 − (30 + 100)
    // = −30: nothing to pay, and 30 carried forward.
    if (propriaUF) difal.outrosCreditos += t.VL_TOT_DEBITOS_DIFAL;
    // The comma operator runs both additions under the same condition.
    if (!propriaUF) fcp.debitos += t.VL_TOT_DEB_FCP, fcp.creditos += t.VL_TOT_CRED_FCP;
    const SaldosE310 saldoDifal = Saldos(difal);
    const SaldosE310 saldoFcp = Saldos(fcp);
    r.SetCampo("IND_MOV_FCP_DIFAL", "1");
    r.SetCampo("VL_SLD_CRED_ANT_DIFAL", SoDoArquivo(difal.saldoCredorAnterior));
    r.SetCampo("VL_TOT_DEBITOS_DIFAL", FormatarValor(difal.debitos, 2));
    r.SetCampo("VL_OUT_DEB_DIFAL", SoDoArquivo(difal.outrosDebitos));
    r.SetCampo("VL_TOT_CREDITOS_DIFAL", FormatarValor(difal.creditos, 2));
    r.SetCampo("VL_OUT_CRED_DIFAL", FormatarValor(difal.outrosCreditos, 2));
    r.SetCampo("VL_SLD_DEV_ANT_DIFAL", FormatarValor(saldoDifal.devedor, 2));
    r.SetCampo("VL_DEDUCOES_DIFAL", SoDoArquivo(difal.deducoes));
    r.SetCampo("VL_RECOL_DIFAL", FormatarValor(saldoDifal.recolher, 2));
    r.SetCampo("VL_SLD_CRED_TRANSPORTAR_DIFAL", FormatarValor(saldoDifal.credorTransportar, 2));
    r.SetCampo("DEB_ESP_DIFAL", SoDoArquivo(difal.debitoEspecial));
    r.SetCampo("VL_SLD_CRED_ANT_FCP", SoDoArquivo(fcp.saldoCredorAnterior));
    r.SetCampo("VL_TOT_DEB_FCP", FormatarValor(fcp.debitos, 2));
    r.SetCampo("VL_OUT_DEB_FCP", SoDoArquivo(fcp.outrosDebitos));
    r.SetCampo("VL_TOT_CRED_FCP", FormatarValor(fcp.creditos, 2));
    r.SetCampo("VL_OUT_CRED_FCP", SoDoArquivo(fcp.outrosCreditos));
    r.SetCampo("VL_SLD_DEV_ANT_FCP", FormatarValor(saldoFcp.devedor, 2));
    r.SetCampo("VL_DEDUCOES_FCP", SoDoArquivo(fcp.deducoes));
    r.SetCampo("VL_RECOL_FCP", FormatarValor(saldoFcp.recolher, 2));
    r.SetCampo("VL_SLD_CRED_TRANSPORTAR_FCP", FormatarValor(saldoFcp.credorTransportar, 2));
    r.SetCampo("DEB_ESP_FCP", SoDoArquivo(fcp.debitoEspecial));
    // The special debits are not in the balances, so they are added on top here.
    return saldoDifal.recolher + difal.debitoEspecial + saldoFcp.recolher + fcp.debitoEspecial;
}

// E311 do débito da UF da empresa e um E313 por documento com parcela do remetente. Sem o código do
// ajuste o grupo não é gravado (o leiaute recusa o E311 sem código): a lista de erros diz o parâmetro.
void GravarAjusteDifalPropriaUF(core::Geracao& g, core::TRegistroEFD& r, Dinheiro debito) {
    // Trimmed before the check. An empty code writes neither the E311 nor any E313.
    const std::string codigo(core::AparadoEFD(g.params.AJ_DEB_DIFAL_REG_E311_COD));
    if (codigo.empty()) {
        g.AdicionarErro("E311",
                        "DIFAL de {} da UF {} sem código de ajuste: preencha o parâmetro SPED "
                        "AJ_DEB_DIFAL_REG_E311_COD (Parâmetros).",
                        FormatarValor(debito, 2), core::kUFEmpresa);
        return;
    }
    r.Clear();
    r.SetCampo("REG", "E311");
    r.SetCampo("COD_AJ_APUR", codigo);
    r.SetCampo("DESCR_COMPL_AJ", g.params.AJ_DEB_DIFAL_REG_E311_DESC);
    r.SetCampo("VL_AJ_APUR", FormatarValor(debito, 2));
    g.GravarRegistro(r);
    // Writes every stored E313, in invoice-key order, whatever UF its sale went to.
    for (const auto& [chave, e313] : g.estado.apuracao.E313) {
        r.Clear();
        r.SetCampo("REG", "E313");
        r.SetCampo("COD_PART", e313.COD_PART);
        r.SetCampo("COD_MOD", e313.MODELO);
        r.SetCampo("SER", e313.SERIE);
        r.SetCampo("SUB", "");
        r.SetCampo("NUM_DOC", e313.DOCTO);
        r.SetCampo("CHV_DOCe", e313.CHAVE);
        r.SetCampo("DT_DOC", core::FormatarDataEFD(e313.EMISSAO));
        r.SetCampo("COD_ITEM", "");
        r.SetCampo("VL_AJ_ITEM", FormatarValor(e313.VALOR, 2));
        g.GravarRegistro(r);
    }
}

// As obrigações da UF. O crédito das devoluções abate as do DIFAL (003) e o do FCP as do FCP (006),
// na ordem dos documentos, para que a soma dos E316 seja o que o E310 manda recolher; uma obrigação
// zerada não é gravada. Devolve a soma das gravadas.
Dinheiro GravarObrigacoes(core::Geracao& g, core::TRegistroEFD& r, const std::string& uf, Dinheiro credito,
                          Dinheiro creditoFcp) {
    Dinheiro soma{};
    // Month padded to two digits followed by the year padded to four.
    const std::string mesRef = fmt::format("{:02}{:04}", g.params.DATA_INI.mes, g.params.DATA_INI.ano);
    const auto& e316 = g.estado.apuracao.E316;
    // Tuples compare field by field, so INT_MIN and empty strings place lower_bound at the UF's
    // first key. The loop ends when the UF changes.
    for (auto it = e316.lower_bound({uf, INT_MIN, "", "", ""}); it != e316.end() && std::get<0>(it->first) == uf;
         ++it) {
        Dinheiro valor = it->second.VR_OBRIGACAO;
        const std::string& codigo = std::get<4>(it->first);
        // The reference points at the running credit, so what one obligation uses is gone for the
        // next. Example: 003 obligations of 80 and 50 with a credit of 100 become 0 (skipped) and
        // 30, giving 130 − 100.
        Dinheiro& abater = codigo == "003" ? credito : creditoFcp;
        if ((codigo == "003" || codigo == "006") && abater > Dinheiro{}) {
            const Dinheiro abatido = abater < valor ? abater : valor;
            valor -= abatido;
            abater -= abatido;
        }
        // Obligations fully offset, or not positive to begin with, are not written.
        if (valor <= Dinheiro{}) continue;
        r.Clear();
        r.SetCampo("REG", "E316");
        r.SetCampo("COD_OR", std::get<4>(it->first));
        r.SetCampo("VL_OR", FormatarValor(valor, 2));
        r.SetCampo("DT_VCTO", core::FormatarDataEFD(it->second.VENCTO));
        r.SetCampo("COD_REC", it->second.COD_RECEITA);
        r.SetCampo("NUM_PROC", "");
        r.SetCampo("IND_PROC", "");
        r.SetCampo("PROC", "");
        r.SetCampo("TXT_COMPL", "");
        r.SetCampo("MES_REF", mesRef);
        g.GravarRegistro(r);
        soma += valor;
    }
    return soma;
}

// Os E311 de um arquivo unificado para a UF, depois dos da geração.
void GravarAjustesUnificados(core::Geracao& g, core::TRegistroEFD& r, const std::string& uf) {
    // Each unified E311 of the UF, in key order, is followed by its stored child lines.
    const TApuracao& a = g.estado.apuracao;
    for (auto it = a.E311Unificado.lower_bound({uf, "", ""}); it != a.E311Unificado.end() && std::get<0>(it->first) == uf;
         ++it) {
        r.Clear();
        r.SetCampo("REG", "E311");
        r.SetCampo("COD_AJ_APUR", std::get<1>(it->first));
        r.SetCampo("DESCR_COMPL_AJ", std::get<2>(it->first));
        r.SetCampo("VL_AJ_APUR", FormatarValor(it->second, 2));
        g.GravarRegistro(r);
        if (const auto filhos = a.E311Filhos.find(it->first); filhos != a.E311Filhos.end())
            GravarLinhasUnificadas(g, filhos->second);
    }
}

}  // namespace

// The UF set is the union of ERP and unified UFs, sorted and without duplicates. Each UF gets one
// E300 and one E310, then its adjustments, then its obligations.
void GerarApuracaoDifal(core::Geracao& g) {
    const bool ate2016 = g.params.DATA_INI < DataHora::Data(2017, 1, 1);
    const TApuracao& a = g.estado.apuracao;
    std::set<std::string> ufs;
    for (const auto& [uf, totais] : a.E310) ufs.insert(uf);
    for (const auto& [uf, valores] : a.E310Unificado) ufs.insert(uf);
    core::TRegistroEFD r;
    for (const std::string& uf : ufs) {
        const bool propriaUF = uf == core::kUFEmpresa;
        const auto doErp = a.E310.find(uf);
        // A UF only in the unified file is written with zero ERP totals.
        const TRegE310 totais = doErp != a.E310.end() ? doErp->second : TRegE310{};
        const auto doArquivo = a.E310Unificado.find(uf);
        r.Clear();
        r.SetCampo("REG", "E300");
        r.SetCampo("UF", uf);
        r.SetCampo("DT_INI", core::FormatarDataEFD(g.params.DATA_INI));
        r.SetCampo("DT_FIN", core::FormatarDataEFD(g.params.DATA_FIM));
        g.GravarRegistro(r);
        r.Clear();
        r.SetCampo("REG", "E310");
        Dinheiro recolher{};
        if (ate2016)
            GravarE310Ate2016(r, totais, propriaUF);
        else
            recolher = GravarE310(r, totais, propriaUF,
                                  doArquivo != a.E310Unificado.end() ? doArquivo->second : TRegE310Unificado{});
        g.GravarRegistro(r);
        const bool unificado = doArquivo != a.E310Unificado.end();
        // The own-UF adjustment and its E313s are written only for a positive DIFAL debit.
        if (propriaUF && totais.VL_TOT_DEBITOS_DIFAL > Dinheiro{})
            GravarAjusteDifalPropriaUF(g, r, totais.VL_TOT_DEBITOS_DIFAL);
        if (unificado) GravarAjustesUnificados(g, r, uf);
        Dinheiro obrigacoes{};
        // The own UF never gets ERP obligations. Before 2017, no credit reduces them.
        if (!propriaUF)
            obrigacoes = ate2016 ? GravarObrigacoes(g, r, uf, {}, {})
                                 : GravarObrigacoes(g, r, uf, totais.VL_TOT_CREDITOS_DIFAL, totais.VL_TOT_CRED_FCP);
        // The total check below runs only for UFs that have unified data.
        if (!unificado) continue;
        // Unified obligations for this UF are written in file order and count toward the total.
        for (const TRegE250& o : a.E316Unificado)
            if (o.UF == uf) {
                GravarObrigacao(g, r, "E316", o);
                obrigacoes += o.VL_OR;
            }
        // A mismatch only adds an error; the records are already written.
        if (obrigacoes != recolher)
            g.AdicionarErro("E316", "As obrigações do DIFAL e do FCP de {} (E316, com as do arquivo unificado) somam {} e "
                            "o E310 manda recolher {}: confira as obrigações do arquivo unificado.",
                            uf, FormatarValor(obrigacoes, 2), FormatarValor(recolher, 2));
    }
}

}  // namespace blocks
