#pragma once
// O catálogo das regras da conferência: cada problema que ela acha cita uma regra daqui, com o
// registro, os campos, a gravidade (erro ou advertência, como o validador da Receita as trata) e
// os parágrafos "Validação" do Guia Prático que ela cobre.
//
// As regras ficam ao lado do código que as aplica: cada arquivo de regras (um por bloco ou grupo
// de registros) tem a sua lista, e o catálogo é a soma delas.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leiaute {

enum class Gravidade { Erro, Advertencia };

struct Regra {
    std::string_view id;         // identificador, o "tipo" do Problema
    std::string_view registro;   // "*" para regras de qualquer registro (leiaute, arquivo)
    std::string_view campos;     // nomes separados por espaço; vazio: o registro todo
    std::string_view guia;       // parágrafos do guia cobertos: "C100.VL_DOC E210.REG ..."
    Gravidade gravidade = Gravidade::Erro;
    std::string_view descricao;  // em português (UTF-8)
};

// As regras de um arquivo do código.
struct ListaRegras {
    std::string_view arquivo;  // caminho do arquivo no projeto
    std::span<const Regra> regras;
};

// Todas as listas, na ordem dos blocos.
const std::vector<ListaRegras>& Catalogo();
// nullptr quando o identificador não está no catálogo.
const Regra* ProcurarRegra(std::string_view id);

// Um parágrafo "Validação" do guia, para os registros que o programa escreve (regras/guia.tsv).
struct ValidacaoGuia {
    std::string registro, campo, nome;  // campo: número ou "REG"; nome: do campo, vazio no REG
    int ordem = 0;
    std::string trecho;
};
const std::vector<ValidacaoGuia>& ValidacoesGuia();
// A referência de um parágrafo como as regras a escrevem: "E210.VL_DEVOL_ST" ou "C100.REG"; o
// segundo parágrafo do mesmo campo leva "/2" ("C500.COD_PART/2").
std::string Referencia(const ValidacaoGuia& v);

// Quantos parágrafos do guia alguma regra do catálogo cobre, e quais faltam.
struct Cobertura {
    size_t cobertas = 0, total = 0;
    std::vector<const ValidacaoGuia*> faltam;
};
Cobertura CoberturaGuia();

// A lista legível por máquina (regras/REGRAS.tsv): id, gravidade, registro, campos, guia,
// arquivo e descrição, uma regra por linha, com cabeçalho.
std::string ListaTsv();

}  // namespace leiaute
