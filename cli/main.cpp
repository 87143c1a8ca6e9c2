// efd: a geração da EFD ICMS/IPI pela linha de comando, para uso em lote e nos testes.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/DmPrinc.h"
#include "cli/Comandos.h"
#include "cli/TextosCli.h"
#include "cli/Validar.h"

namespace {

// Os códigos de saída dos comandos que só leem ou gravam o banco do ERP.
constexpr const char* kSaidaConsulta = "Saída: 0 feito, 2 o banco do ERP não abriu, 64 uso incorreto.";

}  // namespace

// Builds the CLI11 command tree, binding every option to a local variable, then parses once and
// runs the one subcommand that was given. The return value is the process exit code that each
// footer lists.
int main(int argc, char** argv) {
    CLI::App app{"Gera o arquivo da EFD ICMS/IPI de uma filial a partir do banco do ERP.", "efd"};
    // Applied to the root and to each subcommand right after it is created, since the formatter,
    // the help flag and the option group are set per app. option_defaults only reaches options
    // added afterwards, so this call must come before the add_option calls.
    cli::TraduzirAjuda(app);
    // Exactly one subcommand: a line with none ends in a ParseError and exit kUsoIncorreto.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("efd ") + app::TdmPrinc::kVersao, "Mostra a versão e sai");
    app.footer("Use efd COMANDO --help para as opções e os códigos de saída de cada comando.");

    // CLI11 writes a field only when its option is given, so the other fields keep the values
    // OpcoesGerar starts with.
    cli::OpcoesGerar g;
    CLI::App* gerar = app.add_subcommand("gerar", "Gera o arquivo do período");
    cli::TraduzirAjuda(*gerar);
    // type_name only changes the placeholder shown in the help, not how the value is read.
    gerar->add_option("--pasta", g.pasta,
                      "Pasta da instalação, com Parametros.Ini e Segredos.ini (padrão: a pasta do programa)")
        ->type_name("PASTA");
    gerar->add_option("--filial", g.filial,
                      "Código da filial, uma lista como 1,3,7 ou todas (padrão: a da cópia salva da janela)")
        ->type_name("CÓDIGO");
    gerar->add_option("--periodo", g.periodo, "Mês do arquivo (padrão: o mês anterior)")->type_name("MM/AAAA");
    gerar->add_option("--inicio", g.inicio, "Início do período (padrão: dia 1 do mês)")->type_name("dd/mm/aaaa");
    gerar->add_option("--fim", g.fim, "Fim do período, no mês do início (padrão: último dia)")
        ->type_name("dd/mm/aaaa");
    gerar->add_option("--finalidade", g.finalidade, "0 remessa do arquivo original, 1 substituto (padrão: 0)")
        ->type_name("0|1");
    gerar->add_option("--entradas", g.entradas, "Documentos de entrada (padrão: S)")->type_name("S|N");
    gerar->add_option("--saidas", g.saidas, "Documentos de saída (padrão: S)")->type_name("S|N");
    gerar->add_option("--c170-saidas", g.c170Saidas, "Itens (C170) das notas de saída (padrão: N)")->type_name("S|N");
    gerar->add_option("--bloco-h", g.blocoH, "Inventário (bloco H) (padrão: N)")->type_name("S|N");
    gerar->add_option("--inventario", g.inventario, "Mês/ano do inventário (padrão: 12 do ano anterior)")
        ->type_name("MM/AAAA");
    gerar->add_option("--motivo", g.motivo, "Motivo do inventário, 01 a 05 (padrão: 01)")->type_name("NN");
    gerar->add_option("--bloco-k", g.blocoK, "N sem bloco K, S todo o bloco K, E só K200 e K280 (padrão: N)")
        ->type_name("N|S|E");
    gerar->add_option("--reg-0210", g.reg0210, "Registro 0210 (padrão: S com --bloco-k S, senão N)")
        ->type_name("S|N");
    gerar->add_option("--tipos-fiscais", g.tiposFiscais,
                      "Tipos fiscais do inventário, ex.: 01,02,04 (padrão: a escolha salva, ou 01,02,03,04); "
                      "efd tipos-fiscais lista os tipos")
        ->type_name("TIPOS");
    gerar->add_option("--dir", g.dir, "Pasta onde o arquivo é gravado (padrão: a da cópia salva, ou PASTA/SPED_EFD)")
        ->type_name("PASTA");
    gerar->add_option("--unificar", g.unificar,
                      "Arquivo EFD da mesma filial e mês (de outro sistema) cujos documentos entram no arquivo gerado")
        ->type_name("ARQUIVO");
    // A flag takes no value; when it is present, g.sim becomes true.
    gerar->add_flag("--sim", g.sim, "Responde Sim às confirmações (fevereiro sem bloco H, mês não encerrado)");
    gerar->footer("Sem uma opção vale o que a janela salvou na cópia dos parâmetros (VASTEL_EFD.XML da "
                  "instalação); os padrões acima valem quando não há cópia salva.\n\n"
                  "Saída: 0 arquivo gerado sem problemas; 1 a validação recusou o período, a filial ou a pasta de "
                  "saída (nada foi gravado); 2 a geração falhou; 3 arquivo gerado com problemas (veja o relatório ao "
                  "lado dele); 64 uso incorreto; 130 interrompida com Ctrl-C (nada foi gravado). Com várias filiais, "
                  "a pior delas.");

    // Each subcommand binds its own --pasta to its own path, so the value given on the line
    // reaches only the command that runs.
    std::filesystem::path pastaFiliais, pastaParametros, pastaTipos;
    std::string definir;
    CLI::App* filiais = app.add_subcommand("filiais", "Lista as filiais");
    cli::TraduzirAjuda(*filiais);
    filiais->add_option("--pasta", pastaFiliais, "Pasta da instalação (padrão: a pasta do programa)")
        ->type_name("PASTA");
    filiais->footer(kSaidaConsulta);
    CLI::App* parametros =
        app.add_subcommand("parametros", "Lista os parâmetros SPED do ERP, com a descrição e o valor, ou grava um");
    cli::TraduzirAjuda(*parametros);
    parametros->add_option("--pasta", pastaParametros, "Pasta da instalação (padrão: a pasta do programa)")
        ->type_name("PASTA");
    // 'definir' stays empty when the option is absent and is passed to Parametros as it is.
    parametros->add_option("--definir", definir, "Grava o valor de uma das chaves listadas; vazio volta ao padrão")
        ->type_name("CHAVE=VALOR");
    parametros->footer(kSaidaConsulta);
    CLI::App* tipos = app.add_subcommand("tipos-fiscais", "Lista os tipos fiscais do ERP, para --tipos-fiscais");
    cli::TraduzirAjuda(*tipos);
    tipos->add_option("--pasta", pastaTipos, "Pasta da instalação (padrão: a pasta do programa)")->type_name("PASTA");
    tipos->footer(kSaidaConsulta);

    std::vector<std::string> arquivosValidar;
    CLI::App* validar = app.add_subcommand("validar", "Confere arquivos da EFD contra o leiaute oficial");
    cli::TraduzirAjuda(*validar);
    // required() makes validar with no file a RequiredError before any file is opened.
    validar->add_option("arquivos", arquivosValidar, "Arquivos EFD ICMS/IPI")->required()->type_name("ARQUIVO");
    validar->footer(
        "Saída: 0 sem erros (advertências não contam), 1 com erros, 2 arquivo ilegível, 64 uso incorreto.");
    bool listaRegras = false;
    CLI::App* regras = app.add_subcommand(
        "regras", "Conta as regras do guia prático que a conferência aplica (e as que faltam)");
    cli::TraduzirAjuda(*regras);
    regras->add_flag("--lista", listaRegras, "Mostra o catálogo das regras (TSV)");
    regras->footer("Saída: 0.");

    // This is checked before parsing because, with an unknown first word, CLI11 alone would only
    // say that the command is missing. Here the user sees the word and the list of commands.
    if (const std::string desconhecido = cli::ComandoDesconhecido(app, argc, argv); !desconhecido.empty()) {
        std::cerr << desconhecido << "\n";
        return cli::kUsoIncorreto;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // app.help() follows the selected subcommand, so "efd gerar --help" shows the options of
        // gerar rather than the list of commands.
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        // The Portuguese message, a blank line and the help all go to standard error.
        std::cerr << cli::MensagemUsoIncorreto(e) << "\n\n" << app.help();
        return cli::kUsoIncorreto;
    }
    if (gerar->parsed()) return cli::Gerar(g);
    if (filiais->parsed()) return cli::ListarFiliais(pastaFiliais);
    if (validar->parsed()) return cli::Validar(arquivosValidar);
    if (tipos->parsed()) return cli::ListarTiposFiscais(pastaTipos);
    if (regras->parsed()) return cli::Regras(listaRegras);
    // Exactly one subcommand is required and the others were checked above, so reaching here means
    // parametros was given.
    return cli::Parametros(pastaParametros, definir);
}
