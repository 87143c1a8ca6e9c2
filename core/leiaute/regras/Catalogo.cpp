/*
 * Gathers every rule list into one catalog and answers questions about it. It can look up a rule
 * by id, parse the guide's validations from embedded tab-separated text, measure how many guide
 * validations the rules cite, and list all rules as TSV. Each accessor builds its data once, in a
 * function-local static, on its first call. Coverage matches the space-separated references in
 * each rule's guia field against the reference Referencia builds for each guide row.
 */
#include <fmt/format.h>

#include <set>
#include <sstream>
#include <unordered_map>

#include "core/leiaute/Regra.h"
#include "core/leiaute/regras/Listas.h"

// Tab-separated text: one header line, then one validation per line with at least five columns.
extern const char* const kGuiaTsv;  // regras/guia.tsv, compilado no programa

namespace leiaute {

const std::vector<ListaRegras>& Catalogo() {
    // Built on the first call. Its order is the order in which ListaTsv prints the rules.
    static const std::vector<ListaRegras> listas = {
        regras::RegrasLeiaute(), regras::RegrasArquivo(),    regras::RegrasBloco0(),
        regras::RegrasDocumentos(), regras::RegrasBlocoE(), regras::RegrasBlocoH(),
        regras::RegrasBlocoK(), regras::RegrasBloco1(), regras::RegrasCampos(),
        regras::RegrasTabelas()};
    return listas;
}

const Regra* ProcurarRegra(std::string_view id) {
    static const std::unordered_map<std::string_view, const Regra*> indice = [] {
        std::unordered_map<std::string_view, const Regra*> m;
        for (const ListaRegras& l : Catalogo())
            for (const Regra& r : l.regras) m.emplace(r.id, &r);
        return m;
    }();
    const auto it = indice.find(id);
    return it == indice.end() ? nullptr : it->second;
}

const std::vector<ValidacaoGuia>& ValidacoesGuia() {
    static const std::vector<ValidacaoGuia> lista = [] {
        std::vector<ValidacaoGuia> v;
        std::istringstream texto(kGuiaTsv);
        std::string linha;
        std::getline(texto, linha);  // cabeçalho
        while (std::getline(texto, linha)) {
            if (linha.empty()) continue;
            std::vector<std::string> c;
            std::istringstream l(linha);
            for (std::string parte; std::getline(l, parte, '\t');) c.push_back(parte);
            // Rows with fewer than five columns are skipped. The fourth column goes through
            // std::stoi, which throws on non-numeric text.
            if (c.size() < 5) continue;
            v.push_back({c[0], c[1], c[2], std::stoi(c[3]), c[4]});
        }
        return v;
    }();
    return lista;
}

std::string Referencia(const ValidacaoGuia& v) {
    // A guide row for field REG is referenced as "registro.REG", and any other as "registro.nome".
    // From ordem 2 on, "/ordem" is added, so C500 with nome COD_PART and ordem 2 gives
    // "C500.COD_PART/2".
    std::string r = v.registro + "." + (v.campo == "REG" ? std::string("REG") : v.nome);
    if (v.ordem > 1) r += "/" + std::to_string(v.ordem);
    return r;
}

Cobertura CoberturaGuia() {
    std::set<std::string, std::less<>> citadas;
    for (const ListaRegras& l : Catalogo())
        for (const Regra& r : l.regras) {
            std::istringstream refs{std::string(r.guia)};
            // A rule's guia text may cite several references, separated by whitespace.
            for (std::string ref; refs >> ref;) citadas.insert(ref);
        }
    Cobertura c;
    for (const ValidacaoGuia& v : ValidacoesGuia()) {
        ++c.total;
        if (citadas.count(Referencia(v)))
            ++c.cobertas;
        else
            c.faltam.push_back(&v);
    }
    return c;
}

std::string ListaTsv() {
    std::string s = "id\tgravidade\tregistro\tcampos\tguia\tarquivo\tdescricao\n";
    for (const ListaRegras& l : Catalogo())
        for (const Regra& r : l.regras)
            s += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\n", r.id,
                             r.gravidade == Gravidade::Erro ? "erro" : "advertencia", r.registro,
                             r.campos, r.guia, l.arquivo, r.descricao);
    return s;
}

}  // namespace leiaute
