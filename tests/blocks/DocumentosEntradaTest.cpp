// Documentos de entrada de outros construtores: conhecimentos (D100/D190), documentos de comunicação
// (D500/D590), contas de consumo (C500/C590), importação (C120) e títulos (C140/C141).
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks/blocoC/NotasEntrada.h"
#include "blocks/blocoD/DocumentosEntradaD.h"
#include "tests/blocks/NotasEntradaTeste.h"

namespace {

using teste::ItemEntradaTeste;
using teste::NotaEntradaTeste;
using util::DataHora;
using V = std::vector<std::string>;

// Every output line starts and ends with a bar, so fields after REG equal bars minus two. For
// example, "|D001|1|" has three bars and one field.
size_t CamposDepoisDoReg(const std::string& linha) {
    return static_cast<size_t>(std::count(linha.begin(), linha.end(), '|')) - 2;
}

class DocumentosEntradaTest : public ::testing::Test, public teste::NotasEntradaTeste {
protected:
    // CTRC is mapped to model 08 and NF3E to model 66. The tests read these mappings back through
    // the D100 of the CTRC and the C500 of the NF3E.
    DocumentosEntradaTest() {
        erp.Executar(R"(
INSERT INTO TIPO_DOCTO_FISCAL (COD_TD, MODELO_DOC_TD) VALUES ('CTRC', '08');
INSERT INTO TIPO_DOCTO_FISCAL (COD_TD, MODELO_DOC_TD) VALUES ('NF3E', '66');
)");
    }
    // Campo n da linha, 1 = o primeiro depois do REG (a numeração do leiaute).
    static std::string Valor(const std::string& linha, int n) { return Campo(linha, n + 1); }
    // Documento sem itens (conhecimento, conta), com o CST e a alíquota no cabeçalho.
    void Documento(NotaEntradaTeste n, const std::string& colunas = "") {
        // The UPDATE appends colunas straight after "ALIQICMS_NE = 18", so any extra columns must
        // start with a comma.
        CriarNotaEntrada(n);
        erp.Executar(fmt::format("UPDATE NOTAENT SET CST_ICMS_NE = '000', ALIQICMS_NE = 18{} WHERE DOCTO_NE = {}",
                                 colunas, n.docto));
    }
    // The UPDATE has no WHERE, so every entry note already created moves to day 5 (emission) and
    // day 6 (entry) of the new month. The documents then fall inside the new period; {1:02} turns
    // month 1 into "01".
    void Periodo(int ano, int mes) {
        params.DATA_INI = DataHora::Data(ano, mes, 1);
        params.DATA_FIM = DataHora::Data(ano, mes, 28);
        erp.Executar(
            fmt::format("UPDATE NOTAENT SET EMISSAO_NE = '{0}-{1:02}-05', ENTRADA_NE = '{0}-{1:02}-06'", ano, mes));
    }
};

// E110 field 5 expects 144,00, the sum of the two ICMS credits: 90 + 54. D990 counts 6 lines:
// D001, two D100, two D190 and D990.
TEST_F(DocumentosEntradaTest, ConhecimentosComResumoECreditoDoIcms) {
    Documento({.docto = 10, .tpdoc = "CTE", .natoper = "1352", .valor = 500, .bicm = 500, .vricm = 90},
              ", CTE_COD_MUNICIPIO_INI_NE = '3118601', CTE_COD_MUNICIPIO_FIM_NE = '3106200'");
    Documento({.docto = 11, .tpdoc = "CTRC", .natoper = "1352", .valor = 300, .bicm = 300, .vricm = 54, .tpfrete = "4"},
              ", CTE_COD_MUNICIPIO_INI_NE = '3118601'");
    const V linhas = Gerar();
    const V d100 = Registros(linhas, "D100");
    ASSERT_EQ(d100.size(), 2u);
    EXPECT_EQ(Valor(d100[0], 4), "57");
    EXPECT_EQ(Valor(d100[0], 12), "0") << "TP_CT_E do CT-e";
    EXPECT_EQ(Valor(d100[0], 16), "1") << "frete do destinatário";
    EXPECT_EQ(Valor(d100[0], 23) + "-" + Valor(d100[0], 24), "3118601-3106200");
    // The CTRC leaves TP_CT_E and both municipality fields empty. Its tpfrete "4" comes out as
    // "0", while the CT-e's default freight comes out as "1".
    EXPECT_EQ(Valor(d100[1], 12), "") << "TP_CT_E só no CT-e";
    EXPECT_EQ(Valor(d100[1], 16), "0") << "transporte próprio do remetente";
    EXPECT_EQ(Valor(d100[1], 23) + Valor(d100[1], 24), "") << "municípios só do CT-e";
    EXPECT_EQ(Registros(linhas, "D190"), (V{"|D190|000|1352|18,00|500,00|500,00|90,00|0,00||",
                                            "|D190|000|1352|18,00|300,00|300,00|54,00|0,00||"}));
    EXPECT_EQ(Valor(Registros(linhas, "E110")[0], 5), "144,00");
    EXPECT_EQ(Registros(linhas, "D001"), V{"|D001|0|"});
    EXPECT_EQ(Registros(linhas, "D990"), V{"|D990|6|"});
}

// With no documents at all, block D keeps only its opener (indicator 1) and its closer (count 2).
TEST_F(DocumentosEntradaTest, SemDocumentosOBlocoDFicaVazio) {
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "D001"), V{"|D001|1|"});
    EXPECT_EQ(Registros(linhas, "D990"), V{"|D990|2|"});
}

