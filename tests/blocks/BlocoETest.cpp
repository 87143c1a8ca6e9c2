// Apuração do ICMS: os totais, o bloco E e o saldo credor entre períodos.
#include <gtest/gtest.h>

#include <fstream>

#include "blocks/blocoE/ApuracaoDifal.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoIpi.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "blocks/blocoE/BlocoE.h"
#include "core/FechamentoBlocos.h"
#include "tests/support/GeracaoTeste.h"

namespace {

using core::Dinheiro;
using util::DataHora;

// Fixture exposing g, whose state receives the accumulated ICMS totals.
class AcumularApuracaoICMSTest : public ::testing::Test, public teste::GeracaoTeste {};

// One accumulation per case, then all six totals are checked, so only the expected one may change.
// For C197 and E111 the fourth character of the code picks the total in the cases shown: 0 to 3
// credit, 4 to 6 debit, 7 special debit, anything else or a short code nothing; for C190 the CFOP
// and situation decide.
TEST_F(AcumularApuracaoICMSTest, CadaDocumentoOuAjusteNoSeuTotal) {
    using T = blocks::TotaisApuracaoICMS;
    struct Caso {
        const char* nome;
        const char* origem;
        const char* cfop;
        const char* codSit;
        const char* codAj;
        Dinheiro T::*total;  // nullptr: nenhum total muda
    };
    const Caso kCasos[] = {
        {"saída normal", "C190", "5101", "00", "", &T::VL_TOT_DEBITOS},
        {"entrada", "C190", "1102", "00", "", &T::VL_TOT_CREDITOS},
        {"1605 é débito", "C190", "1605", "00", "", &T::VL_TOT_DEBITOS},
        {"5605 é crédito", "C190", "5605", "00", "", &T::VL_TOT_CREDITOS},
        {"5605 cancelada também é crédito", "C190", "5605", "01", "", &T::VL_TOT_CREDITOS},
        {"saída cancelada", "C190", "6101", "01", "", nullptr},
        {"saída complementar extemporânea", "C190", "5101", "07", "", nullptr},
        {"entrada com situação 01 é crédito", "C190", "2101", "01", "", &T::VL_TOT_CREDITOS},
        {"E111 de outro débito", "E111", "", "", "MG000001", &T::VL_TOT_AJ_DEBITOS},
        {"C197 com 00 é crédito", "C197", "", "", "MG000001", &T::VL_AJ_CREDITOS},
        {"crédito", "C197", "", "", "MG130001", &T::VL_AJ_CREDITOS},
        {"débito", "C197", "", "", "MG450001", &T::VL_AJ_DEBITOS},
        {"débito especial", "C197", "", "", "MG700001", &T::DEB_ESP},
        {"quarto caractere fora da lista", "C197", "", "", "MG190001", nullptr},
        {"código curto", "C197", "", "", "MG3", nullptr},
    };
    // 100001 ten-thousandths is 10,0001, a value with a fourth decimal, compared exactly to show
    // no rounding during accumulation.
    const Dinheiro valor = Dinheiro::DeDecimilesimos(100001);
    for (const Caso& c : kCasos) {
        // Clears the state so totals from earlier cases don't add up.
        g.estado = {};
        // A case with a CFOP is a document and sends the value as valorDocumento; otherwise as
        // valorAjuste.
        const bool documento = c.cfop[0] != '\0';
        blocks::AcumularApuracaoICMS(g, {.origem = c.origem,
                                         .cfop = c.cfop,
                                         .codSit = c.codSit,
                                         .codAj = c.codAj,
                                         .valorDocumento = documento ? valor : Dinheiro{},
                                         .valorAjuste = documento ? Dinheiro{} : valor});
        const T& t = g.estado.apuracao.totais;
        for (Dinheiro T::*campo : {&T::VL_TOT_DEBITOS, &T::VL_TOT_CREDITOS, &T::VL_TOT_AJ_DEBITOS, &T::VL_AJ_CREDITOS,
                                   &T::VL_AJ_DEBITOS, &T::DEB_ESP})
            EXPECT_EQ((t.*campo).Decimilesimos(), campo == c.total ? 100001 : 0) << c.nome;
    }
}

// The due day is placed in the month after the start, limited to that month's length and moved
// from Saturday or Sunday to Monday; in the case shown, −3 gives 01/04/2024.
TEST(CalcularVencimentoICMS, DiaLimitadoEFimDeSemana) {
    struct Caso {
        DataHora inicio;
        int dias;
        DataHora vencimento;
    };
    const Caso kCasos[] = {
        {DataHora::Data(2024, 3, 1), 9, DataHora::Data(2024, 4, 9)},     // terça-feira
        {DataHora::Data(2024, 3, 1), 31, DataHora::Data(2024, 4, 30)},   // 31 vale 30
        {DataHora::Data(2024, 1, 1), 30, DataHora::Data(2024, 2, 29)},   // fevereiro bissexto
        {DataHora::Data(2023, 1, 1), 30, DataHora::Data(2023, 2, 28)},
        {DataHora::Data(2024, 5, 1), 8, DataHora::Data(2024, 6, 10)},    // sábado 08/06 → segunda
        {DataHora::Data(2024, 5, 1), 9, DataHora::Data(2024, 6, 10)},    // domingo 09/06 → segunda
        {DataHora::Data(2024, 3, 1), -3, DataHora::Data(2024, 4, 1)},
    };
    for (const Caso& c : kCasos)
        EXPECT_EQ(blocks::CalcularVencimentoICMS(c.inicio, c.dias), c.vencimento) << c.inicio.Texto() << " " << c.dias;
}

// Fixture generating the bloco E from totals supplied by a preceding stage.
class BlocoETest : public ::testing::Test, public teste::GeracaoTeste {
protected:
    // Gera só o bloco E, com os totais que 'alimentar' deixar.
    std::vector<std::string> GerarBlocoE(std::function<void(core::Geracao&)> alimentar) {
        // The "documentos" stage runs first so the totals exist when GerarBlocoE runs.
        const auto linhas = Gerar({{"documentos", alimentar}, {"bloco E", blocks::GerarBlocoE}});
        return {linhas.begin(), linhas.end()};
    }
    // Stage that records one debit through CFOP 5101 and one credit through CFOP 1101, both with
    // situation 00.
    static std::function<void(core::Geracao&)> Documentos(double debito, double credito) {
        return [=](core::Geracao& g) {
            blocks::AcumularApuracaoICMS(
                g, {.origem = "C190", .cfop = "5101", .codSit = "00", .valorDocumento = Dinheiro::DeReal(debito)});
            blocks::AcumularApuracaoICMS(
                g, {.origem = "C190", .cfop = "1101", .codSit = "00", .valorDocumento = Dinheiro::DeReal(credito)});
        };
    }
    // Counts rows in APURACAOICMS, where the bloco E keeps each period's credit balance.
    int64_t LinhasApuracao() {
        db::Transacao tr(erp.banco());
        db::Consulta q(tr, "select count(*) as N from APURACAOICMS");
        q.Proximo();
        return q["N"].Inteiro();
    }
};

// 1000,10 − 400,05 = 600,05 to pay; the E116 is due 09/04/2024 with revenue 1206 and reference
// 032024. The branch is industrial, so an E500 with zero E520 follows, and the E990 counts 7
// lines.
TEST_F(BlocoETest, DebitoMaiorQueCreditoGeraE116ComVencimentoEMesDeReferencia) {
    const auto linhas = GerarBlocoE(Documentos(1000.10, 400.05));
    const std::vector<std::string> esperado = {
        "|E001|0|",
        "|E100|01032024|31032024|",
        "|E110|1000,10|0,00|0,00|0,00|400,05|0,00|0,00|0,00|0,00|600,05|0,00|600,05|0,00|0,00|",
        "|E116|000|600,05|09042024|1206|||||032024|",
        "|E500|0|01032024|31032024|",
        "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E990|7|",
    };
    EXPECT_EQ(linhas, esperado);
}

// March: 350,50 − 100 = 250,50 carried, no E116. April opens with 250,50, so 300 − 250,50 = 49,50
// due 09/05/2024, and each period keeps one row.
TEST_F(BlocoETest, SaldoCredorPassaParaOMesSeguinteEARegravacaoAtualiza) {
    auto linhas = GerarBlocoE(Documentos(100, 350.50));
    EXPECT_EQ(linhas[2], "|E110|100,00|0,00|0,00|0,00|350,50|0,00|0,00|0,00|0,00|0,00|0,00|0,00|250,50|0,00|");
    EXPECT_TRUE(Registros(linhas, "E116").empty());
    // Generating the same period again must update the March row, not add one.
    GerarBlocoE(Documentos(100, 350.50));
    EXPECT_EQ(LinhasApuracao(), 1) << "a segunda geração do período atualiza o saldo";

    params.DATA_INI = DataHora::Data(2024, 4, 1);
    params.DATA_FIM = DataHora::Data(2024, 4, 30);
    linhas = GerarBlocoE(Documentos(300, 0));
    EXPECT_EQ(linhas[2], "|E110|300,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|250,50|49,50|0,00|49,50|0,00|0,00|");
    EXPECT_EQ(linhas[3], "|E116|000|49,50|09052024|1206|||||042024|");
    EXPECT_EQ(LinhasApuracao(), 2);

    // Um registro do período com outra data final não é alterado e nenhum é acrescentado.
    erp.Executar("UPDATE APURACAOICMS SET DATAFIM_APUICMS = '2024-04-29' WHERE DATAINI_APUICMS = '2024-04-01'");
    GerarBlocoE(Documentos(0, 10));
    EXPECT_EQ(LinhasApuracao(), 2);
}

// Uma geração que falha depois do bloco E (outra etapa, ou a pasta do arquivo) não escreve arquivo e
// não muda o saldo credor que abre o mês seguinte.
TEST_F(BlocoETest, GeracaoQueFalhaNaoMudaOSaldoCredorDoPeriodo) {
    // The lambda returns −1 when no March row exists, which keeps a missing row apart from any
    // real balance.
    GerarBlocoE(Documentos(100, 350.50));  // saldo credor 250,50
    const auto saldo = [&] {
        db::Transacao tr(erp.banco());
        db::Consulta q(tr, "select VALOR_SALDO_CREDOR_AI from APURACAOICMS where DATAINI_APUICMS = '2024-03-01'");
        return q.Proximo() ? q["VALOR_SALDO_CREDOR_AI"].Real() : -1.0;
    };
    ASSERT_DOUBLE_EQ(saldo(), 250.50);
    const std::string pastaBoa = params.DIR_GERACAO;
    // Creates a regular file named x, so using that path as the output folder cannot work.
    std::ofstream(pasta.caminho() / "x") << "um arquivo, não uma pasta";
    const core::EtapaGeracao blocoE{"bloco E", blocks::GerarBlocoE};
    const core::EtapaGeracao falha{"bloco H", [](core::Geracao&) { throw std::runtime_error("falhou"); }};
    struct Caso {
        const char* nome;
        std::string pasta;
        std::vector<core::EtapaGeracao> etapas;
    };
    // One case fails in a stage after the bloco E, the other when writing the file; both feed 1000
    // of debit, which would consume the balance if it were saved.
    const Caso kCasos[] = {
        {"etapa depois do bloco E", pastaBoa, {{"documentos", Documentos(1000, 0)}, blocoE, falha}},
        {"pasta do arquivo impossível", (pasta.caminho() / "x").string(), {{"documentos", Documentos(1000, 0)}, blocoE}},
    };
    for (const Caso& c : kCasos) {
        params.DIR_GERACAO = c.pasta;
        // Both runs must raise runtime_error and leave the March balance at 250,50.
        EXPECT_THROW(core::GerarArquivoSped(g, "", c.etapas), std::runtime_error) << c.nome;
        EXPECT_DOUBLE_EQ(saldo(), 250.50) << c.nome;
    }
}

// Code MG700001 goes to the special debit, 75,25; with no ICMS to pay the E116 still carries that
// amount.
TEST_F(BlocoETest, DebitoEspecialSemIcmsARecolherAindaGeraE116) {
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        blocks::AcumularApuracaoICMS(g, {.origem = "C197", .codAj = "MG700001", .valorAjuste = Dinheiro::DeReal(75.25)});
    });
    EXPECT_EQ(linhas[2], "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|75,25|");
    EXPECT_EQ(linhas[3], "|E116|000|75,25|09042024|1206|||||032024|");
}

