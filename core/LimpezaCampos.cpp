/*
 * Builds a pipe-delimited EFD line from a TRegistroEFD, cleaning each field by its official layout
 * entry. Pipes become '/', CR, LF and tab become spaces, mask characters leave digits-only fields,
 * free text is cut to the field size, and code fields longer than their size go into 'longos'. The
 * per-field actions are built once per register code and cached in acoes_. A byte table says which
 * fixes a value needs, so most values are appended without a copy.
 */
#include "core/LimpezaCampos.h"

#include <array>
#include <cstdint>

#include "core/leiaute/Leiaute.h"

namespace core {

namespace {

constexpr std::string_view kTrocados = "|\r\n\t";
constexpr std::string_view kMascara = ".-/() ";

// O que cada byte pede: troca (kTrocados) e, nos campos só de algarismos, remoção (kMascara).
enum : uint8_t { kTroca = 1, kRemocao = 2 };
// Indexed by unsigned byte; '|' gets kTroca and '-' gets kRemocao.
constexpr std::array<uint8_t, 256> kPedido = [] {
    std::array<uint8_t, 256> t{};
    for (const char c : kTrocados) t[static_cast<unsigned char>(c)] |= kTroca;
    for (const char c : kMascara) t[static_cast<unsigned char>(c)] |= kRemocao;
    return t;
}();

// Os pedidos dos bytes do valor, numa passada só.
uint8_t Pedidos(std::string_view v) {
    // "12345" gives 0 (no copy), "12.3" gives kRemocao.
    uint8_t r = 0;
    for (const char c : v) r |= kPedido[static_cast<unsigned char>(c)];
    return r;
}

void Limpar(std::string& s, bool soAlgarismos) {
    for (char& c : s) {
        if (c == '|')
            c = '/';
        else if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    if (soAlgarismos)
        std::erase_if(s, [](char c) { return kMascara.find(c) != std::string_view::npos; });
    // AparadoEFD runs again because tabs and line breaks only become spaces here.
    s = std::string(AparadoEFD(s));
}

}  // namespace

std::string SemMascara(std::string_view texto) {
    std::string s(texto);
    std::erase_if(s, [](char c) { return kMascara.find(c) != std::string_view::npos; });
    return s;
}

const std::vector<LimpezaCampos::Acao>& LimpezaCampos::Acoes(const std::string& codigo) {
    const auto it = acoes_.find(codigo);
    if (it != acoes_.end()) return it->second;
    std::vector<Acao> acoes;
    // An unknown code caches an empty list, so each field uses the default Acao.
    if (const leiaute::Registro* r = leiaute::Leiaute::Oficial().Procurar(codigo))
        for (const leiaute::Campo& c : r->campos) {
            Acao a;
            a.nome = &c.nome;
            a.tamanho = c.tamanho;
            a.soAlgarismos = c.SoAlgarismos();
            a.textoLivre = c.TextoLivre();
            a.codigo = c.tipo == 'C' && !a.textoLivre && !a.soAlgarismos;
            acoes.push_back(a);
        }
    return acoes_.emplace(codigo, std::move(acoes)).first->second;
}

std::string LimpezaCampos::Linha(const TRegistroEFD& registro, std::vector<CodigoLongo>& longos) {
    const std::vector<Acao>& acoes = Acoes(registro.GetCampo("REG"));
    std::string linha = "|";
    const auto& campos = registro.Campos();
    for (size_t k = 0; k < campos.size(); ++k) {
        std::string_view v = AparadoEFD(campos[k].second);
        static const Acao kForaDoLeiaute;  // campo além do leiaute: a conferência do arquivo aponta
        const Acao& a = k < acoes.size() ? acoes[k] : kForaDoLeiaute;
        // A tamanho of 0 means no size limit.
        const bool longo = a.tamanho && v.size() > static_cast<size_t>(a.tamanho);
        std::string limpo;
        const uint8_t pedidos = Pedidos(v);
        // For a digits-only field, "12.345-6" becomes "123456".
        if ((pedidos & kTroca) || (a.soAlgarismos && (pedidos & kRemocao)) || (longo && a.textoLivre)) {
            limpo.assign(v);
            Limpar(limpo, a.soAlgarismos);
            // With tamanho 5, "abc defg" is cut to "abc d".
            if (a.textoLivre && limpo.size() > static_cast<size_t>(a.tamanho) && a.tamanho) {
                limpo.resize(a.tamanho);
                limpo = std::string(AparadoEFD(limpo));
            }
            v = limpo;
        }
        // Long codes are not cut: the whole value is written and reported with its field name and
        // size.
        if (a.codigo && a.tamanho && v.size() > static_cast<size_t>(a.tamanho))
            longos.push_back({*a.nome, std::string(v), a.tamanho});
        linha += v;
        linha += '|';
    }
    return linha;
}

}  // namespace core
