// Filhos do 0200: códigos e descrições anteriores (0205) e fatores de conversão (0220), a partir
// dos históricos dos itens, das unidades das notas do período e de CONVERSAO_UN.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "blocks/bloco0/Conversoes0220.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/UnidadesComerciais.h"
#include "core/Formatacao.h"
#include "tests/blocks/NotasEntradaTeste.h"
#include "util/Texto1252.h"

namespace {

using teste::ItemEntradaTeste;
using teste::ItemTeste;
using teste::NotaEntradaTeste;
using teste::NotaTeste;
using util::DataHora;
using V = std::vector<std::string>;

// The fixture registers unit descriptions, two raw materials stocked in UN, and conversion rows.
// MPRIMA_CV 0 acts as the general row: 8001 takes the general PCT factor 50, while 8002 takes its
// own 100. SC has factor 0, and CX→PC is only for 1010.
class HistoricoConversoesTest : public ::testing::Test, public teste::NotasEntradaTeste {
protected:
    HistoricoConversoesTest() {
        erp.Executar(R"(
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'UN', 'UNIDADE');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'CX', 'CAIXA');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'PCT', 'PACOTE');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'RL', 'ROLO');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'SC', 'SACO');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, GENERO_MP, CODCONTABIL_MP, ICM_MP)
VALUES (8001, 'ARRUELA', 'UN', '02', '73182200', '73', '11301', 18);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, GENERO_MP, CODCONTABIL_MP, ICM_MP)
VALUES (8002, 'REBITE', 'UN', '02', '73182300', '73', '11301', 18);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('CX', 'UN', 0, 12);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('PCT', 'UN', 0, 50);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('PCT', 'UN', 8002, 100);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('SC', 'KG', 0, 0);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('CX', 'PC', 1010, 10);
)");
    }

    // Uma nota de entrada por linha, todas no período de teste.
    void Comprar(int docto, ItemEntradaTeste item, const std::string& entrada = "2024-03-06") {
        // Emission and entry share one date, and item.docto is overwritten, so callers never set
        // it.
        CriarNotaEntrada({.docto = docto, .emissao = entrada, .entrada = entrada});
        item.docto = docto;
        CriarItemEntrada(item);
    }

    // O que a geração faz antes dos blocos, para chamar o bloco 0 direto.
    void Iniciar() {
        // Preparation must come before units are loaded. Both must run before ResolverCodigoItem
        // or Alteracoes, which read g.estado.
        core::PrepararGeracao(g);
        blocks::CarregarUnidadesComerciais(g);
    }

    // Os 0205 do item, como "DESCR|DT_INI|DT_FIM|COD".
    V Alteracoes(const std::string& codigo) {
        // Looks up the 0200 by code, then its 0205 list by the item's ID. A missing item or
        // missing list gives an empty result. Dates go through FormatarDataEFD, e.g. 01012020.
        V r;
        const auto& itens = g.estado.bloco0.cdsReg0200;
        const auto item = itens.find(codigo);
        if (item == itens.end()) return r;
        const auto filhos = g.estado.bloco0.cdsReg0205.find(item->second.ID);
        if (filhos == g.estado.bloco0.cdsReg0205.end()) return r;
        for (const blocks::TItem0205& a : filhos->second)
            r.push_back(a.DESCR_ANT_ITEM + "|" + core::FormatarDataEFD(a.DT_INI) + "|" + core::FormatarDataEFD(a.DT_FIM) +
                        "|" + a.COD_ANT_ITEM);
        return r;
    }

    // Mensagens da lista de erros em UTF-8.
    V Mensagens() const {
        V m;
        // Messages are converted from CP1252 so they can be compared with the UTF-8 literals in
        // the tests.
        for (const core::TErro& e : erros.Erros()) m.push_back(e.REG + " " + util::Cp1252ParaUtf8(e.MENS));
        return m;
    }

    // A linha seguinte à primeira que começa com 'prefixo'.
    static V Seguintes(const V& linhas, const std::string& prefixo, size_t quantas) {
        // Returns the quantas lines right after the first match, or an empty vector if no line
        // starts with the prefix.
        for (size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].starts_with(prefixo)) return V(linhas.begin() + i + 1, linhas.begin() + i + 1 + quantas);
        return {};
    }
};

// ---- 0220 ----

