// Bloco 1: abertura, questionário 1010 pelos grupos presentes, exportações, 1400, 1601, sub-apuração do
// RET e fechamento.
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks/bloco1/Bloco1.h"
#include "blocks/bloco1/SubApuracao.h"
#include "blocks/blocoC/NotasSaida.h"
#include "tests/blocks/NotasSaidaTeste.h"
#include "tests/support/GeracaoTeste.h"
#include "util/Texto1252.h"

namespace {

using util::DataHora;

// Fixture that pairs gtest with GeracaoTeste, which supplies the generation parameters, Gerar and
// the Registros filter used by each test below.
class Bloco1Test : public ::testing::Test, public teste::GeracaoTeste {};

// The period start decides the layout, traced in the cases: before 07/2012 the 1001 carries 1 and
// no 1010 is written, so the 1990 counts 2 lines; from 07/2012 the 1001 carries 0 and the 1010 has
// 9 indicators, then 12 from 2019 and 13 from 2020, with the 1990 counting 3.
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
        // Day 28 keeps the end date valid and inside the start month for every month, February
        // included.
        params.DATA_FIM = DataHora::Data(c.inicio.ano, c.inicio.mes, 28);
        const auto linhas = Gerar();
        // The start date labels each expectation, so a failure shows which case broke.
        const std::string quando = c.inicio.Texto();
        EXPECT_EQ(Registros(linhas, "1001"), std::vector<std::string>{c.abertura}) << quando;
        EXPECT_EQ(Registros(linhas, "1010"), c.questionario) << quando;
        EXPECT_EQ(Registros(linhas, "1990"), std::vector<std::string>{c.fechamento}) << quando;
    }
}

}  // namespace

