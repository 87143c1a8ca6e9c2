// Ajustes do ICMS das notas de saída: débito do RET (com o comércio eletrônico), ICMS repassado,
// observação fiscal do CFOP com marcadores e os tratamentos do ICMS-ST do frete.
#include <gtest/gtest.h>

#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "tests/blocks/AjustesTeste.h"

namespace {

using teste::ItemTeste;
using teste::NotaTeste;
using V = std::vector<std::string>;
using core::Dinheiro;

TEST(PercentualRetEcommerce, OrigemDoCstEAliquotaDecidem) {
    struct Caso {
        const char *cfop, *cst;
        double aliquota, percentual;
    };
    const Caso kCasos[] = {
        {"6101", "000", 18, 1.3}, {"6101", "100", 4, 1.3},  // interestadual, qualquer origem
        {"5101", "100", 18, 14},  {"5101", "000", 18, 6},  {"5101", "000", 17, 0},
        {"5101", "200", 12, 8},   {"5101", "000", 7, 2},   {"5101", "800", 23, 19},
        {"5101", "000", 23, 11},  {"5101", "300", 25, 21}, {"5101", "400", 25, 13},  // 4: nacional
        {"", "000", 18, 0},       {"5101", "", 18, 0},
    };
    for (const Caso& c : kCasos)
        EXPECT_DOUBLE_EQ(blocks::PercentualRetEcommerce(c.cfop, c.cst, c.aliquota), c.percentual)
            << c.cfop << " " << c.cst << " " << c.aliquota;
}

TEST(SubstituirMarcadores, TrocaOsNomesDaListaEDeixaOsOutros) {
    struct Caso {
        const char *texto, *lista, *esperado;
    };
    const Caso kCasos[] = {
        {"Total <TOTQTDE> pc, <TOTQTDE> ao todo", "TOTQTDE=1.250;", "Total 1.250 pc, 1.250 ao todo"},
        {"Sem <OUTRO> nome", "TOTQTDE=3;", "Sem <OUTRO> nome"},
        {"<A>-<B>", " A=1 ; ; B=2;A=9", "1-2"},    // aparados, vazios fora, vale o primeiro de cada nome
        {"<totqtde>", "TOTQTDE=1;", "<totqtde>"},  // maiúsculas contam
        {"<A>", "", "<A>"},
        {"<A>", "A=<A>x;", "<A>x"},  // o valor não é trocado de novo
    };
    for (const Caso& c : kCasos) EXPECT_EQ(blocks::SubstituirMarcadores(c.texto, c.lista), c.esperado) << c.texto;
}

// Os totais com valor depois dos lançamentos: "E110 VL_AJ_CREDITOS", "E210 MG VL_AJ_DEBITOS_ST",
// "1920 3 debitos".
V Destinos(const core::Geracao& g) {
    V d;
    const blocks::TApuracao& a = g.estado.apuracao;
    const auto& t = a.totais;
    for (const auto& [nome, v] : {std::pair{"VL_AJ_DEBITOS", t.VL_AJ_DEBITOS}, {"VL_AJ_CREDITOS", t.VL_AJ_CREDITOS},
                                  {"DEB_ESP", t.DEB_ESP}})
        if (v != Dinheiro{}) d.push_back(std::string("E110 ") + nome);
    using E = blocks::TRegE210;
    const std::pair<const char*, Dinheiro E::*> campos[] = {
        {"VL_DEVOL_ST", &E::VL_DEVOL_ST},       {"VL_RESSARC_ST", &E::VL_RESSARC_ST},
        {"VL_OUT_CRED_ST", &E::VL_OUT_CRED_ST}, {"VL_AJ_CREDITOS_ST", &E::VL_AJ_CREDITOS_ST},
        {"VL_RETENCAO_ST", &E::VL_RETENCAO_ST}, {"VL_OUT_DEB_ST", &E::VL_OUT_DEB_ST},
        {"VL_AJ_DEBITOS_ST", &E::VL_AJ_DEBITOS_ST}, {"VL_DEDUCOES_ST", &E::VL_DEDUCOES_ST},
        {"DEB_ESP_ST", &E::DEB_ESP_ST}};
    for (const auto& [uf, e210] : a.cdsRegE210)
        for (const auto& [nome, campo] : campos)
            if (e210.*campo != Dinheiro{}) d.push_back("E210 " + uf + " " + nome);
    for (const auto& [chave, e220] : a.cdsRegE220) d.push_back("E220 " + chave.first + " " + chave.second);
    using S = blocks::TTotaisSubApuracao;
    const std::pair<const char*, Dinheiro S::*> sub[] = {
        {"debitos", &S::debitos}, {"creditos", &S::creditos}, {"deducoes", &S::deducoes},
        {"debitosEspeciais", &S::debitosEspeciais}};
    for (const auto& [indicador, totais] : g.estado.blocoC.subApuracoes)
        for (const auto& [nome, campo] : sub)
            if (totais.*campo != Dinheiro{}) d.push_back(std::string("1920 ") + indicador + " " + nome);
    return d;
}

// Um ajuste do documento vai a cada apuração que o seu código pede, uma vez em cada: a do ICMS pela
// terceira posição, a do ST quando a quarta é "1" (na UF da tabela do código), a sub-apuração da
// quarta posição de "3" a "8".
TEST(ApurarAjusteDocumento, CadaCodigoNosCamposQueElePede) {
    struct Caso {
        const char* codigo;
        V destinos;
    };
    const Caso kCasos[] = {
        {"MG51000001", {"E210 MG VL_AJ_DEBITOS_ST"}},
        {"MG01000001", {"E210 MG VL_AJ_CREDITOS_ST"}},
        {"SP21000001", {"E210 SP VL_AJ_CREDITOS_ST"}},
        {"MG61000001", {"E210 MG VL_DEDUCOES_ST"}},
        {"MG71000001", {"E210 MG DEB_ESP_ST"}},
        {"MG91000001", {}},  // informativo
        {"MG10000001", {"E110 VL_AJ_CREDITOS"}},
        {"MG30000001", {"E110 VL_AJ_DEBITOS"}},
        {"MG70000001", {"E110 DEB_ESP"}},
        {"MG23000001", {"E110 VL_AJ_CREDITOS", "1920 3 debitos"}},   // estorno de débito para a sub-apuração
        {"MG54000001", {"E110 VL_AJ_DEBITOS", "1920 4 creditos"}},    // estorno de crédito para a sub-apuração
        {"MG68000001", {"1920 8 deducoes"}},
        {"MG75000001", {"1920 5 debitosEspeciais"}},
    };
    for (const Caso& c : kCasos) {
        teste::GeracaoTeste t;
        blocks::ApurarAjusteDocumento(t.g, "C197", c.codigo, Dinheiro::DeReal(10));
        EXPECT_EQ(Destinos(t.g), c.destinos) << c.codigo;
    }
}

class AjustesTest : public ::testing::Test, public teste::AjustesTeste {
protected:
    void Item(int docto, int item, double aliq, double base, std::string cst = "000", std::string cfop = "5101") {
        CriarItem({.docto = docto,
                   .item = item,
                   .cst = cst,
                   .cfop = cfop,
                   .bicm = base,
                   .aliq = aliq,
                   .vricm = base * aliq / 100});
    }
    std::string E110(const V& linhas, int campo) { return Campo(Registros(linhas, "E110").at(0), campo); }
};

TEST_F(AjustesTest, DebitoDoRetSomaItensIguaisEVaiParaAApuracao) {
    FilialNoRet(3);
    RegraCfop(1, "5101", "N", "N", "", "S");
    params.AJ_RET_DEBITO_COD = "MG23000001";
    params.AJ_RET_DEBITO_DESC = "DEBITO RET";
    CriarNotaSaida({.bicms = 2500, .vricms = 420});
    erp.Executar("UPDATE NOTASAI SET INSCEST_NS = '0012345670012' WHERE DOCTO_NS = 1001;");
    Item(1001, 1, 18, 1000);
    Item(1001, 2, 18, 1000);
    Item(1001, 3, 12, 500);
    // Sem inscrição do destinatário a venda interna não entra no RET.
    CriarNotaSaida({.docto = 1002, .bicms = 1000, .vricms = 180});
    Item(1002, 1, 18, 1000);
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V esperado{"|C195|OBDRET|" + util::W("Débito para a sub-apuração") + "|",
                     "|C197|MG23000001|DEBITO RET 1010|1010|2000,00|18,00|360,00|0,00|",
                     "|C197|MG23000001|DEBITO RET 1010|1010|500,00|12,00|60,00|0,00|"};
    V c19x;
    for (const std::string& l : filhos.at("1001"))
        if (l.starts_with("|C195") || l.starts_with("|C197")) c19x.push_back(l);
    EXPECT_EQ(c19x, esperado);
    for (const std::string& l : filhos.at("1002")) EXPECT_FALSE(l.starts_with("|C19") && !l.starts_with("|C190")) << l;
    // Estorno de débito da apuração normal e débito da sub-apuração 1, pelo código.
    EXPECT_EQ(E110(linhas, 7), "420,00");  // VL_AJ_CREDITOS
    EXPECT_EQ(g.estado.blocoC.subApuracoes.at('3').debitos, Dinheiro::DeReal(420));
    EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                        "|0460|OBDRET|" + util::W("Estorno de débito - e-PTA n. 45.000012345-67") + "|"),
              linhas.end());
}

