// Condução das regras do guia: abre e fecha documentos e grupos e entrega cada linha à regra
// do seu registro.
#include "core/leiaute/RegrasInternas.h"

#include <fmt/format.h>

#include "util/Texto1252.h"

namespace leiaute::interno {

// Keeps a reference to the Estado that owns this object, so every problem goes into the same
// counts and list as the layout checks.
Regras::Regras(Verificador::Estado& e) : e_(e) {}
Regras::~Regras() = default;

// Only forwards the call. Estado fills in the severity from the catalog and, when documento is
// empty and the line is the current one, the open document's label.
void Regras::Problema(std::string_view tipo, int64_t linha, std::string_view reg,
                      std::string_view campo, std::string_view valor, std::string regra,
                      std::string documento) {
    e_.Problema(tipo, linha, reg, campo, valor, std::move(regra), std::move(documento));
}

// False while the 0000 start date is unknown (0). Example: dtIni_ 20190101 makes Depois(2019) true
// and Depois(2019, 2) false.
bool Regras::Depois(int ano, int mes, int dia) const {
    return dtIni_ != 0 && dtIni_ >= ano * 10000 + mes * 100 + dia;
}

// Returns the date and COD_SIT recorded for the open document of that record. If the record was
// never opened, or was just opened without data, it returns {0, ""}. Either that or a zero date
// sets semData_.
std::pair<int, std::string> Regras::Datado(std::string_view origem) {
    const auto it = origens_.find(origem);
    if (it == origens_.end() || !it->second) {
        semData_ = true;
        return {0, {}};
    }
    if (it->second->first == 0) semData_ = true;
    return *it->second;
}

void Regras::AbrirNivel(int nivel, std::string_view reg, int64_t i) {
    // A C140 waiting to be checked is closed by any record of level 3 or above, i.e. when its
    // parent or an ancestor moves on.
    if (c140_.linha && nivel <= 3) FecharC140();
    // Closes the innermost records first, so a document is compared only after all its children
    // were seen.
    while (!abertos_.empty() && abertos_.back().nivel >= nivel) {
        Aberto a = std::move(abertos_.back());
        abertos_.pop_back();
        Fechar(a);
    }
    const uint32_t cod = Cod(reg);
    // A new document clears its record's date and situation, so Datado does not use the previous
    // document's data.
    if (cod == Cod("C100") || cod == Cod("C500") || cod == Cod("D100") || cod == Cod("D500"))
        origens_[std::string(reg)] = std::nullopt;
    if (!primeiraLinha_.count(reg)) primeiraLinha_.emplace(std::string(reg), i);
    // E100/E200/E300/E500 wait in semFilho_ under their line until the child they need appears.
    // The child removes the entry of the latest open parent of its kind. A child with no earlier
    // parent changes nothing.
    if (!reg.empty() && reg[0] == 'E')
        for (const auto& [pai, filho] : kExigemFilho) {
            if (reg == pai) {
                paiAberto_[std::string(pai)] = i;
                semFilho_[i] = std::string(pai);
            } else if (reg == filho) {
                const auto it = paiAberto_.find(std::string(pai));
                if (it != paiAberto_.end()) semFilho_.erase(it->second);
            }
        }
    // The first child, and the item and analytical counts, only go to a document at the top of the
    // stack. A line under a group inside the document is not counted.
    if (!abertos_.empty() && abertos_.back().doc) {
        Documento& d = *abertos_.back().doc;
        if (d.filhos++ == 0) {
            d.linhaPrimeiroFilho = i;
            d.primeiroFilho = reg;
        }
        if (cod == Cod("C170") || cod == Cod("C510") || cod == Cod("D510")) ++d.itensVistos;
        if (cod == Cod("C190") || cod == Cod("C590") || cod == Cod("D190")) ++d.analiticosVistos;
    }
}

// The innermost open document or group is marked broken, and its sum comparisons are then skipped
// at closing.
void Regras::Quebrada() {
    ++quebradas_;
    if (!abertos_.empty()) {
        if (abertos_.back().doc) abertos_.back().doc->quebrado = true;
        if (abertos_.back().grupo) abertos_.back().grupo->quebrado = true;
    }
}

// Each closed record runs only the closing rule of its own kind; a record that is neither a
// document nor one of these groups closes silently.
void Regras::Fechar(Aberto& a) {
    if (a.doc) FecharDocumento(*a.doc);
    if (a.grupo && a.grupo->reg == "E110") FecharE110(*a.grupo);
    if (a.grupo && a.grupo->reg == "E210") FecharE210(*a.grupo);
    if (a.grupo && a.grupo->reg == "E310") FecharE310(*a.grupo);
    if (a.grupo && a.grupo->reg == "E520") FecharE520(*a.grupo);
    if (a.grupo && a.grupo->reg == "1920") Fechar1920(*a.grupo);
    if (a.grupo && a.grupo->reg == "H005") FecharH005(*a.grupo);
}

// Null unless the innermost open record is a group of that code. Rules use it to act only on
// children directly under their group.
Regras::Grupo* Regras::Topo(std::string_view reg) {
    if (!abertos_.empty() && abertos_.back().grupo && abertos_.back().grupo->reg == reg)
        return abertos_.back().grupo.get();
    return nullptr;
}

// The generic rules from the Especie run first, for every record. Then the switch on Cod picks the
// record's own rule, and codes with none do nothing.
void Regras::Linha(std::string_view reg, int64_t i, const Campos& p, const Especie& e) {
    if (!e.documentos.empty() || !e.chaves.empty()) Identificacoes(e, i, reg, p);
    if (!e.simples.empty() || !e.chave.empty() || e.obrigacao) RegrasDeTabela(e, i, reg, p);
    if (!e.tabelas.empty()) Tabelas(e, i, reg, p);
    switch (Cod(reg)) {
        case Cod("0000"):
            return R0000(i, p);
        case Cod("0150"):
            return R0150(i, p);
        case Cod("0200"):
            return R0200(i, p);
        case Cod("0210"):
            return R0210(i, p);
        case Cod("0220"):
            return R0220(i, p);
        // 0205 runs its own rule and then, like 0221, marks the open 0200 item as used.
        case Cod("0205"):
            R0205(i, p);
            [[fallthrough]];
        case Cod("0221"):
            if (!item0200_.empty()) {
                auto& m = e_.mestres["0200"];
                if (const auto it = m.find(item0200_); it != m.end()) it->second.usado = true;
            }
            return;
        case Cod("C100"):
        case Cod("C500"):
        case Cod("D100"):
            return RDocumento(i, p, reg);
        case Cod("C170"):
            return RItem(i, p);
        case Cod("C176"):
        case Cod("C177"):
        case Cod("C180"):
        case Cod("C181"):
            // Sets the flag of the last C170 recorded in the open document, showing that this item
            // has one of these children.
            if (doc_ && !doc_->c170.empty()) doc_->c170.back().second = true;
            return;
        case Cod("C190"):
        case Cod("C590"):
        case Cod("D190"):
            return RAnalitico(i, p, reg);
        case Cod("C510"):
        case Cod("D510"):
            return RItemServico(p, reg);
        case Cod("D130"):
            // Freight adds up only under a D100, the document it is compared with.
            if (doc_ && doc_->reg == "D100") doc_->fretes += Centavos(Pega(p, e, "VL_FRT"));
            return;
        case Cod("C197"):
        case Cod("D197"):
            return RAjuste(p, reg);
        case Cod("D500"):
            return RD500(i, p);
        case Cod("0175"):
            return R0175(i, p);
        case Cod("E313"):
            return RE313(i, p);
        case Cod("1400"):
            return R1400(i, p);
        case Cod("1105"):
        case Cod("1110"):
            return ChaveCitada(i, reg, p);
        case Cod("D590"):
            return RD590(i, p);
        case Cod("C101"):
            return RDifal(i, p);
        case Cod("E100"):
            // The period of each E100 is kept in order, for the checks at end of file.
            e100_.push_back(ConferirPeriodo(i, reg, Pega(p, e, "DT_INI"), Pega(p, e, "DT_FIN")));
            return;
        case Cod("E110"):
        case Cod("E210"):
        case Cod("E310"):
        case Cod("E520"):
            return RGrupo(i, p, reg);
        case Cod("E111"):
        case Cod("E116"):
        case Cod("E220"):
        case Cod("E250"):
        case Cod("E311"):
        case Cod("E316"):
        case Cod("E530"):
            return RFilhoApuracao(i, p, reg);
        case Cod("E200"):
        case Cod("E300"):
            return RE200(i, p, reg);
        case Cod("E500"):
            return RE500(i, p);
        case Cod("E510"):
            return RE510(i, p);
        case Cod("K100"):
            return RK100(i, p);
        case Cod("1900"):
            return R1900(p);
        case Cod("1910"):
            return R1910(i, p);
        case Cod("1920"):
            return RGrupo(i, p, reg);
        case Cod("1921"):
        case Cod("1926"):
            return RFilhoApuracao(i, p, reg);
        case Cod("C113"):
            return RC113(i, p);
        case Cod("C140"):
        case Cod("C141"):
            return RC14x(i, p, reg);
        case Cod("K210"):
        case Cod("K215"):
        case Cod("K220"):
        case Cod("K230"):
        case Cod("K235"):
        case Cod("K200"):
        case Cod("K280"):
            return RK2xx(i, p, reg);
        case Cod("H005"):
            return RH005(i, p);
        case Cod("H010"):
            return RH010(i, p);
        case Cod("H020"):
        case Cod("H030"):
            // Counted only when the H005 is the innermost group, so a stray H020 elsewhere is not
            // counted. The first of each kind stores its line under "<reg>_linha".
            if (h005_ && Topo("H005") == h005_ && h005_->filhos[std::string(reg)]++ == 0)
                h005_->somas[std::string(reg) + "_linha"] = i;
            return;
        default:
            return;
    }
}

void Regras::Identificacoes(const Especie& e, int64_t i, std::string_view reg, const Campos& p) {
    for (const auto& [k, tipo] : e.documentos) {
        const std::string_view v = p[k];
        if (v.empty()) continue;
        // Example: with type 'a', "12345678909" (11 characters) is checked as a CPF and a
        // 14-character value as a CNPJ.
        const char t = tipo == 'a' ? (v.size() == 11 ? 'f' : 'j') : tipo;
        const std::string& nome = e.campos[k]->nome;
        if (t == 'j' && !CnpjValido(v))
            Problema("cnpj", i, reg, nome, v, util::W("CNPJ inválido (dígitos verificadores)"));
        else if (t == 'f' && !CpfValido(v))
            Problema("cpf", i, reg, nome, v, util::W("CPF inválido (dígitos verificadores)"));
    }
    // Each 44-character key field is checked for length, characters and check digit; blank keys
    // are skipped.
    for (const size_t k : e.chaves) {
        const std::string_view v = p[k];
        if (!v.empty() && !ChaveValida(v))
            Problema("chave_dv", i, reg, e.campos[k]->nome, v,
                     util::W("chave de acesso inválida (44 posições e dígito verificador)"));
    }
}

void Regras::ChaveConfere(int64_t i, std::string_view reg, std::string_view chave,
                          std::string_view mod, std::optional<std::string_view> ser,
                          std::string_view num, std::string_view emit, std::string_view nome,
                          const std::string& rotulo) {
    // An invalid key is left to the chave_dv check, so no mismatch is reported for it. The
    // positions used are: UF code 0-1, CNPJ root 6-13, model 20-21, series 22-24 and number 25-33.
    if (!ChaveValida(chave)) return;
    std::vector<std::string> erros;
    if (!mod.empty() && chave.substr(20, 2) != mod)
        erros.push_back(Texto("modelo {} e COD_MOD {}", chave.substr(20, 2), mod));
    // MesmoNumero ignores leading zeros when both sides are numeric, so key "000000123" matches
    // NUM_DOC "123".
    if (ser && !MesmoNumero(chave.substr(22, 3), *ser))
        erros.push_back(Texto("série {} e SER \"{}\"", chave.substr(22, 3), *ser));
    if (!MesmoNumero(chave.substr(25, 9), num))
        erros.push_back(Texto("número {} e NUM_DOC \"{}\"", chave.substr(25, 9), num));
    // Only in own issuance (emit "0") must the key carry the informant's CNPJ root and UF. Each
    // check is skipped while the 0000 value is unknown.
    if (emit == "0") {
        if (!cnpj_.empty() && chave.substr(6, 8) != std::string_view(cnpj_).substr(0, 8))
            erros.push_back(
                Texto("raiz do CNPJ {} e a do 0000 {}", chave.substr(6, 8), cnpj_.substr(0, 8)));
        if (!uf_.empty() && UfDoCodigo(chave.substr(0, 2)) != uf_)
            erros.push_back(Texto("UF de código {} e UF do 0000 {}", chave.substr(0, 2), uf_));
    }
    if (erros.empty()) return;
    std::string texto = util::W("a chave não confere com o documento: ");
    // All mismatches of one key are joined with "; " into a single problem on the key field.
    for (size_t k = 0; k < erros.size(); ++k) texto += (k ? "; " : "") + erros[k];
    Problema("chave_documento", i, reg, nome, chave, texto, rotulo);
}

void Regras::ChaveCitada(int64_t i, std::string_view reg, const Campos& p) {
    // Dereferenced without a check, since Linha only reaches here for records whose species was
    // found.
    const Especie& e = *e_.EspecieDe(reg);
    const bool e313 = reg == "E313";
    const std::string_view nome = e313 ? "CHV_DOCE" : "CHV_NFE", chave = Pega(p, e, nome);
    // A missing key is reported only for a 1105 or 1110 of model 55. An E313 without a key is not
    // reported.
    if (chave.empty()) {
        if (!e313 && Pega(p, e, "COD_MOD") == "55")
            Problema("chave_documento", i, reg, nome, "", util::W("modelo 55 exige a chave de acesso"));
        return;
    }
    // O E313 confere a série e o número; o 1105 e o 1110, só o número.
    ChaveConfere(i, reg, chave, "", e313 ? std::optional(Pega(p, e, "SER")) : std::nullopt,
                 Pega(p, e, "NUM_DOC"), "", nome, {});
}

}  // namespace leiaute::interno
