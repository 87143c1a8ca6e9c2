// A cópia local de onde o arquivo sai: a ordem final é a dos números de ordem, qualquer que seja a
// ordem de chegada das linhas.
#include "core/CopiaLinhas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BancoTeste.h"

namespace {

// Copies each string_view handed to the callback into an owned std::string before the callback
// returns. The vector therefore holds the lines in the exact order Percorrer delivers them,
// without depending on how long the viewed bytes stay valid.
std::vector<std::string> Linhas(core::CopiaLinhas& c) {
    std::vector<std::string> r;
    c.Percorrer([&](std::string_view l) { r.emplace_back(l); });
    return r;
}

// Each case feeds lines in arrival order and expects them back sorted by order number. In the
// first case a C170 arrives first, yet 100'015'001 and 100'015'002 come out before 310'000'001. In
// the second, 300'000'003 arrives first and still leaves after 1 and 2.
TEST(CopiaLinhasTest, EntregaEmOrdemDeNumeroDentroEEntreFaixas) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, std::string>> chegada;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"faixas gravadas alternadas saem uma depois da outra",
         {{310'000'001, "|C170|1|"}, {100'015'001, "|0150|A|"}, {310'000'002, "|C170|2|"}, {100'015'002, "|0150|B|"}},
         {"|0150|A|", "|0150|B|", "|C170|1|", "|C170|2|"}},
        {"linha fora de ordem numa faixa é ordenada",
         {{300'000'003, "|C100|3|"}, {300'000'001, "|C100|1|"}, {300'000'002, "|C100|2|"}},
         {"|C100|1|", "|C100|2|", "|C100|3|"}},
        {"linha vazia e linha longa passam intactas",
         {{1, ""}, {2, std::string(70'000, 'x')}},
         {"", std::string(70'000, 'x')}},
        {"nenhuma linha", {}, {}},
    };
    // A new CopiaLinhas per case, so no case sees lines left by the previous one.
    for (const Caso& c : casos) {
        core::CopiaLinhas copia;
        for (const auto& [ordem, linha] : c.chegada) copia.Acrescentar(ordem, linha);
        EXPECT_EQ(Linhas(copia), c.esperado) << c.nome;
    }
}

// The old line has order 5, below the new 7. If Limpar kept it, it would come out first, so a
// single remaining line proves it was dropped.
TEST(CopiaLinhasTest, LimparEsqueceAGeracaoAnterior) {
    core::CopiaLinhas copia;
    copia.Acrescentar(5, "|9999|antiga|");
    copia.Limpar();
    copia.Acrescentar(7, "|0000|nova|");
    EXPECT_EQ(Linhas(copia), std::vector<std::string>{"|0000|nova|"});
}

// TMPDIR trocado enquanto o objeto vive.
class TmpdirTrocado {
public:
    // Remembers the current TMPDIR before overwriting it, so the destructor can put it back. An
    // unset variable is remembered as nullopt and is unset again on exit.
    explicit TmpdirTrocado(const std::string& pasta) {
        if (const char* v = std::getenv("TMPDIR")) anterior_ = v;
        setenv("TMPDIR", pasta.c_str(), 1);
    }
    ~TmpdirTrocado() {
        if (anterior_)
            setenv("TMPDIR", anterior_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> anterior_;
};

// Quantos arquivos abertos por este processo estão em 'pasta' (os temporários já não têm nome).
int AbertosNaPasta(const std::filesystem::path& pasta) {
    // Walks /proc/self/fd, which is Linux-specific, and counts descriptors whose link target
    // starts with pasta/efd-linhas-. Descriptors whose link cannot be read are skipped through the
    // error_code instead of throwing.
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::filesystem::path alvo = std::filesystem::read_symlink(e.path(), ec);
        if (!ec && alvo.string().starts_with((pasta / "efd-linhas-").string())) ++n;
    }
    return n;
}

// Orders 1 and 300'000'001 must give two open descriptors in the TMPDIR folder while the folder
// lists no entries. When TMPDIR names a folder that does not exist, the first Acrescentar must
// throw runtime_error whose text contains that path.
TEST(CopiaLinhasTest, TemporariosNaPastaDeTmpdir) {
    teste::PastaTemporaria pasta;
    {
        TmpdirTrocado tmpdir(pasta.caminho().string());
        core::CopiaLinhas copia;
        copia.Acrescentar(1, "|0000|");
        copia.Acrescentar(300'000'001, "|C100|");
        EXPECT_EQ(AbertosNaPasta(pasta.caminho()), 2) << "uma faixa, um temporário, na pasta de TMPDIR";
        EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho())) << "sem nome: somem com o processo";
        EXPECT_EQ(Linhas(copia), (std::vector<std::string>{"|0000|", "|C100|"}));
    }
    // Uma pasta que não existe: a mensagem diz qual é.
    const std::string inexistente = (pasta.caminho() / "nao_existe").string();
    TmpdirTrocado tmpdir(inexistente);
    core::CopiaLinhas copia;
    try {
        copia.Acrescentar(1, "|0000|");
        FAIL() << "gravou fora de TMPDIR";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(inexistente), std::string::npos) << e.what();
    }
}

}  // namespace
