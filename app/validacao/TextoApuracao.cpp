/*
 * Formats the tax calculation summary as text lines, one block per tax: name in 11 columns, label
 * in 15, value right-aligned in 14. Moeda turns a Dinheiro held in ten-thousandths into Brazilian
 * money text.
 */
#include "app/validacao/TextoApuracao.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace app {

std::string Moeda(core::Dinheiro valor) {
    const int64_t decimilesimos = valor.Decimilesimos();
    // Centavos arredondados na segunda casa, metade para longe do zero, como no arquivo.
    const int64_t centavos = (std::llabs(decimilesimos) + 50) / 100;
    std::string inteiro = std::to_string(centavos / 100);
    for (int pos = static_cast<int>(inteiro.size()) - 3; pos > 0; pos -= 3) inteiro.insert(pos, ".");
    return fmt::format("{}{},{:02}", decimilesimos < 0 && centavos > 0 ? "-" : "", inteiro, centavos % 100);
}

namespace {

// Texto UTF-8 alinhado à esquerda em 'largura' colunas: os acentos ocupam uma coluna só.
std::string Coluna(std::string_view texto, size_t largura) {
    size_t colunas = 0;
    // Counts the bytes that are not UTF-8 continuation bytes, so "débitos" (8 bytes) takes 7
    // columns. Longer text is never cut.
    for (char c : texto) colunas += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return std::string(texto) + std::string(colunas < largura ? largura - colunas : 0, ' ');
}

void Imposto(std::vector<std::string>& linhas, const std::string& nome, const blocks::TSaldoImposto& s) {
    const core::Dinheiro zero{};
    std::vector<std::pair<const char*, core::Dinheiro>> valores = {{"débitos", s.debitos}, {"créditos", s.creditos}};
    if (s.deducoes != zero) valores.push_back({"deduções", s.deducoes});
    // The block ends with "a transportar" only when a credit is carried and nothing is due.
    // Otherwise it ends with "a recolher", even when that is zero.
    if (s.credorTransportar > zero && s.aRecolher == zero)
        valores.push_back({"a transportar", s.credorTransportar});
    else
        valores.push_back({"a recolher", s.aRecolher});
    if (s.debitosEspeciais != zero) valores.push_back({"déb. especiais", s.debitosEspeciais});
    bool primeira = true;
    for (const auto& [rotulo, valor] : valores) {
        // The tax name appears only on the first line of its block.
        linhas.push_back(Coluna(primeira ? nome : "", 11) + Coluna(rotulo, 15) + fmt::format("{:>14}", Moeda(valor)));
        primeira = false;
    }
}

}  // namespace

std::vector<std::string> LinhasApuracao(const blocks::TResumoApuracao& resumo) {
    std::vector<std::string> linhas;
    if (resumo.temIcms) Imposto(linhas, "ICMS", resumo.icms);
    for (const blocks::TSaldoImposto& st : resumo.st) Imposto(linhas, "ICMS-ST " + st.uf, st);
    for (const blocks::TSaldoImposto& difal : resumo.difal) Imposto(linhas, "DIFAL " + difal.uf, difal);
    // A single line replaces both ST and DIFAL when neither has any entry.
    if (resumo.st.empty() && resumo.difal.empty()) linhas.push_back("ICMS-ST e DIFAL: sem apuração no mês");
    if (resumo.temIpi)
        Imposto(linhas, "IPI", resumo.ipi);
    else
        linhas.push_back("IPI: a filial não apura IPI");
    return linhas;
}

}  // namespace app