namespace {

using util::DataHora;
using V = std::vector<std::string>;

// Each case gives the amount one call should add, or 0 when no 1400 line may appear. Autônomo and
// pessoa física (11-digit CNPJ) count the freight; the Simples de MG case counts FRETEICMS_NS, 80,
// although the freight is 0; another UF counts the freight, 100, not the 80; a MG contributor, a
// MG company and an empty note add nothing.
TEST(AcumularReg1400, SoOFreteDeTransportadorQueOMunicipioNaoApura) {
    struct Caso {
        const char *nome, *tipo, *cnpj, *uf;
        double frete, freteIcms, valor;
    };
    const Caso kCasos[] = {
        {"autônomo", "AUT", "33444555000181", "MG", 100, 0, 100},
        {"pessoa física", "J", "52998224725", "MG", 100, 0, 100},
        {"Simples de MG", "SIMG", "33444555000181", "MG", 0, 80, 80},
        {"de outra UF", "J", "33444555000181", "SP", 100, 80, 100},
        {"contribuinte de MG", "CIMG", "52998224725", "SP", 100, 0, 0},
        {"empresa de MG", "J", "33444555000181", "MG", 100, 0, 0},
        {"sem frete", "AUT", "", "MG", 0, 0, 0},
    };
    // A standalone GeracaoTeste rather than a fixture; the branches are loaded once, before any
    // case accumulates.
    teste::GeracaoTeste t;
    t.RecarregarFiliais();
    for (const Caso& c : kCasos) {
        // Clears the whole state, so each case starts with an empty cdsReg1400.
        t.g.estado = {};
        blocks::TNotaSaida ns;
        ns.TIPO_TRANSPORTADOR = c.tipo, ns.CNPJ_TRANSPORTADOR = c.cnpj, ns.UF_TRANSPORTADOR = c.uf;
        ns.VRFRETE_NS = c.frete, ns.FRETEICMS_NS = c.freteIcms;
        blocks::AcumularReg1400(t.g, ns);
        // Two identical calls show that the key is reused, so the expected amount is 2 * c.valor,
        // e.g. 100 becomes 200,00.
        blocks::AcumularReg1400(t.g, ns);  // duas notas somam na mesma linha
        const auto& r = t.g.estado.bloco1.cdsReg1400;
        if (c.valor == 0) {
            EXPECT_TRUE(r.empty()) << c.nome;
            continue;
        }
        ASSERT_EQ(r.size(), 1u) << c.nome;
        // The map key is the pair (item name, municipality code), and a single key is expected for
        // every counted case.
        EXPECT_EQ(r.begin()->first, (std::pair<std::string, std::string>{"Transporte_Tomado", "3118601"})) << c.nome;
        EXPECT_EQ(r.begin()->second, core::Dinheiro::DeReal(2 * c.valor)) << c.nome;
    }
}

// Adds foreign customer 300 (UF EX) and suppliers 20 and 21; the 1601 test uses 20 as the card
// acquirer and 21 as the intermediary.
class Bloco1GruposTest : public ::testing::Test, public teste::NotasSaidaTeste {
protected:
    Bloco1GruposTest() {
        erp.Executar(R"(
INSERT INTO CLIENTE (COD_CL, NOME_CL, CGC_CL, INSC_CL, INSCSUF_CL, PAIS_CL, CODMUNICIPIO_CL, RUA_CL, ENDER_NUMERO_CL,
    ENDER_COMPL_CL, BAIRRO_CL, CIDADE_CL, UF_CL)
VALUES (300, 'IMPORTER INC', '', '', '', '030', '9999999', 'MAIN ST', '1', '', 'DOWNTOWN', 'MIAMI', 'EX');
INSERT INTO FORNECEDOR (CODIGO, NOME, CNPJ_FO, INSCRESTADUAL, PAIS_FO, CODMUNICIPIO_FO, RUA, ENDER_NUMERO_FO,
    ENDER_COMPL_FO, BAIRRO, UF)
VALUES (20, 'CARTOES S/A', '01.027.058/0001-91', '', '030', '3550308', 'AL G', '2', '', 'CENTRO', 'SP');
INSERT INTO FORNECEDOR (CODIGO, NOME, CNPJ_FO, INSCRESTADUAL, PAIS_FO, CODMUNICIPIO_FO, RUA, ENDER_NUMERO_FO,
    ENDER_COMPL_FO, BAIRRO, UF)
VALUES (21, 'MARKETPLACE LTDA', '08.253.021/0001-20', '', '030', '3550308', 'AV N', '3', '', 'CENTRO', 'SP');
)");
    }
    // Exportação da nota 1 (três itens), averbada no período; 'tipo' "0" direta, "1" indireta.
    void Exportacao(const char* tipo) {
        // CFOP 7101 note for customer 123; its three items are what yield one 1105 each.
        CriarNotaSaida({.docto = 1, .cfop = "7101", .codigo = 123, .valor = 3000, .vrmerc = 3000, .bicms = 3000,
                        .vricms = 540});
        for (int i = 1; i <= 3; ++i) CriarItem({.docto = 1, .item = i, .cfop = "7101"});
        // Export record of branch 1 with averbação 20/03/2024 inside the March period; the first
        // placeholder is the export type and the second the key of note 77, used in the
        // indirect-export 1110.
        erp.Executar(fmt::format(
            "INSERT INTO NOTASAI_EXPORTACAO_SPED (FILIAL_NX, DOCTO_NX, SERIE_NX, NUM_REG_EXPORTACAO_NX, TIPO_DOCTO_NX, "
            "NUM_DECLARACAO_NX, DATA_DECLARACAO_NX, TIPO_EXPORTACAO_NX, NUM_CONHEC_EMBARQUE_NX, DATA_CONHEC_EMBARQUE_NX, "
            "DATA_AVERBACAO_NX, TIPO_CONHEC_EMBARQUE_NX, COD_PAIS_NX, EXP_IND_CHAVE_NX, EXP_IND_EMISSAO_NX, "
            "EXP_IND_NUM_MEMO_NX, DATA_REG_EXPORTACAO_NX) VALUES (1, 1, '1', '240000000001', '0', '2400012345', "
            "'2024-03-12', '{}', 'AWB1', "
            "'2024-03-13', '2024-03-20', '01', '249', '{}', '2024-03-02', '7', '2024-03-11')",
            tipo, teste::ChaveNfe(77)));
        // Averbação de outra filial e de outro mês não entram.
        erp.Executar(
            "INSERT INTO NOTASAI_EXPORTACAO_SPED (FILIAL_NX, DOCTO_NX, SERIE_NX, NUM_REG_EXPORTACAO_NX, TIPO_DOCTO_NX, "
            "DATA_AVERBACAO_NX) VALUES (2, 1, '1', '240000000002', '0', '2024-03-20')");
        // Same branch and note, but averbação 01/04/2024 falls after the period and must not yield
        // a 1100.
        erp.Executar(
            "INSERT INTO NOTASAI_EXPORTACAO_SPED (FILIAL_NX, DOCTO_NX, SERIE_NX, NUM_REG_EXPORTACAO_NX, TIPO_DOCTO_NX, "
            "DATA_AVERBACAO_NX) VALUES (1, 1, '1', '240000000003', '0', '2024-04-01')");
    }
};

// Type "1" (indirect) writes the 1100 followed by a 1105/1110 pair per item; type "0" (direct)
// writes 1105 only.
TEST_F(Bloco1GruposTest, ExportacaoDiretaEIndireta) {
    // Validation problem kinds this test accepts in the generated file.
    problemasEsperados = {"chave_documento", "chave_dv"};
    Exportacao("1");
    V linhas = Gerar();
    // Any export sets the first 1010 indicator to S.
    EXPECT_EQ(Registros(linhas, "1010")[0].substr(0, 8), "|1010|S|");
    // Only the record averbado by branch 1 in March appears; its dates are written as ddmmyyyy.
    EXPECT_EQ(Registros(linhas, "1100"),
              V{"|1100|0|2400012345|12032024|1|240000000001|11032024|AWB1|13032024|20032024|01|249|"});
    // seguintes holds every line after the 1100, located by finding its text in linhas.
    const V seguintes = {linhas.begin() + (std::find(linhas.begin(), linhas.end(), Registros(linhas, "1100")[0]) -
                                           linhas.begin()) + 1,
                         linhas.end()};
    ASSERT_GE(seguintes.size(), 6u);
    // With three items the lines alternate 1105 then 1110, so pair i sits at positions 2i and
    // 2i+1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seguintes[2 * i].substr(0, 6), "|1105|") << i;
        EXPECT_EQ(seguintes[2 * i + 1].substr(0, 6), "|1110|") << i;
    }
    // The first 1110 takes participant C000123, model 55, series 001, number 77 padded to nine
    // digits, emission 02/03/2024 from EXP_IND_EMISSAO_NX, the key, memo 7 and the item quantity
    // and unit.
    EXPECT_EQ(seguintes[1], "|1110|C000123|55|001|000000077|02032024|" + teste::ChaveNfe(77) + "|7|2,000|PC|");

