// O programa efd de ponta a ponta, sobre uma instalação de demonstração numa pasta temporária.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/ChavesParametrosSped.h"
#include "app/CopiaSalva.h"
#include "app/DmPrinc.h"
#include "app/validacao/TextoApuracao.h"
#include "cli/Comandos.h"
#include "cli/Validar.h"
#include "erp/demo/InstalacaoDemo.h"
#include "erp/demo/UnificacaoDemo.h"
#include "util/Datas.h"
#include "tests/support/BancoTeste.h"
#include "util/Texto1252.h"

namespace fs = std::filesystem;

namespace {

// Runs the efd program end to end against a demo installation that SetUpTestSuite creates once in
// a temporary folder, and checks exit codes, terminal text and the files written. Each test calls
// Efd, which runs the program through the shell with empty input and merged error output, and gets
// back a Resultado. All tests share the one installation, and several change it (parameters, the
// window's saved copy, rows in the ERP database) and put back what the others depend on. Each test
// writes to its own output folder. PiorSaida and Validar are also tested directly, in process.
struct Resultado {
    // Exit code of the shell command, or -1 when it did not exit normally, for example when a
    // signal killed it.
    int saida;
    std::string texto;  // saída padrão e de erro juntas
};

// A new fixture object is built for each test, so each test gets a fresh output folder while the
// installation is shared by the suite.
class EfdTest : public ::testing::Test {
protected:
    // Builds the demo installation once for every test in the suite, before the first one runs.
    static void SetUpTestSuite() {
        instalacao = new teste::PastaTemporaria;
        demo::CriarInstalacaoDemo({instalacao->caminho(), 1, false});
    }
    // Runs once after the last test of the suite.
    static void TearDownTestSuite() { delete instalacao; }

