/*
 * Computes the cost of a product's technical sheet for inventory valuation. CustoFichaTecnica
 * loads the consumption lines through TConsumoMPrima once per product and padronização and adds
 * consumption times unit cost. CustoUnitario caches each material by cor and size, and LerCusto
 * queries the closing of the inventory month. Both caches live as long as the instance.
 */
#include "blocks/blocoH/CustoFichaTecnica.h"

#include <stdexcept>
#include <vector>

#include "blocks/blocoK/ConsumoMPrima.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

double TCustoFichaTecnica::CustoFichaTecnica(const std::string& produto, const std::string& cor) {
    // The empty entry is reserved before loading and erased on failure, so a later call retries
    // instead of returning zero; the error names the product and padronização.
    const auto [it, nova] = fichas_.try_emplace({produto, cor});
    if (!nova) return it->second;
    std::vector<TLinhaConsumo> linhas;
    try {
        linhas = TConsumoMPrima(g_).CarregarConsumo({.produto = produto,
                                                     .padronizacao = cor == "*" ? std::string() : cor,
                                                     .associados = g_.params.FTEC_GERAR_ASSOC_PROD_ACABADO});
    } catch (const std::exception& e) {
        fichas_.erase(it);
        throw std::runtime_error(util::W("Erro ao Gerar a Ficha Técnica do Produto \"") + produto +
                                 util::W("\" Padronização \"") + cor + "\".\n" + e.what());
    }
    // Com os produtos associados, o material em processo vale pela sua ficha, que vem nas linhas
    // seguintes: ele mesmo não entra, para não contar duas vezes.
    auto expandido = [&](const TLinhaConsumo& l) {
        if (l.COD_PRODUTO_MP.empty() || !l.PPROD_FTEC.empty()) return false;
        for (const TLinhaConsumo& a : linhas)
            if (a.PPROD_FTEC == l.COD_PRODUTO_MP) return true;
        return false;
    };
    // A line whose material appears as PPROD_FTEC of another line is skipped: with line A of
    // material "X" and lines B under "X", only B counts.
    double custo = 0;
    for (const TLinhaConsumo& l : linhas)
        if (!expandido(l)) custo += l.PCONSUMO * CustoUnitario(l.PMPRIMA, l.PCOR, l.PTAMFTEC);
    it->second = custo;
    return custo;
}

double TCustoFichaTecnica::CustoUnitario(int mprima, const std::string& cor, const std::string& tamanho) {
    // Size "00" means no size; a zero sized cost retries without size, and the result is cached
    // under the sized key.
    const std::string tam = tamanho == "00" ? std::string() : tamanho;
    const auto [it, novo] = materiais_.try_emplace({mprima, cor, tam});
    if (!novo) return it->second;
    double custo = LerCusto(mprima, cor, tam);
    if (custo == 0 && !tam.empty()) custo = LerCusto(mprima, cor, "");
    it->second = custo;
    return custo;
}

// Preço da compra do mês, senão o custo do fechamento, senão o custo do cadastro.
double TCustoFichaTecnica::LerCusto(int mprima, const std::string& cor, const std::string& tamanho) {
    auto q = g_.Preparar(
        "SELECT C.PPRCUSTO CUSTO, C.PPRCOMPRA PRCOMPRA, (SELECT M.CUSTO_MP FROM MPRIMA M WHERE M.COD_MP = :MPRIMA) "
        "CUSTOMP FROM CONSULTAR_ESTOQUEMP_MES(:ANO, :MES, :FILIAL, :MPRIMA, :COR, :TAM, ' ') C");
    const util::DataHora& inventario = g_.params.DATA_INVENTARIO;
    q->Param("ANO", inventario.ano).Param("MES", inventario.mes).Param("FILIAL", g_.params.FILIAL);
    q->Param("MPRIMA", mprima).Param("COR", cor).Param("TAM", tamanho);
    // No row gives zero; a purchase price or closing cost of zero or less falls through to the
    // next source.
    if (!q->Abrir()) return 0;
    if (const double compra = (*q)["PRCOMPRA"].Real(); compra > 0) return compra;
    if (const double custo = (*q)["CUSTO"].Real(); custo > 0) return custo;
    return (*q)["CUSTOMP"].Real();
}

}  // namespace blocks
