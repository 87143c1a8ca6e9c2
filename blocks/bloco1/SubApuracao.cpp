#include "blocks/bloco1/SubApuracao.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "blocks/Unificacao.h"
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

// Saldo apurado, ICMS a recolher e saldo credor pelas fórmulas do 1920: um saldo credor nunca vai a
// recolher.
TSubApuracao RefazerSaldos(TSubApuracao s) {
    const Dinheiro saldo = s.debitos + s.ajusteDebitos + s.estornosCreditos -
                           (s.creditos + s.ajusteCreditos + s.estornosDebitos + s.saldoCredorAnterior);
    s.saldoApurado = std::max(saldo, kZero);
    s.recolher = std::max(s.saldoApurado - s.deducoes, kZero);
    s.saldoCredorTransportar = std::max(kZero - saldo, kZero);
    return s;
}

}  // namespace

TSubApuracao CalcularSubApuracao(const TTotaisSubApuracao& t, bool retEcommerce, Dinheiro ret) {
    TSubApuracao s{.debitos = t.debitos,
                   .creditos = t.creditos,
                   .deducoes = t.deducoes,
                   .debitosEspeciais = t.debitosEspeciais};
    // O crédito presumido que deixa a recolher só o RET; débitos que não chegam a ele não têm ajuste.
    if (retEcommerce) s.ajusteCreditos = std::max(t.debitos - (t.creditos + EmCentavos(ret)), kZero);
    return RefazerSaldos(s);
}

