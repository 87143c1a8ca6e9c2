#pragma once
// Movimentos de estoque da demonstração para o estoque escriturado (bloco K) e as posições com
// terceiros: remessas para industrialização com retorno parcial, material de cliente guardado na
// filial de estoque do cliente, desmontagem, reclassificação e correções de um mês anterior.
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Grava, para o arquivo do mês de 'mes' da filial 1: no mês anterior, 'escala' remessas de bobina
// (501) para a galvanização (terceirizado 401) com parte devolvida e o perfil (502) de um cliente
// (101, filial de estoque 1001) com parte devolvida; no próprio mês, 'escala' desmontagens da treliça
// (1010) em tinta e parafusos, 'escala' reclassificações da terça 20000 do tamanho M para o G e
// movimentos da terça 20001 marcados como correção do estoque de dois meses antes.
void CriarMovimentosEstoqueDemo(db::Banco& erp, const util::DataHora& mes, int escala);

}  // namespace demo