TEST_F(AjustesTest, RetDoComercioEletronicoPelaOrigemEAliquota) {
    FilialNoRet(0);
    params.RET_ECOMMERCE = true;
    params.AJ_RET_DEBITO_COD = "MG10000001";
    RegraCfop(0, "5101", "N", "N", "", "S");
    RegraCfop(0, "6101", "N", "N", "", "S");
    CriarNotaSaida({.bicms = 4000, .vricms = 675});
    Item(1001, 1, 12, 1000, "000", "6101");  // 1,3% = 13
    Item(1001, 2, 18, 1000, "100");          // importada: 14% = 140
    Item(1001, 3, 18, 1000, "000");          // 6% = 60
    Item(1001, 4, 17, 1000, "000");          // alíquota fora da tabela: nada
    const V linhas = Gerar();
    EXPECT_EQ(g.estado.blocoC.retEcommerce, Dinheiro::DeReal(213));
    EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                        "|C195|OBDRET|" + util::W("Crédito Presumido - Estorno de Débito") + "|"),
              linhas.end());
}

// Sem o código do débito do RET a linha fica fora do arquivo, o valor não: a apuração normal e a
// sub-apuração do RET recebem o que o código de estorno de débito levaria, e a lista de erros diz o
// parâmetro.
TEST_F(AjustesTest, CodigoDoRetVazioDeixaALinhaForaEOValorNaApuracao) {
    // A conferência aponta o que falta: o C197 que leva o ajuste do E110 e usa o item.
    problemasEsperados.insert(problemasEsperados.end(), {"e110_ajustes", "mestre_sem_uso"});
    FilialNoRet(3);
    params.RET_ECOMMERCE = true;
    RegraCfop(0, "5101", "N", "N", "", "S");
    CriarNotaSaida({});
    erp.Executar("UPDATE NOTASAI SET INSCEST_NS = '0012345670012' WHERE DOCTO_NS = 1001;");
    Item(1001, 1, 18, 1000);
    const V linhas = Gerar();
    EXPECT_TRUE(Registros(linhas, "C197").empty());
    EXPECT_EQ(E110(linhas, 7), "180,00");  // VL_AJ_CREDITOS
    EXPECT_EQ(g.estado.blocoC.retEcommerce, Dinheiro::DeReal(60));
    EXPECT_EQ(g.estado.blocoC.subApuracoes.at('3').debitos, Dinheiro::DeReal(180));
    EXPECT_EQ(Registros(linhas, "1920").size(), 1u);
    bool avisado = false;
    for (const core::TErro& e : erros.Erros()) avisado |= e.MENS.find("AJ_RET_DEBITO_COD") != std::string::npos;
    EXPECT_TRUE(avisado);
}

