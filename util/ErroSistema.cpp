/*
 * Turns system error codes into Portuguese messages for the user. The integer version holds the
 * table of errno values. The error_code version sends generic and system codes to that table and
 * takes the category's own message for any other code. The filesystem_error version puts the paths
 * involved before the message.
 */
#include "util/ErroSistema.h"

#include <cerrno>
#include <cstring>

namespace util {

std::string DescricaoErroSistema(int erro) {
    switch (erro) {
        case ENOENT: return "arquivo ou pasta não existe";
        // EACCES and EPERM fall through to the same text, since both mean the user lacks rights
        // over the path.
        case EACCES:
        case EPERM: return "permissão negada (confira o dono e as permissões da pasta)";
        case ENOSPC: return "disco cheio";
        case EDQUOT: return "cota de disco do usuário esgotada";
        case EROFS: return "o disco só permite leitura";
        case EEXIST: return "já existe";
        case ENOTDIR: return "um trecho do caminho não é uma pasta";
        case EISDIR: return "é uma pasta, não um arquivo";
        case ENAMETOOLONG: return "o caminho é longo demais";
        case ENOTEMPTY: return "a pasta não está vazia";
        case EBUSY: return "em uso por outro programa";
        case EMFILE:
        case ENFILE: return "arquivos abertos demais";
        case EIO: return "erro de leitura ou gravação no disco";
        case EXDEV: return "não pode ser movido entre discos diferentes";
        case EINVAL: return "caminho ou argumento inválido";
        case ENOMEM: return "memória insuficiente";
        case ETXTBSY: return "o arquivo está em execução";
        case ELOOP: return "ligações simbólicas demais no caminho";
        // Zero gets a fixed text, not whatever strerror reports for "no error".
        case 0: return "erro desconhecido";
        // Codes not listed fall back to strerror, whose text depends on the system locale.
        default: return std::strerror(erro);
    }
}

std::string DescricaoErroSistema(const std::error_code& erro) {
    // Values from other categories are not errno numbers, so sending them to the table would give
    // a wrong reason.
    if (erro.category() == std::generic_category() || erro.category() == std::system_category())
        return DescricaoErroSistema(erro.value());
    return erro.message();
}

std::string DescricaoErroArquivo(const std::filesystem::filesystem_error& erro) {
    std::string caminhos = erro.path1().string();
    // With two paths the result reads like "a → b: já existe".
    if (!erro.path2().empty()) caminhos += " → " + erro.path2().string();
    // When both paths are empty, a generic label replaces them so the message never starts with ":
    // ".
    return (caminhos.empty() ? std::string("operação com arquivo") : caminhos) + ": " +
           DescricaoErroSistema(erro.code());
}

}  // namespace util
