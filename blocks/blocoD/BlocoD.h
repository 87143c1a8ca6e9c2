#pragma once
// Bloco D: conhecimentos de transporte e documentos de comunicação tomados pela filial.
namespace core {
struct Geracao;
}

namespace blocks {

// D001 (IND_MOV pelas linhas do bloco D já gravadas) e D990.
void GerarBlocoD(core::Geracao& g);

}  // namespace blocks
