// Unificação de um arquivo EFD existente: uma primeira leitura confere o arquivo inteiro e dá um
// destino a cada linha (nada é gravado); a segunda grava as linhas e alimenta as tabelas dos blocos
// donos, conferindo linha a linha de novo e, no fim, que leu o mesmo arquivo da primeira. A memória
// não cresce com o arquivo (só as chaves dos documentos e o inventário dele ficam guardados).
#include "blocks/Unificacao.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "blocks/LeitorUnificacao.h"
#include "blocks/bloco0/Abertura.h"
#include "blocks/bloco0/FilhosItem.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/bloco1/Bloco1.h"
#include "blocks/bloco1/SubApuracao.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoDifal.h"
#include "blocks/blocoE/ApuracaoIpi.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "blocks/blocoH/BlocoH.h"
#include "blocks/blocoK/BlocoKUnificado.h"
#include "core/Formatacao.h"
#include "core/Geracao.h"
#include "core/leiaute/Leiaute.h"
#include "util/Documentos.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using util::DataHora;
using util::W;

namespace {

// Uma linha do arquivo sem o CR LF, dividida nos seus campos (campos[0] é o REG).
struct Linha {
    int64_t numero = 0;
    std::string_view texto;
    std::vector<std::string_view> campos;
    std::string_view Codigo() const { return campos[0]; }
};

// 'problema' já em Windows-1252 (pode trazer valores do arquivo).
[[noreturn]] void Recusar(const Linha& l, const std::string& problema) {
    throw std::runtime_error(W(fmt::format("Arquivo a unificar, linha {}: ", l.numero)) + problema);
}

// Controles, DEL e os cinco códigos que não têm caractere no Windows-1252.
bool ByteInvalido(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// "Ã" ou "Â" seguido de um símbolo: é uma letra acentuada em UTF-8 ("é" vira "Ã©"), não texto de
// um arquivo da EFD, que seria copiado trocado para o arquivo gerado.
bool LetraUtf8(std::string_view texto, size_t i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if ((c != 0xC2 && c != 0xC3) || i + 1 == texto.size()) return false;
    const auto seguinte = static_cast<unsigned char>(texto[i + 1]);
    return seguinte >= 0x80 && seguinte <= 0xBF;
}

void Dividir(Linha& l) {
    for (size_t i = 0; i < l.texto.size(); ++i) {
        if (ByteInvalido(static_cast<unsigned char>(l.texto[i])))
            Recusar(l, W(fmt::format("o byte {:#04x} (posição {}) não é um caractere de texto Windows-1252.",
                                     static_cast<unsigned char>(l.texto[i]), i + 1)));
        if (LetraUtf8(l.texto, i) || (l.numero == 1 && l.texto.starts_with("\xEF\xBB\xBF")))
            Recusar(l, W(fmt::format("o texto está em UTF-8 (posição {}); o arquivo da EFD é Windows-1252.", i + 1)));
    }
    if (l.texto.size() < 6 || l.texto.front() != '|' || l.texto.back() != '|' || l.texto[5] != '|')
        Recusar(l, W("não é uma linha de registro (\"|REG|campo|...|\")."));
    l.campos.clear();
    size_t inicio = 1;
    for (size_t fim; (fim = l.texto.find('|', inicio)) != std::string_view::npos; inicio = fim + 1)
        l.campos.push_back(l.texto.substr(inicio, fim - inicio));
}

bool Algarismos(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// Número com vírgula decimal ("-12,50", "3"); no máximo 15 algarismos na parte inteira.
bool NumeroValido(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    const size_t virgula = s.find(',');
    const std::string_view inteira = s.substr(0, virgula);
    if (!Algarismos(inteira) || inteira.size() > 15) return false;
    return virgula == std::string_view::npos || Algarismos(s.substr(virgula + 1));
}

// Data ddmmaaaa.
std::optional<DataHora> LerDataEFD(std::string_view s) {
    if (s.size() != 8 || !Algarismos(s)) return std::nullopt;
    const int dia = std::stoi(std::string(s.substr(0, 2))), mes = std::stoi(std::string(s.substr(2, 2))),
              ano = std::stoi(std::string(s.substr(4)));
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1 || dia > util::DiasNoMes(ano, mes)) return std::nullopt;
    return DataHora::Data(ano, mes, dia);
}

// Número já conferido, em décimos de milésimo, arredondado na quarta casa (metade para longe do zero).
Dinheiro DinheiroDoArquivo(std::string_view s) {
    const bool negativo = s.starts_with('-');
    if (negativo) s.remove_prefix(1);
    int64_t valor = 0;
    int casas = -1;  // -1: ainda na parte inteira
    bool arredondar = false;
    for (const char c : s) {
        if (c == ',') {
            casas = 0;
        } else if (casas < 4) {
            valor = valor * 10 + (c - '0');
            if (casas >= 0) ++casas;
        } else if (casas == 4) {
            arredondar = c >= '5';
            casas = 5;
        }
    }
    for (casas = std::max(casas, 0); casas < 4; ++casas) valor *= 10;
    if (arredondar) ++valor;
    return Dinheiro::DeDecimilesimos(negativo ? -valor : valor);
}

double RealDoArquivo(std::string_view s) {
    std::string texto(s);
    std::ranges::replace(texto, ',', '.');
    return std::strtod(texto.c_str(), nullptr);
}

// O que a unificação faz com cada registro do arquivo. Uma linha de um registro sem destino recusa
// o arquivo: nenhuma linha dele some do arquivo gerado.
enum class Destino {
    Copiada,  // vai para o arquivo como está (documentos, cadastros que eles citam, inventário)
    Somada,   // entra na tabela do bloco dono e sai junto (ou somada) com as da geração
    Refeita,  // aberturas, fechamentos, bloco 9 e totais que a geração recalcula
};

constexpr std::string_view kCadastrosCopiados[] = {"0015", "0150", "0175", "0190", "0300", "0305",
                                                   "0400", "0450", "0460", "0500", "0600"};
constexpr std::string_view kSomados[] = {
    "0200", "0205", "0210", "0220", "1010", "1400", "1601", "1900", "1910", "1920", "1921", "1922", "1923", "1925", "1926",
    "E110", "E111", "E112", "E113", "E115", "E200", "E210", "E220", "E230", "E240", "E250", "E300", "E310", "E311",
    "E312", "E313", "E316", "E510", "E520", "E530", "E531", "H005"};
constexpr std::string_view kRefeitos[] = {"0001", "0002", "0005", "0100", "0990", "E100", "E116", "E500"};

bool Em(std::string_view codigo, std::span<const std::string_view> lista) {
    return std::ranges::find(lista, codigo) != lista.end();
}

// O bloco K do arquivo: com o da geração, o K010 e o K100 são os dela e os estoques, as
// reclassificações e as correções somam às dela; sem ele, o bloco K do arquivo é copiado.
Destino DestinoBlocoK(std::string_view c, bool blocoKGerado) {
    if (!blocoKGerado) return Destino::Copiada;
    if (c == "K010") return Destino::Refeita;
    if (c == "K100" || c == "K200" || c == "K220" || c == "K280") return Destino::Somada;
    return Destino::Copiada;
}

// O destino de um registro que o leiaute do período tem; nullopt: a unificação não o junta.
std::optional<Destino> DestinoDoRegistro(std::string_view c, bool blocoKGerado) {
    if (c == "0000" || c.ends_with("001") || c.ends_with("990") || c.starts_with('9') || Em(c, kRefeitos))
        return Destino::Refeita;
    if (c.starts_with('K')) return DestinoBlocoK(c, blocoKGerado);
    if (Em(c, kSomados)) return Destino::Somada;
    if (Em(c, kCadastrosCopiados)) return Destino::Copiada;
    // Os blocos B (ISS) e G (CIAP) a geração só abre e fecha: os do arquivo saem como vieram.
    if (c.starts_with('B') || c.starts_with('C') || c.starts_with('D') || c.starts_with('G')) return Destino::Copiada;
    if (c == "H010" || c == "H020" || c == "H030") return Destino::Copiada;
    if (c.starts_with('1')) return Destino::Copiada;
    return std::nullopt;
}

// Por que um registro do leiaute fica sem destino (a mensagem da recusa).
std::string MotivoSemDestino(std::string_view c) {
    return W(fmt::format("o registro {} não pode ser unificado: a geração não junta esse registro de outro arquivo "
                         "aos seus. Tire do arquivo esse grupo e lance os valores dele no ERP.",
                         c));
}

// Um documento identificado pelo participante, modelo, série e número, e pela chave de acesso.
struct CamposDocumento {
    size_t codPart = 0, modelo = 0, serie = 0, numero = 0, chave = 0;  // 0: o registro não tem
};

constexpr std::string_view kDocumentos[] = {"C100", "C500", "D100", "D500"};

// Os registros que a unificação junta, com os campos que o leiaute do período da geração tem.
class Conferencia {
public:
    explicit Conferencia(const core::Geracao& g)
        : codVer_(std::stoi(CodigoVersaoLeiaute(g.params.DATA_FIM))),
          apuraIpi_(FilialApuraIPI(g)),
          blocoKGerado_(BlocoKGerado(g.params)) {}

    struct Formato {
        Destino destino;
        std::vector<const leiaute::Campo*> campos;
        std::vector<size_t> participantes;  // campos que citam um 0150 (COD_PART...)
        std::vector<size_t> itens;          // campos que citam um 0200 (COD_ITEM, COD_ITEM_ORI...)
    };

    // O formato da linha, já conferida (quantidade de campos, números e datas); recusa a linha de
    // um registro que o leiaute do período não tem ou que a unificação não junta.
    const Formato& Conferir(const Linha& l) {
        const Formato& f = FormatoDe(l);
        const std::vector<const leiaute::Campo*>& campos = f.campos;
        if (l.campos.size() != campos.size())
            Recusar(l, W(fmt::format("o registro {} tem {} campos e no leiaute do período ele tem {}.", l.Codigo(),
                                     l.campos.size(), campos.size())));
        for (size_t i = 1; i < campos.size(); ++i) {
            const std::string_view valor = l.campos[i];
            if (valor.empty()) continue;
            const char tipo = campos[i]->tipo;
            if (tipo == 'N' && !NumeroValido(valor))
                Recusar(l, W(fmt::format("o campo {} do {} (\"", campos[i]->nome, l.Codigo())) + std::string(valor) +
                               W("\") não é um número."));
            if (tipo == 'D' && !LerDataEFD(valor))
                Recusar(l, W(fmt::format("o campo {} do {} (\"", campos[i]->nome, l.Codigo())) + std::string(valor) +
                               W("\") não é uma data ddmmaaaa."));
        }
        return f;
    }

    // O código cuja faixa de ordem a linha copiada usa (vazio: o dela). Sem o bloco K da geração, o
    // do arquivo sai na ordem dele, cada K100 com os seus filhos.
    std::string_view FaixaDeOrdem(std::string_view codigo) const {
        return !blocoKGerado_ && codigo.starts_with('K') && codigo != "K010" ? "K100" : "";
    }

    // Posição do campo 'nome' no registro (0: o registro não o tem no período).
    size_t Posicao(std::string_view codigo, std::string_view nome) const {
        const auto it = registros_.find(codigo);
        if (it == registros_.end()) return 0;
        const auto& campos = it->second.campos;
        for (size_t i = 1; i < campos.size(); ++i)
            if (campos[i]->nome == nome) return i;
        return 0;
    }

private:
    const Formato& FormatoDe(const Linha& l) {
        const auto it = registros_.find(l.Codigo());
        if (it != registros_.end()) return it->second;
        const leiaute::Registro* r = leiaute::Leiaute::Oficial().Procurar(l.Codigo());
        if (!r) Recusar(l, W(fmt::format("o registro {} não existe no leiaute da EFD ICMS/IPI.", l.Codigo())));
        if (codVer_ < r->desdeVersao || codVer_ > r->ateVersao)
            Recusar(l, W(fmt::format("o registro {} não existe no leiaute do período (versão {:03}).", l.Codigo(),
                                     codVer_)));
        const std::optional<Destino> destino = DestinoDoRegistro(l.Codigo(), blocoKGerado_);
        if (!destino) Recusar(l, MotivoSemDestino(l.Codigo()));
        if (l.Codigo().starts_with("E5") && !apuraIpi_)
            Recusar(l, W(fmt::format("o arquivo traz a apuração do IPI ({}) e a filial não apura IPI (tipo de "
                                     "atividade do cadastro da filial).",
                                     l.Codigo())));
        Formato f{*destino, r->CamposDaVersao(codVer_), {}, {}};
        for (size_t i = 1; i < f.campos.size(); ++i) {
            const std::string_view nome = f.campos[i]->nome;
            if (nome.starts_with("COD_PART")) f.participantes.push_back(i);
            if (nome == "COD_ITEM" || nome.starts_with("COD_ITEM_") || nome == "COD_INS_SUBST") f.itens.push_back(i);
        }
        return registros_.emplace(r->codigo, std::move(f)).first->second;
    }

    int codVer_;
    bool apuraIpi_;
    bool blocoKGerado_;
    std::unordered_map<std::string_view, Formato> registros_;  // chaves: os códigos do leiaute
};

// Chaves de um documento: participante, modelo, série e número (sem os zeros à esquerda) e a chave
// de acesso; vazia quando o documento não tem o campo.
std::array<std::string, 2> ChavesDocumento(std::string_view codPart, std::string_view modelo, std::string_view serie,
                                           std::string_view numero, std::string_view chave) {
    const auto semZeros = [](std::string_view t) {
        while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
        return t;
    };
    return {fmt::format("{}|{}|{}|{}", codPart, modelo, semZeros(serie), semZeros(numero)),
            chave.empty() ? std::string() : "chave " + std::string(chave)};
}

uint64_t Espalhar(const std::string& chave) { return std::hash<std::string>{}(chave); }

std::string_view CampoChaveAcesso(std::string_view codigo) {
    return codigo == "C100" ? "CHV_NFE" : codigo == "D100" ? "CHV_CTE" : "CHV_DOCe";
}

void GuardarDocumentoDoArquivo(core::Geracao& g, const Linha& l, const Conferencia& c) {
    const auto campo = [&](std::string_view nome) {
        const size_t i = c.Posicao(l.Codigo(), nome);
        return i ? l.campos[i] : std::string_view();
    };
    for (const std::string& chave : ChavesDocumento(campo("COD_PART"), campo("COD_MOD"), campo("SER"),
                                                    campo("NUM_DOC"), campo(CampoChaveAcesso(l.Codigo()))))
        if (!chave.empty()) g.estado.unificacao.documentos.try_emplace(Espalhar(chave), l.numero);
}

// A desmontagem (K210) e a produção (K230) têm por chave a ordem e o item; sem ordem, só o item.
std::string ChaveOrdemK(std::string_view codigo, std::string_view ordem, std::string_view item) {
    return fmt::format("{}|{}|{}", codigo, ordem, item);
}

void GuardarOrdemKDoArquivo(core::Geracao& g, const Linha& l) {
    if (l.Codigo() == "K210" || l.Codigo() == "K230")
        g.estado.unificacao.documentos.try_emplace(Espalhar(ChaveOrdemK(l.Codigo(), l.campos[3], l.campos[4])),
                                                   l.numero);
}

// Uma ordem gerada do ERP com a chave de uma do arquivo (o mesmo item, não um do arquivo que saiu
// com outro código) sairia duas vezes: o leiaute não admite.
void ConferirOrdemKGerada(core::Geracao& g, const core::TRegistroEFD& r) {
    const std::string& codigo = r.GetCampo("REG");
    const bool desmontagem = codigo == "K210";
    const std::string& ordem = r.GetCampo(desmontagem ? "COD_DOC_OS" : "COD_DOC_OP");
    const std::string& item = r.GetCampo(desmontagem ? "COD_ITEM_ORI" : "COD_ITEM");
    const auto it = g.estado.unificacao.documentos.find(Espalhar(ChaveOrdemK(codigo, ordem, item)));
    if (it == g.estado.unificacao.documentos.end() || CodigoItemUnificado(g, item) != item) return;
    throw std::runtime_error(W(fmt::format(
        "O {} do ERP do item {} ({}) tem a chave do {} da linha {} do arquivo a unificar: sairia duas vezes no "
        "bloco K. Tire a ordem do arquivo a unificar (ou dê a ela outro código de ordem) e gere de novo.",
        codigo, item, ordem.empty() ? std::string("sem ordem") : "ordem " + ordem, codigo, it->second)));
}

// Um documento gerado do ERP que o arquivo também traz seria escriturado (e creditado) duas vezes.
void ConferirDocumentoGerado(core::Geracao& g, const core::TRegistroEFD& r) {
    const std::string& codigo = r.GetCampo("REG");
    if (codigo == "K210" || codigo == "K230") return ConferirOrdemKGerada(g, r);
    if (!Em(codigo, kDocumentos)) return;
    const std::string& chaveAcesso = r.GetCampo(CampoChaveAcesso(codigo));
    for (const std::string& chave : ChavesDocumento(r.GetCampo("COD_PART"), r.GetCampo("COD_MOD"), r.GetCampo("SER"),
                                                    r.GetCampo("NUM_DOC"), chaveAcesso)) {
        if (chave.empty()) continue;
        const auto it = g.estado.unificacao.documentos.find(Espalhar(chave));
        if (it == g.estado.unificacao.documentos.end()) continue;
        throw std::runtime_error(W(fmt::format(
            "O documento {} do ERP (modelo {}, série {}, número {}, participante {}{}) está também no arquivo a "
            "unificar, linha {}: sairia duas vezes no arquivo, com o imposto contado duas vezes. Tire-o do arquivo "
            "a unificar (ou do ERP, se foi lançado lá por engano) e gere de novo.",
            codigo, r.GetCampo("COD_MOD"), r.GetCampo("SER"), r.GetCampo("NUM_DOC"), r.GetCampo("COD_PART"),
            chaveAcesso.empty() ? "" : ", chave " + chaveAcesso, it->second)));
    }
}

// A apuração do IPI do arquivo soma à da geração, que é mensal: uma decendial não cabe nela.
void ConferirTotalRefeito(const Linha& l) {
    if (l.Codigo() == "E500" && l.campos[1] != "0")
        Recusar(l, W("a apuração do IPI do arquivo não é mensal (IND_APUR diferente de 0), e a da geração é."));
}

// O que a primeira leitura sabe da apuração do IPI do arquivo: o E520 (a linha e os outros débitos
// e créditos dele) e as somas dos ajustes (E530) a débito e a crédito.
struct IpiLido {
    Linha e520;
    Dinheiro outrosDebitos, outrosCreditos, ajustesDebito, ajustesCredito;
    bool ajuste = false;  // já houve um E530
};

// Os outros débitos e créditos do E520 do arquivo são os seus ajustes (E530), que a geração leva
// ao E520 dela: um valor que os ajustes não explicam se perderia.
void ConferirIpi(const Linha& l, IpiLido& ipi) {
    const std::string_view c = l.Codigo();
    if (c == "E520") {
        ipi.e520 = {.numero = l.numero, .texto = {}, .campos = {}};
        ipi.outrosDebitos += DinheiroDoArquivo(l.campos[4]);
        ipi.outrosCreditos += DinheiroDoArquivo(l.campos[5]);
    } else if (c == "E530") {
        if (!ipi.e520.numero) Recusar(l, W("o E530 vem antes de qualquer E520: não há apuração a que ele pertença."));
        ipi.ajuste = true;
        (l.campos[1] == "0" ? ipi.ajustesDebito : ipi.ajustesCredito) += DinheiroDoArquivo(l.campos[2]);
    } else if (c == "E531" && !ipi.ajuste) {
        Recusar(l, W("o E531 vem antes de qualquer E530: não há ajuste a que ele pertença."));
    }
}

void ConferirAjustesIpi(const IpiLido& ipi) {
    if (ipi.outrosDebitos == ipi.ajustesDebito && ipi.outrosCreditos == ipi.ajustesCredito) return;
    Recusar(ipi.e520, W(fmt::format("o E520 do arquivo tem {} de outros débitos e {} de outros créditos, e os "
                                    "ajustes (E530) dele somam {} a débito e {} a crédito: o que eles não explicam "
                                    "se perderia na apuração da geração. Acerte os E530 no outro sistema e gere de "
                                    "novo.",
                                    core::FormatarValor(ipi.outrosDebitos, 2), core::FormatarValor(ipi.outrosCreditos, 2),
                                    core::FormatarValor(ipi.ajustesDebito, 2),
                                    core::FormatarValor(ipi.ajustesCredito, 2))));
}

// As apurações por UF do arquivo (ICMS-ST, DIFAL e FCP) são somadas às da geração, que são do
// período inteiro: uma de parte do período (o arquivo com mais de uma por UF) não cabe nelas. O
// E310 somado é o de 2017 em diante (DIFAL e FCP separados).
void ConferirApuracaoPorUF(const core::Geracao& g, const Linha& l) {
    if (l.Codigo() != "E200" && l.Codigo() != "E300") return;
    const char* qual = l.Codigo() == "E200" ? "do ICMS-ST" : "do DIFAL e do FCP";
    if (l.Codigo() == "E300" && g.params.DATA_INI < DataHora::Data(2017, 1, 1))
        Recusar(l, W("a apuração do DIFAL e do FCP de um arquivo de antes de 2017 (E310 com DIFAL e FCP juntos) não "
                     "é somada à da geração. Tire do arquivo esse grupo e lance os valores dele no ERP."));
    const std::optional<DataHora> inicio = LerDataEFD(l.campos[2]), fim = LerDataEFD(l.campos[3]);
    if (inicio == g.params.DATA_INI.SoData() && fim == g.params.DATA_FIM.SoData()) return;
    Recusar(l, W(fmt::format("a apuração {} de ", qual)) + std::string(l.campos[1]) + W(" vai de ") +
                   std::string(l.campos[2]) + W(" a ") + std::string(l.campos[3]) +
                   W(", não do período inteiro do arquivo, como a da geração, à qual ela é somada. Junte as "
                     "apurações da UF no outro sistema e gere de novo."));
}

// O inventário do arquivo nas datas que o guia admite: até o fim do período e, o de final de
// período (motivo 01), até o segundo mês depois da data dele.
void ConferirInventario(const core::Geracao& g, const Linha& l) {
    if (l.Codigo() != "H005") return;
    const std::optional<DataHora> data = LerDataEFD(l.campos[1]);
    if (!data) return;  // campo vazio: a conferência do arquivo gerado aponta
    const DataHora fim = g.params.DATA_FIM.SoData();
    if (*data > fim)
        Recusar(l, W(fmt::format("o inventário do arquivo é de {}, depois do fim do período ({}).", data->Texto(),
                                 fim.Texto())));
    const int meses = (fim.ano - data->ano) * 12 + fim.mes - data->mes;
    if (l.campos[3] == "01" && meses > 2)
        Recusar(l, W(fmt::format("o inventário de final de período (motivo 01) de {} só pode ser apresentado até o "
                                 "segundo mês depois dele.",
                                 data->Texto())));
}

// O bloco K do arquivo: cada K100 no período do arquivo, sem sobrepor outro, e os filhos depois
// dele. Com o bloco K da geração, que tem um K100 do período inteiro, o do arquivo é desse período
// (os filhos entram nele) e o K010 tem o leiaute da geração.
void ConferirBlocoK(const core::Geracao& g, const Linha& l, std::vector<std::pair<DataHora, DataHora>>& periodos) {
    const std::string_view c = l.Codigo();
    if (!c.starts_with('K') || c == "K001" || c == "K990") return;
    const bool gerado = BlocoKGerado(g.params);
    const std::string desligue =
        W("Para manter o bloco K do arquivo como veio, gere com o bloco K desligado (Gerar Bloco K \"N\").");
    if (c == "K010") {
        if (gerado && l.campos[1] != TipoLeiauteK(g.params))
            Recusar(l, W(fmt::format("o bloco K do arquivo é de leiaute {} (IND_TP_LEIAUTE do K010) e o da geração, ao "
                                     "qual ele é somado, de leiaute {}. ",
                                     l.campos[1], TipoLeiauteK(g.params)) +
                         desligue));
        return;
    }
    if (c == "K100") {
        const std::optional<DataHora> inicio = LerDataEFD(l.campos[1]), fim = LerDataEFD(l.campos[2]);
        const std::string periodo = "de " + std::string(l.campos[1]) + " a " + std::string(l.campos[2]);
        if (!inicio || !fim || *inicio > *fim || *inicio < g.params.DATA_INI.SoData() ||
            *fim > g.params.DATA_FIM.SoData())
            Recusar(l, W("o período do K100 (") + periodo + W(") não está dentro do período do arquivo."));
        for (const auto& [i, f] : periodos)
            if (*inicio <= f && i <= *fim)
                Recusar(l, W("o período do K100 (") + periodo +
                               W(fmt::format(") se sobrepõe ao de outro K100 do arquivo, de {} a {}.", i.Texto(),
                                             f.Texto())));
        if (gerado && (*inicio != g.params.DATA_INI.SoData() || *fim != g.params.DATA_FIM.SoData()))
            Recusar(l, W("o K100 do arquivo vai ") + periodo +
                           W(" e o bloco K da geração tem um K100 do período inteiro: os períodos se sobreporiam. ") +
                           desligue);
        periodos.emplace_back(*inicio, *fim);
        return;
    }
    if (periodos.empty())
        Recusar(l, W(fmt::format("o {} vem antes de qualquer K100: não há período a que ele pertença.", c)));
    if (c == "K200" && LerDataEFD(l.campos[1]) != periodos.back().second)
        Recusar(l, W("a data do estoque do K200 (") + std::string(l.campos[1]) +
                       W(fmt::format(") não é a data final do seu K100 ({}).", periodos.back().second.Texto())));
}

// O que a primeira leitura sabe das sub-apurações do ICMS do arquivo.
struct SubApuracoesLidas {
    std::string indicadores;  // os IND_APUR_ICMS dos 1900 já lidos
    bool periodo = false;     // o 1900 em curso já tem o seu 1910
    bool ajuste = false;      // o 1900 em curso já tem um 1921
};

// Cada sub-apuração do arquivo soma à da geração do mesmo indicador, que é do período inteiro: a do
// arquivo é desse período (um 1910 só), e os filhos vêm depois do seu 1900 (os 1922 e 1923, do seu
// 1921).
void ConferirSubApuracao(const core::Geracao& g, const Linha& l, SubApuracoesLidas& lidas) {
    const std::string_view c = l.Codigo();
    if (!c.starts_with("19") || c == "1990") return;
    if (c == "1900") {
        const std::string_view indicador = l.campos[1];
        if (indicador.size() != 1 || indicador[0] < '3' || indicador[0] > '8')
            Recusar(l, W("o indicador da sub-apuração do 1900 (\"") + std::string(indicador) +
                           W("\") não é um de 3 a 8."));
        if (lidas.indicadores.find(indicador[0]) != std::string::npos)
            Recusar(l, W(fmt::format("a sub-apuração {} aparece em dois 1900 do arquivo.", indicador)));
        lidas.indicadores += indicador[0];
        lidas.periodo = lidas.ajuste = false;
        return;
    }
    if (lidas.indicadores.empty())
        Recusar(l, W(fmt::format("o {} vem antes de qualquer 1900: não há sub-apuração a que ele pertença.", c)));
    if (c == "1910") {
        if (lidas.periodo)
            Recusar(l, W("a sub-apuração tem mais de um período (1910) no arquivo; a da geração, à qual ela é somada, "
                         "é do período inteiro. Junte os períodos no outro sistema e gere de novo."));
        lidas.periodo = true;
        if (LerDataEFD(l.campos[1]) != g.params.DATA_INI.SoData() || LerDataEFD(l.campos[2]) != g.params.DATA_FIM.SoData())
            Recusar(l, W("a sub-apuração do arquivo vai de ") + std::string(l.campos[1]) + W(" a ") +
                           std::string(l.campos[2]) +
                           W(", não do período inteiro, como a da geração, à qual ela é somada. Junte os períodos no "
                             "outro sistema e gere de novo."));
    }
    if (c == "1921") lidas.ajuste = true;
    if ((c == "1922" || c == "1923") && !lidas.ajuste)
        Recusar(l, W(fmt::format("o {} vem antes de qualquer 1921 da sua sub-apuração: não há ajuste a que ele "
                                 "pertença.",
                                 c)));
}

// As informações dos ajustes da apuração (E112/E113, E230/E240, E312/E313) vão com a linha do seu
// ajuste (E111, E220, E311), que é somada: sem ela, ficariam debaixo de outro ajuste.
void ConferirFilhoDeAjuste(const Linha& l, std::string_view& ultimoAjuste) {
    const std::string_view c = l.Codigo();
    if (c == "E111" || c == "E220" || c == "E311") {
        ultimoAjuste = c;
        return;
    }
    if (c == "E100" || c == "E200" || c == "E300") ultimoAjuste = {};
    const std::string_view pai = c == "E112" || c == "E113"   ? "E111"
                                 : c == "E230" || c == "E240" ? "E220"
                                 : c == "E312" || c == "E313" ? "E311"
                                                              : "";
    if (pai.empty() || ultimoAjuste == pai) return;
    Recusar(l, W(fmt::format("o {} vem sem um {} antes dele na sua apuração: não há ajuste a que ele pertença.", c,
                             pai)));
}

// O que a primeira leitura promete à segunda.
struct Promessa {
    LeitorUnificacao::Resumo resumo;
    int64_t registros = 0;  // linhas de registro (sem as em branco)
    // Os 0150 do arquivo: CNPJ e CPF por código.
    std::unordered_map<std::string, std::pair<std::string, std::string>> participantes;
};

// Um código de 0150 do arquivo que a geração dá a outro participante do ERP (outro CNPJ ou CPF)
// ganha outro código, que nem o ERP nem o arquivo usam.
std::unordered_map<std::string, std::string> CodigosNovos(core::Geracao& g, const Promessa& p) {
    std::unordered_map<std::string, std::string> novos;
    for (const auto& [codigo, documento] : p.participantes) {
        const std::optional<TDocumentoParticipante> doErp = DocumentoDoCodigoGerado(g, codigo);
        if (!doErp || (doErp->CNPJ == documento.first && doErp->CPF == documento.second)) continue;
        std::string novo = codigo + "U";
        for (int n = 2; p.participantes.contains(novo); ++n) novo = codigo + "U" + std::to_string(n);
        novos.emplace(codigo, std::move(novo));
    }
    return novos;
}

// O que fica guardado da unificação entre a leitura do arquivo e a gravação das linhas que citam
// itens, quando o código final de cada item é conhecido.
}  // namespace

struct TUnificacaoEmCurso {
    TUnificacaoEmCurso(const core::Geracao& g, const std::string& caminho) : leitor(caminho), conferencia(g) {}
    LeitorUnificacao leitor;
    Conferencia conferencia;
    LeitorUnificacao::Resumo resumo;  // da primeira leitura
    // Códigos de 0150 do arquivo que o ERP usa para outro participante: o do arquivo e o novo.
    std::unordered_map<std::string, std::string> participantes;
    // O lugar reservado de cada linha copiada que cita itens, na ordem do arquivo (fora o inventário).
    std::vector<int> ordens;
    struct LinhaGuardada {
        int ordem;
        std::string codigo, texto;
    };
    std::vector<LinhaGuardada> guardadas;  // do inventário, que o bloco H guardou
};

namespace {

// A linha com os códigos de participante e de item trocados; vazia quando nenhum muda.
std::string ComCodigosTrocados(const core::Geracao& g, const TUnificacaoEmCurso& u, const Linha& l,
                               const Conferencia::Formato& f) {
    const bool itens = !f.itens.empty() && !ItensUnificadosTrocados(g).empty();
    if (!itens && (f.participantes.empty() || u.participantes.empty())) return {};
    std::string valor;
    const auto novo = [&](size_t i) -> const std::string* {
        const bool participante = std::ranges::find(f.participantes, i) != f.participantes.end();
        if (!participante && (!itens || std::ranges::find(f.itens, i) == f.itens.end())) return nullptr;
        valor = l.campos[i];
        if (participante) {
            const auto p = u.participantes.find(valor);
            return p != u.participantes.end() ? &p->second : nullptr;
        }
        const std::string& item = CodigoItemUnificado(g, valor);
        return item != valor ? &item : nullptr;
    };
    bool trocou = false;
    std::string linha = "|";
    for (size_t i = 0; i < l.campos.size(); ++i) {
        const std::string* n = i ? novo(i) : nullptr;
        trocou |= n != nullptr;
        linha += n ? std::string_view(*n) : l.campos[i];
        linha += '|';
    }
    return trocou ? linha : std::string();
}

bool FilhoDoItem(std::string_view codigo) { return codigo == "0205" || codigo == "0210" || codigo == "0220"; }

// Primeira leitura: o arquivo é desta filial e deste período, está inteiro e toda linha é bem
// formada e tem destino. Guarda as chaves dos documentos do arquivo, que a geração confere.
Promessa ConferirArquivo(core::Geracao& g, LeitorUnificacao& leitor, Conferencia& conferencia,
                         const std::string& caminho) {
    Promessa p;
    bool temItem = false, temInventario = false, temApuracaoST = false, temApuracaoDifal = false;
    std::vector<std::pair<DataHora, DataHora>> periodosK;
    SubApuracoesLidas subApuracoes;
    IpiLido ipi;
    std::string_view ultimoAjuste;
    Linha l;
    p.resumo = leitor.Percorrer([&](int64_t numero, std::string_view texto) {
        l.numero = numero, l.texto = texto;
        Dividir(l);
        const std::string_view codigo = l.Codigo();
        ++p.registros;
        if (p.registros == 1) {
            if (codigo != "0000")
                Recusar(l, W("o arquivo não começa pelo registro 0000; sem ele não há como conferir a filial e o "
                             "período. O arquivo não será importado."));
            const std::string diferenca = ValidarCabecalho(g, l.texto);
            if (!diferenca.empty()) throw std::runtime_error(diferenca);
        } else if (codigo == "0000") {
            Recusar(l, W("um segundo registro 0000 (dois arquivos emendados?)."));
        }
        if (codigo == "0200") temItem = true;
        if (FilhoDoItem(codigo) && !temItem)
            Recusar(l, W(fmt::format("o {} vem antes de qualquer 0200: não há item a que ele pertença.", codigo)));
        if (codigo == "H005") temInventario = true;
        if (codigo == "E200") temApuracaoST = true;
        if ((codigo == "E210" || codigo == "E220" || codigo == "E250") && !temApuracaoST)
            Recusar(l, W(fmt::format("o {} vem antes de qualquer E200: não há UF a que ele pertença.", codigo)));
        if (codigo == "E300") temApuracaoDifal = true;
        if ((codigo == "E310" || codigo == "E311" || codigo == "E316") && !temApuracaoDifal)
            Recusar(l, W(fmt::format("o {} vem antes de qualquer E300: não há UF a que ele pertença.", codigo)));
        if ((codigo == "H010" || codigo == "H020" || codigo == "H030") && !temInventario)
            Recusar(l, W(fmt::format("o {} vem antes de qualquer H005: não há inventário a que ele pertença.", codigo)));
        conferencia.Conferir(l);  // antes de ler os campos: a quantidade deles está certa
        ConferirTotalRefeito(l);
        ConferirInventario(g, l);
        ConferirApuracaoPorUF(g, l);
        ConferirBlocoK(g, l, periodosK);
        ConferirSubApuracao(g, l, subApuracoes);
        ConferirIpi(l, ipi);
        ConferirFilhoDeAjuste(l, ultimoAjuste);
        if (codigo == "0150")
            p.participantes.try_emplace(std::string(l.campos[1]), std::string(l.campos[4]), std::string(l.campos[5]));
        if (codigo == "9999") {
            const std::string_view qtd = l.campos.size() > 1 ? l.campos[1] : std::string_view();
            if (qtd != std::to_string(p.registros))
                Recusar(l, W("o registro 9999 informa ") + std::string(qtd) +
                               W(fmt::format(" linhas e o arquivo tem {} até ele: está incompleto ou foi alterado.",
                                             p.registros)));
        }
    });
    if (p.registros == 0) throw std::runtime_error(W("O arquivo a unificar \"") + W(caminho) + W("\" está vazio."));
    if (!p.resumo.fim)
        throw std::runtime_error(W(fmt::format(
            "O arquivo a unificar termina na linha {} sem o registro 9999: está incompleto.", p.resumo.linhas)));
    ConferirAjustesIpi(ipi);
    return p;
}

// O que uma linha somada herda das anteriores: o ID do último 0200, a UF do último E200 e do último
// E300 e o indicador do último 1900.
struct Pais {
    int item = 0;
    std::string uf, ufDifal;
    char subApuracao = 0;
    // O código e a descrição do último ajuste da apuração (E111, E220 ou E311), a que as
    // informações seguintes pertencem.
    std::string codAjuste, descricaoAjuste;
};

// As obrigações do E250 e do E316 têm os mesmos campos.
TRegE250 Obrigacao(const std::string& uf, const std::function<std::string(size_t)>& campo) {
    return {.UF = uf, .COD_OR = campo(1), .COD_REC = campo(4), .DT_VCTO = LerDataEFD(campo(3)).value_or(DataHora{}),
            .TXT_COMPL = campo(8), .VL_OR = DinheiroDoArquivo(campo(2)), .NUM_PROC = campo(5), .IND_PROC = campo(6),
            .PROC = campo(7), .MES_REF = campo(9)};
}

// O código que o participante do arquivo tem no arquivo gerado (CodigosNovos).
std::string ParticipanteNoGerado(const TUnificacaoEmCurso& u, std::string_view codigo) {
    const auto p = u.participantes.find(std::string(codigo));
    return p == u.participantes.end() ? std::string(codigo) : p->second;
}

// Um K200, K220 ou K280 do arquivo, com o participante com o código que ele tem no arquivo gerado.
TLinhaKUnificada LinhaK(const Linha& l, const TUnificacaoEmCurso& u) {
    const auto campo = [&](size_t i) { return std::string(l.campos[i]); };
    const auto participante = [&](size_t i) { return ParticipanteNoGerado(u, l.campos[i]); };
    TLinhaKUnificada k;
    k.codigo = l.Codigo(), k.linha = l.texto, k.item = campo(2);
    k.data = LerDataEFD(l.campos[1]).value_or(DataHora{});
    if (l.Codigo() == "K200") {
        k.quantidade = RealDoArquivo(l.campos[3]);
        k.indEst = campo(4), k.codPart = participante(5);
    } else if (l.Codigo() == "K220") {
        k.itemDestino = campo(3);
        k.quantidade = RealDoArquivo(l.campos[4]), k.quantidade2 = RealDoArquivo(l.campos[5]);
    } else {  // K280
        k.quantidade = RealDoArquivo(l.campos[3]), k.quantidade2 = RealDoArquivo(l.campos[4]);
        k.indEst = campo(5), k.codPart = participante(6);
    }
    return k;
}

// Segunda leitura: uma linha somada à tabela do seu bloco dono.
void Somar(core::Geracao& g, const TUnificacaoEmCurso& u, const Linha& l, Pais& pais) {
    int& item = pais.item;
    const auto campo = [&](size_t i) { return i < l.campos.size() ? std::string(l.campos[i]) : std::string(); };
    const auto data = [&](size_t i) { return LerDataEFD(campo(i)).value_or(DataHora{}); };
    const std::string_view codigo = l.Codigo();
    if (codigo == "0200") {
        TItem0200 i;
        i.COD_ITEM = campo(1), i.DESCR_ITEM = campo(2), i.COD_BARRA = campo(3), i.COD_ANT_ITEM = campo(4);
        i.UNID_INV = campo(5), i.TIPO_ITEM = campo(6), i.COD_NCM = campo(7), i.EX_IPI = campo(8);
        i.COD_GEN = campo(9), i.COD_LST = campo(10), i.ALIQ_ICMS = RealDoArquivo(campo(11)), i.CEST = campo(12);
        i.FILIAL = g.params.FILIAL;
        i.LINHA_UNIFICADA = l.numero;
        item = ArmazenarItemUnificado(g, std::move(i));
    } else if (codigo == "0205") {
        Acrescentar0205(g, item, {campo(1), data(2), data(3), campo(4)});
    } else if (codigo == "0210") {
        AcumularComponente0210(g, item, campo(1), RealDoArquivo(campo(3)), RealDoArquivo(campo(2)));
    } else if (codigo == "0220") {
        Acrescentar0220(g, item, campo(1), RealDoArquivo(campo(2)));
    } else if (codigo == "1010") {
        AcumularReg1010Unificado(g, std::vector<std::string>(l.campos.begin() + 1, l.campos.end()));
    } else if (codigo == "1400") {
        AcumularReg1400Unificado(g, campo(1), campo(2), DinheiroDoArquivo(campo(3)));
    } else if (codigo == "1601") {
        AcumularReg1601Unificado(g, ParticipanteNoGerado(u, l.campos[1]), ParticipanteNoGerado(u, l.campos[2]),
                                 {DinheiroDoArquivo(campo(3)), DinheiroDoArquivo(campo(4)), DinheiroDoArquivo(campo(5))});
    } else if (codigo == "E110") {
        std::array<Dinheiro, 14> valores;
        for (size_t i = 0; i < valores.size(); ++i) valores[i] = DinheiroDoArquivo(campo(i + 1));
        AcumularE110Unificado(g, valores);
    } else if (codigo == "E111" || codigo == "E220" || codigo == "E311") {
        pais.codAjuste = campo(1), pais.descricaoAjuste = campo(2);
        const Dinheiro valor = DinheiroDoArquivo(campo(3));
        if (codigo == "E111") AcumularE111Unificado(g, campo(1), campo(2), valor);
        if (codigo == "E220") AcumularE220Unificado(g, pais.uf, campo(1), campo(2), valor);
        if (codigo == "E311") AcumularE311Unificado(g, pais.ufDifal, campo(1), campo(2), valor);
    } else if (codigo == "E112" || codigo == "E113") {
        GuardarFilhoE111Unificado(g, pais.codAjuste, pais.descricaoAjuste, codigo, l.texto);
    } else if (codigo == "E230" || codigo == "E240") {
        GuardarFilhoE220Unificado(g, pais.uf, pais.codAjuste, codigo, l.texto);
    } else if (codigo == "E312" || codigo == "E313") {
        GuardarFilhoE311Unificado(g, pais.ufDifal, pais.codAjuste, pais.descricaoAjuste, codigo, l.texto);
    } else if (codigo == "E115") {
        AcumularE115Unificado(g, campo(1), campo(3), DinheiroDoArquivo(campo(2)));
    } else if (codigo == "E200") {
        pais.uf = campo(1);
    } else if (codigo == "E210") {
        TRegE210 v;
        Dinheiro* campos[] = {&v.VL_SLD_CRED_ANT_ST, &v.VL_DEVOL_ST,     &v.VL_RESSARC_ST,  &v.VL_OUT_CRED_ST,
                              &v.VL_AJ_CREDITOS_ST,  &v.VL_RETENCAO_ST,  &v.VL_OUT_DEB_ST,  &v.VL_AJ_DEBITOS_ST};
        for (size_t i = 0; i < std::size(campos); ++i) *campos[i] = DinheiroDoArquivo(campo(i + 2));
        v.VL_DEDUCOES_ST = DinheiroDoArquivo(campo(11));  // os saldos (10, 12 e 13) são refeitos
        v.DEB_ESP_ST = DinheiroDoArquivo(campo(14));
        AcumularE210Unificado(g, pais.uf, v);
    } else if (codigo == "E250") {
        AcumularE250Unificado(g, Obrigacao(pais.uf, campo));
    } else if (codigo == "E300") {
        pais.ufDifal = campo(1);
    } else if (codigo == "E310") {
        const auto valores = [&](size_t ant, size_t deb, size_t odeb, size_t cred, size_t ocred, size_t ded, size_t esp) {
            return TValoresE310{DinheiroDoArquivo(campo(ant)),  DinheiroDoArquivo(campo(deb)),
                                DinheiroDoArquivo(campo(odeb)), DinheiroDoArquivo(campo(cred)),
                                DinheiroDoArquivo(campo(ocred)), DinheiroDoArquivo(campo(ded)),
                                DinheiroDoArquivo(campo(esp))};
        };
        // Os saldos (7, 9, 10, 17, 19 e 20) são refeitos.
        AcumularE310Unificado(g, pais.ufDifal, {valores(2, 3, 4, 5, 6, 8, 11), valores(12, 13, 14, 15, 16, 18, 21)});
    } else if (codigo == "E316") {
        AcumularE316Unificado(g, Obrigacao(pais.ufDifal, campo));
    } else if (codigo == "E510") {
        AcumularE510(g, campo(1), campo(2),
                     {DinheiroDoArquivo(campo(3)), DinheiroDoArquivo(campo(4)), DinheiroDoArquivo(campo(5))});
    } else if (codigo == "E520") {  // débitos, créditos, ajustes e saldos vêm dos E510 e E530
        AcumularE520Unificado(g, DinheiroDoArquivo(campo(1)));
    } else if (codigo == "E530") {
        GuardarE530Unificado(g, codigo, l.texto, l.campos[1], DinheiroDoArquivo(campo(2)));
    } else if (codigo == "E531") {
        GuardarE530Unificado(g, codigo, l.texto, "", Dinheiro{});
    } else if (codigo == "H005") {
        AbrirInventarioUnificado(g, data(1), campo(3), DinheiroDoArquivo(campo(2)));
    } else if (codigo == "1900") {
        pais.subApuracao = l.campos[1][0];
        AbrirSubApuracaoUnificada(g, pais.subApuracao, campo(2));
    } else if (codigo == "1920") {
        std::array<Dinheiro, 12> valores;
        for (size_t i = 0; i < valores.size(); ++i) valores[i] = DinheiroDoArquivo(campo(i + 1));
        AcumularSubApuracaoUnificada(g, pais.subApuracao, valores);
    } else if (codigo.starts_with("192")) {  // 1921 a 1926 saem como vieram; o 1910 é o da geração
        GuardarLinhaSubApuracaoUnificada(g, pais.subApuracao, codigo, l.texto,
                                         codigo == "1926" ? DinheiroDoArquivo(campo(2)) : Dinheiro{});
    } else if (codigo == "K200" || codigo == "K220" || codigo == "K280") {
        GuardarLinhaKUnificada(g, LinhaK(l, u));
    }  // o K100 do arquivo é o da geração
}

}  // namespace

std::string ValidarCabecalho(const core::Geracao& g, std::string_view linha) {
    std::vector<std::string_view> campos;  // campos[0] é o REG
    for (size_t inicio = 1, fim; inicio < linha.size() && (fim = linha.find('|', inicio)) != std::string_view::npos;
         inicio = fim + 1)
        campos.push_back(linha.substr(inicio, fim - inicio));
    if (campos.size() < 7 || campos[0] != "0000")
        return W("O registro 0000 do arquivo a unificar está incompleto.\nO Arquivo não será importado.");
    // 'doArquivo' e 'daGeracao' já em Windows-1252.
    const auto diferenca = [](const char* campoArquivo, const char* campoGeracao, const std::string& doArquivo,
                              const std::string& daGeracao) {
        return W(campoArquivo) + " \"" + doArquivo + W("\" difere ") + W(campoGeracao) + " \"" + daGeracao +
               W("\".\nO Arquivo não será importado.");
    };
    const auto data = [&](std::string_view texto, const char* qual) {
        const std::optional<DataHora> d = LerDataEFD(texto);
        if (!d)
            throw std::runtime_error(W(fmt::format("Arquivo a unificar, linha 1: a {} do registro 0000 (\"", qual)) +
                                     std::string(texto) + W("\") não é uma data ddmmaaaa."));
        return *d;
    };
    const DataHora inicio = data(campos[3], "data inicial"), fim = data(campos[4], "data final");
    if (inicio != g.params.DATA_INI.SoData())
        return diferenca("Data Inicial do Arquivo", "da Data Inicial da Geração", inicio.Texto(),
                         g.params.DATA_INI.SoData().Texto());
    if (fim != g.params.DATA_FIM.SoData())
        return diferenca("Data Final do Arquivo", "da Data Final da Geração", fim.Texto(),
                         g.params.DATA_FIM.SoData().Texto());
    const std::string cnpj = util::formataCGCCPF(campos[6]);
    if (cnpj != g.params.CNPJ_FIL)
        return diferenca("CNPJ da Filial do Arquivo", "do CNPJ da Filial da Geração", cnpj, g.params.CNPJ_FIL);
    return {};
}

namespace {

[[noreturn]] void ArquivoMudou(const std::string& detalhe) {
    throw std::runtime_error(W("O arquivo a unificar mudou durante a geração (uma nova leitura não confere com a "
                               "primeira). Espere o outro sistema terminar de gravá-lo e gere de novo. ") +
                             detalhe);
}

// Uma linha lida de novo: a primeira leitura conferiu tudo, e um erro aqui é de um arquivo que mudou.
const Conferencia::Formato& ConferirDeNovo(Conferencia& conferencia, Linha& l) {
    try {
        Dividir(l);
        return conferencia.Conferir(l);
    } catch (const std::runtime_error& e) {
        ArquivoMudou(e.what());
    }
}

// Troca na linha os códigos de participante e de item que mudaram (a conta das renomeadas).
void TrocarCodigos(core::Geracao& g, TUnificacaoEmCurso& u, Linha& l, const Conferencia::Formato& f,
                   std::string& trocada) {
    trocada = ComCodigosTrocados(g, u, l, f);
    if (trocada.empty()) return;
    l.texto = trocada;
    Dividir(l);
    ++g.estado.unificacao.resumo.renomeadas;
}

bool CitaItens(const Conferencia::Formato& f) { return f.destino == Destino::Copiada && !f.itens.empty(); }

// Antes do fechamento do arquivo, com o código final de cada item: as linhas copiadas que citam
// itens, lidas mais uma vez do arquivo (a memória não guarda o texto delas), e as do inventário.
void GravarLinhasComItens(core::Geracao& g) {
    TUnificacaoEmCurso& u = *g.estado.unificacao.emCurso;
    if (!u.ordens.empty()) {
        g.progresso.IniciarEtapa("Gravando as linhas do arquivo unificado que citam itens ...",
                                 static_cast<int>(u.resumo.linhas / 1000));
        size_t proxima = 0;
        Linha l;
        std::string trocada;
        const LeitorUnificacao::Resumo volta = u.leitor.Percorrer([&](int64_t numero, std::string_view texto) {
            l.numero = numero, l.texto = texto;
            const Conferencia::Formato& f = ConferirDeNovo(u.conferencia, l);
            if (!CitaItens(f) || l.Codigo().starts_with('H')) return;
            if (proxima == u.ordens.size()) ArquivoMudou(W("Há mais linhas que citam itens que na primeira leitura."));
            TrocarCodigos(g, u, l, f, trocada);
            g.sped.GravarLinhaReservada(l.Codigo(), std::string(l.texto), u.ordens[proxima++]);
            if (numero % 1000 == 0) g.progresso.Incrementar(1);
        });
        u.leitor.ConferirRepeticao(u.resumo, volta);
        if (proxima != u.ordens.size()) ArquivoMudou(W("Há menos linhas que citam itens que na primeira leitura."));
    }
    for (TUnificacaoEmCurso::LinhaGuardada& guardada : u.guardadas) {
        Linha l{.numero = 0, .texto = guardada.texto, .campos = {}};
        Dividir(l);
        std::string trocada;
        TrocarCodigos(g, u, l, u.conferencia.Conferir(l), trocada);
        g.sped.GravarLinhaReservada(guardada.codigo, std::string(l.texto), guardada.ordem);
    }
    for (const auto& [antigo, novo] : ItensUnificadosTrocados(g))
        g.estado.unificacao.resumo.itensTrocados.emplace_back(antigo, novo);
    g.estado.unificacao.emCurso.reset();  // fecha o arquivo
}

}  // namespace

void GravarLinhaUnificada(core::Geracao& g, std::string_view codigo, std::string_view linha) {
    if (!g.estado.unificacao.emCurso) {  // sem arquivo lido: não há código a trocar
        g.sped.GravarLinha(codigo, linha);
        return;
    }
    TUnificacaoEmCurso& u = *g.estado.unificacao.emCurso;
    Linha l{.numero = 0, .texto = linha, .campos = {}};
    Dividir(l);
    const Conferencia::Formato& f = u.conferencia.Conferir(l);
    if (!f.itens.empty()) {  // também as somadas que saem como vieram (K200, 1923)
        u.guardadas.push_back({g.sped.ReservarLinha(codigo), std::string(codigo), std::string(linha)});
        return;
    }
    std::string trocada;
    TrocarCodigos(g, u, l, f, trocada);
    g.sped.GravarLinha(codigo, l.texto);
}

void UnificarArquivo(core::Geracao& g, const std::string& caminho) {
    auto emCurso = std::make_shared<TUnificacaoEmCurso>(g, caminho);
    TUnificacaoEmCurso& u = *emCurso;
    const Promessa promessa = ConferirArquivo(g, u.leitor, u.conferencia, caminho);
    u.resumo = promessa.resumo;
    g.progresso.IniciarEtapa("Unificando o arquivo SPED ...", static_cast<int>(promessa.resumo.linhas / 1000));
    TResumoUnificacao& resumo = g.estado.unificacao.resumo;
    u.participantes = CodigosNovos(g, promessa);
    for (const auto& [antigo, novo] : u.participantes) resumo.codigosTrocados.emplace_back(antigo, novo);
    std::ranges::sort(resumo.codigosTrocados);
    g.estado.unificacao.emCurso = emCurso;
    Pais pais;
    Linha l;
    std::string trocada;
    const auto copiar = [&](int64_t numero, std::string_view texto) {
        l.numero = numero, l.texto = texto;
        const Conferencia::Formato& formato = ConferirDeNovo(u.conferencia, l);
        switch (formato.destino) {
            case Destino::Copiada:
                ++resumo.copiadas;
                if (l.Codigo().starts_with('H')) {  // depois do H005 dele, que o bloco H grava
                    GuardarLinhaInventarioUnificado(g, l.Codigo(), l.texto);
                    break;
                }
                GuardarOrdemKDoArquivo(g, l);
                if (CitaItens(formato)) {  // gravada quando os itens do ERP tiverem código
                    u.ordens.push_back(g.sped.ReservarLinha(l.Codigo(), u.conferencia.FaixaDeOrdem(l.Codigo())));
                    break;
                }
                TrocarCodigos(g, u, l, formato, trocada);
                if (Em(l.Codigo(), kDocumentos)) GuardarDocumentoDoArquivo(g, l, u.conferencia);
                g.sped.GravarLinha(l.Codigo(), l.texto, u.conferencia.FaixaDeOrdem(l.Codigo()));
                if (l.Codigo() == "0460")
                    RegistrarObservacaoUnificada(g, std::string(l.campos[1]), std::string(l.campos[2]));
                break;
            case Destino::Somada:
                Somar(g, u, l, pais);
                ++resumo.somadas;
                break;
            case Destino::Refeita: ++resumo.refeitas; break;
        }
        if (numero % 1000 == 0) g.progresso.Incrementar(1);
    };
    u.leitor.ConferirRepeticao(promessa.resumo, u.leitor.Percorrer(copiar));
    g.estado.unificacao.unificou = true;
    g.antesDoFechamento = GravarLinhasComItens;
    if (!g.estado.unificacao.documentos.empty())
        g.conferirRegistro = [&g](const core::TRegistroEFD& r) { ConferirDocumentoGerado(g, r); };
}

void GravarLinhasUnificadas(core::Geracao& g, const LinhasUnificadas& linhas) {
    for (const auto& [codigo, linha] : linhas) GravarLinhaUnificada(g, codigo, linha);
}

std::string TResumoUnificacao::Texto() const {
    std::string texto = fmt::format(
        "Arquivo unificado: {} linhas copiadas, {} somadas às da geração, {} refeitas pela geração (aberturas, "
        "fechamentos e totais), {} delas com código de participante ou de item trocado.",
        copiadas, somadas, refeitas, renomeadas);
    for (const auto& [antigo, novo] : codigosTrocados)
        texto += fmt::format("\n  o participante {} do arquivo sai como {} (o ERP usa {} para outro CNPJ ou CPF)", antigo,
                             novo, antigo);
    for (const auto& [antigo, novo] : itensTrocados)
        texto += fmt::format("\n  o item {} do arquivo sai como {} (o ERP usa {} para outro item)", antigo, novo, antigo);
    return texto;
}

}  // namespace blocks
