#pragma once
// A partilha do ICMS (DIFAL e FCP) das vendas a consumidor final de outra UF, entregue pelos
// documentos para o grupo E300: débitos por UF (cdsRegE310), a parcela do remetente por documento
// (cdsRegE313) e as obrigações a recolher (cdsRegE316).
#include <string>

#include "blocks/blocoE/Apuracao.h"

namespace core {
struct Geracao;
}

namespace blocks {

// A partilha de um documento de saída, somada pelos seus itens.
struct TPartilhaDifal {
    std::string UF_DEST;
    std::string COD_RECEITA_DIFAL, COD_RECEITA_FCP;  // da UF de destino
    Dinheiro VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
    // Filial e série do ERP: com o número, identificam o documento nas obrigações (E316).
    int FILIAL = 0;
    std::string SERIE_ERP;
    // O documento; COD_PART só é lido quando há parcela do remetente.
    TRegE313 documento;
};

void AcumularPartilhaDifal(core::Geracao& g, const TPartilhaDifal& p);

// Um grupo E300 de outro arquivo (unificação), a partir de 2017: os valores do E310 (os saldos são
// refeitos), cada E311, que já está neles, e cada obrigação (E316) como veio.
void AcumularE310Unificado(core::Geracao& g, const std::string& uf, const TRegE310Unificado& valores);
void AcumularE311Unificado(core::Geracao& g, const std::string& uf, const std::string& codAj,
                           const std::string& descricao, Dinheiro valor);
void AcumularE316Unificado(core::Geracao& g, TRegE250 obrigacao);
// Uma informação (E312) ou um documento (E313) de um E311 de um arquivo unificado: sai como veio,
// depois da linha do E311 da UF, do código e da descrição.
void GuardarFilhoE311Unificado(core::Geracao& g, const std::string& uf, const std::string& codAj,
                               const std::string& descricao, std::string_view codigo, std::string_view linha);

// E300 e os seus filhos, um grupo por UF do resumo, em ordem de UF; nada quando o resumo está vazio.
// Com a apuração de um arquivo unificado, as obrigações que não somam o que o E310 manda recolher
// vão para a lista de erros.
// Na UF da empresa o débito vai para a apuração do ICMS (E111) e sai aqui como outro crédito (E311),
// com a parcela do remetente de cada documento (E313); nas outras, as obrigações a recolher (E316).
void GerarApuracaoDifal(core::Geracao& g);

// Devolução de uma venda com partilha: a parcela que foi da UF de destino volta como crédito dessa
// UF ('ufDestino'), com o FCP dela, e a que foi do remetente como crédito da UF da empresa.
void AcumularCreditoDifalDevolucao(core::Geracao& g, const std::string& ufDestino, Dinheiro parcelaDestino,
                                   Dinheiro parcelaRemetente, Dinheiro fcp);

}  // namespace blocks
