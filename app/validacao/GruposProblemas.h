#pragma once
// Os problemas de uma geração agrupados por regra, para o usuário ver o que corrigir antes de ler
// a lista inteira: quantos, onde se corrige e os primeiros documentos de cada grupo.
#include <cstddef>
#include <string>
#include <vector>

#include "core/ListaErros.h"

namespace app {

enum class TipoProblema {
    ErroArquivo,         // o validador recusa o arquivo
    AdvertenciaArquivo,  // o validador só adverte
    Dados,               // problema de dados achado pelo gerador
};

struct GrupoProblemas {
    TipoProblema tipo = TipoProblema::Dados;
    std::string REG;
    // O que a regra pede (arquivo) ou a primeira mensagem do grupo (dados); Windows-1252.
    std::string descricao;
    size_t quantidade = 0;
    std::vector<std::string> documentos;  // os primeiros documentos afetados, sem repetição
    std::string ondeCorrigir;             // UTF-8
};

// Quantos documentos cada grupo lista.
inline constexpr size_t kDocumentosPorGrupo = 3;

// Problemas do arquivo por registro e regra; problemas de dados por registro e mensagem sem os
// números e os trechos entre aspas (a mesma falta em documentos diferentes). Erros do arquivo,
// depois advertências, depois dados; em cada tipo, os maiores grupos primeiro. Os problemas que
// passaram do limite da lista contam no grupo da regra deles.
std::vector<GrupoProblemas> AgruparProblemas(const core::ListaErros& erros);

// Onde se corrige um problema: o cadastro do ERP, um parâmetro SPED ou uma opção desta geração.
std::string OndeCorrigir(const core::TErro& erro);

// Quantos problemas de cada tipo, também os que passaram do limite da lista.
struct ContagemProblemas {
    size_t erros = 0, advertencias = 0, dados = 0;
};
ContagemProblemas ContarProblemas(const core::ListaErros& erros);

}  // namespace app
