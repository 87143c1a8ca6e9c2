/*
 * Starts a program through posix_spawn in its own session, with the given folder as its working
 * directory. On failure it throws runtime_error with a Portuguese reason. On success a detached
 * thread waits for the child so it is collected when it ends.
 */
#include "util/Processo.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

#include "util/Texto1252.h"
#include "util/ErroSistema.h"

extern char** environ;

namespace util {

void IniciarProgramaSeparado(const std::filesystem::path& programa,
                             const std::vector<std::string>& argumentos,
                             const std::filesystem::path& pasta) {
    const std::string caminho = programa.string();
    // argv[0] is the program path. The pointers point into caminho and argumentos, which stay
    // alive until posix_spawn returns. The const_cast only fits the char* type posix_spawn asks
    // for.
    std::vector<char*> argv{const_cast<char*>(caminho.c_str())};
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn needs the null pointer to find the end of the argument list.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawnattr_t atributos;
    posix_spawn_file_actions_init(&acoes);
    posix_spawnattr_init(&atributos);
    // The child changes to pasta before running the program, so relative paths it uses resolve
    // there.
    posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
    // Sessão própria: o fim do terminal ou do grupo de quem iniciou não o derruba.
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno. environ passes the current
    // environment unchanged.
    const int erro = posix_spawn(&pid, caminho.c_str(), &acoes, &atributos, argv.data(), environ);
    // The actions and attributes are freed right after the call, whether it succeeded or failed.
    posix_spawn_file_actions_destroy(&acoes);
    posix_spawnattr_destroy(&atributos);
    if (erro != 0)
        throw std::runtime_error(W("Não foi possível iniciar ") + caminho + ": " +
                                 W(DescricaoErroSistema(erro)));
    // Enquanto quem iniciou continuar rodando, recolhe o processo quando ele terminar.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace util
