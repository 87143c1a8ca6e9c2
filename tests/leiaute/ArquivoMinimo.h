/*
 * Builds a clean minimal EFD file in memory and the helpers that copy it with one defect and check
 * it. Corpo gives the records without block closings, Montar adds each x990 and the whole block 9
 * with counts taken from the lines themselves, and Conferir runs the checker over the result.
 * Troca and Sem take the vector by value, so each variant starts from its own copy.
 */
#pragma once
// Um arquivo EFD mínimo e limpo, montado aqui mesmo (fechamentos e bloco 9 recontados), e as
// funções que fazem cópias dele com um defeito e as conferem.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/leiaute/Verificador.h"

namespace teste_leiaute {

using Linhas = std::vector<std::string>;

// Chave de acesso de documento eletrônico da filial (MG, CNPJ 17432896000180), série 1, com o
// dígito: NF-e (modelo 55) ou outro modelo.
inline std::string Chave(int numero, const char* modelo = "55") {
    char base[64];
    // With a two-character model the formatted base is exactly 43 digits (20 + 2 + 4 + 8 + 9), so
    // the substr only trims a longer model.
    std::snprintf(base, sizeof base, "31260117432896000180%s0010%08d112345678", modelo, numero);
    std::string k = std::string(base).substr(0, 43);
    int soma = 0, peso = 2;
    // Modulo-11 check digit: weights 2 to 9 from the rightmost digit, cycling back to 2. A
    // remainder of 0 or 1 gives digit 0; a remainder of 7 gives 11 - 7 = 4.
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return k + std::to_string(resto < 2 ? 0 : 11 - resto);
}

inline Linhas Corpo() {
    return {
        "|0000|020|0|01012026|31012026|INDUSTRIA TESTE "
        "LTDA|17432896000180||MG|1862491370083|3118601|||A|1|",
        "|0001|0|",
        "|0150|P1|CONSTRUTORA HORIZONTE LTDA|01058|21483916000110|||3106200||RUA DOS "
        "GUAJAJARAS|1470||CENTRO|",
        "|0190|UN|UNIDADE|",
        "|0200|I1|TRELICA METALICA|||UN|04|73089010||||||",
        "|B001|1|",
        "|C001|0|",
        "|C100|1|0|P1|55|00|001|123|" + Chave(123) +
            "|15012026|15012026|100,00|0|0,00|0,00|100,00|0|0,00|0,00|0,00|100,00|18,00|0,00|0,00|"
            "0,00|0,00|0,00|0,00|0,00|",
        "|C190|000|5101|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||",
        "|D001|1|",
        "|E001|0|",
        "|E100|01012026|31012026|",
        "|E110|18,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|18,00|0,00|18,00|0,00|0,00|",
        "|E116|000|18,00|10022026|1206|||||012026|",
        "|G001|1|",
        "|H001|0|",
        "|H005|31122025|50,00|01|",
        "|H010|I1|UN|2|25,00|50,00|0|||||",
        "|K001|1|",
        "|1001|0|",
        "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|",
    };
}

// The text between the first and second '|', so "|C100|1|..." gives "C100". This assumes the line
// starts with '|'.
inline std::string Codigo(const std::string& linha) { return linha.substr(1, linha.find('|', 1) - 1); }

// Acrescenta o x990 de cada bloco e o bloco 9 com as contagens certas.
inline Linhas Montar(const Linhas& corpo) {
    Linhas r;
    std::map<std::string, int> porCodigo;
    auto acrescentar = [&](const std::string& l) {
        r.push_back(l);
        ++porCodigo[Codigo(l)];
    };
    // Groups consecutive lines by the first character of their code. A block split by other lines
    // would get two x990 lines.
    for (size_t i = 0; i < corpo.size();) {
        const char bloco = Codigo(corpo[i])[0];
        size_t n = 0;
        for (; i < corpo.size() && Codigo(corpo[i])[0] == bloco; ++i, ++n) acrescentar(corpo[i]);
        // The count includes the x990 itself, so C001, C100 and C190 give "|C990|4|".
        acrescentar(fmt::format("|{}990|{}|", bloco, n + 1));
    }
    acrescentar("|9001|0|");
    std::set<std::string> codigos{"9900", "9990", "9999"};
    for (const auto& [c, n] : porCodigo) codigos.insert(c);
    for (const std::string& c : codigos) {
        // The 9900, 9990 and 9999 lines are pushed without going through acrescentar, so their
        // counts are fixed here. The 9900 count equals the number of distinct codes, one 9900 line
        // per code.
        const int n = c == "9900"                    ? static_cast<int>(codigos.size())
                      : (c == "9990" || c == "9999") ? 1
                                                     : porCodigo[c];
        r.push_back(fmt::format("|9900|{}|{}|", c, n));
    }
    // 9001, one 9900 per code, 9990 and 9999, hence size + 3.
    r.push_back(fmt::format("|9990|{}|", codigos.size() + 3));
    // The total line count, including this 9999 line.
    r.push_back(fmt::format("|9999|{}|", r.size() + 1));
    return r;
}

inline std::vector<leiaute::Problema> Conferir(const Linhas& linhas) {
    leiaute::Verificador v;
    // Each line gets a CR. All lines must be fed before Concluir returns the problems.
    for (const std::string& l : linhas) v.Linha(l + "\r");
    return v.Concluir();
}

// A multiset, so a rule reported twice must be expected twice, while order doesn't matter.
inline std::multiset<std::string> Tipos(const std::vector<leiaute::Problema>& problemas) {
    std::multiset<std::string> r;
    for (const auto& p : problemas) r.insert(p.tipo);
    return r;
}

// Troca o campo 'pos' (REG = 1, como no leiaute) da primeira linha do registro.
inline Linhas Troca(Linhas c, const std::string& reg, size_t pos, const std::string& valor) {
    for (std::string& l : c)
        if (Codigo(l) == reg) {
            size_t inicio = 0;
            // Skips pos pipes: pos 1 lands on REG, pos 12 on the twelfth field.
            for (size_t k = 0; k < pos; ++k) inicio = l.find('|', inicio) + 1;
            l.replace(inicio, l.find('|', inicio) - inicio, valor);
            return c;
        }
    // Reports a failure and returns the copy unchanged when no line has that code.
    ADD_FAILURE() << "sem " << reg;
    return c;
}

inline Linhas Sem(Linhas c, const std::string& reg) {
    // Removes every line with that code, not just the first.
    std::erase_if(c, [&](const std::string& l) { return Codigo(l) == reg; });
    return c;
}

}  // namespace teste_leiaute
