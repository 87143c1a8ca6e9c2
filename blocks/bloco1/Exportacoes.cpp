/*
 * Writes the export group of block 1. LerExportacoes reads the period's NOTASAI_EXPORTACAO_SPED
 * rows, selected and ordered by averbação date. GravarExportacoes writes a 1100 for each export,
 * then a 1105 for every exported item and, when TIPO_EXPORTACAO_NX is "1", a 1110 after each 1105.
 * The column tables drive both the select list and the reading into the structs, and
 * ItensExportados keeps its item queries prepared across all exports.
 */
#include "blocks/bloco1/Exportacoes.h"

#include <optional>

#include "blocks/DocumentosPeriodo.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/blocoC/NotasSaida.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

namespace {

// Data opcional do ERP: nula fica vazia no arquivo.
std::string DataOuVazio(const util::DataHora& d) { return d.Vazia() ? std::string() : core::FormatarDataEFD(d); }

using X = TExportacao;
// ListaSelect builds the select from these names and LerColunas fills the matching members, so a
// new column needs only one entry here.
const ColunaDocumento<TExportacao> kColunasExportacao[] = {
    {"FILIAL_NX", &X::FILIAL_NX},
    {"DOCTO_NX", &X::DOCTO_NX},
    {"SERIE_NX", &X::SERIE_NX},
    {"TIPO_DOCTO_NX", &X::TIPO_DOCTO_NX},
    {"NUM_DECLARACAO_NX", &X::NUM_DECLARACAO_NX},
    {"DATA_DECLARACAO_NX", &X::DATA_DECLARACAO_NX},
    {"TIPO_EXPORTACAO_NX", &X::TIPO_EXPORTACAO_NX},
    {"NUM_REG_EXPORTACAO_NX", &X::NUM_REG_EXPORTACAO_NX},
    {"DATA_REG_EXPORTACAO_NX", &X::DATA_REG_EXPORTACAO_NX},
    {"NUM_CONHEC_EMBARQUE_NX", &X::NUM_CONHEC_EMBARQUE_NX},
    {"DATA_CONHEC_EMBARQUE_NX", &X::DATA_CONHEC_EMBARQUE_NX},
    {"DATA_AVERBACAO_NX", &X::DATA_AVERBACAO_NX},
    {"TIPO_CONHEC_EMBARQUE_NX", &X::TIPO_CONHEC_EMBARQUE_NX},
    {"COD_PAIS_NX", &X::COD_PAIS_NX},
    {"NCM_NX", &X::NCM_NX},
    {"EXP_IND_CHAVE_NX", &X::EXP_IND_CHAVE_NX},
    {"EXP_IND_EMISSAO_NX", &X::EXP_IND_EMISSAO_NX},
    {"EXP_IND_NUM_MEMO_NX", &X::EXP_IND_NUM_MEMO_NX},
};

// Um item exportado, com a sua nota.
struct TItemExportado {
    // The NS fields come from NOTASAI and the rest from ITENSNS. In SqlItensNota, NOTASAI is a
    // left join, so an item there may have no matching note row.
    std::string MODELO_DOC_NS, SERFISC_NS, DOCTO_FISCAL_NS, CHAVE_NFE_NS, CLIFORREP_NS, SERIE_NS;
    int DOCTO_NS = 0, CODIGO_NS = 0, FILIAL_NS = 0;
    util::DataHora EMISSAO_NS;
    std::string PROD_SA, COD_PROD_SA, DESC_SA, COD_PADRON_SA, COR_MPRIMA_SA, UN_SA, TAMANHO_SA;
    int COD_MPRIMA_SA = 0, ID_PROD_ITEM_ESTOQUE_SA = 0;
    double QTDE_SA = 0;
};
using I = TItemExportado;
const ColunaDocumento<TItemExportado> kColunasItem[] = {
    {"NS.MODELO_DOC_NS", &I::MODELO_DOC_NS},
    {"NS.SERFISC_NS", &I::SERFISC_NS},
    {"NS.DOCTO_FISCAL_NS", &I::DOCTO_FISCAL_NS},
    {"NS.DOCTO_NS", &I::DOCTO_NS},
    {"NS.CHAVE_NFE_NS", &I::CHAVE_NFE_NS},
    {"NS.EMISSAO_NS", &I::EMISSAO_NS},
    {"NS.CLIFORREP_NS", &I::CLIFORREP_NS},
    {"NS.CODIGO_NS", &I::CODIGO_NS},
    {"NS.FILIAL_NS", &I::FILIAL_NS},
    {"NS.SERIE_NS", &I::SERIE_NS},
    {"I.PROD_SA", &I::PROD_SA},
    {"I.COD_PROD_SA", &I::COD_PROD_SA},
    {"I.DESC_SA", &I::DESC_SA},
    {"I.COD_PADRON_SA", &I::COD_PADRON_SA},
    {"I.COD_MPRIMA_SA", &I::COD_MPRIMA_SA},
    {"I.COR_MPRIMA_SA", &I::COR_MPRIMA_SA},
    {"I.UN_SA", &I::UN_SA},
    {"I.TAMANHO_SA", &I::TAMANHO_SA},
    {"I.ID_PROD_ITEM_ESTOQUE_SA", &I::ID_PROD_ITEM_ESTOQUE_SA},
    {"I.QTDE_SA", &I::QTDE_SA},
};

// Returns the items tied to the export record by NOTASAI_EXPORTACAO_SPED_ITEM, matched on filial,
// document, series and NUM_REG_EXPORTACAO_NI, in item order.
std::string SqlItensRegistro() {
    return "select " + ListaSelect<TItemExportado>(kColunasItem) +
           " from NOTASAI_EXPORTACAO_SPED_ITEM N join NOTASAI NS on N.FILIAL_NI = NS.FILIAL_NS and "
           "N.DOCTO_NI = NS.DOCTO_NS and N.SERIE_NI = NS.SERIE_NS join ITENSNS I on N.FILIAL_NI = "
           "I.FILIAL_SA and N.DOCTO_NI = I.DOCTO_SA and N.SERIE_NI = I.SERIE_SA and N.ITEM_NOTASAI_NI = "
           "I.ITEM_SA where N.FILIAL_NI = :FIL and N.DOCTO_NI = :DOC and N.SERIE_NI = :SER and "
           "N.NUM_REG_EXPORTACAO_NI = :NUM_RE order by I.ITEM_SA";
}

// Returns every item of the export's note. With comNcm, only items whose product or raw material
// has the declared NCM are kept, and the same :NCM parameter serves both tests.
std::string SqlItensNota(bool comNcm) {
    return "select " + ListaSelect<TItemExportado>(kColunasItem) +
           " from NOTASAI_EXPORTACAO_SPED N join ITENSNS I on N.FILIAL_NX = I.FILIAL_SA and "
           "N.DOCTO_NX = I.DOCTO_SA and N.SERIE_NX = I.SERIE_SA left join PRODUTO PR on PR.COD_PR = "
           "I.COD_PROD_SA left join MPRIMA MP on MP.COD_MP = I.COD_MPRIMA_SA left join NOTASAI NS on "
           "N.FILIAL_NX = NS.FILIAL_NS and N.DOCTO_NX = NS.DOCTO_NS and N.SERIE_NX = NS.SERIE_NS "
           "where N.FILIAL_NX = :FIL and N.DOCTO_NX = :DOC and N.SERIE_NX = :SER and "
           "N.NUM_REG_EXPORTACAO_NX = :NUM_RE" +
           std::string(comNcm ? " and ((PR.CNBM_PR = :NCM) or (MP.CNBM_MP = :NCM))" : "") + " order by I.ITEM_SA";
}

// As consultas dos itens exportados, preparadas uma vez para todas as exportações do período (um
// mês grande tem milhares delas, e preparar custa mais que ler).
class ItensExportados {
public:
    explicit ItensExportados(core::Geracao& g) : g_(g) {}

