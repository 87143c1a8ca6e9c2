/*
 * Runs one generation. It checks the path of the file to merge, resets the shared Geracao state,
 * runs each step in order, then writes the TXT and passes each line to a ConferenciaArquivo. A
 * failure before the new file is in place closes the generation and is rethrown. After that point,
 * a failure in the deferred ERP writes becomes an entry in the error list, because the file
 * already stands. The layout problems are added to the list last.
 */
#include "core/Geracao.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "core/ArquivoTxt.h"
#include "core/ConferenciaArquivo.h"
#include "util/Texto1252.h"

namespace core {

// Alíquota interna da UF da filial: DESC_TA da tabela 25 lido como número (vírgula decimal).
static double AliquotaInternaUF(Geracao& g) {
    const TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
    // An unknown branch, a missing table row or text that cannot be parsed all give 0.
    if (!filial) return 0;
    db::Consulta q(g.Leitura(), "select DESC_TA from TABELA where NUM_TA='25' and COD_TA = :UF");
    q.Param("UF", filial->UF_FI);
    if (!q.Proximo()) return 0;
    try {
        return db::Decimal::DeTexto(AparadoEFD(q["DESC_TA"].Texto())).ComoDouble();
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// Builds a record with REG and a single field, as used by the closing records.
void Geracao::GravarRegistro(std::string_view reg, std::string_view campo, std::string valor) {
    TRegistroEFD r;
    r.SetCampo("REG", std::string(reg));
    r.SetCampo(campo, std::move(valor));
    sped.GravarRegistro(r);
}

void PrepararGeracao(Geracao& g) {
    g.sped.IniciarGeracao();
    g.sped.ReportarEm(&g.erros);
    g.erros.Limpar();
    g.aliqIcmsInternaUF = AliquotaInternaUF(g);
    g.consultas = ConsultasGeracao{};
    g.aoConcluir.clear();
    g.conferirRegistro = {};
    g.antesDoFechamento = {};
    g.estado = blocks::EstadoExecucao{};
    // Loaded last, after the query helpers and the state have been reset.
    g.caches->Carregar(g.Leitura());
}

// Caminho digitado do arquivo a unificar: sem os brancos das pontas e sem as aspas que o envolvem.
static std::string CaminhoUnificar(std::string_view digitado) {
    std::string_view caminho = AparadoEFD(digitado);
    // Quotes are removed only when they wrap both ends, and the text inside is trimmed again.
    if (caminho.size() >= 2 && caminho.front() == '"' && caminho.back() == '"')
        caminho = AparadoEFD(caminho.substr(1, caminho.size() - 2));
    return std::string(caminho);
}

std::string ProblemaArquivoUnificar(const std::string& caminho) {
    namespace fs = std::filesystem;
    std::error_code erro;
    // When status fails, the type is none, which is reported the same as not found.
    const fs::file_type tipo = fs::status(caminho, erro).type();
    if (tipo == fs::file_type::regular) return {};
    const char* oQueE = tipo == fs::file_type::not_found || tipo == fs::file_type::none ? "não foi encontrado"
                        : tipo == fs::file_type::directory                                ? "é uma pasta, não um arquivo"
                        : tipo == fs::file_type::fifo                                     ? "é um FIFO, não um arquivo"
                        : tipo == fs::file_type::block || tipo == fs::file_type::character
                            ? "é um dispositivo, não um arquivo"
                            : "não é um arquivo comum";
    // The path is converted to Windows-1252 to match the rest of the message.
    return util::W("O arquivo a unificar \"") + util::Utf8Para1252(caminho) + util::W(fmt::format(
               "\" {}. Corrija o caminho (o arquivo EFD de outro sistema) ou deixe-o em branco.", oQueE));
}

// Um passo depois do arquivo escrito: a falha vira uma entrada da lista de erros.
template <typename F>
static void DepoisDoArquivo(Geracao& g, std::string_view registro, F&& passo) {
    try {
        passo();
    } catch (const std::exception& e) {
        g.erros.AdicionarErro(registro, util::W("O arquivo foi gravado, mas uma gravação no ERP que ele pede falhou; "
                                                "gere o arquivo de novo para refazê-la. ") +
                                            e.what());
    }
}

int64_t GerarArquivoSped(Geracao& g, const std::string& arquivoUnificar, const std::vector<EtapaGeracao>& etapas) {
    g.arquivoUnificar = CaminhoUnificar(arquivoUnificar);
    // An empty path means nothing to merge, so it is not checked.
    if (!g.arquivoUnificar.empty())
        if (const std::string problema = ProblemaArquivoUnificar(g.arquivoUnificar); !problema.empty())
            throw std::runtime_error(problema);
    g.progresso.LimparInterrupcao();
    PrepararGeracao(g);
    // Created only once all steps have succeeded. If writing fails, its destructor abandons the
    // check.
    std::optional<ConferenciaArquivo> conferencia;
    int64_t linhas = 0;
    try {
        // As etapas e, por último, a escrita do arquivo.
        const int total = static_cast<int>(etapas.size()) + 1;
        int numero = 0;
        for (const EtapaGeracao& etapa : etapas) {
            g.progresso.IniciarEtapaGeracao(++numero, total, etapa.nome);
            etapa.executar(g);
        }
        g.ConcluirAntesDoFechamento();
        g.progresso.IniciarEtapaGeracao(total, total, "escrita do arquivo");
        conferencia.emplace(NomeArquivoSped(g.params));
        // Each line reaches the check in file order, without the CR LF.
        linhas = GravarArquivoTxt(g, [&conferencia](std::string_view l) { conferencia->Linha(l); });
    } catch (...) {
        try {
            // The nested try keeps a failure here from replacing the original exception.
            g.sped.EncerrarGeracao();  // as linhas gravadas até a falha ficam no banco
        } catch (...) {
        }
        throw;
    }
    // O arquivo novo está no lugar do anterior.
    DepoisDoArquivo(g, "", [&] { g.sped.EncerrarGeracao(); });
    for (const Geracao::GravacaoAoConcluir& c : g.aoConcluir) DepoisDoArquivo(g, c.registro, [&] { c.gravar(g); });
    // Always engaged here, because every exception above is rethrown. A failure in the check still
    // propagates, even though the file is written.
    conferencia->Concluir(g.erros);
    // Called only when a handler is set and the list has entries.
    if (!g.erros.Vazia() && g.imprimirErros) g.imprimirErros(g.erros);
    return linhas;
}

}  // namespace core
