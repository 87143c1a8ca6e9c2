#include "blocks/blocoK/Producao.h"

#include <vector>

#include "blocks/bloco0/FilhosItem.h"
#include "blocks/blocoK/ItemK.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace blocks {

using core::FormatarValor;
using util::DataHora;

namespace {

template <class Consulta>
void ParamsPeriodo(core::Geracao& g, Consulta& q) {
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
    q->Param("FILIAL", g.params.FILIAL);
}

// Produção concluída da filial no período, por ordem.
std::map<ChaveK230, double> QuantidadesProduzidas(core::Geracao& g) {
    auto q = g.Preparar(
        "select PROG_PC, FICHA_PC, PROD_PC, PADRON_PC, TAM_PC, sum(QTDE_PC) as QTDE from PRODUCAO_CONCLUIDA where "
        "FILIAL_PC = :FILIAL and DATA_PC >= :DATA_INI and DATA_PC <= :DATA_FIM group by 1, 2, 3, 4, 5");
    ParamsPeriodo(g, q);
    std::map<ChaveK230, double> produzidas;
    while (q->Proximo())
        produzidas[{(*q)["PROG_PC"].Texto(), (*q)["FICHA_PC"].Texto(), (*q)["PROD_PC"].Texto(),
                    (*q)["PADRON_PC"].Texto(), (*q)["TAM_PC"].Texto()}] = (*q)["QTDE"].Real();
    return produzidas;
}

TabelaConsumoProducao ConsumoRequisitado(core::Geracao& g) {
    auto q = g.Preparar(
        "select R.*, M.TIPO_FISCAL_MP, M.QUEBRA_MP from REQUISICAO_CONSUMO_PERIODO(:DATA_INI, :DATA_FIM, :FILIAL) R "
        "left join MPRIMA M on M.COD_MP = R.O_MPRIMA");
    ParamsPeriodo(g, q);
    TabelaConsumoProducao consumo;
    while (q->Proximo()) {
        const db::Consulta& c = *q;
        TConsumoProducao& linha =
            consumo[{c["O_PROD"].Texto(), c["O_PADRON"].Texto(), c["O_TAM_PROD"].Texto(),
                     static_cast<int>(c["O_MPRIMA"].Inteiro()), c["O_COR"].Texto(), c["O_TAM_MPRIMA"].Texto()}];
        linha.O_CONSUMO += c["O_CONSUMO"].Real();
        linha.O_QTDE_PROD = c["O_QTDE_PROD"].Real();
        linha.TIPO_FISCAL_MP = c["TIPO_FISCAL_MP"].Texto();
        linha.QUEBRA_MP = c["QUEBRA_MP"].Real();
    }
    return consumo;
}

// Material, cor e tamanho.
using Material = std::tuple<int, std::string, std::string>;

// Uma saída de material para uma ficha: o material como a ficha o nomeia e o que foi entregue (o
// substituto, quando houve troca).
struct TBaixa {
    ChaveK230 ordem;
    DataHora data, inicioProducao;
    Material ficha, entregue;
    double quantidade = 0;
};

// Uma linha K235 já com os códigos; a chave do leiaute junta as saídas do mesmo dia.
struct TLinhaK235 {
    std::string DT_SAIDA, COD_ITEM, COD_INS_SUBST;
    double QTD = 0;
};

// Os K235 da ordem pela chave do leiaute: dia e item, com o insumo substituído de 2017 a 2022.
std::vector<TLinhaK235> LinhasK235(core::Geracao& g, const TOrdemK230& ordem, const std::string& origem) {
    const DataHora& ini = g.params.DATA_INI;
    const bool comSubstituto = ini < DataHora::Data(2022, 1, 1);
    const bool substitutoNaChave = ini >= DataHora::Data(2017, 1, 1) && ini < DataHora::Data(2023, 1, 1);
    std::vector<TLinhaK235> linhas;
    std::map<std::tuple<std::string, std::string, std::string>, size_t> porChave;
    for (const auto& [chave, c] : ordem.cdsSPED_K235) {
        const auto& [data, mprima, cor, tamanho] = chave;
        const std::string codigo = CodigoItemK(g, "K235", {.tamanho = tamanho, .mprima = mprima, .cor = cor}, origem);
        if (codigo.empty()) continue;
        std::string substituto;
        if (comSubstituto && c.MPRIMA_SUBST_SK > 0)
            substituto = CodigoItemK(
                g, "K235", {.tamanho = c.TAM_SUBST_SK, .mprima = c.MPRIMA_SUBST_SK, .cor = c.COR_SUBST_SK}, origem);
        const std::string dia = core::FormatarDataEFD(data);
        const auto [it, nova] =
            porChave.try_emplace({dia, codigo, substitutoNaChave ? substituto : std::string()}, linhas.size());
        if (nova) linhas.push_back({dia, codigo, substituto, 0});
        linhas[it->second].QTD += c.QTDE_SK;
    }
    return linhas;
}

}  // namespace

