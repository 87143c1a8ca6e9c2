// Informações complementares de uma nota (INFCOMPL_NF): C110 com o 0450 de cada pedaço do texto,
// C113 dos documentos referenciados (INFCOMPL_NF_DOCREF e, nas saídas, NOTASAI_NFREF) e os ajustes
// informados no ERP (INFCOMPL_NF_AJUSTES), guardados na área de C195/C197 do documento.
#include "blocks/blocoC/InfComplementar.h"

#include <fmt/format.h>

#include <algorithm>

#include "blocks/DocumentosPeriodo.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/blocoC/Ajustes.h"
#include "blocks/blocoC/NotasSaida.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "core/Empresa.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "util/Texto.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using util::DataHora;

namespace {

// O infCpl vazio que o XML da NF-e grava quando a nota não tem texto complementar.
constexpr std::string_view kInfCplVazio = "<infCpl xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>";

// Trims from both ends every byte up to the space code, so tabs and line breaks go too; the
// unsigned cast keeps accented bytes above 127.
std::string Aparar(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    return std::string(t);
}

// True for empty text and for text made only of spaces or control bytes.
bool EmBranco(std::string_view t) { return Aparar(t).empty(); }

// The first character of the type, or 'padrao' when the type is empty.
char Letra(const std::string& tipo, char padrao = ' ') { return tipo.empty() ? padrao : tipo[0]; }

// Uma linha de INFCOMPL_NF com o texto da observação (OBSNF).
struct TInformacao {
    // OBS_OBS comes from the left join on OBSNF by the information's code.
    std::string COD_INF_IC, TIPO_REG_IC, TXT_COMPL_IC, OBS_OBS;
};

// Uma linha de INFCOMPL_NF_DOCREF com a nota de entrada ou de saída que ela cita.
struct TReferencia {
    // Columns of the reference row itself, copied through kColunasReferencia.
    std::string COD_INF_ID, SERIE_REF_ID, IND_EMIT_ID, IND_OPER_ID, MODELO_DOC_REF_ID, SERIE_DOC_REF_ID,
        CHAVE_DOC_REF_ID, CLIFORREP_REF_ID;
    int FORNEC_REF_ID = 0, DOCTO_REF_ID = 0;
    DataHora DATA_DOC_REF_ID;
    // Filled only when the reference points to an entry note (IND_OPER_ID "0"), from the NOTAENT
    // join and its document type.
    DataHora EMISSAO_NE;
    std::string SERFISC_NE, DOCTO_FISCAL_NE, CHAVE_NFE_NE, MODELO;
    // Filled only for any other IND_OPER_ID, from the NOTASAI join.
    DataHora EMISSAO_NS;
    std::string SERFISC_NS, DOCTO_FISCAL_NS, CLIFORREP_NS, MODELO_DOC_NS, CHAVE_NFE_NS;
    int CODIGO_NS = 0;
};

// Uma linha de INFCOMPL_NF_AJUSTES.
struct TAjusteInformado {
    // Amounts as read, in real numbers; they become ten-thousandths only when the C197 line is
    // built.
    std::string COD_INF_AJ, COD_AJUSTE_AJ, DESC_COMPL_AJ, COD_ITEM_AJ;
    double VL_BC_ICMS_AJ = 0, ALIQ_ICMS_AJ = 0, VL_ICMS_AJ = 0, VL_OUTROS_AJ = 0;
};

using R_ = TReferencia;
// Each name must be a column of the select in Referencias; LerColunas writes its value into the
// member beside it.
const ColunaDocumento<TReferencia> kColunasReferencia[] = {
    {"D.COD_INF_ID", &R_::COD_INF_ID},
    {"D.SERIE_REF_ID", &R_::SERIE_REF_ID},
    {"D.IND_EMIT_ID", &R_::IND_EMIT_ID},
    {"D.IND_OPER_ID", &R_::IND_OPER_ID},
    {"D.MODELO_DOC_REF_ID", &R_::MODELO_DOC_REF_ID},
    {"D.SERIE_DOC_REF_ID", &R_::SERIE_DOC_REF_ID},
    {"D.CHAVE_DOC_REF_ID", &R_::CHAVE_DOC_REF_ID},
    {"D.CLIFORREP_REF_ID", &R_::CLIFORREP_REF_ID},
    {"D.FORNEC_REF_ID", &R_::FORNEC_REF_ID},
    {"D.DOCTO_REF_ID", &R_::DOCTO_REF_ID},
    {"D.DATA_DOC_REF_ID", &R_::DATA_DOC_REF_ID},
    {"NE.EMISSAO_NE", &R_::EMISSAO_NE},
    {"NE.SERFISC_NE", &R_::SERFISC_NE},
    {"NE.DOCTO_FISCAL_NE", &R_::DOCTO_FISCAL_NE},
    {"NE.CHAVE_NFE_NE", &R_::CHAVE_NFE_NE},
    {"TD.MODELO_DOC_TD", &R_::MODELO},
    {"NS.EMISSAO_NS", &R_::EMISSAO_NS},
    {"NS.SERFISC_NS", &R_::SERFISC_NS},
    {"NS.DOCTO_FISCAL_NS", &R_::DOCTO_FISCAL_NS},
    {"NS.CLIFORREP_NS", &R_::CLIFORREP_NS},
    {"NS.MODELO_DOC_NS", &R_::MODELO_DOC_NS},
    {"NS.CHAVE_NFE_NS", &R_::CHAVE_NFE_NS},
    {"NS.CODIGO_NS", &R_::CODIGO_NS},
};

// Returns the value untrimmed when it has any non-blank content, otherwise the alternative.
std::string OuSenao(const std::string& valor, const std::string& alternativa) {
    return core::AparadoEFD(valor).empty() ? alternativa : valor;
}

// For example prefix "NEDR=", branch 1, number "123" and series "A" give "NEDR=1-123-A", the
// origin label passed to CodigoParticipante.
std::string Origem(const char* prefixo, int filial, const std::string& numero, const std::string& serie) {
    return prefixo + std::to_string(filial) + "-" + numero + "-" + serie;
}

// Builds one referenced document, preferring the values of the ERP note joined to the reference
// and falling back to the columns typed on the reference.
TDocumentoReferenciado DeReferencia(core::Geracao& g, int filial, const TReferencia& r) {
    // Any IND_OPER_ID other than "0" is read as an exit, the same split the joins in Referencias
    // use.
    const bool saida = r.IND_OPER_ID != "0";
    TDocumentoReferenciado d;
    d.IND_OPER = r.IND_OPER_ID;
    d.IND_EMIT = r.IND_EMIT_ID;
    const std::string origem =
        Origem(saida ? "NSDR=" : "NEDR=", filial, std::to_string(r.DOCTO_REF_ID), r.SERIE_REF_ID);
    // IND_EMIT_ID "0" uses the letter 'P' with code 0; otherwise exits take the customer from
    // NOTASAI, and entries take the reference's own letter ('F' when blank) and supplier.
    if (r.IND_EMIT_ID == "0")
        d.COD_PART = CodigoParticipante(g, 'P', 0, origem);
    else if (saida)
        d.COD_PART = CodigoParticipante(g, Letra(r.CLIFORREP_NS), r.CODIGO_NS, origem);
    else
        d.COD_PART = CodigoParticipante(g, Letra(r.CLIFORREP_REF_ID, 'F'), r.FORNEC_REF_ID, origem);
    d.COD_MOD = OuSenao(saida ? r.MODELO_DOC_NS : r.MODELO, r.MODELO_DOC_REF_ID);
    d.SER = OuSenao(saida ? r.SERFISC_NS : r.SERFISC_NE, r.SERIE_DOC_REF_ID);
    d.NUM_DOC = OuSenao(saida ? r.DOCTO_FISCAL_NS : r.DOCTO_FISCAL_NE, std::to_string(r.DOCTO_REF_ID));
    const DataHora emissao = saida ? r.EMISSAO_NS : r.EMISSAO_NE;
    // An empty emission date, or one before 2000, falls back to the date typed on the reference.
    d.DT_DOC = emissao.Vazia() || emissao < DataHora::Data(2000, 1, 1) ? r.DATA_DOC_REF_ID : emissao;
    // Here the order is reversed: the key typed on the reference wins over the ERP note's key.
    d.chave = OuSenao(r.CHAVE_DOC_REF_ID, saida ? r.CHAVE_NFE_NS : r.CHAVE_NFE_NE);
    return d;
}

// Uma linha de NOTASAI_NFREF resolvida pela chave de acesso (nota de saída ou de entrada do ERP) ou
// pelas colunas da própria linha.
TDocumentoReferenciado DeNotaReferenciada(core::Geracao& g, const db::Consulta& n) {
    // Starts from the row's own columns; a key that finds an ERP note replaces them.
    const std::string chave = n["CHAVE_NFE_NR"].Texto();
    const bool entrada = n["ENTSAI_NR"].Texto() == "E";
    int filial = static_cast<int>(n["FILIAL_NR"].Inteiro());
    std::string numero = n["DOCTO_FISCAL_NR"].Texto(), serie = n["SERIE_NR"].Texto(),
                serfisc = n["SERIE_FISCAL_NR"].Texto(), modelo = n["MODELO_FISCAL_NR"].Texto(), emitente;
    DataHora emissao = n["EMISSAO_FISCAL_NR"].Data();
    // Searches NOTAENT when ENTSAI_NR is "E" and NOTASAI otherwise; the iif takes DOCTO when the
    // fiscal number is empty.
    if (!core::AparadoEFD(chave).empty()) {
        auto q = entrada ? g.Preparar(
                               "select N.FILIAL_NE FILIAL, iif(N.DOCTO_FISCAL_NE <> '', N.DOCTO_FISCAL_NE, "
                               "N.DOCTO_NE) DOCTO, N.SERIE_NE SERIE, N.SERFISC_NE SERFISC, TD.MODELO_DOC_TD "
                               "MODELO, N.EMISSAO_NE EMISSAO, N.EMITENTE_NE from NOTAENT N left join "
                               "TIPO_DOCTO_FISCAL TD on TD.COD_TD = N.TPDOC_NE where N.CHAVE_NFE_NE = :CHAVE")
                         : g.Preparar(
                               "select N.FILIAL_NS FILIAL, iif(N.DOCTO_FISCAL_NS <> '', N.DOCTO_FISCAL_NS, "
                               "N.DOCTO_NS) DOCTO, N.SERIE_NS SERIE, N.SERFISC_NS SERFISC, N.MODELO_DOC_NS "
                               "MODELO, N.EMISSAO_NS EMISSAO from NOTASAI N where N.CHAVE_NFE_NS = :CHAVE");
        q->Param("CHAVE", chave);
        // When found, branch, number, both series, model and emission come from the ERP note, and
        // entries also bring EMITENTE_NE.
        if (q->Abrir()) {
            const db::Consulta& c = *q;
            filial = static_cast<int>(c["FILIAL"].Inteiro());
            numero = c["DOCTO"].Texto(), serie = c["SERIE"].Texto(), serfisc = c["SERFISC"].Texto();
            modelo = c["MODELO"].Texto(), emissao = c["EMISSAO"].Data();
            if (entrada) emitente = c["EMITENTE_NE"].Texto();
        } else {
            // When not found, number and fiscal series are cut from fixed positions of the key,
            // each left empty when the key is too short; the other fields keep the row's values.
            numero = chave.size() >= 34 ? chave.substr(25, 9) : std::string();
            serfisc = chave.size() >= 25 ? chave.substr(22, 3) : std::string();
        }
    }
    TDocumentoReferenciado d;
    d.IND_OPER = entrada ? "0" : "1";
    // Exits always get "0"; an entry gets "0" only when EMITENTE_NE was read as "S", so an entry
    // whose key found no note gets "1".
    d.IND_EMIT = entrada && emitente != "S" ? "1" : "0";
    d.COD_PART =
        CodigoParticipante(g, Letra(n["CLIFORREP_NR"].Texto()), static_cast<int>(n["COD_EMITENTE_NR"].Inteiro()),
                           Origem("NFREF= ", filial, numero, serie));
    d.COD_MOD = modelo;
    d.SER = serfisc;
    d.NUM_DOC = numero;
    d.DT_DOC = emissao;
    d.chave = chave;
    return d;
}

// Reads the note's NOTASAI_NFREF rows, ordered down to the issuer code so the same data always
// writes its C113 in the same order.
std::vector<TDocumentoReferenciado> NotasReferenciadas(core::Geracao& g, const TChaveInformacao& c) {
    auto q = g.Preparar(
        "select * from NOTASAI_NFREF N where N.FILIAL_NR = :FILIAL and N.DOCTO_NR = :DOCTO and "
        "N.SERIE_NR = :SERIE order by N.EMISSAO_FISCAL_NR, N.MODELO_FISCAL_NR, N.SERIE_FISCAL_NR, N.DOCTO_FISCAL_NR, "
        "N.CHAVE_NFE_NR, N.ENTSAI_NR, N.CLIFORREP_NR, N.COD_EMITENTE_NR");
    q->Param("FILIAL", c.filial).Param("DOCTO", c.numero).Param("SERIE", c.serie);
    std::vector<TDocumentoReferenciado> refs;
    while (q->Proximo()) refs.push_back(DeNotaReferenciada(g, *q));
    return refs;
}

// COD_ITEM do ajuste informado: produto ou matéria-prima do cadastro, com o seu 0200. Um código
// que não se resolve fica fora do C197 (campo opcional) e vai à lista de erros.
std::string ItemDoAjuste(core::Geracao& g, const std::string& codigo, const TChaveInformacao& c) {
    // A blank code gives an empty COD_ITEM with no error.
    if (core::AparadoEFD(codigo).empty()) return {};
    TItemDocumento item{.codigo = codigo, .filial = c.filial};
    // The product cache is tried first; only a code made solely of digits, fewer than ten so
    // std::stoi fits an int, is then tried as a raw material, e.g. "00123" becomes 123 with codigo
    // cleared.
    if (core::Localizar(g.caches->cdsProduto, codigo)) {
        item.produto = codigo;
    } else {
        const std::string digitos = core::SomenteNumeros(codigo);
        if (digitos == codigo && digitos.size() < 10 && core::Localizar(g.caches->cdsMPrima, std::stoi(digitos)))
            item.mprima = std::stoi(digitos), item.codigo.clear();
    }
    if (!item.produto.empty() || item.mprima) {
        const TItemResolvido r = ResolverCodigoItem(g, item);
        // A resolved code that begins with "ERRO" counts as unresolved and falls through to the
        // error below.
        if (!r.codigo.starts_with("ERRO")) return r.codigo;
    }
    g.AdicionarErro("C197",
                    "Item \"{}\" do ajuste informado na nota num. {} não está no cadastro de produtos nem no de "
                    "matérias-primas: o C197 saiu sem COD_ITEM.",
                    codigo, c.numero);
    return {};
}

// Gives '\0' when the code is shorter than i+1, so a short code matches no position test.
char Posicao(std::string_view codigo, size_t i) { return codigo.size() > i ? codigo[i] : '\0'; }

// A informação com ajustes: um C195 e um C197 por ajuste e, nas entradas, a obrigação do ST dos
// ajustes "71".
void AjustesDaInformacao(core::Geracao& g, const TChaveInformacao& c, const TInformacao& inf,
                         const std::vector<TAjusteInformado>& ajustesInformados, TAjustesDocumento& ajustes) {
    // Each information with adjustments gives one C195 ahead of its C197 lines.
    ajustes.cdsRegC195.push_back({inf.COD_INF_IC, inf.TXT_COMPL_IC, inf.OBS_OBS});
    for (const TAjusteInformado& a : ajustesInformados) {
        // An adjustment belongs to the information with the same COD_INF.
        if (a.COD_INF_AJ != inf.COD_INF_IC) continue;
        // A blank adjustment code is reported and skipped, giving no C197 and no apuração.
        if (core::AparadoEFD(a.COD_AJUSTE_AJ).empty()) {
            g.AdicionarErro("C197",
                            "Ajuste sem código na informação {} da nota num. {}: ficou fora do arquivo e da "
                            "apuração. Informe o código do ajuste na nota no ERP.",
                            inf.COD_INF_IC, c.numero);
            continue;
        }
        // The code is cut to 10 characters and the description to 250; amounts go to
        // ten-thousandths.
        ajustes.cdsRegC197.push_back({.COD_OBS = inf.COD_INF_IC,
                                      .COD_AJ = util::Truncar(a.COD_AJUSTE_AJ, 10),
                                      .DESCR_COMPL_AJ = util::Truncar(a.DESC_COMPL_AJ, 250),
                                      .COD_ITEM = ItemDoAjuste(g, a.COD_ITEM_AJ, c),
                                      .VL_BC_ICMS = core::EmDecimilesimos(a.VL_BC_ICMS_AJ),
                                      .ALIQ_ICMS = core::EmDecimilesimos(a.ALIQ_ICMS_AJ),
                                      .VL_ICMS = core::EmDecimilesimos(a.VL_ICMS_AJ),
                                      .VL_OUTROS = core::EmDecimilesimos(a.VL_OUTROS_AJ)});
        // O valor vai às apurações com a linha (GravarC195C197); o débito especial do ST das entradas
        // tem aqui a sua obrigação.
        if (c.direcao == 'E' && Posicao(a.COD_AJUSTE_AJ, 2) == '7' && Posicao(a.COD_AJUSTE_AJ, 3) == '1') {
            // The branch comes from the run parameters, not from the document; when it is not
            // found the revenue code goes empty, and SomenteNumeros keeps only digits.
            const core::TFilial* filial = g.filiais.Localizar(g.params.FILIAL);
            AcumularObrigacaoST(g, core::kUFEmpresa, "001", Dinheiro::DeReal(a.VL_ICMS_AJ), c.entrada,
                                a.DESC_COMPL_AJ, core::SomenteNumeros(filial ? filial->COD_RECEITA_ICMSST_AREC_FI : ""));
        }
    }
}

// As linhas de INFCOMPL_NF do documento, na ordem do código.
std::vector<TInformacao> Informacoes(core::Geracao& g, int participante, const TChaveInformacao& c) {
    // One row per information in COD_INF_IC order, with the text of the OBSNF observation that has
    // the same code in the same branch.
    auto q = g.Preparar(
        "select I.COD_INF_IC, I.TIPO_REG_IC, I.TXT_COMPL_IC, O.OBS_OBS from INFCOMPL_NF I left join OBSNF O on "
        "O.FILIAL_OBS = :FIL and O.COD_OBS = I.COD_INF_IC where I.FILIAL_IC = :FIL and I.FORNEC_IC = :FORNEC and "
        "I.DOCTO_IC = :DOC and I.SERIE_IC = :SER order by I.COD_INF_IC");
    q->Param("FIL", c.filial).Param("FORNEC", participante).Param("DOC", c.numero).Param("SER", c.serie);
    std::vector<TInformacao> linhas;
    while (q->Proximo()) {
        const db::Consulta& l = *q;
        linhas.push_back(
            {l["COD_INF_IC"].Texto(), l["TIPO_REG_IC"].Texto(), l["TXT_COMPL_IC"].Texto(), l["OBS_OBS"].Texto()});
    }
    return linhas;
}

// The two conditional left joins fill only the NOTAENT side for IND_OPER_ID "0" and only the
// NOTASAI side otherwise.
std::vector<TReferencia> Referencias(core::Geracao& g, int participante, const TChaveInformacao& c) {
    // A chave do documento citado completa a ordem: a mesma leitura dá sempre o mesmo arquivo.
    auto q = g.Preparar(
        "select D.COD_INF_ID, D.SERIE_REF_ID, D.IND_EMIT_ID, D.IND_OPER_ID, D.MODELO_DOC_REF_ID, D.SERIE_DOC_REF_ID, "
        "D.CHAVE_DOC_REF_ID, D.CLIFORREP_REF_ID, D.FORNEC_REF_ID, D.DOCTO_REF_ID, D.DATA_DOC_REF_ID, NE.EMISSAO_NE, "
        "NE.SERFISC_NE, NE.DOCTO_FISCAL_NE, NE.CHAVE_NFE_NE, TD.MODELO_DOC_TD, NS.EMISSAO_NS, NS.SERFISC_NS, "
        "NS.DOCTO_FISCAL_NS, NS.CLIFORREP_NS, NS.MODELO_DOC_NS, NS.CHAVE_NFE_NS, NS.CODIGO_NS "
        "from INFCOMPL_NF_DOCREF D "
        "left join NOTAENT NE on D.IND_OPER_ID = '0' and NE.FILIAL_NE = D.FILIAL_ID and NE.FORNEC_NE = "
        "D.FORNEC_REF_ID and NE.DOCTO_NE = D.DOCTO_REF_ID and NE.SERIE_NE = D.SERIE_REF_ID "
        "left join TIPO_DOCTO_FISCAL TD on TD.COD_TD = NE.TPDOC_NE "
        "left join NOTASAI NS on D.IND_OPER_ID <> '0' and NS.FILIAL_NS = D.FILIAL_ID and NS.DOCTO_NS = "
        "D.DOCTO_REF_ID and NS.SERIE_NS = D.SERIE_REF_ID "
        "where D.FILIAL_ID = :FIL and D.FORNEC_ID = :FORNEC and D.DOCTO_ID = :DOC and D.SERIE_ID = :SER "
        "order by D.COD_INF_ID, D.IND_OPER_ID, D.FORNEC_REF_ID, D.DOCTO_REF_ID, D.SERIE_REF_ID");
    q->Param("FIL", c.filial).Param("FORNEC", participante).Param("DOC", c.numero).Param("SER", c.serie);
    std::vector<TReferencia> linhas;
    while (q->Proximo()) LerColunas<TReferencia>(*q, kColunasReferencia, linhas.emplace_back());
    return linhas;
}

// Ordered by every column, so the C197 lines of a document always come out in the same order.
std::vector<TAjusteInformado> AjustesInformados(core::Geracao& g, int participante, const TChaveInformacao& c) {
    auto q = g.Preparar(
        "select COD_INF_AJ, COD_AJUSTE_AJ, DESC_COMPL_AJ, COD_ITEM_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, VL_ICMS_AJ, "
        "VL_OUTROS_AJ from INFCOMPL_NF_AJUSTES where FILIAL_AJ = :FIL and FORNEC_AJ = :FORNEC and DOCTO_AJ = :DOC "
        "and SERIE_AJ = :SER order by COD_INF_AJ, COD_AJUSTE_AJ, COD_ITEM_AJ, DESC_COMPL_AJ, VL_BC_ICMS_AJ, ALIQ_ICMS_AJ, "
        "VL_ICMS_AJ, VL_OUTROS_AJ");
    q->Param("FIL", c.filial).Param("FORNEC", participante).Param("DOC", c.numero).Param("SER", c.serie);
    std::vector<TAjusteInformado> linhas;
    while (q->Proximo()) {
        const db::Consulta& l = *q;
        linhas.push_back({l["COD_INF_AJ"].Texto(), l["COD_AJUSTE_AJ"].Texto(), l["DESC_COMPL_AJ"].Texto(),
                          l["COD_ITEM_AJ"].Texto(), l["VL_BC_ICMS_AJ"].Real(), l["ALIQ_ICMS_AJ"].Real(),
                          l["VL_ICMS_AJ"].Real(), l["VL_OUTROS_AJ"].Real()});
    }
    return linhas;
}

// Writes one C113, always with SUB empty.
void GravarC113(core::Geracao& g, const TDocumentoReferenciado& d) {
    core::TRegistroEFD r;
    r.SetCampo("REG", "C113");
    r.SetCampo("IND_OPER", d.IND_OPER);
    r.SetCampo("IND_EMIT", d.IND_EMIT);
    r.SetCampo("COD_PART", d.COD_PART);
    r.SetCampo("COD_MOD", d.COD_MOD);
    r.SetCampo("SER", d.SER);
    r.SetCampo("SUB", "");
    r.SetCampo("NUM_DOC", d.NUM_DOC);
    r.SetCampo("DT_DOC", core::FormatarDataEFD(d.DT_DOC));
    // CHV_DOCe is set only from the 2017 layout on, so older files don't get the field.
    if (g.params.DATA_INI >= DataHora::Data(2017, 1, 1)) {
        const bool eletronico =
            !d.COD_MOD.empty() && std::string_view("-55-57-").find("-" + d.COD_MOD + "-") != std::string_view::npos;
        r.SetCampo("CHV_DOCe", eletronico ? d.chave : std::string());
    }
    g.GravarRegistro(r);
}

// Builds the text of the substitute C110: the heading, then per document its model, series and
// number, with " de dd/mm/yyyy" appended when the date is set.
std::string TextoDasReferencias(const std::vector<TDocumentoReferenciado>& refs) {
    std::string texto = "Documentos referenciados:";
    // A single space goes before the first document and "; " between the others.
    const char* separador = " ";
    for (const TDocumentoReferenciado& d : refs) {
        texto += fmt::format("{}modelo {} {} {} {}", separador, d.COD_MOD, util::W("série"), d.SER, d.NUM_DOC);
        if (!d.DT_DOC.Vazia()) texto += fmt::format(" de {:02}/{:02}/{:04}", d.DT_DOC.dia, d.DT_DOC.mes, d.DT_DOC.ano);
        separador = "; ";
    }
    return texto;
}

}  // namespace

