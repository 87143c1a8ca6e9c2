#pragma once
// Gravação das linhas de uma geração em SPED_EFD por uma linha de execução própria, com conexão
// própria ao banco: enquanto o Firebird grava um lote, a geração já monta os registros seguintes
// (dois núcleos trabalhando em vez de um). O lugar de cada linha no arquivo vem do número de
// ordem, por isso a ordem em que o banco as grava não importa.
//
// A transação do gravador é a que reserva SPED_EFD para escrita protegida durante a geração.
//
// As linhas da geração anterior são apagadas e recolhidas (a coleta de lixo do Firebird) por uma
// linha de execução própria, no começo da geração, enquanto as linhas novas esperam num temporário:
// o recolhimento de mais de um milhão de linhas apagadas custa quase o dobro quando disputa as
// mesmas páginas com as inserções da geração nova. Terminada a limpeza, as linhas em espera vão
// para o banco enquanto as novas continuam chegando atrás delas; a geração nunca espera pelo banco,
// e o arquivo pode ser escrito da cópia local enquanto as últimas linhas ainda vão para o banco.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/CopiaLinhas.h"
#include "core/InsercaoSped.h"
#include "core/LinhaSped.h"
#include "core/LinhasEmEspera.h"
#include "db/Banco.h"

namespace core {

// Outra geração segura SPED_EFD neste banco.
class GeracaoEmAndamento : public std::runtime_error {
public:
    GeracaoEmAndamento();
};

class GravadorSped {
public:
    // A conexão passa a ser só do gravador.
    explicit GravadorSped(db::Banco conexao);
    ~GravadorSped();
    GravadorSped(const GravadorSped&) = delete;
    GravadorSped& operator=(const GravadorSped&) = delete;

    // Reserva SPED_EFD (db::ErroBanco de conflito de bloqueio se outra geração a segura, sem
    // apagar nada), devolve a chave nova da geração e começa a limpeza das linhas antigas.
    // 'linhasPorConfirmacao': a cada quantas linhas gravadas a transação é confirmada.
    int Iniciar(int linhasPorConfirmacao);
    bool Ativo() const { return ativo_; }

    // Entrega uma linha para gravar. Depois de uma falha de gravação, lança essa falha.
    void Gravar(LinhaSped linha);
    // Espera todas as linhas entregues estarem na cópia local (não necessariamente no banco);
    // lança a falha de gravação.
    void ConcluirCopia();
    // Espera tudo o que foi entregue estar gravado e confirmado; lança a falha de gravação.
    void Confirmar();
    // Espera, confirma o que foi gravado (também o que veio antes de uma falha) e solta a reserva.
    // Lança a falha de gravação que nenhuma chamada anterior lançou.
    void Encerrar();

    // Entrega as linhas entregues, em ordem de número de ordem (a cópia local, sem reler o banco),
    // enquanto o gravador ainda as leva ao banco. Chamar depois de ConcluirCopia e antes de
    // Encerrar, que descarta a cópia.
    void PercorrerLinhas(const std::function<void(std::string_view)>& aCadaLinha) { copia_.Percorrer(aCadaLinha); }

    // A linha cuja gravação falhou.
    const std::optional<LinhaSped>& LinhaComFalha() const;

private:
    struct Lote {
        std::vector<LinhaSped> linhas;
        bool apagarAntigas = false;
        bool confirmar = false;
    };

    void Enviar(Lote lote);
    void EsperarFilaVazia();
    void LancarFalha();
    void Trabalhar();
    void Processar(const Lote& lote, bool atrasado);
    void Inserir(const LinhaSped& linha);
    void InserirEmEspera(size_t maximo);
    void IniciarLimpeza();
    void Limpar();
    bool LimpezaConcluida();
    void EsperarLimpeza();
    bool PodeAdiantarEspera() const;
    void ConfirmarEContinuar();

    db::Banco conexao_;
    std::unique_ptr<db::Transacao> tr_;  // do gravador entre Iniciar e Encerrar
    std::unique_ptr<InsercaoSped> insercao_;  // da geração corrente
    int chave_ = 0;
    int linhasPorConfirmacao_ = 1;

    // Lado da geração.
    bool ativo_ = false;
    Lote montando_;
    bool falhaLancada_ = false;

    // Lado do gravador (só ele mexe depois de Iniciar, até Encerrar).
    int pendentes_ = 0;
    CopiaLinhas copia_;

    // Entre os dois lados.
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<Lote> fila_;
    int64_t enviados_ = 0, processados_ = 0;
    bool parar_ = false;
    std::exception_ptr falha_;
    std::atomic<bool> falhou_ = false;
    std::thread trabalhador_;
    // Limpeza das linhas da geração anterior: apaga na transação do gravador (que fica só com ela
    // até 'limpo_') e recolhe numa conexão própria, aberta no primeiro uso.
    std::unique_ptr<db::Banco> conexaoLimpeza_;
    std::thread limpeza_;
    std::atomic<bool> limpo_ = false;
    std::exception_ptr falhaLimpeza_;
    LinhasEmEspera espera_;  // do gravador: as linhas recebidas que ainda não foram ao banco
};

}  // namespace core
