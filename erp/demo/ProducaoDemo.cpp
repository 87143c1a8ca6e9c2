/*
 * Writes the demo production for branch 1 in one transaction and commits once at the end. Each of
 * 'escala' programs gets a PROGRAMACAO row, requisitions with their issues to production cards,
 * and completed production. Fixed December inventory rows for material 7003 follow. Gravador owns
 * six prepared inserts and two counters that start at 7000 and are pre-incremented, so card and
 * issue ids start at 7001 and keep rising across programs in call order. Saida takes the card id
 * returned by Ficha, and the first program also gets a material substitution and an
 * external-processing issue.
 */
#include "erp/demo/ProducaoDemo.h"

#include <fmt/format.h>

#include "util/Datas.h"

namespace demo {

using util::DataHora;

namespace {

constexpr int kPrimeiroId = 7000;

class Gravador {
public:
    explicit Gravador(db::Transacao& tr)
        : programa_(tr, "insert into PROGRAMACAO (NUM_PO, DT_INICIO_PROD_PO) values (:PROG, :INICIO)"),
          ficha_(tr,
                 "insert into REQUISICAO_PRODUCAO_FICHA (ID_RF, FICHA_RF, PROD_RF) values (:ID, :FICHA, :PROD)"),
          requisicao_(tr,
                      "insert into REQUISICAO_PRODUCAO (ID_RP, PROG_RP, MPRIMA_RP, CONSUMO_RP) values (:ID, :PROG, "
                      ":MPRIMA, :QTDE)"),
          saida_(tr,
                 "insert into REQUISICAO_PRODUCAO_ENTSAI (ID_ES, ID_REQUISICAO_PRODUCAO_ES, FILIAL_ES, DATA_MOV_EST_ES, "
                 "ID_EXTERNO_REMESSA_ES) values (:ID, :ID, 1, :DATA, :REMESSA)"),
          saidaFicha_(tr,
                      "insert into REQUISICAO_PRODUCAO_FICHA_ES (ID_REQ_PRODUCAO_ENTSAI_ES, ID_REQ_PRODUCAO_FICHA_ES, "
                      "QTDE_ES) values (:ID, :FICHA, :QTDE)"),
          concluida_(tr,
                     "insert into PRODUCAO_CONCLUIDA (PROG_PC, FICHA_PC, PROD_PC, DATA_PC, QTDE_PC) values (:PROG, :FICHA, "
                     ":PROD, :DATA, :QTDE)") {}

