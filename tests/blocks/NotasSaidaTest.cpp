// Notas de saída: seleção, situação do documento, C100 (inteiro e reduzido), C160, C101 com o DIFAL
// e o que as notas levam à apuração do bloco E.
#include <gtest/gtest.h>

#include "blocks/blocoC/NotasSaida.h"
#include "tests/blocks/NotasSaidaTeste.h"

namespace {

using teste::ItemTeste;
using teste::NotaTeste;
using util::DataHora;
using V = std::vector<std::string>;

// Access key of the default test note, number 1001, reused in the expected C100 lines.
const std::string kChave = teste::ChaveNfe(1001);

TEST(SituacaoDocSaida, PrimeiraRegraQueValeDaASituacao) {
    struct Caso {
        const char *tpnota, *situacao, *status, *finalidade, *cnpj;
        double valor;
        const char* codSit;
    };
    const Caso kCasos[] = {
        {"C", "I", "100", "1", "1", 10, "05"},  // inutilizada
        {"C", "N", "100", "1", "1", 10, "02"},  // cancelada
        {"N", "N", "100", "1", "1", 10, "04"},  // denegada
        {"S", "N", "110", "1", "1", 10, "04"},  // uso denegado pela SEFAZ
        {"S", "N", "205", "1", "1", 10, "04"},
        {"S", "N", "100", "2", "1", 10, "06"},  // complementar
        {"S", "N", "100", "1", "17432896000180", 0, "08"},  // para a própria filial, sem valor
        {"S", "N", "100", "1", "17432896000180", 5, "00"},
        {"A", "N", "100", "1", "1", 10, "08"},
        {"S", "N", "100", "1", "1", 10, "00"},
    };
    core::TParametros p;
    // CNPJ_FIL carries the mask while the cases use bare digits, so the own-filial rule must
    // compare digits only.
    p.CNPJ_FIL = "17.432.896/0001-80";
    for (const Caso& c : kCasos) {
        blocks::TNotaSaida ns;
        ns.TPNOTA_NS = c.tpnota;
        ns.SITUACAO_NS = c.situacao;
        ns.CODSTATUS_NFE_NS = c.status;
        ns.FINALIDADE_NFE_NS = c.finalidade;
        ns.CNPJ_NS = c.cnpj;
        ns.VALOR_NS = c.valor;
        EXPECT_EQ(blocks::SituacaoDocSaida(ns, p), c.codSit) << c.tpnota << " " << c.status << " " << c.cnpj;
    }
}

class NotasSaidaTest : public ::testing::Test, public teste::NotasSaidaTeste {
protected:
    // Covers the whole month. For example, 2024 and 2 give 1 to 29 February through DiasNoMes.
    void Periodo(int ano, int mes) {
        params.DATA_INI = DataHora::Data(ano, mes, 1);
        params.DATA_FIM = DataHora::Data(ano, mes, util::DiasNoMes(ano, mes));
    }
    // Nota com um item padrão.
    void NotaComItem(NotaTeste n) {
        // The item takes the note's docto and serie so it attaches to that note.
        CriarNotaSaida(n);
        CriarItem({.docto = n.docto, .serie = n.serie});
    }
    static V NumerosC100(const V& linhas) {
        V r;
        for (const std::string& l : Registros(linhas, "C100")) r.push_back(Campo(l, 8));
        return r;
    }
};

// An April note is outside the period. C001 goes out with indicator 1 and no C100. The caption is
// matched as "Notas de Sa" so the accented ending does not matter.
TEST_F(NotasSaidaTest, PeriodoSemNotasNaoGravaNadaNemMostraLegenda) {
    V legendas;
    progresso.DefinirCallback([&](const core::TProgresso& p) { legendas.push_back(p.Texto); });
    NotaComItem({.emissao = "2024-04-01"});
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C001"), V{"|C001|1|"});
    EXPECT_TRUE(Registros(linhas, "C100").empty());
    for (const std::string& l : legendas) EXPECT_EQ(l.find("Notas de Sa"), std::string::npos) << l;
}

// A model 55 sale gives C001 indicator 0 and participant C000123 in both C100 and 0150. There is
// no C170 because GERAR_C170_SAI is off. The 180,00 debit reaches E110 as the ICMS to pay.
TEST_F(NotasSaidaTest, NotaNormalGravaC100C190EOParticipante) {
    NotaComItem({});
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C001"), V{"|C001|0|"});
    EXPECT_EQ(Registros(linhas, "C100"),
              V{std::string("|C100|1|0|C000123|55|00|1|1001|") + kChave +
                "|10032024|11032024|1000,00|1|0,00|0,00|1000,00|0|0,00|0,00|0,00|1000,00|180,00|0,00|0,00|0,00|16,50|"
                "76,00|0,00|0,00|"});
    EXPECT_TRUE(Registros(linhas, "C170").empty()) << "modelo 55 sem GERAR_C170_SAI";
    EXPECT_EQ(Registros(linhas, "C190"), V{"|C190|000|5101|18,00|1000,00|1000,00|180,00|0,00|0,00|0,00|0,00||"});
    EXPECT_EQ(Registros(linhas, "0150").size(), 1u);
    EXPECT_EQ(Campo(Registros(linhas, "0150")[0], 2), "C000123");
    EXPECT_EQ(Registros(linhas, "E110")[0],
              "|E110|180,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|180,00|0,00|180,00|0,00|0,00|");
    // C100 e C190 juntos, logo depois do C001.
    EXPECT_EQ(Campo(linhas[std::find(linhas.begin(), linhas.end(), "|C001|0|") - linhas.begin() + 2], 1), "C190");
}

TEST_F(NotasSaidaTest, DocumentoSemEfeitoSoTemOC100Reduzido) {
    problemasEsperados = {"chave_documento"};  // cancelada antes de 2011: a chave não sai
    // Builds the reduced C100: indicators, model, COD_SIT, series, number and key, with every
    // other field empty.
    auto reduzido = [](const char* sit, const std::string& chave) {
        return std::string("|C100|1|0||55|") + sit + "|1|1001|" + chave + "|||||||||||||||||||||";
    };
    struct Caso {
        const char* nome;
        NotaTeste nota;
        V c100;  // vazio: a nota não aparece
    };
    // Cancelled notes keep the reduced line, losing the key before 2011. Denegated and unused ones
    // keep it only before 2023 and vanish from 2023 on.
    const Caso kCasos[] = {
        {"cancelada", {.tpnota = "C", .emissao = "2024-03-10"}, {reduzido("02", kChave)}},
        {"cancelada antes de 2011 perde a chave", {.tpnota = "C", .emissao = "2010-12-10"}, {reduzido("02", "")}},
        {"denegada pela SEFAZ antes de 2023", {.codstatus = "110", .emissao = "2022-03-10"}, {reduzido("04", kChave)}},
        {"denegada pela SEFAZ desde 2023", {.codstatus = "110", .emissao = "2024-03-10"}, {}},
        {"denegada pelo ERP antes de 2023", {.tpnota = "N", .emissao = "2022-03-10"}, {reduzido("04", kChave)}},
        {"denegada pelo ERP desde 2023", {.tpnota = "N", .emissao = "2024-03-10"}, {}},
        {"inutilizada antes de 2023", {.tpnota = "C", .situacao = "I", .emissao = "2022-03-10"}, {reduzido("05", kChave)}},
        {"inutilizada desde 2023", {.tpnota = "C", .situacao = "I", .emissao = "2024-03-10"}, {}},
    };
    for (const Caso& c : kCasos) {
        erp.Executar("DELETE FROM ITENSNS; DELETE FROM NOTASAI;");
        // The period is March of the emission year. The 2010 note is issued in December, so that
        // case needs December 2010 instead.
        Periodo(std::stoi(c.nota.emissao.substr(0, 4)), 3);
        if (c.nota.emissao.starts_with("2010")) Periodo(2010, 12);
        NotaComItem(c.nota);
        const V linhas = Gerar();
        EXPECT_EQ(Registros(linhas, "C100"), c.c100) << c.nome;
        // No reduced document brings a C190 or a 0150 participant.
        EXPECT_TRUE(Registros(linhas, "C190").empty()) << c.nome;
        EXPECT_TRUE(Registros(linhas, "0150").empty()) << c.nome;
    }
}

// Notes without a protocol, of species NFS, or own entries with CFOP 1202 are dropped. The
// cancelled 1202 note and those with NULL species or NULL CFOP stay. Docto 8 is in April, and 7,
// issued at the period's last minute, is expected last.
TEST_F(NotasSaidaTest, SelecaoPorFilialPeriodoEspecieECfop) {
    // notas incompletas de propósito (sem itens, sem cliente, saída antes da emissão)
    problemasEsperados = {"datas_documento", "filho_ausente", "obrigatorio", "referencia"};
    NotaComItem({.docto = 1});
    NotaComItem({.docto = 2, .protocolo = ""});                     // NF-e sem autorização
    NotaComItem({.docto = 3, .especie = "NFS"});                    // nota de serviço
    NotaComItem({.docto = 4, .cfop = "1202"});                      // entrada em nota própria
    NotaComItem({.docto = 5, .tpnota = "C", .cfop = "1202"});       // ... cancelada
    NotaComItem({.docto = 6, .especie = "", .protocolo = ""});      // espécie nula
    NotaComItem({.docto = 7, .emissao = "2024-03-31 23:59:00"});
    NotaComItem({.docto = 8, .emissao = "2024-04-01"});
    NotaComItem({.docto = 9, .cfop = ""});                          // sem CFOP
    // Turns 6 and 9 into real NULLs. It also inserts a bare filial-2 note with no item or client,
    // one of the incomplete notes the expected problems allow for.
    erp.Executar("UPDATE NOTASAI SET ESPECIE_DOC_NS = NULL WHERE DOCTO_NS = 6;"
                 "UPDATE NOTASAI SET CFOP_NS = NULL WHERE DOCTO_NS = 9;"
                 "INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, EMISSAO_NS, TPNOTA_NS, CFOP_NS, MODELO_DOC_NS)"
                 " VALUES (2, 10, '1', '2024-03-10', 'S', '5101', '01');");
    EXPECT_EQ(NumerosC100(Gerar()), (V{"1", "5", "6", "9", "7"}));

    // With FILIAL_2, note 10 is also selected, after all filial-1 notes.
    params.FILIAL_2 = 2;  // filiais consolidadas
    EXPECT_EQ(NumerosC100(Gerar()), (V{"1", "5", "6", "9", "7", "10"}));
}

// NULL situation and type must not exclude the note.
TEST_F(NotasSaidaTest, SituacaoNulaNaoTiraANotaDaSelecao) {
    NotaComItem({});
    erp.Executar("UPDATE NOTASAI SET SITUACAO_NS = NULL, TPNOTA_NS = NULL");
    EXPECT_EQ(NumerosC100(Gerar()), V{"1001"});
}

// With the parameter on, only models 55 and 65 qualify, and "5" is not 55. With it off, the answer
// depends on the configured office code and the period start. One code qualifies from November
// 2017 but not October, and model 57 qualifies for another.
TEST_F(NotasSaidaTest, SerieComTresAlgarismos) {
    // as séries 12 e 123 diferem da série 001 da chave de teste
    problemasEsperados = {"chave_documento"};
    struct Caso {
        const char* modelo;
        bool parametro;
        const char* escritorio;
        DataHora inicio;
        bool tres;
    };
    const Caso kCasos[] = {
        {"55", true, "", DataHora::Data(2024, 3, 1), true},
        {"65", true, "", DataHora::Data(2024, 3, 1), true},
        {"01", true, "", DataHora::Data(2024, 3, 1), false},
        {"5", true, "", DataHora::Data(2024, 3, 1), false},
        {"55", false, "", DataHora::Data(2024, 3, 1), false},
        {"55", false, "VORLIKA", DataHora::Data(2017, 9, 1), true},
        {"55", false, "TUNO", DataHora::Data(2017, 8, 1), false},
        {"57", false, "DORBE_MANTU", DataHora::Data(2018, 6, 1), true},
        {"55", false, "PELU", DataHora::Data(2017, 11, 1), true},
        {"55", false, "PELU", DataHora::Data(2017, 10, 1), false},
    };
    // Changing params and configuracoes changes the next SerieTresDigitos call, with no generation
    // in between.
    for (const Caso& c : kCasos) {
        params.SERIE_DOCTO_3_DIGITOS = c.parametro;
        configuracoes.COD_CONTABILIDADE = c.escritorio;
        params.DATA_INI = c.inicio;
        EXPECT_EQ(blocks::SerieTresDigitos(g, c.modelo), c.tres) << c.modelo << " " << c.escritorio;
    }

    params.SERIE_DOCTO_3_DIGITOS = true;
    configuracoes.COD_CONTABILIDADE = "";
    Periodo(2024, 3);
    // Default series 1 on model 55 becomes 001, 12 becomes 012 and 123 stays. The model 01 note
    // keeps 1. The key problem is expected because 12 and 123 differ from the key's 001.
    NotaComItem({.docto = 1});
    NotaComItem({.docto = 2, .modelo = "01", .especie = "NF"});
    NotaComItem({.docto = 3, .serfisc = "12"});
    NotaComItem({.docto = 4, .serfisc = "123"});
    V series;
    for (const std::string& l : Registros(Gerar(), "C100")) series.push_back(Campo(l, 7));
    EXPECT_EQ(series, (V{"001", "1", "012", "123"}));
}

TEST_F(NotasSaidaTest, DataDeSaidaIndicadorDePagamentoENumero) {
    // nota de entrada própria com CFOP de saída, número fiscal diferente do da chave e pagamento 9
    // (sem pagamento), que o leiaute 020 não lista
    problemasEsperados = {"cfop_direcao", "chave_documento", "valores_validos"};
    struct Caso {
        NotaTeste nota;
        const char *dtES, *indPagto;
    };
    const Caso kCasos[] = {
        {{.docto = 1}, "11032024", "1"},
        {{.docto = 2, .dtsaida = ""}, "", "1"},
        {{.docto = 3, .dtsaida = "2024-04-01"}, "", "1"},             // depois do período
        {{.docto = 4, .dtsaida = "2024-03-31 18:00:00"}, "31032024", "1"},
        {{.docto = 5, .dtsaida = "1999-12-31"}, "", "1"},
        {{.docto = 6, .tpnota = "E", .emissao = "2024-03-05", .dtsaida = ""}, "05032024", "1"},
        {{.docto = 7, .prazo = "A VISTA", .numparc = 3}, "11032024", "0"},
        {{.docto = 8, .prazo = "CONTRA APRESENTACAO", .numparc = 0}, "11032024", "1"},
        {{.docto = 9, .prazo = "", .numparc = 0}, "11032024", "2"},
        {{.docto = 10, .prazo = "A VISTA", .indpag = "2"}, "11032024", "2"},
    };
    // Doctos 1 to 10 are the array index plus one. That lets each C100 find its case by number
    // without asserting the output order.
    for (const Caso& c : kCasos) NotaComItem(c.nota);
    const V c100 = Registros(Gerar(), "C100");
    ASSERT_EQ(c100.size(), std::size(kCasos));
    // DT_E_S is empty when the exit date is missing, after the period, or in 1999, and a time
    // inside the period keeps just its date. The own entry note E uses its emission date and alone
    // has IND_OPER 0. "A VISTA" gives IND_PGTO 0 even with 3 instalments, and an explicit indpag
    // overrides it.
    for (const std::string& l : c100) {
        const int docto = std::stoi(Campo(l, 8));
        const Caso& c = kCasos[docto - 1];
        EXPECT_EQ(Campo(l, 11), c.dtES) << docto;
        EXPECT_EQ(Campo(l, 13), c.indPagto) << docto;
        EXPECT_EQ(Campo(l, 2), docto == 6 ? "0" : "1") << docto;
    }

    // In 2012 the same missing term gives IND_PGTO 9 instead of 2, and the fiscal number keeps its
    // leading zeros.
    erp.Executar("DELETE FROM ITENSNS; DELETE FROM NOTASAI;");
    Periodo(2012, 6);
    NotaComItem({.docto = 1, .doctoFiscal = "000045", .emissao = "2012-06-10", .dtsaida = "", .prazo = "", .numparc = 0});
    const V antes = Registros(Gerar(), "C100");
    EXPECT_EQ(Campo(antes[0], 13), "9");
    EXPECT_EQ(Campo(antes[0], 8), "000045");
}

// Only note 1, model 01 with carrier 7, gets a C160. The model 55 note with that carrier and the
// model 01 note without one get none. Freight type 2 gives IND_FRT 1.
TEST_F(NotasSaidaTest, TransportadoraSoNoModelo01) {
    NotaComItem({.docto = 1, .modelo = "01", .especie = "NF", .tpfrete = "2", .transp = 7});
    NotaComItem({.docto = 2, .transp = 7});
    NotaComItem({.docto = 3, .modelo = "01", .especie = "NF", .transp = 0});
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C160"), V{"|C160|F000007|ABC1D23|12|1500,50|1450,25|MG|"});
    EXPECT_EQ(Campo(Registros(linhas, "C100")[0], 17), "1") << "IND_FRT do frete 2";
    // O C160 vem logo depois do C100 da sua nota.
    const auto c160 = std::find(linhas.begin(), linhas.end(), "|C160|F000007|ABC1D23|12|1500,50|1450,25|MG|");
    EXPECT_EQ(Campo(*(c160 - 1), 8), "1");
    // The carrier also becomes a participant, listed after the customer.
    EXPECT_EQ(Campo(Registros(linhas, "0150")[1], 2), "F000007");
}

TEST_F(NotasSaidaTest, DifalDaVendaAConsumidorDeOutraUF) {
    const NotaTeste rj{.docto = 1, .codigo = 200, .cnpj = "52998224725", .uf = "RJ"};
    // Two sales to the same RJ consumer. Note 1 carries FCP 20, destination 70 and origin 0; note
    // 2 carries 0, 30,50 and 4,25.
    NotaComItem(rj);
    NotaTeste rj2 = rj;
    rj2.docto = 2;
    NotaComItem(rj2);
    erp.Executar(R"(
INSERT INTO ITENSNS_ICMS_DIFAL (FILIAL_ID, DOCTO_ID, SERIE_ID, ITEM_ID, VALOR_FUNDO_COMB_POB_ID, VALOR_ICMS_UF_DEST_ID,
    VALOR_ICMS_UF_REMET_ID) VALUES (1, 1, '1', 1, 20, 70, 0);
INSERT INTO ITENSNS_ICMS_DIFAL (FILIAL_ID, DOCTO_ID, SERIE_ID, ITEM_ID, VALOR_FUNDO_COMB_POB_ID, VALOR_ICMS_UF_DEST_ID,
    VALOR_ICMS_UF_REMET_ID) VALUES (1, 2, '1', 1, 0, 30.5, 4.25);
)");
    configuracoes.GERAR_REG_C101 = true;
    params.AJ_DEB_DIFAL_REG_E311_COD = "MG220001";
    const V linhas = Gerar();
    // One C101 per note, in note order, each placed right after its C100.
    EXPECT_EQ(Registros(linhas, "C101"), (V{"|C101|20,00|70,00|0,00|", "|C101|0,00|30,50|4,25|"}));
    const auto c101 = std::find(linhas.begin(), linhas.end(), "|C101|20,00|70,00|0,00|");
    EXPECT_EQ(Campo(*(c101 - 1), 1), "C100");

    const blocks::TApuracao& e = g.estado.apuracao;
    // Dinheiro counts ten-thousandths, so dividing by 10000 gives reais; 1005000 becomes 100.5.
    const auto reais = [](core::Dinheiro d) { return d.Decimilesimos() / 10000.0; };
    ASSERT_EQ(e.E310.size(), 2u);
    // RJ's debit is the destination amounts 70 + 30,50 = 100,50, and the origin amount of 4,25
    // goes to MG.
    EXPECT_DOUBLE_EQ(reais(e.E310.at("RJ").VL_TOT_DEBITOS_DIFAL), 100.5);
    EXPECT_DOUBLE_EQ(reais(e.E310.at("RJ").VL_TOT_DEB_FCP), 20);
    EXPECT_DOUBLE_EQ(reais(e.E310.at("MG").VL_TOT_DEBITOS_DIFAL), 4.25);
    // There are three E316 obligations, including RJ's FCP of 20 due on 10 March 2024. The only
    // origin amount, note 2's 4,25, yields the single E313, tied to that note's customer.
    ASSERT_EQ(e.E316.size(), 3u);
    const blocks::TRegE316& fcp = e.E316.at({"RJ", 1, "1", "1", "006"});
    EXPECT_EQ(fcp.COD_RECEITA, "100129");
    EXPECT_DOUBLE_EQ(reais(fcp.VR_OBRIGACAO), 20);
    EXPECT_EQ(fcp.VENCTO, DataHora::Data(2024, 3, 10));
    EXPECT_EQ(e.E316.at({"RJ", 1, "1", "2", "003"}).COD_RECEITA, "100102");
    ASSERT_EQ(e.E313.size(), 1u);
    const blocks::TRegE313& e313 = e.E313.begin()->second;
    EXPECT_EQ(e313.COD_PART, "C000200");
    EXPECT_EQ(e313.DOCTO, "2");
    EXPECT_DOUBLE_EQ(reais(e313.VALOR), 4.25);

    // With the flag off there is no C101 and nothing reaches E310.
    configuracoes.GERAR_REG_C101 = false;
    EXPECT_TRUE(Registros(Gerar(), "C101").empty());
    EXPECT_TRUE(g.estado.apuracao.E310.empty());
}

// An NFC-e to a CPF customer leaves the participant and every field after the ICMS value empty, so
// the 5,00 of IPI does not show. No C170, C101 or 0150 is written despite GERAR_C170_SAI and
// GERAR_REG_C101.
TEST_F(NotasSaidaTest, NfceSemConsumidorSemC170ESemValoresDeOutrosTributos) {
    params.GERAR_C170_SAI = "S";
    NotaComItem({.modelo = "65", .codigo = 200, .cnpj = "52998224725", .vripi = 5});
    configuracoes.GERAR_REG_C101 = true;
    const V linhas = Gerar();
    EXPECT_EQ(Registros(linhas, "C100"),
              V{std::string("|C100|1|0||65|00|1|1001|") + teste::ChaveNfe(1001, "65") +
                "|10032024|11032024|1000,00|1|0,00|0,00|1000,00|0|0,00|0,00|0,00|1000,00|180,00||||||||"});
    EXPECT_EQ(Registros(linhas, "C190").size(), 1u);
    EXPECT_TRUE(Registros(linhas, "C170").empty());
    EXPECT_TRUE(Registros(linhas, "C101").empty());
    EXPECT_TRUE(Registros(linhas, "0150").empty());
}

TEST_F(NotasSaidaTest, CfopsForaDaRegraGeralDaApuracao) {
    // CFOP de entrada (1605) numa nota de saída, de propósito
    problemasEsperados = {"cfop_direcao", "totais_c100"};
    // The items' ICMS totals 340 against the note's 540, and 1605 is an entry CFOP. Item 5605
    // counts as credit and 1605 as debit, so E110 shows debits of 100 + 40 = 140 and credits of
    // 200.
    CriarNotaSaida({.docto = 1, .bicms = 3000, .vricms = 540});
    CriarItem({.docto = 1, .item = 1, .cfop = "5101", .vricm = 100});
    CriarItem({.docto = 1, .item = 2, .cfop = "5605", .vricm = 200});  // transferência de saldo: crédito
    CriarItem({.docto = 1, .item = 3, .cfop = "1605", .vricm = 40});   // recebimento de saldo: débito
    const V linhas = Gerar();
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 2), "140,00");
    EXPECT_EQ(Campo(Registros(linhas, "E110")[0], 6), "200,00");
}

