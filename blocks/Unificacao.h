#pragma once
// Unificação de um arquivo EFD existente (de outro sistema, da mesma filial e do mesmo período) na
// geração: as linhas de documentos e cadastros (e os blocos B e G) vão para SPED_EFD antes das
// geradas; os itens com os seus filhos, o 1400, o 1601, as apurações do bloco E, o inventário, o
// bloco K e as sub-apurações do bloco 1 entram nas tabelas dos blocos donos e saem somados aos da
// geração, as informações de cada linha somada logo depois dela. O resto do arquivo (aberturas,
// fechamentos, bloco 9) é refeito.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
struct Geracao;
}

namespace blocks {

// Quantas linhas do arquivo unificado foram para onde: cada linha dele está em uma das contas.
struct TResumoUnificacao {
    int64_t copiadas = 0;    // como estavam (documentos, cadastros, inventário)
    int64_t somadas = 0;     // às tabelas da geração (itens, apurações, 1400, 1601, bloco K, 1010...)
    int64_t refeitas = 0;    // aberturas, fechamentos, bloco 9 e totais recalculados
    int64_t renomeadas = 0;  // das copiadas, com um código de participante ou de item trocado
    // Códigos de 0150 do arquivo que o ERP usa para outro participante: o antigo e o novo.
    std::vector<std::pair<std::string, std::string>> codigosTrocados;
    // Códigos de 0200 do arquivo que o ERP usa para outro item: o antigo e o novo.
    std::vector<std::pair<std::string, std::string>> itensTrocados;
    int64_t Total() const { return copiadas + somadas + refeitas; }
    std::string Texto() const;  // em UTF-8, para a tela
};

// O que a unificação guarda entre a leitura do arquivo e a gravação das linhas que citam itens.
struct TUnificacaoEmCurso;

// Estado da unificação numa execução (só blocks/Unificacao.cpp escreve aqui).
struct TEstadoUnificacao {
    bool unificou = false;
    TResumoUnificacao resumo;
    // Documentos do arquivo (C100, C500, D100, D500) pela chave espalhada: número da linha.
    std::unordered_map<uint64_t, int64_t> documentos;
    std::shared_ptr<TUnificacaoEmCurso> emCurso;
};

// Confere o arquivo inteiro e só então o unifica. Lança std::runtime_error (texto em
// Windows-1252), antes de gravar qualquer linha dele, quando ele não começa pelo 0000 desta filial e
// deste período, não termina no 9999 com a contagem certa, tem uma linha malformada ou de um
// registro que a unificação não junta (a mensagem diz o número da linha e o porquê). Lança também
// quando o arquivo muda entre as duas leituras. Depois dela, um documento gerado do ERP que o
// arquivo também traz encerra a geração (com a linha do arquivo na mensagem).
// As linhas do arquivo que citam itens (C170, H010...) ficam com o lugar reservado e são gravadas
// antes do fechamento do arquivo, quando todos os itens do ERP já têm código: um item do arquivo
// cujo código o ERP usa para outro item sai com outro código, e elas com ele.
void UnificarArquivo(core::Geracao& g, const std::string& caminho);

// Uma linha do arquivo que o bloco dono guardou (o inventário) e grava agora: com os códigos de
// participante trocados e, quando cita itens, no lugar reservado agora e gravada com os demais.
void GravarLinhaUnificada(core::Geracao& g, std::string_view codigo, std::string_view linha);

// Linhas do arquivo guardadas por um bloco dono (código e linha), na ordem do arquivo, gravadas
// com GravarLinhaUnificada.
using LinhasUnificadas = std::vector<std::pair<std::string, std::string>>;
void GravarLinhasUnificadas(core::Geracao& g, const LinhasUnificadas& linhas);

// Vazio quando o 0000 do arquivo é da filial e do período da geração; senão, a mensagem. Uma data
// do 0000 que não é data lança std::runtime_error.
std::string ValidarCabecalho(const core::Geracao& g, std::string_view linha);

}  // namespace blocks
