#pragma once
// O resumo da apuração do mês, por imposto, com os valores que o bloco E declara: anotado dos
// próprios registros E110, E200/E210, E300/E310 e E520 à medida que o bloco E os grava, para que a
// tela e o relatório mostrem exatamente o que vai no arquivo.
#include <string>
#include <vector>

#include "core/Dinheiro.h"

namespace core {
struct Geracao;
class TRegistroEFD;
}

namespace blocks {

using core::Dinheiro;

// Débitos e créditos de um imposto e o que sobra: a recolher ou credor para o mês seguinte.
// Créditos incluem o saldo credor do mês anterior.
struct TSaldoImposto {
    std::string uf{};  // ICMS-ST e DIFAL: a UF; ICMS e IPI: vazio
    Dinheiro debitos{}, creditos{}, deducoes{}, aRecolher{}, credorTransportar{}, debitosEspeciais{};
};

struct TResumoApuracao {
    bool temIcms = false, temIpi = false;
    TSaldoImposto icms;
    std::vector<TSaldoImposto> st;     // um por E200, na ordem do arquivo
    std::vector<TSaldoImposto> difal;  // um por E300 (DIFAL e FCP somados)
    TSaldoImposto ipi;

    // Anota um registro gravado pelo bloco E; os outros códigos não mudam nada.
    void Anotar(const core::TRegistroEFD& r);

private:
    std::string ufCorrente_;  // do último E200 ou E300
};

// Executa 'gerar' (o bloco E) com g.estado.resumoApuracao anotando cada registro que ele grava.
void GerarAnotandoResumo(core::Geracao& g, void (*gerar)(core::Geracao&));

}  // namespace blocks
