#pragma once
// Bloco K: o estoque escriturado da filial (K001, K010, K100, os grupos do estoque, das
// movimentações internas e da produção, K990).

namespace core {
struct Geracao;
}

namespace blocks {

// GERAR_BLOCO_K "N": só K001 sem movimento e K990 (a partir de 2016; antes, nada). "S": todos os
// grupos; "E": só o estoque (K200) e as correções (K280). K010 a partir de 2023.
void GerarBlocoK(core::Geracao& g);

}  // namespace blocks