// Only the DIFAL of MG, the filing UF in these tests, becomes an E111 with the code and
// description from the parameters: 12,34 in other debits and to pay; the 99 of SP is ignored.
TEST_F(BlocoETest, DifalDaPropriaUFViraAjusteE111) {
    params.AJ_DEB_DIFAL_REG_E111_COD = "MG000099";
    params.AJ_DEB_DIFAL_REG_E111_DESC = "DIFAL";
    auto linhas = GerarBlocoE([](core::Geracao& g) {
        g.estado.apuracao.E310["MG"].VL_TOT_DEBITOS_DIFAL = Dinheiro::DeReal(12.34);
        g.estado.apuracao.E310["SP"].VL_TOT_DEBITOS_DIFAL = Dinheiro::DeReal(99);
    });
    EXPECT_EQ(linhas[2], "|E110|0,00|0,00|12,34|0,00|0,00|0,00|0,00|0,00|0,00|12,34|0,00|12,34|0,00|0,00|");
    EXPECT_EQ(linhas[3], "|E111|MG000099|DIFAL|12,34|");

    // A zero DIFAL produces no E111.
    linhas = GerarBlocoE([](core::Geracao& g) { g.estado.apuracao.E310["MG"].VL_TOT_DEBITOS_DIFAL = Dinheiro{}; });
    EXPECT_EQ(Registros(linhas, "E111").size(), 0u);
}

