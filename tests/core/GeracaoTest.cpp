// A condução da geração: ordem das etapas, preparação e o que fica quando uma etapa falha.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/Geracao.h"
#include "util/Texto1252.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/MensagensTeste.h"

namespace {

// The class members are built in declaration order. erp and mensagens come before sped, and g
// comes last, because each of them takes references to members declared above it.
class GeracaoTest : public ::testing::Test {
protected:
    // FILIAL 1 is MATRIZ in MG, so the internal rate comes from the TABELA row '25'/'MG'. A period
    // starting in March 2024 is why the expected file is SPED_EFD_2024_03.TXT.
    void SetUp() override {
        // DESC_TA holds the rates as text. ' 18,5 ' has blanks and a decimal comma, and 'DEZOITO'
        // is not a number. The rate tests read these as 18.5 and 0.
        erp.Executar(R"(
INSERT INTO FILIAL (COD_FI, NOME_FI, UF_FI) VALUES (1, 'MATRIZ', 'MG');
INSERT INTO FILIAL (COD_FI, NOME_FI, UF_FI) VALUES (2, 'FILIAL SP', 'SP');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('25', 'MG', ' 18,5 ');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('25', 'SP', 'DEZOITO');
)");
        db::Transacao tr(erp.banco());
        filiais.Carregar(tr);
        params.FILIAL = 1;
        params.DATA_INI = util::DataHora::Data(2024, 3, 1);
        params.DIR_GERACAO = pasta.caminho().string();
    }

    // A separate connection and transaction see only what another session would see. The count
    // therefore shows what the generation left in SPED_EFD for others, not its own pending work.
    int64_t LinhasNoBanco() {
        db::Banco outra = db::Banco::Conectar(erp.parametros());
        db::Transacao tr(outra);
        db::Consulta q(tr, "select count(*) as N from SPED_EFD");
        q.Proximo();
        return q["N"].Inteiro();
    }

    // Each step built here writes exactly one line holding only REG, so the expected row counts
    // equal the number of Gravar steps that ran. The lambda keeps the pointer, so ordem must
    // outlive the generation call.
    static core::EtapaGeracao Gravar(const char* nome, const char* reg, std::vector<std::string>* ordem) {
        return {nome, [=](core::Geracao& g) {
                    ordem->push_back(nome);
                    core::TRegistroEFD r;
                    r.SetCampo("REG", reg);
                    g.GravarRegistro(r);
                }};
    }