TSubApuracao SomarSubApuracao(TSubApuracao s, const std::array<Dinheiro, 12>& doArquivo) {
    // Os campos somados; o saldo apurado (8), o ICMS a recolher (10) e o saldo credor (11) são refeitos.
    Dinheiro* somados[] = {&s.debitos,         &s.ajusteDebitos,   &s.estornosCreditos,
                           &s.creditos,        &s.ajusteCreditos,  &s.estornosDebitos,
                           &s.saldoCredorAnterior};
    for (size_t i = 0; i < std::size(somados); ++i) *somados[i] += doArquivo[i];
    s.deducoes += doArquivo[8];
    s.debitosEspeciais += doArquivo[11];
    return RefazerSaldos(s);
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

// O grupo do indicador com os totais dos documentos do ERP ('totais') e a sub-apuração de um
// arquivo unificado ('arquivo'), um dos dois ou os dois; com os dois, a descrição é a da geração.
void GravarGrupo(core::Geracao& g, char indicador, const TTotaisSubApuracao* totais,
                 const TSubApuracaoUnificada* arquivo) {
    const core::TParametros& p = g.params;
    const bool ret = totais && indicador == IndicadorRet(p);
    const bool ecommerce = ret && p.RET_ECOMMERCE;
    const std::string descricao =
        !totais ? arquivo->descricao
        : !ret  ? util::W("Apuração em separado ") + std::to_string(indicador - '2')
                : util::W(p.RET_ECOMMERCE ? "Cálculo icms RET ECommerce" : "Cálculo icms RET calçados");
    TSubApuracao s = totais ? CalcularSubApuracao(*totais, ecommerce, g.estado.blocoC.retEcommerce) : TSubApuracao{};
    if (arquivo) s = SomarSubApuracao(s, arquivo->valores1920);
    auto valor = [](Dinheiro v) { return FormatarValor(v, 2); };
    // Os campos que só um arquivo unificado preenche saem como "0" sem ele.
    auto valorOuZero = [&](Dinheiro v) { return v == kZero ? std::string("0") : valor(v); };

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
    r.SetCampo("VL_TOT_AJ_DEBITOS_OA", valorOuZero(s.ajusteDebitos));
    r.SetCampo("VL_ESTORNOS_CRED_OA", valorOuZero(s.estornosCreditos));
    r.SetCampo("VL_TOT_TRANSF_CREDITOS_OA", valor(s.creditos));
    r.SetCampo("VL_TOT_AJ_CREDITOS_OA", valor(s.ajusteCreditos));
    r.SetCampo("VL_ESTORNOS_DEB_OA", valorOuZero(s.estornosDebitos));
    r.SetCampo("VL_SLD_CREDOR_ANT_OA", valorOuZero(s.saldoCredorAnterior));
    r.SetCampo("VL_SLD_APURADO_OA", valor(s.saldoApurado));
    r.SetCampo("VL_TOT_DED", valor(s.deducoes));
    r.SetCampo("VL_ICMS_RECOLHER_OA", valor(s.recolher));
    r.SetCampo("VL_SLD_CREDOR_TRANSP_OA", valor(s.saldoCredorTransportar));
    r.SetCampo("DEB_ESP_OA", valor(s.debitosEspeciais));
    g.GravarRegistro(r);

    // O crédito presumido do RET do comércio eletrônico é só da geração.
    const Dinheiro ajusteRet = s.ajusteCreditos - (arquivo ? arquivo->valores1920[4] : kZero);
    if (ajusteRet > kZero) {
        r.Clear();
        r.SetCampo("REG", "1921");
        r.SetCampo("COD_AJ_APUR", "MG020002");
        r.SetCampo("DESCR_COMPL_AJ", "");
        r.SetCampo("VL_AJ_APUR", valor(ajusteRet));
        g.GravarRegistro(r);
    }
    if (arquivo) {
        GravarLinhasUnificadas(g, arquivo->ajustes);
        GravarLinhasUnificadas(g, arquivo->declaratorios);
        GravarLinhasUnificadas(g, arquivo->obrigacoes);
    }

    // As obrigações do arquivo saem como vieram; a da geração é o que falta delas ao ICMS a recolher
    // mais o débito especial. Sem nada a recolher não há obrigação.
    const Dinheiro doArquivo = arquivo ? arquivo->totalObrigacoes : kZero;
    const Dinheiro obrigacao = s.recolher + s.debitosEspeciais - doArquivo;
    if (obrigacao < kZero)
        g.AdicionarErro("1926",
                        "As obrigações da sub-apuração {} (1926) do arquivo unificado somam {} e o ICMS a recolher "
                        "mais o débito especial (1920) é {}: corrija as obrigações no arquivo e gere de novo.",
                        indicador, valor(doArquivo), valor(s.recolher + s.debitosEspeciais));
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
    const auto& daGeracao = g.estado.blocoC.subApuracoes;
    const auto& doArquivo = g.estado.bloco1.subApuracoesUnificadas;
    for (char indicador = '3'; indicador <= '8'; ++indicador) {
        const auto totais = daGeracao.find(indicador);
        const auto arquivo = doArquivo.find(indicador);
        if (totais == daGeracao.end() && arquivo == doArquivo.end()) continue;
        GravarGrupo(g, indicador, totais == daGeracao.end() ? nullptr : &totais->second,
                    arquivo == doArquivo.end() ? nullptr : &arquivo->second);
    }
}

void AbrirSubApuracaoUnificada(core::Geracao& g, char indicador, const std::string& descricao) {
    g.estado.bloco1.subApuracoesUnificadas[indicador].descricao = descricao;
}

void AcumularSubApuracaoUnificada(core::Geracao& g, char indicador, const std::array<Dinheiro, 12>& valores1920) {
    std::array<Dinheiro, 12>& valores = g.estado.bloco1.subApuracoesUnificadas[indicador].valores1920;
    for (size_t i = 0; i < valores.size(); ++i) valores[i] += valores1920[i];
}

void GuardarLinhaSubApuracaoUnificada(core::Geracao& g, char indicador, std::string_view codigo, std::string_view linha,
                                      Dinheiro valorObrigacao) {
    TSubApuracaoUnificada& s = g.estado.bloco1.subApuracoesUnificadas[indicador];
    auto& destino = codigo == "1926" ? s.obrigacoes : codigo == "1925" ? s.declaratorios : s.ajustes;
    destino.emplace_back(codigo, linha);
    s.totalObrigacoes += valorObrigacao;
}

}  // namespace blocks
