// As linhas que esperam a limpeza de SPED_EFD voltam como chegaram, e a espera fica vazia depois.
#include "core/LinhasEmEspera.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::LinhaSped;

bool Iguais(const LinhaSped& a, const LinhaSped& b) {
    return a.ordem == b.ordem && a.codigo == b.codigo && a.conteudo == b.conteudo && a.chave == b.chave;
}

std::vector<LinhaSped> Esvaziar(core::LinhasEmEspera& espera) {
    std::vector<LinhaSped> r;
    espera.Esvaziar([&](const LinhaSped& l) { r.push_back(l); });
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

// Uma falha ao gravar a linha no banco interrompe a entrega; a geração termina ali, e o que
// esperava não volta numa entrega seguinte.
TEST(LinhasEmEsperaTest, FalhaNaEntregaDeixaAEsperaVazia) {
    core::LinhasEmEspera espera;
    for (int i = 1; i <= 3; ++i) espera.Acrescentar({i, "C170", "|C170|" + std::to_string(i) + "|", ""});
    int entregues = 0;
    EXPECT_THROW(espera.Esvaziar([&](const LinhaSped& l) {
        ++entregues;
        if (l.ordem == 2) throw std::runtime_error("falha do banco");
    }),
                 std::runtime_error);
    EXPECT_EQ(entregues, 2);
    EXPECT_EQ(espera.Quantas(), 0u);
    EXPECT_TRUE(Esvaziar(espera).empty());
}

}  // namespace
