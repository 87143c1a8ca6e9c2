#pragma once
// 0205: códigos e descrições anteriores de um item, do histórico do item de estoque
// (PROD_ITEM_ESTOQUE_ALT) e do histórico das descrições (MPRIMA_PRODUTO_ALTERACOES).
#include <string>

namespace core {
struct Geracao;
}

namespace blocks {

struct TItemDocumento;
struct TAlteracaoDescricao;

// Enche cdsReg0205 do item novo com as alterações terminadas até o fim do período. Os dois
// históricos são lidos uma vez por geração, na primeira chamada.
void Gerar0205Item(core::Geracao& g, int idItem, const std::string& codigo, const TItemDocumento& doc);

// Com VALIDAR_REG_0205: uma alteração terminada dentro do período vale; uma terminada antes só vale
// quando nenhum documento movimentou o item do dia em que ela terminou até a véspera do período
// (senão ela já era devida num arquivo anterior).
bool Alteracao0205Valida(core::Geracao& g, const TItemDocumento& doc, const TAlteracaoDescricao& alteracao);

}  // namespace blocks
