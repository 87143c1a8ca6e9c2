#include "blocks/blocoK/ConsumoMPrima.h"

#include "core/Geracao.h"

namespace blocks {

namespace {

std::string EntreAspas(const std::string& valor) {
    std::string s = "'";
    for (const char c : valor) s += c == '\'' ? std::string("''") : std::string(1, c);
    return s + "'";
}

}  // namespace

std::string FiltroFichaTecnica(const TFiltros& f) {
    std::string filtro;
    auto condicao = [&](const char* coluna, const std::string& valor) {
        if (valor.empty()) return;
        if (!filtro.empty()) filtro += " AND ";
        filtro += std::string(coluna) + " = " + EntreAspas(valor);
    };
    condicao("PROD_FTP", f.produto);
    condicao("PADRONIZ", f.padronizacao);
    condicao("TAMANHO", f.tamanho);
    return filtro;
}

std::vector<TLinhaConsumo> TConsumoMPrima::CarregarConsumo(const TFiltros& filtros) const {
    // Com a conferência da filial, o produto da linha e o produto da ficha são da mesma filial (ou
    // o da ficha não tem filial).
    auto q = filtros.conferirFilial
                 ? g_.Preparar(
                       "SELECT CONS.*, P.TAM_BASE_PR, M.TIPO_FISCAL_MP, M.QUEBRA_MP FROM "
                       "CONSUMO_MPRIMA_WHERE(:PWHERE, :MPASSOCIADA) CONS LEFT JOIN MPRIMA M ON M.COD_MP = "
                       "CONS.PMPRIMA LEFT JOIN PRODUTO P ON P.COD_PR = CONS.PPROD WHERE ((SELECT FILIAL_PR FROM "
                       "PRODUTO PA WHERE PA.COD_PR = IIF(CONS.PPROD_FTEC IS NULL, CONS.PPROD, CONS.PPROD_FTEC)) IS "
                       "NULL OR ((SELECT FILIAL_PR FROM PRODUTO PR WHERE PR.COD_PR = CONS.PPROD) = (SELECT FILIAL_PR "
                       "FROM PRODUTO PA WHERE PA.COD_PR = IIF(CONS.PPROD_FTEC IS NULL, CONS.PPROD, "
                       "CONS.PPROD_FTEC))))")
                 : g_.Preparar(
                       "SELECT CONS.*, P.TAM_BASE_PR, M.TIPO_FISCAL_MP, M.QUEBRA_MP FROM "
                       "CONSUMO_MPRIMA_WHERE(:PWHERE, :MPASSOCIADA) CONS LEFT JOIN MPRIMA M ON M.COD_MP = "
                       "CONS.PMPRIMA LEFT JOIN PRODUTO P ON P.COD_PR = CONS.PPROD");
    q->Param("PWHERE", FiltroFichaTecnica(filtros)).Param("MPASSOCIADA", filtros.associados ? "S" : "N");
    std::vector<TLinhaConsumo> linhas;
    while (q->Proximo()) {
        const db::Consulta& c = *q;
        linhas.push_back({.PPROD = c["PPROD"].Texto(),
                          .PPADRON = c["PPADRON"].Texto(),
                          .PTAM = c["PTAM"].Texto(),
                          .PMPRIMA = static_cast<int>(c["PMPRIMA"].Inteiro()),
                          .PCOR = c["PCOR"].Texto(),
                          .PTAMFTEC = c["PTAMFTEC"].Texto(),
                          .PCONSUMO = c["PCONSUMO"].Real(),
                          .PMPRIMA_ORIG_ANT = static_cast<int>(c["PMPRIMA_ORIG_ANT"].Inteiro()),
                          .PCOR_ORIG_ANT = c["PCOR_ORIG_ANT"].Texto(),
                          .COD_PRODUTO_MP = c["COD_PRODUTO_MP"].Texto(),
                          .PPROD_FTEC = c["PPROD_FTEC"].Texto(),
                          .TAM_BASE_PR = c["TAM_BASE_PR"].Texto(),
                          .TIPO_FISCAL_MP = c["TIPO_FISCAL_MP"].Texto(),
                          .QUEBRA_MP = c["QUEBRA_MP"].Real()});
    }
    return linhas;
}

}  // namespace blocks
