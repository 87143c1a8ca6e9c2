#include "blocks/bloco1/Bloco1.h"

#include <string>

#include "core/FechamentoBlocos.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"

namespace blocks {

using util::DataHora;

namespace {

// O questionário: cada indicador diz se o grupo que ele anuncia está no arquivo.
void Gravar1010(core::Geracao& g) {
    const DataHora inicio = g.params.DATA_INI;
    core::TRegistroEFD r;
    r.SetCampo("REG", "1010");
    r.SetCampo("IND_EXP", "N");
    r.SetCampo("IND_CCRF", "N");
    r.SetCampo("IND_COMB", "N");
    r.SetCampo("IND_USINA", "N");
    r.SetCampo("IND_VA", "N");
    r.SetCampo("IND_EE", "N");
    r.SetCampo("IND_CART", "N");
    r.SetCampo("IND_FORM", "N");
    r.SetCampo("IND_AER", "N");
    if (inicio >= DataHora::Data(2019, 1, 1)) {
        r.SetCampo("IND_GIAF1", "N");
        r.SetCampo("IND_GIAF3", "N");
        r.SetCampo("IND_GIAF4", "N");
    }
    if (inicio >= DataHora::Data(2020, 1, 1)) r.SetCampo("IND_REST_RESSARC_COMPL_ICMS", "N");
    g.GravarRegistro(r);
}

}  // namespace

void GerarBloco1(core::Geracao& g) {
    // Sem o 1010 (antes de 07/2012) o bloco fica só com a abertura e o fechamento.
    const bool questionario = g.params.DATA_INI >= DataHora::Data(2012, 7, 1);
    g.GravarRegistro("1001", "IND_MOV", questionario ? "0" : "1");
    if (questionario) Gravar1010(g);
    g.GravarRegistro("1990", "QTD_LIN_1", std::to_string(core::ContarLinhasBloco(g, "1")));
}

}  // namespace blocks
