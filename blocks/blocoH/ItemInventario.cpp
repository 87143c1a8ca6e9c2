// H010 (com o código do item e o seu 0200, as regras de valor e o total do inventário) e H020.
#include "blocks/blocoH/ItemInventario.h"

#include <algorithm>
#include <iterator>

#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoK/BlocoKUnificado.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Arredondar;
using core::FormatarValor;

namespace {

// DESCRICAO_PI do item de estoque do produto, quando o produto pede a descrição do item de estoque.
std::string DescricaoItemEstoque(core::Geracao& g, const TItemInventario& item, const std::string& codigo) {
    // The cache lives in the generation state and is filled on the first call. Later calls only
    // look up, so description changes made during a run are not seen.
    auto& descricoes = g.estado.estoque.descricoesItemEstoque;
    if (!descricoes) {
        descricoes.emplace();
        auto q = g.Preparar(
            "SELECT P.PROD_PI, P.PADRON_PI, P.TAMANHO_PI, P.CODIGO_PI, P.DESCRICAO_PI FROM PROD_ITEM_ESTOQUE P "
            "INNER JOIN PRODUTO PR ON PR.COD_PR = P.PROD_PI AND PR.GERAR_DESC_FAT_PROD_ITEM_EST_PR = 'S'");
        // try_emplace keeps the first description when the query returns the same product,
        // standardisation, size and code more than once.
        while (q->Proximo())
            descricoes->try_emplace({(*q)["PROD_PI"].Texto(), (*q)["PADRON_PI"].Texto(), (*q)["TAMANHO_PI"].Texto(),
                                     (*q)["CODIGO_PI"].Texto()},
                                    (*q)["DESCRICAO_PI"].Texto());
    }
    const auto it = descricoes->find({item.produto, item.padronizacao, item.tamanho, codigo});
    // Falls back to the item's own description when the code is not cached or its stock
    // description is empty.
    return it == descricoes->end() || it->second.empty() ? item.descricao : it->second;
}

struct Valores {
    double unitario = 0;
    double item = 0;
    double ir = 0;
};

// The caller passes a quantity above zero, so the divisions are defined. When valorUnitario is
// set, a value of 2.5 for 4 units gives a unit of 2.5 and an item of 10.00. In "PM" mode, 10 for 3
// units gives an item of 10.00 and a unit of 3.333333, taken from the rounded total. Otherwise the
// unit comes from the raw value. The IR value starts as item.valorIR.
Valores ValoresPosicao(const core::TParametros& params, const TItemInventario& item, double quantidade) {
    Valores v{.ir = item.valorIR};
    if (item.valorUnitario) {
        v.unitario = Arredondar(item.valor, 6);
        v.item = Arredondar(v.unitario * quantidade, 2);
    } else if (params.CALC_PRECO_INVENT == "PM") {
        v.item = Arredondar(item.valor, 2);
        v.unitario = Arredondar(v.item / quantidade, 6);
    } else {
        v.unitario = Arredondar(item.valor / quantidade, 6);
        v.item = Arredondar(item.valor, 2);
        if (Arredondar(item.valorIR / quantidade, 2) == v.item) v.ir = v.item;
    }
    return v;
}

void GravarK200(core::Geracao& g, const std::string& codigo, double quantidade, const TItemInventario& item) {
    core::TRegistroEFD r;
    r.SetCampo("REG", "K200");
    r.SetCampo("DT_EST", core::FormatarDataEFD(g.params.DATA_FIM));
    r.SetCampo("COD_ITEM", codigo);
    // Participant "0" is written as an empty COD_PART.
    const std::string participante = item.participante == "0" ? std::string() : item.participante;
    // O estoque do mesmo item, tipo e participante de um arquivo unificado é o que os documentos
    // dele movimentaram: soma a este.
    const TLinhaKUnificada* doArquivo =
        SomarLinhaKUnificada(g, "K200", g.params.DATA_FIM, codigo, "", item.proprietario, participante);
    r.SetCampo("QTD", FormatarValor(quantidade + (doArquivo ? doArquivo->quantidade : 0), 3));
    r.SetCampo("IND_EST", item.proprietario);
    r.SetCampo("COD_PART", participante);
    g.GravarRegistro(r);
}

}  // namespace

TItemDocumento DocumentoItemEstoque(core::Geracao& g, const TItemInventario& item) {
    TItemDocumento doc;
    doc.tamanho = item.tamanho;
    // Materials keep colour and material code for ResolverCodigoItem. Products get their built
    // code and a description that may come from the stock-item cache.
    if (item.produto.empty()) {
        doc.cor = item.cor;
        doc.mprima = item.mprima;
    } else {
        doc.codigo = CodigoItemProduto(g.params, item.produto, item.padronizacao, item.tamanho);
        doc.produto = item.produto;
        doc.descricao = DescricaoItemEstoque(g, item, doc.codigo);
        doc.padronizacao = item.padronizacao;
    }
    return doc;
}

