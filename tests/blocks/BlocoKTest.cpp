// Bloco K: a escolha N/S/E e as datas, o K200 por proprietário (com as posições com terceiros e a
// janela das remessas), as correções de meses anteriores (K280), desmontagens (K210/K215),
// reclassificações (K220), os tipos de item do estoque escriturado, o código único de cada produto e
// a marca do mês em SPED_EFD_K200.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "blocks/EtapasGeracao.h"
#include "blocks/Unificacao.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/blocoH/BlocoH.h"
#include "blocks/blocoH/EstoqueTerceiros.h"
#include "blocks/blocoK/BlocoK.h"
#include "tests/support/GeracaoTeste.h"
#include "util/Texto1252.h"
#include "util/TracoSql.h"

namespace {

using util::DataHora;
using V = std::vector<std::string>;

// Materiais 501 (tipo 01) e 507 (tipo 07, uso e consumo), produto 1010 (04) e a galvanização (401) e
// o cliente 101, cuja filial de estoque é a 1001.
constexpr const char* kCadastros = R"(
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'KG', 'QUILOGRAMA');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'PC', 'PECA');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, CUSTO_MP) VALUES (501, 'BOBINA', 'KG', '01', '72083990', 2);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, CUSTO_MP) VALUES (503, 'TINTA', 'KG', '01', '32081010', 1);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, CUSTO_MP) VALUES (507, 'LUVA', 'PC', '07', '61161000', 1);
INSERT INTO ESTOQUEMP (FILIAL_EP, MPRIMA_EP, CUSTO_EP) VALUES (1, 501, 3);
INSERT INTO ESTOQUEMP (FILIAL_EP, MPRIMA_EP, CUSTO_EP) VALUES (1, 507, 1);
INSERT INTO ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM) VALUES (2024, 1, 1, 501, 10);
INSERT INTO ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM) VALUES (2024, 1, 1, 507, 5);
INSERT INTO PRODUTO (COD_PR, DESC_PR, DESCNF_PR, UN_PR, TIPO_FISCAL_PR, CNBM_PR, CODCONTABIL_PR)
VALUES ('1010', 'TRELICA', '', 'PC', '04', '73089010', '');
INSERT INTO PADRONIZ_PRODUTO (PROD_PP, PADRONIZ_PP, DESC_PP) VALUES ('1010', '01', 'PRETA');
INSERT INTO TERCEIRIZADO (COD_BA, NOME_BA, CNPJ_BA, INSC_BA, PAIS_BA, CODMUNICIPIO_BA, RUA_BA, UF_BA)
VALUES (401, 'GALVANIZACAO', '31762548000100', '0674281930077', '030', '3106705', 'RUA DO ZINCO', 'MG');
INSERT INTO CLIENTE (COD_CL, NOME_CL, CGC_CL, INSC_CL, PAIS_CL, CODMUNICIPIO_CL, RUA_CL, UF_CL, FILIAL_ESTOQUE_CL)
VALUES (101, 'CONSTRUTORA', '21483916000110', '0627318940011', '030', '3106200', 'RUA A', 'MG', 1001);
INSERT INTO PAIS (COD_PA, COD_BACEN_PA) VALUES ('030', '1058');
)";

// Remessa de 100 kg de bobina (1.000,00) para a galvanização em 10/12/2023, com 60 kg de volta em
// 20/12/2023; 50 kg de tinta (500,00) do cliente recebidos em 05/01/2024, com 20 kg devolvidos.
constexpr const char* kTerceiros = R"(
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, TPNOTA_NS, CHAVE_NFE_NS)
VALUES (1, 900, '1', 'T', 401, 'S', '');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, COD_MPRIMA_SA, COR_MPRIMA_SA, TAMANHO_SA,
    QTDE_REAL_SA, PRECO_SA, CFOP_SA) VALUES (1, 900, '1', 1, '2023-12-10', 501, '', '', 100, 10, '5901');
INSERT INTO NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, ENTRADA_NE) VALUES (1, 401, 77, '1', 'T', '2023-12-20');
INSERT INTO ITENSNS_ENTRADAMP (FILIAL_SA_EI, DOCTO_SA_EI, SERIE_SA_EI, ITEM_SA_EI, FILIAL_EMP_EI, FORNEC_EMP_EI,
    DOCTO_EMP_EI, SERIE_EMP_EI, ITEM_EMP_EI, QTDE_RETORNO_EI) VALUES (1, 900, '1', 1, 1, 401, 77, '1', 1, 60);
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, COR_EMP,
    TAMANHO_EMP, QTDE_EMP, PRREAL_EMP, FILIAL_NOTAENT_EMP) VALUES (1001, 101, 5, '1', 1, '2024-01-05', 503, '', '', 50, 500, 1);
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, QTDE_SMP)
VALUES (1001, 8, '1', '2024-01-15', 503, 20);
INSERT INTO NOTASAI_RETORNO (FILENT_NR, FORNEC_NR, DOCTO_NR, SERIE_NR, ITEM_NR, FILSAI_NR, DOCSAI_NR, SERSAI_NR,
    CLIFOR_ENT_NR, DATA_SAI_NR, QTDE_RETORNO_NR) VALUES (1001, 101, 5, '1', 1, 1, 8, '1', 'C', '2024-01-15', 20);
)";

// Fixture shared by every block K test. Each test starts from the kCadastros rows and the
// parameters set in the constructor, adds its own rows or parameter changes, and then runs a
// generation. The ERP database, the parameters, the error list and the output come from
// teste::GeracaoTeste, so one test can call Gerar several times and each run sees the rows and
// parameters as they stand at that moment.
class BlocoKTest : public ::testing::Test, public teste::GeracaoTeste {
protected:
    // The generation covers a single month. In the tests below, the own K200 of 501 shows the 10
    // kg of its ESTOQUEMP_MES row for that month, while the 5 of 507 in the same table never reach
    // block K.
    BlocoKTest() {
        erp.Executar(kCadastros);
        params.DATA_INI = DataHora::Data(2024, 1, 1);
        params.DATA_FIM = DataHora::Data(2024, 1, 31);
        // "S" is one of the three values tried in EscolhaNSEEDatasDoK010. With it, a 2024 period
        // writes K010 1, as DesmontagensSomadasPorOrigemEDestino shows, where "E" writes K010 2.
        params.GERAR_BLOCO_K = "S";
        params.MES_ANO_INVENTARIO = "12/2023";
        params.DATA_INVENTARIO = DataHora::Data(2023, 12, 31);
        // The selected fiscal types decide which item kinds can enter K200. Tests that deal only
        // with products narrow it to "04", which also drops the own 501 position.
        params.TIPOS_FISCAIS_INV_SELEC = "01-04-07";
        params.CALC_PRECO_INVENT = "XX";
    }

    // Runs block K and then the 0200 stage in one generation and returns every written line in
    // output order. The tests that check 0200 expect it to list only items used by block K lines
    // that were actually written, so an item whose only lines were dropped gets no 0200.
    V Gerar() { return teste::GeracaoTeste::Gerar({{"bloco K", blocks::GerarBlocoK}, {"0200", blocks::GravarCdsReg0200_E_Filhos}}); }
    // Shortcut for one register: keeps only the lines of reg, as Registros filters them, in output
    // order. An empty result means no line of that register was written.
    V GerarK(const std::string& reg) { return Registros(Gerar(), reg); }
    // Keeps every line whose register starts with K, the opening and closing included, in output
    // order, so one comparison checks the whole block and its K990 count together. The result is
    // empty when block K was not written at all, as in the "N" case for 2015.
    V Bloco(const V& linhas) const {
        V k;
        for (const std::string& l : linhas)
            if (l.starts_with("|K")) k.push_back(l);
        return k;
    }

