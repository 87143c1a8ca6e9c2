// O relatório de uma geração: o total verdadeiro, os problemas agrupados por regra com onde
// corrigir e os primeiros documentos, a apuração na primeira página e o nome inteiro da filial.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/validacao/GruposProblemas.h"
#include "app/validacao/ImprimirErros.h"
#include "app/validacao/TextoApuracao.h"
#include "core/ConferenciaArquivo.h"
#include "report/ImpressoraPaginas.h"
#include "util/Texto1252.h"

namespace {

using report::Pagina;
using util::W;

core::TErro ProblemaArquivo(const char* reg, const std::string& regra, const std::string& documento) {
    return {reg, "Linha 9: " + regra + " (" + documento + ")", regra, documento};
}

// O mês de 4.204 problemas do arquivo (a lista guarda 1.000: os outros só contam, por regra, e um
// deles é advertência de uma regra que não chegou à lista) e três problemas de dados, dois da mesma
// falta em itens diferentes.
class RelatorioGeracaoTest : public ::testing::Test {
protected:
    RelatorioGeracaoTest() {
        params.NOME_FIL = W("MATRIZ");
        params.DATA_INI = util::DataHora::Data(2024, 3, 1);
        params.DATA_FIM = util::DataHora::Data(2024, 3, 31);
        // 995 listed C170 problems with distinct documents, so the grouping can show that only the
        // first three are kept.
        for (int n = 1; n <= 995; ++n)
            erros.AdicionarProblemaArquivo(
                ProblemaArquivo("C170", W("C170 de NF-e própria só com C176, C177, C180 ou C181"),
                                W(fmt::format("NF saída num. {}", n))));
        for (int n = 1; n <= 5; ++n)
            erros.AdicionarProblemaArquivo(ProblemaArquivo("0150", W("CNPJ com dígito verificador inválido"),
                                                           fmt::format("linha {}", n)));
        // 3000 more C170 problems are counted but not listed, with an empty document. That makes
        // 995 + 3000 = 3995 for the C170 group.
        erros.AdicionarProblemasNaoListados(
            ProblemaArquivo("C170", W("C170 de NF-e própria só com C176, C177, C180 ou C181"), ""), 3000);
        core::TErro advertencia = ProblemaArquivo("C100", W("data fora do período"), "");
        advertencia.advertencia = true;
        // The 204 warnings come only as a count, so their group has a quantity but no documents.
        erros.AdicionarProblemasNaoListados(advertencia, 204);
        erros.AdicionarErro("0200", W("Item 123 sem NCM no cadastro \"PARAFUSO\"."));
        erros.AdicionarErro("0200", W("Item 456 sem NCM no cadastro \"ARRUELA 1/2\"."));
        erros.AdicionarErro("E250", W("Código de receita do ICMS-ST em branco no cadastro da filial 1 do ERP."));
    }

    std::vector<Pagina> Imprimir(const app::TResumoRelatorio& resumo) {
        std::vector<Pagina> paginas;
        // The callback captures the printed pages by reference. The clock lambda pins "now" to 2
        // April 2024 08:30 so the header does not depend on when the test runs.
        report::ImpressoraPaginas impressora([&](const std::vector<Pagina>& p) { paginas = p; });
        app::ImprimirRelatorioGeracao(erros, params, resumo, impressora,
                                      [] { return util::DataHora{2024, 4, 2, 8, 30, 0}; });
        return paginas;
    }

    static std::vector<std::string> Linhas(const Pagina& pagina) {
        std::vector<std::string> linhas;
        // Rows are numbered from 1 up to the last used row, and each is converted to UTF-8 so it
        // can be compared with plain literals.
        for (int n = 1; n <= pagina.UltimaLinhaUsada(); ++n) linhas.push_back(util::Cp1252ParaUtf8(pagina.Linha(n)));
        return linhas;
    }
    static bool Tem(const std::vector<std::string>& linhas, const std::string& trecho) {
        // A match anywhere in any row counts, so these checks do not depend on row positions.
        for (const std::string& l : linhas)
            if (l.find(trecho) != std::string::npos) return true;
        return false;
    }

