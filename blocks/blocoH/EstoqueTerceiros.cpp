/*
 * Builds the third-party stock positions from the ERP's shipments and returns. Each accumulator
 * takes the window start from its date-base parameter or from DataBaseInicio, binds the filial and
 * a window that ends at 23:59:59 of the reference date, and reads the rows. Positive balances are
 * summed into cdsEstMP (keyed by material, colour, size, owner and participant) or passed to
 * AcumularProdutoInventario. Owner "1" is the filial's goods held by third parties; owner "2" is
 * third-party goods held by the filial. Three accumulators report negative balances as one error
 * per call on the given record; the query of AcumularProdEmPoderTerceiros already drops negative
 * groups.
 */
#include "blocks/blocoH/EstoqueTerceiros.h"

#include <utility>

#include "blocks/bloco0/Participantes.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/Texto1252.h"
#include "util/TracoSql.h"

namespace blocks {

using core::Arredondar;
using util::DataHora;

namespace {

// Only the first character of the ERP type reaches CodigoParticipante, so "C" and "Cx" both give
// 'C'; an empty type becomes a blank instead of indexing an empty string.
char TipoTerceiro(const std::string& tipo) { return tipo.empty() ? ' ' : tipo[0]; }

// The window ends at the last second of the reference day, so movements dated later that same day
// still satisfy the queries' "<=" and BETWEEN tests.
DataHora FimDoDia(const DataHora& data) { return util::DataHoraSql(data, 23, 59, 59); }
DataHora InicioDoDia(const DataHora& data) { return util::DataHoraSql(data, 0, 0, 0); }

// Início da janela dos materiais: a data-base informada fica com a sua hora; a calculada, às 00:00.
DataHora InicioMateriais(const DataHora& parametro, const DataHora& data) {
    // DataBaseInicio returns the parameter unchanged when it is set, so only the computed start is
    // truncated here; a given start such as 08:00 keeps its hour.
    return parametro.Vazia() ? InicioDoDia(DataBaseInicio(parametro, data)) : parametro;
}

// Soma uma posição de terceiro em cdsEstMP; a linha nova recebe o terceiro, a unidade e a conta.
TPosicaoMP& PosicaoMaterial(core::Geracao& g, TabelaEstMP& cdsEstMP, int mprima, const std::string& corErp,
                            const std::string& tamanhoErp, const char* dono, const std::string& participante,
                            const db::Consulta& q, const std::string& tipoTerceiro, int codTerceiro) {
    auto [cor, tamanho] = CorTamanhoEstoque(g, corErp, tamanhoErp);
    // try_emplace inserts a zeroed position only for a new key and otherwise returns the existing
    // one, so several query rows for the same material, colour, size, owner and participant add
    // into one line.
    const auto [it, nova] =
        cdsEstMP.try_emplace(ChaveMP{mprima, std::move(cor), std::move(tamanho), dono, participante});
    // Third party, unit and account come from the first row that creates the line; later rows with
    // the same key never overwrite them.
    if (nova) {
        it->second.CLIFORREP_TERC = tipoTerceiro;
        it->second.COD_TERC = codTerceiro;
        it->second.UN = q["UN_MP"].Texto();
        it->second.CODCONTAB = q["CODCONTABIL_MP"].Texto();
    }
    return it->second;
}

// Base do IR de uma remessa: o valor menos ICMS, PIS e COFINS (EST_PODER_TERC_CALC_IR_ALIQ_MP) ou o
// valor para o IR que o ERP calculou.
double BaseIRRemessa(const core::TParametros& p, const db::Consulta& q) {
    // With the flag off, the ERP's own IR value is used and the rates are ignored.
    if (!p.EST_PODER_TERC_CALC_IR_ALIQ_MP) return q["VR_TOTAL_SAIDA_IR"].Real();
    const double valor = q["VR_TOTAL_SAIDA"].Real();
    double base = valor;
    // Each positive rate is taken from the full value, not from the already reduced base. For
    // example, a value of 100 with ICMS 18, PIS 1.65 and COFINS 7.6 gives 100 - 18 - 1.65 - 7.6 =
    // 72.75.
    for (const char* aliquota : {"ALIQ_ICMS", "ALIQ_PIS", "ALIQ_COFINS"})
        if (const double a = q[aliquota].Real(); a > 0) base -= valor * a / 100;
    return base;
}

bool ConsiderarRemessaCfop2(core::Geracao& g) {
    auto q = g.Preparar("SELECT VALOR_PA FROM PARAM WHERE GRUPO_PA = :GRUPO AND PARAM_PA = :PARAM");
    q->Param("GRUPO", "ESTOQUE_PODER_TERCEIROS").Param("PARAM", "CONSIDERAR_REMESSA_CFOP2");
    // A missing PARAM row makes Abrir fail and counts as "no", so only an explicit "S" adds the
    // CFOP2 condition.
    return q->Abrir() && (*q)["VALOR_PA"].Texto() == "S";
}

}  // namespace

DataHora DataBaseInicio(const DataHora& parametro, const DataHora& referencia) {
    // A filled parameter wins and keeps its time of day.
    if (!parametro.Vazia()) return parametro;
    // With no parameter, a reference before the cutoff starts the window 360 days earlier, with
    // the time dropped; any later reference uses the fixed start.
    if (referencia.SoData() < DataHora::Data(2020, 12, 1)) return referencia.SoData().MaisDias(-360);
    return DataHora::Data(2019, 12, 1);
}

void AcumularMPEmPoderTerceiros(core::Geracao& g, const std::string& registro, const TTiposFiscaisEstoque& tipos,
                                const DataHora& data, TabelaEstMP& cdsEstMP) {
    // One progress unit for the whole step, closed by the Incrementar at the end.
    g.progresso.IniciarEtapa("Acumulando estoque em poder de terceiros...", 1);
    SqlMontado sql;
    // sql.Lista and ExcecoesMateriais register their values in sql while the text is built, so
    // Aplicar can bind them only after the Consulta exists. The named filial and date parameters
    // are bound separately below.
    sql.texto =
        "select P.*, MP.DESC_MP, MP.UN_MP, MP.CODCONTABIL_MP, COR.DESC_TA as DESC_COR, MP.PIS_MP ALIQ_PIS, "
        "MP.COFINS_MP ALIQ_COFINS, MP.ICM_MP ALIQ_ICMS from SALDO_REMESSA_INDUSTRIALIZACAO(:FIL, "
        ":DATA_INI_REMESSA, :DATA_FIM_REMESSA, 'N') P left join MPRIMA MP on MP.COD_MP = P.COD_MPRIMA left join "
        "TABELA COR on COR.NUM_TA='23' and COR.COD_TA = P.COD_COR where MP.TIPO_FISCAL_MP in ( " +
        sql.Lista("TIPO_FISCAL", tipos.materiais) + " )" + ExcecoesMateriais(g.params, sql);
    util::SalvarSql("sqlSaidasInd", sql.texto);
    db::Consulta q(g.Leitura(), sql.texto);
    sql.Aplicar(q);
    q.Param("FIL", g.params.FILIAL);
    q.Param("DATA_INI_REMESSA", InicioMateriais(g.params.EST_PODER_MP_DATA_BASE_INICIO, data));
    q.Param("DATA_FIM_REMESSA", FimDoDia(data));
    bool negativo = false;
    while (q.Proximo()) {
        // Rounding to 3 decimals turns residues such as 0.0004 or -0.0004 into zero. That zero is
        // skipped without being flagged as negative.
        const double saldo = Arredondar(q["SALDO"].Real(), 3);
        if (saldo < 0) negativo = true;
        if (saldo <= 0) continue;
        const std::string tipo = q["CLIFORREP"].Texto();
        const int codigo = static_cast<int>(q["COD_TERCEIRIZADO"].Inteiro());
        const std::string participante =
            CodigoParticipante(g, TipoTerceiro(tipo), codigo, "EPT=" + tipo + "-" + std::to_string(codigo));
        TPosicaoMP& p = PosicaoMaterial(g, cdsEstMP, static_cast<int>(q["COD_MPRIMA"].Inteiro()), q["COD_COR"].Texto(),
                                        q["TAM"].Texto(), "1", participante, q, tipo, codigo);
        // Cost uses the ERP's unrounded SALDO, while ESTOQUE gets the rounded one.
        const double remetido = q["QTDE_SAIDA"].Real(), saldoErp = q["SALDO"].Real();
        p.ESTOQUE += saldo;
        // The shipment's value is prorated to what is still with the third party. For example, 10
        // units shipped for 200 with a balance of 4 add 200 / 10 * 4 = 80. Rows without a shipped
        // quantity add stock but no cost, which also avoids dividing by zero.
        if (remetido > 0) {
            p.CUSTO += q["VR_TOTAL_SAIDA"].Real() / remetido * saldoErp;
            p.CUSTO_IR += BaseIRRemessa(g.params, q) / remetido * saldoErp;
        }
    }
    // The flag collapses any number of negative rows into a single error after the loop.
    if (negativo)
        g.AdicionarErro(registro,
                        "Existem Itens com Estoque de Materiais em Poder de Terceiros Negativo que devem ser corrigidos "
                        "para evitar problemas Fiscais.");
    g.progresso.Incrementar(1);
}

void AcumularMPDeTerceiros(core::Geracao& g, const std::string& registro, const TTiposFiscaisEstoque& tipos,
                           const DataHora& data, TabelaEstMP& cdsEstMP) {
    g.progresso.IniciarEtapa("Acumulando estoque de terceiros...", 1);
    SqlMontado sql;
    // The query brings receipts in client stock filials (FILIAL_EMP >= 1000) that were registered
    // for this filial. It also brings their returns to the client, but only returns whose exit
    // note is dated on or before the window end. The balance itself is computed below in C++.
    sql.texto =
        "SELECT COD_CL, NOME_CL, MPRIMA_EMP, DESC_MP, COR_EMP, TAMANHO_EMP, UN_MP, CODCONTABIL_MP, QTDE_EMP, "
        "PRREAL_EMP, COALESCE((SELECT SUM(COALESCE(R.QTDE_RETORNO_NR, 0)) FROM NOTASAI_RETORNO R WHERE FILENT_NR = "
        "EMP.FILIAL_EMP AND FORNEC_NR = EMP.FORNEC_EMP AND DOCTO_NR = EMP.DOCTO_EMP AND SERIE_NR = EMP.SERIE_EMP AND "
        "ITEM_NR = EMP.ITEM_EMP AND FILSAI_NR = :FIL_ORIG AND EXISTS (SELECT 1 FROM SAIDAMP S WHERE S.FILIAL_SMP = "
        "R.FILENT_NR AND S.DOCTO_SMP = R.DOCSAI_NR AND S.SERIE_SMP = R.SERSAI_NR AND S.DATA_SMP <= :DATA_FIM)), 0) "
        "QTDE_SAIDA FROM ENTRADAMP EMP LEFT JOIN MPRIMA MP ON MP.COD_MP = EMP.MPRIMA_EMP INNER JOIN CLIENTE C ON "
        "C.FILIAL_ESTOQUE_CL = EMP.FILIAL_EMP where FILIAL_EMP >= 1000 AND DATA_EMP BETWEEN :DATA_INI AND :DATA_FIM "
        "AND MP.TIPO_FISCAL_MP in ( " +
        sql.Lista("TIPO_FISCAL", tipos.materiais) + " )" + ExcecoesMateriais(g.params, sql) +
        " AND FILIAL_NOTAENT_EMP = :FIL_ORIG ORDER BY FILIAL_EMP, MPRIMA_EMP, COR_EMP, TAMANHO_EMP";
    util::SalvarSql("sqlEstTerc", sql.texto);
    db::Consulta q(g.Leitura(), sql.texto);
    sql.Aplicar(q);
    q.Param("FIL_ORIG", g.params.FILIAL);
    q.Param("DATA_INI", InicioMateriais(g.params.EST_TERC_MP_DATA_BASE_INICIO, data));
    q.Param("DATA_FIM", FimDoDia(data));
    bool negativo = false;
    while (q.Proximo()) {
        // Both quantities are rounded to 6 decimals before subtracting. For example, 10 received
        // and 3 returned leave 7.
        const double recebido = Arredondar(q["QTDE_EMP"].Real(), 6);
        const double saldo = recebido - Arredondar(q["QTDE_SAIDA"].Real(), 6);
        if (saldo < 0) negativo = true;
        if (saldo <= 0) continue;
        const int cliente = static_cast<int>(q["COD_CL"].Inteiro());
        // Every participant here is a client ('C'), the one whose stock filial received the
        // material.
        const std::string participante = CodigoParticipante(g, 'C', cliente, "EDT=C-" + std::to_string(cliente));
        TPosicaoMP& p = PosicaoMaterial(g, cdsEstMP, static_cast<int>(q["MPRIMA_EMP"].Inteiro()), q["COR_EMP"].Texto(),
                                        q["TAMANHO_EMP"].Texto(), "2", participante, q, "C", cliente);
        p.ESTOQUE += saldo;
        // The receipt's real price is prorated to the balance. For example, PRREAL_EMP 500 for 10
        // received with 7 left adds 350.
        p.CUSTO += Arredondar(q["PRREAL_EMP"].Real(), 6) / recebido * saldo;
    }
    if (negativo)
        g.AdicionarErro(registro,
                        "Existem Itens com Estoque de Materiais de Terceiros Negativo que devem ser corrigidos para "
                        "evitar problemas Fiscais.");
    g.progresso.Incrementar(1);
}

// The inner query sums each shipped item's quantity, together with the quantity and value returned
// on entry notes dated up to the window end. The outer query groups by product, standardisation,
// size, third party and price. HAVING keeps only groups whose remaining quantity is zero or more.
db::Consulta ConsultaRemessasTerceiros(core::Geracao& g, int filial, const DataHora& data, const DataHora& inicio) {
    std::string sql =
        "SELECT S.COD_PROD_SA, S.COD_PADRON_SA, S.TAMANHO_SA, S.CODIGO_NS, S.NOME_NS, S.CLIFORREP_NS, S.CNPJ_NS, "
        "SUM(S.QTDE_REMESSA) AS QTDE_REMESSA, SUM(S.QTDE_RETORNO) AS QTDE_RETORNO, SUM(S.QTDE_REMESSA - "
        "S.QTDE_RETORNO) AS SALDO, SUM(S.TOTAL) AS VALOR_TOTAL, SUM(S.VALOR_RETORNO) AS VALOR_RETORNO, S.PRECO_SA "
        "FROM (SELECT COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA, NS.CODIGO_NS, NS.NOME_NS, NS.CLIFORREP_NS, NS.CNPJ_NS, "
        "SUM(QTDE_REAL_SA) AS QTDE_REMESSA, COALESCE((SELECT SUM(CAST(IE.QTDE_RETORNO_EI AS DOUBLE PRECISION) * "
        "CAST(EM.PRECO_EMP AS DOUBLE PRECISION)) FROM ITENSNS_ENTRADAMP IE LEFT JOIN ENTRADAMP EM ON EM.ITEM_EMP = "
        "IE.ITEM_EMP_EI AND EM.DOCTO_EMP = IE.DOCTO_EMP_EI AND EM.FILIAL_EMP = IE.FILIAL_EMP_EI AND EM.FORNEC_EMP = "
        "IE.FORNEC_EMP_EI AND EM.SERIE_EMP = IE.SERIE_EMP_EI LEFT JOIN NOTAENT NE ON NE.DOCTO_NE = IE.DOCTO_EMP_EI "
        "AND NE.SERIE_NE = IE.SERIE_EMP_EI AND NE.FILIAL_NE = IE.FILIAL_EMP_EI AND NE.FORNEC_NE = IE.FORNEC_EMP_EI "
        "WHERE NE.ENTRADA_NE <= :DATA_FIM_REMESSA AND IE.FILIAL_SA_EI = SA.FILIAL_SA AND IE.DOCTO_SA_EI = SA.DOCTO_SA "
        "AND IE.SERIE_SA_EI = SA.SERIE_SA AND IE.ITEM_SA_EI = SA.ITEM_SA), 0) AS VALOR_RETORNO, "
        "COALESCE((SELECT SUM(IE.QTDE_RETORNO_EI) FROM ITENSNS_ENTRADAMP IE LEFT JOIN NOTAENT NE ON NE.DOCTO_NE = "
        "IE.DOCTO_EMP_EI AND NE.SERIE_NE = IE.SERIE_EMP_EI AND NE.FILIAL_NE = IE.FILIAL_EMP_EI AND NE.FORNEC_NE = "
        "IE.FORNEC_EMP_EI WHERE NE.ENTRADA_NE <= :DATA_FIM_REMESSA AND IE.FILIAL_SA_EI = SA.FILIAL_SA AND "
        "IE.DOCTO_SA_EI = SA.DOCTO_SA AND IE.SERIE_SA_EI = SA.SERIE_SA AND IE.ITEM_SA_EI = SA.ITEM_SA), 0) AS "
        "QTDE_RETORNO, SUM(CAST(CAST(QTDE_REAL_SA AS DOUBLE PRECISION) * CAST(PRECO_SA AS DOUBLE PRECISION) AS "
        "NUMERIC(18,6))) AS TOTAL, PRECO_SA FROM ITENSNS SA LEFT JOIN NOTASAI NS ON NS.FILIAL_NS = SA.FILIAL_SA AND "
        "NS.DOCTO_NS = SA.DOCTO_SA AND NS.SERIE_NS = SA.SERIE_SA WHERE FILIAL_SA=:FILIAL_REMESSA AND "
        "DATA_SA>=:DATA_INI_REMESSA AND DATA_SA<=:DATA_FIM_REMESSA";
    // The parameter is read from PARAM on every call. When it is "S", shipments whose note's
    // second CFOP ends in 901 are added to the item CFOP filter.
    sql += ConsiderarRemessaCfop2(g)
               ? " AND((CFOP_SA LIKE '%901') OR (CFOP_SA LIKE '%905') OR (CFOP_SA LIKE '%917') OR "
                 "(NS.CFOP2_NS LIKE '%901'))"
               : " AND((CFOP_SA LIKE '%901') OR (CFOP_SA LIKE '%905') OR (CFOP_SA LIKE '%917'))";
    // Notes of type C, N or E, items without a product code and items marked as having no physical
    // movement are left out.
    sql +=
        " AND NS.TPNOTA_NS NOT IN ('C','N','E') AND COD_PROD_SA <> '' AND MOV_FISICA_SA IS DISTINCT FROM 'N' "
        "GROUP BY COD_PROD_SA, COD_PADRON_SA, TAMANHO_SA, NS.CODIGO_NS, NS.NOME_NS, NS.CLIFORREP_NS, NS.CNPJ_NS, "
        "PRECO_SA, FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA) S GROUP BY S.COD_PROD_SA, S.COD_PADRON_SA, S.TAMANHO_SA, "
        "S.CODIGO_NS, S.NOME_NS, S.CLIFORREP_NS, S.PRECO_SA, S.CNPJ_NS HAVING SUM(S.QTDE_REMESSA - S.QTDE_RETORNO) "
        ">= 0";
    util::SalvarSql("sqlEstEmPoderTerc", sql);
    db::Consulta q(g.Leitura(), sql);
    q.Param("FILIAL_REMESSA", filial).Param("DATA_INI_REMESSA", InicioDoDia(inicio));
    q.Param("DATA_FIM_REMESSA", FimDoDia(data));
    return q;
}

// Only receipts with CFOP ending in 905, a positive quantity and a product code are read. Each
// one's returns count only when they were sent from this filial for the same entry item and
// client/supplier kind, dated up to the window end. SQL computes SALDO; the name and CNPJ come
// from CLIENTE or FORNECEDOR according to CLIFOR_NE.
db::Consulta ConsultaEstoqueTerceiros(core::Geracao& g, int filial, const DataHora& data, const DataHora& inicio) {
    const std::string sql =
        "select RES.*, RES.QTDE_EMP - RES.QTDE_SAIDA SALDO from (select EMP.PROD_EMP, PR.DESC_PR, EMP.PADRON_EMP, "
        "EMP.TAMANHO_EMP, PR.UN_PR, PR.CODCONTABIL_PR, EMP.QTDE_EMP, EMP.PRREAL_EMP, PR.CNBM_PR, EMP.ICMS_EMP, "
        "EMP.PRECO_EMP, NE.CLIFOR_NE, EMP.FORNEC_EMP COD_CLIFOR, case when NE.CLIFOR_NE = 'C' then C.NOME_CL else "
        "FO.NOME end NOME_CLIFOR, case when NE.CLIFOR_NE = 'C' then C.CGC_CL else FO.CNPJ_FO end CNPJ_CLIFOR, "
        "(select PP.DESC_PP from PADRONIZ_PRODUTO PP where PP.PROD_PP = EMP.PROD_EMP and PP.PADRONIZ_PP = "
        "EMP.PADRON_EMP) DESC_PADRON, coalesce((select sum(coalesce(R.QTDE_RETORNO_NR, 0)) from NOTASAI_RETORNO R "
        "where FILENT_NR = EMP.FILIAL_EMP and FORNEC_NR = EMP.FORNEC_EMP and R.DOCTO_NR = EMP.DOCTO_EMP and "
        "R.SERIE_NR = EMP.SERIE_EMP and R.ITEM_NR = EMP.ITEM_EMP and R.FILSAI_NR = :FILIAL and R.CLIFOR_ENT_NR = "
        "NE.CLIFOR_NE and R.DATA_SAI_NR <= :DATA_FIM), 0) QTDE_SAIDA from ENTRADAMP EMP inner join NOTAENT NE on "
        "NE.FILIAL_NE = EMP.FILIAL_EMP and NE.FORNEC_NE = EMP.FORNEC_EMP and NE.DOCTO_NE = EMP.DOCTO_EMP and "
        "NE.SERIE_NE = EMP.SERIE_EMP left join PRODUTO PR on PR.COD_PR = EMP.PROD_EMP left join CLIENTE C on "
        "C.COD_CL = EMP.FORNEC_EMP and NE.CLIFOR_NE = 'C' left join FORNECEDOR FO on FO.CODIGO = EMP.FORNEC_EMP and "
        "NE.CLIFOR_NE = 'F' where EMP.CFOP_EMP like '%905' and DATA_EMP between :DATA_INI and :DATA_FIM and "
        "EMP.FILIAL_EMP = :FILIAL and EMP.QTDE_EMP > 0 and ((EMP.PROD_EMP is not null) and (EMP.PROD_EMP <> '')) "
        "order by EMP.FILIAL_EMP, EMP.PROD_EMP, EMP.PADRON_EMP, EMP.TAMANHO_EMP, NE.CLIFOR_NE, NE.FORNEC_NE) RES";
    util::SalvarSql("sqlEstoqueTerc", sql);
    db::Consulta q(g.Leitura(), sql);
    q.Param("FILIAL", filial).Param("DATA_INI", InicioDoDia(inicio)).Param("DATA_FIM", FimDoDia(data));
    return q;
}

void AcumularProdEmPoderTerceiros(core::Geracao& g, const DataHora& data, TInventarioProdutos& inv) {
    g.progresso.IniciarEtapa("Gerando estoque em Poder de Terceiro ...", 1);
    // The parameter's time is dropped here, because ConsultaRemessasTerceiros always starts at
    // 00:00 of 'inicio'.
    db::Consulta q = ConsultaRemessasTerceiros(g, g.params.FILIAL, data,
                                               DataBaseInicio(g.params.EST_PODER_PROD_DATA_BASE_INICIO, data));
    TDadosProdutos dados(g);
    while (q.Proximo()) {
        const double saldo = q["SALDO"].Real();
        // Zero-balance groups that pass the HAVING clause end here; negative ones never arrive.
        if (saldo <= 0) continue;
        // participante is filled after construction because it is derived from the product fields
        // set here.
        TMovimentoProduto m{.proprietario = "1",
                            .produto = q["COD_PROD_SA"].Texto(),
                            .padronizacao = q["COD_PADRON_SA"].Texto(),
                            .tamanho = q["TAMANHO_SA"].Texto(),
                            .preco = q["PRECO_SA"].Real(),
                            .quantidade = saldo,
                            .tipoTerceiro = q["CLIFORREP_NS"].Texto(),
                            .codTerceiro = static_cast<int>(q["CODIGO_NS"].Inteiro())};
        m.participante = CodigoParticipante(g, TipoTerceiro(m.tipoTerceiro), m.codTerceiro,
                                            "ESTT=" + m.produto + "-" + m.padronizacao + "-" + m.tamanho);
        // TDadosProdutos is built once per call and completes each movement before it is merged
        // into the inventory.
        dados.Completar(m);
        AcumularProdutoInventario(inv, m);
    }
    g.progresso.Incrementar(1);
}

void AcumularProdDeTerceiros(core::Geracao& g, const std::string& registro, const DataHora& data,
                             TInventarioProdutos& inv) {
    // Unlike the other three accumulators, this one opens no progress step.
    db::Consulta q = ConsultaEstoqueTerceiros(g, g.params.FILIAL, data,
                                              DataBaseInicio(g.params.EST_TERC_PROD_DATA_BASE_INICIO, data));
    TDadosProdutos dados(g);
    bool negativo = false;
    while (q.Proximo()) {
        const double saldo = q["SALDO"].Real();
        // The SQL SALDO is used without rounding, so any negative residue raises the error below.
        if (saldo < 0) negativo = true;
        if (saldo <= 0) continue;
        TMovimentoProduto m{.proprietario = "2",
                            .produto = q["PROD_EMP"].Texto(),
                            .padronizacao = q["PADRON_EMP"].Texto(),
                            .tamanho = q["TAMANHO_EMP"].Texto(),
                            .preco = q["PRECO_EMP"].Real(),
                            .quantidade = saldo,
                            .tipoTerceiro = q["CLIFOR_NE"].Texto(),
                            .codTerceiro = static_cast<int>(q["COD_CLIFOR"].Inteiro())};
        m.participante = CodigoParticipante(g, TipoTerceiro(m.tipoTerceiro), m.codTerceiro,
                                            "ESTPT=" + m.produto + "-" + m.padronizacao + "-" + m.tamanho);
        dados.Completar(m);
        AcumularProdutoInventario(inv, m);
    }
    if (negativo)
        g.AdicionarErro(registro,
                        "Existem Itens com Estoque de Produtos de Terceiros Negativo que devem ser corrigidos para "
                        "evitar problemas Fiscais.");
}

}  // namespace blocks
