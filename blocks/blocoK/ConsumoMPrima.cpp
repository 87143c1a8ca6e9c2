/*
 * Reads the technical-sheet consumption lines of a product from the CONSUMO_MPRIMA_WHERE
 * procedure. The procedure receives a WHERE text built from the filters and a flag for associated
 * products. Each row becomes a TLinhaConsumo, with the raw material's fiscal type and loss added
 * through a left join on MPRIMA. Rows are kept in the order the query returns them.
 */
#include "blocks/blocoK/ConsumoMPrima.h"

#include "core/Geracao.h"

namespace blocks {

namespace {

// Wraps a value in single quotes and doubles any quote inside, so O'B becomes 'O''B'. The text is
// passed as a procedure parameter.
std::string EntreAspas(const std::string& valor) {
    std::string s = "'";
    for (const char c : valor) s += c == '\'' ? std::string("''") : std::string(1, c);
    return s + "'";
}

// "PROD_FTP = 'x' AND PADRONIZ = 'y' AND TAMANHO = 'z'", só com os valores não vazios.
std::string FiltroFichaTecnica(const TFiltros& f) {
    std::string filtro;
    auto condicao = [&](const char* coluna, const std::string& valor) {
        // Empty values add no condition, so an empty padronização or tamanho does not restrict
        // that column, and all-empty filters give an empty text.
        if (valor.empty()) return;
        if (!filtro.empty()) filtro += " AND ";
        filtro += std::string(coluna) + " = " + EntreAspas(valor);
    };
    // The conditions are joined with AND in a fixed order. For example, produto 1020 with tamanho
    // M gives PROD_FTP = '1020' AND TAMANHO = 'M'.
    condicao("PROD_FTP", f.produto);
    condicao("PADRONIZ", f.padronizacao);
    condicao("TAMANHO", f.tamanho);
    return filtro;
}

}  // namespace

std::vector<TLinhaConsumo> TConsumoMPrima::CarregarConsumo(const TFiltros& filtros) const {
    auto q = g_.Preparar(
        "SELECT CONS.*, M.TIPO_FISCAL_MP, M.QUEBRA_MP FROM CONSUMO_MPRIMA_WHERE(:PWHERE, :MPASSOCIADA) CONS LEFT "
        "JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA");
    // The associated-products flag is sent as "S" or "N".
    q->Param("PWHERE", FiltroFichaTecnica(filtros)).Param("MPASSOCIADA", filtros.associados ? "S" : "N");
    std::vector<TLinhaConsumo> linhas;
    while (q->Proximo()) {
        const db::Consulta& c = *q;
        // The integer columns are narrowed to int, and the row fields are filled in declaration
        // order by designated initializers.
        linhas.push_back({.PMPRIMA = static_cast<int>(c["PMPRIMA"].Inteiro()),
                          .PCOR = c["PCOR"].Texto(),
                          .PTAMFTEC = c["PTAMFTEC"].Texto(),
                          .PCONSUMO = c["PCONSUMO"].Real(),
                          .PMPRIMA_ORIG_ANT = static_cast<int>(c["PMPRIMA_ORIG_ANT"].Inteiro()),
                          .PCOR_ORIG_ANT = c["PCOR_ORIG_ANT"].Texto(),
                          .COD_PRODUTO_MP = c["COD_PRODUTO_MP"].Texto(),
                          .PPROD_FTEC = c["PPROD_FTEC"].Texto(),
                          .TIPO_FISCAL_MP = c["TIPO_FISCAL_MP"].Texto(),
                          .QUEBRA_MP = c["QUEBRA_MP"].Real()});
    }
    return linhas;
}

}  // namespace blocks
