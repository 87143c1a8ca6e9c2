#include "blocks/bloco0/Conversoes0220.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "blocks/bloco0/DadosItem.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/UnidadesComerciais.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

namespace {

// MPRIMA_CV do material: a matéria-prima, ou o número do produto (0 quando não é número).
int ChaveMaterial(const std::string& produto, int mprima) {
    if (produto.empty()) return mprima;
    int numero = 0;
    const auto [fim, erro] = std::from_chars(produto.data(), produto.data() + produto.size(), numero);
    return erro == std::errc() && fim == produto.data() + produto.size() ? numero : 0;
}

double FatorConversao(const core::Geracao& g, const std::string& unidade, const std::string& unidadeItem,
                      int material) {
    const auto& fatores = g.caches->cdsConversaoUN;
    if (const double* f = core::Localizar(fatores, std::make_tuple(unidade, unidadeItem, material))) return *f;
    if (const double* f = core::Localizar(fatores, std::make_tuple(unidade, unidadeItem, 0))) return *f;
    return 0;
}

// As unidades comerciais do item no período: pelo produto, ou pela matéria-prima quando há uma.
const std::set<std::string>* UnidadesDoItem(const TUnidadesComerciais& u, const std::string& produto, int mprima) {
    if (mprima > 0) return core::Localizar(u.porMPrima, mprima);
    if (produto.empty()) return nullptr;  // sem produto nem matéria-prima (pseudo-item, código avulso)
    return core::Localizar(u.porProduto, produto);
}

// O 0220 de uma unidade do item. Nada para a unidade do próprio item; sem fator maior que zero
// (do material, senão o geral), só o erro, que nomeia o item e as unidades.
void Gerar0220Unidade(core::Geracao& g, const TItem0200& item, const std::string& produto, int mprima,
                      const std::string& unidade) {
    if (unidade.empty() || unidade == item.UNID_INV || item.COD_ITEM == kTransporteTomado) return;
    auto& conversoes = g.estado.bloco0.cdsReg0220;
    if (conversoes.contains({item.ID, unidade})) return;
    const double fator = FatorConversao(g, unidade, item.UNID_INV, ChaveMaterial(produto, mprima));
    if (fator <= 0) {
        const bool ehProduto = mprima <= 0;
        g.AdicionarErro("0220",
                        "Fator de conversão inválido para conversão entre \"{}\" e \"{}\" - {} \"{}\" - Item \"{}\".",
                        unidade, item.UNID_INV, util::W(ehProduto ? "Produto Acabado" : "Matéria prima"),
                        ehProduto ? produto : std::to_string(mprima), item.COD_ITEM);
        return;
    }
    GerarRegistro0190(g, unidade);
    conversoes.emplace(std::make_pair(item.ID, unidade), fator);
}

// Os 0220 de uma citação do item: as suas unidades comerciais do período, quando lidas, e a
// unidade da linha do documento.
void Gerar0220Item(core::Geracao& g, const TItem0200& item, const std::string& produto, int mprima,
                   const std::string& unidadeDocumento, const TUnidadesComerciais* comerciais) {
    if (comerciais)
        if (const std::set<std::string>* unidades = UnidadesDoItem(*comerciais, produto, mprima))
            for (const std::string& u : *unidades) Gerar0220Unidade(g, item, produto, mprima, u);
    Gerar0220Unidade(g, item, produto, mprima, unidadeDocumento);
}

}  // namespace

void RegistrarCitacaoItem(core::Geracao& g, int idItem, const std::string& produto, int mprima,
                          const std::string& unidade) {
    g.estado.bloco0.origens0220.emplace(idItem, produto, mprima, unidade);
}

void Gerar0220Itens(core::Geracao& g) {
    TabelasBloco0& t = g.estado.bloco0;
    if (t.origens0220.empty()) return;
    // Sem a leitura das unidades do período (gerações só com alguns blocos), só as das linhas.
    const TUnidadesComerciais* comerciais = t.cdsUnComercNF.valid() ? &UnidadesComerciais(g) : nullptr;
    std::map<int, const TItem0200*> porId;
    for (const auto& [codigo, item] : t.cdsReg0200) porId.emplace(item.ID, &item);
    // Citações em ordem de (item, produto, matéria-prima, unidade): as unidades do período uma vez
    // por (item, produto, matéria-prima).
    std::optional<std::tuple<int, std::string, int>> anterior;
    for (const auto& [id, produto, mprima, unidade] : t.origens0220) {
        const TItem0200* const* item = core::Localizar(porId, id);
        if (!item) continue;
        const bool repetida = anterior == std::tie(id, produto, mprima);
        Gerar0220Item(g, **item, produto, mprima, unidade, repetida ? nullptr : comerciais);
        anterior.emplace(id, produto, mprima);
    }
}

}  // namespace blocks
