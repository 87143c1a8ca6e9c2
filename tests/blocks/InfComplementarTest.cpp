// Informações complementares e documentos referenciados: pedaços do C110 com o 0450, as linhas de
// INFCOMPL_NF, os C113 das referências e das devoluções, os ajustes informados no ERP e o RET das
// devoluções de vendas.
#include <gtest/gtest.h>

#include <map>

#include "tests/blocks/AjustesTeste.h"

namespace {

using teste::ItemEntradaTeste;
using teste::ItemTeste;
using teste::NotaEntradaTeste;
using teste::NotaTeste;
using V = std::vector<std::string>;
using core::Dinheiro;

// Fixture for the complementary-information records. It seeds ERP tables through erp.Executar with
// the AjustesTeste helpers, runs Gerar, and reads the lines back by record and field. Field 0 is
// the empty text before the first '|', field 1 is the record name, and the record's own fields
// start at 2.
class InfComplementarTest : public ::testing::Test, public teste::AjustesTeste {
protected:
    // Texto do 0450 de cada COD_INF.
    static std::map<std::string, std::string> Textos0450(const V& linhas) {
        std::map<std::string, std::string> t;
        // A repeated COD_INF keeps the text of the last 0450 read, since each line overwrites the
        // map entry.
        for (const std::string& l : Registros(linhas, "0450")) t[Campo(l, 2)] = Campo(l, 3);
        return t;
    }
    // Os textos dos C110 da nota, em ordem.
    static V TextosC110(const V& linhas, const std::string& nota) {
        const auto textos = Textos0450(linhas);
        const auto filhos = FilhosPorNota(linhas);
        V r;
        // at() throws std::out_of_range when the note has no child lines or a C110 cites a code
        // with no 0450, so such a case fails the test instead of yielding an empty list.
        for (const std::string& l : filhos.at(nota))
            if (l.starts_with("|C110|")) r.push_back(textos.at(Campo(l, 2)));
        return r;
    }
    // Turns child lines into record names, e.g. "|C113|0|1|F000008|..." gives "C113", so tests can
    // check the order of the records under a note.
    static V Codigos(const V& filhos) {
        V r;
        for (const std::string& l : filhos) r.push_back(Campo(l, 1));
        return r;
    }
    // Stores one INFCOMPL_NF row for filial 1 and series '1'. tipo ("C110" or "C195" here) selects
    // the record the information goes out in. fornec is 0 for exit notes and the supplier code (8
    // in the adjustments test) for entry notes.
    void Informacao(int docto, int fornec, const std::string& codigo, const std::string& tipo,
                    const std::string& texto) {
        erp.Executar(
            fmt::format("INSERT INTO INFCOMPL_NF (FILIAL_IC, FORNEC_IC, DOCTO_IC, SERIE_IC, COD_INF_IC, "
                        "TIPO_REG_IC, TXT_COMPL_IC) VALUES (1, {}, {}, '1', '{}', '{}', '{}');",
                        fornec, docto, codigo, tipo, texto));
    }
    // Every note gets one default item, so it always has a C190 for the order checks to anchor on.
    void NotaComItem(NotaTeste n) {
        CriarNotaSaida(n);
        CriarItem({.docto = n.docto});
    }
};

TEST_F(InfComplementarTest, TextoLongoEmPedacosDe255ComO0450DeCada) {
    // 600 characters with no blank are cut at every 255, giving 255 + 255 + 90 = 600.
    const std::string semBrancos(600, 'A');
    // 300 characters with the blank at position 200. The text is cut at the blank instead of at
    // 255, and the blank is dropped, leaving 199 and 100.
    const std::string brancoNo200 = std::string(199, 'B') + " " + std::string(100, 'C');
    struct Caso {
        int docto;
        std::string texto;
        V pedacos;
    };
    // An empty infCpl element padded with spaces yields no C110 at all. A '|' inside the text
    // becomes '/', since '|' separates the fields.
    const Caso kCasos[] = {
        {1001, semBrancos, {std::string(255, 'A'), std::string(255, 'A'), std::string(90, 'A')}},
        {1002, "  <infCpl xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>  ", {}},
        {1003, brancoNo200, {std::string(199, 'B'), std::string(100, 'C')}},
        {1004, "Pedido 12 | lote 3", {"Pedido 12 / lote 3"}},
    };
    for (const Caso& c : kCasos) {
        NotaComItem({.docto = c.docto});
        // The note's observation is the source of these C110 texts.
        erp.Executar(fmt::format("UPDATE NOTASAI SET OBSERVACOES_NS = '{}' WHERE DOCTO_NS = {};", c.texto, c.docto));
    }
    const V linhas = Gerar();
    // All cases share one generation, and the docto labels which case failed.
    for (const Caso& c : kCasos) EXPECT_EQ(TextosC110(linhas, std::to_string(c.docto)), c.pedacos) << c.docto;
    // Os códigos seguem a ordem em que os C110 foram gravados.
    EXPECT_EQ(Campo(Registros(linhas, "C110").front(), 2), "000001");
}

TEST_F(InfComplementarTest, InformacoesSemReferenciasNemAjustes) {
    NotaComItem({.docto = 1001, .cfop = "5101"});
    // B2 is inserted before A1, yet only the A1 text is expected for 1001. In the references test
    // N1 also wins over N2, so the expected information is the one whose code sorts first, not the
    // first or last inserted.
    Informacao(1001, 0, "B2", "C110", "Segunda informacao");
    Informacao(1001, 0, "A1", "C110", "Primeira informacao");
    // Informação que pede C195: a observação sai depois do C190, com o texto de OBSNF no 0460.
    NotaComItem({.docto = 1002});
    Informacao(1002, 0, "OB1", "C195", "Texto da nota");
    // The 0460 takes its text from OBSNF through the same code OB1, while the C195 keeps the text
    // of the information row.
    erp.Executar("INSERT INTO OBSNF (FILIAL_OBS, COD_OBS, OBS_OBS) VALUES (1, 'OB1', 'Observacao cadastrada');");
    const V linhas = Gerar();
    EXPECT_EQ(TextosC110(linhas, "1001"), V{"Primeira informacao"});
    const auto filhos = FilhosPorNota(linhas);
    // Only these two children are expected: no C110 is written for a C195 information.
    EXPECT_EQ(Codigos(filhos.at("1002")), (V{"C190", "C195"}));
    EXPECT_EQ(filhos.at("1002").back(), "|C195|OB1|Texto da nota|");
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|0460|OB1|Observacao cadastrada|"), linhas.end());
}

TEST_F(InfComplementarTest, ReferenciasDasInformacoesComOsDadosDaNotaCitadaOuOsDaLinha) {
    NotaComItem({.docto = 1001, .doctoFiscal = "000001001"});
    NotaComItem({.docto = 1003});
    NotaComItem({.docto = 1004, .tipo = "P", .codigo = 1});
    // Sem texto na informação: o C110 diz quais documentos são citados, e os C113 ficam debaixo dele.
    Informacao(1003, 0, "R1", "C110", "");
    // Two references for the empty-text information R1. The first names only note 1001, issued by
    // the filial, and leaves model, series, date and key blank. The second is a third-party
    // document with all its data on the row.
    erp.Executar(R"(
INSERT INTO INFCOMPL_NF_DOCREF (FILIAL_ID, FORNEC_ID, DOCTO_ID, SERIE_ID, COD_INF_ID, FORNEC_REF_ID, DOCTO_REF_ID,
    SERIE_REF_ID, IND_EMIT_ID, IND_OPER_ID, CLIFORREP_REF_ID, MODELO_DOC_REF_ID, SERIE_DOC_REF_ID, DATA_DOC_REF_ID,
    CHAVE_DOC_REF_ID)
VALUES (1, 0, 1003, '1', 'R1', 0, 1001, '1', '0', '1', '', '', '', NULL, '');
INSERT INTO INFCOMPL_NF_DOCREF (FILIAL_ID, FORNEC_ID, DOCTO_ID, SERIE_ID, COD_INF_ID, FORNEC_REF_ID, DOCTO_REF_ID,
    SERIE_REF_ID, IND_EMIT_ID, IND_OPER_ID, CLIFORREP_REF_ID, MODELO_DOC_REF_ID, SERIE_DOC_REF_ID, DATA_DOC_REF_ID,
    CHAVE_DOC_REF_ID)
VALUES (1, 0, 1003, '1', 'R1', 8, 77, '2', '1', '0', 'F', '01', '2', '2024-02-10', '');
)");
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V& f = filhos.at("1003");
    EXPECT_EQ(Codigos(f), (V{"C110", "C113", "C113", "C190"}));
    // The row's data is used as given. 'F' plus supplier 8 padded to six digits gives F000008, and
    // '2024-02-10' becomes 10022024. This reference comes first even though it was inserted
    // second.
    EXPECT_EQ(f[1], "|C113|0|1|F000008|01|2||77|10022024||");
    // Emissão própria: o participante é a própria filial, com o mesmo código e o mesmo 0150 da nota 1004,
    // cujo destinatário é a filial.
    const std::string filial = Campo(Registros(linhas, "C100").back(), 4);
    // The blank fields of the first reference are filled from note 1001: model 55, series 1, its
    // fiscal number 000001001, its date and its NF-e key.
    EXPECT_EQ(f[2], "|C113|1|0|" + filial + "|55|1||000001001|10032024|" + teste::ChaveNfe(1001) + "|");
    EXPECT_EQ(filial, "P000001");
    // Reusing the filial's code keeps a single 0150 with a P code.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.starts_with("|0150|P"); }),
              1);
    // With no text, the C110 gets a document list that starts with this 26-character prefix.
    EXPECT_EQ(TextosC110(linhas, "1003").at(0).substr(0, 26), "Documentos referenciados: ");
}

