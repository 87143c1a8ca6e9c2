#pragma once
// Movimentações internas entre itens: desmontagens (K210 com os seus K215, dos movimentos internos
// de tipo "D") e reclassificações (K220, dos movimentos de tipo "T" e dos itens faturados com outro
// item de estoque sem movimento interno registrado).
#include <string>

#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

void GerarK210K215(core::Geracao& g);
void GerarK220(core::Geracao& g);

// Soma a reclassificação do dia 'data' de 'origem' para 'destino'.
void AcumularK220(core::Geracao& g, const util::DataHora& data, const std::string& origem, const std::string& destino,
                  double quantidadeOrigem, double quantidadeDestino);

}  // namespace blocks