// The same CT-e has 22 fields in December 2017 and 24 in January 2018. The two extra fields are
// the municipalities checked in the first test.
TEST_F(DocumentosEntradaTest, MunicipiosDoConhecimentoAPartirDe2018) {
    Documento({.docto = 10, .tpdoc = "CTE", .natoper = "1352", .bicm = 1000, .vricm = 180});
    for (const auto& [ano, mes, campos] : {std::tuple{2017, 12, 22u}, std::tuple{2018, 1, 24u}}) {
        Periodo(ano, mes);
        const V d100 = Registros(Gerar(), "D100");
        ASSERT_EQ(d100.size(), 1u);
        EXPECT_EQ(CamposDepoisDoReg(d100[0]), campos) << ano;
    }
}

// An indicator with no mapping is written as "9" rather than failing. Exactly one error is logged
// for D100, and its message names the document number.
TEST_F(DocumentosEntradaTest, IndicadorDoFreteForaDoLeiauteVaiParaAListaDeErros) {
    Documento({.docto = 10, .tpdoc = "CTE", .natoper = "1352", .bicm = 1000, .vricm = 180, .tpfrete = "7"});
    const V d100 = Registros(Gerar(), "D100");
    EXPECT_EQ(Valor(d100[0], 16), "9");
    ASSERT_EQ(erros.Erros().size(), 1u);
    EXPECT_EQ(erros.Erros().begin()->REG, "D100");
    EXPECT_NE(erros.Erros().begin()->MENS.find("num. 10"), std::string::npos);
}

// Three cancelled documents (sitDoc "02") of three kinds. None of them gets a child analytic
// record or a C100. Their ICMS also stays out of the E110 credit, which is expected as 0,00.
TEST_F(DocumentosEntradaTest, CanceladosSemFilhosSemValoresEForaDaApuracao) {
    Documento({.docto = 10, .tpdoc = "CTE", .sitDoc = "02", .natoper = "1352", .bicm = 1000, .vricm = 180});
    Documento({.docto = 11, .tpdoc = "NFCOM", .sitDoc = "02", .natoper = "1303", .bicm = 1000, .vricm = 180});
    Documento({.docto = 12, .tpdoc = "NFEE", .sitDoc = "02", .natoper = "1253", .bicm = 1000, .vricm = 180});
    const V linhas = Gerar();
    for (const char* reg : {"D190", "D590", "C590", "C100"}) EXPECT_TRUE(Registros(linhas, reg).empty()) << reg;
    // D100: só a identificação. D500 e C500 (o leiaute ainda pede participante, datas e valores):
    // valores zerados.
    const V d100 = Registros(linhas, "D100");
    ASSERT_EQ(d100.size(), 1u);
    EXPECT_EQ(Valor(d100[0], 5), "02");
    EXPECT_EQ(Valor(d100[0], 3), "");
    // From field 10 to the last field, every D100 value must be empty. Field 3 is also checked
    // empty, while field 5 keeps the situation.
    for (int n = 10; n <= static_cast<int>(CamposDepoisDoReg(d100[0])); ++n) EXPECT_EQ(Valor(d100[0], n), "") << n;
    // D500 and C500 keep their value fields, written as 0,00 rather than left empty. Their
    // document value and ICMS sit in different positions: 11/18 for D500 and 12/19 for C500.
    for (const auto& [reg, vlDoc, vlIcms] : {std::tuple{"D500", 11, 18}, {"C500", 12, 19}}) {
        const V doc = Registros(linhas, reg);
        ASSERT_EQ(doc.size(), 1u) << reg;
        EXPECT_EQ(Valor(doc[0], 5), "02") << reg;
        EXPECT_EQ(Valor(doc[0], vlDoc), "0,00") << reg;
        EXPECT_EQ(Valor(doc[0], vlIcms), "0,00") << reg;
    }
    EXPECT_EQ(Valor(Registros(linhas, "E110")[0], 5), "0,00");
}

