/*
 * Checks the file's lines against the official layout on a second thread while the generation
 * writes them. Linha gathers whole lines into a LF-separated batch; a batch of 1 MiB or more goes
 * through Enviar into a queue of at most four, which makes the writer wait while the queue is
 * full. Conferir takes the batches in order and passes each line to the Verificador. Concluir
 * sends the last batch, waits for the thread, rethrows any failure it stored, then turns the
 * problems into entries of the error list. Both sides share mutex_ and mudou_.
 */
#include "core/ConferenciaArquivo.h"

#include <fmt/format.h>

#include <cctype>
#include <utility>
#include <vector>

#include "core/leiaute/Verificador.h"

namespace core {

namespace {

// A single line can push a batch past this size, and the reserve below leaves 4096 bytes of room
// for that.
constexpr size_t kTamanhoLote = 1 << 20;  // bytes de linhas por lote
constexpr size_t kLotesNaFila = 4;        // a memória não cresce com o arquivo

}  // namespace

ConferenciaArquivo::ConferenciaArquivo(std::filesystem::path arquivo)
    : arquivo_(std::move(arquivo)),
      verificador_(std::make_unique<leiaute::Verificador>(leiaute::Leiaute::Oficial(), kMaxProblemasArquivo)) {
    // Started in the body, after every member is built, so the thread never sees a half-built
    // object.
    conferente_ = std::thread([this] { Conferir(); });
}

ConferenciaArquivo::~ConferenciaArquivo() {
    // Concluir has already joined the thread, so there is nothing left to stop.
    if (!conferente_.joinable()) return;
    {
        std::lock_guard trava(mutex_);
        fim_ = true;
        // Emptying the queue together with fim_ makes the thread return without checking the
        // batches still waiting.
        fila_.clear();
    }
    mudou_.notify_all();
    conferente_.join();
}

void ConferenciaArquivo::Linha(std::string_view linha) {
    lote_.append(linha);
    lote_.push_back('\n');
    if (lote_.size() >= kTamanhoLote) Enviar();
}

void ConferenciaArquivo::Enviar() {
    std::unique_lock trava(mutex_);
    // While four batches are waiting, the writer blocks here until the thread takes one.
    mudou_.wait(trava, [this] { return fila_.size() < kLotesNaFila; });
    fila_.push_back(std::move(lote_));
    // A moved-from string has no guaranteed contents, so it is replaced before the reserve.
    lote_ = std::string();
    lote_.reserve(kTamanhoLote + 4096);
    mudou_.notify_all();
}

void ConferenciaArquivo::Conferir() {
    try {
        for (;;) {
            std::string lote;
            {
                std::unique_lock trava(mutex_);
                mudou_.wait(trava, [this] { return fim_ || !fila_.empty(); });
                // Returns only when the queue is empty, so batches queued before Concluir set fim_
                // are still checked.
                if (fila_.empty()) return;
                lote = std::move(fila_.front());
                fila_.pop_front();
            }
            // Wakes a writer that is waiting for room in the queue.
            mudou_.notify_all();
            // Separadas no LF como na leitura do arquivo: uma linha do banco com LF dentro conta
            // como duas, igual ao que o validador verá.
            std::string_view dados(lote);
            // Every line in a batch ends with LF, so the last line is checked and no line is split
            // across two batches.
            for (size_t inicio = 0, fim; (fim = dados.find('\n', inicio)) != std::string_view::npos; inicio = fim + 1)
                verificador_->Linha(dados.substr(inicio, fim - inicio));
        }
    } catch (...) {
        std::lock_guard trava(mutex_);
        // Kept for Concluir to rethrow. Emptying the queue frees room for a writer that is
        // waiting.
        falha_ = std::current_exception();
        fila_.clear();
        fim_ = true;
        mudou_.notify_all();
    }
}

size_t ConferenciaArquivo::Concluir(ListaErros& erros) {
    if (!lote_.empty()) Enviar();
    {
        std::lock_guard trava(mutex_);
        fim_ = true;
    }
    mudou_.notify_all();
    conferente_.join();
    // The join comes first, so falha_ can be read without the lock.
    if (falha_) std::rethrow_exception(falha_);

    // Só os primeiros vão à lista (o verificador guarda só eles); dos outros, a quantidade por regra.
    std::vector<leiaute::Problema> problemas = verificador_->Concluir();
    const auto total = static_cast<size_t>(verificador_->TotalProblemas());
    // Problems beyond those listed are reported only as a count for each rule.
    for (leiaute::Verificador::ContagemRegra& c : verificador_->NaoListados(problemas)) {
        core::TErro regra{.REG = std::move(c.registro), .MENS = {}, .regra = std::move(c.regra)};
        regra.advertencia = c.gravidade == leiaute::Gravidade::Advertencia;
        erros.AdicionarProblemasNaoListados(std::move(regra), static_cast<size_t>(c.quantidade));
    }
    for (leiaute::Problema& p : problemas) {
        core::TErro problema;
        problema.REG = std::move(p.registro);
        p.registro.clear();  // o código já vai em REG
        problema.MENS = leiaute::Descrever(p);
        problema.MENS[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problema.MENS[0])));
        problema.regra = std::move(p.regra);
        problema.advertencia = p.gravidade == leiaute::Gravidade::Advertencia;
        // Example: no document but p.linha 57 gives "linha 57"; p.linha 0 gives an empty text.
        problema.documento = !p.documento.empty() ? std::move(p.documento)
                             : p.linha           ? fmt::format("linha {}", p.linha)
                                                 : std::string();
        erros.AdicionarProblemaArquivo(std::move(problema));
    }
    // This is the total found, which can be more than the entries added to the list.
    return total;
}

}  // namespace core
