#pragma once
// Conferência do arquivo com o leiaute oficial enquanto ele é escrito: cada problema vai para a
// lista de erros (seção própria do relatório) com o documento da linha, para o usuário corrigir o
// ERP antes de enviar o arquivo.
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/ListaErros.h"

namespace leiaute {
class Verificador;
}

namespace core {

// Problemas além deste número só contam no total da lista ("efd validar" lista todos).
inline constexpr size_t kMaxProblemasArquivo = 1000;

// As linhas entram na ordem do arquivo e são conferidas numa linha de execução própria, em lotes:
// a conferência corre no outro núcleo enquanto a geração lê as linhas do banco e escreve o
// arquivo. O resultado é o mesmo da conferência do arquivo escrito (efd validar).
class ConferenciaArquivo {
public:
    explicit ConferenciaArquivo(std::filesystem::path arquivo);
    ~ConferenciaArquivo();  // sem Concluir (falha na escrita): a conferência é abandonada
    ConferenciaArquivo(const ConferenciaArquivo&) = delete;
    ConferenciaArquivo& operator=(const ConferenciaArquivo&) = delete;

    // Uma linha como vai ao arquivo, sem o CR LF.
    void Linha(std::string_view linha);
    // Espera o fim da conferência e acrescenta os problemas a 'erros'. Devolve quantos achou.
    size_t Concluir(ListaErros& erros);

private:
    void Enviar();
    void Conferir();

    std::filesystem::path arquivo_;
    std::unique_ptr<leiaute::Verificador> verificador_;
    std::string lote_;  // linhas separadas por LF
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::string> fila_;
    bool fim_ = false;
    std::exception_ptr falha_;
    std::thread conferente_;
};

}  // namespace core
