/*
 * Collects the lines of an EFD generation. Each record or ready line gets a place number from
 * OrdemRegistros and goes to a GravadorSped on its own connection, while a read-only transaction
 * on the main connection stays open for the whole generation. IniciarGeracao opens both and resets
 * the per-generation state; every write throws outside a generation; EncerrarGeracao ends the
 * writer and then commits the read transaction. Master registers are written once per code and
 * key, and every written or reserved line is counted per code.
 */
#include "core/ArmazemSped.h"

#include <fmt/format.h>


#include "util/DataHora.h"
#include "util/Texto1252.h"

namespace core {

ArmazemSped::ArmazemSped(db::Banco& banco, util::CaixaMensagem& mensagens) : banco_(banco), mensagens_(mensagens) {}

// Ends a generation left open; a destructor must not let an exception out, so any failure here is
// dropped.
ArmazemSped::~ArmazemSped() {
    try {
        EncerrarGeracao();
    } catch (...) {
    }
}

db::Transacao& ArmazemSped::Transacao() {
    if (!tr_) throw std::logic_error("nenhuma geração em andamento");
    return *tr_;
}

void ArmazemSped::IniciarGeracao() {
    if (tr_) EncerrarGeracao();
    // The writer and its second connection are created once and reused by later generations.
    if (!gravador_) gravador_ = std::make_unique<GravadorSped>(banco_.OutraConexao());
    try {
        chave_ = gravador_->Iniciar(tamanhoLote_);
    } catch (const db::ErroBanco& e) {
        // A lock conflict means another generation holds SPED_EFD; other database errors pass
        // through unchanged.
        if (e.ConflitoDeBloqueio()) throw GeracaoEmAndamento();
        throw;
    }
    db::Transacao::Opcoes leitura;
    leitura.somenteLeitura = true;
    try {
        tr_ = std::make_unique<db::Transacao>(banco_, leitura);
    } catch (...) {
        // Without the read transaction the generation can't run, so the reservation taken by
        // Iniciar is released before rethrowing; tr_ stays null.
        gravador_->Encerrar();
        throw;
    }
    chavesGravadas_.clear();
    linhasPorCodigo_.clear();
    ordem_.Zerar();
    linhas_ = 0;
    falhaMostrada_ = false;
}

void ArmazemSped::EncerrarGeracao() {
    if (!tr_) return;
    // tr_ is cleared first, so EmGeracao turns false and a second call, such as the one from the
    // destructor, returns early even if the writer throws. In that case the read transaction is
    // destroyed without Commit.
    std::unique_ptr<db::Transacao> leitura = std::move(tr_);  // só leitura: desfeita se o gravador falhar
    MostrarFalha([&] { gravador_->Encerrar(); });
    leitura->Commit();
}

void ArmazemSped::ConfirmarGravacao() {
    if (tr_) MostrarFalha([&] { gravador_->Confirmar(); });
}

void ArmazemSped::PercorrerLinhas(const std::function<void(std::string_view)>& aCadaLinha) {
    if (!gravador_) return;
    // During a generation, the writer's copy is completed first; without a generation, the local
    // copy is read as it is.
    if (tr_) MostrarFalha([&] { gravador_->ConcluirCopia(); });
    gravador_->PercorrerLinhas(aCadaLinha);
}

template <typename F>
void ArmazemSped::MostrarFalha(F&& gravar) {
    try {
        gravar();
    } catch (const db::ErroBanco&) {
        const std::optional<LinhaSped>& l = gravador_->LinhaComFalha();
        // Only the first failure of a generation opens the dialog, since falhaMostrada_ is reset
        // in IniciarGeracao. The error is rethrown every time, and without a failed line no dialog
        // is shown.
        if (l && !falhaMostrada_) {
            falhaMostrada_ = true;
            mensagens_.Erro(fmt::format("{}\rChave: {}\rChave Agrup: {}\rOrdem: {}\r{}{}\r{}{}",
                                        "Erro ao gravar o Registro:", chave_, l->chave, l->ordem,
                                        util::W("Cód. Reg: "), l->codigo, util::W("Conteúdo: "), l->conteudo));
        }
        throw;
    }
}

std::string ArmazemSped::ChaveAgrupamento(const TRegistroEFD& r) {
    const std::string& codigo = r.GetCampo("REG");
    if (codigo == "0150") return r.GetCampo("COD_PART");
    if (codigo == "0190") return r.GetCampo("UNID");
    if (codigo == "0200") return r.GetCampo("COD_ITEM");
    if (codigo == "0400") return r.GetCampo("COD_NAT");
    if (codigo == "0450") return r.GetCampo("COD_INF");
    if (codigo == "0460") return r.GetCampo("COD_OBS");
    if (codigo == "0500") return r.GetCampo("COD_CTA");
    // Other codes have no key, so they are never checked for duplicates.
    return {};
}

std::string ArmazemSped::ChaveAgrupamento(std::string_view codigo, std::string_view linha) {
    // O código do cadastro é o campo 2 (o REG é o 1), fora o do 0500, que é o COD_CTA (campo 6).
    static constexpr std::pair<std::string_view, size_t> kComChave[] = {
        {"0150", 2}, {"0190", 2}, {"0200", 2}, {"0400", 2}, {"0450", 2}, {"0460", 2}, {"0500", 6}};
    for (const auto& [c, campo] : kComChave)
        if (codigo == c) {
            const std::vector<std::string> campos = DividirLinha(linha);
            // Fields count from 1, with REG as field 1: "|0150|P1|…" splits to {"0150","P1",…},
            // and field 2 gives "P1". A line with too few fields gives an empty key.
            return campos.size() >= campo ? campos[campo - 1] : std::string();
        }
    return {};
}

static std::string ChaveDoConjunto(std::string_view codigo, std::string_view chave) {
    std::string k(codigo);
    k += '|';
    k += chave;
    return k;
}

bool ArmazemSped::RegistroExiste(std::string_view codigo, std::string_view chave) const {
    return chavesGravadas_.count(ChaveDoConjunto(codigo, chave)) > 0;
}

int64_t ArmazemSped::LinhasComPrefixo(std::string_view prefixo) const {
    int64_t total = 0;
    // Codes sharing a prefix are adjacent in the sorted map, and std::less<> lets lower_bound take
    // the string_view. "C1" sums C100, C170 and so on, and "" sums all.
    for (auto it = linhasPorCodigo_.lower_bound(prefixo); it != linhasPorCodigo_.end() && it->first.starts_with(prefixo);
         ++it)
        total += it->second;
    return total;
}

void ArmazemSped::GravarRegistro(const TRegistroEFD& registro) {
    const std::string& codigo = registro.GetCampo("REG");
    if (codigo.empty()) return;
    const std::string chave = ChaveAgrupamento(registro);
    // A repeated master register is dropped before cleaning, so it takes no order number and
    // reports no long code a second time.
    if (!chave.empty() && RegistroExiste(codigo, chave)) return;
    longos_.clear();
    std::string linha = limpeza_.Linha(registro, longos_);
    if (erros_)
        for (const LimpezaCampos::CodigoLongo& l : longos_)
            erros_->AdicionarErro(codigo, fmt::format(fmt::runtime(util::W("{} \"{}\" tem {} caracteres e o campo aceita {}. O código "
                                                                      "não foi cortado (quebraria as referências): "
                                                                      "encurte-o no cadastro do ERP.")),
                                                   l.campo, l.valor, l.valor.size(), l.tamanho));
    Inserir(codigo, std::move(linha), chave, OrdemRegistro(codigo));
}

void ArmazemSped::GravarLinha(std::string_view codigo, std::string_view linha, std::string_view codigoOrdem) {
    if (codigo.empty()) return;
    const std::string chave = ChaveAgrupamento(codigo, linha);
    if (!chave.empty() && RegistroExiste(codigo, chave)) return;
    Inserir(codigo, std::string(linha), chave, OrdemRegistro(codigoOrdem.empty() ? codigo : codigoOrdem));
}

int ArmazemSped::ReservarLinha(std::string_view codigo, std::string_view codigoOrdem) {
    if (!tr_) throw std::logic_error("gravação fora de uma geração");
    const int ordem = OrdemRegistro(codigoOrdem.empty() ? codigo : codigoOrdem);
    // The line is counted and its order number taken now, but nothing is written and no key is
    // recorded; GravarLinhaReservada must later write it with this number.
    Contar(codigo);
    return ordem;
}

void ArmazemSped::GravarLinhaReservada(std::string_view codigo, std::string linha, int ordem) {
    if (!tr_) throw std::logic_error("gravação fora de uma geração");
    MostrarFalha([&] { gravador_->Gravar({ordem, std::string(codigo), std::move(linha), {}}); });
}

void ArmazemSped::Inserir(std::string_view codigo, std::string linha, const std::string& chave, int ordem) {
    if (!tr_) throw std::logic_error("gravação fora de uma geração");
    MostrarFalha([&] { gravador_->Gravar({ordem, std::string(codigo), std::move(linha), chave}); });
    // The key and the count are recorded only after Gravar returns; a failed write propagates and
    // leaves both unchanged.
    if (!chave.empty()) chavesGravadas_.insert(ChaveDoConjunto(codigo, chave));
    Contar(codigo);
}

void ArmazemSped::Contar(std::string_view codigo) {
    // Counts are keyed by at most the first 10 characters of the code.
    const std::string_view codigoGravado = codigo.substr(0, 10);
    auto contagem = linhasPorCodigo_.find(codigoGravado);
    // The transparent find avoids building a std::string on each hit; a new code is inserted with
    // 0 and then raised to 1.
    if (contagem == linhasPorCodigo_.end()) contagem = linhasPorCodigo_.emplace(codigoGravado, 0).first;
    ++contagem->second;
    ++linhas_;
}

std::vector<std::string> DividirLinha(std::string_view original) {
    // Os brancos viram "$$" antes da divisão e voltam depois: só "|" e controles separam campos.
    std::string texto;
    // The scanner below stops a field at any byte up to ' ', so spaces are hidden as "$$" to keep
    // them inside fields and are restored at the end.
    texto.reserve(original.size() + 16);
    for (const char c : original) {
        if (c == ' ')
            texto += "$$";
        else
            texto += c;
    }
    // Bytes 1 to 32 are skipped around fields; NUL is not.
    auto controle = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    std::vector<std::string> pedacos;
    size_t p = 0;
    const size_t n = texto.size();
    while (p < n && controle(texto[p])) ++p;
    while (p < n) {
        std::string s;
        // Quoted field: a doubled quote gives one quote, and a single quote closes the field.
        if (texto[p] == '"') {
            ++p;
            while (p < n) {
                if (texto[p] == '"') {
                    if (p + 1 < n && texto[p + 1] == '"') {
                        s += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += texto[p++];
            }
        } else {
            const size_t inicio = p;
            while (p < n && static_cast<unsigned char>(texto[p]) > ' ' && texto[p] != '|') ++p;
            s.assign(texto, inicio, p - inicio);
        }
        pedacos.push_back(std::move(s));
        while (p < n && controle(texto[p])) ++p;
        if (p < n && texto[p] == '|') {
            // A '|' that ends the text adds an empty last field, so "|A|B|" yields {"", "A", "B",
            // ""} before the first piece is dropped.
            if (p + 1 == n) pedacos.emplace_back();
            do ++p;
            while (p < n && controle(texto[p]));
        }
    }
    for (std::string& pedaco : pedacos) {
        size_t pos = 0;
        while ((pos = pedaco.find("$$", pos)) != std::string::npos) pedaco.replace(pos, 2, " "), ++pos;
    }
    // The first piece is the text before the opening '|'; removing it leaves REG as element 0.
    if (!pedacos.empty()) pedacos.erase(pedacos.begin());
    return pedacos;
}

}  // namespace core
