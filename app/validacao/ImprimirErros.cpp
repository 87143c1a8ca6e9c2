/*
 * Prints the error list and the generation report through a report::ImpressoraRelatorio.
 * RelatorioErros tracks the current line and puts the header and the wrapped title on each new
 * page. Both entry points go through Imprimir, which opens the report (header, printer setup,
 * title), runs the body and closes the report, abandoning it on cancel or on any exception. The
 * body either lists every problem (data errors, then file problems under a section heading) or
 * first prints a summary page with the file, the month's tax calculation, the counts and the
 * groups, and then the full list from a new page.
 */
#include "app/validacao/ImprimirErros.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/validacao/GruposProblemas.h"
#include "app/validacao/TextoApuracao.h"
#include "core/ConferenciaArquivo.h"
#include "report/Pagina.h"
#include "util/Texto1252.h"

namespace app {

namespace {

// The right edge in columns: the dash line, the right-aligned header and the wrapping all use it.
constexpr int kColunaDireita = 135;
// Body text stops five lines before kLinhasPagina, and the line after this one starts a new page.
constexpr int kUltimaLinhaErro = report::kLinhasPagina - 5;

std::string DataCurta(const util::DataHora& d) {
    // ano % 100 keeps two digits, so 2009 prints as 09.
    return fmt::format("{:02}/{:02}/{:02}", d.dia, d.mes, d.ano % 100);
}

// 4204 → "4.204".
std::string Milhar(size_t n) {
    std::string texto = std::to_string(n);
    // Dots are inserted from the right so that earlier positions stay valid: "1234567" becomes
    // "1234.567" at pos 4, then "1.234.567" at pos 1.
    for (int pos = static_cast<int>(texto.size()) - 3; pos > 0; pos -= 3) texto.insert(pos, ".");
    return texto;
}

// O texto em linhas de até 'largura' colunas, quebradas no último espaço que cabe.
std::vector<std::string> Quebrar(const std::string& texto, size_t largura) {
    std::vector<std::string> linhas;
    std::string resto = texto;
    while (resto.size() > largura) {
        // rfind searches up to index largura, so a space exactly at largura still gives a
        // full-width line. With no usable space, the cut is hard at largura. Example: "ab cd" at
        // width 3 cuts at 2, giving "ab" and "cd".
        size_t corte = resto.rfind(' ', largura);
        if (corte == std::string::npos || corte == 0) corte = largura;
        linhas.push_back(resto.substr(0, corte));
        resto = resto.substr(corte + (resto[corte] == ' ' ? 1 : 0));
    }
    // There is always at least one line, even for empty text.
    linhas.push_back(resto);
    return linhas;
}

class RelatorioErros {
public:
    RelatorioErros(std::string titulo, report::ImpressoraRelatorio& impressora, const Relogio& agora)
        : impressora_(impressora), agora_(agora), titulo_(Quebrar(titulo, kColunaDireita)) {}

    void Cabecalho() {
        const util::DataHora h = agora_();
        const std::string direita =
            fmt::format("{} {:02}:{:02}{}{:04}", DataCurta(h), h.hora, h.minuto,
                        util::W(" - Pág.: "), impressora_.NumeroPagina());
        impressora_.Imprimir(1, 1, "Gerador do arquivo SPED EFD");
        // The start column is 136 minus the length, so the last character falls on column
        // kColunaDireita. The page number is padded to 4 digits.
        impressora_.Imprimir(1, kColunaDireita + 1 - static_cast<int>(direita.size()), direita);
        linha_ = 3;
    }

    void Titulo() {
        for (const std::string& parte : titulo_) impressora_.Imprimir(linha_++, 1, parte);
        impressora_.Imprimir(linha_++, 1, std::string(kColunaDireita, '-'));
        // Once the file section has begun, every new page repeats its heading under the title.
        if (secaoArquivo_) TituloSecaoArquivo();
    }

    // A seção dos problemas do arquivo escrito, depois dos problemas de dados.
    void ComecarSecaoArquivo() {
        secaoArquivo_ = true;
        // The threshold is the line right after the header, the title and the dashes. Example: a
        // one-line title leaves linha_ at 5, which equals 3+1+1, so no blank line is added when
        // nothing was printed yet.
        if (linha_ > 3 + static_cast<int>(titulo_.size()) + 1) ++linha_;  // uma linha em branco depois dos erros de dados
        // When the heading does not fit, the new page prints it through Titulo, because
        // secaoArquivo_ was already set above.
        if (linha_ + 2 > kUltimaLinhaErro) {
            NovaPagina();
            return;
        }
        TituloSecaoArquivo();
    }

