// Produção (K230/K235) pelas saídas de material para as fichas dos programas, o 0210 pelo consumo
// da produção ou pela ficha técnica, e o custo da ficha técnica do material em processo no
// inventário.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "blocks/bloco0/Itens.h"
#include "blocks/blocoH/BlocoH.h"
#include "blocks/blocoK/BlocoK.h"
#include "tests/support/GeracaoTeste.h"
#include "util/Texto1252.h"

namespace {

using util::DataHora;
using V = std::vector<std::string>;

// Produto 1010 (04); bobina 501 e perfil 502 (01), tinta 503 (02), o quadro soldado 7003 (03, em
// processo, com a ficha do produto associado 7003), a lixa 506 (06, intermediário) e a luva 507 (07,
// uso e consumo).
constexpr const char* kCadastros = R"(
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'KG', 'QUILOGRAMA');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'PC', 'PECA');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, QUEBRA_MP) VALUES (501, 'BOBINA', 'KG', '01', '72083990', 1.5);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, QUEBRA_MP) VALUES (502, 'PERFIL', 'KG', '01', '72163100', 0);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, QUEBRA_MP) VALUES (503, 'TINTA', 'KG', '02', '32081010', 2);
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, COD_PRODUTO_MP) VALUES (7003, 'QUADRO SOLDADO', 'PC', '03', '73089010', '7003');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP) VALUES (506, 'LIXA', 'PC', '06', '68052000');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP) VALUES (507, 'LUVA', 'PC', '07', '61161000');
INSERT INTO PRODUTO (COD_PR, DESC_PR, DESCNF_PR, UN_PR, TIPO_FISCAL_PR, CNBM_PR, CODCONTABIL_PR)
VALUES ('1010', 'TRELICA', '', 'PC', '04', '73089010', '');
INSERT INTO PADRONIZ_PRODUTO (PROD_PP, PADRONIZ_PP, DESC_PP) VALUES ('1010', '01', 'PRETA');
INSERT INTO PROGRAMACAO (NUM_PO, DT_INICIO_PROD_PO) VALUES ('P1', '2020-12-20');
)";

// Uma saída de 'qtde' do material 'mprima' para a ficha 'ficha' do programa P1 (1010.01.M), numa
// requisição própria; 'extra' completa a linha (substituto, remessa, filial).
struct Saida {
    int id;
    const char* data;
    int mprima;
    double qtde;
    const char* ficha = "01";
    int filial = 1;
    int remessa = 0;
};

std::string SqlSaida(const Saida& s) {
    return fmt::format(R"(
INSERT INTO REQUISICAO_PRODUCAO (ID_RP, PROG_RP, MPRIMA_RP, CONSUMO_RP) VALUES ({0}, 'P1', {2}, 100);
INSERT INTO REQUISICAO_PRODUCAO_ENTSAI (ID_ES, ID_REQUISICAO_PRODUCAO_ES, FILIAL_ES, DATA_MOV_EST_ES, ID_EXTERNO_REMESSA_ES)
VALUES ({0}, {0}, {5}, '{1}', {6});
INSERT INTO REQUISICAO_PRODUCAO_FICHA (ID_RF, FICHA_RF, PROD_RF, PADRON_RF, TAM_PROD_RF) VALUES ({0}, '{4}', '1010', '01', 'M');
INSERT INTO REQUISICAO_PRODUCAO_FICHA_ES (ID_REQ_PRODUCAO_ENTSAI_ES, ID_REQ_PRODUCAO_FICHA_ES, QTDE_ES) VALUES ({0}, {0}, {3});
)",
                       s.id, s.data, s.mprima, s.qtde, s.ficha, s.filial, s.remessa);
}

std::string SqlConcluida(const char* data, double qtde, const char* ficha = "01") {
    return fmt::format(
        "INSERT INTO PRODUCAO_CONCLUIDA (PROG_PC, FICHA_PC, PROD_PC, PADRON_PC, TAM_PC, DATA_PC, QTDE_PC) VALUES "
        "('P1', '{}', '1010', '01', 'M', '{}', {});",
        ficha, data, qtde);
}

