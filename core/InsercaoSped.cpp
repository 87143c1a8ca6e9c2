#include "core/InsercaoSped.h"

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "util/DataHora.h"

namespace core {

namespace {

constexpr int kLinhasPorGrupo = 10;
// Tamanho do parâmetro de conteúdo no grupo; as linhas do EFD ficam bem abaixo disso.
constexpr size_t kConteudoNoGrupo = 1000;
constexpr size_t kCodigo = 10, kChave = 255;

constexpr std::string_view kColunas =
    "insert into SPED_EFD (CHAVE_SE, ORDEM_SE, COD_REG_SE, CONTEUDO_SE, CHAVE_AGRUP_SE, DATA_GERACAO_SE) ";

struct NomesDaLinha {
    std::string ordem, codigo, conteudo, chave;
};

const std::array<NomesDaLinha, kLinhasPorGrupo>& Nomes() {
    static const auto nomes = [] {
        std::array<NomesDaLinha, kLinhasPorGrupo> n;
        for (int k = 0; k < kLinhasPorGrupo; ++k)
            n[k] = {fmt::format("ORDEM{}", k), fmt::format("COD{}", k), fmt::format("CONTEUDO{}", k),
                    fmt::format("CHAVE{}", k)};
        return n;
    }();
    return nomes;
}

// Os parâmetros do bloco são lidos no corpo com o nome entre aspas (:"ORDEM0"): sem aspas, o
// corpo seria lido como parâmetros do comando.
std::string SqlDoGrupo() {
    std::string sql = "execute block (CHAVE integer = :CHAVE, DATA timestamp = :DATA";
    for (const NomesDaLinha& n : Nomes())
        sql += fmt::format(", {0} integer = :{0}, {1} varchar({4}) = :{1}, {2} varchar({5}) = :{2}, "
                           "{3} varchar({6}) = :{3}",
                           n.ordem, n.codigo, n.conteudo, n.chave, kCodigo, kConteudoNoGrupo, kChave);
    sql += ") as begin ";
    for (const NomesDaLinha& n : Nomes())
        sql += fmt::format("{}values (:\"CHAVE\", :\"{}\", :\"{}\", :\"{}\", :\"{}\", :\"DATA\"); ", kColunas, n.ordem,
                           n.codigo, n.conteudo, n.chave);
    return sql + "end";
}

std::string_view Codigo(const LinhaSped& l) { return std::string_view(l.codigo).substr(0, kCodigo); }
std::string_view Chave(const LinhaSped& l) { return std::string_view(l.chave).substr(0, kChave); }

}  // namespace

InsercaoSped::InsercaoSped(db::Transacao& tr, int chave)
    : umaLinha_(tr, std::string(kColunas) + "values (:CHAVE, :ORDEM, :COD, :CONTEUDO, :CHAVE_AGRUP, :DATA)"),
      grupo_(tr, SqlDoGrupo()) {
    umaLinha_.Param("CHAVE", chave);
    grupo_.Param("CHAVE", chave);
    guardadas_.reserve(kLinhasPorGrupo);
}

void InsercaoSped::TrocarTransacao(db::Transacao& tr) {
    umaLinha_.TrocarTransacao(tr);
    grupo_.TrocarTransacao(tr);
}

void InsercaoSped::Inserir(const LinhaSped& linha) {
    if (linha.conteudo.size() > kConteudoNoGrupo) {
        Descarregar();  // as linhas que chegaram antes dela vão antes
        InserirUma(linha);
        return;
    }
    guardadas_.push_back(linha);
    if (guardadas_.size() == kLinhasPorGrupo) InserirGrupo();
}

void InsercaoSped::Descarregar() {
    std::vector<LinhaSped> linhas;
    linhas.swap(guardadas_);
    for (const LinhaSped& l : linhas) InserirUma(l);
    linhas.clear();
    guardadas_.swap(linhas);  // guarda a reserva de memória
}

// Um grupo recusado não deixa nenhuma linha no banco (o comando é atômico): as linhas dele vão de
// novo uma a uma, e a que falhar é a que o diálogo de erro mostra.
void InsercaoSped::InserirGrupo() {
    const auto& nomes = Nomes();
    grupo_.Param("DATA", util::DataHora::Agora());
    for (size_t k = 0; k < guardadas_.size(); ++k)
        grupo_.Param(nomes[k].ordem, guardadas_[k].ordem)
            .Param(nomes[k].codigo, Codigo(guardadas_[k]))
            .Param(nomes[k].conteudo, guardadas_[k].conteudo)
            .Param(nomes[k].chave, Chave(guardadas_[k]));
    try {
        grupo_.Executar();
    } catch (const db::ErroBanco&) {
        Descarregar();
        return;
    }
    guardadas_.clear();
}

void InsercaoSped::InserirUma(const LinhaSped& linha) {
    try {
        umaLinha_.Param("ORDEM", linha.ordem)
            .Param("COD", Codigo(linha))
            .Param("CONTEUDO", linha.conteudo)
            .Param("CHAVE_AGRUP", Chave(linha))
            .Param("DATA", util::DataHora::Agora());
        umaLinha_.Executar();
    } catch (...) {
        linhaComFalha_ = linha;
        throw;
    }
}

}  // namespace core