// Returns the keys of the period's notes that have complementary information. Exits always look
// for participant 0 and so select 0 as the second key field, while entries accept either their own
// supplier or 0. The set orders the keys and drops repeats.
std::set<ChaveDocumentoInformacao> DocumentosComInformacao(core::Geracao& g, char direcao, const std::string& filtro) {
    // As notas do período, cada uma procurada pela chave de INFCOMPL_NF: o custo segue o mês, não a
    // tabela de informações, que guarda todos os anos.
    const std::string sql =
        direcao == 'S'
            ? "select NS.FILIAL_NS, 0, NS.DOCTO_NS, NS.SERIE_NS from NOTASAI NS " + filtro +
                  " and exists (select 1 from INFCOMPL_NF I where I.FILIAL_IC = NS.FILIAL_NS and I.FORNEC_IC = 0 and "
                  "I.DOCTO_IC = NS.DOCTO_NS and I.SERIE_IC = NS.SERIE_NS)"
            // As notas emitidas pela empresa podem ter as informações com participante 0.
            : "select NE.FILIAL_NE, NE.FORNEC_NE, NE.DOCTO_NE, NE.SERIE_NE from NOTAENT NE " + filtro +
                  " and (exists (select 1 from INFCOMPL_NF I where I.FILIAL_IC = NE.FILIAL_NE and I.FORNEC_IC = "
                  "NE.FORNEC_NE and I.DOCTO_IC = NE.DOCTO_NE and I.SERIE_IC = NE.SERIE_NE) or exists (select 1 from "
                  "INFCOMPL_NF I where I.FILIAL_IC = NE.FILIAL_NE and I.FORNEC_IC = 0 and I.DOCTO_IC = NE.DOCTO_NE and "
                  "I.SERIE_IC = NE.SERIE_NE))";
    // 'filtro' must open the where clause with :DATA_INI and :DATA_FIM, which ParametrosPeriodo
    // binds.
    db::Consulta q(g.Leitura(), sql);
    ParametrosPeriodo(q, g.params);
    std::set<ChaveDocumentoInformacao> documentos;
    while (q.Proximo())
        documentos.emplace(static_cast<int>(q.NaPosicao(0).Inteiro()), static_cast<int>(q.NaPosicao(1).Inteiro()),
                           static_cast<int>(q.NaPosicao(2).Inteiro()), q.NaPosicao(3).Texto());
    return documentos;
}