// The expected E110 values come from the coded adjustments only. Debit adjustments are 12,50, and
// credit adjustments are 34,20 + 5,00 = 39,20. The row with a NULL code and value 99 is left out
// of both.
TEST_F(DocumentosEntradaTest, CadaAjusteDoConhecimentoNoSeuD197) {
    Documento({.docto = 10, .tpdoc = "CTE", .natoper = "1352", .valor = 500, .bicm = 500, .vricm = 90});
    Documento({.docto = 11, .tpdoc = "CTE", .natoper = "1352", .valor = 300, .bicm = 300, .vricm = 54});
    // Gravadas fora da ordem do código do ajuste; a informação SEMTXT só tem o texto da observação
    // cadastrada.
    erp.Executar(R"(
INSERT INTO INFCOMPL_NF (FILIAL_IC, FORNEC_IC, DOCTO_IC, SERIE_IC, COD_INF_IC, TIPO_REG_IC, TXT_COMPL_IC)
    VALUES (1, 8, 10, '1', 'AJFRET', 'D195', 'Ajustes do frete');
INSERT INTO OBSNF (FILIAL_OBS, COD_OBS, OBS_OBS) VALUES (1, 'SEMTXT', 'Observacao cadastrada');
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
    VALUES (1, 8, 10, '1', 'SEMTXT', 'MG10990004', 'OUTRO CREDITO', 0, 0, 5, 0);
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
    VALUES (1, 8, 10, '1', 'AJFRET', NULL, 'SEM CODIGO', 0, 0, 99, 0);
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
    VALUES (1, 8, 10, '1', 'AJFRET', 'MG40990002', 'ESTORNO', 0, 0, 12.5, 0);
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
    VALUES (1, 8, 10, '1', 'AJFRET', 'MG10990003', 'CREDITO', 190, 18, 34.2, 1);
)");
    const V linhas = Gerar();
    V blocoD;
    // Keeping only lines that start with "|D1" collects D100, D190, D195 and D197 in file order.
    // The expected sequence can then check how they interleave.
    for (const std::string& l : linhas)
        if (l.starts_with("|D1")) blocoD.push_back(l);
    // Cada informação com o seu D195, depois do D190 do seu conhecimento; o outro não tem ajustes.
    EXPECT_EQ(blocoD, (V{Registros(linhas, "D100")[0], "|D190|000|1352|18,00|500,00|500,00|90,00|0,00||",
                         "|D195|AJFRET|Ajustes do frete|", "|D197|MG10990003|CREDITO||190,00|18,00|34,20|1,00|",
                         "|D197|MG40990002|ESTORNO||0,00|0,00|12,50|0,00|", "|D195|SEMTXT|Observacao cadastrada|",
                         "|D197|MG10990004|OUTRO CREDITO||0,00|0,00|5,00|0,00|", Registros(linhas, "D100")[1],
                         "|D190|000|1352|18,00|300,00|300,00|54,00|0,00||"}));
    // Each information code used by a D195 gets exactly one 0460 with the same text.
    EXPECT_EQ(Registros(linhas, "0460"),
              (V{"|0460|AJFRET|Ajustes do frete|", "|0460|SEMTXT|Observacao cadastrada|"}));
    const std::string e110 = Registros(linhas, "E110")[0];
    EXPECT_EQ(Valor(e110, 2), "12,50") << "VL_AJ_DEBITOS";
    EXPECT_EQ(Valor(e110, 6), "39,20") << "VL_AJ_CREDITOS";
    // O ajuste sem código fica fora do arquivo e da apuração, e a lista de erros diz qual é.
    ASSERT_EQ(erros.Erros().size(), 1u);
    EXPECT_EQ(erros.Erros().begin()->REG, "D197");
    EXPECT_NE(erros.Erros().begin()->MENS.find("AJFRET do conhecimento num. 10"), std::string::npos);
}

