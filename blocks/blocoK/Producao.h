#pragma once
// Produção do período (K230 e K235): uma ordem por ficha de um programa de produção, com os
// materiais entregues a ela pelas saídas do estoque; o 0210 do produto vem do mesmo consumo.
#include <map>
#include <string>
#include <tuple>

#include "blocks/bloco0/FichaTecnica.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// cdsSPED_K235: material consumido por uma ordem, pela saída (data e hora) e o material entregue.
struct TConsumoK235 {
    double QTDE_SK = 0;
    int MPRIMA_SUBST_SK = 0;  // o material da ficha que o entregue substituiu; 0 sem troca
    std::string COR_SUBST_SK, TAM_SUBST_SK;
};
// DATA_SAIDA_SK, MPRIMA_SK, COR_SK, TAM_SK.
using ChaveK235 = std::tuple<util::DataHora, int, std::string, std::string>;

// cdsSPED_K230: uma ordem de produção.
struct TOrdemK230 {
    int ID_SK = 0;  // ordem de criação na geração
    double QTDE_PRODUZIDA_SK = 0;
    util::DataHora DATA_INIC_PRODUCAO_SK;
    std::map<ChaveK235, TConsumoK235> cdsSPED_K235;
};
// PROG_SK, FICHA_SK, PROD_SK, PADRON_SK, TAM_SK.
using ChaveK230 = std::tuple<std::string, std::string, std::string, std::string, std::string>;

struct TProducaoPeriodo {
    std::map<ChaveK230, TOrdemK230> cdsSPED_K230;
    TabelaConsumoProducao cdsConsumoReq;  // só no período que tem 0210
};

// K230 e K235 do período; chamado pelo bloco K completo.
void GerarK230K235(core::Geracao& g);

// As saídas de material da filial para a produção no período, por ordem (sem as que foram para
// beneficiamento externo), com a produção concluída da filial e o consumo para o 0210.
TProducaoPeriodo AcumularBaixasProducao(core::Geracao& g);

void GravarK230K235(core::Geracao& g, const TProducaoPeriodo& producao);

}  // namespace blocks
