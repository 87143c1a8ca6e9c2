/*
 * Resolves the item code of a block K movement in two steps. PreverItemK maps the product or raw
 * material to an inventory position and its document item, then gets the predicted code without
 * registering it. CadastrarItemK registers that document item for the 0200 once the line is
 * written. CodigoItemK runs both steps when the line is sure to go out.
 */
#include "blocks/blocoK/ItemK.h"

#include <tuple>

#include "blocks/bloco0/Itens.h"
#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoH/ItemInventario.h"
#include "core/Geracao.h"

namespace blocks {

TItemK PreverItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                   const std::string& origem) {
    if (item.mprima <= 0 && item.produto.empty()) {
        g.AdicionarErro(registro, "Movimento sem produto nem matéria-prima - {}", origem);
        return {};
    }
    auto semCuringa = [](const std::string& s) { return s == "*" ? std::string() : s; };
    TItemInventario posicao{.registro = registro};
    // A raw material wins when both are filled. Its colour and size go through CorTamanhoEstoque,
    // while a product keeps its standardization and size as given.
    if (item.mprima > 0) {
        std::tie(posicao.cor, posicao.tamanho) = CorTamanhoEstoque(g, item.cor, semCuringa(item.tamanho));
        posicao.mprima = item.mprima;
    } else {
        posicao.produto = item.produto;
        posicao.padronizacao = semCuringa(item.padronizacao);
        posicao.tamanho = semCuringa(item.tamanho);
    }
    TItemK k{.codigo = {}, .documento = DocumentoItemEstoque(g, posicao)};
    const std::string codigo = CodigoItemPrevisto(g, k.documento);
    if (codigo.starts_with("ERRO")) {
        g.AdicionarErro(registro, "{} - {}", codigo, origem);
        return {};
    }
    k.codigo = codigo;
    return k;
}

void CadastrarItemK(core::Geracao& g, const TItemK& item) { ResolverCodigoItem(g, item.documento); }

std::string CodigoItemK(core::Geracao& g, const std::string& registro, const TItemMovimentoK& item,
                        const std::string& origem) {
    TItemK k = PreverItemK(g, registro, item, origem);
    if (!k.codigo.empty()) CadastrarItemK(g, k);
    return k.codigo;
}

}  // namespace blocks
