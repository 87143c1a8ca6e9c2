#pragma once
// Consumo da ficha técnica de um produto (CONSUMO_MPRIMA_WHERE): os materiais do 0210 e o custo da
// ficha técnica no inventário leem daqui.
#include <string>
#include <vector>

namespace core {
struct Geracao;
}

namespace blocks {

struct TFiltros {
    std::string produto{};
    std::string padronizacao{};  // vazia: todas
    std::string tamanho{};       // vazio: todos
    bool associados = false;     // com as fichas dos produtos associados aos materiais da ficha
};

// Uma linha da ficha técnica.
struct TLinhaConsumo {
    int PMPRIMA = 0;
    std::string PCOR, PTAMFTEC;
    double PCONSUMO = 0;      // por unidade do produto
    int PMPRIMA_ORIG_ANT = 0;  // o material que a ficha trazia antes de uma troca, 0 sem troca
    std::string PCOR_ORIG_ANT;
    std::string COD_PRODUTO_MP;  // produto associado ao material (material em processo)
    std::string PPROD_FTEC;      // produto associado cuja ficha deu a linha; vazio nas linhas da própria ficha
    std::string TIPO_FISCAL_MP;
    double QUEBRA_MP = 0;

    // O material como a ficha o nomeia: o de antes da troca, quando houve.
    int MaterialFicha() const { return PMPRIMA_ORIG_ANT > 0 ? PMPRIMA_ORIG_ANT : PMPRIMA; }
    const std::string& CorFicha() const { return PMPRIMA_ORIG_ANT > 0 ? PCOR_ORIG_ANT : PCOR; }
};

class TConsumoMPrima {
public:
    explicit TConsumoMPrima(core::Geracao& g) : g_(g) {}
    // As linhas da ficha pelos filtros, na ordem da ficha. O texto do filtro vai como parâmetro da
    // procedure, com as aspas dos valores dobradas.
    std::vector<TLinhaConsumo> CarregarConsumo(const TFiltros& filtros) const;

private:
    core::Geracao& g_;
};

}  // namespace blocks