    void Erro(const core::TErro& erro) { Linha("Reg.: " + erro.REG + "-" + erro.MENS); }

    // Uma linha de texto (Windows-1252) na próxima linha livre, numa página nova quando esta acabou.
    void Linha(const std::string& texto, int coluna = 1) {
        // The page break is checked before printing, so kUltimaLinhaErro itself is still used on
        // this page.
        if (linha_ > kUltimaLinhaErro) NovaPagina();
        // Empty text only advances the line, which leaves a blank line.
        if (!texto.empty()) impressora_.Imprimir(linha_, coluna, texto);
        ++linha_;
    }
    // Texto longo em várias linhas a partir da coluna; as seguintes com o mesmo recuo.
    void Paragrafo(const std::string& texto, int coluna = 1) {
        // The width runs from the column to the right edge inclusive: column 16 gives 120 columns.
        for (const std::string& parte : Quebrar(texto, static_cast<size_t>(kColunaDireita + 1 - coluna)))
            Linha(parte, coluna);
    }

    void NovaPagina() {
        impressora_.NovaPagina();
        Cabecalho();
        Titulo();
    }

private:
    void TituloSecaoArquivo() {
        impressora_.Imprimir(linha_, 1, util::W("Problemas do arquivo gerado, conferido com o leiaute oficial "
                                                "(corrija no ERP antes de enviar):"));
        ++linha_;
    }