    // Turns every export record into direct export, which drops the 1110 lines.
    erp.Executar("UPDATE NOTASAI_EXPORTACAO_SPED SET TIPO_EXPORTACAO_NX = '0'");
    linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "1105").size(), 3u);
    EXPECT_TRUE(Registros(linhas, "1110").empty());
    // 1001, 1010, 1100, three 1105 and 1990: seven lines.
    EXPECT_EQ(Registros(linhas, "1990"), V{"|1990|7|"});

    // Os itens do registro de exportação, quando a declaração os diz.
    erp.Executar("INSERT INTO NOTASAI_EXPORTACAO_SPED_ITEM (FILIAL_NI, DOCTO_NI, SERIE_NI, NUM_REG_EXPORTACAO_NI, "
                 "ITEM_NOTASAI_NI) VALUES (1, 1, '1', '240000000001', 2)");
    // An item row for item 2 restricts the 1105 to that item, so one line remains.
    EXPECT_EQ(Registros(Gerar(), "1105").size(), 1u);
}

// Rows are filtered by branch 1 and MES_ANO_SE; rows 2 and 3 share acquirer 20 and intermediary 21
// and are summed into one 1601: 50 + 25 = 75,00, ISS 5 + 0, others 1 + 0. Row 4 is branch 2, and
// row 5 (03/2022) yields nothing in 2022.
TEST_F(Bloco1GruposTest, VendasPorCartaoAPartirDe2023) {
    erp.Executar(R"(
INSERT INTO SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE,
    VR_OUTROS_SE) VALUES (1, 1, '03/2023', 20, 0, 100.10, 0, 0);
INSERT INTO SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE,
    VR_OUTROS_SE) VALUES (2, 1, '03/2023', 20, 21, 50, 5, 1);
INSERT INTO SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE,
    VR_OUTROS_SE) VALUES (3, 1, '03/2023', 20, 21, 25, 0, 0);
INSERT INTO SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE,
    VR_OUTROS_SE) VALUES (4, 2, '03/2023', 20, 0, 999, 0, 0);
