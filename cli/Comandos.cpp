/*
 * Implements the efd subcommands. Each public function runs its body through Executar, which turns
 * usage errors, already-reported aborts and other exceptions into exit codes. Gerar resolves the
 * installation folder and opens the data module, then applies the command-line choices over the
 * loaded parameters. It next resolves the branches and the fiscal-type filter and generates each
 * branch through GerarFilial while the signal handler and the progress bar are active. With
 * several branches, PiorSaida folds the results and a table closes the run. Parametros checks a
 * CHAVE=VALOR before connecting, then writes it only when it differs from the stored value.
 */
#include "cli/Comandos.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/ChavesParametrosSped.h"
#include "app/DmPrinc.h"
#include "app/ExecutarGeracao.h"
#include "app/ReacoesParametros.h"
#include "app/Segredos.h"
#include "app/validacao/TiposFiscais.h"
#include "cli/BarraProgresso.h"
#include "cli/Interrupcao.h"
#include "cli/MensagensTerminal.h"
#include "cli/TextosCli.h"
#include "cli/ResumoTerminal.h"
#include "core/ArquivoTxt.h"
#include "util/Datas.h"
#include "util/ErroSistema.h"
#include "util/Executavel.h"
#include "util/Texto1252.h"
#include "util/TextoData.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

// Uso incorreto detectado depois da leitura das opções (valor fora da lista, data inválida).
class UsoIncorreto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Executa um comando com as saídas de uso incorreto e de falha; 'comando' é o nome para a ajuda.
template <class Comando>
int Executar(const char* comando, const char* prefixoFalha, Comando&& executar) {
    // UsoIncorreto derives from std::runtime_error, so it must be caught before std::exception;
    // otherwise a bad option would exit with kGeracaoFalhou instead of kUsoIncorreto (64).
    // filesystem_error also comes before std::exception so that its text goes through
    // DescricaoErroArquivo.
    try {
        return executar();
    } catch (const UsoIncorreto& e) {
        std::cerr << e.what() << "\nUse efd " << comando << " --help para ver as opções.\n";
        return kUsoIncorreto;
    } catch (const app::EncerrarPrograma&) {
        return kGeracaoFalhou;  // o motivo já foi mostrado
    } catch (const fs::filesystem_error& e) {
        std::cerr << prefixoFalha << util::DescricaoErroArquivo(e) << "\n";
        return kGeracaoFalhou;
    } catch (const std::exception& e) {
        std::cerr << prefixoFalha << ParaTerminal(e.what()) << "\n";
        return kGeracaoFalhou;
    }
}

// A pasta da instalação (a de --pasta, ou a do programa) tem de existir e ter Parametros.Ini ou
// Segredos.ini; senão o usuário erra a pasta e recebe mensagens sobre os arquivos que faltam.
app::OpcoesInicio Inicio(const fs::path& pasta) {
    app::OpcoesInicio o;
    // A relative --pasta is made absolute against the current directory, so messages and later
    // path joins show the full installation path.
    o.pastaInstalacao = fs::absolute(pasta.empty() ? fs::path(util::PastaExecutavel()) : pasta);
    const std::string caminho = o.pastaInstalacao.string();
    // Only a folder given with --pasta can be missing; without it the executable's own folder is
    // used, and only the file check below applies.
    if (!pasta.empty() && !fs::is_directory(o.pastaInstalacao))
        throw UsoIncorreto(fmt::format("--pasta: a pasta {} não existe. Informe a pasta da instalação, a que tem "
                                       "Parametros.Ini e Segredos.ini.",
                                       caminho));
    // Either file alone is enough to accept the folder as an installation.
    if (!fs::exists(o.pastaInstalacao / "Parametros.Ini") && !fs::exists(o.pastaInstalacao / app::kArquivoSegredos))
        throw UsoIncorreto(pasta.empty() ? fmt::format("Falta --pasta: a pasta do programa, {}, não é uma instalação "
                                                       "(não tem Parametros.Ini nem Segredos.ini). Informe com "
                                                       "--pasta a pasta da instalação.",
                                                       caminho)
                                         : fmt::format("--pasta: {} não é a pasta de uma instalação (não tem "
                                                       "Parametros.Ini nem Segredos.ini).",
                                                       caminho));
    return o;
}