// COD_INF do conhecimento: o 0450 do primeiro pedaço do texto da primeira informação; sem informação,
// ou cancelado, vazio e sem 0450.
TEST_F(DocumentosEntradaTest, TextoComplementarDoConhecimentoNoCodInf) {
    Documento({.docto = 10, .tpdoc = "CTE", .natoper = "1352", .valor = 500, .bicm = 500, .vricm = 90});
    Documento({.docto = 11, .tpdoc = "CTE", .natoper = "1352", .valor = 300, .bicm = 300, .vricm = 54});
    Documento({.docto = 12, .tpdoc = "CTE", .sitDoc = "02", .natoper = "1352", .bicm = 1000, .vricm = 180});
    // primeiro is 200 A's, a space and 40 B's. texto adds three leading spaces, then a space and
    // 100 C's. The expected 0450 text is exactly primeiro: the leading spaces are dropped and the
    // cut falls before the C's.
    const std::string primeiro = std::string(200, 'A') + " " + std::string(40, 'B');
    const std::string texto = "   " + primeiro + " " + std::string(100, 'C');
    // I2 is inserted before I1 for document 10, yet the 0450 text comes from I1. Document 12's row
    // belongs to a cancelled document and produces nothing, so only one 0450 exists.
    for (const auto& [docto, codigo, txt] : {std::tuple{10, "I2", std::string("Outra informacao")},
                                             {10, "I1", texto},
                                             {12, "I1", std::string("Do cancelado")}})
        erp.Executar(fmt::format("INSERT INTO INFCOMPL_NF (FILIAL_IC, FORNEC_IC, DOCTO_IC, SERIE_IC, COD_INF_IC, "
                                 "TIPO_REG_IC, TXT_COMPL_IC) VALUES (1, 8, {}, '1', '{}', 'C110', '{}')",
                                 docto, codigo, txt));
    const V linhas = Gerar();
    const V d100 = Registros(linhas, "D100");
    ASSERT_EQ(d100.size(), 3u);
    const V r0450 = Registros(linhas, "0450");
    ASSERT_EQ(r0450.size(), 1u);
    // The 0450 code must equal COD_INF (field 21) of the first D100, tying the text to that
    // document.
    EXPECT_EQ(r0450[0], "|0450|" + Valor(d100[0], 21) + "|" + primeiro + "|");
    EXPECT_EQ(Valor(d100[1], 21), "") << "sem informação";
    EXPECT_EQ(Valor(d100[2], 21), "") << "cancelado";
}

// The expected reductions scale the value-minus-base difference by 10000. A difference of 20 gives
// 200000, and 0,10 gives 1000. A difference of 0,05, a base above the value, CST 000 or the short
// "2" all give 0.
TEST(ReducaoBaseDoc, SoCst20E70ComDiferencaDeDezCentavosOuMais) {
    struct Caso {
        const char* cst;
        double valor, base;
        int64_t reducao;
    };
    const Caso kCasos[] = {
        {"020", 100, 80, 200000}, {"070", 100, 80, 200000}, {"020", 100, 99.95, 0}, {"020", 100, 99.90, 1000},
        {"000", 100, 80, 0},      {"020", 100, 120, 0},     {"2", 100, 80, 0},
    };
    for (const Caso& c : kCasos) {
        blocks::TNotaEntrada ne;
        // The comma operator chains the three assignments into one statement.
        ne.CST_ICMS_NE = c.cst, ne.VALOR_NE = c.valor, ne.BICM_NE = c.base;
        EXPECT_EQ(blocks::ReducaoBaseDoc(ne), c.reducao) << c.cst << " " << c.base;
    }
}

