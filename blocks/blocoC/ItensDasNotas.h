#pragma once
// Os itens (ITENSNS) das notas de saída escolhidas, numa consulta só, na ordem das notas: uma
// consulta por nota custava mais que a leitura dos itens.
#include <optional>
#include <string>
#include <vector>

#include "blocks/DocumentosPeriodo.h"
#include "blocks/blocoC/NotasSaida.h"

namespace core {
struct Geracao;
}

namespace blocks {

class ItensDasNotas {
public:
    // 'notas': a mesma escolha (filtro e ordem) com que as notas são lidas.
    ItensDasNotas(core::Geracao& g, const SelecaoPeriodo& notas);

    // Os itens de 'ns' em 'itens', em ordem de ITEM_SA; o vetor guarda a capacidade de uma nota para
    // a outra. Chamar para cada nota escolhida, na ordem em que a consulta das notas as entrega. Se
    // as duas leituras se desencontram (o ERP mudou as notas do período no meio da geração), dali em
    // diante cada nota lê os seus itens numa consulta própria.
    void Carregar(const TNotaSaida& ns, std::vector<TItemSaida>& itens);
    bool Desencontrou() const { return porNota_.has_value(); }

private:
    bool DaNota(const TNotaSaida& ns) const;
    void CarregarPorNota(const TNotaSaida& ns, std::vector<TItemSaida>& itens);

    core::Geracao& g_;
    db::Consulta todas_;  // as notas com os seus itens; a nota sem itens vem uma vez, com o item nulo
    bool temLinha_ = false;
    std::optional<db::Consulta> porNota_;
};

}  // namespace blocks
