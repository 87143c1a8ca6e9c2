/*
 * Runs one generation the same way for the window and the command line. It first checks the output
 * folder, then runs the validation, which may ask questions. If both pass, it generates the file
 * through the data module and writes a report beside it as TXT and PDF. The two optional callbacks
 * in PassosGeracao let the caller react right before generation and right after the file is
 * written. A refusal returns gerado = false. A report failure is recorded in the result rather
 * than thrown.
 */
#include "app/ExecutarGeracao.h"

#include <exception>

#include "app/DmPrinc.h"
#include "app/PastaSaida.h"
#include "app/validacao/ImprimirErros.h"
#include "app/validacao/ValidarGeracao.h"
#include "core/ArquivoTxt.h"
#include "report/GravarArquivo.h"
#include "report/ImpressoraPaginas.h"
#include "report/RenderizadorPdf.h"
#include "report/RenderizadorTexto.h"

namespace app {

static void GravarRelatorio(TdmPrinc& dm, ResultadoGeracao& r) {
    // The branch name comes from the branch list. When the code is not found there, it falls back
    // to the name stored in the parameters.
    const core::TFilial* filial = dm.cdsFil.Localizar(dm.cdsParams.FILIAL);
    const TResumoRelatorio resumo{filial ? filial->NOME_FI : dm.cdsParams.NOME_FIL, r.arquivo.string(), r.linhas,
                                  &r.apuracao};
    // The printer's callback keeps the rendered pages in the result. The same pages then become
    // both report files and the on-screen view.
    report::ImpressoraPaginas impressora([&](const std::vector<report::Pagina>& paginas) { r.paginasRelatorio = paginas; });
    ImprimirRelatorioGeracao(dm.cdsErros, dm.cdsParams, resumo, impressora);
    r.relatorio = core::BaseRelatorio(dm.cdsParams);
    report::GravarArquivo(r.relatorio.string() + ".TXT", report::PaginasEmTexto(r.paginasRelatorio));
    report::GravarArquivo(r.relatorio.string() + ".PDF", report::PaginasEmPdf(r.paginasRelatorio));
}

ResultadoGeracao ExecutarGeracao(TdmPrinc& dm, util::CaixaMensagem& mensagens, const PassosGeracao& passos) {
    ResultadoGeracao r;
    // A pasta primeiro: recusada, nem as perguntas da validação são feitas.
    if (const std::string recusa = ConferirPastaSaida(dm.cdsParams.DIR_GERACAO); !recusa.empty()) {
        mensagens.Alerta(recusa);
        return r;
    }
    if (!ValidarGeracao(dm.cdsParams, dm.cdsFil, passos.filtro, mensagens, dm.Hoje())) return r;
    if (passos.aoComecar) passos.aoComecar();
    // Errors and interruption propagate from here, so nothing after this line runs for a failed
    // generation.
    r.linhas = dm.GerarArquivoSped(passos.arquivoUnificar);
    r.gerado = true;
    r.arquivo = core::NomeArquivoSped(dm.cdsParams);
    r.problemas = dm.cdsErros.Quantidade();
    r.apuracao = dm.resumoApuracao;
    if (passos.aoGerar) passos.aoGerar(r.linhas);
    // The file has already been written, so a report error only fills falhaRelatorio.
    try {
        GravarRelatorio(dm, r);
    } catch (const std::exception& e) {
        r.falhaRelatorio = e.what();
    }
    return r;
}

}  // namespace app
