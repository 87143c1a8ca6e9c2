#pragma once
// O resumo da apuração em linhas de texto (UTF-8), o mesmo na tela, no terminal e no relatório:
// um imposto por vez, em linhas de até 40 colunas, para caber também num terminal estreito.
#include <string>
#include <vector>

#include "blocks/blocoE/ResumoApuracao.h"

namespace app {

// 1234567,8 → "1.234.567,80".
std::string Moeda(core::Dinheiro valor);

// "ICMS", "ICMS-ST SP", "DIFAL BA", "IPI": débitos, créditos (com o saldo do mês anterior), deduções
// quando há, e o que sobra: a recolher ou o crédito para o mês seguinte.
std::vector<std::string> LinhasApuracao(const blocks::TResumoApuracao& resumo);

}  // namespace app
