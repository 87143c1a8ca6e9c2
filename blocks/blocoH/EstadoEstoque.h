#pragma once
// Estado do estoque de uma execução, compartilhado pelos blocos H e K: o total do inventário, as
// linhas H010/H020 que esperam o H005 e o ICMS dos itens inventariados (cdsProdMPH020). Só o
// código de blocks/blocoH/ escreve aqui.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Dinheiro.h"
#include "core/RegistroEFD.h"
#include "util/DataHora.h"

namespace blocks {

// Uma linha de PRODUTO_MPRIMA_SPED_H020.
struct TLinhaH020 {
    std::string CST_PH;
    double BASE_ICMS_PH = 0;
    double VALOR_ICMS_PH = 0;
};

// Chave do H020: proprietário, tipo e código do terceiro, item, cor ou padronização, tamanho.
using ChaveH020 = std::tuple<std::string, std::string, int, std::string, std::string, std::string>;

// Um inventário (H005) de um arquivo unificado, com as suas linhas H010, H020 e H030 como vieram.
struct TInventarioUnificado {
    util::DataHora DT_INV;
    std::string MOT_INV;
    core::Dinheiro VL_INV;
    std::vector<std::pair<std::string, std::string>> linhas;  // código e linha
};

struct TEstadoEstoque {
    core::Dinheiro VL_INV;                             // soma dos VL_ITEM dos H010 desta geração
    std::vector<core::TRegistroEFD> linhasInventario;  // H010 e H020, gravados depois do H005
    bool gerarH020 = false;                            // motivo "02" a "05"
    // Os inventários de um arquivo unificado, na ordem dele (guardados antes do bloco H).
    std::vector<TInventarioUnificado> inventariosUnificados;
    std::map<ChaveH020, std::vector<TLinhaH020>> cdsProdMPH020;
    // DESCRICAO_PI dos itens de estoque dos produtos que pedem essa descrição, por PROD_PI,
    // PADRON_PI, TAMANHO_PI e CODIGO_PI; lidas de uma vez na primeira posição de produto.
    std::optional<std::map<std::tuple<std::string, std::string, std::string, std::string>, std::string>>
        descricoesItemEstoque;
};

}  // namespace blocks