class ProducaoTest : public ::testing::Test, public teste::GeracaoTeste {
protected:
    ProducaoTest() {
        erp.Executar(kCadastros);
        Periodo(2021);
        params.GERAR_BLOCO_K = "S";
        params.GERAR_REG_0210 = "S";
        params.MES_ANO_INVENTARIO = "12/2020";
        params.DATA_INVENTARIO = DataHora::Data(2020, 12, 31);
        params.TIPOS_FISCAIS_INV_SELEC = "01";
        params.CALC_PRECO_INVENT = "XX";
    }

    void Periodo(int ano) {
        params.DATA_INI = DataHora::Data(ano, 1, 1);
        params.DATA_FIM = DataHora::Data(ano, 1, 31);
    }

    V Gerar() {
        return teste::GeracaoTeste::Gerar({{"bloco K", blocks::GerarBlocoK}, {"0200", blocks::GravarCdsReg0200_E_Filhos}});
    }
    // As linhas de K230 e K235, na ordem do arquivo.
    V Producao() {
        V k;
        for (const std::string& l : Gerar())
            if (l.starts_with("|K23")) k.push_back(l);
        return k;
    }
    bool TemErro(const std::string& reg, const std::string& trecho) const {
        for (const core::TErro& e : erros.Erros())
            if (e.REG == reg && util::Cp1252ParaUtf8(e.MENS).find(trecho) != std::string::npos) return true;
        return false;
    }
    // 0200 e 0210 com o 0210 logo depois do seu 0200.
    static V Itens0210(const V& linhas) {
        V r;
        for (const std::string& l : linhas)
            if (l.starts_with("|0200|")) r.push_back(l.substr(0, l.find('|', 6) + 1));
            else if (l.starts_with("|0210|")) r.push_back(l);
        return r;
    }
};

TEST_F(ProducaoTest, OrdensEConsumoPelaChaveDoLeiaute) {
    struct Caso {
        int ano;
        V k;
    };
    // Duas requisições de bobina saem às 8h do mesmo dia (somadas mesmo com o mesmo consumo
    // requisitado) e outra às 15h: o leiaute tem uma linha por dia e item dentro da ordem. A ficha 02
    // não tem produção concluída; a saída para beneficiamento externo não cria a ordem 03.
    const Caso kCasos[] = {
        {2021, {"|K230|20122020||P1/01|1010.01.M|10,00|", "|K235|11012021|501|11,000||", "|K235|12012021|503|0,500||",
                "|K230|20122020||P1/02|1010.01.M|0,00|", "|K235|11012021|501|2,000||"}},
        {2023, {"|K230|20122020||P1/01|1010.01.M|10,00|", "|K235|11012023|501|11,000||", "|K235|12012023|503|0,500||",
                "|K230|20122020||P1/02|1010.01.M|0,00|", "|K235|11012023|501|2,000||"}},
    };
    int id = 0;
    for (const Caso& c : kCasos) {
        const std::string a = std::to_string(c.ano);
        for (const Saida& s : {Saida{++id, "-01-11 08:00:00", 501, 4}, Saida{++id, "-01-11 08:00:00", 501, 6},
                               Saida{++id, "-01-11 15:00:00", 501, 1}, Saida{++id, "-01-12 09:00:00", 503, 0.5},
                               Saida{++id, "-01-11 09:00:00", 501, 2, "02"},
                               Saida{++id, "-01-13 09:00:00", 501, 7, "03", 1, 55}}) {
            Saida noAno = s;
            const std::string data = a + s.data;
            noAno.data = data.c_str();
            erp.Executar(SqlSaida(noAno));
        }
        erp.Executar(SqlConcluida((a + "-01-20").c_str(), 10));
        Periodo(c.ano);
        EXPECT_EQ(Producao(), c.k) << c.ano;
    }
}

