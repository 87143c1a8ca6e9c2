// Blocos B e G pelas datas de início, C001 e D001 pelo movimento dos seus blocos.
#include <gtest/gtest.h>

#include "tests/support/GeracaoTeste.h"

namespace {

using util::DataHora;

class BlocosSemConteudoTest : public ::testing::Test, public teste::GeracaoTeste {};

// Four start dates are checked. January 2019 has both blocks, December 2018 and January 2011 have
// only G, and December 2010 has neither. So B appears from 2019 and G from 2011 in these cases.
TEST_F(BlocosSemConteudoTest, BlocosBEGSoAPartirDasSuasDatas) {
    struct Caso {
        DataHora inicio;
        bool temB, temG;
    };
    const Caso kCasos[] = {
        {DataHora::Data(2019, 1, 1), true, true},
        {DataHora::Data(2018, 12, 1), false, true},
        {DataHora::Data(2011, 1, 1), false, true},
        {DataHora::Data(2010, 12, 1), false, false},
    };
    for (const Caso& c : kCasos) {
        params.DATA_INI = c.inicio;
        // Day 28 exists in every month, so each period stays inside the month of its start date.
        params.DATA_FIM = DataHora::Data(c.inicio.ano, c.inicio.mes, 28);
        const auto linhas = Gerar();
        const std::string quando = c.inicio.Texto();
        // A block with no content opens with indicator 1, and its closing count is 2: just the
        // opener and the closer.
        EXPECT_EQ(Registros(linhas, "B001"), c.temB ? std::vector<std::string>{"|B001|1|"} : std::vector<std::string>{}) << quando;
        EXPECT_EQ(Registros(linhas, "B990"), c.temB ? std::vector<std::string>{"|B990|2|"} : std::vector<std::string>{}) << quando;
        EXPECT_EQ(Registros(linhas, "G001"), c.temG ? std::vector<std::string>{"|G001|1|"} : std::vector<std::string>{}) << quando;
        EXPECT_EQ(Registros(linhas, "G990"), c.temG ? std::vector<std::string>{"|G990|2|"} : std::vector<std::string>{}) << quando;
        bool temBNo9900 = false;
        // rfind with position 0 is a prefix test, so any 9900 line counting a B register shows
        // that block B was written.
        for (const std::string& l : Registros(linhas, "9900")) temBNo9900 |= l.rfind("|9900|B", 0) == 0;
        EXPECT_EQ(temBNo9900, c.temB) << quando;
    }
}

// Even with no documents, C001 is still written with indicator 1, and C990 counts only the block's
// two lines.
TEST_F(BlocosSemConteudoTest, C001SemDocumentosTemIndMov1EC990Conta2) {
    const auto linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C001"), std::vector<std::string>{"|C001|1|"});
    EXPECT_EQ(Registros(linhas, "C990"), std::vector<std::string>{"|C990|2|"});
}

TEST_F(BlocosSemConteudoTest, D001SemDocumentosTemIndMov1ED990Conta2) {
    const auto linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "D001"), std::vector<std::string>{"|D001|1|"});
    EXPECT_EQ(Registros(linhas, "D990"), std::vector<std::string>{"|D990|2|"});
}

}  // namespace
