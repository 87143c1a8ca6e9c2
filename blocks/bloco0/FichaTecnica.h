#pragma once
// 0210 dos produtos acabados e dos materiais em processo: pela ficha técnica (sem o bloco K) ou
// pelo consumo da produção do período (com o bloco K completo).
#include <map>
#include <string>
#include <tuple>

#include "blocks/bloco0/DadosItem.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Põe na fila a ficha técnica do item novo (e a dos seus materiais em processo) quando o 0210 vem
// das fichas: bloco K não completo, GERAR_REG_0210 "S", período com 0210 e tipo do item entre os
// tipos fiscais de produto acabado.
void EnfileirarFichaTecnica(core::Geracao& g, const TItemDocumento& doc, const std::string& codigo,
                            const std::string& tipoItem);

// Abre a ficha de cada produto da fila e soma os seus materiais ao 0210 do produto; chamado antes de
// gravar os 0200.
void GerarFichasTecnicas(core::Geracao& g);

// Consumo da produção do período por produto, padronização, tamanho e material entregue.
struct TConsumoProducao {
    double O_CONSUMO = 0;
    double O_QTDE_PROD = 0;  // concluída do produto no período
    std::string TIPO_FISCAL_MP;
    double QUEBRA_MP = 0;
};
// O_PROD, O_PADRON, O_TAM_PROD, O_MPRIMA, O_COR, O_TAM_MPRIMA.
using ChaveConsumoProducao = std::tuple<std::string, std::string, std::string, int, std::string, std::string>;
using TabelaConsumoProducao = std::map<ChaveConsumoProducao, TConsumoProducao>;

// 0210 do produto pelo consumo por unidade produzida no período; uma vez por produto.
void Componentes0210Consumo(core::Geracao& g, const std::string& codigoItem, const std::string& produto,
                            const std::string& padronizacao, const std::string& tamanho,
                            const TabelaConsumoProducao& consumo);

}  // namespace blocks
