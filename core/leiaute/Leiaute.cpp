/*
 * Builds the layout model from the JSON compiled into the program. Current registers come from
 * "registers", and "historical_registers" adds only the codes the current layout lacks. Tables
 * kept in code supply what the JSON does not state: the version in which some fields and registers
 * began or ended, the parents of two old registers, and the COD_VER of each period. Campo and
 * Registro methods then answer formatting and version questions over the result. Oficial parses
 * once, on first use.
 */
#include "core/leiaute/Leiaute.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

extern const char* const kLeiauteJson;  // leiaute-020.json compilado (LeiauteEmbutido.cpp)

namespace leiaute {

namespace {

bool Comeca(std::string_view s, std::string_view prefixo) {
    return s.substr(0, prefixo.size()) == prefixo;
}

// Campos que entraram no leiaute numa versão: (registro, campo) → primeiro COD_VER.
struct CampoNovo {
    std::string_view registro, campo;
    int versao;
};
// A field listed here gets desdeVersao, so CamposDaVersao leaves it out of older versions. For
// example, C170 VL_ABAT_NT is dropped for codVer 12 and kept for 13.
constexpr CampoNovo kCamposNovos[] = {
    {"0200", "CEST", 11},
    {"C113", "CHV_DOCE", 11},
    {"D100", "COD_MUN_ORIG", 12},
    {"D100", "COD_MUN_DEST", 12},
    {"C170", "VL_ABAT_NT", 13},
    {"1010", "IND_GIAF1", 13},
    {"1010", "IND_GIAF3", 13},
    {"1010", "IND_GIAF4", 13},
    {"1010", "IND_REST_RESSARC_COMPL_ICMS", 14},
    {"0220", "COD_BARRA", 16},
    {"1310", "CAP_TANQUE", 20},
    {"E116", "MES_REF", 4},
    {"C500", "CHV_DOCE", 14},
    {"C500", "FIN_DOCE", 14},
    {"C500", "CHV_DOCE_REF", 14},
    {"C500", "IND_DEST", 14},
    {"C500", "COD_MUN_DEST", 14},
    {"C500", "COD_CTA", 14},
    {"C500", "COD_MOD_DOC_REF", 16},
    {"C500", "HASH_DOC_REF", 16},
    {"C500", "SER_DOC_REF", 16},
    {"C500", "NUM_DOC_REF", 16},
    {"C500", "MES_DOC_REF", 16},
    {"C500", "ENER_INJET", 16},
    {"C500", "OUTRAS_DED", 16},
};
// Registros que saíram (último COD_VER) e que entraram (primeiro COD_VER).
struct Vigencia {
    std::string_view registro;
    int desde, ate;
};
// LerRegistro copies both bounds onto the matching register. 999 matches Registro's default
// ateVersao, meaning no end.
constexpr Vigencia kVigencias[] = {
    {"0210", 0, 15},   {"1600", 0, 15},   {"0002", 14, 999},
    {"1601", 16, 999}, {"0221", 17, 999}, {"K010", 17, 999},
};
// COD_VER de cada período (Tabela Versão do Leiaute, item 3.1.1 da Nota Técnica): a partir do
// mês aaaamm. Um leiaute novo acrescenta uma linha.
struct VersaoPeriodo {
    int desde, versao;
};
// VersaoDoPeriodo keeps the last row whose start month is reached, so the rows must stay in
// ascending order.
constexpr VersaoPeriodo kVersoes[] = {
    {200901, 2},  {201001, 3},  {201101, 4},  {201201, 5},  {201207, 6},  {201301, 7},
    {201401, 8},  {201501, 9},  {201601, 10}, {201701, 11}, {201801, 12}, {201901, 13},
    {202001, 14}, {202101, 15}, {202201, 16}, {202301, 17}, {202401, 18}, {202501, 19},
    {202601, 20},
};
// Pais dos registros antigos, que o histórico não traz.
constexpr std::pair<std::string_view, std::string_view> kPaisHistoricos[] = {{"0210", "0200"},
                                                                             {"1600", "1001"}};

Campo LerCampo(const nlohmann::json& j, std::string_view registro) {
    Campo c;
    c.nome = j.at("name").get<std::string>();
    // Only the first character of the type is kept; .at(0) throws on an empty type string.
    c.tipo = j.at("type").get<std::string>().at(0);
    // A missing or null size or decimals keeps the default 0.
    if (j.contains("size") && !j["size"].is_null()) c.tamanho = j["size"].get<int>();
    c.tamanhoFixo = j.value("size_fixed", false);
    if (j.contains("decimals") && !j["decimals"].is_null()) c.decimais = j["decimals"].get<int>();
    // Required only when obrig is exactly "O".
    c.obrigatorio = j.value("obrig", std::string()) == "O";
    // REG_BLC lista códigos de registro no descritor, mas vale qualquer registro do arquivo.
    if (j.contains("valid_values") && j["valid_values"].is_string() && c.nome != "REG_BLC") {
        const std::string lista = j["valid_values"].get<std::string>();
        size_t inicio = 0;
        // The <= also visits the piece after the last ';'. For "0=A; 1 = B;" the items are "0" and
        // "1", and the final empty piece is skipped before inicio passes the end.
        while (inicio <= lista.size()) {
            size_t fim = lista.find(';', inicio);
            if (fim == std::string::npos) fim = lista.size();
            std::string item = lista.substr(inicio, fim - inicio);
            item = item.substr(0, item.find('='));
            while (!item.empty() && item.back() == ' ') item.pop_back();
            while (!item.empty() && item.front() == ' ') item.erase(0, 1);
            if (!item.empty()) c.valores.push_back(item);
            inicio = fim + 1;
        }
    }
    // Fields not listed keep desdeVersao 0 and appear in every version.
    for (const CampoNovo& n : kCamposNovos)
        if (n.registro == registro && n.campo == c.nome) c.desdeVersao = n.versao;
    return c;
}

Registro LerRegistro(const std::string& codigo, const nlohmann::json& j, bool historico) {
    Registro r;
    r.codigo = codigo;
    if (j.contains("fields"))
        for (const auto& f : j["fields"]) r.campos.push_back(LerCampo(f, codigo));
    if (historico) {
        // Historical levels are strings read with stoi, which throws on non-numeric text.
        // Historical registers get a parent only from kPaisHistoricos and never get umPorPai.
        if (j.contains("level") && !j["level"].is_null())
            r.nivel = std::stoi(j["level"].get<std::string>());
        for (const auto& [filho, pai] : kPaisHistoricos)
            if (filho == codigo) r.pai = pai;
    } else {
        r.nivel = j.value("level", -1);
        if (j.contains("parent") && j["parent"].is_string()) r.pai = j["parent"].get<std::string>();
        r.umPorPai = j.value("occurrence", std::string()) == "1:1";
    }
    // Applied to both current and historical registers.
    for (const Vigencia& v : kVigencias)
        if (v.registro == codigo) r.desdeVersao = v.desde, r.ateVersao = v.ate;
    return r;
}

}  // namespace

bool Campo::TextoLivre() const {
    // Only text fields qualify. The prefix checks also cover names like NOME_RESP that the exact
    // list lacks.
    if (tipo != 'C') return false;
    static constexpr std::string_view kNomes[] = {"NOME",  "END",    "ENDERECO", "NUM",
                                                  "COMPL", "BAIRRO", "FANTASIA"};
    for (const std::string_view n : kNomes)
        if (nome == n) return true;
    return Comeca(nome, "NOME") || Comeca(nome, "NOM_") || Comeca(nome, "DESCR") ||
           Comeca(nome, "TXT");
}

bool Campo::SoAlgarismos() const {
    // A numeric field qualifies only when it has no decimals. Other fields qualify by exact name,
    // by a CNPJ/CPF prefix, or as a fixed 44-character field whose name starts with CH.
    if (tipo == 'N') return decimais == 0;
    static constexpr std::string_view kNomes[] = {"CNPJ",    "CPF",     "CEP",  "FONE", "FAX",
                                                  "COD_MUN", "COD_NCM", "CEST", "IE"};
    for (const std::string_view n : kNomes)
        if (nome == n) return true;
    return Comeca(nome, "CNPJ") || Comeca(nome, "CPF") ||
           (tamanho == 44 && tamanhoFixo && Comeca(nome, "CH"));
}

std::vector<const Campo*> Registro::CamposDaVersao(int codVer) const {
    std::vector<const Campo*> r;
    r.reserve(campos.size());
    // codVer 0 keeps every field. The pointers refer into campos and stay valid while the Registro
    // and its field vector are unchanged.
    for (const Campo& c : campos)
        if (codVer == 0 || c.desdeVersao <= codVer) r.push_back(&c);
    return r;
}

int Leiaute::VersaoDoPeriodo(int aaaammdd) {
    // Years after the table's last year give 0. Example: 20251231 → 2025 is not after 2026, and
    // 202512 ≥ 202501 gives 19. A date before 200901 reaches no row and also gives 0.
    if (aaaammdd / 10000 > std::end(kVersoes)[-1].desde / 100) return 0;  // ainda sem tabela
    int versao = 0;
    for (const VersaoPeriodo& v : kVersoes)
        if (aaaammdd / 100 >= v.desde) versao = v.versao;
    return versao;
}

Leiaute Leiaute::DeJson(std::string_view texto) {
    const nlohmann::json j = nlohmann::json::parse(texto);
    Leiaute l;
    // cod_ver arrives as text such as "020", which stoi turns into 20.
    l.versao_ = std::stoi(j.at("meta").at("cod_ver").get<std::string>());
    for (const auto& [codigo, r] : j.at("registers").items())
        l.registros_.emplace(codigo, LerRegistro(codigo, r, false));
    if (j.contains("historical_registers"))
        for (const auto& [codigo, r] : j["historical_registers"].items())
            if (!l.registros_.count(codigo))
                l.registros_.emplace(codigo, LerRegistro(codigo, r, true));
    return l;
}

const Leiaute& Leiaute::Oficial() {
    // The local static is initialized once, on the first call; a parse error throws from that
    // call.
    static const Leiaute oficial = DeJson(kLeiauteJson);
    return oficial;
}

const Registro* Leiaute::Procurar(std::string_view codigo) const {
    // The std::less<> comparator lets the string_view be looked up without building a std::string.
    const auto it = registros_.find(codigo);
    return it == registros_.end() ? nullptr : &it->second;
}

}  // namespace leiaute
