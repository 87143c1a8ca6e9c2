/*
 * Prints a short result of a generation to a stream: the month's apuração lines, the problem total
 * split by kind, the largest problem groups up to kGruposNoTerminal, and where the full report was
 * written or why it wasn't. Group lines are cut to the width the caller passes, which ColunasSaida
 * can supply from the terminal.
 */
#include "cli/ResumoTerminal.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/validacao/GruposProblemas.h"
#include "app/validacao/TextoApuracao.h"
#include "cli/MensagensTerminal.h"
#include "util/Texto1252.h"

namespace cli {

namespace {

// O texto UTF-8 cortado em 'colunas' caracteres, com "…" quando foi cortado.
std::string Cortar(const std::string& texto, int colunas) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). At the start byte of
    // character number 'colunas', if bytes remain, the text is cut before that character and "…"
    // fills its column. Example: "abcdef" with 4 reaches 'd' at i=3 and gives "abc…".
    int vistas = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
        if (++vistas == colunas) return texto.size() > i + 1 ? texto.substr(0, i) + "…" : texto;
    }
    return texto;
}

}  // namespace

int ColunasSaida() {
    // Asks for the width only when standard output is a terminal; a pipe, a file or a zero width
    // gives 80.
    winsize janela{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &janela) == 0 && janela.ws_col > 0)
        return janela.ws_col;
    return 80;
}

void MostrarResultado(std::ostream& saida, const app::ResultadoGeracao& r, const core::ListaErros& erros,
                      int colunas) {
    // One column short of the width, never below 20.
    const int largura = std::max(colunas - 1, 20);
    saida << "\nApuração do mês (bloco E):\n";
    for (const std::string& linha : app::LinhasApuracao(r.apuracao)) saida << "  " << linha << "\n";
    saida << "\n";
    if (r.problemas == 0) {
        saida << "Nenhum problema encontrado.\n";
    } else {
        const app::ContagemProblemas c = app::ContarProblemas(erros);
        saida << fmt::format("{} problema(s): {} erro(s) do arquivo, {} advertência(s), {} de dados do ERP.\n",
                             r.problemas, c.erros, c.advertencias, c.dados);
        const std::vector<app::GrupoProblemas> grupos = app::AgruparProblemas(erros);
        int mostrados = 0;
        for (const app::GrupoProblemas& g : grupos) {
            // The post-increment compares before counting, so the group after the fifth prints how
            // many remain and stops. With 8 groups that line is "... e mais 3"; with exactly 5 it
            // never appears.
            if (mostrados++ == kGruposNoTerminal) {
                saida << "  ... e mais " << grupos.size() - kGruposNoTerminal << " grupo(s) no relatório\n";
                break;
            }
            saida << Cortar(fmt::format("{:>6} {} {}", g.quantidade, g.REG, ParaTerminal(g.descricao)), largura)
                  << "\n";
        }
    }
    if (r.falhaRelatorio.empty())
        saida << "Relatório (apuração e problemas): " << r.relatorio.string() << ".TXT e .PDF\n";
    else
        saida << "O arquivo foi gerado, mas o relatório não pôde ser gravado ao lado dele: "
              << ParaTerminal(r.falhaRelatorio) << "\n";
}

}  // namespace cli
