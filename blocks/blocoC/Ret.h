#pragma once
// RET (regime especial de tributação): quando a nota e o CFOP entram no regime e os ajustes de
// crédito presumido (OBCRET) e de estorno de crédito (OBERET) das devoluções de vendas.
#include <string>
#include <string_view>

namespace core {
struct Geracao;
}

namespace blocks {

struct TAjustesDocumento;

// A série da nota de saída entra no RET da filial (e-PTA, alíquota ou comércio eletrônico).
bool RetAplicavel(const core::Geracao& g, int filial, std::string_view serie);
// O CFOP gera o RET na filial; nas vendas internas fora do comércio eletrônico só para
// destinatário com inscrição estadual ('inscricaoDestinatario').
bool CfopGeraRet(const core::Geracao& g, int filial, const std::string& cfop,
                 std::string_view inscricaoDestinatario = {});

// Uma linha devolvida (ENTRADAMP) e o item de saída que ela devolve.
struct TDevolucao {
    int filial = 0, docto = 0, fornec = 0;
    std::string serie;
    int itemEntrada = 0;
    int filialSaida = 0, doctoSaida = 0, itemSaida = 0;
    std::string serieSaida;
    bool emitidaPelaEmpresa = false;  // EMITENTE_NE "S": todas as linhas da nota
};

// Os ajustes de crédito e de estorno dos itens da devolução; true quando algum item entrou.
bool AjustesRetDevolucao(core::Geracao& g, const TDevolucao& d, TAjustesDocumento& ajustes);

}  // namespace blocks
