#include "core/GravadorSped.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "util/Texto1252.h"

namespace core {

GeracaoEmAndamento::GeracaoEmAndamento()
    : std::runtime_error(util::W(
          "Já existe uma geração do arquivo SPED em andamento neste banco de dados. "
          "Aguarde o término dela e gere o arquivo novamente.")) {}

namespace {
// Linhas por lote entregue ao gravador, e lotes que podem esperar na fila: a memória não cresce
// com o mês (o que o banco ainda não gravou espera em disco).
constexpr size_t kLinhasPorLote = 1000;
constexpr size_t kLotesNaFila = 8;
// Com esses lotes ainda na fila, o banco está atrás da geração: as linhas do lote vão para a espera.
constexpr size_t kLotesDeAtraso = 2;
}  // namespace

GravadorSped::GravadorSped(db::Banco conexao) : conexao_(std::move(conexao)) {}

GravadorSped::~GravadorSped() {
    try {
        Encerrar();
    } catch (...) {
    }
}

// A transação que grava SPED_EFD: reserva a tabela para escrita protegida, sem esperar por outra
// geração, e sem registro de desfazer (a geração nunca desfaz: confirma o que gravou, mesmo numa falha).
static std::unique_ptr<db::Transacao> TransacaoDeGravacao(db::Banco& conexao) {
    db::Transacao::Opcoes opcoes;
    opcoes.esperaBloqueio = false;
    opcoes.protegerTabelas = {"SPED_EFD"};
    opcoes.semRegistroDesfazer = true;
    return std::make_unique<db::Transacao>(conexao, opcoes);
}

int GravadorSped::Iniciar(int linhasPorConfirmacao) {
    Encerrar();
    std::unique_ptr<db::Transacao> tr = TransacaoDeGravacao(conexao_);
    chave_ = static_cast<int>(db::GenId(*tr, "SPED_EFD_CHAVE"));
    insercao_ = std::make_unique<InsercaoSped>(*tr, chave_);
    tr_ = std::move(tr);
    ativo_ = true;
    linhasPorConfirmacao_ = linhasPorConfirmacao < 1 ? 1 : linhasPorConfirmacao;
    pendentes_ = 0;
    copia_.Limpar();
    espera_.Limpar();
    montando_ = {};
    falhaLancada_ = false;
    fila_.clear();
    enviados_ = processados_ = 0;
    parar_ = false;
    falha_ = nullptr;
    falhou_ = false;
    trabalhador_ = std::thread([this] { Trabalhar(); });
    pthread_setname_np(trabalhador_.native_handle(), "gravador-sped");  // nome visto em top e nas medições
    Enviar({{}, true, false});
    return chave_;
}

void GravadorSped::IniciarLimpeza() {
    limpo_ = false;
    falhaLimpeza_ = nullptr;
    limpeza_ = std::thread([this] { Limpar(); });
    pthread_setname_np(limpeza_.native_handle(), "limpeza-sped");
}

void GravadorSped::Limpar() {
    // Avisa o gravador, que pode estar parado à espera de lotes, de que as linhas em espera já podem ir.
    struct AoTerminar {
        GravadorSped& g;
        ~AoTerminar() {
            g.limpo_.store(true, std::memory_order_release);
            { std::lock_guard trava(g.mutex_); }
            g.mudou_.notify_all();
        }
    } aoTerminar{*this};
    // Cede o núcleo à linha principal da geração, que é quem decide a duração dela; no Linux a
    // prioridade vale por linha de execução.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    try {
        db::Consulta(*tr_, "delete from SPED_EFD").Executar();
        // As versões apagadas só podem ser recolhidas depois que a transação que as apagou terminou.
        ConfirmarEContinuar();
    } catch (...) {
        falhaLimpeza_ = std::current_exception();
        return;
    }
    // Uma leitura da tabela inteira recolhe as versões apagadas (coleta de lixo cooperativa); uma
    // falha aqui só deixa o recolhimento para o motor.
    try {
        if (!conexaoLimpeza_) conexaoLimpeza_ = std::make_unique<db::Banco>(conexao_.OutraConexao());
        db::Transacao::Opcoes leitura;
        leitura.somenteLeitura = true;
        db::Transacao tr(*conexaoLimpeza_, leitura);
        db::Consulta(tr, "select count(*) from SPED_EFD").Proximo();
        tr.Commit();
    } catch (...) {
    }
}

// Verdadeiro quando a limpeza terminou; lança a falha dela.
bool GravadorSped::LimpezaConcluida() {
    if (!limpeza_.joinable()) return true;
    if (!limpo_.load(std::memory_order_acquire)) return false;
    EsperarLimpeza();
    return true;
}

void GravadorSped::EsperarLimpeza() {
    if (!limpeza_.joinable()) return;
    limpeza_.join();
    if (falhaLimpeza_) {
        espera_.Limpar();
        std::rethrow_exception(falhaLimpeza_);
    }
}

// Chamada com 'mutex_' seguro, só pelo gravador.
bool GravadorSped::PodeAdiantarEspera() const {
    return !falhou_ && !espera_.Vazia() && limpo_.load(std::memory_order_acquire);
}

void GravadorSped::InserirEmEspera(size_t maximo) {
    EsperarLimpeza();
    LinhaSped linha;
    for (size_t n = 0; n < maximo && espera_.Retirar(linha); ++n) Inserir(linha);
}