TItemResolvido ResolverItemEstoque(core::Geracao& g, const TItemInventario& item) {
    return ResolverCodigoItem(g, DocumentoItemEstoque(g, item));
}

std::string CodigoItemProduto(const core::TParametros& params, std::string_view produto,
                              std::string_view padronizacao, std::string_view tamanho) {
    std::string codigo(produto);
    if (!padronizacao.empty())
        codigo.append(params.PRODUTO_PADRONIZ_COM_PONTO || !tamanho.empty() ? "." : "").append(padronizacao);
    if (!tamanho.empty()) codigo.append(".").append(tamanho);
    return codigo;
}

std::optional<std::string> TipoItemCadastro(const core::Geracao& g, const std::string& produto, int mprima) {
    // A product code is looked up only among products. When it is not found, the result is
    // nullopt, even if a material with that number exists.
    if (!produto.empty()) {
        if (const core::TProduto* p = core::Localizar(g.caches->cdsProduto, produto)) return p->TIPO_FISCAL_PR;
    } else if (const core::TMPrima* m = core::Localizar(g.caches->cdsMPrima, mprima)) {
        return m->TIPO_FISCAL_MP;
    }
    return std::nullopt;
}

bool TipoItemComEstoqueEscriturado(core::Geracao& g, const std::string& registro, const std::string& produto,
                                   int mprima, const std::string& origem) {
    const std::optional<std::string> tipo = TipoItemCadastro(g, produto, mprima);
    // An item without a registration is reported and left out. An item with a type outside the
    // list is left out without any error.
    if (!tipo) {
        g.AdicionarErro(registro, "{} {} sem cadastro - {}: fica fora do {}.",
                        util::W(produto.empty() ? "Matéria-prima" : "Produto"),
                        produto.empty() ? std::to_string(mprima) : produto, origem, registro);
        return false;
    }
    static constexpr std::string_view kTipos[] = {"00", "01", "02", "03", "04", "05", "06", "10"};
    return std::ranges::find(kTipos, *tipo) != std::end(kTipos);
}

bool GravarItemInventario(core::Geracao& g, const TItemInventario& item) {
    const double quantidade = Arredondar(item.quantidade, 3);
    // Positions that round to zero or below are dropped without an error.
    if (quantidade <= 0) return false;
    const bool k200 = item.registro == "K200";
    if (k200 && !TipoItemComEstoqueEscriturado(g, "K200", item.produto, item.mprima, "estoque em " +
                                               g.params.DATA_FIM.Texto()))
        return false;
    const TItemResolvido resolvido = ResolverItemEstoque(g, item);
    // A code starting with "ERRO" is reported, but the line is still written with that code.
    if (resolvido.codigo.starts_with("ERRO")) g.AdicionarErro(item.registro, "{}", resolvido.codigo);
    if (k200) {
        GravarK200(g, resolvido.codigo, quantidade, item);
        // K200 lines are written at once, so the caller's true result always means that an H010
        // line was queued.
        return false;
    }
    const Valores v = ValoresPosicao(g.params, item, quantidade);
    // A zero value is reported, but the H010 line is still queued.
    if (v.item == 0)
        g.AdicionarErro(item.registro,
                        "Item \"{}\" sem preço no inventário (valoração {}): informe o preço antes de enviar o "
                        "arquivo.",
                        resolvido.codigo, item.origemPreco);

    core::TRegistroEFD r;
    r.SetCampo("REG", "H010");
    r.SetCampo("COD_ITEM", resolvido.codigo);
    r.SetCampo("UNID", item.unidade);
    r.SetCampo("QTD", FormatarValor(quantidade, 3));
    r.SetCampo("VL_UNIT", FormatarValor(v.unitario, 6));
    r.SetCampo("VL_ITEM", FormatarValor(v.item, 2));
    r.SetCampo("IND_PROP", item.proprietario);
    r.SetCampo("COD_PART", item.participante == "0" ? std::string() : item.participante);
    r.SetCampo("TXT_COMPL", "");
    r.SetCampo("COD_CTA", CodigoConta(g, item.conta));
    // VL_ITEM_IR is set only for periods starting on or after the cutoff. When the flag is off,
    // the field is present but empty.
    if (g.params.DATA_INI >= util::DataHora::Data(2015, 1, 1))
        r.SetCampo("VL_ITEM_IR", g.params.GERAR_VL_ITEM_IR_REG_H010 ? FormatarValor(v.ir, 2) : std::string());
    TEstadoEstoque& e = g.estado.estoque;
    e.linhasInventario.push_back(std::move(r));
    // VL_INV sums the rounded item values as Dinheiro, so the total matches the VL_ITEM fields
    // that were written.
    e.VL_INV += core::Dinheiro::DeReal(v.item);
    return true;
}

