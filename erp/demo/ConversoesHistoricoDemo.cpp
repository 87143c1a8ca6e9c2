#include "erp/demo/ConversoesHistoricoDemo.h"

#include <string>

#include "erp/demo/NotasSaidaDemo.h"
#include "util/Datas.h"

namespace demo {

using util::DataHora;

namespace {

DataHora MesesAntes(const DataHora& mes, int meses, int dia) {
    util::TData d(DataHora::Data(mes.ano, mes.mes, 1));
    d.DecMes(meses);
    return DataHora::Data(d.Ano(), d.Mes(), dia);
}

struct Alteracao {
    const char* prod;
    int mprima;
    const char* descricao;
    const char* codigo;
    DataHora inicio, fim;
};

}  // namespace

void CriarConversoesHistoricoDemo(db::Banco& erp, const DataHora& mes) {
    // A compra que invalida a troca do rebite: no mês anterior ao da demonstração, ou no outro antes
    // dele quando o anterior é dezembro (o mês do inventário da demonstração fica sem ela).
    const int mesesCompra = mes.mes == 1 ? 2 : 1;
    const DataHora compra = MesesAntes(mes, mesesCompra, 10).ComHora(9, 0, 0);
    const Alteracao alteracoes[] = {
        // Terminada no mesmo mês do ano anterior, sem movimento desde então: sai no 0205.
        {"0", 8001, "ARRUELA LISA 1/2", "", MesesAntes(mes, 30, 1), MesesAntes(mes, 12, 10).ComHora(23, 59, 59)},
        // Terminada antes da compra do mês anterior: já foi informada, não sai.
        {"0", 8002, "REBITE POP 4,8 X 12", "", MesesAntes(mes, 24, 1),
         MesesAntes(mes, mesesCompra + 1, 5).ComHora(23, 59, 59)},
        // Código e descrição do produto trocados dentro do mês: sai com o código anterior.
        {"1020", 0, "TERCA Z GALVANIZADA", "TZ-1020", MesesAntes(mes, 36, 1),
         DataHora::Data(mes.ano, mes.mes, 3).ComHora(23, 59, 59)},
    };
    db::Transacao tr(erp);
    db::Consulta alt(tr,
                     "insert into MPRIMA_PRODUTO_ALTERACOES (PROD_MA, MPRIMA_MA, COR_MP_PROD_MA, TAM_MP_PROD_MA, "
                     "DESC_ANTERIOR_MA, COD_ANT_ITEM_MA, DATA_INICIAL_MA, DATA_FINAL_MA) values (:PROD, :MPRIMA, "
                     "'*', '*', :DESCRICAO, :CODIGO, :INICIO, :FIM)");
    for (const Alteracao& a : alteracoes) {
        alt.Param("PROD", a.prod).Param("MPRIMA", a.mprima).Param("DESCRICAO", a.descricao);
        alt.Param("CODIGO", a.codigo).Param("INICIO", a.inicio).Param("FIM", a.fim);
        alt.Executar();
    }
    db::Consulta nota(tr,
                      "insert into NOTAENT (FILIAL_NE, FORNEC_NE, DOCTO_NE, SERIE_NE, CLIFOR_NE, EMITENTE_NE, EMISSAO_NE, "
                      "ENTRADA_NE, TPDOC_NE, SERFISC_NE, DOCTO_FISCAL_NE, NATOPER_NE, VALOR_NE) values (1, 201, 8001, "
                      "'1', 'F', 'N', :DATA, :DATA, 'NFE', '1', '008001', '1101', 270)");
    nota.Param("DATA", compra);
    nota.Executar();
    db::Consulta item(tr,
                      "insert into ENTRADAMP (FILIAL_EMP, FORNEC_EMP, DOCTO_EMP, SERIE_EMP, ITEM_EMP, DATA_EMP, MPRIMA_EMP, "
                      "UN_COMERCIAL_EMP, QTDE_COMERCIAL_EMP, QTDE_EMP, PRECO_EMP, PRREAL_EMP, CFOP_EMP) values (1, 201, "
                      "8001, '1', 1, :DATA, 8002, 'PCT', 3, 300, 90, 270, '1101')");
    item.Param("DATA", compra);
    item.Executar();

    // As unidades de todas as notas do mês contam para o 0220, também as da nota cancelada, que vai
    // ao arquivo sem itens: o rolo ganha o seu 0220.
    const DataHora emissao = DataHora::Data(mes.ano, mes.mes, 2).ComHora(10, 0, 0);
    db::Consulta cancelada(tr,
                           "insert into NOTASAI (FILIAL_NS, DOCTO_NS, SERIE_NS, CLIFORREP_NS, CODIGO_NS, EMISSAO_NS, "
                           "DTSAIDA_NS, MODELO_DOC_NS, SERFISC_NS, DOCTO_FISCAL_NS, CHAVE_NFE_NS, ESPECIE_DOC_NS, "
                           "NUM_PROTOC_NFE_NS, TPNOTA_NS, SITUACAO_NS, CODSTATUS_NFE_NS, FINALIDADE_NFE_NS, CNPJ_NS, "
                           "UF_NS, NATOPER_NS, CFOP_NS, VALOR_NS, VRMERC_NS) values (1, 8001, '8', 'C', 101, :DATA, "
                           ":DATA, '55', '8', '008001', :CHAVE, 'NFE', '131240000008001', 'C', 'N', '100', '1', "
                           "'21483916000110', 'MG', 'VENDA DE PRODUCAO', '5101', 620, 620)");
    cancelada.Param("DATA", emissao).Param("CHAVE", ChaveAcessoDemo("31", emissao, "17432896000180", "55", 8, 8001));
    cancelada.Executar();
    db::Consulta itemCancelado(tr,
                               "insert into ITENSNS (FILIAL_SA, DOCTO_SA, SERIE_SA, ITEM_SA, DATA_SA, COD_MPRIMA_SA, UN_SA, "
                               "DESC_SA, QTDE_SA, PRECO_SA, PRREAL_SA, CST_SA, CFOP_SA) values (1, 8001, '8', 1, :DATA, "
                               "8003, 'RL', 'FITA PERFURADA', 2, 310, 620, '000', '5101')");
    itemCancelado.Param("DATA", emissao);
    itemCancelado.Executar();
    tr.Commit();
}

}  // namespace demo