    core::TParametros params;
    core::ListaErros erros;
};

TEST_F(RelatorioGeracaoTest, TotalVerdadeiroEGruposPorRegra) {
    // 1000 listed + 3000 unlisted C170 + 204 warnings = 4204 file problems, plus 3 data problems,
    // gives 4207.
    EXPECT_EQ(erros.Quantidade(), 4204u + 3u);

    const std::vector<app::GrupoProblemas> grupos = app::AgruparProblemas(erros);
    ASSERT_EQ(grupos.size(), 5u);
    EXPECT_EQ(grupos[0].tipo, app::TipoProblema::ErroArquivo);
    EXPECT_EQ(grupos[0].REG, "C170");
    // 995 listed plus 3000 counted.
    EXPECT_EQ(grupos[0].quantidade, 3995u) << "os listados e os que só contam";
    EXPECT_EQ(grupos[0].documentos, (std::vector<std::string>{W("NF saída num. 1"), W("NF saída num. 2"),
                                                              W("NF saída num. 3")}));
    EXPECT_NE(grupos[0].ondeCorrigir.find("Itens de saída das NFEs"), std::string::npos) << grupos[0].ondeCorrigir;
    EXPECT_EQ(grupos[1].REG, "0150");
    EXPECT_EQ(grupos[1].quantidade, 5u);
    EXPECT_NE(grupos[1].ondeCorrigir.find("participante"), std::string::npos);
    EXPECT_EQ(grupos[2].tipo, app::TipoProblema::AdvertenciaArquivo);
    EXPECT_EQ(grupos[2].REG, "C100");
    EXPECT_EQ(grupos[2].quantidade, 204u);
    EXPECT_TRUE(grupos[2].documentos.empty());
    // A mesma falta em dois itens é um grupo só; a da filial, outro, corrigido no cadastro dela.
    EXPECT_EQ(grupos[3].tipo, app::TipoProblema::Dados);
    EXPECT_EQ(grupos[3].REG, "0200");
    EXPECT_EQ(grupos[3].quantidade, 2u);
    EXPECT_EQ(grupos[4].REG, "E250");
    EXPECT_EQ(grupos[4].ondeCorrigir, "cadastro da filial no ERP");

    const app::ContagemProblemas c = app::ContarProblemas(erros);
    // Errors are 3995 C170 + 5 0150 = 4000. The 204 warnings are counted apart, and the three data
    // problems are counted apart again.
    EXPECT_EQ(c.erros, 4000u);
    EXPECT_EQ(c.advertencias, 204u);
    EXPECT_EQ(c.dados, 3u);
}

TEST_F(RelatorioGeracaoTest, AdvertenciasFicamForaDosErros) {
    core::ListaErros lista;
    // The same register and rule appear twice, once as a warning and once as an error. The result
    // is two groups, so the warning flag alone splits a group.
    core::TErro advertencia = ProblemaArquivo("C100", "data fora do período", "NF entrada num. 7");
    advertencia.advertencia = true;
    lista.AdicionarProblemaArquivo(advertencia);
    lista.AdicionarProblemaArquivo(ProblemaArquivo("C100", "data fora do período", "NF entrada num. 8"));
    const std::vector<app::GrupoProblemas> grupos = app::AgruparProblemas(lista);
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0].tipo, app::TipoProblema::ErroArquivo);
    EXPECT_EQ(grupos[1].tipo, app::TipoProblema::AdvertenciaArquivo);
    EXPECT_EQ(app::ContarProblemas(lista).advertencias, 1u);
}

