/*
 * Writes block 1 from what the generation collected. The exit notes add transport freight to
 * cdsReg1400 through AcumularReg1400, and a unified file adds its 1400, 1601 and 1010 values
 * through the other Acumular functions. GerarBloco1 then reads exports and card sales, merges
 * those totals and writes 1001, 1010, the exports, 1400, 1601, the sub-apuração and 1990, in that
 * order. Every accumulator must run before GerarBloco1, and Item1400UnificadoGravado reports true
 * only after Gravar1400 has set gravou1400.
 */
#include "blocks/bloco1/Bloco1.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/bloco1/Exportacoes.h"
#include "blocks/bloco1/SubApuracao.h"
#include "blocks/blocoC/NotasSaida.h"
#include "core/FechamentoBlocos.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"

namespace blocks {

using core::Dinheiro;
using core::FormatarValor;
using util::DataHora;

namespace {

// cdsReg1601: vendas por cartão ou intermediador por (credenciadora, intermediador).
struct TReg1601 {
    Dinheiro VR_VENDA, VR_SERVICO, VR_OUTROS;
};
using Resumo1601 = std::map<std::pair<std::string, std::string>, TReg1601>;

// Reads the month's SPED_EFD_1601 rows of the filial, with MES_ANO as "MM/YYYY" (March 2023 gives
// "03/2023"), and sums them by participant codes. An intermediador below 1 gives an empty code, so
// such rows group under (credenciadora, "").
Resumo1601 Totais1601(core::Geracao& g) {
    Resumo1601 resumo;
    db::Consulta q(g.Leitura(),
                   "select ID_SE, FORNEC_CREDENC_SE, FORNEC_INTERMED_SE, VR_VENDA_SE, VR_ISS_SE, VR_OUTROS_SE from "
                   "SPED_EFD_1601 where MES_ANO_SE = :MES_ANO and FILIAL_SE = :FILIAL order by ID_SE");
    q.Param("MES_ANO", fmt::format("{:02}/{:04}", g.params.DATA_INI.mes, g.params.DATA_INI.ano))
        .Param("FILIAL", g.params.FILIAL);
    while (q.Proximo()) {
        const std::string id = q["ID_SE"].Texto();
        const std::string credenciadora = CodigoParticipante(g, 'F', static_cast<int>(q["FORNEC_CREDENC_SE"].Inteiro()),
                                                             "REG_1601_CREDENC=" + id);
        const int intermediador = static_cast<int>(q["FORNEC_INTERMED_SE"].Inteiro());
        const std::string codIntermediador =
            intermediador < 1 ? std::string() : CodigoParticipante(g, 'F', intermediador, "REG_1601_INTERMED=" + id);
        TReg1601& t = resumo[{credenciadora, codIntermediador}];
        t.VR_VENDA += Dinheiro::DeReal(q["VR_VENDA_SE"].Real());
        t.VR_SERVICO += Dinheiro::DeReal(q["VR_ISS_SE"].Real());
        t.VR_OUTROS += Dinheiro::DeReal(q["VR_OUTROS_SE"].Real());
    }
    return resumo;
}

// O questionário: cada indicador diz se o grupo que ele anuncia está no arquivo.
void Gravar1010(core::Geracao& g, bool exportacoes, bool valorAgregado, bool cartoes) {
    const DataHora inicio = g.params.DATA_INI;
    core::TRegistroEFD r;
    r.SetCampo("REG", "1010");
    r.SetCampo("IND_EXP", exportacoes ? "S" : "N");
    r.SetCampo("IND_CCRF", "N");
    r.SetCampo("IND_COMB", "N");
    r.SetCampo("IND_USINA", "N");
    r.SetCampo("IND_VA", valorAgregado ? "S" : "N");
    r.SetCampo("IND_EE", "N");
    r.SetCampo("IND_CART", cartoes ? "S" : "N");
    r.SetCampo("IND_FORM", "N");
    r.SetCampo("IND_AER", "N");
    if (inicio >= DataHora::Data(2019, 1, 1)) {
        r.SetCampo("IND_GIAF1", "N");
        r.SetCampo("IND_GIAF3", "N");
        r.SetCampo("IND_GIAF4", "N");
    }
    if (inicio >= DataHora::Data(2020, 1, 1)) r.SetCampo("IND_REST_RESSARC_COMPL_ICMS", "N");
    // Os grupos que um arquivo unificado trouxe também estão no arquivo.
    const std::vector<std::string>& doArquivo = g.estado.bloco1.indicadores1010Unificado;
    // Position i of the file's list is field i+1, because field 0 is REG. Only an "S" is copied,
    // so an "N" in the file never clears a generation "S". Indicators beyond this record's field
    // count, which is smaller before 2019 and before 2020, are ignored.
    for (size_t i = 0; i < doArquivo.size() && i + 1 < r.Campos().size(); ++i)
        if (doArquivo[i] == "S") r.SetCampoPorPosicao(static_cast<int>(i + 1), "S");
    g.GravarRegistro(r);
}

// Resolves every code before setting gravou1400. Generation and unified entries that end up with
// the same code and municipality are summed into one line, and the map writes the lines ordered by
// code, then by municipality.
void Gravar1400(core::Geracao& g) {
    TEstadoBloco1& e = g.estado.bloco1;
    // O transporte tomado é o item da geração; os outros vêm de um arquivo unificado, com o seu
    // 0200 e o código que ele tem depois de resolvido o do ERP.
    std::map<std::pair<std::string, std::string>, core::Dinheiro> linhas;
    for (const auto& [chave, valor] : e.cdsReg1400)
        linhas[{ResolverCodigoItem(g, {.codigo = chave.first}).codigo, chave.second}] += valor;
    for (const auto& [chave, valor] : e.cdsReg1400Unificado)
        linhas[{CodigoItemUnificado(g, chave.first), chave.second}] += valor;
    e.gravou1400 = true;
    core::TRegistroEFD r;
    for (const auto& [chave, valor] : linhas) {
        r.Clear();
        r.SetCampo("REG", "1400");
        r.SetCampo("COD_ITEM_IPM", chave.first);
        r.SetCampo("MUN", chave.second);
        r.SetCampo("VALOR", FormatarValor(valor, 2));
        g.GravarRegistro(r);
    }
}

void Gravar1601(core::Geracao& g, const Resumo1601& resumo) {
    core::TRegistroEFD r;
    for (const auto& [chave, t] : resumo) {
        r.Clear();
        r.SetCampo("REG", "1601");
        r.SetCampo("COD_PART_IP", chave.first);
        r.SetCampo("COD_PART_IT", chave.second);
        r.SetCampo("TOT_VS", FormatarValor(t.VR_VENDA, 2));
        r.SetCampo("TOT_ISS", FormatarValor(t.VR_SERVICO, 2));
        r.SetCampo("TOT_OUTROS", FormatarValor(t.VR_OUTROS, 2));
        g.GravarRegistro(r);
    }
}

}  // namespace

// Trace: a freight of 150 carried by a transporter whose CNPJ field holds 11 digits counts as
// autonomous and is added. A transporter of any other type except SIMG from the filial's UF
// returns early, while one from another UF is added. VRFRETE_NS is used when positive, otherwise
// FRETEICMS_NS. Without the filial, its UF and municipality are empty.
void AcumularReg1400(core::Geracao& g, const TNotaSaida& ns) {
    // O 1400 vale para períodos que terminam depois de 01/01/2015, salvo SPED/GERAR_REG_1400 "N".
    if (g.params.GERAR_REG_1400 == "N" || g.params.DATA_FIM.SoData() <= DataHora::Data(2015, 1, 1)) return;
    if (ns.VRFRETE_NS <= 0 && ns.FRETEICMS_NS <= 0) return;
    const std::string_view tipo = core::AparadoEFD(ns.TIPO_TRANSPORTADOR);
    if (tipo == "CIMG") return;
    const core::TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
    const std::string ufFilial = filial ? filial->UF_FI : std::string();
    const bool autonomo = tipo == "AUT" || core::SomenteNumeros(ns.CNPJ_TRANSPORTADOR).size() == 11;
    if (!autonomo && tipo != "SIMG" && ns.UF_TRANSPORTADOR == ufFilial) return;
    const std::string municipio = filial ? core::SomenteNumeros(filial->CODMUNICIPIO_FI) : std::string();
    g.estado.bloco1.cdsReg1400[{kTransporteTomado, municipio}] +=
        Dinheiro::DeReal(ns.VRFRETE_NS > 0 ? ns.VRFRETE_NS : ns.FRETEICMS_NS);
}

void AcumularReg1400Unificado(core::Geracao& g, const std::string& codItem, const std::string& municipio,
                              core::Dinheiro valor) {
    g.estado.bloco1.cdsReg1400Unificado[{codItem, municipio}] += valor;
}

// The pair (codItem, "") is the smallest key with that code, so lower_bound lands on the code's
// first entry if there is one. The result stays false until Gravar1400 has run.
bool Item1400UnificadoGravado(const core::Geracao& g, const std::string& codItem) {
    const auto& doArquivo = g.estado.bloco1.cdsReg1400Unificado;
    const auto it = doArquivo.lower_bound({codItem, ""});
    return g.estado.bloco1.gravou1400 && it != doArquivo.end() && it->first.first == codItem;
}

void AcumularReg1601Unificado(core::Geracao& g, const std::string& credenciadora, const std::string& intermediador,
                              const std::array<Dinheiro, 3>& totais) {
    std::array<Dinheiro, 3>& t = g.estado.bloco1.cdsReg1601Unificado[{credenciadora, intermediador}];
    // Element 0 is TOT_VS, 1 is TOT_ISS and 2 is TOT_OUTROS, matching the order in which
    // GerarBloco1 reads them.
    for (size_t i = 0; i < t.size(); ++i) t[i] += totais[i];
}

void AcumularReg1010Unificado(core::Geracao& g, std::vector<std::string> indicadores) {
    // A later call replaces the earlier list instead of merging it.
    g.estado.bloco1.indicadores1010Unificado = std::move(indicadores);
}

// Before 07/2012, IND_MOV is "1" and cartoes stays empty, so no 1601 is written, whether from the
// generation or from a unified file. The 1400 is written in every period. From 2023 the database
// 1601 rows are read first, and the unified totals add to entries with the same pair.
void GerarBloco1(core::Geracao& g) {
    // Sem o 1010 (antes de 07/2012) o bloco fica sem o questionário e as exportações.
    const bool questionario = g.params.DATA_INI >= DataHora::Data(2012, 7, 1);
    g.GravarRegistro("1001", "IND_MOV", questionario ? "0" : "1");
    Resumo1601 cartoes;
    if (questionario) {
        const std::vector<TExportacao> exportacoes = LerExportacoes(g);
        if (g.params.DATA_INI >= DataHora::Data(2023, 1, 1)) cartoes = Totais1601(g);
        for (const auto& [chave, totais] : g.estado.bloco1.cdsReg1601Unificado) {
            TReg1601& t = cartoes[chave];
            t.VR_VENDA += totais[0], t.VR_SERVICO += totais[1], t.VR_OUTROS += totais[2];
        }
        // IND_VA is "S" when either 1400 map has entries, and IND_CART is "S" when any 1601 will
        // be written.
        Gravar1010(g, !exportacoes.empty(), !g.estado.bloco1.cdsReg1400.empty() || !g.estado.bloco1.cdsReg1400Unificado.empty(),
                   !cartoes.empty());
        GravarExportacoes(g, exportacoes);
    }
    Gravar1400(g);
    Gravar1601(g, cartoes);
    GravarSubApuracao(g);
    g.GravarRegistro("1990", "QTD_LIN_1", std::to_string(core::ContarLinhasBloco(g, "1")));
}

}  // namespace blocks
