// Regras do guia do bloco E: a apuração do ICMS contra os seus ajustes e os documentos.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"

#include <fmt/format.h>

#include "util/Texto1252.h"

namespace leiaute::interno {

// Opens a closing group for an apuração record. Its fields are kept in g->p for the Fechar
// methods, and child lines add their values into somas.
void Regras::RGrupo(int64_t i, const Campos& p, std::string_view reg) {
    auto g = std::make_unique<Grupo>();
    g->reg = reg;
    g->linha = i;
    g->p.assign(p.begin(), p.end());
    g->especie = e_.EspecieDe(reg);
    // An E110 takes the last E100 period. periodoIndice 0 marks the file's first E100, which
    // FecharE110 uses to add extemporaneous totals only once.
    if (reg == "E110" && !e100_.empty()) {
        g->periodoIndice = static_cast<int>(e100_.size()) - 1;
        g->periodo = e100_.back();
        g->temPeriodo = true;
    }
    // E210 reads the current E200 and E310 the current E300. temPeriodo holds only when both dates
    // parsed.
    const std::optional<Periodo>& uf = reg == "E210" ? e200_ : e300_;
    if ((reg == "E210" || reg == "E310") && uf) {
        g->uf = uf->uf;
        g->periodo = {uf->ini, uf->fin};
        g->temPeriodo = uf->ini && uf->fin;
        g->primeiro = uf->primeiro;
    }
    if (reg == "1920" && e1910_) {
        g->uf = e1910_->uf;  // o indicador da sub-apuração
        g->periodo = {e1910_->ini, e1910_->fin};
        g->temPeriodo = e1910_->ini && e1910_->fin;
        g->primeiro = e1910_->primeiro;
    }
    if (reg == "H005") h005_ = g.get();
    // The nesting level is 2 for H005, 4 for 1920 and 3 for the rest. Groups stay in abertos_
    // until closed; Fim closes any left over.
    abertos_.push_back({reg == "H005" ? 2 : reg == "1920" ? 4 : 3, nullptr, std::move(g)});
}

std::pair<int, int> Regras::ConferirPeriodo(int64_t i, std::string_view reg, std::string_view ini,
                                            std::string_view fin) {
    // If either date is invalid, both values are returned unchecked, and callers see a 0.
    const int a = DataNumero(ini), b = DataNumero(fin);
    if (!a || !b) return {a, b};
    // The range is checked only when both 0000 dates are known. Being outside the 0000 period
    // takes precedence over a reversed order, so at most one problem is reported. Example: 0000 of
    // 20240301–20240331 with 20240215–20240331 is outside.
    if (dtIni_ && dtFin_ && (a < dtIni_ || a > dtFin_ || b < dtIni_ || b > dtFin_))
        Problema("periodo_apuracao", i, reg, "DT_INI", ini,
                 Texto("período {} a {} fora do período do arquivo (0000)", ini, fin));
    else if (a > b)
        Problema("periodo_apuracao", i, reg, "DT_FIN", fin, util::W("DT_FIN antes de DT_INI"));
    return {a, b};
}

void Regras::RE200(int64_t i, const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    const std::string uf(Pega(p, e, "UF"));
    (reg == "E300" ? e300Ufs_ : e200Ufs_).insert(uf);
    if (!UfValida(uf)) Problema("uf", i, reg, "UF", uf, util::W("não é a sigla de uma UF"));
    const auto [ini, fin] = ConferirPeriodo(i, reg, Pega(p, e, "DT_INI"), Pega(p, e, "DT_FIN"));
    // The counter key joins register and UF (e.g. "E200SP"), so only each UF's first period is
    // primeiro.
    const bool primeiro = ++periodosUf_[std::string(reg) + uf] == 1;
    (reg == "E200" ? e200_ : e300_) = Periodo{uf, ini, fin, primeiro};
}

void Regras::RE500(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("E500");
    ConferirPeriodo(i, "E500", Pega(p, e, "DT_INI"), Pega(p, e, "DT_FIN"));
    // Each E500 resets the E510 key set and the debit and credit totals.
    e500_.emplace();
}

void Regras::RE510(int64_t i, const Campos& p) {
    // An E510 before any E500 is ignored entirely.
    if (!e500_) return;
    const Especie& e = *e_.EspecieDe("E510");
    const std::string_view cfop = Pega(p, e, "CFOP"), cst = Pega(p, e, "CST_IPI");
    if (!e500_->chaves.emplace(std::string(cfop), std::string(cst)).second)
        Problema("e510_repetido", i, "E510", "", Texto("{}/{}", cfop, cst),
                 util::W("CFOP e CST_IPI repetidos no mesmo E500"));
    const int64_t v = Centavos(Pega(p, e, "VL_IPI"));
    // CFOP starting with 5 or 6 adds to debits, and 1, 2 or 3 to credits; other first digits count
    // for neither. Example: CFOP 5101 with VL_IPI "10,00" adds 1000 to deb.
    if (!cfop.empty() && (cfop[0] == '5' || cfop[0] == '6')) e500_->deb += v;
    if (!cfop.empty() && (cfop[0] == '1' || cfop[0] == '2' || cfop[0] == '3')) e500_->cred += v;
}

void Regras::RFilhoApuracao(int64_t i, const Campos& p, std::string_view reg) {
    const uint32_t c = Cod(reg);
    // Any child not listed (E311, E316) is taken as belonging to E310.
    const std::string_view pai = c == Cod("E111") || c == Cod("E116")   ? "E110"
                                 : c == Cod("E220") || c == Cod("E250") ? "E210"
                                 : c == Cod("E530")                     ? "E520"
                                 : c == Cod("1921") || c == Cod("1926") ? "1920"
                                                                        : "E310";
    // Only E220 and E311 must carry a positive VL_AJ_APUR, read from the fourth field.
    const bool ajuste = c == Cod("E220") || c == Cod("E311");
    if (ajuste && !Positivo(p.size() > 3 ? p[3] : ""))
        Problema("ajuste_zero", i, reg, "VL_AJ_APUR", p.size() > 3 ? p[3] : "",
                 util::W("deve ser maior que zero"));
    Grupo* g = Topo(pai);
    // Without an open parent group, the value is dropped.
    if (!g) return;
    // Adjustments are keyed by the third and fourth characters of their code, so a code whose
    // characters 3–4 are "03" adds to somas["03"]; codes shorter than 4 add nothing. E530 is keyed
    // by its IND_AJ field. E116, E250, 1926 and E316 accumulate under "OR".
    if (c == Cod("E111") || c == Cod("1921") || ajuste) {
        const std::string_view cod = p[1];
        if (cod.size() >= 4)
            g->somas[std::string(cod.substr(2, 2))] += Centavos(p.size() > 3 ? p[3] : "");
    } else if (c == Cod("E530")) {
        g->somas[std::string(p.size() > 1 ? p[1] : "")] += Centavos(p.size() > 2 ? p[2] : "");
    } else {
        g->somas["OR"] += Centavos(p.size() > 2 ? p[2] : "");
    }
}

// Same inclusive date-range sum as SomaSub, over st_ and stExt_ for ST or difal_ and difalExt_ for
// DIFAL.
std::optional<int64_t> Regras::SomaUf(bool st, const std::string& uf, char campo, const Grupo& g) {
    if (!g.temPeriodo) return std::nullopt;
    const auto& somas = st ? st_ : difal_;
    const auto& ext = st ? stExt_ : difalExt_;
    int64_t s = 0;
    if (const auto it = somas.find({uf, campo}); it != somas.end())
        for (auto d = it->second.lower_bound(g.periodo.first);
             d != it->second.end() && d->first <= g.periodo.second; ++d)
            s += d->second;
    if (g.primeiro)
        if (const auto it = ext.find({uf, campo}); it != ext.end()) s += it->second;
    return s;
}

void Regras::FecharE210(Grupo& g) {
    const int64_t i = g.linha;
    auto v = [&](std::string_view n) { return g.Valor(n); };
    const int64_t expr = v("VL_RETENCAO_ST") + v("VL_OUT_DEB_ST") + v("VL_AJ_DEBITOS_ST") -
                         v("VL_SLD_CRED_ANT_ST") - v("VL_DEVOL_ST") - v("VL_RESSARC_ST") -
                         v("VL_OUT_CRED_ST") - v("VL_AJ_CREDITOS_ST");
    // A negative expr means credit. Example: expr = -5000 with deductions 0 expects debtor 0,
    // recol 0 and VL_SLD_CRED_ST_TRANSPORTAR 5000, since deductions minus expr equals 5000.
    const int64_t devedor = std::max<int64_t>(expr, 0);
    const std::pair<std::string_view, int64_t> formulas[] = {
        {"VL_SLD_DEV_ANT_ST", devedor},
        {"VL_ICMS_RECOL_ST", std::max<int64_t>(devedor - v("VL_DEDUCOES_ST"), 0)},
        {"VL_SLD_CRED_ST_TRANSPORTAR", std::max<int64_t>(v("VL_DEDUCOES_ST") - expr, 0)}};
    for (const auto& [n, w] : formulas)
        if (v(n) != w)
            Problema("e210_formula", i, "E210", n, g.Campo(n), Texto("o cálculo dá {}", Dinheiro(w)));
    if (g.quebrado) return;
    // E220 codes 10 and 11 (characters 3–4) make up VL_OUT_DEB_ST.
    if (const int64_t w = g.somas["10"] + g.somas["11"]; v("VL_OUT_DEB_ST") != w)
        Problema("e210_e220", i, "E210", "VL_OUT_DEB_ST", g.Campo("VL_OUT_DEB_ST"),
                 Texto("os E220 de código 10 e 11 somam {}", Dinheiro(w)));
    if (g.somas["OR"] != v("VL_ICMS_RECOL_ST") + v("DEB_ESP_ST"))
        Problema("e250_soma", i, "E210", "VL_ICMS_RECOL_ST", g.Campo("VL_ICMS_RECOL_ST"),
                 Texto("os E250 somam {}, e VL_ICMS_RECOL_ST + DEB_ESP_ST dá {}",
                       Dinheiro(g.somas["OR"]), Dinheiro(v("VL_ICMS_RECOL_ST") + v("DEB_ESP_ST"))));
    // The document comparisons need dated lines, no broken lines and a known UF.
    if (semData_ || quebradas_ || g.uf.empty()) return;
    // Each entry pairs a field with the letter under which the documents' ST values were summed.
    // The e220 member adds E220 code sums.
    struct Conferido {
        std::string_view campo;
        char soma;
        int64_t e220;
        const char* de;
    };
    const Conferido conferidos[] = {
        {"VL_DEVOL_ST", 'v', 0, "o ICMS-ST dos C190 das devoluções"},
        {"VL_RESSARC_ST", 'r', 0, "o ICMS-ST dos C190 de CFOP 1603 e 2603"},
        {"VL_OUT_CRED_ST", 'o', g.somas["12"] + g.somas["13"],
         "os E220 de código 12 e 13 e o ICMS-ST dos C190 das outras entradas"},
        {"VL_AJ_CREDITOS_ST", 'c', 0, "os ajustes de crédito do ST dos documentos"},
        {"VL_RETENCAO_ST", 't', 0, "o ICMS-ST dos C190, C590 e D590 das saídas"},
        {"VL_AJ_DEBITOS_ST", 'd', 0, "os ajustes de débito do ST dos documentos"},
        {"VL_DEDUCOES_ST", 'x', g.somas["14"], "os E220 de código 14 e as deduções do ST dos documentos"},
        {"DEB_ESP_ST", 'e', g.somas["15"],
         "os documentos extemporâneos, os débitos especiais do ST e os E220 de código 15"},
    };
    for (const Conferido& c : conferidos) {
        // A (UF, letter) pair in stIncerto_ skips that one field for that UF.
        if (stIncerto_.count({g.uf, c.soma})) continue;
        const std::optional<int64_t> docs = SomaUf(true, g.uf, c.soma, g);
        if (!docs) continue;
        const int64_t w = *docs + c.e220;
        if (v(c.campo) != w)
            Problema("e210_documentos", i, "E210", c.campo, g.Campo(c.campo),
                     Texto("{}: {} dão {}", g.uf, util::W(c.de), Dinheiro(w)));
    }
}

void Regras::FecharE310(Grupo& g) {
    // E310 is not checked at all unless Depois(2017) holds.
    if (!Depois(2017)) return;
    const int64_t i = g.linha;
    auto v = [&](std::string_view n) { return g.Valor(n); };
    struct Parte {
        std::string_view deb, cred, ant, outDeb, outCred, dev, ded, recol, transp;
        char prefixo;
    };
    // The DIFAL and FCP parts use the same formulas. The prefix '2' or '3' selects their E311 sum
    // keys and their carried balance.
    static constexpr Parte kPartes[] = {
        {"VL_TOT_DEBITOS_DIFAL", "VL_TOT_CREDITOS_DIFAL", "VL_SLD_CRED_ANT_DIFAL",
         "VL_OUT_DEB_DIFAL", "VL_OUT_CRED_DIFAL", "VL_SLD_DEV_ANT_DIFAL", "VL_DEDUCOES_DIFAL",
         "VL_RECOL", "VL_SLD_CRED_TRANSPORTAR", '2'},
        {"VL_TOT_DEB_FCP", "VL_TOT_CRED_FCP", "VL_SLD_CRED_ANT_FCP", "VL_OUT_DEB_FCP",
         "VL_OUT_CRED_FCP", "VL_SLD_DEV_ANT_FCP", "VL_DEDUCOES_FCP", "VL_RECOL_FCP",
         "VL_SLD_CRED_TRANSPORTAR_FCP", '3'}};
    for (const Parte& t : kPartes) {
        // O saldo credor anterior é o que o período anterior da UF transportou, quando ele
        // também está no arquivo.
        if (!g.uf.empty()) {
            // The previous balance must equal what the prior E310 of the same UF in this file
            // carried forward. The first E310 of a UF has nothing stored. The current carry is
            // stored afterward for the next period.
            const ChaveUf chave{g.uf, t.prefixo};
            if (const auto it = transportadoE310_.find(chave);
                it != transportadoE310_.end() && v(t.ant) != it->second)
                Problema("e310_saldo_anterior", i, "E310", t.ant, g.Campo(t.ant),
                         Texto("o período anterior de {} neste arquivo transportou {}", g.uf,
                               Dinheiro(it->second)));
            transportadoE310_[chave] = v(t.transp);
        }
        // Same shape as E210: expr = debits + other debits - previous balance - credits - other
        // credits; then devedor = max(expr, 0), recol = max(devedor - ded, 0) and transp = max(ded
        // - expr, 0).
        const int64_t expr = v(t.deb) + v(t.outDeb) - v(t.ant) - v(t.cred) - v(t.outCred);
        const std::pair<std::string_view, int64_t> formulas[] = {
            {t.dev, std::max<int64_t>(expr, 0)},
            {t.recol, std::max<int64_t>(v(t.dev) - v(t.ded), 0)},
            {t.transp, std::max<int64_t>(v(t.ded) - expr, 0)}};
        for (const auto& [n, w] : formulas)
            if (v(n) != w)
                Problema("e310_formula", i, "E310", n, g.Campo(n), Texto("o cálculo dá {}", Dinheiro(w)));
        // continue rather than return, so the FCP formulas still run on a broken group.
        if (g.quebrado) continue;
        // Builds keys from the prefix and each code character. For DIFAL, "01" sums somas["20"]
        // and somas["21"], "23" sums "22" and "23", and "4" reads "24".
        auto soma = [&](std::string_view codigos) {
            int64_t s = 0;
            for (const char c : codigos) s += g.somas[std::string{t.prefixo, c}];
            return s;
        };
        const std::pair<std::string_view, std::string_view> ajustes[] = {
            {t.outDeb, "01"}, {t.outCred, "23"}, {t.ded, "4"}};
        for (const auto& [n, codigos] : ajustes)
            if (const int64_t w = soma(codigos); v(n) != w)
                Problema("e310_e311", i, "E310", n, g.Campo(n),
                         Texto("os E311 dos códigos {}{} somam {}", t.prefixo, codigos, Dinheiro(w)));
    }
    if (g.quebrado) return;
    // One E316 total covers both the DIFAL and FCP amounts, each including its special debit.
    const int64_t recolher = v("VL_RECOL") + v("DEB_ESP_DIFAL") + v("VL_RECOL_FCP") + v("DEB_ESP_FCP");
    if (g.somas["OR"] != recolher)
        Problema("e316_soma", i, "E310", "VL_RECOL", g.Campo("VL_RECOL"),
                 Texto("os E316 somam {}, e o E310 manda recolher {}", Dinheiro(g.somas["OR"]),
                       Dinheiro(recolher)));
    if (semData_ || quebradas_ || g.uf.empty()) return;
    // The DEB_ESP fields add E311 codes 25 (DIFAL) and 35 (FCP) to the document sums.
    const std::tuple<std::string_view, char, int64_t> conferidos[] = {
        {"VL_TOT_DEBITOS_DIFAL", 'd', 0},  {"VL_TOT_CREDITOS_DIFAL", 'c', 0},
        {"DEB_ESP_DIFAL", 'e', g.somas["25"]}, {"VL_TOT_DEB_FCP", 'f', 0},
        {"VL_TOT_CRED_FCP", 'g', 0},       {"DEB_ESP_FCP", 'h', g.somas["35"]}};
    for (const auto& [n, campo, e311] : conferidos) {
        const std::optional<int64_t> docs = SomaUf(false, g.uf, campo, g);
        if (!docs) continue;
        if (const int64_t w = *docs + e311; v(n) != w)
            Problema("e310_documentos", i, "E310", n, g.Campo(n),
                     Texto("{}: os C101 dos documentos{} dão {}", g.uf,
                           e311 ? util::W(" e os E311") : std::string(), Dinheiro(w)));
    }
}

void Regras::FecharE520(Grupo& g) {
    const int64_t i = g.linha;
    auto v = [&](std::string_view n) { return g.Valor(n); };
    // A positive expr is the debtor balance and a negative one is credit. Example: debits 50000,
    // credits 80000 and the rest 0 give expr -30000, so VL_SC_IPI 30000 and VL_SD_IPI 0.
    const int64_t expr = v("VL_DEB_IPI") + v("VL_OD_IPI") - v("VL_SD_ANT_IPI") - v("VL_CRED_IPI") -
                         v("VL_OC_IPI");
    const std::pair<std::string_view, int64_t> formulas[] = {
        {"VL_SC_IPI", std::max<int64_t>(-expr, 0)}, {"VL_SD_IPI", std::max<int64_t>(expr, 0)}};
    for (const auto& [n, w] : formulas)
        if (v(n) != w)
            Problema("e520_formula", i, "E520", n, g.Campo(n), Texto("o cálculo dá {}", Dinheiro(w)));
    // E530 sums are keyed by IND_AJ: "0" for other debits and "1" for other credits.
    if (!g.quebrado)
        for (const auto& [n, ind] : {std::pair<std::string_view, const char*>{"VL_OD_IPI", "0"},
                                     {"VL_OC_IPI", "1"}})
            if (v(n) != g.somas[ind])
                Problema("e520_e530", i, "E520", n, g.Campo(n),
                         Texto("os E530 de IND_AJ {} somam {}", ind, Dinheiro(g.somas[ind])));
    // The E510 totals come from the current E500 only.
    if (!e500_ || quebradas_) return;
    for (const auto& [n, w] : {std::pair<std::string_view, int64_t>{"VL_DEB_IPI", e500_->deb},
                               {"VL_CRED_IPI", e500_->cred}})
        if (v(n) != w)
            Problema("e520_e510", i, "E520", n, g.Campo(n),
                     Texto("os E510 do período somam {}", Dinheiro(w)));
}

void Regras::FecharE110(Grupo& g) {
    const int64_t i = g.linha;
    auto v = [&](std::string_view n) { return g.Valor(n); };
    const int64_t expr = v("VL_TOT_DEBITOS") + v("VL_AJ_DEBITOS") + v("VL_TOT_AJ_DEBITOS") +
                         v("VL_ESTORNOS_CRED") - v("VL_TOT_CREDITOS") - v("VL_AJ_CREDITOS") -
                         v("VL_TOT_AJ_CREDITOS") - v("VL_ESTORNOS_DEB") - v("VL_SLD_CREDOR_ANT");
    // The same shape as E210: the apurado is max(expr, 0), and the credit to carry is deductions
    // minus expr when positive.
    const int64_t apurado = std::max<int64_t>(expr, 0);
    const std::pair<std::string_view, int64_t> esperados[] = {
        {"VL_SLD_APURADO", apurado},
        {"VL_ICMS_RECOLHER", std::max<int64_t>(apurado - v("VL_TOT_DED"), 0)},
        {"VL_SLD_CREDOR_TRANSPORTAR", std::max<int64_t>(v("VL_TOT_DED") - expr, 0)}};
    for (const auto& [n, w] : esperados)
        if (v(n) != w)
            Problema("e110_formula", i, "E110", n, g.Campo(n),
                     Texto("o cálculo dá {}", Dinheiro(w)));
    if (g.quebrado) return;
    if (g.somas["OR"] != v("VL_ICMS_RECOLHER") + v("DEB_ESP"))
        Problema("e116_soma", i, "E110", "VL_ICMS_RECOLHER", g.Campo("VL_ICMS_RECOLHER"),
                 Texto("os E116 somam {}, e VL_ICMS_RECOLHER + DEB_ESP dá {}",
                       Dinheiro(g.somas["OR"]), Dinheiro(v("VL_ICMS_RECOLHER") + v("DEB_ESP"))));
    // Extemporaneous totals (the Ext members) are added only in the first E100 of the file, so
    // they count once.
    const bool primeiro = g.periodoIndice == 0;
    auto somaPeriodo = [&](const std::map<int, int64_t>& m) -> std::optional<int64_t> {
        // A period with either date missing gives nullopt, and the comparison that uses it is
        // skipped.
        if (!g.temPeriodo || !g.periodo.first || !g.periodo.second) return std::nullopt;
        int64_t s = 0;
        for (auto it = m.lower_bound(g.periodo.first);
             it != m.end() && it->first <= g.periodo.second; ++it)
            s += it->second;
        return s;
    };
    const std::pair<std::string_view, const char*> ajustes[] = {{"VL_TOT_AJ_DEBITOS", "00"},
                                                                {"VL_ESTORNOS_CRED", "01"},
                                                                {"VL_TOT_AJ_CREDITOS", "02"},
                                                                {"VL_ESTORNOS_DEB", "03"}};
    for (const auto& [n, c] : ajustes)
        if (v(n) != g.somas[c])
            Problema("e110_ajustes", i, "E110", n, g.Campo(n),
                     Texto("os E111 de código {} somam {}", c, Dinheiro(g.somas[c])));
    const std::optional<int64_t> deducoes = somaPeriodo(deducoes_);
    if (deducoes && !semData_ && !quebradas_) {
        // Example: E111 code 04 sums 1000 and document deductions sum 500 in the period; the first
        // period also adds deducoesExt_.
        const int64_t w = g.somas["04"] + *deducoes + (primeiro ? deducoesExt_ : 0);
        if (v("VL_TOT_DED") != w)
            Problema(
                "e110_ajustes", i, "E110", "VL_TOT_DED", g.Campo("VL_TOT_DED"),
                Texto("os E111 de código 04 e as deduções dos documentos dão {}", Dinheiro(w)));
    }
    if (!g.temPeriodo || semData_ || quebradas_) return;
    if (const auto w = somaPeriodo(ajDebitos_); w && v("VL_AJ_DEBITOS") != *w)
        Problema("e110_ajustes", i, "E110", "VL_AJ_DEBITOS", g.Campo("VL_AJ_DEBITOS"),
                 Texto("os ajustes dos documentos dão {}", Dinheiro(*w)));
    if (auto w = somaPeriodo(ajCreditos_)) {
        *w += primeiro ? ajCreditosExt_ : 0;
        if (v("VL_AJ_CREDITOS") != *w)
            Problema("e110_ajustes", i, "E110", "VL_AJ_CREDITOS", g.Campo("VL_AJ_CREDITOS"),
                     Texto("os ajustes dos documentos dão {}", Dinheiro(*w)));
    }
    if (const auto w = somaPeriodo(debitos_); w && v("VL_TOT_DEBITOS") != *w)
        Problema("e110_documentos", i, "E110", "VL_TOT_DEBITOS", g.Campo("VL_TOT_DEBITOS"),
                 Texto("os analíticos das saídas dão {}", Dinheiro(*w)));
    if (auto w = somaPeriodo(creditos_)) {
        *w += primeiro ? creditosExt_ : 0;
        if (v("VL_TOT_CREDITOS") != *w)
            Problema("e110_documentos", i, "E110", "VL_TOT_CREDITOS", g.Campo("VL_TOT_CREDITOS"),
                     Texto("os analíticos das entradas dão {}", Dinheiro(*w)));
    }
    // DEB_ESP: o ICMS e os ajustes de débito dos documentos extemporâneos, os débitos especiais
    // (ajustes 7 e 0) dos documentos e os E111 de código 05; conferido num arquivo de um período.
    if (e100_.size() == 1)
        if (const auto w = somaPeriodo(debEsp_)) {
            const int64_t esperado = *w + debEspExt_ + g.somas["05"];
            if (v("DEB_ESP") != esperado)
                Problema("e110_deb_esp", i, "E110", "DEB_ESP", g.Campo("DEB_ESP"),
                         Texto("os documentos extemporâneos, os débitos especiais e os E111 de "
                               "código 05 dão {}",
                               Dinheiro(esperado)));
        }
}

void Regras::RE313(int64_t i, const Campos& p) {
    // O participante do documento do ajuste está no 0150, fora o do BP-e (modelo 63).
    const Especie& e = *e_.EspecieDe("E313");
    const std::string_view part = Pega(p, e, "COD_PART");
    // A participant is not required when COD_MOD is 63 or the code is empty.
    if (!part.empty() && Pega(p, e, "COD_MOD") != "63") {
        const auto m = e_.mestres.find("0150");
        if (m == e_.mestres.end() || !m->second.count(part))
            Problema("referencia", i, "E313", "COD_PART", part,
                     util::W("código sem o registro 0150 correspondente"));
    }
    ChaveCitada(i, "E313", p);
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Ids used by the apuração methods above; "uf" and "periodo_apuracao" come from RE200, RE500 and
// ConferirPeriodo.
constexpr Regra kRegras[] = {
    {"periodo_apuracao", "E100 E200 E300 E500 K100", "DT_INI DT_FIN",
     "E100.DT_INI E100.DT_FIN E200.DT_INI E200.DT_FIN E300.DT_INI E300.DT_FIN E500.DT_INI "
     "E500.DT_FIN K100.DT_INI K100.DT_FIN",
     Gravidade::Erro, "período de apuração dentro do período do arquivo, DT_INI até DT_FIN"},
    {"uf", "E200 E300", "UF", "E200.UF E300.UF", Gravidade::Erro, "sigla de uma UF"},
    {"e110_formula", "E110", "VL_SLD_APURADO VL_ICMS_RECOLHER VL_SLD_CREDOR_TRANSPORTAR",
     "E110.VL_SLD_APURADO E110.VL_ICMS_RECOLHER E110.VL_SLD_CREDOR_TRANSPORTAR", Gravidade::Erro,
     "saldos do E110 pelas fórmulas"},
    {"e110_ajustes", "E110",
     "VL_AJ_DEBITOS VL_TOT_AJ_DEBITOS VL_ESTORNOS_CRED VL_AJ_CREDITOS VL_TOT_AJ_CREDITOS "
     "VL_ESTORNOS_DEB VL_TOT_DED",
     "E110.VL_AJ_DEBITOS E110.VL_TOT_AJ_DEBITOS E110.VL_ESTORNOS_CRED E110.VL_AJ_CREDITOS "
     "E110.VL_TOT_AJ_CREDITOS E110.VL_ESTORNOS_DEB E110.VL_TOT_DED",
     Gravidade::Erro, "ajustes do E110 iguais aos E111 e aos ajustes dos documentos"},
    {"e110_documentos", "E110", "VL_TOT_DEBITOS VL_TOT_CREDITOS",
     "E110.VL_TOT_DEBITOS E110.VL_TOT_CREDITOS", Gravidade::Erro,
     "débitos e créditos do E110 iguais aos analíticos dos documentos do período"},
    {"e110_deb_esp", "E110", "DEB_ESP", "", Gravidade::Erro,
     "DEB_ESP: extemporâneos, débitos especiais dos documentos e E111 de código 05"},
    {"e116_soma", "E110 E116", "VL_OR", "E110.DEB_ESP", Gravidade::Erro,
     "os E116 somam VL_ICMS_RECOLHER + DEB_ESP"},
    {"e210_formula", "E210", "VL_SLD_DEV_ANT_ST VL_ICMS_RECOL_ST VL_SLD_CRED_ST_TRANSPORTAR",
     "E210.VL_SLD_DEV_ANT_ST E210.VL_ICMS_RECOL_ST E210.VL_SLD_CRED_ST_TRANSPORTAR",
     Gravidade::Erro, "saldos do E210 pelas fórmulas"},
    {"e210_e220", "E210", "VL_OUT_DEB_ST", "E210.VL_OUT_DEB_ST", Gravidade::Erro,
     "outros débitos do ST iguais aos E220 de código 10 e 11"},
    {"e210_documentos", "E210",
     "VL_DEVOL_ST VL_RESSARC_ST VL_OUT_CRED_ST VL_AJ_CREDITOS_ST VL_RETENCAO_ST VL_AJ_DEBITOS_ST "
     "VL_DEDUCOES_ST DEB_ESP_ST",
     "E210.VL_DEVOL_ST E210.VL_RESSARC_ST E210.VL_OUT_CRED_ST E210.VL_AJ_CREDITOS_ST "
     "E210.VL_RETENÇAO_ST E210.VL_AJ_DEBITOS_ST E210.VL_DEDUÇÕES_ST",
     Gravidade::Erro, "campos do E210 de cada UF iguais ao ICMS-ST e aos ajustes dos documentos"},
    {"e250_soma", "E210 E250", "VL_OR", "E210.DEB_ESP_ST E250.VL_OR", Gravidade::Erro,
     "os E250 somam VL_ICMS_RECOL_ST + DEB_ESP_ST"},
    {"ajuste_zero", "E220 E311", "VL_AJ_APUR", "E220.VL_AJ_APUR E311.VL_AJ_APUR", Gravidade::Erro,
     "valor do ajuste maior que zero"},
    {"e310_saldo_anterior", "E310", "VL_SLD_CRED_ANT_DIFAL VL_SLD_CRED_ANT_FCP",
     "E310.VL_SLD_CRED_ANT_FCP", Gravidade::Erro,
     "saldo credor anterior igual ao transportado pelo período anterior da UF no mesmo arquivo"},
    {"e310_formula", "E310",
     "VL_SLD_DEV_ANT_DIFAL VL_RECOL VL_SLD_CRED_TRANSPORTAR VL_SLD_DEV_ANT_FCP VL_RECOL_FCP "
     "VL_SLD_CRED_TRANSPORTAR_FCP",
     "E310.VL_SLD_DEV_ANT_DIFAL E310.VL_RECOL E310.VL_SLD_CRED_TRANSPORTAR "
     "E310.VL_SLD_DEV_ANT_FCP E310.VL_RECOL_FCP E310.VL_SLD_CRED_TRANSPORTAR_FCP "
     "E310.VL_RECOL_DIFAL E310.VL_SLD_CRED_TRANSPORTAR_DIFAL",
     Gravidade::Erro, "saldos do DIFAL e do FCP pelas fórmulas"},
    {"e310_e311", "E310",
     "VL_OUT_DEB_DIFAL VL_OUT_CRED_DIFAL VL_DEDUCOES_DIFAL VL_OUT_DEB_FCP VL_OUT_CRED_FCP "
     "VL_DEDUCOES_FCP",
     "E310.VL_OUT_DEB_DIFAL E310.VL_OUT_CRED_DIFAL E310.VL_DEDUÇÕES_DIFAL E310.VL_OUT_DEB_FCP "
     "E310.VL_OUT_CRED_FCP E310.VL_DEDUÇÕES_FCP",
     Gravidade::Erro, "outros débitos, créditos e deduções iguais aos E311 dos seus códigos"},
    {"e310_documentos", "E310",
     "VL_TOT_DEBITOS_DIFAL VL_TOT_CREDITOS_DIFAL DEB_ESP_DIFAL VL_TOT_DEB_FCP VL_TOT_CRED_FCP "
     "DEB_ESP_FCP",
     "E310.VL_TOT_DEBITOS_DIFAL E310.VL_TOT_CREDITOS_DIFAL E310.DEB_ESP_DIFAL "
     "E310.VL_TOT_DEB_FCP E310.VL_TOT_CRED_FCP E310.DEB_ESP_FCP",
     Gravidade::Erro, "DIFAL e FCP do E310 de cada UF iguais aos C101 dos documentos"},
    {"e316_soma", "E310 E316", "VL_OR", "E316.VL_OR", Gravidade::Erro,
     "os E316 somam o DIFAL e o FCP a recolher"},
    {"e510_repetido", "E510", "CFOP CST_IPI", "E510.REG", Gravidade::Erro,
     "CFOP e CST_IPI uma vez só por E500"},
    {"e520_formula", "E520", "VL_SC_IPI VL_SD_IPI", "E520.VL_SC_IPI E520.VL_SD_IPI",
     Gravidade::Erro, "saldos do IPI pelas fórmulas"},
    {"e520_e530", "E520", "VL_OD_IPI VL_OC_IPI", "E520.VL_OD_IPI E520.VL_OC_IPI",
     Gravidade::Erro, "outros débitos e créditos do IPI iguais aos E530"},
    {"e520_e510", "E520", "VL_DEB_IPI VL_CRED_IPI",
     "E520.VL_DEB_IPI E520.VL_CRED_IPI E510.VL_IPI", Gravidade::Erro,
     "débitos e créditos do IPI iguais aos E510"},
};

}  // namespace

// Pairs this file's project path with the table above.
ListaRegras RegrasBlocoE() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
