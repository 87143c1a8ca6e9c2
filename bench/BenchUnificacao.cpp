// Mede o que a unificação de um arquivo grande acrescenta à geração do mês da demonstração: o
// arquivo de outro sistema da demonstração, aumentado para cerca de 500.000 linhas (milhares de
// participantes e mais de cem mil notas de entrada com dois itens), contra a mesma geração sem ele.
//   bench_unificacao [linhas] [rodadas]   (padrão 500000 e 2 rodadas; vale o melhor tempo de cada)

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DmPrinc.h"
#include "bench/Medicao.h"
#include "core/ArquivoTxt.h"
#include "erp/demo/NotasSaidaDemo.h"
#include "erp/demo/UnificacaoDemo.h"
#include "util/Datas.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

// Reads the file as lines and drops each trailing carriage return, so CRLF lines compare equal to
// the plain strings AumentarArquivo searches for; a file that cannot be opened yields an empty
// vector.
std::vector<std::string> LerLinhas(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(f, l);) {
        if (l.ends_with('\r')) l.pop_back();
        linhas.push_back(l);
    }
    return linhas;
}

// O arquivo da demonstração com 5.000 participantes a mais e a nota de entrada dele repetida (com
// outro número e outra chave) até o arquivo ter cerca de 'alvo' linhas. Devolve o número de linhas.
int64_t AumentarArquivo(const fs::path& origem, const fs::path& destino, const util::DataHora& mes, int64_t alvo) {
    const std::vector<std::string> linhas = LerLinhas(origem);
    std::ofstream f(destino, std::ios::binary | std::ios::trunc);
    int64_t escritas = 0;
    auto escrever = [&](const std::string& l) { f << l << "\r\n", ++escritas; };
    // The first line starting with |C100|0|1| marks the note to repeat, and the four lines from it
    // are copied as its C100, two C170 and C190.
    auto inicioNota = std::ranges::find_if(linhas, [](const std::string& l) { return l.starts_with("|C100|0|1|"); });
    const std::vector<std::string> nota(inicioNota, inicioNota + 4);  // C100, dois C170, C190
    // Counts the original lines plus the 5,000 added 0150 lines; each repeated note adds 4 lines.
    const int64_t fixas = static_cast<int64_t>(linhas.size()) + 5000;
    // Example: alvo 500000 with 1,000 original lines gives (500000 - 6000) / 4 = 123500 notes; at
    // least one note is always written.
    const int64_t notas = std::max<int64_t>(1, (alvo - fixas) / 4);
    // The key of note 9002, searched for in each copy of the C100 and replaced by the key built
    // for the new number.
    const std::string chaveOriginal = demo::ChaveAcessoDemo("31", mes, "11444777000161", "55", 1, 9002);
    for (const std::string& l : linhas) {
        // The 9999 total is rewritten as the lines written so far plus itself, because the added
        // participants and notes change the count.
        if (l.starts_with("|9999|")) {
            escrever("|9999|" + std::to_string(escritas + 1) + "|");
        } else if (l.starts_with("|0150|F009001|")) {
            escrever(l);
            for (int i = 1; i <= 5000; ++i)
                escrever("|0150|F1" + std::to_string(10000 + i) + "|FORNECEDOR " + std::to_string(i) +
                         "|1058|11444777000161|||3106200||RUA DOS PARAFUSOS|90||CENTRO|");
        } else if (l == nota.front()) {
            // The original note is replaced by notas copies numbered from 100000 upward, each with
            // its own access key.
            for (int64_t n = 0; n < notas; ++n) {
                const int numero = 100000 + static_cast<int>(n);
                const std::string chave = demo::ChaveAcessoDemo("31", mes, "11444777000161", "55", 1, numero);
                std::string c100 = nota[0];
                // The document number appears zero-padded to nine digits, so 000009002 becomes,
                // for example, 000100000.
                c100.replace(c100.find("000009002"), 9, fmt::format("{:09}", numero));
                c100.replace(c100.find(chaveOriginal), chaveOriginal.size(), chave);
                escrever(c100);
                for (size_t i = 1; i < nota.size(); ++i) escrever(nota[i]);
            }
        } else if (std::ranges::find(nota, l) == nota.end()) {
            escrever(l);
        }
    }
    // The returned count includes the 9999 line, matching the total written in it.
    return escritas;
}

}  // namespace