    report::ImpressoraRelatorio& impressora_;
    // The clock is called for each header, so every page shows the time it was printed.
    const Relogio& agora_;
    const std::vector<std::string> titulo_;
    int linha_ = 3;
    bool secaoArquivo_ = false;
};

std::string Periodo(const core::TParametros& params) {
    return " do periodo de " + DataCurta(params.DATA_INI) + " a " + DataCurta(params.DATA_FIM);
}

// Abre o relatório, pergunta a impressora e imprime o título; false quando o usuário cancela.
bool Abrir(RelatorioErros& relatorio, report::ImpressoraRelatorio& impressora) {
    // The header is printed before the printer is chosen. On cancel, Abandonar discards it.
    impressora.Abrir();
    relatorio.Cabecalho();
    if (!impressora.ConfigurarImpressora()) {
        impressora.Abandonar();
        return false;
    }
    relatorio.Titulo();
    return true;
}

void ListarErros(RelatorioErros& relatorio, const core::ListaErros& cdsErros) {
    for (const core::TErro& erro : cdsErros.Erros()) relatorio.Erro(erro);
    // The section heading appears only when there are file problems.
    if (!cdsErros.ProblemasArquivo().empty()) {
        relatorio.ComecarSecaoArquivo();
        for (const core::TErro& erro : cdsErros.ProblemasArquivo()) relatorio.Erro(erro);
    }
}

const char* TituloTipo(TipoProblema tipo) {
    switch (tipo) {
        case TipoProblema::ErroArquivo: return "Erros do arquivo (o validador da Receita recusa o arquivo):";
        case TipoProblema::AdvertenciaArquivo: return "Advertências do arquivo (o validador aceita; confira):";
        default: return "Problemas de dados do ERP, achados na geração:";
    }
}

void ImprimirGrupos(RelatorioErros& relatorio, const core::ListaErros& cdsErros) {
    const std::vector<GrupoProblemas> grupos = AgruparProblemas(cdsErros);
    if (grupos.empty()) return;
    relatorio.Linha("");
    relatorio.Linha(util::W("Problemas por regra: quantidade, registro e regra; onde corrigir; primeiros documentos."));
    bool primeiro = true;
    // The initial value never matters, because primeiro forces the first heading.
    TipoProblema tipo{};
    for (const GrupoProblemas& g : grupos) {
        if (primeiro || g.tipo != tipo) {
            relatorio.Linha("");
            relatorio.Linha(util::W(TituloTipo(g.tipo)));
            tipo = g.tipo;
            primeiro = false;
        }
        // Quantity right-aligned in 7 columns, register in 4, for example "  4.204  C170  ...".
        relatorio.Paragrafo(fmt::format("{:>7}  {:<4}  {}", Milhar(g.quantidade), g.REG, g.descricao), 1);
        relatorio.Paragrafo(util::W("Onde corrigir: " + g.ondeCorrigir), 16);
        if (!g.documentos.empty()) {
            std::string documentos;
            for (const std::string& d : g.documentos) documentos += (documentos.empty() ? "" : "; ") + d;
            // "..." means more problems than listed documents, not necessarily more documents.
            if (g.quantidade > g.documentos.size()) documentos += "; ...";
            relatorio.Paragrafo("Documentos: " + documentos, 16);
        }
    }
}

void ImprimirResumo(RelatorioErros& relatorio, const core::ListaErros& cdsErros, const TResumoRelatorio& resumo) {
    relatorio.Paragrafo(util::W(fmt::format("Arquivo: {} ({} linhas)", resumo.arquivo, Milhar(static_cast<size_t>(resumo.linhas)))));
    if (resumo.apuracao) {
        relatorio.Linha("");
        relatorio.Linha(util::W("Apuração do mês, como declarada no bloco E (confira com a contabilidade):"));
        for (const std::string& linha : LinhasApuracao(*resumo.apuracao)) relatorio.Linha(util::W(linha), 3);
    }
    relatorio.Linha("");
    const size_t total = cdsErros.Quantidade();
    if (total == 0) {
        relatorio.Linha(util::W("Nenhum problema encontrado na geração nem na conferência do arquivo com o leiaute."));
        return;
    }
    const ContagemProblemas c = ContarProblemas(cdsErros);
    relatorio.Linha(util::W(fmt::format("Problemas: {} (erros do arquivo: {}, advertências: {}, dados do ERP: {})",
                                        Milhar(total), Milhar(c.erros),
                                        Milhar(c.advertencias), Milhar(c.dados))));
    // Shown only when the list was cut: it gives the true file-problem count (listed plus
    // unlisted) and the command that lists each one.
    if (cdsErros.ProblemasNaoListados() > 0)
        relatorio.Paragrafo(util::W(fmt::format(
            "A lista guarda os primeiros {} problemas do arquivo (os grupos abaixo contam todos). Cada um dos {}: "
            "efd validar {}",
            Milhar(core::kMaxProblemasArquivo), Milhar(cdsErros.ProblemasArquivo().size() + cdsErros.ProblemasNaoListados()),
            resumo.arquivo)));
    ImprimirGrupos(relatorio, cdsErros);
}

template <class Corpo>
void Imprimir(RelatorioErros& relatorio, report::ImpressoraRelatorio& impressora, Corpo&& corpo) {
    try {
        // Abrir has already abandoned the report when it returns false, so Fechar is skipped.
        if (!Abrir(relatorio, impressora)) return;
        corpo();
        impressora.Fechar();
    } catch (...) {
        impressora.Abandonar();
        throw;
    }
}

}  // namespace

void ImprimirErros(const core::ListaErros& cdsErros, const core::TParametros& params,
                   report::ImpressoraRelatorio& impressora, const Relogio& agora) {
    RelatorioErros relatorio(util::W("Erros encontrados na geração do arquivo da empresa ") + params.NOME_FIL +
                                 Periodo(params),
                             impressora, agora);
    Imprimir(relatorio, impressora, [&] { ListarErros(relatorio, cdsErros); });
}

void ImprimirRelatorioGeracao(const core::ListaErros& cdsErros, const core::TParametros& params,
                              const TResumoRelatorio& resumo, report::ImpressoraRelatorio& impressora,
                              const Relogio& agora) {
    RelatorioErros relatorio(util::W("Geração do arquivo SPED EFD da empresa ") + resumo.nomeFilial + Periodo(params),
                             impressora, agora);
    Imprimir(relatorio, impressora, [&] {
        ImprimirResumo(relatorio, cdsErros, resumo);
        // With no problems, the report is just the summary page. Otherwise the full list starts on
        // a new page.
        if (cdsErros.Vazia()) return;
        relatorio.NovaPagina();
        ListarErros(relatorio, cdsErros);
    });
}

}  // namespace app
