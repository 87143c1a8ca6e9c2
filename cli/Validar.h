#pragma once
// efd validar: confere arquivos da EFD ICMS/IPI contra o leiaute oficial.
#include <cstddef>
#include <string>
#include <vector>

namespace cli {

// Problemas listados um por um em cada arquivo; os seguintes saem contados por regra (um arquivo de
// milhões de linhas com o mesmo defeito não enche a memória nem a tela).
inline constexpr size_t kMaxListadosValidar = 100'000;

// Uma linha por problema na saída padrão, até 'maxListados' por arquivo, e a contagem por regra dos
// que passaram disso. Devolve 0 sem erros (advertências não contam), 1 com erros e 2 quando algum
// arquivo não pôde ser lido.
int Validar(const std::vector<std::string>& arquivos, size_t maxListados = kMaxListadosValidar);

// efd regras: a contagem dos parágrafos "Validação" do guia cobertos pela conferência, com os que
// faltam; com 'lista', o catálogo das regras (regras/REGRAS.tsv).
int Regras(bool lista);

}  // namespace cli
