#pragma once
// Dados de um item (produto acabado, matéria-prima ou o pseudo-item "Transporte_Tomado"): código,
// descrição e os campos do 0200, a partir dos cadastros e dos históricos de código e descrição.
#include <string>
#include <string_view>

#include "blocks/bloco0/TabelasBloco0.h"

namespace core {
struct Geracao;
}

namespace blocks {

// O item como o documento o traz.
struct TItemDocumento {
    std::string codigo{};        // texto do código (PROD_SA); vazio para matéria-prima sem código
    std::string produto{};       // número do produto (COD_PROD_SA); vazio para matéria-prima
    int idItemEstoque = 0;     // ID_PI do item de estoque, 0 sem item
    std::string descricao{};     // descrição no documento
    std::string tamanho{};
    std::string cor{};           // cor da matéria-prima
    int mprima = 0;            // número da matéria-prima, 0 sem
    std::string padronizacao{};  // padronização do produto
    std::string unidade{};       // unidade da linha do documento; outra que a do item ganha o 0220
    int filial = 0;            // filial do documento; 0 = a filial da geração
};

// O item de uma linha de ITENSNS (os itens da nota de saída, também os exportados): qualquer
// estrutura com as colunas do item da nota.
template <class LinhaItensNs>
TItemDocumento ItemDaNotaSaida(const LinhaItensNs& i, int filial = 0) {
    return {.codigo = i.PROD_SA,
            .produto = i.COD_PROD_SA,
            .idItemEstoque = i.ID_PROD_ITEM_ESTOQUE_SA,
            .descricao = i.DESC_SA,
            .tamanho = i.TAMANHO_SA,
            .cor = i.COR_MPRIMA_SA,
            .mprima = i.COD_MPRIMA_SA,
            .padronizacao = i.COD_PADRON_SA,
            .unidade = i.UN_SA,
            .filial = filial};
}

struct TDadosItem {
    // O código pode virar o do item de estoque, ganhar cor e tamanho ou virar um texto "ERRO: ...".
    std::string codigo;
    std::string conta;     // conta contábil do cadastro
    TItem0200 item;  // DESCR_ITEM a CEST; sem ID, COD_ITEM e FILIAL
};

TDadosItem DadosItem(core::Geracao& g, const TItemDocumento& doc, std::string codigo);

inline constexpr const char* kTransporteTomado = "Transporte_Tomado";
inline constexpr std::string_view kUnidadeTransporteTomado = "-";

}  // namespace blocks