TEST_F(AjustesTest, IcmsRepassadoPelaRegraDeTodasAsFiliaisEGruposComOMesmoCodigoSeparados) {
    FilialNoRet(3);
    // A regra da filial diz "N", a de todas as filiais "S": vale o "S".
    RegraCfop(1, "5101", "N", "N", "", "S");
    RegraCfop(0, "5101", "N", "S", "", "N");
    params.AJ_RET_DEBITO_COD = params.AJ_ICMS_REPASSADO_COD = "MG10000001";
    params.AJ_ICMS_REPASSADO_DESC = "REPASSADO";
    CriarNotaSaida({});
    erp.Executar("UPDATE NOTASAI SET INSCEST_NS = '0012345670012' WHERE DOCTO_NS = 1001;");
    CriarItem({.suframa = 70});
    erp.Executar("UPDATE ITENSNS SET BCALC_SUF_ICMS_SA = 1000, ALIQ_SUF_ICMS_SA = 18 WHERE DOCTO_SA = 1001;");
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    V c19x;
    for (const std::string& l : filhos.at("1001"))
        if (l.starts_with("|C195") || l.starts_with("|C197")) c19x.push_back(l.substr(0, 12));
    EXPECT_EQ(c19x, (V{"|C195|OBDRET", "|C197|MG1000", "|C195|ICMSRP", "|C197|MG1000"}));
    EXPECT_EQ(Registros(linhas, "C197").at(1), "|C197|MG10000001|REPASSADO 1010|1010|1000,00|18,00|70,00|0,00|");
    EXPECT_EQ(E110(linhas, 7), "250,00");
}

