// Regras do guia dos documentos dos blocos C e D (C100, C500, D100, D500 e os seus filhos)
// e as somas que eles levam à apuração.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"

#include <fmt/format.h>

#include "util/Texto1252.h"

namespace leiaute::interno {

// Opens a C100, C500 or D100. It copies the line into a new Documento, records its date and
// situation in origens_ for the apportionment, and runs the line checks. Then it makes the
// document current through doc_ so that child lines add to it until FecharDocumento runs.
void Regras::RDocumento(int64_t i, const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    auto d = std::make_unique<Documento>();
    d->reg = reg;
    d->linha = i;
    d->especie = &e;
    // The fields are copied because p describes only the current line, while FecharDocumento later
    // reads them through Campo.
    d->p.assign(p.begin(), p.end());
    d->rotulo = e_.documento;
    d->sit = Pega(p, e, "COD_SIT");
    d->oper = Pega(p, e, "IND_OPER");
    d->emit = Pega(p, e, "IND_EMIT");
    d->mod = Pega(p, e, "COD_MOD");
    const std::string& sit = d->sit;
    int data = 0;
    // Takes the first filled date among DT_A_P (for D100) or DT_E_S, then DT_DOC. A document with
    // neither keeps 0, and the apportionment skips undated amounts.
    for (const std::string_view nome : {reg == "D100" ? "DT_A_P" : "DT_E_S", "DT_DOC"})
        if (!Pega(p, e, nome).empty()) {
            data = DataNumero(Pega(p, e, nome));
            break;
        }
    // Keyed by registro code, so each new document replaces the previous one of the same kind.
    // Datado later reads this entry for that document's children.
    origens_[std::string(reg)] = std::make_pair(data, sit);
    d->data = data;
    // The UF comes from the participant. Only a C500 whose participant is not found falls back to
    // the UF of COD_MUN_DEST.
    if (const auto it = ufParticipante_.find(Pega(p, e, "COD_PART")); it != ufParticipante_.end())
        d->uf = it->second;
    else if (reg == "C500")
        d->uf = UfDoCodigo(Pega(p, e, "COD_MUN_DEST"));
    // The checks specific to each registro run first. They only read d, which is still owned here.
    if (reg == "C100") ChaveUnica(i, p, e, *d);
    if (reg == "C500") RC500(i, p, e, *d);
    if (reg == "D100") RD100(i, p, e, *d);
    if (reg == "C500") {
        if (d->mod == "66" && !Pega(p, e, "SUB").empty())
            Problema("c500_modelo", i, reg, "SUB", Pega(p, e, "SUB"),
                     util::W("NF3e (modelo 66) sem subsérie"));
        if (d->mod == "66" && d->oper == "1" && !Pega(p, e, "COD_PART").empty() &&
            Pega(p, e, "IND_DEST") != "1")
            Problema("c500_modelo", i, reg, "COD_PART", Pega(p, e, "COD_PART"),
                     util::W("NF3e de saída só com participante quando IND_DEST é 1"));
        // Ligação e grupo de tensão: obrigatórios na saída do modelo 06, ausentes no modelo 66.
        for (const std::string_view n : {"TP_LIGACAO", "COD_GRUPO_TENSAO"}) {
            const std::string_view v = Pega(p, e, n);
            if (d->mod == "06" && d->oper == "1" && v.empty())
                Problema("c500_modelo", i, reg, n, v, util::W("obrigatório na saída do modelo 06"));
            else if (d->mod == "66" && !v.empty())
                Problema("c500_modelo", i, reg, n, v, util::W("não se informa na NF3e (modelo 66)"));
        }
    }
    const std::string_view num = Pega(p, e, "NUM_DOC");
    // Reports a number made only of zeros, such as "000". An empty number passes.
    if (!num.empty() && num.find_first_not_of('0') == std::string_view::npos)
        Problema("num_doc_zero", i, reg, "NUM_DOC", num,
                 util::W("o número do documento deve ser maior que zero"));
    // C500 is excluded. For the others, a document issued by a third party (IND_EMIT 1) must be an
    // entry (IND_OPER 0).
    if (reg != "C500" && d->emit == "1" && d->oper != "0")
        Problema("emitente_operacao", i, reg, "IND_OPER", d->oper,
                 util::W("documento de terceiros (IND_EMIT 1) deve ser de entrada (IND_OPER 0)"));
    const bool c500 = reg == "C500";
    // C500 accepts fewer situations and never 04 or 05, so the inner branch is reached only for
    // C100 and D100.
    if (c500 ? !Em(sit, {"00", "01", "02", "03", "06", "07", "08"})
             : !Em(sit, {"00", "01", "02", "03", "04", "05", "06", "07", "08"}))
        Problema("cod_sit", i, reg, "COD_SIT", sit, util::W("situação do documento inválida"));
    else if (sit == "04" || sit == "05") {
        // Situations 04 and 05 need an electronic model: 55 or 65 for C100, and 57, 63 or 67 for
        // D100. When Depois(2023) holds they are reported even then.
        const bool eletronico =
            reg == "C100" ? Em(d->mod, {"55", "65"}) : Em(d->mod, {"57", "63", "67"});
        if (!eletronico)
            Problema("cod_sit", i, reg, "COD_SIT", sit,
                     util::W("situação só para documentos eletrônicos"));
        else if (Depois(2023))
            Problema("cod_sit", i, reg, "COD_SIT", sit, util::W("situação extinta em 2023"));
    }
    // The date checks are skipped when Reduzido holds for the situation.
    if (!Reduzido(sit)) {
        const int dd = DataNumero(Pega(p, e, "DT_DOC"));
        const char* nomeEs = reg == "D100" ? "DT_A_P" : "DT_E_S";
        const int es = DataNumero(Pega(p, e, nomeEs));
        if (dtFin_ && dd && dd > dtFin_)
            Problema("datas_documento", i, reg, "DT_DOC", Pega(p, e, "DT_DOC"),
                     util::W("data após o fim do período (0000)"));
        // A D100 outgoing document may have its DT_A_P after the end of the period.
        if (dtFin_ && es && es > dtFin_ && !(reg == "D100" && d->oper == "1"))
            Problema("datas_documento", i, reg, nomeEs, Pega(p, e, nomeEs),
                     util::W("data após o fim do período (0000)"));
        // A DT_E_S or DT_A_P earlier than DT_DOC is reported, except on a C100 with situation 08.
        if (dd && es && es < dd && !(reg == "C100" && sit == "08"))
            Problema("datas_documento", i, reg, nomeEs, Pega(p, e, nomeEs),
                     util::W("data anterior a DT_DOC"));
        if (reg == "C100" && d->oper == "0" && (sit == "00" || sit == "01") &&
            Pega(p, e, "DT_E_S").empty())
            Problema("datas_documento", i, reg, "DT_E_S", "",
                     util::W("entrada sem data de entrada"));
    }
    // Acts only for the listed models. A missing key is reported unless the situation is 05 or
    // exige is false. A key that is present is checked by ChaveConfere against model, series,
    // number and emitter.
    auto chaveObrigatoria = [&](std::string_view nome,
                                std::initializer_list<std::string_view> modelos, bool exige) {
        if (!Em(d->mod, modelos)) return;
        const std::string_view chave = Pega(p, e, nome);
        if (chave.empty()) {
            if (sit != "05" && exige)
                Problema("chave_documento", i, reg, nome, "",
                         Texto("modelo {} exige a chave de acesso", d->mod));
        } else {
            ChaveConfere(i, reg, chave, d->mod, Pega(p, e, "SER"), num, d->emit, nome, d->rotulo);
        }
    };
    if (reg == "C100") {
        chaveObrigatoria("CHV_NFE", {"55", "65"}, true);
        if (d->mod == "65" && !Pega(p, e, "COD_PART").empty())
            Problema("nfce_participante", i, reg, "COD_PART", Pega(p, e, "COD_PART"),
                     util::W("NFC-e (modelo 65) não informa participante"));
    } else if (reg == "D100") {
        chaveObrigatoria("CHV_CTE", {"57", "63", "67"}, true);
    } else if (e.Pos("CHV_DOCE") < p.size()) {
        chaveObrigatoria("CHV_DOCE", {"66"}, Depois(2020));
    }
    // doc_ does not own the document. Ownership moves to abertos_, and FecharDocumento clears doc_
    // when that document closes.
    doc_ = d.get();
    abertos_.push_back({2, std::move(d), nullptr});
}

// Runs when a document closes and compares the totals its children added up with the document's
// own fields. D500 only gets the analytic-against-items comparison. Documents for which Reduzido
// holds only get the no-children check. Documents marked quebrado get only that no-children check.
void Regras::FecharDocumento(Documento& d) {
    if (doc_ == &d) doc_ = nullptr;
    const std::string& reg = d.reg;
    const int64_t i = d.linha;
    if (reg == "D500") {
        if (!d.quebrado && d.itensVistos) AnaliticosItens(d, "analitico_itens", "D590", "D510", 2, false);
        return;
    }
    // The name of the analytic child, used in the messages.
    const std::string an = reg == "C100" ? "C190" : reg == "D100" ? "D190" : "C590";
    if (Reduzido(d.sit)) {
        if (d.filhos)
            Problema("cancelado_com_filhos", d.linhaPrimeiroFilho, d.primeiroFilho, "", "",
                     Texto("{} sob {} da linha {} com COD_SIT {} (documento sem filhos)",
                           d.primeiroFilho, reg, i, d.sit),
                     d.rotulo);
        return;
    }
    if (d.quebrado) return;  // uma linha do documento não pôde ser lida: as somas não valem
    if (d.analiticosVistos == 0)
        Problema("filho_ausente", i, reg, "", "", Texto("documento sem {}", an), d.rotulo);
    // A C100 in situation 00 or 01 also needs C170 lines, unless it is an NF-e or NFC-e (model 55
    // or 65) issued by the informant.
    if (reg == "C100" && d.itensVistos == 0 && (d.sit == "00" || d.sit == "01") &&
        !(d.emit == "0" && Em(d.mod, {"55", "65"})))
        Problema("filho_ausente", i, reg, "", "", util::W("documento sem C170"), d.rotulo);
    // The five columns line up with d.an[0..4] as RAnalitico fills it: ICMS base, ICMS, ST base,
    // ST and IPI. An empty name skips that column, so D100 compares only the first two and C500
    // only ICMS and ICMS ST.
    static constexpr std::string_view kC100[] = {"VL_BC_ICMS", "VL_ICMS", "VL_BC_ICMS_ST",
                                                 "VL_ICMS_ST", "VL_IPI"};
    static constexpr std::string_view kD100[] = {"VL_BC_ICMS", "VL_ICMS", "", "", ""};
    static constexpr std::string_view kC500[] = {"", "VL_ICMS", "", "VL_ICMS_ST", ""};
    const std::string_view* nomes = reg == "C100" ? kC100 : reg == "D100" ? kD100 : kC500;
    const std::string tipo = reg == "C100"   ? "totais_c100"
                             : reg == "D100" ? "totais_d100"
                                             : "totais_c500";
    if (d.linhasAn)
        for (size_t k = 0; k < 5; ++k) {
            const std::string_view nome = nomes[k];
            // A column is not compared when the document leaves that field empty.
            if (nome.empty() || d.Campo(nome).empty()) continue;
            // Both sides are whole centavos, so the comparison is exact.
            if (Centavos(d.Campo(nome)) != d.an[k])
                Problema(tipo, i, reg, nome, d.Campo(nome),
                         Texto("difere da soma dos {} ({})", an, Dinheiro(d.an[k])), d.rotulo);
        }
    // For C500 with C510 items, all four columns of each C590 group are compared with its C510
    // sums, but C510 groups that have no C590 are not reported.
    if (reg == "C500" && d.itensVistos)
        AnaliticosItens(d, "analitico_itens", "C590", "C510", 4, false);
    // CT-e simplificado de saída: o serviço é a soma dos fretes das entregas (D130).
    if (reg == "D100" && d.mod == "57" && Em(d.Campo("TP_CT_E"), {"5", "6"}) && d.oper == "1" &&
        Centavos(d.Campo("VL_SERV")) != d.fretes)
        Problema("d100_vl_serv", i, reg, "VL_SERV", d.Campo("VL_SERV"),
                 Texto("difere da soma de VL_FRT dos D130 ({})", Dinheiro(d.fretes)), d.rotulo);
    // VL_DOC is compared only after at least one C190 has been read and only when VL_DOC is
    // filled.
    if (reg == "C100" && d.linhasAn && !d.Campo("VL_DOC").empty() &&
        Centavos(d.Campo("VL_DOC")) != d.opr)
        Problema("c100_vl_doc", i, reg, "VL_DOC", d.Campo("VL_DOC"),
                 Texto("difere da soma de VL_OPR dos C190 ({})", Dinheiro(d.opr)), d.rotulo);
    if (reg == "C100") {
        const bool propria = d.emit == "0" && Em(d.mod, {"55", "65"});
        // VL_MERC is compared with the C170 sum only for third-party documents of models other
        // than 55 in situation 00 or 01.
        if (d.mod != "55" && d.emit != "0" && (d.sit == "00" || d.sit == "01") && d.linhasC170 &&
            Centavos(d.Campo("VL_MERC")) != d.somaItens)
            Problema("mercadorias_c100", i, reg, "VL_MERC", d.Campo("VL_MERC"),
                     Texto("difere da soma de VL_ITEM dos C170 ({})", Dinheiro(d.somaItens)),
                     d.rotulo);
        // C190 is compared with C170 except on own-issued NF-e or NFC-e. Here groups that exist
        // only in the items are also reported.
        if (d.linhasC170 && !propria) AnaliticosItens(d, "c190_c170", "C190", "C170", 4, true);
        // Every C170 of an own-issued NF-e is recorded in RItem with the flag false. Each one
        // whose flag is still false at closing is reported.
        if (d.emit == "0" && d.mod == "55")
            for (const auto& [linha, sub] : d.c170)
                if (!sub)
                    Problema("c170_nfe_propria", linha, "C170", "", "",
                             util::W("C170 de NF-e própria só com C176, C177, C180 ou C181"),
                             d.rotulo);
    }
}

// For each analytic group (CST, CFOP, rate), v[0] is the analytic line and v[1..4] are its
// amounts, while the items hold four sums. campos limits the comparison to the first n columns, so
// D500 passes 2 (base and ICMS).
void Regras::AnaliticosItens(const Documento& d, std::string_view tipo, std::string_view an,
                             std::string_view item, size_t campos, bool itemSemAnalitico) {
    static constexpr std::string_view kNomes[] = {"VL_BC_ICMS", "VL_ICMS", "VL_BC_ICMS_ST",
                                                  "VL_ICMS_ST"};
    auto grupo = [](const Chave& k) {
        return fmt::format("{}/{}/{}", std::get<0>(k), std::get<1>(k), Dinheiro(std::get<2>(k)));
    };
    for (const auto& [k, v] : d.chavesAn) {
        const auto it = d.chavesItens.find(k);
        // An analytic group with no item of the same CST, CFOP and rate is reported once, and its
        // amounts are not compared.
        if (it == d.chavesItens.end()) {
            Problema(tipo, v[0], an, "", grupo(k),
                     Texto("{} sem {} de mesmo CST, CFOP e alíquota", an, item), d.rotulo);
            continue;
        }
        for (size_t n = 0; n < campos; ++n)
            if (v[n + 1] != it->second[n])
                Problema(tipo, v[0], an, kNomes[n], Dinheiro(v[n + 1]),
                         Texto("difere da soma dos {} ({})", item, Dinheiro(it->second[n])),
                         d.rotulo);
    }
    // The reverse direction (items with no analytic) is checked only when asked, and is reported
    // on the document's line because an item group keeps no line of its own.
    if (itemSemAnalitico)
        for (const auto& [k, v] : d.chavesItens)
            if (!d.chavesAn.count(k))
                Problema(tipo, d.linha, item, "", grupo(k),
                         Texto("{} sem {} de mesmo CST, CFOP e alíquota", item, an), d.rotulo);
}

void Regras::RItemServico(const Campos& p, std::string_view reg) {
    Documento* d = doc_;
    // C510 adds to an open C500 and any other caller to a D500. With no open document, or an open
    // one of the other kind, the line is ignored.
    if (!d || d->reg != (reg == "C510" ? "C500" : "D500")) return;
    const Especie& e = *e_.EspecieDe(reg);
    // operator[] creates the group at zero on its first item, so later items of the same CST, CFOP
    // and rate add up in one place.
    auto& s = d->chavesItens[Chave(std::string(Pega(p, e, "CST_ICMS")), std::string(Pega(p, e, "CFOP")),
                                   Centavos(Pega(p, e, "ALIQ_ICMS")))];
    s[0] += Centavos(Pega(p, e, "VL_BC_ICMS"));
    s[1] += Centavos(Pega(p, e, "VL_ICMS"));
    s[2] += Centavos(Pega(p, e, "VL_BC_ICMS_ST"));
    s[3] += Centavos(Pega(p, e, "VL_ICMS_ST"));
}

void Regras::RC500(int64_t i, const Campos& p, const Especie& e, const Documento& d) {
    auto campo = [&](std::string_view n) { return Pega(p, e, n); };
    // VL_DOC pelas suas parcelas, nos leiautes que já têm ENER_INJET e OUTRAS_DED.
    if (!Reduzido(d.sit) && e.Pos("OUTRAS_DED") < p.size() && !campo("VL_DOC").empty()) {
        int64_t parcelas = 0;
        for (const std::string_view n : {"VL_FORN", "VL_DA", "VL_SERV_NT", "VL_TERC"})
            parcelas += Centavos(campo(n));
        for (const std::string_view n : {"VL_DESC", "ENER_INJET", "OUTRAS_DED"})
            parcelas -= Centavos(campo(n));
        if (Centavos(campo("VL_DOC")) != parcelas)
            Problema("c500_vl_doc", i, "C500", "VL_DOC", campo("VL_DOC"),
                     Texto("difere de VL_FORN + VL_DA + VL_SERV_NT + VL_TERC - VL_DESC - "
                           "ENER_INJET - OUTRAS_DED ({})",
                           Dinheiro(parcelas)));
    }
    // Documento substituído: pelo modelo dele, a chave (66) ou série, número e mês ou o hash (06).
    if (e.Pos("MES_DOC_REF") >= p.size()) return;
    const std::string_view ref = campo("COD_MOD_DOC_REF");
    // The two sides must agree: FIN_DOCE "2" needs COD_MOD_DOC_REF, and any other value forbids
    // it.
    if ((campo("FIN_DOCE") == "2") != !ref.empty())
        Problema("c500_doc_ref", i, "C500", "COD_MOD_DOC_REF", ref,
                 Texto("informado quando, e só quando, FIN_DOCe é 2 (FIN_DOCe \"{}\")",
                       campo("FIN_DOCE")));
    if (ref == "66" && campo("CHV_DOCE_REF").empty())
        Problema("c500_doc_ref", i, "C500", "CHV_DOCE_REF", "",
                 util::W("obrigatório quando COD_MOD_DOC_REF é 66"));
    const bool hash = !campo("HASH_DOC_REF").empty();
    int partes = 0;
    for (const std::string_view n : {"SER_DOC_REF", "NUM_DOC_REF", "MES_DOC_REF"})
        partes += !campo(n).empty();
    // For model 06, either the hash alone or all three of series, number and month must be given.
    // A line without a hash and with only SER and NUM filled has partes 2 and is reported.
    if (ref != "06" && (hash || partes))
        Problema("c500_doc_ref", i, "C500", hash ? "HASH_DOC_REF" : "SER_DOC_REF", "",
                 util::W("hash, série, número e mês do documento substituído só com COD_MOD_DOC_REF 06"));
    else if (ref == "06" && (hash ? partes != 0 : partes != 3))
        Problema("c500_doc_ref", i, "C500", "HASH_DOC_REF", campo("HASH_DOC_REF"),
                 util::W("com COD_MOD_DOC_REF 06, informe o hash ou, sem ele, série, número e mês"));
}

void Regras::RD100(int64_t i, const Campos& p, const Especie& e, const Documento& d) {
    const std::string_view tp = Pega(p, e, "TP_CT_E"), ref = Pega(p, e, "CHV_CTE_REF");
    // Em gives true for TP_CT_E 3 or 6. When that result equals "reference empty", the two
    // disagree and the line is reported.
    if (!Reduzido(d.sit) && Em(tp, {"3", "6"}) == ref.empty())
        Problema("d100_cte_ref", i, "D100", "CHV_CTE_REF", ref,
                 Texto("a chave do CT-e substituído vai quando, e só quando, TP_CT-e é 3 ou 6 "
                       "(TP_CT-e \"{}\")",
                       tp));
}

// Opens a D500 without copying its fields. The date comes from DT_A_P, or from DT_DOC when DT_A_P
// is empty.
void Regras::RD500(int64_t i, const Campos& p) {
    // Documento de comunicação: a data, a situação e a UF, para o D590 na apuração; os seus
    // analíticos e itens, para os totais por CST, CFOP e alíquota.
    const Especie& e = *e_.EspecieDe("D500");
    const std::string_view dt = Pega(p, e, "DT_A_P").empty() ? Pega(p, e, "DT_DOC") : Pega(p, e, "DT_A_P");
    origens_["D500"] = std::make_pair(dt.empty() ? 0 : DataNumero(dt), std::string(Pega(p, e, "COD_SIT")));
    const auto it = ufParticipante_.find(Pega(p, e, "COD_PART"));
    // The participant's UF is kept for RD590's ST. It is empty when the participant is unknown,
    // and RD590 then uses the informant's UF.
    ufD500_ = it == ufParticipante_.end() ? std::string() : it->second;
    auto d = std::make_unique<Documento>();
    d->reg = "D500";
    d->linha = i;
    d->especie = &e;
    d->rotulo = e_.documento;
    d->sit = Pega(p, e, "COD_SIT");
    doc_ = d.get();
    abertos_.push_back({2, std::move(d), nullptr});
}

void Regras::CfopDirecao(int64_t i, std::string_view reg, std::string_view cfop,
                         const Documento& d) {
    if (cfop.empty()) return;
    // A first digit of 1 to 3 means entry and 5 to 7 means output. For example, IND_OPER "0" with
    // CFOP "5102" is reported, while other IND_OPER values skip the direction test.
    const char f = cfop[0];
    const bool entrada = f == '1' || f == '2' || f == '3', saida = f == '5' || f == '6' || f == '7';
    if ((d.oper == "0" && !entrada) || (d.oper == "1" && !saida))
        Problema("cfop_direcao", i, reg, "CFOP", cfop,
                 Texto("CFOP não combina com IND_OPER {} do {}", d.oper, d.reg));
    else if (reg == "C190" && d.mod == "65" && f != '5')
        Problema("cfop_direcao", i, reg, "CFOP", cfop, util::W("NFC-e só com CFOP iniciado por 5"));
}

void Regras::ValoresCst(int64_t i, std::string_view reg, const Campos& p, const Especie& e,
                        const Documento& d) {
    // Only outputs with a three-character CST whose first digit is 8 or lower are checked. t is
    // the last two digits.
    if (d.oper != "1") return;
    const std::string_view cst = Pega(p, e, "CST_ICMS");
    if (cst.size() != 3 || cst[0] > '8') return;
    const std::string_view t = cst.substr(1);
    std::vector<std::string_view> icms;
    for (const std::string_view n : {"VL_BC_ICMS", "ALIQ_ICMS", "VL_ICMS"})
        if (e.Pos(n) < p.size()) icms.push_back(n);
    auto lista = [](const std::vector<std::string_view>& v) {
        std::string s;
        for (const auto n : v) s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    };
    std::vector<std::string_view> ruins;
    // CST 30, 40, 41, 50 and 60 must have zero ICMS, 00, 10 and 70 must have it positive, and 20
    // needs only a positive rate.
    if (Em(t, {"30", "40", "41", "50", "60"})) {
        for (const auto n : icms)
            if (!Zero(Pega(p, e, n))) ruins.push_back(n);
        if (!ruins.empty())
            Problema("valores_cst", i, reg, "CST_ICMS", cst,
                     Texto("saída com {} diferente de zero", lista(ruins)));
    } else if (Em(t, {"00", "10", "70"})) {
        for (const auto n : icms)
            if (!Positivo(Pega(p, e, n))) ruins.push_back(n);
        if (!ruins.empty())
            Problema("valores_cst", i, reg, "CST_ICMS", cst,
                     Texto("saída com {} não positivo", lista(ruins)));
    } else if (t == "20" && e.Pos("ALIQ_ICMS") < p.size() && !Positivo(Pega(p, e, "ALIQ_ICMS"))) {
        Problema("valores_cst", i, reg, "CST_ICMS", cst,
                 util::W("saída com ALIQ_ICMS não positiva"));
    }
    // ST fields must be zero unless the CST is 10, 30 or 70.
    if (!Em(t, {"10", "30", "70"})) {
        ruins.clear();
        for (const std::string_view n : {"VL_BC_ICMS_ST", "ALIQ_ST", "VL_ICMS_ST"})
            if (e.Pos(n) < p.size() && !Zero(Pega(p, e, n))) ruins.push_back(n);
        if (!ruins.empty())
            Problema("valores_cst", i, reg, "CST_ICMS", cst,
                     Texto("saída com {} diferente de zero", lista(ruins)));
    }
}

void Regras::RItem(int64_t i, const Campos& p) {
    Documento* d = doc_;
    // C170 counts only under an open C100. Without one, the line is ignored.
    if (!d || d->reg != "C100") return;
    const Especie& e = *e_.EspecieDe("C170");
    ++d->linhasC170;
    const std::string num(Pega(p, e, "NUM_ITEM"));
    d->c170.emplace_back(i, false);
    if (!d->itens.insert(num).second)
        Problema("num_item_repetido", i, "C170", "NUM_ITEM", num,
                 util::W("NUM_ITEM repetido no documento"));
    const std::string_view q = Pega(p, e, "QTD");
    // A negative quantity is recognized by a leading '-'. A zero quantity is reported except in
    // situations 06 and 07.
    if (!q.empty() && (q[0] == '-' || (Zero(q) && d->sit != "06" && d->sit != "07")))
        Problema("qtd_zero", i, "C170", "QTD", q, util::W("a quantidade deve ser maior que zero"));
    const std::string_view cod = Pega(p, e, "COD_ITEM"), u = Pega(p, e, "UNID");
    // The unit may differ from the item's inventory unit only when the item's type is 07 or it
    // lists a conversion for that unit. Items not found in itens_ are not checked.
    if (const auto it = itens_.find(cod); it != itens_.end() && !u.empty() &&
                                          u != it->second.unidInv && it->second.tipo != "07" &&
                                          !it->second.conversoes.count(std::string(u)))
        Problema("unidade_sem_0220", i, "C170", "UNID", u,
                 Texto("difere da unidade de inventário \"{}\" do item e não há 0220",
                       it->second.unidInv));
    d->somaItens += Centavos(Pega(p, e, "VL_ITEM"));
    const std::string_view cfop = Pega(p, e, "CFOP");
    CfopDirecao(i, "C170", cfop, *d);
    // The first item fixes the CFOP's first digit, stored as '\0' when empty. Every later item
    // must match it.
    const char primeiro = cfop.empty() ? '\0' : cfop[0];
    if (!d->primeiroCfop)
        d->primeiroCfop = primeiro;
    else if (primeiro != *d->primeiroCfop)
        Problema("cfop_direcao", i, "C170", "CFOP", cfop,
                 util::W("primeiro dígito difere dos outros itens do documento"));
    ValoresCst(i, "C170", p, e, *d);
    // The same CST, CFOP and rate key as RAnalitico, so AnaliticosItens can pair each C190 group
    // with its C170 sums.
    auto& s = d->chavesItens[Chave(std::string(Pega(p, e, "CST_ICMS")), std::string(cfop),
                                   Centavos(Pega(p, e, "ALIQ_ICMS")))];
    s[0] += Centavos(Pega(p, e, "VL_BC_ICMS"));
    s[1] += Centavos(Pega(p, e, "VL_ICMS"));
    s[2] += Centavos(Pega(p, e, "VL_BC_ICMS_ST"));
    s[3] += Centavos(Pega(p, e, "VL_ICMS_ST"));
}

// The analytic's ICMS goes to the apportionment first, even when no matching document is open. The
// per-document sums and checks follow only under the matching parent.
void Regras::RAnalitico(int64_t i, const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    // C190 belongs to C100, C590 to C500, and any other analytic (D190) to D100.
    const std::string_view pai = reg == "C190" ? "C100" : reg == "C590" ? "C500" : "D100";
    const std::string_view cfop = Pega(p, e, "CFOP");
    const int64_t icms = Centavos(Pega(p, e, "VL_ICMS"));
    Apuracao(reg, pai, cfop, icms);
    Documento* d = doc_;
    if (!d || d->reg != pai) return;
    ++d->linhasAn;
    const std::string_view cst = Pega(p, e, "CST_ICMS");
    const Chave k(std::string(cst), std::string(cfop), Centavos(Pega(p, e, "ALIQ_ICMS")));
    // A repeated CST, CFOP and rate is reported except for D190. In both cases the later line
    // replaces the stored group.
    if (d->chavesAn.count(k) && reg != "D190")
        Problema("analitico_repetido", i, reg, "",
                 fmt::format("{}/{}/{}", cst, cfop, Pega(p, e, "ALIQ_ICMS")),
                 util::W("CST, CFOP e alíquota repetidos no documento"));
    const int64_t bc = Centavos(Pega(p, e, "VL_BC_ICMS")),
                  bcSt = Centavos(Pega(p, e, "VL_BC_ICMS_ST")),
                  icmsSt = Centavos(Pega(p, e, "VL_ICMS_ST"));
    d->chavesAn[k] = {i, bc, icms, bcSt, icmsSt};
    d->opr += Centavos(Pega(p, e, "VL_OPR"));
    d->an[0] += bc;
    d->an[1] += icms;
    d->an[2] += bcSt;
    d->an[3] += icmsSt;
    if (reg == "C190") d->an[4] += Centavos(Pega(p, e, "VL_IPI"));
    // A positive ST adds to the overall ST total and, through SomarSt, to the per-UF ST. D190 is
    // left out of both.
    if (icmsSt > 0 && reg != "D190") {
        stTotal_ += icmsSt;
        if (!linhaSt_) linhaSt_ = i;
        SomarSt(*d, cfop, icmsSt);
    }
    CfopDirecao(i, reg, cfop, *d);
    const std::string_view red = Pega(p, e, "VL_RED_BC");
    // The CST without its first character, or empty when the CST is empty.
    const std::string_view t = cst.substr(std::min<size_t>(1, cst.size()));
    if (reg == "C190") {
        // C190 in situation 00 or 01 with CST ending 20 or 70 needs a positive VL_RED_BC. C590 and
        // D190 instead forbid a reduction with any other CST.
        if ((d->sit == "00" || d->sit == "01") && (t == "20" || t == "70") && !Positivo(red))
            Problema("reducao_bc", i, reg, "VL_RED_BC", red,
                     Texto("CST {} exige redução da base", cst));
    } else {
        if (t != "20" && t != "70" && !Zero(red))
            Problema("reducao_bc", i, reg, "VL_RED_BC", red,
                     Texto("redução da base com CST {}", cst));
        if (reg == "D190" && cst.substr(0, 1) != "0")
            Problema("d190_cst", i, reg, "CST_ICMS", cst, util::W("o CST deve começar por 0"));
        if (reg == "C590") ValoresCst(i, reg, p, e, *d);
    }
}

void Regras::Apuracao(std::string_view reg, std::string_view origem, std::string_view cfop,
                      int64_t icms) {
    // Zero ICMS changes nothing. A missing CFOP only marks that some amount could not be placed.
    if (!icms) return;
    if (cfop.empty()) {
        semData_ = true;
        return;
    }
    // The date and situation of the last document of that registro, as RDocumento or RD500 stored
    // them.
    const auto [data, sit] = Datado(origem);
    const char f = cfop[0];
    // Outputs (5, 6, 7) are debits except 5605, and 1605 is a debit as well. Situations 01 and 07
    // go to the special debit total, while other amounts go to their date, and undated amounts are
    // dropped.
    if (((f == '5' || f == '6' || f == '7') && cfop != "5605") || cfop == "1605") {
        if (sit == "01" || sit == "07")
            debEspExt_ += icms;  // E110 DEB_ESP
        else if (data)
            debitos_[data] += icms;
    }
    const bool credito = reg == "C190" || reg == "C590" || reg == "D190" || reg == "D590";
    // Entries (1, 2, 3) are credits except 1605, and 5605 is a credit. For example, CFOP 5605 with
    // 500 centavos adds 500 to credits and nothing to debits.
    if (credito && (((f == '1' || f == '2' || f == '3') && cfop != "1605") || cfop == "5605")) {
        if (sit == "01" || sit == "07")
            creditosExt_ += icms;
        else if (data)
            creditos_[data] += icms;
    }
}

// COD_AJ is read by position: the first two characters are the UF, the third is the type and the
// fourth is the kind. The amount goes to debit, credit, deduction or special-debit totals, each
// kept apart for situations 01 and 07.
void Regras::RAjuste(const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    const std::string_view aj = Pega(p, e, "COD_AJ");
    const int64_t v = Centavos(Pega(p, e, "VL_ICMS"));
    // Codes shorter than four characters are ignored entirely, including the UF check.
    if (aj.size() < 4) return;
    // A fourth character '1' marks an ST adjustment and records the first line where ST appeared.
    if (aj[3] == '1') {
        stAjuste_ = true;
        if (!linhaSt_) linhaSt_ = e_.linhaAtual;
    }
    const auto [data, sit] = Datado(reg == "C197" ? "C100" : "D100");
    const bool ext = sit == "01" || sit == "07";
    const char t3 = aj[2], t4 = aj[3];
    const bool t4ok = std::string_view("0345678").find(t4) != std::string_view::npos;
    if (std::string_view("345").find(t3) != std::string_view::npos && t4ok) {
        if (ext)
            debEspExt_ += v;  // extemporâneos vão ao DEB_ESP
        else if (data)
            ajDebitos_[data] += v;
    } else if (std::string_view("012").find(t3) != std::string_view::npos && t4ok) {
        if (ext)
            ajCreditosExt_ += v;
        else if (data)
            ajCreditos_[data] += v;
    } else if (t3 == '6' && t4 == '0') {
        if (ext)
            deducoesExt_ += v;
        else if (data)
            deducoes_[data] += v;
    } else if (t3 == '7' && t4 == '0') {
        if (ext)
            debEspExt_ += v;
        else if (data)
            debEsp_[data] += v;
    }
    // Types 2, 5 and 6 with a fourth character from 3 to 8 also add to the sub-apportionment keyed
    // by (fourth, third). Extemporaneous type 2 is left out.
    if (std::string_view("345678").find(t4) != std::string_view::npos &&
        (t3 == '2' || t3 == '5' || t3 == '6')) {
        // 1920 campos 02, 05 e 10: o 4º caractere é o indicador da sub-apuração (1900).
        const ChaveUf chave{std::string(1, t4), t3};
        if (ext) {
            if (t3 != '2') subExt_[chave] += v;
        } else if (data) {
            sub_[chave][data] += v;
        }
    }
    // Reported when the code's UF prefix is not the informant's UF. Nothing is checked when the
    // informant's UF is empty.
    if (aj.substr(0, 2) != uf_ && !uf_.empty())
        Problema("cod_aj_uf", e_.linhaAtual, reg, "COD_AJ", aj,
                 Texto("código que não é da tabela de ajustes de {}", uf_));
    if (t4 == '1') {
        // E210 campos 07, 10, 12 e 15: pela UF da tabela do ajuste.
        const std::string uf(UfValida(aj.substr(0, 2)) ? aj.substr(0, 2) : std::string_view(uf_));
        // Indexed by the type digit. For example, type '3' gives 'd', '6' gives 'x' and '7' gives
        // 'e'. Types 8 and 9, or non-digits, fall outside the string and add nothing.
        static constexpr std::string_view kCampos = "cccdddxe";  // 3º caractere → campo
        const size_t k = static_cast<size_t>(t3 - '0');
        if (k < kCampos.size() && kCampos[k] != ' ') {
            char campo = kCampos[k];
            // An extemporaneous 'x' is only recorded as uncertain for its UF, and an
            // extemporaneous 'd' is summed as 'e'.
            if (ext && campo == 'x')
                stIncerto_.emplace(uf, campo);
            else
                SomarUf(true, uf, ext && campo == 'd' ? 'e' : campo, sit, data, v);
        }
    }
}

void Regras::SomarUf(bool st, const std::string& uf, char campo, std::string_view sit, int data,
                     int64_t v) {
    // Situations 01 and 07 add to a single extemporaneous total per UF and field. Others add per
    // date, and undated amounts only mark that some amount could not be placed.
    if (sit == "01" || sit == "07")
        (st ? stExt_ : difalExt_)[{uf, campo}] += v;
    else if (data)
        (st ? st_ : difal_)[{uf, campo}][data] += v;
    else
        semData_ = true;
}

void Regras::SomarSt(const Documento& d, std::string_view cfop, int64_t icmsSt) {
    // The participant's UF, or the informant's when the document has none.
    const std::string& uf = d.uf.empty() ? uf_ : d.uf;
    stUfs_.emplace(uf, e_.linhaAtual);
    SomarSt(uf, d.reg, d.sit, d.data, cfop, icmsSt);
}

void Regras::SomarSt(std::string_view uf, std::string_view reg, std::string_view sit, int data,
                     std::string_view cfop, int64_t icmsSt) {
    if (cfop.empty()) return;
    const std::string u(uf);
    const bool ext = sit == "01" || sit == "07";
    char campo;
    // Outputs 5 and 6 go to 't' for any registro. Entry CFOPs count only for C190 and C100: 'v'
    // for the listed returns, 'r' for 1603 and 2603, 'o' for other 1 and 2, and any other first
    // digit adds nothing.
    if (cfop[0] == '5' || cfop[0] == '6')
        campo = 't';  // E210 campo 08 (extemporâneos: campo 15)
    else if (reg != "C190" && reg != "C100")
        return;
    else if (Em(cfop, {"1410", "1411", "1414", "1415", "1660", "1661", "1662", "2410", "2411",
                       "2414", "2415", "2660", "2661", "2662"}))
        campo = 'v';  // campo 04
    else if (cfop == "1603" || cfop == "2603")
        campo = 'r';  // campo 05
    else if (cfop[0] == '1' || cfop[0] == '2')
        campo = 'o';  // campo 06, demais CFOP
    else
        return;
    // Extemporaneous entry amounts are only recorded as uncertain for the UF. Extemporaneous
    // outputs are summed under 'e'.
    if (ext && campo != 't') {
        stIncerto_.emplace(u, campo);
        return;
    }
    SomarUf(true, u, ext ? 'e' : campo, sit, data, icmsSt);
}

void Regras::ChaveUnica(int64_t i, const Campos& p, const Especie& e, const Documento& d) {
    // Chave do C100: IND_OPER, IND_EMIT, COD_PART (de terceiros), COD_MOD, COD_SIT, SER, NUM_DOC
    // e CHV_NFE; guarda-se só o espalhamento dela (a memória fica pequena em meses grandes).
    const std::string_view part = Pega(p, e, "COD_PART"), ser = Pega(p, e, "SER"),
                           num = Pega(p, e, "NUM_DOC");
    // COD_PART enters only for third-party documents, so an own NF-e yields a key like
    // "1|0||55|00|1|123|chave".
    const std::string chave = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", d.oper, d.emit,
                                          d.emit == "1" ? part : "", d.mod, d.sit, ser, num,
                                          Pega(p, e, "CHV_NFE"));
    // Stores only the hash, so memory grows by one number per C100.
    if (!chavesC100_.insert(std::hash<std::string>{}(chave)).second)
        Problema("c100_repetido", i, "C100", "", fmt::format("{}/{}/{}", d.mod, ser, num),
                 util::W("documento repetido (mesma chave do registro)"));
    // The weaker advisory key (no operation, model or access key) is checked only for models other
    // than 55 and 65.
    if (Em(d.mod, {"55", "65"})) return;
    const std::string aviso = fmt::format("{}|{}|{}|{}|{}", d.emit, d.sit, part, ser, num);
    if (!chavesC100Avisos_.insert(std::hash<std::string>{}(aviso)).second)
        Problema("c100_repetido_aviso", i, "C100", "", fmt::format("{}/{}/{}", part, ser, num),
                 util::W("IND_EMIT, COD_SIT, COD_PART, SER e NUM_DOC repetidos"));
}

