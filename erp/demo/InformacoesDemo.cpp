/*
 * Writes the block-1 information of the demonstration month in one transaction: an export
 * declaration for each export sales note, plus three card-sales totals. Export note numbers start
 * at 4 and step by 50, up to kNotasPorEscala × escala.
 */
#include "erp/demo/InformacoesDemo.h"

#include <fmt/format.h>

#include "erp/demo/NotasSaidaDemo.h"
#include "util/Datas.h"

namespace demo {

using util::DataHora;

void CriarInformacoesDemo(db::Banco& erp, const DataHora& mes, int escala) {
    db::Transacao tr(erp);
    db::Consulta exportacao(
        tr,
        "insert into NOTASAI_EXPORTACAO_SPED (FILIAL_NX, DOCTO_NX, SERIE_NX, NUM_REG_EXPORTACAO_NX, TIPO_DOCTO_NX, "
        "NUM_DECLARACAO_NX, DATA_DECLARACAO_NX, TIPO_EXPORTACAO_NX, NUM_CONHEC_EMBARQUE_NX, DATA_CONHEC_EMBARQUE_NX, "
        "DATA_AVERBACAO_NX, TIPO_CONHEC_EMBARQUE_NX, COD_PAIS_NX) values (1, :DOC, '1', :RE, '2', :DUE, :DATA_DE, "
        "'0', :CHC, :DATA_CHC, :DATA_AVB, '01', '249')");
    db::Consulta item(tr,
                      "insert into NOTASAI_EXPORTACAO_SPED_ITEM (FILIAL_NI, DOCTO_NI, SERIE_NI, NUM_REG_EXPORTACAO_NI, "
                      "ITEM_NOTASAI_NI) values (1, :DOC, '1', :RE, :ITEM)");
    // Every export date hangs on the month's last day: the declaration is two days before it, the
    // bill of lading one day before, and the averbação on it. A 30-day month therefore gives days
    // 28, 29 and 30.
    const int ultimo = util::DiasNoMes(mes.ano, mes.mes);
    const DataHora fim = DataHora::Data(mes.ano, mes.mes, ultimo);
    // As notas de exportação ocupam a posição 3 de cada bloco de 50 (número 4, 54, ...).
    for (int numero = 4; numero <= kNotasPorEscala * escala; numero += 50) {
        // Number 54 gives RE "000000000054", DUE "26BR0000000054" and bill "AWB00000054".
        const std::string re = fmt::format("{:012}", numero);
        exportacao.Param("DOC", numero).Param("RE", re).Param("DUE", fmt::format("26BR{:010}", numero));
        exportacao.Param("DATA_DE", fim.MaisDias(-2)).Param("CHC", fmt::format("AWB{:08}", numero));
        exportacao.Param("DATA_CHC", fim.MaisDias(-1)).Param("DATA_AVB", fim);
        exportacao.Executar();
        // Só a primeira declaração diz quais itens cobre; nas outras vão todos os itens da nota.
        if (numero == 4)
            for (int i = 1; i <= 2; ++i) item.Param("DOC", numero).Param("RE", re).Param("ITEM", i).Executar();
    }
    db::Consulta cartao(tr,
                        "insert into SPED_EFD_1601 (ID_SE, FILIAL_SE, MES_ANO_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, "
                        "VR_VENDA_SE, VR_ISS_SE, VR_OUTROS_SE) values (:ID, 1, :MES, 207, :INTERMED, :VENDA, 0, :OUTROS)");
    const std::string mesAno = fmt::format("{:02}/{:04}", mes.mes, mes.ano);
    // Amounts are in cents and are passed as a Decimal with two places, so 1845075 becomes
    // 18450.75.
    const struct {
        int id, intermediador;
        int64_t venda, outros;  // centavos
    } kCartoes[] = {{1, 0, 1845075, 0}, {2, 208, 623040, 12500}, {3, 208, 110000, 0}};
    for (const auto& c : kCartoes) {
        cartao.Param("ID", c.id).Param("MES", mesAno).Param("INTERMED", c.intermediador);
        // Only the sale amount scales. At escala 3, card 2 has a sale of 18691.20 and other
        // amounts of 125.00.
        cartao.Param("VENDA", db::Decimal{c.venda * escala, 2}).Param("OUTROS", db::Decimal{c.outros, 2});
        cartao.Executar();
    }
    tr.Commit();
}

}  // namespace demo