TEST_F(AjustesTest, ObservacaoDaRegraDoCfopComMarcadores) {
    erp.Executar(util::W(R"(
INSERT INTO OBS_FISCAL (COD_OB, DESC_OB, OBS_OB) VALUES ('OBS01', 'Venda', 'Total de <TOTQTDE> peças <LOTE>');
INSERT INTO OBS_FISCAL (COD_OB, DESC_OB, OBS_OB) VALUES ('ICMSST', 'ICMS ST', 'ICMS retido anteriormente');
)"));
    RegraCfop(0, "5101", "N", "N", "OBS01", "N");
    RegraCfop(0, "5949", "N", "N", "OBS01", "N");
    CriarNotaSaida({});
    CriarItem({.qtde = 1250, .preco = 0.8});
    CriarNotaSaida({.docto = 1002, .cfop = "5949", .valor = 0, .bicms = 0, .vricms = 0});
    CriarItem({.docto = 1002, .cfop = "5949", .bicm = 0, .aliq = 0, .vricm = 0});
    CriarNotaSaida({.docto = 1003, .cfop = "5949", .valor = 10, .bicms = 0, .vricms = 0});
    CriarItem({.docto = 1003, .cfop = "5949", .bicm = 0, .aliq = 0, .vricm = 0});
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    EXPECT_EQ(filhos.at("1001").back(), "|C195|OBS01|Total de 1.250 " + util::W("peças") + " <LOTE>|");
    EXPECT_EQ(filhos.at("1002").back(), "|C195|ICMSST|ICMS retido anteriormente|");
    EXPECT_EQ(filhos.at("1003").back().substr(0, 12), "|C195|OBS01|");
}

// Um tratamento do frete por nota de saída.
TEST_F(AjustesTest, TratamentoDoFretePorDestinoTransportadorETipoDeFrete) {
    params.AJ_CONHEC_SAIDA_COD = "MG51000001";
    params.AJ_APUR_CONHEC_SAIDA_COD = "MG110001";
    params.AJ_APUR_CONHEC_SAIDA_DESC = "FRETE ST";
    params.AJ_FRETE_AUTONOMO_COD = "MG51000002";
    params.AJ_FRETE_AUTONOMO_DESC = "AUTONOMO";
    erp.Executar(R"(
INSERT INTO FORNECEDOR (CODIGO, NOME, CNPJ_FO, INSCRESTADUAL, PAIS_FO, CODMUNICIPIO_FO, RUA, ENDER_NUMERO_FO,
    ENDER_COMPL_FO, BAIRRO, UF, TIPO_TRANSPORTADOR_FO)
VALUES (10, 'TRANSP SP', '11.444.777/0001-61', '110042490114', '030', '3550308', 'RUA S', '1', '', 'CENTRO', 'SP', '');
)");
    struct Caso {
        int docto;
        const char* uf;
        int transp;
        const char *tpfrete, *observacao;
    };
    const Caso kCasos[] = {
        {1001, "MG", 9, "1", "STTRIS"},   // destino em MG, qualquer transportador
        {1002, "SP", 9, "1", "STTRAU"},   // autônomo
        {1003, "SP", 7, "2", "STTRFO"},   // FOB com transportadora inscrita em MG
        {1004, "SP", 0, "1", "STTRSI"},   // sem transportadora: não inscrita em MG
        {1005, "SP", 10, "2", "STTRFO"},  // FOB com transportadora de outra UF
        {1006, "SP", 10, "1", "STTRSI"},  // transportadora de outra UF
    };
    for (const Caso& c : kCasos) {
        CriarNotaSaida({.docto = c.docto, .uf = c.uf, .tpfrete = c.tpfrete, .transp = c.transp});
        CriarItem({.docto = c.docto});
    }
    erp.Executar(
        "UPDATE NOTASAI SET FRETEICMS_NS = 500, ALIQICMFRETE_NS = 12, VRICMFRETE_NS = 60 WHERE DOCTO_NS = 1002;");
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    for (const Caso& c : kCasos) {
        V obs;
        for (const std::string& l : filhos.at(std::to_string(c.docto)))
            if (l.starts_with("|C195")) obs.push_back(Campo(l, 2));
        EXPECT_EQ(obs, V{c.observacao}) << c.docto;
    }
    EXPECT_EQ(filhos.at("1002").back(), "|C197|MG51000002|AUTONOMO||500,00|12,00|60,00|0,00|");
    // O código do C197 é de ajuste do ST: o imposto entra uma vez, pelo documento.
    EXPECT_EQ(Destinos(g), V{"E210 MG VL_AJ_DEBITOS_ST"});
    EXPECT_EQ(g.estado.apuracao.cdsRegE210.at("MG").VL_AJ_DEBITOS_ST, Dinheiro::DeReal(60));
}

// A NFC-e leva C195 só com os seus C197: sem ajuste, nem a observação do frete nem a do CFOP.
TEST_F(AjustesTest, NfceSoLevaObservacaoComAjuste) {
    params.AJ_CONHEC_SAIDA_COD = "MG51000001";
    params.AJ_APUR_CONHEC_SAIDA_COD = "MG110001";
    params.AJ_FRETE_AUTONOMO_COD = "MG51000002";
    params.AJ_FRETE_AUTONOMO_DESC = "AUTONOMO";
    erp.Executar("INSERT INTO OBS_FISCAL (COD_OB, DESC_OB, OBS_OB) VALUES ('OBS01', 'Venda', 'Venda de producao');");
    RegraCfop(0, "5101", "N", "N", "OBS01", "N");
    struct Caso {
        int docto;
        const char* uf;
        int transp;
        double vrIcmsFrete;
        V filhos;  // os registros C1xx depois do C190
    };
    const Caso kCasos[] = {
        {1001, "MG", 9, 60, {}},  // cliente em MG com frete: STTRIS não tem ajuste
        {1002, "SP", 9, 0, {}},   // autônomo sem ICMS do frete
        {1003, "SP", 9, 60,
         {"|C195|STTRAU|" + util::W("ICMS ST de Transporte – responsabilidade do alienante/remetente – "
                                    "Transportador Autônomo") + "|",
          "|C197|MG51000002|AUTONOMO||500,00|12,00|60,00|0,00|"}},
    };
    for (const Caso& c : kCasos) {
        CriarNotaSaida({.docto = c.docto, .modelo = "65", .codigo = 200, .cnpj = "52998224725", .uf = c.uf,
                        .transp = c.transp});
        CriarItem({.docto = c.docto});
        erp.Executar(fmt::format("UPDATE NOTASAI SET FRETEICMS_NS = {0}, ALIQICMFRETE_NS = 12, VRICMFRETE_NS = {1} "
                                 "WHERE DOCTO_NS = {2};",
                                 c.vrIcmsFrete > 0 ? 500 : 0, c.vrIcmsFrete, c.docto));
    }
    const auto filhos = FilhosPorNota(Gerar());
    for (const Caso& c : kCasos) {
        V depoisDoC190;
        for (const std::string& l : filhos.at(std::to_string(c.docto)))
            if (!l.starts_with("|C190")) depoisDoC190.push_back(l);
        EXPECT_EQ(depoisDoC190, c.filhos) << c.docto;
    }
}

class ConhecimentosFreteTest : public AjustesTest {
protected:
    ConhecimentosFreteTest() {
        params.AJ_CONHEC_SAIDA_COD = "MG51000001";
        params.AJ_CONHEC_SAIDA_DESC = "CONHECIMENTOS";
    }
    Dinheiro AjusteDebitoST() const { return g.estado.apuracao.cdsRegE210.at("MG").VL_AJ_DEBITOS_ST; }
    // Conhecimento da transportadora 7 (MG) ligado às notas de saída.
    void Conhecimento(int docto, const std::string& entrada, std::initializer_list<int> notas) {
        CriarNotaEntrada({.docto = docto,
                          .fornec = 7,
                          .entrada = entrada,
                          .tpdoc = "CTE",
                          .natoper = "1352",
                          .valor = 100,
                          .bicm = 100,
                          .vricm = 12});
        erp.Executar(fmt::format("UPDATE NOTAENT SET ALIQICMS_NE = 12, CST_ICMS_NE = '000' WHERE DOCTO_NE = {};", docto));
        for (int nota : notas) {
            erp.Executar(fmt::format(
                "INSERT INTO FRETE_NOTAFISCAL (FILIALFRETE_FN, TRANSPFRETE_FN, DOCTOFRETE_FN, SERIEFRETE_FN, "
                "TIPONOTA_FN, FILIALNOTA_FN, DOCTONOTA_FN, SERIENOTA_FN) VALUES (1, 7, {}, '1', 'S', 1, {}, '1');",
                docto, nota));
        }
    }
    void Notas(std::initializer_list<int> notas) {
        for (int n : notas) {
            CriarNotaSaida({.docto = n, .uf = "SP", .transp = 7});
            CriarItem({.docto = n});
        }
    }
};

TEST_F(ConhecimentosFreteTest, ConhecimentoDivididoEntreAsNotasQueTransporta) {
    Notas({1001, 1002, 1003});
    Conhecimento(900, "2024-03-12", {1001, 1002, 1003});
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    for (const char* nota : {"1001", "1002", "1003"}) {
        const V& f = filhos.at(nota);
        ASSERT_GE(f.size(), 2u) << nota;
        EXPECT_EQ(f[f.size() - 2], "|C195|STTRAN|ST Transporte A apurar|");
        EXPECT_EQ(f.back(), "|C197|MG51000001|CONHECIMENTOS||33,33|12,00|4,00|0,00|");
    }
    EXPECT_EQ(AjusteDebitoST(), Dinheiro::DeReal(12));
}

TEST_F(ConhecimentosFreteTest, AjusteNoD197DizSoOPeriodoDoConhecimento) {
    params.REG_AJUSTE_ICMS_ST = "D197";
    Notas({1001, 1002});
    Conhecimento(900, "2024-03-31", {1001});
    Conhecimento(901, "2024-04-01", {1002});
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    EXPECT_EQ(Campo(filhos.at("1001").back(), 2), "STTRNP");
    EXPECT_EQ(Campo(filhos.at("1002").back(), 2), "STTRFP");
    EXPECT_TRUE(Registros(linhas, "C197").empty());
    // O ICMS-ST vai à apuração pelo D197 do conhecimento do período, não pela nota.
    EXPECT_EQ(AjusteDebitoST(), Dinheiro::DeReal(12));
}

TEST_F(ConhecimentosFreteTest, FreteDaVendaParaOutraUFNoD197DoConhecimento) {
    params.REG_AJUSTE_ICMS_ST = "D197";
    Notas({1001, 1003});
    CriarNotaSaida({.docto = 1002, .uf = "MG", .transp = 7});
    CriarItem({.docto = 1002});
    erp.Executar("UPDATE NOTASAI SET EMISSAO_NS = '2024-02-20' WHERE DOCTO_NS = 1003;");  // do mês anterior
    Conhecimento(900, "2024-03-10", {1001});
    Conhecimento(901, "2024-03-11", {1002});
    Conhecimento(902, "2024-03-12", {1003});
    const V linhas = Gerar();
    const V d100 = Registros(linhas, "D100");
    ASSERT_EQ(d100.size(), 3u);
    V blocoD;
    for (const std::string& l : linhas)
        if (l.starts_with("|D1") && !l.starts_with("|D190")) blocoD.push_back(l);
    const std::string d197 = "|D197|MG51000001|CONHECIMENTOS||100,00|12,00|12,00|0,00|";
    // A venda para MG não tem o ajuste; a do mês anterior diz que o conhecimento veio depois.
    EXPECT_EQ(blocoD, (V{d100[0], "|D195|STTRNP|" + util::W("ICMS ST de Transporte – responsabilidade do "
                                                            "alienante/remetente – com emissão de CTRC no período|"),
                         d197, d100[1], d100[2],
                         "|D195|STTRFP|" + util::W("ICMS ST de Transporte – responsabilidade do alienante/remetente – "
                                                   "com emissão de CTRC no período posterior|"),
                         d197}));
    EXPECT_EQ(AjusteDebitoST(), Dinheiro::DeReal(24));
    // Fora da apuração do ICMS.
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 3), "0,00");
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 7), "0,00");
}