    // Returns the COD_ITEM of each 0200 line in output order. The code starts at index 6, just
    // after "|0200|", and runs up to the next separator: for "|0200|501|BOBINA|..." find gives 9
    // and substr(6, 3) gives "501".
    static V CodigosDos0200(const V& linhas) {
        V codigos;
        for (const std::string& l : Registros(linhas, "0200")) codigos.push_back(l.substr(6, l.find('|', 6) - 6));
        return codigos;
    }

    // True when any recorded error has exactly this register and a message containing the excerpt.
    // Messages are stored in CP1252, so each one is converted to UTF-8 before the search, to match
    // the accented UTF-8 literals of the tests. With no errors the result is false.
    bool TemErro(const std::string& reg, const std::string& trecho) const {
        for (const core::TErro& e : erros.Erros())
            if (e.REG == reg && util::Cp1252ParaUtf8(e.MENS).find(trecho) != std::string::npos) return true;
        return false;
    }

    // Counts the month marks that generation left in SPED_EFD_K200 for branch 1 and 01/2024,
    // through a transaction of its own on the ERP database. Returns -1 when Abrir reports failure,
    // which keeps that case apart from a real count of 0.
    int64_t MarcasK200() {
        db::Transacao tr(erp.banco());
        db::Consulta q(tr, "select count(*) from SPED_EFD_K200 where FILIAL_SK = 1 and MES_ANO_GERACAO_SK = '01/2024'");
        return q.Abrir() ? q.NaPosicao(0).Inteiro() : -1;
    }
};

// With ESTOQUEMP_MES empty there is no K200, so each case shows only how GERAR_BLOCO_K and the
// year choose between no block, an empty block and a block with K100. Traced: "N" in 2015 writes
// nothing; "N" in 2016 writes K001 with 1 and a K990 of 2; "E" writes K010 only from 2023 on, with
// 0 in 2023 and 2 in 2024; "S" in 2023 writes 1. Each K990 counts itself, so K001, K100 and K990
// give 3.
TEST_F(BlocoKTest, EscolhaNSEEDatasDoK010) {
    erp.Executar("DELETE FROM ESTOQUEMP_MES;");  // sem posições: só a abertura e o fechamento
    struct Caso {
        const char* gerar;
        int ano;
        V k;
    };
    const Caso kCasos[] = {
        {"N", 2015, {}},
        {"N", 2016, {"|K001|1|", "|K990|2|"}},
        {"E", 2022, {"|K001|0|", "|K100|01012022|31012022|", "|K990|3|"}},
        {"E", 2023, {"|K001|0|", "|K010|0|", "|K100|01012023|31012023|", "|K990|4|"}},
        {"E", 2024, {"|K001|0|", "|K010|2|", "|K100|01012024|31012024|", "|K990|4|"}},
        {"S", 2023, {"|K001|0|", "|K010|1|", "|K100|01012023|31012023|", "|K990|4|"}},
    };
    // The same fixture runs every case. Only the two parameters and the period change between
    // iterations, and the streamed letter and year name the failing case.
    for (const Caso& c : kCasos) {
        params.GERAR_BLOCO_K = c.gerar;
        params.DATA_INI = DataHora::Data(c.ano, 1, 1);
        params.DATA_FIM = DataHora::Data(c.ano, 1, 31);
        EXPECT_EQ(Bloco(Gerar()), c.k) << c.gerar << c.ano;
    }
}

// The transfer 'T' moves 1 of 501 out and 1 of 503 in. With "E" it gives no K220 and the block
// holds only the own position of 501, so K990 5 counts K001, K010, K100, K200 and K990. With "S"
// the same movement yields one reclassification. 9001 is registered but has no position, and 507
// gets no K200 despite its ESTOQUEMP_MES row.
TEST_F(BlocoKTest, SoEstoqueNaoTemMovimentacoesInternas) {
    erp.Executar(R"(
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, CUSTO_MP) VALUES (9001, 'PARAFUSO', 'PC', '01', '73181500', 1);
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'T', '2024-01-10');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (1, 1, 'S', 1, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (2, 1, 'E', 1, 503);
)");
    params.GERAR_BLOCO_K = "E";
    EXPECT_EQ(Bloco(Gerar()), (V{"|K001|0|", "|K010|2|", "|K100|01012024|31012024|", "|K200|31012024|501|10,000|0||",
                                 "|K990|5|"}));
    params.GERAR_BLOCO_K = "S";
    EXPECT_EQ(GerarK("K220").size(), 1u);
}

// Traced from kTerceiros: 501 sent out 100 with 60 back leaves 40 with the galvanizer, indicator
// 1; 503 received 50 from the customer with 20 returned leaves 30, indicator 2; the own 501 keeps
// its 10 with indicator 0 and no participant. The participant code is the kind letter followed by
// the code padded to six digits, as in T000401 and C000101. The dispatch and its return fall
// before the period and still count.
TEST_F(BlocoKTest, PosicoesPorProprietarioComOTerceiroNoK200ENo0150) {
    erp.Executar(kTerceiros);
    const V linhas = Gerar();
    // O material de uso e consumo (507, tipo 07) fica fora do K200 mesmo escolhido nos tipos fiscais.
    EXPECT_EQ(Registros(linhas, "K200"), (V{"|K200|31012024|501|10,000|0||", "|K200|31012024|501|40,000|1|T000401|",
                                            "|K200|31012024|503|30,000|2|C000101|"}));
    // One 0150 for each participant named in K200: the galvanizer and the customer.
    EXPECT_EQ(Registros(linhas, "0150").size(), 2u);
    // 507 is written nowhere in block K, so it gets no 0200 either.
    for (const std::string& item : Registros(linhas, "0200")) EXPECT_FALSE(item.starts_with("|0200|507|")) << item;
}

// Block K is off here and only block H runs, with the inventory moved to the period's own month so
// that the third-party positions of kTerceiros appear in H010. The unit value is the note's price
// per unit: 1.000,00 for 100 kg and 500,00 for 50 kg both give 10. Only 501 gets ICMS, PIS and
// COFINS rates, so the IR value of 503 equals its value.
TEST_F(BlocoKTest, PosicoesComTerceirosValoradasNoInventario) {
    erp.Executar(kTerceiros);
    erp.Executar("UPDATE MPRIMA SET ICM_MP = 18, PIS_MP = 1.65, COFINS_MP = 7.6 WHERE COD_MP = 501;");
    params.GERAR_BLOCO_K = "N";
    params.GERAR_REG_H = "S";
    params.MES_ANO_INVENTARIO = "01/2024";
    params.DATA_INVENTARIO = DataHora::Data(2024, 1, 31);
    params.GERAR_VL_ITEM_IR_REG_H010 = true;
    params.EST_PODER_TERC_CALC_IR_ALIQ_MP = true;
    V terceiros;
    // Keeps the H010 lines carrying indicator 1 with a T participant or indicator 2 with a C
    // participant, which leaves out the own positions.
    for (const std::string& l : Registros(teste::GeracaoTeste::Gerar({{"bloco H", blocks::GerarBlocoH}}), "H010"))
        if (l.find("|1|T") != std::string::npos || l.find("|2|C") != std::string::npos) terceiros.push_back(l);
    // 40 de 100 kg remetidos por 1.000,00; para o IR, sem ICMS, PIS e COFINS: 400 × 0,7275 = 291,00.
    // 30 de 50 kg do cliente recebidos por 500,00.
    EXPECT_EQ(terceiros, (V{"|H010|501|KG|40,000|10,000000|400,00|1|T000401|||291,00|",
                            "|H010|503|KG|30,000|10,000000|300,00|2|C000101|||300,00|"}));
}

