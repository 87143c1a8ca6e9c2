#pragma once
// Observações (C195) e ajustes do ICMS (C197) de um documento: a área de trabalho que os passos do
// documento preenchem e as linhas gravadas depois do C190.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Dinheiro.h"

namespace core {
struct Geracao;
}

namespace blocks {

struct TDocumentoSaida;
struct TItemSaida;
struct TNotaSaida;

// cdsRegC195: observação de uma informação complementar do documento.
struct TRegC195 {
    std::string COD_OBS, TXT_COMPL, TXT_REG_460;
};

// cdsRegC197: um ajuste; valores em décimos de milésimo.
struct TRegC197 {
    std::string COD_OBS, COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    int64_t VL_BC_ICMS = 0, ALIQ_ICMS = 0, VL_ICMS = 0, VL_OUTROS = 0;
};

// A área de trabalho de um documento, que nasce vazia com ele.
struct TAjustesDocumento {
    std::vector<TRegC195> cdsRegC195;
    std::vector<TRegC197> cdsRegC197;  // cada grupo (COD_OBS) na ordem em que os ajustes chegaram
    bool retDebitoUsado = false;
    bool icmsRepassadoUsado = false;
    bool c110Gravado = false;  // só quando uma linha C110 foi mesmo gravada
    bool c113Gravado = false;
};

// Uma linha C197 (ou D197); os valores em décimos de milésimo.
struct TLinhaAjuste {
    std::string_view COD_AJ{}, DESCR_COMPL_AJ{}, COD_ITEM{};
    int64_t base = 0, aliquota = 0, valor = 0, outros = 0;
};
// A linha, com o seu valor levado às apurações pelo código (ApurarAjusteDocumento).
void GravarC197(core::Geracao& g, const TLinhaAjuste& l);
// D197 dos conhecimentos e documentos do bloco D.
void GravarD197(core::Geracao& g, const TLinhaAjuste& l);

// O valor de um ajuste do documento ('origem' "C197" ou "D197") em cada apuração que o código pede:
// a do ICMS (E110), a do ICMS-ST (E210, quarta posição "1") e a sub-apuração do indicador da quarta
// posição ("3" a "8": 1920). Um ajuste é um valor só em cada uma delas.
void ApurarAjusteDocumento(core::Geracao& g, std::string_view origem, std::string_view codAj, core::Dinheiro valor);

// Código de ajuste de um parâmetro (nome em 'parametro') preenchido; vazio vai para a lista de erros,
// e quem chama deixa os ajustes de 'ajustes' fora do arquivo e da apuração.
bool CodigoAjusteConfigurado(core::Geracao& g, const std::string& codigo, std::string_view parametro,
                             std::string_view ajustes);
// O mesmo para um ajuste cujo valor a apuração conhece sem o código (débito e crédito do RET, ICMS-ST
// do frete): vazio, a linha fica fora do arquivo, o valor fica nos totais e a lista de erros diz o
// parâmetro.
bool CodigoAjusteInformado(core::Geracao& g, const std::string& codigo, std::string_view parametro,
                           std::string_view ajustes);

// Débito do RET e ICMS repassado do item corrente, depois do seu C190.
void AjustesItemSaida(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item);
// O item corrente num ajuste do grupo; itens com o mesmo grupo, código, item e alíquota somam numa linha.
void AcumularAjusteItem(core::Geracao& g, TDocumentoSaida& doc, const TItemSaida& item, std::string_view codObs,
                        std::string_view codAj, std::string_view descricao, double valor, double aliquota, double base);
// Percentual do RET do comércio eletrônico pela origem (CST) e alíquota; 0 sem CFOP ou CST.
double PercentualRetEcommerce(std::string_view cfop, std::string_view cst, double aliquota);
// A regra do CFOP da filial, ou a de todas as filiais, passa o ICMS adiante (Suframa).
bool CfopIcmsRepassado(const core::Geracao& g, int filial, const std::string& cfop);

// C195 do grupo com os seus C197, que vão à apuração do ICMS (e à sub-apuração do RET).
void GravarGrupoAjuste(core::Geracao& g, TAjustesDocumento& ajustes, std::string_view codObs, int filial);

// Observação fiscal da regra do CFOP da nota de saída ("ICMSST" na 5949 sem valor).
void ObservacaoCfop(core::Geracao& g, const TNotaSaida& ns, std::string_view lista);
// "TOTQTDE=1.250;": os marcadores da nota de saída.
std::string ListaMarcadoresSaida(const TDocumentoSaida& doc);
void GravarObservacaoFiscal(core::Geracao& g, const std::string& codigo, std::string_view lista);
// Cada "<NOME>" do texto trocado pelo valor do par NOME=valor da lista "A=1;B=2;".
std::string SubstituirMarcadores(std::string texto, std::string_view lista);

// AjustesFrete.cpp: o ICMS-ST do frete da nota de saída.
// O ICMS-ST do frete na apuração do ST, uma vez só: o C197/D197 do código 'codigo' (do parâmetro
// 'parametro') já o leva ao E210 quando é um código do ST; senão ele entra pelo E220 de
// AJ_APUR_CONHEC_SAIDA_COD, na UF 'uf'. Os dois códigos que o contariam duas vezes, ou nenhum código
// que o conte, vão para a lista de erros.
void ApurarFreteST(core::Geracao& g, std::string_view uf, const std::string& codigo, std::string_view parametro,
                   core::Dinheiro valor);
// C195 ou D195 ('registro') do conhecimento do frete: "STTRNP" emitido no período, "STTRFP" depois.
void ObservacaoPeriodoConhecimento(core::Geracao& g, std::string_view registro, bool posterior);
bool TransportadorAutonomo(const TNotaSaida& ns);
bool TransportadorNaoInscritoMG(const core::Geracao& g, const TNotaSaida& ns);
void AjusteFreteSaida(core::Geracao& g, const TNotaSaida& ns);
void AjusteConhecimentosFrete(core::Geracao& g, const TNotaSaida& ns);
void AjusteFreteAutonomoMG(core::Geracao& g, const TNotaSaida& ns);
// O tratamento do frete que vale para a nota (autônomo em MG ou conhecimentos).
void AjustesFreteNota(core::Geracao& g, const TNotaSaida& ns);

}  // namespace blocks
