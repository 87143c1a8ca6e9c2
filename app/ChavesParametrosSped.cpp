/*
 * Holds a fixed table of the "SPED" group keys in PARAM. Each entry has its key, a description for
 * the screen and the kind of value it accepts; entries with no third field default to Texto. Two
 * spans expose the table: the first 26 entries are the window editor's keys, and the whole table
 * is every key the user may set. ConferirValorParametro checks a candidate value against the
 * entry's kind. It returns the message to show, or an empty string when the value fits.
 */
#include "app/ChavesParametrosSped.h"

#include <fmt/format.h>

#include "util/TextoData.h"

namespace app {

namespace {

using enum ValorParametro;

// Order matters: the 26 entries before the marker comment are the editor's keys, in screen order.
// kChavesDoEditor counts exactly those, so an entry added or removed above the marker must change
// that constant too.
constexpr ChaveParametroSped kChaves[] = {
    {"AJ_CONHEC_SAIDA_COD", "Reg. C197: Código de ajuste dos conhecimentos de frete p/ NF saída."},
    {"AJ_CONHEC_SAIDA_DESC",
     "Reg. C197: Descrição de ajuste dos conhecimentos de frete p/ NF saída."},
    {"AJ_APUR_CONHEC_SAIDA_COD",
     "Reg. E220: Código do ajuste da apuração e dedução, conforme a Tabela indicada no item "
     "5.1.1."},
    {"AJ_APUR_CONHEC_SAIDA_DESC", "Reg. E220: Descrição complementar do ajuste da apuração."},
    {"FIL_EST_PODER_TERC",
     "Reg. H010: Filial do estoque em poder de terceiros para geração do inventário.", Inteiro},
    {"FIL_EST_DE_TERC",
     "Reg. H010: Filial do estoque de terceiros em poder do informante para geração do "
     "inventário.",
     Inteiro},
    {"AJ_FRETE_AUTONOMO_COD", "Reg. C197: Código de ajuste dos fretes de transportador autônomo."},
    {"AJ_FRETE_AUTONOMO_DESC",
     "Reg. C197: Descrição de ajuste dos fretes de transportador autônomo."},
    {"REGISTRO_AJUSTE_ICMS_ST", "Identifica se vai gerar o ajuste de ICMS ST no C197 ou D197.", Registro},
    {"GERAR_CODCONTAB_D100_D500",
     "Informar \"N\" para não gerar o cód. contábil nos registros D100/D500.", SimNao},
    {"AJ_FRETE_AUT_TRFMG_COD",
     "Reg. C197: Código de ajuste dos fretes de transportador autônomo e não inscrito em MG."},
    {"AJ_FRETE_AUT_TRFMG_DESC",
     "Reg. C197: Descrição de ajuste dos fretes de transportador autônomo e não inscrito em MG."},
    {"AJ_RET_DEBITO_COD", "Reg. C197: Código de ajuste de Débito do RET."},
    {"AJ_RET_DEBITO_DESC", "Reg. C197: Descrição de ajuste de Débito do RET."},
    {"AJ_RET_CREDITO_COD", "Reg. C197: Código de ajuste de Crédito do RET."},
    {"AJ_RET_CREDITO_DESC", "Reg. C197: Descrição de ajuste de Crédito do RET."},
    {"AJ_RET_ESTORNO_CRED_COD", "Reg. C197: Código de ajuste de Estorno de Crédito do RET."},
    {"AJ_RET_ESTORNO_CRED_DESC", "Reg. C197: Descrição de ajuste de Estorno de Crédito do RET."},
    {"AJ_DEB_DIFAL_REG_E111_COD",
     "Reg. E111: Código de ajuste de Débito do DIFAL para a UF de MG."},
    {"AJ_DEB_DIFAL_REG_E111_DESC",
     "Reg. E111: Descrição de ajuste de Débito do DIFAL para a UF de MG."},
    {"AJ_DEB_DIFAL_REG_E311_COD",
     "Reg. E311: Código de ajuste de Débito do DIFAL para a UF de MG."},
    {"AJ_DEB_DIFAL_REG_E311_DESC",
     "Reg. E311: Descrição de ajuste de Débito do DIFAL para a UF de MG."},
    {"FILIAL_INVENTARIO", "Reg. H010: Define a Filial do Inventário.", Inteiro},
    {"FTEC_GERAR_ASSOC_PROD_ACABADO",
     "Reg. H010: Ficha Técnica - Informar \"N\" para Não Gerar Associação Produto Acabado.", SimNao},
    {"SERIE_DOCTO_3_DIGITOS",
     "Formata o Número da Série com 3 dígitos em Documentos de Modelo 55, 65, 57 e 67.", SimNao},
    {"GERAR_VL_ITEM_IR_REG_H010",
     "Reg. H010: Define o Preenchimento do campo do Valor do Item para efeito do Imposto de "
     "Renda.",
     SimNao},
    // Daqui em diante, as chaves que o editor da janela não mostra.
    {"GERAR_REG_1400", "Reg. 1400: Informar \"N\" para não gerar os valores agregados por município.", SimNao},
    {"AJ_ICMS_REPASSADO_COD", "Reg. C197: Código de ajuste do ICMS repassado."},
    {"AJ_ICMS_REPASSADO_DESC", "Reg. C197: Descrição de ajuste do ICMS repassado."},
    {"DT_INI_GERACAO_RET", "Reg. C197: Data de início do RET (dd/mm/aaaa); vazio, sem RET.", Data},
    {"RET_ECOMMERCE", "RET do comércio eletrônico: \"S\" para os ajustes do RET nas vendas não presenciais.",
     SimNao},
    {"SERIE_NF_GERA_RET", "Séries das notas fiscais de saída que geram os ajustes do RET."},
    {"SEPARAR_ARQ_POR_FILIAL", "\"S\" para pôr o código da filial no nome do arquivo gerado.", SimNao},
    {"DT_INI_GERACAO_K280_MES_ANO",
     "Reg. K280: Data (dd/mm/aaaa) a partir da qual as correções são do próprio período.", Data},
    {"PESQ_NCM_PADRONIZ_PRODUTO", "Reg. 0200: \"S\" para tomar o NCM da padronização do produto, quando houver.",
     SimNao},
    {"DT_INI_ABAT_ICMS_BC_PIS_COFINS",
     "Início (dd/mm/aaaa) do período em que o ICMS sai da base do PIS/COFINS.", Data},
    {"DT_FIM_ABAT_ICMS_BC_PIS_COFINS", "Fim (dd/mm/aaaa) do período em que o ICMS sai da base do PIS/COFINS.",
     Data},
    {"DT_INI_COD_PARTICIPANTE_CNPJ",
     "Reg. 0150: Data (dd/mm/aaaa) a partir da qual o código do participante é o CNPJ.", Data},
    {"VALIDAR_REG_0205", "Reg. 0205: \"S\" para conferir as alterações do item antes de informá-las.", SimNao},
    {"INV_ABATER_ICMS_PIS_COFINS", "Reg. H010: \"S\" para abater ICMS, PIS e COFINS do valor do inventário.",
     SimNao},
    {"INV_NAO_ABATER_IMPOSTOS_IR",
     "Reg. H010: \"S\" para o valor do item para o Imposto de Renda sem abater os impostos.", SimNao},
    {"INV_EXCETO_GRUPO_MP", "Reg. H010: Grupos de matéria-prima que ficam fora do inventário."},
    {"INV_EXCETO_TIPO_MP", "Reg. H010: Tipos de matéria-prima que ficam fora do inventário."},
    {"TIPOS_FISCAIS_EST_PRODUTO",
     "Tipos fiscais de produto acabado, separados por \"-\" (vazio: 04); efd tipos-fiscais lista os tipos."},
    {"COD_CONTAB_FORMATADO", "Reg. 0500: \"S\" para o código da conta no formato do plano de contas.", SimNao},
    {"GERAR_COR_MPRIMA", "Reg. 0200: Informar \"N\" para não separar as matérias-primas por cor.", SimNao},
    {"GERAR_GRADE_MP", "Reg. 0200: \"S\" para separar as matérias-primas por tamanho (grade).", SimNao},
    {"GERAR_REG_C101", "Reg. C101: \"S\" para gerar o C101 (DIFAL/FCP) das notas de saída.", SimNao},
    {"GERAR_REG_C101_DEVOLUCAO", "Reg. C101: \"S\" para gerar o C101 das devoluções recebidas.", SimNao},
};

// As chaves do editor da janela vêm primeiro na tabela.
constexpr size_t kChavesDoEditor = 26;

}  // namespace

// The first kChavesDoEditor (26) entries. If a key were inserted above the marker without raising
// the count, the last editor key would move into the command-line-only part.
std::span<const ChaveParametroSped> ChavesParametrosSped() {
    return std::span<const ChaveParametroSped>(kChaves).first(kChavesDoEditor);
}

// The whole array converts to a span of all its entries: the editor's keys first, then the rest.
std::span<const ChaveParametroSped> ChavesParametrosDefiniveis() { return kChaves; }

// The value is checked only against the entry's ValorParametro kind. The key name is used only
// inside the message.
std::string ConferirValorParametro(const ChaveParametroSped& chave, std::string_view valor) {
    // An empty value fits every kind, because clearing a key returns it to its default.
    if (valor.empty()) return {};
    switch (chave.valor) {
        // Free text, such as the adjustment codes, descriptions and series lists, is never
        // refused.
        case ValorParametro::Texto: return {};
        case ValorParametro::SimNao:
            // The comparison is exact, so "s", "Sim" or " S" are refused. This matches the
            // header's note that reading compares "S" and "N" exactly.
            if (valor == "S" || valor == "N") return {};
            return fmt::format("{} aceita S ou N, em maiúscula (veio \"{}\").", chave.chave, valor);
        case ValorParametro::Inteiro:
            // Only digits are allowed, at most 9 of them. That keeps the value below
            // 1,000,000,000, so it fits an int: "0012" passes, while "-1", "12a" and "1234567890"
            // (10 digits) are refused.
            if (valor.size() <= 9 && valor.find_first_not_of("0123456789") == std::string_view::npos) return {};
            return fmt::format("{} aceita o código de uma filial, só dígitos (veio \"{}\"); efd filiais lista os "
                               "códigos.",
                               chave.chave, valor);
        case ValorParametro::Data: {
            // The value must be a date that util::LerData accepts, with a year of 1900 or later. A
            // parsed date with year 1899 is still refused.
            const auto data = util::LerData(valor);
            if (data && data->ano >= 1900) return {};
            return fmt::format("{} aceita uma data dd/mm/aaaa (veio \"{}\").", chave.chave, valor);
        }
        case ValorParametro::Registro:
            // Only the two record names are accepted, in upper case.
            if (valor == "C197" || valor == "D197") return {};
            return fmt::format("{} aceita C197 ou D197 (veio \"{}\").", chave.chave, valor);
    }
    // Reached only for a kind not listed in the switch; such a value is accepted.
    return {};
}

}  // namespace app
