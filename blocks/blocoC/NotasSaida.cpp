// Notas fiscais de saída: escolhe em NOTASAI (com a transportadora em FORNECEDOR, os conhecimentos
// de FRETE_NOTAFISCAL e o CNPJ da FILIAL) os documentos do período e, para cada um, com os itens de
// ITENSNS (ItensDasNotas), grava C100, C101, C110/C113, C160, C170, C190 e C195/C197 na ordem do arquivo.
#include "blocks/blocoC/NotasSaida.h"

#include <optional>
#include <set>
#include <tuple>

#include "blocks/DocumentosPeriodo.h"
#include "blocks/bloco1/Bloco1.h"
#include "blocks/blocoC/InfComplementar.h"
#include "blocks/blocoC/ItensDasNotas.h"
#include "core/Empresa.h"
#include "core/Geracao.h"
#include "util/Texto1252.h"

namespace blocks {

using util::DataHora;

namespace {

using N = TNotaSaida;
// cdsNotaSai: NOTASAI com a transportadora (FORNECEDOR TR).
const ColunaDocumento<TNotaSaida> kColunasNota[] = {
    {"NS.FILIAL_NS", &N::FILIAL_NS},
    {"NS.DOCTO_NS", &N::DOCTO_NS},
    {"NS.SERIE_NS", &N::SERIE_NS},
    {"NS.CLIFORREP_NS", &N::CLIFORREP_NS},
    {"NS.CODIGO_NS", &N::CODIGO_NS},
    {"NS.EMISSAO_NS", &N::EMISSAO_NS},
    {"NS.DTSAIDA_NS", &N::DTSAIDA_NS},
    {"NS.MODELO_DOC_NS", &N::MODELO_DOC_NS},
    {"NS.SERFISC_NS", &N::SERFISC_NS},
    {"NS.DOCTO_FISCAL_NS", &N::DOCTO_FISCAL_NS},
    {"NS.CHAVE_NFE_NS", &N::CHAVE_NFE_NS},
    {"NS.TPNOTA_NS", &N::TPNOTA_NS},
    {"NS.SITUACAO_NS", &N::SITUACAO_NS},
    {"NS.CODSTATUS_NFE_NS", &N::CODSTATUS_NFE_NS},
    {"NS.FINALIDADE_NFE_NS", &N::FINALIDADE_NFE_NS},
    {"NS.CNPJ_NS", &N::CNPJ_NS},
    {"NS.UF_NS", &N::UF_NS},
    {"NS.INSCEST_NS", &N::INSCEST_NS},
    {"NS.NATOPER_NS", &N::NATOPER_NS},
    {"NS.CFOP_NS", &N::CFOP_NS},
    {"NS.OBSERVACOES_NS", &N::OBSERVACOES_NS},
    {"NS.VALOR_NS", &N::VALOR_NS},
    {"NS.VRMERC_NS", &N::VRMERC_NS},
    {"NS.VRDESCTO_NS", &N::VRDESCTO_NS},
    {"NS.VRDESCTOSUFRAMA_NS", &N::VRDESCTOSUFRAMA_NS},
    {"NS.VRDESCTOPIS_NS", &N::VRDESCTOPIS_NS},
    {"NS.VRDESCTOCOFINS_NS", &N::VRDESCTOCOFINS_NS},
    {"NS.VRFRETE_NS", &N::VRFRETE_NS},
    {"NS.VRSEGURO_NS", &N::VRSEGURO_NS},
    {"NS.VRDESPESA_NS", &N::VRDESPESA_NS},
    {"NS.BICMS_NS", &N::BICMS_NS},
    {"NS.VRICMS_NS", &N::VRICMS_NS},
    {"NS.BSUBSTICM_NS", &N::BSUBSTICM_NS},
    {"NS.VALSUBSTICM_NS", &N::VALSUBSTICM_NS},
    {"NS.VRIPI_NS", &N::VRIPI_NS},
    {"NS.VALORPIS_NS", &N::VALORPIS_NS},
    {"NS.VALORCOFINS_NS", &N::VALORCOFINS_NS},
    {"NS.PRAZO_NS", &N::PRAZO_NS},
    {"NS.NUMPARC_NS", &N::NUMPARC_NS},
    {"NS.INDPAG_XML_NS", &N::INDPAG_XML_NS},
    {"NS.TPFRETE_NS", &N::TPFRETE_NS},
    {"NS.TRANSP_NS", &N::TRANSP_NS},
    {"NS.PLACA_NS", &N::PLACA_NS},
    {"NS.PLACA_UF_NS", &N::PLACA_UF_NS},
    {"NS.QTVOLUME_NS", &N::QTVOLUME_NS},
    {"NS.PESOB_NS", &N::PESOB_NS},
    {"NS.PESOL_NS", &N::PESOL_NS},
    {"NS.FRETEICMS_NS", &N::FRETEICMS_NS},
    {"NS.VRICMFRETE_NS", &N::VRICMFRETE_NS},
    {"NS.BICMFRETE_NS", &N::BICMFRETE_NS},
    {"NS.ALIQICMFRETE_NS", &N::ALIQICMFRETE_NS},
    {"TR.TIPO_TRANSPORTADOR_FO", &N::TIPO_TRANSPORTADOR},
    {"TR.CNPJ_FO", &N::CNPJ_TRANSPORTADOR},
    {"TR.UF", &N::UF_TRANSPORTADOR},
};

bool EmLista(std::string_view lista, const std::string& codSit) { return lista.find(codSit) != std::string_view::npos; }

// As notas na ordem do arquivo; SERIE_NS completa a ordem: notas com o mesmo número em séries
// diferentes saem sempre iguais.
constexpr std::string_view kOrdemNotas = "FILIAL_NS, EMISSAO_NS, DOCTO_NS, SERIE_NS";

using ChaveNota = std::tuple<int, int, std::string>;  // FILIAL, DOCTO, SERIE

// As notas selecionadas (o filtro de cdsNotaSai) que têm linhas em outra tabela, numa consulta para o
// período em vez de uma por nota. 'origem': a tabela ligada a NOTASAI NS, escolhendo FILIAL, DOCTO e
// SERIE da nota nessa ordem; 'condicao': o que mais a linha ligada precisa cumprir.
std::set<ChaveNota> NotasSelecionadasCom(core::Geracao& g, const std::string& origem, const std::string& filtro,
                                         const std::string& condicao = "") {
    db::Consulta q(g.Leitura(), "select distinct " + origem + " " + filtro + condicao);
    ParametrosPeriodo(q, g.params);
    std::set<ChaveNota> notas;
    while (q.Proximo())
        notas.emplace(static_cast<int>(q.NaPosicao(0).Inteiro()), static_cast<int>(q.NaPosicao(1).Inteiro()),
                      q.NaPosicao(2).Texto());
    return notas;
}

// As notas com partilha do ICMS em ITENSNS_ICMS_DIFAL: só para elas vale a pena procurar o C101 (são
// poucas, e a consulta por documento custava mais que a leitura dos itens).
std::set<ChaveNota> NotasComDifal(core::Geracao& g, const std::string& filtro) {
    return NotasSelecionadasCom(g,
                                "D.FILIAL_ID, D.DOCTO_ID, D.SERIE_ID from ITENSNS_ICMS_DIFAL D join NOTASAI NS on "
                                "NS.FILIAL_NS = D.FILIAL_ID and NS.DOCTO_NS = D.DOCTO_ID and NS.SERIE_NS = D.SERIE_ID",
                                filtro);
}

// As notas com conhecimentos de frete ligados (FRETE_NOTAFISCAL).
std::set<ChaveNota> NotasComConhecimentoFrete(core::Geracao& g, const std::string& filtro) {
    return NotasSelecionadasCom(g,
                                "FN.FILIALNOTA_FN, FN.DOCTONOTA_FN, FN.SERIENOTA_FN from FRETE_NOTAFISCAL FN join "
                                "NOTASAI NS on NS.FILIAL_NS = FN.FILIALNOTA_FN and NS.DOCTO_NS = FN.DOCTONOTA_FN and "
                                "NS.SERIE_NS = FN.SERIENOTA_FN",
                                filtro, " and FN.TIPONOTA_FN = 'S'");
}

// As notas do período que alguma etapa por documento precisa consultar no ERP.
struct NotasComConsulta {
    std::set<ChaveNota> difal;
    std::set<ChaveNota> conhecimentosFrete;
    std::set<ChaveDocumentoInformacao> informacoes;
};

// C110 e C113 das informações complementares e das observações da nota.
void InformacoesNota(core::Geracao& g, TDocumentoSaida& doc, const NotasComConsulta& consultas) {
    const TNotaSaida& ns = doc.nota;
    if (consultas.informacoes.count({ns.FILIAL_NS, 0, ns.DOCTO_NS, ns.SERIE_NS}))
        GerarInfComplementar(g, {.filial = ns.FILIAL_NS, .serie = ns.SERIE_NS, .numero = ns.DOCTO_NS, .direcao = 'S'},
                             doc.ajustes);
    if (!ns.OBSERVACOES_NS.empty() && !doc.ajustes.c110Gravado) GerarC110Documento(g, ns.OBSERVACOES_NS, doc.ajustes);
}

// Depois do C190: observação do CFOP, grupos do RET e do ICMS repassado, as informações com
// ajustes e o ST do frete.
void ObservacoesAjustes(core::Geracao& g, TDocumentoSaida& doc) {
    const TNotaSaida& ns = doc.nota;
    TAjustesDocumento& a = doc.ajustes;
    // A NFC-e só leva C195 com os seus C197: a observação do CFOP, sozinha, fica fora dela.
    if (!a.c110Gravado && !a.c113Gravado && !NotaConsumidor(ns)) ObservacaoCfop(g, ns, ListaMarcadoresSaida(doc));
    if (a.retDebitoUsado) GravarGrupoAjuste(g, a, "OBDRET", ns.FILIAL_NS);
    if (a.icmsRepassadoUsado) GravarGrupoAjuste(g, a, "ICMSRP", ns.FILIAL_NS);
    GravarC195C197(g, a);
    AjustesFreteNota(g, ns);
}

// Um documento, do C100 ao C197.
void ProcessarNota(core::Geracao& g, TDocumentoSaida& doc, ItensDasNotas& itens, std::vector<TItemSaida>& lidos,
                   const NotasComConsulta& consultas) {
    const TNotaSaida& ns = doc.nota;
    itens.Carregar(ns, lidos);  // também a nota que não vai ao arquivo: a leitura dos itens segue a das notas
    doc.codSit = SituacaoDocSaida(ns, g.params);
    if (g.params.DATA_INI >= DataHora::Data(2023, 1, 1) && EmLista("04-05", doc.codSit)) return;

    GravarC100Saida(g, doc);
    if (EmLista("02-03-04-05", doc.codSit)) return;
    // A NFC-e leva só C100 e C190 (e C195 com os seus C197, quando há ajustes).
    const bool consumidor = NotaConsumidor(ns);
    const ChaveNota chave{ns.FILIAL_NS, ns.DOCTO_NS, ns.SERIE_NS};
    if (g.configuracoes.GERAR_REG_C101 && !consumidor && consultas.difal.count(chave)) GerarC101Difal(g, doc);
    AcumularReg1400(g, ns);
    // O leiaute não tem C110 na NFC-e.
    if (!consumidor) InformacoesNota(g, doc, consultas);
    if ((ns.MODELO_DOC_NS == "01" || ns.MODELO_DOC_NS == "04") && ns.TRANSP_NS > 0) GravarC160Saida(g, doc);

    for (const TItemSaida& item : doc.itens) ProcessarItemSaida(g, doc, item);
    if (doc.somaBaseIcms < core::EmDecimilesimos(ns.BICMS_NS)) CorrigirC190Saida(g, doc);
    // O ST retido vai à UF do cliente; a NFC-e não tem participante e fica na da filial.
    GravarC190(g, doc.cdsRegC190, consumidor ? core::kUFEmpresa : std::string_view(ns.UF_NS), doc.codSit);
    ObservacoesAjustes(g, doc);
}

}  // namespace

std::string FiltroNotasSaida(const core::Geracao& g) {
    std::string f = "where" + FiltroFilialPeriodo(g.params, "FILIAL_NS", "EMISSAO_NS") +
                    " and ((CFOP_NS>='5000') or (CFOP_NS is null) or (CFOP_NS<'4000' and TPNOTA_NS in ('C', 'N')))"
                    " and ((ESPECIE_DOC_NS <> 'NFE') or (ESPECIE_DOC_NS is null) or"
                    " (ESPECIE_DOC_NS = 'NFE' and NUM_PROTOC_NFE_NS <> ''))"
                    " and ((ESPECIE_DOC_NS <> 'NFS') OR (ESPECIE_DOC_NS IS NULL))";
    // Situação ou tipo nulos não são inutilização nem denegação: o documento fica.
    if (g.params.DATA_INI >= DataHora::Data(2023, 1, 1))
        f += " and coalesce(SITUACAO_NS, '') <> 'I' and coalesce(TPNOTA_NS, '') <> 'N'";
    return f;
}

void GerarNotasSaida(core::Geracao& g) {
    const SelecaoPeriodo notas{.de = "NOTASAI NS",
                               .juncoes = "left join FORNECEDOR TR on TR.CODIGO = NS.TRANSP_NS",
                               .filtro = FiltroNotasSaida(g),
                               .ordem = kOrdemNotas,
                               .legenda = util::W("Processando Notas de Saída..."),
                               .nomeTraco = "sqlNotaSai"};
    NotasComConsulta consultas;
    std::optional<ItensDasNotas> itens;
    std::vector<TItemSaida> lidos;  // itens do documento corrente
    TRegistrosSaida registros;
    PercorrerDocumentos<TNotaSaida>(g, notas, kColunasNota, [&](TNotaSaida& nota) {
        if (!itens) {  // preparados só quando o período tem notas
            itens.emplace(g, notas);
            consultas.difal = NotasComDifal(g, notas.filtro);
            consultas.conhecimentosFrete = NotasComConhecimentoFrete(g, notas.filtro);
            consultas.informacoes = DocumentosComInformacao(g, 'S', notas.filtro);
        }
        nota.TEM_CONHEC_FRETE = consultas.conhecimentosFrete.contains({nota.FILIAL_NS, nota.DOCTO_NS, nota.SERIE_NS});
        TDocumentoSaida doc{.nota = std::move(nota), .itens = lidos, .registros = registros};
        ProcessarNota(g, doc, *itens, lidos, consultas);
    });
}

}  // namespace blocks
