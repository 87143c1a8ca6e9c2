/*
 * Builds the 0210 component lists of finished products and in-process materials in two ways.
 * EnfileirarFichaTecnica queues an item's technical sheet as the item is created, and
 * GerarFichasTecnicas later expands the queued sheets. Componentes0210Consumo works from the
 * period's production consumption instead. The queue cdsProd_0210 in the generation state is keyed
 * by (product or material number, padronização or color, size); it is both the work list and the
 * guard that opens each sheet once. Component codes that fail to resolve go to the 0210 error list
 * without stopping the run, while sheet read errors are rethrown with the sheet's key.
 */
#include "blocks/bloco0/FichaTecnica.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "blocks/bloco0/FilhosItem.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoK/ConsumoMPrima.h"
#include "core/ConfiguracoesErp.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

namespace {

// Fiscal types whose sheet lines count as components; TipoNaLista matches by substring, so "05" is
// found and "06" is not, and an empty type never matches.
constexpr std::string_view kTiposComponente = "00-01-02-03-04-05-10";

bool TipoNaLista(std::string_view lista, const std::string& tipo) {
    return !tipo.empty() && lista.find(tipo) != std::string_view::npos;
}

// Size "00" means no size, both when resolving material codes and in the sizes kept in the queue.
std::string SemTamanhoZero(const std::string& tamanho) { return tamanho == "00" ? std::string() : tamanho; }

// Código de um material da ficha, o mesmo do K200 e do K235; vazio (com o erro na lista) quando
// não se resolve.
std::string CodigoMaterial(core::Geracao& g, int mprima, const std::string& cor, const std::string& tamanho,
                           const std::string& origem) {
    auto [c, t] = CorTamanhoEstoque(g, cor, SemTamanhoZero(tamanho));
    const std::string codigo = ResolverCodigoItem(g, {.tamanho = t, .cor = c, .mprima = mprima}).codigo;
    // Resolution reports failure as a code text starting with "ERRO"; the empty return then makes
    // Componente0210 drop the component.
    if (!codigo.starts_with("ERRO")) return codigo;
    g.AdicionarErro("0210", "{} - {}", codigo, origem);
    return {};
}

// Soma o componente no 0210 do produto; o próprio produto não é componente dele (vai para os erros).
void Componente0210(core::Geracao& g, int id, const std::string& produto, const std::string& componente, double perda,
                    double quantidade, const std::string& origem) {
    if (componente.empty()) return;
    if (componente == produto) {
        g.AdicionarErro("0210", "Componente \"{}\" é o próprio produto - {}: fica fora do 0210.", componente, origem);
        return;
    }
    AcumularComponente0210(g, id, componente, perda, quantidade);
}

int IdItem0200(const core::Geracao& g, const std::string& codigo) {
    const TItem0200* item = core::Localizar(g.estado.bloco0.cdsReg0200, codigo);
    // 0 means the code has no 0200 line, and callers then add nothing.
    return item ? item->ID : 0;
}

std::string OrigemFicha(const std::string& produto, const std::string& padronizacao, const std::string& tamanho) {
    return "FTEC " + produto + " - " + padronizacao + " - " + tamanho;
}

std::vector<TLinhaConsumo> AbrirFicha(core::Geracao& g, const TFiltros& f) {
    try {
        return TConsumoMPrima(g).CarregarConsumo(f);
    } catch (const std::exception& e) {
        throw std::runtime_error(util::W("Erro ao Processar a Ficha Técnica do Produto \"") + f.produto +
                                 util::W("\" Padronização \"") + f.padronizacao + "\" Tamanho \"" + f.tamanho +
                                 "\".\r" + e.what());
    }
}

void ExpandirFicha(core::Geracao& g, const ChaveFicha0210& chave, const TFichaNaFila& fila) {
    const auto& [produto, padronizacao, tamanho] = chave;
    const std::vector<TLinhaConsumo> linhas = AbrirFicha(g, {.produto = produto, .padronizacao = padronizacao,
                                                             .tamanho = tamanho});
    if (linhas.empty()) return;
    const std::string origem = OrigemFicha(produto, padronizacao, tamanho);
    std::string codigo = fila.COD_REG0200;
    // Materials queued from another sheet carry no code and type "03", so their code is resolved
    // here: the material number is parsed from the key's first part, the color comes from its
    // second part and the size from TAM_FICHATEC.
    if (codigo.empty() && fila.TIPO_FISCAL == "03")
        codigo = CodigoMaterial(g, std::atoi(produto.c_str()), padronizacao, fila.TAM_FICHATEC, origem);
    const int id = IdItem0200(g, codigo);
    if (id == 0) return;
    for (const TLinhaConsumo& l : linhas) {
        if (!TipoNaLista(kTiposComponente, l.TIPO_FISCAL_MP) || l.PCONSUMO <= 0) continue;
        const std::string componente = CodigoMaterial(g, l.MaterialFicha(), l.CorFicha(), l.PTAMFTEC, origem);
        Componente0210(g, id, codigo, componente, l.QUEBRA_MP, l.PCONSUMO, origem);
    }
}

}  // namespace

