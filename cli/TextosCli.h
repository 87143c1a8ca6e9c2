#pragma once
// O CLI11 em português: rótulos da ajuda e as mensagens de uso incorreto. Serve ao efd e ao
// efd-demo.
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace cli {

// Rótulos da ajuda, o grupo das opções e o texto de -h/--help, num comando e nos seus subcomandos.
void TraduzirAjuda(CLI::App& app);

// 'texto' quebrado entre palavras na largura do terminal, cada linha com 'recuo' espaços à frente.
std::string TextoNaLargura(std::string_view texto, size_t recuo);

// "Comando desconhecido: X" com a lista dos comandos, quando o primeiro argumento não é opção nem
// comando; senão vazio. O CLI11 sozinho diria só que falta o comando.
std::string ComandoDesconhecido(const CLI::App& app, int argc, const char* const* argv);

// A mensagem de um erro de leitura das opções, em português, com a opção que o causou.
std::string MensagemUsoIncorreto(const CLI::ParseError& erro);

}  // namespace cli
