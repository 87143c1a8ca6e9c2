#pragma once
// O que as regras do guia partilham entre os arquivos de cada bloco: o documento e o grupo de
// apuração abertos, e as funções pequenas de leitura dos campos.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "core/leiaute/RegrasGuia.h"

namespace leiaute::interno {

inline constexpr std::pair<std::string_view, std::string_view> kUfs[] = {
    {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
    {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
    {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
    {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
    {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};

inline std::string_view UfDoCodigo(std::string_view codigo) {
    for (const auto& [c, uf] : kUfs)
        if (codigo.substr(0, 2) == c) return uf;
    return {};
}

// Documentos cancelados, denegados ou inutilizados: só a identificação, sem filhos.
inline bool UfValida(std::string_view uf) {
    for (const auto& [c, u] : kUfs)
        if (u == uf) return true;
    return false;
}

// Documentos cancelados, denegados ou inutilizados: só a identificação, sem filhos.
inline bool Reduzido(std::string_view sit) {
    return sit == "02" || sit == "03" || sit == "04" || sit == "05";
}

// Município da tabela do IBGE (regras/Tabelas.cpp).
bool MunicipioNaTabela(std::string_view codigo);

inline bool Em(std::string_view v, std::initializer_list<std::string_view> lista) {
    for (const std::string_view x : lista)
        if (v == x) return true;
    return false;
}

inline bool MesmoNumero(std::string_view a, std::string_view b) {
    if (a.empty()) a = "0";
    if (b.empty()) b = "0";
    auto digitos = [](std::string_view s) {
        for (const char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (digitos(a) && digitos(b)) {
        while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
        while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    }
    return a == b;
}

// Registros de apuração e o filho que cada um exige.
inline constexpr std::pair<std::string_view, std::string_view> kExigemFilho[] = {
    {"E100", "E110"}, {"E200", "E210"}, {"E300", "E310"}, {"E500", "E520"}};

inline std::string_view Pega(const Campos& p, const Especie& e, std::string_view nome) {
    const size_t k = e.Pos(nome);
    return k < p.size() ? p[k] : std::string_view();
}

// O código de quatro caracteres como número, para escolher a regra com um switch.
constexpr uint32_t Cod(std::string_view c) {
    return c.size() != 4 ? 0
                         : (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                               static_cast<unsigned char>(c[3]);
}

using Chave = std::tuple<std::string, std::string, int64_t>;  // CST, CFOP, alíquota

struct Regras::Documento {
    std::string reg, rotulo;
    int64_t linha = 0;
    std::vector<std::string> p;
    const Especie* especie = nullptr;
    std::string sit, oper, emit, mod;
    std::string uf;  // do participante (E200 por UF); vazio: a do informante
    int data = 0;    // DT_E_S (DT_A_P no D100) ou, em branco, DT_DOC
    int64_t opr = 0; // soma de VL_OPR dos C190
    int filhos = 0;
    int64_t linhaPrimeiroFilho = 0;
    std::string primeiroFilho;
    std::array<int64_t, 5> an{};
    std::map<Chave, std::array<int64_t, 5>> chavesAn;  // linha, bc, icms, bc_st, icms_st
    int linhasAn = 0;
    std::set<std::string> itens;
    int64_t somaItens = 0;
    int64_t fretes = 0;  // VL_FRT dos D130 (D100)
    std::map<Chave, std::array<int64_t, 4>> chavesItens;
    std::vector<std::pair<int64_t, bool>> c170;
    std::optional<char> primeiroCfop;
    int linhasC170 = 0, itensVistos = 0, analiticosVistos = 0;
    bool quebrado = false;

    std::string_view Campo(std::string_view nome) const {
        const size_t k = especie->Pos(nome);
        return k < p.size() ? std::string_view(p[k]) : std::string_view();
    }
};

struct Regras::Grupo {
    std::string reg;
    int64_t linha = 0;
    std::vector<std::string> p;
    const Especie* especie = nullptr;
    std::map<std::string, int64_t> somas;
    std::map<std::string, int64_t> filhos;
    int periodoIndice = -1;
    std::pair<int, int> periodo{0, 0};
    bool temPeriodo = false;
    std::string uf;         // E210, E310: a UF do E200/E300
    bool primeiro = false;  // primeiro período da UF (extemporâneos)
    bool quebrado = false;

    int64_t Valor(std::string_view nome) const {
        const size_t k = especie->Pos(nome);
        return k < p.size() ? Centavos(p[k]) : 0;
    }
    std::string_view Campo(std::string_view nome) const {
        const size_t k = especie->Pos(nome);
        return k < p.size() ? std::string_view(p[k]) : std::string_view();
    }
};

}  // namespace leiaute::interno
