// Regras do guia do bloco 1: a sub-apuração do ICMS (1900 a 1926) contra os seus ajustes e os
// ajustes dos documentos.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"
#include "util/Texto1252.h"

namespace leiaute::interno {

// Starts a new sub-apuração. The indicator is empty when the field is missing. The 1910 period is
// cleared so a 1920 before the next 1910 gets no period and skips the document sums.
void Regras::R1900(const Campos& p) {
    sub1900_ = std::string(p.size() > 1 ? p[1] : "");
    e1910_.reset();
}

void Regras::R1910(int64_t, const Campos& p) {
    const Especie& e = *e_.EspecieDe("1910");
    // periodosUf_ counts 1910s per indicator. primeiro is true only for the first one, which alone
    // adds subExt_ in SomaSub.
    const bool primeiro = ++periodosUf_["1910" + sub1900_] == 1;
    e1910_ = Periodo{sub1900_, DataNumero(Pega(p, e, "DT_INI")), DataNumero(Pega(p, e, "DT_FIN")), primeiro};
}

void Regras::Fechar1920(Grupo& g) {
    const int64_t i = g.linha;
    auto v = [&](std::string_view n) { return g.Valor(n); };
    // expr is debits minus credits minus the previous balance, in centésimos. Example: debits
    // 100000 and credits 300000 give expr = -200000. VL_SLD_APURADO_OA is then expected to be 0
    // and VL_SLD_CREDOR_TRANSP_OA 200000.
    const int64_t expr = v("VL_TOT_TRANSF_DEBITOS_OA") + v("VL_TOT_AJ_DEBITOS_OA") +
                         v("VL_ESTORNOS_CRED_OA") - v("VL_TOT_TRANSF_CREDITOS_OA") -
                         v("VL_TOT_AJ_CREDITOS_OA") - v("VL_ESTORNOS_DEB_OA") - v("VL_SLD_CREDOR_ANT_OA");
    const std::pair<std::string_view, int64_t> formulas[] = {
        {"VL_SLD_APURADO_OA", std::max<int64_t>(expr, 0)},
        {"VL_SLD_CREDOR_TRANSP_OA", std::max<int64_t>(-expr, 0)},
        {"VL_ICMS_RECOLHER_OA", std::max<int64_t>(v("VL_SLD_APURADO_OA") - v("VL_TOT_DED"), 0)}};
    for (const auto& [n, w] : formulas)
        if (v(n) != w)
            Problema("1920_formula", i, "1920", n, g.Campo(n), Texto("o cálculo dá {}", Dinheiro(w)));
    // A broken group has unreliable child sums, so only the formulas are checked.
    if (g.quebrado) return;
    // The somas keys are the third and fourth characters of the 1921 adjustment codes, as filled
    // by RFilhoApuracao.
    const std::pair<std::string_view, const char*> ajustes[] = {{"VL_TOT_AJ_DEBITOS_OA", "00"},
                                                                {"VL_ESTORNOS_CRED_OA", "01"},
                                                                {"VL_TOT_AJ_CREDITOS_OA", "02"},
                                                                {"VL_ESTORNOS_DEB_OA", "03"}};
    for (const auto& [n, c] : ajustes)
        if (v(n) != g.somas[c])
            Problema("1920_ajustes", i, "1920", n, g.Campo(n),
                     Texto("os 1921 de código {} somam {}", c, Dinheiro(g.somas[c])));
    // "OR" accumulates the values of the 1926 lines.
    if (const int64_t w = v("VL_ICMS_RECOLHER_OA") + v("DEB_ESP_OA"); g.somas["OR"] != w)
        Problema("1926_soma", i, "1920", "VL_ICMS_RECOLHER_OA", g.Campo("VL_ICMS_RECOLHER_OA"),
                 Texto("os 1926 somam {}, e VL_ICMS_RECOLHER_OA + DEB_ESP_OA dá {}",
                       Dinheiro(g.somas["OR"]), Dinheiro(w)));
    // Ajustes dos documentos com o indicador da sub-apuração no 4º caractere: 2 débitos
    // transferidos, 5 créditos transferidos, 6 deduções (com os 1921 de código 04).
    if (semData_ || quebradas_ || g.uf.empty()) return;
    const std::tuple<std::string_view, char, int64_t> conferidos[] = {
        {"VL_TOT_TRANSF_DEBITOS_OA", '2', 0}, {"VL_TOT_TRANSF_CREDITOS_OA", '5', 0},
        {"VL_TOT_DED", '6', g.somas["04"]}};
    // VL_TOT_DED also adds the 1921 code-04 sum on top of the document deductions. A group without
    // a period yields nullopt and is skipped.
    for (const auto& [n, terceiro, extra] : conferidos) {
        const std::optional<int64_t> docs = SomaSub(g.uf, terceiro, g);
        if (!docs) continue;
        if (const int64_t w = *docs + extra; v(n) != w)
            Problema("1920_documentos", i, "1920", n, g.Campo(n),
                     Texto("os ajustes dos documentos da sub-apuração {}{} dão {}", g.uf,
                           extra ? util::W(" e os 1921 de código 04") : std::string(), Dinheiro(w)));
    }
}

// sub_ maps (indicator, kind) to per-date totals. Dates within [first, second] are summed
// inclusively, so period 20240301–20240331 includes the 20240331 entry and excludes 20240401.
// subExt_ is added only for the first 1910 of that indicator.
std::optional<int64_t> Regras::SomaSub(const std::string& ind, char terceiro, const Grupo& g) {
    if (!g.temPeriodo) return std::nullopt;
    int64_t s = 0;
    if (const auto it = sub_.find({ind, terceiro}); it != sub_.end())
        for (auto d = it->second.lower_bound(g.periodo.first); d != it->second.end() && d->first <= g.periodo.second; ++d)
            s += d->second;
    if (g.primeiro)
        if (const auto it = subExt_.find({ind, terceiro}); it != subExt_.end()) s += it->second;
    return s;
}

void Regras::R1400(int64_t i, const Campos& p) {
    // No município da UF do informante, o item é da Tabela 5.9.1 da UF ou do 0200; sem a tabela
    // aqui, o código fora do 0200 é só uma advertência. Nos de outra UF (0015), vale a Tabela
    // 5.9.2 dessa UF, que também não está aqui.
    const Especie& e = *e_.EspecieDe("1400");
    const std::string_view item = Pega(p, e, "COD_ITEM_IPM");
    // Only municipalities in the informant's own UF are checked. An empty item or an unknown
    // informant UF stops the check.
    if (item.empty() || uf_.empty() || UfDoCodigo(Pega(p, e, "MUN")) != uf_) return;
    const auto m = e_.mestres.find("0200");
    // A code outside the 0200 masters is a warning (Advertencia in the table below), not an error.
    if (m == e_.mestres.end() || !m->second.count(item))
        Problema("1400_item", i, "1400", "COD_ITEM_IPM", item,
                 Texto("código fora do 0200: confira se está na Tabela 5.9.1 de {} (itens do índice "
                       "de participação dos municípios)",
                       uf_));
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

constexpr Regra kRegras[] = {
    {"1400_item", "1400", "COD_ITEM_IPM", "1400.COD_ITEM_IPM", Gravidade::Advertencia,
     "item do índice de participação do município da UF no 0200 ou na Tabela 5.9.1 da UF"},
    {"1920_formula", "1920", "VL_SLD_APURADO_OA VL_SLD_CREDOR_TRANSP_OA VL_ICMS_RECOLHER_OA",
     "1920.VL_SLD_APURADO_OA 1920.VL_SLD_CREDOR_TRANSP_OA 1920.VL_ICMS_RECOLHER_OA", Gravidade::Erro,
     "saldos da sub-apuração pelas fórmulas"},
    {"1920_ajustes", "1920", "VL_TOT_AJ_DEBITOS_OA VL_ESTORNOS_CRED_OA VL_TOT_AJ_CREDITOS_OA VL_ESTORNOS_DEB_OA",
     "1920.VL_TOT_AJ_DEBITOS_OA 1920.VL_ESTORNOS_CRED_OA 1920.VL_TOT_AJ_CREDITOS_OA 1920.VL_ESTORNOS_DEB_OA",
     Gravidade::Erro, "ajustes da sub-apuração iguais aos 1921 dos seus códigos"},
    {"1926_soma", "1920 1926", "VL_OR", "1920.DEB_ESP_OA", Gravidade::Erro,
     "os 1926 somam VL_ICMS_RECOLHER_OA + DEB_ESP_OA"},
    {"1920_documentos", "1920", "VL_TOT_TRANSF_DEBITOS_OA VL_TOT_TRANSF_CREDITOS_OA VL_TOT_DED",
     "1920.VL_TOT_TRANSF_DEBITOS_OA 1920.VL_TOT_TRANSF_CREDITOS_OA 1920.VL_TOT_DED", Gravidade::Erro,
     "transferências e deduções da sub-apuração iguais aos ajustes dos documentos"},
};

}  // namespace

ListaRegras RegrasBloco1() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
