/*
 * Checks an EFD text file line by line against a layout and collects the problems it finds.
 * ConferirArquivo reads the file in chunks and passes each line to Verificador::Linha, which calls
 * Estado::Processar. Processar runs the physical checks, splits the fields, takes the version from
 * the 0000, tracks hierarchy and block order, then hands the line to ConferirCampos for per-field
 * formats and cadastro codes, and finally to Regras for the cross-field rules. Estado holds the
 * counts per record and block, the stack of open records, the cadastros and the pending
 * references. Concluir checks those totals and references once the file ends, then sorts the
 * findings; only the first findings up to the limit are kept, but every one is counted.
 */
#include "core/leiaute/Verificador.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "core/leiaute/RegrasGuia.h"
#include "core/leiaute/regras/Listas.h"
#include "util/Texto1252.h"
#include "util/ErroSistema.h"

namespace leiaute {

using interno::Campos;
using interno::Especie;

namespace interno {

// The cache is keyed by the address of the text, not by its content. It therefore only returns the
// right conversion for text whose storage outlives the call and is never reused for other text,
// such as a literal. Each such text is converted once per thread.
const std::string& Molde1252(std::string_view molde) {
    thread_local std::unordered_map<const char*, std::string> convertidos;
    const auto it = convertidos.find(molde.data());
    if (it != convertidos.end()) return it->second;
    return convertidos.emplace(molde.data(), util::W(molde)).first->second;
}

// 10^14: one digit more would push the value times 100 past the range that sums of many fields can
// use without overflow.
constexpr int64_t kTetoInteiro = 100'000'000'000'000;

// Returns a value in hundredths. Examples: "12,5" gives 1250 and "-3" gives -300. Any other
// non-digit, including a second comma, gives 0, and so does an empty text.
int64_t Centavos(std::string_view v) {
    if (v.empty()) return 0;
    bool negativo = false;
    if (v[0] == '-') negativo = true, v.remove_prefix(1);
    int64_t inteiro = 0, fracao = 0;
    int casas = 0;
    bool virgula = false, resto = false, metade = false, depoisMetade = false;
    for (const char c : v) {
        if (c == ',' && !virgula) {
            virgula = true;
            continue;
        }
        if (c < '0' || c > '9') return 0;
        if (!virgula) {
            // Além de 15 algarismos o valor não cabe em centésimos: fica no teto (nenhum campo
            // do leiaute chega lá, e a soma de milhões deles não transborda).
            inteiro = inteiro >= kTetoInteiro ? kTetoInteiro : inteiro * 10 + (c - '0');
        } else if (casas < 2) {
            fracao = fracao * 10 + (c - '0');
            ++casas;
        } else if (casas == 2) {
            // The third decimal decides rounding. Past it, only whether some nonzero digit follows
            // matters (resto).
            metade = c >= '5';
            depoisMetade = c > '5';
            ++casas;
        } else if (c != '0') {
            resto = true;
        }
    }
    while (casas < 2) fracao *= 10, ++casas;
    int64_t r = inteiro * 100 + fracao;
    // Arredonda a terceira casa como o validador (metade para o par).
    if (depoisMetade || (metade && (resto || r % 2 == 1))) ++r;
    return negativo ? -r : r;
}

// Inverse of Centavos for messages: -1234 becomes "-12,34" and 5 becomes "0,05".
std::string Dinheiro(int64_t c) {
    const char* sinal = c < 0 ? "-" : "";
    if (c < 0) c = -c;
    return fmt::format("{}{},{:02d}", sinal, c / 100, c % 100);
}

// Turns ddmmaaaa into the number aaaammdd, so dates compare as integers. "29022024" gives
// 20240229, while "29022023", "31042024" or any non-digit give 0.
int DataNumero(std::string_view v) {
    if (v.size() != 8) return 0;
    for (const char c : v)
        if (c < '0' || c > '9') return 0;
    const int d = (v[0] - '0') * 10 + (v[1] - '0'), m = (v[2] - '0') * 10 + (v[3] - '0');
    const int a = (v[4] - '0') * 1000 + (v[5] - '0') * 100 + (v[6] - '0') * 10 + (v[7] - '0');
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 1 || m < 1 || m > 12 || d < 1) return 0;
    const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (d > kDias[m - 1] + (m == 2 && bissexto ? 1 : 0)) return 0;
    return a * 10000 + m * 100 + d;
}

// True also for an empty text and for "-0,00". Positivo excludes the empty text, so a blank field
// is zero but not positive.
bool Zero(std::string_view v) { return v.find_first_not_of("0,-") == std::string_view::npos; }
bool Positivo(std::string_view v) { return !v.empty() && v[0] != '-' && !Zero(v); }

// Módulo 11 com pesos de 2 até 'pesoMaximo', da direita para a esquerda.
static int Modulo11(std::string_view s, int pesoMaximo) {
    int soma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        soma += (static_cast<unsigned char>(*it) - 48) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

static bool Digito(char c) { return c >= '0' && c <= '9'; }
static bool Alfanumerico(char c) { return Digito(c) || (c >= 'A' && c <= 'Z'); }
static bool Repetido(std::string_view v) {
    return v.find_first_not_of(v[0]) == std::string_view::npos;
}

// O CNPJ alfanumérico (a partir de julho de 2026) entra também: cada caractere vale o código - 48.
bool CnpjValido(std::string_view v) {
    // Repetido rejects keys like "11111111111111", whose check digits would otherwise pass.
    if (v.size() != 14 || Repetido(v)) return false;
    // The first 12 positions may be letters or digits; the two check digits must be digits.
    for (size_t k = 0; k < 14; ++k)
        if (k < 12 ? !Alfanumerico(v[k]) : !Digito(v[k])) return false;
    return Modulo11(v.substr(0, 12), 9) == v[12] - '0' &&
           Modulo11(v.substr(0, 13), 9) == v[13] - '0';
}

bool CpfValido(std::string_view v) {
    if (v.size() != 11 || Repetido(v)) return false;
    for (const char c : v)
        if (!Digito(c)) return false;
    // CPF weights run from 2 upward without wrapping: 2..10 for the first digit, 2..11 for the
    // second.
    return Modulo11(v.substr(0, 9), 99) == v[9] - '0' &&
           Modulo11(v.substr(0, 10), 99) == v[10] - '0';
}

bool ChaveValida(std::string_view v) {
    if (v.size() != 44) return false;
    // Positions 6 to 17 hold the issuer's CNPJ inside the key, so they accept letters like
    // CnpjValido. All other positions, including the check digit at 43, must be digits.
    for (size_t k = 0; k < 44; ++k)
        if ((k >= 6 && k < 18) ? !Alfanumerico(v[k]) : !Digito(v[k])) return false;
    return Modulo11(v.substr(0, 43), 9) == v[43] - '0';
}

// npos for a name the version does not have; callers compare against the field count, so npos
// falls outside it.
size_t Especie::Pos(std::string_view nome) const {
    const auto it = posicao.find(nome);
    return it == posicao.end() ? std::string_view::npos : it->second;
}

}  // namespace interno

namespace {

using interno::Especie;

// Cadastros de códigos únicos e as referências a eles: (registro, campo) → cadastro.
constexpr std::string_view kMestres[] = {"0150", "0190", "0200", "0400", "0450", "0460"};
// One reference from a field to a cadastro. Codes in that field must have a line of the named
// cadastro, checked then or at Concluir.
struct Ref {
    std::string_view registro, campo, mestre;
};
constexpr Ref kReferencias[] = {
    {"C100", "COD_PART", "0150"},      {"C113", "COD_PART", "0150"},
    {"C160", "COD_PART", "0150"},      {"C500", "COD_PART", "0150"},
    {"D100", "COD_PART", "0150"},      {"D500", "COD_PART", "0150"},
    {"H010", "COD_PART", "0150"},      {"K200", "COD_PART", "0150"},
    {"K280", "COD_PART", "0150"},
    {"1601", "COD_PART_IP", "0150"},   {"1601", "COD_PART_IT", "0150"},
    {"C170", "COD_ITEM", "0200"},      {"H010", "COD_ITEM", "0200"},
    {"K200", "COD_ITEM", "0200"},      {"K220", "COD_ITEM_ORI", "0200"},
    {"K220", "COD_ITEM_DEST", "0200"}, {"K230", "COD_ITEM", "0200"},
    {"K235", "COD_ITEM", "0200"},      {"K210", "COD_ITEM_ORI", "0200"},
    {"K215", "COD_ITEM_DEST", "0200"}, {"K280", "COD_ITEM", "0200"},
    {"0210", "COD_ITEM_COMP", "0200"},
    {"C197", "COD_ITEM", "0200"},      {"C170", "UNID", "0190"},
    {"C190", "COD_OBS", "0460"},       {"C590", "COD_OBS", "0460"},
    {"D590", "COD_OBS", "0460"},       {"C500", "COD_INF", "0450"},
    {"D100", "COD_INF", "0450"},       {"D500", "COD_INF", "0450"},
    {"E313", "COD_ITEM", "0200"},      {"1105", "COD_ITEM", "0200"},
    {"1110", "COD_PART", "0150"},      {"1110", "UNID", "0190"},
    {"0200", "UNID_INV", "0190"},      {"0220", "UNID_CONV", "0190"},
    {"H010", "UNID", "0190"},          {"C170", "COD_NAT", "0400"},
    {"C110", "COD_INF", "0450"},       {"C195", "COD_OBS", "0460"},
    {"D195", "COD_OBS", "0460"},
};

bool Comeca(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// O cadastro que um campo usa (para os cadastros sem uso).
std::string_view CadastroUsado(std::string_view nome) {
    if (Comeca(nome, "COD_PART")) return "0150";
    if (nome == "UNID" || nome == "UNID_INV" || nome == "UNID_CONV") return "0190";
    if (Comeca(nome, "COD_ITEM") || nome == "COD_INS_SUBST") return "0200";
    if (nome == "COD_NAT") return "0400";
    if (nome == "COD_INF") return "0450";
    if (nome == "COD_OBS" || nome == "COD_INF_OBS") return "0460";
    return {};
}

// 'a' means the field may hold either document type. Regras::Identificacoes resolves it by length:
// 11 digits is a CPF, anything else a CNPJ.
char Identificacao(std::string_view nome) {
    if (nome == "CNPJ_CPF" || nome == "CPF_CNPJ" || Comeca(nome, "CNPJ_CPF")) return 'a';
    if (Comeca(nome, "CNPJ")) return 'j';
    if (Comeca(nome, "CPF")) return 'f';
    return 0;
}

// Builds the per-record index used by every check: the position of each field for the file's
// version, the references, the uses, the identity fields and the fixed 44-character access keys.
std::unique_ptr<Especie> MontarEspecie(const Registro& r, int codVer) {
    auto e = std::make_unique<Especie>();
    e->registro = &r;
    e->campos = r.CamposDaVersao(codVer);
    for (size_t k = 0; k < e->campos.size(); ++k) {
        const Campo& c = *e->campos[k];
        e->posicao.emplace(c.nome, k);
        for (const Ref& ref : kReferencias)
            if (ref.registro == r.codigo && ref.campo == c.nome)
                e->referencias.emplace_back(k, ref.mestre);
        const std::string_view m = CadastroUsado(c.nome);
        // A cadastro citing its own code does not count as a use of it. A block 0 record citing a
        // 0150 does not count either.
        if (!m.empty() && m != r.codigo && !(r.codigo[0] == '0' && m == "0150"))
            e->usos.emplace_back(k, m);
        if (const char t = Identificacao(c.nome)) e->documentos.emplace_back(k, t);
        if (Comeca(c.nome, "CH") && c.tamanho == 44 && c.tamanhoFixo) e->chaves.push_back(k);
    }
    interno::PrepararRegrasDeCampo(*e);
    interno::PrepararTabelas(*e);
    return e;
}

// Gets the line without its outer bars and keeps empty fields. "0000|017||X" gives four fields,
// the third empty. The result always has at least one element, so p[0] exists.
void Dividir(std::string_view linha, Campos& p) {
    p.clear();
    size_t inicio = 0;
    for (;;) {
        const size_t fim = linha.find('|', inicio);
        if (fim == std::string_view::npos) {
            p.push_back(linha.substr(inicio));
            return;
        }
        p.push_back(linha.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
}

bool SoDigitos(std::string_view v) {
    for (const char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Número com vírgula decimal: -?\d+(,\d+)?
bool NumeroDecimal(std::string_view v) {
    if (!v.empty() && v[0] == '-') v.remove_prefix(1);
    const size_t virgula = v.find(',');
    const std::string_view inteiro = v.substr(0, virgula);
    if (inteiro.empty() || !SoDigitos(inteiro)) return false;
    if (virgula == std::string_view::npos) return true;
    const std::string_view fracao = v.substr(virgula + 1);
    return !fracao.empty() && SoDigitos(fracao);
}

// Label of the document a problem belongs to, e.g. "NF saída num. 123" for a C100 with IND_OPER 1.
// A missing field reads as empty.
std::string Documento(std::string_view reg, const Especie& e, const Campos& p) {
    auto campo = [&](std::string_view nome) {
        const size_t k = e.Pos(nome);
        return k < p.size() ? p[k] : std::string_view();
    };
    const std::string_view num = campo("NUM_DOC"), oper = campo("IND_OPER");
    const char* tipo = reg == "C100" ? "NF" : reg == "D100" ? "CT" : "Conta";
    if (oper == "1") return interno::Texto("{} saída num. {}", tipo, num);
    if (oper == "0") return interno::Texto("{} entrada num. {}", tipo, num);
    return interno::Texto("{} num. {}", tipo, num);
}

}  // namespace

// Estado owns Regras and gives it a reference to itself. Regras therefore never outlives the state
// it reports into.
Verificador::Estado::Estado(const Leiaute& l, size_t limiteProblemas)
    : leiaute(l), limite(limiteProblemas), regras(std::make_unique<interno::Regras>(*this)) {}
Verificador::Estado::~Estado() = default;

// Takes the severity from the catalog entry whose id equals the type; a type missing from the
// catalog counts as an error. Totals and the per-rule counts grow for every problem, even those
// not kept.
void Verificador::Estado::Problema(std::string_view tipo, int64_t linha, std::string_view registro,
                                   std::string_view campo, std::string_view valor,
                                   std::string regra, std::string doc) {
    leiaute::Problema p;
    p.linha = linha;
    p.registro = registro;
    p.campo = campo;
    p.valor = valor;
    p.tipo = tipo;
    const Regra* r = ProcurarRegra(tipo);
    p.gravidade = r ? r->gravidade : Gravidade::Erro;
    if (p.gravidade == Gravidade::Erro) ++erros;
    ++porRegra[{std::string(registro), regra, p.gravidade}];
    p.regra = std::move(regra);
    // A problem on the line being read and without its own label takes the open document's label.
    // Concluir sets linhaAtual to -1 so that end-of-file problems do not get one.
    p.documento = doc.empty() && linha == linhaAtual ? documento : std::move(doc);
    Achado a{linha, total++, std::move(p)};
    // Keeps at most limite findings. When the list fills it becomes a heap whose front is the
    // greatest by Achado's ordering. A later finding replaces that front only if it orders before
    // it, so the smallest ones by that order are kept. With limite 0 nothing is stored, but the
    // counters still run.
    if (achados.size() < limite) {
        achados.push_back(std::move(a));
        if (achados.size() == limite) std::make_heap(achados.begin(), achados.end());
    } else if (limite > 0 && a < achados.front()) {
        // Cheio: o novo toma o lugar do último em ordem.
        std::pop_heap(achados.begin(), achados.end());
        achados.back() = std::move(a);
        std::push_heap(achados.begin(), achados.end());
    }
}

// Unknown codes and records with no fields are cached as null too, so the layout is searched once
// per code. Species depend on codVer, which is why Processar clears the cache when it learns the
// version.
const Especie* Verificador::Estado::EspecieDe(std::string_view codigo) {
    const auto it = especies.find(codigo);
    if (it != especies.end()) return it->second.get();
    const Registro* r = leiaute.Procurar(codigo);
    std::unique_ptr<Especie> e;
    if (r && !r->campos.empty()) e = MontarEspecie(*r, codVer);
    return especies.emplace(std::string(codigo), std::move(e)).first->second.get();
}

void Verificador::Estado::Processar(std::string_view linha) {
    // fisica counts every physical line, even those after the 9999, which are ignored, so line
    // numbers stay true to the file.
    ++fisica;
    if (fim) return;
    if (fisica == 1 && Comeca(linha, "\xEF\xBB\xBF")) {
        Problema("bom", 1, "", "", "", util::W("o arquivo começa com a marca de UTF-8 (BOM)"));
        linha.remove_prefix(3);
    }
    // A single trailing CR is the CR LF ending. Any other CR left in the line is reported.
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhaAtual = fisica;
    if (linha.find('\r') != std::string_view::npos)
        Problema("fim_linha", fisica, "", "", "", util::W("CR solto dentro da linha"));
    if (linha.empty()) {
        Problema("linha_vazia", fisica, "", "", "", util::W("linha vazia"));
        return;
    }
    // Checked only until the first hit, so one message per file. A C2 or C3 byte followed by a
    // byte in 80..BF is the UTF-8 form of the Latin-1 letters, and it is rare as a pair of
    // Windows-1252 characters.
    if (!codificacao) {
        for (size_t k = 0; k + 1 < linha.size(); ++k) {
            const unsigned char a = linha[k], b = linha[k + 1];
            if ((a == 0xC3 || a == 0xC2) && b >= 0x80 && b <= 0xBF) {
                codificacao = true;
                Problema("codificacao", fisica, "", "", "",
                         util::W("texto que parece UTF-8 (o arquivo deve ser Windows-1252)"));
                break;
            }
        }
    }
    // lidas counts non-empty lines up to and including the 9999, even badly delimited ones.
    // Concluir compares it with QTD_LIN.
    ++lidas;
    ultima9999 = Comeca(linha, "|9999|");
    if (ultima9999) fim = true;
    // Six characters is the shortest form, like "|9999|". A line failing here is not split, and it
    // is counted in no record or block.
    if (linha.size() < 6 || linha.front() != '|' || linha.back() != '|') {
        Problema("delimitadores", fisica, "", "", linha.substr(0, 40),
                 util::W("a linha deve começar e terminar com \"|\""));
        regras->Quebrada();
        return;
    }
    interno::Campos& p = campos;
    Dividir(linha.substr(1, linha.size() - 2), p);
    // Safe because Dividir always yields at least one field.
    const std::string_view reg = p[0];
    if (const auto it = contagem.find(reg); it != contagem.end())
        ++it->second;
    else
        contagem.emplace(std::string(reg), 1);
    const char bloco = reg.empty() ? '\0' : reg[0];
    ++linhasBloco[static_cast<unsigned char>(bloco)];
    // Only the first 0000 with a numeric COD_VER sets the version. Up to three digits are parsed:
    // "017" gives 17, while "0000" and "000" give 0 and fall back to the layout's current version.
    // Lines before it are checked with codVer 0.
    if (codVer == 0) {
        if (reg == "0000" && p.size() > 1 && !p[1].empty() && SoDigitos(p[1])) {
            // Um COD_VER que nenhum leiaute tem (longo demais, 000) é lido com o leiaute atual.
            int versao = 0;
            if (p[1].size() <= 3) std::from_chars(p[1].data(), p[1].data() + p[1].size(), versao);
            codVer = versao > 0 ? versao : leiaute.Versao();
            regras->codVer = codVer;
            especies.clear();
        } else if (fisica == 1) {
            Problema("primeira_linha", 1, reg, "", "",
                     util::W("a primeira linha deve ser o registro 0000"));
        }
    }
    const Especie* e = EspecieDe(reg);
    if (!e) {
        Problema("registro_inexistente", fisica, reg, "", "",
                 util::W("registro que não existe no leiaute"));
        return;
    }
    const Registro& r = *e->registro;
    if (codVer && codVer > r.ateVersao)
        Problema("registro_extinto", fisica, reg, "", "",
                 interno::Texto("registro que não existe mais no leiaute {:03d}", codVer));
    if (codVer && codVer < r.desdeVersao)
        Problema("registro_futuro", fisica, reg, "", "",
                 interno::Texto("registro que ainda não existe no leiaute {:03d}", codVer));
    // A block absent from kOrdemBlocos gives npos cast to int, -1. ultimoBloco only grows, so
    // after an E record any C record is reported here.
    const int b = static_cast<int>(Leiaute::kOrdemBlocos.find(bloco));
    if (b < ultimoBloco)
        Problema("ordem_blocos", fisica, reg, "", "",
                 interno::Texto("registro depois do bloco {}", Leiaute::kOrdemBlocos[ultimoBloco]));
    ultimoBloco = std::max(ultimoBloco, b);
    // Documento da linha: o C100, C500 ou D100 aberto.
    if (reg == "C100" || reg == "C500" || reg == "D100")
        documento = Documento(reg, *e, p);
    else if (r.nivel >= 0 && r.nivel <= 2)
        documento.clear();
    // Records without a level (nivel < 0) stay out of the hierarchy and do not close open
    // documents or groups.
    if (r.nivel >= 0) {
        while (!pilha.empty() && pilha.back().nivel >= r.nivel) pilha.pop_back();
        if (!r.pai.empty() && (pilha.empty() || pilha.back().codigo != r.pai))
            Problema("hierarquia", fisica, reg, "", "",
                     interno::Texto("o registro deve vir sob um {} (aberto: {})", r.pai,
                                    pilha.empty() ? "nenhum" : pilha.back().codigo));
        if (r.umPorPai) {
            // Top-level records keep their single-occurrence list in unicosSemPai, as they have no
            // parent entry.
            std::vector<std::string>& vistos = pilha.empty() ? unicosSemPai : pilha.back().unicos;
            if (std::find(vistos.begin(), vistos.end(), reg) != vistos.end())
                Problema("ocorrencia", fisica, reg, "", "",
                         util::W("registro repetido sob o mesmo pai (ocorrência 1:1)"));
            else
                vistos.emplace_back(reg);
        }
        // The record is pushed and Regras is told before the field count is checked. A malformed
        // line still closes and opens levels, and Quebrada then marks the document or group it
        // belongs to.
        pilha.push_back({std::string(reg), r.nivel, fisica, {}});
        regras->AbrirNivel(r.nivel, reg, fisica);
    }
    // Without the right count the field positions mean nothing, so field rules and Regras::Linha
    // are skipped for this line.
    if (p.size() != e->campos.size()) {
        Problema("qtd_campos", fisica, reg, "", "",
                 interno::Texto("{} campos; o leiaute {:03d} tem {}", p.size(), codVer,
                                e->campos.size()));
        regras->Quebrada();
        return;
    }
    ConferirCampos(*e, p);
    // Saves the line and IND_MOV of each x001 by block.
    if (reg.size() == 4 && reg.substr(1) == "001" && p.size() == 2)
        indMov[bloco] = {fisica, std::string(p[1])};
    if (reg == "9900" && p.size() == 3) {
        // A repeated 9900 for the same record is reported, and its count replaces the earlier one.
        if (!n9900.emplace(std::string(p[1]), std::string(p[2])).second) {
            Problema("9900", fisica, reg, "REG_BLC", p[1],
                     util::W("segundo 9900 para o mesmo registro"));
            n9900[std::string(p[1])] = p[2];
        }
    } else if (reg.size() == 4 && reg.substr(1) == "990" && reg != "9990" && p.size() == 2) {
        n990.push_back({bloco, {fisica, std::string(p[1])}});
    } else if (reg == "9990" && p.size() == 2) {
        n9990 = p[1];
        tem9990 = true;
    } else if (reg == "9999" && p.size() == 2) {
        n9999 = p[1];
        tem9999 = true;
    }
}

void Verificador::Estado::ConferirCampos(const Especie& e, const interno::Campos& p) {
    const std::string_view reg = p[0];
    // A C100 or D100 with COD_SIT (position 5) from 02 to 05 has only its identification, so blank
    // mandatory fields are accepted. A C100 of model 65 (position 4) may leave COD_PART blank.
    // Positions are used directly because the caller has already checked the field count.
    const bool reduzido = (reg == "C100" || reg == "D100") && p.size() > 5 &&
                          (p[5] == "02" || p[5] == "03" || p[5] == "04" || p[5] == "05");
    const bool consumidor = reg == "C100" && p.size() > 4 && p[4] == "65";
    for (size_t k = 0; k < p.size(); ++k) {
        const Campo& c = *e.campos[k];
        const std::string_view v = p[k];
        if (v.empty()) {
            if (c.obrigatorio && !reduzido && !(consumidor && c.nome == "COD_PART"))
                Problema("obrigatorio", fisica, reg, c.nome, v,
                         util::W("campo obrigatório em branco"));
            continue;
        }
        // Dates are only validated. Other type and size checks do not apply to them.
        if (c.tipo == 'D') {
            if (!interno::DataNumero(v))
                Problema("data", fisica, reg, c.nome, v, util::W("data inválida (ddmmaaaa)"));
            continue;
        }
        if (c.tipo == 'N') {
            // Decimal fields: format, then decimal places, then the integer digits against
            // tamanho. Example: with tamanho 5 and 2 decimals, "123456,00" is too long and "1,234"
            // has too many decimals. Both may be reported for one value.
            if (c.decimais) {
                if (!NumeroDecimal(v)) {
                    Problema("numero", fisica, reg, c.nome, v,
                             util::W("número inválido (vírgula decimal)"));
                    continue;
                }
                const size_t virgula = v.find(',');
                if (virgula != std::string_view::npos &&
                    v.size() - virgula - 1 > static_cast<size_t>(c.decimais))
                    Problema("decimais", fisica, reg, c.nome, v,
                             interno::Texto("mais de {} casas decimais", c.decimais));
                std::string_view inteiro = v.substr(0, virgula);
                if (!inteiro.empty() && inteiro[0] == '-') inteiro.remove_prefix(1);
                if (c.tamanho && inteiro.size() > static_cast<size_t>(c.tamanho))
                    Problema("tamanho_max", fisica, reg, c.nome, v,
                             interno::Texto("mais de {} algarismos na parte inteira", c.tamanho));
                continue;
            }
            // Integer fields without decimals go on to the size and value list checks below, like
            // text fields.
            if (!SoDigitos(v)) {
                Problema("numero", fisica, reg, c.nome, v, util::W("deve ter só algarismos"));
                continue;
            }
        }
        if (c.tamanho) {
            if (c.tamanhoFixo && v.size() != static_cast<size_t>(c.tamanho))
                Problema("tamanho_fixo", fisica, reg, c.nome, v,
                         interno::Texto("deve ter {} caracteres", c.tamanho));
            else if (v.size() > static_cast<size_t>(c.tamanho))
                Problema("tamanho_max", fisica, reg, c.nome, v,
                         interno::Texto("{} caracteres, o máximo é {}", v.size(), c.tamanho));
        }
        if (!c.valores.empty() &&
            std::find(c.valores.begin(), c.valores.end(), v) == c.valores.end()) {
            std::string lista;
            for (const std::string& x : c.valores) lista += (lista.empty() ? "" : ", ") + x;
            Problema("valores_validos", fisica, reg, c.nome, v,
                     interno::Texto("valor fora da lista ({})", lista));
        }
    }
    // The code of a cadastro is its second field, p[1].
    if (std::find(std::begin(kMestres), std::end(kMestres), reg) != std::end(kMestres)) {
        auto& m = mestres[std::string(reg)];
        if (!m.emplace(std::string(p[1]), Mestre{fisica}).second)
            Problema("mestre_duplicado", fisica, reg, e.campos[1]->nome, p[1],
                     util::W("código já informado antes"));
    }
    // A code whose cadastro line has not been seen yet is not reported now. It is queued and
    // checked again in Concluir, once all cadastros are known.
    for (const auto& [k, mestre] : e.referencias) {
        if (p[k].empty()) continue;
        const auto it = mestres.find(mestre);
        if (it == mestres.end() || !it->second.count(p[k]))
            referenciasPendentes.push_back({fisica, std::string(reg), e.campos[k]->nome,
                                            std::string(p[k]), mestre, documento});
    }
    // A use marks the cadastro code as used. A code not yet in a cadastro is kept in
    // usosAntecipados, under that cadastro.
    for (const auto& [k, mestre] : e.usos) {
        if (p[k].empty()) continue;
        const auto it = mestres.find(mestre);
        if (it != mestres.end())
            if (const auto m = it->second.find(p[k]); m != it->second.end()) {
                m->second.usado = true;
                continue;
            }
        usosAntecipados[mestre].emplace(p[k]);
    }
    regras->Linha(reg, fisica, p, e);
}

void Verificador::Estado::Concluir() {
    // Problems from here on take no document label from the last line read.
    linhaAtual = -1;
    documento.clear();
    for (const Referencia& r : referenciasPendentes) {
        const auto it = mestres.find(r.mestre);
        if (it == mestres.end() || !it->second.count(r.valor))
            Problema("referencia", r.linha, r.registro, r.campo, r.valor,
                     interno::Texto("código sem o registro {} correspondente", r.mestre),
                     r.documento);
    }
    for (const auto& [bloco, lv] : n990) {
        // linhasBloco counts every delimited line of the block, including those with the wrong
        // field count.
        const std::string esperado = std::to_string(linhasBloco[static_cast<unsigned char>(bloco)]);
        if (lv.second != esperado)
            Problema("contagem_bloco", lv.first, std::string(1, bloco) + "990", "", lv.second,
                     interno::Texto("o bloco tem {} linhas", esperado));
    }
    std::string necessarios = "0CDEH19";
    // Without a version (no 0000 read), every block counts as required.
    if (codVer == 0 || codVer >= 4) necessarios += 'G';
    if (codVer == 0 || codVer >= 11) necessarios += 'K';
    if (codVer == 0 || codVer >= 13) necessarios += 'B';
    for (const char b : necessarios)
        if (!linhasBloco[static_cast<unsigned char>(b)])
            Problema("bloco_ausente", 0, "", "", std::string(1, b),
                     interno::Texto("o bloco {} não está no arquivo", b));
    std::string blocos;
    for (const auto& [reg, n] : contagem)
        if (!reg.empty() && blocos.find(reg[0]) == std::string::npos) blocos += reg[0];
    std::sort(blocos.begin(), blocos.end());
    // Block 9 is checked against the 9900, 9990 and 9999 below instead.
    for (const char b : blocos) {
        if (b == '9') continue;
        const std::string s(1, b);
        if (!contagem.count(s + "001"))
            Problema("abertura_bloco", 0, s + "001", "", "",
                     interno::Texto("o bloco {} não tem o {}001", b, b));
        if (!contagem.count(s + "990"))
            Problema("encerramento_bloco", 0, s + "990", "", "",
                     interno::Texto("o bloco {} não tem o {}990", b, b));
    }
    // Copied and sorted so the 9900 problems come out in code order.
    std::vector<std::pair<std::string, int64_t>> codigos(contagem.begin(), contagem.end());
    std::sort(codigos.begin(), codigos.end());
    for (const auto& [reg, n] : codigos) {
        const auto it = n9900.find(reg);
        if (it == n9900.end() || it->second != std::to_string(n))
            Problema("9900", 0, "9900", "REG_BLC", reg,
                     interno::Texto("{} linhas {}, o 9900 diz {}", n, reg,
                                    it == n9900.end() ? "nada" : it->second));
    }
    for (const auto& [reg, n] : n9900)
        if (!contagem.count(reg))
            Problema("9900", 0, "9900", "REG_BLC", reg,
                     util::W("o 9900 cita um registro que não está no arquivo"));
    const std::string linhas9 = std::to_string(linhasBloco[static_cast<unsigned char>('9')]);
    if (tem9990 && n9990 != linhas9)
        Problema("9990", 0, "9990", "QTD_LIN_9", n9990,
                 interno::Texto("o bloco 9 tem {} linhas", linhas9));
    if (!tem9999)
        Problema("9999", 0, "9999", "", "", util::W("o arquivo não tem o 9999"));
    else if (n9999 != std::to_string(lidas))
        Problema("9999", 0, "9999", "QTD_LIN", n9999,
                 interno::Texto("o arquivo tem {} linhas", lidas));
    // Once the 9999 is read, later lines are skipped, so this only fires when the file never had a
    // 9999 line.
    if (lidas && !ultima9999)
        Problema("9999", 0, "9999", "", "", util::W("a última linha não é o 9999"));
    // File-wide rules of Regras run only if at least one line was split into fields.
    if (contagem.size()) regras->Fim();
    // Undoes the heap order: findings are returned in Achado order.
    std::sort(achados.begin(), achados.end());
}

Verificador::Verificador(const Leiaute& l, size_t limiteProblemas)
    : e_(std::make_unique<Estado>(l, limiteProblemas)) {}
Verificador::~Verificador() = default;

void Verificador::Linha(std::string_view linha) { e_->Processar(linha); }

// Reads fim before processing, so a fragment that follows the 9999 is not reported. The 9999
// itself without a final newline is reported.
void Verificador::UltimaSemFim(std::string_view linha) {
    const bool depoisDo9999 = e_->fim;
    e_->Processar(linha);
    if (!depoisDo9999)
        e_->Problema("fim_linha", e_->fisica, "", "", "",
                     util::W("a última linha não termina com quebra de linha"));
}

// Moves the problems out of the kept findings, so their contents are consumed.
std::vector<Problema> Verificador::Concluir() {
    e_->Concluir();
    std::vector<Problema> problemas;
    problemas.reserve(e_->achados.size());
    for (Estado::Achado& a : e_->achados) problemas.push_back(std::move(a.problema));
    return problemas;
}

int64_t Verificador::TotalProblemas() const { return e_->total; }
int64_t Verificador::TotalErros() const { return e_->erros; }

std::vector<Verificador::ContagemRegra> Verificador::ContagemPorRegra() const {
    std::vector<ContagemRegra> r;
    for (const auto& [chave, n] : e_->porRegra) r.push_back({std::get<0>(chave), std::get<1>(chave), std::get<2>(chave), n});
    return r;
}

// Counts per (record, rule text, severity) minus those present in the list. Example: five C100
// problems of one rule with two listed leave three. When the list holds all problems, nothing is
// counted.
std::vector<Verificador::ContagemRegra> Verificador::NaoListados(const std::vector<Problema>& listados) const {
    std::vector<ContagemRegra> r;
    if (TotalProblemas() <= static_cast<int64_t>(listados.size())) return r;
    std::map<std::tuple<std::string_view, std::string_view, Gravidade>, int64_t> jaListados;
    for (const Problema& p : listados) ++jaListados[{p.registro, p.regra, p.gravidade}];
    for (ContagemRegra& c : ContagemPorRegra()) {
        const auto it = jaListados.find({c.registro, c.regra, c.gravidade});
        c.quantidade -= it == jaListados.end() ? 0 : it->second;
        if (c.quantidade > 0) r.push_back(std::move(c));
    }
    return r;
}

std::string Descrever(const Problema& p) {
    std::string assunto = p.registro;
    auto juntar = [&](const std::string& parte) {
        assunto += (assunto.empty() ? "" : " ") + parte;
    };
    if (!p.campo.empty())
        juntar(p.valor.empty() ? p.campo : p.campo + "=\"" + p.valor + "\"");
    else if (!p.valor.empty())
        juntar("\"" + p.valor + "\"");
    std::string s = p.linha ? fmt::format("linha {}: ", p.linha) : std::string("arquivo: ");
    if (p.gravidade == Gravidade::Advertencia) s += util::W("advertência: ");
    if (!assunto.empty()) s += assunto + ": ";
    s += p.regra;
    if (!p.documento.empty()) s += " (" + p.documento + ")";
    return s;
}

std::vector<Problema> VerificarArquivo(const std::filesystem::path& arquivo) {
    Verificador v;
    ConferirArquivo(arquivo, v);
    return v.Concluir();
}

void ConferirArquivo(const std::filesystem::path& arquivo, Verificador& v) {
    // Binary mode keeps the CR bytes, so Processar can check the line endings itself.
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f)
        throw ArquivoIlegivel(interno::Texto("Não foi possível ler o arquivo {}: {}",
                                             arquivo.string(), util::W(util::DescricaoErroSistema(errno))));
    std::vector<char> bloco(1 << 20);
    std::string resto;
    size_t n;
    // Lines are split on LF within each 1 MiB chunk. A line cut at a chunk edge builds up in resto
    // until its LF arrives.
    while ((n = std::fread(bloco.data(), 1, bloco.size(), f)) > 0) {
        std::string_view dados(bloco.data(), n);
        size_t inicio = 0;
        for (size_t fim; (fim = dados.find('\n', inicio)) != std::string_view::npos;
             inicio = fim + 1) {
            if (resto.empty()) {
                v.Linha(dados.substr(inicio, fim - inicio));
            } else {
                resto.append(dados.substr(inicio, fim - inicio));
                v.Linha(resto);
                resto.clear();
            }
        }
        resto.append(dados.substr(inicio));
    }
    // The file is closed before either error is thrown. A final fragment without LF is passed on
    // only after a read that did not fail.
    const bool erro = std::ferror(f);
    std::fclose(f);
    if (erro) throw ArquivoIlegivel(interno::Texto("Falha ao ler o arquivo {}", arquivo.string()));
    if (!resto.empty()) v.UltimaSemFim(resto);
}

}  // namespace leiaute

namespace leiaute::regras {

namespace {

// The id of each entry is the type passed to Problema. ProcurarRegra takes the severity from here,
// and a type with no entry counts as an error.
constexpr Regra kRegras[] = {
    {"bom", "*", "", "", Gravidade::Erro, "arquivo sem a marca de UTF-8 no começo"},
    {"fim_linha", "*", "", "", Gravidade::Erro, "linhas terminadas por CR LF, sem CR solto"},
    {"linha_vazia", "*", "", "", Gravidade::Erro, "sem linhas vazias"},
    {"codificacao", "*", "", "", Gravidade::Erro, "texto em Windows-1252, não UTF-8"},
    {"delimitadores", "*", "", "", Gravidade::Erro, "linha entre \"|\""},
    {"primeira_linha", "0000", "", "", Gravidade::Erro, "o 0000 é a primeira linha"},
    {"registro_inexistente", "*", "REG", "", Gravidade::Erro, "registro do leiaute"},
    {"registro_extinto", "*", "REG", "", Gravidade::Erro, "registro que ainda existe no leiaute do COD_VER"},
    {"registro_futuro", "*", "REG", "", Gravidade::Erro, "registro que já existe no leiaute do COD_VER"},
    {"ordem_blocos", "*", "REG", "", Gravidade::Erro, "blocos na ordem 0 B C D E G H K 1 9"},
    {"hierarquia", "*", "REG", "", Gravidade::Erro, "registro sob o seu pai"},
    {"ocorrencia", "*", "REG", "", Gravidade::Erro, "filho 1:1 uma vez só sob o pai"},
    {"qtd_campos", "*", "", "", Gravidade::Erro, "quantidade de campos do leiaute do COD_VER"},
    {"obrigatorio", "*", "", "", Gravidade::Erro, "campo obrigatório preenchido"},
    {"data", "*", "", "0205.DT_INI 0205.DT_FIM 1110.DT_DOC E116.DT_VCTO E250.DT_VCTO E316.DT_VCTO 1926.DT_VCTO",
     Gravidade::Erro, "data ddmmaaaa válida"},
    {"numero", "*", "", "", Gravidade::Erro, "número com vírgula decimal"},
    {"decimais", "*", "", "", Gravidade::Erro, "casas decimais do leiaute"},
    {"tamanho_max", "*", "", "", Gravidade::Erro, "tamanho máximo do leiaute"},
    {"tamanho_fixo", "*", "", "", Gravidade::Erro, "tamanho fixo do leiaute"},
    {"valores_validos", "*", "", "0175.NR_CAMPO", Gravidade::Erro, "valor da lista do leiaute"},
    {"mestre_duplicado", "0150 0190 0200 0400 0450 0460", "", "0400.REG", Gravidade::Erro,
     "código de cadastro único no arquivo"},
    {"referencia", "*", "COD_PART COD_ITEM UNID COD_NAT COD_INF COD_OBS",
     "0200.UNID_INV 0220.UNID_CONV C100.COD_PART C110.COD_INF C113.COD_PART C160.COD_PART "
     "C170.COD_ITEM C170.COD_NAT C190.COD_OBS C195.COD_OBS C500.COD_PART C500.COD_INF C590.COD_OBS "
     "D100.COD_PART D100.COD_INF D195.COD_OBS D500.COD_PART D500.COD_INF D590.COD_OBS "
     "E313.COD_PART E313.COD_PART/2 E313.COD_ITEM H010.COD_ITEM H010.COD_PART K200.COD_ITEM K200.COD_PART "
     "K210.COD_ITEM_ORI K215.COD_ITEM_DES K220.COD_ITEM_ORI K220.COD_ITEM_DEST K230.COD_ITEM "
     "K280.COD_ITEM K280.COD_PART 1105.DT_DOC/2 1110.COD_PART 1110.UNID 1601.COD_PART_IP "
     "1601.COD_PART_IT",
     Gravidade::Erro, "código com o seu registro de cadastro (0150, 0190, 0200, 0400, 0450, 0460)"},
    {"contagem_bloco", "*", "QTD_LIN",
     "0990.QTD_LIN_0 C990.QTD_LIN_C D990.QTD_LIN_D E990.QTD_LIN_E H990.QTD_LIN_H K990.QTD_LIN_K "
     "1990.QTD_LIN_1",
     Gravidade::Erro, "o x990 conta as linhas do bloco"},
    {"bloco_ausente", "*", "", "C990.REG", Gravidade::Erro, "todos os blocos do leiaute no arquivo"},
    {"abertura_bloco", "*", "", "", Gravidade::Erro, "bloco com o x001"},
    {"encerramento_bloco", "*", "", "", Gravidade::Erro, "bloco com o x990"},
    {"9900", "9900", "QTD_REG_BLC", "9900.QTD_REG_BLC", Gravidade::Erro,
     "um 9900 por registro, com a contagem dele"},
    {"9990", "9990", "QTD_LIN_9", "9990.QTD_LIN_9", Gravidade::Erro, "o 9990 conta o bloco 9"},
    {"9999", "9999", "QTD_LIN", "9999.QTD_LIN", Gravidade::Erro,
     "o 9999 é a última linha e conta o arquivo"},
};

}  // namespace

ListaRegras RegrasLeiaute() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
