// cdsUnComercNF: unidades comerciais dos itens de ENTRADAMP (com NOTAENT, sem as notas emitidas
// pela própria empresa) e de ITENSNS (com NOTASAI) no período.
#include "blocks/bloco0/UnidadesComerciais.h"

#include <future>
#include <string>
#include <utility>

#include "blocks/DocumentosPeriodo.h"
#include "core/Geracao.h"

namespace blocks {

namespace {

// Runs one of the two queries with the period parameters and files each row's unit under both its
// MPRIMA and its PROD. The sets drop a unit already seen, so a unit that appears in both entries
// and exits under the same keys is kept once.
void Acrescentar(db::Transacao& tr, const core::TParametros& params, const std::string& sql, TUnidadesComerciais& u) {
    db::Consulta q(tr, sql);
    ParametrosPeriodo(q, params);
    while (q.Proximo()) {
        const std::string unidade = q["UN_COMERCIAL"].Texto();
        u.porMPrima[static_cast<int>(q["MPRIMA"].Inteiro())].insert(unidade);
        u.porProduto[q["PROD"].Texto()].insert(unidade);
    }
}

}  // namespace

void CarregarUnidadesComerciais(core::Geracao& g) {
    const core::TParametros& p = g.params;
    std::string entradas =
        "select distinct MPRIMA_EMP as MPRIMA, PROD_EMP as PROD, UN_COMERCIAL_EMP as UN_COMERCIAL "
        "from ENTRADAMP EMP inner join NOTAENT NE on NE.FILIAL_NE = EMP.FILIAL_EMP and "
        "NE.FORNEC_NE = EMP.FORNEC_EMP and NE.DOCTO_NE = EMP.DOCTO_EMP and NE.SERIE_NE = EMP.SERIE_EMP "
        "where FORNEC_EMP > 0 and" + FiltroFilialPeriodo(p, "FILIAL_EMP", "DATA_EMP") +
        " and ( (NE.EMITENTE_NE is null) or (NE.EMITENTE_NE <> 'S') ) "
        "order by MPRIMA_EMP, PROD_EMP, UN_COMERCIAL_EMP";
    std::string saidas =
        "select distinct COD_MPRIMA_SA as MPRIMA, COD_PROD_SA as PROD, UN_SA as UN_COMERCIAL "
        "from ITENSNS I inner join NOTASAI NS on NS.FILIAL_NS = I.FILIAL_SA and NS.DOCTO_NS = I.DOCTO_SA "
        "and NS.SERIE_NS = I.SERIE_SA where" + FiltroFilialPeriodo(p, "FILIAL_SA", "DATA_SA") +
        " order by COD_MPRIMA_SA, COD_PROD_SA, UN_SA";
    // Uma geração anterior que ainda lia termina antes de a nova começar.
    g.estado.bloco0.cdsUnComercNF = {};
    // The task gets its own connection, a copy of the parameters and the finished SQL, so it
    // touches nothing of g while it runs. share() lets every caller of UnidadesComerciais wait on
    // the same result.
    g.estado.bloco0.cdsUnComercNF =
        std::async(std::launch::async, [banco = g.banco.OutraConexao(), params = p, entradas = std::move(entradas),
                                        saidas = std::move(saidas)]() mutable {
            TUnidadesComerciais u;
            {
                db::Transacao::Opcoes opcoes;
                opcoes.somenteLeitura = true;
                // Both queries run in one read-only transaction, and the braces end it before the
                // connection is closed.
                db::Transacao tr(banco, opcoes);
                Acrescentar(tr, params, entradas, u);
                Acrescentar(tr, params, saidas, u);
            }
            banco.Desconectar();
            return u;
        }).share();
}

// get() blocks until the task ends and rethrows any exception it raised.
// CarregarUnidadesComerciais must have run first, or the future holds no result. The returned
// reference lives as long as the future kept in g.estado.
const TUnidadesComerciais& UnidadesComerciais(core::Geracao& g) { return g.estado.bloco0.cdsUnComercNF.get(); }

}  // namespace blocks
