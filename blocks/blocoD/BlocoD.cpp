#include "blocks/blocoD/BlocoD.h"

#include <string>

#include "core/FechamentoBlocos.h"
#include "core/Geracao.h"

namespace blocks {

// Os documentos do bloco D são gravados junto com as notas de entrada; aqui só a abertura e o
// fechamento, que os números de ordem põem no lugar.
void GerarBlocoD(core::Geracao& g) {
    const int n = core::ContarLinhasBloco(g, "D");
    g.GravarRegistro("D001", "IND_MOV", n > 1 ? "0" : "1");
    g.GravarRegistro("D990", "QTD_LIN_D", std::to_string(n + 1));
}

}  // namespace blocks
