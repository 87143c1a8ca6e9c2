#pragma once
// O estoque escriturado do fim do período (K200, pelo mesmo caminho das posições do inventário), a
// marca do mês gerado (SPED_EFD_K200) e as correções de estoques de meses anteriores (K280).
#include <string>

#include "core/Parametros.h"
#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

// K200 das matérias-primas e dos produtos acabados em DATA_FIM, a marca do mês e os K280.
void GerarK200K280(core::Geracao& g);

// Soma a correção na linha (data, item, proprietário, participante): "S" negativa, as outras positivas.
void AcumularK280(core::Geracao& g, const std::string& sinal, const std::string& codigoItem, double quantidade,
                  const std::string& participante, const std::string& proprietario, const util::DataHora& data);

// Marca em SPED_EFD_K200 que o K200 do mês de DATA_FIM foi gerado para a filial. A gravação só
// acontece quando a geração termina com o arquivo escrito (Geracao::aoConcluir).
void RegistrarGeracaoK200(core::Geracao& g);

// Primeiro período cujas correções vêm do próprio período (DT_INI_GERACAO_K280_MES_ANO, "dd/mm/aaaa";
// vazio ou inválido: 01/04/2020).
util::DataHora InicioK280DoProprioPeriodo(const core::TParametros& params);

}  // namespace blocks