    teste::BancoErpTeste erp;
    teste::PastaTemporaria pasta;
    teste::MensagensTeste mensagens;
    core::TParametros params;
    core::ListaFiliais filiais;
    core::ArmazemSped sped{erp.banco(), mensagens};
    core::ListaErros erros;
    core::TProgresso progresso;
    core::ConfiguracoesErp configuracoes;
    core::Geracao g{erp.banco(), params, filiais, sped, erros, progresso, mensagens, configuracoes};
};

// The second argument of GerarArquivoSped is the text naming files to unify; the blanks here mean
// none. The step that only adds an error does not stop the run, which is why all three writes
// happen and three lines are counted.
TEST_F(GeracaoTest, EtapasNaOrdemLinhasConfirmadasArquivoEscritoEErrosImpressos) {
    std::vector<std::string> ordem;
    // This error from an earlier run must be gone afterwards, since the list is reset when a
    // generation starts.
    erros.AdicionarErro("0000", "de uma geração anterior");
    int impressoes = 0;
    // The callback adds the list size each time it runs. A total of 1 means the final list, with
    // its single error, was printed.
    g.imprimirErros = [&](const core::ListaErros& lista) { impressoes += static_cast<int>(lista.Erros().size()); };
    const core::EtapaGeracao comErro{"erro", [](core::Geracao& g) { g.AdicionarErro("C100", "dado ruim"); }};
    const int64_t linhas = core::GerarArquivoSped(
        g, "   ", {Gravar("abertura", "0000", &ordem), comErro, Gravar("bloco C", "C001", &ordem),
                   Gravar("fechamento", "9999", &ordem)});
    EXPECT_EQ(ordem, (std::vector<std::string>{"abertura", "bloco C", "fechamento"}));
    EXPECT_FALSE(sped.EmGeracao());
    EXPECT_EQ(erros.Erros().size(), 1u) << "a lista recomeça a cada geração";
    EXPECT_EQ(impressoes, 1);
    EXPECT_FALSE(erros.ProblemasArquivo().empty()) << "o arquivo escrito (incompleto) passa pela conferência";
    EXPECT_EQ(LinhasNoBanco(), 3);
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(std::filesystem::exists(pasta.caminho() / "SPED_EFD_2024_03.TXT"));
    // This is ' 18,5 ' from TABELA for MG after trimming and reading the comma as a decimal point.
    EXPECT_DOUBLE_EQ(g.aliqIcmsInternaUF, 18.5);
}

// The exception escapes GerarArquivoSped. "b" never runs, the reservation is released and the one
// row already written stays, but no file is created.
TEST_F(GeracaoTest, FalhaEncerraAGeracaoEMantemOQueFoiGravado) {
    std::vector<std::string> ordem;
    const core::EtapaGeracao falha{"falha", [](core::Geracao&) { throw std::runtime_error("banco caiu"); }};
    EXPECT_THROW(core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem), falha, Gravar("b", "9999", &ordem)}),
                 std::runtime_error);
    EXPECT_EQ(ordem, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(sped.EmGeracao()) << "a reserva de SPED_EFD é liberada";
    EXPECT_EQ(LinhasNoBanco(), 1);
    EXPECT_FALSE(std::filesystem::exists(pasta.caminho() / "SPED_EFD_2024_03.TXT"));

    // The count stays at 1 instead of 2, because the next run replaces the row left by the failed
    // run instead of adding to it.
    core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem)});  // a próxima geração começa limpa
    EXPECT_EQ(LinhasNoBanco(), 1);
}

// O arquivo é escrito da cópia local enquanto as últimas linhas ainda vão para o banco: se uma
// delas falha, o arquivo novo não toma o lugar do anterior, e as linhas gravadas antes dela ficam.
TEST_F(GeracaoTest, FalhaDoBancoNaUltimaLinhaNaoSubstituiOArquivoAnterior) {
    // The trigger rejects the insert of the 9999 line, which is the last of the three, so rows
    // 0000 and 0001 remain (two rows).
    erp.FalharEmSpedEfd("BEFORE INSERT", "NEW.COD_REG_SE = '9999'", "falha na ultima linha");
    const auto arquivo = pasta.caminho() / "SPED_EFD_2024_03.TXT";
    std::ofstream(arquivo, std::ios::binary) << "ANTERIOR";
    std::vector<std::string> ordem;
    EXPECT_THROW(core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem), Gravar("b", "0001", &ordem),
                                                Gravar("c", "9999", &ordem)}),
                 db::ErroBanco);
    std::ifstream f(arquivo, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "ANTERIOR");
    // Every entry left in the folder must be the old file, so no temporary copy of the new file
    // may remain.
    for (const auto& e : std::filesystem::directory_iterator(pasta.caminho()))
        EXPECT_EQ(e.path().filename(), "SPED_EFD_2024_03.TXT") << "sobrou " << e.path();
    EXPECT_EQ(mensagens.erros.size(), 1u) << "o diálogo da linha que falhou";
    EXPECT_FALSE(sped.EmGeracao());
    EXPECT_EQ(LinhasNoBanco(), 2);
}