TEST_F(RelatorioGeracaoTest, PrimeiraPaginaComArquivoApuracaoTotalEGrupos) {
    blocks::TResumoApuracao apuracao;
    apuracao.temIcms = true;
    // The amounts are in ten-thousandths: 456789012 is 45,678.9012, printed below as "45.678,90".
    // 456789012 - 123450000 = 333339012, the amount to pay, printed "33.333,90".
    apuracao.icms.debitos = core::Dinheiro::DeDecimilesimos(456789012);
    apuracao.icms.creditos = core::Dinheiro::DeDecimilesimos(123450000);
    apuracao.icms.aRecolher = core::Dinheiro::DeDecimilesimos(333339012);
    const std::string nomeLongo = W("INDÚSTRIA E COMÉRCIO DE ESTRUTURAS METÁLICAS SERRA AZUL DO VALE DO RIO DOCE LTDA");
    const std::vector<Pagina> paginas =
        Imprimir({nomeLongo, "/dados/SPED_EFD_2024_03.TXT", 123456, &apuracao});

    ASSERT_GE(paginas.size(), 2u);
    const std::vector<std::string> primeira = Linhas(paginas[0]);
    // O título não corta o nome: passa de 135 colunas e continua na linha seguinte.
    EXPECT_EQ(primeira[2] + " " + primeira[3],
              "Geração do arquivo SPED EFD da empresa " + util::Cp1252ParaUtf8(nomeLongo) +
                  " do periodo de 01/03/24 a 31/03/24");
    EXPECT_EQ(primeira[4], std::string(135, '-'));
    EXPECT_TRUE(Tem(primeira, "Arquivo: /dados/SPED_EFD_2024_03.TXT (123.456 linhas)"));
    // With no ICMS credit shown here, the expected text for the credit row is not checked.
    EXPECT_TRUE(Tem(primeira, "ICMS       débitos             45.678,90"));
    EXPECT_TRUE(Tem(primeira, "           a recolher          33.333,90"));
    EXPECT_TRUE(Tem(primeira, "IPI: a filial não apura IPI"));
    // 4.207 = 4.000 + 204 + 3, the same split as ContarProblemas.
    EXPECT_TRUE(Tem(primeira, "Problemas: 4.207 (erros do arquivo: 4.000, advertências: 204, dados do ERP: 3)"));
    std::string junto;
    for (const std::string& l : primeira) junto += l + " ";
    // All rows are joined so the hint still matches if it wraps. The 4.204 is the count of file
    // problems only.
    EXPECT_NE(junto.find("Cada um dos 4.204: efd validar /dados/SPED_EFD_2024_03.TXT"), std::string::npos) << junto;
    EXPECT_TRUE(Tem(primeira, "  3.995  C170  C170 de NF-e própria só com C176, C177, C180 ou C181"));
    EXPECT_TRUE(Tem(primeira, "Documentos: NF saída num. 1; NF saída num. 2; NF saída num. 3; ..."));
    // No detailed "Reg.: " entry appears on the first page.
    for (const std::string& l : primeira) EXPECT_EQ(l.find("Reg.: "), std::string::npos) << l;

    // A lista completa começa na página seguinte, no formato de sempre.
    const std::vector<std::string> segunda = Linhas(paginas[1]);
    // Row 5 of the second page is the first listed entry, and it is the first data problem.
    EXPECT_TRUE(segunda[5].starts_with("Reg.: 0200-Item 123 sem NCM")) << segunda[5];
}

TEST_F(RelatorioGeracaoTest, SemProblemasSoAPrimeiraPagina) {
    const blocks::TResumoApuracao apuracao;
    core::ListaErros vazia;
    std::vector<Pagina> paginas;
    report::ImpressoraPaginas impressora([&](const std::vector<Pagina>& p) { paginas = p; });
    // No clock is passed here, so the default one is used; the date does not matter for this
    // check.
    app::ImprimirRelatorioGeracao(vazia, params, {"MATRIZ", "/dados/A.TXT", 10, &apuracao}, impressora);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(Tem(Linhas(paginas[0]), "Nenhum problema encontrado"));
}

TEST(TextoApuracaoTest, MoedaComMilharEArredondamentoDoArquivo) {
    const struct {
        int64_t decimilesimos;
        const char* texto;
    } kCasos[] = {{0, "0,00"}, {12345, "1,23"}, {12350, "1,24"}, {12345678901234, "1.234.567.890,12"},
                  {-15000, "-1,50"}, {-49, "0,00"}, {10000000, "1.000,00"}};
    for (const auto& c : kCasos)
        EXPECT_EQ(app::Moeda(core::Dinheiro::DeDecimilesimos(c.decimilesimos)), c.texto) << c.decimilesimos;
}

TEST(TextoApuracaoTest, UmImpostoPorVezEmQuarentaColunas) {
    blocks::TResumoApuracao r;
    r.temIcms = r.temIpi = true;
    // Debits of 100,00 and credits of 300,00 leave 200,00 to carry forward, so the third ICMS row
    // reads "a transportar" instead of "a recolher".
    r.icms.debitos = core::Dinheiro::DeDecimilesimos(1000000);
    r.icms.creditos = core::Dinheiro::DeDecimilesimos(3000000);
    r.icms.credorTransportar = core::Dinheiro::DeDecimilesimos(2000000);
    // Credits are not set for SP, so they print as 0,00. Each state's ICMS-ST gets its own block
    // with the state after "ICMS-ST".
    r.st.push_back({.uf = "SP", .debitos = core::Dinheiro::DeDecimilesimos(50000),
                    .aRecolher = core::Dinheiro::DeDecimilesimos(50000)});
    const std::vector<std::string> linhas = app::LinhasApuracao(r);
    const std::vector<std::string> esperadas = {
        "ICMS       débitos                100,00",
        "           créditos               300,00",
        "           a transportar          200,00",
        "ICMS-ST SP débitos                  5,00",
        "           créditos                 0,00",
        "           a recolher               5,00",
        "IPI        débitos                  0,00",
        "           créditos                 0,00",
        "           a recolher               0,00",
    };
    // IPI appears with zeroes because temIpi is true. The order is ICMS, then ICMS-ST, then IPI.
    EXPECT_EQ(linhas, esperadas);
}

}  // namespace
