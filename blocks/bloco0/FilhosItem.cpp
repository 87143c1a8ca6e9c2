/*
 * Keeps and writes the child lines of a 0200 item: the 0205 previous codes and descriptions, the
 * 0210 components and the 0220 conversion factors. All of them are stored in the generation state
 * keyed by item id, and the Gravar functions write one item's children at a time.
 */
#include "blocks/bloco0/FilhosItem.h"

#include "blocks/bloco0/Itens.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"

namespace blocks {

using util::DataHora;

namespace {

// As linhas de uma tabela de filhos com chave (ID_0200, ...) que são do item.
template <class Tabela>
auto FilhosDo(const Tabela& t, int idItem) {
    struct Faixa {
        typename Tabela::const_iterator b, e;
        auto begin() const { return b; }
        auto end() const { return e; }
    };
    // Keys are (item id, text) pairs and the empty text sorts first, so for item 7 the range runs
    // from (7, "") up to, but not including, (8, ""), covering every child of item 7 in text
    // order.
    return Faixa{t.lower_bound({idItem, std::string()}), t.lower_bound({idItem + 1, std::string()})};
}

}  // namespace

bool PeriodoTem0210(const core::Geracao& g) { return g.params.DATA_INI < DataHora::Data(2022, 1, 1); }

void AcumularComponente0210(core::Geracao& g, int idItem, const std::string& componente, double perda,
                            double quantidade) {
    const auto [it, novo] = g.estado.bloco0.cdsReg0210.try_emplace({idItem, componente});
    // Perda is set only when the pair is new, while quantities add up: for example, 0.5 and then
    // 0.25 give a QTD_COMP of 0.75.
    if (novo) it->second.PERDA = core::Arredondar(perda, 4);
    it->second.QTD_COMP = core::Arredondar(it->second.QTD_COMP + quantidade, 6);
}

void Acrescentar0205(core::Geracao& g, int idItem, TItem0205 anterior) {
    g.estado.bloco0.cdsReg0205[idItem].push_back(std::move(anterior));
}

void Acrescentar0220(core::Geracao& g, int idItem, const std::string& unidade, double fator) {
    g.estado.bloco0.cdsReg0220.try_emplace({idItem, unidade}, fator);
}

void Gravar0205(core::Geracao& g, int idItem) {
    const auto& t = g.estado.bloco0.cdsReg0205;
    const auto it = t.find(idItem);
    if (it == t.end()) return;
    core::TRegistroEFD r;
    // A descrição e o código anteriores são campos excludentes no 0205: a alteração dos dois
    // sai em duas linhas com as mesmas datas, a descrição primeiro.
    for (const TItem0205& a : it->second)
        for (const bool codigo : {false, true}) {
            // Each stored change writes a description line and then a code line, skipping an empty
            // side, so a change with neither writes nothing.
            const std::string& anterior = codigo ? a.COD_ANT_ITEM : a.DESCR_ANT_ITEM;
            if (anterior.empty()) continue;
            r.Clear();
            r.SetCampo("REG", "0205");
            r.SetCampo("DESCR_ANT_ITEM", codigo ? std::string() : anterior);
            r.SetCampo("DT_INI", core::FormatarDataEFD(a.DT_INI));
            r.SetCampo("DT_FIM", core::FormatarDataEFD(a.DT_FIM));
            r.SetCampo("COD_ANT_ITEM", codigo ? anterior : std::string());
            g.GravarRegistro(r);
        }
}

void Gravar0210(core::Geracao& g, int idItem, bool doArquivo) {
    // Periods past the PeriodoTem0210 cutoff write no 0210, even when components are stored.
    if (!PeriodoTem0210(g)) return;
    core::TRegistroEFD r;
    for (const auto& [chave, c] : FilhosDo(g.estado.bloco0.cdsReg0210, idItem)) {
        r.Clear();
        r.SetCampo("REG", "0210");
        r.SetCampo("COD_ITEM_COMP", doArquivo ? CodigoItemUnificado(g, chave.second) : chave.second);
        r.SetCampo("QTD_COMP", core::FormatarValor(c.QTD_COMP, 6));
        r.SetCampo("PERDA", core::FormatarValor(c.PERDA, 4));
        g.GravarRegistro(r);
    }
}

void Gravar0220(core::Geracao& g, int idItem) {
    // Periods from that same cutoff on also write the COD_BARRA field, left empty.
    const bool comCodigoBarra = g.params.DATA_INI >= DataHora::Data(2022, 1, 1);
    core::TRegistroEFD r;
    for (const auto& [chave, fator] : FilhosDo(g.estado.bloco0.cdsReg0220, idItem)) {
        r.Clear();
        r.SetCampo("REG", "0220");
        r.SetCampo("UNID_CONV", chave.second);
        r.SetCampo("FAT_CONV", core::FormatarValor(fator, 6));
        if (comCodigoBarra) r.SetCampo("COD_BARRA", "");
        g.GravarRegistro(r);
    }
}

}  // namespace blocks
