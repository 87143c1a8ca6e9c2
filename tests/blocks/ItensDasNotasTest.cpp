// Os itens das notas de saída numa consulta só: cada nota recebe os seus, em ordem de item, também
// quando a nota não tem itens ou quando as notas chegam fora da ordem da consulta.
#include "blocks/blocoC/ItensDasNotas.h"

#include <gtest/gtest.h>

#include "core/Geracao.h"
#include "tests/blocks/NotasSaidaTeste.h"
#include "util/Datas.h"

namespace {

using teste::ItemTeste;
using teste::NotaTeste;

class ItensDasNotasTest : public ::testing::Test, public teste::NotasSaidaTeste {
protected:
    ItensDasNotasTest() {
        params.DATA_INI = util::DataHora::Data(2024, 3, 1);
        params.DATA_FIM = util::DataHora::Data(2024, 3, 31);
        CriarNotaSaida({.docto = 1001, .emissao = "2024-03-05"});
        for (int item : {3, 1, 2}) CriarItem({.docto = 1001, .item = item, .prod = "P" + std::to_string(item)});
        CriarNotaSaida({.docto = 1002, .emissao = "2024-03-06"});  // sem itens
        CriarNotaSaida({.docto = 1003, .serie = "2", .emissao = "2024-03-07"});
        CriarItem({.docto = 1003, .item = 1, .serie = "2", .prod = "Q1"});
        sped.IniciarGeracao();
    }
    ~ItensDasNotasTest() override { sped.EncerrarGeracao(); }

    blocks::SelecaoPeriodo Notas() {
        return {.de = "NOTASAI NS",
                .juncoes = "",
                .filtro = blocks::FiltroNotasSaida(g),
                .ordem = "FILIAL_NS, EMISSAO_NS, DOCTO_NS, SERIE_NS",
                .legenda = "",
                .nomeTraco = ""};
    }
    static blocks::TNotaSaida Nota(int docto, const std::string& serie = "1") {
        blocks::TNotaSaida ns;
        ns.FILIAL_NS = 1;
        ns.DOCTO_NS = docto;
        ns.SERIE_NS = serie;
        return ns;
    }
    static std::vector<std::string> Produtos(const std::vector<blocks::TItemSaida>& itens) {
        std::vector<std::string> r;
        for (const blocks::TItemSaida& i : itens) r.push_back(std::to_string(i.ITEM_SA) + ":" + i.PROD_SA);
        return r;
    }
};

TEST_F(ItensDasNotasTest, CadaNotaRecebeOsSeusItensEmOrdemDeItem) {
    struct Passo {
        int docto;
        const char* serie;
        std::vector<std::string> esperado;
    };
    const std::vector<Passo> naOrdem = {
        {1001, "1", {"1:P1", "2:P2", "3:P3"}}, {1002, "1", {}}, {1003, "2", {"1:Q1"}}};
    // A 1003 pedida antes das outras: a leitura única se desencontra, e cada nota lê os seus itens.
    const std::vector<Passo> foraDeOrdem = {
        {1003, "2", {"1:Q1"}}, {1001, "1", {"1:P1", "2:P2", "3:P3"}}, {1002, "1", {}}};
    for (const auto& [nome, passos, desencontra] :
         {std::tuple{"na ordem da consulta", naOrdem, false}, std::tuple{"fora da ordem", foraDeOrdem, true}}) {
        SCOPED_TRACE(nome);
        blocks::ItensDasNotas itens(g, Notas());
        std::vector<blocks::TItemSaida> lidos(5);  // capacidade de uma nota anterior
        for (const Passo& p : passos) {
            itens.Carregar(Nota(p.docto, p.serie), lidos);
            EXPECT_EQ(Produtos(lidos), p.esperado) << p.docto;
        }
        EXPECT_EQ(itens.Desencontrou(), desencontra);
    }
}

}  // namespace
