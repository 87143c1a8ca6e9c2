#include "blocks/blocoK/BlocoK.h"

#include <string>

#include "blocks/blocoK/EstoqueEscriturado.h"
#include "blocks/blocoK/MovimentosInternos.h"
#include "blocks/blocoK/Producao.h"
#include "core/FechamentoBlocos.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using util::DataHora;

namespace {

// IND_TP_LEIAUTE: "1" completo para "S"; para "E", "0" simplificado em 2023 e "2" (só os saldos) depois.
std::string TipoLeiaute(const core::TParametros& p) {
    if (p.GERAR_BLOCO_K == "S") return "1";
    return p.DATA_INI < DataHora::Data(2024, 1, 1) ? "0" : "2";
}

}  // namespace

void GerarBlocoK(core::Geracao& g) {
    g.estado.blocoK = {};
    const core::TParametros& p = g.params;
    if (p.GERAR_BLOCO_K != "S" && p.GERAR_BLOCO_K != "E") {
        if (p.DATA_INI < DataHora::Data(2016, 1, 1)) return;
        g.GravarRegistro("K001", "IND_MOV", "1");
    } else {
        g.GravarRegistro("K001", "IND_MOV", "0");
        if (p.DATA_INI >= DataHora::Data(2023, 1, 1)) g.GravarRegistro("K010", "IND_TP_LEIAUTE", TipoLeiaute(p));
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
    }
    g.GravarRegistro("K990", "QTD_LIN_K", std::to_string(core::ContarLinhasBloco(g, "K")));
}

}  // namespace blocks