namespace {

// Os pedaços não brancos de até 255 caracteres de um texto complementar, cortados no último branco,
// sem o infCpl vazio do XML da NF-e.
std::vector<std::string> PedacosTexto(std::string_view texto) {
    std::vector<std::string> pedacos;
    std::string resto = Aparar(texto);
    // Each pass removes the empty infCpl, trims again and cuts one piece from the front.
    while (!resto.empty()) {
        for (size_t pos = resto.find(kInfCplVazio); pos != std::string::npos; pos = resto.find(kInfCplVazio, pos))
            resto.erase(pos, kInfCplVazio.size());
        resto = Aparar(resto);
        if (resto.empty()) break;
        std::string pedaco;
        // Up to 255 characters fit whole in one piece.
        if (resto.size() < 256) {
            pedaco = std::move(resto);
            resto.clear();
        } else {
            // O último branco entre a 2ª e a 255ª posição corta o pedaço; sem branco, 255 caracteres.
            size_t corte = 254;
            while (corte >= 1 && resto[corte] != ' ') --corte;
            if (corte >= 1) {
                pedaco = resto.substr(0, corte);
                resto.erase(0, corte + 1);
            } else {
                // With no space in that range the cut is made at 255 characters.
                pedaco = resto.substr(0, 255);
                resto.erase(0, 255);
            }
        }
        // Pieces made only of blanks are dropped.
        if (!EmBranco(pedaco)) pedacos.push_back(std::move(pedaco));
    }
    return pedacos;
}

}  // namespace

