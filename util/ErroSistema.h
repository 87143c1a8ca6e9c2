#pragma once
// Os erros do sistema (errno) em português, para as mensagens que chegam ao usuário: o texto do
// sistema vem em inglês e não diz o que fazer.
#include <filesystem>
#include <string>
#include <system_error>

namespace util {

// O motivo de 'erro' (um valor de errno) em UTF-8; um erro raro sai com o texto do sistema.
std::string DescricaoErroSistema(int erro);
std::string DescricaoErroSistema(const std::error_code& erro);

// "não foi possível criar a pasta ...: permissão negada" de uma falha de std::filesystem, em UTF-8.
std::string DescricaoErroArquivo(const std::filesystem::filesystem_error& erro);

}  // namespace util
