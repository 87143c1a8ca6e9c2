#include "app/ChavesParametrosSped.h"

namespace app {

namespace {

constexpr ChaveParametroSped kChaves[] = {
    {"AJ_CONHEC_SAIDA_COD", "Reg. C197: Código de ajuste dos conhecimentos de frete p/ NF saída."},
    {"AJ_CONHEC_SAIDA_DESC",
     "Reg. C197: Descrição de ajuste dos conhecimentos de frete p/ NF saída."},
    {"AJ_APUR_CONHEC_SAIDA_COD",
     "Reg. E220: Código do ajuste da apuração e dedução, conforme a Tabela indicada no item "
     "5.1.1."},
    {"AJ_APUR_CONHEC_SAIDA_DESC", "Reg. E220: Descrição complementar do ajuste da apuração."},
    {"FIL_EST_PODER_TERC",
     "Reg. H010: Filial do estoque em poder de terceiros para geração do inventário."},
    {"FIL_EST_DE_TERC",
     "Reg. H010: Filial do estoque de terceiros em poder do informante para geração do "
     "inventário."},
    {"AJ_FRETE_AUTONOMO_COD", "Reg. C197: Código de ajuste dos fretes de transportador autônomo."},
    {"AJ_FRETE_AUTONOMO_DESC",
     "Reg. C197: Descrição de ajuste dos fretes de transportador autônomo."},
    {"REGISTRO_AJUSTE_ICMS_ST", "Identifica se vai gerar o ajuste de ICMS ST no C197 ou D197."},
    {"GERAR_CODCONTAB_D100_D500",
     "Informar \"N\" para não gerar o cód. contábil nos registros D100/D500.", true},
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
    {"FILIAL_INVENTARIO", "Reg. H010: Define a Filial do Inventário."},
    {"FTEC_GERAR_ASSOC_PROD_ACABADO",
     "Reg. H010: Ficha Técnica - Informar \"N\" para Não Gerar Associação Produto Acabado.", true},
    {"SERIE_DOCTO_3_DIGITOS",
     "Formata o Número da Série com 3 dígitos em Documentos de Modelo 55, 65, 57 e 67.", true},
    {"GERAR_VL_ITEM_IR_REG_H010",
     "Reg. H010: Define o Preenchimento do campo do Valor do Item para efeito do Imposto de "
     "Renda.", true},
};

constexpr ChaveParametroSped kChavesGeracao[] = {
    {"AJ_ICMS_REPASSADO_COD", "Reg. C197: Código de ajuste do ICMS repassado."},
    {"AJ_ICMS_REPASSADO_DESC", "Reg. C197: Descrição de ajuste do ICMS repassado."},
    {"GERAR_REG_1400", "Reg. 1400: Gera o registro 1400 (valor como gravado)."},
    {"VALIDAR_REG_0205", "Reg. 0205: \"S\" gera os códigos e descrições anteriores do item.", true},
    {"PESQ_NCM_PADRONIZ_PRODUTO", "Reg. 0200: \"S\" toma o NCM do produto pela padronização.", true},
    {"SEPARAR_ARQ_POR_FILIAL", "\"S\" põe o código da filial no nome do arquivo.", true},
    {"RET_ECOMMERCE", "RET: \"S\" para o comércio eletrônico.", true},
    {"DT_INI_GERACAO_RET", "RET: data de início do tratamento (dd/mm/aaaa)."},
    {"SERIE_NF_GERA_RET", "RET: séries de nota que geram o RET."},
    {"DT_INI_GERACAO_K280_MES_ANO", "Reg. K280: primeiro mês (mm/aaaa)."},
    {"DT_INI_COD_PARTICIPANTE_CNPJ", "Reg. 0150: data a partir da qual o código do participante é o CNPJ."},
    {"INV_ABATER_ICMS_PIS_COFINS", "Reg. H010: \"S\" abate ICMS, PIS e COFINS do valor do inventário.", true},
    {"INV_NAO_ABATER_IMPOSTOS_IR", "Reg. H010: \"S\" não abate os impostos do valor para o IR.", true},
    {"INV_EXCETO_GRUPO_MP", "Reg. H010: grupos de matéria-prima fora do inventário."},
    {"INV_EXCETO_TIPO_MP", "Reg. H010: tipos de matéria-prima fora do inventário."},
    {"TIPOS_FISCAIS_EST_PRODUTO", "Tipos fiscais de produto acabado (padrão 04)."},
    {"COD_CONTAB_FORMATADO", "\"S\" grava o código contábil formatado.", true},
    {"GERAR_COR_MPRIMA", "\"N\" não separa as matérias-primas por cor.", true},
    {"GERAR_REG_C101", "Reg. C101: \"S\" gera o C101 das notas de saída.", true},
    {"GERAR_REG_C101_DEVOLUCAO", "Reg. C101: \"S\" gera o C101 das devoluções.", true},
    {"GERAR_GRADE_MP", "\"S\" separa as matérias-primas por grade.", true},
};

}  // namespace

std::span<const ChaveParametroSped> ChavesParametrosSped() { return kChaves; }
std::span<const ChaveParametroSped> ChavesGeracaoSped() { return kChavesGeracao; }

}  // namespace app