// Period in 2010: the E116 ends without a reference month; Sunday 09/01/2011 moves to Monday
// 10/01/2011.
TEST_F(BlocoETest, PeriodoAnteriorA2011SemMesDeReferencia) {
    // só o bloco E, sem o 0000: a versão do leiaute é desconhecida e o E116 antigo tem um campo a menos que o atual
    problemasEsperados = {"qtd_campos"};
    params.DATA_INI = DataHora::Data(2010, 12, 1);
    params.DATA_FIM = DataHora::Data(2010, 12, 31);
    const auto linhas = GerarBlocoE(Documentos(10, 0));
    EXPECT_EQ(linhas[3], "|E116|000|10,00|10012011|1206|||||");
}

// Um grupo E200 por UF com movimento: cada valor no seu campo do E210, os saldos pela fórmula do
// leiaute, o recolher com a sua obrigação, uma UF só com entradas de ST sem campo e obrigações de
// valor zero fora do arquivo.
TEST_F(BlocoETest, ApuracaoDoSTPorUFComSaldosPelaFormula) {
    // SP gets retention 100, devolução 20, ressarcimento 5, the extemporaneous 3 as special debit,
    // a credit adjustment of 30 (fourth character 2) and a document adjustment of 7 in the debit
    // adjustments. RJ's 2102 goes to other credits, 50, and the deduction of 4 raises its carried
    // credit to 54. MG's C590 1253 changes no field, and its zero obligation is left out.
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        using blocks::AcumularDocumentoST;
        const auto reais = [](double v) { return Dinheiro::DeReal(v); };
        AcumularDocumentoST(g, {.origem = "C190", .uf = "SP", .cfop = "6401", .codSit = "00", .valor = reais(100)});
        AcumularDocumentoST(g, {.origem = "C190", .uf = "SP", .cfop = "2411", .codSit = "00", .valor = reais(20)});
        AcumularDocumentoST(g, {.origem = "C190", .uf = "SP", .cfop = "2603", .codSit = "00", .valor = reais(5)});
        AcumularDocumentoST(g, {.origem = "C190", .uf = "SP", .cfop = "6401", .codSit = "07", .valor = reais(3)});
        blocks::AcumularAjusteApuracaoST(g, "SP", "SP120001", "OUTRO CREDITO", reais(30));
        blocks::AcumularAjusteDocumentoST(g, "SP51000001", reais(7));
        AcumularDocumentoST(g, {.origem = "C190", .uf = "RJ", .cfop = "2102", .codSit = "00", .valor = reais(50)});
        blocks::AcumularAjusteApuracaoST(g, "RJ", "RJ140001", "DEDUCAO", reais(4));
        AcumularDocumentoST(g, {.origem = "C590", .uf = "MG", .cfop = "1253", .codSit = "00", .valor = reais(9)});
        blocks::AcumularObrigacaoST(g, "MG", "999", Dinheiro{}, DataHora::Data(2024, 4, 8), "", "2154");
    });
    const std::vector<std::string> esperado = {
        "|E200|MG|01032024|31032024|",
        "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E200|RJ|01032024|31032024|",
        "|E210|1|0,00|0,00|0,00|50,00|0,00|0,00|0,00|0,00|0,00|4,00|0,00|54,00|0,00|",
        "|E220|RJ140001|DEDUCAO|4,00|",
        "|E200|SP|01032024|31032024|",
        // 100 + 7 de débitos, 20 + 5 + 30 de créditos: 52 a recolher, com os 3 do extemporâneo à parte.
        "|E210|1|0,00|20,00|5,00|30,00|0,00|100,00|0,00|7,00|52,00|0,00|52,00|0,00|3,00|",
        "|E220|SP120001|OUTRO CREDITO|30,00|",
        "|E250|999|55,00|09042024|1214|||||032024|",
    };
    // Keeps the E200 to E250 lines, in generation order.
    std::vector<std::string> grupos;
    for (const std::string& l : linhas)
        if (l.starts_with("|E2")) grupos.push_back(l);
    EXPECT_EQ(grupos, esperado);
}

