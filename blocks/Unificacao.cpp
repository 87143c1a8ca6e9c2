// Unificação de um arquivo EFD existente: uma primeira leitura confere o arquivo inteiro (nada é
// gravado), a segunda grava as linhas e alimenta as tabelas. A memória não cresce com o arquivo.
#include "blocks/Unificacao.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "blocks/bloco0/Abertura.h"
#include "blocks/bloco0/FilhosItem.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/bloco1/Bloco1.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "core/Geracao.h"
#include "core/leiaute/Leiaute.h"
#include "util/Documentos.h"
#include "util/Texto1252.h"

namespace blocks {

using core::Dinheiro;
using util::DataHora;
using util::W;

namespace {

// Copiados como estão: documentos, os cadastros que eles citam e o inventário.
constexpr std::string_view kCopiados[] = {"0150", "0175", "0190", "0400", "0450", "0460", "0500", "C100", "C101",
                                          "C110", "C113", "C120", "C160", "C170", "C190", "C195", "C197", "D100",
                                          "D101", "D105", "D190", "D195", "D197", "D500", "D590", "H010"};
// Somados às tabelas dos blocos donos, que os gravam junto com os da geração.
constexpr std::string_view kSomados[] = {"0200", "0205", "0210", "0220", "1400", "E110", "E111"};

enum class Destino { Ignorada, Copiada, Somada };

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

// Os registros que a unificação usa, com os campos que o leiaute do período da geração tem.
class Conferencia {
public:
    explicit Conferencia(const core::Geracao& g) : codVer_(std::stoi(CodigoVersaoLeiaute(g.params.DATA_FIM))) {
        for (const std::string_view codigo : kCopiados) Acrescentar(codigo, Destino::Copiada);
        for (const std::string_view codigo : kSomados)
            if (codigo != "0210" || PeriodoTem0210(g)) Acrescentar(codigo, Destino::Somada);
    }

    Destino DestinoDe(std::string_view codigo) const {
        const auto it = registros_.find(codigo);
        return it == registros_.end() ? Destino::Ignorada : it->second.destino;
    }

    // Confere quantidade de campos, números e datas das linhas que a unificação usa.
    void Conferir(const Linha& l) const {
        const auto it = registros_.find(l.Codigo());
        if (it == registros_.end()) return;
        const std::vector<const leiaute::Campo*>& campos = it->second.campos;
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
    }

private:
    struct Formato {
        Destino destino;
        std::vector<const leiaute::Campo*> campos;
    };

    // Um registro que o leiaute do período não tem (ou já não tem) fica fora do arquivo.
    void Acrescentar(std::string_view codigo, Destino destino) {
        const leiaute::Registro* r = leiaute::Leiaute::Oficial().Procurar(codigo);
        if (!r || codVer_ < r->desdeVersao || codVer_ > r->ateVersao) return;
        registros_.emplace(codigo, Formato{destino, r->CamposDaVersao(codVer_)});
    }

    int codVer_;
    std::unordered_map<std::string_view, Formato> registros_;  // as chaves são das listas acima
};

// Lê o arquivo linha a linha (CR LF ou LF), cada uma já dividida, até o 9999: o que vem depois dele
// (a assinatura de um arquivo transmitido) não é da escrituração.
template <class F>
void Percorrer(const std::string& caminho, F&& aoLer) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) throw std::runtime_error(W("Não foi possível abrir o arquivo a unificar \"") + W(caminho) + W("\"."));
    std::vector<char> memoria(1 << 20);
    arquivo.rdbuf()->pubsetbuf(memoria.data(), static_cast<std::streamsize>(memoria.size()));
    std::string texto;
    Linha l;
    while (std::getline(arquivo, texto)) {
        if (texto.ends_with('\r')) texto.pop_back();
        ++l.numero;
        if (texto.empty()) continue;  // linha em branco (no fim do arquivo, de um editor): nada a ler
        l.texto = texto;
        Dividir(l);
        aoLer(l);
        if (l.Codigo() == "9999") break;
    }
    if (arquivo.bad()) throw std::runtime_error(W("Falha ao ler o arquivo a unificar \"") + W(caminho) + W("\"."));
}

bool FilhoDoItem(std::string_view codigo) { return codigo == "0205" || codigo == "0210" || codigo == "0220"; }

