#pragma once
// Produção da demonstração (bloco K completo): programas com as saídas de material para as fichas,
// a produção concluída e o estoque do material em processo no inventário.
#include "db/Banco.h"
#include "util/DataHora.h"

namespace demo {

// Grava, no mês de 'mes' da filial 1, 'escala' programas (7000 em diante), cada um com a ficha 01 da
// treliça 1010 (bobina em duas horas do mesmo dia, tinta, parafusos e o quadro soldado 7003) e a ficha
// 02 da terça 1020, e a produção concluída (a ficha 02 de um programa em cada três fica sem). O
// primeiro programa tem uma troca de material (perfil no lugar dos parafusos), uma saída para
// beneficiamento externo e produção concluída na filial 3, que não conta para a filial 1. O quadro
// soldado tem estoque no fechamento de dezembro de 'anoInventario'.
void CriarProducaoDemo(db::Banco& erp, const util::DataHora& mes, int anoInventario, int escala);

}  // namespace demo
