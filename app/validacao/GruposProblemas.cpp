/*
 * Groups a generation's problems for the report. Each problem is keyed by type, register and
 * either its rule (file problems that have one) or a template of its message with numbers and
 * quoted text removed, so the same fault in many documents lands in one group. File problems,
 * per-rule counts of unlisted problems and data errors all feed one map, and the groups are then
 * sorted by type and size. OndeCorrigir points to the place to fix, from the rule or message text
 * first and then from the register.
 */
#include "app/validacao/GruposProblemas.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <tuple>

#include "util/Texto1252.h"

namespace app {

namespace {

// A mensagem sem o que muda de um documento para outro: números viram "#" e o que está entre
// aspas vira "...".
std::string Molde(std::string_view mensagem) {
    std::string molde;
    bool entreAspas = false;
    // Example: Nota 123 de 1.234,56 "ABC" becomes Nota # de # "...": each digit run gives one '#',
    // the separators inside the number are skipped, and the quoted text is replaced.
    for (size_t i = 0; i < mensagem.size(); ++i) {
        const char c = mensagem[i];
        if (c == '"') {
            // Only the opening quote writes the placeholder, so a quote that is never closed drops
            // the rest of the message.
            if (!entreAspas) molde += "\"...\"";
            entreAspas = !entreAspas;
        } else if (entreAspas) {
            continue;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (molde.empty() || molde.back() != '#') molde += '#';
        } else if ((c == '.' || c == ',') && !molde.empty() && molde.back() == '#' && i + 1 < mensagem.size() &&
                   std::isdigit(static_cast<unsigned char>(mensagem[i + 1]))) {
            continue;  // "1.234,56" é um número só
        } else {
            molde += c;
        }
    }
    return molde;
}

TipoProblema Tipo(const core::TErro& e, bool doArquivo) {
    // Data errors are Dados whatever their advertencia flag says.
    if (!doArquivo) return TipoProblema::Dados;
    return e.advertencia ? TipoProblema::AdvertenciaArquivo : TipoProblema::ErroArquivo;
}

bool Contem(std::string_view texto, std::string_view trecho) { return texto.find(trecho) != std::string_view::npos; }

}  // namespace

std::string OndeCorrigir(const core::TErro& erro) {
    const std::string_view reg = erro.REG;
    const std::string& texto = erro.regra.empty() ? erro.MENS : erro.regra;
    // The text tests come before the register tests, so a parameter or filial message gets that
    // answer whatever its register.
    if (reg == "C170" && Contem(texto, util::W("NF-e própria")))
        return "opção desta geração: desmarque \"Itens de saída das NFEs\" (efd gerar --c170-saidas N)";
    if (Contem(texto, util::W("parâmetro")) || Contem(texto, "PARAM"))
        return "parâmetro SPED: botão Parametros da janela (efd parametros --definir)";
    if (Contem(texto, "filial")) return "cadastro da filial no ERP";
    if (reg.empty() || reg == "0000" || reg == "0005" || reg == "0100") return "cadastro da filial e do contabilista no ERP";
    if (reg == "0150" || reg == "0175") return "cadastro do participante (cliente, fornecedor) no ERP";
    if (reg == "0190" || reg.starts_with("02")) return "cadastro do item (produto, matéria-prima) no ERP";
    if (reg == "0400" || reg == "0450" || reg == "0460") return "natureza ou observação fiscal no ERP";
    // reg is not empty here, because an empty reg already returned above, so front() is valid.
    const char bloco = reg.front();
    if (bloco == 'C' || bloco == 'D') return "documento (nota, conhecimento) no ERP";
    if (bloco == 'E') return "ajustes da apuração: documentos e parâmetros SPED";
    if (bloco == 'H' || bloco == 'K') return "estoque e produção no ERP";
    if (bloco == '1') return "documentos do mês (exportação, RET) no ERP";
    return "o arquivo do gerador: avise o suporte com o relatório";
}

std::vector<GrupoProblemas> AgruparProblemas(const core::ListaErros& erros) {
    std::map<std::tuple<TipoProblema, std::string, std::string>, GrupoProblemas> grupos;
    const auto acrescentar = [&](const core::TErro& e, bool doArquivo, size_t quantos) {
        const TipoProblema tipo = Tipo(e, doArquivo);
        const std::string chave = doArquivo && !e.regra.empty() ? e.regra : Molde(e.MENS);
        // operator[] creates a group with quantidade 0, and that zero marks the first problem of
        // the key, which fills the description and the place to fix.
        GrupoProblemas& g = grupos[{tipo, e.REG, chave}];
        if (g.quantidade == 0) {
            g.tipo = tipo;
            g.REG = e.REG;
            g.descricao = doArquivo && !e.regra.empty() ? e.regra : e.MENS;
            g.ondeCorrigir = OndeCorrigir(e);
        }
        g.quantidade += quantos;
        // At most kDocumentosPorGrupo (3) documents, without repeats. A linear search over so few
        // is enough.
        if (!e.documento.empty() && g.documentos.size() < kDocumentosPorGrupo &&
            std::find(g.documentos.begin(), g.documentos.end(), e.documento) == g.documentos.end())
            g.documentos.push_back(e.documento);
    };
    for (const core::TErro& e : erros.ProblemasArquivo()) acrescentar(e, true, 1);
    // Os que passaram do limite da lista só contam, na regra deles.
    for (const core::ListaErros::NaoListados& n : erros.NaoListadosPorRegra()) acrescentar(n.regra, true, n.quantidade);
    for (const core::TErro& e : erros.Erros()) acrescentar(e, false, 1);

    std::vector<GrupoProblemas> lista;
    for (auto& [chave, g] : grupos) lista.push_back(std::move(g));
    // The map already orders by the key tuple, and stable_sort keeps that order among groups of
    // equal type and size. Example: ErroArquivo groups of 5 and 2 come before any
    // AdvertenciaArquivo group, following the enum order.
    std::stable_sort(lista.begin(), lista.end(), [](const GrupoProblemas& a, const GrupoProblemas& b) {
        if (a.tipo != b.tipo) return a.tipo < b.tipo;
        return a.quantidade > b.quantidade;
    });
    return lista;
}

ContagemProblemas ContarProblemas(const core::ListaErros& erros) {
    ContagemProblemas c;
    for (const core::TErro& e : erros.ProblemasArquivo()) ++(e.advertencia ? c.advertencias : c.erros);
    for (const core::ListaErros::NaoListados& n : erros.NaoListadosPorRegra())
        (n.regra.advertencia ? c.advertencias : c.erros) += n.quantidade;
    // Data errors all count as dados, with no advertencia split.
    c.dados = erros.Erros().size();
    return c;
}

}  // namespace app