TEST_F(ProducaoTest, ProducaoESaidasDeOutraFilialNaoContam) {
    // A ficha 02 só recebeu material da filial 2: a produção concluída dela é da filial 2.
    erp.Executar(SqlSaida({1, "2021-01-11 08:00:00", 501, 4}));
    erp.Executar(SqlSaida({2, "2021-01-11 08:00:00", 501, 9, "01", 2}));
    erp.Executar(SqlSaida({3, "2021-01-11 08:00:00", 501, 9, "02", 2}));
    erp.Executar(SqlConcluida("2021-01-20", 10));
    erp.Executar(SqlConcluida("2021-01-20", 90, "02"));
    EXPECT_EQ(Producao(), (V{"|K230|20122020||P1/01|1010.01.M|10,00|", "|K235|11012021|501|4,000||"}));
}

TEST_F(ProducaoTest, SubstituicaoPeloRegistroEPelaFichaDaRequisicao) {
    erp.Executar(SqlSaida({1, "2021-01-11 08:00:00", 501, 4}));
    // Entregue o perfil no lugar da bobina requisitada.
    erp.Executar(SqlSaida({2, "2021-01-11 08:00:00", 501, 3}));
    erp.Executar("INSERT INTO REQUISICAO_PRODUCAO_ES_SUB (ID_REQ_PROD_ENTSAI_RS, MPRIMA_RS) VALUES (2, 502);");
    // O perfil também requisitado sem troca no mesmo dia.
    erp.Executar(SqlSaida({4, "2021-01-11 10:00:00", 502, 5}));
    // Requisitada a tinta, que troca a bobina da ficha técnica.
    erp.Executar(SqlSaida({3, "2021-01-12 08:00:00", 503, 2}));
    erp.Executar(
        "INSERT INTO REQUISICAO_PRODUCAO_FTEC (ID_REQUISICAO_PRODUCAO_RF, FICHA_RF, PROD_RF, PADRON_RF, TAM_PROD_RF, "
        "MPRIMA_ORIG_RF) VALUES (3, '01', '1010', '01', 'M', 501);");
    struct Caso {
        int ano;
        V k;
    };
    // Até 2021 o insumo substituído é parte da chave do K235; a partir de 2022 ele não é mais
    // informado e as saídas do mesmo dia e item somam.
    const Caso kCasos[] = {
        {2021, {"|K230|20122020||P1/01|1010.01.M|0,00|", "|K235|11012021|501|4,000||", "|K235|11012021|502|3,000|501|",
                "|K235|11012021|502|5,000||", "|K235|12012021|503|2,000|501|"}},
        {2022, {"|K230|20122020||P1/01|1010.01.M|0,00|", "|K235|11012022|501|4,000||", "|K235|11012022|502|8,000||",
                "|K235|12012022|503|2,000||"}},
    };
    for (const Caso& c : kCasos) {
        if (c.ano != 2021)
            erp.Executar(fmt::format("UPDATE REQUISICAO_PRODUCAO_ENTSAI SET DATA_MOV_EST_ES = DATEADD({} YEAR TO "
                                     "DATA_MOV_EST_ES);",
                                     c.ano - 2021));
        Periodo(c.ano);
        EXPECT_EQ(Producao(), c.k) << c.ano;
    }
}

TEST_F(ProducaoTest, InsumoDeTipoQueOBlocoKNaoAceitaFicaForaComErro) {
    erp.Executar(SqlSaida({1, "2021-01-11 08:00:00", 501, 4}));
    erp.Executar(SqlSaida({2, "2021-01-11 08:00:00", 506, 2}));
    erp.Executar(SqlSaida({3, "2021-01-12 08:00:00", 507, 1}));
    EXPECT_EQ(Producao(), (V{"|K230|20122020||P1/01|1010.01.M|0,00|", "|K235|11012021|501|4,000||"}));
    EXPECT_TRUE(TemErro("K235", "Insumo matéria-prima 506 da ordem de produção P1/01 fica fora do K235"));
    EXPECT_TRUE(TemErro("K235", "Insumo matéria-prima 507 da ordem de produção P1/01 fica fora do K235"));
}

