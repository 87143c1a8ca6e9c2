// Regras do guia que são só uma tabela: o campo maior que zero, a data até o fim do período ou
// dentro dele, a chave que não se repete sob o mesmo pai, os campos do processo e o mês de
// referência das obrigações. Um registro novo com uma dessas regras é uma linha a mais aqui.
#include <algorithm>

#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"
#include "util/Texto1252.h"

namespace leiaute::interno {

namespace {

// One table row: the registro code, the field name that PrepararRegrasDeCampo turns into a
// position, and the check letter that RegrasDeTabela switches on. Any letter other than 'p' is
// handled as a date check, and 'n' adds the lower bound.
struct CampoSimples {
    std::string_view registro, campo;
    char tipo;  // 'p' maior que zero, 'f' até o fim do período, 'n' dentro do período
};
// Every row is scanned for every registro kind, so row order does not matter and one registro may
// appear in several rows. A field that is not in the registro's layout gets no position and is
// skipped.
constexpr CampoSimples kCamposSimples[] = {
    {"C113", "NUM_DOC", 'p'},  {"D500", "NUM_DOC", 'p'},  {"E313", "NUM_DOC", 'p'},
    {"E313", "VL_AJ_ITEM", 'p'}, {"1105", "NUM_DOC", 'p'}, {"1110", "NUM_DOC", 'p'},
    {"1110", "QTD", 'p'},      {"1400", "VALOR", 'p'},    {"C500", "NUM_DOC_REF", 'p'},    {"D500", "DT_DOC", 'f'},
    {"D500", "DT_A_P", 'f'},   {"1100", "DT_DE", 'f'},    {"1100", "DT_RE", 'f'},
    {"1100", "DT_CHC", 'f'},   {"1100", "DT_AVB", 'f'},   {"1105", "DT_DOC", 'f'},
    {"0175", "DT_ALT", 'n'},   {"1910", "DT_INI", 'n'},   {"1910", "DT_FIN", 'n'},
};

// A chave de cada registro sob o seu pai; "COD_PART*" só entra no documento de terceiros.
constexpr std::pair<std::string_view, std::string_view> kChaves[] = {
    {"C110", "COD_INF"},
    {"C113", "IND_EMIT COD_PART* COD_MOD SER NUM_DOC"},
    {"C120", "NUM_DOC_IMP NUM_ACDRAW"},
    {"C141", "NUM_PARC"},
    {"C500", "IND_OPER IND_EMIT COD_PART SER SUB NUM_DOC DT_DOC CHV_DOCE"},
    {"D100", "IND_EMIT COD_PART* COD_MOD SER SUB NUM_DOC CHV_CTE"},
    {"D500", "IND_OPER IND_EMIT COD_PART SER SUB NUM_DOC DT_DOC"},
    {"D590", "CST_ICMS CFOP ALIQ_ICMS"},
    {"E100", "DT_INI DT_FIN"},
    {"1900", "IND_APUR_ICMS"},
    {"1910", "DT_INI DT_FIN"},
    {"K210", "COD_DOC_OS COD_ITEM_ORI"},
    {"K215", "COD_ITEM_DEST"},
    {"K220", "DT_MOV COD_ITEM_ORI COD_ITEM_DEST"},
    {"K230", "COD_DOC_OP COD_ITEM"},
    {"K235", "DT_SAIDA COD_ITEM COD_INS_SUBST"},
    {"K280", "DT_EST COD_ITEM IND_EST COD_PART"},
};

// Obrigações a recolher: processo e mês de referência.
constexpr std::string_view kObrigacoes[] = {"E116", "E250", "E316", "1926"};

}  // namespace

// Runs once per Especie and stores field positions rather than names, so RegrasDeTabela can index
// each parsed line directly. It fills the simple checks, the key positions, the third-party key
// position, the IND_EMIT position and the obligation flag.
void PrepararRegrasDeCampo(Especie& e) {
    const std::string_view reg = e.registro->codigo;
    for (const CampoSimples& c : kCamposSimples)
        if (c.registro == reg)
            if (const size_t k = e.Pos(c.campo); k != std::string_view::npos)
                e.simples.emplace_back(k, c.tipo);
    // The key list is split on single spaces. For C113, "IND_EMIT COD_PART* COD_MOD SER NUM_DOC"
    // puts four positions in e.chave and the position of COD_PART in e.chaveTerceiros.
    for (const auto& [r, campos] : kChaves) {
        if (r != reg) continue;
        size_t inicio = 0;
        while (inicio < campos.size()) {
            size_t fim = campos.find(' ', inicio);
            if (fim == std::string_view::npos) fim = campos.size();
            std::string_view nome = campos.substr(inicio, fim - inicio);
            // A trailing '*' marks the field that joins the key only when IND_EMIT is "1". The '*'
            // is removed before the lookup so that the real field name is found.
            const bool terceiros = nome.back() == '*';
            if (terceiros) nome.remove_suffix(1);
            if (const size_t k = e.Pos(nome); k != std::string_view::npos)
                (terceiros ? e.chaveTerceiros : e.chave.emplace_back()) = k;
            // After the last name, fim equals campos.size(), so inicio passes the end and the loop
            // stops.
            inicio = fim + 1;
        }
        // Stored for every keyed registro. When the layout has no IND_EMIT, Pos gives npos, and
        // the size check in RegrasDeTabela then never adds the third-party field.
        e.chaveEmitente = e.Pos("IND_EMIT");
    }
    // True only for E116, E250, E316 and 1926, which turns on the process and MES_REF checks.
    e.obrigacao = std::find(std::begin(kObrigacoes), std::end(kObrigacoes), reg) != std::end(kObrigacoes);
}

void Regras::RegrasDeTabela(const Especie& e, int64_t i, std::string_view reg, const Campos& p) {
    for (const auto& [k, tipo] : e.simples) {
        const std::string_view v = p[k];
        // Empty values are not checked here, so an empty field raises none of the table rules.
        if (v.empty()) continue;
        const std::string& nome = e.campos[k]->nome;
        if (tipo == 'p') {
            if (!Positivo(v)) Problema("campo_positivo", i, reg, nome, v, util::W("deve ser maior que zero"));
        } else if (const int d = DataNumero(v); d && dtFin_ && (d > dtFin_ || (tipo == 'n' && d < dtIni_))) {
            Problema(tipo == 'f' ? "data_ate_fim" : "data_no_periodo", i, reg, nome, v,
                     tipo == 'f' ? util::W("data após o fim do período (0000)")
                                 : util::W("data fora do período do arquivo (0000)"));
        }
    }
    if (!e.chave.empty()) {
        // O pai é o registro aberto logo acima desta linha: a chave vale sob ele.
        const int64_t pai = e_.pilha.size() >= 2 ? e_.pilha[e_.pilha.size() - 2].linha : 0;
        // Keeps one entry per registro code: the parent line the set belongs to and the key hashes
        // already seen under that parent.
        auto& [linhaPai, vistas] = chavesRegistro_[std::string(reg)];
        // When the parent changes, the set is emptied, so the same key under two different parents
        // is not reported.
        if (linhaPai != pai) linhaPai = pai, vistas.clear();
        std::string chave;
        // Each key field is followed by '|', so the values "1","23" and "12","3" give different
        // strings.
        for (const size_t k : e.chave) chave.append(p[k]).push_back('|');
        // The third-party field is appended only when both positions fall inside this line and
        // IND_EMIT is "1".
        if (e.chaveTerceiros < p.size() && e.chaveEmitente < p.size() && p[e.chaveEmitente] == "1")
            chave.append(p[e.chaveTerceiros]);
        // Only a std::hash of the key is stored, not the key itself, which keeps memory small.
        if (!vistas.insert(std::hash<std::string>{}(chave)).second)
            Problema("chave_repetida", i, reg, "", chave.substr(0, 80),
                     util::W("registro repetido (mesma chave sob o mesmo registro pai)"));
    }
    if (e.obrigacao) {
        auto campo = [&](std::string_view n) { return Pega(p, e, n); };
        const std::string_view num = campo("NUM_PROC"), ind = campo("IND_PROC"), proc = campo("PROC");
        const bool e2x = reg == "E250" || reg == "E316";
        // A filled NUM_PROC needs both IND_PROC and PROC. Only for E250 and E316 is an IND_PROC or
        // PROC without NUM_PROC also reported.
        if ((!num.empty() && (ind.empty() || proc.empty())) || (e2x && num.empty() && (!ind.empty() || !proc.empty())))
            Problema("obrigacao_processo", i, reg, "NUM_PROC", num,
                     util::W("NUM_PROC, IND_PROC e PROC preenchidos juntos"));
        const std::string_view m = campo("MES_REF");
        // This return leaves the whole method, which is safe only because the obligation block
        // comes last.
        if (m.empty()) return;
        // MES_REF is mmaaaa: six digits with a month from 01 to 12.
        const bool valido = m.size() == 6 && m.find_first_not_of("0123456789") == std::string_view::npos &&
                            m.substr(0, 2) >= "01" && m.substr(0, 2) <= "12";
        if (!valido)
            Problema("obrigacao_mes", i, reg, "MES_REF", m, util::W("mês inválido (mmaaaa)"));
        else if (dtIni_ && std::stoi(std::string(m.substr(2)) + std::string(m.substr(0, 2))) > dtIni_ / 100)
            Problema("obrigacao_mes", i, reg, "MES_REF", m,
                     util::W("mês de referência depois do mês do período (0000)"));
    }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Each entry holds, in this order: id, registros, fields, guide references (read by
// CoberturaGuia), severity and description. The ids must match the ones passed to Problema above.
constexpr Regra kRegras[] = {
    {"campo_positivo", "C113 C500 D500 E313 1105 1110 1400", "NUM_DOC NUM_DOC_REF VL_AJ_ITEM QTD VALOR",
     "C113.NUM_DOC C500.NUM_DOC_REF D500.NUM_DOC E313.NUM_DOC E313.VL_AJ_ITEM 1105.NUM_DOC 1110.NUM_DOC 1110.QTD "
     "1400.VALOR",
     Gravidade::Erro, "valor maior que zero"},
    {"data_ate_fim", "D500 1100 1105", "DT_DOC DT_A_P DT_DE DT_RE DT_CHC DT_AVB",
     "D500.DT_DOC 1100.DT_DE 1100.DT_RE 1100.DT_CHC 1100.DT_AVB 1105.DT_DOC",
     Gravidade::Erro, "data até o fim do período do arquivo"},
    {"data_no_periodo", "0175 1910", "DT_ALT DT_INI DT_FIN", "0175.DT_ALT 1910.DT_INI 1910.DT_FIN",
     Gravidade::Erro, "data dentro do período do arquivo"},
    {"chave_repetida", "C110 C113 C120 C141 C500 D100 D500 D590 E100 1900 1910 K210 K215 K220 K230 K235 K280",
     "", "C110.REG C113.REG C120.REG C141.REG C500.REG D100.REG D500.REG D590.REG E100.REG 1900.REG "
     "1910.REG K210.REG K215.REG K220.REG K230.REG K235.REG K280.REG",
     Gravidade::Erro, "chave do registro uma vez só sob o mesmo pai"},
    {"obrigacao_processo", "E116 E250 E316 1926", "NUM_PROC IND_PROC PROC",
     "E116.NUM_PROC E250.NUM_PROC E316.NUM_PROC 1926.NUM_PROC", Gravidade::Erro,
     "número, indicador e descrição do processo juntos"},
    {"obrigacao_mes", "E116 E250 E316 1926", "MES_REF",
     "E116.MES_REF E250.MES_REF E316.MES_REF 1926.MES_REF", Gravidade::Erro,
     "mês de referência válido e não depois do período"},
};

}  // namespace

// Pairs this table with the path of this source file, which ListaTsv prints as the rule's file.
ListaRegras RegrasCampos() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
