#pragma once
// As chaves do grupo "SPED" de PARAM que o programa lê: as do editor de parâmetros, na ordem da
// tela, e as demais chaves da instalação, que só a linha de comando mostra e grava.
#include <span>
#include <string>
#include <string_view>

namespace app {

// Maior valor que o editor aceita em VALOR_PA.
inline constexpr int kTamanhoValorParametro = 100;

// O que a chave aceita; a leitura compara "S" e "N" exatamente e uma data inválida impede a partida.
enum class ValorParametro {
    Texto,
    SimNao,   // "S" ou "N"
    Inteiro,  // código de filial
    Data,     // dd/mm/aaaa
    Registro, // C197 ou D197
};

struct ChaveParametroSped {
    const char* chave;
    const char* descricao;  // UTF-8, só para a tela
    ValorParametro valor = ValorParametro::Texto;
};

// As chaves do editor de parâmetros da janela.
std::span<const ChaveParametroSped> ChavesParametrosSped();
// Todas as chaves do grupo que o usuário pode gravar: as do editor e, depois delas, as demais.
std::span<const ChaveParametroSped> ChavesParametrosDefiniveis();

// Vazio quando 'valorUtf8' serve à chave (vazio sempre serve: volta ao padrão); senão diz o que
// ela aceita.
std::string ConferirValorParametro(const ChaveParametroSped& chave, std::string_view valorUtf8);

}  // namespace app
