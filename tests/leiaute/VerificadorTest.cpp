// A conferência contra o leiaute: um arquivo mínimo limpo e cópias dele com um problema de cada
// tipo, montadas aqui mesmo (fechamentos e bloco 9 recontados, salvo nos casos das contagens).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "core/leiaute/Verificador.h"
#include "tests/leiaute/ArquivoMinimo.h"
#include "tests/support/BancoTeste.h"

namespace {

using namespace teste_leiaute;

// Baseline for every case below: the assembled Corpo must give no problems.
TEST(Verificador, ArquivoMinimoSaiLimpo) {
    const auto problemas = Conferir(Montar(Corpo()));
    for (const auto& p : problemas) ADD_FAILURE() << leiaute::Descrever(p);
}

TEST(Verificador, CadaProblemaNaSuaRegra) {
    const std::string chave = Chave(123);
    std::string dvErrado = chave;
    // Last digit plus one, mod 10 (7 becomes 8, 9 becomes 0), so it always differs from the
    // correct digit.
    dvErrado.back() = static_cast<char>('0' + (chave.back() - '0' + 1) % 10);
    struct Caso {
        const char* nome;
        std::function<Linhas()> arquivo;
        std::multiset<std::string> tipos;
    };
    // Changes the body before Montar, so the closings and block 9 are recounted and count rules
    // don't fire.
    auto corpo = [](std::function<Linhas(Linhas)> mudar) {
        return [=] { return Montar(mudar(Corpo())); };
    };
    // Changes the already assembled file, so the counts stay stale and the count rules are the
    // ones tested.
    auto final = [](std::function<Linhas(Linhas)> mudar) {
        return [=] { return mudar(Montar(Corpo())); };
    };
    auto trocaFinal = [](const std::string& de, const std::string& para) {
        return [=](Linhas f) {
            // Swaps every whole line equal to de.
            std::replace(f.begin(), f.end(), de, para);
            return f;
        };
    };
    const Caso kCasos[] = {
        {"obrigatório em branco",
         corpo([](Linhas c) { return Troca(c, "0150", 3, ""); }),
         {"obrigatorio"}},
        {"texto maior que o campo",
         corpo([](Linhas c) { return Troca(c, "0150", 12, std::string(61, 'X')); }),
         {"tamanho_max"}},
        {"tamanho fixo",
         corpo([](Linhas c) { return Troca(c, "0000", 2, "20"); }),
         {"tamanho_fixo", "cod_ver"}},
        {"número com ponto",
         corpo([](Linhas c) { return Troca(c, "C100", 12, "100.00"); }),
         {"numero", "c100_vl_doc"}},
        {"casas decimais demais",
         corpo([](Linhas c) { return Troca(c, "H010", 4, "2,0000001"); }),
         {"decimais"}},
        {"data inexistente",
         corpo([](Linhas c) { return Troca(c, "C100", 10, "31022026"); }),
         {"data"}},
        {"fora da lista",
         corpo([](Linhas c) { return Troca(c, "C100", 13, "7"); }),
         {"valores_validos"}},
        {"registro inexistente",
         corpo([](Linhas c) {
             // Index 9 of Corpo is D001, so the unknown record lands right after C190.
             c.insert(c.begin() + 9, "|C999|X|");
             return c;
         }),
         {"registro_inexistente"}},
        {"filho antes do pai",
         corpo([](Linhas c) {
             // Swaps C100 and C190, putting the child before its parent.
             std::swap(c[7], c[8]);
             return c;
         }),
         {"hierarquia", "filho_ausente"}},
        {"1:1 repetido",
         corpo([](Linhas c) {
             // Duplicates E110 (index 12) right before E116.
             c.insert(c.begin() + 13, c[12]);
             return c;
         }),
         {"ocorrencia", "e116_soma"}},
        {"bloco fora de ordem",
         corpo([](Linhas c) {
             // Moves D001 to the end, after the 1010.
             c = Sem(c, "D001");
             c.push_back("|D001|1|");
             return c;
         }),
         {"ordem_blocos", "ordem_blocos"}},
        {"bloco ausente", corpo([](Linhas c) { return Sem(c, "G001"); }), {"bloco_ausente"}},
        {"participante sem 0150",
         corpo([](Linhas c) { return Troca(c, "C100", 4, "P9"); }),
         {"referencia", "mestre_sem_uso"}},
        {"código mestre repetido",
         corpo([](Linhas c) {
             // Repeats the 0150 right after itself.
             c.insert(c.begin() + 3, c[2]);
             return c;
         }),
         {"mestre_duplicado"}},
        {"C100 diferente dos C190",
         corpo([](Linhas c) { return Troca(c, "C100", 22, "17,00"); }),
         {"totais_c100"}},
        {"H005 diferente dos H010",
         corpo([](Linhas c) { return Troca(c, "H005", 3, "40,00"); }),
         {"h005_total"}},
        {"E110 com a conta errada",
         corpo([](Linhas c) { return Troca(c, "E110", 10, "19,00"); }),
         {"e110_formula", "e110_formula", "e110_formula"}},
        {"E116 diferente do ICMS a recolher",
         corpo([](Linhas c) { return Troca(c, "E116", 3, "17,00"); }),
         {"e116_soma"}},
        {"CNPJ com dígito errado",
         corpo([](Linhas c) { return Troca(c, "0150", 5, "21483916000107"); }),
         {"cnpj"}},
        {"CPF com dígito errado",
         corpo([](Linhas c) { return Troca(Troca(c, "0150", 5, ""), "0150", 6, "39053344704"); }),
         {"cpf"}},
        {"chave com dígito errado",
         corpo([=](Linhas c) { return Troca(c, "C100", 9, dvErrado); }),
         {"chave_dv"}},
        {"chave de outro número",
         corpo([](Linhas c) { return Troca(c, "C100", 9, Chave(124)); }),
         {"chave_documento"}},
        {"C990 errado", final(trocaFinal("|C990|4|", "|C990|5|")), {"contagem_bloco"}},
        {"9900 errado", final(trocaFinal("|9900|C100|1|", "|9900|C100|2|")), {"9900"}},
        {"9999 errado",
         final([](Linhas f) {
             f.back() = "|9999|1|";
             return f;
         }),
         {"9999"}},
    };
    for (const Caso& c : kCasos) EXPECT_EQ(Tipos(Conferir(c.arquivo())), c.tipos) << c.nome;
    // This C190 lacks the final empty field of the original, so only the field count is wrong.
    Linhas menos = Corpo();
    menos[8] = "|C190|000|5101|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00|";
    EXPECT_EQ(Tipos(Conferir(Montar(menos))), std::multiset<std::string>{"qtd_campos"});
}

TEST(Verificador, ProblemaTrazLinhaRegistroCampoValorEDocumento) {
    const auto problemas = Conferir(Montar(Troca(Corpo(), "C100", 14, "1.00")));
    ASSERT_EQ(problemas.size(), 1u);
    EXPECT_EQ(problemas[0].linha, 10);
    EXPECT_EQ(
        leiaute::Descrever(problemas[0]),
        "linha 10: C100 VL_DESC=\"1.00\": n\xFAmero inv\xE1lido (v\xEDrgula decimal) (NF sa\xED"
        "da num. 123)");
}

// O arquivo em disco: só LF, bloco de assinatura depois do 9999, arquivo que não existe.
TEST(Verificador, ArquivoSoComLfEAssinaturaSaoAceitos) {
    teste::PastaTemporaria pasta;
    const auto gravar = [&](const std::string& nome, const std::string& fim,
                            const std::string& depois) {
        // Writes the assembled Corpo with the chosen line terminator, then the extra bytes after
        // the 9999, and returns the path.
        std::ofstream f(pasta.caminho() / nome, std::ios::binary);
        for (const std::string& l : Montar(Corpo())) f << l << fim;
        f << depois;
        return pasta.caminho() / nome;
    };
    // LF-only line endings give no problems.
    EXPECT_TRUE(leiaute::VerificarArquivo(gravar("lf.txt", "\n", "")).empty());
    EXPECT_TRUE(
        leiaute::VerificarArquivo(gravar("assinado.txt", "\r\n", "SBRCAAEPDR\x01\x02\xFF|x|\r\n"))
            .empty());
    const auto semFim = leiaute::VerificarArquivo(gravar("semfim.txt", "\r\n", "|C999|"));
    EXPECT_TRUE(semFim.empty());  // depois do 9999 nada é lido
    // A path that doesn't exist throws ArquivoIlegivel instead of returning problems.
    EXPECT_THROW(leiaute::VerificarArquivo(pasta.caminho() / "nao-existe.txt"),
                 leiaute::ArquivoIlegivel);
}

TEST(Verificador, LinhasMalFormadas) {
    Linhas f = Montar(Corpo());
    // After this insertion, index 5 is the 0200 line, now replaced by one missing its leading
    // pipe.
    f.insert(f.begin() + 2, "");
    f[5] = "0190|UN|UNIDADE|";
    const auto tipos = Tipos(Conferir(f));
    // Only the counts of these two types are checked, so any further problems the damage causes
    // don't affect the test.
    EXPECT_EQ(tipos.count("linha_vazia"), 1u);
    EXPECT_EQ(tipos.count("delimitadores"), 1u);
}

}  // namespace
