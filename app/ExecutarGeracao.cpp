#include "app/ExecutarGeracao.h"

#include <exception>
#include <system_error>

#include "app/DmPrinc.h"
#include "app/PastaSaida.h"
#include "app/validacao/ImprimirErros.h"
#include "app/validacao/ValidarGeracao.h"
#include "core/ArquivoTxt.h"
#include "report/GravarArquivo.h"
#include "report/ImpressoraPaginas.h"
#include "report/RenderizadorPdf.h"
#include "report/RenderizadorTexto.h"

namespace fs = std::filesystem;

namespace app {

static fs::path BaseAoLado(const core::TParametros& params, const char* sufixo) {
    const fs::path arquivo = core::NomeArquivoSped(params);
    return arquivo.parent_path() / (arquivo.stem().string() + sufixo);
}

fs::path BaseRelatorio(const core::TParametros& params) { return BaseAoLado(params, "_RELATORIO"); }

// Um relatório de outra geração ao lado do arquivo novo mostraria problemas que talvez não
// existam mais (também o "_ERROS" das versões que só gravavam os problemas).
static void ApagarRelatoriosAnteriores(const core::TParametros& params) {
    std::error_code ec;
    for (const fs::path& base : {BaseRelatorio(params), BaseAoLado(params, "_ERROS")})
        for (const char* extensao : {".TXT", ".PDF"}) fs::remove(base.string() + extensao, ec);
}

static void GravarRelatorio(TdmPrinc& dm, ResultadoGeracao& r) {
    const core::TFilial* filial = dm.cdsFil.Localizar(dm.cdsParams.FILIAL);
    const TResumoRelatorio resumo{filial ? filial->NOME_FI : dm.cdsParams.NOME_FIL, r.arquivo.string(), r.linhas,
                                  &r.apuracao};
    report::ImpressoraPaginas impressora([&](const std::vector<report::Pagina>& paginas) { r.paginasRelatorio = paginas; });
    ImprimirRelatorioGeracao(dm.cdsErros, dm.cdsParams, resumo, impressora);
    r.relatorio = BaseRelatorio(dm.cdsParams);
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
    r.linhas = dm.GerarArquivoSped(passos.arquivoUnificar);
    r.gerado = true;
    r.arquivo = core::NomeArquivoSped(dm.cdsParams);
    r.problemas = dm.cdsErros.Quantidade();
    r.apuracao = dm.resumoApuracao;
    ApagarRelatoriosAnteriores(dm.cdsParams);
    if (passos.aoGerar) passos.aoGerar(r.linhas);
    try {
        GravarRelatorio(dm, r);
    } catch (const std::exception& e) {
        r.falhaRelatorio = e.what();
    }
    return r;
}

}  // namespace app
