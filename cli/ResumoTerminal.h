#pragma once
// O resultado de uma geração no terminal, curto: a apuração do mês, quantos problemas de cada tipo
// com os maiores grupos e onde está o relatório completo.
#include <ostream>

#include "app/ExecutarGeracao.h"
#include "core/ListaErros.h"

namespace cli {

// Quantos grupos de problemas o terminal mostra.
inline constexpr int kGruposNoTerminal = 5;

// 'colunas': a largura do terminal; as linhas dos grupos são cortadas nela.
void MostrarResultado(std::ostream& saida, const app::ResultadoGeracao& r, const core::ListaErros& erros,
                      int colunas);

// A largura do terminal da saída padrão; 80 quando não é um terminal.
int ColunasSaida();

}  // namespace cli
