#pragma once
// Bloco 1: outras informações (questionário 1010 e os grupos que ele anuncia).
namespace core {
struct Geracao;
}

namespace blocks {

// 1001, 1010 (a partir de 07/2012) e 1990. Chamado depois dos blocos C, D, E, G, H e K.
void GerarBloco1(core::Geracao& g);

}  // namespace blocks