    // Os itens do registro de exportação; sem eles, os itens da nota (com o NCM da declaração, quando há).
    std::vector<TItemExportado> Da(const TExportacao& x) {
        // The explicit item list wins, and only an export with no listed items falls back to the
        // note's items.
        std::vector<TItemExportado> itens = Ler(Preparada(registro_, SqlItensRegistro), x);
        if (!itens.empty()) return itens;
        // The NCM counts only after trimming. An NCM of "  " picks the query without the filter,
        // so all of the note's items are written.
        const bool comNcm = !core::AparadoEFD(x.NCM_NX).empty();
        db::Consulta& q = comNcm ? Preparada(notaComNcm_, [] { return SqlItensNota(true); })
                                 : Preparada(nota_, [] { return SqlItensNota(false); });
        if (comNcm) q.Param("NCM", x.NCM_NX);
        return Ler(q, x);
    }

private:
    // Builds the query on first use only, calling sql at that point, and returns the same prepared
    // query on later calls. Each of the three optionals holds one kind of query.
    template <class Sql>
    db::Consulta& Preparada(std::optional<db::Consulta>& q, Sql sql) {
        if (!q) q.emplace(g_.Leitura(), sql());
        return *q;
    }
    static std::vector<TItemExportado> Ler(db::Consulta& q, const TExportacao& x) {
        // All four keys are bound again for each export before reading, so no value from the
        // previous export is left.
        q.Param("FIL", x.FILIAL_NX).Param("DOC", x.DOCTO_NX).Param("SER", x.SERIE_NX).Param("NUM_RE", x.NUM_REG_EXPORTACAO_NX);
        std::vector<TItemExportado> itens;
        while (q.Proximo()) LerColunas<TItemExportado>(q, kColunasItem, itens.emplace_back());
        return itens;
    }

