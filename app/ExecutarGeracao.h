#pragma once
// A sequência de uma geração, a mesma na janela e na linha de comando: validação, geração do
// arquivo e relatório dos problemas de dados. Cada frente só diz o que mostra em volta.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/validacao/TiposFiscais.h"
#include "core/ArquivoTxt.h"
#include "core/Parametros.h"
#include "report/ImpressoraRelatorio.h"
#include "util/Mensagens.h"

namespace app {

class TdmPrinc;

struct PassosGeracao {
    TFiltroTiposFiscais filtro;    // tipos fiscais do inventário escolhidos
    std::string arquivoUnificar;   // em branco: nenhum
    report::ImpressoraRelatorio& impressora;  // recebe o relatório quando há problemas
    // Depois da validação aceita, antes de a geração começar (progresso, botões).
    std::function<void()> aoComecar{};
    // Arquivo escrito, antes do relatório; recebe o número de linhas.
    std::function<void(int64_t linhas)> aoGerar{};
};

struct ResultadoGeracao {
    bool gerado = false;  // false: a validação recusou (nada mudou)
    std::filesystem::path arquivo;
    int64_t linhas = 0;
    std::size_t problemas = 0;   // entradas da lista de erros
    std::string falhaRelatorio;  // o relatório não pôde ser impresso ou gravado; o arquivo vale
};

// Valida (mensagens e confirmações em 'mensagens'); recusada, devolve gerado = false sem tocar em
// nada. Gera o arquivo (que apaga o relatório de erros de uma geração anterior ao lado dele): uma
// falha da geração segue para quem chamou. Havendo problemas, imprime o relatório em
// 'passos.impressora'. Uma falha do relatório não desfaz o arquivo: vai em falhaRelatorio.
ResultadoGeracao ExecutarGeracao(TdmPrinc& dm, util::CaixaMensagem& mensagens, const PassosGeracao& passos);

// O relatório de erros ao lado do arquivo (core/ArquivoTxt.h).
using core::BaseRelatorioErros;

}  // namespace app
