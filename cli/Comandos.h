#pragma once
// Os comandos do efd: gerar, filiais, parametros e tipos-fiscais.
#include <filesystem>
#include <optional>
#include <string>

namespace cli {

// Códigos de saída do efd.
enum Saida : int {
    kArquivoGerado = 0,
    kValidacaoRecusada = 1,
    kGeracaoFalhou = 2,
    kArquivoComProblemas = 3,  // arquivo escrito, mas a lista de erros não está vazia
    kUsoIncorreto = 64,
    kInterrompida = 130,  // Ctrl-C: nada foi escrito ou substituído (128 + SIGINT, como no shell)
};

// Escolhas da janela principal; vazio = o que a cópia salva dos parâmetros tiver.
struct OpcoesGerar {
    std::filesystem::path pasta;  // instalação (Parametros.Ini); vazio = pasta do executável
    std::optional<std::string> filial;  // um código, uma lista "1,3,7" ou "todas"
    std::string periodo;          // "MM/AAAA"
    std::string inicio, fim;      // "dd/mm/aaaa"
    std::string finalidade, entradas, saidas, c170Saidas, blocoH, inventario, motivo, blocoK, reg0210;
    std::optional<std::string> tiposFiscais;  // "01,02,..."
    std::string dir;
    std::string unificar;
    bool sim = false;
};

// Gera o arquivo de cada filial pedida, uma por vez. Com mais de uma, termina com um quadro
// (filial, arquivo, linhas, problemas, resultado) e sai com o pior resultado.
int Gerar(const OpcoesGerar& opcoes);
// A pior de duas saídas de gerar: interrupção, falha, validação recusada, arquivo gerado.
int PiorSaida(int a, int b);
int ListarFiliais(const std::filesystem::path& pasta);
// Sem 'definir' lista as chaves do grupo SPED que o usuário pode gravar, com a descrição e o valor;
// com "CHAVE=VALOR" grava uma, se o valor serve à chave, e mostra o valor de antes e o de agora.
int Parametros(const std::filesystem::path& pasta, const std::string& definir);
// Os tipos fiscais do ERP, com os que entram no inventário quando gerar não escolhe outros.
int ListarTiposFiscais(const std::filesystem::path& pasta);

}  // namespace cli
