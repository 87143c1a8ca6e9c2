#pragma once
// Apuração do ICMS-ST por UF: o ST dos resumos dos documentos (C190, C590), os ajustes dos documentos
// (C197, D197) e os da apuração (E220) alimentam o E210 de cada UF, e as obrigações o E250;
// GerarApuracaoST grava os grupos E200 no bloco E. Cada valor entra num campo só do E210.
#include <string_view>

#include "blocks/blocoE/Apuracao.h"

namespace core {
struct Geracao;
class TRegistroEFD;
}

namespace blocks {

// O ICMS-ST de uma linha do resumo de um documento ('origem' "C190", "C590" ou "D590"), na UF do
// participante, pelo CFOP: saídas (5 e 6) são retenção (ou débito especial, nos documentos
// extemporâneos "01" e "07"); nas entradas do C190, devoluções (1410, 1411, 1414, 1415, 1660 a 1662 e
// as 2xxx iguais) e ressarcimentos (1603, 2603) têm campo próprio e as demais são outros créditos.
// Qualquer ST acima de zero dá à UF a sua apuração (E200).
struct TDocumentoST {
    std::string_view origem, uf, cfop, codSit;
    Dinheiro valor;
};
void AcumularDocumentoST(core::Geracao& g, const TDocumentoST& d);

// CFOP de entrada cujo ICMS-ST é crédito do estabelecimento: devolução de venda com ST ou
// ressarcimento.
bool CfopCreditoST(std::string_view cfop);

// O código de ajuste do documento (C197, D197) leva o valor a um campo do E210: quarta posição "1"
// e terceira de "0" a "7".
bool AjusteDocumentoST(std::string_view codAj);
// Um ajuste do documento: terceira posição "0" a "2" créditos, "3" a "5" débitos, "6" deduções e
// "7" débito especial, na UF da tabela do código (as duas primeiras letras). Códigos que não são do
// ST não mudam nada.
void AcumularAjusteDocumentoST(core::Geracao& g, std::string_view codAj, Dinheiro valor);

// Uma informação (E230) ou um documento (E240) de um E220 de um arquivo unificado: sai como veio,
// depois da linha do E220 da UF e do código.
void GuardarFilhoE220Unificado(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                               std::string_view codigo, std::string_view linha);

// Um ajuste da apuração (E220) na UF da tabela do código ('uf' quando o código não a traz): quarta
// posição "0"/"1" outros débitos, "2"/"3" outros créditos, "4" deduções, "5" débito especial. Sem
// código o valor fica como outro débito, sem E220 (o leiaute não aceita o E220 sem código): quem
// acumula assim põe na lista de erros o parâmetro a preencher.
void AcumularAjusteApuracaoST(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                              std::string_view descricao, Dinheiro valor);

// Uma obrigação nova em cdsRegE250.
void AcumularObrigacaoST(core::Geracao& g, std::string_view uf, std::string_view codOr, Dinheiro valor,
                         const util::DataHora& vencimento, std::string_view texto, std::string_view codRec);

// Um grupo E200 de outro arquivo (unificação): os campos do E210 somados aos da UF (os saldos são
// refeitos), cada E220 dele, que já está nesses campos, e cada obrigação (E250) como veio.
void AcumularE210Unificado(core::Geracao& g, std::string_view uf, const TRegE210& valores);
void AcumularE220Unificado(core::Geracao& g, std::string_view uf, std::string_view codApuracao,
                           std::string_view descricao, Dinheiro valor);
void AcumularE250Unificado(core::Geracao& g, TRegE250 obrigacao);

// Uma obrigação a recolher com os campos do E250, que são também os do E316 ('reg').
void GravarObrigacao(core::Geracao& g, core::TRegistroEFD& r, std::string_view reg, const TRegE250& o);

// E200, E210, E220 e E250 de cada UF com movimento, em ordem de UF. Obrigações que passam do
// imposto a recolher mais o débito especial vão para a lista de erros.
void GerarApuracaoST(core::Geracao& g, core::TRegistroEFD& r);

}  // namespace blocks
