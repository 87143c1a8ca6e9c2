/*
 * Builds the apuração summary from the E records as they are written. GerarAnotandoResumo installs
 * a hook on g.acompanharRegistro that passes every written record to TResumoApuracao::Anotar, and
 * removes it when generation returns or throws. Anotar keeps the UF of the last E200 or E300 and
 * tags the following E210 or E310 with it. The Saldo helpers parse the formatted field text back
 * into Dinheiro, so the summary holds exactly what the file declares.
 */
#include "blocks/blocoE/ResumoApuracao.h"

#include <initializer_list>
#include <string_view>

#include "core/Geracao.h"
#include "core/RegistroEFD.h"
#include "db/Decimal.h"

namespace blocks {

namespace {

// A soma dos campos do registro, como foram gravados ("1234,56"); campo ausente ou vazio vale zero.
Dinheiro Soma(const core::TRegistroEFD& r, std::initializer_list<std::string_view> campos) {
    Dinheiro soma;
    for (std::string_view campo : campos) {
        // Each field is trimmed and its decimal text scaled to 4 places: "1234,56" becomes
        // 12345600 ten-thousandths.
        const std::string_view valor = core::AparadoEFD(r.GetCampo(campo));
        if (!valor.empty()) soma += Dinheiro::DeDecimilesimos(db::Decimal::DeTexto(valor).EmEscala(4));
    }
    return soma;
}

TSaldoImposto SaldoE110(const core::TRegistroEFD& r) {
    // Debits and credits use the same groups as CalcularSaldos in BlocoE.cpp, with the previous
    // credit among the credits.
    return {.debitos = Soma(r, {"VL_TOT_DEBITOS", "VL_AJ_DEBITOS", "VL_TOT_AJ_DEBITOS", "VL_ESTORNOS_CRED"}),
            .creditos = Soma(r, {"VL_TOT_CREDITOS", "VL_AJ_CREDITOS", "VL_TOT_AJ_CREDITOS", "VL_ESTORNOS_DEB",
                                 "VL_SLD_CREDOR_ANT"}),
            .deducoes = Soma(r, {"VL_TOT_DED"}),
            .aRecolher = Soma(r, {"VL_ICMS_RECOLHER"}),
            .credorTransportar = Soma(r, {"VL_SLD_CREDOR_TRANSPORTAR"}),
            .debitosEspeciais = Soma(r, {"DEB_ESP"})};
}

TSaldoImposto SaldoE210(const core::TRegistroEFD& r) {
    return {.debitos = Soma(r, {"VL_RETENCAO_ST", "VL_OUT_DEB_ST", "VL_AJ_DEBITOS_ST"}),
            .creditos = Soma(r, {"VL_SLD_CRED_ANT_ST", "VL_DEVOL_ST", "VL_RESSARC_ST", "VL_OUT_CRED_ST",
                                 "VL_AJ_CREDITOS_ST"}),
            .deducoes = Soma(r, {"VL_DEDUCOES_ST"}),
            .aRecolher = Soma(r, {"VL_ICMS_RECOL_ST"}),
            .credorTransportar = Soma(r, {"VL_SLD_CRED_ST_TRANSPORTAR"}),
            .debitosEspeciais = Soma(r, {"DEB_ESP_ST"})};
}

// DIFAL e FCP juntos; os nomes de antes de 2017 (VL_RECOL, VL_SLD_CRED_TRANSPORTAR) também.
TSaldoImposto SaldoE310(const core::TRegistroEFD& r) {
    // Fields missing from the record add zero, so the older and newer names can both be listed.
    return {.debitos = Soma(r, {"VL_TOT_DEBITOS_DIFAL", "VL_OUT_DEB_DIFAL", "VL_TOT_DEB_FCP", "VL_OUT_DEB_FCP"}),
            .creditos = Soma(r, {"VL_SLD_CRED_ANT_DIFAL", "VL_TOT_CREDITOS_DIFAL", "VL_OUT_CRED_DIFAL",
                                 "VL_SLD_CRED_ANT_FCP", "VL_TOT_CRED_FCP", "VL_OUT_CRED_FCP"}),
            .deducoes = Soma(r, {"VL_DEDUCOES_DIFAL", "VL_DEDUCOES_FCP"}),
            .aRecolher = Soma(r, {"VL_RECOL_DIFAL", "VL_RECOL_FCP", "VL_RECOL"}),
            .credorTransportar = Soma(r, {"VL_SLD_CRED_TRANSPORTAR_DIFAL", "VL_SLD_CRED_TRANSPORTAR_FCP",
                                          "VL_SLD_CRED_TRANSPORTAR"}),
            .debitosEspeciais = Soma(r, {"DEB_ESP_DIFAL", "DEB_ESP_FCP"})};
}

TSaldoImposto SaldoE520(const core::TRegistroEFD& r) {
    // IPI has no deductions or special debits; those stay zero.
    return {.debitos = Soma(r, {"VL_DEB_IPI", "VL_OD_IPI"}),
            .creditos = Soma(r, {"VL_SD_ANT_IPI", "VL_CRED_IPI", "VL_OC_IPI"}),
            .aRecolher = Soma(r, {"VL_SD_IPI"}),
            .credorTransportar = Soma(r, {"VL_SC_IPI"})};
}

}  // namespace

void TResumoApuracao::Anotar(const core::TRegistroEFD& r) {
    // E110 and E520 replace the single ICMS or IPI balance, so the last one wins; an E210 or E310
    // before any E200 or E300 gets an empty UF.
    const std::string& reg = r.GetCampo("REG");
    if (reg == "E110") {
        temIcms = true;
        icms = SaldoE110(r);
    } else if (reg == "E200" || reg == "E300") {
        ufCorrente_ = r.GetCampo("UF");
    } else if (reg == "E210") {
        st.push_back(SaldoE210(r));
        st.back().uf = ufCorrente_;
    } else if (reg == "E310") {
        difal.push_back(SaldoE310(r));
        difal.back().uf = ufCorrente_;
    } else if (reg == "E520") {
        temIpi = true;
        ipi = SaldoE520(r);
    }
}

void GerarAnotandoResumo(core::Geracao& g, void (*gerar)(core::Geracao&)) {
    // The hook holds a reference to g.estado.resumoApuracao, which is not cleared here, so earlier
    // annotations stay. Desligar resets the hook on return or exception, so records written after
    // gerar are not annotated.
    g.acompanharRegistro = [&resumo = g.estado.resumoApuracao](const core::TRegistroEFD& r) { resumo.Anotar(r); };
    struct Desligar {
        core::Geracao& g;
        ~Desligar() { g.acompanharRegistro = nullptr; }
    } desligar{g};
    gerar(g);
}

}  // namespace blocks
