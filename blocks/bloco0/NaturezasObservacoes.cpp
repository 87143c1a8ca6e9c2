// 0400, 0450 e 0460: criados na primeira vez que um documento precisa deles; e a conversão da
// conta contábil do ERP (CONTACONTABIL) no código informado em COD_CTA.
#include "blocks/bloco0/NaturezasObservacoes.h"

#include <fmt/format.h>

#include "core/FormatoConta.h"
#include "core/LimpezaTexto.h"
#include "core/Geracao.h"
#include "util/Texto.h"
#include "util/Texto1252.h"

namespace blocks {

static void GravarCodigoTexto(core::Geracao& g, const char* reg, const char* campoCodigo, const std::string& codigo,
                              const char* campoTexto, std::string texto) {
    core::TRegistroEFD r;
    r.SetCampo("REG", reg);
    r.SetCampo(campoCodigo, codigo);
    r.SetCampo(campoTexto, std::move(texto));
    g.GravarRegistro(r);
}

// Próximo código numerado de 'reg' que esta geração ainda não gravou (um arquivo unificado pode
// já ter usado os primeiros números com outros textos).
static std::string ProximoCodigoLivre(core::Geracao& g, const char* reg, int& contador) {
    std::string codigo;
    // The counter advances before formatting, so the first code is "000001"; numbers already
    // written by this generation are skipped and never tried again, because the counter stays past
    // them.
    do codigo = fmt::format("{:06d}", ++contador);
    while (g.sped.RegistroExiste(reg, codigo));
    return codigo;
}

// Código do 0460 na geração: o do ERP, ou outro quando um arquivo unificado já o usa com outro texto.
static std::string CodigoObservacao(core::Geracao& g, const std::string& codObs, const std::string& texto) {
    TabelasBloco0& t = g.estado.bloco0;
    const std::string* doArquivo = core::Localizar(t.observacoesUnificadas, codObs);
    // The ERP code stays when no unified file has registered it, or when the file's text equals
    // this one.
    if (!doArquivo || *doArquivo == texto) return codObs;
    // try_emplace returns the existing rename when the code was already renamed, so the loop is
    // skipped and every later observation with this code gets the same replacement.
    const auto [it, novo] = t.observacoesRenomeadas.try_emplace(codObs);
    for (int n = 1; novo; ++n) {
        const std::string sufixo = std::to_string(n);
        // The prefix is cut so that prefix plus suffix fit in six characters: "ABC123" with n=1
        // gives "ABC12"+"1" = "ABC121", and with n=10 gives "ABC1"+"10" = "ABC110"; a short code
        // such as "12" gives "121".
        std::string candidato = codObs.substr(0, 6 - sufixo.size()) + sufixo;
        // A candidate is rejected when the unified file uses it or a 0460 with it has already been
        // written.
        if (t.observacoesUnificadas.count(candidato) || g.sped.RegistroExiste("0460", candidato)) continue;
        it->second = std::move(candidato);
        break;
    }
    return it->second;
}

std::string CodigoNatureza(core::Geracao& g, const std::string& natureza, std::string_view origem) {
    if (natureza.empty()) {
        g.AdicionarErro("0400", "Natureza da operação inválida para o docto \"{}\" .", origem);
        return {};
    }
    TabelasBloco0& t = g.estado.bloco0;
    // A nature already numbered returns its code without writing another 0400.
    if (const std::string* codigo = core::Localizar(t.cdsNatOper, natureza)) return *codigo;
    const std::string codigo = ProximoCodigoLivre(g, "0400", t.contadorNatureza);
    t.cdsNatOper.emplace(natureza, codigo);
    GravarCodigoTexto(g, "0400", "COD_NAT", codigo, "DESCR_NAT", natureza);
    return codigo;
}

std::string GerarRegistro0450(core::Geracao& g, std::string_view texto) {
    // There is no lookup by text, so even a repeated text gets a new number and a new 0450.
    const std::string codigo = ProximoCodigoLivre(g, "0450", g.estado.bloco0.contadorInformacao);
    GravarCodigoTexto(g, "0450", "COD_INF", codigo, "TXT", core::LimparTexto0450(core::TrocarBarraVertical(texto)));
    return codigo;
}

void GravarObservacao(core::Geracao& g, std::string_view registro, const std::string& codObs,
                      std::string_view texto0460, std::string_view textoComplementar) {
    const std::string complementar = core::LimparTextoObservacao(util::Truncar(textoComplementar, 254));
    std::string texto = core::LimparTextoObservacao(util::Truncar(texto0460, 254));
    // The fallback happens before CodigoObservacao, so the comparison with the unified file uses
    // the text that actually goes into the 0460.
    if (texto.empty()) texto = complementar;
    const std::string codigo = CodigoObservacao(g, codObs, texto);
    core::TRegistroEFD r;
    r.SetCampo("REG", std::string(registro));
    r.SetCampo("COD_OBS", codigo);
    r.SetCampo("TXT_COMPL", complementar);
    g.GravarRegistro(r);
    GravarCodigoTexto(g, "0460", "COD_OBS", codigo, "TXT", std::move(texto));
}

void RegistrarObservacaoUnificada(core::Geracao& g, const std::string& codObs, const std::string& texto) {
    // try_emplace keeps the first text registered for each code.
    g.estado.bloco0.observacoesUnificadas.try_emplace(codObs, texto);
}

std::string CodigoConta(const core::Geracao& g, const std::string& conta) {
    if (conta.empty()) return conta;
    const core::TContaContabil* c = core::Localizar(g.caches->cdsCodContab, conta);
    if (!c) return conta;
    // The SPED code is used when it is filled in; otherwise the ERP account itself is used.
    // Formatting by levels applies only to accounts found in the chart.
    const std::string& codigo = c->CODCONTAB_SPED_CC.empty() ? conta : c->CODCONTAB_SPED_CC;
    return g.configuracoes.COD_CONTAB_FORMATADO ? core::FormatarConta(codigo, g.configuracoes.niveisConta) : codigo;
}

}  // namespace blocks