void Regras::RD590(int64_t i, const Campos& p) {
    const std::string_view reg = "D590";
    const Especie& e = *e_.EspecieDe(reg);
    const std::string_view cfop = Pega(p, e, "CFOP");
    // D590 ICMS is apportioned by the date and situation of the last D500.
    Apuracao(reg, "D500", cfop, Centavos(Pega(p, e, "VL_ICMS")));
    const std::string_view cst = Pega(p, e, "CST_ICMS");
    if (cst.size() == 3 && Em(cst.substr(1), {"20", "70"}) && !Positivo(Pega(p, e, "VL_RED_BC")))
        Problema("reducao_bc", i, reg, "VL_RED_BC", Pega(p, e, "VL_RED_BC"),
                 Texto("CST {} exige redução da base", cst));
    if (doc_ && doc_->reg == "D500")
        doc_->chavesAn[Chave(std::string(cst), std::string(cfop), Centavos(Pega(p, e, "ALIQ_ICMS")))] = {
            i, Centavos(Pega(p, e, "VL_BC_ICMS")), Centavos(Pega(p, e, "VL_ICMS")),
            Centavos(Pega(p, e, "VL_BC_ICMS_ST")), Centavos(Pega(p, e, "VL_ICMS_ST"))};
    // Positive ST is summed by the UF of the D500's participant, or by the informant's UF.
    if (const int64_t st = Centavos(Pega(p, e, "VL_ICMS_ST")); st > 0) {
        const auto [data, sit] = Datado("D500");
        SomarSt(ufD500_.empty() ? uf_ : ufD500_, reg, sit, data, cfop, st);
    }
}

