#pragma once
// O estado de uma execução: uma estrutura por bloco dono, refeita a cada geração. Só o código do
// bloco dono escreve na sua; os outros blocos chamam as funções que ele oferece.
#include "blocks/bloco0/TabelasBloco0.h"
#include "blocks/bloco1/EstadoBloco1.h"
#include "blocks/blocoC/EstadoBlocoC.h"
#include "blocks/blocoE/Apuracao.h"
#include "blocks/blocoE/ResumoApuracao.h"
#include "blocks/blocoH/EstadoEstoque.h"
#include "blocks/blocoK/EstadoBlocoK.h"

namespace blocks {

struct EstadoExecucao {
    TabelasBloco0 bloco0;  // blocks/bloco0/
    TEstadoBlocoC blocoC;  // blocks/blocoC/ (totais do RET para o bloco 1)
    TApuracao apuracao;    // blocks/blocoE/
    TResumoApuracao resumoApuracao;  // blocks/blocoE/ (o que o bloco E gravou)
    TEstadoEstoque estoque;  // blocks/blocoH/ (blocos H e K)
    TEstadoBlocoK blocoK;    // blocks/blocoK/
    TEstadoBloco1 bloco1;    // blocks/bloco1/
};

}  // namespace blocks