TEST_F(BlocoKTest, JanelaDasRemessas) {
    erp.Executar(kTerceiros);
    // A remessa de 10/12/2023 fica fora de uma janela que começa depois dela.
    params.EST_PODER_MP_DATA_BASE_INICIO = DataHora::Data(2023, 12, 11);
    EXPECT_EQ(GerarK("K200").size(), 2u);
    // O retorno datado depois da data de referência ainda não conta.
    params.EST_PODER_MP_DATA_BASE_INICIO = {};
    // Moves the return of note 77 past the end of the period, so none of the 60 kg is deducted and
    // the whole 100 kg shows with the galvanizer. at(1) is that line, which comes after the own
    // 501.
    erp.Executar("UPDATE NOTAENT SET ENTRADA_NE = '2024-02-01' WHERE DOCTO_NE = 77;");
    EXPECT_EQ(Registros(GerarK("K200"), "K200").at(1), "|K200|31012024|501|100,000|1|T000401|");

    struct Caso {
        DataHora parametro, referencia, inicio;
    };
    // Fixed results of DataBaseInicio. With no parameter, the start depends only on the reference
    // date, as the first two rows show. A given parameter comes back unchanged, even when it is
    // much earlier than the reference.
    const Caso kCasos[] = {
        {{}, DataHora::Data(2023, 12, 31), DataHora::Data(2019, 12, 1)},
        {{}, DataHora::Data(2020, 11, 30), DataHora::Data(2019, 12, 6)},
        {DataHora::Data(2022, 5, 1), DataHora::Data(2023, 12, 31), DataHora::Data(2022, 5, 1)},
    };
    for (const Caso& c : kCasos)
        EXPECT_EQ(blocks::DataBaseInicio(c.parametro, c.referencia), c.inicio) << c.referencia.Texto();
}

// All 100 kg of 501 come back, leaving 0 with the galvanizer, and 60 kg of the customer's 50 are
// returned, leaving -10. The zero position writes no K200 and the negative one writes none either.
// The negative one is reported only by the general message, not by the per-item one.
TEST_F(BlocoKTest, SaldoZeradoNaoEntraESaldoNegativoAvisa) {
    erp.Executar(kTerceiros);
    erp.Executar(R"(
UPDATE ITENSNS_ENTRADAMP SET QTDE_RETORNO_EI = 100;
UPDATE NOTASAI_RETORNO SET QTDE_RETORNO_NR = 60;
)");
    EXPECT_EQ(GerarK("K200"), V{"|K200|31012024|501|10,000|0||"});
    EXPECT_FALSE(TemErro("K200", "Materiais em Poder de Terceiros Negativo"));
    EXPECT_TRUE(TemErro("K200", "Existem Itens com Estoque de Materiais de Terceiros Negativo"));
}

// Note 901 sends 8 of 1010.01.M to the galvanizer, with one CFOP on the item and another in
// CFOP2_NS. Entry 66 brings 6 of 1010.01.G from the customer. The product code joins the product,
// PADRON and size with dots.
TEST_F(BlocoKTest, ProdutosDeTerceirosEEmPoderDeTerceiros) {
    erp.Executar(R"(
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, TPNOTA_NS, CHAVE_NFE_NS, CFOP2_NS)
VALUES (1, 901, '1', 'T', 401, 'S', '', '5901');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    QTDE_REAL_SA, PRECO_SA, CFOP_SA) VALUES (1, 901, '1', 1, '2024-01-10', '1010', '01', 'M', 8, 50, '5124');
INSERT INTO NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, ENTRADA_NE) VALUES (1, 101, 66, '1', 'C', '2024-01-08');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, PROD_EMP, PADRON_EMP,
    TAMANHO_EMP, QTDE_EMP, PRECO_EMP, CFOP_EMP) VALUES (1, 101, 66, '1', 1, '2024-01-08', '1010', '01', 'G', 6, 40, '1905');
)");
    // Only type 04 is selected, so the own 501 disappears and only product positions can show.
    params.TIPOS_FISCAIS_INV_SELEC = "04";
    // A nota é remessa só pelo segundo CFOP, que vale com ESTOQUE_PODER_TERCEIROS/CONSIDERAR_REMESSA_CFOP2.
    EXPECT_EQ(GerarK("K200"), (V{"|K200|31012024|1010.01.G|6,000|2|C000101|"}));
    // The parameter row lives in the ERP database, so the next Gerar reads it. Note 901 then
    // counts as a dispatch, adding 8 with indicator 1 for the galvanizer.
    erp.Executar("INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('ESTOQUE_PODER_TERCEIROS', 'CONSIDERAR_REMESSA_CFOP2', 'S');");
    EXPECT_EQ(GerarK("K200"),
              (V{"|K200|31012024|1010.01.G|6,000|2|C000101|", "|K200|31012024|1010.01.M|8,000|1|T000401|"}));
}

// Five movements carry a K280 mark: 501 out 4 and in 1 for 11/2023; 503 out 2 for 03/2023; 501 in
// 7 for 01/2024, the period itself; and 507 out 2 for 11/2023. February is generated, then
// January, then February again, so the month mark left by the January run is what changes the
// second February result.
TEST_F(BlocoKTest, CorrecoesDeMesesAnteriores) {
    erp.Executar(R"(
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 1, '1', '2024-01-05', 501, '', '', 4, 'S', '11/2023');
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 2, '1', '2024-01-06', 503, '', '', 2, 'S', '03/2023');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, COR_EMP,
    TAMANHO_EMP, QTDE_EMP, REG_SPED_K280_EMP, REG_SPED_K280_MES_ANO_EMP) VALUES (1, 9, 1, '1', 1, '2024-01-07', 501, '', '', 1, 'S', '11/2023');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, COR_EMP,
    TAMANHO_EMP, QTDE_EMP, REG_SPED_K280_EMP, REG_SPED_K280_MES_ANO_EMP) VALUES (1, 9, 2, '1', 1, '2024-01-08', 501, '', '', 7, 'S', '01/2024');
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 3, '1', '2024-01-09', 507, '', '', 2, 'S', '11/2023');
)");
    // Antes de DT_INI_GERACAO_K280_MES_ANO as correções vêm do mês anterior, e só com o K200 dele gerado.
    params.DT_INI_GERACAO_K280_MES_ANO = "01/06/2024";
    // February runs first, while no January generation has left its mark.
    params.DATA_INI = DataHora::Data(2024, 2, 1);
    params.DATA_FIM = DataHora::Data(2024, 2, 29);
    EXPECT_TRUE(GerarK("K280").empty());

    // 501 em 11/2023: 1 entra e 4 saem, correção negativa de 3; 503 em 03/2023, negativa de 2. A
    // correção marcada para o próprio período não é K280; o material de uso e consumo (507) não entra.
    params.DATA_INI = DataHora::Data(2024, 1, 1);
    params.DATA_FIM = DataHora::Data(2024, 1, 31);
    // With the parameter empty, January reads the marked movements dated inside January itself.
    params.DT_INI_GERACAO_K280_MES_ANO = "";
    // Each month nets entries minus exits: 501 gives 1 - 4 = -3 and 503 gives -2. Both go in the
    // second quantity field (QTD_COR_NEG), dated on the last day of the month they correct, and
    // 03/2023 is written before 11/2023. The entry of 7 marked 01/2024 only produces the error
    // below.
    EXPECT_EQ(GerarK("K280"), (V{"|K280|31032023|503||2,000|0||", "|K280|30112023|501||3,000|0||"}));
    EXPECT_TRUE(TemErro("K280", "Correção de estoque do item \"501\" marcada para 01/2024"));

    // A geração de janeiro marcou o mês: fevereiro lê as correções de janeiro, e 01/2024 já é anterior.
    params.DT_INI_GERACAO_K280_MES_ANO = "01/06/2024";
    params.DATA_INI = DataHora::Data(2024, 2, 1);
    params.DATA_FIM = DataHora::Data(2024, 2, 29);
    // The third line is the entry of 7 for 501, now a positive correction in the first quantity
    // field, dated at the end of 01/2024.
    EXPECT_EQ(GerarK("K280"), (V{"|K280|31032023|503||2,000|0||", "|K280|30112023|501||3,000|0||",
                                 "|K280|31012024|501|7,000||0||"}));
}