TEST_F(InfComplementarTest, NotasReferenciadasPelaChaveUmaVezPorNota) {
    NotaComItem({.docto = 1001});
    NotaComItem({.docto = 1004});
    // There are two C110 informations on the same note, but only N1 is written, and each reference
    // appears once under it.
    Informacao(1004, 0, "N1", "C110", "Devolucao parcial");
    Informacao(1004, 0, "N2", "C110", "Outra informacao");
    // Key of note 4321, which is never created, so nothing about it can be read from a note.
    const std::string desconhecida = teste::ChaveNfe(4321);
    erp.Executar(fmt::format(R"(
INSERT INTO NOTASAI_NFREF (FILIAL_NR, DOCTO_NR, SERIE_NR, ENTSAI_NR, CHAVE_NFE_NR, DOCTO_FISCAL_NR,
    SERIE_FISCAL_NR, MODELO_FISCAL_NR, EMISSAO_FISCAL_NR, CLIFORREP_NR, COD_EMITENTE_NR)
VALUES (1, 1004, '1', 'S', '{}', '', '', '55', '2024-03-01', 'C', 123);
INSERT INTO NOTASAI_NFREF (FILIAL_NR, DOCTO_NR, SERIE_NR, ENTSAI_NR, CHAVE_NFE_NR, DOCTO_FISCAL_NR,
    SERIE_FISCAL_NR, MODELO_FISCAL_NR, EMISSAO_FISCAL_NR, CLIFORREP_NR, COD_EMITENTE_NR)
VALUES (1, 1004, '1', 'S', '{}', '', '', '55', '2024-03-02', 'C', 123);
)",
                             teste::ChaveNfe(1001), desconhecida));
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V& f = filhos.at("1004");
    EXPECT_EQ(Codigos(f), (V{"C110", "C113", "C113", "C190"}));
    EXPECT_EQ(TextosC110(linhas, "1004"), V{"Devolucao parcial"});
    // For a known key, the number and date come from note 1001 itself, and the row's '2024-03-01'
    // is not used.
    EXPECT_EQ(Campo(f[1], 8), "1001");
    EXPECT_EQ(Campo(f[1], 9), "10032024");
    // For an unknown key, the NF-e key layout supplies the series at offsets 22-24 and the number
    // at 25-33, and the whole key goes into field 10.
    EXPECT_EQ(Campo(f[2], 8), desconhecida.substr(25, 9));
    EXPECT_EQ(Campo(f[2], 6), desconhecida.substr(22, 3));
    EXPECT_EQ(Campo(f[2], 10), desconhecida);
}