void Regras::RC14x(int64_t i, const Campos& p, std::string_view reg) {
    const Especie& e = *e_.EspecieDe(reg);
    if (reg == "C140") {
        c140_.linha = i;
        c140_.qtd = Pega(p, e, "QTD_PARC");
        // The /100 turns the Centavos value back into a whole count, so "3" gives 3. An empty
        // QTD_PARC gives -1, which turns the count check off.
        c140_.parcelas = c140_.qtd.empty() ? -1 : Centavos(c140_.qtd) / 100;
        c140_.vistas = 0;
        return;
    }
    // Every line other than C140 counts as one parcel of the current C140.
    ++c140_.vistas;
    const int venc = DataNumero(Pega(p, e, "DT_VCTO"));
    // The due date is checked only under an open C100 and only when both dates parse.
    if (doc_ && doc_->reg == "C100")
        if (const int dt = DataNumero(doc_->Campo("DT_DOC")); venc && dt && venc < dt)
            Problema("c141_vencimento", i, reg, "DT_VCTO", Pega(p, e, "DT_VCTO"),
                     util::W("vencimento antes da emissão do documento (DT_DOC do C100)"));
}

// Must run before the next C140, because RC14x overwrites c140_ when a new C140 starts.
void Regras::FecharC140() {
    if (c140_.parcelas >= 0 && c140_.parcelas != c140_.vistas)
        Problema("c140_parcelas", c140_.linha, "C140", "QTD_PARC", c140_.qtd,
                 Texto("o título tem {} C141", c140_.vistas));
    // Reset, so a later C141 without its own C140 counts against an empty state with parcelas 0.
    c140_ = {};
}

