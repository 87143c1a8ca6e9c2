/*
 * Builds a fixed EFD text file for one month, standing in for another system's output, and writes
 * it to a folder. GravarArquivoOutroSistema writes out the register lines of each block, with the
 * dates taken from the month it is given. Montar wraps each block in its opening and closing
 * registers, then appends block 9 with the count of every register code. The layout version comes
 * from the month's last day. K010 and the extra 0220 field depend on whether the month starts on
 * or after 2023 and 2022. The lines are written with CRLF endings.
 */
#include "erp/demo/UnificacaoDemo.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "blocks/bloco0/Abertura.h"
#include "erp/demo/NotasSaidaDemo.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace demo {

using util::DataHora;

namespace {

// Um bloco do arquivo: as linhas depois da abertura, sem o encerramento.
struct Bloco {
    // The first character is the block letter, which forms the closing code "X990". For example,
    // "C001" closes with "|C990|".
    const char* abertura;  // "0001", "C001"...
    std::vector<std::string> linhas;
};

// Takes the four characters after the leading pipe, so "|C100|1|..." gives "C100". Every line must
// start with '|' and have at least five characters, or substr returns a shorter code or throws.
std::string Codigo(const std::string& linha) { return linha.substr(1, 4); }

// O arquivo inteiro: cada bloco com a sua abertura e o seu encerramento, e o bloco 9 com as contagens.
std::vector<std::string> Montar(const std::string& abertura0000, const std::vector<Bloco>& blocos) {
    std::vector<std::string> arquivo{abertura0000};
    for (const Bloco& b : blocos) {
        // The opening indicator is 1 for a block with no lines and 0 otherwise, so the empty B
        // block becomes "|B001|1|".
        arquivo.push_back(fmt::format("|{}|{}|", b.abertura, b.linhas.empty() ? 1 : 0));
        arquivo.insert(arquivo.end(), b.linhas.begin(), b.linhas.end());
        // The 0000 line sits outside block 0's lines but is counted in 0990. So 0990 is the line
        // count, plus the opening and the closing, plus one.
        const size_t com0000 = b.abertura[0] == '0';
        arquivo.push_back(fmt::format("|{}990|{}|", b.abertura[0], b.linhas.size() + 2 + com0000));
    }
    // Counts every line written so far by code, which covers blocks 0 to 1 but nothing of block 9
    // yet.
    std::map<std::string, int> porCodigo;
    for (const std::string& l : arquivo) ++porCodigo[Codigo(l)];
    // Each of these three registers appears exactly once in block 9, so its count is set directly.
    porCodigo["9001"] = porCodigo["9990"] = porCodigo["9999"] = 1;
    porCodigo["9900"] = 0;
    // The key "9900" is inserted before size() is taken, so the count includes the 9900 line that
    // reports 9900 itself. With 40 codes in total, there are 40 lines "|9900|...|".
    porCodigo["9900"] = static_cast<int>(porCodigo.size());
    arquivo.push_back("|9001|0|");
    for (const auto& [codigo, n] : porCodigo) arquivo.push_back(fmt::format("|9900|{}|{}|", codigo, n));
    // Block 9 holds the 9001 line, one 9900 line per code, the 9990 line and the 9999 line, which
    // is the 9900 count plus 3.
    arquivo.push_back(fmt::format("|9990|{}|", porCodigo["9900"] + 3));
    // The +1 counts this 9999 line itself, which is not yet in arquivo.
    arquivo.push_back(fmt::format("|9999|{}|", arquivo.size() + 1));
    return arquivo;
}

// O estoque escriturado dos parafusos e das porcas no fim do mês, com uma correção do mês anterior.
std::vector<std::string> BlocoK(const DataHora& inicio, const std::string& primeiroDia, const std::string& ultimoDia) {
    // Holds only the K register lines; Montar adds K001 and K990.
    std::vector<std::string> k;
    // K010 is emitted only for months starting from 2023.
    if (inicio >= DataHora::Data(2023, 1, 1)) k.push_back("|K010|1|");
    // K280 corrects the previous month, so its date is the last day of the month before 'inicio'.
    // For January this is 31 December of the previous year.
    util::TData anterior(inicio);
    anterior.DecMes(1);
    const DataHora fimAnterior = anterior.UltimoDia();
    k.insert(k.end(), {fmt::format("|K100|{}|{}|", primeiroDia, ultimoDia),
                       fmt::format("|K200|{}|9001|400,000|0||", ultimoDia),
                       fmt::format("|K200|{}|9002|250,000|0||", ultimoDia),
                       fmt::format("|K280|{:02}{:02}{:04}|9002|10,000||0||", fimAnterior.dia, fimAnterior.mes,
                                   fimAnterior.ano)});
    return k;
}

}  // namespace

