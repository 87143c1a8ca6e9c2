/*
 * Keeps the K lines read from a unified file in file order, with an index by key, in the shared
 * g.estado.blocoK.unificado. GuardarLinhaKUnificada fills the table while the file is read.
 * SomarLinhaKUnificada lets each generation line claim at most one file line.
 * GravarLinhasKUnificadas then writes whatever was not claimed and empties the table, so it must
 * run after all claims.
 */
#include "blocks/blocoK/BlocoKUnificado.h"

#include <utility>

#include "blocks/Unificacao.h"
#include "blocks/bloco0/Itens.h"
#include "core/Geracao.h"
#include "core/Parametros.h"

namespace blocks {

using util::DataHora;

// "N" and any other value count as not generated.
bool BlocoKGerado(const core::TParametros& p) { return p.GERAR_BLOCO_K == "S" || p.GERAR_BLOCO_K == "E"; }

std::string TipoLeiauteK(const core::TParametros& p) {
    if (p.GERAR_BLOCO_K == "S") return "1";
    return p.DATA_INI < DataHora::Data(2024, 1, 1) ? "0" : "2";
}

void GuardarLinhaKUnificada(core::Geracao& g, TLinhaKUnificada linha) {
    TBlocoKUnificado& u = g.estado.blocoK.unificado;
    // try_emplace keeps the index of the first line for a key. A later line with the same key is
    // still appended, but it can never be claimed, so it is always written as it came.
    u.porChave.try_emplace({linha.codigo, linha.data, linha.item, linha.itemDestino, linha.indEst, linha.codPart},
                           u.linhas.size());
    u.linhas.push_back(std::move(linha));
}

const TLinhaKUnificada* SomarLinhaKUnificada(core::Geracao& g, const std::string& codigo, const DataHora& data,
                                             const std::string& item, const std::string& itemDestino,
                                             const std::string& indEst, const std::string& codPart) {
    TBlocoKUnificado& u = g.estado.blocoK.unificado;
    // Skips the lookup when the file brought no K lines.
    if (u.porChave.empty()) return nullptr;
    const auto it = u.porChave.find({codigo, data.SoData(), item, itemDestino, indEst, codPart});
    if (it == u.porChave.end()) return nullptr;
    TLinhaKUnificada& linha = u.linhas[it->second];
    // A line that was already claimed is not returned again, so two generation lines with one key
    // never add it twice. The item must also be its own unified code: if the file's code "A"
    // resolves to "B", the line stays unclaimed and goes out unchanged.
    if (linha.somada || CodigoItemUnificado(g, item) != item ||
        (!itemDestino.empty() && CodigoItemUnificado(g, itemDestino) != itemDestino))
        return nullptr;
    linha.somada = true;
    return &linha;
}

void GravarLinhasKUnificadas(core::Geracao& g) {
    // std::exchange empties the state before writing, so later lookups find nothing and a second
    // call writes no lines.
    TBlocoKUnificado unificado = std::exchange(g.estado.blocoK.unificado, {});
    for (const TLinhaKUnificada& l : unificado.linhas)
        if (!l.somada) GravarLinhaUnificada(g, l.codigo, l.linha);
}

}  // namespace blocks
