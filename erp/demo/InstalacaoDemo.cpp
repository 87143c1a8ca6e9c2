/*
 * Creates a demonstration installation in a folder. It checks the scale, refuses or clears
 * existing files, and builds the ERP database from the base script and the demo modules in a fixed
 * order. It then writes the access database, Parametros.Ini and the secrets file. Any failure
 * after the files are cleared removes all four files and rethrows the error.
 */
#include "erp/demo/InstalacaoDemo.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "app/Cifra.h"
#include "app/Segredos.h"
#include "erp/Esquema.h"
#include "erp/demo/EstoqueDemo.h"
#include "erp/demo/EntradasDemo.h"
#include "erp/demo/ConversoesHistoricoDemo.h"
#include "erp/demo/InformacoesDemo.h"
#include "erp/demo/MovimentosEstoqueDemo.h"
#include "erp/demo/NotasSaidaDemo.h"
#include "erp/demo/ProducaoDemo.h"
#include "erp/demo/ReferenciasDemo.h"
#include "erp/demo/UnificacaoDemo.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

extern const char* const kDadosDemo;

namespace fs = std::filesystem;

namespace demo {

// Os bancos pelo nome, relativos à pasta da instalação: a pasta copiada é outra instalação.
static void GravarParametrosIni(const fs::path& arquivo) {
    // Binary mode keeps the "\r\n" line ends exactly as written. The stream check after the writes
    // catches both a failed open and a failed write.
    std::ofstream ini(arquivo, std::ios::binary | std::ios::trunc);
    ini << "[Paths]\r\n"
        << "ACESSO=" << kArquivoAcesso << "\r\n"
        << "DB=" << kArquivoErp << "\r\n"
        << "[Banco]\r\n"
        << "Chave=1\r\n"
        << "VersaoFirebird=3\r\n";
    if (!ini) throw std::runtime_error(util::W("Não foi possível gravar ") + arquivo.string());
}

// At the largest scale, the month's note numbers must stay below the first reference sale. Using
// int64_t keeps the product from overflowing int.
static_assert(int64_t{kNotasPorEscala} * kEscalaMaxima < kPrimeiraVendaReferencia);

void CriarInstalacaoDemo(const OpcoesDemo& o) {
    if (o.escala < 1 || o.escala > kEscalaMaxima)
        throw std::runtime_error(
            util::W(fmt::format("A escala deve ser um número inteiro de 1 a {}.", kEscalaMaxima)));
    const fs::path pasta = fs::absolute(o.pasta);
    fs::create_directories(pasta);
    const fs::path arquivos[] = {pasta / kArquivoErp, pasta / kArquivoAcesso, pasta / "Parametros.Ini",
                                 pasta / app::kArquivoSegredos};
    // Only the ERP file decides whether an installation exists. With substituir set, all four
    // files are removed, and fs::remove without an error code throws if a removal fails.
    if (fs::exists(arquivos[0]) && !o.substituir)
        throw std::runtime_error(util::W("Já existe uma instalação de demonstração em ") + pasta.string() +
                                 util::W(". Use --substituir para recriá-la."));
    for (const fs::path& a : arquivos) fs::remove(a);

    // Uma criação que falha no meio não deixa um banco pela metade (gigabytes, na escala maior).
    try {
        const app::Segredos segredos = app::SegredosDemonstracao();
        db::ParametrosConexao p;
        p.senha = segredos.senhasBanco[0];

        // Demonstração e medições: sem escrita forçada, como num banco de testes.
        p.banco = arquivos[0].string();
        {
            // The inner block ends erp's lifetime before the access database is created.
            db::Banco erp = erp::CriarBancoErp(p, false);
            erp.ExecutarScript(util::W(kDadosDemo));
            // Documents fall in the month before hoje, or in the month before now when hoje is
            // empty.
            util::TData mes(o.hoje.Vazia() ? util::DataHora::Agora() : o.hoje);
            mes.DecMes(1);
            CriarNotasSaidaDemo(erp, mes.Valor(), o.escala);
            // O inventário do último dezembro até o mês da demonstração.
            const int anoInventario = mes.Mes() == 12 ? mes.Ano() : mes.Ano() - 1;
            CriarEstoqueDemo(erp, anoInventario, o.escala);
            CriarEntradasDemo(erp, mes.Valor(), o.escala);
            CriarReferenciasDemo(erp, mes.Valor(), o.escala);
            CriarMovimentosEstoqueDemo(erp, mes.Valor(), o.escala);
            CriarInformacoesDemo(erp, mes.Valor(), o.escala);
            CriarProducaoDemo(erp, mes.Valor(), anoInventario, o.escala);
            GravarArquivoOutroSistema(pasta, mes.Valor());
            CriarConversoesHistoricoDemo(erp, mes.Valor());
        }
        p.banco = arquivos[1].string();
        {
            db::Banco acesso = erp::CriarBancoAcesso(p, false);
            db::Transacao tr(acesso);
            db::Consulta ins(tr, "insert into BD_PRINCIPAL (SENHA) values (:SENHA)");
            // The access database stores the ERP file name, enciphered with the demonstration
            // cipher.
            ins.Param("SENHA", app::CifrarTexto(kArquivoErp, segredos.cifra));
            ins.Executar();
            tr.Commit();
        }
        GravarParametrosIni(arquivos[2]);
        app::GravarSegredos(arquivos[3], segredos);
    } catch (...) {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing, so the original exception is the
        // one rethrown.
        for (const fs::path& a : arquivos) fs::remove(a, ec);
        throw;
    }
}

}  // namespace demo
