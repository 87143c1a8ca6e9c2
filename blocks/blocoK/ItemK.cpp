#include "blocks/blocoK/ItemK.h"

#include <tuple>

#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoH/ItemInventario.h"
#include "core/Geracao.h"

namespace blocks {

std::string CodigoItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                        const std::string& origem) {
    if (item.mprima <= 0 && item.produto.empty()) {
        g.AdicionarErro(registro, "Movimento sem produto nem matéria-prima - {}", origem);
        return {};
    }
    auto semCuringa = [](const std::string& s) { return s == "*" ? std::string() : s; };
    TItemInventario posicao{.registro = registro};
    if (item.mprima > 0) {
        std::tie(posicao.cor, posicao.tamanho) = CorTamanhoEstoque(g, item.cor, semCuringa(item.tamanho));
        posicao.mprima = item.mprima;
    } else {
        posicao.produto = item.produto;
        posicao.padronizacao = semCuringa(item.padronizacao);
        posicao.tamanho = semCuringa(item.tamanho);
    }
    const std::string codigo = ResolverItemEstoque(g, posicao).codigo;
    if (!codigo.starts_with("ERRO")) return codigo;
    g.AdicionarErro(registro, "{} - {}", codigo, origem);
    return {};
}

}  // namespace blocks
