// Itens das notas de saída: C170, valor da operação, resumo C190 com a correção pela base da nota e
// o resumo do IPI (cdsRegE510).
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks/blocoC/NotasSaida.h"
#include "tests/blocks/NotasSaidaTeste.h"
#include "util/Texto1252.h"

namespace {

using teste::ItemTeste;
using teste::NotaTeste;
using util::DataHora;
using V = std::vector<std::string>;

TEST(ValorOperacaoItem, TotalRealOuPrecoVezesQuantidade) {
    struct Caso {
        const char* nome;
        blocks::TItemSaida item;
        int itens;
        const char* finalidade;
        int64_t valor;  // décimos de milésimo
    };
    // Builds a bare item holding only the value fields that the cases vary.
    auto item = [](double prreal, double preco, double qtde, double ipi, double st, double suframa) {
        blocks::TItemSaida i;
        i.PRREAL_SA = prreal;
        i.PRECO_SA = preco;
        i.QTDE_SA = qtde;
        i.VRIPI_SA = ipi;
        i.VALOR_ICMS_SUBST_SA = st;
        i.VRDESCTO_SUFRAMA_SA = suframa;
        return i;
    };
    // Price × quantity is 30, plus IPI 4, freight 5, insurance 1 and expenses 2, minus Suframa 1,
    // which gives 41 = 410000.
    blocks::TItemSaida acessorios = item(0, 10, 3, 4, 0, 1);
    acessorios.VRFRETE_SA = 5;
    acessorios.VRSEGURO_SA = 1;
    acessorios.VRDESPESA_SA = 2;
    // 1000 - 50 IPI + 30 ST = 980. 2 × 500 equals the 1000 total, so the Suframa 70 comes off,
    // giving 930. 2 × 400 does not match, so 1000 stays. A one-item complementary note takes
    // VRMERC 250; with two items it takes the price of 40.
    const Caso kCasos[] = {
        {"total real sem IPI, com ST", item(1000, 500, 2, 50, 30, 0), 1, "1", 9800000},
        {"total que confere perde a Suframa", item(1000, 500, 2, 0, 0, 70), 1, "1", 9300000},
        {"total que não confere fica com a Suframa", item(1000, 400, 2, 0, 0, 70), 1, "1", 10000000},
        {"preço × quantidade com acessórios", acessorios, 1, "1", 410000},
        {"complementar de um item vale a mercadoria da nota", item(0, 40, 0, 0, 0, 0), 1, "2", 2500000},
        {"complementar de dois itens vale o preço", item(0, 40, 0, 0, 0, 0), 2, "2", 400000},
        {"sem preço nem quantidade", item(0, 0, 0, 0, 0, 0), 1, "1", 0},
    };
    for (const Caso& c : kCasos) {
        // c.itens copies of the item set the note's item count, which decides between the two
        // complementary cases.
        const std::vector<blocks::TItemSaida> itens(c.itens, c.item);
        blocks::TRegistrosSaida registros;
        blocks::TDocumentoSaida doc{.nota = {}, .itens = itens, .registros = registros};
        doc.nota.FINALIDADE_NFE_NS = c.finalidade;
        // VRMERC 250 only shows up in the one-item complementary case.
        doc.nota.VRMERC_NS = 250;
        EXPECT_EQ(blocks::ValorOperacaoItem(doc, c.item), c.valor) << c.nome;
    }
}

// Gtest fixture joined with the NotasSaidaTeste base.
class ItensSaidaTest : public ::testing::Test, public teste::NotasSaidaTeste {
protected:
    std::vector<std::string> Mensagens() const {
        std::vector<std::string> m;
        // Each error becomes its register plus its message, converted from Windows-1252 to UTF-8,
        // so it can be compared with the UTF-8 literals here.
        for (const core::TErro& e : erros.Erros()) m.push_back(e.REG + " " + util::Cp1252ParaUtf8(e.MENS));
        return m;
    }
};

TEST_F(ItensSaidaTest, C170ComTodosOsCampos) {
    // C170 de NF-e própria pedidos pelo parâmetro GERAR_C170_SAI
    problemasEsperados = {"c170_nfe_propria"};
    // An own NF-e gets C170 lines only with this parameter, which is why the c170_nfe_propria
    // problem is expected.
    params.GERAR_C170_SAI = "S";
    CriarNotaSaida({});
    CriarItem({.infad = "PINTURA AZUL"});
    const V linhas = Gerar();
    // Field 4 takes the item's infad text, and nature code 000001 points to the single 0400 below.
    EXPECT_EQ(Registros(linhas, "C170"),
              V{"|C170|1|1010|PINTURA AZUL|2,00000|PC|1000,00|0,00|0|000|5101|000001|1000,00|18,00|180,00|0,00|0,00|"
                "0,00|0|53|999|0,00|0,00|0,00|01|1000,00|1,65|||16,50|01|1000,00|7,60|||76,00|31101|0,00|"});
    EXPECT_EQ(Registros(linhas, "0400"), V{"|0400|000001|VENDA DE PRODUCAO|"});
    EXPECT_EQ(Campo(Registros(linhas, "0200")[0], 2), "1010");
    EXPECT_EQ(Registros(linhas, "0190"), V{"|0190|PC|PECA|"});
    // The streamed Mensagens()[0] is evaluated only when the check fails, that is, when at least
    // one error exists.
    EXPECT_TRUE(erros.Erros().empty()) << Mensagens()[0];
}

TEST_F(ItensSaidaTest, C170SoForaDaNfeOuComOParametroESoComQuantidade) {
    // o item sem quantidade fica fora dos C170, mas entra no C190
    problemasEsperados = {"c190_c170"};
    CriarNotaSaida({.docto = 1});  // modelo 55, sem GERAR_C170_SAI
    CriarItem({.docto = 1});
    // A model 01 note, which writes C170 lines without the parameter.
    CriarNotaSaida({.docto = 2, .modelo = "01", .especie = "NF"});
    // Items 1 and 2 differ in qtdeReal: 0 leaves the C170 quantity at qtde 3, while 4 replaces it.
    CriarItem({.docto = 2, .item = 1, .qtde = 3, .qtdeReal = 0, .preco = 10, .prreal = 30, .bicm = 30, .vricm = 5.4});
    CriarItem({.docto = 2, .item = 2, .qtde = 3, .qtdeReal = 4, .preco = 10, .prreal = 40, .bicm = 40, .vricm = 7.2});
    CriarItem({.docto = 2, .item = 3, .qtde = 0, .preco = 0, .prreal = 5, .bicm = 5, .vricm = 0.9});  // sem quantidade
    // The header matches the sum of all three items: 30 + 40 + 5 = 75 and 5,4 + 7,2 + 0,9 = 13,5.
    erp.Executar("UPDATE NOTASAI SET BICMS_NS = 75, VRICMS_NS = 13.5 WHERE DOCTO_NS = 2");
    const V linhas = Gerar();
    V quantidades;
    for (const std::string& l : Registros(linhas, "C170")) quantidades.push_back(Campo(l, 2) + ":" + Campo(l, 5));
    EXPECT_EQ(quantidades, (V{"1:3,00000", "2:4,00000"}));
    // Item 3, which has no quantity, still counts in the 75 of note 2's C190.
    EXPECT_EQ(Registros(linhas, "C190"), (V{"|C190|000|5101|18,00|1000,00|1000,00|180,00|0,00|0,00|0,00|0,00||",
                                           "|C190|000|5101|18,00|75,00|75,00|13,50|0,00|0,00|0,00|0,00||"}));
    // 180 from note 1 plus 13,50 from note 2.
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 2), "193,50");
    const auto& e510 = g.estado.apuracao.cdsRegE510;
    ASSERT_EQ(e510.size(), 1u);
    EXPECT_EQ(e510.begin()->first, (std::pair<std::string, std::string>{"5101", "53"}));
    // A single E510 for 5101/53, worth 1000 + 75 = 1075, which is 10750000 ten-thousandths.
    EXPECT_EQ(e510.begin()->second.VL_CONT_IPI.Decimilesimos(), 10750000);
}

