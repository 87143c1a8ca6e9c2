/*
 * Builds the stock records (K200) and the stock corrections (K280) of the K block. GerarK200K280
 * first clears the K280 table. It then accumulates the material and product stock positions at
 * DATA_FIM through the inventory routines with registro "K200". It queues a mark in SPED_EFD_K200
 * for when the generation concludes. Next it collects movements flagged as corrections, sums them
 * per corrected date and item, and accumulates them into cdsRegK280 through AcumularK280. Finally
 * it writes one K280 per key, netted with the unified file's line of the same key. The marks
 * written for one month decide whether a later period may read corrections from it.
 */
#include "blocks/blocoK/EstoqueEscriturado.h"

#include <map>
#include <tuple>
#include <vector>

#include "blocks/blocoH/BlocoH.h"
#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoH/EstoqueProdutos.h"
#include "blocks/blocoH/ItemInventario.h"
#include "blocks/blocoK/BlocoKUnificado.h"
#include "blocks/blocoK/ItemK.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/GravacaoErp.h"
#include "util/Datas.h"
#include "util/TextoData.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Arredondar;
using core::FormatarValor;
using util::DataHora;

namespace {

// Formats the month as two digits and the year as four, so month 7 gives "07/" followed by the
// year.
std::string MesAno(const DataHora& data) { return fmt::format("{:02}/{:04}", data.mes, data.ano); }

// Um movimento marcado como correção do estoque de um mês anterior.
struct TCorrecao {
    std::string entsai;  // "S" corrige para menos
    TItemMovimentoK item;
    double quantidade = 0;
    std::string mesAno;  // mês corrigido, "mm/aaaa"
};

// Janela dos movimentos marcados: o período, ou o mês anterior a ele antes de DT_INI_GERACAO_K280_MES_ANO.
struct TJanelaK280 {
    DataHora inicio, fim;
    bool ler = true;
};

// true when a generation mark exists for the branch and month, which is the mark GravarMarcaK200
// writes.
bool MesComK200(core::Geracao& g, const std::string& mesAno) {
    auto q = g.Preparar("select ID_SK from SPED_EFD_K200 where FILIAL_SK = :FILIAL and MES_ANO_GERACAO_SK = :MES_ANO");
    q->Param("FILIAL", g.params.FILIAL).Param("MES_ANO", mesAno);
    return q->Abrir();
}

TJanelaK280 JanelaK280(core::Geracao& g) {
    const core::TParametros& p = g.params;
    // From the own-period start onward, the window is the period itself, and it is always read.
    if (p.DATA_INI >= InicioK280DoProprioPeriodo(p)) return {p.DATA_INI, p.DATA_FIM};
    util::TData anterior(p.DATA_INI);
    anterior.DecMes(1);
    // Before that, the window is the whole previous month, with times dropped. For a period
    // starting in month M, the window runs from the first to the last day of M-1.
    TJanelaK280 j{anterior.PrimeiroDia().SoData(), anterior.UltimoDia().SoData()};
    // That month is read only if its stock was already recorded as generated.
    j.ler = MesComK200(g, MesAno(j.inicio));
    return j;
}

void ParamsJanela(db::Consulta& q, const core::Geracao& g, const TJanelaK280& j) {
    q.Param("FILIAL", g.params.FILIAL);
    // The end bound is 23:59:59 so that movements with a time on the last day fall inside the
    // window.
    q.Param("DTINI", util::DataHoraSql(j.inicio, 0, 0, 0)).Param("DTFIM", util::DataHoraSql(j.fim, 23, 59, 59));
}

// Entradas e saídas de matérias-primas marcadas.
template <class F>
void CorrecoesMateriais(core::Geracao& g, const TJanelaK280& j, F&& corrigir) {
    // Raw-material entries come back as "E" and exits as "S" in one result. Only rows flagged for
    // K280 in the branch and window with a material code above zero are included.
    auto q = g.Preparar(
        "select 'E' ENTSAI, E.MPRIMA_EMP MPRIMA, E.COR_EMP COR, E.TAMANHO_EMP TAM, E.QTDE_EMP QTDE, "
        "E.REG_SPED_K280_MES_ANO_EMP MES_ANO from ENTRADAMP E where E.REG_SPED_K280_EMP = 'S' and E.FILIAL_EMP = "
        ":FILIAL and E.DATA_EMP between :DTINI and :DTFIM and E.MPRIMA_EMP > 0 union all select 'S' ENTSAI, "
        "S.MPRIMA_SMP, S.COR_SMP, S.TAMANHO_SMP, S.QTDE_SMP, S.REG_SPED_K280_MES_ANO_SMP from SAIDAMP S where "
        "S.REG_SPED_K280_SMP = 'S' and S.FILIAL_SMP = :FILIAL and S.DATA_SMP between :DTINI and :DTFIM and "
        "S.MPRIMA_SMP > 0");
    ParamsJanela(*q, g, j);
    while (q->Proximo())
        corrigir(TCorrecao{.entsai = (*q)["ENTSAI"].Texto(),
                           .item = {.tamanho = (*q)["TAM"].Texto(),
                                    .mprima = static_cast<int>((*q)["MPRIMA"].Inteiro()),
                                    .cor = (*q)["COR"].Texto()},
                           .quantidade = (*q)["QTDE"].Real(),
                           .mesAno = (*q)["MES_ANO"].Texto()});
}

// Movimentos de produtos por tamanho ("**") ou por lista de tamanhos e grade de quantidades.
template <class F>
void CorrecoesMovimentosProdutos(core::Geracao& g, const TJanelaK280& j, F&& corrigir) {
    auto q = g.Preparar(
        "SELECT E.ENTSAI_MV, E.PROD_MV, E.PADRON_MV, E.NUMERACAO_MV, E.GRADE_MV, E.MULTIPLICADOR_MV, E.QTDE_MV, "
        "E.REG_SPED_K280_MES_ANO_MV AS MES_ANO, (SELECT TN.DESC_TA FROM TABELA TN WHERE TN.NUM_TA = '22' AND "
        "TN.COD_TA = E.NUMERACAO_MV) DESC_NUMERACAO, (SELECT TG.DESC_TA FROM TABELA TG WHERE TG.NUM_TA = '28' AND "
        "TG.COD_TA = E.GRADE_MV) DESC_GRADE FROM PROD_ESTOQUE_MOV E WHERE E.REG_SPED_K280_MV = 'S' AND E.FILIAL_MV = "
        ":FILIAL AND E.DATA_MV BETWEEN :DTINI AND :DTFIM");
    ParamsJanela(*q, g, j);
    while (q->Proximo()) {
        TCorrecao c{.entsai = (*q)["ENTSAI_MV"].Texto(),
                    .item = {.produto = (*q)["PROD_MV"].Texto(), .padronizacao = (*q)["PADRON_MV"].Texto()},
                    .mesAno = (*q)["MES_ANO"].Texto()};
        const double quantidade = (*q)["QTDE_MV"].Real();
        // A grid of "**" means one size, given in NUMERACAO_MV, with the quantity converted
        // through the multiplier.
        if ((*q)["GRADE_MV"].Texto() == "**") {  // a mesma quantidade que a posição do estoque soma
            c.item.tamanho = (*q)["NUMERACAO_MV"].Texto();
            c.quantidade = QuantidadeDoTamanho(quantidade, (*q)["MULTIPLICADOR_MV"].Inteiro());
            corrigir(c);
            continue;
        }
        // Otherwise the size list and the per-size quantities come from the descriptions of the
        // numbering and grid table rows, paired size by size.
        for (const auto& [tamanho, porTamanho] : TamanhosDaGrade(PalavrasDaTabela((*q)["DESC_NUMERACAO"].Texto()),
                                                                   PalavrasDaTabela((*q)["DESC_GRADE"].Texto()))) {
            // Sizes with a zero or negative grid count are skipped. The correction c is reused
            // across sizes, with only the size and quantity changing.
            if (porTamanho <= 0) continue;
            c.item.tamanho = tamanho;
            // For example, a movement of 2 with a grid count of 3 for size M corrects 6 of that
            // size.
            c.quantidade = quantidade * porTamanho;
            corrigir(c);
        }
    }
}

// Produtos que entraram (ENTRADAMP) e que saíram em notas (ITENSNS) marcados.
template <class F>
void CorrecoesProdutosNotas(core::Geracao& g, const TJanelaK280& j, F&& corrigir) {
    // Product entries come from ENTRADAMP and exits from invoice items (ITENSNS). Only rows with a
    // non-empty product code are included.
    auto q = g.Preparar(
        "SELECT 'E' ENTSAI, E.PROD_EMP PROD, E.PADRON_EMP PADRON, E.TAMANHO_EMP TAM, E.QTDE_EMP QTDE, "
        "E.REG_SPED_K280_MES_ANO_EMP MES_ANO FROM ENTRADAMP E WHERE E.REG_SPED_K280_EMP = 'S' AND E.FILIAL_EMP = "
        ":FILIAL AND E.DATA_EMP BETWEEN :DTINI AND :DTFIM AND COALESCE(E.PROD_EMP, '') <> '' UNION ALL SELECT 'S' "
        "ENTSAI, S.COD_PROD_SA, S.COD_PADRON_SA, S.TAMANHO_SA, S.QTDE_SA, S.REG_SPED_K280_MES_ANO_SA FROM ITENSNS S "
        "WHERE S.REG_SPED_K280_SA = 'S' AND S.FILIAL_SA = :FILIAL AND S.DATA_SA BETWEEN :DTINI AND :DTFIM AND "
        "COALESCE(S.COD_PROD_SA, '') <> ''");
    ParamsJanela(*q, g, j);
    while (q->Proximo())
        corrigir(TCorrecao{.entsai = (*q)["ENTSAI"].Texto(),
                           .item = {.produto = (*q)["PROD"].Texto(),
                                    .padronizacao = (*q)["PADRON"].Texto(),
                                    .tamanho = (*q)["TAM"].Texto()},
                           .quantidade = (*q)["QTDE"].Real(),
                           .mesAno = (*q)["MES_ANO"].Texto()});
}

// Último dia do mês corrigido; sem mês (ou ilegível), o último dia da janela.
DataHora DataCorrigida(const TCorrecao& c, const TJanelaK280& j) {
    // The month "mm/aaaa" becomes day 01 of that month. An empty or unreadable month falls back to
    // the window's last day.
    const std::optional<DataHora> inicio = util::LerData("01/" + c.mesAno);
    if (c.mesAno.empty() || !inicio) return j.fim;
    return util::TData(*inicio).UltimoDia().SoData();
}

// O item de uma correção para as mensagens, antes do código: o produto com padronização e tamanho, ou
// a matéria-prima com cor e tamanho.
std::string NomeItem(const core::Geracao& g, const TItemMovimentoK& item) {
    if (!item.produto.empty()) return CodigoItemProduto(g.params, item.produto, item.padronizacao, item.tamanho);
    // A material is named by its code followed by the non-empty colour and size, separated by
    // spaces, so material 15 with colour AZ and no size gives "15 AZ".
    std::string nome = std::to_string(item.mprima);
    for (const std::string& parte : {item.cor, item.tamanho})
        if (!parte.empty()) nome += " " + parte;
    return nome;
}

// As correções somam por data corrigida e item antes de o item virar código: só a linha que sai
// registra o item para o 0200.
struct TSomaCorrecao {
    TItemMovimentoK item;
    double positiva = 0, negativa = 0;
    std::string mesAno;
};
using ChaveCorrecao = std::tuple<DataHora, std::string, std::string, std::string, int, std::string>;

// Collects every flagged movement in the window and nets it per corrected date and item. It then
// hands each surviving item, with its code, to AcumularK280.
void AcumularCorrecoes(core::Geracao& g) {
    const TJanelaK280 janela = JanelaK280(g);
    // The previous month has no generated stock, so no corrections are read.
    if (!janela.ler) return;
    std::map<ChaveCorrecao, TSomaCorrecao> porItem;
    auto corrigir = [&](const TCorrecao& c) {
        const DataHora data = DataCorrigida(c, janela);
        // O K280 corrige um estoque já escriturado: o de um mês anterior ao do arquivo.
        if (data >= g.params.DATA_INI) {
            // The correction is reported under K280 and left out. The message shows the typed
            // month, or the computed date when no month was given.
            g.AdicionarErro("K280",
                            "Correção de estoque do item \"{}\" marcada para {}, que não é anterior ao período: fica "
                            "fora do K280 (informe o mês corrigido no movimento).",
                            NomeItem(g, c.item), c.mesAno.empty() ? data.Texto() : c.mesAno);
            return;
        }
        const TItemMovimentoK& i = c.item;
        // The date is part of the key, so one item corrected for two months yields two entries.
        // Movements of the same item and month add up in one entry.
        TSomaCorrecao& s = porItem[{data, i.produto, i.padronizacao, i.tamanho, i.mprima, i.cor}];
        s.item = i;
        // The month kept is the last one seen for the key. It only feeds the origin text of later
        // messages.
        s.mesAno = c.mesAno;
        (c.entsai == "S" ? s.negativa : s.positiva) += c.quantidade;
    };
    CorrecoesMateriais(g, janela, corrigir);
    CorrecoesMovimentosProdutos(g, janela, corrigir);
    CorrecoesProdutosNotas(g, janela, corrigir);
    for (const auto& [chave, s] : porItem) {
        // Items whose corrections cancel to three decimals, such as +5 and -5, are dropped before
        // their code is resolved, so they register nothing for the 0200.
        if (Arredondar(s.positiva - s.negativa, 3) == 0) continue;
        const std::string origem = util::W("correção de estoque de ") + s.mesAno;
        // Item types that the K280 does not accept are skipped; the error is recorded by the check
        // itself.
        if (!TipoItemComEstoqueEscriturado(g, "K280", s.item.produto, s.item.mprima, origem)) continue;
        const std::string codigo = CodigoItemK(g, "K280", s.item, origem);
        // An empty code means the item could not be resolved, and that is already reported under
        // K280.
        if (codigo.empty()) continue;
        // Both sides are accumulated separately, with an empty participant and proprietor "0". The
        // netting happens in GravarK280, together with entries other callers may have added under
        // the same key.
        AcumularK280(g, "E", codigo, s.positiva, "", "0", std::get<0>(chave));
        AcumularK280(g, "S", codigo, s.negativa, "", "0", std::get<0>(chave));
    }
}

// Uma linha por item e data com a correção líquida (com a do arquivo unificado de mesma chave):
// positiva em QTD_COR_POS, negativa em QTD_COR_NEG (o leiaute aceita só um dos dois e uma linha por
// chave); zero não grava.
void GravarK280(core::Geracao& g) {
    // Lines come out in key order: date, item code, IND_EST, then COD_PART.
    for (const auto& [chave, c] : g.estado.blocoK.cdsRegK280) {
        const auto& [data, codigo, proprietario, participante] = chave;
        double positiva = c.QTD_COR_POS, negativa = c.QTD_COR_NEG;
        // The file's K280 with the same key is claimed and added, positive to positive and
        // negative to negative.
        if (const TLinhaKUnificada* doArquivo =
                SomarLinhaKUnificada(g, "K280", data, codigo, "", proprietario, participante)) {
            positiva += doArquivo->quantidade;
            negativa += doArquivo->quantidade2;
        }
        // For example, positive 10 and negative 4 from the generation plus negative 8 from the
        // file give -2. That writes 2 in QTD_COR_NEG and leaves QTD_COR_POS empty.
        const double liquida = Arredondar(positiva - negativa, 3);
        if (liquida == 0) continue;
        core::TRegistroEFD r;
        r.SetCampo("REG", "K280");
        r.SetCampo("DT_EST", core::FormatarDataEFD(data));
        r.SetCampo("COD_ITEM", codigo);
        r.SetCampo("QTD_COR_POS", liquida > 0 ? FormatarValor(liquida, 3) : std::string());
        r.SetCampo("QTD_COR_NEG", liquida < 0 ? FormatarValor(-liquida, 3) : std::string());
        r.SetCampo("IND_EST", proprietario);
        r.SetCampo("COD_PART", participante);
        g.GravarRegistro(r);
    }
}

}  // namespace

