#include "blocks/blocoE/ApuracaoST.h"

#include "core/Geracao.h"
#include "util/Texto.h"

namespace blocks {

namespace {

char Posicao(std::string_view codigo, size_t i) { return codigo.size() > i ? codigo[i] : '\0'; }

}  // namespace

void AcumularApuracaoST(core::Geracao& g, std::string_view uf, std::string_view codDocumento,
                        std::string_view codApuracao, std::string_view descricao, Dinheiro valor) {
    TApuracao& a = g.estado.apuracao;
    const std::string ufLinha = util::Truncar(uf, 2);
    TRegE210& e210 = a.cdsRegE210[ufLinha];
    const char d3 = Posicao(codDocumento, 2), d4 = Posicao(codDocumento, 3);
    const char a3 = Posicao(codApuracao, 2), a4 = Posicao(codApuracao, 3);
    // Débito especial: só o E210, sem linha de ajuste.
    if (d3 == '7' && d4 == '1') {
        e210.DEB_ESP_ST += valor;
        return;
    }
    if (a3 == '1') {
        if (a4 == '2' || a4 == '3') e210.VL_OUT_CRED_ST += valor;
        if (a4 == '0' || a4 == '1') e210.VL_OUT_DEB_ST += valor;
    }
    if (d4 == '1') {
        if (d3 == '3' || d3 == '4' || d3 == '5')
            e210.VL_AJ_DEBITOS_ST += valor;
        else if (d3 == '6' || (a3 == '1' && a4 == '4'))
            e210.VL_DEDUCOES_ST += valor;
    }
    const auto [e220, novo] = a.cdsRegE220.try_emplace({ufLinha, util::Truncar(codApuracao, 15)});
    if (novo) e220->second.DESCR_COMPL_AJ = util::Truncar(descricao, 100);
    e220->second.VL_AJ_APUR += valor;
}

void AcumularObrigacaoST(core::Geracao& g, std::string_view uf, std::string_view codOr, Dinheiro valor,
                         const util::DataHora& vencimento, std::string_view texto, std::string_view codRec) {
    g.estado.apuracao.cdsRegE250.push_back({.UF = util::Truncar(uf, 2),
                                            .COD_OR = util::Truncar(codOr, 3),
                                            .COD_REC = util::Truncar(codRec, 10),
                                            .DT_VCTO = vencimento,
                                            .TXT_COMPL = util::Truncar(texto, 100),
                                            .VL_OR = valor});
}

}  // namespace blocks