// One C110 per piece, each pointing to the 0450 code that GerarRegistro0450 gives for that piece,
// with TXT_COMPL left empty; returns whether any C110 was written.
bool GerarC110(core::Geracao& g, std::string_view texto) {
    const std::vector<std::string> pedacos = PedacosTexto(texto);
    core::TRegistroEFD r;
    for (const std::string& pedaco : pedacos) {
        r.Clear();
        r.SetCampo("REG", "C110");
        r.SetCampo("COD_INF", GerarRegistro0450(g, pedaco));
        r.SetCampo("TXT_COMPL", "");
        g.GravarRegistro(r);
    }
    return !pedacos.empty();
}

// The 0450 code of the first piece of the first information by COD_INF_IC, or empty when there is
// no information or its text has no piece; it uses c.participante with no fallback to 0.
std::string CodigoInformacaoDocumento(core::Geracao& g, const TChaveInformacao& c) {
    const std::vector<TInformacao> informacoes = Informacoes(g, c.participante, c);
    if (informacoes.empty()) return {};
    const std::vector<std::string> pedacos = PedacosTexto(informacoes.front().TXT_COMPL_IC);
    return pedacos.empty() ? std::string() : GerarRegistro0450(g, pedacos.front());
}

void GerarC110Documento(core::Geracao& g, std::string_view texto, TAjustesDocumento& ajustes) {
    // The flag only goes up, so later calls for the same document see that a C110 exists.
    if (GerarC110(g, texto)) ajustes.c110Gravado = true;
}