TEST_F(ConhecimentosFreteTest, PrimeiroConhecimentoPelaOrdemDaChave) {
    params.REG_AJUSTE_ICMS_ST = "D197";
    Notas({1001});
    // Gravados fora de ordem: vale o conhecimento 900 (no período), não o primeiro gravado.
    Conhecimento(901, "2024-04-02", {1001});
    Conhecimento(900, "2024-03-20", {1001});
    EXPECT_EQ(Campo(FilhosPorNota(Gerar()).at("1001").back(), 2), "STTRNP");
}

// O frete configurado dos dois jeitos (código do C197 de ajuste do ST, ou informativo com o E220) entra
// uma vez no E210; os dois códigos juntos, ou nenhum que o conte, vão para a lista de erros. O bloco
// E recalculado: 12,00 de ST do frete a recolher, com a sua obrigação.
TEST_F(ConhecimentosFreteTest, FreteConfiguradoDosDoisJeitosContaUmaVez) {
    struct Caso {
        const char *documento, *apuracao, *e210, *e220;
        V avisos;  // parâmetros citados na lista de erros
    };
    const Caso kCasos[] = {
        {"MG51000001", "", "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|12,00|12,00|0,00|12,00|0,00|0,00|", "", {}},
        {"MG51000001", "MG110001", "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|12,00|12,00|0,00|12,00|0,00|0,00|", "",
         {"AJ_CONHEC_SAIDA_COD", "AJ_APUR_CONHEC_SAIDA_COD"}},
        {"MG91000001", "MG110001", "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|12,00|0,00|12,00|0,00|12,00|0,00|0,00|",
         "|E220|MG110001|FRETE ST|12,00|", {}},
        {"MG91000001", "", "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|12,00|0,00|12,00|0,00|12,00|0,00|0,00|", "",
         {"AJ_CONHEC_SAIDA_COD", "AJ_APUR_CONHEC_SAIDA_COD"}},
    };
    Notas({1001});
    Conhecimento(900, "2024-03-12", {1001});
    for (const Caso& c : kCasos) {
        params.AJ_CONHEC_SAIDA_COD = c.documento;
        params.AJ_APUR_CONHEC_SAIDA_COD = c.apuracao;
        params.AJ_APUR_CONHEC_SAIDA_DESC = "FRETE ST";
        const V linhas = Gerar();
        EXPECT_EQ(Registros(linhas, "C197"), V{fmt::format("|C197|{}|CONHECIMENTOS||100,00|12,00|12,00|0,00|",
                                                            c.documento)});
        EXPECT_EQ(Registros(linhas, "E200"), V{"|E200|MG|01032024|31032024|"}) << c.documento << c.apuracao;
        EXPECT_EQ(Registros(linhas, "E210"), V{c.e210}) << c.documento << c.apuracao;
        EXPECT_EQ(Registros(linhas, "E220"), *c.e220 ? V{c.e220} : V{}) << c.documento << c.apuracao;
        const V e250 = Registros(linhas, "E250");
        ASSERT_EQ(e250.size(), 1u) << c.documento << c.apuracao;
        EXPECT_EQ(Campo(e250[0], 3), "12,00");
        V avisos;
        for (const char* parametro : {"AJ_CONHEC_SAIDA_COD", "AJ_APUR_CONHEC_SAIDA_COD"})
            for (const core::TErro& e : erros.Erros())
                if (e.MENS.find(std::string(parametro) + " ") != std::string::npos ||
                    e.MENS.find(std::string(parametro) + ":") != std::string::npos) {
                    avisos.push_back(parametro);
                    break;
                }
        EXPECT_EQ(avisos, c.avisos) << c.documento << c.apuracao;
    }
}