// The first movement uses NUMERACAO 01 and GRADE 02, whose TABELA rows are 'P M G' and '1 2 0'.
// The other two movements have no NUMERACAO and GRADE '**'. All three are entries dated in the
// period and marked for 12/2023.
TEST_F(BlocoKTest, CorrecaoDeProdutoPorGradeComOCodigoDoInventario) {
    erp.Executar(R"(
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('22', '01', 'P M G');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('28', '02', '1 2 0');
INSERT INTO PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, MULTIPLICADOR_MV, PROD_MV,
    PADRON_MV, QTDE_MV, REG_SPED_K280_MV, REG_SPED_K280_MES_ANO_MV) VALUES (1, '2024-01-10', 'E', '01', '02', 1, '1010',
    '01', 2, 'S', '12/2023');
INSERT INTO PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, MULTIPLICADOR_MV, PROD_MV,
    PADRON_MV, QTDE_MV, REG_SPED_K280_MV, REG_SPED_K280_MES_ANO_MV) VALUES (1, '2024-01-11', 'E', '', '**', 1, '1010',
    '01', 3, 'S', '12/2023');
INSERT INTO PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, MULTIPLICADOR_MV, PROD_MV,
    PADRON_MV, QTDE_MV, REG_SPED_K280_MV, REG_SPED_K280_MES_ANO_MV) VALUES (1, '2024-01-12', 'E', '', '**', 1, '1010',
    '01', 3, 'S', '12/2023');
)");
    // Products only, so the own 501 leaves K200 and only the lines of 1010 remain.
    params.TIPOS_FISCAIS_INV_SELEC = "04";
    const V linhas = Gerar();
    // Grade 1 2 0 com quantidade 2: P 2, M 4, G nada. Sem tamanho, o código é o do H010 (101001,
    // sem ponto), e dois movimentos iguais somam os dois.
    EXPECT_EQ(Registros(linhas, "K280"), (V{"|K280|31122023|1010.01.M|4,000||0||", "|K280|31122023|1010.01.P|2,000||0||",
                                            "|K280|31122023|101001|6,000||0||"}));
    // These movements are the only PROD_ESTOQUE_MOV rows, so the closing positions equal the
    // corrections: 4 of M, 2 of P and 6 under the code without size.
    EXPECT_EQ(Registros(linhas, "K200"), (V{"|K200|31012024|101001|6,000|0||", "|K200|31012024|1010.01.M|4,000|0||",
                                            "|K200|31012024|1010.01.P|2,000|0||"}));
}