TEST_F(ItensSaidaTest, CstDeDoisCaracteresEGravadoEApontado) {
    // o CST de dois caracteres do ERP sai como está e a conferência aponta
    problemasEsperados = {"c170_nfe_propria", "tamanho_fixo", "tabela_cst"};
    params.GERAR_C170_SAI = "S";
    CriarNotaSaida({});
    CriarItem({.cst = "00"});
    const V linhas = Gerar();
    // The CST is written unchanged, and the checks produce one message for it.
    EXPECT_EQ(Campo(Registros(linhas, "C170")[0], 10), "00");
    EXPECT_EQ(Mensagens(), V{"C170 CST de ICMS do item 1 da NF saída num. 1001 inválido."});
}

TEST_F(ItensSaidaTest, ResumoPorCstCfopEAliquotaComReducaoDeBase) {
    problemasEsperados = {"totais_c100"};  // ST nos itens sem ST no cabeçalho da nota
    // The header base is 2300 = 1000 + 500 + 200 + 600 and its ICMS is 402 = 180 + 90 + 24 + 108;
    // only the ST of item 5 is missing from the header.
    CriarNotaSaida({.bicms = 2300, .vricms = 402});
    // Default fields give item 1 a base of 1000 and ICMS of 180. Together with item 2's 500 and 90
    // they form the 1500/270 line.
    CriarItem({.item = 1});
    CriarItem({.item = 2, .qtde = 1, .preco = 500, .prreal = 500, .bicm = 500, .vricm = 90});
    // The 12% rate keeps item 3 on its own line, listed before the 18% line.
    CriarItem({.item = 3, .qtde = 1, .preco = 200, .prreal = 200, .bicm = 200, .aliq = 12, .vricm = 24});
    // CST 020 with a base of 600 on a value of 1000 shows a reduction of 400.
    CriarItem({.item = 4, .qtde = 1, .preco = 1000, .prreal = 1000, .cst = "020", .bicm = 600, .vricm = 108});
    // For the ST item the operation value is 300 + 22 = 322. The ST base of 400 and the 22 go in
    // the ST fields, and its own ICMS stays zero.
    CriarItem({.item = 5, .qtde = 1, .preco = 300, .prreal = 300, .cst = "060", .cfop = "5405", .bicm = 0, .aliq = 0,
               .vricm = 0, .baseSubst = 400, .vrSubst = 22});
    EXPECT_EQ(Registros(Gerar(), "C190"), (V{
                                              "|C190|000|5101|12,00|200,00|200,00|24,00|0,00|0,00|0,00|0,00||",
                                              "|C190|000|5101|18,00|1500,00|1500,00|270,00|0,00|0,00|0,00|0,00||",
                                              "|C190|020|5101|18,00|1000,00|600,00|108,00|0,00|0,00|400,00|0,00||",
                                              "|C190|060|5405|0,00|322,00|0,00|0,00|400,00|22,00|0,00|0,00||",
                                          }));
}

