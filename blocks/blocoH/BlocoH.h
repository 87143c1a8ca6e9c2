#pragma once
// Bloco H: o inventário da filial na data do inventário (H001, H005, H010, H020 e H990).
#include <string>
#include <string_view>

#include "core/Dinheiro.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// Com GERAR_REG_H diferente de "N" grava o inventário das matérias-primas e dos produtos acabados
// escolhidos, na data e pelo motivo dos parâmetros; depois dele, cada inventário de um arquivo
// unificado com o seu H005 (o de mesma data e motivo entra no H005 da geração, somado). Sem
// inventário algum, só H001 sem movimento e H990.
void GerarBlocoH(core::Geracao& g);

// Um H005 de um arquivo unificado: as linhas guardadas a seguir são dele.
void AbrirInventarioUnificado(core::Geracao& g, const util::DataHora& data, const std::string& motivo,
                              core::Dinheiro valor);
// Um H010, H020 ou H030 de um arquivo unificado, do último H005 aberto.
void GuardarLinhaInventarioUnificado(core::Geracao& g, std::string_view codigo, std::string_view linha);

// Avisa (K220) quando há itens faturados com produto trocado cuja transferência interna ainda não
// foi processada entre 'primeiroDia' e 'ultimoDia'. Desligado por REL_INVENT_PROD/VALIDA_TRANS_INTERNA_K220 "N".
void VerificarTransferenciaInterna(core::Geracao& g, const util::DataHora& primeiroDia,
                                   const util::DataHora& ultimoDia);

}  // namespace blocks
