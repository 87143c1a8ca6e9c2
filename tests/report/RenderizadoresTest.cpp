// As páginas gravadas em texto e em PDF, e a gravação do arquivo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/GravarArquivo.h"
#include "report/RenderizadorPdf.h"
#include "report/RenderizadorTexto.h"
#include "tests/support/BancoTeste.h"
#include "util/Texto1252.h"

namespace {

using report::Pagina;

// Two pages exercise both renderers. Judging by the expected text, Escrever takes the row, then
// the column, then the text, so page 0 leaves row 2 blank and indents "Pág." by four spaces. Page
// 1 holds one 154-character line ("Reg.: C100-" is 11, plus 140 x's, plus "FIM"), which is longer
// than the PDF's 136-column cut.
std::vector<Pagina> DuasPaginas() {
    std::vector<Pagina> paginas(2);
    paginas[0].Escrever(1, 1, "Gerador");
    paginas[0].Escrever(3, 5, "P\xE1g.: 0001");  // "Pág." em Windows-1252
    paginas[1].Escrever(2, 1, "Reg.: C100-" + std::string(140, 'x') + "FIM");
    return paginas;
}

std::string LerArquivo(const std::filesystem::path& arquivo) {
    // Binary mode returns CR LF pairs and embedded NUL bytes unchanged.
    std::ifstream f(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    // Each search restarts one byte after the previous hit, so overlapping occurrences are also
    // counted.
    for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
    return n;
}

TEST(RenderizadorTextoTest, PaginasSeparadasPorSaltoDePagina) {
    // Each row ends in CR LF, and the blank row 2 is a bare CR LF. A form feed separates the
    // pages, so page 1's empty first row appears as "\f\r\n". The text renderer keeps the full
    // 154-character line, with no cut.
    const std::string esperado =
        "Gerador\r\n\r\n    P\xE1g.: 0001\r\n"
        "\f\r\nReg.: C100-" +
        std::string(140, 'x') + "FIM\r\n";
    EXPECT_EQ(report::PaginasEmTexto(DuasPaginas()), esperado);
}

TEST(RenderizadorTextoTest, PaginaEmBrancoViraSoOSalto) {
    std::vector<Pagina> paginas(3);
    paginas[2].Escrever(1, 1, "fim");
    // Blank pages add nothing but their form feeds: three pages with only the last one written
    // produce "\f\f" followed by that page.
    EXPECT_EQ(report::PaginasEmTexto(paginas), "\f\ffim\r\n");
}

TEST(RenderizadorPdfTest, UmaFolhaPorPaginaComOTextoEmWinAnsi) {
    const std::string pdf = report::PaginasEmPdf(DuasPaginas());
    ASSERT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
    // Both line endings are counted so the check works whichever one the writer uses. The CR or LF
    // right after "Page" keeps "/Type /Pages" out of the count.
    EXPECT_EQ(Ocorrencias(pdf, "/Type /Page\r") + Ocorrencias(pdf, "/Type /Page\n"), 2u);
    EXPECT_NE(pdf.find("/Courier"), std::string::npos);
    EXPECT_NE(pdf.find("/WinAnsiEncoding"), std::string::npos);
    // O byte 0xE1 vai como está, escapado em octal na string do PDF.
    EXPECT_NE(pdf.find("(    P\\341g.: 0001)"), std::string::npos);
    // A linha longa é cortada na coluna 136.
    const std::string cortada = "(Reg.: C100-" + std::string(136 - 11, 'x') + ")";
    // 136 - 11 = 125 x's follow the 11-character prefix before the string closes.
    EXPECT_NE(pdf.find(cortada), std::string::npos);
    // "FIM" sits at columns 152 to 154, past the cut, so it must not appear at all.
    EXPECT_EQ(pdf.find("FIM"), std::string::npos);
}

TEST(GravarArquivoTest, GravaSubstituiENaoDeixaTemporario) {
    teste::PastaTemporaria pasta;
    const auto destino = pasta.caminho() / "erros.txt";
    report::GravarArquivo(destino, "antigo, mais longo");
    // The second content is shorter than the first and contains a NUL. Reading back exactly 6
    // bytes shows the old tail was not kept and no byte was lost.
    report::GravarArquivo(destino, std::string("novo\0x", 6));
    EXPECT_EQ(LerArquivo(destino), std::string("novo\0x", 6));
    // Exactly one entry in the folder means no temporary file was left beside the destination.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta.caminho()), {}), 1);
}

TEST(GravarArquivoTest, PastaInexistenteLancaSemDeixarNada) {
    teste::PastaTemporaria pasta;
    const auto destino = pasta.caminho() / "nao-existe" / "erros.pdf";
    try {
        report::GravarArquivo(destino, "x");
        ADD_FAILURE() << "gravou numa pasta que não existe";
    } catch (const std::runtime_error& e) {
        // O motivo vem em português (Windows-1252), não no texto do sistema.
        EXPECT_EQ(util::Cp1252ParaUtf8(e.what()),
                  "Não foi possível gravar o arquivo " + destino.string() + ": arquivo ou pasta não existe");
    }
    // The missing subfolder is not created either.
    EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho()));
}

}  // namespace
