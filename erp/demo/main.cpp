// efd-demo: cria a instalação de demonstração.
//   efd-demo criar --pasta DIR [--escala N] [--substituir]
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/TextosCli.h"
#include "erp/demo/InstalacaoDemo.h"
#include "util/Texto1252.h"

// Returns 64 for usage errors (an unknown command or a parse error), 1 when creating the
// installation throws, and 0 on success.
int main(int argc, char** argv) {
    CLI::App app{"Cria a instalação de demonstração do gerador da EFD ICMS/IPI.", "efd-demo"};
    cli::TraduzirAjuda(app);
    // Exactly one subcommand is required, so running with none fails in parse and is reported as a
    // usage error.
    app.require_subcommand(1);
    demo::OpcoesDemo opcoes;
    CLI::App* criar =
        app.add_subcommand("criar", "Cria o banco do ERP, o banco de acesso, Parametros.Ini e Segredos.ini");
    cli::TraduzirAjuda(*criar);
    criar->add_option("--pasta", opcoes.pasta, "Pasta da instalação")->required()->type_name("PASTA");
    criar->add_option("--escala", opcoes.escala, "Multiplica o volume de documentos do mês (padrão 1)")
        ->check(CLI::Validator(
            [](const std::string& valor) {
                // Checks for digits only and at most six characters before calling stoi, so stoi
                // cannot throw or overflow. "0", "-1" and "1a" are rejected, and an empty string
                // returned means the value is valid.
                const bool valida = !valor.empty() && valor.size() <= 6 &&
                                    valor.find_first_not_of("0123456789") == std::string::npos &&
                                    std::stoi(valor) > 0 && std::stoi(valor) <= demo::kEscalaMaxima;
                return valida ? std::string()
                              : "use um número inteiro de 1 a " + std::to_string(demo::kEscalaMaxima) +
                                    " (a demonstração não numera mais notas que isso)";
            },
            ""))
        ->type_name("N");
    criar->add_flag("--substituir", opcoes.substituir, "Recria uma instalação que já exista na pasta");
    // Runs before parse, so an unknown command gets its own message instead of the parser's.
    if (const std::string desconhecido = cli::ComandoDesconhecido(app, argc, argv); !desconhecido.empty()) {
        std::cerr << desconhecido << "\n";
        return 64;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Shows help for all subcommands, not just the top-level options.
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << cli::MensagemUsoIncorreto(e) << "\nUse efd-demo --help para ver as opções.\n";
        return 64;
    }
    try {
        demo::CriarInstalacaoDemo(opcoes);
    } catch (const std::exception& e) {
        // Exception texts are CP1252 and are converted to UTF-8 before printing.
        std::cerr << util::Cp1252ParaUtf8(e.what()) << "\n";
        return 1;
    }
    std::cout << "Instalação de demonstração criada em " << std::filesystem::absolute(opcoes.pasta).string()
              << " (documentos no mês anterior ao de hoje)\n";
    return 0;
}
