#include "blocks/EtapasGeracao.h"

#include "blocks/BlocosSemConteudo.h"
#include "blocks/Unificacao.h"
#include "blocks/bloco0/Abertura.h"
#include "blocks/bloco0/Historico0175.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/UnidadesComerciais.h"
#include "blocks/bloco1/Bloco1.h"
#include "blocks/blocoC/BlocoC.h"
#include "blocks/blocoD/BlocoD.h"
#include "blocks/blocoE/BlocoE.h"
#include "blocks/blocoE/ResumoApuracao.h"
#include "blocks/blocoH/BlocoH.h"
#include "blocks/blocoK/BlocoK.h"
#include "core/FechamentoBlocos.h"

namespace blocks {

using util::DataHora;

// Cada bloco entra aqui, na ordem de gravação, quando o seu construtor existe. A ordem no
// arquivo vem dos números de ordem, não desta lista.
std::vector<core::EtapaGeracao> EtapasGeracao() {
    return {
        {"alterações de cadastro, unidades comerciais do período e arquivo a unificar",
         [](core::Geracao& g) {
             CarregarLogParticipantes(g);
             CarregarUnidadesComerciais(g);  // lidas em paralelo enquanto o arquivo é unificado
             // Antes de qualquer construtor: os cadastros do arquivo ficam e os da geração repetidos saem.
             if (!g.arquivoUnificar.empty()) UnificarArquivo(g, g.arquivoUnificar);
         }},
        {"abertura do bloco 0", GerarAberturaBloco0},
        {"bloco B",
         [](core::Geracao& g) {
             if (g.params.DATA_INI >= DataHora::Data(2019, 1, 1)) GerarBlocoB(g);
         }},
        {"bloco C", GerarBlocoC},
        {"bloco D", GerarBlocoD},
        {"bloco E", [](core::Geracao& g) { GerarAnotandoResumo(g, GerarBlocoE); }},
        {"bloco G",
         [](core::Geracao& g) {
             if (g.params.DATA_INI >= DataHora::Data(2011, 1, 1)) GerarBlocoG(g);
         }},
        {"bloco H", GerarBlocoH},
        {"bloco K", GerarBlocoK},
        {"bloco 1", GerarBloco1},
        {"família do 0200",
         [](core::Geracao& g) {
             // As unidades comerciais, lidas em paralelo desde o início, ficam prontas aqui; uma
             // falha da leitura encerra a geração como as outras.
             UnidadesComerciais(g);
             GravarCdsReg0200_E_Filhos(g);
         }},
        {"fechamento dos blocos e bloco 9", core::FecharArquivo},
    };
}

}  // namespace blocks
