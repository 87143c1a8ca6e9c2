#pragma once
// O relatório de uma geração: na primeira página o arquivo, a apuração do mês e os problemas
// agrupados por regra; depois a lista de todos os problemas (cdsErros), um por linha.
#include <cstdint>
#include <functional>
#include <string>

#include "blocks/blocoE/ResumoApuracao.h"
#include "core/ListaErros.h"
#include "core/Parametros.h"
#include "report/ImpressoraRelatorio.h"
#include "util/DataHora.h"

namespace app {

using Relogio = std::function<util::DataHora()>;

// Imprime cdsErros em 'impressora', uma linha por erro, com o cabeçalho (e a hora de 'agora') em
// toda página e o título com o traço no começo de cada uma. Se o usuário cancela a configuração
// da impressora, o relatório é abandonado sem imprimir nada. Uma falha abandona o relatório e
// segue para quem chamou.
void ImprimirErros(const core::ListaErros& cdsErros, const core::TParametros& params,
                   report::ImpressoraRelatorio& impressora,
                   const Relogio& agora = util::DataHora::Agora);

// O que a primeira página do relatório de uma geração mostra além dos problemas.
struct TResumoRelatorio {
    std::string nomeFilial;  // o nome inteiro da filial (Windows-1252): o título não o corta
    std::string arquivo;     // caminho do arquivo gerado (UTF-8)
    int64_t linhas = 0;
    const blocks::TResumoApuracao* apuracao = nullptr;  // nulo: sem a apuração
};

// O relatório de uma geração, também sem problemas: a primeira página com o arquivo, a apuração,
// o total verdadeiro de problemas (erros do arquivo, advertências e problemas de dados à parte) e
// os grupos por regra com onde corrigir; a lista completa a partir da página seguinte, no formato
// de ImprimirErros. Configuração cancelada e falhas como em ImprimirErros.
void ImprimirRelatorioGeracao(const core::ListaErros& cdsErros, const core::TParametros& params,
                              const TResumoRelatorio& resumo, report::ImpressoraRelatorio& impressora,
                              const Relogio& agora = util::DataHora::Agora);

}  // namespace app
