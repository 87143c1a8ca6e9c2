#pragma once
// As listas de regras de cada arquivo de regras (o catálogo as junta).
#include <string_view>

#include "core/leiaute/Regra.h"

namespace leiaute::regras {

// O caminho do arquivo no projeto, a partir de __FILE__ ("core/leiaute/...").
constexpr std::string_view ArquivoDoProjeto(std::string_view caminho) {
    const size_t k = caminho.rfind("core/leiaute/");
    return k == std::string_view::npos ? caminho : caminho.substr(k);
}

ListaRegras RegrasLeiaute();     // Verificador.cpp: forma da linha, leiaute, cadastros, contagens
ListaRegras RegrasArquivo();     // regras/Arquivo.cpp: presença de registros e blocos
ListaRegras RegrasBloco0();      // regras/Bloco0.cpp
ListaRegras RegrasDocumentos();  // regras/Documentos.cpp: blocos C e D
ListaRegras RegrasBlocoE();      // regras/BlocoE.cpp
ListaRegras RegrasBlocoH();      // regras/BlocoH.cpp
ListaRegras RegrasBlocoK();      // regras/BlocoK.cpp
ListaRegras RegrasBloco1();      // regras/Bloco1.cpp
ListaRegras RegrasCampos();      // regras/Campos.cpp: regras de tabela
ListaRegras RegrasTabelas();     // regras/Tabelas.cpp: valores das tabelas oficiais

}  // namespace leiaute::regras
