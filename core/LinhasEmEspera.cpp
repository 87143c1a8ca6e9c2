#include "core/LinhasEmEspera.h"

#include "core/Temporario.h"

namespace core {

namespace {
constexpr size_t kBuffer = 256 * 1024;
}

LinhasEmEspera::~LinhasEmEspera() { Limpar(); }

void LinhasEmEspera::Limpar() {
    if (arquivo_) std::fclose(arquivo_);
    arquivo_ = nullptr;
    quantas_ = 0;
}

void LinhasEmEspera::Acrescentar(const LinhaSped& linha) {
    if (!arquivo_) arquivo_ = CriarTemporario(kBuffer);
    GravarTemporario(arquivo_, &linha.ordem, sizeof linha.ordem);
    GravarTexto(arquivo_, linha.codigo);
    GravarTexto(arquivo_, linha.conteudo);
    GravarTexto(arquivo_, linha.chave);
    ++quantas_;
}

void LinhasEmEspera::Esvaziar(const std::function<void(const LinhaSped&)>& aCada) {
    if (!arquivo_) return;
    struct AoSair {
        LinhasEmEspera& espera;
        ~AoSair() { espera.Limpar(); }
    } aoSair{*this};
    if (std::fflush(arquivo_) != 0) FalhaTemporario("gravar");
    std::rewind(arquivo_);
    LinhaSped linha;
    while (LerTemporario(arquivo_, &linha.ordem, sizeof linha.ordem)) {
        LerTexto(arquivo_, linha.codigo);
        LerTexto(arquivo_, linha.conteudo);
        LerTexto(arquivo_, linha.chave);
        aCada(linha);
    }
}

}  // namespace core