TEST_F(NotasSaidaTest, SaldoCredorLevadoAoMesSeguinteEReescritoNaSegundaGeracao) {
    // February left a credit balance of 1000. March's 180 debit uses part of it, leaving 1000 -
    // 180 = 820 to carry and no E116.
    erp.Executar("INSERT INTO APURACAOICMS (FILIAL_APUICMS, DATAINI_APUICMS, DATAFIM_APUICMS, VALOR_SALDO_CREDOR_AI) "
                 "VALUES (1, '2024-02-01', '2024-02-29', 1000)");
    NotaComItem({});
    // Generating twice must rewrite March's APURACAOICMS row rather than add another, so there is
    // one row holding 820 after each run.
    for (int geracao = 0; geracao < 2; ++geracao) {
        const V linhas = Gerar();
        EXPECT_EQ(Registros(linhas, "E110")[0],
                  "|E110|180,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1000,00|0,00|0,00|0,00|820,00|0,00|");
        EXPECT_TRUE(Registros(linhas, "E116").empty());
        db::Transacao tr(erp.banco());
        db::Consulta q(tr, "select count(*) as N, max(VALOR_SALDO_CREDOR_AI) as SALDO from APURACAOICMS "
                           "where DATAINI_APUICMS = '2024-03-01'");
        q.Proximo();
        EXPECT_EQ(q["N"].Inteiro(), 1);
        EXPECT_DOUBLE_EQ(q["SALDO"].Real(), 820);
    }
}