// Movement 1 lists an entry of 5 of 501, then the exit of 1 of 1010.01.M, then an entry of 2 of
// 503. Movement 2 lists the exit of 2 of 1010.01.M and an entry of 10 of 501. Movement 3 is dated
// in February. One K210 per origin item sums 1 + 2 = 3, with its date and document fields empty.
// One K215 per destination sums 501 to 5 + 10 = 15 and 503 to 2. K990 counts the eight K lines.
TEST_F(BlocoKTest, DesmontagensSomadasPorOrigemEDestino) {
    erp.Executar(R"(
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'D', '2024-01-10');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (2, 1, 'D', '2024-01-20');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (3, 1, 'D', '2024-02-01');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (1, 1, 'E', 5, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (2, 1, 'S', 1, '1010', '01', 'M');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (3, 1, 'E', 2, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (4, 2, 'S', 2, '1010', '01', 'M');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (5, 2, 'E', 10, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (6, 3, 'S', 9, '1010', '01', 'M');
)");
    // A entrada registrada antes da saída no mesmo movimento fica sob a sua origem; fevereiro fica fora.
    EXPECT_EQ(Bloco(Gerar()), (V{"|K001|0|", "|K010|1|", "|K100|01012024|31012024|", "|K200|31012024|501|10,000|0||",
                                 "|K210||||1010.01.M|3,000|", "|K215|501|15,000|", "|K215|503|2,000|", "|K990|8|"}));
}

// The 08:00 and 15:00 transfers exit 2 and 1 of 501 and enter 3 and 1 of 503, which gives 3 and 4
// on the two sides. Note 10 has three items sold as 1010.01.M. Item 1 is detailed as 4 of G, which
// gives a K220 from G to M with 4 on both sides. Item 2 is detailed as M itself. Item 3 points to
// internal movement 99.
TEST_F(BlocoKTest, ReclassificacoesDeTransferenciasEDeItensFaturados) {
    erp.Executar(R"(
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'T', '2024-01-10 08:00:00');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (2, 1, 'T', '2024-01-10 15:00:00');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (3, 1, 'T', '2024-01-12');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (1, 1, 'S', 2, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (2, 1, 'E', 3, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (3, 2, 'S', 1, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (4, 2, 'E', 1, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (5, 3, 'E', 1, 503);
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, TPNOTA_NS, CHAVE_NFE_NS) VALUES (1, 10, '1', 'S', '');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    UN_SA, MOV_FISICA_SA) VALUES (1, 10, '1', 1, '2024-01-15 10:00:00', '1010.01.M', '1010', '01', 'M', 'PC', 'S');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    UN_SA, MOV_FISICA_SA) VALUES (1, 10, '1', 2, '2024-01-15 10:00:00', '1010.01.M', '1010', '01', 'M', 'PC', 'S');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    UN_SA, MOV_FISICA_SA) VALUES (1, 10, '1', 3, '2024-01-15 10:00:00', '1010.01.M', '1010', '01', 'M', 'PC', 'S');
INSERT INTO ITENSNS_DET_IT_FAT (FILIAL_DI, DOCTO_DI, SERIE_DI, ITEM_ITENSNS_DI, PROD_DI, PADRON_DI, TAM_DI, QTDE_DI)
VALUES (1, 10, '1', 1, '1010', '01', 'G', 4);
INSERT INTO ITENSNS_DET_IT_FAT (FILIAL_DI, DOCTO_DI, SERIE_DI, ITEM_ITENSNS_DI, PROD_DI, PADRON_DI, TAM_DI, QTDE_DI)
VALUES (1, 10, '1', 2, '1010', '01', 'M', 5);
INSERT INTO ITENSNS_DET_IT_FAT (FILIAL_DI, DOCTO_DI, SERIE_DI, ITEM_ITENSNS_DI, PROD_DI, PADRON_DI, TAM_DI, QTDE_DI,
    ID_ESTOQUE_MOV_INT_DI) VALUES (1, 10, '1', 3, '1010', '01', 'P', 6, 99);
)");
    // As duas transferências de 10/01 somam numa linha, cada lado com a sua quantidade; a de 12/01 não
    // tem item de saída. O item entregue igual ao faturado e o que já tem movimento interno não entram.
    EXPECT_EQ(GerarK("K220"), (V{"|K220|10012024|501|503|3,000|4,000|", "|K220|15012024|1010.01.G|1010.01.M|4,000|4,000|"}));
    // The movement that has only an entry is reported and left out of K220.
    EXPECT_TRUE(TemErro("K220", "Transferência interna 3 sem item de saída"));
    // The same run is also expected to record this general warning.
    EXPECT_TRUE(TemErro("K220", "Existem registros de Transferência Interna a serem processados no período."));
}

// Each case rewrites note 10 and its single item, which sells 1010.01.M but is detailed as 3 of G,
// and then counts the K220 lines. Traced: a plain 'S' note without a key gives 1, as does an 'S'
// note with a key, status 100 and a protocol number. Types 'C' and 'N', situation 'I', a key with
// status 0 and no protocol, and MOV_FISICA_SA 'N' each give 0.
TEST_F(BlocoKTest, ReclassificacaoSoDeNotasQueMoveramOEstoque) {
    struct Caso {
        // Five SQL values in the order of the column list of the INSERT below, pasted as they are
        // into its VALUES clause.
        const char* nota;  // TPNOTA_NS, SITUACAO_NS, CHAVE_NFE_NS, CODSTATUS_NFE_NS, NUM_PROTOC_NFE_NS
        const char* movFisica;
        size_t k220;
    };
    const Caso kCasos[] = {
        {"'S', '', '', NULL, ''", "S", 1},
        {"'S', '', '31240112345678000199550010000000101000000101', 100, '131240000000001'", "S", 1},
        {"'C', '', '', NULL, ''", "S", 0},
        {"'N', '', '', NULL, ''", "S", 0},
        {"'S', 'I', '', NULL, ''", "S", 0},
        {"'S', '', '31240112345678000199550010000000101000000101', 0, ''", "S", 0},
        {"'S', '', '', NULL, ''", "N", 0},
    };
    // The DELETEs clear the previous case, so each run sees exactly one note with one item and one
    // detail.
    for (const Caso& c : kCasos) {
        erp.Executar(fmt::format(R"(
DELETE FROM ITENSNS_DET_IT_FAT; DELETE FROM ITENSNS; DELETE FROM NOTASAI;
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, TPNOTA_NS, SITUACAO_NS, CHAVE_NFE_NS, CODSTATUS_NFE_NS,
    NUM_PROTOC_NFE_NS) VALUES (1, 10, '1', {});
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    UN_SA, MOV_FISICA_SA) VALUES (1, 10, '1', 1, '2024-01-15 10:00:00', '1010.01.M', '1010', '01', 'M', 'PC', '{}');
INSERT INTO ITENSNS_DET_IT_FAT (FILIAL_DI, DOCTO_DI, SERIE_DI, ITEM_ITENSNS_DI, PROD_DI, PADRON_DI, TAM_DI, QTDE_DI)
VALUES (1, 10, '1', 1, '1010', '01', 'G', 3);
)",
                                 c.nota, c.movFisica));
        // The streamed note values and flag name the failing case.
        EXPECT_EQ(GerarK("K220").size(), c.k220) << c.nota << " " << c.movFisica;
    }
}

// NUMERACAO 'M' with GRADE '**' and multiplier 12: the movement of 2 counts as 2 × 12 = 24 pieces,
// both in the position and in the correction.
TEST_F(BlocoKTest, CorrecaoPorTamanhoComOMultiplicadorDaPosicao) {
    erp.Executar(R"(
INSERT INTO PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, MULTIPLICADOR_MV, PROD_MV,
    PADRON_MV, QTDE_MV, REG_SPED_K280_MV, REG_SPED_K280_MES_ANO_MV) VALUES (1, '2024-01-10', 'E', 'M', '**', 12, '1010',
    '01', 2, 'S', '12/2023');
)");
    params.TIPOS_FISCAIS_INV_SELEC = "04";
    const V linhas = Gerar();
    // 2 caixas de 12: a posição e a correção são as mesmas 24 peças.
    EXPECT_EQ(Registros(linhas, "K200"), V{"|K200|31012024|1010.01.M|24,000|0||"});
    EXPECT_EQ(Registros(linhas, "K280"), V{"|K280|31122023|1010.01.M|24,000||0||"});
}

// 503 gets no K280: the exit marked 01/2024 is only an error, and the 11/2023 exit of 2 and entry
// of 2 net to 0. With no K280 and no position, 503 appears in no block K line, so it gets no 0200.
TEST_F(BlocoKTest, CorrecaoQueNaoSaiNaoDeixaO0200DoItem) {
    // A tinta 503 só aparece em correções: uma do próprio período e duas que se anulam.
    erp.Executar(R"(
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 1, '1', '2024-01-05', 503, '', '', 4, 'S', '01/2024');
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 2, '1', '2024-01-06', 503, '', '', 2, 'S', '11/2023');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, COR_EMP,
    TAMANHO_EMP, QTDE_EMP, REG_SPED_K280_EMP, REG_SPED_K280_MES_ANO_EMP) VALUES (1, 9, 1, '1', 1, '2024-01-07', 503, '', '', 2, 'S', '11/2023');
)");
    const V linhas = Gerar();
    EXPECT_TRUE(Registros(linhas, "K280").empty());
    for (const std::string& item : Registros(linhas, "0200")) EXPECT_FALSE(item.starts_with("|0200|503|")) << item;
    EXPECT_TRUE(TemErro("K280", "Correção de estoque do item \"503\" marcada para 01/2024"));
}

// Neither 599 nor 9999 has a cadastre. Each one goes to the errors under the register it would
// have fed, and only 501, with its own position, reaches K200 and 0200.
TEST_F(BlocoKTest, ItemSemCadastroVaiParaOsErros) {
    // Uma correção da matéria-prima 599 e um produto de terceiro 9999, nenhum dos dois cadastrado.
    erp.Executar(R"(
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 1, '1', '2024-01-05', 599, '', '', 4, 'S', '11/2023');
INSERT INTO NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, ENTRADA_NE) VALUES (1, 101, 66, '1', 'C', '2024-01-08');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, PROD_EMP, PADRON_EMP,
    TAMANHO_EMP, QTDE_EMP, PRECO_EMP, CFOP_EMP) VALUES (1, 101, 66, '1', 1, '2024-01-08', '9999', '', '', 6, 40, '1905');
)");
    // Types 01 and 04 keep both materials and products in play, so what drops 599 and 9999 is the
    // missing cadastre, not the selection.
    params.TIPOS_FISCAIS_INV_SELEC = "01-04";
    const V linhas = Gerar();
    EXPECT_TRUE(Registros(linhas, "K280").empty());
    EXPECT_EQ(Registros(linhas, "K200"), V{"|K200|31012024|501|10,000|0||"});
    EXPECT_TRUE(TemErro("K280", "Matéria-prima 599 sem cadastro"));
    EXPECT_TRUE(TemErro("K200", "Produto 9999 sem cadastro"));
    EXPECT_EQ(CodigosDos0200(linhas), V{"501"});
}

