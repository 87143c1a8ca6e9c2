#include "app/ExecutarGeracao.h"

#include <exception>

#include "app/DmPrinc.h"
#include "app/validacao/ImprimirErros.h"
#include "app/validacao/ValidarGeracao.h"
#include "core/ArquivoTxt.h"

namespace app {

ResultadoGeracao ExecutarGeracao(TdmPrinc& dm, util::CaixaMensagem& mensagens, const PassosGeracao& passos) {
    ResultadoGeracao r;
    if (!ValidarGeracao(dm.cdsParams, dm.cdsFil, passos.filtro, mensagens, dm.Hoje())) return r;
    if (passos.aoComecar) passos.aoComecar();
    r.linhas = dm.GerarArquivoSped(passos.arquivoUnificar);
    r.gerado = true;
    r.arquivo = core::NomeArquivoSped(dm.cdsParams);
    r.problemas = dm.cdsErros.Quantidade();
    if (passos.aoGerar) passos.aoGerar(r.linhas);
    if (r.problemas > 0) {
        try {
            ImprimirErros(dm.cdsErros, dm.cdsParams, passos.impressora);
        } catch (const std::exception& e) {
            r.falhaRelatorio = e.what();
        }
    }
    return r;
}

}  // namespace app
