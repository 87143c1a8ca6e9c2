#pragma once
// Temporários sem nome da geração (as cópias das linhas do arquivo): criados na pasta temporária
// (TMPDIR, ou /tmp sem ele) e apagados ao fechar, também se o processo morrer. Cada registro é o
// tamanho (uint32) seguido dos bytes.
#include <cstdio>
#include <string>
#include <string_view>

namespace core {

// Lança std::runtime_error (a pasta e o motivo, em português) quando não consegue criar.
std::FILE* CriarTemporario(size_t buffer);
// O mesmo temporário aberto duas vezes, cada abertura com a sua posição: uma grava no fim
// enquanto a outra lê do começo (uma fila).
struct TemporarioFila {
    std::FILE* escrita = nullptr;
    std::FILE* leitura = nullptr;
};
TemporarioFila CriarTemporarioFila(size_t buffer);
[[noreturn]] void FalhaTemporario(const char* acao);

// Lançam std::runtime_error numa falha de gravação ou num registro cortado.
void GravarTemporario(std::FILE* f, const void* dados, size_t tamanho);
void GravarTexto(std::FILE* f, std::string_view texto);
// Falso no fim do arquivo.
bool LerTemporario(std::FILE* f, void* dados, size_t tamanho);
void LerTexto(std::FILE* f, std::string& texto);

}  // namespace core