// 'refs' is taken by value, so the series can be rewritten without touching the caller's list.
void GravarReferencias(core::Geracao& g, TAjustesDocumento& ajustes, std::vector<TDocumentoReferenciado> refs,
                       std::string_view textoC110) {
    // With no references there is no C110 and no C113.
    if (refs.empty()) return;
    // A série como a do C100 do documento citado (três dígitos quando a regra vale para o modelo).
    for (TDocumentoReferenciado& d : refs) d.SER = SerieDocumento(g, d.COD_MOD, d.SER);
    // O C113 é filho do C110: sem um C110 do documento, o texto que diz quais documentos são citados.
    GerarC110Documento(g, textoC110, ajustes);
    // If the document still has no C110 (its text was blank or only the empty infCpl), the listing
    // of the references becomes the C110.
    if (!ajustes.c110Gravado) GerarC110Documento(g, TextoDasReferencias(refs), ajustes);
    // The C113 records follow their C110, in list order.
    for (const TDocumentoReferenciado& d : refs) GravarC113(g, d);
}

// Reads the document's informations, references and adjustments once, then walks the informations
// in code order, writing C110/C113 and filling the C195/C197 area of 'ajustes'.
void GerarInfComplementar(core::Geracao& g, const TChaveInformacao& c, TAjustesDocumento& ajustes) {
    int participante = c.participante;
    std::vector<TInformacao> informacoes = Informacoes(g, participante, c);
    // Entries issued by the company may keep their information under participant 0, and the
    // participant found here is then used for references and adjustments too.
    if (informacoes.empty() && c.direcao == 'E' && c.emitidaPelaEmpresa) {
        participante = 0;
        informacoes = Informacoes(g, participante, c);
    }
    // With no information nothing is written and 'ajustes' stays untouched.
    if (informacoes.empty()) return;
    const std::vector<TReferencia> referencias = Referencias(g, participante, c);
    const std::vector<TAjusteInformado> ajustesInformados = AjustesInformados(g, participante, c);
    bool notasReferenciadasLidas = false;  // NOTASAI_NFREF: uma vez por documento
    bool comAjustes = false;
    for (const TInformacao& inf : informacoes) {
        std::vector<TDocumentoReferenciado> refs;
        // References match the information by code.
        for (const TReferencia& r : referencias)
            if (r.COD_INF_ID == inf.COD_INF_IC) refs.push_back(DeReferencia(g, c.filial, r));
        if (!refs.empty()) {
            GravarReferencias(g, ajustes, refs, inf.TXT_COMPL_IC);
            // Set only for references from INFCOMPL_NF_DOCREF.
            ajustes.c113Gravado = true;
        } else if (c.direcao == 'S' && !notasReferenciadasLidas) {
            // As notas citadas pela nota de saída vão uma vez só, debaixo da primeira informação que
            // não tem referências próprias; esses C113 não contam para a observação do CFOP.
            notasReferenciadasLidas = true;
            GravarReferencias(g, ajustes, NotasReferenciadas(g, c), inf.TXT_COMPL_IC);
        }
        // True when any adjustment carries this information's code.
        const bool temAjustes = std::any_of(ajustesInformados.begin(), ajustesInformados.end(),
                                            [&](const TAjusteInformado& a) { return a.COD_INF_AJ == inf.COD_INF_IC; });
        if (temAjustes) {
            AjustesDaInformacao(g, c, inf, ajustesInformados, ajustes);
            comAjustes = true;
        }
        // Once any adjustment has been found, or any C110 or C113 written, later informations
        // without references or adjustments add nothing: information 1 with adjustments and
        // information 2 with plain text give no C110 and no C195 for 2.
        if (comAjustes || ajustes.c110Gravado || ajustes.c113Gravado) continue;
        // Otherwise the text becomes a C110, unless its type is "C195", in which case it is stored
        // as a C195 with no C197.
        if (inf.TIPO_REG_IC != "C195")
            GerarC110Documento(g, inf.TXT_COMPL_IC, ajustes);
        else
            ajustes.cdsRegC195.push_back({inf.COD_INF_IC, inf.TXT_COMPL_IC, inf.OBS_OBS});
    }
}

