// ICMS-ST do frete das notas de saída: a observação de cada situação do transporte e, quando o
// remetente responde pelo imposto, o C197 do frete (autônomo ou conhecimentos de FRETE_NOTAFISCAL)
// e o valor na apuração do ST uma vez só (pelo C197, ou pelo E220 quando o código do C197 não é do
// ST), com a obrigação do E250 do débito especial.
#include <vector>

#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoC/NotasSaida.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "core/Empresa.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using core::R;
using util::DataHora;

namespace {

// C195 do frete: o mesmo texto no 0460 e no complemento. A NFC-e só leva o C195 que tem C197
// ('comAjuste'): sem ajuste, a observação fica fora dela.
void ObservacaoFrete(core::Geracao& g, const TNotaSaida& ns, const char* codigo, const char* texto,
                     bool comAjuste = false) {
    if (NotaConsumidor(ns) && !comAjuste) return;
    const std::string t = util::W(texto);
    GravarObservacao(g, "C195", codigo, t, t);
}

std::string_view PosicoesTresQuatro(std::string_view codigo) {
    return codigo.size() >= 4 ? codigo.substr(2, 2) : std::string_view();
}

// "CNPJ: 00.000.000/0000-00" ou "CPF: 000.000.000-00"; outro tamanho fica como veio.
std::string DocumentoTransportador(const std::string& digitos) {
    auto pontuar = [&](std::initializer_list<std::pair<size_t, char>> marcas) {
        std::string r;
        size_t anterior = 0;
        for (const auto& [pos, sinal] : marcas) r += digitos.substr(anterior, pos - anterior) + sinal, anterior = pos;
        return r + digitos.substr(anterior);
    };
    if (digitos.size() == 14) return "CNPJ: " + pontuar({{2, '.'}, {5, '.'}, {8, '/'}, {12, '-'}});
    if (digitos.size() == 11) return "CPF: " + pontuar({{3, '.'}, {6, '.'}, {9, '-'}});
    return "CPF: " + digitos;
}

// O frete de autônomo tem valores e o código do ajuste está nos parâmetros: o C197 é devido. Sem o
// código a lista de erros diz o parâmetro, e o valor vai à apuração do ST assim mesmo.
bool AjusteAutonomoDevido(core::Geracao& g, const TNotaSaida& ns) {
    if (ns.FRETEICMS_NS <= 0 && ns.VRICMFRETE_NS <= 0) return false;
    return CodigoAjusteInformado(g, g.params.AJ_FRETE_AUTONOMO_COD, "AJ_FRETE_AUTONOMO_COD",
                                 "ICMS-ST do frete de autônomo");
}

void LancamentosAutonomo(core::Geracao& g, const TNotaSaida& ns, bool ajuste) {
    const core::TParametros& p = g.params;
    if (ajuste)
        GravarC197(g, {.COD_AJ = p.AJ_FRETE_AUTONOMO_COD,
                       .DESCR_COMPL_AJ = p.AJ_FRETE_AUTONOMO_DESC,
                       .base = R(ns.FRETEICMS_NS * 10000),
                       .aliquota = R(ns.ALIQICMFRETE_NS * 10000),
                       .valor = R(ns.VRICMFRETE_NS * 10000)});
    ApurarFreteST(g, core::kUFEmpresa, p.AJ_FRETE_AUTONOMO_COD, "AJ_FRETE_AUTONOMO_COD",
                  Dinheiro::DeReal(ns.VRICMFRETE_NS));
}

// Um conhecimento ligado à nota, dividido igualmente entre as notas que ele transporta.
struct ConhecimentoFrete {
    std::string uf;
    int64_t base = 0, icms = 0;
    double aliquota = 0;
};

}  // namespace

void ApurarFreteST(core::Geracao& g, std::string_view uf, const std::string& codigo, std::string_view parametro,
                   Dinheiro valor) {
    if (valor <= Dinheiro{}) return;
    const core::TParametros& p = g.params;
    const bool codigoApuracao = !core::AparadoEFD(p.AJ_APUR_CONHEC_SAIDA_COD).empty();
    if (AjusteDocumentoST(codigo)) {
        // O débito especial ("71") nunca teve E220; os outros códigos do ST o teriam duas vezes.
        if (codigoApuracao && PosicoesTresQuatro(codigo) != "71")
            g.AdicionarErro("E220",
                            "O ICMS-ST do frete foi contado uma vez só: o código {} do parâmetro {} já o leva ao "
                            "E210 pelo ajuste do documento, e o código {} do parâmetro AJ_APUR_CONHEC_SAIDA_COD o "
                            "levaria de novo pelo E220. Deixe AJ_APUR_CONHEC_SAIDA_COD em branco ou use em {} um "
                            "código que não seja do ST.",
                            codigo, parametro, p.AJ_APUR_CONHEC_SAIDA_COD, parametro);
        return;
    }
    if (!codigoApuracao)
        g.AdicionarErro("E220",
                        "O parâmetro AJ_APUR_CONHEC_SAIDA_COD não foi configurado e o código do parâmetro {} não "
                        "leva o ICMS-ST do frete ao E210: o valor ficou em outros débitos do ST, sem o E220. "
                        "Informe o código de ajuste da apuração no diálogo de parâmetros.",
                        parametro);
    AcumularAjusteApuracaoST(g, uf, p.AJ_APUR_CONHEC_SAIDA_COD, p.AJ_APUR_CONHEC_SAIDA_DESC, valor);
}