TProducaoPeriodo AcumularBaixasProducao(core::Geracao& g) {
    g.progresso.IniciarEtapa("Abrindo baixas de material ...", 0);
    TProducaoPeriodo producao;
    if (PeriodoTem0210(g)) producao.cdsConsumoReq = ConsumoRequisitado(g);
    const std::map<ChaveK230, double> produzidas = QuantidadesProduzidas(g);
    // A quantidade é a que saiu para a ficha; as saídas para beneficiamento externo não entram.
    auto q = g.Preparar(
        "SELECT ES.DATA_MOV_EST_ES, R.PROG_RP, F.FICHA_RF, F.PROD_RF, F.PADRON_RF, F.TAM_PROD_RF, "
        "IIF(FT.MPRIMA_ORIG_RF > 0, FT.MPRIMA_ORIG_RF, R.MPRIMA_RP) MPRIMA_RP, IIF(FT.MPRIMA_ORIG_RF > 0, "
        "FT.COR_ORIG_RF, R.COR_RP) COR_RP, R.TAM_RP, IIF(SUBST.MPRIMA_RS > 0, SUBST.MPRIMA_RS, R.MPRIMA_RP) "
        "MPRIMA_SUBST, IIF(SUBST.MPRIMA_RS > 0, SUBST.COR_RS, R.COR_RP) COR_SUBST, IIF(SUBST.MPRIMA_RS > 0, "
        "SUBST.TAM_RS, R.TAM_RP) TAM_SUBST, PO.DT_INICIO_PROD_PO DT_INICIO_PROD, SUM(FES.QTDE_ES) QTDE_ES_FICHA "
        "FROM REQUISICAO_PRODUCAO R INNER JOIN REQUISICAO_PRODUCAO_ENTSAI ES ON R.ID_RP = "
        "ES.ID_REQUISICAO_PRODUCAO_ES INNER JOIN REQUISICAO_PRODUCAO_FICHA_ES FES ON FES.ID_REQ_PRODUCAO_ENTSAI_ES = "
        "ES.ID_ES INNER JOIN REQUISICAO_PRODUCAO_FICHA F ON F.ID_RF = FES.ID_REQ_PRODUCAO_FICHA_ES LEFT JOIN "
        "REQUISICAO_PRODUCAO_FTEC FT ON FT.ID_REQUISICAO_PRODUCAO_RF = R.ID_RP AND FT.FICHA_RF = F.FICHA_RF AND "
        "F.PROD_RF = FT.PROD_RF AND F.PADRON_RF = FT.PADRON_RF AND FT.TAM_PROD_RF = F.TAM_PROD_RF LEFT JOIN "
        "REQUISICAO_PRODUCAO_ES_SUB SUBST ON SUBST.ID_REQ_PROD_ENTSAI_RS = ES.ID_ES LEFT JOIN PROGRAMACAO PO ON "
        "PO.NUM_PO = R.PROG_RP WHERE ES.DATA_MOV_EST_ES >= :DATA_INI AND ES.DATA_MOV_EST_ES <= :DATA_FIM AND "
        "ES.FILIAL_ES = :FILIAL AND FES.STATUS_ES = 'A' AND FES.ENTSAI_ES = 'S' AND "
        "COALESCE(ES.ID_EXTERNO_REMESSA_ES, 0) <= 0 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13");
    ParamsPeriodo(g, q);
    std::vector<TBaixa> baixas;
    while (q->Proximo()) {
        const db::Consulta& b = *q;
        baixas.push_back({.ordem = {b["PROG_RP"].Texto(), b["FICHA_RF"].Texto(), b["PROD_RF"].Texto(),
                                    b["PADRON_RF"].Texto(), b["TAM_PROD_RF"].Texto()},
                          .data = b["DATA_MOV_EST_ES"].Data(),
                          .inicioProducao = b["DT_INICIO_PROD"].Data(),
                          .ficha = {static_cast<int>(b["MPRIMA_RP"].Inteiro()), b["COR_RP"].Texto(), b["TAM_RP"].Texto()},
                          .entregue = {static_cast<int>(b["MPRIMA_SUBST"].Inteiro()), b["COR_SUBST"].Texto(),
                                       b["TAM_SUBST"].Texto()},
                          .quantidade = b["QTDE_ES_FICHA"].Real()});
    }
    g.progresso.IniciarEtapa("Processando baixas de material ...", static_cast<int>(baixas.size()));
    int contador = 0;
    for (const TBaixa& b : baixas) {
        const auto [it, nova] = producao.cdsSPED_K230.try_emplace(b.ordem);
        TOrdemK230& ordem = it->second;
        if (nova) {
            ordem.ID_SK = ++contador;
            ordem.DATA_INIC_PRODUCAO_SK = b.inicioProducao;
            if (const double* qtde = core::Localizar(produzidas, b.ordem)) ordem.QTDE_PRODUZIDA_SK = *qtde;
        }
        const auto& [mprima, cor, tamanho] = b.entregue;
        const auto [k235, novo] = ordem.cdsSPED_K235.try_emplace({b.data, mprima, cor, tamanho});
        if (novo && b.entregue != b.ficha)
            k235->second = {0, std::get<0>(b.ficha), std::get<1>(b.ficha), std::get<2>(b.ficha)};
        k235->second.QTDE_SK += b.quantidade;
        g.progresso.Incrementar(1);
    }
    return producao;
}

