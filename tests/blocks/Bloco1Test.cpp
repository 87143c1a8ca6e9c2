// Bloco 1: abertura, questionário 1010 pelas datas do leiaute e fechamento.
#include <gtest/gtest.h>

#include "tests/support/GeracaoTeste.h"

namespace {

using util::DataHora;

class Bloco1Test : public ::testing::Test, public teste::GeracaoTeste {};

TEST_F(Bloco1Test, QuestionarioPelasDatasDoLeiaute) {
    struct Caso {
        DataHora inicio;
        const char* abertura;
        std::vector<std::string> questionario;
        const char* fechamento;
    };
    const Caso kCasos[] = {
        {DataHora::Data(2012, 6, 1), "|1001|1|", {}, "|1990|2|"},
        {DataHora::Data(2012, 7, 1), "|1001|0|", {"|1010|N|N|N|N|N|N|N|N|N|"}, "|1990|3|"},
        {DataHora::Data(2018, 12, 1), "|1001|0|", {"|1010|N|N|N|N|N|N|N|N|N|"}, "|1990|3|"},
        {DataHora::Data(2019, 1, 1), "|1001|0|", {"|1010|N|N|N|N|N|N|N|N|N|N|N|N|"}, "|1990|3|"},
        {DataHora::Data(2020, 1, 1), "|1001|0|", {"|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"}, "|1990|3|"},
    };
    for (const Caso& c : kCasos) {
        params.DATA_INI = c.inicio;
        params.DATA_FIM = DataHora::Data(c.inicio.ano, c.inicio.mes, 28);
        const auto linhas = Gerar();
        const std::string quando = c.inicio.Texto();
        EXPECT_EQ(Registros(linhas, "1001"), std::vector<std::string>{c.abertura}) << quando;
        EXPECT_EQ(Registros(linhas, "1010"), c.questionario) << quando;
        EXPECT_EQ(Registros(linhas, "1990"), std::vector<std::string>{c.fechamento}) << quando;
    }
}

}  // namespace