// For the NFCOM, D500 field 22 comes from the CCUSTO row whose NUMDUP_CC and FORNEC_CC match the
// document (10) and supplier (8). Setting GERAR_CODCONTAB_D100_D500 to "N" empties that field.
TEST_F(DocumentosEntradaTest, ComunicacaoComD590EContaDoCentroDeCusto) {
    Documento({.docto = 10, .tpdoc = "NFCOM", .natoper = "1303", .valor = 200, .bicm = 200, .vricm = 50});
    erp.Executar("INSERT INTO CCUSTO (FILIAL_CC, NUMDUP_CC, FORNEC_CC, CODCONTAB_CC) VALUES (1, 10, 8, '41101')");
    // Not const, because the same vector is reused after the parameter change.
    V linhas = Gerar();
    const V d500 = Registros(linhas, "D500");
    ASSERT_EQ(d500.size(), 1u);
    EXPECT_EQ(CamposDepoisDoReg(d500[0]), 23u);
    EXPECT_EQ(Valor(d500[0], 22), "41101");
    EXPECT_EQ(Valor(d500[0], 23), "1");
    EXPECT_EQ(Registros(linhas, "D590"), V{"|D590|000|1303|18,00|200,00|200,00|50,00|0,00|0,00|0,00||"});
    EXPECT_EQ(Valor(Registros(linhas, "E110")[0], 5), "50,00");

    params.GERAR_CODCONTAB_D100_D500 = "N";
    linhas = Gerar();
    EXPECT_EQ(Valor(Registros(linhas, "D500")[0], 22), "");
}

// The layout's field count grows with the year: 26 in 2019, 32 in 2020 and 39 in 2022. The C590
// stays the same in every year.
TEST_F(DocumentosEntradaTest, ContaDeConsumoComOsCamposDoPeriodo) {
    Documento({.docto = 10, .tpdoc = "NFEE", .natoper = "1253", .valor = 400, .bicm = 400, .vricm = 72},
              ", COD_CLASSE_CONSUMO_NE = '04', TIPO_LIGACAO_ELETRICA_NE = '3', COD_GRUPO_TENSAO_ELETRICA_NE = '05'");
    for (const auto& [ano, campos] : {std::pair{2019, 26u}, {2020, 32u}, {2022, 39u}}) {
        Periodo(ano, 3);
        const V linhas = Gerar();
        const V c500 = Registros(linhas, "C500");
        ASSERT_EQ(c500.size(), 1u) << ano;
        EXPECT_EQ(CamposDepoisDoReg(c500[0]), campos) << ano;
        EXPECT_EQ(Valor(c500[0], 8), "04");
        // Field 27 is checked only from 2020 on, because the 2019 line has just 26 fields.
        if (ano >= 2020) {
            EXPECT_EQ(Valor(c500[0], 27), "") << "modelo 06 sem chave";
        }
        EXPECT_EQ(Registros(linhas, "C590"), V{"|C590|000|1253|18,00|400,00|400,00|72,00|0,00|0,00|0,00||"});
    }
    // Com encargos e desconto o fornecido fecha o valor do documento.
    erp.Executar("UPDATE NOTAENT SET VRDESPESA_NE = 10, VRDESCTO_NE = 5, ISENTOICMS_NE = 20");
    // With expenses 10, discount 5 and exempt 20, the fields read 400,00 | 5,00 | 375,00 | 20,00 |
    // 10,00. Here 375,00 is 400 − 5 − 20.
    const std::string comEncargos = Registros(Gerar(), "C500")[0];
    EXPECT_EQ(Valor(comEncargos, 12) + "|" + Valor(comEncargos, 13) + "|" + Valor(comEncargos, 14) + "|" +
                  Valor(comEncargos, 15) + "|" + Valor(comEncargos, 17),
              "400,00|5,00|375,00|20,00|10,00");
    // Fields 25 and 26 carry the connection type and voltage group set by the header UPDATE.
    EXPECT_EQ(Valor(comEncargos, 25) + "/" + Valor(comEncargos, 26), "3/05") << "ligação e tensão do modelo 06";
    // A NF3e (modelo 66) leva a chave e a finalidade, e não a ligação nem o grupo de tensão.
    const std::string chave = teste::ChaveNfe(10, "66");
    // Switching the type to NF3E (model 66 in the fixture) fills fields 27 and 28 with the key and
    // "1", and empties fields 25 and 26.
    erp.Executar(fmt::format("UPDATE NOTAENT SET TPDOC_NE = 'NF3E', CHAVE_NFE_NE = '{}'", chave));
    const V c500 = Registros(Gerar(), "C500");
    EXPECT_EQ(Valor(c500[0], 27) + "/" + Valor(c500[0], 28), chave + "/1");
    EXPECT_EQ(Valor(c500[0], 25) + "/" + Valor(c500[0], 26), "/") << "TP_LIGACAO e COD_GRUPO_TENSAO da NF3e";
}