DataHora InicioK280DoProprioPeriodo(const core::TParametros& params) {
    // An empty or unreadable DT_INI_GERACAO_K280_MES_ANO falls back to a fixed date.
    const std::optional<DataHora> data = util::LerData(params.DT_INI_GERACAO_K280_MES_ANO);
    return data ? data->SoData() : DataHora::Data(2020, 4, 1);
}

void AcumularK280(core::Geracao& g, const std::string& sinal, const std::string& codigoItem, double quantidade,
                  const std::string& participante, const std::string& proprietario, const DataHora& data) {
    // operator[] creates a zeroed entry on first use. The date is cut to the day so times never
    // split a key. Any sign other than "S" adds to the positive side.
    TCorrecaoK280& c = g.estado.blocoK.cdsRegK280[ChaveK280{data.SoData(), codigoItem, proprietario, participante}];
    (sinal == "S" ? c.QTD_COR_NEG : c.QTD_COR_POS) += quantidade;
}

namespace {

// Marca em SPED_EFD_K200 que o estoque escriturado do mês foi gerado.
void GravarMarcaK200(core::Geracao& g, int filial, const std::string& mesAno) {
    // Runs inside a transaction through GravarNoErp. It updates the timestamp of an existing mark
    // for the branch and month, or inserts a new one.
    core::GravarNoErp(g.banco, util::W("a marca do estoque escriturado de ") + mesAno + " (SPED_EFD_K200)",
                      [&](db::Transacao& tr) {
                          db::Consulta existe(tr,
                                              "select ID_SK from SPED_EFD_K200 where FILIAL_SK = :FILIAL and "
                                              "MES_ANO_GERACAO_SK = :MES_ANO");
                          existe.Param("FILIAL", filial).Param("MES_ANO", mesAno);
                          const char* sql =
                              existe.Abrir()
                                  ? "update SPED_EFD_K200 set DATA_GERACAO_SK = :AGORA where FILIAL_SK = :FILIAL "
                                    "and MES_ANO_GERACAO_SK = :MES_ANO"
                                  : "insert into SPED_EFD_K200 (ID_SK, FILIAL_SK, MES_ANO_GERACAO_SK, "
                                    "DATA_GERACAO_SK) values (0, :FILIAL, :MES_ANO, :AGORA)";
                          // The existence query is closed before the write runs on the same
                          // transaction.
                          existe.Fechar();
                          db::Consulta gravar(tr, sql);
                          gravar.Param("FILIAL", filial).Param("MES_ANO", mesAno);
                          gravar.Param("AGORA", DataHora::Agora()).Executar();
                      });
}

}  // namespace