// Uses only the year and month, so any day of the same month gives the same name, and writing
// again replaces the file.
std::string NomeArquivoOutroSistema(const DataHora& mes) {
    return fmt::format("SPED_OUTRO_SISTEMA_{:04}_{:02}.TXT", mes.ano, mes.mes);
}

void GravarArquivoOutroSistema(const std::filesystem::path& pasta, const DataHora& mes) {
    const util::TData m(mes);
    const DataHora inicio = m.PrimeiroDia(), fim = m.UltimoDia();
    // Formats day d of the month as ddmmaaaa. The day is not checked against the month; callers
    // pass 1, 5, 6, 7 and the last day.
    const auto dia = [&](int d) { return fmt::format("{:02}{:02}{:04}", d, m.Mes(), m.Ano()); };
    const std::string versao = blocks::CodigoVersaoLeiaute(fim);
    // From 2022 the 0220 line carries one more empty trailing field.
    const bool comCodigoBarra0220 = inicio >= DataHora::Data(2022, 1, 1);
    // Access keys for the sale, the purchase and the freight documents, dated the 5th, 6th and
    // 7th. Their series and numbers match the C100 and D100 lines below.
    const std::string venda = ChaveAcessoDemo("31", DataHora::Data(m.Ano(), m.Mes(), 5), "17432896000180", "55", 9, 9001);
    const std::string compra = ChaveAcessoDemo("31", DataHora::Data(m.Ano(), m.Mes(), 6), "11444777000161", "55", 1, 9002);
    const std::string frete = ChaveAcessoDemo("31", DataHora::Data(m.Ano(), m.Mes(), 7), "05871336000143", "57", 1, 9003);
    // The due date is the 9th of the next month, and December rolls over. For month 12 of 2024,
    // ano is 2025 and mes is 12 % 12 + 1 = 1; for month 5, mes is 6.
    const DataHora vencimento = DataHora::Data(m.Ano() + (m.Mes() == 12), m.Mes() % 12 + 1, 9);

    // The blocks are passed in file order. In E110, the 1800 of debits is the sale's C190 ICMS,
    // and the 396 of credits is 360 from the purchase C190 plus 36 from D190. The 50 is the E111
    // credit, so 1800 − 396 − 50 = 1354, the amount paid in E116.
    const std::vector<std::string> arquivo = Montar(
        fmt::format("|0000|{}|0|{}|{}|ESTRUTURAS METALICAS SERRA AZUL LTDA|17432896000180||MG|1862491370083|3118601|"
                    "0451237||B|1|",
                    versao, dia(1), dia(fim.dia)),
        {
            {"0001",
             {
                 // O cliente e a transportadora também estão no ERP (os códigos são os mesmos); o
                 // fornecedor de parafusos só no outro sistema.
                 "|0150|C000101|CONSTRUTORA HORIZONTE LTDA|1058|21483916000110||0627318940011|3106200||RUA DOS "
                 "GUAJAJARAS|1470|ANDAR 8|CENTRO|",
                 "|0150|F000203|TRANSPORTES RODOMINAS LTDA|1058|05871336000143||0629184770044|3118601||AVENIDA JOAO "
                 "CESAR DE OLIVEIRA|5200|GALPAO B|BEATRIZ|",
                 "|0150|F009001|PARAFUSOS DO VALE LTDA|1058|11444777000161|||3106200||RUA DOS PARAFUSOS|90||CENTRO|",
                 "|0190|PC|PECA|",
                 "|0190|CX|CAIXA COM 50 PECAS|",
                 "|0200|9001|PARAFUSO SEXTAVADO M12 X 40|||PC|01|73181500||73||18,00||",
                 comCodigoBarra0220 ? "|0220|CX|50,000000||" : "|0220|CX|50,000000|",
                 "|0200|9002|PORCA SEXTAVADA M12|||PC|01|73181600||73||18,00||",
                 // Os mesmos números que a geração dá às suas naturezas e textos, com outros textos.
                 "|0400|000001|COMPRA DE PARAFUSOS PARA AS OBRAS|",
                 "|0450|000001|Material entregue diretamente na obra.|",
                 "|0460|OBSVND|Estrutura montada pelo sistema de obras.|",
                 "|0460|AJFRET|Ajustes do credito do frete das compras.|",
                 "|0500|01012024|01|A|5|1.1.3.01|ESTOQUE DE MATERIAIS|",
             }},
            {"B001", {}},
            {"C001",
             {
                 fmt::format("|C100|1|0|C000101|55|00|009|000009001|{}|{}|{}|10000,00|1|0,00|0,00|10000,00|0|0,00|"
                             "0,00|0,00|10000,00|1800,00|0,00|0,00|0,00|165,00|760,00|0,00|0,00|",
                             venda, dia(5), dia(5)),
                 "|C110|000001||",
                 "|C190|000|5101|18,00|10000,00|10000,00|1800,00|0,00|0,00|0,00|0,00||",
                 "|C195|OBSVND|Estrutura montada na obra do cliente.|",
                 "|C197|MG10990001|AJUSTE INFORMATIVO DA OBRA||0,00|0,00|0,00|0,00|",
                 fmt::format("|C100|0|1|F009001|55|00|001|000009002|{}|{}|{}|2000,00|1|0,00|0,00|2000,00|1|0,00|"
                             "0,00|0,00|2000,00|360,00|0,00|0,00|0,00|33,00|152,00|0,00|0,00|",
                             compra, dia(6), dia(7)),
                 "|C170|001|9001||1000,00000|PC|1500,00|0,00|0|000|1101|000001|1500,00|18,00|270,00|0,00|0,00|0,00|0|"
                 "03||0,00|0,00|0,00|50|1500,00|1,65|||24,75|50|1500,00|7,60|||114,00|1.1.3.01|0,00|",
                 "|C170|002|9002||1000,00000|PC|500,00|0,00|0|000|1101|000001|500,00|18,00|90,00|0,00|0,00|0,00|0|03|"
                 "|0,00|0,00|0,00|50|500,00|1,65|||8,25|50|500,00|7,60|||38,00|1.1.3.01|0,00|",
                 "|C190|000|1101|18,00|2000,00|2000,00|360,00|0,00|0,00|0,00|0,00||",
             }},
            {"D001",
             {
                 fmt::format("|D100|0|1|F000203|57|00|001||000009003|{}|{}|{}|0||300,00|0,00|1|300,00|300,00|36,00|"
                             "0,00|||3106200|3118601|",
                             frete, dia(7), dia(7)),
                 "|D190|000|1352|12,00|300,00|300,00|36,00|0,00||",
                 "|D195|AJFRET|Frete da compra de parafusos.|",
                 "|D197|MG10990003|FRETE DA COMPRA DE PARAFUSOS||0,00|0,00|0,00|0,00|",
             }},
            {"E001",
             {
                 fmt::format("|E100|{}|{}|", dia(1), dia(fim.dia)),
                 "|E110|1800,00|0,00|0,00|0,00|396,00|0,00|50,00|0,00|0,00|1354,00|0,00|1354,00|0,00|0,00|",
                 "|E111|MG020001|CREDITO PRESUMIDO DAS OBRAS|50,00|",
                 fmt::format("|E116|000|1354,00|{:02}{:02}{:04}|1206|||||{:02}{:04}|", vencimento.dia, vencimento.mes,
                             vencimento.ano, m.Mes(), m.Ano()),
             }},
            {"G001", {}},
            {"H001", {}},
            {"K001", BlocoK(inicio, dia(1), dia(fim.dia))},
            {"1001",
             {"|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|", "|1400|9001|3106200|1000,00|",
              // Uma apuração em separado das obras, com o saldo credor do mês anterior.
              "|1900|4|APURACAO EM SEPARADO DAS OBRAS|", fmt::format("|1910|{}|{}|", dia(1), dia(fim.dia)),
              "|1920|0,00|300,00|0,00|0,00|0,00|0,00|100,00|200,00|0,00|200,00|0,00|0,00|",
              "|1921|MG000003|DIFERENCA DE ALIQUOTA DAS OBRAS|300,00|",
              fmt::format("|1926|000|200,00|15{:02}{:04}|2196||||APURACAO DAS OBRAS|{:02}{:04}|", vencimento.mes,
                          vencimento.ano, m.Mes(), m.Ano())}},
        });

    const std::filesystem::path caminho = pasta / NomeArquivoOutroSistema(mes);
    // Binary mode keeps "\r\n" exactly as written on every platform.
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    for (const std::string& l : arquivo) f << l << "\r\n";
    // The stream's error state persists, so a failed open or any failed write is reported here,
    // once, after all the lines.
    if (!f) throw std::runtime_error(util::W("Não foi possível gravar ") + caminho.string());
}

}  // namespace demo
