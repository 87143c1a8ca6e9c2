#include "cli/TextosCli.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace cli {

namespace {

// Largura do terminal (da saída, ou da saída de erro quando a saída vai para um pipe como
// "| less"); sem terminal, COLUMNS ou 80.
size_t LarguraTerminal() {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        winsize janela{};
        if (ioctl(fd, TIOCGWINSZ, &janela) == 0 && janela.ws_col > 0) return janela.ws_col;
    }
    if (const char* colunas = std::getenv("COLUMNS")) {
        const int n = std::atoi(colunas);
        if (n > 0) return static_cast<size_t>(n);
    }
    return 80;
}

// Caracteres (não bytes) de um texto UTF-8.
size_t Colunas(std::string_view texto) {
    return static_cast<size_t>(std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// 'texto' quebrado em palavras para caber em 'largura' colunas; as linhas depois da primeira
// começam com 'recuo' espaços. As quebras de linha do texto ficam.
std::string Quebrar(std::string_view texto, size_t largura, size_t recuo) {
    std::string saida;
    size_t usadas = 0;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        const size_t fimLinha = std::min(texto.find('\n', inicio), texto.size());
        std::string_view linha = texto.substr(inicio, fimLinha - inicio);
        if (inicio > 0) {
            saida += "\n" + std::string(recuo, ' ');
            usadas = 0;
        }
        size_t i = 0;
        while (i < linha.size()) {
            const size_t espaco = std::min(linha.find(' ', i), linha.size());
            const std::string_view palavra = linha.substr(i, espaco - i);
            if (usadas > 0 && usadas + 1 + Colunas(palavra) > largura) {
                saida += "\n" + std::string(recuo, ' ');
                usadas = 0;
            } else if (usadas > 0) {
                saida += ' ';
                ++usadas;
            }
            saida += palavra;
            usadas += Colunas(palavra);
            i = espaco + 1;
        }
        inicio = fimLinha + 1;
    }
    return saida;
}

// A ajuda do CLI11 na largura do terminal: nome e descrição lado a lado quando cabem, senão a
// descrição na linha de baixo; o texto quebra entre palavras.
class FormatoAjuda : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* opcao, bool posicional) const override {
        return Item(make_option_name(opcao, posicional) + make_option_opts(opcao), make_option_desc(opcao));
    }
    std::string make_subcommand(const CLI::App* comando) const override {
        return Item(comando->get_display_name(), comando->get_description());
    }
    std::string make_description(const CLI::App* app) const override {
        const std::string texto = app->get_description();
        return texto.empty() ? texto : Quebrar(texto, LarguraTerminal(), 0) + "\n";
    }
    std::string make_footer(const CLI::App* app) const override {
        const std::string texto = app->get_footer();
        return texto.empty() ? texto : Quebrar(texto, LarguraTerminal(), 0) + "\n";
    }

private:
    static constexpr size_t kColunaLarga = 26;   // início da descrição ao lado do nome
    static constexpr size_t kRecuoEstreito = 6;  // recuo da descrição embaixo do nome

    static std::string Item(const std::string& nome, const std::string& descricao) {
        const size_t largura = std::max<size_t>(LarguraTerminal(), 30);
        std::string saida = "  " + nome;
        if (descricao.empty()) return saida + "\n";
        const bool aoLado = largura >= 70;
        const size_t coluna = aoLado ? kColunaLarga : kRecuoEstreito;
        if (aoLado && Colunas(saida) < coluna)
            saida += std::string(coluna - Colunas(saida), ' ');
        else
            saida += "\n" + std::string(coluna, ' ');
        return saida + Quebrar(descricao, largura - coluna - 3, coluna) + "\n";
    }
};

}  // namespace