INSERT INTO SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE,
    VR_OUTROS_SE) VALUES (5, 1, '03/2022', 20, 0, 999, 0, 0);
)");
    // Each pair is a year and the 1601 lines expected for March of that year.
    for (const auto& [ano, cartoes] : {std::pair{2022, V{}},
                                       {2023, V{"|1601|F000020||100,10|0,00|0,00|", "|1601|F000020|F000021|75,00|5,00|1,00|"}}}) {
        params.DATA_INI = DataHora::Data(ano, 3, 1);
        params.DATA_FIM = DataHora::Data(ano, 3, 31);
        const V linhas = Gerar();
        EXPECT_EQ(Registros(linhas, "1601"), cartoes) << ano;
        // The empty guard avoids indexing a missing 1010; 20 characters cover the first seven
        // indicators, the seventh being S only when a 1601 exists.
        EXPECT_EQ(linhas.empty() ? "" : Registros(linhas, "1010")[0].substr(0, 20),
                  cartoes.empty() ? "|1010|N|N|N|N|N|N|N|" : "|1010|N|N|N|N|N|N|S|")
            << ano;
    }
}

// Supplier 7, marked AUT, is the carrier of an output note whose freight, 150,25, becomes one 1400
// for the municipality and sets the fifth 1010 indicator.
TEST_F(Bloco1GruposTest, TransporteTomadoDasNotasDeSaida) {
    erp.Executar("UPDATE FORNECEDOR SET TIPO_TRANSPORTADOR_FO = 'AUT' WHERE CODIGO = 7");
    // A unidade do pseudo-item ("-") precisa da descrição na tabela de unidades do ERP.
    erp.Executar("INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', '-', 'SERVICO')");
    // The note names supplier 7 as carrier.
    teste::NotaTeste n{.transp = 7};
    CriarNotaSaida(n);
    CriarItem({});
    erp.Executar("UPDATE NOTASAI SET VRFRETE_NS = 150.25");
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "1400"), V{"|1400|Transporte_Tomado|3118601|150,25|"});
    // Sixteen characters cover the first five indicators; the fifth is S because a 1400 was
    // written.
    EXPECT_EQ(Registros(linhas, "1010")[0].substr(0, 16), "|1010|N|N|N|N|S|");
    // Desligado pelo parâmetro, ou num período que termina até 01/01/2015: sem 1400 e IND_VA "N".
    struct Caso {
        const char* parametro;
        DataHora inicio, fim;
        const char* indVa;
    };
    const Caso kCasos[] = {
        {"N", DataHora::Data(2024, 3, 1), DataHora::Data(2024, 3, 31), "N"},
        {"", DataHora::Data(2015, 1, 1), DataHora::Data(2015, 1, 1), "N"},
        {"", DataHora::Data(2015, 1, 1), DataHora::Data(2015, 1, 2), "S"},
    };
    // Parameter "N" suppresses the 1400 in March 2024; a period ending on 01/01/2015 has none,
    // while one ending on 02/01/2015 has it.
    for (const Caso& c : kCasos) {
        params.GERAR_REG_1400 = c.parametro;
        params.DATA_INI = c.inicio;
        params.DATA_FIM = c.fim;
        // Moves the note's emission to each period start, so the note is always inside the period.
        erp.Executar(fmt::format("UPDATE NOTASAI SET EMISSAO_NS = '{:04}-{:02}-{:02}'", c.inicio.ano, c.inicio.mes,
                                 c.inicio.dia));
        const V gerado = Gerar();
        // One 1400 exactly when the expected indicator is S, none otherwise.
        EXPECT_EQ(Registros(gerado, "1400").size(), std::string(c.indVa) == "S" ? 1u : 0u) << c.parametro << c.fim.dia;
        EXPECT_EQ(Campo(Registros(gerado, "1010").at(0), 6), c.indVa) << c.parametro << c.fim.dia;
    }
}

}  // namespace