void GravarK230K235(core::Geracao& g, const TProducaoPeriodo& producao) {
    g.progresso.IniciarEtapa("Gerando K230 / K235 ...", static_cast<int>(producao.cdsSPED_K230.size()));
    core::TRegistroEFD r;
    for (const auto& [chave, ordem] : producao.cdsSPED_K230) {
        const auto& [programa, ficha, produto, padronizacao, tamanho] = chave;
        const std::string documento = programa + "/" + ficha;
        const std::string origem = util::W("ordem de produção ") + documento;
        const std::string codigo = CodigoItemK(
            g, "K230", {.produto = produto, .padronizacao = padronizacao, .tamanho = tamanho}, origem);
        if (!codigo.empty()) {
            r.Clear();
            r.SetCampo("REG", "K230");
            const DataHora& inicio = ordem.DATA_INIC_PRODUCAO_SK;
            r.SetCampo("DT_INI_OP", inicio.Vazia() ? std::string() : core::FormatarDataEFD(inicio));
            r.SetCampo("DT_FIN_OP", "");  // as saídas não dizem quando a ordem terminou
            r.SetCampo("COD_DOC_OP", documento);
            r.SetCampo("COD_ITEM", codigo);
            r.SetCampo("QTD_ENC", FormatarValor(ordem.QTDE_PRODUZIDA_SK, 2));
            g.GravarRegistro(r);
            for (const TLinhaK235& l : LinhasK235(g, ordem, origem)) {
                r.Clear();
                r.SetCampo("REG", "K235");
                r.SetCampo("DT_SAIDA", l.DT_SAIDA);
                r.SetCampo("COD_ITEM", l.COD_ITEM);
                r.SetCampo("QTD", FormatarValor(l.QTD, 3));
                r.SetCampo("COD_INS_SUBST", l.COD_INS_SUBST);
                g.GravarRegistro(r);
            }
            Componentes0210Consumo(g, codigo, produto, padronizacao, tamanho, producao.cdsConsumoReq);
        }
        g.progresso.Incrementar(1);
    }
}

void GerarK230K235(core::Geracao& g) {
    const TProducaoPeriodo producao = AcumularBaixasProducao(g);
    GravarK230K235(g, producao);
}

}  // namespace blocks