TEST_F(NotasSaidaTest, VencimentoNoDomingoPassaParaSegunda) {
    Periodo(2024, 5);  // dia 9 de junho de 2024 é domingo
    NotaComItem({.emissao = "2024-05-10", .dtsaida = "2024-05-10"});
    // May's 180,00 falls due on the next day, 10 June.
    EXPECT_EQ(Registros(Gerar(), "E116"), V{"|E116|000|180,00|10062024|1206|||||052024|"});
}

// Cadastros com máscaras, nomes do tamanho máximo das colunas e "|" numa descrição: a área de
// trabalho limpa os valores e o arquivo sai sem problema na conferência (GeracaoTeste confere todo
// arquivo gerado). O corte do texto maior que o campo está em LimpezaCamposTest.
TEST_F(NotasSaidaTest, CadastroComMascarasNomesLongosEBarraSaiSemProblema) {
    // The name has 100 characters (12 + 88) and the street 60, both kept whole in the output.
    const std::string nomeLongo = "CONSTRUTORA " + std::string(88, 'H');
    erp.Executar("UPDATE CLIENTE SET CGC_CL = '11.222.333/0001-81', NOME_CL = '" + nomeLongo +
                 "', RUA_CL = 'RUA " + std::string(56, 'R') + "', ENDER_COMPL_CL = 'SALA | 2' WHERE COD_CL = 123");
    erp.Executar("UPDATE CLIENTE SET CGC_CL = '529.982.247-25' WHERE COD_CL = 200");
    erp.Executar("UPDATE PRODUTO SET CNBM_PR = '7308.90.10', DESC_PR = 'TRELICA | 6M' WHERE COD_PR = '1010'");
    erp.Executar("UPDATE FILIAL SET CEP_FI = '32.210-110', FONE_FI = '(31) 3362-0500' WHERE COD_FI = 1");
    NotaComItem({.docto = 1, .modelo = "01", .especie = "NF"});
    NotaComItem({.docto = 2, .codigo = 200, .cnpj = "529.982.247-25"});
    erp.Executar("UPDATE ITENSNS SET DESC_SA = 'TRELICA | 6M'");
    const V linhas = Gerar();
    const V participantes = Registros(linhas, "0150");
    ASSERT_EQ(participantes.size(), 2u);
    // The masked CNPJ becomes digits and the "|" in the complement becomes "/".
    EXPECT_EQ(participantes[0], "|0150|C000123|" + nomeLongo + "|1058|11222333000181||0012345670012|3106200||RUA " +
                                    std::string(56, 'R') + "|10|SALA / 2|CENTRO|");
    EXPECT_EQ(Campo(participantes[1], 6), "52998224725");
    const V itens = Registros(linhas, "0200");
    ASSERT_EQ(itens.size(), 1u);
    // The description's "|" becomes "/", the NCM loses its dots and the filial's CEP loses its
    // mask.
    EXPECT_EQ(Campo(itens[0], 3), "TRELICA / 6M");
    EXPECT_EQ(Campo(itens[0], 8), "73089010");
    EXPECT_EQ(Campo(Registros(linhas, "0005")[0], 3), "32210110");
}

}  // namespace