// Movement 1 has an origin of -1, so the whole disassembly is dropped, its entry of 5 of 501
// included. Movement 2 has a valid origin of 2 of 501; its destination of -2 of 503 is dropped
// alone, and the 1 of 1010.01.M stays. Transfer 3 exits -2 and is dropped. Each rejection is
// reported under its own register, with quantities written with three decimals and a comma.
TEST_F(BlocoKTest, DesmontagemEReclassificacaoComQuantidadeInvalidaFicamForaComErro) {
    erp.Executar(R"(
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'D', '2024-01-10');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (2, 1, 'D', '2024-01-11');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (3, 1, 'T', '2024-01-12');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (1, 1, 'S', -1, '1010', '01', 'M');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (2, 1, 'E', 5, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (3, 2, 'S', 2, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (4, 2, 'E', -2, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (5, 2, 'E', 1, '1010', '01', 'M');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (6, 3, 'S', -2, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (7, 3, 'E', 2, 503);
)");
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "K210"), V{"|K210||||501|2,000|"});
    EXPECT_EQ(Registros(linhas, "K215"), V{"|K215|1010.01.M|1,000|"});
    EXPECT_TRUE(Registros(linhas, "K220").empty());
    EXPECT_TRUE(TemErro("K210", "Desmontagem do item 1010.01.M no período com quantidade de origem -1,000"));
    EXPECT_TRUE(TemErro("K215", "Desmontagem do item 501 para 503 com a quantidade -2,000"));
    EXPECT_TRUE(TemErro("K220", "Reclassificação de 12/01/2024 de 501 para 503 com as quantidades -2,000 e 2,000"));
}

// Only 501 and 1010.01.M reach a kept line, so only they get a 0200. The invoice item sells
// 1010.01.P with a detail of -3 of G, so that reclassification is dropped as well.
TEST_F(BlocoKTest, LinhaQueFicaForaNaoDeixaO0200DosItens) {
    // 503, 1010.01.G e 1010.01.P só aparecem em linhas que ficam fora: a desmontagem 1 com a origem
    // negativa, o destino negativo da desmontagem 3, a transferência 2 com a origem negativa e o item
    // faturado 1010.01.P entregue como 1010.01.G com quantidade negativa.
    erp.Executar(R"(
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'D', '2024-01-10');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (2, 1, 'T', '2024-01-11');
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (3, 1, 'D', '2024-01-12');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (1, 1, 'S', -1, '1010', '01', 'G');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (2, 1, 'E', 5, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (3, 2, 'S', -2, 503);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (4, 2, 'E', 2, '1010', '01', 'P');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (5, 3, 'S', 2, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, PROD_IT, PADRON_IT, TAMANHO_IT)
VALUES (6, 3, 'E', 1, '1010', '01', 'M');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (7, 3, 'E', -1, 503);
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, TPNOTA_NS, CHAVE_NFE_NS) VALUES (1, 10, '1', 'S', '');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, PROD_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    UN_SA, MOV_FISICA_SA) VALUES (1, 10, '1', 1, '2024-01-15 10:00:00', '1010.01.P', '1010', '01', 'P', 'PC', 'S');
INSERT INTO ITENSNS_DET_IT_FAT (FILIAL_DI, DOCTO_DI, SERIE_DI, ITEM_ITENSNS_DI, PROD_DI, PADRON_DI, TAM_DI, QTDE_DI)
VALUES (1, 10, '1', 1, '1010', '01', 'G', -3);
)");
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "K210"), V{"|K210||||501|2,000|"});
    EXPECT_EQ(Registros(linhas, "K215"), V{"|K215|1010.01.M|1,000|"});
    EXPECT_TRUE(Registros(linhas, "K220").empty());
    EXPECT_EQ(CodigosDos0200(linhas), (V{"1010.01.M", "501"}));
}

// The dispatch of 8 of 1010.01.M to the galvanizer carries 5901 in CFOP_SA itself, so it counts
// without the parameter row that ProdutosDeTerceirosEEmPoderDeTerceiros needed. The customer's 6
// of the same item come in on entry 66. The price table row gives that item a price of 60 and an
// IR price of 65.
TEST_F(BlocoKTest, ProdutoEmPoderDeTerceirosValeParaOIRComoOProprio) {
    erp.Executar(R"(
INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, TPNOTA_NS, CHAVE_NFE_NS)
VALUES (1, 901, '1', 'T', 401, 'S', '');
INSERT INTO ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA,
    QTDE_REAL_SA, PRECO_SA, CFOP_SA) VALUES (1, 901, '1', 1, '2024-01-10', '1010', '01', 'M', 8, 50, '5901');
INSERT INTO NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, ENTRADA_NE) VALUES (1, 101, 66, '1', 'C', '2024-01-08');
INSERT INTO ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, PROD_EMP, PADRON_EMP,
    TAMANHO_EMP, QTDE_EMP, PRECO_EMP, CFOP_EMP) VALUES (1, 101, 66, '1', 1, '2024-01-08', '1010', '01', 'M', 6, 40, '1905');
INSERT INTO TABELA_PRECOS (ID_TP, COD_TP) VALUES (1, 'INV012024');
INSERT INTO TABELA_PRECOS_PRODS (ID_TABELA_PRECOS_TP, PROD_TP, PADRON_TP, TAMANHO_TP, PRECO_TP, PRECO_IR_TP)
VALUES (1, '1010', '01', 'M', 60, 65);
)");
    // Block H only, with the inventory at the period's month and only type 04.
    // EST_PODER_TERC_CALC_IR_ALIQ_MP is not set here, unlike in
    // PosicoesComTerceirosValoradasNoInventario.
    params.GERAR_BLOCO_K = "N";
    params.GERAR_REG_H = "S";
    params.MES_ANO_INVENTARIO = "01/2024";
    params.DATA_INVENTARIO = DataHora::Data(2024, 1, 31);
    params.GERAR_VL_ITEM_IR_REG_H010 = true;
    params.TIPOS_FISCAIS_INV_SELEC = "04";
    // A remessa fica com o valor dela (8 × 50) e vale para o IR o preço de IR da tabela (8 × 65); o
    // produto do cliente não é da filial e fica com 0,00.
    EXPECT_EQ(Registros(teste::GeracaoTeste::Gerar({{"bloco H", blocks::GerarBlocoH}}), "H010"),
              (V{"|H010|1010.01.M|PC|8,000|50,000000|400,00|1|T000401|||520,00|",
                 "|H010|1010.01.M|PC|6,000|40,000000|240,00|2|C000101|||0,00|"}));
}

// Deleting both trace files first means the files read afterwards were written by this Gerar and
// not by an earlier test. Types 01 and 04 make the generation query both the material stock and
// the product stock.
TEST_F(BlocoKTest, ConsultasDoEstoqueNoRastreioDoSql) {
    const std::filesystem::path pasta = util::PastaTracoSql();
    for (const char* nome : {"sqlEstMP.sql", "sqlEstProd.sql"}) std::filesystem::remove(pasta / nome);
    params.TIPOS_FISCAIS_INV_SELEC = "01-04";
    Gerar();
    EXPECT_NE(teste::LerConteudo(pasta / "sqlEstMP.sql").find("from ESTOQUEMP EP"), std::string::npos);
    EXPECT_NE(teste::LerConteudo(pasta / "sqlEstProd.sql").find("from prod_estoque_mov p"), std::string::npos);
}

