#pragma once
// O texto de um erro do sistema (errno) em português, para as mensagens ao usuário.
#include <string>

namespace util {

// "sem permissão de acesso", "não existe"...; um código sem tradução sai com o texto do sistema.
// Windows-1252.
std::string ErroSistema(int codigo);

}  // namespace util
