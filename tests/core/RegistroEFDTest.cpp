/*
 * Checks the pieces that build and read SPED lines: TRegistroEFD turns named fields into a
 * bar-separated line, DividirLinha splits a line back into fields, ArmazemSped::ChaveAgrupamento
 * picks the key of a record or of a stored line, and ListaErros keeps the messages. A TRegistroEFD
 * keeps its entries in insertion order and matches names without regard to case. The fields can be
 * addressed both by name and by position. ChaveAgrupamento has two forms: one reads a named field
 * of the record, and the other reads a fixed field position in the text of a line.
 */
#include <gtest/gtest.h>

#include "core/ArmazemSped.h"
#include "core/ListaErros.h"
#include "core/RegistroEFD.h"

namespace {

using core::TRegistroEFD;

// Linha writes every value between bars, trimmed of blanks, tabs and CR/LF. An empty value stays
// as an empty slot: A="x", B="", C="\t\ty=z\r\n" give "|x||y=z|" after the REG.
TEST(RegistroEFD, LinhaAparaCadaValorEMantemVaziosEIgual) {
    TRegistroEFD r;
    r.SetCampo("REG", "C990");
    r.SetCampo("QTD_LIN_C", " 7 ");
    EXPECT_EQ(r.Linha(), "|C990|7|");

    r.Clear();
    r.SetCampo("REG", "0001");
    EXPECT_EQ(r.Linha(), "|0001|");

    r.Clear();
    r.SetCampo("REG", "0000");
    r.SetCampo("A", "x");
    r.SetCampo("B", "");
    r.SetCampo("C", "\t\ty=z\r\n");
    EXPECT_EQ(r.Linha(), "|0000|x||y=z|");
}

// A name that differs only in case replaces the value in its old slot, so "2" stays second.
// Positions count from 0 with REG at 0, so 2 is DESCR_ITEM and -1 appends. A position past the end
// throws out_of_range.
TEST(RegistroEFD, SetCampoSubstituiNoLugarEGetCampoIgnoraCaixa) {
    TRegistroEFD r;
    r.SetCampo("REG", "0200");
    r.SetCampo("COD_ITEM", "1");
    r.SetCampo("DESCR_ITEM", "Parafuso");
    r.SetCampo("cod_item", "2");
    EXPECT_EQ(r.Linha(), "|0200|2|Parafuso|");
    EXPECT_EQ(r.GetCampo("Cod_Item"), "2");
    EXPECT_EQ(r.GetCampo("NAO_EXISTE"), "");

    r.SetCampoPorPosicao(2, "Porca");
    r.SetCampoPorPosicao(-1, "extra");
    EXPECT_EQ(r.Linha(), "|0200|2|Porca|extra|");
    EXPECT_THROW(r.SetCampoPorPosicao(9, "x"), std::out_of_range);
}

// Registros bem maiores que os do leiaute, entradas sem nome e reaproveitamento depois de Clear.
TEST(RegistroEFD, MuitosCamposEEntradasSemNome) {
    // 152 is the two unnamed entries plus 150 named ones, because the lower-case names only
    // replace every seventh value. Running the checks twice shows that Clear leaves nothing behind
    // for the next use.
    TRegistroEFD r;
    for (int rodada = 0; rodada < 2; ++rodada) {
        r.Clear();
        r.SetCampoPorPosicao(-1, "a");
        r.SetCampoPorPosicao(-1, "b");
        for (int i = 0; i < 150; ++i) r.SetCampo("CAMPO_" + std::to_string(i), std::to_string(i));
        for (int i = 0; i < 150; i += 7) r.SetCampo("campo_" + std::to_string(i), "x" + std::to_string(i));
        ASSERT_EQ(r.Quantidade(), 152u);
        for (int i = 0; i < 150; ++i)
            EXPECT_EQ(r.GetCampo("Campo_" + std::to_string(i)), (i % 7 ? "" : "x") + std::to_string(i));
        // The name "" matches the first unnamed entry, so SetCampo("") overwrites slot 0 and
        // leaves "b" in slot 1.
        EXPECT_EQ(r.GetCampo(""), "a") << "a primeira entrada sem nome";
        r.SetCampo("", "c");
        EXPECT_EQ(r.Campos()[0].second, "c");
        EXPECT_EQ(r.Campos()[1].second, "b");
    }
}

// The leading bar opens the line and is dropped, and a trailing bar yields a final empty field.
// Quotes keep a bar inside one field and are removed. A tab splits like a bar. Without a trailing
// bar there is no empty field at the end.
TEST(DividirLinha, SeparaCamposComoAUnificacaoEspera) {
    struct Caso {
        const char* linha;
        std::vector<std::string> campos;
    };
    const Caso kCasos[] = {
        {"|0150|C1|Nome com  brancos|", {"0150", "C1", "Nome com  brancos", ""}},
        {"|C100|||1|", {"C100", "", "", "1", ""}},
        {"|0450|1|\"texto | com barra\"|", {"0450", "1", "texto | com barra", ""}},
        {"|0000|A\tB|", {"0000", "A", "B", ""}},
        {"|9999|10", {"9999", "10"}},
    };
    for (const Caso& c : kCasos) EXPECT_EQ(core::DividirLinha(c.linha), c.campos) << c.linha;
}

// The record form returns the key field exactly as set, blanks included. The line form returns the
// text field right after the code, already without blanks. Only the seven listed master codes have
// a key, so 0175 and C100 give "".
TEST(ChaveAgrupamento, SoOsRegistrosMestresTemChave) {
    struct Caso {
        const char* codigo;
        const char* campo;
        bool temChave;
    };
    const Caso kCasos[] = {{"0150", "COD_PART", true}, {"0190", "UNID", true},   {"0200", "COD_ITEM", true},
                           {"0400", "COD_NAT", true},  {"0450", "COD_INF", true}, {"0460", "COD_OBS", true},
                           {"0500", "COD_CTA", true},  {"0175", "COD_PART", false}, {"C100", "COD_PART", false}};
    for (const Caso& c : kCasos) {
        TRegistroEFD r;
        r.SetCampo("REG", c.codigo);
        r.SetCampo(c.campo, " K1 ");
        EXPECT_EQ(core::ArmazemSped::ChaveAgrupamento(r), c.temChave ? " K1 " : "") << c.codigo;
        const std::string linha = std::string("|") + c.codigo + "|K1|x|";
        // For 0500 the line form does not use the field after the code, so "|0500|K1|x|" gives "".
        EXPECT_EQ(core::ArmazemSped::ChaveAgrupamento(c.codigo, linha), c.temChave && c.codigo != std::string("0500") ? "K1" : "")
            << c.codigo;
    }
    // Na linha do 0500 a conta é o campo 6, depois da data, da natureza, do indicador e do nível.
    EXPECT_EQ(core::ArmazemSped::ChaveAgrupamento("0500", "|0500|01032024|01|A|5|1.1.3.01|ESTOQUES|"), "1.1.3.01");
    // A 0500 line that is too short to reach its sixth field yields "".
    EXPECT_EQ(core::ArmazemSped::ChaveAgrupamento("0500", "|0500|01032024|"), "");
}

// A repeated pair of code and message is kept only once, so three of the four additions remain.
// The code is cut to 4 characters ("C100XX" becomes "C100") and the message to 500.
TEST(ListaErros, UnicaPorCodigoEMensagemCortandoOsLimites) {
    core::ListaErros erros;
    erros.AdicionarErro("0200", "x");
    erros.AdicionarErro("0200", "x");
    erros.AdicionarErro("0200", "y");
    erros.AdicionarErro("C100XX", std::string(600, 'm'));
    ASSERT_EQ(erros.Quantidade(), 3u);
    auto it = erros.Erros().begin();
    EXPECT_EQ(it->MENS, "x");
    ++it;
    EXPECT_EQ(it->MENS, "y");
    ++it;
    EXPECT_EQ(it->REG, "C100");
    EXPECT_EQ(it->MENS.size(), 500u);
}

}  // namespace
