// Fechamento dos blocos, bloco 9 e o arquivo texto de uma geração real.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "core/ArquivoTxt.h"
#include "core/FechamentoBlocos.h"
#include "tests/support/GeracaoTeste.h"

// Declared so posix_spawnp can hand the child the current environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// GeracaoTeste supplies Gerar, Registros, LerArquivo, erp, params, pasta and mensagens used by
// every test below.
class FechamentoArquivoTest : public ::testing::Test, public teste::GeracaoTeste {};

TEST_F(FechamentoArquivoTest, ContagensDoBloco9ConferemComOArquivo) {
    const auto linhas = Gerar();
    ASSERT_FALSE(linhas.empty());
    // 0990 counts 0000, 0001, 0005, 0100 and itself, giving 5. The 9900 count is 26 + 9001 + 9900
    // + 9990 + 9999 = 30. 9990 counts block 9 minus 9999's… plus itself: 9001 (1) + 30 9900 lines
    // + 9990 and 9999 (2) = 33, which is 1 + r9900.size() + 2.
    const auto r9900 = Registros(linhas, "9900");
    // Códigos antes do bloco 9: 0000 0001 0005 0100 0990 1001 1010 1990 B001 B990 C001 C990 D001
    // D990 E001 E100 E110 E500 E520 E990 G001 G990 H001 H990 K001 K990 = 26, mais 9001.
    EXPECT_EQ(r9900.size(), 26u + 1 + 3);
    EXPECT_EQ(r9900.front(), "|9900|0000|1|");
    EXPECT_EQ(r9900[r9900.size() - 4], "|9900|K990|1|");
    EXPECT_EQ(r9900[r9900.size() - 3], "|9900|9900|30|");
    EXPECT_EQ(r9900[r9900.size() - 2], "|9900|9990|1|");
    EXPECT_EQ(r9900.back(), "|9900|9999|1|");
    EXPECT_EQ(Registros(linhas, "0990"), std::vector<std::string>{"|0990|5|"});
    EXPECT_EQ(Registros(linhas, "9990"), std::vector<std::string>{"|9990|" + std::to_string(1 + r9900.size() + 2) + "|"});
    EXPECT_EQ(linhas.back(), "|9999|" + std::to_string(linhas.size()) + "|");
    EXPECT_EQ(linhas[linhas.size() - 2].substr(0, 6), "|9990|");
    // Ordem dos blocos no arquivo.
    std::string ordem;
    // Appends a block letter only when the second character changes. The result "0BCDEGHK19"
    // therefore shows each block is contiguous and that the blocks appear in that order, with
    // block 1 after K.
    for (const std::string& l : linhas)
        if (ordem.empty() || ordem.back() != l[1]) ordem += l[1];
    EXPECT_EQ(ordem, "0BCDEGHK19");
}

// Latin-1 bytes written to FILIAL must reach the file unchanged. The file must also end in CRLF,
// with no LF or CR doubled around line ends.
TEST_F(FechamentoArquivoTest, ArquivoComCrLfEBytesComoNoBanco) {
    erp.Executar(std::string("UPDATE FILIAL SET NOME_FI = 'CAL\xC7" "ADOS \xC9XITO LTDA'"));
    RecarregarFiliais();
    Gerar();
    const std::string texto = LerArquivo();
    const std::string inicio = "|0000|018|0|01032024|31032024|CAL\xC7" "ADOS \xC9XITO LTDA|17432896000180|";
    EXPECT_EQ(texto.substr(0, inicio.size()), inicio);
    EXPECT_EQ(texto.substr(texto.size() - 2), "\r\n");
    EXPECT_EQ(texto.find("\n\r\n"), std::string::npos);
    EXPECT_EQ(texto.find("\r\r"), std::string::npos);
}

TEST_F(FechamentoArquivoTest, LinhasLongasSaemInteiras) {
    // Em volta do limite em que a leitura troca o VARCHAR pelo blob.
    std::vector<std::string> esperadas;
    // 1999, 2000 and 2001 straddle the limit named above, and 40000 goes far past it. Byte 0xC9
    // checks that non-ASCII content is not altered on either path.
    for (const size_t tamanho : {1999u, 2000u, 2001u, 40000u})
        esperadas.push_back("|0460|" + std::to_string(tamanho) + "|" + std::string(tamanho, '\xC9') + "|");
    auto gravar = [&](core::Geracao& ger) {
        for (const std::string& l : esperadas) ger.sped.GravarLinha("0460", l);
    };
    // Gerar runs the named steps: first the one that writes the long 0460 lines, then
    // FecharArquivo.
    const auto linhas = Gerar({{"longas", gravar}, {"fechamento", core::FecharArquivo}});
    EXPECT_EQ(Registros(linhas, "0460"), esperadas);
}

