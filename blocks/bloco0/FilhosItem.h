#pragma once
// Linhas filhas do 0200: 0205 (códigos e descrições anteriores), 0210 (componentes da ficha
// técnica) e 0220 (fatores de conversão), gravadas logo depois do 0200 do item.
#include <string>

#include "blocks/bloco0/TabelasBloco0.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Soma a quantidade do componente ao 0210 do item; a perda é a da primeira vez que ele aparece.
void AcumularComponente0210(core::Geracao& g, int idItem, const std::string& componente, double perda,
                            double quantidade);

// true quando o período ainda tem o 0210 (o leiaute o tirou a partir de 2022).
bool PeriodoTem0210(const core::Geracao& g);

// Filhos de um item de arquivo unificado: mais um 0205 e um fator do 0220 (o primeiro de cada
// unidade fica).
void Acrescentar0205(core::Geracao& g, int idItem, TItem0205 anterior);
void Acrescentar0220(core::Geracao& g, int idItem, const std::string& unidade, double fator);

void Gravar0205(core::Geracao& g, int idItem);
// Os componentes de um item de arquivo unificado ('doArquivo') são itens do arquivo: saem com o
// código que o item tem no arquivo gerado.
void Gravar0210(core::Geracao& g, int idItem, bool doArquivo);
void Gravar0220(core::Geracao& g, int idItem);

}  // namespace blocks