// O E210 de um arquivo unificado soma campo a campo ao da mesma UF, com os seus E220 sem somá-los de
// novo; os saldos saem da soma.
TEST_F(BlocoETest, E210UnificadoSomaAosDocumentosDaUF) {
    // SP: retention 100 + 40 = 140, devolução 10, other debits 8, special debit 2; balance 140 + 8
    // − 10 = 138, and the E250 is 138 + 2 = 140. The E220 of 8 is listed but not added to other
    // debits a second time.
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        blocks::AcumularDocumentoST(
            g, {.origem = "C190", .uf = "SP", .cfop = "6401", .codSit = "00", .valor = Dinheiro::DeReal(100)});
        blocks::TRegE210 outro;
        outro.VL_DEVOL_ST = Dinheiro::DeReal(10);
        outro.VL_RETENCAO_ST = Dinheiro::DeReal(40);
        outro.DEB_ESP_ST = Dinheiro::DeReal(2);
        outro.VL_OUT_DEB_ST = Dinheiro::DeReal(8);
        blocks::AcumularE210Unificado(g, "SP", outro);
        blocks::AcumularE220Unificado(g, "SP", "SP100009", "OUTRO DEBITO", Dinheiro::DeReal(8));
    });
    EXPECT_EQ(Registros(linhas, "E210"), std::vector<std::string>{"|E210|1|0,00|10,00|0,00|0,00|0,00|140,00|8,00|"
                                                                  "0,00|138,00|0,00|138,00|0,00|2,00|"});
    EXPECT_EQ(Registros(linhas, "E220"), std::vector<std::string>{"|E220|SP100009|OUTRO DEBITO|8,00|"});
    EXPECT_TRUE(Registros(linhas, "E250").at(0).starts_with("|E250|999|140,00|"));
}

