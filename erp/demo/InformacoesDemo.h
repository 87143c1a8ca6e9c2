#pragma once
// Informações do bloco 1 da demonstração: a declaração de cada exportação do mês e os totais das
// vendas por cartão e por intermediador (SPED_EFD_1601).
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Depois das notas de saída: uma DU-E averbada no mês para cada nota de exportação.
void CriarInformacoesDemo(db::Banco& erp, const util::DataHora& mes, int escala);

}  // namespace demo