int main(int argc, char** argv) {
    // The target line count and the number of rounds come from the arguments, with at least one
    // round.
    const int64_t alvo = argc > 1 ? std::stoll(argv[1]) : 500000;
    const int rodadas = argc > 2 ? std::max(1, std::stoi(argv[2])) : 2;
    const fs::path pasta = CriarDemonstracao("unificacao", 1);
    util::TData mes(util::DataHora::Agora());
    mes.DecMes(1);
    const fs::path grande = pasta / "OUTRO_SISTEMA_GRANDE.TXT";
    // Built from the demonstration's other-system file for the previous month, the same month the
    // generations cover.
    const int64_t linhasArquivo =
        AumentarArquivo(pasta / demo::NomeArquivoOutroSistema(mes.Valor()), grande, mes.Valor(), alvo);
    std::printf("Arquivo a unificar: %lld linhas, %.0f MB\n", static_cast<long long>(linhasArquivo),
                static_cast<double>(fs::file_size(grande)) / 1e6);

    SemMensagens mensagens;
    {
        app::OpcoesInicio opcoes;
        opcoes.pastaInstalacao = pasta;
        app::TdmPrinc dm(opcoes, mensagens);
        core::TParametros& p = dm.cdsParams;
        dm.DefinirFilial(1);
        p.DATA_INI = mes.PrimeiroDia();
        p.DATA_FIM = mes.UltimoDia();
        p.DIR_GERACAO = (pasta / "SPED_EFD").string();
        fs::create_directories(p.DIR_GERACAO);

        TempoPorEtapa etapas;
        dm.progresso.DefinirCallback([&](const core::TProgresso& pr) { etapas.Mudou(pr.Texto); });
        double melhorSem = 1e9, melhorCom = 1e9;
        int64_t linhasSem = 0, linhasCom = 0;
        long pico = 0;
        for (int rodada = 1; rodada <= rodadas; ++rodada) {
            std::printf("  Rodada %d\n", rodada);
            // Each round generates the month without and then with the file; SPED_EFD is emptied
            // before the clock starts, so deleting the previous lines stays outside the measured
            // time.
            for (const bool comArquivo : {false, true}) {
                EsvaziarSpedEfd(dm.Banco());
                ZerarPico();
                const auto inicio = Relogio::now();
                const int64_t linhas = dm.GerarArquivoSped(comArquivo ? grande.string() : std::string());
                const double tempo = Segundos(inicio);
                etapas.Encerrar();
                std::printf("    %s: %lld linhas em %.1f s\n", comArquivo ? "com o arquivo" : "sem o arquivo",
                            static_cast<long long>(linhas), tempo);
                (comArquivo ? melhorCom : melhorSem) = std::min(comArquivo ? melhorCom : melhorSem, tempo);
                (comArquivo ? linhasCom : linhasSem) = linhas;
                // Peak memory is read only after generations with the file.
                if (comArquivo) pico = std::max(pico, PicoMB());
            }
        }
        std::printf("Geração sem o arquivo: %lld linhas em %.1f s; com ele: %lld linhas em %.1f s\n",
                    static_cast<long long>(linhasSem), melhorSem, static_cast<long long>(linhasCom), melhorCom);
        // The added time is the best time with the file minus the best time without it.
        std::printf("A unificação de %lld linhas acrescenta %.1f s (a meta é menos de 10 s), pico de memória %ld MB\n",
                    static_cast<long long>(linhasArquivo), melhorCom - melhorSem, pico);
    }
    // Removes the temporary demonstration folder, with the enlarged file and the SPED_EFD output
    // inside it.
    fs::remove_all(pasta);
    return 0;
}
