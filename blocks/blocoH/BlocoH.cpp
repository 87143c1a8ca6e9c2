/*
 * Writes block H. GerarBlocoH resets the stock state but keeps the unified inventories stored
 * before it. When GERAR_REG_H allows, GravarInventario accumulates materials and products into
 * VL_INV and linhasInventario, writes the H005 with any unified inventory of the same date and
 * motive added in, then those lines. Every remaining unified inventory gets its own H005 and
 * lines, and H990 closes the block.
 */
#include "blocks/blocoH/BlocoH.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "blocks/Unificacao.h"
#include "blocks/blocoH/EstoqueMateriais.h"
#include "blocks/blocoH/EstoqueProdutos.h"
#include "blocks/blocoH/ItemInventario.h"
#include "core/FechamentoBlocos.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"

namespace blocks {

using util::DataHora;

namespace {

bool MotivoComH020(const std::string& motivo) {
    return motivo == "02" || motivo == "03" || motivo == "04" || motivo == "05";
}

void GravarH005(core::Geracao& g, const DataHora& data, core::Dinheiro valor, const std::string& motivo,
                bool ordemDosItens) {
    core::TRegistroEFD r;
    r.SetCampo("REG", "H005");
    r.SetCampo("DT_INV", core::FormatarDataEFD(data));
    r.SetCampo("VL_INV", core::FormatarValor(valor, 2));
    r.SetCampo("MOT_INV", motivo);
    // Um H005 depois de outro inventário fica na faixa dos itens, depois dos itens do anterior.
    if (ordemDosItens)
        g.sped.GravarLinha("H005", r.Linha(), "H010");
    else
        g.GravarRegistro(r);
}


void GravarInventario(core::Geracao& g) {
    TEstadoEstoque& e = g.estado.estoque;
    const DataHora data = g.params.DATA_INVENTARIO;
    // Motives "02" to "05" also need H020, so their ICMS data is loaded before the items are
    // accumulated.
    e.gerarH020 = MotivoComH020(g.params.MOTIVO_INVENTARIO);
    if (e.gerarH020) CarregarProdMPH020(g);

    const TTiposFiscaisEstoque tipos = TiposFiscaisEstoque(g);
    TabelaEstMP cdsEstMP;
    AcumularEstoqueMateriais(g, "H010", tipos, data, cdsEstMP);
    ValorarEstoqueMateriais(g, "H010", cdsEstMP);
    AcumularEstoqueProdutos(g, "H010", data, tipos);
    // The transfer check covers the inventory month, from day 1 to the inventory date.
    VerificarTransferenciaInterna(g, DataHora::Data(data.ano, data.mes, 1), data);

    // O H005 vem antes dos seus H010 no arquivo, e um inventário de valor zero não tem H010. O
    // inventário do arquivo unificado da mesma data e motivo entra neste H005.
    std::vector<TInventarioUnificado>& unificados = e.inventariosUnificados;
    // Dates compare by day only and only the first match is merged; it is erased below so
    // GerarBlocoH does not write it again.
    const auto mesmo = std::ranges::find_if(unificados, [&](const TInventarioUnificado& i) {
        return i.DT_INV == data.SoData() && i.MOT_INV == g.params.MOTIVO_INVENTARIO;
    });
    // Example: 1000 from the ERP plus 250 from the unified file gives an H005 of 1250.
    const core::Dinheiro total = e.VL_INV + (mesmo == unificados.end() ? core::Dinheiro{} : mesmo->VL_INV);
    GravarH005(g, data, total, g.params.MOTIVO_INVENTARIO, false);
    // Item lines are written only when this generation's own total is positive; the list is
    // emptied either way.
    if (e.VL_INV > core::Dinheiro{})
        for (const core::TRegistroEFD& linha : e.linhasInventario) g.GravarRegistro(linha);
    e.linhasInventario.clear();
    if (mesmo != unificados.end()) {
        GravarLinhasUnificadas(g, mesmo->linhas);
        unificados.erase(mesmo);
    }
}

}  // namespace

void GerarBlocoH(core::Geracao& g) {
    // Keeps the unified inventories across the reset of the stock state.
    std::vector<TInventarioUnificado> unificados = std::move(g.estado.estoque.inventariosUnificados);
    g.estado.estoque = {};
    g.estado.estoque.inventariosUnificados = std::move(unificados);
    const bool inventarioDoErp = g.params.GERAR_REG_H != "N";
    if (!inventarioDoErp && g.estado.estoque.inventariosUnificados.empty()) {
        g.GravarRegistro("H001", "IND_MOV", "1");
    } else {
        g.GravarRegistro("H001", "IND_MOV", "0");
        if (inventarioDoErp) GravarInventario(g);
        // True only without an ERP inventory, so the first unified H005 is written normally and
        // every later one uses the item range.
        bool primeiro = !inventarioDoErp;
        for (const TInventarioUnificado& inv : g.estado.estoque.inventariosUnificados) {
            GravarH005(g, inv.DT_INV, inv.VL_INV, inv.MOT_INV, !primeiro);
            GravarLinhasUnificadas(g, inv.linhas);
            primeiro = false;
        }
        g.estado.estoque.inventariosUnificados.clear();
    }
    g.GravarRegistro("H990", "QTD_LIN_H", std::to_string(core::ContarLinhasBloco(g, "H")));
}

void AbrirInventarioUnificado(core::Geracao& g, const DataHora& data, const std::string& motivo,
                              core::Dinheiro valor) {
    g.estado.estoque.inventariosUnificados.push_back({.DT_INV = data, .MOT_INV = motivo, .VL_INV = valor, .linhas = {}});
}

void GuardarLinhaInventarioUnificado(core::Geracao& g, std::string_view codigo, std::string_view linha) {
    // Needs a prior AbrirInventarioUnificado; the line goes to the last inventory opened.
    g.estado.estoque.inventariosUnificados.back().linhas.emplace_back(codigo, linha);
}

void VerificarTransferenciaInterna(core::Geracao& g, const DataHora& primeiroDia, const DataHora& ultimoDia) {
    if (!g.configuracoes.VALIDA_TRANS_INTERNA_K220) return;
    // Counts items with physical movement that have no internal stock movement and whose product,
    // padronização or size differ from the item detail. Notes of type 'C' are skipped; only notes
    // with no NF-e key or authorized (status 100 with a protocol) count.
    auto q = g.Preparar(
        "SELECT COUNT(*) QTDE_REG FROM ITENSNS SA LEFT JOIN NOTASAI NS ON (IIF(SA.FILIAL_SA > 99,SA.FILIAL_SA/100,"
        "SA.FILIAL_SA) = NS.FILIAL_NS) AND NS.DOCTO_NS = SA.DOCTO_SA AND NS.SERIE_NS = SA.SERIE_SA LEFT JOIN "
        "ITENSNS_DET_IT_FAT F ON FILIAL_DI = SA.FILIAL_SA AND DOCTO_DI = SA.DOCTO_SA AND SERIE_DI = SA.SERIE_SA AND "
        "ITEM_ITENSNS_DI = SA.ITEM_SA WHERE DATA_SA >= :DATA_INI AND DATA_SA <= :DATA_FIM AND FILIAL_SA = :FILIAL "
        "AND NS.TPNOTA_NS <> 'C' AND ((NS.CODSTATUS_NFE_NS = 100 AND NS.NUM_PROTOC_NFE_NS <> '') OR "
        "((NS.CHAVE_NFE_NS = '') OR (NS.CHAVE_NFE_NS IS NULL))) AND ((COD_PRODPED_SA <> PROD_DI) OR "
        "(COD_PADRON_SA <> PADRON_DI) OR (TAMANHO_SA <> TAM_DI)) AND SA.MOV_FISICA_SA = 'S' AND "
        "F.ID_ESTOQUE_MOV_INT_DI IS NULL");
    // The period runs from 00:00:00 of the first day to 23:59:59 of the last.
    q->Param("DATA_INI", util::DataHoraSql(primeiroDia, 0, 0, 0)).Param("DATA_FIM", util::DataHoraSql(ultimoDia, 23, 59, 59));
    q->Param("FILIAL", g.params.FILIAL);
    if (q->Abrir() && q->NaPosicao(0).Inteiro() > 0)
        g.AdicionarErro("K220", "Existem registros de Transferência Interna a serem processados no período.");
}

}  // namespace blocks