    // Roda o efd sem terminal (entrada vazia).
    Resultado Efd(const std::string& argumentos, const std::string& programa = EFD_EXECUTAVEL) {
        // The arguments go into a shell command line unchanged, so callers quote values that hold
        // spaces or quotes themselves. Redirecting from /dev/null leaves efd with no terminal to
        // ask questions on, and 2>&1 puts errors into the same text. The program part can also be
        // a shell prefix, such as "cd DIR && efd".
        const std::string comando = programa + " " + argumentos + " </dev/null 2>&1";
        FILE* p = popen(comando.c_str(), "r");
        Resultado r{};
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.texto.append(buf.data(), n);
        // pclose waits for the shell and returns its wait status; the exit code is that of the
        // last command the shell ran, which is efd.
        const int status = pclose(p);
        r.saida = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    // No trailing space: callers put spaces around each fragment.
    std::string Pasta() const { return "--pasta " + instalacao->caminho().string(); }
    std::string Saida() const { return "--dir " + saida.caminho().string(); }

    // Shared by every test of the suite; set in SetUpTestSuite and deleted in TearDownTestSuite.
    static teste::PastaTemporaria* instalacao;
    // Output folder for the --dir option, one per test object.
    teste::PastaTemporaria saida;
};

// Stays null until SetUpTestSuite runs.
teste::PastaTemporaria* EfdTest::instalacao = nullptr;

// O arquivo escrito com a lista de erros não vazia sai com 3; sem problemas, com 0.
constexpr int kGeradoComProblemas = 3;
// Exit code of a generation that wrote the file and found no problem.
constexpr int kGeradoLimpo = 0;

// The file is named after the year and month of --periodo, and its first line is register 0000,
// which holds the period dates 01032024 and 31032024.
TEST_F(EfdTest, GeraOArquivoEDizOndeEstaEQuantasLinhas) {
    const Resultado r = Efd("gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida());
    EXPECT_EQ(r.saida, kGeradoLimpo) << r.texto;
    EXPECT_EQ(r.texto.find("Problemas do arquivo gerado"), std::string::npos) << r.texto;
    const fs::path arquivo = saida.caminho() / "SPED_EFD_2024_03.TXT";
    // The path is followed by " (" and the line count; only the text up to the parenthesis is
    // checked.
    EXPECT_NE(r.texto.find("Arquivo gerado: " + arquivo.string() + " ("), std::string::npos) << r.texto;
    ASSERT_TRUE(fs::exists(arquivo));
    std::ifstream f(arquivo, std::ios::binary);
    std::string primeira;
    std::getline(f, primeira);
    // Only the first 30 characters are compared, so the rest of the 0000 line can change freely.
    EXPECT_EQ(primeira.substr(0, 30), "|0000|018|0|01032024|31032024|");
}

// Table of refused runs: 64 is a usage error, caught while reading the options, and 1 is a
// validation that refuses the data before generating.
TEST_F(EfdTest, CodigosDeSaidaDosErros) {
    struct Caso {
        const char* nome;
        std::string argumentos;
        int saida;
        const char* mensagem;
    };
    // Cases that do not name an installation, or name one that is not valid, show that the options
    // are checked before any database is opened.
    const Caso kCasos[] = {
        {"fevereiro sem bloco H e sem terminal", "gerar " + Pasta() + " --filial 1 --periodo 02/2024 " + Saida(), 1,
         "Sem terminal para responder: use --sim"},
        {"filial inexistente", "gerar " + Pasta() + " --filial 77 --periodo 03/2024 " + Saida(), 1,
         "Filial 77 inválida: não há filial com esse código no ERP. efd filiais lista os códigos."},
        {"valor fora da lista", "gerar " + Pasta() + " --finalidade 7", 64, "--finalidade: valor \"7\" inválido"},
        {"mês inválido", "gerar " + Pasta() + " --periodo 13/2024", 64, "--periodo: mês inválido \"13/2024\" (use MM/AAAA)"},
        {"data inválida", "gerar " + Pasta() + " --inicio 32/01/2024", 64, "--inicio: data inválida"},
        {"opção desconhecida", "gerar --nada", 64, "Não reconheço --nada."},
        {"sem comando", "", 64, "Falta o comando."},
        {"comando desconhecido", "ajuda", 64, "Comando desconhecido: ajuda. Os comandos são: gerar, filiais,"},
        {"opção sem valor", "gerar --pasta", 64, "A opção --pasta precisa de um valor."},
        {"valor numa opção sem valor", "gerar --sim=talvez", 64, "Valor inválido \"talvez\" em --sim."},
        {"pasta que não existe", "gerar --pasta /nao/existe --periodo 03/2024", 64,
         "--pasta: a pasta /nao/existe não existe. Informe a pasta da instalação"},
        {"pasta sem instalação", "filiais --pasta /tmp", 64, "--pasta: /tmp não é a pasta de uma instalação"},
        {"sem pasta, a do programa", "parametros", 64, "Falta --pasta: a pasta do programa"},
        {"sem filial nem cópia salva", "gerar " + Pasta() + " --periodo 03/2024 " + Saida(), 64,
         "Falta a filial: informe --filial"},
        {"filial que não é código", "gerar " + Pasta() + " --filial 1,x " + Saida(), 64,
         "--filial: \"x\" não é um código de filial"},
        {"dois meses", "gerar " + Pasta() + " --filial 1 --inicio 01/10/2024 --fim 30/11/2024 " + Saida(), 1,
         "não está dentro de um só mês"},
        {"antes da EFD", "gerar " + Pasta() + " --filial 1 --periodo 12/2008 " + Saida(), 1,
         "A EFD ICMS/IPI começou em janeiro de 2009"},
        {"mês não encerrado sem terminal", "gerar " + Pasta() + " --filial 1 --periodo 12/2099 " + Saida(), 1,
         "O período termina depois de hoje"},
        // A pasta de saída é conferida antes da geração, com o motivo em português.
        {"saída que não pode ser pasta", "gerar " + Pasta() + " --filial 1 --periodo 03/2024 --dir /proc/version/x",
         1, "Não é possível gravar o arquivo na pasta /proc/version/x (não foi possível criá-la: um trecho do "
            "caminho não é uma pasta)"},
        {"saída que não pode ser criada", "gerar " + Pasta() + " --filial 1 --periodo 03/2024 --dir /proc/x", 1,
         "Não é possível gravar o arquivo na pasta /proc/x"},
        {"chave desconhecida", "parametros " + Pasta() + " --definir NAO_EXISTE=1", 64,
         "--definir: \"NAO_EXISTE\" não é uma chave do grupo SPED"},
        {"valor grande demais", "parametros " + Pasta() + " --definir AJ_CONHEC_SAIDA_DESC=" + std::string(101, 'x'),
         64, "--definir: o valor de AJ_CONHEC_SAIDA_DESC tem 101 caracteres; o máximo é 100."},
        // A leitura compara "S" exatamente: um "s" valeria N sem aviso.
        {"S/N em minúscula", "parametros " + Pasta() + " --definir VALIDAR_REG_0205=s", 64,
         "--definir: VALIDAR_REG_0205 aceita S ou N, em maiúscula (veio \"s\")."},
        // Uma data inválida em PARAM impediria a partida seguinte.
        {"data inválida em parâmetro", "parametros " + Pasta() + " --definir DT_INI_ABAT_ICMS_BC_PIS_COFINS=31/02/2024",
         64, "aceita uma data dd/mm/aaaa (veio \"31/02/2024\")"},
        {"filial que não é código em parâmetro", "parametros " + Pasta() + " --definir FILIAL_INVENTARIO=um", 64,
         "FILIAL_INVENTARIO aceita o código de uma filial"},
    };
    // Each message is looked for as a substring, so a case names only the part of the text that
    // matters.
    for (const Caso& c : kCasos) {
        const Resultado r = Efd(c.argumentos);
        EXPECT_EQ(r.saida, c.saida) << c.nome << "\n" << r.texto;
        EXPECT_NE(r.texto.find(c.mensagem), std::string::npos) << c.nome << "\n" << r.texto;
    }
    // Help exits with 0 and lists the options of gerar, including --unificar.
    const Resultado ajuda = Efd("gerar --help");
    EXPECT_EQ(ajuda.saida, 0);
    for (const char* texto : {"--periodo MM/AAAA", "Mês do arquivo (padrão: o mês anterior)", "PASTA/SPED_EFD",
                              "--unificar", "cujos documentos entram no arquivo gerado", "Mostra esta ajuda"})
        EXPECT_NE(ajuda.texto.find(texto), std::string::npos) << texto << "\n" << ajuda.texto;
}

// efd-demo sits two folders above the efd executable, in erp/efd-demo.
TEST_F(EfdTest, MensagensDoEfdDemoEmPortugues) {
    const std::string demo = fs::path(EFD_EXECUTAVEL).parent_path().parent_path() / "erp" / "efd-demo";
    const Resultado ajuda = Efd("--help", demo);
    EXPECT_EQ(ajuda.saida, 0);
    EXPECT_NE(ajuda.texto.find("Mostra esta ajuda"), std::string::npos) << ajuda.texto;
    // The help must be the program's Portuguese text, not the library's English default.
    EXPECT_EQ(ajuda.texto.find("Print this help"), std::string::npos) << ajuda.texto;
    // Fora de 1 a 900 a escala é recusada antes de criar qualquer coisa.
    for (const char* valor : {"0", "901", "999999"}) {
        // The scale is out of range here: 0 and 901 sit just past each end of 1 to 900, and 999999
        // is far past it.
        const Resultado escala = Efd("criar --pasta " + saida.caminho().string() + " --escala " + valor, demo);
        EXPECT_EQ(escala.saida, 64) << valor;
        EXPECT_NE(escala.texto.find("--escala: use um número inteiro de 1 a 900"), std::string::npos) << escala.texto;
        EXPECT_EQ(escala.texto.find("not in range"), std::string::npos) << escala.texto;
        // No ERP database file may be created in the target folder when the scale is refused.
        EXPECT_FALSE(fs::exists(saida.caminho() / "ERP.FDB")) << valor;
    }
    // Without --pasta the demo program refuses to create anything.
    EXPECT_NE(Efd("criar", demo).texto.find("Falta a opção --pasta, que é obrigatória."), std::string::npos);
}

// The same February as the first refused case, but with --sim answering the question the terminal
// would have asked.
TEST_F(EfdTest, FevereiroComSimGera) {
    const Resultado r = Efd("gerar " + Pasta() + " --filial 1 --periodo 02/2024 --sim " + Saida());
    EXPECT_EQ(r.saida, kGeradoLimpo) << r.texto;
}

// O arquivo de outro sistema que a demonstração traz, do mês dela: unificado sem problemas; em
// outro mês, ou um caminho que não existe, a geração falha com a mensagem e não escreve arquivo.
TEST_F(EfdTest, UnificaOArquivoDeOutroSistemaDaDemonstracao) {
    // The month before today, which is the month of the demo's notes and of the demo's
    // other-system file.
    util::TData mes(util::DataHora::Agora());
    mes.DecMes(1);
    // The demo installation ships the other system's file under the name that
    // NomeArquivoOutroSistema gives for that month.
    const fs::path outro = instalacao->caminho() / demo::NomeArquivoOutroSistema(mes.Valor());
    const std::string periodo = fmt::format(" --sim --periodo {:02}/{:04} ", mes.Mes(), mes.Ano());
    const fs::path gerado = saida.caminho() / fmt::format("SPED_EFD_{:04}_{:02}.TXT", mes.Ano(), mes.Mes());

    // The single quotes go to the shell; efd receives the path with literal double quotes around
    // it and must still find the file.
    Resultado r = Efd("gerar " + Pasta() + " --filial 1" + periodo + Saida() + " --unificar '\"" + outro.string() + "\"'");
    EXPECT_EQ(r.saida, kGeradoLimpo) << r.texto;
    std::ifstream f(gerado, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Registers from the other system's file must be found in the unified output.
    EXPECT_NE(texto.find("|C100|1|0|C000101|55|00|009|000009001|"), std::string::npos);
    EXPECT_NE(texto.find("|E111|MG020001|CREDITO PRESUMIDO DAS OBRAS|50,00|"), std::string::npos);
    EXPECT_NE(texto.find("|9001|400,000|0||"), std::string::npos) << "o estoque do bloco K do arquivo";
    // Removed so that the check at the end shows that the failing third run wrote nothing.
    fs::remove(gerado);

    // March 2024 differs from the other file's month, so the unification fails with exit code 2
    // and no file is written.
    r = Efd("gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida() + " --unificar " + outro.string());
    EXPECT_EQ(r.saida, 2) << r.texto;
    EXPECT_NE(r.texto.find(fmt::format("A geração falhou: Data Inicial do Arquivo \"01/{:02}/{:04}\" difere da Data "
                                       "Inicial da Geração \"01/03/2024\".\nO Arquivo não será importado.",
                                       mes.Mes(), mes.Ano())),
              std::string::npos)
        << r.texto;
    EXPECT_FALSE(fs::exists(saida.caminho() / "SPED_EFD_2024_03.TXT"));

    // A path that does not exist also fails with 2, before the file for the month is written.
    r = Efd("gerar " + Pasta() + " --filial 1" + periodo + Saida() + " --unificar /nao/existe/SPED.TXT");
    EXPECT_EQ(r.saida, 2) << r.texto;
    EXPECT_NE(r.texto.find("O arquivo a unificar \"/nao/existe/SPED.TXT\" não foi encontrado."), std::string::npos)
        << r.texto;
    EXPECT_FALSE(fs::exists(gerado));
}

// Lists the branches and then writes, reads back and toggles parameters of the SPED group.
TEST_F(EfdTest, FiliaisEParametros) {
    Resultado r = Efd("filiais " + Pasta());
    EXPECT_EQ(r.saida, 0) << r.texto;
    EXPECT_NE(r.texto.find("    1  17432896000180       MG  ESTRUTURAS METÁLICAS SERRA AZUL LTDA\n"), std::string::npos)
        << r.texto;
    EXPECT_NE(r.texto.find("DEPÓSITO BETIM"), std::string::npos);

    // The single quotes keep the spaces of the value in one shell word.
    r = Efd("parametros " + Pasta() + " --definir 'AJ_CONHEC_SAIDA_DESC=Ajuste de frete é assim'");
    EXPECT_EQ(r.saida, 0) << r.texto;
    // Writing a key prints "KEY: old → new", one line.
    EXPECT_TRUE(r.texto.starts_with("AJ_CONHEC_SAIDA_DESC: ") && r.texto.ends_with(" → Ajuste de frete é assim\n"))
        << r.texto;
    // The listing shows KEY=value, then an indented line with the register and the key's
    // description.
    r = Efd("parametros " + Pasta());
    EXPECT_NE(r.texto.find("AJ_CONHEC_SAIDA_DESC=Ajuste de frete é assim\n    Reg. C197: Descrição"), std::string::npos)
        << r.texto;
    // --definir without an equals sign is a usage error.
    EXPECT_EQ(Efd("parametros " + Pasta() + " --definir SEMVALOR").saida, 64);

    // Toda chave listada pode ser gravada, também as que o editor da janela não mostra.
    for (const app::ChaveParametroSped& c : app::ChavesParametrosDefiniveis())
        EXPECT_NE(("\n" + r.texto).find(std::string("\n") + c.chave + "="), std::string::npos) << c.chave;
    // Writes N and then S; the second run reporting "N → S" proves that the first one was saved.
    // Each key is left at S.
    for (const char* chave : {"VALIDAR_REG_0205", "GERAR_COR_MPRIMA", "SEPARAR_ARQ_POR_FILIAL"}) {
        const Resultado antes = Efd("parametros " + Pasta() + " --definir " + chave + "=N");
        EXPECT_EQ(antes.saida, 0) << chave << "\n" << antes.texto;
        const Resultado depois = Efd("parametros " + Pasta() + " --definir " + chave + "=S");
        EXPECT_EQ(depois.saida, 0) << chave << "\n" << depois.texto;
        EXPECT_NE(depois.texto.find(std::string(chave) + ": N → S"), std::string::npos) << depois.texto;
    }
    // Back to empty, since S adds the branch code to the file names that later tests expect.
    Efd("parametros " + Pasta() + " --definir SEPARAR_ARQ_POR_FILIAL=");

    // Lists the fiscal types with two-digit codes.
    r = Efd("tipos-fiscais " + Pasta());
    EXPECT_EQ(r.saida, 0) << r.texto;
    EXPECT_NE(r.texto.find("  01  * MATERIA-PRIMA\n"), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("  05    SUBPRODUTO\n"), std::string::npos) << r.texto;
}

// A pasta da demonstração copiada inteira é outra instalação: os bancos são achados pela pasta da
// instalação, não pelo caminho de quando foi criada nem pela pasta de onde o efd é chamado.
TEST_F(EfdTest, CopiaDaPastaDaDemonstracaoEhIndependente) {
    // A separate temporary folder receives a full copy of the demo installation.
    teste::PastaTemporaria copia;
    fs::copy(instalacao->caminho(), copia.caminho(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string chave = "AJ_ICMS_REPASSADO_DESC";
    // The parameter is written in the copy only.
    const Resultado r = Efd("parametros --pasta " + copia.caminho().string() + " --definir " + chave + "=COPIA");
    EXPECT_EQ(r.saida, 0) << r.texto;
    EXPECT_NE(r.texto.find(" → COPIA"), std::string::npos) << r.texto;
    // The original installation still has the key, but without the copy's value.
    const Resultado original = Efd("parametros " + Pasta());
    EXPECT_NE(original.texto.find(chave + "="), std::string::npos) << original.texto;
    EXPECT_EQ(original.texto.find(chave + "=COPIA"), std::string::npos) << original.texto;
    // Chamado de outra pasta, com --pasta relativa.
    const Resultado filiais = Efd("filiais --pasta " + copia.caminho().filename().string(),
                                  "cd " + copia.caminho().parent_path().string() + " && " EFD_EXECUTAVEL);
    // The command starts with a cd into the copy's parent folder, so the relative --pasta resolves
    // from that folder.
    EXPECT_EQ(filiais.saida, 0) << filiais.texto;
    EXPECT_NE(filiais.texto.find("DEPÓSITO BETIM"), std::string::npos) << filiais.texto;
}

// A filial 3 da demonstração tem problemas no relatório (um fator de conversão que falta no ERP).
TEST_F(EfdTest, Filial3DaDemonstracaoTemProblemasNoRelatorio) {
    // The previous month, the month of the demo's notes, for branch 3; --sim answers any question.
    util::TData mes(util::DataHora::Agora());
    mes.DecMes(1);
    const Resultado r = Efd("gerar " + Pasta() + fmt::format(" --filial 3 --sim --periodo {:02}/{:04} ", mes.Mes(),
                                                             mes.Ano()) + Saida());
    // Exit code 3: the file was written, and the problem report is saved as a PDF next to it.
    EXPECT_EQ(r.saida, kGeradoComProblemas) << r.texto;
    EXPECT_TRUE(fs::exists(saida.caminho() / fmt::format("SPED_EFD_{:04}_{:02}_ERROS.PDF", mes.Ano(), mes.Mes())))
        << r.texto;
}

// A ajuda de cada comando diz os códigos de saída e não mostra rótulos do CLI11 em inglês nem
// nomes de tipo sem sentido para o usuário.
TEST_F(EfdTest, AjudaEmPortuguesComOsCodigosDeSaida) {
    // Every command's help states the exit codes.
    for (const char* comando : {"gerar", "filiais", "parametros", "tipos-fiscais", "validar"}) {
        const Resultado r = Efd(std::string(comando) + " --help");
        EXPECT_EQ(r.saida, 0) << comando;
        EXPECT_NE(r.texto.find("Saída: 0 "), std::string::npos) << comando << "\n" << r.texto;
        EXPECT_NE(r.texto.find("64 uso incorreto"), std::string::npos) << comando << "\n" << r.texto;
    }
    // Only gerar is checked for the exit code of an interrupted run.
    EXPECT_NE(Efd("gerar --help").texto.find("130 interrompida"), std::string::npos);
    const std::string demo = fs::path(EFD_EXECUTAVEL).parent_path().parent_path() / "erp" / "efd-demo";
    // The English labels are looked for in the main help, in two command helps and in the demo
    // program's help.
    for (const Resultado& r : {Efd("--help"), Efd("gerar --help"), Efd("validar --help"), Efd("--help", demo)})
        for (const char* ingles : {"TEXT", "INT", "Subcommands", "OPTIONS", "REQUIRED"})
            EXPECT_EQ(r.texto.find(ingles), std::string::npos) << ingles << "\n" << r.texto;
    const Resultado versao = Efd("--version");
    EXPECT_EQ(versao.saida, 0);
    // The whole output is compared, so nothing more than the name, the version and a newline may
    // be printed.
    EXPECT_EQ(versao.texto, std::string("efd ") + app::TdmPrinc::kVersao + "\n");
}

// Chaves de sim ou não só aceitam S ou N; a gravação diz o valor de antes e o de agora; toda chave
// listada pode ser gravada, também as que a geração lê fora do editor da janela.
TEST_F(EfdTest, ParametrosDeSimOuNaoEAntesEDepois) {
    // One write attempt with its expected exit code and message.
    struct Caso {
        const char* definir;
        int saida;
        const char* mensagem;
    };
    // The cases run in order and depend on each other: the old value each one reports is the value
    // the case before it wrote. The list ends by writing S back, the demo's value.
    const Caso kCasos[] = {
        {"VALIDAR_REG_0205=s", 64, "--definir: VALIDAR_REG_0205 aceita S ou N, em maiúscula (veio \"s\")."},
        {"SERIE_DOCTO_3_DIGITOS=Sim", 64, "SERIE_DOCTO_3_DIGITOS aceita S ou N"},
        {"VALIDAR_REG_0205=N", 0, "VALIDAR_REG_0205: S → N"},
        {"VALIDAR_REG_0205=", 0, "VALIDAR_REG_0205: N → (vazio)"},
        {"VALIDAR_REG_0205=S", 0, "VALIDAR_REG_0205: (vazio) → S"},  // como a demonstração tem
    };
    for (const Caso& c : kCasos) {
        // The single quotes keep an empty value after the equals sign as one shell argument.
        const Resultado r = Efd("parametros " + Pasta() + " --definir '" + c.definir + "'");
        EXPECT_EQ(r.saida, c.saida) << c.definir << "\n" << r.texto;
        EXPECT_NE(r.texto.find(c.mensagem), std::string::npos) << c.definir << "\n" << r.texto;
    }
    // The listing shows the key's value and description, and the marker of S/N keys.
    const Resultado lista = Efd("parametros " + Pasta());
    for (const char* texto : {"AJ_RET_DEBITO_DESC=ESTORNO DE DÉBITO - RET\n    Reg. C197: Descrição de ajuste de Débito do RET.",
                              "VALIDAR_REG_0205=S\n    Reg. 0205:", "SERIE_DOCTO_3_DIGITOS=", "[S/N]"})
        EXPECT_NE(lista.texto.find(texto), std::string::npos) << texto << "\n" << lista.texto;

    // An unknown command is a usage error.
    const Resultado desconhecido = Efd("ajuda");
    EXPECT_EQ(desconhecido.saida, 64);
    EXPECT_NE(desconhecido.texto.find("Comando desconhecido: ajuda."), std::string::npos) << desconhecido.texto;
    const Resultado versao = Efd("--version");
    EXPECT_EQ(versao.saida, 0);
    EXPECT_NE(versao.texto.find("efd 1.1.83"), std::string::npos) << versao.texto;
    // The fiscal types listing also explains which types go into the inventory.
    const Resultado tipos = Efd("tipos-fiscais " + Pasta());
    EXPECT_EQ(tipos.saida, 0) << tipos.texto;
    EXPECT_NE(tipos.texto.find("entram no inventário"), std::string::npos) << tipos.texto;
}

// Um problema de dados na filial 1 (contabilista inexistente) enquanto o objeto existir. A
// conexão fecha logo: o motor embutido não divide o banco com o efd.
class ProblemaDeDados {
public:
    // Sets branch 1's contabilista to 99, a code the generation reports as not found; the
    // destructor puts 1 back. Each statement opens its own connection, which closes when that
    // statement ends, so no connection stays open while efd runs.
    explicit ProblemaDeDados(const fs::path& instalacao) : instalacao_(instalacao) { Contabilista(99); }
    ~ProblemaDeDados() { Contabilista(1); }

    // Sets only the database file inside the installation; the other connection parameters keep
    // their defaults.
    static db::Banco Conectar(const fs::path& instalacao) {
        db::ParametrosConexao p;
        p.banco = (instalacao / demo::kArquivoErp).string();
        return db::Banco::Conectar(p);
    }

private:
    // The id is an int, so the SQL text holds only digits.
    void Contabilista(int id) {
        Conectar(instalacao_).ExecutarScript("UPDATE FILIAL SET ID_CONTABILISTA_FI = " + std::to_string(id) +
                                             " WHERE COD_FI = 1");
    }
    fs::path instalacao_;
};

// The problem as it appears in the report; the terminal shows it in a shorter form.
const char* const kProblema = "Reg.: 0100-Contabilista com código \"99\" não localizado.";
// O mesmo problema no resumo do terminal: quantidade, registro e mensagem.
const char* const kProblemaNoTerminal = "     1 0100 Contabilista com código \"99\" não localizado.";

// Reads the whole file as bytes and converts it from CP1252 to UTF-8, so it can be compared with
// the UTF-8 literals of this file.
std::string Ler(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    return util::Cp1252ParaUtf8(std::string(std::istreambuf_iterator<char>(f), {}));
}

// Runs once with a data problem and once without it, writing to the same report name both times.
TEST_F(EfdTest, ProblemasDeDadosSaemNoRelatorioAoLadoDoArquivoQueSaiNaGeracaoLimpaSeguinte) {
    const std::string gerar = "gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida();
    const fs::path txt = saida.caminho() / "SPED_EFD_2024_03_ERROS.TXT";
    const fs::path pdf = saida.caminho() / "SPED_EFD_2024_03_ERROS.PDF";
    Resultado r;
    {
        // The problem exists only inside this block; the destructor restores the branch before the
        // second generation.
        ProblemaDeDados problema(instalacao->caminho());
        r = Efd(gerar);
    }
    EXPECT_EQ(r.saida, kGeradoComProblemas) << r.texto;
    // No terminal um resumo curto e o caminho do relatório; as páginas ficam no relatório.
    EXPECT_NE(r.texto.find("1 problema(s): 0 erro(s) do arquivo, 0 advertência(s), 1 de dados do ERP."),
              std::string::npos)
        << r.texto;
    EXPECT_NE(r.texto.find(kProblemaNoTerminal), std::string::npos) << r.texto;
    // The terminal gives a summary; the full problem line appears only in the report.
    EXPECT_EQ(r.texto.find(kProblema), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("Relatório (apuração e problemas): " + (saida.caminho() / "SPED_EFD_2024_03_ERROS").string() +
                           ".TXT e .PDF"),
              std::string::npos)
        << r.texto;
    // The report is written next to the generated file, as TXT and PDF.
    EXPECT_NE(Ler(txt).find(kProblema), std::string::npos);
    EXPECT_TRUE(fs::exists(pdf));

    // Sem o problema de dados a geração sai limpa, e o relatório novo não traz o problema antigo.
    r = Efd(gerar);
    EXPECT_EQ(r.saida, kGeradoLimpo) << r.texto;
    EXPECT_NE(r.texto.find("Nenhum problema encontrado."), std::string::npos) << r.texto;
    // The second run must rewrite the report, not leave the old one in place.
    EXPECT_EQ(Ler(txt).find(kProblema), std::string::npos) << "o relatório anterior mostraria problemas que não existem mais";
    EXPECT_NE(Ler(txt).find("Nenhum problema encontrado"), std::string::npos);
}

// O resumo da apuração no terminal e no relatório traz os valores que o E110 do arquivo declara.
TEST_F(EfdTest, ApuracaoDoMesNoTerminalENoRelatorioComOsValoresDoE110) {
    // Generates March 2024, then compares the month summary with the E110 line of the file.
    const Resultado r = Efd("gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida());
    ASSERT_EQ(r.saida, kGeradoLimpo) << r.texto;
    std::ifstream f(saida.caminho() / "SPED_EFD_2024_03.TXT", std::ios::binary);
    std::vector<std::string> campos;
    // Collects the fields of each E110 line; the size check below then requires exactly one such
    // line.
    for (std::string linha; std::getline(f, linha);)
        if (linha.starts_with("|E110|")) {
            // Splits on pipes, starting after the first: "|E110|a|b|" gives "E110", "a" and "b",
            // and nothing after the last pipe.
            for (size_t i = 1, fim; (fim = linha.find('|', i)) != std::string::npos; i = fim + 1)
                campos.push_back(linha.substr(i, fim - i));
        }
    // campos[0] is "E110", so 15 means 14 values.
    ASSERT_EQ(campos.size(), 15u) << "uma linha E110";
    // VL_TOT_DEBITOS..VL_ESTORNOS_CRED são os débitos; VL_ICMS_RECOLHER, o campo 13.
    const auto valor = [&](size_t i) { return db::Decimal::DeTexto(campos[i]).EmEscala(2); };
    // Fields 1 to 4 add up to the debit total that the summary shows.
    const int64_t debitos = valor(1) + valor(2) + valor(3) + valor(4);
    // Cents times 100 gives ten-thousandths: 123456 cents becomes 12345600, formatted as money by
    // app::Moeda.
    const auto moeda = [](int64_t centavos) { return app::Moeda(core::Dinheiro::DeDecimilesimos(centavos * 100)); };
    // The amount is right-aligned in 14 columns, as in the summary line.
    const std::string linhaDebitos = fmt::format("ICMS       débitos        {:>14}", moeda(debitos));
    EXPECT_NE(r.texto.find("Apuração do mês (bloco E):"), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find(linhaDebitos), std::string::npos) << linhaDebitos << "\n" << r.texto;
    const std::string relatorio = Ler(saida.caminho() / "SPED_EFD_2024_03_ERROS.TXT");
    EXPECT_NE(relatorio.find(linhaDebitos), std::string::npos) << relatorio;
}

// The report cannot be written, but the generated file stays, the exit code stays 3, and a warning
// replaces any failure message.
TEST_F(EfdTest, RelatorioQueNaoPodeSerGravadoNaoFazAGeracaoFalhar) {
    // Uma pasta com o nome do relatório: a gravação dele falha como num disco cheio.
    const fs::path ocupado = saida.caminho() / "SPED_EFD_2024_03_ERROS.TXT";
    // A folder takes the report's name, and a file inside it keeps it from being an empty folder.
    fs::create_directories(ocupado);
    std::ofstream(ocupado / "outro") << "x";
    Resultado r;
    {
        ProblemaDeDados problema(instalacao->caminho());
        r = Efd("gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida());
    }
    EXPECT_EQ(r.saida, kGeradoComProblemas) << r.texto;
    EXPECT_TRUE(fs::exists(saida.caminho() / "SPED_EFD_2024_03.TXT"));
    EXPECT_NE(r.texto.find(kProblemaNoTerminal), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("O arquivo foi gerado, mas o relatório não pôde ser gravado"), std::string::npos) << r.texto;
    // No text may call the run a failure.
    EXPECT_EQ(r.texto.find("falhou"), std::string::npos) << r.texto;
}

// Without --filial or --dir, gerar takes the branch and the output folder from the saved copy of
// the window's parameters.
TEST_F(EfdTest, LinhaDeComandoLeACopiaSalvaDaJanela) {
    core::TParametros salvos;
    salvos.FILIAL = 1;
    salvos.DIR_GERACAO = saida.caminho().string();
    app::GravarCopiaSalva(instalacao->caminho() / app::kArquivoCopiaSalva, salvos);
    const Resultado r = Efd("gerar " + Pasta() + " --periodo 03/2024");
    // Removed right after the run, because other tests expect no saved copy, such as the refused
    // case with no branch.
    fs::remove(instalacao->caminho() / app::kArquivoCopiaSalva);
    EXPECT_EQ(r.saida, kGeradoLimpo) << r.texto;
    EXPECT_TRUE(fs::exists(saida.caminho() / "SPED_EFD_2024_03.TXT")) << r.texto;
}

TEST_F(EfdTest, BancoAbertoPorOutroProgramaDaMaquina) {
    // The connection stays open during the whole loop and closes when the test ends.
    db::Banco aberto = ProblemaDeDados::Conectar(instalacao->caminho());
    for (const std::string& comando : {"gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida(),
                                       "filiais " + Pasta(), "parametros " + Pasta()}) {
        const Resultado r = Efd(comando);
        // Each command, not only gerar, fails with 2 and explains that the database is in use,
        // with no English text from the database engine.
        EXPECT_EQ(r.saida, 2) << comando << "\n" << r.texto;
        EXPECT_NE(r.texto.find("Já existe uma geração do arquivo SPED em andamento neste banco de dados"),
                  std::string::npos)
            << comando << "\n" << r.texto;
        EXPECT_EQ(r.texto.find("engine instance"), std::string::npos) << comando << "\n" << r.texto;
    }
}

// Branch 77 does not exist, so the worst result of the two runs, refused with 1, is the exit code.
TEST_F(EfdTest, VariasFiliaisUmaAUmaComQuadroEOPiorResultado) {
    const Resultado r = Efd("gerar " + Pasta() + " --filial 1,77 --periodo 03/2024 " + Saida());
    EXPECT_EQ(r.saida, 1) << r.texto;
    // O mesmo nome da geração só da filial 1, na pasta dela (sem o código da filial no nome).
    EXPECT_TRUE(fs::exists(saida.caminho() / "filial_1" / "SPED_EFD_2024_03.TXT")) << r.texto;
    // The refused branch's message still appears.
    EXPECT_NE(r.texto.find("Filial 77 inválida"), std::string::npos) << r.texto;
    // The table comes after each branch's output; the searches below start at its header.
    const size_t quadro = r.texto.find("Filial  Arquivo");
    ASSERT_NE(quadro, std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("     1  filial_1/SPED_EFD_2024_03.TXT", quadro), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("gerado", quadro), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("    77  -", quadro), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("recusado na validação", quadro), std::string::npos) << r.texto;

    // "todas" generates every branch, one at a time, with a header for each.
    const Resultado todas = Efd("gerar " + Pasta() + " --filial todas --periodo 03/2024 " + Saida());
    EXPECT_NE(todas.texto.find("Filial  Arquivo"), std::string::npos) << todas.texto;
    EXPECT_NE(todas.texto.find("== Filial 1 - ESTRUTURAS"), std::string::npos) << todas.texto;

    // Com o código da filial no nome, uma filial só e várias dão o mesmo arquivo, lado a lado.
    Efd("parametros " + Pasta() + " --definir SEPARAR_ARQ_POR_FILIAL=S");
    // The file is removed before each run, so finding it proves that this run wrote it.
    for (const std::string filiais : {"1", "1,77"}) {
        fs::remove(saida.caminho() / "SPED_EFD_1_2024_03.TXT");
        const Resultado separados = Efd("gerar " + Pasta() + " --filial " + filiais + " --periodo 03/2024 " + Saida());
        EXPECT_TRUE(fs::exists(saida.caminho() / "SPED_EFD_1_2024_03.TXT")) << filiais << "\n" << separados.texto;
    }
    // Back to empty, the value the other tests expect.
    Efd("parametros " + Pasta() + " --definir SEPARAR_ARQ_POR_FILIAL=");
}

// Ctrl-C num terminal de verdade (pseudoterminal) no meio das notas de saída: a geração para com
// "Geração interrompida.", sai com 130 e não deixa arquivo nem temporário.
TEST_F(EfdTest, CtrlCNoTerminalInterrompeSemDeixarArquivo) {
    // forkpty gives the child a real terminal, so efd runs as it would for a user at a keyboard.
    int mestre = -1;
    winsize tamanho{24, 80, 0, 0};
    const std::string pasta = instalacao->caminho().string(), dir = saida.caminho().string();
    const pid_t filho = forkpty(&mestre, nullptr, nullptr, &tamanho);
    ASSERT_GE(filho, 0);
    // In the child: start efd; when exec fails, exit at once with 127 without running any more
    // test code.
    if (filho == 0) {
        // O mês padrão, o anterior ao de hoje: o das notas da demonstração.
        execl(EFD_EXECUTAVEL, "efd", "gerar", "--pasta", pasta.c_str(), "--filial", "1", "--dir", dir.c_str(),
              "--sim", nullptr);
        // _exit skips the test's atexit handlers and stream flushing in the child.
        _exit(127);
    }
    std::string tela;
    bool enviou = false;
    std::array<char, 4096> buf;
    // The loop stops when read returns 0 or -1; once efd has exited and the terminal is closed,
    // read fails with EIO.
    for (ssize_t n; (n = read(mestre, buf.data(), buf.size())) > 0;) {  // EIO quando o efd termina
        tela.append(buf.data(), static_cast<size_t>(n));
        // Sends Ctrl-C once, when the progress text reaches the notes; the terminal turns the byte
        // into SIGINT for efd. The match stops before the accented letter.
        if (!enviou && tela.find("Notas de Sa") != std::string::npos) enviou = write(mestre, "\x03", 1) == 1;
    }
    close(mestre);
    int status = 0;
    // Reaps the child and reads its exit status.
    waitpid(filho, &status, 0);
    ASSERT_TRUE(enviou) << tela;
    ASSERT_TRUE(WIFEXITED(status)) << tela;
    EXPECT_EQ(WEXITSTATUS(status), cli::kInterrompida) << tela;
    EXPECT_NE(tela.find("Geração interrompida."), std::string::npos) << tela;
    EXPECT_EQ(tela.find("connection"), std::string::npos) << tela;
    // No regular file of any kind, final or temporary, may remain in the output folder.
    for (const auto& e : fs::directory_iterator(saida.caminho()))
        EXPECT_FALSE(e.is_regular_file()) << "sobrou " << e.path() << "\n" << tela;
}

// Each pair shows that the worse code wins in either order: interrupted over failed, failed over
// refused, refused over problems, problems over generated.
TEST(PiorSaidaTest, FalhaPesaMaisQueRecusaQuePesaMaisQueProblemasQuePesaMaisQueArquivo) {
    using namespace cli;
    EXPECT_EQ(PiorSaida(kArquivoGerado, kValidacaoRecusada), kValidacaoRecusada);
    EXPECT_EQ(PiorSaida(kGeracaoFalhou, kValidacaoRecusada), kGeracaoFalhou);
    EXPECT_EQ(PiorSaida(kValidacaoRecusada, kArquivoGerado), kValidacaoRecusada);
    EXPECT_EQ(PiorSaida(kArquivoGerado, kArquivoGerado), kArquivoGerado);
    EXPECT_EQ(PiorSaida(kArquivoComProblemas, kArquivoGerado), kArquivoComProblemas);
    EXPECT_EQ(PiorSaida(kArquivoComProblemas, kValidacaoRecusada), kValidacaoRecusada);
    EXPECT_EQ(PiorSaida(kGeracaoFalhou, kInterrompida), kInterrompida);
}

// Generates a clean file, then removes the lines of block D from a copy and validates that copy.
TEST_F(EfdTest, ValidarConfereQualquerArquivo) {
    ASSERT_EQ(Efd("gerar " + Pasta() + " --filial 1 --periodo 03/2024 " + Saida()).saida, kGeradoLimpo);
    // Uma cópia do arquivo gerado sem as linhas do bloco D.
    const fs::path gerado = saida.caminho() / "SPED_EFD_2024_03.TXT";
    const fs::path arquivo = saida.caminho() / "SEM_BLOCO_D.TXT";
    {
        std::ifstream entrada(gerado, std::ios::binary);
        std::ofstream copia(arquivo, std::ios::binary);
        // Drops every line that starts with "|D", both the block's opening and its closing
        // register.
        for (std::string linha; std::getline(entrada, linha);)
            if (!linha.starts_with("|D")) copia << linha << '\n';
    }
    Resultado r = Efd("validar " + arquivo.string());
    // The copy is refused with 1, and the missing block is reported.
    EXPECT_EQ(r.saida, 1) << r.texto;
    EXPECT_NE(r.texto.find("arquivo: \"D\": o bloco D não está no arquivo\n"), std::string::npos) << r.texto;
    r = Efd("validar " + arquivo.string() + " /nao/existe.txt");
    // A file that does not exist gives 2 even when another file is valid to read.
    EXPECT_EQ(r.saida, 2) << r.texto;
    EXPECT_NE(r.texto.find("/nao/existe.txt"), std::string::npos) << r.texto;
}

// Passado o limite da lista, os problemas saem contados por regra; o resumo e a saída contam todos.
TEST(ValidarTest, ProblemasAlemDoLimiteSaemContadosPorRegra) {
    // Seven lines with the unknown register ZZZZ and CRLF line ends, enough problems to pass a
    // limit of 2.
    teste::PastaTemporaria pasta;
    const fs::path arquivo = pasta.caminho() / "RUIM.TXT";
    {
        std::ofstream f(arquivo, std::ios::binary);
        for (int i = 0; i < 7; ++i) f << "|ZZZZ|" << i << "|\r\n";
    }
    // Points std::cout at a string buffer while Validar runs and then puts the old buffer back.
    const auto validar = [&](size_t maxListados, int& saida) {
        std::ostringstream capturada;
        std::streambuf* anterior = std::cout.rdbuf(capturada.rdbuf());
        saida = cli::Validar({arquivo.string()}, maxListados);
        std::cout.rdbuf(anterior);
        return capturada.str();
    };
    int saidaTodos = 0, saidaLimitada = 0;
    const std::string todos = validar(cli::kMaxListadosValidar, saidaTodos);
    // A limit of 2 lists two problems and counts the rest.
    const std::string limitada = validar(2, saidaLimitada);
    EXPECT_EQ(saidaLimitada, saidaTodos);
    EXPECT_EQ(saidaTodos, 1);
    // The summary starts at the last mention of the file's path and runs to the end of the text.
    const std::string resumo = todos.substr(todos.rfind(arquivo.string()));
    EXPECT_EQ(limitada.substr(limitada.rfind(arquivo.string())), resumo) << "o resumo conta todos";

    // Cada problema listado na saída completa aparece na limitada listado ou contado.
    const auto linhas = [](const std::string& texto) {
        std::vector<std::string> r;
        std::istringstream in(texto);
        for (std::string l; std::getline(in, l);) r.push_back(l);
        return r;
    };
    // Splits both outputs into lines.
    const std::vector<std::string> listadosTodos = linhas(todos), listadosLimitada = linhas(limitada);
    ASSERT_GT(listadosTodos.size(), 4u);
    // The first two lines of the limited output are the first two of the full one.
    EXPECT_EQ(std::vector(listadosLimitada.begin(), listadosLimitada.begin() + 2),
              std::vector(listadosTodos.begin(), listadosTodos.begin() + 2));
    // The third line heads the counted problems.
    EXPECT_EQ(listadosLimitada[2], "além desses, não listados:");
    int64_t contados = 0;
    // The counted lines sit between the header and the last line, the summary; each one starts
    // with two spaces and a count, which stoll reads and stops at the first character that is not
    // a digit.
    for (size_t i = 3; i + 1 < listadosLimitada.size(); ++i) {
        const std::string& l = listadosLimitada[i];
        ASSERT_TRUE(l.starts_with("  ")) << l;
        contados += std::stoll(l.substr(2));
    }
    // Every line but the summary of the full output is one problem, so 2 listed plus those counted
    // must equal that number: with 8 full lines, the counts must add up to 5.
    EXPECT_EQ(2 + contados, static_cast<int64_t>(listadosTodos.size() - 1));
}

}  // namespace
