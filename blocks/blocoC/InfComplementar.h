#pragma once
// Informações complementares das notas (INFCOMPL_NF com os textos de OBSNF), documentos
// referenciados (INFCOMPL_NF_DOCREF, NOTASAI_NFREF e as notas devolvidas) e ajustes informados no
// ERP (INFCOMPL_NF_AJUSTES): C110 com o 0450, C113 e a área de C195/C197 do documento.
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "util/DataHora.h"

namespace core {
struct Geracao;
}

namespace blocks {

struct TAjustesDocumento;
struct TDocumentoEntrada;

// O documento cujas informações se procuram. As notas de saída vêm com participante 0.
struct TChaveInformacao {
    int filial = 0, participante = 0;
    std::string serie;
    int numero = 0;
    char direcao = 'S';               // 'S' saída, 'E' entrada
    bool emitidaPelaEmpresa = false;  // entrada emitida pela empresa: sem linhas, procura com participante 0
    util::DataHora entrada{};         // ENTRADA_NE: vencimento da obrigação do ST dos ajustes "71"
};

// (filial, participante, número, série) dos documentos do período com alguma linha em INFCOMPL_NF:
// só eles precisam das consultas por documento. 'filtro' é o das notas ("where ..." com as datas).
using ChaveDocumentoInformacao = std::tuple<int, int, int, std::string>;
std::set<ChaveDocumentoInformacao> DocumentosComInformacao(core::Geracao& g, char direcao, const std::string& filtro);

// C110/C113 e a área de C195/C197 pelas informações do documento; acende c110Gravado e
// c113Gravado em 'ajustes' quando essas linhas foram gravadas.
void GerarInfComplementar(core::Geracao& g, const TChaveInformacao& chave, TAjustesDocumento& ajustes);

// Um C110 com o seu 0450 por pedaço de até 255 caracteres; true quando gravou alguma linha.
bool GerarC110(core::Geracao& g, std::string_view texto);
// COD_INF de um documento que cita uma informação só (D100): o 0450 do primeiro pedaço do texto da
// primeira informação do documento; vazio sem informação ou sem texto.
std::string CodigoInformacaoDocumento(core::Geracao& g, const TChaveInformacao& chave);
// GerarC110 que acende c110Gravado quando gravou.
void GerarC110Documento(core::Geracao& g, std::string_view texto, TAjustesDocumento& ajustes);

// Um documento citado num C113.
struct TDocumentoReferenciado {
    std::string IND_OPER, IND_EMIT, COD_PART, COD_MOD, SER, NUM_DOC;
    util::DataHora DT_DOC;
    std::string chave;  // vai ao CHV_DOCe nos modelos 55 e 57, a partir de 2017
};
// Os C113 dos documentos, sempre debaixo de um C110 do documento: sem C110 gravado, 'textoC110'
// vira um (e, se não gravar nada, um C110 que lista os documentos).
void GravarReferencias(core::Geracao& g, TAjustesDocumento& ajustes, std::vector<TDocumentoReferenciado> refs,
                       std::string_view textoC110 = {});

// C113 das notas de saída devolvidas pela nota de entrada e os ajustes do RET das devoluções;
// true quando algum ajuste do RET foi produzido.
bool GerarRefDevolucoes(core::Geracao& g, const TDocumentoEntrada& doc, TAjustesDocumento& ajustes);

// C195 de cada informação da área, com os seus C197 (que vão à apuração do ICMS).
void GravarC195C197(core::Geracao& g, TAjustesDocumento& ajustes);

// A regra do CFOP (da filial, ou de todas) exige C113 ("S" ou "A").
bool ExigeC113(const core::Geracao& g, int filial, const std::string& cfop);

}  // namespace blocks