TEST_F(InfComplementarTest, ChaveDoDocumentoReferenciadoSoAPartirDe2017) {
    // The period is December 2016, so the referenced document falls before 2017.
    params.DATA_INI = util::DataHora::Data(2016, 12, 1);
    params.DATA_FIM = util::DataHora::Data(2016, 12, 31);
    problemasEsperados.push_back("chave_documento");
    NotaComItem({.docto = 1003, .emissao = "2016-12-10", .dtsaida = ""});
    Informacao(1003, 0, "R1", "C110", "Ref");
    erp.Executar(R"(
INSERT INTO INFCOMPL_NF_DOCREF (FILIAL_ID, FORNEC_ID, DOCTO_ID, SERIE_ID, COD_INF_ID, FORNEC_REF_ID, DOCTO_REF_ID,
    SERIE_REF_ID, IND_EMIT_ID, IND_OPER_ID, CLIFORREP_REF_ID, MODELO_DOC_REF_ID, SERIE_DOC_REF_ID, DATA_DOC_REF_ID,
    CHAVE_DOC_REF_ID)
VALUES (1, 0, 1003, '1', 'R1', 8, 77, '2', '1', '0', 'F', '55', '2', '2016-11-10', '');
)");
    const V linhas = Gerar();
    // The expected line ends after the date with no key field at all, even for model 55, and the
    // chave_documento problem is expected.
    EXPECT_EQ(Registros(linhas, "C113"), V{"|C113|0|1|F000008|55|2||77|10112016|"});
}