// Depois que o arquivo novo substituiu o anterior, uma gravação no ERP que falha não faz da geração
// uma falha: vai para a lista de erros, e o relatório de outra geração não fica ao lado do arquivo.
TEST_F(GeracaoTest, GravacaoQueFalhaDepoisDoArquivoVaiParaAListaDeErros) {
    const std::filesystem::path relatorio = pasta.caminho() / "SPED_EFD_2024_03_ERROS.TXT";
    std::vector<std::string> ordem;
    // The K200 action is only queued in aoConcluir. It throws when run, which happens only once
    // the file has been written.
    const core::EtapaGeracao marca{"marca", [](core::Geracao& g) {
                                       g.aoConcluir.push_back({"K200", [](core::Geracao&) {
                                                                   throw std::runtime_error("registro em uso");
                                                               }});
                                   }};
    const core::EtapaGeracao falha{"falha", [](core::Geracao&) { throw std::runtime_error("banco caiu"); }};
    struct Caso {
        const char* nome;
        std::vector<core::EtapaGeracao> etapas;
        bool gerado;
    };
    const Caso kCasos[] = {
        {"a geração falha antes do arquivo", {Gravar("a", "0000", &ordem), marca, falha}, false},
        {"a marca falha depois do arquivo", {Gravar("a", "0000", &ordem), marca}, true},
    };
    for (const Caso& c : kCasos) {
        // The stale report is recreated for each case, so each case checks it from the same
        // starting state.
        std::ofstream(relatorio) << "problemas de outra geração";
        if (!c.gerado) {
            // Here falha throws before the file is written, so both the old file and its report
            // must survive.
            EXPECT_THROW(core::GerarArquivoSped(g, "", c.etapas), std::runtime_error) << c.nome;
            EXPECT_TRUE(std::filesystem::exists(relatorio)) << c.nome << ": o arquivo anterior fica, e o relatório dele";
            continue;
        }
        // With the file written, the K200 failure is not raised. It becomes a list entry whose
        // message holds the original text and the "O arquivo foi gravado" note, passed through
        // util::W to match the stored encoding.
        EXPECT_EQ(core::GerarArquivoSped(g, "", c.etapas), 1) << c.nome;
        EXPECT_TRUE(std::filesystem::exists(pasta.caminho() / "SPED_EFD_2024_03.TXT")) << c.nome;
        EXPECT_FALSE(std::filesystem::exists(relatorio)) << c.nome;
        EXPECT_FALSE(sped.EmGeracao()) << c.nome;
        ASSERT_EQ(erros.Erros().size(), 1u) << c.nome;
        EXPECT_EQ(erros.Erros().begin()->REG, "K200");
        EXPECT_NE(erros.Erros().begin()->MENS.find("registro em uso"), std::string::npos);
        EXPECT_NE(erros.Erros().begin()->MENS.find(util::W("O arquivo foi gravado")), std::string::npos);
    }
}