// Each generation after the first moves the previous .TXT into backup under the next free
// three-digit number: the second makes .001 and the third makes .002. backup is a directory, so
// the count of regular files is just the .TXT.
TEST_F(FechamentoArquivoTest, TresGeracoesDeixamOArquivoEDoisBackups) {
    Gerar();
    Gerar();
    Gerar();
    const fs::path backup = pasta.caminho() / "backup";
    EXPECT_TRUE(fs::exists(pasta.caminho() / "SPED_EFD_2024_03.TXT"));
    EXPECT_TRUE(fs::exists(backup / "SPED_EFD_2024_03.001"));
    EXPECT_TRUE(fs::exists(backup / "SPED_EFD_2024_03.002"));
    EXPECT_FALSE(fs::exists(backup / "SPED_EFD_2024_03.003"));
    size_t arquivos = 0;
    for (const auto& e : fs::directory_iterator(pasta.caminho())) arquivos += e.is_regular_file();
    EXPECT_EQ(arquivos, 1u) << "nenhum arquivo temporário fica para trás";
}

TEST_F(FechamentoArquivoTest, ComAsNoventaENoveCopiasOcupadasAMaisAntigaSai) {
    const fs::path backup = pasta.caminho() / "backup";
    fs::create_directories(backup);
    const auto copia = [&](int n) { return backup / fmt::format("SPED_EFD_2024_03.{:03}", n); };
    for (int n = 1; n <= 99; ++n) std::ofstream(copia(n)) << "copia " << n;
    std::ofstream(pasta.caminho() / "SPED_EFD_2024_03.TXT") << "anterior";
    Gerar();
    EXPECT_EQ(teste::LerConteudo(copia(1)), "copia 2");
    EXPECT_EQ(teste::LerConteudo(copia(98)), "copia 99");
    EXPECT_EQ(teste::LerConteudo(copia(99)), "anterior");
    EXPECT_FALSE(fs::exists(backup / "SPED_EFD_2024_03.100"));
    EXPECT_TRUE(mensagens.alertas.empty());
}

