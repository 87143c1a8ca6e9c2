#include "core/LinhasEmEspera.h"

#include <unistd.h>

#include <cstdint>

#include "core/Temporario.h"

namespace core {

namespace {
constexpr size_t kBuffer = 256 * 1024;

// A ordem e os três textos, cada um com o seu tamanho.
uint64_t BytesNoTemporario(const LinhaSped& l) {
    return sizeof l.ordem + 3 * sizeof(uint32_t) + l.codigo.size() + l.conteudo.size() + l.chave.size();
}
}  // namespace

LinhasEmEspera::~LinhasEmEspera() { Limpar(); }

void LinhasEmEspera::Limpar() {
    if (escrita_) std::fclose(escrita_);
    if (leitura_) std::fclose(leitura_);
    escrita_ = leitura_ = nullptr;
    acrescentadas_ = retiradas_ = 0;
    gravados_ = lidos_ = descarregados_ = 0;
}

void LinhasEmEspera::Acrescentar(const LinhaSped& linha) {
    if (!escrita_) {
        const TemporarioFila fila = CriarTemporarioFila(kBuffer);
        escrita_ = fila.escrita;
        leitura_ = fila.leitura;
    }
    GravarTemporario(escrita_, &linha.ordem, sizeof linha.ordem);
    GravarTexto(escrita_, linha.codigo);
    GravarTexto(escrita_, linha.conteudo);
    GravarTexto(escrita_, linha.chave);
    ++acrescentadas_;
    gravados_ += BytesNoTemporario(linha);
}

bool LinhasEmEspera::Retirar(LinhaSped& linha) {
    if (Vazia()) return false;
    if (lidos_ == descarregados_) {
        // As linhas seguintes ainda estão (ao menos em parte) no buffer da gravação.
        if (std::fflush(escrita_) != 0) FalhaTemporario("gravar");
        descarregados_ = gravados_;
        std::clearerr(leitura_);
    }
    if (!LerTemporario(leitura_, &linha.ordem, sizeof linha.ordem)) FalhaTemporario("ler");
    LerTexto(leitura_, linha.codigo);
    LerTexto(leitura_, linha.conteudo);
    LerTexto(leitura_, linha.chave);
    lidos_ += BytesNoTemporario(linha);
    if (++retiradas_ == acrescentadas_) Recomecar();
    return true;
}

// Fila vazia: o temporário volta ao tamanho zero e as duas posições ao começo.
void LinhasEmEspera::Recomecar() {
    if (std::fflush(escrita_) != 0 || ftruncate(fileno(escrita_), 0) != 0) FalhaTemporario("gravar");
    std::rewind(escrita_);
    std::rewind(leitura_);
    acrescentadas_ = retiradas_ = 0;
    gravados_ = lidos_ = descarregados_ = 0;
}

}  // namespace core