// O ST de um documento vai ao campo do E210 que o seu CFOP pede, na UF do participante; o de um
// ajuste da apuração (E220) ao da quarta posição do código, na UF da tabela do código.
TEST(AcumularDocumentoST, CadaCfopNoSeuCampo) {
    using E = blocks::TRegE210;
    struct Caso {
        const char *origem, *cfop, *codSit;
        Dinheiro E::*campo;  // nullptr: a UF só passa a ter o seu E200
    };
    const Caso kCasos[] = {
        {"C190", "6401", "00", &E::VL_RETENCAO_ST},  {"C190", "5405", "00", &E::VL_RETENCAO_ST},
        {"C590", "5253", "00", &E::VL_RETENCAO_ST},  {"C190", "5401", "01", &E::DEB_ESP_ST},
        {"C190", "1410", "00", &E::VL_DEVOL_ST},     {"C190", "2662", "00", &E::VL_DEVOL_ST},
        {"C190", "1603", "00", &E::VL_RESSARC_ST},   {"C190", "2603", "00", &E::VL_RESSARC_ST},
        {"C190", "1102", "00", &E::VL_OUT_CRED_ST},  {"C190", "3102", "00", nullptr},
        {"C590", "1253", "00", nullptr},
    };
    // All nine value fields of the E210, checked in every case.
    Dinheiro E::*const campos[] = {&E::VL_DEVOL_ST,    &E::VL_RESSARC_ST, &E::VL_OUT_CRED_ST,
                                   &E::VL_AJ_CREDITOS_ST, &E::VL_RETENCAO_ST, &E::VL_OUT_DEB_ST,
                                   &E::VL_AJ_DEBITOS_ST,  &E::VL_DEDUCOES_ST, &E::DEB_ESP_ST};
    for (const Caso& c : kCasos) {
        teste::GeracaoTeste t;
        blocks::AcumularDocumentoST(t.g, {.origem = c.origem, .uf = "SP", .cfop = c.cfop, .codSit = c.codSit,
                                          .valor = Dinheiro::DeReal(10)});
        const auto& e210 = t.g.estado.apuracao.cdsRegE210;
        ASSERT_EQ(e210.count("SP"), 1u) << c.cfop;
        for (Dinheiro E::*campo : campos)
            EXPECT_EQ(e210.at("SP").*campo, campo == c.campo ? Dinheiro::DeReal(10) : Dinheiro{}) << c.cfop;
    }
}