// Sem o código do C197 do frete de autônomo o valor fica na apuração do ST (pelo E220), sem a linha.
TEST_F(AjustesTest, CodigoDoFreteDeAutonomoVazioDeixaOValorNaApuracao) {
    params.AJ_CONHEC_SAIDA_COD = "MG51000001";
    params.AJ_APUR_CONHEC_SAIDA_COD = "MG110001";
    params.AJ_APUR_CONHEC_SAIDA_DESC = "FRETE ST";
    CriarNotaSaida({.uf = "SP", .transp = 9});
    CriarItem({});
    erp.Executar(
        "UPDATE NOTASAI SET FRETEICMS_NS = 500, ALIQICMFRETE_NS = 12, VRICMFRETE_NS = 60 WHERE DOCTO_NS = 1001;");
    const V linhas = Gerar();
    EXPECT_TRUE(Registros(linhas, "C197").empty());
    EXPECT_EQ(Registros(linhas, "E210"),
              V{"|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|60,00|0,00|60,00|0,00|60,00|0,00|0,00|"});
    EXPECT_EQ(Registros(linhas, "E220"), V{"|E220|MG110001|FRETE ST|60,00|"});
    EXPECT_EQ(Campo(Registros(linhas, "E250").at(0), 3), "60,00");
    bool avisado = false;
    for (const core::TErro& e : erros.Erros()) avisado |= e.MENS.find("AJ_FRETE_AUTONOMO_COD") != std::string::npos;
    EXPECT_TRUE(avisado);
}

