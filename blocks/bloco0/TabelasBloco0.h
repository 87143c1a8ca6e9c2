#pragma once
// Tabelas de trabalho do bloco 0 numa execução: participantes, naturezas, textos e itens citados
// pelos documentos. Só o código de blocks/bloco0/ escreve aqui; os outros blocos pedem códigos
// pelas funções dele (CodigoParticipante, ResolverCodigoItem, CodigoNatureza...).
#include <functional>
#include <future>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "blocks/bloco0/ProdutoFat.h"
#include "util/DataHora.h"

namespace blocks {

// cdsLog: uma alteração de uma coluna de um participante no período.
struct TAlteracaoLog {
    std::string CAMPO_LG;
    util::DataHora DATA_LG;
    std::string VRANT_LG;
    std::string COD_MUNICIPIO_IBGE;
};
// Alterações por participante (ARQUIVO_LG, CHAVE_LG), em ordem de CAMPO_LG e DATA_LG. O participante
// sai do mapa no seu primeiro 0150, o que faz o histórico sair uma vez só.
using LogParticipantes = std::map<std::pair<std::string, std::string>, std::vector<TAlteracaoLog>>;

// cdsReg0175: os 0175 gravados, pelas duas chaves que impedem a repetição.
struct TRegistros0175 {
    std::set<std::tuple<std::string, std::string, std::string>> porData;   // COD_PART, DT_ALT, NR_CAMPO
    std::set<std::tuple<std::string, std::string, std::string>> porValor;  // COD_PART, NR_CAMPO, CONT_ANT
};

// Resposta de CodigoParticipante guardada para as referências seguintes ao mesmo participante.
struct TParticipanteResolvido {
    std::string COD_PART;
    bool gravado = false;  // false: não localizado, as mensagens se repetem com cada origem
    std::string UF;        // do cadastro: a UF das apurações por participante (ICMS-ST)
};

// cdsReg0200: um item por código, na ordem de COD_ITEM.
struct TItem0200 {
    int ID = 0;
    std::string COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV, TIPO_ITEM, COD_NCM, EX_IPI,
        COD_GEN, COD_LST;
    double ALIQ_ICMS = 0;
    std::string CEST;
    int FILIAL = 0;
    int64_t LINHA_UNIFICADA = 0;  // linha do 0200 no arquivo unificado; 0: item do ERP
};

// Filhos do 0200, por ID do item (ID_0200).
// cdsReg0205: códigos e descrições anteriores, na ordem em que foram achados.
struct TItem0205 {
    std::string DESCR_ANT_ITEM;
    util::DataHora DT_INI, DT_FIM;
    std::string COD_ANT_ITEM;
};
// cdsReg0210: um componente da ficha técnica; a chave é (ID_0200, COD_ITEM_COMP).
struct TItem0210 {
    double QTD_COMP = 0;  // 6 casas
    double PERDA = 0;     // 4 casas
};

// cdsProd_0210: produto (ou material em processo) cuja ficha técnica vai para o 0210, pela chave
// (PROD, PADRON, TAM_PROD); também marca o produto cujo 0210 já veio do consumo da produção.
struct TFichaNaFila {
    std::string COD_REG0200;  // vazio para o material em processo, resolvido ao abrir a ficha
    std::string TIPO_FISCAL;
    std::string TAM_FICHATEC;
};
using ChaveFicha0210 = std::tuple<std::string, std::string, std::string>;
// Históricos de código e descrição dos itens até o fim do período, lidos uma vez na primeira
// consulta (HistoricoItem.h).
struct TAlteracaoDescricao {  // MPRIMA_PRODUTO_ALTERACOES
    std::string COR, TAM;     // vazio ou "*": toda cor (padronização) e todo tamanho
    std::string DESC_ANTERIOR_MA, COD_ANT_ITEM_MA;
    util::DataHora DATA_INICIAL_MA, DATA_FINAL_MA;
};
struct THistoricosItens {
    std::map<int, std::vector<TItem0205>> itemEstoque;  // ID_PI → valores anteriores, por DT_FIM
    // (PROD_MA, MPRIMA_MA) → alterações, por DATA_FINAL_MA
    std::map<std::pair<std::string, int>, std::vector<TAlteracaoDescricao>> descricoes;
};

// Resposta de ResolverCodigoItem: o código e a conta contábil do item.
struct TItemResolvido {
    std::string codigo;
    std::string conta;
};

// cdsUnComercNF: unidades comerciais das notas do período, pelas duas chaves de pesquisa.
struct TUnidadesComerciais {
    std::map<int, std::set<std::string>> porMPrima;                         // MPRIMA → UN_COMERCIAL
    std::map<std::string, std::set<std::string>, std::less<>> porProduto;  // PROD → UN_COMERCIAL
};

struct TabelasBloco0 {
    std::map<std::pair<char, int>, TParticipanteResolvido> participantes;  // tipo, número
    LogParticipantes cdsLog;
    TRegistros0175 cdsReg0175;

    std::map<std::string, std::string, std::less<>> cdsNatOper;  // NATOPER → COD
    int contadorNatureza = 0;
    int contadorInformacao = 0;  // códigos do 0450
    // 0460 de um arquivo unificado (COD_OBS → TXT) e o código que a geração usa no lugar de um
    // desses quando o seu texto é outro.
    std::map<std::string, std::string, std::less<>> observacoesUnificadas;
    std::map<std::string, std::string, std::less<>> observacoesRenomeadas;

    std::set<std::string, std::less<>> unidades0190;                    // unidades já pedidas
    std::map<std::string, TItem0200, std::less<>> cdsReg0200;            // COD_ITEM
    std::map<std::string, TItemResolvido, std::less<>> itensResolvidos;  // entrada do documento → resposta
    int contadorItens = 0;                                               // ID do próximo 0200
    // Itens de um arquivo unificado cujo código o ERP usa para outro item: o código no arquivo e o
    // novo, com que o 0200 e as linhas do arquivo que o citam saem.
    std::map<std::string, std::string, std::less<>> itensUnificadosTrocados;
    std::map<int, std::vector<TItem0205>> cdsReg0205;
    std::map<std::pair<int, std::string>, TItem0210> cdsReg0210;  // (ID_0200, COD_ITEM_COMP)
    std::map<std::pair<int, std::string>, double> cdsReg0220;    // (ID_0200, UNID_CONV) → FAT_CONV
    std::map<ChaveFicha0210, TFichaNaFila> cdsProd_0210;
    std::optional<std::string> tiposFiscaisProdutoAcabado;  // SPED/TIPOS_FISCAIS_EST_PRODUTO, lido uma vez
    // Como cada item foi citado, para o 0220 calculado antes da gravação dos 0200 (Conversoes0220.h):
    // (ID_0200, produto, matéria-prima, unidade da linha do documento).
    std::set<std::tuple<int, std::string, int, std::string>> origens0220;
    std::optional<THistoricosItens> historicos;
    // Lidas em paralelo desde o início da execução (UnidadesComerciais.h); quem usa espera.
    std::shared_future<TUnidadesComerciais> cdsUnComercNF;
    TProdutoFat produtoFat;  // último código de faturamento calculado
};

}  // namespace blocks
