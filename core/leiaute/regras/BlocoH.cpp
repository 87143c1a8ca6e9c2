// Regras do guia do bloco H: inventário.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"

#include <fmt/format.h>

#include <chrono>

#include "util/Texto1252.h"

namespace leiaute::interno {

namespace {

// aaaammdd do dia anterior; 0 quando a data é 0.
int Vespera(int data) {
    // A zero date has no previous day, so 0 is passed through rather than being read as year 0.
    if (!data) return 0;
    using namespace std::chrono;
    // Splits aaaammdd into year, month and day, then steps back one day through sys_days so month
    // and year boundaries roll over: 20230101 becomes 2022-12-31.
    const year_month_day d{sys_days{year{data / 10000} / (data / 100 % 100) / (data % 100)} - days{1}};
    // Reassembles the fields into aaaammdd: 2022-12-31 gives 20221231.
    return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(d.day()));
}

}  // namespace

void Regras::RH005(int64_t i, const Campos& p) {
    RGrupo(i, p, "H005");
    const Especie& e = *e_.EspecieDe("H005");
    const int dt = DataNumero(Pega(p, e, "DT_INV"));
    const std::string_view mot = Pega(p, e, "MOT_INV");
    // Marks that the file has a stock inventory (MOT_INV 06) dated the day before the period
    // start. When dtIni_ is 0, Vespera returns 0, and a nonzero dt can never match it.
    if (mot == "06" && dt && dt == Vespera(dtIni_)) inventarioSt_ = true;
    if (dt && dtFin_ && dt > dtFin_)
        Problema("h005_data", i, "H005", "DT_INV", Pega(p, e, "DT_INV"),
                 util::W("data após o fim do período (0000)"));
    else if (dt && dtIni_ && mot == "01") {
        // Counts whole calendar months from the inventory date to the period start, ignoring days.
        // With dtIni_ 20230301 and dt 20221231, the result is (2023*12+3)-(2022*12+12) = 3, which
        // is reported. With dtIni_ 20230201, the result is 2, which passes.
        const int meses =
            (dtIni_ / 10000 * 12 + dtIni_ / 100 % 100) - (dt / 10000 * 12 + dt / 100 % 100);
        if (meses > 2)
            Problema("h005_data", i, "H005", "DT_INV", Pega(p, e, "DT_INV"),
                     util::W("inventário de fim de ano (MOT_INV 01) informado depois do segundo "
                             "mês seguinte"));
    }
}

void Regras::RH010(int64_t i, const Campos& p) {
    Grupo* g = h005_;
    // An H010 is counted only when the open H005 is the innermost group, so stray H010 records add
    // nothing to any total.
    if (!g || Topo("H005") != g) return;
    const Especie& e = *e_.EspecieDe("H010");
    // Accumulates item values in cents under "ITEM", which FecharH005 compares with VL_INV.
    g->somas["ITEM"] += Centavos(Pega(p, e, "VL_ITEM"));
    ++g->filhos["H010"];
    const std::string_view prop = Pega(p, e, "IND_PROP");
    if ((prop == "1" || prop == "2") && Pega(p, e, "COD_PART").empty())
        Problema("proprietario_sem_participante", i, "H010", "COD_PART", "",
                 Texto("IND_PROP {} exige o participante", prop));
    // Items not found in itens_ skip the unit check.
    if (const auto it = itens_.find(Pega(p, e, "COD_ITEM"));
        it != itens_.end() && Pega(p, e, "UNID") != it->second.unidInv)
        Problema("h010_unidade", i, "H010", "UNID", Pega(p, e, "UNID"),
                 Texto("difere da unidade de inventário \"{}\" do item", it->second.unidInv));
}

void Regras::FecharH005(Grupo& g) {
    // Clears the open-H005 pointer first, so H010 records after this close are not added to this
    // group.
    if (h005_ == &g) h005_ = nullptr;
    const int64_t inv = g.Valor("VL_INV");
    const std::string_view mot = g.Campo("MOT_INV");
    // A group flagged quebrado skips the total comparison.
    if (inv != g.somas["ITEM"] && !g.quebrado)
        Problema("h005_total", g.linha, "H005", "VL_INV", g.Campo("VL_INV"),
                 Texto("difere da soma dos H010 ({})", Dinheiro(g.somas["ITEM"])));
    if (inv == 0 && g.filhos["H010"])
        Problema("h010_sem_valor", g.linha, "H005", "VL_INV", g.Campo("VL_INV"),
                 util::W("inventário zerado com H010"));
    // H020 is accepted only for MOT_INV 02 to 05 with a nonzero VL_INV. The problem points at the
    // line kept in somas["H020_linha"].
    if (g.filhos["H020"] && (!Em(mot, {"02", "03", "04", "05"}) || inv == 0))
        Problema(
            "h0x0_motivo", g.somas["H020_linha"], "H020", "", "",
            Texto("H020 não cabe em inventário de MOT_INV {} e VL_INV {}", mot, g.Campo("VL_INV")));
    // H030 is accepted only in a stock inventory, MOT_INV 06.
    if (g.filhos["H030"] && mot != "06")
        Problema("h0x0_motivo", g.somas["H030_linha"], "H030", "", "",
                 Texto("H030 não cabe em inventário de MOT_INV {}", mot));
}

void Regras::ConferirInventarioSt() {
    // Reflects only the H005 records RH005 has already processed.
    if (inventarioSt_) return;
    // Registers are checked in this list's order, not file order. Only the first one found is
    // reported, at its first line, and then the method returns.
    for (const std::string_view reg :
         {"C180", "C181", "C185", "C186", "C330", "C380", "C430", "C480", "C815", "C870"})
        if (const auto it = primeiraLinha_.find(reg); it != primeiraLinha_.end()) {
            Problema("h005_inventario_st", it->second, reg, "", "",
                     Texto("com {} no arquivo, falta o H005 de MOT_INV 06 na véspera do período (0000)",
                           reg));
            return;
        }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Each entry ties a rule id passed to Problema to the registers and fields it covers, its severity
// and its description.
constexpr Regra kRegras[] = {
    {"h005_data", "H005", "DT_INV", "H005.DT_INV", Gravidade::Erro,
     "data do inventário até o fim do período; o de 31/12 até o segundo mês seguinte"},
    {"h005_inventario_st", "H005", "MOT_INV DT_INV", "H005.MOT_INV", Gravidade::Erro,
     "com C180, C181, C185, C186, C330, C380, C430, C480, C815 ou C870, um H005 de MOT_INV 06 na "
     "véspera do período"},
    {"h005_total", "H005", "VL_INV", "H005.VL_INV", Gravidade::Erro,
     "VL_INV igual à soma dos H010"},
    {"h010_sem_valor", "H005", "VL_INV", "", Gravidade::Erro, "inventário zerado sem H010"},
    {"h0x0_motivo", "H020 H030", "", "", Gravidade::Erro, "H020 e H030 pelo motivo do inventário"},
    {"h010_unidade", "H010", "UNID", "H010.UNID", Gravidade::Erro,
     "unidade do inventário do item (0200)"},
    {"proprietario_sem_participante", "H010 K200 K280", "COD_PART",
     "H010.IND_PROP K200.IND_EST K280.IND_EST", Gravidade::Erro,
     "posse ou propriedade de terceiros com o participante"},
};

}  // namespace

// Pairs the rule table with this source file's project path.
ListaRegras RegrasBlocoH() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
