#pragma once
// Bloco 1: outras informações (questionário 1010 e os grupos que ele anuncia).
#include <array>
#include <string>
#include <vector>

#include "core/Dinheiro.h"

namespace core {
struct Geracao;
}

namespace blocks {

struct TNotaSaida;

// 1001, 1010 (a partir de 07/2012) com as exportações (1100/1105/1110), 1400, 1601 (a partir de
// 2023), a sub-apuração do RET (1900 a 1926) e 1990. Chamado depois dos blocos C, D, E, G, H e K.
void GerarBloco1(core::Geracao& g);

// Frete da nota de saída levado por transportador autônomo, pessoa física, do Simples de MG ou de
// outra UF (fora os contribuintes de MG, "CIMG"): soma no 1400 do município da filial.
void AcumularReg1400(core::Geracao& g, const TNotaSaida& ns);

// 1400 de um arquivo unificado: o item (um 0200 do próprio arquivo) e o município como vieram.
void AcumularReg1400Unificado(core::Geracao& g, const std::string& codItem, const std::string& municipio,
                              core::Dinheiro valor);

// true quando o bloco 1 já gravou um 1400 do arquivo unificado com o item 'codItem' (o código do
// 0200 no arquivo): o item não pode mais mudar de código.
bool Item1400UnificadoGravado(const core::Geracao& g, const std::string& codItem);

// 1601 de um arquivo unificado (os participantes com os códigos do arquivo gerado): soma ao da
// geração de mesma credenciadora e intermediador.
void AcumularReg1601Unificado(core::Geracao& g, const std::string& credenciadora, const std::string& intermediador,
                              const std::array<core::Dinheiro, 3>& totais);

// 1010 de um arquivo unificado: os indicadores dele (sem o REG), na ordem do leiaute; cada "S" vale
// no 1010 da geração, que anuncia os grupos que o arquivo trouxe.
void AcumularReg1010Unificado(core::Geracao& g, std::vector<std::string> indicadores);

}  // namespace blocks