// The fourth character picks the field in the cases shown (0 or 1 other debits, 2 or 3 other
// credits, 4 deductions, 5 special debit) and the first two pick the UF, so MG130001 lands in MG
// despite the SP argument. An empty code keeps the SP argument and other debits and writes no
// E220.
TEST(AcumularAjusteApuracaoST, QuartaPosicaoDizOCampoEACodigoAUF) {
    using E = blocks::TRegE210;
    struct Caso {
        const char *codigo, *uf;
        Dinheiro E::*campo;
        bool e220;
    };
    const Caso kCasos[] = {
        {"SP100001", "SP", &E::VL_OUT_DEB_ST, true},  {"SP110001", "SP", &E::VL_OUT_DEB_ST, true},
        {"SP120001", "SP", &E::VL_OUT_CRED_ST, true}, {"MG130001", "MG", &E::VL_OUT_CRED_ST, true},
        {"SP140001", "SP", &E::VL_DEDUCOES_ST, true}, {"SP150001", "SP", &E::DEB_ESP_ST, true},
        {"", "SP", &E::VL_OUT_DEB_ST, false},  // sem código: o imposto fica, o E220 não
    };
    for (const Caso& c : kCasos) {
        teste::GeracaoTeste t;
        blocks::AcumularAjusteApuracaoST(t.g, "SP", c.codigo, "DESCR", Dinheiro::DeReal(10));
        const blocks::TApuracao& a = t.g.estado.apuracao;
        ASSERT_EQ(a.cdsRegE210.size(), 1u) << c.codigo;
        EXPECT_EQ(a.cdsRegE210.at(c.uf).*c.campo, Dinheiro::DeReal(10)) << c.codigo;
        EXPECT_EQ(a.cdsRegE220.count({c.uf, c.codigo}), c.e220 ? 1u : 0u) << c.codigo;
    }
}

}  // namespace

namespace {

using core::Dinheiro;
using util::DataHora;
using V = std::vector<std::string>;

// Reuses the bloco E fixture for the IPI group.
class ApuracaoIpiTest : public BlocoETest {};

// Entries (CFOP 1101) give IPI credit, outputs (5101) debit, and the export 7101 is listed in its
// own E510 but not counted: 35,50 − 10 leaves 25,50 owed in the last field, 15 − 40 leaves 25,00
// as credit, and equal values leave both zero.
TEST_F(ApuracaoIpiTest, EntradasCreditamSaidasDebitamExportacaoFicaFora) {
    struct Caso {
        const char* nome;
        double entrada, saida;
        const char* e520;
    };
    const Caso kCasos[] = {
        {"débito maior", 10, 35.5, "|E520|0,00|35,50|10,00|0,00|0,00|0,00|25,50|"},
        {"crédito maior", 40, 15, "|E520|0,00|15,00|40,00|0,00|0,00|25,00|0,00|"},
        {"iguais", 20, 20, "|E520|0,00|20,00|20,00|0,00|0,00|0,00|0,00|"},
    };
    for (const Caso& c : kCasos) {
        const auto linhas = GerarBlocoE([&](core::Geracao& g) {
            // Each E510 carries accounting value and base of ten times the IPI, e.g. 99 gives
            // 990,00.
            auto ipi = [](double v) { return blocks::TRegE510{Dinheiro::DeReal(v * 10), Dinheiro::DeReal(v * 10),
                                                              Dinheiro::DeReal(v)}; };
            blocks::AcumularE510(g, "1101", "00", ipi(c.entrada));
            blocks::AcumularE510(g, "5101", "50", ipi(c.saida));
            blocks::AcumularE510(g, "7101", "53", ipi(99));
        });
        EXPECT_EQ(Registros(linhas, "E500"), V{"|E500|0|01032024|31032024|"}) << c.nome;
        EXPECT_EQ(Registros(linhas, "E510").size(), 3u) << c.nome;
        EXPECT_EQ(Registros(linhas, "E510")[2], "|E510|7101|53|990,00|990,00|99,00|") << c.nome;
        EXPECT_EQ(Registros(linhas, "E520"), V{c.e520}) << c.nome;
    }
}

// Activity type 1 in FILIAL means no E500, E510 or E520, even with an IPI output.
TEST_F(ApuracaoIpiTest, FilialNaoIndustrialSemGrupoE500) {
    erp.Executar("UPDATE FILIAL SET TIPO_ATIVIDADE_SPED_FI = '1'");
    RecarregarFiliais();
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        blocks::AcumularE510(g, "5101", "50", {Dinheiro::DeReal(100), Dinheiro::DeReal(100), Dinheiro::DeReal(10)});
    });
    for (const char* reg : {"E500", "E510", "E520"}) EXPECT_TRUE(Registros(linhas, reg).empty()) << reg;
}