util::DataHora LerData(const std::string& texto, const char* opcao) {
    const std::optional<util::DataHora> data = util::LerData(texto);
    // Text that does not parse and years below 1900 are both reported as a usage error naming the
    // option.
    if (!data || data->ano < 1900)
        throw UsoIncorreto(fmt::format("{}: data inválida \"{}\" (use dd/mm/aaaa)", opcao, texto));
    return *data;
}

void Escolha(std::string& campo, const std::string& valor, std::initializer_list<const char*> validos,
             const char* opcao) {
    // An empty value means the option was not given, so the field keeps the loaded parameter.
    if (valor.empty()) return;
    for (const char* v : validos)
        if (valor == v) {
            campo = valor;
            return;
        }
    std::string lista;
    // Builds the accepted list for the message: {"S", "N"} gives "S, N".
    for (const char* v : validos) lista += (lista.empty() ? "" : ", ") + std::string(v);
    throw UsoIncorreto(fmt::format("{}: valor \"{}\" inválido (aceita {})", opcao, valor, lista));
}

// Aplica as opções (menos a filial) a cdsParams pelas mesmas reações da janela.
void AplicarOpcoes(const OpcoesGerar& o, const fs::path& pastaInstalacao, app::TdmPrinc& dm) {
    core::TParametros& p = dm.cdsParams;
    // "MM/AAAA" is parsed as "01/MM/AAAA", and TData yields that month's first and last day
    // without the time. --inicio and --fim are applied afterwards, so they override either end.
    if (!o.periodo.empty()) {
        const std::optional<util::DataHora> inicio = util::LerData("01/" + o.periodo);
        if (!inicio || inicio->ano < 1900)
            throw UsoIncorreto(fmt::format("--periodo: mês inválido \"{}\" (use MM/AAAA)", o.periodo));
        util::TData data(*inicio);
        p.DATA_INI = data.PrimeiroDia().SoData();
        p.DATA_FIM = data.UltimoDia().SoData();
    }
    if (!o.inicio.empty()) p.DATA_INI = LerData(o.inicio, "--inicio");
    if (!o.fim.empty()) p.DATA_FIM = LerData(o.fim, "--fim");
    Escolha(p.FINALIDADE_ARQ, o.finalidade, {"0", "1"}, "--finalidade");
    Escolha(p.GERAR_ENTRADAS, o.entradas, {"S", "N"}, "--entradas");
    Escolha(p.GERAR_SAIDAS, o.saidas, {"S", "N"}, "--saidas");
    Escolha(p.GERAR_C170_SAI, o.c170Saidas, {"S", "N"}, "--c170-saidas");
    Escolha(p.GERAR_REG_H, o.blocoH, {"S", "N"}, "--bloco-h");
    Escolha(p.MOTIVO_INVENTARIO, o.motivo, {"01", "02", "03", "04", "05"}, "--motivo");
    if (!o.blocoK.empty()) {
        // The block K choice is checked into a local and handed to DefinirGerarBlocoK instead of
        // being written to cdsParams, so the same reactions as the window run.
        std::string blocoK;
        Escolha(blocoK, o.blocoK, {"N", "S", "E"}, "--bloco-k");
        dm.DefinirGerarBlocoK(blocoK);
    }
    Escolha(p.GERAR_REG_0210, o.reg0210, {"S", "N"}, "--reg-0210");
    if (!o.inventario.empty()) {
        try {
            // The data module's error text is Windows-1252; it is converted for the terminal and
            // reported as a usage error.
            dm.DefinirMesAnoInventario(o.inventario);
        } catch (const app::MesAnoInventarioInvalido& e) {
            throw UsoIncorreto("--inventario: " + util::Cp1252ParaUtf8(e.what()));
        }
    }
    if (!o.dir.empty()) p.DIR_GERACAO = fs::absolute(o.dir).string();
    // With no --dir and no saved folder, files go to SPED_EFD under the installation.
    if (p.DIR_GERACAO.empty()) p.DIR_GERACAO = (pastaInstalacao / "SPED_EFD").string();
}

