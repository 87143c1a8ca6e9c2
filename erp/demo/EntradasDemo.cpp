// Notas de entrada da demonstração, geradas por fórmula: cada nota é um tipo escolhido pelo seu
// número, com itens de matéria-prima (ENTRADAMP) ou de produto acabado por tamanho (ENTRADAPROD).
#include "erp/demo/EntradasDemo.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "erp/demo/NotasSaidaDemo.h"
#include "util/Datas.h"

namespace demo {

using util::DataHora;

namespace {

// Each kind decides, in MontarNota, the supplier, CFOPs and item rows of a note, and in
// CriarEntradasDemo the document model, the access key, the service totals and the extra rows in
// TITULO or FRETE_NOTAFISCAL.
enum class Tipo {
    CompraMG, CompraRJ, Importacao, DevolucaoDifal, DevolucaoProduto, Propria, Cancelada, Cte, CteVenda, Energia,
    Telecom, CompraModelo01, CompraOutrasUnidades
};

// Um tipo por posição em cada bloco de 100 notas.
Tipo TipoDaEntrada(int i) {
    // Only i % 100 matters, so the mix repeats in every block of 100 notes. For example, i = 153
    // gives 53, which is CteVenda, and i = 275 gives 75, which is CompraRJ. Positions 63, 65, 67,
    // 68 and 69 fall to the default, so each block has 17 special notes, 30 RJ purchases (70 to
    // 99) and 53 MG purchases.
    switch (i % 100) {
        case 0: return Tipo::Cancelada;
        case 10: return Tipo::Importacao;
        case 20: return Tipo::DevolucaoDifal;
        case 30: case 31: case 32: return Tipo::DevolucaoProduto;
        case 40: case 41: return Tipo::Propria;
        case 50: case 51: case 52: return Tipo::Cte;
        case 53: return Tipo::CteVenda;  // frete de uma venda, pago pela filial
        case 60: case 61: return Tipo::Energia;
        case 62: return Tipo::Telecom;
        case 64: return Tipo::CompraModelo01;
        case 66: return Tipo::CompraOutrasUnidades;
        default: return i % 100 >= 70 ? Tipo::CompraRJ : Tipo::CompraMG;
    }
}

// Centavos rounds each intermediate amount to two decimals with std::round, so the item values add
// up to the header totals cent by cent. Dinheiro builds the bound db::Decimal from llround(v *
// 100) with 2 as the second argument; for example 7.8 gives 780.
double Centavos(double v) { return std::round(v * 100) / 100; }
db::Decimal Dinheiro(double v) { return {std::llround(v * 100), 2}; }

// Uma linha de item; 'produto' preenchido vai para o caminho do produto acabado.
struct Linha {
    // Rows may share an item number: the two screw sizes are both item 3, and the two sizes of
    // product 1010 are both item 1. An mprima of 0 is bound as a null MPRIMA.
    int item = 1, mprima = 0;
    std::string produto{}, padron{}, tamanho{}, un{}, cst = "000", cfop{}, cstIpi{}, cfisIpi = "3", codFornec{}, infAdic{};
    // reducao is the fraction taken off the ICMS base, so 0.3889 leaves 61.11% of the goods value.
    // aliq and aliqIpi are percentages.
    double qtde = 0, preco = 0, aliq = 18, reducao = 0, aliqIpi = 0;
    // A nonzero nfDevol also binds branch 1, series "1" and item 1 of the returned note. Zero
    // binds 0, "" and 0.
    int nfDevol = 0;
};

// Every header field has a default, so each case in MontarNota sets only what differs. sitDoc
// stays empty except for the cancelled note.
struct Nota {
    std::string tpdoc = "NFE", serie = "1", clifor = "F", emitente = "N", sitDoc, cfop, uf = "31", cnpj, tpfrete = "2";
    int fornec = 0;
    // vrSt goes into VALOR as it stands, and its base is derived as vrSt / 0.18.
    double vrSt = 0;
    bool produtoAcabado = false;  // itens em ENTRADAPROD
    std::vector<Linha> linhas;
    std::string importacao{};  // número da DI dos itens
};

// Several kinds run compraMG first and then overwrite the header or the rows, so they keep
// supplier 201 and CFOP 1101 unless they replace them.
Nota MontarNota(Tipo t, int i) {
    Nota n;
    // For example, i = 5 gives v = 5: the first row gets 1000 + 250 * 5 = 2250 KG and the lot
    // "LOTE 24-105".
    const int v = i % 7;  // variação das quantidades
    auto compraMG = [&] {
        n.fornec = 201, n.cfop = "1101", n.cnpj = "17227422000105";
        n.linhas = {{.item = 1, .mprima = 501, .un = "KG", .cfop = "1101", .codFornec = "BQ-2.00",
                     .infAdic = "LOTE 24-" + std::to_string(100 + v), .qtde = 1000.0 + 250 * v, .preco = 7.8},
                    {.item = 2, .mprima = 502, .un = "BR", .cst = "020", .cfop = "1101", .qtde = 20.0 + v,
                     .preco = 190, .reducao = 0.3889},
                    // Parafusos de duas bitolas na mesma linha do pedido: sem grade, viram um item só.
                    {.item = 3, .mprima = 504, .tamanho = "M10", .un = "PC", .cst = "090", .cfop = "1556",
                     .qtde = 500, .preco = 0.35, .aliq = 0},
                    {.item = 3, .mprima = 504, .tamanho = "M8", .un = "PC", .cst = "090", .cfop = "1556",
                     .qtde = 300, .preco = 0.35, .aliq = 0}};
    };
    switch (t) {
        case Tipo::CompraMG: compraMG(); break;
        case Tipo::Cancelada:
            compraMG();
            // This ST value gives a base of 35.2 / 0.18, which rounds to 195.56 when bound.
            n.sitDoc = "02", n.vrSt = 35.2;  // ST destacado numa nota que depois foi cancelada
            break;
        case Tipo::CompraRJ:
            n.fornec = 202, n.cfop = "2101", n.uf = "33", n.cnpj = "29384756000112";
            n.linhas = {{.item = 1, .mprima = 503, .un = "L", .cfop = "2101", .cfisIpi = "0", .qtde = 180.0 + 18 * v,
                         .preco = 31.9, .aliq = 12, .aliqIpi = 5},
                        {.item = 2, .mprima = 503, .un = "L", .cst = "020", .cfop = "2101", .cstIpi = "000",
                         .qtde = 36, .preco = 29.5, .aliq = 12, .reducao = 0.2, .aliqIpi = 5}};
            // The RJ range is 70 to 99 of each block, so only positions 75, 85 and 95 carry ST.
            if (i % 10 == 5) n.vrSt = 118.4;  // tinta com ST destacado pelo fornecedor
            break;
        case Tipo::Importacao:  // a nota de importação é emitida pela própria filial
            n.fornec = 204, n.cfop = "3101", n.emitente = "S", n.serie = "2";
            n.linhas = {{.item = 1, .mprima = 503, .un = "L", .cst = "100", .cfop = "3101", .cstIpi = "00",
                         .qtde = 900, .preco = 22.4, .aliqIpi = 10}};
            // The DI number is "26" followed by i padded to eight digits; i = 10 gives
            // "2600000010".
            n.importacao = fmt::format("26{:08}", i);
            break;
        // The sale number moves by 50 for each block of 100 entries: i = 20 returns sale 6, and i
        // = 120 returns sale 56. Product, unit, quantity, price and ICMS rate come from item 1 of
        // that sale through ItemVendidoDemo.
        case Tipo::DevolucaoDifal: {
            // A consumidora do RJ devolve o primeiro item de uma venda com partilha do ICMS.
            const int venda = 6 + 50 * (i / 100);
            const ItemVendido vendido = ItemVendidoDemo(venda, 1);
            n.fornec = 105, n.clifor = "C", n.cfop = "2202";
            n.emitente = "S", n.serie = "2";  // nota de entrada emitida pela filial para a pessoa física
            n.linhas = {{.item = 1, .produto = vendido.produto, .un = vendido.un, .cfop = "2202", .cstIpi = "50",
                         .qtde = vendido.qtde, .preco = vendido.preco, .aliq = vendido.aliqIcms, .aliqIpi = 5,
                         .nfDevol = venda}};
            break;
        }
        // The produtoAcabado flag sends these rows to ENTRADAPROD. The rows keep the default 18%
        // ICMS, and the third one has its base reduced.
        case Tipo::DevolucaoProduto:
            n.fornec = 101, n.clifor = "C", n.cfop = "1202", n.cnpj = "21483916000107", n.produtoAcabado = true;
            n.linhas = {{.item = 1, .produto = "1010", .padron = "05", .tamanho = "6M", .un = "PC", .cfop = "1202",
                         .cstIpi = "99", .qtde = 2, .preco = 850},
                        {.item = 1, .produto = "1010", .padron = "05", .tamanho = "12M", .un = "PC", .cfop = "1202",
                         .cstIpi = "99", .qtde = 1, .preco = 850},
                        {.item = 2, .produto = "1020", .un = "M", .cst = "020", .cfop = "1202",
                         .cstIpi = "99", .qtde = 40, .preco = 42.5, .reducao = 0.3889}};
            break;
        case Tipo::Propria:  // retorno de material, nota emitida pela filial
            n.fornec = 201, n.cfop = "1949", n.emitente = "S", n.serie = "2";
            n.linhas = {{.item = 1, .mprima = 501, .un = "KG", .cst = "041", .cfop = "1949", .cfisIpi = "9",
                         .qtde = 120, .preco = 7.8, .aliq = 0}};
            break;
        // These service kinds get no rows. Their value and ICMS are set after the item loop in
        // CriarEntradasDemo.
        case Tipo::Cte: n.tpdoc = "CTE", n.fornec = 203, n.cfop = "1352", n.cnpj = "05871336000190"; break;
        case Tipo::CteVenda:
            n.tpdoc = "CTE", n.fornec = 203, n.cfop = "2352", n.cnpj = "05871336000190", n.tpfrete = "1";
            break;
        case Tipo::Energia: n.tpdoc = "NFEE", n.fornec = 205, n.cfop = "1253", n.cnpj = "06981180000116"; break;
        case Tipo::Telecom: n.tpdoc = "NFTC", n.fornec = 210, n.cfop = "1303", n.cnpj = "02558157000162"; break;
        case Tipo::CompraModelo01:  // nota em papel de um fornecedor pequeno, com duplicatas
            compraMG();
            // Only the first compraMG row, the 501 material in KG, is kept on the paper note.
            n.tpdoc = "NF", n.linhas.resize(1);
            break;
        // The header comes from compraMG. The rows are replaced by materials 8001 to 8003 bought
        // in boxes, packets and kilos.
        case Tipo::CompraOutrasUnidades:  // caixas, pacotes e a própria unidade (dados/conversoes_historico.sql)
            compraMG();
            n.linhas = {{.item = 1, .mprima = 8001, .un = "CX", .cfop = "1101", .qtde = 10.0 + v, .preco = 54},
                        {.item = 2, .mprima = 8002, .un = "PCT", .cfop = "1101", .qtde = 4, .preco = 120},
                        {.item = 3, .mprima = 8003, .un = "KG", .cfop = "1101", .qtde = 25, .preco = 24.8}};
            break;
    }
    return n;
}

// :SERIE fills both SERIE_NE and SERFISC_NE. The payment term and the instalment count are fixed
// in the statement.
constexpr const char* kInsertNota =
    "insert into NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, EMISSAO_NE, ENTRADA_NE, TPDOC_NE, "
    "SERFISC_NE, DOCTO_FISCAL_NE, CHAVE_NFE_NE, EMITENTE_NE, SIT_DOC_NE, FINALIDADE_NFE_NE, NATOPER_NE, "
    "DESC_NATOPER_NE, VALOR_NE, VRDESCTO_NE, VRFRETE_NE, VRSEGURO_NE, VRDESPESA_NE, BICM_NE, VRICM_NE, "
    "BICMSSUBST_NE, VRICMSSUBST_NE, VRIPI_NE, PRAZO_NE, NUMPARCELAS_NE, INDPAG_XML_NE, TPFRETE_NE, CFISIPI_NE, "
    "CST_ICMS_NE, ALIQICMS_NE, COD_CLASSE_CONSUMO_NE, TIPO_LIGACAO_ELETRICA_NE, COD_GRUPO_TENSAO_ELETRICA_NE, "
    "CTE_COD_MUNICIPIO_INI_NE, CTE_COD_MUNICIPIO_FIM_NE) "
    "values (1, :FORNEC, :DOC, :SERIE, :CLIFOR, :EMISSAO, :ENTRADA, :TPDOC, :SERIE, :NUMERO, :CHAVE, :EMITENTE, "
    ":SIT, '1', :CFOP, '', :VALOR, 0, 0, 0, 0, :BICM, :ICMS, :BST, :ST, :IPI, '30/60 DIAS', 2, '', :TPFRETE, '3', "
    ":CST_NE, :ALIQ_NE, :CLASSE, :LIGACAO, :TENSAO, :MUN_INI, :MUN_FIM)";

// As duplicatas das notas em papel (C140/C141).
constexpr const char* kInsertTitulo =
    "insert into TITULO (FILIAL_TI, NUM_TI, FORNEC_TI, CLIFORREP_TI, EMISSAO_TI, VENCTO_TI, VALOR_TI, "
    "ORD_TI, SERIENF_TI, TIPO_TI) values (1, :NUM, :FORNEC, 'F', :EMISSAO, :VENCTO, :VALOR, :PARC, :SERIE, "
    "'DM')";

// O conhecimento do frete de uma venda para fora do estado.
constexpr const char* kInsertFrete =
    "insert into FRETE_NOTAFISCAL (FILIALFRETE_FN, TRANSPFRETE_FN, DOCTOFRETE_FN, SERIEFRETE_FN, TIPONOTA_FN, "
    "FILIALNOTA_FN, DOCTONOTA_FN, SERIENOTA_FN) values (1, :TRANSP, :DOC, :SERIE, 'S', 1, :NOTA, '1')";

// :QTDE fills both the commercial and the stock quantity. The PIS and COFINS rates fixed here,
// 1.65 and 7.6, match the factors used for the bound PIS and COFINS values.
constexpr const char* kInsertMPrima =
    "insert into ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, PROD_EMP, "
    "TAMANHO_EMP, UN_COMERCIAL_EMP, QTDE_COMERCIAL_EMP, QTDE_EMP, PRECO_EMP, PRREAL_EMP, CST_EMP, CFOP_EMP, "
    "BASEICM_EMP, ICMS_EMP, VRICM_EMP, CST_IPI_EMP, CFISIPI_EMP, BASEIPI_EMP, IPI_EMP, VRIPI_EMP, CST_PIS_EMP, "
    "ALIQ_PIS_EMP, VALOR_PIS_EMP, CST_COFINS_EMP, ALIQ_COFINS_EMP, VALOR_COFINS_EMP, ATUEST_EMP, INFADIC_EMP, "
    "CODMPFORNEC_EMP, FILIALNFDEVOL_EMP, NFDEVOL_EMP, SERIENFDEVOL_EMP, ITEMNFDEVOL_EMP, TPDOC_IMPORT_EMP, "
    "NUMDOC_IMPORT_EMP) values (1, :FORNEC, :DOC, "
    ":SERIE, :ITEM, :DATA, :MPRIMA, :PROD, :TAM, :UN, :QTDE, :QTDE, :PRECO, :PRREAL, :CST, :CFOP, :BICM, :ALIQ, "
    ":ICMS, :CST_IPI, :CFIS_IPI, :BIPI, :ALIQ_IPI, :IPI, '50', 1.65, :PIS, '50', 7.6, :COFINS, 'S', :INFADIC, "
    ":COD_FORNEC, :FIL_DEVOL, :NF_DEVOL, :SER_DEVOL, :ITEM_DEVOL, :TPDOC_IMP, :NUM_IMP)";

// IPI, PIS and COFINS are written as zero here. For finished products the computed IPI only
// reaches PRREAL and the header totals.
constexpr const char* kInsertProduto =
    "insert into ENTRADAPROD (FILIAL_EP, FORNEC_EP, DOCTO_EP, SERIE_EP, ITEM_EP, TAMANHO_EP, PRODUTO_EP, "
    "PADRONIZ_EP, QTDE_EP, PRECO_EP, PRREAL_EP, CST_EP, CFOP_EP, BASEICM_EP, ICMS_EP, VRICM_EP, CST_IPI_EP, "
    "BASEIPI_EP, IPI_EP, VRIPI_EP, CST_PIS_EP, CST_COFINS_EP, ALIQ_PIS_EP, ALIQ_COFINS_EP, VALOR_PIS_EP, "
    "VALOR_COFINS_EP) values (1, :FORNEC, :DOC, :SERIE, :ITEM, :TAM, :PROD, :PADRON, :QTDE, :PRECO, "
    ":PRREAL, :CST, :CFOP, :BICM, :ALIQ, :ICMS, :CST_IPI, 0, 0, 0, '98', '98', 0, 0, 0, 0)";

}  // namespace

// Uses one transaction and five statements prepared once and rebound for every note. For each note
// the item rows are inserted first while totals are added up, then the header is written from
// those totals, then any titles or freight link.
void CriarEntradasDemo(db::Banco& erp, const DataHora& mes, int escala) {
    db::Transacao tr(erp);
    db::Consulta nota(tr, kInsertNota), mprima(tr, kInsertMPrima), produto(tr, kInsertProduto);
    db::Consulta titulo(tr, kInsertTitulo), frete(tr, kInsertFrete);
    const int total = kEntradasPorEscala * escala;
    const int dias = util::DiasNoMes(mes.ano, mes.mes);
    for (int i = 0; i < total; ++i) {
        // Note numbers run upward from 50001.
        const int numero = 50001 + i;
        const Tipo t = TipoDaEntrada(i);
        const Nota n = MontarNota(t, i);
        // Notes are spread evenly over the days of the month. The product is taken in int64_t so
        // that it cannot overflow. For example, with total = 1000 and 30 days, i = 999 gives 1 +
        // 29970 / 1000 = 30. Because i < total, the day never passes the month's last day.
        const int dia = 1 + static_cast<int>(int64_t{i} * dias / total);
        // The hour runs from 7 to 16 and the minute from 0 to 59.
        const DataHora entrada = DataHora::Data(mes.ano, mes.mes, dia).ComHora(7 + i % 10, i % 60, 0);
        // Issue is the day before entry, held at day 1 for notes entered on the 1st.
        const DataHora emissao = DataHora::Data(mes.ano, mes.mes, dia > 1 ? dia - 1 : 1);
        double valor = 0, bicm = 0, icms = 0, ipi = 0;
        for (const Linha& l : n.linhas) {
            // Worked example, second compraMG row with v = 0: goods 20 * 190 = 3800, base 3800 *
            // 0.6111 = 2322.18, ICMS 18% = 417.99. A zero rate gives a zero base.
            const double merc = Centavos(l.qtde * l.preco);
            const double base = l.aliq > 0 ? Centavos(merc * (1 - l.reducao)) : 0;
            const double vIcms = Centavos(base * l.aliq / 100), vIpi = Centavos(merc * l.aliqIpi / 100);
            db::Consulta& q = n.produtoAcabado ? produto : mprima;
            q.Param("FORNEC", n.fornec).Param("DOC", numero).Param("SERIE", n.serie).Param("ITEM", l.item);
            q.Param("PROD", l.produto).Param("TAM", l.tamanho);
            // The real price is the goods value plus IPI.
            q.Param("QTDE", Dinheiro(l.qtde)).Param("PRECO", Dinheiro(l.preco)).Param("PRREAL", Dinheiro(merc + vIpi));
            q.Param("CST", l.cst).Param("CFOP", l.cfop).Param("BICM", Dinheiro(base)).Param("ALIQ", Dinheiro(l.aliq));
            q.Param("ICMS", Dinheiro(vIcms)).Param("CST_IPI", l.cstIpi);
            if (n.produtoAcabado) {
                q.Param("PADRON", l.padron);
            } else {
                q.Param("DATA", entrada);
                // Devolution rows carry a product and no material, so MPRIMA is bound as null.
                if (l.mprima) q.Param("MPRIMA", l.mprima); else q.ParamNulo("MPRIMA");
                // The IPI base is the goods value only when the row has an IPI rate.
                q.Param("UN", l.un).Param("CFIS_IPI", l.cfisIpi).Param("BIPI", Dinheiro(l.aliqIpi > 0 ? merc : 0));
                q.Param("ALIQ_IPI", Dinheiro(l.aliqIpi)).Param("IPI", Dinheiro(vIpi));
                q.Param("PIS", Dinheiro(merc * 0.0165)).Param("COFINS", Dinheiro(merc * 0.076));
                q.Param("INFADIC", l.infAdic).Param("COD_FORNEC", l.codFornec);
                q.Param("FIL_DEVOL", l.nfDevol ? 1 : 0).Param("NF_DEVOL", l.nfDevol);
                q.Param("SER_DEVOL", l.nfDevol ? "1" : "").Param("ITEM_DEVOL", l.nfDevol ? 1 : 0);
                if (n.importacao.empty()) q.ParamNulo("TPDOC_IMP").ParamNulo("NUM_IMP");
                else q.Param("TPDOC_IMP", "DI").Param("NUM_IMP", n.importacao);
            }
            q.Executar();
            // These sums become the header totals. Item lists that are empty leave them at zero.
            valor += merc + vIpi, bicm += base, icms += vIcms, ipi += vIpi;
        }
        const bool cte = t == Tipo::Cte || t == Tipo::CteVenda;
        const bool servico = cte || t == Tipo::Energia || t == Tipo::Telecom;  // sem itens
        // Telecom pays 25%, sale freight 12%, and the other services 18%.
        const double aliqServico = t == Tipo::Telecom ? 25 : cte && t == Tipo::CteVenda ? 12 : 18;
        // Service notes get a synthetic value, with the ICMS base equal to that value. For
        // example, i = 53 gives 1850 + 10 * 1 = 1860 and 12% ICMS of 223.20.
        if (servico) valor = 1850 + 10 * (i % 13), bicm = valor, icms = Centavos(valor * aliqServico / 100);
        // Models are 57 for CT-e, 66 for energy, 22 for telecom, 01 for the paper note, and 55 for
        // the rest.
        const char* modelo = cte ? "57" : t == Tipo::Energia ? "66" : t == Tipo::Telecom ? "22"
                             : t == Tipo::CompraModelo01 ? "01" : "55";
        nota.Param("FORNEC", n.fornec).Param("DOC", numero).Param("SERIE", n.serie).Param("CLIFOR", n.clifor);
        nota.Param("EMISSAO", emissao).Param("ENTRADA", entrada).Param("TPDOC", n.tpdoc);
        nota.Param("NUMERO", fmt::format("{:06}", numero));
        // Notes the branch issues itself are keyed with UF 31 and the branch CNPJ. The others use
        // the supplier's UF and CNPJ.
        const bool propria = n.emitente == "S";  // a chave é da filial, em MG
        // Telecom and paper notes get an empty key.
        const bool semChave = t == Tipo::Telecom || t == Tipo::CompraModelo01;
        nota.Param("CHAVE", semChave ? std::string()
                                     : ChaveAcessoDemo(propria ? "31" : n.uf.c_str(), emissao,
                                                       propria ? "17432896000180" : n.cnpj, modelo, std::stoi(n.serie),
                                                       numero));
        nota.Param("TPFRETE", n.tpfrete);
        nota.Param("CST_NE", servico ? "000" : "").Param("ALIQ_NE", Dinheiro(servico ? aliqServico : 0));
        const bool energia = t == Tipo::Energia;
        nota.Param("CLASSE", energia ? "04" : "").Param("LIGACAO", energia ? "3" : "").Param("TENSAO", energia ? "05" : "");
        nota.Param("MUN_INI", cte ? "3118601" : "").Param("MUN_FIM", cte ? (t == Tipo::CteVenda ? "3304557" : "3106200") : "");
        nota.Param("EMITENTE", n.emitente).Param("SIT", n.sitDoc).Param("CFOP", n.cfop);
        nota.Param("VALOR", Dinheiro(valor + n.vrSt)).Param("BICM", Dinheiro(bicm)).Param("ICMS", Dinheiro(icms));
        // For example, the RJ ST of 118.4 gives a base of 657.78.
        nota.Param("BST", Dinheiro(n.vrSt > 0 ? n.vrSt / 0.18 : 0)).Param("ST", Dinheiro(n.vrSt));
        nota.Param("IPI", Dinheiro(ipi));
        nota.Executar();
        // Three titles fall due at 30, 60 and 90 days after issue. The last one takes the rounding
        // remainder, so a total of 100.00 splits into 33.33, 33.33 and 34.34 minus the first two,
        // which is 33.34.
        if (t == Tipo::CompraModelo01)
            for (int parcela = 1; parcela <= 3; ++parcela) {
                titulo.Param("NUM", numero).Param("PARC", parcela).Param("FORNEC", n.fornec).Param("SERIE", n.serie);
                titulo.Param("EMISSAO", emissao).Param("VENCTO", emissao.MaisDias(30 * parcela));
                titulo.Param("VALOR", Dinheiro(parcela < 3 ? Centavos(valor / 3) : valor - 2 * Centavos(valor / 3)));
                titulo.Executar();
            }
        if (t == Tipo::CteVenda) {  // a primeira venda para SP do bloco de 50 notas de saída
            // The linked sale number moves by 50 for each block of 100 entries: i = 53 links sale
            // 32, and i = 153 links sale 82.
            frete.Param("TRANSP", n.fornec).Param("DOC", numero).Param("SERIE", n.serie).Param("NOTA", 32 + 50 * (i / 100));
            frete.Executar();
        }
        // Work is committed every 20000 notes (number 60000, 80000 and so on) without ending tr,
        // which the loop and the final Commit keep using.
        if (numero % 20000 == 0) tr.CommitRetaining();
    }
    tr.Commit();
}

}  // namespace demo