TEST_F(ProducaoTest, SubstituidoDeTipoQueOBlocoKNaoAceitaNaoVaiNoK235) {
    // O perfil entregue no lugar da lixa (06) e a tinta no lugar da luva (07).
    erp.Executar(SqlSaida({1, "2021-01-11 08:00:00", 506, 3}));
    erp.Executar("INSERT INTO REQUISICAO_PRODUCAO_ES_SUB (ID_REQ_PROD_ENTSAI_RS, MPRIMA_RS) VALUES (1, 502);");
    erp.Executar(SqlSaida({2, "2021-01-12 08:00:00", 507, 2}));
    erp.Executar("INSERT INTO REQUISICAO_PRODUCAO_ES_SUB (ID_REQ_PROD_ENTSAI_RS, MPRIMA_RS) VALUES (2, 503);");
    const V linhas = Gerar();
    V k235;
    for (const std::string& l : linhas)
        if (l.starts_with("|K235|")) k235.push_back(l);
    EXPECT_EQ(k235, (V{"|K235|11012021|502|3,000||", "|K235|12012021|503|2,000||"}));
    EXPECT_TRUE(TemErro("K235", "Insumo substituído matéria-prima 506 da ordem de produção P1/01 não é dos tipos"));
    EXPECT_TRUE(TemErro("K235", "Insumo substituído matéria-prima 507 da ordem de produção P1/01 não é dos tipos"));
    for (const std::string& l : linhas)
        EXPECT_FALSE(l.starts_with("|0200|506|") || l.starts_with("|0200|507|")) << l;
}

TEST_F(ProducaoTest, InicioDaOrdemQueNaoServeVaiParaAPrimeiraSaidaComErro) {
    erp.Executar(SqlSaida({1, "2021-01-12 08:00:00", 501, 4}));
    erp.Executar(SqlSaida({2, "2021-01-11 15:00:00", 503, 1}));
    struct Caso {
        const char* inicio;
        const char* DT_INI_OP;
        const char* erro;  // vazio: sem erro
    };
    // A ordem começou, no máximo, na primeira saída de material para ela (11/01).
    const Caso kCasos[] = {
        {"'2020-12-20'", "20122020", ""},
        {"'2021-01-11 16:00:00'", "11012021", ""},
        {"NULL", "11012021", "o programa não tem início de produção"},
        {"'0001-01-01'", "11012021", "o início de produção do programa é inválido (01/01/0001)"},
        {"'2021-01-12'", "11012021", "o início de produção do programa (12/01/2021) é depois da primeira saída"},
        {"'2021-02-15'", "11012021", "o início de produção do programa (15/02/2021) é depois da primeira saída"},
    };
    for (const Caso& c : kCasos) {
        erp.Executar(fmt::format("UPDATE PROGRAMACAO SET DT_INICIO_PROD_PO = {};", c.inicio));
        const V k = Producao();
        ASSERT_FALSE(k.empty()) << c.inicio;
        EXPECT_EQ(k.front(), fmt::format("|K230|{}||P1/01|1010.01.M|0,00|", c.DT_INI_OP)) << c.inicio;
        const std::string erro = c.erro;
        EXPECT_EQ(TemErro("K230", "Ordem de produção P1/01: " + erro), !erro.empty()) << c.inicio;
    }
}