// Primeira leitura: o arquivo é desta filial e deste período, está inteiro e toda linha usada é
// bem formada. Devolve o número de linhas.
int64_t ConferirArquivo(const core::Geracao& g, const std::string& caminho, const Conferencia& conferencia) {
    int64_t linhas = 0, ultima = 0;  // linhas de registro; número da última
    bool fim = false, temItem = false;
    Percorrer(caminho, [&](const Linha& l) {
        const std::string_view codigo = l.Codigo();
        ++linhas;
        if (linhas == 1) {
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
        conferencia.Conferir(l);
        if (codigo == "9999") {
            fim = true;
            const std::string_view qtd = l.campos.size() > 1 ? l.campos[1] : std::string_view();
            if (qtd != std::to_string(linhas))
                Recusar(l, W("o registro 9999 informa ") + std::string(qtd) +
                               W(fmt::format(" linhas e o arquivo tem {} até ele: está incompleto ou foi alterado.",
                                             linhas)));
        }
        ultima = l.numero;
    });
    if (linhas == 0) throw std::runtime_error(W("O arquivo a unificar \"") + W(caminho) + W("\" está vazio."));
    if (!fim)
        throw std::runtime_error(W(fmt::format(
            "O arquivo a unificar termina na linha {} sem o registro 9999: está incompleto.", ultima)));
    return linhas;
}

// Segunda leitura: uma linha somada à tabela do seu bloco dono. 'item' é o ID do último 0200.
void Somar(core::Geracao& g, const Linha& l, int& item) {
    const auto campo = [&](size_t i) { return i < l.campos.size() ? std::string(l.campos[i]) : std::string(); };
    const auto data = [&](size_t i) { return LerDataEFD(campo(i)).value_or(DataHora{}); };
    const std::string_view codigo = l.Codigo();
    if (codigo == "0200") {
        TItem0200 i;
        i.COD_ITEM = campo(1), i.DESCR_ITEM = campo(2), i.COD_BARRA = campo(3), i.COD_ANT_ITEM = campo(4);
        i.UNID_INV = campo(5), i.TIPO_ITEM = campo(6), i.COD_NCM = campo(7), i.EX_IPI = campo(8);
        i.COD_GEN = campo(9), i.COD_LST = campo(10), i.ALIQ_ICMS = RealDoArquivo(campo(11)), i.CEST = campo(12);
        i.FILIAL = g.params.FILIAL;
        item = ArmazenarItemUnificado(g, std::move(i));
    } else if (codigo == "0205") {
        Acrescentar0205(g, item, {campo(1), data(2), data(3), campo(4)});
    } else if (codigo == "0210") {
        AcumularComponente0210(g, item, campo(1), RealDoArquivo(campo(3)), RealDoArquivo(campo(2)));
    } else if (codigo == "0220") {
        Acrescentar0220(g, item, campo(1), RealDoArquivo(campo(2)));
    } else if (codigo == "1400") {
        AcumularReg1400Unificado(g, campo(1), campo(2), DinheiroDoArquivo(campo(3)));
    } else if (codigo == "E110") {
        std::array<Dinheiro, 14> valores;
        for (size_t i = 0; i < valores.size(); ++i) valores[i] = DinheiroDoArquivo(campo(i + 1));
        AcumularE110Unificado(g, valores);
    } else if (codigo == "E111") {
        AcumularE111Unificado(g, campo(1), campo(2), DinheiroDoArquivo(campo(3)));
    }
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

void UnificarArquivo(core::Geracao& g, const std::string& caminho) {
    const Conferencia conferencia(g);
    const int64_t linhas = ConferirArquivo(g, caminho, conferencia);
    g.progresso.IniciarEtapa("Unificando o arquivo SPED ...", static_cast<int>(linhas / 1000));
    int item = 0;
    Percorrer(caminho, [&](const Linha& l) {
        switch (conferencia.DestinoDe(l.Codigo())) {
            case Destino::Copiada:
                g.sped.GravarLinha(l.Codigo(), l.texto);
                if (l.Codigo() == "0460")
                    RegistrarObservacaoUnificada(g, std::string(l.campos[1]), std::string(l.campos[2]));
                break;
            case Destino::Somada: Somar(g, l, item); break;
            case Destino::Ignorada: break;
        }
        if (l.numero % 1000 == 0) g.progresso.Incrementar(1);
    });
}

}  // namespace blocks