void ObservacaoPeriodoConhecimento(core::Geracao& g, std::string_view registro, bool posterior) {
    const std::string texto = util::W(
        posterior ? "ICMS ST de Transporte – responsabilidade do alienante/remetente – com emissão de CTRC no "
                    "período posterior"
                  : "ICMS ST de Transporte – responsabilidade do alienante/remetente – com emissão de CTRC no "
                    "período");
    GravarObservacao(g, registro, posterior ? "STTRFP" : "STTRNP", texto, texto);
}

bool TransportadorAutonomo(const TNotaSaida& ns) {
    if (ns.TIPO_TRANSPORTADOR == "CIMG") return false;
    return ns.TIPO_TRANSPORTADOR == "AUT" || core::SomenteNumeros(ns.CNPJ_TRANSPORTADOR).size() == 11;
}

bool TransportadorNaoInscritoMG(const core::Geracao& g, const TNotaSaida& ns) {
    if (ns.TIPO_TRANSPORTADOR == "CIMG") return false;
    if (ns.TIPO_TRANSPORTADOR == "SIMG") return true;
    const core::TFilial* filial = g.filiais.Localizar(ns.FILIAL_NS);
    return ns.UF_TRANSPORTADOR != (filial ? filial->UF_FI : std::string());
}

void AjusteFreteSaida(core::Geracao& g, const TNotaSaida& ns) {
    if (ns.UF_NS == core::kUFEmpresa) {
        ObservacaoFrete(g, ns, "STTRIS",
                        "ICMS ST de Transporte – Não se aplica o regime - Transporte isento ou não tributado");
    } else if (TransportadorAutonomo(ns)) {
        const bool ajuste = AjusteAutonomoDevido(g, ns);
        ObservacaoFrete(g, ns, "STTRAU",
                        "ICMS ST de Transporte – responsabilidade do alienante/remetente – Transportador Autônomo",
                        ajuste);
        LancamentosAutonomo(g, ns, ajuste);
    } else if (ns.TPFRETE_NS == "2") {
        ObservacaoFrete(g, ns, "STTRFO", "ICMS ST de Transporte – Não se aplica o regime - Transporte FOB");
    } else if (TransportadorNaoInscritoMG(g, ns)) {
        ObservacaoFrete(g, ns, "STTRSI",
                        "ICMS ST de Transporte – responsabilidade do alienante/remetente – Transportador não "
                        "inscrito em MG");
    } else if (ns.TEM_CONHEC_FRETE) {
        AjusteConhecimentosFrete(g, ns);
    }
}

