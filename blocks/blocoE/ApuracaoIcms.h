#pragma once
// AcumularApuracaoICMS: os documentos e ajustes dos blocos C e D alimentam os totais do E110.
#include <array>
#include <string>
#include <string_view>

#include "blocks/blocoE/Apuracao.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Um valor entregue à apuração do ICMS. 'origem' é o registro de onde vem ("C190", "C197", ...,
// "E111"); só "E111" muda a regra. Documento: cfop e codSit preenchidos, com valorDocumento.
// Ajuste: codAj preenchido, com valorAjuste.
struct TLancamentoICMS {
    std::string_view origem;
    std::string_view cfop{};
    std::string_view codSit{};
    std::string_view codAj{};
    Dinheiro valorDocumento{};
    Dinheiro valorAjuste{};
};

void AcumularApuracaoICMS(core::Geracao& g, const TLancamentoICMS& lancamento);

// Apuração de um arquivo unificado: os catorze valores do E110 dele, na ordem do leiaute, somados
// aos totais (os saldos são recalculados no fechamento); e cada E111 dele, que já está nesses valores.
void AcumularE110Unificado(core::Geracao& g, const std::array<Dinheiro, 14>& valores);
void AcumularE111Unificado(core::Geracao& g, const std::string& codAj, const std::string& descricao, Dinheiro valor);
// Uma informação (E112) ou um documento (E113) de um E111 de um arquivo unificado: sai como veio,
// depois da linha do E111 de mesmo código e descrição.
void GuardarFilhoE111Unificado(core::Geracao& g, const std::string& codAj, const std::string& descricao,
                               std::string_view codigo, std::string_view linha);
// Um valor declaratório (E115) de um arquivo unificado: fora da apuração, somado ao de mesmo código e
// descrição e gravado depois dos E111.
void AcumularE115Unificado(core::Geracao& g, const std::string& codInfAdic, const std::string& descricao,
                           Dinheiro valor);

}  // namespace blocks
