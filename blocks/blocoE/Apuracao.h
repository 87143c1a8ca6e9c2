#pragma once
// Totais e resumos da apuração que os documentos dos blocos C e D acumulam numa execução e o bloco E
// grava. Só o código de blocks/blocoE/ escreve aqui; os documentos entregam os seus valores pelas
// funções de ApuracaoIcms.h, ApuracaoIpi.h e ApuracaoDifal.h.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Dinheiro.h"
#include "util/DataHora.h"

namespace blocks {

using core::Dinheiro;

// TotaisApuracaoICMS: os catorze valores do E110.
struct TotaisApuracaoICMS {
    Dinheiro VL_TOT_DEBITOS;
    Dinheiro VL_AJ_DEBITOS;
    Dinheiro VL_TOT_AJ_DEBITOS;
    Dinheiro VL_ESTORNOS_CRED;
    Dinheiro VL_TOT_CREDITOS;
    Dinheiro VL_AJ_CREDITOS;
    Dinheiro VL_TOT_AJ_CREDITOS;
    Dinheiro VL_ESTORNOS_DEB;
    Dinheiro VL_SLD_CREDOR_ANT;
    Dinheiro VL_SLD_APURADO;
    Dinheiro VL_TOT_DED;
    Dinheiro VL_ICMS_RECOLHER;
    Dinheiro VL_SLD_CREDOR_TRANSPORTAR;
    Dinheiro DEB_ESP;
};

// cdsRegE310: DIFAL e FCP por UF de destino (e a parcela do remetente na linha da UF da empresa).
struct TRegE310 {
    Dinheiro VL_TOT_DEBITOS_DIFAL;
    Dinheiro VL_TOT_DEB_FCP;
    Dinheiro VL_TOT_CREDITOS_DIFAL;
    Dinheiro VL_TOT_CRED_FCP;  // o FCP das devoluções, na UF de destino da venda devolvida
};

// Os valores de um tributo (DIFAL ou FCP) do E310 de um arquivo unificado, sem os saldos (refeitos).
struct TValoresE310 {
    Dinheiro saldoCredorAnterior, debitos, outrosDebitos, creditos, outrosCreditos, deducoes, debitoEspecial;
};
struct TRegE310Unificado {
    TValoresE310 difal, fcp;
};

// cdsRegE313: uma linha por documento de saída com parcela do remetente, pela chave.
struct TRegE313 {
    std::string COD_PART, MODELO, SERIE, DOCTO, CHAVE;
    util::DataHora EMISSAO;
    Dinheiro VALOR;
};

// cdsRegE316: uma obrigação a recolher por documento.
struct TRegE316 {
    util::DataHora VENCTO;
    std::string COD_RECEITA;
    Dinheiro VR_OBRIGACAO;
};

// cdsRegE510: IPI por (CFOP, CST_IPI).
struct TRegE510 {
    Dinheiro VL_CONT_IPI, VL_BC_IPI, VL_IPI;
};

// cdsRegE210: ICMS-ST por UF, os campos que vêm dos documentos e dos ajustes (os saldos saem deles
// pelas fórmulas do leiaute, na gravação).
struct TRegE210 {
    Dinheiro VL_SLD_CRED_ANT_ST;  // só o de um arquivo unificado: o ERP não guarda o saldo credor do ST
    Dinheiro VL_DEVOL_ST, VL_RESSARC_ST, VL_OUT_CRED_ST, VL_AJ_CREDITOS_ST, VL_RETENCAO_ST, VL_OUT_DEB_ST,
        VL_AJ_DEBITOS_ST, VL_DEDUCOES_ST, DEB_ESP_ST;
};

// cdsRegE220: um ajuste da apuração do ST por UF e código; a descrição é a da primeira contribuição.
struct TRegE220 {
    std::string DESCR_COMPL_AJ;
    Dinheiro VL_AJ_APUR;
};

// cdsRegE250: uma obrigação do ST a recolher, nunca somada a outra.
struct TRegE250 {
    std::string UF, COD_OR, COD_REC;
    util::DataHora DT_VCTO;
    std::string TXT_COMPL;
    Dinheiro VL_OR;
    // Só os de um arquivo unificado trazem o processo e o mês de referência (vazio: o do período).
    std::string NUM_PROC{}, IND_PROC{}, PROC{}, MES_REF{};
};

struct TApuracao {
    TotaisApuracaoICMS totais;
    // cdsRegE111: ajustes da apuração por (COD_AJ, DESCR_COMPL_AJ).
    std::map<std::pair<std::string, std::string>, Dinheiro> E111;
    // Valores declaratórios (E115), só de um arquivo unificado: por (COD_INF_ADIC, DESCR_COMPL_AJ).
    std::map<std::pair<std::string, std::string>, Dinheiro> E115;
    std::map<std::string, TRegE310> E310;  // por UF
    std::map<std::string, TRegE313> E313;  // por CHAVE
    // Por (UF, FILIAL, SERIE, DOCTO, COD_OBRIGACAO): dois documentos de mesmo número em séries ou
    // filiais diferentes são duas obrigações.
    std::map<std::tuple<std::string, int, std::string, std::string, std::string>, TRegE316> E316;
    std::map<std::pair<std::string, std::string>, TRegE510> cdsRegE510;  // por CFOP, CST_IPI
    std::map<std::string, TRegE210> cdsRegE210;                          // por UF
    std::map<std::pair<std::string, std::string>, TRegE220> cdsRegE220;  // por UF, COD_AJ_APUR
    std::vector<TRegE250> cdsRegE250;                                    // na ordem em que chegaram
    // A apuração do DIFAL e do FCP de um arquivo unificado, à parte da dos documentos do ERP (que tem
    // regras próprias na UF da empresa) e somada a ela na gravação: E310 por UF, E311 por (UF,
    // COD_AJ_APUR, DESCR_COMPL_AJ) e as obrigações (E316, com os campos do E250) na ordem do arquivo.
    std::map<std::string, TRegE310Unificado> E310Unificado;
    std::map<std::tuple<std::string, std::string, std::string>, Dinheiro> E311Unificado;
    std::vector<TRegE250> E316Unificado;
    // A apuração do IPI de um arquivo unificado: o saldo credor anterior (E520) e os ajustes (E530,
    // cada um com os seus E531) como vieram, com as somas dos ajustes a débito e a crédito.
    Dinheiro E520SaldoAnteriorUnificado, E530DebitosUnificados, E530CreditosUnificados;
    // As informações dos ajustes de um arquivo unificado (E112/E113, E230/E240, E312/E313), código e
    // linha na ordem do arquivo, pela chave da linha do ajuste a que pertencem: saem depois dela.
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, std::string>>> E111Filhos;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, std::string>>> E220Filhos;
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<std::pair<std::string, std::string>>>
        E311Filhos;
    std::vector<std::pair<std::string, std::string>> E530Unificado;  // código e linha, na ordem do arquivo
};

}  // namespace blocks
