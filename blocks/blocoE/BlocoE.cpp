/*
 * Builds block E of the ICMS apuração from the totals the documents already accumulated in
 * g.estado.apuracao. GerarBlocoE folds the own-UF DIFAL debit into E111 and the ICMS totals. It
 * then closes the balances with the previous month's credit read from APURACAOICMS and writes
 * E110, E111 with any unified child lines, E115 and E116. The same record buffer then goes to the
 * ST, DIFAL and IPI generators before E990. The credit to carry forward is written by a callback
 * queued in g.aoConcluir, not during generation.
 */
#include "blocks/blocoE/BlocoE.h"

#include <fmt/format.h>

#include "blocks/Unificacao.h"
#include "blocks/blocoE/ApuracaoDifal.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoIpi.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "core/Empresa.h"
#include "core/FechamentoBlocos.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/GravacaoErp.h"
#include "util/Datas.h"

namespace blocks {

using core::Dinheiro;
using core::FormatarValor;
using core::TRegistroEFD;
using util::DataHora;

DataHora CalcularVencimentoICMS(const DataHora& dataIni, int diasVencimento) {
    // The day is clamped to 1..30 and then to the length of the following month: a January start
    // with 30 days in a leap year gives February 29.
    const int dia = diasVencimento < 1 ? 1 : diasVencimento > 30 ? 30 : diasVencimento;
    util::TData mesSeguinte(dataIni.SoData());
    mesSeguinte.IncMes(1);
    const int ultimo = mesSeguinte.DiasNoMes();
    DataHora vencimento = DataHora::Data(mesSeguinte.Ano(), mesSeguinte.Mes(), dia > ultimo ? ultimo : dia);
    // A Saturday moves two days to Monday, so the Sunday test below only catches dates that were
    // Sunday to begin with.
    if (vencimento.DiaDaSemana() == 6) vencimento = vencimento.MaisDias(2);
    if (vencimento.DiaDaSemana() == 0) vencimento = vencimento.MaisDias(1);
    return vencimento;
}

// Keyed by branch and start date only; read for the previous month here and reused in
// GravarSaldoCredor to choose update or insert.
static constexpr const char* kSaldoDoPeriodo =
    "select VALOR_SALDO_CREDOR_AI from APURACAOICMS where FILIAL_APUICMS=:FIL and DATAINI_APUICMS=:DT_INI";

Dinheiro LerSaldoCredorAnterior(core::Geracao& g) {
    // A generation starting on day 1 of month 3 looks for the row starting exactly on day 1 of
    // month 2; no row gives zero.
    util::TData anterior(g.params.DATA_INI.SoData());
    anterior.DecMes(1);
    db::Consulta q(g.Leitura(), kSaldoDoPeriodo);
    q.Param("FIL", g.params.FILIAL).Param("DT_INI", anterior.Valor());
    if (!q.Proximo()) return {};
    // The stored decimal is brought to 4 places and taken as ten-thousandths, the same scale
    // GravarSaldoCredor writes with.
    return Dinheiro::DeDecimilesimos(q["VALOR_SALDO_CREDOR_AI"].ComoDecimal().EmEscala(4));
}

void GravarSaldoCredor(core::Geracao& g, Dinheiro saldo) {
    const DataHora inicio = g.params.DATA_INI.SoData(), fim = g.params.DATA_FIM.SoData();
    // Inside the transaction of core::GravarNoErp it looks up the period's row, closes that
    // cursor, then updates the row or inserts one.
    core::GravarNoErp(g.banco, util::W("o saldo credor do ICMS do período (APURACAOICMS)"), [&](db::Transacao& tr) {
        db::Consulta existe(tr, kSaldoDoPeriodo);
        existe.Param("FIL", g.params.FILIAL).Param("DT_INI", inicio);
        const bool haRegistro = existe.Proximo();
        existe.Fechar();
        db::Consulta grava(tr, haRegistro
                                   ? "update APURACAOICMS set VALOR_SALDO_CREDOR_AI = :VR_SALDO where "
                                     "FILIAL_APUICMS=:FIL and DATAINI_APUICMS=:DATA_INI and DATAFIM_APUICMS=:DATA_FIM"
                                   : "insert into APURACAOICMS (FILIAL_APUICMS, DATAINI_APUICMS, DATAFIM_APUICMS, "
                                     "VALOR_SALDO_CREDOR_AI) values (:FIL, :DATA_INI, :DATA_FIM, :VR_SALDO)");
        grava.Param("FIL", g.params.FILIAL)
            .Param("DATA_INI", inicio)
            .Param("DATA_FIM", fim)
            .Param("VR_SALDO", db::Decimal{saldo.Decimilesimos(), 4});
        grava.Executar();
    });
}

// O débito de DIFAL da UF da empresa entra na apuração do ICMS como ajuste E111.
static void AjusteDifalPropriaUF(core::Geracao& g) {
    // Does nothing without an E310 for the company's UF, without the configured E111 code, or when
    // that debit is zero or negative. The value merges into any E111 already under the same code
    // and description, and AcumularApuracaoICMS carries it into the totals.
    TApuracao& a = g.estado.apuracao;
    const auto propria = a.E310.find(std::string(core::kUFEmpresa));
    const std::string& codigo = g.params.AJ_DEB_DIFAL_REG_E111_COD;
    if (propria == a.E310.end() || codigo.empty() || propria->second.VL_TOT_DEBITOS_DIFAL <= Dinheiro{}) return;
    const Dinheiro valor = propria->second.VL_TOT_DEBITOS_DIFAL;
    a.E111[{codigo, g.params.AJ_DEB_DIFAL_REG_E111_DESC}] += valor;
    AcumularApuracaoICMS(g, {.origem = "E111", .codAj = codigo, .valorAjuste = valor});
}

// Fecha a apuração: saldo anterior, saldo apurado, a recolher e credor a transportar.
static void CalcularSaldos(core::Geracao& g) {
    TotaisApuracaoICMS& t = g.estado.apuracao.totais;
    // Example: debits 1000 and credits 700 (previous credit included) give VL_SLD_APURADO 300 and
    // nothing to carry; deductions of 50 leave 250 to pay, and deductions above 300 leave zero.
    // Credits of 1200 give apurado zero and 200 to carry. At most one of the two is non-zero.
    t.VL_SLD_CREDOR_ANT = LerSaldoCredorAnterior(g);
    const Dinheiro debitos = t.VL_TOT_DEBITOS + t.VL_AJ_DEBITOS + t.VL_TOT_AJ_DEBITOS + t.VL_ESTORNOS_CRED;
    const Dinheiro creditos = t.VL_TOT_CREDITOS + t.VL_AJ_CREDITOS + t.VL_TOT_AJ_CREDITOS + t.VL_ESTORNOS_DEB +
                             t.VL_SLD_CREDOR_ANT;
    t.VL_SLD_APURADO = debitos > creditos ? debitos - creditos : Dinheiro{};
    t.VL_SLD_CREDOR_TRANSPORTAR = debitos < creditos ? creditos - debitos : Dinheiro{};
    t.VL_ICMS_RECOLHER = t.VL_SLD_APURADO >= t.VL_TOT_DED ? t.VL_SLD_APURADO - t.VL_TOT_DED : Dinheiro{};
}

static void GravarE110(core::Geracao& g, TRegistroEFD& r) {
    const TotaisApuracaoICMS& t = g.estado.apuracao.totais;
    const std::pair<const char*, Dinheiro> campos[] = {
        {"VL_TOT_DEBITOS", t.VL_TOT_DEBITOS},
        {"VL_AJ_DEBITOS", t.VL_AJ_DEBITOS},
        {"VL_TOT_AJ_DEBITOS", t.VL_TOT_AJ_DEBITOS},
        {"VL_ESTORNOS_CRED", t.VL_ESTORNOS_CRED},
        {"VL_TOT_CREDITOS", t.VL_TOT_CREDITOS},
        {"VL_AJ_CREDITOS", t.VL_AJ_CREDITOS},
        {"VL_TOT_AJ_CREDITOS", t.VL_TOT_AJ_CREDITOS},
        {"VL_ESTORNOS_DEB", t.VL_ESTORNOS_DEB},
        {"VL_SLD_CREDOR_ANT", t.VL_SLD_CREDOR_ANT},
        {"VL_SLD_APURADO", t.VL_SLD_APURADO},
        {"VL_TOT_DED", t.VL_TOT_DED},
        {"VL_ICMS_RECOLHER", t.VL_ICMS_RECOLHER},
        {"VL_SLD_CREDOR_TRANSPORTAR", t.VL_SLD_CREDOR_TRANSPORTAR},
        {"DEB_ESP", t.DEB_ESP},
    };
    // r is the buffer shared with E100 and the later records, so each record starts by clearing
    // the previous fields.
    r.Clear();
    r.SetCampo("REG", "E110");
    for (const auto& [nome, valor] : campos) r.SetCampo(nome, FormatarValor(valor, 2));
    g.GravarRegistro(r);
}

// O leiaute exige E116 sempre que VL_ICMS_RECOLHER + DEB_ESP passa de zero, com a soma dos E116
// igual a esse valor; não só quando há ICMS a recolher.
static void GravarE116(core::Geracao& g, TRegistroEFD& r, const core::TFilial* filial) {
    const TotaisApuracaoICMS& t = g.estado.apuracao.totais;
    // DEB_ESP is part of the amount, so a period with only a special debit still gets an E116.
    const Dinheiro valor = t.VL_ICMS_RECOLHER + t.DEB_ESP;
    if (valor <= Dinheiro{}) return;
    r.Clear();
    r.SetCampo("REG", "E116");
    r.SetCampo("COD_OR", "000");
    r.SetCampo("VL_OR", FormatarValor(valor, 2));
    // Without a registered branch the due day is 1 and the revenue code comes from an empty
    // string.
    r.SetCampo("DT_VCTO", core::FormatarDataEFD(
                              CalcularVencimentoICMS(g.params.DATA_INI, filial ? filial->DIAS_VENCTO_ICMS_AREC_FI : 1)));
    r.SetCampo("COD_REC", core::SomenteNumeros(filial ? filial->COD_RECEITA_ICMS_AREC_FI : ""));
    r.SetCampo("NUM_PROC", "");
    r.SetCampo("IND_PROC", "");
    r.SetCampo("PROC", "");
    r.SetCampo("TXT_COMPL", "");
    // MES_REF is month then year, two and four digits: month 3 of year 2024 gives "032024".
    if (g.params.DATA_INI >= DataHora::Data(2011, 1, 1))
        r.SetCampo("MES_REF", fmt::format("{:02}{:04}", g.params.DATA_INI.mes, g.params.DATA_INI.ano));
    g.GravarRegistro(r);
}

void GerarBlocoE(core::Geracao& g) {
    // Runs first so the DIFAL adjustment is already in the totals that CalcularSaldos closes.
    AjusteDifalPropriaUF(g);
    const core::TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
    g.GravarRegistro("E001", "IND_MOV", "0");
    TRegistroEFD r;
    r.SetCampo("REG", "E100");
    r.SetCampo("DT_INI", core::FormatarDataEFD(g.params.DATA_INI));
    r.SetCampo("DT_FIN", core::FormatarDataEFD(g.params.DATA_FIM));
    g.GravarRegistro(r);

    CalcularSaldos(g);
    GravarE110(g, r);
    for (const auto& [chave, valor] : g.estado.apuracao.E111) {
        r.Clear();
        r.SetCampo("REG", "E111");
        r.SetCampo("COD_AJ_APUR", chave.first);
        r.SetCampo("DESCR_COMPL_AJ", chave.second);
        r.SetCampo("VL_AJ_APUR", FormatarValor(valor, 2));
        g.GravarRegistro(r);
        // Lines kept from a unified file under this adjustment key are written right after their
        // E111.
        if (const auto filhos = g.estado.apuracao.E111Filhos.find(chave); filhos != g.estado.apuracao.E111Filhos.end())
            GravarLinhasUnificadas(g, filhos->second);
    }
    for (const auto& [chave, valor] : g.estado.apuracao.E115) {
        r.Clear();
        r.SetCampo("REG", "E115");
        r.SetCampo("COD_INF_ADIC", chave.first);
        r.SetCampo("VL_INF_ADIC", FormatarValor(valor, 2));
        r.SetCampo("DESCR_COMPL_AJ", chave.second);
        g.GravarRegistro(r);
    }
    GravarE116(g, r, filial);
    GerarApuracaoST(g, r);
    GerarApuracaoDifal(g);
    if (FilialApuraIPI(g)) GerarApuracaoIPI(g);

    // Written after the ST, DIFAL and IPI generators so its count includes their lines.
    g.GravarRegistro("E990", "QTD_LIN_E", std::to_string(core::ContarLinhasBloco(g, "E")));
    // O saldo que abre o mês seguinte muda só com o arquivo deste mês escrito.
    g.aoConcluir.push_back(
        {"E110", [saldo = g.estado.apuracao.totais.VL_SLD_CREDOR_TRANSPORTAR](core::Geracao& g) {
             // The balance was captured by value when the callback was queued; it runs only once
             // the file is finished.
             GravarSaldoCredor(g, saldo);
         }});
}

}  // namespace blocks
