#pragma once
// Posições com terceiros do inventário (H010) e do estoque escriturado (K200): materiais e produtos
// da filial em poder de terceiros (IND_PROP "1") e de terceiros em poder da filial ("2"). O ERP não
// guarda saldo delas: cada posição sai das remessas e dos retornos numa janela que termina na data
// de referência, e se soma às tabelas das matérias-primas (cdsEstMP) e dos produtos (cdsInventProd).
#include <string>

#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoH/EstoqueProdutos.h"
#include "db/Banco.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Início da janela das remessas: a data-base do parâmetro quando informada; senão 360 dias antes de
// 'referencia' até novembro de 2020 e, daí em diante, 01/12/2019.
util::DataHora DataBaseInicio(const util::DataHora& parametro, const util::DataHora& referencia);

// Materiais remetidos para industrialização que ainda estão com o terceiro (SALDO_REMESSA_INDUSTRIALIZACAO).
void AcumularMPEmPoderTerceiros(core::Geracao& g, const std::string& registro, const TTiposFiscaisEstoque& tipos,
                                const util::DataHora& data, TabelaEstMP& cdsEstMP);
// Materiais de clientes recebidos na filial de estoque do cliente (CLIENTE.FILIAL_ESTOQUE_CL) menos
// o que voltou ao cliente (NOTASAI_RETORNO).
void AcumularMPDeTerceiros(core::Geracao& g, const std::string& registro, const TTiposFiscaisEstoque& tipos,
                           const util::DataHora& data, TabelaEstMP& cdsEstMP);
// Produtos remetidos (CFOP x901, x905, x917) menos os retornos de notas de entrada até 'data'.
// O saldo por terceiro nunca é negativo (a consulta só traz os que não são).
void AcumularProdEmPoderTerceiros(core::Geracao& g, const util::DataHora& data, TInventarioProdutos& inv);
// Produtos de terceiros recebidos em depósito (CFOP x905) menos o que voltou ao dono.
void AcumularProdDeTerceiros(core::Geracao& g, const std::string& registro, const util::DataHora& data,
                             TInventarioProdutos& inv);

// As consultas do estoque de produção com terceiros, na transação da geração, prontas para ler: uma
// linha por produto, padronização, tamanho, terceiro e preço (remessas) ou por item recebido (estoque
// de terceiros), com o SALDO até 'data' às 23:59:59 desde 'inicio' às 00:00:00.
db::Consulta ConsultaRemessasTerceiros(core::Geracao& g, int filial, const util::DataHora& data,
                                       const util::DataHora& inicio);
db::Consulta ConsultaEstoqueTerceiros(core::Geracao& g, int filial, const util::DataHora& data,
                                      const util::DataHora& inicio);

}  // namespace blocks
