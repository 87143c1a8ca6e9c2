// Mede gerações seguidas do mesmo mês sobre a demonstração em escala (notas de saída com C170 e
// notas de entrada), como o usuário as faz (corrige o ERP e gera de novo): cada rodada apaga as linhas
// da anterior em SPED_EFD dentro do tempo medido, como toda geração. De cada rodada: tempo, CPU do
// processo e de cada linha de execução, contadores do motor (páginas, registros recolhidos pela coleta
// de lixo) e o piso medido logo depois dela: ler as mesmas linhas de origem com uma consulta por tabela
// e escrever um arquivo do mesmo tamanho. No fim, a primeira rodada contra a mais lenta e a mais lenta
// contra o piso medido ao lado dela. Mede também a conferência do arquivo com o leiaute (a que a
// geração faz no fim e a de efd validar) e lista o que ela achou.
//   bench_geracao [escala] [rodadas]   (padrão 100: cerca de 100.000 notas de saída com cinco itens e
//   30.000 de entrada; 3 rodadas)
// Numa máquina compartilhada o tempo de parede varia com os vizinhos; o tempo de CPU e os contadores
// do motor variam bem menos.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <map>

#include "app/DmPrinc.h"
#include "cli/Validar.h"
#include "bench/Medicao.h"
#include "core/ArquivoTxt.h"
#include "core/leiaute/Verificador.h"
#include "util/Datas.h"
#include "util/Texto1252.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

// O piso: cada tabela de origem lida numa consulta só, todas as colunas convertidas em texto, e um
// arquivo do mesmo tamanho escrito linha a linha.
double MedirPiso(db::Banco& banco, const core::TParametros& p, uintmax_t bytes, const fs::path& arquivo) {
    const auto inicio = Relogio::now();
    {
        db::Transacao tr(banco);
        const char* consultas[] = {
            "select * from NOTASAI where FILIAL_NS = 1 and EMISSAO_NS >= :DATA_INI and EMISSAO_NS <= :DATA_FIM",
            "select * from ITENSNS where FILIAL_SA = 1 and DATA_SA >= :DATA_INI and DATA_SA <= :DATA_FIM",
            "select * from NOTAENT where FILIAL_NE = 1 and ENTRADA_NE >= :DATA_INI and ENTRADA_NE <= :DATA_FIM",
            "select * from ENTRADAMP where FILIAL_EMP = 1 and DATA_EMP >= :DATA_INI and DATA_EMP <= :DATA_FIM",
            "select P.* from ENTRADAPROD P join NOTAENT NE on NE.FILIAL_NE = P.FILIAL_EP and NE.FORNEC_NE = P.FORNEC_EP "
            "and NE.DOCTO_NE = P.DOCTO_EP and NE.SERIE_NE = P.SERIE_EP where NE.FILIAL_NE = 1 and "
            "NE.ENTRADA_NE >= :DATA_INI and NE.ENTRADA_NE <= :DATA_FIM",
            // O que as notas do período citam: partilha do DIFAL, conhecimentos do frete,
            // informações complementares e notas referenciadas.
            "select D.* from ITENSNS_ICMS_DIFAL D join NOTASAI NS on NS.FILIAL_NS = D.FILIAL_ID and "
            "NS.DOCTO_NS = D.DOCTO_ID and NS.SERIE_NS = D.SERIE_ID where NS.FILIAL_NS = 1 and "
            "NS.EMISSAO_NS >= :DATA_INI and NS.EMISSAO_NS <= :DATA_FIM",
            "select F.* from FRETE_NOTAFISCAL F join NOTASAI NS on NS.FILIAL_NS = F.FILIALNOTA_FN and "
            "NS.DOCTO_NS = F.DOCTONOTA_FN and NS.SERIE_NS = F.SERIENOTA_FN where NS.FILIAL_NS = 1 and "
            "NS.EMISSAO_NS >= :DATA_INI and NS.EMISSAO_NS <= :DATA_FIM",
            "select I.* from INFCOMPL_NF I join NOTASAI NS on NS.FILIAL_NS = I.FILIAL_IC and I.FORNEC_IC = 0 and "
            "NS.DOCTO_NS = I.DOCTO_IC and NS.SERIE_NS = I.SERIE_IC where NS.FILIAL_NS = 1 and "
            "NS.EMISSAO_NS >= :DATA_INI and NS.EMISSAO_NS <= :DATA_FIM",
            "select I.* from INFCOMPL_NF I join NOTAENT NE on NE.FILIAL_NE = I.FILIAL_IC and NE.FORNEC_NE = I.FORNEC_IC "
            "and NE.DOCTO_NE = I.DOCTO_IC and NE.SERIE_NE = I.SERIE_IC where NE.FILIAL_NE = 1 and "
            "NE.ENTRADA_NE >= :DATA_INI and NE.ENTRADA_NE <= :DATA_FIM",
            "select R.* from NOTASAI_NFREF R join NOTASAI NS on NS.FILIAL_NS = R.FILIAL_NR and "
            "NS.DOCTO_NS = R.DOCTO_NR and NS.SERIE_NS = R.SERIE_NR where NS.FILIAL_NS = 1 and "
            "NS.EMISSAO_NS >= :DATA_INI and NS.EMISSAO_NS <= :DATA_FIM",
            // Os históricos de código e descrição dos itens (0205), lidos uma vez por geração.
            "select * from PROD_ITEM_ESTOQUE_ALT where DT_FIM_VR_ANT_PA <= :DATA_FIM",
            "select * from MPRIMA_PRODUTO_ALTERACOES where DATA_FINAL_MA <= :DATA_FIM",
        };
        size_t tamanho = 0;
        for (const char* sql : consultas) {
            db::Consulta q(tr, sql);
            if (std::string_view(sql).find(":DATA_INI") != std::string_view::npos)
                q.Param("DATA_INI", util::DataHoraSql(p.DATA_INI, 0, 0, 0));
            q.Param("DATA_FIM", util::DataHoraSql(p.DATA_FIM, 23, 59, 59));
            const std::vector<std::string> colunas = q.Colunas();
            while (q.Proximo())
                for (const std::string& c : colunas) tamanho += q[c].Texto().size();
        }
        if (tamanho == 0) std::fprintf(stderr, "o piso não leu nada\n");
    }
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    const std::string linha = "|C170|1|1010||2,00000|PC|1000,00|0,00|0|000|5101|000001|1000,00|18,00|180,00|\r\n";
    for (uintmax_t escritos = 0; escritos < bytes; escritos += linha.size()) f << linha;
    f.close();
    return Segundos(inicio);
}

}  // namespace

