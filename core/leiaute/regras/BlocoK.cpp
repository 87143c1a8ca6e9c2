// Regras do guia do bloco K: o período do K100, as datas das ordens, as quantidades e os itens
// de origem e destino dos movimentos.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"
#include "util/Texto1252.h"

namespace leiaute::interno {

void Regras::RK100(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("K100");
    std::tie(k100Ini_, k100Fin_) =
        ConferirPeriodo(i, "K100", Pega(p, e, "DT_INI"), Pega(p, e, "DT_FIN"));
    // Forgets the previous production or service order, so K215/K235 checks under a new K100 never
    // compare against an order from an earlier period.
    k230_ = {};
}

void Regras::RK2xx(int64_t i, const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    auto campo = [&](std::string_view n) { return Pega(p, e, n); };
    // Quantidades: nenhuma negativa; as do K220 maiores que zero.
    for (const std::string_view n :
         {"QTD", "QTD_ORI", "QTD_DES", "QTD_DEST", "QTD_ENC", "QTD_COR_POS", "QTD_COR_NEG"}) {
        // Empty values are skipped, so a field absent from this register raises nothing.
        const std::string_view q = campo(n);
        if (q.empty()) continue;
        // A negative value is recognized only by a leading minus sign. Once it is reported, the
        // K220 zero check is not applied to it.
        if (q[0] == '-')
            Problema("k_quantidade", i, reg, n, q, util::W("quantidade negativa"));
        else if (reg == "K220" && Zero(q))
            Problema("k_quantidade", i, reg, n, q, util::W("deve ser maior que zero"));
    }
    const uint32_t c = Cod(reg);
    // While either K100 bound is unknown (zero), every date counts as inside the period.
    auto noPeriodo = [&](int d) { return !k100Ini_ || !k100Fin_ || (d >= k100Ini_ && d <= k100Fin_); };
    if (c == Cod("K200")) {
        // The K200 stock date must equal the K100 end exactly; a missing date or K100 end skips
        // this.
        if (const int d = DataNumero(campo("DT_EST")); d && k100Fin_ && d != k100Fin_)
            Problema("k_datas", i, reg, "DT_EST", campo("DT_EST"),
                     util::W("a data do estoque deve ser o fim do período do K100"));
        if (Em(campo("IND_EST"), {"1", "2"}) && campo("COD_PART").empty())
            Problema("proprietario_sem_participante", i, reg, "COD_PART", "",
                     Texto("IND_EST {} exige o participante", campo("IND_EST")));
    } else if (c == Cod("K280")) {
        // K280 may carry a positive or a negative correction, never both.
        if (!campo("QTD_COR_POS").empty() && !campo("QTD_COR_NEG").empty())
            Problema("k_quantidade", i, reg, "QTD_COR_NEG", campo("QTD_COR_NEG"),
                     util::W("só uma das correções (positiva ou negativa) é informada"));
        // The corrected stock must date before the K100 start, so any date on or after it is
        // reported.
        if (const int d = DataNumero(campo("DT_EST")); d && k100Ini_ && d >= k100Ini_)
            Problema("k_datas", i, reg, "DT_EST", campo("DT_EST"),
                     util::W("a data do estoque corrigido deve ser anterior ao período do K100"));
        if (Em(campo("IND_EST"), {"1", "2"}) && campo("COD_PART").empty())
            Problema("proprietario_sem_participante", i, reg, "COD_PART", "",
                     Texto("IND_EST {} exige o participante", campo("IND_EST")));
    } else if (c == Cod("K220")) {
        if (const int d = DataNumero(campo("DT_MOV")); d && !noPeriodo(d))
            Problema("k_datas", i, reg, "DT_MOV", campo("DT_MOV"),
                     util::W("data fora do período do K100"));
        // Compares the raw codes, so the check is case- and space-sensitive.
        if (campo("COD_ITEM_ORI") == campo("COD_ITEM_DEST"))
            Problema("k_mesmo_item", i, reg, "COD_ITEM_DEST", campo("COD_ITEM_DEST"),
                     util::W("o item de destino deve ser diferente do de origem"));
    } else if (c == Cod("K210") || c == Cod("K230")) {
        const bool k210 = c == Cod("K210");
        // K210 uses the service-order field names (_OS) and K230 the production-order ones (_OP);
        // the checks below are shared.
        const std::string_view nIni = k210 ? "DT_INI_OS" : "DT_INI_OP",
                               nFin = k210 ? "DT_FIN_OS" : "DT_FIN_OP",
                               nDoc = k210 ? "COD_DOC_OS" : "COD_DOC_OP";
        const int ini = DataNumero(campo(nIni)), fin = DataNumero(campo(nFin));
        // The start date is required as soon as the document code or end date is filled. In the
        // other direction, a start date requires a document code.
        if (campo(nIni).empty() && (!campo(nDoc).empty() || !campo(nFin).empty()))
            Problema("k_ordem", i, reg, nIni, "",
                     Texto("obrigatório com {} ou {} informado", nDoc, nFin));
        if (!campo(nIni).empty() && campo(nDoc).empty())
            Problema("k_ordem", i, reg, nDoc, "", Texto("obrigatório com {} informado", nIni));
        if (ini && k100Fin_ && ini > k100Fin_)
            Problema("k_datas", i, reg, nIni, campo(nIni), util::W("data após o fim do período do K100"));
        // The end date must fall inside the K100 period and not before the start date. A missing
        // or unreadable start date skips the ordering part.
        if (fin && (!noPeriodo(fin) || (ini && fin < ini)))
            Problema("k_datas", i, reg, nFin, campo(nFin),
                     Texto("deve estar no período do K100 e não antes de {}", nIni));
        if (!k210) {
            const std::string_view q = campo("QTD_ENC");
            // Negative QTD_ENC was already reported by the loop above, so only non-negative values
            // get the order-situation checks.
            if (!q.empty() && q[0] != '-') {
                const bool concluidaNoPeriodo = ini && fin && noPeriodo(ini) && noPeriodo(fin);
                const bool semOrdem = campo(nIni).empty() && campo(nFin).empty() && campo(nDoc).empty();
                // An order started and ended inside K100, or a record with no order data at all,
                // must have produced something. Otherwise, an order ended before the file period
                // start (dtIni_, not the K100 start) must show zero.
                if ((concluidaNoPeriodo || semOrdem) && Zero(q))
                    Problema("k_quantidade", i, reg, "QTD_ENC", q,
                             util::W("deve ser maior que zero (ordem do período ou sem ordem)"));
                else if (fin && dtIni_ && fin < dtIni_ && !Zero(q))
                    Problema("k_quantidade", i, reg, "QTD_ENC", q,
                             util::W("deve ser zero numa ordem concluída antes do período"));
            }
        }
        // Records this order's dates and its main item (origin item for K210, product for K230)
        // for the K215/K235 children that follow, until the next K100 resets it.
        k230_ = {ini, fin, std::string(campo(k210 ? "COD_ITEM_ORI" : "COD_ITEM")), true};
    } else if (c == Cod("K215") || c == Cod("K235")) {
        const bool k235 = c == Cod("K235");
        const std::string_view item = campo(k235 ? "COD_ITEM" : "COD_ITEM_DEST");
        // A child's item must differ from its parent order's item: K215 destination versus the
        // K210 origin, and K235 input versus the K230 product.
        if (k230_.aberta && item == k230_.item)
            Problema("k_mesmo_item", i, reg, k235 ? "COD_ITEM" : "COD_ITEM_DEST", item,
                     k235 ? util::W("o insumo deve ser diferente do produto do K230")
                          : util::W("o item de destino deve ser diferente do de origem do K210"));
        if (!k235) return;
        // The substitute input gets only the first failing check. From 2022 it is rejected
        // outright. Otherwise it must be in the 0210 sheet of the K230 product, and, if registered
        // in itens_, its TIPO_ITEM must be 00 to 05 or 10.
        if (const std::string_view subst = campo("COD_INS_SUBST"); !subst.empty()) {
            const auto it = itens_.find(subst);
            if (Depois(2022))
                Problema("k235_substituido", i, reg, "COD_INS_SUBST", subst,
                         util::W("não se informa a partir de 2022"));
            else if (k230_.aberta && !fichas0210_.count({k230_.item, std::string(subst)}))
                Problema("k235_substituido", i, reg, "COD_INS_SUBST", subst,
                         Texto("não está no 0210 do produto \"{}\" (K230)", k230_.item));
            else if (it != itens_.end() &&
                     !Em(it->second.tipo, {"00", "01", "02", "03", "04", "05", "10"}))
                Problema("k235_substituido", i, reg, "COD_INS_SUBST", subst,
                         Texto("insumo de TIPO_ITEM {} (deve ser 00 a 05 ou 10)", it->second.tipo));
        }
        const int d = DataNumero(campo("DT_SAIDA"));
        // Without an output date, there is nothing more to check.
        if (!d) return;
        // The output date must be inside K100 first, and then inside the open order's window. A
        // zero order start skips the window check, and a zero order end leaves it open-ended.
        if (!noPeriodo(d))
            Problema("k_datas", i, reg, "DT_SAIDA", campo("DT_SAIDA"),
                     util::W("data fora do período do K100"));
        else if (k230_.aberta && k230_.ini && (d < k230_.ini || (k230_.fin && d > k230_.fin)))
            Problema("k_datas", i, reg, "DT_SAIDA", campo("DT_SAIDA"),
                     util::W("data fora do período da ordem de produção (K230)"));
    }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Rule catalog for block K, in the same shape as the block H table.
constexpr Regra kRegras[] = {
    {"k_quantidade", "K200 K210 K215 K220 K230 K235 K280", "QTD QTD_ORI QTD_DES QTD_DEST QTD_ENC",
     "K220.QTD_ORI K220.QTD_DEST K230.QTD_ENC K280.COD_ITEM/2 K280.COD_ITEM/3", Gravidade::Erro,
     "quantidades não negativas; K220 maiores que zero; K230 pela situação da ordem"},
    {"k_ordem", "K210 K230", "DT_INI_OS COD_DOC_OS DT_INI_OP COD_DOC_OP",
     "K210.COD_DOC_OS K230.COD_DOC_OP", Gravidade::Erro,
     "data de início e código da ordem informados juntos"},
    {"k_datas", "K200 K210 K220 K230 K235 K280", "DT_EST DT_INI_OS DT_FIN_OS DT_MOV DT_INI_OP DT_FIN_OP DT_SAIDA",
     "K200.DT_EST K210.DT_INI_OS K210.DT_FIN_OS K220.DT_MOV K230.DT_INI_OP K230.DT_FIN_OP "
     "K235.DT_SAÍDA K280.DT_EST",
     Gravidade::Erro, "datas no período do K100 e da ordem"},
    {"k235_substituido", "K235", "COD_INS_SUBST", "K235.COD_INS_SUBST", Gravidade::Erro,
     "insumo substituído do 0210 do produto, de tipo 00 a 05 ou 10; não se informa a partir de 2022"},
    {"k_mesmo_item", "K215 K220 K235", "COD_ITEM_DEST COD_ITEM", "K215.COD_ITEM_DES",
     Gravidade::Erro, "item de destino ou insumo diferente do item de origem ou produto"},
};

}  // namespace

// Pairs the block K rule table with this source file's project path.
ListaRegras RegrasBlocoK() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
