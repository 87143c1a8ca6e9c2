#pragma once
// 0220: fator de conversão de cada unidade comercial em que o item foi comprado ou vendido para a
// sua unidade de estoque (CONVERSAO_UN), com o 0190 da unidade comercial.
#include <string>

namespace core {
struct Geracao;
}

namespace blocks {

// Guarda como o item foi citado (produto, matéria-prima e a unidade da linha do documento); o
// 0220 sai dessas citações em Gerar0220Itens.
void RegistrarCitacaoItem(core::Geracao& g, int idItem, const std::string& produto, int mprima,
                          const std::string& unidade);

// Os 0220 de todos os itens citados: as unidades comerciais do período (cdsUnComercNF, esperando a
// sua leitura) e as unidades das linhas dos documentos. Chamado antes da gravação dos 0200; linhas
// já em cdsReg0220 ficam como estão.
void Gerar0220Itens(core::Geracao& g);

}  // namespace blocks
