#pragma once
// Peças comuns das medições: relógio, tempo de CPU, pico de memória, a área SPED_EFD esvaziada
// entre rodadas e uma caixa de mensagens que só mostra erros e alertas no terminal.
#include <malloc.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "db/Banco.h"
#include "erp/demo/InstalacaoDemo.h"
#include "util/Mensagens.h"
#include "util/Texto1252.h"

namespace bench {

class SemMensagens : public util::CaixaMensagem {
    void Alerta(const std::string& m) override { std::fprintf(stderr, "%s\n", util::Cp1252ParaUtf8(m).c_str()); }
    void Informacao(const std::string&) override {}
    bool Confirmacao(const std::string&, bool) override { return true; }
    void Erro(const std::string& m, const std::string&) override {
        std::fprintf(stderr, "%s\n", util::Cp1252ParaUtf8(m).c_str());
    }
};

using Relogio = std::chrono::steady_clock;
inline double Segundos(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// Tempo de CPU do processo (todas as linhas de execução), em segundos: não conta o tempo que a
// máquina virtual deu a outros, e por isso varia bem menos que o relógio de parede.
inline double CpuSegundos() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

// Tempo de CPU de cada linha de execução do processo (as do motor embutido do Firebird também),
// por número da linha: nome e segundos.
struct CpuLinha {
    std::string nome;
    double segundos = 0;
};
inline std::map<int, CpuLinha> CpuPorLinha() {
    std::map<int, CpuLinha> linhas;
    const double tique = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& tarefa : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(tarefa.path() / "stat");
        std::string texto((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t fim = texto.rfind(')');
        if (fim == std::string::npos) continue;
        std::istringstream campos(texto.substr(fim + 2));  // do campo 3 (estado) em diante
        std::string campo;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && campos >> campo; ++i) {
            if (i == 14) utime = std::stod(campo);
            if (i == 15) stime = std::stod(campo);
        }
        std::ifstream comm(tarefa.path() / "comm");
        CpuLinha l;
        std::getline(comm, l.nome);
        l.segundos = (utime + stime) / tique;
        linhas[std::stoi(tarefa.path().filename().string())] = l;
    }
    return linhas;
}

// CPU de cada linha de execução entre dois instantâneos, numa linha de texto: a principal, as outras
// que passaram de meio segundo e, juntas, as que terminaram no meio (o gravador de SPED_EFD termina
// com a geração): o que falta para o tempo de CPU do processo no mesmo intervalo.
inline std::string CpuEntre(const std::map<int, CpuLinha>& antes, const std::map<int, CpuLinha>& depois,
                            double cpuProcesso) {
    std::string texto;
    char parte[96];
    double vistas = 0;
    for (const auto& [tid, l] : depois) {
        const auto a = antes.find(tid);
        const double s = l.segundos - (a == antes.end() ? 0 : a->second.segundos);
        vistas += s;
        if (tid != getpid() && s < 0.5) continue;
        std::snprintf(parte, sizeof parte, "%s%s %.1f", texto.empty() ? "" : ", ",
                      tid == getpid() ? "principal" : l.nome.c_str(), s);
        texto += parte;
    }
    std::snprintf(parte, sizeof parte, ", encerradas %.1f", std::max(0.0, cpuProcesso - vistas));
    return texto + parte;
}

// Contadores do motor para o banco inteiro (tabelas de monitoramento): páginas lidas do disco,
// gravadas e buscadas no cache; registros inseridos, apagados e recolhidos (versões antigas
// eliminadas pela coleta de lixo: purges, expunges e backouts), pela soma de todas as conexões
// desde que o banco foi aberto, e a parte disso feita pela linha de coleta de lixo do motor.
struct ContadoresMotor {
    int64_t lidas = 0, gravadas = 0, buscadas = 0, inseridos = 0, apagados = 0, recolhidos = 0, recolhidosColetor = 0;
};
inline ContadoresMotor LerContadoresMotor(db::Banco& banco) {
    db::Transacao::Opcoes opcoes;
    opcoes.somenteLeitura = true;
    db::Transacao tr(banco, opcoes);
    ContadoresMotor c;
    db::Consulta q(tr,
                   "select i.MON$PAGE_READS as LIDAS, i.MON$PAGE_WRITES as GRAVADAS, i.MON$PAGE_FETCHES as BUSCADAS, "
                   "r.MON$RECORD_INSERTS as INSERIDOS, r.MON$RECORD_DELETES as APAGADOS, "
                   "r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES + r.MON$RECORD_BACKOUTS as RECOLHIDOS "
                   "from MON$DATABASE d join MON$IO_STATS i on i.MON$STAT_ID = d.MON$STAT_ID "
                   "join MON$RECORD_STATS r on r.MON$STAT_ID = d.MON$STAT_ID");
    if (q.Proximo()) {
        c.lidas = q["LIDAS"].Inteiro();
        c.gravadas = q["GRAVADAS"].Inteiro();
        c.buscadas = q["BUSCADAS"].Inteiro();
        c.inseridos = q["INSERIDOS"].Inteiro();
        c.apagados = q["APAGADOS"].Inteiro();
        c.recolhidos = q["RECOLHIDOS"].Inteiro();
    }
    db::Consulta coletor(tr,
                         "select sum(r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES + r.MON$RECORD_BACKOUTS) as N "
                         "from MON$ATTACHMENTS a join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                         "where a.MON$SYSTEM_FLAG = 1 and a.MON$USER = 'Garbage Collector'");
    if (coletor.Proximo() && !coletor["N"].Nulo()) c.recolhidosColetor = coletor["N"].Inteiro();
    tr.Commit();
    return c;
}
inline std::string ContadoresEntre(const ContadoresMotor& a, const ContadoresMotor& d) {
    char texto[256];
    std::snprintf(texto, sizeof texto,
                  "páginas lidas %lld, gravadas %lld, buscadas %lld; registros inseridos %lld, apagados %lld, "
                  "recolhidos %lld (pela coleta de lixo do motor %lld)",
                  static_cast<long long>(d.lidas - a.lidas), static_cast<long long>(d.gravadas - a.gravadas),
                  static_cast<long long>(d.buscadas - a.buscadas), static_cast<long long>(d.inseridos - a.inseridos),
                  static_cast<long long>(d.apagados - a.apagados), static_cast<long long>(d.recolhidos - a.recolhidos),
                  static_cast<long long>(d.recolhidosColetor - a.recolhidosColetor));
    return texto;
}

// Pico de memória (VmHWM) desde o último ZerarPico, em MB.
inline long PicoMB() {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);)
        if (linha.rfind("VmHWM:", 0) == 0) return std::stol(linha.substr(6)) / 1024;
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}
inline void ZerarPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A demonstração na escala dada, numa pasta temporária própria ("efd-bench-<nome>-<pid>"), com o
// tempo que levou para ser criada. A memória que a criação liberou volta ao sistema, para o pico
// medido depois ser o da geração (que no programa roda num processo novo).
inline std::filesystem::path CriarDemonstracao(const std::string& nome, int escala) {
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("efd-bench-" + nome + "-" + std::to_string(getpid()));
    const auto inicio = Relogio::now();
    demo::CriarInstalacaoDemo({pasta, escala, true});
    malloc_trim(0);
    std::printf("Demonstração na escala %d criada em %.1f s\n", escala, Segundos(inicio));
    return pasta;
}

// Tempo de cada etapa da geração pela legenda do progresso: Mudou a cada aviso do progresso,
// Encerrar no fim da geração; cada etapa sai numa linha.
class TempoPorEtapa {
public:
    void Mudou(const std::string& texto) {
        if (texto == legenda_) return;
        Encerrar();
        legenda_ = texto;
        inicio_ = Relogio::now();
    }
    void Encerrar() {
        if (!legenda_.empty())
            std::printf("    %-45s %6.1f s\n", util::Cp1252ParaUtf8(legenda_).c_str(), Segundos(inicio_));
        legenda_.clear();
    }

private:
    std::string legenda_;
    Relogio::time_point inicio_ = Relogio::now();
};

// Apaga as linhas da geração anterior e deixa o Firebird recolher as versões apagadas.
inline void EsvaziarSpedEfd(db::Banco& banco) {
    db::Transacao tr(banco);
    db::Consulta(tr, "delete from SPED_EFD").Executar();
    tr.Commit();
    db::Transacao leitura(banco);
    db::Consulta conta(leitura, "select count(*) as N from SPED_EFD");
    conta.Proximo();
}

}  // namespace bench
