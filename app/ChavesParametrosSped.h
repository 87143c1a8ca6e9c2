#pragma once
// As chaves do grupo "SPED" de PARAM que o editor de parâmetros mostra, na ordem da tela; a linha
// de comando só grava estas.
#include <span>

namespace app {

// Maior valor que o editor aceita em VALOR_PA.
inline constexpr int kTamanhoValorParametro = 100;

struct ChaveParametroSped {
    const char* chave;
    const char* descricao;  // UTF-8, só para a tela
    bool simNao = false;    // só "S" ou "N" (ou vazio, o padrão)
};

std::span<const ChaveParametroSped> ChavesParametrosSped();

// As outras chaves do grupo "SPED" que a geração lê (fora do editor da janela), que a linha de
// comando lista e grava. Ficam de fora as datas, que um valor inválido impediria a partida.
std::span<const ChaveParametroSped> ChavesGeracaoSped();

}  // namespace app