// Writes each stored C195 followed by the C197 lines with the same COD_OBS; a C197 whose code
// matches no C195 is not written.
void GravarC195C197(core::Geracao& g, TAjustesDocumento& ajustes) {
    for (const TRegC195& obs : ajustes.cdsRegC195) {
        GravarObservacao(g, "C195", obs.COD_OBS, obs.TXT_REG_460, obs.TXT_COMPL);
        for (const TRegC197& a : ajustes.cdsRegC197) {
            if (a.COD_OBS != obs.COD_OBS) continue;
            GravarC197(g, {.COD_AJ = a.COD_AJ,
                           .DESCR_COMPL_AJ = a.DESCR_COMPL_AJ,
                           .COD_ITEM = a.COD_ITEM,
                           .base = a.VL_BC_ICMS,
                           .aliquota = a.ALIQ_ICMS,
                           .valor = a.VL_ICMS,
                           .outros = a.VL_OUTROS});
        }
    }
}

// The CFOP rule of the branch is tried first, then the one of branch 0; "S" or "A" requires the
// C113, and no rule means it isn't required.
bool ExigeC113(const core::Geracao& g, int filial, const std::string& cfop) {
    const core::TCfop* regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(filial, cfop));
    if (!regra) regra = core::Localizar(g.caches->cdsCFOP, std::make_pair(0, cfop));
    return regra && (regra->EXIGIR_GERACAO_REG_C113_CF == "S" || regra->EXIGIR_GERACAO_REG_C113_CF == "A");
}

}  // namespace blocks