void Regras::RC113(int64_t i, const Campos& p) {
    const Especie& e = *e_.EspecieDe("C113");
    if (Pega(p, e, "IND_EMIT") == "1" && Pega(p, e, "IND_OPER") != "0")
        Problema("emitente_operacao", i, "C113", "IND_OPER", Pega(p, e, "IND_OPER"),
                 util::W("documento de terceiros (IND_EMIT 1) deve ser de entrada (IND_OPER 0)"));
    const int d = DataNumero(Pega(p, e, "DT_DOC"));
    // The cited document's DT_DOC may not be later than the open C100's DT_DOC. This is checked
    // only when both dates parse.
    if (doc_ && doc_->reg == "C100")
        if (const int dc = DataNumero(doc_->Campo("DT_DOC")); d && dc && d > dc)
            Problema("c113_data", i, "C113", "DT_DOC", Pega(p, e, "DT_DOC"),
                     util::W("o documento citado não pode ser posterior ao C100"));
}

void Regras::RDifal(int64_t i, const Campos& p) {
    Documento* d = doc_;
    const Especie& e = *e_.EspecieDe("C101");
    if (!d || d->reg != "C100") return;
    const int64_t fcp = Centavos(Pega(p, e, "VL_FCP_UF_DEST")),
                  dest = Centavos(Pega(p, e, "VL_ICMS_UF_DEST")),
                  rem = Centavos(Pega(p, e, "VL_ICMS_UF_REM"));
    const std::string& ufPart = d->uf;
    // Saída: o remetente é o informante, o destinatário o participante; entrada, o contrário.
    const bool saida = d->oper == "1";
    // Output UFs that receive DIFAL or FCP are recorded with the line.
    if (saida && (dest > 0 || fcp > 0)) difalUfs_.emplace(ufPart, i);
    const std::string& remetente = saida ? uf_ : ufPart;
    const std::string& destinatario = saida ? ufPart : uf_;
    const bool ext = d->sit == "01" || d->sit == "07";
    // Zero amounts or an empty UF add nothing. Situations 01 and 07 move 'd' to 'e' and 'f' to
    // 'h'.
    auto somar = [&](char campo, const std::string& uf, int64_t v) {
        if (!v || uf.empty()) return;
        if (ext && campo == 'd') campo = 'e';
        if (ext && campo == 'f') campo = 'h';
        SomarUf(false, uf, campo, d->sit, d->data, v);
    };
    // On output, the informant is the sender: ICMS_UF_REM is a debit ('d') for the informant's UF,
    // and the destination ICMS and FCP go to the participant's UF. On entry, the same amounts are
    // credits ('c'), with FCP under 'g'.
    if (saida) {
        somar('d', remetente, rem);
        somar('d', destinatario, dest);
        somar('f', destinatario, fcp);
    } else {
        somar('c', destinatario, dest);
        somar('c', remetente, rem);
        somar('g', remetente, fcp);
    }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// The guide references in the fourth column count toward CoberturaGuia. The ids must match the
// ones passed to Problema in this file.
constexpr Regra kRegras[] = {
    {"chave_dv", "C100 C113 C500 D100 D500", "CHV_NFE CHV_CTE CHV_DOCE",
     "C100.CHV_NFE D100.CHV_CTE C113.CHV_DOCe", Gravidade::Erro,
     "chave de acesso de 44 posições com o dígito verificador"},
    {"chave_documento", "C100 C500 D100 E313 1105 1110", "CHV_NFE CHV_CTE CHV_DOCE",
     "C100.SER D100.SER C500.CHV_DOCe E313.CHV_DOCe 1105.CHV_NFE 1110.CHV_NFE", Gravidade::Erro,
     "chave obrigatória no modelo eletrônico e igual ao modelo, série, número e emitente"},
    {"num_doc_zero", "C100 C500 D100", "NUM_DOC", "C100.NUM_DOC C500.NUM_DOC D100.NUM_DOC",
     Gravidade::Erro, "número do documento maior que zero"},
    {"cod_aj_uf", "C197 D197", "COD_AJ", "C197.COD_AJ D197.COD_AJ", Gravidade::Erro,
     "código de ajuste da tabela da UF do informante"},
    {"c140_parcelas", "C140", "QTD_PARC", "C140.QTD_PARC", Gravidade::Erro,
     "quantidade de parcelas igual aos C141"},
    {"c141_vencimento", "C141", "DT_VCTO", "C141.DT_VCTO", Gravidade::Erro,
     "vencimento não antes da emissão do documento"},
    {"c113_data", "C113", "DT_DOC", "C113.DT_DOC", Gravidade::Erro,
     "documento citado não posterior ao C100"},
    {"emitente_operacao", "C100 C113 D100", "IND_OPER", "C100.IND_EMIT C113.IND_EMIT D100.IND_EMIT", Gravidade::Erro,
     "documento de terceiros é de entrada"},
    {"cod_sit", "C100 C500 D100", "COD_SIT", "C100.COD_SIT", Gravidade::Erro,
     "situação válida; 04 e 05 só de documento eletrônico e antes de 2023"},
    {"datas_documento", "C100 C500 D100", "DT_DOC DT_E_S DT_A_P",
     "C100.DT_DOC C100.DT_E_S C500.DT_DOC C500.DT_E_S D100.DT_DOC", Gravidade::Erro,
     "datas até o fim do período; entrada ou saída não antes da emissão"},
    {"c500_modelo", "C500", "SUB COD_PART TP_LIGACAO COD_GRUPO_TENSAO",
     "C500.SUB C500.COD_PART/2 C500.TP_LIGACAO C500.COD_GRUPO_TENSAO", Gravidade::Erro,
     "campos da conta de energia pelo modelo (06 ou NF3e 66)"},
    {"nfce_participante", "C100", "COD_PART", "C100.COD_PART", Gravidade::Erro,
     "NFC-e sem participante"},
    {"c100_repetido", "C100", "", "C100.REG", Gravidade::Erro,
     "um documento uma vez só (IND_OPER, IND_EMIT, COD_PART, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE)"},
    {"c100_repetido_aviso", "C100", "", "", Gravidade::Advertencia,
     "IND_EMIT, COD_SIT, COD_PART, SER e NUM_DOC repetidos (fora NF-e e NFC-e)"},
    {"cancelado_com_filhos", "C100 C500 D100", "COD_SIT", "", Gravidade::Erro,
     "documento cancelado, denegado ou inutilizado sem filhos"},
    {"filho_ausente", "C100 C500 D100 E100 E200 E300 E500", "", "", Gravidade::Erro,
     "documento com os seus analíticos (e C170 quando exigido); apuração com o seu filho"},
    {"totais_c100", "C100", "VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI",
     "C100.VL_BC_ICMS C100.VL_ICMS C100.VL_BC_ICMS_ST C100.VL_ICMS_ST C100.VL_IPI",
     Gravidade::Erro, "totais do C100 iguais à soma dos C190"},
    {"c100_vl_doc", "C100 C190", "VL_DOC VL_OPR", "C100.VL_DOC C190.VL_OPR",
     Gravidade::Advertencia, "VL_DOC igual à soma de VL_OPR dos C190"},
    {"totais_d100", "D100", "VL_BC_ICMS VL_ICMS", "D190.VL_BC_ICMS D190.VL_ICMS", Gravidade::Erro,
     "totais do D100 iguais à soma dos D190"},
    {"totais_c500", "C500", "VL_ICMS VL_ICMS_ST", "C500.VL_ICMS C500.VL_ICMS_ST", Gravidade::Erro,
     "totais do C500 iguais à soma dos C590"},
    {"c500_vl_doc", "C500", "VL_DOC", "C500.VL_DOC", Gravidade::Erro,
     "VL_DOC igual a VL_FORN + VL_DA + VL_SERV_NT + VL_TERC - VL_DESC - ENER_INJET - OUTRAS_DED"},
    {"c500_doc_ref", "C500", "COD_MOD_DOC_REF CHV_DOCE_REF HASH_DOC_REF SER_DOC_REF NUM_DOC_REF MES_DOC_REF",
     "C500.COD_MOD_DOC_REF C500.CHV_DOCe_REF C500.HASH_DOC_REF C500.SER_DOC_REF C500.NUM_DOC_REF "
     "C500.MES_DOC_REF",
     Gravidade::Erro,
     "documento substituído pelo FIN_DOCe e pelo modelo dele (chave, hash ou série, número e mês)"},
    {"d100_cte_ref", "D100", "CHV_CTE_REF", "D100.CHV_CTE_REF", Gravidade::Erro,
     "chave do CT-e substituído só com TP_CT-e 3 ou 6"},
    {"d100_vl_serv", "D100 D130", "VL_SERV VL_FRT", "D100.VL_SERV", Gravidade::Erro,
     "VL_SERV do CT-e simplificado de saída igual à soma de VL_FRT dos D130"},
    {"analitico_itens", "C590 D590", "VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST",
     "C590.VL_BC_ICMS C590.VL_ICMS C590.VL_BC_ICMS_ST C590.VL_ICMS_ST D590.VL_BC_ICMS",
     Gravidade::Erro, "C590 e D590 iguais à soma dos C510 e D510 de mesmo CST, CFOP e alíquota"},
    {"mercadorias_c100", "C100", "VL_MERC", "C100.VL_MERC C170.VL_ITEM", Gravidade::Erro,
     "VL_MERC igual à soma dos C170 (fora NF-e e documentos próprios)"},
    {"c190_c170", "C190 C170", "VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST",
     "C190.VL_BC_ICMS C190.VL_ICMS C190.VL_BC_ICMS_ST C190.VL_ICMS_ST", Gravidade::Erro,
     "C190 igual à soma dos C170 de mesmo CST, CFOP e alíquota"},
    {"c170_nfe_propria", "C170", "", "", Gravidade::Erro,
     "NF-e própria com C170 só para C176, C177, C180 ou C181"},
    {"num_item_repetido", "C170", "NUM_ITEM", "C170.REG", Gravidade::Erro,
     "NUM_ITEM uma vez só por documento"},
    {"qtd_zero", "C170", "QTD", "C170.QTD", Gravidade::Erro, "quantidade maior que zero"},
    {"unidade_sem_0220", "C170", "UNID", "C170.UNID", Gravidade::Erro,
     "unidade do item ou com o seu 0220"},
    {"cfop_direcao", "C170 C190 C590 D190", "CFOP", "", Gravidade::Erro,
     "CFOP de entrada ou saída como IND_OPER; NFC-e com CFOP 5"},
    {"valores_cst", "C170 C590", "CST_ICMS", "C170.ALIQ_ICMS", Gravidade::Erro,
     "valores do ICMS e do ST das saídas pelo CST"},
    {"analitico_repetido", "C190 C590", "CST_ICMS CFOP ALIQ_ICMS", "C190.REG C590.REG",
     Gravidade::Erro, "CST, CFOP e alíquota uma vez só por documento"},
    {"reducao_bc", "C190 C590 D190", "VL_RED_BC", "C190.VL_RED_BC C590.VL_RED_BC D190.VL_RED_BC D590.VL_RED_BC",
     Gravidade::Erro, "redução da base pelo CST 20 e 70"},
    {"d190_cst", "D190", "CST_ICMS", "", Gravidade::Erro, "CST do D190 começa por 0"},
};

}  // namespace

// Pairs this table with the path of this source file, which ListaTsv prints as the rule's file.
ListaRegras RegrasDocumentos() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
