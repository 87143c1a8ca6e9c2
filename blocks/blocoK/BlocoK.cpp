/*
 * Writes the K block of the EFD file for the branch. It outputs the opening K001, then K010 and
 * K100 when the block is generated, then the stock and correction groups. The production groups
 * follow only when GERAR_BLOCO_K is "S". Next come the unified file's lines that merged into none
 * of the generation's lines, and finally K990. The work state in g.estado.blocoK is reset at the
 * start, except for the unified-file lines, which are stored earlier while the file is read.
 */
#include "blocks/blocoK/BlocoK.h"

#include <string>
#include <utility>

#include "blocks/blocoK/BlocoKUnificado.h"
#include "blocks/blocoK/EstoqueEscriturado.h"
#include "blocks/blocoK/MovimentosInternos.h"
#include "blocks/blocoK/Producao.h"
#include "core/FechamentoBlocos.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using util::DataHora;

void GerarBlocoK(core::Geracao& g) {
    // The unified lines are moved out and back in, so clearing the rest of the state does not drop
    // the file's K lines stored before this call.
    TBlocoKUnificado unificado = std::move(g.estado.blocoK.unificado);
    g.estado.blocoK = {};
    g.estado.blocoK.unificado = std::move(unificado);
    const core::TParametros& p = g.params;
    if (!BlocoKGerado(p)) {
        // As linhas já gravadas são as do bloco K de um arquivo unificado, que saem como vieram.
        const bool doArquivo = g.sped.LinhasComPrefixo("K") > 0;
        // With no K lines from the file and a period before the cutoff, the function returns early
        // and the block gets nothing, not even K990.
        if (!doArquivo && p.DATA_INI < DataHora::Data(2016, 1, 1)) return;
        g.GravarRegistro("K001", "IND_MOV", doArquivo ? "0" : "1");
    } else {
        g.GravarRegistro("K001", "IND_MOV", "0");
        if (p.DATA_INI >= DataHora::Data(2023, 1, 1)) g.GravarRegistro("K010", "IND_TP_LEIAUTE", TipoLeiauteK(p));
        core::TRegistroEFD k100;
        k100.SetCampo("REG", "K100");
        k100.SetCampo("DT_INI", core::FormatarDataEFD(p.DATA_INI));
        k100.SetCampo("DT_FIN", core::FormatarDataEFD(p.DATA_FIM));
        g.GravarRegistro(k100);
        GerarK200K280(g);
        if (p.GERAR_BLOCO_K == "S") {
            GerarK210K215(g);
            GerarK220(g);
            GerarK230K235(g);
        }
        // This runs after every generation group, because those groups mark the file lines they
        // absorb through SomarLinhaKUnificada, and only the unmarked ones are written here.
        GravarLinhasKUnificadas(g);
    }
    // K990 comes last because it counts the K lines already written, which include itself only if
    // the counter does so.
    g.GravarRegistro("K990", "QTD_LIN_K", std::to_string(core::ContarLinhasBloco(g, "K")));
}

}  // namespace blocks
