#pragma once
// O código do item de um movimento do bloco K (K280, K210, K215, K220): o mesmo do H010 e do K200
// para o mesmo produto ou matéria-prima, com o seu 0200.
#include <string>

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

// Vazio quando o item não se resolve: o erro vai para a lista com 'registro' e 'origem'.
std::string CodigoItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                        const std::string& origem);

}  // namespace blocks
