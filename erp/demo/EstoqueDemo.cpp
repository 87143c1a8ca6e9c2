/*
 * Fills a December inventory for the given year: price tables, size and grid tables, raw-material
 * stock with December closing balances and prices, finished products with stock movements and
 * prices, and an H020 ICMS row for every item. Each insert text is prepared once as a db::Consulta
 * and re-executed with new parameters for each row, all inside one transaction that is committed
 * at the end. GravarMaterial writes the four rows of one raw material, and GravarH020 writes the
 * ICMS row shared by materials and products. Values come from Variar, so the same scale always
 * yields the same data.
 */
#include "erp/demo/EstoqueDemo.h"

#include <fmt/format.h>

#include <string>

namespace demo {

namespace {

// Unit, fiscal classification, accounting code and tax rates are fixed here; only the code,
// description, fiscal type and cost vary per row.
constexpr const char* kInsertMPrima =
    "insert into MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, CNBM_MP, GENERO_MP, CODCONTABIL_MP, ICM_MP, "
    "PIS_MP, COFINS_MP, CUSTO_MP) values (:COD, :DESCR, 'KG', :TIPO, '72083990', '72', '11301', 18, 1.65, 7.6, :CUSTO)";
constexpr const char* kInsertEstoque =
    "insert into ESTOQUEMP (FILIAL_EP, MPRIMA_EP, CUSTO_EP) values (1, :MPRIMA, :CUSTO)";
constexpr const char* kInsertFechamento =
    "insert into ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM, PRMEDIOIMPOSTO_EM, PRCUSTO_EM, "
    "PRCOMPRA_EM, QTDE_COMPRA_EM) values (:ANO, 12, 1, :MPRIMA, :ESTOQUE, :MEDIO, :CUSTO, :COMPRA, :QTDE_COMPRA)";
constexpr const char* kInsertPrecoMPrima =
    "insert into TABELA_PRECOS_MPRIMAS (ID_TABELA_PRECOS_TM, MPRIMA_TM, COR_TM, TAM_TM, PRECO_TM, PRECO_IR_TM) "
    "values (1, :MPRIMA, '*', '*', :PRECO, :PRECO_IR)";
constexpr const char* kInsertProduto =
    "insert into PRODUTO (COD_PR, DESC_PR, DESCNF_PR, UN_PR, TIPO_FISCAL_PR, CNBM_PR, GENERO_PR, CODCONTABIL_PR) "
    "values (:COD, :DESCR, '', 'PC', '04', '73089010', '73', '11303')";
constexpr const char* kInsertMovimento =
    "insert into PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, MULTIPLICADOR_MV, "
    "PROD_MV, PADRON_MV, QTDE_MV) values (1, :DATA, :ENTSAI, :NUMERACAO, :GRADE, :MULT, :PROD, '', :QTDE)";
constexpr const char* kInsertPrecoProduto =
    "insert into TABELA_PRECOS_PRODS (ID_TABELA_PRECOS_TP, PROD_TP, PADRON_TP, TAMANHO_TP, PRECO_TP, PRECO_IR_TP) "
    "values (2, :PROD, '', '', :PRECO, :PRECO_IR)";

// ICMS do item inventariado para os motivos 02 a 05: uma linha por item, para toda cor e tamanho.
constexpr const char* kInsertH020 =
    "insert into PRODUTO_MPRIMA_SPED_H020 (FILIAL_PH, MES_ANO_PH, PROD_PH, MPRIMA_PH, COR_PADRON_PH, "
    "TAMANHO_PH, CST_PH, BASE_ICMS_PH, VALOR_ICMS_PH, IND_PROP_ESTOQUE_PH) values (1, :MES_ANO, :PROD, :MPRIMA, "
    "'*', '*', '000', :BASE, :ICMS, '0')";

// Valores que variam com o número sem sorteio: o mesmo banco a cada criação.
double Variar(int i, int modulo, double base, double passo) { return base + (i % modulo) * passo; }

// MES_ANO is always December of the inventory year, as "12/{ano}", and ICMS is 18% of the base, so
// a base of 95 gives 17.1. Materials pass an empty product code, and products pass raw material 0.
void GravarH020(db::Consulta& h020, int ano, const std::string& prod, int mprima, double base) {
    h020.Param("MES_ANO", fmt::format("12/{}", ano)).Param("PROD", prod).Param("MPRIMA", mprima);
    h020.Param("BASE", base).Param("ICMS", base * 0.18).Executar();
}

void GravarMaterial(db::Consulta& estoque, db::Consulta& fechamento, db::Consulta& preco, db::Consulta& h020, int ano,
                    int mprima, int i) {
    // Cost cycles every 37 items in steps of 0.35 from 2.5. For example, i = 40 gives 40 % 37 = 3,
    // so the cost is 3.55, and the H020 base is ten units at that cost, 35.5.
    const double custo = Variar(i, 37, 2.5, 0.35);
    GravarH020(h020, ano, "", mprima, custo * 10);
    estoque.Param("MPRIMA", mprima).Param("CUSTO", custo).Executar();
    // Closing stock cycles every 53 items from 12 in steps of 7.25, so i = 501 gives 501 % 53 =
    // 24, which is 186. The average price with tax is 12% above cost, and the purchase price is 5%
    // above it.
    fechamento.Param("ANO", ano).Param("MPRIMA", mprima).Param("ESTOQUE", Variar(i, 53, 12, 7.25));
    fechamento.Param("MEDIO", custo * 1.12).Param("CUSTO", custo).Param("COMPRA", custo * 1.05);
    fechamento.Param("QTDE_COMPRA", Variar(i, 11, 500, 40)).Executar();
    // Material prices go to table 1, at cost plus 10%, with the cost itself as PRECO_IR.
    preco.Param("MPRIMA", mprima).Param("PRECO", custo * 1.1).Param("PRECO_IR", custo).Executar();
}

}  // namespace

void CriarEstoqueDemo(db::Banco& erp, int ano, int escala) {
    db::Transacao tr(erp);
    // Table 1 holds material prices and table 2 holds product prices. The code of each table ends
    // with the inventory year.
    db::Consulta(tr, "insert into TABELA_PRECOS (ID_TP, COD_TP) values (1, :COD)")
        .Param("COD", fmt::format("INVM12{}", ano))
        .Executar();
    db::Consulta(tr, "insert into TABELA_PRECOS (ID_TP, COD_TP) values (2, :COD)")
        .Param("COD", fmt::format("INV12{}", ano))
        .Executar();
    // Tamanhos P M G (TABELA 22) na grade 1 2 1 (TABELA 28).
    db::Consulta(tr, "insert into TABELA (NUM_TA, COD_TA, DESC_TA) values ('22', '01', 'P M G')").Executar();
    db::Consulta(tr, "insert into TABELA (NUM_TA, COD_TA, DESC_TA) values ('28', '01', '1 2 1')").Executar();

    db::Consulta material(tr, kInsertMPrima), estoque(tr, kInsertEstoque), fechamento(tr, kInsertFechamento);
    db::Consulta precoMaterial(tr, kInsertPrecoMPrima), h020(tr, kInsertH020);
    // Codes 501 to 504 get stock, closing, price and H020 rows here but no MPRIMA row. They use
    // the code itself as the variation index, so 501 gives 501 % 37 = 20 and a cost of 2.5 + 20 ×
    // 0.35 = 9.5.
    for (int mprima = 501; mprima <= 504; ++mprima)
        GravarMaterial(estoque, fechamento, precoMaterial, h020, ano, mprima, mprima);
    for (int i = 0; i < kMateriaisPorEscala * escala; ++i) {
        // Generated materials start at code 10000, and the index i drives both the description
        // number and the values.
        const int mprima = 10000 + i;
        material.Param("COD", mprima).Param("DESCR", fmt::format("CHAPA DE ACO {:05}", i));
        // Every fifth material (i = 0, 5, 10, ...) has fiscal type "02" and the others "01". The
        // MPRIMA cost equals the stock cost because both come from Variar(i, 37, 2.5, 0.35).
        material.Param("TIPO", i % 5 == 0 ? "02" : "01").Param("CUSTO", Variar(i, 37, 2.5, 0.35)).Executar();
        GravarMaterial(estoque, fechamento, precoMaterial, h020, ano, mprima, i);
    }

    db::Consulta produto(tr, kInsertProduto), movimento(tr, kInsertMovimento), precoProduto(tr, kInsertPrecoProduto);
    // Entries fall in June and exits in November of the inventory year, both before the December
    // inventory.
    const util::DataHora entrada = util::DataHora::Data(ano, 6, 10), saida = util::DataHora::Data(ano, 11, 20);
    auto mover = [&](const std::string& prod, const util::DataHora& data, const char* entsai, const char* numeracao,
                     const char* grade, int multiplicador, int quantidade) {
        movimento.Param("DATA", data).Param("ENTSAI", entsai).Param("NUMERACAO", numeracao);
        movimento.Param("GRADE", grade).Param("MULT", multiplicador).Param("PROD", prod).Param("QTDE", quantidade);
        movimento.Executar();
    };
    for (int i = 0; i < kProdutosPorEscala * escala; ++i) {
        const std::string prod = std::to_string(20000 + i);
        produto.Param("COD", prod).Param("DESCR", fmt::format("TERCA METALICA {:05}", i)).Executar();
        // Entrada por grade (P, M e G) e saída de parte do tamanho M.
        mover(prod, entrada, "E", "01", "01", 1, 10 + i % 20);
        mover(prod, saida, "S", "M", "**", 2, 1 + i % 5);
        // Sale and IR prices cycle every 41 products from 35 and 30, so PRECO always stays 5 above
        // PRECO_IR; i = 0 gives 35 and 30.
        precoProduto.Param("PROD", prod).Param("PRECO", Variar(i, 41, 35, 1.5)).Param("PRECO_IR", Variar(i, 41, 30, 1.5));
        precoProduto.Executar();
        // The H020 base is the sale price times ten, so i = 0 gives 350 with ICMS 63.
        GravarH020(h020, ano, prod, 0, Variar(i, 41, 35, 1.5) * 10);
    }
    // O produto das vendas também está em estoque, com o mesmo código de item.
    mover("1010", entrada, "E", "", "**", 1, 40);
    // Product 1010 gets prices 180 and 150, and an H020 base of 7200, which gives ICMS 1296.
    precoProduto.Param("PROD", "1010").Param("PRECO", 180.0).Param("PRECO_IR", 150.0).Executar();
    GravarH020(h020, ano, "1010", 0, 7200);
    tr.Commit();
}

}  // namespace demo