    core::Geracao& g_;
    std::optional<db::Consulta> registro_, nota_, notaComNcm_;
};

void Gravar1100(core::Geracao& g, core::TRegistroEFD& r, const TExportacao& x) {
    // NRO_RE and DT_RE are filled only for IND_DOC "0", and any other document type writes them
    // empty.
    const bool declaracao = x.TIPO_DOCTO_NX == "0";
    r.Clear();
    r.SetCampo("REG", "1100");
    r.SetCampo("IND_DOC", x.TIPO_DOCTO_NX);
    r.SetCampo("NRO_DE", x.NUM_DECLARACAO_NX);
    r.SetCampo("DT_DE", DataOuVazio(x.DATA_DECLARACAO_NX));
    r.SetCampo("NAT_EXP", x.TIPO_EXPORTACAO_NX);
    r.SetCampo("NRO_RE", declaracao ? x.NUM_REG_EXPORTACAO_NX : "");
    r.SetCampo("DT_RE", declaracao ? DataOuVazio(x.DATA_REG_EXPORTACAO_NX) : "");
    r.SetCampo("CHC_EMB", x.NUM_CONHEC_EMBARQUE_NX);
    r.SetCampo("DT_CHC", DataOuVazio(x.DATA_CONHEC_EMBARQUE_NX));
    r.SetCampo("DT_AVB", DataOuVazio(x.DATA_AVERBACAO_NX));
    r.SetCampo("TP_CHC", x.TIPO_CONHEC_EMBARQUE_NX);
    r.SetCampo("PAIS", x.COD_PAIS_NX);
    g.GravarRegistro(r);
}

void Gravar1105(core::Geracao& g, core::TRegistroEFD& r, const TItemExportado& i) {
    const TItemResolvido item = ResolverCodigoItem(g, ItemDaNotaSaida(i));
    r.Clear();
    r.SetCampo("REG", "1105");
    r.SetCampo("COD_MOD", i.MODELO_DOC_NS);
    r.SetCampo("SER", SerieDocumento(g, i.MODELO_DOC_NS, i.SERFISC_NS));
    r.SetCampo("NUM_DOC", NumeroDocumentoSaida(i.DOCTO_FISCAL_NS, i.DOCTO_NS));
    r.SetCampo("CHV_NFE", i.CHAVE_NFE_NS);
    r.SetCampo("DT_DOC", core::FormatarDataEFD(i.EMISSAO_NS));
    r.SetCampo("COD_ITEM", item.codigo);
    g.GravarRegistro(r);
}

// A nota de remessa com fim de exportação recebida do produtor (exportação indireta).
void Gravar1110(core::Geracao& g, core::TRegistroEFD& r, const TExportacao& x, const TItemExportado& i) {
    // Used only in messages: filial 1, document 123 and series "1" give "NSEXP=1-123-1".
    const std::string origem =
        "NSEXP=" + std::to_string(i.FILIAL_NS) + "-" + std::to_string(i.DOCTO_NS) + "-" + i.SERIE_NS;
    const std::string& chave = x.EXP_IND_CHAVE_NX;
    // Requests the 0190 of the unit that UNID cites before the record is written.
    GerarRegistro0190(g, i.UN_SA);
    r.Clear();
    r.SetCampo("REG", "1110");
    // The participant type is the first letter of CLIFORREP_NS, and an empty field passes ' '.
    r.SetCampo("COD_PART", CodigoParticipante(g, i.CLIFORREP_NS.empty() ? ' ' : i.CLIFORREP_NS[0], i.CODIGO_NS, origem));
    r.SetCampo("COD_MOD", "55");
    // Series and number are cut from the 44-digit access key, at digits 23-25 and 26-34. A
    // 30-character key keeps SER but leaves NUM_DOC empty, and a key shorter than 25 leaves both
    // empty.
    r.SetCampo("SER", chave.size() >= 25 ? chave.substr(22, 3) : "");
    r.SetCampo("NUM_DOC", chave.size() >= 34 ? chave.substr(25, 9) : "");
    r.SetCampo("DT_DOC", DataOuVazio(x.EXP_IND_EMISSAO_NX));
    r.SetCampo("CHV_NFE", chave);
    r.SetCampo("NR_MEMO", x.EXP_IND_NUM_MEMO_NX);
    r.SetCampo("QTD", core::FormatarValor(i.QTDE_SA, 3));
    r.SetCampo("UNID", i.UN_SA);
    g.GravarRegistro(r);
}

}  // namespace

