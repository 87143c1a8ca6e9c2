#pragma once
// O bloco K de um arquivo unificado com o da geração ligado: o K100 do arquivo é o da geração (o
// período inteiro); os estoques (K200), as reclassificações (K220) e as correções (K280) somam às
// linhas da geração de mesma chave e as que só o arquivo tem saem como vieram, depois das dela; os
// demais grupos dele são copiados. Com o bloco K da geração desligado, o do arquivo sai como veio.
#include <string>

#include "blocks/blocoK/EstadoBlocoK.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
struct TParametros;
}  // namespace core

namespace blocks {

// O bloco K da geração tem o K100 do período inteiro (GERAR_BLOCO_K "S" ou "E").
bool BlocoKGerado(const core::TParametros& p);

// IND_TP_LEIAUTE do K010 da geração: "1" completo para "S"; para "E", "0" simplificado em 2023 e "2"
// (só os saldos) depois.
std::string TipoLeiauteK(const core::TParametros& p);

void GuardarLinhaKUnificada(core::Geracao& g, TLinhaKUnificada linha);

// A linha do arquivo com a chave de uma linha que a geração grava agora (os itens com o código
// final), marcada como somada; nullptr quando o arquivo não a tem. Um item do arquivo que saiu com
// outro código (o ERP usa o dele para outro item) não é o da geração.
const TLinhaKUnificada* SomarLinhaKUnificada(core::Geracao& g, const std::string& codigo, const util::DataHora& data,
                                             const std::string& item, const std::string& itemDestino,
                                             const std::string& indEst, const std::string& codPart);

// As linhas do arquivo que não somaram a nenhuma da geração, como vieram.
void GravarLinhasKUnificadas(core::Geracao& g);

}  // namespace blocks