namespace {

using core::Dinheiro;
using util::DataHora;
using V = std::vector<std::string>;

// Converts a value in reais to Dinheiro so the cases can be written as plain numbers.
Dinheiro Reais(double v) { return Dinheiro::DeReal(v); }

// Without e-commerce the balance is debits minus credits when positive, e.g. 100 − 30 = 70 to pay,
// otherwise the credit carries forward, 30 − 10 = 20. With e-commerce the RET is first rounded
// half up to cents, 13,005 to 13,01, and is all that is paid; the credit adjustment takes the
// rest, 70 − 13,01 = 56,99. A RET above the balance is capped: 100 − 95 = 5 paid, no adjustment.
TEST(CalcularSubApuracao, SaldosPelasFormulasDo1920) {
    struct Caso {
        const char* nome;
        double debitos, creditos;
        bool ecommerce;
        double ret, ajuste, apurado, recolher, transportar;
    };
    const Caso kCasos[] = {
        {"débito maior que o crédito", 100, 30, false, 0, 0, 70, 70, 0},
        {"débito menor: o saldo credor não vai a recolher", 10, 30, false, 0, 0, 0, 0, 20},
        {"sem débito", 0, 30, false, 0, 0, 0, 0, 30},
        {"comércio eletrônico: recolhe só o RET", 100, 30, true, 13.004, 57, 13, 13, 0},
        {"comércio eletrônico: o RET em centavos, metade para cima", 100, 30, true, 13.005, 56.99, 13.01, 13.01, 0},
        {"comércio eletrônico com débito menor que o crédito", 10, 30, true, 5, 0, 0, 0, 20},
        {"comércio eletrônico com RET maior que o saldo", 100, 95, true, 13, 0, 5, 5, 0},
    };
    for (const Caso& c : kCasos) {
        const blocks::TSubApuracao s = blocks::CalcularSubApuracao(
            {.debitos = Reais(c.debitos), .creditos = Reais(c.creditos)}, c.ecommerce, Reais(c.ret));
        EXPECT_EQ(s.debitos, Reais(c.debitos)) << c.nome;
        EXPECT_EQ(s.creditos, Reais(c.creditos)) << c.nome;
        EXPECT_EQ(s.ajusteCreditos, Reais(c.ajuste)) << c.nome;
        EXPECT_EQ(s.saldoApurado, Reais(c.apurado)) << c.nome;
        EXPECT_EQ(s.recolher, Reais(c.recolher)) << c.nome;
        EXPECT_EQ(s.saldoCredorTransportar, Reais(c.transportar)) << c.nome;
    }
}

// The due date is day 15 of the month after the start; December rolls into January of the next
// year.
TEST(VencimentoSubApuracao, Dia15DoMesSeguinte) {
    EXPECT_EQ(blocks::VencimentoSubApuracao(DataHora::Data(2023, 4, 1)), DataHora::Data(2023, 5, 15));
    EXPECT_EQ(blocks::VencimentoSubApuracao(DataHora::Data(2023, 3, 1)), DataHora::Data(2023, 4, 15));
    EXPECT_EQ(blocks::VencimentoSubApuracao(DataHora::Data(2023, 1, 1)), DataHora::Data(2023, 2, 15));
    EXPECT_EQ(blocks::VencimentoSubApuracao(DataHora::Data(2023, 12, 1)), DataHora::Data(2024, 1, 15));
}

// Fixture that runs bloco 1 alone after a stage standing in for the totals bloco C would leave.
class SubApuracaoTest : public ::testing::Test, public teste::GeracaoTeste {
protected:
    // O bloco 1 depois de uma etapa que deixa os totais da sub-apuração como o bloco C deixaria.
    V GerarBloco1(DataHora inicio, double debitos, double creditos, double ret) {
        params.DATA_INI = inicio;
        // The period ends on the last day of the start month, 30 for April, 31 for March.
        params.DATA_FIM = DataHora::Data(inicio.ano, inicio.mes, util::DiasNoMes(inicio.ano, inicio.mes));
        // Stages run in order: the lambda fills the sub-apuração totals, then GerarBloco1 reads
        // them.
        return Gerar({{"totais do bloco C",
                       [=](core::Geracao& g) {
                           // Sem valores nenhum ajuste citou a sub-apuração.
                           if (debitos > 0 || creditos > 0)
                               g.estado.blocoC.subApuracoes['3'] = {.debitos = Reais(debitos),
                                                                    .creditos = Reais(creditos)};
                           // The e-commerce RET is set even when no sub-apuração is, which the
                           // no-group test relies on.
                           g.estado.blocoC.retEcommerce = Reais(ret);
                       }},
                      {"bloco 1", blocks::GerarBloco1}});
    }
    // Keeps lines starting with |19, that is 1900 through 1926 plus the closing 1990.
    static V Grupo(const V& linhas) {
        V r;
        for (const std::string& l : linhas)
            if (l.starts_with("|19")) r.push_back(l);
        return r;
    }
};

// Indicator 3 with 100 of debits and 30 of credits: 70 apurado and to pay, one 1926 with revenue
// 2196, due 15/05/2023 and reference 042023; the 1990 counts 1001, 1010, 1900, 1910, 1920, 1926
// and itself, 7.
TEST_F(SubApuracaoTest, GrupoDoRetCalcados) {
    const std::string descricao = util::W("Cálculo icms RET calçados");
    V linhas = GerarBloco1(DataHora::Data(2023, 4, 1), 100, 30, 0);
    EXPECT_EQ(Grupo(linhas), (V{"|1900|3|" + descricao + "|", "|1910|01042023|30042023|",
                                "|1920|100,00|0|0|30,00|0,00|0|0|70,00|0,00|70,00|0,00|0,00|",
                                "|1926|000|70,00|15052023|2196||||" + descricao + "|042023|", "|1990|7|"}));
    // Saldo credor: nada a recolher e nenhuma obrigação; março vence em abril.
    linhas = GerarBloco1(DataHora::Data(2023, 3, 1), 10, 30, 0);
    // Credit 30 over debit 10 leaves 20 to carry forward and no 1926, so the 1990 drops to 6.
    EXPECT_EQ(Grupo(linhas), (V{"|1900|3|" + descricao + "|", "|1910|01032023|31032023|",
                                "|1920|10,00|0|0|30,00|0,00|0|0|0,00|0,00|0,00|20,00|0,00|", "|1990|6|"}));
    // Period in March: due 15/04/2023 and reference 032023.
    linhas = GerarBloco1(DataHora::Data(2023, 3, 1), 50, 0, 0);
    EXPECT_EQ(Registros(linhas, "1926"), V{"|1926|000|50,00|15042023|2196||||" + descricao + "|032023|"});
}

// E-commerce indicator 3: the 1921 adjustment MG020002 credits 57 (70 − 13), only the RET 13 is
// paid, with revenue 2188, and the 1990 counts 8.
TEST_F(SubApuracaoTest, GrupoDoRetDoComercioEletronico) {
    params.RET_ECOMMERCE = true;
    const std::string descricao = "Cálculo icms RET ECommerce";
    const V linhas = GerarBloco1(DataHora::Data(2023, 4, 1), 100, 30, 13);
    EXPECT_EQ(Grupo(linhas),
              (V{"|1900|3|" + util::W(descricao) + "|", "|1910|01042023|30042023|",
                 "|1920|100,00|0|0|30,00|57,00|0|0|13,00|0,00|13,00|0,00|0,00|", "|1921|MG020002||57,00|",
                 "|1926|000|13,00|15052023|2188||||" + util::W(descricao) + "|042023|", "|1990|8|"}));
}

// Um grupo por indicador, na ordem: o do RET (a quarta posição do código do débito do RET) com a
// sua descrição e receita, o outro com deduções e débito especial na obrigação.
TEST_F(SubApuracaoTest, UmGrupoPorIndicadorComDeducoesEDebitoEspecial) {
    // The fourth character of this code is 4, so indicator 4 takes the RET description and
    // indicator 3 the generic one.
    params.AJ_RET_DEBITO_COD = "MG24000001";
    params.DATA_INI = DataHora::Data(2023, 4, 1);
    params.DATA_FIM = DataHora::Data(2023, 4, 30);
    const V linhas = Gerar({{"totais do bloco C",
                             [](core::Geracao& g) {
                                 // Indicator 3: 50 of debits less 20 of deductions leaves 30; with
                                 // the special debit 5 the obligation is 35,00.
                                 g.estado.blocoC.subApuracoes['3'] = {.debitos = Reais(50), .deducoes = Reais(20),
                                                                      .debitosEspeciais = Reais(5)};
                                 g.estado.blocoC.subApuracoes['4'] = {.debitos = Reais(100), .creditos = Reais(30)};
                             }},
                            {"bloco 1", blocks::GerarBloco1}});
    const std::string ret = util::W("Cálculo icms RET calçados"), outra = util::W("Apuração em separado 1");
    EXPECT_EQ(Grupo(linhas), (V{"|1900|3|" + outra + "|", "|1910|01042023|30042023|",
                                "|1920|50,00|0|0|0,00|0,00|0|0|50,00|20,00|30,00|0,00|5,00|",
                                "|1926|000|35,00|15052023|2196||||" + outra + "|042023|",
                                "|1900|4|" + ret + "|", "|1910|01042023|30042023|",
                                "|1920|100,00|0|0|30,00|0,00|0|0|70,00|0,00|70,00|0,00|0,00|",
                                "|1926|000|70,00|15052023|2196||||" + ret + "|042023|", "|1990|11|"}));
}

// With neither debits nor credits the RET of 13 opens no group, leaving 1001, 1010 and 1990.
TEST_F(SubApuracaoTest, SemDebitoNemCreditoNaoHaGrupo) {
    params.RET_ECOMMERCE = true;
    EXPECT_EQ(Grupo(GerarBloco1(DataHora::Data(2023, 4, 1), 0, 0, 13)), V{"|1990|3|"});
}

}  // namespace