// As filiais de --filial: um código, uma lista "1,3,7" ou "todas" (em ordem de código); sem a
// opção, a da cópia salva.
std::vector<int> FiliaisPedidas(const std::optional<std::string>& opcao, const app::TdmPrinc& dm) {
    constexpr const char* kComoInformar = "use um código, uma lista como 1,3,7 ou todas; efd filiais lista os códigos";
    std::vector<int> filiais;
    // Without --filial the saved branch is used; a saved code of 0 counts as none.
    if (!opcao) {
        if (dm.cdsParams.FILIAL == 0)
            throw UsoIncorreto(fmt::format("Falta a filial: informe --filial ({}).", kComoInformar));
        return {dm.cdsParams.FILIAL};
    }
    if (*opcao == "todas") {
        // "todas" takes every registered branch sorted by code. An empty register is a problem in
        // the data, not in the usage, so it is a plain runtime_error.
        for (const core::TFilial& f : dm.cdsFil.Filiais()) filiais.push_back(f.COD_FI);
        std::sort(filiais.begin(), filiais.end());
        if (filiais.empty()) throw std::runtime_error(util::W("O banco do ERP não tem filiais cadastradas."));
        return filiais;
    }
    // Splits on commas. For "1,3,7" the pieces are "1", "3" and "7"; the last has no comma, so the
    // substr length is npos (the rest of the text) and inicio becomes npos, which ends the loop.
    // "1,,3" or a trailing comma yields an empty code, which is rejected.
    size_t inicio = 0;
    do {
        const size_t virgula = opcao->find(',', inicio);
        const std::string codigo = opcao->substr(inicio, virgula == std::string::npos ? virgula : virgula - inicio);
        // Only digits, and at most nine of them, so std::stoi never overflows an int and never
        // sees a sign or spaces.
        if (codigo.empty() || codigo.size() > 9 || codigo.find_first_not_of("0123456789") != std::string::npos)
            throw UsoIncorreto(fmt::format("--filial: \"{}\" não é um código de filial ({}).", codigo, kComoInformar));
        const int filial = std::stoi(codigo);
        // A repeated code is kept once, in the order of its first appearance.
        if (std::find(filiais.begin(), filiais.end(), filial) == filiais.end()) filiais.push_back(filial);
        inicio = virgula == std::string::npos ? virgula : virgula + 1;
    } while (inicio != std::string::npos);
    return filiais;
}

// Tipos fiscais do inventário: os da opção (separados por vírgula) ou a escolha salva. A escolha
// fica em cdsTiposFisc, de onde a geração a lê.
app::TFiltroTiposFiscais Filtro(const OpcoesGerar& o, app::TdmPrinc& dm) {
    std::string selecao = dm.cdsParams.TIPOS_FISCAIS_INV_SELEC;
    if (o.tiposFiscais) {
        selecao = *o.tiposFiscais;
        // The option uses commas while the saved selection uses '-', so "01,02" becomes "01-02"
        // before CarregarTiposFiscais reads it.
        for (char& c : selecao)
            if (c == ',') c = '-';
    }
    db::Transacao tr(dm.Banco());
    app::ListaTiposFiscais tipos = app::CarregarTiposFiscais(tr, selecao);
    // An explicitly empty --tipos-fiscais clears every selection instead of falling back to the
    // saved one.
    if (o.tiposFiscais && o.tiposFiscais->empty())
        for (auto& t : tipos) t.SELEC = false;
    // Stored in cdsTiposFisc because the generation reads the choice from there.
    dm.cdsTiposFisc = tipos;
    return app::FiltroTiposFiscais(tr, tipos);
}

// A barra de progresso ligada ao progresso da geração enquanto existir.
class ProgressoNoTerminal {
public:
    explicit ProgressoNoTerminal(core::TProgresso& progresso) : progresso_(progresso) {
        // The callback captures this, so it must be removed before barra_ goes away; the
        // destructor removes it.
        progresso_.DefinirCallback([this](const core::TProgresso& p) { barra_.Atualizar(p); });
    }
    ~ProgressoNoTerminal() { progresso_.DefinirCallback(nullptr); }
    void Encerrar() {
        // The callback is detached before the line is ended, so a later progress update cannot
        // draw the bar again after it.
        progresso_.DefinirCallback(nullptr);
        barra_.Encerrar();
    }

private:
    core::TProgresso& progresso_;
    BarraProgresso barra_;
};

struct ResumoFilial {
    int filial = 0;
    fs::path arquivo;
    int64_t linhas = 0;
    size_t problemas = 0;
    // Starts as a failure, so a path that returns without setting saida counts as failed.
    int saida = kGeracaoFalhou;
};