void EnfileirarFichaTecnica(core::Geracao& g, const TItemDocumento& doc, const std::string& codigo,
                            const std::string& tipoItem) {
    const core::TParametros& p = g.params;
    // With GERAR_BLOCO_K "S" nothing is queued here, since the consumption path builds the 0210
    // instead.
    if (p.GERAR_BLOCO_K == "S" || p.GERAR_REG_0210 != "S" || !PeriodoTem0210(g)) return;
    TabelasBloco0& t = g.estado.bloco0;
    // The list of finished-product fiscal types is read once per generation and kept in the state.
    if (!t.tiposFiscaisProdutoAcabado) t.tiposFiscaisProdutoAcabado = core::LerTiposFiscaisEstProduto(g.Leitura());
    if (!TipoNaLista(*t.tiposFiscaisProdutoAcabado, tipoItem)) return;
    const bool produto = !doc.produto.empty();
    // A product is keyed by its number and padronização, a material by its number as text and its
    // color; without that variant no sheet is queued.
    const std::string chaveFicha = produto ? doc.produto : std::to_string(doc.mprima);
    const std::string& variante = produto ? doc.padronizacao : doc.cor;
    if (variante.empty()) return;
    const ChaveFicha0210 chave{chaveFicha, variante, doc.tamanho};
    // A sheet with no lines is never queued, so a later item with the same key opens it again.
    if (t.cdsProd_0210.contains(chave)) return;
    const std::vector<TLinhaConsumo> linhas =
        AbrirFicha(g, {.produto = chaveFicha, .padronizacao = variante, .tamanho = doc.tamanho, .associados = true});
    if (linhas.empty()) return;
    t.cdsProd_0210.emplace(chave, TFichaNaFila{codigo, tipoItem, SemTamanhoZero(doc.tamanho)});
    // Each in-process material of the sheet (type "03" with a product code) is queued with an
    // empty code for ExpandirFicha to resolve, and try_emplace keeps any entry already there. The
    // key takes the document's size, while TAM_FICHATEC takes the sheet line's size.
    for (const TLinhaConsumo& l : linhas)
        if (l.PCONSUMO > 0 && l.TIPO_FISCAL_MP == "03" && !l.COD_PRODUTO_MP.empty())
            t.cdsProd_0210.try_emplace({std::to_string(l.PMPRIMA), l.PCOR, doc.tamanho},
                                       TFichaNaFila{"", "03", SemTamanhoZero(l.PTAMFTEC)});
}

void GerarFichasTecnicas(core::Geracao& g) {
    auto& fila = g.estado.bloco0.cdsProd_0210;
    g.progresso.IniciarEtapa("Gerando Registro 0210 ...", static_cast<int>(fila.size()));
    // Um material resolvido na expansão pode pôr outra ficha na fila, em qualquer lugar da ordem:
    // novas voltas até todas estarem expandidas.
    std::set<ChaveFicha0210> expandidas;
    // The loop ends after a full pass in which every key was already in expandidas.
    for (bool novas = true; novas;) {
        novas = false;
        for (const auto& [chave, item] : fila) {
            if (!expandidas.insert(chave).second) continue;
            novas = true;
            try {
                ExpandirFicha(g, chave, item);
            } catch (const std::exception& e) {
                throw std::runtime_error(util::W("Erro ao Processar o Produto \"") + std::get<0>(chave) +
                                         util::W("\" e Padronização \"") + std::get<1>(chave) + "\"\r" + e.what());
            }
            g.progresso.Incrementar(1);
        }
    }
}

void Componentes0210Consumo(core::Geracao& g, const std::string& codigoItem, const std::string& produto,
                            const std::string& padronizacao, const std::string& tamanho,
                            const TabelaConsumoProducao& consumo) {
    if (!PeriodoTem0210(g)) return;
    auto& fila = g.estado.bloco0.cdsProd_0210;
    // The queue entry doubles as a marker, so each (product, padronização, size) is handled once,
    // even when the item has no 0200 id and nothing is added.
    const auto [marca, nova] = fila.try_emplace({produto, padronizacao, tamanho}, TFichaNaFila{codigoItem, "", tamanho});
    if (!nova) return;
    const int id = IdItem0200(g, codigoItem);
    if (id == 0) return;
    const std::string origem = "FTEC " + produto + " - " + padronizacao;
    // The key with INT_MIN and empty strings sorts before every row of this product, padronização
    // and size, so the scan starts at its first row and stops at the first row with another
    // prefix.
    for (auto it = consumo.lower_bound({produto, padronizacao, tamanho, INT_MIN, "", ""}); it != consumo.end(); ++it) {
        const auto& [prod, padron, tam, mprima, cor, tamMPrima] = it->first;
        if (prod != produto || padron != padronizacao || tam != tamanho) break;
        const TConsumoProducao& c = it->second;
        if (!TipoNaLista(kTiposComponente, c.TIPO_FISCAL_MP) || c.O_QTDE_PROD <= 0) continue;
        // Consumption per unit produced: for example, 12.5 consumed for 4 produced gives 3.125. A
        // result rounded to zero is skipped.
        const double porUnidade = core::Arredondar(c.O_CONSUMO / c.O_QTDE_PROD, 6);
        if (porUnidade <= 0) continue;
        const std::string componente = CodigoMaterial(g, mprima, cor, tamMPrima, origem);
        Componente0210(g, id, codigoItem, componente, c.QUEBRA_MP, porUnidade, origem);
    }
}

}  // namespace blocks
