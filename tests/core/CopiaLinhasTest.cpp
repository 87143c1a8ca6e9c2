// A cópia local de onde o arquivo sai: a ordem final é a dos números de ordem, qualquer que seja a
// ordem de chegada das linhas.
#include "core/CopiaLinhas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Linhas(core::CopiaLinhas& c) {
    std::vector<std::string> r;
    c.Percorrer([&](std::string_view l) { r.emplace_back(l); });
    return r;
}

TEST(CopiaLinhasTest, EntregaEmOrdemDeNumeroDentroEEntreFaixas) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, std::string>> chegada;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"faixas gravadas alternadas saem uma depois da outra",
         {{310'000'001, "|C170|1|"}, {100'015'001, "|0150|A|"}, {310'000'002, "|C170|2|"}, {100'015'002, "|0150|B|"}},
         {"|0150|A|", "|0150|B|", "|C170|1|", "|C170|2|"}},
        {"linha fora de ordem numa faixa é ordenada",
         {{300'000'003, "|C100|3|"}, {300'000'001, "|C100|1|"}, {300'000'002, "|C100|2|"}},
         {"|C100|1|", "|C100|2|", "|C100|3|"}},
        {"linha vazia e linha longa passam intactas",
         {{1, ""}, {2, std::string(70'000, 'x')}},
         {"", std::string(70'000, 'x')}},
        {"nenhuma linha", {}, {}},
    };
    for (const Caso& c : casos) {
        core::CopiaLinhas copia;
        for (const auto& [ordem, linha] : c.chegada) copia.Acrescentar(ordem, linha);
        EXPECT_EQ(Linhas(copia), c.esperado) << c.nome;
    }
}

TEST(CopiaLinhasTest, LimparEsqueceAGeracaoAnterior) {
    core::CopiaLinhas copia;
    copia.Acrescentar(5, "|9999|antiga|");
    copia.Limpar();
    copia.Acrescentar(7, "|0000|nova|");
    EXPECT_EQ(Linhas(copia), std::vector<std::string>{"|0000|nova|"});
}

}  // namespace