void CarregarProdMPH020(core::Geracao& g) {
    auto q = g.Preparar(
        "select cast(iif(MPRIMA_PH > 0, MPRIMA_PH, PROD_PH) as varchar(10)) PROD_MPRIMA, COR_PADRON_PH, TAMANHO_PH, "
        "CST_PH, BASE_ICMS_PH, VALOR_ICMS_PH, IND_PROP_ESTOQUE_PH, coalesce(CLIFORREP_TERC_PH, '') CLIFORREP_TERC_PH, "
        "coalesce(COD_TERC_PH, 0) COD_TERC_PH from PRODUTO_MPRIMA_SPED_H020 where FILIAL_PH = :FILIAL and "
        "MES_ANO_PH = :MES_ANO order by PROD_PH, MPRIMA_PH, COR_PADRON_PH");
    // Only the rows for the current filial and inventory month are loaded.
    q->Param("FILIAL", g.params.FILIAL).Param("MES_ANO", g.params.MES_ANO_INVENTARIO);
    auto& tabela = g.estado.estoque.cdsProdMPH020;
    // Clearing first makes a reload replace the table instead of appending to it.
    tabela.clear();
    while (q->Proximo()) {
        const ChaveH020 chave{(*q)["IND_PROP_ESTOQUE_PH"].Texto(), (*q)["CLIFORREP_TERC_PH"].Texto(),
                              static_cast<int>((*q)["COD_TERC_PH"].Inteiro()), (*q)["PROD_MPRIMA"].Texto(),
                              (*q)["COR_PADRON_PH"].Texto(), (*q)["TAMANHO_PH"].Texto()};
        // Each key can hold several CST lines, and all of them are kept in query order.
        tabela[chave].push_back({(*q)["CST_PH"].Texto(), (*q)["BASE_ICMS_PH"].Real(), (*q)["VALOR_ICMS_PH"].Real()});
    }
}

// Must run right after GravarItemInventario has queued the item's H010, because that line supplies
// COD_ITEM for the error message.
void GravarH020(core::Geracao& g, const std::string& produto, int mprima, int codTerceiro,
                const std::string& tipoTerceiro, const std::string& proprietario, const std::string& tamanho,
                const std::string& corOuPadronizacao) {
    TEstadoEstoque& e = g.estado.estoque;
    if (!e.gerarH020) return;
    const bool proprio = proprietario == "0";
    // Own stock ("0") builds the key with an empty type and code 0, so only table rows stored that
    // way match it. An empty colour or size becomes "*".
    ChaveH020 chave{proprietario, proprio ? std::string() : tipoTerceiro, proprio ? 0 : codTerceiro,
                    mprima > 0 ? std::to_string(mprima) : produto, corOuPadronizacao.empty() ? "*" : corOuPadronizacao,
                    tamanho.empty() ? "*" : tamanho};
    // Linha exata, depois qualquer tamanho, depois qualquer cor ou padronização.
    auto linhas = e.cdsProdMPH020.find(chave);
    // The fallback keeps earlier wildcards. For example, (…, "R", "M") is tried, then (…, "R",
    // "*"), then (…, "*", "*"). A key whose size is already "*" skips straight to the colour step.
    if (linhas == e.cdsProdMPH020.end() && std::get<5>(chave) != "*") {
        std::get<5>(chave) = "*";
        linhas = e.cdsProdMPH020.find(chave);
    }
    if (linhas == e.cdsProdMPH020.end() && std::get<4>(chave) != "*") {
        std::get<4>(chave) = "*";
        linhas = e.cdsProdMPH020.find(chave);
    }
    // COD_ITEM is read before any H020 is pushed, while the last line is still the H010.
    const std::string codigo = e.linhasInventario.back().GetCampo("COD_ITEM");
    int gravadas = 0;
    // Rows are read only when an item code is present, so an empty product with no material finds
    // nothing and ends in the error below.
    if (linhas != e.cdsProdMPH020.end() && !std::get<3>(chave).empty()) {
        for (const TLinhaH020& l : linhas->second) {
            // Rows with no CST, no base and no ICMS carry nothing to report and do not count as
            // written.
            if (l.BASE_ICMS_PH == 0 && l.VALOR_ICMS_PH == 0 && l.CST_PH.empty()) continue;
            core::TRegistroEFD r;
            r.SetCampo("REG", "H020");
            r.SetCampo("CST_ICMS", l.CST_PH);
            r.SetCampo("BC_ICMS", FormatarValor(l.BASE_ICMS_PH, 2));
            r.SetCampo("VL_ICMS", FormatarValor(l.VALOR_ICMS_PH, 2));
            e.linhasInventario.push_back(std::move(r));
            ++gravadas;
        }
    }
    // The error covers both a key that was not found and a key whose rows were all empty.
    if (gravadas == 0)
        g.AdicionarErro("H020",
                        "Item \"{}\" sem ICMS do inventário de {} (PRODUTO_MPRIMA_SPED_H020): o motivo {} exige o H020; "
                        "informe o CST, a base e o ICMS do item.",
                        codigo, g.params.MES_ANO_INVENTARIO, g.params.MOTIVO_INVENTARIO);
}

}  // namespace blocks
