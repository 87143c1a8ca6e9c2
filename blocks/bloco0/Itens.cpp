// 0190 (unidades da TABELA 07) e 0200 (itens guardados em cdsReg0200 durante a geração e gravados
// no fim, em ordem de código).
#include "blocks/bloco0/Itens.h"

#include <fmt/format.h>

#include <stdexcept>

#include "blocks/bloco0/Conversoes0220.h"
#include "blocks/bloco0/DadosItem.h"
#include "blocks/bloco0/FichaTecnica.h"
#include "blocks/bloco0/FilhosItem.h"
#include "blocks/bloco0/HistoricoItem.h"
#include "blocks/bloco1/Bloco1.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/LimpezaTexto.h"
#include "util/Texto.h"
#include "util/Texto1252.h"

namespace blocks {

using util::DataHora;

namespace {

// Chave de uma entrada de documento: entradas iguais dão sempre a mesma resposta na geração.
std::string ChaveEntrada(const std::string& codigo, const TItemDocumento& i) {
    const char s = '\x1f';
    return codigo + s + i.produto + s + std::to_string(i.idItemEstoque) + s + i.descricao + s + i.tamanho + s +
           i.cor + s + std::to_string(i.mprima) + s + i.padronizacao + s + i.unidade;
}

// Conferências e histórico (0205) feitos só no primeiro uso do código.
void ConferirItemNovo(core::Geracao& g, const TItemDocumento& doc, const std::string& codigo,
                      const TItem0200& item, int id) {
    const bool transporte = codigo == kTransporteTomado;
    const bool produto = !doc.produto.empty();
    const std::string mprima = std::to_string(doc.mprima);
    if (!item.COD_GEN.empty() && item.COD_GEN.size() != 2 && !transporte)
        g.AdicionarErro("0200", "Código do genero \"{}\" informado para {} \"{}\" deve ter 2 dígitos.", item.COD_GEN,
                        produto ? "produto" : "m.prima", produto ? doc.produto : mprima);
    if (item.COD_NCM.empty() && !transporte)
        g.AdicionarErro("0200", "Item com código \"{}\" com NCM em branco.", codigo);
    Gerar0205Item(g, id, codigo, doc);
    if (item.TIPO_ITEM.empty())
        g.AdicionarErro("0200", "Tipo Fiscal não informado para {} \"{}\" .", produto && !transporte ? "produto" : "m.prima",
                        produto && !transporte ? doc.produto : mprima);
}

// O código do documento sem quebras de linha; o número da matéria-prima quando vem vazio.
std::string CodigoInicial(const TItemDocumento& doc) {
    std::string codigo = core::SemQuebrasDeLinha(doc.codigo);
    if (codigo.empty() && doc.mprima > 0) codigo = std::to_string(doc.mprima);
    return codigo;
}

}  // namespace

void GerarRegistro0190(core::Geracao& g, const std::string& unidade) {
    // Cada linha de documento pede o 0190 da sua unidade: só a primeira vez monta o registro.
    if (unidade.empty() || !g.estado.bloco0.unidades0190.insert(unidade).second) return;
    const std::string* cadastrada = core::Localizar(g.caches->cdsTabUN, unidade);
    std::string descricao;
    if (cadastrada) {
        descricao = core::AparadoEFD(*cadastrada);
    } else if (unidade == kUnidadeTransporteTomado) {
        descricao = "Transporte tomado";  // a unidade do pseudo-item é do gerador, não do ERP
    } else {
        // A descrição é obrigatória no 0190: sem cadastro, vai o próprio código até a tabela ser acertada.
        g.AdicionarErro("0190", "Unidade de medida \"{}\" não cadastrada na tabela 07.", unidade);
        descricao = unidade;
    }
    core::TRegistroEFD r;
    r.SetCampo("REG", "0190");
    r.SetCampo("UNID", unidade);
    r.SetCampo("DESCR", descricao);
    g.GravarRegistro(r);
}

namespace {

// O item do ERP e o de um arquivo unificado com o mesmo código são um só quando têm a mesma
// descrição, unidade e tipo.
bool MesmoItem(const TItem0200& doArquivo, const TItem0200& doErp) {
    return doArquivo.UNID_INV == doErp.UNID_INV && doArquivo.TIPO_ITEM == doErp.TIPO_ITEM &&
           core::AparadoEFD(doArquivo.DESCR_ITEM) == core::AparadoEFD(doErp.DESCR_ITEM);
}

constexpr size_t kTamanhoCodItem = 60;

// O item do arquivo (em 'it') passa a um código que nem o ERP nem o arquivo usam até aqui; as
// linhas do arquivo que o citam saem com ele (CodigoItemUnificado).
void TrocarCodigoItemUnificado(core::Geracao& g, std::map<std::string, TItem0200, std::less<>>::iterator it,
                               const TItem0200& doErp) {
    TabelasBloco0& t = g.estado.bloco0;
    const std::string atual = it->first;
    std::string doArquivo = atual;  // o código que o arquivo usa (o item pode já ter sido trocado)
    for (const auto& [antigo, novo] : t.itensUnificadosTrocados)
        if (novo == atual) doArquivo = antigo;
    std::string novo = atual + "U";
    for (int n = 2; t.cdsReg0200.contains(novo); ++n) novo = atual + "U" + std::to_string(n);
    const auto recusar = [&](const std::string& porque) {
        throw std::runtime_error(
            util::W("O item ") + doErp.COD_ITEM + util::W(" do ERP (\"") + doErp.DESCR_ITEM + util::W("\", unidade ") +
            doErp.UNID_INV + util::W(fmt::format(") tem o código do 0200 da linha {} do arquivo a unificar (\"",
                                                 it->second.LINHA_UNIFICADA)) +
            it->second.DESCR_ITEM + util::W("\", unidade ") + it->second.UNID_INV + util::W("), que é outro item, e ") +
            util::W(porque) +
            util::W(". Troque o código do item no arquivo a unificar (no 0200 e nas linhas que o citam) e gere de novo."));
    };
    if (novo.size() > kTamanhoCodItem)
        recusar(fmt::format("o código novo do item do arquivo ({}) passaria de {} caracteres", novo, kTamanhoCodItem));
    if (Item1400UnificadoGravado(g, doArquivo))
        recusar("o 1400 do arquivo já saiu com esse código");
    auto no = t.cdsReg0200.extract(it);
    no.key() = novo;
    no.mapped().COD_ITEM = novo;
    t.cdsReg0200.insert(std::move(no));
    t.itensUnificadosTrocados[doArquivo] = novo;
}

}  // namespace

bool ArmazenarItem0200(core::Geracao& g, const TDadosItem& dados, int filial) {
    TabelasBloco0& t = g.estado.bloco0;
    TItem0200 doErp = dados.item;
    doErp.COD_ITEM = dados.codigo;
    if (g.params.DATA_INI >= DataHora::Data(2019, 11, 1)) doErp.DESCR_ITEM = util::TextoXML(doErp.DESCR_ITEM);
    auto [it, novo] = t.cdsReg0200.try_emplace(dados.codigo, doErp);
    if (!novo) {
        if (!it->second.LINHA_UNIFICADA || MesmoItem(it->second, doErp)) return false;
        TrocarCodigoItemUnificado(g, it, doErp);
        it = t.cdsReg0200.try_emplace(dados.codigo, doErp).first;
    }
    TItem0200& item = it->second;
    item.ID = ++t.contadorItens;
    item.COD_BARRA.clear();
    item.COD_ANT_ITEM.clear();
    item.FILIAL = filial;
    return true;
}

int ArmazenarItemUnificado(core::Geracao& g, TItem0200 item) {
    TabelasBloco0& t = g.estado.bloco0;
    const auto [it, novo] = t.cdsReg0200.try_emplace(item.COD_ITEM, std::move(item));
    if (novo) it->second.ID = ++t.contadorItens;
    return it->second.ID;
}

const std::string& CodigoItemUnificado(const core::Geracao& g, const std::string& codigo) {
    const std::string* novo = core::Localizar(g.estado.bloco0.itensUnificadosTrocados, codigo);
    return novo ? *novo : codigo;
}

const std::map<std::string, std::string, std::less<>>& ItensUnificadosTrocados(const core::Geracao& g) {
    return g.estado.bloco0.itensUnificadosTrocados;
}

TItemResolvido ResolverCodigoItem(core::Geracao& g, const TItemDocumento& doc) {
    const std::string codigo = CodigoInicial(doc);
    // Um mês cita o mesmo item milhares de vezes: a resposta da primeira vez vale para as seguintes.
    const std::string chave = ChaveEntrada(codigo, doc);
    if (const TItemResolvido* r = core::Localizar(g.estado.bloco0.itensResolvidos, chave)) return *r;

    const TDadosItem dados = DadosItem(g, doc, codigo);
    const TItemResolvido resposta{dados.codigo, dados.conta};
    if (!dados.codigo.starts_with("ERRO")) {
        GerarRegistro0190(g, dados.item.UNID_INV);
        const bool novo = ArmazenarItem0200(g, dados, doc.filial ? doc.filial : g.params.FILIAL);
        const int id = g.estado.bloco0.cdsReg0200.at(dados.codigo).ID;
        // O 0220 de todo item sai antes da gravação dos 0200 (Gerar0220Itens), pelas suas citações.
        RegistrarCitacaoItem(g, id, doc.produto, doc.mprima, doc.unidade);
        if (novo) {
            ConferirItemNovo(g, doc, dados.codigo, dados.item, id);
            EnfileirarFichaTecnica(g, doc, dados.codigo, dados.item.TIPO_ITEM);
        }
    }
    g.estado.bloco0.itensResolvidos.emplace(chave, resposta);
    return resposta;
}

std::string CodigoItemPrevisto(core::Geracao& g, const TItemDocumento& doc) {
    const std::string codigo = CodigoInicial(doc);
    if (const TItemResolvido* r = core::Localizar(g.estado.bloco0.itensResolvidos, ChaveEntrada(codigo, doc)))
        return r->codigo;
    return DadosItem(g, doc, codigo).codigo;
}

void GravarCdsReg0200_E_Filhos(core::Geracao& g) {
    if (g.params.GERAR_BLOCO_K != "S" && g.params.GERAR_REG_0210 == "S" && PeriodoTem0210(g))
        GerarFichasTecnicas(g);
    // Depois de tudo o que ainda resolve itens aqui (componentes das fichas técnicas, por exemplo).
    Gerar0220Itens(g);
    const auto& itens = g.estado.bloco0.cdsReg0200;
    g.progresso.IniciarEtapa("Gravando reg 0200 ...", static_cast<int>(itens.size()));
    const bool comCest = g.params.DATA_INI >= DataHora::Data(2017, 1, 1);
    core::TRegistroEFD r;
    for (const auto& [codigo, item] : itens) {
        r.Clear();
        r.SetCampo("REG", "0200");
        r.SetCampo("COD_ITEM", item.COD_ITEM);
        r.SetCampo("DESCR_ITEM", core::TrocarBarraVertical(item.DESCR_ITEM));
        r.SetCampo("COD_BARRA", item.COD_BARRA);
        r.SetCampo("COD_ANT_ITEM", item.COD_ANT_ITEM);
        r.SetCampo("UNID_INV", item.UNID_INV);
        r.SetCampo("TIPO_ITEM", item.TIPO_ITEM);
        r.SetCampo("COD_NCM", item.COD_NCM);
        r.SetCampo("EX_IPI", item.EX_IPI);
        r.SetCampo("COD_GEN", item.COD_GEN);
        r.SetCampo("COD_LST", item.COD_LST);
        r.SetCampo("ALIQ_ICMS", core::FormatarValor(item.ALIQ_ICMS, 2));
        if (comCest) r.SetCampo("CEST", item.CEST);
        g.GravarRegistro(r);
        Gravar0205(g, item.ID);
        Gravar0210(g, item.ID, item.LINHA_UNIFICADA != 0);
        Gravar0220(g, item.ID);
        g.progresso.Incrementar(1);
    }
}

}  // namespace blocks
