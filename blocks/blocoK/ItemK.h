#pragma once
// O código do item de um movimento do bloco K (K280, K235, K210, K215, K220): o mesmo do H010 e do
// K200 para o mesmo produto ou matéria-prima, com o seu 0200.
#include <string>

#include "blocks/bloco0/DadosItem.h"

namespace core {
struct Geracao;
}

namespace blocks {

struct TItemMovimentoK {
    std::string produto{};       // vazio para matéria-prima
    std::string padronizacao{};  // do produto; "*" vale vazio
    std::string tamanho{};       // "*" vale vazio
    int mprima = 0;
    std::string cor{};  // da matéria-prima
};

// O item de uma linha que ainda pode ficar fora do arquivo: o código que terá e o item de documento
// que o guarda para o 0200 (CadastrarItemK) quando a linha sai.
struct TItemK {
    std::string codigo;  // vazio quando o item não se resolve
    TItemDocumento documento;
};

// O código sem o 0200. Vazio quando o item não se resolve: o erro vai para a lista com 'registro' e
// 'origem'.
TItemK PreverItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                   const std::string& origem);

// Guarda para o 0200 o item da linha que sai.
void CadastrarItemK(core::Geracao& g, const TItemK& item);

// O código do item de uma linha que sai, já com o 0200; vazio como em PreverItemK.
std::string CodigoItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                        const std::string& origem);

}  // namespace blocks