TEST_F(AjustesTest, FreteAutonomoEmMgComBaseReduzidaEObrigacaoDoDia8) {
    params.AJ_FRETE_AUT_TRFMG_COD = "MG71000001";
    params.AJ_FRETE_AUT_TRFMG_DESC = "FRETE AUTONOMO MG";
    params.PERC_BASE_FRETE = 0;
    CriarNotaSaida({.transp = 9});
    CriarItem({});
    CriarNotaSaida({.docto = 1002, .transp = 9});  // sem frete: a obrigação vem mesmo assim, com zero
    CriarItem({.docto = 1002});
    erp.Executar("UPDATE NOTASAI SET BICMFRETE_NS = 1000, ALIQICMFRETE_NS = 12 WHERE DOCTO_NS = 1001;");
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V& f = filhos.at("1001");
    EXPECT_EQ(f[f.size() - 2], "|C195|STAUFM|CPF: 529.982.247-25|");
    EXPECT_EQ(f.back(), "|C197|MG71000001|FRETE AUTONOMO MG||800,00|12,00|96,00|0,00|");
    const auto& e250 = g.estado.apuracao.cdsRegE250;
    ASSERT_EQ(e250.size(), 2u);
    EXPECT_EQ(e250[0].COD_OR, "999");
    EXPECT_EQ(e250[0].COD_REC, "2154");
    EXPECT_EQ(e250[0].VL_OR, Dinheiro::DeReal(96));
    EXPECT_EQ(e250[0].DT_VCTO, util::DataHora::Data(2024, 4, 8));
    EXPECT_EQ(e250[1].VL_OR, Dinheiro{});
    EXPECT_EQ(g.estado.apuracao.cdsRegE210.at("MG").DEB_ESP_ST, Dinheiro::DeReal(96));
    EXPECT_TRUE(g.estado.apuracao.cdsRegE220.empty());
}

TEST_F(AjustesTest, FreteAutonomoEmMgSemReducaoQuandoOParametroPede) {
    params.AJ_FRETE_AUT_TRFMG_COD = "MG51000001";
    params.AJ_APUR_CONHEC_SAIDA_COD = "MG110001";
    params.PERC_BASE_FRETE = 100;
    CriarNotaSaida({.transp = 9});
    CriarItem({});
    erp.Executar("UPDATE NOTASAI SET BICMFRETE_NS = 1000, ALIQICMFRETE_NS = 12 WHERE DOCTO_NS = 1001;");
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C197"), V{"|C197|MG51000001|||1000,00|12,00|120,00|0,00|"});
    EXPECT_TRUE(g.estado.apuracao.cdsRegE250.empty());
}

}  // namespace