void AjusteConhecimentosFrete(core::Geracao& g, const TNotaSaida& ns) {
    // Em ordem do conhecimento: o primeiro decide o período no D197 e o último dá a alíquota.
    auto q = g.Preparar(
        "select NE.VALOR_NE, NE.ALIQICMS_NE, NE.ALIQ_ICMS_ST_NE, NE.VRICM_NE, NE.VRICMSSUBST_NE, NE.ENTRADA_NE, "
        "FO.UF, FO.TIPO_TRANSPORTADOR_FO, (select count(*) from FRETE_NOTAFISCAL FN2 where FN2.FILIALFRETE_FN = "
        "FN.FILIALFRETE_FN and FN2.SERIEFRETE_FN = FN.SERIEFRETE_FN and FN2.DOCTOFRETE_FN = FN.DOCTOFRETE_FN and "
        "FN2.TRANSPFRETE_FN = FN.TRANSPFRETE_FN) as QTDE_FRETES from FRETE_NOTAFISCAL FN "
        "left join NOTAENT NE on NE.FILIAL_NE = FN.FILIALFRETE_FN and NE.FORNEC_NE = FN.TRANSPFRETE_FN and "
        "NE.DOCTO_NE = FN.DOCTOFRETE_FN and NE.SERIE_NE = FN.SERIEFRETE_FN "
        "left join FORNECEDOR FO on FO.CODIGO = FN.TRANSPFRETE_FN "
        "where FN.TIPONOTA_FN = 'S' and FN.DOCTONOTA_FN = :DOC and FN.SERIENOTA_FN = :SER and FN.FILIALNOTA_FN = :FIL "
        "order by FN.FILIALFRETE_FN, FN.TRANSPFRETE_FN, FN.DOCTOFRETE_FN, FN.SERIEFRETE_FN");
    q->Param("FIL", ns.FILIAL_NS).Param("DOC", ns.DOCTO_NS).Param("SER", ns.SERIE_NS);
    std::vector<ConhecimentoFrete> conhecimentos;
    bool primeiro = true;
    DataHora primeiraEntrada;
    while (q->Proximo()) {
        const db::Consulta& c = *q;
        if (primeiro) primeiraEntrada = c["ENTRADA_NE"].Data(), primeiro = false;
        const int64_t n = c["QTDE_FRETES"].Inteiro();
        const double icms = c["VRICM_NE"].Real() > 0 ? c["VRICM_NE"].Real() : c["VRICMSSUBST_NE"].Real();
        const double valor = c["VALOR_NE"].Real();
        ConhecimentoFrete k{
            .uf = c["UF"].Texto(),
            .aliquota = c["ALIQ_ICMS_ST_NE"].Real() > 0 ? c["ALIQ_ICMS_ST_NE"].Real() : c["ALIQICMS_NE"].Real()};
        if (n < 2) {
            k.base = R(valor * 10000), k.icms = R(icms * 10000);
        } else {
            const double partes = static_cast<double>(n);
            k.base = R(core::Arredondar(valor / partes, 2) * 10000);
            k.icms = R(core::Arredondar(icms / partes, 2) * 10000);
        }
        conhecimentos.push_back(std::move(k));
    }
    if (primeiro) return;
    const core::TParametros& p = g.params;
    // Ajuste declarado no D197 do próprio conhecimento: aqui só a observação do período (que a NFC-e,
    // sem o ajuste, não leva).
    if (p.REG_AJUSTE_ICMS_ST == "D197") {
        if (!NotaConsumidor(ns))
            ObservacaoPeriodoConhecimento(g, "C195", primeiraEntrada.SoData() > p.DATA_FIM.SoData());
        return;
    }
    int64_t base = 0, icms = 0;
    for (const ConhecimentoFrete& k : conhecimentos) base += k.base, icms += k.icms;
    const bool ajuste = base > 0 || icms > 0;
    ObservacaoFrete(g, ns, "STTRAN", "ST Transporte A apurar", ajuste);
    if (!ajuste) return;
    GravarC197(g, {.COD_AJ = p.AJ_CONHEC_SAIDA_COD,
                   .DESCR_COMPL_AJ = p.AJ_CONHEC_SAIDA_DESC,
                   .base = base,
                   .aliquota = R(conhecimentos.back().aliquota * 10000),
                   .valor = icms});
    for (const ConhecimentoFrete& k : conhecimentos)
        ApurarFreteST(g, k.uf, p.AJ_CONHEC_SAIDA_COD, "AJ_CONHEC_SAIDA_COD", Dinheiro::DeDecimilesimos(k.icms));
}

void AjusteFreteAutonomoMG(core::Geracao& g, const TNotaSaida& ns) {
    if (!TransportadorAutonomo(ns) && !TransportadorNaoInscritoMG(g, ns)) return;
    const core::TParametros& p = g.params;
    // PERC_BASE_FRETE é uma chave: sem ele a base é reduzida a 80%.
    const double base = p.PERC_BASE_FRETE <= 0 ? ns.BICMFRETE_NS * 0.8 : ns.BICMFRETE_NS;
    const double icms = base * ns.ALIQICMFRETE_NS / 100;
    const std::string& codigo = p.AJ_FRETE_AUT_TRFMG_COD;
    const bool ajuste = base > 0 || icms > 0;
    if (ajuste || !NotaConsumidor(ns))
        GravarObservacao(g, "C195", "STAUFM", "ICMS ST de Transporte",
                         DocumentoTransportador(core::SomenteNumeros(ns.CNPJ_TRANSPORTADOR)));
    if (ajuste) {
        GravarC197(g, {.COD_AJ = codigo,
                       .DESCR_COMPL_AJ = p.AJ_FRETE_AUT_TRFMG_DESC,
                       .base = R(base * 10000),
                       .aliquota = R(ns.ALIQICMFRETE_NS * 10000),
                       .valor = R(icms * 10000)});
        ApurarFreteST(g, core::kUFEmpresa, codigo, "AJ_FRETE_AUT_TRFMG_COD", Dinheiro::DeReal(icms));
    }
    if (PosicoesTresQuatro(codigo) == "71") {
        util::TData seguinte(p.DATA_INI.SoData());
        seguinte.IncMes(1);
        AcumularObrigacaoST(g, core::kUFEmpresa, "999", Dinheiro::DeReal(icms),
                            DataHora::Data(seguinte.Ano(), seguinte.Mes(), 8), "", "2154");
    }
}

void AjustesFreteNota(core::Geracao& g, const TNotaSaida& ns) {
    const core::TParametros& p = g.params;
    if (!p.AJ_FRETE_AUT_TRFMG_COD.empty() && ns.EMISSAO_NS.SoData() >= DataHora::Data(2014, 10, 1))
        AjusteFreteAutonomoMG(g, ns);
    else if (!p.AJ_CONHEC_SAIDA_COD.empty())
        AjusteFreteSaida(g, ns);
}

}  // namespace blocks