class ApuracaoDifalTest : public BlocoETest {
protected:
    // Access key given to the second sale only, so only that document carries one.
    static constexpr const char* kChave = "31240300000000000191550010000000021000000013";
    // Duas vendas para o RJ (uma com parcela do remetente) e uma para SP com devolução maior que a venda
    // (o crédito passa para o mês seguinte e a obrigação da venda se vai).
    static void Vendas(core::Geracao& g) {
        // Builds one DIFAL partition for the UF with destination, FCP and sender amounts; the
        // document number is also its day of March.
        auto venda = [&](const char* uf, int docto, double dest, double fcp, double rem) {
            blocks::TPartilhaDifal p;
            p.UF_DEST = uf;
            p.COD_RECEITA_DIFAL = "100102";
            p.COD_RECEITA_FCP = "100129";
            p.VL_ICMS_UF_DEST = Dinheiro::DeReal(dest);
            p.VL_FCP_UF_DEST = Dinheiro::DeReal(fcp);
            p.VL_ICMS_UF_REM = Dinheiro::DeReal(rem);
            p.FILIAL = 1;
            p.SERIE_ERP = "1";
            p.documento = {.COD_PART = "C000001", .MODELO = "55", .SERIE = "1", .DOCTO = std::to_string(docto),
                           .CHAVE = docto == 2 ? kChave : "", .EMISSAO = DataHora::Data(2024, 3, docto), .VALOR = {}};
            blocks::AcumularPartilhaDifal(g, p);
        };
        // RJ: 70 DIFAL plus 20 FCP, then 30,50 DIFAL with 4,25 for the sender; SP: 10 of DIFAL
        // against a devolução credit of 15.
        venda("RJ", 1, 70, 20, 0);
        venda("RJ", 2, 30.5, 0, 4.25);
        venda("SP", 3, 10, 0, 0);
        blocks::AcumularCreditoDifalDevolucao(g, "SP", Dinheiro::DeReal(15), Dinheiro{}, Dinheiro{});
    }
};

// MG receives the sender's 4,25 with its E311 and the E313 of note 2. RJ adds 70 + 30,50 = 100,50
// of DIFAL and 20 of FCP, one E316 per document and tribute (003 DIFAL, 006 FCP) due on the
// emission date. SP's 15 credit against 10 leaves 5 to carry and no E316.
TEST_F(ApuracaoDifalTest, GrupoPorUFComAjusteDaPropriaUFEObrigacoesDasOutras) {
    params.AJ_DEB_DIFAL_REG_E311_COD = "MG220001";
    params.AJ_DEB_DIFAL_REG_E311_DESC = "DIFAL REMETENTE";
    const auto linhas = GerarBlocoE(Vendas);
    const V esperado = {
        "|E300|MG|01032024|31032024|",
        "|E310|1|0|4,25|0|0,00|4,25|0,00|0|0,00|0,00|0|0|0,00|0|0,00|0|0,00|0|0,00|0,00|0|",
        "|E311|MG220001|DIFAL REMETENTE|4,25|",
        "|E313|C000001|55|1||2|31240300000000000191550010000000021000000013|02032024||4,25|",
        "|E300|RJ|01032024|31032024|",
        "|E310|1|0|100,50|0|0,00|0,00|100,50|0|100,50|0,00|0|0|20,00|0|0,00|0|20,00|0|20,00|0,00|0|",
        "|E316|003|70,00|01032024|100102|||||032024|",
        "|E316|006|20,00|01032024|100129|||||032024|",
        "|E316|003|30,50|02032024|100102|||||032024|",
        "|E300|SP|01032024|31032024|",
        "|E310|1|0|10,00|0|15,00|0,00|0,00|0|0,00|5,00|0|0|0,00|0|0,00|0|0,00|0|0,00|0,00|0|",
    };
    V grupo;
    for (const std::string& l : linhas)
        if (l.compare(0, 3, "|E3") == 0) grupo.push_back(l);
    EXPECT_EQ(grupo, esperado);
}

// Without AJ_DEB_DIFAL_REG_E311_COD no E311 or E313 is written, and exactly one error on register
// E311 names that parameter.
TEST_F(ApuracaoDifalTest, SemCodigoDoAjusteNenhumE311VazioEOErroDizOParametro) {
    problemasEsperados = {"e310_formula"};
    const auto linhas = GerarBlocoE(Vendas);
    EXPECT_TRUE(Registros(linhas, "E311").empty());
    EXPECT_TRUE(Registros(linhas, "E313").empty());
    ASSERT_EQ(erros.Erros().size(), 1u);
    EXPECT_EQ(erros.Erros().begin()->REG, "E311");
    EXPECT_NE(erros.Erros().begin()->MENS.find("AJ_DEB_DIFAL_REG_E311_COD"), std::string::npos);
}

