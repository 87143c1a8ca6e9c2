#pragma once
// TProgresso: andamento da etapa corrente, que a janela ou o terminal mostram, e o pedido de
// interrupção da geração (botão da janela, Ctrl-C no terminal).
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

namespace core {

// A geração parou a pedido do usuário: nenhum arquivo foi escrito ou substituído.
class GeracaoInterrompida : public std::runtime_error {
public:
    GeracaoInterrompida() : std::runtime_error("Geração interrompida.") {}  // UTF-8: só vai à tela
};

struct TProgresso {
    int Min = 0;
    int Max = 0;
    int Posicao = 0;
    std::string Texto;  // legenda da etapa, em Windows-1252
    // Etapa da geração, de 1 a TotalEtapas (0: fora de uma geração), e o seu nome (UTF-8).
    int Etapa = 0;
    int TotalEtapas = 0;
    std::string NomeEtapa;
    std::function<void(const TProgresso&)> OnProgresso;

    void DefinirCallback(std::function<void(const TProgresso&)> callback) { OnProgresso = std::move(callback); }
    void SetTexto(std::string texto) {
        Texto = std::move(texto);
        Notificar();
    }
    void Incrementar(int n = 1) {
        Posicao += n;
        Notificar();
    }
    // Protocolo das etapas longas: limites 0..total, posição 0 e a legenda.
    void IniciarEtapa(std::string texto, int total) {
        Min = 0;
        Max = total;
        Posicao = 0;
        SetTexto(std::move(texto));
    }
    // Começa a etapa 'etapa' de 'total' da geração (antes da legenda do seu primeiro passo).
    void IniciarEtapaGeracao(int etapa, int total, std::string nome) {
        Etapa = etapa;
        TotalEtapas = total;
        NomeEtapa = std::move(nome);
        Min = Max = Posicao = 0;
        Notificar();
    }

    // Pede que a geração pare na próxima notificação (vale de outra linha de execução e de um
    // tratador de sinal). A geração seguinte começa sem o pedido.
    void Interromper() { interromper_.store(true, std::memory_order_relaxed); }
    bool InterrupcaoPedida() const { return interromper_.load(std::memory_order_relaxed); }
    void LimparInterrupcao() { interromper_.store(false, std::memory_order_relaxed); }
    // Lança GeracaoInterrompida quando a interrupção foi pedida.
    void ConferirInterrupcao() const {
        if (InterrupcaoPedida()) throw GeracaoInterrompida();
    }

private:
    // Antes e depois da tela: o botão Cancelar é atendido dentro da notificação.
    void Notificar() {
        ConferirInterrupcao();
        if (OnProgresso) OnProgresso(*this);
        ConferirInterrupcao();
    }
    std::atomic<bool> interromper_{false};
};

}  // namespace core