TEST_F(HistoricoConversoesTest, CompraEmCaixasGanhaUm0190EUm0220LogoDepoisDoItem) {
    struct Caso {
        int ano, mes;
        const char* entrada;
        const char* linha0220;
    };
    // Antes de 2022 o 0220 não tem COD_BARRA.
    const Caso kCasos[] = {{2024, 3, "2024-03-06", "|0220|CX|12,000000||"},
                           {2021, 12, "2021-12-06", "|0220|CX|12,000000|"}};
    for (const Caso& c : kCasos) {
        // Notes are cleared so each case starts only with its own purchases.
        erp.Executar("DELETE FROM ENTRADAMP; DELETE FROM NOTAENT;");
        params.DATA_INI = DataHora::Data(c.ano, c.mes, 1);
        // DiasNoMes gives the last day, so the period covers the whole month.
        params.DATA_FIM = DataHora::Data(c.ano, c.mes, util::DiasNoMes(c.ano, c.mes));
        const ItemEntradaTeste caixas{.mprima = 8001, .un = "CX", .qtde = 10, .preco = 50, .prreal = 500};
        Comprar(500, caixas, c.entrada);
        Comprar(501, caixas, c.entrada);  // a segunda nota na mesma unidade não acrescenta nada
        Comprar(502, {}, c.entrada);      // a bobina na própria unidade (KG): sem 0220
        const V linhas = Gerar();
        // Two notes use CX, but only one 0220 appears, carrying the general CX factor 12.
        EXPECT_EQ(Registros(linhas, "0220"), V{c.linha0220}) << c.ano;
        EXPECT_EQ(Seguintes(linhas, "|0200|8001|", 1), V{c.linha0220}) << c.ano;
        const V unidades = Registros(linhas, "0190");
        EXPECT_EQ(std::set<std::string>(unidades.begin(), unidades.end()),
                  (std::set<std::string>{"|0190|CX|CAIXA|", "|0190|KG|QUILOGRAMA|", "|0190|UN|UNIDADE|"}))
            << c.ano;
        // The streamed message is evaluated only when the check fails, and then the list has at
        // least one entry.
        EXPECT_TRUE(erros.Erros().empty()) << Mensagens()[0];
    }
}

TEST_F(HistoricoConversoesTest, FatorDoMaterialAntesDoGeralESemFatorSoOErro) {
    // Unidade sem fator: o C170 fica sem o seu 0220, que o leiaute cobra; o erro diz o que cadastrar.
    problemasEsperados.push_back("unidade_sem_0220");
    Comprar(500, {.mprima = 8001, .un = "PCT"});
    Comprar(501, {.mprima = 8002, .un = "PCT"});
    Comprar(502, {.un = "RL"});  // nenhuma linha em CONVERSAO_UN
    Comprar(503, {.un = "SC"});  // linha com fator zero
    const V linhas = Gerar();
    // Material 8002's own PCT row wins over the general one, while 8001 falls back to the general
    // 50.
    EXPECT_EQ(Seguintes(linhas, "|0200|8001|", 1), V{"|0220|PCT|50,000000||"});
    EXPECT_EQ(Seguintes(linhas, "|0200|8002|", 1), V{"|0220|PCT|100,000000||"});
    // The message names KG and item 501: the default item of an empty ItemEntradaTeste, as the
    // bobina comment above says. RL has no row and SC has factor 0; both give an error and no
    // 0220.
    EXPECT_EQ(Registros(linhas, "0220").size(), 2u) << "nenhum 0220 com fator zero";
    EXPECT_EQ(Mensagens(),
              (V{"0220 Fator de conversão inválido para conversão entre \"RL\" e \"KG\" - Matéria prima \"501\" - "
                 "Item \"501\".",
                 "0220 Fator de conversão inválido para conversão entre \"SC\" e \"KG\" - Matéria prima \"501\" - "
                 "Item \"501\"."}));
}

TEST_F(HistoricoConversoesTest, UnidadeDaLinhaDaNotaDeSaidaGanhaO0190EO0220) {
    // C170 lines of outgoing notes are switched on so the lines' units reach block 0.
    params.GERAR_C170_SAI = "S";
    problemasEsperados.push_back("c170_nfe_propria");
    problemasEsperados.push_back("unidade_sem_0220");  // o rolo, sem fator
    CriarNotaSaida({.valor = 1600, .vrmerc = 1600, .bicms = 1600, .vricms = 288});
    CriarItem({});  // na própria unidade (PC)
    CriarItem({.item = 2, .un = "CX", .qtde = 1, .preco = 500, .prreal = 500, .bicm = 500, .vricm = 90});
    CriarItem({.item = 3, .un = "RL", .qtde = 1, .preco = 100, .prreal = 100, .bicm = 100, .vricm = 18});
    const V linhas = Gerar();
    // O fator do produto vem de CONVERSAO_UN pelo número do produto.
    EXPECT_EQ(Seguintes(linhas, "|0200|1010|", 1), V{"|0220|CX|10,000000||"});
    EXPECT_EQ(Registros(linhas, "0220").size(), 1u);
    // Toda unidade citada num C170 tem o seu 0190, com fator ou sem.
    const V unidades = Registros(linhas, "0190");
    EXPECT_EQ(std::set<std::string>(unidades.begin(), unidades.end()),
              (std::set<std::string>{"|0190|CX|CAIXA|", "|0190|PC|PECA|", "|0190|RL|ROLO|"}));
    EXPECT_EQ(Mensagens(), V{"0220 Fator de conversão inválido para conversão entre \"RL\" e \"PC\" - Produto Acabado "
                             "\"1010\" - Item \"1010\"."});
}