// O pedido de interrupção (botão Cancelar, Ctrl-C) para a geração na próxima notificação do
// progresso, entre etapas ou no meio da escrita do arquivo: o arquivo anterior fica como estava,
// sem temporário ao lado, e a geração seguinte começa sem o pedido.
TEST_F(GeracaoTest, InterrupcaoPedidaNaoDeixaArquivoPelaMetade) {
    const auto arquivo = pasta.caminho() / "SPED_EFD_2024_03.TXT";
    const auto conteudo = [&] {
        std::ifstream f(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::ofstream(arquivo, std::ios::binary) << "ANTERIOR";
    std::vector<std::string> ordem;
    std::vector<std::string> etapas;
    // Only the first notification of each new step is recorded. TotalEtapas is 4 for three given
    // steps, so the count includes one stage beyond them, and "pede" is the last stage reached.
    progresso.DefinirCallback([&](const core::TProgresso& p) {
        if (p.Etapa > 0 && (etapas.empty() || etapas.back() != p.NomeEtapa))
            etapas.push_back(std::to_string(p.Etapa) + "/" + std::to_string(p.TotalEtapas) + " " + p.NomeEtapa);
    });
    // Interromper only raises a request. The run stops at the next progress notification, before
    // "b", and throws GeracaoInterrompida.
    const core::EtapaGeracao pedir{"pede", [](core::Geracao& g) { g.progresso.Interromper(); }};
    EXPECT_THROW(core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem), pedir, Gravar("b", "9999", &ordem)}),
                 core::GeracaoInterrompida);
    EXPECT_EQ(ordem, (std::vector<std::string>{"a"}));
    EXPECT_EQ(etapas, (std::vector<std::string>{"1/4 a", "2/4 pede"}));
    EXPECT_FALSE(sped.EmGeracao());
    EXPECT_EQ(conteudo(), "ANTERIOR");

    // No meio da escrita do arquivo: na segunda linha.
    progresso.DefinirCallback([&](const core::TProgresso& p) {
        // This stops inside the file-writing stage when it reports position 2, after part of the
        // new file has been produced.
        if (p.NomeEtapa == "escrita do arquivo" && p.Posicao == 2) progresso.Interromper();
    });
    EXPECT_THROW(core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem), Gravar("b", "0001", &ordem),
                                                Gravar("c", "9999", &ordem)}),
                 core::GeracaoInterrompida);
    EXPECT_EQ(conteudo(), "ANTERIOR");
    // Only regular files are checked here, so a folder left inside pasta would not fail this loop.
    for (const auto& e : std::filesystem::directory_iterator(pasta.caminho())) {
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().filename(), "SPED_EFD_2024_03.TXT") << "sobrou " << e.path();
        }
    }

    // With the callback removed, this run succeeds and replaces the file. That proves the earlier
    // interrupt request did not carry over.
    progresso.DefinirCallback(nullptr);
    EXPECT_EQ(core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem)}), 1);
    EXPECT_NE(conteudo(), "ANTERIOR");
}

// FILIAL 2 is SP, whose 'DEZOITO' does not parse, and FILIAL 99 has no FILIAL row at all. Both
// give a rate of 0 even with no steps to run.
TEST_F(GeracaoTest, AliquotaInternaQueNaoENumeroVale0) {
    params.FILIAL = 2;
    core::GerarArquivoSped(g, "", {});
    EXPECT_DOUBLE_EQ(g.aliqIcmsInternaUF, 0);
    params.FILIAL = 99;
    core::GerarArquivoSped(g, "", {});
    EXPECT_DOUBLE_EQ(g.aliqIcmsInternaUF, 0);
}

// The first run leaves one row. The second run must be refused before step "b" runs and before
// that row is deleted.
TEST_F(GeracaoTest, ArquivoAUnificarInexistenteERecusadoAntesDeApagarComOCaminhoNaMensagem) {
    std::vector<std::string> ordem;
    core::GerarArquivoSped(g, "", {Gravar("a", "0000", &ordem)});
    const std::string caminho = (pasta.caminho() / "NAO_EXISTE.TXT").string();
    try {
        core::GerarArquivoSped(g, " \"" + caminho + "\" ", {Gravar("b", "0000", &ordem)});
        FAIL() << "a geração seguiu sem o arquivo a unificar";
    } catch (const std::runtime_error& e) {
        // The message repeats the path with its quotes, which were trimmed of the surrounding
        // blanks, followed by the converted "não foi encontrado" text.
        EXPECT_NE(std::string(e.what()).find(util::W("\"" + caminho + "\" não foi encontrado")), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"a"}));
    EXPECT_EQ(LinhasNoBanco(), 1) << "nada foi apagado";
    EXPECT_FALSE(sped.EmGeracao());
}

TEST_F(GeracaoTest, AdicionarErroConverteOModeloEGuardaOsValoresComoVieram) {
    const std::string doErp = "A\xC7O";  // "AÇO" em Windows-1252
    // The {} placeholders are filled in order. The template is converted with W, while doErp keeps
    // its Windows-1252 bytes unchanged and 7 becomes "7".
    g.AdicionarErro("0200", "Código {} sem descrição, item nº {}", doErp, 7);
    ASSERT_EQ(erros.Quantidade(), 1u);
    EXPECT_EQ(erros.Erros().begin()->MENS, util::W("Código ") + doErp + util::W(" sem descrição, item nº 7"));
}

}  // namespace
