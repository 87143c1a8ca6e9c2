// C120 (documentos de importação dos itens, de ENTRADAMP) e C140/C141 (título de crédito da nota e
// as suas parcelas, de TITULO e TIPO_TITULO_CRED) de uma nota de entrada.
#include <vector>

#include "blocks/DocumentosPeriodo.h"
#include "blocks/blocoC/ContasConsumo.h"
#include "blocks/blocoC/NotasEntrada.h"
#include "core/Dinheiro.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using core::FormatarValor;

// 'filtro' is appended right after the join, so it must open the where clause and use :DATA_INI
// and :DATA_FIM, which ParametrosPeriodo binds. Distinct rows and the set together give each note
// key once.
std::set<ChaveNotaEntrada> NotasComImportacao(core::Geracao& g, const std::string& filtro) {
    db::Consulta q(g.Leitura(),
                   "select distinct EP.FILIAL_EMP, EP.FORNEC_EMP, EP.DOCTO_EMP, EP.SERIE_EMP from ENTRADAMP EP join "
                   "NOTAENT NE on NE.FILIAL_NE = EP.FILIAL_EMP and NE.FORNEC_NE = EP.FORNEC_EMP and NE.DOCTO_NE = "
                   "EP.DOCTO_EMP and NE.SERIE_NE = EP.SERIE_EMP " +
                       filtro + " and EP.NUMDOC_IMPORT_EMP is not null");
    ParametrosPeriodo(q, g.params);
    std::set<ChaveNotaEntrada> notas;
    // The tuple order FILIAL, FORNEC, DOCTO, SERIE must match ChaveNotaEntrada, or lookups in the
    // set miss.
    while (q.Proximo())
        notas.emplace(static_cast<int>(q["FILIAL_EMP"].Inteiro()), static_cast<int>(q["FORNEC_EMP"].Inteiro()),
                      static_cast<int>(q["DOCTO_EMP"].Inteiro()), q["SERIE_EMP"].Texto());
    return notas;
}

// Groups the note's items by type, number and drawback act, so two items of the same DI give one
// C120 with their PIS and COFINS summed; the order by keeps the output stable.
void GerarC120(core::Geracao& g, const TNotaEntrada& ne) {
    auto q = g.Preparar(
        "select TPDOC_IMPORT_EMP, NUMDOC_IMPORT_EMP, NUM_ACDRAW_IMPORT_EMP, sum(VALOR_PIS_EMP) as VALOR_PIS, "
        "sum(VALOR_COFINS_EMP) as VALOR_COFINS from ENTRADAMP where FILIAL_EMP = :FIL and DOCTO_EMP = :DOC and "
        "SERIE_EMP = :SER and FORNEC_EMP = :FORNEC and NUMDOC_IMPORT_EMP is not null "
        "group by TPDOC_IMPORT_EMP, NUMDOC_IMPORT_EMP, NUM_ACDRAW_IMPORT_EMP "
        "order by TPDOC_IMPORT_EMP, NUMDOC_IMPORT_EMP, NUM_ACDRAW_IMPORT_EMP");
    q->Param("FIL", ne.FILIAL_NE).Param("DOC", ne.DOCTO_NE).Param("SER", ne.SERIE_NE).Param("FORNEC", ne.FORNEC_NE);
    db::Consulta& c = *q;
    core::TRegistroEFD r;
    while (c.Proximo()) {
        const std::string numero = c["NUMDOC_IMPORT_EMP"].Texto();
        // The SQL drops only null numbers; a blank or whitespace-only number is skipped here.
        if (core::AparadoEFD(numero).empty()) continue;
        const std::string tipo(core::AparadoEFD(c["TPDOC_IMPORT_EMP"].Texto()));
        r.Clear();
        r.SetCampo("REG", "C120");
        // Only "DI" maps to "0" and "DSI" to "1"; any other type leaves COD_DOC_IMP empty.
        r.SetCampo("COD_DOC_IMP", tipo == "DI" ? "0" : tipo == "DSI" ? "1" : "");
        r.SetCampo("NUM_DOC_IMP", numero);
        r.SetCampo("PIS_IMP", FormatarValor(c["VALOR_PIS"].Real(), 2));
        r.SetCampo("COFINS_IMP", FormatarValor(c["VALOR_COFINS"].Real(), 2));
        r.SetCampo("NUM_ACDRAW", c["NUM_ACDRAW_IMPORT_EMP"].Texto());
        g.GravarRegistro(r);
    }
}

// Reads every installment of the note's title first, because the C140 needs their count and total
// before any C141 is written.
void GerarC140C141(core::Geracao& g, const TNotaEntrada& ne) {
    struct Parcela {
        util::DataHora vencimento;
        core::Dinheiro valor;
    };
    auto q = g.Preparar(
        "select NUM_TI, ORD_TI, EMISSAO_TI, VENCTO_TI, VALOR_TI, TIPO_TI, TP.DESC_TP, TP.COD_SPED_TP from TITULO TI "
        "left join TIPO_TITULO_CRED TP on TI.TIPO_TI = TP.COD_TP where FILIAL_TI = :FIL and FORNEC_TI = :FORNEC and "
        "NUM_TI = :NUM and SERIENF_TI = :SER order by ORD_TI");
    q->Param("FIL", ne.FILIAL_NE).Param("FORNEC", ne.FORNEC_NE).Param("NUM", ne.DOCTO_NE).Param("SER", ne.SERIE_NE);
    db::Consulta& c = *q;
    std::vector<Parcela> parcelas;
    core::Dinheiro total;
    std::string tipo, descricao, numero;
    while (c.Proximo()) {
        // The first row, in ORD_TI order, supplies the title type, description and number for the
        // C140.
        if (parcelas.empty()) {
            tipo = c["COD_SPED_TP"].Texto();
            descricao = c["DESC_TP"].Texto();
            numero = c["NUM_TI"].Texto();
        }
        const util::DataHora emissao = c["EMISSAO_TI"].Data(), vencimento = c["VENCTO_TI"].Data();
        // Vencimento antes da emissão: vale a emissão.
        parcelas.push_back({emissao > vencimento ? emissao : vencimento, core::Dinheiro::DeReal(c["VALOR_TI"].Real())});
        // Summed in Dinheiro: installments of 100.00 and 50.50 give VL_TIT 150.50 and QTD_PARC 2.
        total += parcelas.back().valor;
    }
    // No title rows means neither C140 nor C141.
    if (parcelas.empty()) return;
    core::TRegistroEFD r;
    r.SetCampo("REG", "C140");
    r.SetCampo("IND_EMIT", "1");
    r.SetCampo("IND_TIT", tipo);
    r.SetCampo("DESC_TIT", descricao);
    r.SetCampo("NUM_TIT", numero);
    r.SetCampo("QTD_PARC", std::to_string(parcelas.size()));
    r.SetCampo("VL_TIT", FormatarValor(total, 2));
    g.GravarRegistro(r);
    int numParcela = 0;
    for (const Parcela& p : parcelas) {
        r.Clear();
        r.SetCampo("REG", "C141");
        // Numbered 1, 2, 3 in read order, whatever values ORD_TI holds.
        r.SetCampo("NUM_PARC", std::to_string(++numParcela));
        r.SetCampo("DT_VCTO", core::FormatarDataEFD(p.vencimento));
        r.SetCampo("VL_PARC", FormatarValor(p.valor, 2));
        g.GravarRegistro(r);
    }
}

}  // namespace blocks
