#pragma once
// Ctrl-C (SIGINT) e SIGTERM durante a geração pedem a interrupção pelo progresso, em vez de matar o
// processo no meio: a geração para no próximo passo, sem arquivo pela metade, e o efd sai com 130.
#include <csignal>

#include "core/Progresso.h"

namespace cli {

// Enquanto existir, os dois sinais pedem a interrupção de 'progresso'. Criado depois da conexão
// ao banco: o tratador do motor do Firebird, instalado ao conectar, fica de lado até o fim.
class InterrupcaoPorSinal {
public:
    explicit InterrupcaoPorSinal(core::TProgresso& progresso);
    ~InterrupcaoPorSinal();
    InterrupcaoPorSinal(const InterrupcaoPorSinal&) = delete;
    InterrupcaoPorSinal& operator=(const InterrupcaoPorSinal&) = delete;

private:
    struct sigaction anteriorInt_ {};
    struct sigaction anteriorTerm_ {};
};

}  // namespace cli
