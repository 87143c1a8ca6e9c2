#pragma once
// Unidades comerciais em que cada item foi comprado ou vendido no período (cdsUnComercNF).

namespace core {
struct Geracao;
}

namespace blocks {

struct TUnidadesComerciais;

// Começa a ler as unidades dos itens das notas de entrada (ENTRADAMP) e de saída (ITENSNS) do
// período e das filiais da geração; chamado no início de cada geração, antes do bloco 0. A leitura
// corre numa linha de execução com conexão própria, ao lado da leitura dos documentos: as duas
// consultas somam e ordenam todos os itens do mês, e só a família do 0200 usa o resultado.
void CarregarUnidadesComerciais(core::Geracao& g);
// O resultado, esperando a leitura terminar; uma falha dela aparece aqui.
const TUnidadesComerciais& UnidadesComerciais(core::Geracao& g);

}  // namespace blocks
