// A apuração do ICMS-ST que os documentos do arquivo implicam: o ST retido nas vendas por UF do
// cliente, as devoluções com ST e os ressarcimentos das entradas, com o bloco E recalculado à mão.
#include <gtest/gtest.h>

#include "tests/blocks/AjustesTeste.h"

namespace {

using V = std::vector<std::string>;

class ApuracaoSTTest : public ::testing::Test, public teste::AjustesTeste {
protected:
    ApuracaoSTTest() {
        erp.Executar(R"(
INSERT INTO CLIENTE (COD_CL, NOME_CL, CGC_CL, INSC_CL, INSCSUF_CL, PAIS_CL, CODMUNICIPIO_CL, RUA_CL, ENDER_NUMERO_CL,
    ENDER_COMPL_CL, BAIRRO_CL, CIDADE_CL, UF_CL)
VALUES (300, 'LOJAS PAULISTAS LTDA', '11444777000161', '110042490114', '', '030', '3550308', 'RUA P', '30', '',
    'CENTRO', 'SAO PAULO', 'SP');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('17', '2411', 'DEVOLUCAO DE VENDA COM ST');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('17', '1603', 'RESSARCIMENTO DE ICMS ST');
)");
    }
    // Uma venda de um item com ICMS-ST.
    void VendaComST(int docto, int cliente, const std::string& uf, const std::string& cfop, double st) {
        CriarNotaSaida({.docto = docto, .cfop = cfop, .codigo = cliente, .uf = uf, .valor = 1000 + st});
        CriarItem({.docto = docto, .cfop = cfop, .baseSubst = st * 10, .vrSubst = st});
    }
    static V GruposST(const V& linhas) {
        V r;
        for (const std::string& l : linhas)
            if (l.starts_with("|E2")) r.push_back(Campo(l, 1) == "E250" ? l.substr(0, l.find('|', 10) + 1) : l);
        return r;
    }
};

// O ST retido vai ao VL_RETENCAO_ST da UF de cada cliente, com o imposto a recolher e a obrigação;
// a nota extemporânea vai ao débito especial.
TEST_F(ApuracaoSTTest, STRetidoNasVendasPorUFDoCliente) {
    VendaComST(1001, 300, "SP", "6401", 100);
    VendaComST(1002, 300, "SP", "6403", 20);
    VendaComST(1003, 200, "RJ", "6401", 50);
    VendaComST(1004, 123, "MG", "5401", 30);
    const V linhas = Gerar();
    EXPECT_EQ(Campo(Registros(linhas, "C190").at(0), 9), "100,00");
    EXPECT_EQ(GruposST(linhas), (V{
                                    "|E200|MG|01032024|31032024|",
                                    "|E210|1|0,00|0,00|0,00|0,00|0,00|30,00|0,00|0,00|30,00|0,00|30,00|0,00|0,00|",
                                    "|E250|002|30,00|",
                                    "|E200|RJ|01032024|31032024|",
                                    "|E210|1|0,00|0,00|0,00|0,00|0,00|50,00|0,00|0,00|50,00|0,00|50,00|0,00|0,00|",
                                    "|E250|999|50,00|",
                                    "|E200|SP|01032024|31032024|",
                                    "|E210|1|0,00|0,00|0,00|0,00|0,00|120,00|0,00|0,00|120,00|0,00|120,00|0,00|0,00|",
                                    "|E250|999|120,00|",
                                }));
}

// Devolução de venda com ST (crédito da UF do cliente que devolve), ressarcimento (crédito da UF do
// fornecedor) e compra com ST sem direito ao crédito: o ST está no valor da operação das três, como
// no VL_DOC, e é ICMS-ST do C170, do C190 e do C100 só nas duas primeiras.
TEST_F(ApuracaoSTTest, DevolucaoComSTRessarcimentoECompraComST) {
    CriarNotaEntrada({.docto = 600, .fornec = 300, .clifor = "C", .natoper = "2411", .valor = 1020, .bicmst = 200,
                      .vricmst = 20});
    CriarItemEntrada({.docto = 600, .fornec = 300, .cfop = "2411"});
    CriarNotaEntrada({.docto = 601, .natoper = "1603", .valor = 105, .bicm = 0, .vricm = 0, .bicmst = 50,
                      .vricmst = 5});
    CriarItemEntrada({.docto = 601, .qtde = 1, .preco = 100, .prreal = 100, .cfop = "1603", .bicm = 0, .aliq = 0,
                      .vricm = 0});
    CriarNotaEntrada({.docto = 602, .valor = 1007, .bicmst = 70, .vricmst = 7});
    CriarItemEntrada({.docto = 602});
    const V linhas = Gerar();
    const V c100 = Registros(linhas, "C100"), c170 = Registros(linhas, "C170"), c190 = Registros(linhas, "C190");
    ASSERT_EQ(c190.size(), 3u);
    struct Esperado {
        const char *vlDoc, *vlOpr, *baseST, *st;
    };
    const Esperado kEsperados[] = {{"1020,00", "1020,00", "200,00", "20,00"},
                                   {"105,00", "105,00", "50,00", "5,00"},
                                   {"1007,00", "1007,00", "0,00", "0,00"}};
    for (size_t i = 0; i < 3; ++i) {
        const Esperado& e = kEsperados[i];
        EXPECT_EQ(Campo(c100[i], 12), e.vlDoc) << i;
        EXPECT_EQ(Campo(c190[i], 5), e.vlOpr) << i;
        EXPECT_EQ(Campo(c190[i], 8), e.baseST) << i;
        EXPECT_EQ(Campo(c190[i], 9), e.st) << i;
        EXPECT_EQ(Campo(c170[i], 18), e.st) << i;
        EXPECT_EQ(Campo(c100[i], 23), e.baseST) << i;
        EXPECT_EQ(Campo(c100[i], 24), e.st) << i;
    }
    // Só créditos: nada a recolher, o saldo credor passa ao período seguinte.
    EXPECT_EQ(GruposST(linhas), (V{
                                    "|E200|MG|01032024|31032024|",
                                    "|E210|1|0,00|0,00|5,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|5,00|0,00|",
                                    "|E200|SP|01032024|31032024|",
                                    "|E210|1|0,00|20,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|20,00|0,00|",
                                }));
}

}  // namespace