// Confirma o que foi gravado e continua numa transação nova, com a mesma reserva. Uma confirmação
// que continuasse a mesma transação (commit retaining) faria o Firebird guardar memória por linha
// gravada até o fim da geração (dezenas de bytes por linha: centenas de MB num mês grande).
void GravadorSped::ConfirmarEContinuar() {
    insercao_->Descarregar();
    tr_->Commit();
    tr_.reset();
    pendentes_ = 0;
    try {
        tr_ = TransacaoDeGravacao(conexao_);
    } catch (const db::ErroBanco& e) {
        // Outra geração reservou SPED_EFD no instante entre as duas transações: ela segue, esta para.
        if (e.ConflitoDeBloqueio()) throw GeracaoEmAndamento();
        throw;
    }
    insercao_->TrocarTransacao(*tr_);
}

const std::optional<LinhaSped>& GravadorSped::LinhaComFalha() const {
    static const std::optional<LinhaSped> nenhuma;
    return insercao_ ? insercao_->LinhaComFalha() : nenhuma;
}

void GravadorSped::Gravar(LinhaSped linha) {
    if (falhou_) LancarFalha();
    montando_.linhas.push_back(std::move(linha));
    if (montando_.linhas.size() >= kLinhasPorLote) {
        Enviar(std::move(montando_));
        montando_ = {};
    }
}

void GravadorSped::ConcluirCopia() {
    if (!ativo_) return;
    if (!montando_.linhas.empty()) {
        Enviar(std::move(montando_));
        montando_ = {};
    }
    EsperarFilaVazia();
    if (falhou_) LancarFalha();
}

void GravadorSped::Confirmar() {
    if (!ativo_) return;
    montando_.confirmar = true;
    Enviar(std::move(montando_));
    montando_ = {};
    EsperarFilaVazia();
    if (falhou_) LancarFalha();
}

void GravadorSped::Encerrar() {
    if (!ativo_) return;
    ativo_ = false;
    if (!falhou_) {
        montando_.confirmar = true;
        Enviar(std::move(montando_));
    }
    montando_ = {};
    EsperarFilaVazia();
    {
        std::lock_guard trava(mutex_);
        parar_ = true;
    }
    mudou_.notify_all();
    trabalhador_.join();
    if (limpeza_.joinable()) limpeza_.join();
    // O arquivo já foi escrito (ou a geração falhou): os temporários não ocupam o disco até a próxima.
    copia_.Limpar();
    espera_.Limpar();
    std::unique_ptr<db::Transacao> tr = std::move(tr_);
    if (tr) tr->Commit();
    if (falhou_ && !falhaLancada_) LancarFalha();
}

void GravadorSped::Enviar(Lote lote) {
    std::unique_lock trava(mutex_);
    mudou_.wait(trava, [&] { return fila_.size() < kLotesNaFila || falhou_; });
    fila_.push_back(std::move(lote));
    ++enviados_;
    trava.unlock();
    mudou_.notify_all();
}

void GravadorSped::EsperarFilaVazia() {
    std::unique_lock trava(mutex_);
    mudou_.wait(trava, [&] { return processados_ == enviados_; });
}

void GravadorSped::LancarFalha() {
    std::exception_ptr falha;
    {
        std::lock_guard trava(mutex_);
        falha = falha_;
    }
    falhaLancada_ = true;
    std::rethrow_exception(falha);
}

// Os lotes da fila vêm primeiro (a geração nunca espera pelo banco); sem lote para receber, o
// gravador leva ao banco as linhas em espera, um lote por vez.
void GravadorSped::Trabalhar() {
    for (;;) {
        Lote lote;
        bool temLote = false, atrasado = false;
        {
            std::unique_lock trava(mutex_);
            mudou_.wait(trava, [&] { return !fila_.empty() || parar_ || PodeAdiantarEspera(); });
            if (!fila_.empty()) {
                lote = std::move(fila_.front());
                fila_.pop_front();
                temLote = true;
                atrasado = fila_.size() >= kLotesDeAtraso;
            } else if (!PodeAdiantarEspera()) {
                return;
            }
        }
        std::exception_ptr falha;
        if (!falhou_) {
            try {
                if (temLote)
                    Processar(lote, atrasado);
                else
                    InserirEmEspera(kLinhasPorLote);
            } catch (...) {
                falha = std::current_exception();
            }
        }
        {
            std::lock_guard trava(mutex_);
            if (falha) {
                falha_ = falha;
                falhou_ = true;
            }
            if (temLote) ++processados_;
        }
        mudou_.notify_all();
    }
}

// As linhas do lote vão direto ao banco só quando nenhuma espera antes delas (a ordem de chegada
// fica) e o banco acompanha a geração.
void GravadorSped::Processar(const Lote& lote, bool atrasado) {
    if (lote.apagarAntigas) IniciarLimpeza();
    const bool direto = !atrasado && espera_.Vazia() && LimpezaConcluida();
    for (const LinhaSped& linha : lote.linhas) {
        if (direto)
            Inserir(linha);
        else
            espera_.Acrescentar(linha);
        copia_.Acrescentar(linha.ordem, linha.conteudo);
    }
    if (lote.confirmar) {
        InserirEmEspera(espera_.Quantas());
        if (pendentes_ > 0) ConfirmarEContinuar();
    }
}

void GravadorSped::Inserir(const LinhaSped& linha) {
    insercao_->Inserir(linha);
    if (++pendentes_ >= linhasPorConfirmacao_) ConfirmarEContinuar();
}

}  // namespace core