    void Programa(const std::string& prog, const DataHora& inicio) {
        programa_.Param("PROG", prog).Param("INICIO", inicio).Executar();
    }
    int Ficha(const char* ficha, const char* prod) {
        ficha_.Param("ID", ++idFicha_).Param("FICHA", ficha).Param("PROD", prod).Executar();
        return idFicha_;
    }
    // Uma requisição com a sua saída inteira para a ficha; devolve o id da saída.
    int Saida(const std::string& prog, int ficha, int mprima, double qtde, const DataHora& data, int remessa = 0) {
        // One id keys all three rows: the requisition, its issue (ID_ES and
        // ID_REQUISICAO_PRODUCAO_ES both take it) and the card quantity. That quantity always
        // equals the whole requisition.
        const int id = ++idSaida_;
        requisicao_.Param("ID", id).Param("PROG", prog).Param("MPRIMA", mprima).Param("QTDE", qtde).Executar();
        saida_.Param("ID", id).Param("DATA", data).Param("REMESSA", remessa).Executar();
        saidaFicha_.Param("ID", id).Param("FICHA", ficha).Param("QTDE", qtde).Executar();
        return id;
    }
    // Keyed by program and card code ('01', '02'), not by the card id Ficha returns.
    void Concluida(const std::string& prog, const char* ficha, const char* prod, const DataHora& data, double qtde) {
        concluida_.Param("PROG", prog).Param("FICHA", ficha).Param("PROD", prod).Param("DATA", data);
        concluida_.Param("QTDE", qtde).Executar();
    }

private:
    db::Consulta programa_, ficha_, requisicao_, saida_, saidaFicha_, concluida_;
    int idFicha_ = kPrimeiroId, idSaida_ = kPrimeiroId;
};

DataHora NaHora(const DataHora& dia, int hora, int minuto) { return util::DataHoraSql(dia, hora, minuto, 0); }

}  // namespace

void CriarProducaoDemo(db::Banco& erp, const DataHora& mes, int anoInventario, int escala) {
    const DataHora inicioMes = util::TData(mes).PrimeiroDia().SoData();
    db::Transacao tr(erp);
    Gravador g(tr);
    for (int i = 0; i < escala; ++i) {
        const std::string prog = std::to_string(kPrimeiroId + i);
        // Program days run from day 3 to day 22 of the month, each started the day before: i = 0
        // works on day 3 after starting on day 2.
        const DataHora dia = inicioMes.MaisDias(2 + i % 20);
        g.Programa(prog, dia.MaisDias(-1));
        // With i = 0, a program makes 5 trusses and 120 m. Card 01 then issues 40 and 22.5 of 501,
        // 4 of 503, 80 of 504 and 10 of 7003. Card 02 issues 504 of 501 and 12 of 503.
        const double trelicas = 5 + i % 4, metros = 120 + 10 * (i % 6);
        const int trelica = g.Ficha("01", "1010");
        g.Saida(prog, trelica, 501, 8 * trelicas, NaHora(dia, 7, 30));
        g.Saida(prog, trelica, 501, 4.5 * trelicas, NaHora(dia, 14, 0));  // o mesmo dia soma no K235
        g.Saida(prog, trelica, 503, 0.8 * trelicas, NaHora(dia, 7, 30));
        const int parafusos = g.Saida(prog, trelica, 504, 16 * trelicas, NaHora(dia.MaisDias(1), 10, 0));
        g.Saida(prog, trelica, 7003, 2 * trelicas, NaHora(dia.MaisDias(1), 10, 0));
        g.Concluida(prog, "01", "1010", dia.MaisDias(3), trelicas);
        const int terca = g.Ficha("02", "1020");
        g.Saida(prog, terca, 501, 4.2 * metros, NaHora(dia, 8, 0));
        g.Saida(prog, terca, 503, 0.1 * metros, NaHora(dia, 8, 0));
        // Programs 0, 3, 6 and so on leave card 02 without completed production.
        if (i % 3 != 0) g.Concluida(prog, "02", "1020", dia.MaisDias(4), metros);
        // Everything below this line runs only for the first program.
        if (i != 0) continue;
        // Perfil entregue no lugar dos parafusos da ficha.
        db::Consulta(tr, "insert into REQUISICAO_PRODUCAO_ES_SUB (ID_REQ_PROD_ENTSAI_RS, MPRIMA_RS) values (:ID, 502)")
            .Param("ID", parafusos)
            .Executar();
        // Galvanização fora da empresa: a saída vai na remessa e não é consumo da produção.
        const int galvanizacao = g.Ficha("03", "1010");
        g.Saida(prog, galvanizacao, 501, 30, NaHora(dia, 9, 0), 7001);
    }
    // Estoque do quadro soldado no fechamento de dezembro, com a última compra, o preço da tabela do
    // inventário (INVM12aaaa, id 1) e o ICMS para o H020.
    db::Consulta(tr, "insert into ESTOQUEMP (FILIAL_EP, MPRIMA_EP, CUSTO_EP) values (1, 7003, 35)").Executar();
    // December stock of 7003 for the inventory year; the month is fixed at 12.
    db::Consulta(tr,
                 "insert into ESTOQUEMP_MES (ANO_EM, MES_EM, FILIAL_EM, MPRIMA_EM, ESTOQUE_EM, PRMEDIOIMPOSTO_EM, "
                 "PRCUSTO_EM, PRCOMPRA_EM, QTDE_COMPRA_EM) values (:ANO, 12, 1, 7003, 24, 38, 35, 36, 30)")
        .Param("ANO", anoInventario)
        .Executar();
    db::Consulta(tr,
                 "insert into TABELA_PRECOS_MPRIMAS (ID_TABELA_PRECOS_TM, MPRIMA_TM, COR_TM, TAM_TM, PRECO_TM, "
                 "PRECO_IR_TM) values (1, 7003, '*', '*', 62, 55)")
        .Executar();
    // A base of 620 at 18% gives the 111.6 ICMS stored. MES_ANO is '12/' followed by the inventory
    // year.
    db::Consulta(tr,
                 "insert into PRODUTO_MPRIMA_SPED_H020 (FILIAL_PH, MES_ANO_PH, PROD_PH, MPRIMA_PH, COR_PADRON_PH, "
                 "TAMANHO_PH, CST_PH, BASE_ICMS_PH, VALOR_ICMS_PH, IND_PROP_ESTOQUE_PH) values (1, :MES_ANO, '', "
                 "7003, '*', '*', '000', 620, 111.6, '0')")
        .Param("MES_ANO", fmt::format("12/{}", anoInventario))
        .Executar();
    tr.Commit();
}

}  // namespace demo
