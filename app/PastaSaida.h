#pragma once
// A pasta de saída conferida antes da geração: uma pasta que não pode ser criada ou gravada é
// recusada de saída, em vez de a geração inteira falhar no fim.
#include <filesystem>
#include <string>

namespace app {

// Cria a pasta (e as de cima) quando falta e confere que dá para gravar nela. Devolve a mensagem
// para o usuário (Windows-1252) ou texto vazio quando a pasta serve.
std::string ConferirPastaSaida(const std::filesystem::path& pasta);

}  // namespace app
