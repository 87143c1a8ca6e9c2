#include "blocks/blocoK/Producao.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "blocks/bloco0/FilhosItem.h"
#include "blocks/blocoH/ItemInventario.h"
#include "blocks/blocoK/ItemK.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Arredondar;
using core::FormatarValor;
using util::DataHora;

namespace {

template <class Consulta>
void ParamsPeriodo(core::Geracao& g, Consulta& q) {
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
    q->Param("FILIAL", g.params.FILIAL);
}

// Produção concluída no período, por ordem. O ERP não guarda a filial da produção concluída: ela
// conta para a filial cujas saídas de material abriram a ordem (só essas ordens a procuram).
std::map<ChaveK230, double> QuantidadesProduzidas(core::Geracao& g) {
    auto q = g.Preparar(
        "select PROG_PC, FICHA_PC, PROD_PC, PADRON_PC, TAM_PC, sum(QTDE_PC) as QTDE from PRODUCAO_CONCLUIDA where "
        "DATA_PC >= :DATA_INI and DATA_PC <= :DATA_FIM group by 1, 2, 3, 4, 5");
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
    std::map<ChaveK230, double> produzidas;
    while (q->Proximo())
        produzidas[{(*q)["PROG_PC"].Texto(), (*q)["FICHA_PC"].Texto(), (*q)["PROD_PC"].Texto(),
                    (*q)["PADRON_PC"].Texto(), (*q)["TAM_PC"].Texto()}] = (*q)["QTDE"].Real();
    return produzidas;
}

// O consumo requisitado do período para o 0210, por produto e material (o ERP soma todas as filiais).
TabelaConsumoProducao ConsumoRequisitado(core::Geracao& g) {
    auto q = g.Preparar(
        "select R.*, M.TIPO_FISCAL_MP, M.QUEBRA_MP from REQUISICAO_CONSUMO_PERIODO(:DATA_INI, :DATA_FIM) R "
        "left join MPRIMA M on M.COD_MP = R.O_MPRIMA order by O_PROD, O_PADRON, O_TAM_PROD, O_MPRIMA, O_COR, "
        "O_TAM_MPRIMA");
    q->Param("DATA_INI", util::DataHoraSql(g.params.DATA_INI, 0, 0, 0));
    q->Param("DATA_FIM", util::DataHoraSql(g.params.DATA_FIM, 23, 59, 59));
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

// O consumo de um material num dia da ordem, antes dos códigos: a soma já diz se a linha sai.
struct TConsumoDia {
    double QTD = 0;
    int MPRIMA_SUBST_SK = 0;  // o da primeira saída do grupo
    std::string COR_SUBST_SK, TAM_SUBST_SK;
};
// Dia, material entregue e, de 2017 a 2022, o material substituído (parte da chave do K235).
using ChaveConsumoDia = std::tuple<DataHora, Material, Material>;

// Uma linha K235 já com os códigos; a chave do leiaute junta as saídas do mesmo dia.
struct TLinhaK235 {
    std::string DT_SAIDA, COD_ITEM, COD_INS_SUBST;
    double QTD = 0;
};

bool TipoInsumoK235(const core::Geracao& g, int mprima) {
    const std::optional<std::string> tipo = TipoItemCadastro(g, "", mprima);
    static constexpr std::string_view kTipos[] = {"00", "01", "02", "03", "04", "05", "10"};
    return !tipo || std::ranges::find(kTipos, *tipo) != std::end(kTipos);  // sem cadastro: o código diz o erro
}

std::string NomeMaterial(const Material& m) {
    const auto& [mprima, cor, tamanho] = m;
    std::string nome = util::W("matéria-prima ") + std::to_string(mprima);
    if (!cor.empty()) nome += " cor " + cor;
    if (!tamanho.empty()) nome += " tamanho " + tamanho;
    return nome;
}

// O consumo da ordem por dia e material, na ordem da primeira saída, só o que o K235 aceita: insumo
// dos tipos 00 a 05 e 10 e quantidade acima de zero (os outros vão para a lista de erros com a ordem).
using ConsumoDaOrdem = std::vector<std::pair<ChaveConsumoDia, TConsumoDia>>;
ConsumoDaOrdem ConsumoPorDia(core::Geracao& g, const TOrdemK230& ordem, const std::string& documento) {
    const bool substitutoNaChave =
        g.params.DATA_INI >= DataHora::Data(2017, 1, 1) && g.params.DATA_INI < DataHora::Data(2023, 1, 1);
    ConsumoDaOrdem dias;
    std::map<ChaveConsumoDia, size_t> posicao;
    for (const auto& [chave, c] : ordem.cdsSPED_K235) {
        const auto& [data, mprima, cor, tamanho] = chave;
        const Material substituto{c.MPRIMA_SUBST_SK, c.COR_SUBST_SK, c.TAM_SUBST_SK};
        const ChaveConsumoDia dia{data.SoData(), {mprima, cor, tamanho}, substitutoNaChave ? substituto : Material{}};
        const auto [it, novo] = posicao.try_emplace(dia, dias.size());
        if (novo) dias.push_back({dia, {0, c.MPRIMA_SUBST_SK, c.COR_SUBST_SK, c.TAM_SUBST_SK}});
        dias[it->second].second.QTD += c.QTDE_SK;
    }
    std::erase_if(dias, [&](const auto& par) {
        const auto& [dia, material, substituido] = par.first;
        const double quantidade = Arredondar(par.second.QTD, 3);
        if (!TipoInsumoK235(g, std::get<0>(material))) {
            g.AdicionarErro("K235",
                            "Insumo {} da ordem de produção {} fica fora do K235: o bloco K só aceita insumos dos "
                            "tipos 00 a 05 e 10.",
                            NomeMaterial(material), documento);
            return true;
        }
        if (quantidade < 0)
            g.AdicionarErro("K235",
                            "Consumo negativo ({}) da {} em {} na ordem de produção {}: fica fora do K235; corrija "
                            "as saídas de material no ERP.",
                            FormatarValor(quantidade, 3), NomeMaterial(material), dia.Texto(), documento);
        return quantidade <= 0;
    });
    return dias;
}

// O código do insumo substituído (COD_INS_SUBST), só dos tipos que o K235 aceita: de outro tipo o K235
// vai sem ele, com o erro.
std::string InsumoSubstituido(core::Geracao& g, const TConsumoDia& c, const std::string& documento,
                              const std::string& origem) {
    if (!TipoInsumoK235(g, c.MPRIMA_SUBST_SK)) {
        g.AdicionarErro("K235",
                        "Insumo substituído {} da ordem de produção {} não é dos tipos 00 a 05 e 10: o K235 vai sem "
                        "o insumo substituído; corrija o tipo do material ou a substituição no ERP.",
                        NomeMaterial({c.MPRIMA_SUBST_SK, c.COR_SUBST_SK, c.TAM_SUBST_SK}), documento);
        return {};
    }
    return CodigoItemK(g, "K235", {.tamanho = c.TAM_SUBST_SK, .mprima = c.MPRIMA_SUBST_SK, .cor = c.COR_SUBST_SK},
                       origem);
}

// Os K235 da ordem pela chave do leiaute: dia e item, com o insumo substituído de 2017 a 2022. O
// insumo com o código do próprio produto fica fora, com o erro.
std::vector<TLinhaK235> LinhasK235(core::Geracao& g, const ConsumoDaOrdem& dias,
                                   const std::string& produto, const std::string& documento,
                                   const std::string& origem) {
    const bool comSubstituto = g.params.DATA_INI < DataHora::Data(2022, 1, 1);
    std::vector<TLinhaK235> linhas;
    std::map<std::tuple<std::string, std::string, std::string>, size_t> porChave;
    for (const auto& [chave, c] : dias) {
        const auto& [dia, material, substituido] = chave;
        const auto& [mprima, cor, tamanho] = material;
        const std::string codigo = CodigoItemK(g, "K235", {.tamanho = tamanho, .mprima = mprima, .cor = cor}, origem);
        if (codigo.empty()) continue;
        if (codigo == produto) {
            g.AdicionarErro("K235", "Insumo \"{}\" da ordem de produção {} é o próprio produto: fica fora do K235.",
                            codigo, documento);
            continue;
        }
        std::string substituto;
        if (comSubstituto && c.MPRIMA_SUBST_SK > 0) substituto = InsumoSubstituido(g, c, documento, origem);
        const std::string data = core::FormatarDataEFD(dia);
        const auto [it, nova] = porChave.try_emplace({data, codigo, std::get<0>(substituido) > 0 ? substituto : ""},
                                                     linhas.size());
        if (nova) linhas.push_back({data, codigo, substituto, 0});
        linhas[it->second].QTD += c.QTD;
    }
    return linhas;
}

// DT_INI_OP: o início de produção do programa; sem ele, inválido (antes de 2000) ou depois da primeira
// saída de material da ordem, a data dessa saída (a ordem já tinha começado), com o erro.
DataHora InicioDaOrdem(core::Geracao& g, const TOrdemK230& ordem, const DataHora& primeiraSaida,
                       const std::string& documento) {
    const DataHora inicio = ordem.DATA_INIC_PRODUCAO_SK.SoData();
    std::string motivo;
    if (inicio.Vazia())
        motivo = util::W("o programa não tem início de produção");
    else if (inicio < DataHora::Data(2000, 1, 1))
        motivo = util::W("o início de produção do programa é inválido (") + inicio.Texto() + ")";
    else if (inicio > primeiraSaida)
        motivo = util::W("o início de produção do programa (") + inicio.Texto() +
                 util::W(") é depois da primeira saída de material");
    else
        return inicio;
    g.AdicionarErro("K230",
                    "Ordem de produção {}: {}; o K230 vai com o início na primeira saída de material, {}. Corrija o "
                    "início da produção no ERP.",
                    documento, motivo, primeiraSaida.Texto());
    return primeiraSaida;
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
        g.progresso.Incrementar(1);
        const auto& [programa, ficha, produto, padronizacao, tamanho] = chave;
        const std::string documento = programa + "/" + ficha;
        const std::string origem = util::W("ordem de produção ") + documento;
        double produzida = Arredondar(ordem.QTDE_PRODUZIDA_SK, 2);
        if (produzida < 0) {
            g.AdicionarErro("K230",
                            "Ordem de produção {}: produção concluída negativa ({}); o K230 vai com 0,00. Corrija a "
                            "produção concluída no ERP.",
                            documento, FormatarValor(produzida, 2));
            produzida = 0;
        }
        const ConsumoDaOrdem dias = ConsumoPorDia(g, ordem, documento);
        if (dias.empty() && produzida == 0) continue;  // nada produzido nem consumido que o leiaute aceite
        const std::string codigo = CodigoItemK(
            g, "K230", {.produto = produto, .padronizacao = padronizacao, .tamanho = tamanho}, origem);
        if (codigo.empty()) continue;
        r.Clear();
        r.SetCampo("REG", "K230");
        const DataHora primeiraSaida = std::get<0>(ordem.cdsSPED_K235.begin()->first).SoData();
        r.SetCampo("DT_INI_OP", core::FormatarDataEFD(InicioDaOrdem(g, ordem, primeiraSaida, documento)));
        r.SetCampo("DT_FIN_OP", "");  // as saídas não dizem quando a ordem terminou
        r.SetCampo("COD_DOC_OP", documento);
        r.SetCampo("COD_ITEM", codigo);
        r.SetCampo("QTD_ENC", FormatarValor(produzida, 2));
        g.GravarRegistro(r);
        for (const TLinhaK235& l : LinhasK235(g, dias, codigo, documento, origem)) {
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
}

void GerarK230K235(core::Geracao& g) {
    const TProducaoPeriodo producao = AcumularBaixasProducao(g);
    GravarK230K235(g, producao);
}

}  // namespace blocks
