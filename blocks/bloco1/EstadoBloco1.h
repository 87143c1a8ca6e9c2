#pragma once
// O que o bloco 1 junta durante a geração: o valor agregado do transporte tomado (cdsReg1400), que
// as notas de saída acumulam e o bloco 1 grava, e o questionário e as sub-apurações de um arquivo
// unificado.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Dinheiro.h"

namespace blocks {

// A sub-apuração do ICMS de um indicador (1900) de um arquivo unificado.
struct TSubApuracaoUnificada {
    std::string descricao;                       // DESCR_COMPL_OUT_APUR
    std::array<core::Dinheiro, 12> valores1920{};  // os campos do 1920 depois do REG, na ordem do leiaute
    // Como vieram, na ordem do arquivo: os ajustes (1921, cada um com os seus 1922 e 1923), os
    // valores declaratórios (1925) e as obrigações (1926); código e linha.
    std::vector<std::pair<std::string, std::string>> ajustes, declaratorios, obrigacoes;
    core::Dinheiro totalObrigacoes;  // a soma dos VL_OR dos 1926
};

struct TEstadoBloco1 {
    std::map<std::pair<std::string, std::string>, core::Dinheiro> cdsReg1400;  // por (COD_ITEM, MUN)
    // Os 1400 de um arquivo unificado, pelo código do item no arquivo: o código com que saem só é
    // conhecido na gravação (o item do arquivo muda de código quando o ERP usa o dele).
    std::map<std::pair<std::string, std::string>, core::Dinheiro> cdsReg1400Unificado;
    bool gravou1400 = false;  // os do arquivo já saíram com o código que os itens tinham então
    // Indicadores do 1010 de um arquivo unificado, na ordem do leiaute: um "S" dele vale no 1010 gerado.
    std::vector<std::string> indicadores1010Unificado;
    std::map<char, TSubApuracaoUnificada> subApuracoesUnificadas;  // por IND_APUR_ICMS
    // Os 1601 de um arquivo unificado por (COD_PART_IP, COD_PART_IT), com os códigos que os
    // participantes têm no arquivo gerado: TOT_VS, TOT_ISS e TOT_OUTROS somados.
    std::map<std::pair<std::string, std::string>, std::array<core::Dinheiro, 3>> cdsReg1601Unificado;
};

}  // namespace blocks
