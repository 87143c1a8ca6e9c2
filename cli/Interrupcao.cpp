/*
 * Routes SIGINT and SIGTERM to Interromper on the registered progress through an atomic pointer
 * the handler can read. The destructor restores the previous handlers first and only then clears
 * the pointer, so the handler never sees a stale object.
 */
#include "cli/Interrupcao.h"

#include <atomic>

namespace cli {

namespace {

std::atomic<core::TProgresso*> progressoInterrompivel{nullptr};

void PedirInterrupcao(int) {
    if (core::TProgresso* p = progressoInterrompivel.load()) p->Interromper();
}

}  // namespace

InterrupcaoPorSinal::InterrupcaoPorSinal(core::TProgresso& progresso) {
    progressoInterrompivel.store(&progresso);
    struct sigaction acao {};
    acao.sa_handler = PedirInterrupcao;
    sigemptyset(&acao.sa_mask);
    // Sem SA_RESTART: uma pergunta esperando resposta no terminal volta na hora.
    acao.sa_flags = 0;
    sigaction(SIGINT, &acao, &anteriorInt_);
    sigaction(SIGTERM, &acao, &anteriorTerm_);
}

InterrupcaoPorSinal::~InterrupcaoPorSinal() {
    sigaction(SIGINT, &anteriorInt_, nullptr);
    sigaction(SIGTERM, &anteriorTerm_, nullptr);
    progressoInterrompivel.store(nullptr);
}

}  // namespace cli
