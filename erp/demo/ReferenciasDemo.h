#pragma once
// Informações complementares, documentos referenciados, ajustes do ICMS e fretes da demonstração.
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Número da primeira das vendas de referência da filial 1 (Zona Franca, devoluções, fretes): as
// notas de saída geradas pela escala ficam abaixo dele.
inline constexpr int kPrimeiraVendaReferencia = 900001;

// Depois das notas de saída e de entrada do mês, que elas citam.
void CriarReferenciasDemo(db::Banco& erp, const util::DataHora& mes, int escala);

}  // namespace demo