// The failing stage runs after block K and throws, so the generation ends with the exception and
// leaves no month mark; a mark exists only for a generation that completed. Two full runs of the
// same month then leave exactly one row.
TEST_F(BlocoKTest, MarcaDoMesSoComAGeracaoConcluida) {
    EXPECT_THROW(teste::GeracaoTeste::Gerar({{"bloco K", blocks::GerarBlocoK},
                                             {"falha", [](core::Geracao&) { throw std::runtime_error("falhou"); }}}),
                 std::runtime_error);
    // 0 rather than -1: the query opened and found no mark.
    EXPECT_EQ(MarcasK200(), 0);
    Gerar();
    Gerar();  // a segunda geração do mesmo mês atualiza a marca
    EXPECT_EQ(MarcasK200(), 1);
}

// O bloco K de um arquivo de outro sistema (janeiro de 2024, filial 1) unificado na geração. A
// galvanização (T000401) e a bobina (501) são as do ERP; o 503 dele é outro item (o 503 do ERP é a
// tinta), e o 9001 e o 9002 só ele tem.
class BlocoKUnificadoTest : public BlocoKTest {
protected:
    // Every test in this fixture starts with the third-party positions of kTerceiros. CNPJ_FIL
    // carries, with punctuation, the same digits as the 0000 line of the file.
    BlocoKUnificadoTest() {
        erp.Executar(kTerceiros);
        params.CNPJ_FIL = "17.432.896/0001-80";
    }

    // Block 0 of the file to unify. Its 501 matches the ERP material, its 503 has another
    // description and unit, and 9001 and 9002 exist only here. 0990 counts 10 lines: the 0000
    // written by Arquivo plus these nine.
    static V Cadastros() {
        return {"|0001|0|",
                "|0150|T000401|GALVANIZACAO|1058|31762548000100||0674281930077|3106705||RUA DO ZINCO||||",
                "|0190|KG|QUILOGRAMA|",
                "|0190|PC|PECA|",
                "|0200|501|BOBINA|||KG|01|72083990||||||",
                "|0200|503|CHAPA GALVANIZADA|||PC|01|72104910||||||",
                "|0200|9001|PARAFUSO|||PC|01|73181500||||||",
                "|0200|9002|TRELICA DO OUTRO SISTEMA|||PC|04|73089010||||||",
                "|0990|10|"};
    }

    // Grava o arquivo com o bloco 0 acima, o bloco K dado e o 9999; devolve o caminho.
    std::string Arquivo(const V& blocoK) {
        // The file is opened in binary mode so the "\r\n" endings are written byte for byte, and
        // trunc replaces any file an earlier call left.
        const std::string caminho = (pasta.caminho() / "OUTRO.TXT").string();
        std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
        V linhas = {"|0000|018|0|01012024|31012024|INDUSTRIA TESTE LTDA|17432896000180||MG|1862491370083|3118601|||A|0|"};
        // The lines go in this order: 0000, then block 0, then the block K given.
        for (const V& parte : {Cadastros(), blocoK}) linhas.insert(linhas.end(), parte.begin(), parte.end());
        for (const std::string& l : linhas) f << l << "\r\n";
        // The 9999 total counts every line written plus itself.
        f << "|9999|" << linhas.size() + 1 << "|\r\n";
        return caminho;
    }

    // Points the generation at the file through arquivoUnificar and runs the first stage of
    // blocks::EtapasGeracao() ahead of block K and the 0200 stage, in that order.
    V GerarUnificado(const V& blocoK) {
        arquivoUnificar = Arquivo(blocoK);
        return teste::GeracaoTeste::Gerar({blocks::EtapasGeracao().front(), {"bloco K", blocks::GerarBlocoK},
                                           {"0200", blocks::GravarCdsReg0200_E_Filhos}});
    }
};

// Com o bloco K da geração: o K100 do arquivo é o dela; o estoque do mesmo item, tipo e participante
// soma ao dela (o arquivo escritura os documentos que movimentaram a sua parte); o resto do arquivo
// sai na ordem do leiaute, cada filho com o seu pai.
TEST_F(BlocoKUnificadoTest, BlocoKDoArquivoSomadoAoDaGeracaoSemRepetirChave) {
    // Its K200 lines of 501 share the item, indicator and participant with lines of the
    // generation; its 503 shares only the code; 9001 and 9002 exist only in the file. K990 13
    // counts the file's own K lines.
    const V k = {"|K001|0|",
                 "|K010|1|",
                 "|K100|01012024|31012024|",
                 "|K200|31012024|501|2,500|0||",          // soma aos 10,000 da geração
                 "|K200|31012024|501|1,000|1|T000401|",   // soma aos 40,000 na galvanização
                 "|K200|31012024|503|4,000|0||",          // a chapa: outro item, sai com outro código
                 "|K200|31012024|9001|7,000|0||",
                 "|K220|15012024|9001|501|1,000000|1,000000|",
                 "|K230|02012024|20012024|OP77|9002|5,000000|",
                 "|K235|03012024|501|2,000000||",
                 "|K235|04012024|9001|8,000000||",
                 "|K280|31122023|9001|1,000||0||",
                 "|K990|13|"};
    const V linhas = GerarUnificado(k);
    // Traced: 10 + 2,5 = 12,5 for the own 501 and 40 + 1 = 41 with the galvanizer. The ERP's 503
    // held for the customer is kept, and the file's 503 is written as 503U. Lines the generation
    // lacks keep the file's text in layout order, so K220 follows K200 and each K235 stays after
    // its K230. K990 is recounted as 14 for the merged block.
    EXPECT_EQ(Bloco(linhas), (V{"|K001|0|",
                                "|K010|1|",
                                "|K100|01012024|31012024|",
                                "|K200|31012024|501|12,500|0||",
                                "|K200|31012024|501|41,000|1|T000401|",
                                "|K200|31012024|503|30,000|2|C000101|",
                                "|K200|31012024|503U|4,000|0||",
                                "|K200|31012024|9001|7,000|0||",
                                "|K220|15012024|9001|501|1,000000|1,000000|",
                                "|K230|02012024|20012024|OP77|9002|5,000000|",
                                "|K235|03012024|501|2,000000||",
                                "|K235|04012024|9001|8,000000||",
                                "|K280|31122023|9001|1,000||0||",
                                "|K990|14|"}));
    // The renamed item carries the file's description into a 0200 of its own.
    EXPECT_TRUE(std::ranges::any_of(linhas, [](const std::string& l) { return l.starts_with("|0200|503U|CHAPA GALVANIZADA|"); }));
    // Cada linha do arquivo numa conta: as do bloco 0, K001, K010, K100 e K990 refeitos ou somados.
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    // Every line of the file is counted: 9 of block 0, 13 of block K, plus the 0000 and the 9999,
    // 24 in all.
    EXPECT_EQ(r.Total(), static_cast<int64_t>(Cadastros().size() + k.size() + 2));
    // 4 + 7 = 11 summed: four 0200, the K100, four K200, the K220 and the K280.
    EXPECT_EQ(r.somadas, 4 + 7) << "os 0200, o K100, os K200, o K220 e o K280";
    // 3 + 3 = 6 copied: the 0150, two 0190, the K230 and two K235. The remaining 7 (0000, 0001,
    // 0990, 9999, K001, K010 and K990) make up the rest of the 24.
    EXPECT_EQ(r.copiadas, 3 + 3) << "0150, 0190, K230 e K235";
}

