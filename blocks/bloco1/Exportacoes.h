#pragma once
// Exportações do bloco 1: 1100 (declaração de exportação averbada no período), 1105 (cada item
// exportado) e 1110 (a nota de remessa com fim de exportação, na exportação indireta).
#include <string>
#include <vector>

#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Uma linha de NOTASAI_EXPORTACAO_SPED.
struct TExportacao {
    int FILIAL_NX = 0, DOCTO_NX = 0;
    std::string SERIE_NX, TIPO_DOCTO_NX, NUM_DECLARACAO_NX, TIPO_EXPORTACAO_NX, NUM_REG_EXPORTACAO_NX,
        NUM_CONHEC_EMBARQUE_NX, TIPO_CONHEC_EMBARQUE_NX, COD_PAIS_NX, NCM_NX, EXP_IND_CHAVE_NX, EXP_IND_NUM_MEMO_NX;
    util::DataHora DATA_DECLARACAO_NX, DATA_REG_EXPORTACAO_NX, DATA_CONHEC_EMBARQUE_NX, DATA_AVERBACAO_NX,
        EXP_IND_EMISSAO_NX;
};

// As exportações da filial averbadas no período, em ordem de averbação e de declaração.
std::vector<TExportacao> LerExportacoes(core::Geracao& g);

// Um 1100 por exportação, cada um com os 1105 dos itens (os do registro de exportação, ou todos os
// da nota com o NCM da declaração) e, na exportação indireta, um 1110 depois de cada 1105.
void GravarExportacoes(core::Geracao& g, const std::vector<TExportacao>& exportacoes);

}  // namespace blocks
