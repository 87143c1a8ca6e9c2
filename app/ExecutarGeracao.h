#pragma once
// A sequência de uma geração, a mesma na janela e na linha de comando: validação, pasta de saída,
// geração do arquivo e o relatório (apuração e problemas) ao lado dele. Cada frente só diz o que
// mostra em volta.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/validacao/TiposFiscais.h"
#include "blocks/blocoE/ResumoApuracao.h"
#include "core/ArquivoTxt.h"
#include "core/Parametros.h"
#include "report/Pagina.h"
#include "util/Mensagens.h"

namespace app {

class TdmPrinc;

struct PassosGeracao {
    TFiltroTiposFiscais filtro;    // tipos fiscais do inventário escolhidos
    std::string arquivoUnificar;   // em branco: nenhum
    // Depois da validação aceita, antes de a geração começar (progresso, botões).
    std::function<void()> aoComecar{};
    // Arquivo escrito, antes do relatório; recebe o número de linhas.
    std::function<void(int64_t linhas)> aoGerar{};
};

struct ResultadoGeracao {
    bool gerado = false;  // false: a validação recusou (nada mudou)
    std::filesystem::path arquivo;
    int64_t linhas = 0;
    std::size_t problemas = 0;   // todos os problemas, também os que passaram do limite da lista
    blocks::TResumoApuracao apuracao;
    std::filesystem::path relatorio;             // o relatório, sem a extensão (".TXT" e ".PDF")
    std::vector<report::Pagina> paginasRelatorio;  // as mesmas páginas, para ver e imprimir
    std::string falhaRelatorio;  // o relatório não pôde ser gravado; o arquivo vale
};

// Valida (mensagens e confirmações em 'mensagens') e confere a pasta de saída (DIR_GERACAO);
// recusada, devolve gerado = false sem tocar em nada. Gera o arquivo: uma falha da geração (e a
// interrupção pedida, core::GeracaoInterrompida) segue para quem chamou. Grava o relatório desta
// geração ao lado do arquivo, em texto e PDF (os de gerações anteriores saem quando o arquivo novo
// substitui o anterior). Uma falha do relatório não desfaz o arquivo: vai em falhaRelatorio.
ResultadoGeracao ExecutarGeracao(TdmPrinc& dm, util::CaixaMensagem& mensagens, const PassosGeracao& passos);

// O relatório ao lado do arquivo (core/ArquivoTxt.h).
using core::BaseRelatorio;

}  // namespace app