// Correções (K280) e reclassificações (K220) com a chave de uma linha da geração somam a ela.
TEST_F(BlocoKUnificadoTest, CorrecaoEReclassificacaoDaMesmaChaveSomadas) {
    // On the ERP side there is an exit of 3 of 501 marked 12/2023, and a transfer of 1 from 501 to
    // the newly registered 9001 on the same day as the file's K220.
    erp.Executar(R"(
INSERT INTO SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, TAMANHO_SMP, QTDE_SMP,
    REG_SPED_K280_SMP, REG_SPED_K280_MES_ANO_SMP) VALUES (1, 50, '1', '2024-01-10', 501, '', '', 3, 'S', '12/2023');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, CUSTO_MP) VALUES (9001, 'PARAFUSO', 'PC', '01', '73181500', 1);
INSERT INTO ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) VALUES (1, 1, 'T', '2024-01-10');
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (1, 1, 'S', 1, 501);
INSERT INTO ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT) VALUES (2, 1, 'E', 1, 9001);
)");
    // The file adds 2 on each side of the reclassification and a positive correction of 1.
    const V linhas = GerarUnificado({"|K001|0|", "|K010|1|", "|K100|01012024|31012024|",
                                     "|K220|10012024|501|9001|2,000000|2,000000|",
                                     "|K280|31122023|501|1,000||0||", "|K990|5|"});
    const V k220 = Registros(linhas, "K220");
    // 1 + 2 = 3 on both sides of the K220 of that day.
    EXPECT_EQ(k220, V{"|K220|10012024|501|9001|3,000|3,000|"}) << "o 9001 do arquivo é o parafuso do ERP";
    // -3 + 1 = -2, written as a negative correction of 2.
    EXPECT_EQ(Registros(linhas, "K280"), V{"|K280|31122023|501||2,000|0||"}) << "3 para menos na geração, 1 para mais no arquivo";
}

// Sem o bloco K da geração, o do arquivo sai como veio, com os seus períodos.
TEST_F(BlocoKUnificadoTest, SemOBlocoKDaGeracaoODoArquivoSaiComoVeio) {
    // Without the generation's block K nothing is summed or recounted. Both K100 periods, their
    // children and the K990 of 10 come out exactly as in the file.
    params.GERAR_BLOCO_K = "N";
    const V k = {"|K001|0|",
                 "|K010|1|",
                 "|K100|01012024|15012024|",
                 "|K200|15012024|9001|3,000|0||",
                 "|K230|02012024|10012024|OP77|9002|5,000000|",
                 "|K235|03012024|9001|8,000000||",
                 "|K100|16012024|31012024|",
                 "|K200|31012024|9001|7,000|0||",
                 "|K200|31012024|503|4,000|0||",
                 "|K990|10|"};
    const V linhas = GerarUnificado(k);
    EXPECT_EQ(Bloco(linhas), k);
}

// O bloco K do arquivo que não cabe no da geração, ou que contradiz os seus períodos, é recusado
// antes de qualquer linha ir para SPED_EFD.
TEST_F(BlocoKUnificadoTest, BlocoKQueNaoCabeERecusadoComALinha) {
    struct Caso {
        const char* gerar;
        V k;
        std::string mensagem;  // em UTF-8
    };
    const Caso kCasos[] = {
        {"S", {"|K001|0|", "|K010|1|", "|K100|01012024|15012024|", "|K990|4|"},
         "linha 13: o K100 do arquivo vai de 01012024 a 15012024 e o bloco K da geração tem um K100 do período "
         "inteiro: os períodos se sobreporiam. Para manter o bloco K do arquivo como veio, gere com o bloco K "
         "desligado"},
        {"E", {"|K001|0|", "|K010|1|", "|K100|01012024|31012024|", "|K990|4|"},
         "linha 12: o bloco K do arquivo é de leiaute 1 (IND_TP_LEIAUTE do K010) e o da geração, ao qual ele é "
         "somado, de leiaute 2."},
        {"N", {"|K001|0|", "|K010|1|", "|K100|01012024|20012024|", "|K100|15012024|31012024|", "|K990|5|"},
         "linha 14: o período do K100 (de 15012024 a 31012024) se sobrepõe ao de outro K100 do arquivo, de "
         "01/01/2024 a 20/01/2024."},
        {"N", {"|K001|0|", "|K010|1|", "|K100|01012024|01022024|", "|K990|4|"},
         "linha 13: o período do K100 (de 01012024 a 01022024) não está dentro do período do arquivo."},
        {"S", {"|K001|0|", "|K010|1|", "|K200|31012024|9001|7,000|0||", "|K990|4|"},
         "linha 13: o K200 vem antes de qualquer K100"},
        {"S", {"|K001|0|", "|K010|1|", "|K100|01012024|31012024|", "|K200|30012024|9001|7,000|0||", "|K990|5|"},
         "linha 14: a data do estoque do K200 (30012024) não é a data final do seu K100 (31/01/2024)."},
    };
    for (const Caso& c : kCasos) {
        params.GERAR_BLOCO_K = c.gerar;
        // A generation that ends normally counts as a failure for these cases.
        try {
            GerarUnificado(c.k);
            ADD_FAILURE() << c.mensagem << ": a geração seguiu";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(util::W(c.mensagem)), std::string::npos) << util::Cp1252ParaUtf8(e.what());
        }
        // No line in SPED_EFD after each rejected case shows that the check runs before anything
        // is written.
        EXPECT_EQ(sped.LinhasGravadas(), 0) << c.mensagem;
    }
}

// Uma ordem de produção gerada com a chave de uma do arquivo (a ordem e o item) encerra a geração.
TEST_F(BlocoKUnificadoTest, OrdemDoErpComAChaveDeUmaDoArquivoERecusada) {
    arquivoUnificar = Arquivo({"|K001|0|", "|K010|1|", "|K100|01012024|31012024|",
                               "|K230|02012024|20012024|OP77|9002|5,000000|", "|K990|5|"});
    // A stage of its own writes, through the Geracao it receives, a K230 with the same order OP77
    // and item 9002 as the file's. Its end date and quantity differ from the file's, and it is
    // still rejected.
    const core::EtapaGeracao ordem{"ordem do ERP", [](core::Geracao& g) {
        core::TRegistroEFD r;
        r.SetCampo("REG", "K230");
        r.SetCampo("DT_INI_OP", "02012024");
        r.SetCampo("DT_FIN_OP", "");
        r.SetCampo("COD_DOC_OP", "OP77");
        r.SetCampo("COD_ITEM", "9002");
        r.SetCampo("QTD_ENC", "1,000000");
        g.GravarRegistro(r);
    }};
    try {
        // Only the first standard stage and this one run, so the clash comes from this generated
        // K230 alone, with no block K from the ERP.
        teste::GeracaoTeste::Gerar({blocks::EtapasGeracao().front(), ordem});
        ADD_FAILURE() << "a ordem sairia duas vezes";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(util::W("O K230 do ERP do item 9002 (ordem OP77) tem a chave do K230 da "
                                                     "linha 14 do arquivo a unificar")),
                  std::string::npos)
            << util::Cp1252ParaUtf8(e.what());
    }
}

}  // namespace