// Uma filial pela sequência de app/: validação, geração e o relatório ao lado do arquivo, em
// texto e em PDF; no terminal, um resumo curto. Uma falha é mostrada e fica no resumo.
ResumoFilial GerarFilial(app::TdmPrinc& dm, util::CaixaMensagem& mensagens, const OpcoesGerar& o,
                         const app::TFiltroTiposFiscais& filtro, int filial) {
    ResumoFilial r;
    r.filial = filial;
    // Checked before DefinirFilial: an unknown code counts as refused validation, and no
    // generation starts.
    if (!dm.cdsFil.Localizar(filial)) {
        r.saida = kValidacaoRecusada;
        std::cerr << "Filial " << filial << " inválida: não há filial com esse código no ERP. efd filiais lista os "
                  << "códigos.\n";
        return r;
    }
    try {
        dm.DefinirFilial(filial);
        ProgressoNoTerminal progresso(dm.progresso);
        app::PassosGeracao passos{filtro, o.unificar};
        // Runs once the file is written. It ends the bar's line first so that the file name and
        // line count start on a line of their own.
        passos.aoGerar = [&](int64_t linhas) {
            progresso.Encerrar();
            std::cout << "Arquivo gerado: " << core::NomeArquivoSped(dm.cdsParams).string() << " (" << linhas
                      << " linhas)" << std::endl;
            if (!dm.resumoUnificacao.empty()) std::cout << dm.resumoUnificacao << std::endl;
        };
        const app::ResultadoGeracao g = app::ExecutarGeracao(dm, mensagens, passos);
        if (!g.gerado) {
            // A result without a file means either the user asked to stop or validation refused
            // it; the progress flag tells which.
            r.saida = dm.progresso.InterrupcaoPedida() ? int{kInterrompida} : int{kValidacaoRecusada};
            if (r.saida == kInterrompida) std::cerr << "Geração interrompida.\n";
            return r;
        }
        // Any listed problem turns kArquivoGerado into kArquivoComProblemas (3), even though the
        // file exists.
        r = {filial, g.arquivo, g.linhas, g.problemas, g.problemas == 0 ? kArquivoGerado : kArquivoComProblemas};
        MostrarResultado(std::cout, g, dm.cdsErros, ColunasSaida());
    } catch (const core::GeracaoInterrompida&) {
        std::cerr << "\nGeração interrompida. Nenhum arquivo foi gravado ou substituído.\n";
        r.saida = kInterrompida;
    } catch (const fs::filesystem_error& e) {
        std::cerr << "A geração falhou: " << util::DescricaoErroArquivo(e) << "\n";
        r.saida = kGeracaoFalhou;
    } catch (const std::exception& e) {
        std::cerr << "A geração falhou: " << ParaTerminal(e.what()) << "\n";
        r.saida = kGeracaoFalhou;
    }
    return r;
}

std::string Resultado(int saida) {
    switch (saida) {
        case kArquivoGerado: return "gerado";
        case kArquivoComProblemas: return "gerado com problemas";
        case kValidacaoRecusada: return "recusado na validação";
        case kInterrompida: return "interrompido";
        default: return "falhou";
    }
}

void MostrarQuadro(const std::vector<ResumoFilial>& resumo, const fs::path& pastaSaida) {
    std::cout << "\n" << fmt::format("{:>6}  {:<30} {:>8} {:>9}  {}\n", "Filial", "Arquivo", "Linhas", "Problemas",
                                     "Resultado");
    for (const ResumoFilial& r : resumo) {
        // Only generated entries have a file, lines and problems; the others show "-". The path is
        // relative to the base output folder, so a split run shows "filial_N/" before the file
        // name.
        const bool gerado = r.saida == kArquivoGerado || r.saida == kArquivoComProblemas;
        std::cout << fmt::format("{:>6}  {:<30} {:>8} {:>9}  {}\n", r.filial,
                                 gerado ? r.arquivo.lexically_relative(pastaSaida).string() : "-",
                                 gerado ? std::to_string(r.linhas) : "-",
                                 gerado ? std::to_string(r.problemas) : "-", Resultado(r.saida));
    }
}

}  // namespace

