// Regras do guia do bloco 0: abertura, participantes, itens e conversões.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"

#include <fmt/format.h>

#include "util/Texto1252.h"

namespace leiaute::interno {

// Stores the period, CNPJ, UF and IND_ATIV in members that later rules read: Fim's IND_ATIV
// checks, R0200's NCM rule, R1400's UF filter and the period checks of the apurações.
void Regras::R0000(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0000");
    // DataNumero turns ddmmaaaa into aaaammdd, so "01032024" becomes 20240301. A malformed date
    // gives 0.
    dtIni_ = DataNumero(Pega(p, e, "DT_INI"));
    dtFin_ = DataNumero(Pega(p, e, "DT_FIN"));
    cnpj_ = Pega(p, e, "CNPJ");
    const std::string_view cpf = Pega(p, e, "CPF");
    uf_ = Pega(p, e, "UF");
    indAtiv_ = Pega(p, e, "IND_ATIV");
    if (!UfValida(uf_)) Problema("uf_0000", i, "0000", "UF", uf_, util::W("não é a sigla de uma UF"));
    // A zero from VersaoDoPeriodo skips the check. Otherwise COD_VER must equal the version padded
    // to three digits, so version 17 expects "017".
    if (const int versao = Leiaute::VersaoDoPeriodo(dtFin_);
        versao && p[1] != fmt::format("{:03d}", versao))
        Problema("cod_ver", i, "0000", "COD_VER", p[1],
                 Texto("o leiaute de um período que termina em {} é o {:03d}",
                       Pega(p, e, "DT_FIN"), versao));
    // Reports both the case where both fields are empty and the case where both are filled.
    if (cnpj_.empty() == cpf.empty())
        Problema("cnpj_ou_cpf", i, "0000", "CNPJ", cnpj_,
                 util::W("informe um, e só um, entre CNPJ e CPF"));
    // Dividing aaaammdd by 100 leaves aaaamm. For example, 20240301 to 20240331 passes, while
    // 20240315 to 20240410 fails on 202403 against 202404. An end before the start gets the same
    // message. The check is skipped if either date is invalid.
    if (dtIni_ && dtFin_ && (dtIni_ / 100 != dtFin_ / 100 || dtFin_ < dtIni_))
        Problema("periodo_0000", i, "0000", "DT_FIN", Pega(p, e, "DT_FIN"),
                 util::W("DT_INI e DT_FIN devem estar no mesmo mês"));
    // An informant identified by CPF must declare IND_ATIV "1"; any other value, including empty,
    // is reported.
    if (!cpf.empty() && indAtiv_ != "1")
        Problema("ind_ativ", i, "0000", "IND_ATIV", indAtiv_,
                 util::W("com CPF, IND_ATIV deve ser 1"));
}

void Regras::R0150(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0150");
    const std::string_view pais = Pega(p, e, "COD_PAIS"), cnpj = Pega(p, e, "CNPJ"),
                           cpf = Pega(p, e, "CPF");
    // Brazil is accepted with or without the leading zero. Foreign participants are not held to
    // the CNPJ/CPF rule.
    if ((pais == "1058" || pais == "01058") && cnpj.empty() == cpf.empty())
        Problema("cnpj_ou_cpf", i, "0150", "CNPJ", p[1],
                 util::W("participante do Brasil precisa de um, e só um, entre CNPJ e CPF"));
    // The participant's UF, derived from COD_MUN, is kept under the participant code. A repeated
    // code overwrites the earlier UF.
    ufParticipante_[std::string(p[1])] = std::string(UfDoCodigo(Pega(p, e, "COD_MUN")));
}

void Regras::R0175(int64_t i, const Campos& p) {
    // O conteúdo anterior do CNPJ (campo 05 do 0150), do CPF (06) e do município (08).
    const Especie& e = *e_.EspecieDe("0175");
    const std::string_view nr = Pega(p, e, "NR_CAMPO"), ant = Pega(p, e, "CONT_ANT");
    // An empty previous value is not checked at all.
    if (ant.empty()) return;
    // NR_CAMPO chooses the check: "05" CNPJ digits, "06" CPF digits, "08" municipality table.
    // "9999999" is exempt from the table, and other field numbers are not checked.
    if (nr == "05" && !CnpjValido(ant))
        Problema("cnpj", i, "0175", "CONT_ANT", ant, util::W("CNPJ anterior inválido (dígitos verificadores)"));
    else if (nr == "06" && !CpfValido(ant))
        Problema("cpf", i, "0175", "CONT_ANT", ant, util::W("CPF anterior inválido (dígitos verificadores)"));
    else if (nr == "08" && ant != "9999999" && !MunicipioNaTabela(ant))
        Problema("tabela_municipio", i, "0175", "CONT_ANT", ant,
                 util::W("município anterior que não está na tabela do IBGE"));
}

void Regras::R0200(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0200");
    // O industrial informa o NCM de todo item que não é serviço, ativo ou material de consumo.
    if (indAtiv_ == "0" && Pega(p, e, "COD_NCM").empty() &&
        !Em(Pega(p, e, "TIPO_ITEM"), {"07", "08", "09", "10", "99", ""}))
        Problema("0200_ncm", i, "0200", "COD_NCM", "",
                 Texto("industrial (IND_ATIV 0) sem o NCM do item de TIPO_ITEM {}",
                       Pega(p, e, "TIPO_ITEM")));
    // The item becomes the parent of the following 0205, 0210 and 0220. Clearing the component and
    // alteration lists confines the duplicate and overlap checks to one item. The itens_ entry is
    // replaced, which drops conversions recorded for an earlier 0200 with the same code.
    item0200_ = p[1];
    componentes0210_.clear();
    alteracoes0205_.clear();
    itens_[item0200_] =
        Item{std::string(Pega(p, e, "UNID_INV")), std::string(Pega(p, e, "TIPO_ITEM")), {}};
}

void Regras::R0210(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0210");
    const std::string_view comp = Pega(p, e, "COD_ITEM_COMP");
    // A component equal to its item is reported and not recorded. Only the first occurrence of a
    // component goes into fichas0210_; later ones are reported as repeats.
    if (comp == item0200_)
        Problema("0210_componente", i, "0210", "COD_ITEM_COMP", comp,
                 util::W("o componente não pode ser o próprio item do 0200"));
    else if (componentes0210_.insert(std::string(comp)).second)
        fichas0210_.emplace(item0200_, comp);
    else
        Problema("0210_repetido", i, "0210", "COD_ITEM_COMP", comp,
                 Texto("componente repetido no item \"{}\"", item0200_));
    // The quantity check runs in every case, including when the component was already reported.
    if (!Positivo(Pega(p, e, "QTD_COMP")))
        Problema("0210_quantidade", i, "0210", "QTD_COMP", Pega(p, e, "QTD_COMP"),
                 util::W("a quantidade do componente deve ser maior que zero"));
}

void Regras::R0205(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0205");
    // Reports when both the description and the code are filled and when both are empty.
    if (Pega(p, e, "DESCR_ANT_ITEM").empty() == Pega(p, e, "COD_ANT_ITEM").empty())
        Problema("0205_campo", i, "0205", "DESCR_ANT_ITEM", Pega(p, e, "DESCR_ANT_ITEM"),
                 util::W("informe a descrição ou o código anterior, um só por 0205"));
    const int ini = DataNumero(Pega(p, e, "DT_INI")), fim = DataNumero(Pega(p, e, "DT_FIM"));
    // An invalid DT_INI or DT_FIM skips the overlap check, and the alteration is not recorded.
    if (!ini || !fim) return;
    // Cada campo alterado tem os seus períodos, que não se sobrepõem.
    for (const std::string_view n : {"DESCR_ANT_ITEM", "COD_ANT_ITEM"}) {
        if (Pega(p, e, n).empty()) continue;
        // The first letter ('D' or 'C') tells the two fields apart in alteracoes0205_, so a
        // description period never conflicts with a code period.
        const char campo = n[0];
        // The intervals are closed. 20240101–20240131 and 20240131–20240215 overlap on the 31st.
        for (const auto& [c, a, b] : alteracoes0205_)
            if (c == campo && ini <= b && a <= fim) {
                Problema("0205_sobreposicao", i, "0205", "DT_INI", Pega(p, e, "DT_INI"),
                         Texto("período de {} sobreposto a outro 0205 do item \"{}\"", n, item0200_));
                // Only the first overlap is reported, and the period is still recorded afterward.
                break;
            }
        alteracoes0205_.emplace_back(campo, ini, fim);
    }
}

void Regras::R0220(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("0220");
    const std::string_view fator = Pega(p, e, "FAT_CONV");
    if (!Positivo(fator))
        Problema("fator_conversao", i, "0220", "FAT_CONV", fator,
                 util::W("deve ser maior que zero"));
    // Without a known current item (a 0220 before any 0200), the duplicate-unit and usage steps
    // are skipped.
    const auto it = itens_.find(item0200_);
    if (it == itens_.end()) return;
    const std::string u(Pega(p, e, "UNID_CONV"));
    if (!it->second.conversoes.insert(u).second)
        Problema("unidade_conversao_repetida", i, "0220", "UNID_CONV", u,
                 Texto("unidade repetida para o item \"{}\"", item0200_));
    // A conversion marks the item's 0200 as used, so Fim does not report it. operator[] creates
    // the "0200" map if it is absent.
    auto& m = e_.mestres["0200"];
    if (const auto itm = m.find(item0200_); itm != m.end()) itm->second.usado = true;
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Ids used by the R0000–R0220 methods above, plus "cnpj" and "cpf", which R0175 also emits.
constexpr Regra kRegras[] = {
    {"cod_ver", "0000", "COD_VER", "0000.COD_VER", Gravidade::Erro,
     "a versão do leiaute é a do período (DT_FIN)"},
    {"periodo_0000", "0000", "DT_FIN", "0000.DT_FIN", Gravidade::Erro,
     "DT_INI e DT_FIN no mesmo mês"},
    {"uf_0000", "0000", "UF", "0000.UF", Gravidade::Erro, "sigla da UF do informante"},
    {"0200_ncm", "0200", "COD_NCM", "0200.COD_NCM", Gravidade::Erro,
     "NCM do item no arquivo do industrial (fora serviço, ativo, consumo e outros)"},
    {"cnpj_ou_cpf", "0000 0150", "CNPJ CPF", "", Gravidade::Erro,
     "um, e só um, entre CNPJ e CPF (participante do Brasil)"},
    {"ind_ativ", "0000", "IND_ATIV", "", Gravidade::Erro,
     "CPF só com IND_ATIV 1; industrial com E500 e 0002; E500 só de industrial"},
    {"cnpj", "*", "CNPJ", "0000.CNPJ 0100.CNPJ 0150.CNPJ 0175.CONT_ANT", Gravidade::Erro,
     "dígitos verificadores do CNPJ"},
    {"cpf", "*", "CPF", "0000.CPF 0100.CPF 0150.CPF 0175.CONT_ANT", Gravidade::Erro,
     "dígitos verificadores do CPF"},
    {"0205_campo", "0205", "DESCR_ANT_ITEM COD_ANT_ITEM", "", Gravidade::Erro,
     "descrição ou código anterior, um e só um por 0205 (campos excludentes)"},
    {"0205_sobreposicao", "0205", "DT_INI DT_FIM", "0205.REG", Gravidade::Erro,
     "períodos do mesmo campo alterado (descrição ou código anterior) sem sobreposição"},
    {"fator_conversao", "0220", "FAT_CONV", "0220.FAT_CONV", Gravidade::Erro,
     "fator de conversão maior que zero"},
    {"unidade_conversao_repetida", "0220", "UNID_CONV", "0220.REG", Gravidade::Erro,
     "uma unidade de conversão uma vez só por item"},
    {"0210_componente", "0210", "COD_ITEM_COMP", "", Gravidade::Erro,
     "o componente da ficha técnica não é o próprio item"},
    {"0210_repetido", "0210", "COD_ITEM_COMP", "0210.REG", Gravidade::Erro,
     "um componente uma vez só por item"},
    {"0210_quantidade", "0210", "QTD_COMP", "", Gravidade::Erro,
     "quantidade do componente maior que zero"},
};

}  // namespace

ListaRegras RegrasBloco0() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
