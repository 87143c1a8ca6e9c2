#pragma once
// Movimentações internas entre itens: desmontagens (K210 com os seus K215, dos movimentos internos
// de tipo "D") e reclassificações (K220, dos movimentos de tipo "T" e dos itens faturados com outro
// item de estoque sem movimento interno registrado).
#include <string>

#include "blocks/blocoK/ItemK.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

void GerarK210K215(core::Geracao& g);
void GerarK220(core::Geracao& g);

// Soma a reclassificação do dia 'data' de 'origem' para 'destino'; os itens só ganham o 0200 se a
// linha sai.
void AcumularK220(core::Geracao& g, const util::DataHora& data, const TItemK& origem, const TItemK& destino,
                  double quantidadeOrigem, double quantidadeDestino);

}  // namespace blocks
