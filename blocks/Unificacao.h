#pragma once
// Unificação de um arquivo EFD existente (de outro sistema, da mesma filial e do mesmo período) na
// geração: as linhas de documentos e cadastros vão para SPED_EFD antes das geradas; os itens com os
// seus filhos, o 1400 e a apuração do ICMS (E110, E111) entram nas tabelas dos blocos donos e saem
// somados aos da geração. O resto do arquivo (aberturas, fechamentos, bloco 9) é refeito.
#include <string>
#include <string_view>

namespace core {
struct Geracao;
}

namespace blocks {

// Confere o arquivo inteiro e só então o unifica. Lança std::runtime_error (texto em
// Windows-1252), antes de gravar qualquer linha dele, quando ele não começa pelo 0000 desta filial e
// deste período, não termina no 9999 com a contagem certa, ou tem uma linha malformada (a mensagem
// diz o número da linha).
void UnificarArquivo(core::Geracao& g, const std::string& caminho);

// Vazio quando o 0000 do arquivo é da filial e do período da geração; senão, a mensagem. Uma data
// do 0000 que não é data lança std::runtime_error.
std::string ValidarCabecalho(const core::Geracao& g, std::string_view linha);

}  // namespace blocks