// Número de um processo que já terminou.
pid_t ProcessoTerminado() {
    pid_t pid;
    char programa[] = "true";
    char* argumentos[] = {programa, nullptr};
    // Spawns "true" through PATH and reaps it with waitpid, so the returned pid belonged to a
    // process that has already exited.
    EXPECT_EQ(posix_spawnp(&pid, programa, nullptr, nullptr, argumentos, environ), 0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(FechamentoArquivoTest, TemporarioDeGeracaoInterrompidaSaiNaGeracaoSeguinte) {
    const fs::path morto = pasta.caminho() / fmt::format("SPED_EFD_2024_03.TXT.tmp{}", ProcessoTerminado());
    const fs::path vivo = pasta.caminho() / fmt::format("SPED_EFD_2024_03.TXT.tmp{}", getppid());
    const fs::path outroArquivo = pasta.caminho() / fmt::format("SPED_EFD_2024_04.TXT.tmp{}", ProcessoTerminado());
    for (const fs::path& p : {morto, vivo, outroArquivo}) std::ofstream(p) << "|0000|pela metade";
    Gerar();
    EXPECT_FALSE(fs::exists(morto));
    EXPECT_TRUE(fs::exists(vivo)) << "o processo ainda pode estar gravando";
    EXPECT_TRUE(fs::exists(outroArquivo)) << "sobra de outro arquivo fica para a geração dele";
}

TEST_F(FechamentoArquivoTest, FalhaDeGravacaoMantemOArquivoAnterior) {
    // Root ignores directory permissions, so DIR_GERACAO is pointed beneath a regular file, which
    // cannot become a folder. The test then checks only that Gerar throws.
    if (geteuid() == 0) {
        // root ignora permissões de pasta: usa um caminho que não pode ser pasta.
        std::ofstream(pasta.caminho() / "arquivo") << "x";
        params.DIR_GERACAO = (pasta.caminho() / "arquivo" / "sub").string();
        EXPECT_THROW(Gerar(), std::runtime_error);
        return;
    }
    Gerar();
    const std::string anterior = LerArquivo();
    erp.Executar("UPDATE FILIAL SET NOME_FI = 'OUTRO NOME'");
    RecarregarFiliais();
    // A read-only folder makes the new file impossible to write. Permissions are restored before
    // reading, so LerArquivo compares against the untouched previous file.
    chmod(pasta.caminho().c_str(), 0555);
    EXPECT_THROW(Gerar(), std::runtime_error);
    chmod(pasta.caminho().c_str(), 0755);
    EXPECT_EQ(LerArquivo(), anterior);
}

// Uma geração cuja gravação falha não mexe nas cópias de segurança; a seguinte usa a primeira livre.
TEST_F(FechamentoArquivoTest, GravacaoQueFalhaNaoGastaCopiaDeSeguranca) {
    Gerar();
    const std::string anterior = LerArquivo();
    // Uma pasta no lugar do temporário desta geração: o arquivo novo não pode ser gravado.
    const fs::path temporario = pasta.caminho() / fmt::format("SPED_EFD_2024_03.TXT.tmp{}", getpid());
    fs::create_directory(temporario);
    EXPECT_THROW(Gerar(), std::runtime_error);
    const fs::path backup = pasta.caminho() / "backup";
    EXPECT_FALSE(fs::exists(backup / "SPED_EFD_2024_03.001")) << "nenhuma cópia de uma geração sem arquivo";
    EXPECT_EQ(LerArquivo(), anterior);
    EXPECT_TRUE(mensagens.alertas.empty());
    fs::remove(temporario);
    // With the obstacle gone, the next generation takes .001, showing the failed one consumed no
    // backup number.
    Gerar();
    EXPECT_EQ(teste::LerConteudo(backup / "SPED_EFD_2024_03.001"), anterior);
    EXPECT_FALSE(fs::exists(backup / "SPED_EFD_2024_03.002"));
}

// Sem como copiar o arquivo anterior, o novo o substitui e o alerta diz isso, depois do fato.
TEST_F(FechamentoArquivoTest, SemCopiaPossivelOAlertaDizQueOAnteriorFoiSubstituido) {
    Gerar();
    // A regular file named backup makes the backup folder impossible to create. The generation
    // still writes the .TXT and raises exactly one alert.
    std::ofstream(pasta.caminho() / "backup") << "um arquivo no lugar da pasta das cópias";
    Gerar();
    ASSERT_EQ(mensagens.alertas.size(), 1u);
    EXPECT_NE(mensagens.alertas[0].find(util::W("O arquivo anterior foi substituído sem cópia de segurança.")),
              std::string::npos)
        << mensagens.alertas[0];
    EXPECT_TRUE(fs::exists(pasta.caminho() / "SPED_EFD_2024_03.TXT"));
}

// Limite de tamanho de arquivo do processo enquanto o objeto vive: uma gravação que passa dele falha
// no meio, como num disco que enche durante a cópia.
class LimiteDeArquivo {
public:
    // Saves the limit and the SIGXFSZ handler for restoring later. Ignoring SIGXFSZ turns a write
    // past the soft limit into a failing call instead of a killed process. Only rlim_cur is
    // lowered; the hard limit stays.
    explicit LimiteDeArquivo(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeArquivo() {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinal_);
    }

private:
    rlimit anterior_{};
    void (*sinal_)(int) = nullptr;
};

// A 256 KiB file against a 64 KiB limit makes the copy fail partway. CopiarParaBackup must return
// an empty path and name .001 in falha, and the partial .001 must be gone. The inner scope lifts
// the limit before the assertions.
TEST_F(FechamentoArquivoTest, CopiaDeSegurancaQueFalhaNoMeioEApagada) {
    const fs::path arquivo = pasta.caminho() / "SPED_EFD_2024_03.TXT";
    std::ofstream(arquivo) << std::string(256 * 1024, 'x');
    std::string falha;
    fs::path copia;
    {
        LimiteDeArquivo limite(64 * 1024);
        copia = core::CopiarParaBackup(arquivo, falha);
    }
    EXPECT_TRUE(copia.empty());
    EXPECT_NE(falha.find("SPED_EFD_2024_03.001"), std::string::npos) << falha;
    EXPECT_FALSE(fs::exists(pasta.caminho() / "backup" / "SPED_EFD_2024_03.001")) << "a cópia pela metade sai";
}

TEST_F(FechamentoArquivoTest, NomeDoArquivoPorFilialEAvisoDeArquivoInexistente) {
    params.DIR_GERACAO = "/saida";
    // The name is DIR_GERACAO/SPED_EFD_YYYY_MM.TXT, with the FILIAL number inserted after
    // SPED_EFD_ when SEPARAR_ARQ_POR_FILIAL is set. An empty folder must give exactly one Latin-1
    // error naming 03/2024.
    EXPECT_EQ(core::NomeArquivoSped(params), fs::path("/saida/SPED_EFD_2024_03.TXT"));
    params.SEPARAR_ARQ_POR_FILIAL = true;
    params.FILIAL = 12;
    EXPECT_EQ(core::NomeArquivoSped(params), fs::path("/saida/SPED_EFD_12_2024_03.TXT"));

    params.DIR_GERACAO = pasta.caminho().string();
    core::AbrirArquivoGerado(params, mensagens);
    ASSERT_EQ(mensagens.erros.size(), 1u);
    EXPECT_EQ(mensagens.erros[0], "N\xE3o Existe Arquivo Gerado para o M\xEAs/Ano \"03/2024\".");
}

}  // namespace
