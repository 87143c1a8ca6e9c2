#pragma once
// Informações complementares, documentos referenciados, ajustes do ICMS e fretes da demonstração.
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Depois das notas de saída e de entrada do mês, que elas citam.
void CriarReferenciasDemo(db::Banco& erp, const util::DataHora& mes, int escala);

}  // namespace demo