TEST_F(InfComplementarTest, AjustesInformadosNaNotaDeEntrada) {
    NotaEntradaComItem({.docto = 500});
    Informacao(500, 8, "AJ1", "C110", "Ajustes da nota");
    // Three adjustments of AJ1. The first is a credit tied to item 501 (base 1000 at 18 gives
    // 180). The second is an ST amount of 45.5 with no item. The third has an empty code.
    erp.Executar(R"(
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
VALUES (1, 8, 500, '1', 'AJ1', 'MG25000001', 'CREDITO', '501', 1000, 18, 180, 0);
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
VALUES (1, 8, 500, '1', 'AJ1', 'MG71000003', 'ST A RECOLHER', '', 0, 0, 45.5, 0);
INSERT INTO INFCOMPL_NF_AJUSTES (FILIAL_AJ, FORNEC_AJ, DOCTO_AJ, SERIE_AJ, COD_INF_AJ, COD_AJUSTE_AJ,
    DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, VL_OUTROS_AJ)
VALUES (1, 8, 500, '1', 'AJ1', '', 'SEM CODIGO', '', 0, 0, 99, 0);
UPDATE FILIAL SET COD_RECEITA_ICMSST_AREC_FI = '120-6' WHERE COD_FI = 1;
)");
    // Called after the UPDATE FILIAL so the receita code '120-6' reaches this generation's E250.
    RecarregarFiliais();
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V& f = filhos.at("500");
    // Informação com ajustes: só C195/C197, depois das observações do documento.
    EXPECT_EQ(Codigos(f), (V{"C170", "C190", "C195", "C197", "C197"}));
    EXPECT_EQ(f[2], "|C195|AJ1|Ajustes da nota|");
    EXPECT_EQ(Campo(f[3], 4), "501");  // o item resolvido, com o seu 0200
    EXPECT_EQ(Registros(linhas, "0200").size(), 1u);
    EXPECT_EQ(f[4], "|C197|MG71000003|ST A RECOLHER||0,00|0,00|45,50|0,00|");
    // The 180 of the first adjustment, in comma-decimal format.
    EXPECT_EQ(Campo(Registros(linhas, "E110").at(0), 7), "180,00");  // VL_AJ_CREDITOS
    // "2" e "5": estorno de débito para a sub-apuração 5.
    EXPECT_EQ(g.estado.blocoC.subApuracoes.at('5').debitos, Dinheiro::DeReal(180));
    const auto& e250 = g.estado.apuracao.cdsRegE250;
    ASSERT_EQ(e250.size(), 1u);
    EXPECT_EQ(e250[0].COD_OR, "001");
    // The filial's '120-6' with the hyphen dropped.
    EXPECT_EQ(e250[0].COD_REC, "1206");
    EXPECT_EQ(e250[0].DT_VCTO, util::DataHora::Data(2024, 3, 6));
    // The 45.5 of the MG71000003 adjustment lands as the special ST debit for MG.
    EXPECT_EQ(g.estado.apuracao.cdsRegE210.at("MG").DEB_ESP_ST, Dinheiro::DeReal(45.5));
    bool avisado = false;
    // Looks for the warning raised for the code-less row by its message text.
    for (const core::TErro& e : erros.Erros()) avisado |= e.MENS.find("Ajuste sem c") != std::string::npos;
    EXPECT_TRUE(avisado);
}