// Items 1 and 2 share one DI number, item 3 has a DSI number with a drawback act, and item 4 has
// no import document. This gives two C120 lines.
TEST_F(DocumentosEntradaTest, UmC120PorDocumentoDeImportacao) {
    problemasEsperados.push_back("obrigatorio");  // nota mínima: sem o IND_PGTO que o leiaute pede
    CriarNotaEntrada({.docto = 10, .natoper = "3101"});
    for (int item = 1; item <= 4; ++item) CriarItemEntrada({.docto = 10, .item = item, .cfop = "3101"});
    erp.Executar(R"(
UPDATE ENTRADAMP SET TPDOC_IMPORT_EMP = 'DI', NUMDOC_IMPORT_EMP = '2601234567' WHERE ITEM_EMP IN (1, 2);
UPDATE ENTRADAMP SET TPDOC_IMPORT_EMP = 'DSI', NUMDOC_IMPORT_EMP = '2607654321', NUM_ACDRAW_IMPORT_EMP = '20260001'
    WHERE ITEM_EMP = 3;
)");
    // The first C120 sums two items, 33,00 and 152,00, which is twice the single item's 16,50 and
    // 76,00 on the second line.
    EXPECT_EQ(Registros(Gerar(), "C120"),
              (V{"|C120|0|2601234567|33,00|152,00||", "|C120|1|2607654321|16,50|76,00|20260001|"}));
    // An unknown document type empties only the type field; the C120 itself is still written.
    erp.Executar("UPDATE ENTRADAMP SET TPDOC_IMPORT_EMP = 'XX' WHERE ITEM_EMP = 3");
    EXPECT_EQ(Registros(Gerar(), "C120")[1], "|C120||2607654321|16,50|76,00|20260001|");
}

// Three parcels are inserted out of order (ORD 3, 1, 2). C141 follows ORD. C140 counts 3 parcels
// and totals 1000,00 = 400 + 299,99 + 300,01. Dates are written as DDMMYYYY.
TEST_F(DocumentosEntradaTest, TituloDaNotaModelo01ComAsParcelas) {
    erp.Executar(R"(
INSERT INTO TIPO_TITULO_CRED (COD_TP, DESC_TP, COD_SPED_TP) VALUES ('DM', 'DUPLICATA MERCANTIL', '00');
INSERT INTO TITULO (FILIAL_TI, NUM_TI, FORNEC_TI, CLIFORREP_TI, EMISSAO_TI, VENCTO_TI, VALOR_TI, ORD_TI,
    SERIENF_TI, TIPO_TI) VALUES (1, 10, 8, 'F', '2024-03-05', '2024-06-05', 300.01, 3, '1', 'DM');
INSERT INTO TITULO (FILIAL_TI, NUM_TI, FORNEC_TI, CLIFORREP_TI, EMISSAO_TI, VENCTO_TI, VALOR_TI, ORD_TI,
    SERIENF_TI, TIPO_TI) VALUES (1, 10, 8, 'F', '2024-03-05', '2024-03-01', 400, 1, '1', 'DM');
INSERT INTO TITULO (FILIAL_TI, NUM_TI, FORNEC_TI, CLIFORREP_TI, EMISSAO_TI, VENCTO_TI, VALOR_TI, ORD_TI,
    SERIENF_TI, TIPO_TI) VALUES (1, 10, 8, 'F', '2024-03-05', '2024-05-05', 299.99, 2, '1', 'DM');
)");
    NotaEntradaComItem({.docto = 10, .tpdoc = "NF"});
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C140"), V{"|C140|1|00|DUPLICATA MERCANTIL|10|3|1000,00|"});
    EXPECT_EQ(Registros(linhas, "C141"),
              (V{"|C141|1|05032024|400,00|", "|C141|2|05052024|299,99|", "|C141|3|05062024|300,01|"}))
        << "vencimento antes da emissão vale a emissão";

    // Devolução (CFOP x2xx) e modelo 55 não levam título.
    for (const char* mudanca : {"NATOPER_NE = '1202'", "TPDOC_NE = 'NFE'"}) {
        // Both columns are reset before each change, so each pass tests one change alone: a 1202
        // CFOP, or type NFE.
        erp.Executar(std::string("UPDATE NOTAENT SET NATOPER_NE = '1101', TPDOC_NE = 'NF'"));
        erp.Executar(std::string("UPDATE NOTAENT SET ") + mudanca);
        EXPECT_TRUE(Registros(Gerar(), "C140").empty()) << mudanca;
    }
}

}  // namespace