// Builds state by hand. AVULSO has ID 1 and a CX factor of 6 but no document. contadorItens is set
// to 1, so the item resolved for 8001 gets ID 2, whose CX factor is then preset to 24.
TEST_F(HistoricoConversoesTest, ConversoesJaNaTabelaFicamItemSemCitacaoNaoQuebraETransporteNaoConverte) {
    Iniciar();
    // Como o arquivo unificado deixa: um item e o seu 0220 sem documento do período.
    auto& t = g.estado.bloco0;
    blocks::TItem0200& avulso = t.cdsReg0200["AVULSO"];
    avulso.ID = 1, avulso.COD_ITEM = "AVULSO", avulso.UNID_INV = "UN";
    t.contadorItens = 1;
    t.cdsReg0220[{1, "CX"}] = 6;
    blocks::ResolverCodigoItem(g, {.mprima = 8001, .unidade = "CX"});
    t.cdsReg0220[{2, "CX"}] = 24;
    // O pseudo-item do transporte tomado não tem conversão, qualquer que seja a unidade da linha.
    blocks::ResolverCodigoItem(g, {.codigo = "Transporte_Tomado", .unidade = "UN"});
    blocks::Gerar0220Itens(g);
    using Mapa = std::map<std::pair<int, std::string>, double>;
    // Gerar0220Itens keeps both preset factors instead of the table's 12. It adds nothing for the
    // transport pseudo-item and logs no error for the uncited item.
    EXPECT_EQ(t.cdsReg0220, (Mapa{{{1, "CX"}, 6}, {{2, "CX"}, 24}}));
    EXPECT_TRUE(erros.Erros().empty()) << Mensagens()[0];
}

// ---- 0205 ----

TEST_F(HistoricoConversoesTest, AlteracaoValidaSoSemMovimentoDoItemDesdeOFimDelaAteAVesperaDoPeriodo) {
    struct Caso {
        const char* fim;          // DATA_FINAL_MA
        const char* documento;    // "S aaaa-mm-dd hh:mm:ss" (saída), "E aaaa-mm-dd" (entrada) ou vazio
        const char* tpnota;       // da nota de saída
        const char* produtoNota;  // produto da linha do documento
        bool informada;
    };
    // The period starts 2024-03-01, as the cases treat 2024-02-29 as its eve.
    const Caso kCasos[] = {
        {"2024-03-05 23:59:59", "S 2024-03-10 08:00:00", "S", "1010", true},   // terminou no período
        {"2023-03-15 23:59:59", "", "S", "1010", true},                     // um ano antes, sem movimento
        {"2023-03-15 23:59:59", "S 2023-06-10 08:00:00", "S", "1010", false},  // o mesmo mês não basta
        {"2024-01-20 23:59:59", "S 2024-02-10 08:00:00", "C", "1010", true},   // nota cancelada não conta
        {"2024-01-20 23:59:59", "S 2024-02-10 08:00:00", "S", "1020", true},   // outro produto
        {"2024-01-20 23:59:59", "S 2024-01-19 08:00:00", "S", "1010", true},   // antes do fim da alteração
        {"2024-01-20 23:59:59", "S 2024-01-20 08:00:00", "S", "1010", false},  // no próprio dia do fim
        {"2024-01-20 23:59:59", "S 2024-02-29 20:00:00", "S", "1010", false},  // na véspera do período
        {"2024-01-20 23:59:59", "E 2024-02-10", "S", "1010", false},        // compra do item
        {"2024-01-20 23:59:59", "E 2024-02-10", "S", "1020", true},
    };
    // Validation must be on for the document checks below to hide an alteration.
    params.VALIDAR_REG_0205 = true;
    for (const Caso& c : kCasos) {
        // All alteration and document tables are emptied, so each case sees only its own rows.
        erp.Executar("DELETE FROM MPRIMA_PRODUTO_ALTERACOES; DELETE FROM ITENSNS; DELETE FROM NOTASAI; "
                     "DELETE FROM ENTRADAMP; DELETE FROM NOTAENT;");
        erp.Executar(fmt::format(
            "INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, "
            "DESC_ANTERIOR_MA, COD_ANT_ITEM_MA, DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('1010', 0, '*', NULL, "
            "'TRELICA ANTIGA', 'TR-1', '2020-01-01', '{}')",
            c.fim));
        const std::string doc = c.documento;
        if (doc.starts_with("S")) {
            // substr(2) drops the "S " or "E " prefix, leaving the date for the note.
            CriarNotaSaida({.tpnota = c.tpnota, .emissao = doc.substr(2)});
            CriarItem({.prod = c.produtoNota});
        } else if (doc.starts_with("E")) {
            CriarNotaEntrada({.entrada = doc.substr(2)});
            CriarItemEntrada({.prod = c.produtoNota});
        }
        Iniciar();
        blocks::ResolverCodigoItem(g, {.codigo = "1010", .produto = "1010"});
        // The expected end date is c.fim rearranged as DDMMYYYY. For example, "2024-03-05
        // 23:59:59" becomes "05" + "03" + "2024".
        const V esperado = c.informada ? V{"TRELICA ANTIGA|01012020|" + std::string(c.fim).substr(8, 2) +
                                           std::string(c.fim).substr(5, 2) + std::string(c.fim).substr(0, 4) + "|TR-1"}
                                       : V{};
        EXPECT_EQ(Alteracoes("1010"), esperado) << c.fim << " " << c.documento << " " << c.produtoNota;
    }
    // Sem a validação, toda alteração terminada até o fim do período sai.
    params.VALIDAR_REG_0205 = false;
    Iniciar();
    blocks::ResolverCodigoItem(g, {.codigo = "1010", .produto = "1010"});
    EXPECT_EQ(Alteracoes("1010"), V{"TRELICA ANTIGA|01012020|20012024|TR-1"});
}

