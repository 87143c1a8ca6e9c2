#pragma once
// O arquivo texto da EFD: nome, cópias de segurança e gravação das linhas da geração.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/Parametros.h"
#include "util/Mensagens.h"

namespace core {

struct Geracao;

// DIR_GERACAO/SPED_EFD_[filial_]aaaa_mm.TXT, pelo período de DATA_INI.
std::filesystem::path NomeArquivoSped(const TParametros& params);

// O relatório ao lado do arquivo, sem a extensão: DIR/SPED_EFD_[filial_]aaaa_mm_ERROS.
// A janela e a linha de comando gravam ".TXT" e ".PDF".
std::filesystem::path BaseRelatorio(const TParametros& params);

// Copia o arquivo existente para o primeiro backup/NOME.nnn livre (001 a 099). Com os 99 ocupados,
// o .001 sai e os demais descem um número: ficam sempre as 99 cópias mais novas. Uma cópia que
// falha no meio (disco cheio) é apagada. Devolve o caminho da cópia feita (vazio sem arquivo
// anterior); sem cópia, o motivo vai em 'falha' (Windows-1252).
std::filesystem::path CopiarParaBackup(const std::filesystem::path& arquivo, std::string& falha);

// Escreve as linhas desta geração em ordem, CR LF ao fim de cada uma, bytes como estão no banco.
// A gravação vai para um temporário NOME.tmpPID na mesma pasta, que só substitui o arquivo final
// quando completo: uma falha nunca deixa um arquivo truncado com o nome final nem mexe nas cópias
// de segurança, e o temporário de um processo morto no meio é apagado pela geração seguinte do
// mesmo arquivo. Com o temporário completo, o arquivo anterior de mesmo nome é copiado para
// backup/NOME.001 ... .099 (cheias, a mais antiga sai); sem cópia possível, um alerta diz que ele
// foi substituído sem cópia. O relatório de erros de uma geração anterior sai com o arquivo antigo.
// Cada linha escrita passa também por 'aCadaLinha' (sem o CR LF). Devolve o número de linhas.
int64_t GravarArquivoTxt(Geracao& g, const std::function<void(std::string_view)>& aCadaLinha = {});

// Abre o arquivo do período e filial dos parâmetros no visualizador de texto do sistema, ou avisa
// que ele não existe.
void AbrirArquivoGerado(const TParametros& params, util::CaixaMensagem& mensagens);

}  // namespace core