void TraduzirAjuda(CLI::App& app) {
    auto formato = std::make_shared<FormatoAjuda>();
    formato->label("OPTIONS", "OPÇÕES");
    formato->label("SUBCOMMAND", "COMANDO");
    formato->label("SUBCOMMANDS", "COMANDOS");
    formato->label("REQUIRED", "(obrigatório)");
    formato->label("Usage", "Uso");
    formato->label("Positionals", "Argumentos");
    formato->label("Options", "Opções");
    formato->label("Subcommands", "Comandos");
    app.formatter(formato);
    app.option_defaults()->group("Opções");
    if (app.get_parent()) app.group("Comandos");
    app.set_help_flag("-h,--help", "Mostra esta ajuda e sai");
}

namespace {

// O texto depois de 'marca', ou vazio.
std::string Depois(const std::string& texto, std::string_view marca) {
    const size_t i = texto.find(marca);
    return i == std::string::npos ? std::string() : texto.substr(i + marca.size());
}

// A primeira palavra que começa com "-" (o nome da opção nas mensagens do CLI11).
std::string Opcao(const std::string& texto) {
    size_t i = texto.find(" -");
    i = texto.rfind('-', 0) == 0 ? 0 : i == std::string::npos ? i : i + 1;
    if (i == std::string::npos) return {};
    const size_t fim = texto.find_first_of(" :,=", i);
    return texto.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
}

}  // namespace

std::string TextoNaLargura(std::string_view texto, size_t recuo) {
    const size_t largura = std::max<size_t>(LarguraTerminal(), recuo + 20);
    return std::string(recuo, ' ') + Quebrar(texto, largura - recuo - 1, recuo);
}

std::string ComandoDesconhecido(const CLI::App& app, int argc, const char* const* argv) {
    if (argc < 2 || argv[1][0] == '-' || argv[1][0] == '\0') return {};
    std::string comandos;
    for (const CLI::App* comando : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (comando->get_name() == argv[1]) return {};
        comandos += (comandos.empty() ? "" : ", ") + comando->get_name();
    }
    return "Comando desconhecido: " + std::string(argv[1]) + ". Os comandos são: " + comandos + ". Use " +
           app.get_name() + " --help para ver o que cada um faz.";
}

// O CLI11 só dá o texto em inglês; o tipo do erro diz o que houve e o texto dá a opção.
std::string MensagemUsoIncorreto(const CLI::ParseError& erro) {
    const std::string texto = erro.what();
    const std::string opcao = Opcao(texto);
    if (dynamic_cast<const CLI::RequiredError*>(&erro)) {
        if (texto.starts_with("A subcommand")) return "Falta o comando.";
        if (!opcao.empty()) return "Falta a opção " + opcao + ", que é obrigatória.";
        return "Falta uma opção obrigatória.";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&erro)) {
        const std::string extras = Depois(texto, "expected: ");
        return "Não reconheço " + (extras.empty() ? std::string("um dos argumentos") : extras) + ".";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&erro))
        return opcao.empty() ? "Falta o valor de uma opção." : "A opção " + opcao + " precisa de um valor.";
    if (dynamic_cast<const CLI::ConversionError*>(&erro)) {
        if (texto.find("flag") != std::string::npos || texto.find("true/false") != std::string::npos)
            return "A opção " + opcao + " não recebe valor.";
        const std::string valor = Depois(texto, " = ");
        return "Valor inválido" + (valor.empty() ? std::string() : " \"" + valor + "\"") +
               (opcao.empty() ? std::string() : " em " + opcao) + ".";
    }
    if (dynamic_cast<const CLI::ValidationError*>(&erro)) {
        const std::string motivo = Depois(texto, ": ");
        return (opcao.empty() ? std::string("Valor inválido") : opcao) + ": " + (motivo.empty() ? texto : motivo);
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&erro) || dynamic_cast<const CLI::RequiresError*>(&erro))
        return "Combinação de opções que não vale juntas (" + opcao + ").";
    return "Uso incorreto da linha de comando.";
}

}  // namespace cli
