#pragma once
// Itens e unidades: o código de cada item citado num documento, o 0190 da sua unidade e a tabela
// dos itens da geração (cdsReg0200), gravada como 0200 no fim da execução.
#include <functional>
#include <map>
#include <string>

#include "blocks/bloco0/DadosItem.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Código e conta contábil do item. Um código que começa com "ERRO" não grava nada: quem chamou
// informa o erro com o seu documento. O primeiro uso de um código guarda o item para o 0200 e
// confere gênero, NCM e tipo fiscal; os usos seguintes não mudam nada.
TItemResolvido ResolverCodigoItem(core::Geracao& g, const TItemDocumento& item);

// O código que ResolverCodigoItem daria ao item (ou o texto "ERRO"), sem guardar nada para o 0200:
// para a linha que ainda pode ficar fora do arquivo, que chama ResolverCodigoItem só quando sai.
std::string CodigoItemPrevisto(core::Geracao& g, const TItemDocumento& item);

// 0190 da unidade, com a descrição da TABELA 07; nada para unidade vazia.
void GerarRegistro0190(core::Geracao& g, const std::string& unidade);

// Acrescenta o item a cdsReg0200 quando o código é novo; true quando era novo. O código de um 0200
// de um arquivo unificado com outra descrição, unidade ou tipo é de outro item: o do arquivo passa
// a outro código (o antigo com "U", "U2"...) e o do ERP fica com o seu. Lança std::runtime_error
// quando o do arquivo não pode mais mudar (o código novo não cabe no campo, ou um 1400 do arquivo
// já saiu com ele).
bool ArmazenarItem0200(core::Geracao& g, const TDadosItem& dados, int filial);

// Item de um arquivo unificado, com os dados como vieram; devolve o ID dele (o do item que já
// estava, quando o código se repete: o primeiro fica).
int ArmazenarItemUnificado(core::Geracao& g, TItem0200 item);

// O código com que sai o item que o arquivo unificado cita como 'codigo': o mesmo, ou o novo
// quando o ERP usa aquele para outro item. Só é final quando todos os itens do ERP foram resolvidos.
const std::string& CodigoItemUnificado(const core::Geracao& g, const std::string& codigo);

// Os códigos de itens do arquivo unificado trocados: o do arquivo e o novo, em ordem do antigo.
const std::map<std::string, std::string, std::less<>>& ItensUnificadosTrocados(const core::Geracao& g);

// Grava os 0200 da geração em ordem de código, cada um seguido dos seus 0205, 0210 e 0220;
// chamado depois do bloco 1.
void GravarCdsReg0200_E_Filhos(core::Geracao& g);

}  // namespace blocks