TEST_F(HistoricoConversoesTest, CorDaMateriaPrimaEntraComoParametro) {
    // A alteração vale para a cor A'Z; a compra da mesma cor depois dela a invalida, a de outra cor não.
    erp.Executar(R"(
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('0', 501, 'A''Z', '*', 'BOBINA LAMINADA', '2020-01-01', '2024-01-20');
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('0', 501, 'PR', '*', 'BOBINA PRETA', '2020-01-01', '2024-01-20');
)");
    params.VALIDAR_REG_0205 = true;
    struct Caso {
        const char* corCompra;
        V esperado;
    };
    // "AZ" is a different color, so the purchase leaves the alteration in place. "A''Z" is stored
    // as A'Z, the same color, so the purchase after the end date removes it.
    const Caso kCasos[] = {{"AZ", V{"BOBINA LAMINADA|01012020|20012024|"}}, {"A''Z", V{}}};  // texto do INSERT
    for (const Caso& c : kCasos) {
        erp.Executar("DELETE FROM ENTRADAMP; DELETE FROM NOTAENT;");
        CriarNotaEntrada({.entrada = "2024-02-10"});
        CriarItemEntrada({.cor = c.corCompra});
        Iniciar();
        const std::string codigo = blocks::ResolverCodigoItem(g, {.cor = "A'Z", .mprima = 501}).codigo;
        EXPECT_EQ(Alteracoes(codigo), c.esperado) << c.corCompra;
    }
}