TEST_F(ItensSaidaTest, DiferencaDaBaseDaNotaEspalhadaPelosResumos) {
    problemasEsperados = {"totais_c100"};  // base e ICMS da nota diferentes da soma dos itens
    // Nota 1: 0,01 de base e de ICMS a mais na nota, quase tudo na primeira linha pela sua parte.
    CriarNotaSaida({.docto = 1, .bicms = 100, .vricms = 18});
    // The items sum to 60 + 39,99 = 99,99 of base and 10,8 + 7,19 = 17,99 of ICMS, one cent under
    // the header on each.
    CriarItem({.docto = 1, .item = 1, .qtde = 1, .preco = 60, .prreal = 60, .bicm = 60, .vricm = 10.8});
    CriarItem({.docto = 1, .item = 2, .qtde = 1, .preco = 39.99, .prreal = 39.99, .cfop = "6101", .bicm = 39.99,
               .aliq = 12, .vricm = 7.19});
    // Nota 2: 0,02 em três partes iguais dá 0,03; o resto de -0,01 volta para a primeira linha.
    CriarNotaSaida({.docto = 2, .bicms = 300.02, .vricms = 54});
    for (const char* cfop : {"5101", "5102", "6101"})
        CriarItem({.docto = 2, .item = cfop[3] - '0' + (cfop[0] == '6' ? 2 : 0), .qtde = 1, .preco = 100,
                   .prreal = 100, .cfop = cfop, .bicm = 100, .vricm = 18});
    // Nota 3: itens com base maior que a da nota não mudam nada.
    CriarNotaSaida({.docto = 3, .bicms = 50, .vricms = 9});
    CriarItem({.docto = 3, .qtde = 1, .preco = 100, .prreal = 100, .bicm = 100, .vricm = 18});
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C190"), (V{
                                              "|C190|000|5101|18,00|60,00|60,01|10,81|0,00|0,00|0,00|0,00||",
                                              "|C190|000|6101|12,00|39,99|39,99|7,19|0,00|0,00|0,00|0,00||",
                                              "|C190|000|5101|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||",
                                              "|C190|000|5102|18,00|100,00|100,01|18,00|0,00|0,00|0,00|0,00||",
                                              "|C190|000|6101|18,00|100,00|100,01|18,00|0,00|0,00|0,00|0,00||",
                                              "|C190|000|5101|18,00|100,00|100,00|18,00|0,00|0,00|0,00|0,00||",
                                          }));
    // O ICMS espalhado também entra na apuração: 17,99 + 0,01 + 54 + 18.
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 2), "90,00");
}