int PiorSaida(int a, int b) {
    // Severity ranks generated as 0, generated with problems as 1, refused as 2, any other code
    // (failure) as 3 and interrupted as 4; on a tie a is kept. For example,
    // PiorSaida(kArquivoComProblemas, kGeracaoFalhou) gives kGeracaoFalhou.
    const auto gravidade = [](int saida) {
        switch (saida) {
            case kArquivoGerado: return 0;
            case kArquivoComProblemas: return 1;
            case kValidacaoRecusada: return 2;
            case kInterrompida: return 4;
            default: return 3;
        }
    };
    return gravidade(b) > gravidade(a) ? b : a;
}

int Gerar(const OpcoesGerar& o) {
    return Executar("gerar", "A geração falhou: ", [&] {
        MensagensTerminal mensagens(o.sim);
        const app::OpcoesInicio inicio = Inicio(o.pasta);
        app::TdmPrinc dm(inicio, mensagens);
        if (!dm.Iniciado()) return int{kGeracaoFalhou};  // o motivo já foi mostrado
        // Runs after the data module has loaded the saved parameters, so the command-line values
        // override them.
        AplicarOpcoes(o, inicio.pastaInstalacao, dm);
        const std::vector<int> filiais = FiliaisPedidas(o.filial, dm);
        const app::TFiltroTiposFiscais filtro = Filtro(o, dm);
        // Installed after the connection, as Interrupcao.h requires, and kept for every branch;
        // its destructor restores the previous handlers when the lambda returns.
        const InterrupcaoPorSinal interrupcao(dm.progresso);
        // A single branch skips the table and returns its own exit code.
        if (filiais.size() == 1) return GerarFilial(dm, mensagens, o, filtro, filiais[0]).saida;

        // Cada filial com o nome de arquivo que a geração só dela teria; sem o código da filial no nome
        // (SEPARAR_ARQ_POR_FILIAL), os arquivos iriam um sobre o outro: cada um vai para filial_N.
        const fs::path pastaSaida = dm.cdsParams.DIR_GERACAO;
        std::vector<ResumoFilial> resumo;
        int saida = kArquivoGerado;
        for (const int filial : filiais) {
            const core::TFilial* f = dm.cdsFil.Localizar(filial);
            std::cout << "\n== Filial " << filial << (f ? " - " + util::Cp1252ParaUtf8(f->NOME_FI) : std::string())
                      << std::endl;
            // DIR_GERACAO is shared through dm, so it is reassigned for each branch from the fixed
            // base in pastaSaida.
            if (!dm.cdsParams.SEPARAR_ARQ_POR_FILIAL)
                dm.cdsParams.DIR_GERACAO = (pastaSaida / ("filial_" + std::to_string(filial))).string();
            resumo.push_back(GerarFilial(dm, mensagens, o, filtro, filial));
            // Keeps the running worst result; it starts at kArquivoGerado, which has the lowest
            // severity.
            saida = PiorSaida(saida, resumo.back().saida);
            if (saida == kInterrompida) break;  // o usuário pediu para parar tudo
        }
        MostrarQuadro(resumo, pastaSaida);
        return saida;
    });
}

int ListarFiliais(const fs::path& pasta) {
    return Executar("filiais", "", [&] {
        MensagensTerminal mensagens(false);
        app::TdmPrinc dm(Inicio(pasta), mensagens);
        if (!dm.Iniciado()) return int{kGeracaoFalhou};
        for (const core::TFilial& f : dm.cdsFil.Filiais())
            std::cout << fmt::format("{:>5}  {:<20} {:<2}  {}\n", f.COD_FI, f.CGC_FI, f.UF_FI,
                                     util::Cp1252ParaUtf8(f.NOME_FI));
        return 0;
    });
}

// A chave de --definir, se o usuário pode gravá-la e o valor serve a ela.
static const app::ChaveParametroSped& ConferirDefinicao(const std::string& chave, const std::string& valor) {
    // Parametros calls this before opening the database, so a bad key or value fails as a usage
    // error without connecting.
    const auto chaves = app::ChavesParametrosDefiniveis();
    const auto c = std::find_if(chaves.begin(), chaves.end(),
                                [&](const app::ChaveParametroSped& k) { return chave == k.chave; });
    if (c == chaves.end())
        throw UsoIncorreto(fmt::format("--definir: \"{}\" não é uma chave do grupo SPED. efd parametros lista as "
                                       "chaves, com a descrição e o valor de cada uma.",
                                       chave));
    // The length is counted after util::W converts the value, one byte per character in
    // Windows-1252, and is compared with kTamanhoValorParametro.
    const size_t tamanho = util::W(valor).size();
    if (tamanho > static_cast<size_t>(app::kTamanhoValorParametro))
        throw UsoIncorreto(fmt::format("--definir: o valor de {} tem {} caracteres; o máximo é {}.", chave, tamanho,
                                       app::kTamanhoValorParametro));
    // An empty text means the value suits the key's kind.
    const std::string problema = app::ConferirValorParametro(*c, valor);
    if (!problema.empty()) throw UsoIncorreto("--definir: " + problema);
    return *c;
}

