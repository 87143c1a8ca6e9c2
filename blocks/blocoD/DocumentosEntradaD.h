#pragma once
// Conhecimentos de transporte (D100, D190) e documentos de comunicação (D500, D590) tomados pela
// filial: documentos de NOTAENT que as notas de entrada despacham pelo modelo.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace core {
struct Geracao;
}

namespace blocks {

struct TNotaEntrada;
struct TDocumentoEntrada;

// Uma linha do resumo analítico do conhecimento, valores em décimos de milésimo.
struct TRegD190 {
    int64_t VL_OPR = 0, VL_BC_ICMS = 0, VL_ICMS = 0, VL_RED_BC = 0;
    std::string COD_OBS;
};
// cdsRegD190 por (CST_ICMS, CFOP, ALIQ_ICMS), a alíquota em décimos de milésimo; nasce vazio a
// cada documento.
using ResumoD190 = std::map<std::tuple<std::string, std::string, int64_t>, TRegD190>;

// Redução da base do documento em décimos de milésimo: só com CST 20 ou 70, VALOR_NE − BICM_NE;
// negativa ou abaixo de dez centavos vale zero (também para o C590).
int64_t ReducaoBaseDoc(const TNotaEntrada& ne);

// O resumo de um registro só dos documentos sem itens (C590 das contas de consumo, D590 da
// comunicação), com os totais do próprio documento; 'campoBaseST' e 'campoST' são os nomes que o
// registro dá à base e ao imposto do ST.
void GravarResumoDocumento(core::Geracao& g, const TNotaEntrada& ne, const char* reg, const char* campoBaseST,
                           const char* campoST);

// COD_CTA do D100 e do D500: a conta do centro de custo, salvo SPED/GERAR_CODCONTAB_D100_D500 "N".
std::string ContaDocumentoD(const core::Geracao& g, const TNotaEntrada& ne);

// IND_FRT do D100 pelo TPFRETE_NE do ERP; um valor fora do leiaute vai para a lista de erros.
std::string IndicadorFreteConhecimento(core::Geracao& g, const TNotaEntrada& ne);

void GerarD100(core::Geracao& g, const TDocumentoEntrada& doc);
void AcumularD190(ResumoD190& resumo, const TNotaEntrada& ne);
void GravarD190(core::Geracao& g, ResumoD190& resumo);
// D195 (com o 0460) e D197 de cada ajuste informado no ERP para o conhecimento, que vão à apuração
// do ICMS; as linhas de uma mesma informação ficam debaixo de um D195. Sem ajustes informados, com
// SPED/REGISTRO_AJUSTE_ICMS_ST "D197": o ICMS-ST do frete da venda para outra UF que o conhecimento
// levou (D195 "STTRNP" ou "STTRFP"), que vai à apuração do ST.
void GerarD195D197(core::Geracao& g, const TNotaEntrada& ne);
// O conhecimento inteiro: D100 e, quando não foi cancelado, D190 (os D195/D197 seguem o D190).
void GerarConhecimentoTransporte(core::Geracao& g, const TDocumentoEntrada& doc);

void GerarD500(core::Geracao& g, const TDocumentoEntrada& doc);
void GerarD590(core::Geracao& g, const TDocumentoEntrada& doc);
// D500 e, quando não foi cancelado, o seu D590.
void GerarDocumentoComunicacao(core::Geracao& g, const TDocumentoEntrada& doc);

}  // namespace blocks
