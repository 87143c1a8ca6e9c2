/*
 * Provides test support: a unique temporary folder that is removed with everything in it on
 * destruction, and ERP databases made fresh for each test. A model database is built once per
 * process, under std::call_once, inside a function-static PastaTemporaria. Each BancoErpTeste
 * copies that model file into its own folder and connects to the copy.
 */
#include "tests/support/BancoTeste.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "erp/Esquema.h"

namespace fs = std::filesystem;

namespace teste {

std::string LerConteudo(const std::filesystem::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

PastaTemporaria::PastaTemporaria() {
    static std::atomic<int> contador{0};
    std::random_device rd;
    caminho_ = fs::temp_directory_path() /
               ("efd-teste-" + std::to_string(getpid()) + "-" + std::to_string(contador++) + "-" +
                std::to_string(rd() % 100000));
    fs::create_directories(caminho_);
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if the removal fails.
    fs::remove_all(caminho_, ec);
}

static const fs::path& ModeloErp() {
    // Because it is static, the model folder lives until the process exits, and every later test
    // copies from it.
    static PastaTemporaria pasta;
    static fs::path arquivo;
    static std::once_flag feito;
    std::call_once(feito, [] {
        arquivo = pasta.caminho() / "MODELO_ERP.FDB";
        db::ParametrosConexao p;
        p.banco = arquivo.string();
        // The connection is closed right after creation, so only the file remains to be copied.
        erp::CriarBancoErp(p, false).Desconectar();
    });
    return arquivo;
}

static db::Banco CopiarEConectar(const fs::path& modelo, const fs::path& destino) {
    // With default options copy_file throws if the destination already exists. The per-instance
    // folder is new, so the first copy finds it empty.
    fs::copy_file(modelo, destino);
    db::ParametrosConexao p;
    p.banco = destino.string();
    return db::Banco::Conectar(p);
}

// The header declares pasta_, then arquivo_, then banco_, and members initialize in that order.
// The folder therefore exists before the path is built and the model is copied into it.
BancoErpTeste::BancoErpTeste()
    : arquivo_(pasta_.caminho() / "ERP.FDB"), banco_(CopiarEConectar(ModeloErp(), arquivo_)) {}

void BancoErpTeste::FalharEmSpedEfd(const std::string& momento, const std::string& condicao,
                                    const std::string& mensagem) {
    // SET TERM switches the statement terminator to ^ so the semicolons inside the trigger body do
    // not end the CREATE TRIGGER. The terminator is then set back to ;. The exception and trigger
    // names are fixed, so each database holds one such trigger.
    Executar("CREATE EXCEPTION E_TESTE '" + mensagem + "';\nSET TERM ^ ;\nCREATE TRIGGER T_FALHA FOR SPED_EFD " +
             momento + " AS\nBEGIN\n  IF (" + condicao + ") THEN EXCEPTION E_TESTE;\nEND^\nSET TERM ; ^\n");
}

db::ParametrosConexao BancoErpTeste::parametros() const {
    db::ParametrosConexao p;
    p.banco = arquivo_.string();
    return p;
}

}  // namespace teste