TEST_F(ProducaoTest, QuantidadesNegativasNaoVaoParaOArquivo) {
    erp.Executar(SqlSaida({1, "2021-01-11 08:00:00", 501, 4}));
    erp.Executar(SqlSaida({2, "2021-01-12 08:00:00", 503, -17.5}));
    // A volta maior que a saída do mesmo dia também deixa o consumo negativo.
    erp.Executar(SqlSaida({3, "2021-01-13 08:00:00", 502, 2}));
    erp.Executar(SqlSaida({4, "2021-01-13 08:00:00", 502, -3}));
    erp.Executar(SqlConcluida("2021-01-20", -5));
    EXPECT_EQ(Producao(), (V{"|K230|20122020||P1/01|1010.01.M|0,00|", "|K235|11012021|501|4,000||"}));
    EXPECT_TRUE(TemErro("K230", "Ordem de produção P1/01: produção concluída negativa (-5,00)"));
    EXPECT_TRUE(TemErro("K235", "Consumo negativo (-17,500) da matéria-prima 503 em 12/01/2021 na ordem de produção P1/01"));
    EXPECT_TRUE(TemErro("K235", "Consumo negativo (-1,000) da matéria-prima 502 em 13/01/2021"));
    // Sem consumo nem produção que o leiaute aceite, a ordem não sai.
    erp.Executar("DELETE FROM REQUISICAO_PRODUCAO_FICHA_ES WHERE ID_REQ_PRODUCAO_ENTSAI_ES = 1;");
    EXPECT_TRUE(Producao().empty());
}

TEST_F(ProducaoTest, InsumoIgualAoProdutoFicaForaDoK235EDo0210) {
    // O quadro soldado 7003 produzido numa ficha própria (sem padronização nem tamanho: o código é
    // 7003, o mesmo do material) consome bobina e o próprio quadro.
    erp.Executar(R"(
INSERT INTO PRODUTO (COD_PR, DESC_PR, DESCNF_PR, UN_PR, TIPO_FISCAL_PR, CNBM_PR, CODCONTABIL_PR)
VALUES ('7003', 'QUADRO SOLDADO', '', 'PC', '03', '73089010', '');
INSERT INTO REQUISICAO_PRODUCAO_FICHA (ID_RF, FICHA_RF, PROD_RF) VALUES (1, '05', '7003');
INSERT INTO REQUISICAO_PRODUCAO (ID_RP, PROG_RP, MPRIMA_RP, CONSUMO_RP) VALUES (1, 'P1', 7003, 1);
INSERT INTO REQUISICAO_PRODUCAO (ID_RP, PROG_RP, MPRIMA_RP, CONSUMO_RP) VALUES (2, 'P1', 501, 3);
INSERT INTO REQUISICAO_PRODUCAO_ENTSAI (ID_ES, ID_REQUISICAO_PRODUCAO_ES, FILIAL_ES, DATA_MOV_EST_ES) VALUES (1, 1, 1, '2021-01-11 08:00:00');
INSERT INTO REQUISICAO_PRODUCAO_ENTSAI (ID_ES, ID_REQUISICAO_PRODUCAO_ES, FILIAL_ES, DATA_MOV_EST_ES) VALUES (2, 2, 1, '2021-01-11 08:00:00');
INSERT INTO REQUISICAO_PRODUCAO_FICHA_ES (ID_REQ_PRODUCAO_ENTSAI_ES, ID_REQ_PRODUCAO_FICHA_ES, QTDE_ES) VALUES (1, 1, 2);
INSERT INTO REQUISICAO_PRODUCAO_FICHA_ES (ID_REQ_PRODUCAO_ENTSAI_ES, ID_REQ_PRODUCAO_FICHA_ES, QTDE_ES) VALUES (2, 1, 3);
INSERT INTO PRODUCAO_CONCLUIDA (PROG_PC, FICHA_PC, PROD_PC, DATA_PC, QTDE_PC) VALUES ('P1', '05', '7003', '2021-01-20', 1);
)");
    const V linhas = Gerar();
    V k;
    for (const std::string& l : linhas)
        if (l.starts_with("|K23")) k.push_back(l);
    EXPECT_EQ(k, (V{"|K230|20122020||P1/05|7003|1,00|", "|K235|11012021|501|3,000||"}));
    EXPECT_TRUE(TemErro("K235", "Insumo \"7003\" da ordem de produção P1/05 é o próprio produto"));
    EXPECT_EQ(Itens0210(linhas), (V{"|0200|501|", "|0200|7003|", "|0210|501|3,000000|1,5000|"}));
    EXPECT_TRUE(TemErro("0210", "Componente \"7003\" é o próprio produto"));
}