// Before 2017 the E310 has thirteen fields: RJ joins DIFAL and FCP, 100,50 + 20 = 120,50, and SP's
// 10 is all due, as the devolução credit has no field.
TEST_F(ApuracaoDifalTest, AntesDe2017TrezeCampos) {
    problemasEsperados = {"qtd_campos"};
    params.DATA_INI = DataHora::Data(2016, 3, 1);
    params.DATA_FIM = DataHora::Data(2016, 3, 31);
    params.AJ_DEB_DIFAL_REG_E311_COD = "MG220001";
    const auto linhas = GerarBlocoE(Vendas);
    EXPECT_EQ(Registros(linhas, "E310"),
              (V{"|E310|1|0|4,25|0|0,00|0|0|4,25|0,00|0|0,00|0,00|0|",
                 "|E310|1|0|100,50|0|20,00|0|0|0,00|120,50|0|120,50|0,00|0|",
                 "|E310|1|0|10,00|0|0,00|0|0|0,00|10,00|0|10,00|0,00|0|"}));
}

// A BA sale with no sender part still opens the MG E300, with no E311 and no error.
TEST_F(ApuracaoDifalTest, VendaSemParcelaDoRemetenteAindaAbreAPropriaUFSemAjuste) {
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        blocks::TPartilhaDifal p;
        p.UF_DEST = "BA";
        p.COD_RECEITA_DIFAL = "100102";
        p.VL_ICMS_UF_DEST = Dinheiro::DeReal(5);
        p.documento.DOCTO = "9";
        p.documento.EMISSAO = DataHora::Data(2024, 3, 5);
        blocks::AcumularPartilhaDifal(g, p);
    });
    EXPECT_EQ(Registros(linhas, "E300").size(), 2u);
    EXPECT_EQ(Registros(linhas, "E300")[1], "|E300|MG|01032024|31032024|");
    EXPECT_TRUE(Registros(linhas, "E311").empty());
    EXPECT_TRUE(erros.Erros().empty());
}

}  // namespace

namespace {

// A devolução credita o DIFAL e o FCP da UF de destino da venda, e cada crédito abate as obrigações
// do seu tributo.
TEST_F(ApuracaoDifalTest, MesmoNumeroEmSeriesDiferentesEDevolucaoQueAbateAObrigacao) {
    const auto linhas = GerarBlocoE([](core::Geracao& g) {
        // Same number 7 in series 1 and 2 counts as two documents, doubling DIFAL to 80 and FCP to
        // 16.
        for (const char* serie : {"1", "2"}) {
            blocks::TPartilhaDifal p;
            p.UF_DEST = "RJ";
            p.COD_RECEITA_DIFAL = "100102";
            p.COD_RECEITA_FCP = "100129";
            p.VL_ICMS_UF_DEST = Dinheiro::DeReal(40);
            p.VL_FCP_UF_DEST = Dinheiro::DeReal(8);
            p.FILIAL = 1;
            p.SERIE_ERP = serie;
            p.documento.DOCTO = "7";
            p.documento.EMISSAO = DataHora::Data(2024, 3, 7);
            blocks::AcumularPartilhaDifal(g, p);
        }
        // The 50 credits DIFAL and the last argument, 10, credits FCP for RJ.
        blocks::AcumularCreditoDifalDevolucao(g, "RJ", Dinheiro::DeReal(50), Dinheiro{}, Dinheiro::DeReal(10));
    });
    // DIFAL: 80 de débito, 50 de crédito, 30 a recolher, que a segunda obrigação leva; FCP: 16 de
    // débito, 10 de crédito, 6 a recolher, também na segunda.
    EXPECT_EQ(Registros(linhas, "E310")[1],
              "|E310|1|0|80,00|0|50,00|0,00|30,00|0|30,00|0,00|0|0|16,00|0|10,00|0|6,00|0|6,00|0,00|0|");
    // Only the second document keeps an E316 per tribute: the first's 40 of DIFAL and 8 of FCP are
    // absorbed by the credits.
    EXPECT_EQ(Registros(linhas, "E316"),
              (V{"|E316|003|30,00|07032024|100102|||||032024|", "|E316|006|6,00|07032024|100129|||||032024|"}));
}

}  // namespace