void RegistrarGeracaoK200(core::Geracao& g) {
    // The branch and the month of DATA_FIM are captured by value. The mark is written only when
    // the callbacks in g.aoConcluir are run, and not during block generation.
    g.aoConcluir.push_back({"K200", [filial = g.params.FILIAL, mesAno = MesAno(g.params.DATA_FIM)](core::Geracao& g) {
                                GravarMarcaK200(g, filial, mesAno);
                            }});
}

void GerarK200K280(core::Geracao& g) {
    // The table is cleared first because AcumularK280 adds onto existing entries.
    g.estado.blocoK.cdsRegK280.clear();
    const TTiposFiscaisEstoque tipos = TiposFiscaisEstoque(g);
    TabelaEstMP cdsEstMP;
    AcumularEstoqueMateriais(g, "K200", tipos, g.params.DATA_FIM, cdsEstMP);
    // Materials are valued only after all of their positions are accumulated.
    ValorarEstoqueMateriais(g, "K200", cdsEstMP);
    AcumularEstoqueProdutos(g, "K200", g.params.DATA_FIM, tipos);
    RegistrarGeracaoK200(g);
    // Corrections must be accumulated before GravarK280 reads the table, and K280 lines are
    // written after the K200 positions.
    AcumularCorrecoes(g);
    GravarK280(g);
    VerificarTransferenciaInterna(g, g.params.DATA_INI, g.params.DATA_FIM);
}

}  // namespace blocks