TEST_F(ProducaoTest, SemSaidasNoPeriodoNaoHaProducao) {
    erp.Executar(SqlSaida({1, "2021-02-01 08:00:00", 501, 4}));
    EXPECT_TRUE(Producao().empty());
}

TEST_F(ProducaoTest, Componentes0210PeloConsumoSoAntesDe2022) {
    for (int ano : {2021, 2022}) {
        const std::string a = std::to_string(ano);
        erp.Executar(SqlSaida({ano * 10 + 1, (a + "-01-11 08:00:00").c_str(), 501, 11}));
        erp.Executar(SqlSaida({ano * 10 + 2, (a + "-01-12 08:00:00").c_str(), 503, 0.5}));
        erp.Executar(SqlSaida({ano * 10 + 3, (a + "-01-12 09:00:00").c_str(), 501, 4, "02"}));
        erp.Executar(SqlConcluida((a + "-01-20").c_str(), 8));
        erp.Executar(SqlConcluida((a + "-01-21").c_str(), 2, "02"));
    }
    // 15 kg de bobina e 0,5 kg de tinta para 10 peças das duas fichas; a perda é a do cadastro.
    EXPECT_EQ(Itens0210(Gerar()), (V{"|0200|1010.01.M|", "|0210|501|1,500000|1,5000|", "|0210|503|0,050000|2,0000|",
                                     "|0200|501|", "|0200|503|"}));
    Periodo(2022);
    EXPECT_EQ(Itens0210(Gerar()), (V{"|0200|1010.01.M|", "|0200|501|", "|0200|503|"}));
}

// Sem o bloco K completo o 0210 vem da ficha técnica do produto acabado que entrou no arquivo.
class FichaTecnicaTest : public ProducaoTest {
protected:
    FichaTecnicaTest() {
        params.GERAR_BLOCO_K = "N";
        erp.Executar(R"(
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (1, '1010', '01', 'M', 501, 2);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (2, '1010', '01', 'M', 503, 0.25);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (3, '1010', '01', 'M', 501, 0.5);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (4, '1010', '01', 'M', 7003, 1);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (5, '1010', '01', 'G', 502, 9);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (6, '7003', '', 'M', 502, 3);
)");
    }

    V GerarItem(const std::string& produto = "1010", const std::string& padronizacao = "01") {
        const blocks::TItemDocumento item{.codigo = produto + "." + padronizacao + ".M", .produto = produto,
                                          .tamanho = "M", .padronizacao = padronizacao};
        return Itens0210(teste::GeracaoTeste::Gerar(
            {{"item", [item](core::Geracao& g) { blocks::ResolverCodigoItem(g, item); }},
             {"bloco K", blocks::GerarBlocoK},
             {"0200", blocks::GravarCdsReg0200_E_Filhos}}));
    }
};

TEST_F(FichaTecnicaTest, ComponenteRepetidoSomadoEMaterialEmProcessoNaFila) {
    // A bobina aparece duas vezes na ficha (2 + 0,5); o quadro soldado (03) tem o seu próprio 0210.
    EXPECT_EQ(GerarItem(), (V{"|0200|1010.01.M|", "|0210|501|2,500000|1,5000|", "|0210|503|0,250000|2,0000|",
                              "|0210|7003|1,000000|0,0000|", "|0200|501|", "|0200|502|", "|0200|503|", "|0200|7003|",
                              "|0210|502|3,000000|0,0000|"}));
}

