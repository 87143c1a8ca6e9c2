// A fila das linhas que ainda não foram ao banco: voltam como chegaram, também quando as retiradas
// se alternam com as chegadas.
#include "core/LinhasEmEspera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::LinhaSped;

bool Iguais(const LinhaSped& a, const LinhaSped& b) {
    return a.ordem == b.ordem && a.codigo == b.codigo && a.conteudo == b.conteudo && a.chave == b.chave;
}

std::vector<LinhaSped> Esvaziar(core::LinhasEmEspera& espera) {
    std::vector<LinhaSped> r;
    LinhaSped l;
    while (espera.Retirar(l)) r.push_back(l);
    return r;
}

TEST(LinhasEmEsperaTest, VoltamNaOrdemDeChegadaComTodosOsCampos) {
    std::string todosOsBytes;
    for (int c = 0; c < 256; ++c) todosOsBytes += static_cast<char>(c);
    const std::vector<LinhaSped> linhas = {
        {310'000'002, "C170", "|C170|2|", "C1701010"},
        {100'015'001, "0150", "|0150|F000201|Cliente\xE7|", ""},  // antes, na ordem do arquivo: chega depois
        {1, "", "", ""},
        {7, "0450", todosOsBytes, std::string(255, 'k')},
        {8, "C100", std::string(70'000, 'x'), "chave"},
    };
    core::LinhasEmEspera espera;
    for (const LinhaSped& l : linhas) espera.Acrescentar(l);
    EXPECT_EQ(espera.Quantas(), linhas.size());

    const std::vector<LinhaSped> voltaram = Esvaziar(espera);
    ASSERT_EQ(voltaram.size(), linhas.size());
    for (size_t i = 0; i < linhas.size(); ++i) EXPECT_TRUE(Iguais(voltaram[i], linhas[i])) << "linha " << i;
    EXPECT_EQ(espera.Quantas(), 0u);
    EXPECT_TRUE(Esvaziar(espera).empty()) << "entregues uma vez só";

    espera.Acrescentar({9, "9999", "|9999|", ""});
    ASSERT_EQ(Esvaziar(espera).size(), 1u) << "depois de esvaziada, recebe de novo";
}

// O gravador retira linhas enquanto a geração acrescenta outras: as que estão só em parte no
// temporário (o buffer da gravação cheio corta uma linha em qualquer byte) não podem sair cortadas.
TEST(LinhasEmEsperaTest, RetiradasAlternadasComChegadasVoltamInteirasENaOrdem) {
    core::LinhasEmEspera espera;
    int proxima = 0, esperada = 0;
    auto linha = [](int i) {
        // Tamanhos variados, com linhas maiores que o buffer do temporário.
        const size_t tamanho = i % 97 == 0 ? 300'000 : 50 + static_cast<size_t>(i * 7919 % 900);
        return LinhaSped{i, "C" + std::to_string(i % 1000), std::string(tamanho, static_cast<char>('a' + i % 26)),
                         std::to_string(i)};
    };
    auto retirar = [&](int n) {
        LinhaSped l;
        for (int k = 0; k < n && espera.Retirar(l); ++k) {
            ASSERT_TRUE(Iguais(l, linha(esperada))) << "linha " << esperada;
            ++esperada;
        }
    };
    for (int rodada = 0; rodada < 200; ++rodada) {
        for (int k = 0; k < 37; ++k) espera.Acrescentar(linha(proxima++));
        retirar(rodada % 3 == 0 ? 1000 : 23);  // às vezes esvazia: o temporário recomeça do zero
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(espera.Quantas(), static_cast<size_t>(proxima - esperada));
    }
    retirar(proxima);
    EXPECT_EQ(esperada, proxima);
    EXPECT_TRUE(espera.Vazia());
}

TEST(LinhasEmEsperaTest, LimparDescartaAsLinhas) {
    core::LinhasEmEspera espera;
    for (int i = 1; i <= 3; ++i) espera.Acrescentar({i, "C170", "|C170|" + std::to_string(i) + "|", ""});
    espera.Limpar();
    EXPECT_TRUE(espera.Vazia());
    EXPECT_TRUE(Esvaziar(espera).empty());
    espera.Acrescentar({4, "C170", "|C170|4|", ""});
    ASSERT_EQ(Esvaziar(espera).size(), 1u);
}

}  // namespace
