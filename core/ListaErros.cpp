/*
 * Cuts codes to 4 and messages to 500 bytes before storing them: data errors go into a set that
 * drops duplicates, and file problems are appended in arrival order.
 */
#include "core/ListaErros.h"

#include <utility>

namespace core {

void ListaErros::AdicionarErro(std::string_view reg, std::string_view mensagem) {
    erros_.insert({std::string(reg.substr(0, 4)), std::string(mensagem.substr(0, 500))});
}

void ListaErros::AdicionarProblemaArquivo(TErro problema) {
    if (problema.REG.size() > 4) problema.REG.resize(4);
    if (problema.MENS.size() > 500) problema.MENS.resize(500);
    problemasArquivo_.push_back(std::move(problema));
}

}  // namespace core