// Exports are chosen by averbação date within the filial and period filter, so an export whose
// declaration falls in another month still comes out when its averbação date is in this period.
std::vector<TExportacao> LerExportacoes(core::Geracao& g) {
    db::Consulta q(g.Leitura(), "select " + ListaSelect<TExportacao>(kColunasExportacao) +
                                    " from NOTASAI_EXPORTACAO_SPED where" +
                                    FiltroFilialPeriodo(g.params, "FILIAL_NX", "DATA_AVERBACAO_NX") +
                                    " order by DATA_AVERBACAO_NX, DATA_DECLARACAO_NX");
    ParametrosPeriodo(q, g.params);
    std::vector<TExportacao> exportacoes;
    while (q.Proximo()) LerColunas<TExportacao>(q, kColunasExportacao, exportacoes.emplace_back());
    return exportacoes;
}

void GravarExportacoes(core::Geracao& g, const std::vector<TExportacao>& exportacoes) {
    core::TRegistroEFD r;
    // One ItensExportados serves the whole list, so each of its queries is prepared once. An empty
    // list writes nothing.
    ItensExportados itens(g);
    for (const TExportacao& x : exportacoes) {
        Gravar1100(g, r, x);
        // TIPO_EXPORTACAO_NX "1" is the indirect export that Gravar1110 writes.
        const bool indireta = x.TIPO_EXPORTACAO_NX == "1";
        for (const TItemExportado& i : itens.Da(x)) {
            Gravar1105(g, r, i);
            if (indireta) Gravar1110(g, r, x, i);
        }
    }
}

}  // namespace blocks