// Fixture with two exit notes to be returned. Note 1001 has items 1 and 2 and fiscal number
// 000001001; note 1002 has one item. CFOPs 1202 and 1410 get rules that differ only in the last
// flag.
class DevolucoesTest : public InfComplementarTest {
protected:
    DevolucoesTest() {
        RegraCfop(0, "1202", "S", "N", "", "S");
        RegraCfop(0, "1410", "S", "N", "", "N");
        NotaComItem({.docto = 1001, .doctoFiscal = "000001001"});
        CriarItem({.docto = 1001, .item = 2});
        NotaComItem({.docto = 1002});
    }
    // Devolução do cliente 123 com um item por (nota, item) devolvido.
    void Devolucao(int docto, const std::string& natoper, std::initializer_list<std::pair<int, int>> devolvidos,
                   std::string serieDevol = "1") {
        // Entry note from client 123. Its items are numbered 1, 2, ... in list order, and each one
        // points to its returned (note, item) pair through filialDevol, nfDevol, itemDevol and
        // serieDevol.
        CriarNotaEntrada(
            {.docto = docto, .fornec = 123, .clifor = "C", .natoper = natoper, .descNatoper = "DEVOLUCAO DE VENDA"});
        int item = 0;
        for (const auto& [nota, itemSaida] : devolvidos)
            CriarItemEntrada({.docto = docto,
                              .fornec = 123,
                              .item = ++item,
                              .mprima = 0,
                              .prod = "1010",
                              .un = "PC",
                              .cfop = natoper,
                              .filialDevol = 1,
                              .nfDevol = nota,
                              .itemDevol = itemSaida,
                              .serieDevol = serieDevol});
    }
};

TEST_F(DevolucoesTest, UmC113PorNotaDevolvidaMesmoComItensAlternados) {
    // The items alternate between 1001 and 1002, yet only one C113 per returned note is expected,
    // two in all.
    Devolucao(600, "1202", {{1001, 1}, {1002, 1}, {1001, 2}});
    // CFOP sem "2" na segunda posição e sem observação: o C110 vem da lista dos documentos.
    Devolucao(601, "1410", {{1002, 1}});
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    const V& f = filhos.at("600");
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(Codigos(V(f.begin(), f.begin() + 3)), (V{"C110", "C113", "C113"}));
    // For 600 the C110 carries the nature-of-operation description passed to Devolucao.
    EXPECT_EQ(TextosC110(linhas, "600"), V{"DEVOLUCAO DE VENDA"});
    // Série e número como no C100 da nota devolvida.
    const std::string c100 = Registros(linhas, "C100").front();
    EXPECT_EQ(Campo(f[1], 8), "000001001");
    EXPECT_EQ(Campo(f[1], 8), Campo(c100, 8));
    EXPECT_EQ(Campo(f[1], 6), Campo(c100, 7));
    // Note 1002 has no fiscal number, so its DOCTO is used.
    EXPECT_EQ(Campo(f[2], 8), "1002");
    const V& f601 = filhos.at("601");
    EXPECT_EQ(Codigos(V(f601.begin(), f601.begin() + 2)), (V{"C110", "C113"}));
    EXPECT_EQ(TextosC110(linhas, "601").at(0).substr(0, 26), "Documentos referenciados: ");
}

