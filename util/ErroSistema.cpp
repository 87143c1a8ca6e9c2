#include "util/ErroSistema.h"

#include <cerrno>
#include <cstring>

#include "util/Texto1252.h"

namespace util {

std::string ErroSistema(int codigo) {
    const char* texto = nullptr;
    switch (codigo) {
        case EACCES:
        case EPERM: texto = "sem permissão de acesso"; break;
        case ENOENT: texto = "não existe"; break;
        case ENOTDIR: texto = "uma parte do caminho não é uma pasta"; break;
        case EISDIR: texto = "é uma pasta"; break;
        case EEXIST: texto = "já existe"; break;
        case EROFS: texto = "o disco só permite leitura"; break;
        case ENOSPC: texto = "o disco está cheio"; break;
        case EDQUOT: texto = "a cota de disco do usuário acabou"; break;
        case ENAMETOOLONG: texto = "o nome é longo demais"; break;
        case EBUSY: texto = "está em uso"; break;
        case EIO: texto = "erro de leitura ou gravação no disco"; break;
        case ELOOP: texto = "o caminho tem ligações em círculo"; break;
        case EMFILE:
        case ENFILE: texto = "arquivos abertos demais"; break;
        default: return std::strerror(codigo);
    }
    return W(texto);
}

}  // namespace util
