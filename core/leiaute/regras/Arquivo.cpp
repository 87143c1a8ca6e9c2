// Regras do guia do arquivo inteiro: presença de registros e blocos, cadastros sem uso.
#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"

#include <fmt/format.h>

#include "util/Texto1252.h"

namespace leiaute::interno {

// Runs once after the last line. It first closes the pending C140 and every group still open, so
// their closing checks report before the whole-file checks. It then compares each block's IND_MOV
// with its content, checks required records, checks ST and DIFAL apuração by UF, and looks for
// master codes nobody used.
void Regras::Fim() {
    if (c140_.linha) FecharC140();
    // Groups are popped from the back, so the innermost open group is closed first. Each is moved
    // out before Fechar runs on it.
    while (!abertos_.empty()) {
        Aberto a = std::move(abertos_.back());
        abertos_.pop_back();
        Fechar(a);
    }
    // A register never counted reads as 0, so an absent record and a zero count behave the same in
    // every check below.
    auto conta = [&](std::string_view reg) -> int64_t {
        const auto it = e_.contagem.find(reg);
        return it == e_.contagem.end() ? 0 : it->second;
    };
    auto linhaDe = [&](std::string_view reg) -> int64_t {
        const auto it = primeiraLinha_.find(reg);
        return it == primeiraLinha_.end() ? 0 : it->second;
    };
    // indMov maps a block letter to (line of x001, IND_MOV text). n counts the block's lines other
    // than its x001 and x990, and also other than 0000 in block 0 and 9999 in block 9. Example:
    // block C with 12 lines, one C001 and one C990, gives n = 10.
    for (const auto& [bloco, lv] : e_.indMov) {
        const std::string b(1, bloco);
        int64_t n =
            e_.linhasBloco[static_cast<unsigned char>(bloco)] - conta(b + "001") - conta(b + "990");
        if (bloco == '0') n -= conta("0000");
        if (bloco == '9') n -= conta("9999");
        const std::string reg = b + "001";
        // The chain is else-if, so at most one of these problems fires per block: "1" with other
        // lines, "0" with none, or block K with "0" but no K100.
        if (lv.second == "1" && n)
            Problema("ind_mov", lv.first, reg, "IND_MOV", "1",
                     Texto("o bloco tem {} outras linhas", n));
        else if (lv.second == "0" && !n)
            Problema("ind_mov", lv.first, reg, "IND_MOV", "0", util::W("o bloco está vazio"));
        else if (lv.second == "0" && bloco == 'K' && !conta("K100"))
            Problema("ind_mov", lv.first, reg, "IND_MOV", "0",
                     util::W("bloco K com movimento sem K100"));
    }
    // K010 is checked only when block K declares "0", Depois(2023) holds, and no K010 was counted.
    // The problem is placed on the K001 line.
    if (const auto k = e_.indMov.find('K');
        k != e_.indMov.end() && k->second.second == "0" && Depois(2023) && !conta("K010"))
        Problema("k010_obrigatorio", k->second.first, "K001", "", "",
                 util::W("bloco K com movimento sem K010"));
    // O 1010 existe a partir de 07/2012; antes dele o bloco 1 só abre e fecha.
    if (conta("1001") && !conta("1010") && Depois(2012, 7))
        Problema("bloco1_1010", linhaDe("1001"), "1001", "", "",
                 util::W("bloco 1 sem o registro 1010"));
    // Each of E100 and E110 that is missing gives its own problem, both on the E001 line.
    if (conta("E001"))
        for (const std::string_view reg : {"E100", "E110"})
            if (!conta(reg))
                Problema("e001_obrigatorios", linhaDe("E001"), "E001", "", "",
                         Texto("bloco E sem {}", reg));
    // semFilho_ holds (line, register) pairs. Each pair is matched against every (parent, child)
    // in kExigemFilho, so a parent listing two required children can report twice.
    for (const auto& [linha, reg] : semFilho_)
        for (const auto& [pai, filho] : kExigemFilho)
            if (pai == reg)
                Problema("filho_ausente", linha, reg, "", "", Texto("{} sem {}", reg, filho));
    ConferirInventarioSt();
    const int64_t l0 = linhaDe("0000");
    // Only IND_ATIV "0" and "1" are checked. "0" needs E500, and also 0002 when codVer is 14 or
    // more. "1" with an E500 is reported at the E500 line.
    if (indAtiv_ == "0") {
        if (!conta("E500"))
            Problema("ind_ativ", l0, "0000", "IND_ATIV", "0",
                     util::W("industrial (IND_ATIV 0) sem apuração do IPI (E500)"));
        if (!conta("0002") && codVer >= 14)
            Problema("ind_ativ", l0, "0000", "IND_ATIV", "0",
                     util::W("industrial (IND_ATIV 0) sem o registro 0002"));
    } else if (indAtiv_ == "1" && conta("E500")) {
        Problema("ind_ativ", linhaDe("E500"), "E500", "", "",
                 util::W("apuração do IPI com IND_ATIV 1 no 0000"));
    }
    // Any positive ST total or any ST adjustment without a single E200 gives one problem, on
    // linhaSt_.
    if ((stTotal_ > 0 || stAjuste_) && !conta("E200"))
        Problema("e200_obrigatorio", linhaSt_, "", "", "",
                 util::W("ICMS ST nos documentos sem apuração do ST (E200)"));
    // Once any E200 exists, each UF in stUfs_ needs an E200 of its own. Example: ST for SP in the
    // documents with only an E200 for MG reports SP at SP's first line.
    if (conta("E200"))
        for (const auto& [uf, linha] : stUfs_)
            if (!e200Ufs_.count(uf))
                Problema("e200_obrigatorio", linha, "", "", uf,
                         Texto("ICMS-ST para {} nos documentos sem apuração do ST (E200) dessa UF", uf));
    // An empty UF (unknown destination) is satisfied by any E300 at all; a named UF needs an E300
    // of that same UF.
    for (const auto& [uf, linha] : difalUfs_)
        if ((uf.empty() && e300Ufs_.empty()) || (!uf.empty() && !e300Ufs_.count(uf)))
            Problema("e300_obrigatorio", linha, "C101", "", uf,
                     Texto("DIFAL/FCP para {} sem apuração do DIFAL (E300) dessa UF",
                           uf.empty() ? "UF desconhecida" : uf));
    // With quebradas_ set, only the unused-master check is skipped; everything above has already
    // run.
    if (quebradas_) return;
    // A code counts as used if its usado flag was set, or if usosAntecipados lists it under the
    // same master register. Each unused code is reported at its own line.
    for (const auto& [mestre, codigos] : e_.mestres) {
        const auto antecipados = e_.usosAntecipados.find(mestre);
        for (const auto& [codigo, m] : codigos)
            if (!m.usado &&
                (antecipados == e_.usosAntecipados.end() || !antecipados->second.count(codigo)))
                Problema("mestre_sem_uso", m.linha, mestre, "", codigo,
                         util::W("código não usado por nenhum outro registro"));
    }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// The ids match the ones passed to Problema in Fim. Each entry holds an id, its registers, its
// fields, a list of REG.FIELD names, a severity and a short text.
constexpr Regra kRegras[] = {
    {"ind_mov", "*", "IND_MOV",
     "B001.IND_DAD C001.IND_MOV D001.REG G001.IND_MOV H001.IND_MOV K001.IND_MOV", Gravidade::Erro,
     "IND_MOV 1 só com abertura e encerramento; 0 com registros"},
    {"k010_obrigatorio", "K010", "", "K010.REG", Gravidade::Erro,
     "bloco K com movimento tem o K010 (a partir de 2023)"},
    {"bloco1_1010", "1001 1010", "", "1001.IND_MOV", Gravidade::Erro,
     "bloco 1 com o 1010 (a partir de 07/2012)"},
    {"e001_obrigatorios", "E001", "", "E001.IND_MOV", Gravidade::Erro, "bloco E com E100 e E110"},
    {"e200_obrigatorio", "E200", "", "E200.REG", Gravidade::Erro,
     "ICMS-ST nos documentos com apuração do ST"},
    {"e300_obrigatorio", "E300", "", "E300.REG", Gravidade::Erro,
     "DIFAL ou FCP nos documentos com o E300 da UF"},
    {"mestre_sem_uso", "0150 0190 0200 0400 0450 0460", "",
     "0150.COD_PART 0190.UNID 0200.REG 0200.COD_ITEM 0400.COD_NAT 0450.COD_INF", Gravidade::Erro,
     "cadastro usado por algum outro registro"},
};

}  // namespace

// Pairs this file's project path with the table above.
ListaRegras RegrasArquivo() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