TEST_F(FichaTecnicaTest, SemFichaNoPeriodoSemOCampoOuComOBlocoK) {
    struct Caso {
        int ano;
        const char* blocoK;
        const char* reg0210;
    };
    // A partir de 2022 o leiaute não tem o 0210; com o bloco K completo ele vem da produção, que não
    // há; sem a opção nada.
    const Caso kCasos[] = {{2022, "N", "S"}, {2021, "S", "S"}, {2021, "N", "N"}, {2023, "S", "S"}};
    for (const Caso& c : kCasos) {
        Periodo(c.ano);
        params.GERAR_BLOCO_K = c.blocoK;
        params.GERAR_REG_0210 = c.reg0210;
        EXPECT_EQ(GerarItem(), V{"|0200|1010.01.M|"}) << c.ano << c.blocoK << c.reg0210;
    }
}

TEST_F(FichaTecnicaTest, AspasDoFiltroNaoQuebramAConsulta) {
    erp.Executar(R"(
INSERT INTO PRODUTO (COD_PR, DESC_PR, DESCNF_PR, UN_PR, TIPO_FISCAL_PR, CNBM_PR) VALUES ('10''1', 'ASPA', '', 'PC', '04', '73089010');
INSERT INTO PADRONIZ_PRODUTO (PROD_PP, PADRONIZ_PP, DESC_PP) VALUES ('10''1', '01', 'PRETA');
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (7, '10''1', '01', 'M', 503, 1);
)");
    EXPECT_EQ(GerarItem("10'1"), (V{"|0200|10'1.01.M|", "|0210|503|1,000000|2,0000|", "|0200|503|"}));
}

TEST_F(FichaTecnicaTest, FichaPostaNaFilaDuranteAExpansaoTambemEExpandida) {
    // A chapa 100, do tipo dos produtos acabados, entra na ficha do 1010 e tem a sua própria ficha,
    // que vai para a fila ao abrir a do 1010 e fica antes dela na ordem.
    erp.Executar(R"(
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, QUEBRA_MP) VALUES (100, 'CHAPA', 'KG', '04', '72083990', 0);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, COR_FTP, CONSUMO_FTP) VALUES (8, '1010', '01', 'M', 100, 'AZ', 1);
INSERT INTO FICHA_TECNICA_PROD (ID_FTP, PROD_FTP, PADRONIZ, TAMANHO, MPRIMA_FTP, CONSUMO_FTP) VALUES (9, '100', 'AZ', '', 502, 4);
)");
    const V linhas = GerarItem();
    const auto chapa = std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.starts_with("|0200|100"); });
    ASSERT_NE(chapa, linhas.end()) << ::testing::PrintToString(linhas);
    ASSERT_NE(chapa + 1, linhas.end());
    EXPECT_EQ(*(chapa + 1), "|0210|502|4,000000|0,0000|") << ::testing::PrintToString(linhas);
}

TEST_F(FichaTecnicaTest, CustoDaFichaDoMaterialEmProcessoNoInventario) {
    erp.Executar(R"(
INSERT INTO ESTOQUEMP (FILIAL_EP, MPRIMA_EP, CUSTO_EP) VALUES (1, 7003, 0);
INSERT INTO ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM, PRCOMPRA_EM, QTDE_COMPRA_EM) VALUES (2020, 12, 1, 7003, 2, 10, 4);
INSERT INTO ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM, PRCOMPRA_EM, PRCUSTO_EM) VALUES (2020, 12, 1, 502, 0, 0, 2);
)");
    params.GERAR_REG_H = "S";
    params.CALC_PRECO_INVENT = "MC";
    params.TIPOS_FISCAIS_INV_SELEC = "03";
    // Compra a 10,00 mais a ficha do 7003: 3 kg de perfil a 2,00 (custo do fechamento, sem compra).
    EXPECT_EQ(Registros(teste::GeracaoTeste::Gerar({{"bloco H", blocks::GerarBlocoH}}), "H010"),
              V{"|H010|7003|PC|2,000|16,000000|32,00|0|||||"});
}

}  // namespace
