#include "blocks/bloco1/SubApuracao.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/RegistroEFD.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using core::FormatarValor;
using util::DataHora;

namespace {

// Décimos de milésimo levados ao centavo, metade para cima (o valor é positivo).
Dinheiro EmCentavos(Dinheiro valor) {
    const int64_t v = valor.Decimilesimos();
    const int64_t c = v >= 0 ? (v + 50) / 100 : -((-v + 50) / 100);
    return Dinheiro::DeDecimilesimos(c * 100);
}

constexpr Dinheiro kZero{};

}  // namespace

TSubApuracao CalcularSubApuracao(const TTotaisSubApuracao& t, bool retEcommerce, Dinheiro ret) {
    TSubApuracao s{.debitos = t.debitos,
                   .creditos = t.creditos,
                   .deducoes = t.deducoes,
                   .debitosEspeciais = t.debitosEspeciais};
    // O crédito presumido que deixa a recolher só o RET; débitos que não chegam a ele não têm ajuste.
    if (retEcommerce) s.ajusteCreditos = std::max(t.debitos - (t.creditos + EmCentavos(ret)), kZero);
    const Dinheiro saldo = t.debitos - (t.creditos + s.ajusteCreditos);
    s.saldoApurado = std::max(saldo, kZero);
    s.recolher = std::max(s.saldoApurado - t.deducoes, kZero);
    s.saldoCredorTransportar = std::max(kZero - saldo, kZero);
    return s;
}

DataHora VencimentoSubApuracao(const DataHora& inicio) {
    return inicio.mes == 12 ? DataHora::Data(inicio.ano + 1, 1, 15) : DataHora::Data(inicio.ano, inicio.mes + 1, 15);
}

namespace {

// O indicador da sub-apuração do RET: a quarta posição do código do débito do RET, ou a primeira
// sub-apuração quando o código não é de sub-apuração (ou está vazio).
char IndicadorRet(const core::TParametros& p) {
    const std::string& codigo = p.AJ_RET_DEBITO_COD;
    return codigo.size() >= 4 && codigo[3] >= '3' && codigo[3] <= '8' ? codigo[3] : '3';
}

void GravarGrupo(core::Geracao& g, char indicador, const TTotaisSubApuracao& totais) {
    const core::TParametros& p = g.params;
    const bool ret = indicador == IndicadorRet(p);
    const bool ecommerce = ret && p.RET_ECOMMERCE;
    const std::string descricao =
        !ret ? util::W("Apuração em separado ") + std::to_string(indicador - '2')
             : util::W(p.RET_ECOMMERCE ? "Cálculo icms RET ECommerce" : "Cálculo icms RET calçados");
    const TSubApuracao s = CalcularSubApuracao(totais, ecommerce, g.estado.blocoC.retEcommerce);
    auto valor = [](Dinheiro v) { return FormatarValor(v, 2); };

    core::TRegistroEFD r;
    r.SetCampo("REG", "1900");
    r.SetCampo("IND_APUR_ICMS", std::string(1, indicador));
    r.SetCampo("DESCR_COMPL_OUT_APUR", descricao);
    g.GravarRegistro(r);

    r.Clear();
    r.SetCampo("REG", "1910");
    r.SetCampo("DT_INI", core::FormatarDataEFD(p.DATA_INI));
    r.SetCampo("DT_FIN", core::FormatarDataEFD(p.DATA_FIM));
    g.GravarRegistro(r);

    r.Clear();
    r.SetCampo("REG", "1920");
    r.SetCampo("VL_TOT_TRANSF_DEBITOS_OA", valor(s.debitos));
    r.SetCampo("VL_TOT_AJ_DEBITOS_OA", "0");
    r.SetCampo("VL_ESTORNOS_CRED_OA", "0");
    r.SetCampo("VL_TOT_TRANSF_CREDITOS_OA", valor(s.creditos));
    r.SetCampo("VL_TOT_AJ_CREDITOS_OA", valor(s.ajusteCreditos));
    r.SetCampo("VL_ESTORNOS_DEB_OA", "0");
    r.SetCampo("VL_SLD_CREDOR_ANT_OA", "0");
    r.SetCampo("VL_SLD_APURADO_OA", valor(s.saldoApurado));
    r.SetCampo("VL_TOT_DED", valor(s.deducoes));
    r.SetCampo("VL_ICMS_RECOLHER_OA", valor(s.recolher));
    r.SetCampo("VL_SLD_CREDOR_TRANSP_OA", valor(s.saldoCredorTransportar));
    r.SetCampo("DEB_ESP_OA", valor(s.debitosEspeciais));
    g.GravarRegistro(r);

    if (s.ajusteCreditos > kZero) {
        r.Clear();
        r.SetCampo("REG", "1921");
        r.SetCampo("COD_AJ_APUR", "MG020002");
        r.SetCampo("DESCR_COMPL_AJ", "");
        r.SetCampo("VL_AJ_APUR", valor(s.ajusteCreditos));
        g.GravarRegistro(r);
    }

    // Sem imposto a recolher nem débito especial não há obrigação.
    const Dinheiro obrigacao = s.recolher + s.debitosEspeciais;
    if (obrigacao <= kZero) return;
    r.Clear();
    r.SetCampo("REG", "1926");
    r.SetCampo("COD_OR", "000");
    r.SetCampo("VL_OR", valor(obrigacao));
    r.SetCampo("DT_VCTO", core::FormatarDataEFD(VencimentoSubApuracao(p.DATA_INI)));
    r.SetCampo("COD_REC", ecommerce ? "2188" : "2196");
    r.SetCampo("NUM_PROC", "");
    r.SetCampo("IND_PROC", "");
    r.SetCampo("PROC", "");
    r.SetCampo("TXT_COMPL", descricao);
    r.SetCampo("MES_REF", fmt::format("{:02}{:04}", p.DATA_INI.mes, p.DATA_INI.ano));
    g.GravarRegistro(r);
}

}  // namespace

// Todo indicador que um ajuste dos documentos citou tem o seu grupo, também sem valores.
void GravarSubApuracao(core::Geracao& g) {
    for (const auto& [indicador, totais] : g.estado.blocoC.subApuracoes) GravarGrupo(g, indicador, totais);
}

}  // namespace blocks