TEST_F(ItensSaidaTest, AbatimentoNaoTributadoDoItemSoDesde2019) {
    // C170 de NF-e própria pedidos pelo parâmetro GERAR_C170_SAI
    problemasEsperados = {"c170_nfe_propria"};
    params.GERAR_C170_SAI = "S";
    for (const auto& [ano, mes, campos] : {std::tuple{2018, 12, 37}, std::tuple{2019, 1, 38}}) {
        // Both tables are emptied on each pass, so that year's note is the only one.
        erp.Executar("DELETE FROM ITENSNS; DELETE FROM NOTASAI;");
        params.DATA_INI = DataHora::Data(ano, mes, 1);
        params.DATA_FIM = DataHora::Data(ano, mes, 31);
        // Day 10 of the month, inside the period, is used as both the emission and the exit date.
        const std::string emissao = fmt::format("{}-{:02}-10", ano, mes);
        CriarNotaSaida({.emissao = emissao, .dtsaida = emissao});
        CriarItem({.suframa = 12.5});
        const std::string c170 = Registros(Gerar(), "C170").at(0);
        // Pipes minus one gives the field count: 37 in 2018 and 38 in 2019.
        EXPECT_EQ(std::count(c170.begin(), c170.end(), '|') - 1, campos) << ano;
        EXPECT_EQ(Campo(c170, 8), "12,50") << "VL_DESC com a Suframa";
        if (ano == 2019) {
            // Field 38 exists only from 2019 on and repeats the Suframa value.
            EXPECT_EQ(Campo(c170, 38), "12,50");
        }
    }
}

TEST_F(ItensSaidaTest, IpiPorCfopECstComOValorDaOperacao) {
    // The header IPI of 100 equals item 1's IPI.
    CriarNotaSaida({.vripi = 100});
    CriarItem({.item = 1, .cstIpi = "050", .baseIpi = 1000, .aliqIpi = 10, .vripi = 100});
    // Item 2's "50" and item 1's "050" land on the same E510 key; item 2 has no ICMS base.
    CriarItem({.item = 2, .bicm = 0, .vricm = 0, .cstIpi = "50"});
    Gerar();
    const auto& e510 = g.estado.apuracao.cdsRegE510;
    ASSERT_EQ(e510.size(), 1u);
    const blocks::TRegE510& linha = e510.at({"5101", "50"});
    EXPECT_EQ(linha.VL_CONT_IPI.Decimilesimos(), 9000000 + 10000000);  // 1000 - 100 de IPI no total real que não confere; 1000
    // Base and IPI come only from item 1: 1000 and 100.
    EXPECT_EQ(linha.VL_BC_IPI.Decimilesimos(), 10000000);
    EXPECT_EQ(linha.VL_IPI.Decimilesimos(), 1000000);
}

}  // namespace