// Os valores que a chave aceita, depois da descrição na lista.
static const char* Aceitos(app::ValorParametro valor) {
    switch (valor) {
        case app::ValorParametro::Texto: return "";
        case app::ValorParametro::SimNao: return " [S/N]";
        case app::ValorParametro::Inteiro: return " [código da filial]";
        case app::ValorParametro::Data: return " [dd/mm/aaaa]";
        case app::ValorParametro::Registro: return " [C197/D197]";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

static std::string Mostrar(const std::string& valor1252) {
    // An empty value is shown as "(vazio)", so the before and after line stays readable.
    return valor1252.empty() ? "(vazio)" : util::Cp1252ParaUtf8(valor1252);
}

int Parametros(const fs::path& pasta, const std::string& definir) {
    return Executar("parametros", "", [&] {
        MensagensTerminal mensagens(false);
        const app::ChaveParametroSped* chave = nullptr;
        std::string valor;
        if (!definir.empty()) {
            const size_t igual = definir.find('=');
            // igual == 0 means an empty key, and npos means there is no '=' at all; both are
            // rejected. An empty value after '=' is accepted and, as the closing hint says, brings
            // the key back to its default.
            if (igual == 0 || igual == std::string::npos) throw UsoIncorreto("--definir espera CHAVE=VALOR");
            valor = definir.substr(igual + 1);
            chave = &ConferirDefinicao(definir.substr(0, igual), valor);
        }
        app::TdmPrinc dm(Inicio(pasta), mensagens);
        // Listing or writing parameters only needs the connection, not the fuller start that
        // Iniciado checks for the other commands.
        if (!dm.Conectado()) return int{kGeracaoFalhou};
        if (chave) {
            const std::string antes = dm.LerParametro("SPED", chave->chave);
            const std::string depois = util::W(valor);
            // The comparison is done in Windows-1252, the stored form, so an unchanged value is
            // not written again.
            if (antes == depois) {
                std::cout << chave->chave << ": já era " << Mostrar(antes) << "; nada mudou.\n";
                return 0;
            }
            dm.GravarParametro("SPED", chave->chave, depois);
            std::cout << chave->chave << ": " << Mostrar(antes) << " → " << Mostrar(depois) << "\n";
            return 0;
        }
        for (const app::ChaveParametroSped& c : app::ChavesParametrosDefiniveis())
            std::cout << c.chave << "=" << util::Cp1252ParaUtf8(dm.LerParametro("SPED", c.chave)) << "\n"
                      << TextoNaLargura(std::string(c.descricao) + Aceitos(c.valor), 4) << "\n";
        std::cout << "\nGrave com efd parametros --definir CHAVE=VALOR (vazio volta ao padrão).\n";
        return 0;
    });
}

int ListarTiposFiscais(const fs::path& pasta) {
    return Executar("tipos-fiscais", "", [&] {
        MensagensTerminal mensagens(false);
        app::TdmPrinc dm(Inicio(pasta), mensagens);
        if (!dm.Iniciado()) return int{kGeracaoFalhou};
        db::Transacao tr(dm.Banco());
        // The saved selection sets SELEC, which is shown as '*' next to each type that enters the
        // inventory by default.
        const app::ListaTiposFiscais tipos = app::CarregarTiposFiscais(tr, dm.cdsParams.TIPOS_FISCAIS_INV_SELEC);
        for (const app::TTipoFiscal& t : tipos)
            std::cout << fmt::format("{:>4}  {} {}\n", t.COD_TA, t.SELEC ? "*" : " ", util::Cp1252ParaUtf8(t.DESC_TA));
        std::cout << "\n* entram no inventário e no estoque escriturado quando gerar não recebe --tipos-fiscais.\n";
        return 0;
    });
}

}  // namespace cli
