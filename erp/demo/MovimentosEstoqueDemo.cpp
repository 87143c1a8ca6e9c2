/*
 * Writes the stock movements around the demonstration month in one transaction. In the previous
 * month it records coil sent out for processing and returned, and a customer's material with its
 * partial return. In the month itself it records disassemblies, reclassifications and K280
 * corrections. Each helper prepares its inserts once and rebinds them per row, and the remessas
 * and internal movements repeat once per scale unit. The corrections refer to the month two before
 * the demonstration month.
 */
#include "erp/demo/MovimentosEstoqueDemo.h"

#include <fmt/format.h>

#include "util/Datas.h"

namespace demo {

using util::DataHora;

namespace {

// Remessa note numbers start here, so escala 3 gives 9000001 to 9000003.
constexpr int kPrimeiraNota = 9'000'001;  // fora da numeração das notas do mês

// Remessas de bobina para industrialização (CFOP 5901) e o retorno de parte delas.
void GravarRemessas(db::Transacao& tr, const DataHora& data, int escala) {
    db::Consulta nota(tr,
                      "insert into NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, NOME_NS, EMISSAO_NS, "
                      "DTSAIDA_NS, MODELO_DOC_NS, TPNOTA_NS, CFOP_NS, CHAVE_NFE_NS) values (1, :DOCTO, '1', 'T', 401, "
                      "'GALVANIZACAO BETIM LTDA', :DATA, :DATA, '55', 'S', '5901', '')");
    db::Consulta item(tr,
                      "insert into ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, COD_MPRIMA_SA, "
                      "COR_MPRIMA_SA, TAMANHO_SA, UN_SA, QTDE_SA, QTDE_REAL_SA, PRECO_SA, CFOP_SA, MOV_FISICA_SA) values "
                      "(1, :DOCTO, '1', 1, :DATA, 501, '', '', 'KG', :QTDE, :QTDE, 10, '5901', 'S')");
    db::Consulta retorno(tr,
                         "insert into NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, EMISSAO_NE, "
                         "ENTRADA_NE) values (1, 401, :DOCTO, '1', 'T', :DATA, :DATA)");
    db::Consulta devolvido(tr,
                           "insert into ITENSNS_ENTRADAMP (FILIAL_SA_EI, DOCTO_SA_EI, SERIE_SA_EI, ITEM_SA_EI, "
                           "FILIAL_EMP_EI, FORNEC_EMP_EI, DOCTO_EMP_EI, SERIE_EMP_EI, ITEM_EMP_EI, QTDE_RETORNO_EI) "
                           "values (1, :DOCTO, '1', 1, 1, 401, :DOCTO, '1', 1, 40)");
    // Each remessa writes four rows. First comes the outgoing note with one item of 100 kg of
    // material 501 at price 10. Next is the return note from supplier 401, with the same number
    // and dated five days later. Last is the link that returns 40 kg of item 1, leaving 60.
    for (int i = 0; i < escala; ++i) {
        const int docto = kPrimeiraNota + i;
        nota.Param("DOCTO", docto).Param("DATA", data).Executar();
        item.Param("DOCTO", docto).Param("DATA", data).Param("QTDE", 100.0).Executar();
        retorno.Param("DOCTO", docto).Param("DATA", data.MaisDias(5)).Executar();
        devolvido.Param("DOCTO", docto).Executar();
    }
}

// Perfil (502) do cliente 101 recebido na filial de estoque dele e a devolução de parte.
void GravarMaterialDeCliente(db::Transacao& tr, const DataHora& data) {
    // Client 101 must have stock branch 1001 before its material is entered there.
    db::Consulta(tr, "update CLIENTE set FILIAL_ESTOQUE_CL = 1001 where COD_CL = 101").Executar();
    // Enters 50 units of profile 502 at branch 1001 on note 7001, recorded against branch 1. The
    // exit and return link below, dated ten days later, take back 20, which leaves 30.
    db::Consulta(tr,
                 "insert into ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, "
                 "COR_EMP, TAMANHO_EMP, QTDE_EMP, PRREAL_EMP, PRECO_EMP, CFOP_EMP, FILIAL_NOTAENT_EMP) values (1001, "
                 "101, 7001, '1', 1, :DATA, 502, '', '', 50, 500, 10, '1901', 1)")
        .Param("DATA", data)
        .Executar();
    db::Consulta(tr,
                 "insert into SAIDAMP (FILIAL_SMP, DOCTO_SMP, SERIE_SMP, DATA_SMP, MPRIMA_SMP, COR_SMP, "
                 "TAMANHO_SMP, QTDE_SMP) values (1001, 8001, '1', :DATA, 502, '', '', 20)")
        .Param("DATA", data.MaisDias(10))
        .Executar();
    db::Consulta(tr,
                 "insert into NOTASAI_RETORNO (FILENT_NR, FORNEC_NR, DOCTO_NR, SERIE_NR, ITEM_NR, FILSAI_NR, DOCSAI_NR, "
                 "SERSAI_NR, CLIFOR_ENT_NR, DATA_SAI_NR, QTDE_RETORNO_NR) values (1001, 101, 7001, '1', 1, 1, 8001, "
                 "'1', 'C', :DATA, 20)")
        .Param("DATA", data.MaisDias(10))
        .Executar();
}

// Desmontagens ('D') e reclassificações ('T') do mês.
void GravarMovimentosInternos(db::Transacao& tr, const DataHora& data, int escala) {
    db::Consulta movimento(tr,
                           "insert into ESTOQUE_MOV_INT (ID_MI, FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI) values (:ID, 1, "
                           ":TIPO, :DATA)");
    db::Consulta item(tr,
                      "insert into ESTOQUE_MOV_INT_ITENS (ID_IT, ID_ESTOQUE_MOV_INT_IT, ENTSAI_IT, QTDE_IT, MPRIMA_IT, "
                      "PROD_IT, TAMANHO_IT) values (:ID, :MOV, :ENTSAI, :QTDE, :MPRIMA, :PROD, :TAM)");
    // Item ids run across all movements, six per loop pass, so pass 0 uses 1 to 6 and pass 1 uses
    // 7 to 12.
    int idItem = 0;
    auto incluir = [&](int mov, const char* entsai, double qtde, int mprima, const char* prod, const char* tam) {
        item.Param("ID", ++idItem).Param("MOV", mov).Param("ENTSAI", entsai).Param("QTDE", qtde);
        item.Param("MPRIMA", mprima).Param("PROD", prod).Param("TAM", tam).Executar();
    };
    for (int i = 0; i < escala; ++i) {
        // Disassemblies get odd ids and reclassifications even ids, so pass 0 uses 1 and 2 and
        // pass 1 uses 3 and 4.
        const int desmontagem = 2 * i + 1, reclassificacao = 2 * i + 2;
        // Dates cycle over 20 days from the given date, so pass 20 falls on the same day as pass
        // 0.
        movimento.Param("ID", desmontagem).Param("TIPO", "D").Param("DATA", data.MaisDias(i % 20)).Executar();
        // A disassembly takes out 2 of product 1010 and brings in 10 of material 503 and 4 of
        // material 504. Material rows pass an empty product, and product rows pass material 0.
        incluir(desmontagem, "S", 2, 0, "1010", "");
        incluir(desmontagem, "E", 10, 503, "", "");
        incluir(desmontagem, "E", 4, 504, "", "");
        movimento.Param("ID", reclassificacao).Param("TIPO", "T").Param("DATA", data.MaisDias(i % 20)).Executar();
        // A reclassification moves one piece of product 20000 from size M to size G.
        incluir(reclassificacao, "S", 1, 0, "20000", "M");
        incluir(reclassificacao, "E", 1, 0, "20000", "G");
    }
}

// Movimentos da terça 20001 (tamanho M) que corrigem o estoque de dois meses antes: 5 entradas e 2
// saídas dão a correção positiva de 3.
void GravarCorrecoes(db::Transacao& tr, const DataHora& data, const DataHora& mesCorrigido) {
    db::Consulta mov(tr,
                     "insert into PROD_ESTOQUE_MOV (FILIAL_MV, DATA_MV, ENTSAI_MV, NUMERACAO_MV, GRADE_MV, "
                     "MULTIPLICADOR_MV, PROD_MV, PADRON_MV, QTDE_MV, REG_SPED_K280_MV, REG_SPED_K280_MES_ANO_MV) values "
                     "(1, :DATA, :ENTSAI, 'M', '**', 1, '20001', '', :QTDE, 'S', :MES_ANO)");
    // A corrected month 3 gives "03/" followed by the four-digit year.
    const std::string mesAno = fmt::format("{:02}/{:04}", mesCorrigido.mes, mesCorrigido.ano);
    mov.Param("DATA", data).Param("ENTSAI", "E").Param("QTDE", 5).Param("MES_ANO", mesAno);
    mov.Executar();
    // Only ENTSAI and QTDE are rebound here, so the exit relies on DATA and MES_ANO staying bound
    // from the entry.
    mov.Param("ENTSAI", "S").Param("QTDE", 2).Executar();
}

}  // namespace

void CriarMovimentosEstoqueDemo(db::Banco& erp, const DataHora& mes, int escala) {
    // mes is the demonstration month, anterior is one month earlier, and antesDele is two months
    // earlier.
    util::TData anterior(mes), antesDele(mes);
    anterior.DecMes(1);
    antesDele.DecMes(2);
    const DataHora inicioMes = util::TData(mes).PrimeiroDia().SoData();
    db::Transacao tr(erp);
    // Remessas fall on the third day of the previous month and the customer material on its
    // fourth. Internal movements start on the fifth day of the demonstration month, and
    // corrections fall on its ninth.
    GravarRemessas(tr, anterior.PrimeiroDia().SoData().MaisDias(2), escala);
    GravarMaterialDeCliente(tr, anterior.PrimeiroDia().SoData().MaisDias(3));
    GravarMovimentosInternos(tr, inicioMes.MaisDias(4), escala);
    GravarCorrecoes(tr, inicioMes.MaisDias(8), antesDele.Valor());
    tr.Commit();
}

}  // namespace demo