// Item-stock id 50 has code and description histories plus a STATUS_PI one. Only the first two are
// expected. The later DESCRICAO_PI row ending 2024-04-10 is not among the expected lines.
TEST_F(HistoricoConversoesTest, HistoricosDoItemDeEstoqueEDasDescricoesPelosParametros) {
    erp.Executar(R"(
INSERT INTO PROD_ITEM_ESTOQUE (ID_PI, PROD_PI, CODIGO_PI, DESCRICAO_PI) VALUES (50, '1010', '1010.P', 'TRELICA P');
INSERT INTO PROD_ITEM_ESTOQUE_ALT (ID_PROD_ITEM_ESTOQUE_PA, CAMPO_ALT_PA, VALOR_ANTERIOR_PA,
    DT_INICIO_VR_ANT_PA, DT_FIM_VR_ANT_PA) VALUES (50, 'CODIGO_PI', 'TR-P', '2023-01-01', '2024-02-10');
INSERT INTO PROD_ITEM_ESTOQUE_ALT (ID_PROD_ITEM_ESTOQUE_PA, CAMPO_ALT_PA, VALOR_ANTERIOR_PA,
    DT_INICIO_VR_ANT_PA, DT_FIM_VR_ANT_PA) VALUES (50, 'DESCRICAO_PI', 'TRELICA PEQUENA', '2023-01-01', '2024-01-31');
INSERT INTO PROD_ITEM_ESTOQUE_ALT (ID_PROD_ITEM_ESTOQUE_PA, CAMPO_ALT_PA, VALOR_ANTERIOR_PA,
    DT_INICIO_VR_ANT_PA, DT_FIM_VR_ANT_PA) VALUES (50, 'STATUS_PI', 'I', '2023-01-01', '2024-01-15');
INSERT INTO PROD_ITEM_ESTOQUE_ALT (ID_PROD_ITEM_ESTOQUE_PA, CAMPO_ALT_PA, VALOR_ANTERIOR_PA,
    DT_INICIO_VR_ANT_PA, DT_FIM_VR_ANT_PA) VALUES (50, 'DESCRICAO_PI', 'TRELICA NOVA', '2024-02-11', '2024-04-10');
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('1010', 0, '', 'P', 'TRELICA SOLDADA', '2022-01-01', '2024-02-15');
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('1010', 0, '05', '*', 'TRELICA AZUL', '2022-01-01', '2024-02-15');
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('1010', 0, '*', 'G', 'TRELICA GRANDE', '2022-01-01', '2024-02-15');
)");
    // A code change gives a 0205 with an empty description and the old code. A description change
    // gives the reverse.
    const std::string estoque[] = {"TRELICA PEQUENA|01012023|31012024|", "|01012023|10022024|TR-P"};
    // Of the product alterations, only the one with size P and empty color is expected. The ones
    // for color 05 and size G are not, since the item is resolved with size P and no color.
    const std::string descricao = "TRELICA SOLDADA|01012022|15022024|";
    struct Caso {
        bool prodItemEstoque, descItemEstoque;
        const char* codigo;
        V esperado;
    };
    // With neither parameter, the item code is 1010 with the product history. PROD_ITEM_ESTOQUE
    // gives code 1010.P with only the stock histories. GERAR_DESC_PROD_ITEM_EST keeps 1010 but
    // adds the stock histories before the product one.
    const Caso kCasos[] = {
        {false, false, "1010", V{descricao}},
        {true, false, "1010.P", V{estoque[0], estoque[1]}},
        {false, true, "1010", V{estoque[0], estoque[1], descricao}},
    };
    for (const Caso& c : kCasos) {
        params.PROD_ITEM_ESTOQUE = c.prodItemEstoque;
        params.GERAR_DESC_PROD_ITEM_EST = c.descItemEstoque;
        Iniciar();
        const std::string codigo =
            blocks::ResolverCodigoItem(g, {.codigo = "1010", .produto = "1010", .idItemEstoque = 50, .tamanho = "P"})
                .codigo;
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(Alteracoes(codigo), c.esperado) << c.prodItemEstoque << c.descItemEstoque;
    }
}

TEST_F(HistoricoConversoesTest, DescricaoECodigoAnterioresSaemEmDois0205) {
    erp.Executar(R"(
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    COD_ANT_ITEM_MA, DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('0', 501, NULL, NULL, 'BOBINA FINA', 'BF-1',
    '2020-01-01', '2024-01-20');
)");
    Comprar(500, {});
    const V linhas = Gerar();
    // One alteration holding both an old description and an old code becomes two 0205 lines with
    // the same dates: one for the description, one for the code. Both come right after the item's
    // 0200.
    EXPECT_EQ(Seguintes(linhas, "|0200|501|", 2),
              (V{"|0205|BOBINA FINA|01012020|20012024||", "|0205||01012020|20012024|BF-1|"}));
}

TEST_F(HistoricoConversoesTest, AlteracaoSemDataInicialFicaForaEVaiParaOsErros) {
    erp.Executar(R"(
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('0', 501, NULL, NULL, 'BOBINA FINA', NULL, '2024-01-20');
INSERT INTO MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, DESC_ANTERIOR_MA,
    DATA_INICIAL_MA, DATA_FINAL_MA) VALUES ('0', 501, NULL, NULL, 'BOBINA GROSSA', '2020-01-01', '2024-02-20');
)");
    Iniciar();
    blocks::ResolverCodigoItem(g, {.mprima = 501});
    // The alteration with no start date is left out, while the complete one for the same item is
    // kept.
    EXPECT_EQ(Alteracoes("501"), V{"BOBINA GROSSA|01012020|20022024|"});
    EXPECT_EQ(Mensagens(),
              V{"0205 Alteração do item \"501\" terminada em 20/01/2024 sem data inicial: o 0205 não foi gerado."});
}

}  // namespace
