#pragma once
// Custo unitário da ficha técnica de um produto associado a um material em processo (tipo "03"),
// somado ao custo médio das últimas compras na valoração "MC" do inventário.
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace core {
struct Geracao;
}

namespace blocks {

// Guarda as fichas e os custos dos materiais já lidos numa valoração: cada ficha e cada material
// são lidos uma vez.
class TCustoFichaTecnica {
public:
    explicit TCustoFichaTecnica(core::Geracao& g) : g_(g) {}
    // Soma do consumo × custo unitário de cada material da ficha de 'produto' na padronização 'cor'
    // ("*": todas), pelo fechamento do mês do inventário na filial.
    double CustoFichaTecnica(const std::string& produto, const std::string& cor);

private:
    double CustoUnitario(int mprima, const std::string& cor, const std::string& tamanho);
    double LerCusto(int mprima, const std::string& cor, const std::string& tamanho);

    core::Geracao& g_;
    std::map<std::pair<std::string, std::string>, double> fichas_;
    std::map<std::tuple<int, std::string, std::string>, double> materiais_;
};

}  // namespace blocks
