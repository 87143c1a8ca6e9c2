#pragma once
// Apuração do ICMS-ST por UF: os ajustes dos documentos (fretes das saídas, ajustes informados nas
// notas de entrada) alimentam o E210, o E220 e o E250 de cada UF, e GerarApuracaoST grava os grupos
// E200 no bloco E.
#include <string_view>

#include "blocks/blocoE/Apuracao.h"

namespace core {
struct Geracao;
class TRegistroEFD;
}

namespace blocks {

// 'codDocumento' é o COD_AJ do C197/D197; 'codApuracao' o COD_AJ_APUR do E220 (pode ser vazio).
void AcumularApuracaoST(core::Geracao& g, std::string_view uf, std::string_view codDocumento,
                        std::string_view codApuracao, std::string_view descricao, Dinheiro valor);

// Uma obrigação nova em cdsRegE250.
void AcumularObrigacaoST(core::Geracao& g, std::string_view uf, std::string_view codOr, Dinheiro valor,
                         const util::DataHora& vencimento, std::string_view texto, std::string_view codRec);

// Um documento da UF com ICMS-ST no seu C190: a UF tem apuração do ST (E200) mesmo sem ajustes.
void MarcarMovimentoST(core::Geracao& g, std::string_view uf);

// E200, E210, E220 e E250 de cada UF com movimento, em ordem de UF.
void GerarApuracaoST(core::Geracao& g, core::TRegistroEFD& r);

}  // namespace blocks
