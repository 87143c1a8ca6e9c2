// A conferência feita enquanto o arquivo é escrito acha o mesmo que a conferência do arquivo pronto,
// também quando as linhas passam por vários lotes da fila.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/ConferenciaArquivo.h"
#include "core/leiaute/Verificador.h"
#include "tests/support/BancoTeste.h"

namespace {

TEST(ConferenciaArquivoTest, LinhasEmLotesAchamOMesmoQueOArquivoEscrito) {
    std::vector<std::string> linhas = {"|0000|020|0|01112026|30112026|EMPRESA|17432896000180||MG|1862491370083|3118601|||A|0|",
                                       "|0001|0|"};
    // Mais de um lote (1 MB) e mais problemas do que a lista de erros guarda.
    for (int k = 0; k < 40000; ++k)
        linhas.push_back("|0200|ITEM" + std::to_string(k) + "|DESCRICAO DO ITEM COM TEXTO PARA ENCHER A LINHA|||UN|99|");
    linhas.push_back("|0990|40003|");
    linhas.push_back("|9999|40005|");

    teste::PastaTemporaria pasta;
    const auto arquivo = pasta.caminho() / "SPED.TXT";
    {
        std::ofstream f(arquivo, std::ios::binary);
        for (const std::string& l : linhas) f << l << "\r\n";
    }
    const std::vector<leiaute::Problema> doArquivo = leiaute::VerificarArquivo(arquivo);
    ASSERT_GT(doArquivo.size(), core::kMaxProblemasArquivo);

    core::ConferenciaArquivo conferencia(arquivo);
    for (const std::string& l : linhas) conferencia.Linha(l);
    core::ListaErros erros;
    EXPECT_EQ(conferencia.Concluir(erros), doArquivo.size());
    const std::vector<core::TErro>& problemas = erros.ProblemasArquivo();
    ASSERT_EQ(problemas.size(), core::kMaxProblemasArquivo);
    // O total é o verdadeiro: os que não couberam na lista contam nele.
    EXPECT_EQ(erros.Quantidade(), doArquivo.size());
    EXPECT_EQ(erros.ProblemasNaoListados(), doArquivo.size() - core::kMaxProblemasArquivo);
    for (size_t k = 0; k < core::kMaxProblemasArquivo; ++k) {
        EXPECT_EQ(problemas[k].REG, doArquivo[k].registro);
        const int64_t linha = doArquivo[k].linha;
        const std::string inicio = linha ? "Linha " + std::to_string(linha) + ":" : "Arquivo:";
        EXPECT_TRUE(problemas[k].MENS.starts_with(inicio)) << inicio;
        EXPECT_EQ(problemas[k].regra, doArquivo[k].regra);
        EXPECT_EQ(problemas[k].advertencia, doArquivo[k].gravidade == leiaute::Gravidade::Advertencia);
    }
    // Por regra, os listados mais os que só contam dão o que a conferência do arquivo inteiro acha.
    using Chave = std::tuple<std::string, std::string, bool>;
    std::map<Chave, size_t> esperado, achado;
    for (const leiaute::Problema& p : doArquivo)
        ++esperado[{p.registro, p.regra, p.gravidade == leiaute::Gravidade::Advertencia}];
    for (const core::TErro& e : problemas) ++achado[{e.REG, e.regra, e.advertencia}];
    for (const core::ListaErros::NaoListados& n : erros.NaoListadosPorRegra())
        achado[{n.regra.REG, n.regra.regra, n.regra.advertencia}] += n.quantidade;
    EXPECT_EQ(achado, esperado);
    EXPECT_GT(esperado.size(), 1u) << "o arquivo do teste fere mais de uma regra";
}

TEST(ConferenciaArquivoTest, AbandonadaSemConcluirNaoPrendeAGeracao) {
    teste::PastaTemporaria pasta;
    core::ConferenciaArquivo conferencia(pasta.caminho() / "SPED.TXT");
    for (int k = 0; k < 100000; ++k) conferencia.Linha("|0200|ITEM|DESCRICAO|||UN|00|");
}

}  // namespace