TEST_F(DevolucoesTest, RetDaDevolucaoCreditoPresumidoEEstornoPelaSerie) {
    // Filial rate 6. Base 2000 at 6,00 gives the 120,00 credit, and the reversal uses 12,00 (18 -
    // 6, as in the last test), giving 240,00.
    FilialNoRet(6);
    // Only series 1 and 3 produce RET, so returns of series 2 get none.
    params.SERIE_NF_GERA_RET = "1, 3";
    params.AJ_RET_CREDITO_COD = "MG53000001";
    params.AJ_RET_CREDITO_DESC = "CREDITO RET";
    params.AJ_RET_ESTORNO_CRED_COD = "MG30000001";
    params.AJ_RET_ESTORNO_CRED_DESC = "ESTORNO";
    // Note 2001 is in series '2', and return 601 references it.
    erp.Executar(
        "INSERT INTO NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, EMISSAO_NS, "
        "MODELO_DOC_NS, SERFISC_NS, TPNOTA_NS, CFOP_NS) VALUES (1, 2001, '2', 'C', 123, '2024-02-01', '55', "
        "'2', 'S', '5101');");
    Devolucao(600, "1202", {{1001, 1}, {1001, 2}});
    Devolucao(601, "1202", {{2001, 1}}, "2");  // série fora da lista: sem RET
    const V linhas = Gerar();
    const auto filhos = FilhosPorNota(linhas);
    V c19x;
    for (const std::string& l : filhos.at("600"))
        if (l.starts_with("|C195") || l.starts_with("|C197")) c19x.push_back(l);
    // Each C197 follows its own C195, and the product code 1010 is appended to the configured
    // descriptions.
    EXPECT_EQ(c19x, (V{"|C195|OBCRET|" + util::W("Crédito para a sub-apuração") + "|",
                       "|C197|MG53000001|CREDITO RET 1010|1010|2000,00|6,00|120,00|0,00|",
                       "|C195|OBERET|" + util::W("Estorno de estorno de crédito de devolução") + "|",
                       "|C197|MG30000001|ESTORNO 1010|1010|2000,00|12,00|240,00|0,00|"}));
    for (const std::string& l : filhos.at("601")) EXPECT_FALSE(l.starts_with("|C195")) << l;
    // O crédito sai da apuração normal (estorno de crédito) para a sub-apuração 1.
    EXPECT_EQ(g.estado.blocoC.subApuracoes.at('3').creditos, Dinheiro::DeReal(120));
    const std::string e110 = Registros(linhas, "E110").at(0);
    // 360,00 equals the 120,00 and 240,00 of the two C197 above.
    EXPECT_EQ(Campo(e110, 3), "360,00");  // VL_AJ_DEBITOS
}

}  // namespace

namespace {

// Alíquota do crédito presumido de cada situação: a do NCM em TABELA_TIPI, a da filial ou a do
// comércio eletrônico (só com o escritório TALORI nas devoluções).
TEST_F(DevolucoesTest, AliquotaDoRetNaDevolucao) {
    FilialNoRet(6);
    params.AJ_RET_CREDITO_COD = "MG53000001";
    params.AJ_RET_ESTORNO_CRED_COD = "MG30000001";
    RegraCfop(0, "2202", "S", "N", "", "S");
    Devolucao(600, "1202", {{1001, 1}});
    struct Caso {
        bool ecommerce;
        const char* escritorio;
        double tipi;
        const char* aliquota;  // do C197 de crédito; vazio: nenhum ajuste
    };
    const Caso kCasos[] = {
        {false, "SOUZA", 0, "6,00"},  // a da filial
        {false, "SOUZA", 3, "3,00"},  // a do NCM do produto
        {true, "SOUZA", 0, ""},       // comércio eletrônico fora do TALORI: nada
        {true, "TALORI", 3, "6,00"},  // comércio eletrônico, devolução interna
    };
    for (const Caso& c : kCasos) {
        // Each case clears TABELA_TIPI and regenerates, so a rate from one case does not carry
        // into the next.
        erp.Executar("DELETE FROM TABELA_TIPI;");
        if (c.tipi > 0)
            erp.Executar(
                fmt::format("INSERT INTO TABELA_TIPI (CODIGO_TT, ALIQ_RET_TT) VALUES ('73089010', {});", c.tipi));
        params.RET_ECOMMERCE = c.ecommerce;
        configuracoes.COD_CONTABILIDADE = c.escritorio;
        const V c197 = Registros(Gerar(), "C197");
        // An empty aliquota means no C197 at all.
        if (!*c.aliquota)
            EXPECT_TRUE(c197.empty()) << c.escritorio;
        else
            EXPECT_EQ(c197.empty() ? "" : Campo(c197.front(), 6), c.aliquota) << c.escritorio << " " << c.tipi;
    }
}

TEST_F(DevolucoesTest, DevolucaoInterestadualNoComercioEletronico) {
    // The filial rate is 0, so the 1,30 cannot come from the filial.
    FilialNoRet(0);
    params.RET_ECOMMERCE = true;
    params.AJ_RET_CREDITO_COD = "MG53000001";
    params.AJ_RET_ESTORNO_CRED_COD = "MG30000001";
    configuracoes.COD_CONTABILIDADE = "TALORI";
    RegraCfop(0, "2202", "S", "N", "", "S");
    Devolucao(600, "2202", {{1001, 1}});
    const V c197 = Registros(Gerar(), "C197");
    // One credit and one reversal are expected.
    ASSERT_EQ(c197.size(), 2u);
    EXPECT_EQ(Campo(c197[0], 6), "1,30");
    EXPECT_EQ(Campo(c197[1], 6), "16,70");  // estorno: 18 - 1,3
}

}  // namespace