int main(int argc, char** argv) {
    const int escala = argc > 1 ? std::stoi(argv[1]) : 100;
    const int rodadas = argc > 2 ? std::max(1, std::stoi(argv[2])) : 3;
    const fs::path pasta = CriarDemonstracao("geracao", escala);

    SemMensagens mensagens;
    {
        app::OpcoesInicio opcoes;
        opcoes.pastaInstalacao = pasta;
        app::TdmPrinc dm(opcoes, mensagens);
        core::TParametros& p = dm.cdsParams;
        dm.DefinirFilial(1);
        util::TData mes(util::DataHora::Agora());
        mes.DecMes(1);
        p.DATA_INI = mes.PrimeiroDia().SoData();
        p.DATA_FIM = mes.UltimoDia().SoData();
        p.GERAR_SAIDAS = "S";
        p.GERAR_C170_SAI = "S";
        p.GERAR_ENTRADAS = "S";
        p.DIR_GERACAO = (pasta / "SPED_EFD").string();
        fs::create_directories(p.DIR_GERACAO);

        TempoPorEtapa etapas;
        dm.progresso.DefinirCallback([&](const core::TProgresso& pr) { etapas.Mudou(pr.Texto); });

        struct Rodada {
            double tempo, cpu, piso, cpuPiso;
        };
        std::vector<Rodada> medidas;
        double melhorConferencia = 1e9, geracaoDaConferencia = 0;
        long picoConferencia = 0;
        std::map<std::string, int> problemas;
        int64_t linhas = 0;
        uintmax_t bytes = 0;
        long pico = 0;
        for (int rodada = 1; rodada <= rodadas; ++rodada) {
            std::printf("  Rodada %d\n", rodada);
            ZerarPico();
            const ContadoresMotor motorAntes = LerContadoresMotor(dm.Banco());
            const std::map<int, CpuLinha> linhasAntes = CpuPorLinha();
            const auto inicio = Relogio::now();
            double cpu = CpuSegundos();
            linhas = dm.GerarArquivoSped("");
            const double tempo = Segundos(inicio);
            const double cpuGeracao = CpuSegundos() - cpu;
            const std::string cpuLinhas = CpuEntre(linhasAntes, CpuPorLinha(), cpuGeracao);
            etapas.Encerrar();
            std::printf("    CPU por linha de execução: %s\n", cpuLinhas.c_str());
            std::printf("    motor: %s\n", ContadoresEntre(motorAntes, LerContadoresMotor(dm.Banco())).c_str());
            pico = std::max(pico, PicoMB());
            bytes = fs::file_size(core::NomeArquivoSped(p));
            // A mesma conferência que a geração fez no fim, como efd validar a faz, medida sozinha.
            ZerarPico();
            const auto inicioConferencia = Relogio::now();
            leiaute::Verificador verificador(leiaute::Leiaute::Oficial(), cli::kMaxListadosValidar);
            leiaute::ConferirArquivo(core::NomeArquivoSped(p), verificador);
            verificador.Concluir();
            const double conferencia = Segundos(inicioConferencia);
            picoConferencia = std::max(picoConferencia, PicoMB());
            std::printf("    conferência do arquivo %.2f s, %.0f%% da geração sem ela\n", conferencia,
                        100 * conferencia / (tempo - conferencia));
            if (conferencia < melhorConferencia) {
                melhorConferencia = conferencia;
                geracaoDaConferencia = tempo;
            }
            problemas.clear();
            for (const leiaute::Verificador::ContagemRegra& c : verificador.ContagemPorRegra())
                problemas[c.registro + ": " + util::Cp1252ParaUtf8(c.regra)] += static_cast<int>(c.quantidade);
            cpu = CpuSegundos();
            const double piso = MedirPiso(dm.Banco(), p, bytes, pasta / "PISO.TXT");
            const double cpuPiso = CpuSegundos() - cpu;
            std::printf("    geração %.1f s (CPU %.1f s), piso %.1f s (CPU %.1f s), razão %.1f (CPU %.1f)\n", tempo,
                        cpuGeracao, piso, cpuPiso, tempo / piso, cpuGeracao / cpuPiso);
            medidas.push_back({tempo, cpuGeracao, piso, cpuPiso});
        }
        const Rodada& primeira = medidas.front();
        const Rodada& lenta = *std::max_element(medidas.begin(), medidas.end(),
                                                [](const Rodada& a, const Rodada& b) { return a.tempo < b.tempo; });
        const Rodada& rapida = *std::min_element(medidas.begin(), medidas.end(),
                                                 [](const Rodada& a, const Rodada& b) { return a.tempo < b.tempo; });
        std::printf("Geração:  %lld linhas (%ju bytes), pico de memória %ld MB; rodadas:", static_cast<long long>(linhas),
                    bytes, pico);
        for (const Rodada& r : medidas) std::printf(" %.1f s", r.tempo);
        std::printf(" (CPU");
        for (const Rodada& r : medidas) std::printf(" %.1f", r.cpu);
        std::printf(" s); %.0f linhas/s na mais rápida\n", linhas / rapida.tempo);
        std::printf("Rodadas:  a mais lenta %.2f vezes a primeira (CPU: a maior %.2f vezes a da primeira)\n",
                    lenta.tempo / primeira.tempo,
                    std::max_element(medidas.begin(), medidas.end(),
                                     [](const Rodada& a, const Rodada& b) { return a.cpu < b.cpu; })
                            ->cpu /
                        primeira.cpu);
        std::printf("Piso:     ler as notas de saída e de entrada, os seus itens e o que elas citam numa consulta cada e "
                    "escrever o mesmo volume; rodadas:");
        for (const Rodada& r : medidas) std::printf(" %.1f s", r.piso);
        std::printf("\n");
        std::printf("Razão:    a rodada mais lenta %.1f vezes o piso medido ao lado dela (%.1f s contra %.1f s; CPU "
                    "%.1f s contra %.1f s: %.1f vezes)\n",
                    lenta.tempo / lenta.piso, lenta.tempo, lenta.piso, lenta.cpu, lenta.cpuPiso, lenta.cpu / lenta.cpuPiso);
        std::printf("Conferência: %lld linhas em %.2f s (efd validar), %.0f%% a mais na geração; pico de memória %ld MB\n",
                    static_cast<long long>(linhas), melhorConferencia,
                    100 * melhorConferencia / (geracaoDaConferencia - melhorConferencia), picoConferencia);
        std::printf("Problemas do arquivo:%s\n", problemas.empty() ? " nenhum" : "");
        for (const auto& [regra, n] : problemas) std::printf("    %8d  %s\n", n, regra.c_str());
        if (!dm.cdsErros.Erros().empty()) std::printf("Erros de dados na geração: %zu\n", dm.cdsErros.Erros().size());
    }
    fs::remove_all(pasta);
    return 0;
}
