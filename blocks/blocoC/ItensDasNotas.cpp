// cdsItensNs: ITENSNS de uma nota, ou de todas as notas escolhidas junto com a chave de cada nota.
#include "blocks/blocoC/ItensDasNotas.h"

#include <algorithm>
#include <iterator>

#include "core/Geracao.h"

namespace blocks {

namespace {

using I = TItemSaida;
// cdsItensNs: os itens de um documento.
const ColunaDocumento<TItemSaida> kColunasItem[] = {
    {"I.ITEM_SA", &I::ITEM_SA},
    {"I.PROD_SA", &I::PROD_SA},
    {"I.COD_PROD_SA", &I::COD_PROD_SA},
    {"I.COD_PADRON_SA", &I::COD_PADRON_SA},
    {"I.TAMANHO_SA", &I::TAMANHO_SA},
    {"I.COD_MPRIMA_SA", &I::COD_MPRIMA_SA},
    {"I.COR_MPRIMA_SA", &I::COR_MPRIMA_SA},
    {"I.ID_PROD_ITEM_ESTOQUE_SA", &I::ID_PROD_ITEM_ESTOQUE_SA},
    {"I.DESC_SA", &I::DESC_SA},
    {"I.INFAD_SA", &I::INFAD_SA},
    {"I.UN_SA", &I::UN_SA},
    {"I.QTDE_SA", &I::QTDE_SA},
    {"I.QTDE_REAL_SA", &I::QTDE_REAL_SA},
    {"I.PRECO_SA", &I::PRECO_SA},
    {"I.PRREAL_SA", &I::PRREAL_SA},
    {"I.VRDESCTO_SA", &I::VRDESCTO_SA},
    {"I.VRDESCTO_SUFRAMA_SA", &I::VRDESCTO_SUFRAMA_SA},
    {"I.VRDESCTO_SUF_PIS_SA", &I::VRDESCTO_SUF_PIS_SA},
    {"I.VRDESCTO_SUF_COFINS_SA", &I::VRDESCTO_SUF_COFINS_SA},
    {"I.VRFRETE_SA", &I::VRFRETE_SA},
    {"I.VRSEGURO_SA", &I::VRSEGURO_SA},
    {"I.VRDESPESA_SA", &I::VRDESPESA_SA},
    {"I.CST_SA", &I::CST_SA},
    {"I.CFOP_SA", &I::CFOP_SA},
    {"I.BICM_SA", &I::BICM_SA},
    {"I.ALIQICM_SA", &I::ALIQICM_SA},
    {"I.VRICM_SA", &I::VRICM_SA},
    {"I.BASE_ICMS_SUBST_SA", &I::BASE_ICMS_SUBST_SA},
    {"I.ALIQ_ICMS_SUBST_SA", &I::ALIQ_ICMS_SUBST_SA},
    {"I.VALOR_ICMS_SUBST_SA", &I::VALOR_ICMS_SUBST_SA},
    {"I.CST_IPI_SA", &I::CST_IPI_SA},
    {"I.CODTRIB_IPI_SA", &I::CODTRIB_IPI_SA},
    {"I.BASECALCIPI_SA", &I::BASECALCIPI_SA},
    {"I.ALIQIPI_SA", &I::ALIQIPI_SA},
    {"I.VRIPI_SA", &I::VRIPI_SA},
    {"I.CST_PIS_SA", &I::CST_PIS_SA},
    {"I.ALIQ_PIS_SA", &I::ALIQ_PIS_SA},
    {"I.VALOR_PIS_SA", &I::VALOR_PIS_SA},
    {"I.CST_COFINS_SA", &I::CST_COFINS_SA},
    {"I.ALIQ_COFINS_SA", &I::ALIQ_COFINS_SA},
    {"I.VALOR_COFINS_SA", &I::VALOR_COFINS_SA},
    {"IIF(I.BCALC_PIS_COFINS_SA IS NULL, I.PRREAL_SA, I.BCALC_PIS_COFINS_SA)", &I::BASE_PIS_COFINS},
    {"I.BCALC_SUF_ICMS_SA", &I::BCALC_SUF_ICMS_SA},
    {"I.ALIQ_SUF_ICMS_SA", &I::ALIQ_SUF_ICMS_SA},
};

// Depois das colunas do item: ITEM_SA outra vez (nulo na nota sem itens) e a chave da nota.
constexpr size_t kPosicaoItem = std::size(kColunasItem);
constexpr size_t kPosicaoFilial = kPosicaoItem + 1, kPosicaoDocto = kPosicaoItem + 2, kPosicaoSerie = kPosicaoItem + 3;

// As junções da escolha das notas só trazem colunas (o filtro não as usa): ficam de fora.
std::string SqlItensDasNotas(const SelecaoPeriodo& notas) {
    return "select " + ListaSelect<TItemSaida>(kColunasItem) +
           ", I.ITEM_SA, NS.FILIAL_NS, NS.DOCTO_NS, NS.SERIE_NS from " + std::string(notas.de) +
           " left join ITENSNS I on I.FILIAL_SA = NS.FILIAL_NS and I.DOCTO_SA = NS.DOCTO_NS and "
           "I.SERIE_SA = NS.SERIE_NS " +
           notas.filtro + " order by " + std::string(notas.ordem);
}

// A linha corrente de 'q' no item 'n' (o vetor guarda a capacidade de uma nota para a outra).
void LerItem(const db::Consulta& q, std::vector<TItemSaida>& itens, size_t& n) {
    if (n == itens.size()) itens.emplace_back();
    LerColunas<TItemSaida>(q, kColunasItem, itens[n++]);
}

}  // namespace

ItensDasNotas::ItensDasNotas(core::Geracao& g, const SelecaoPeriodo& notas)
    : g_(g), todas_(g.Leitura(), SqlItensDasNotas(notas)) {
    ParametrosPeriodo(todas_, g.params);
    temLinha_ = todas_.Proximo();
}

bool ItensDasNotas::DaNota(const TNotaSaida& ns) const {
    return temLinha_ && todas_.NaPosicao(kPosicaoFilial).Inteiro() == ns.FILIAL_NS &&
           todas_.NaPosicao(kPosicaoDocto).Inteiro() == ns.DOCTO_NS && todas_.NaPosicao(kPosicaoSerie).Texto() == ns.SERIE_NS;
}

void ItensDasNotas::Carregar(const TNotaSaida& ns, std::vector<TItemSaida>& itens) {
    if (porNota_ || !DaNota(ns)) return CarregarPorNota(ns, itens);
    size_t n = 0;
    do {
        if (!todas_.NaPosicao(kPosicaoItem).Nulo()) LerItem(todas_, itens, n);
        temLinha_ = todas_.Proximo();
    } while (DaNota(ns));
    itens.resize(n);
    // A junção não garante a ordem dos itens dentro da nota.
    const auto porItem = [](const TItemSaida& a, const TItemSaida& b) { return a.ITEM_SA < b.ITEM_SA; };
    if (!std::is_sorted(itens.begin(), itens.end(), porItem)) std::sort(itens.begin(), itens.end(), porItem);
}

void ItensDasNotas::CarregarPorNota(const TNotaSaida& ns, std::vector<TItemSaida>& itens) {
    if (!porNota_)
        porNota_.emplace(g_.Leitura(), "select " + ListaSelect<TItemSaida>(kColunasItem) +
                                           " from ITENSNS I where FILIAL_SA=:FIL and DOCTO_SA=:DOC and SERIE_SA=:SER "
                                           "order by ITEM_SA");
    porNota_->Param("FIL", ns.FILIAL_NS).Param("DOC", ns.DOCTO_NS).Param("SER", ns.SERIE_NS);
    size_t n = 0;
    while (porNota_->Proximo()) LerItem(*porNota_, itens, n);
    itens.resize(n);
}

}  // namespace blocks
