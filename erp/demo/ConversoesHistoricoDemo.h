#pragma once
// Histórico de descrições e códigos dos itens e a unidade sem fator de conversão da demonstração,
// em datas contadas do mês dela (os materiais e os fatores estão em dados/conversoes_historico.sql).
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Grava em MPRIMA_PRODUTO_ALTERACOES as trocas de descrição e código de materiais e de um produto;
// em NOTAENT/ENTRADAMP, uma compra anterior ao mês que torna uma delas já informada; e em
// NOTASAI/ITENSNS (série 8), uma nota cancelada do mês com a fita perfurada em rolos, unidade sem
// fator. Os números (alterações, notas) começam em 8001.
void CriarConversoesHistoricoDemo(db::Banco& erp, const util::DataHora& mes);

}  // namespace demo
