#pragma once
// Conferência de um arquivo da EFD ICMS/IPI (nosso ou de outro sistema) contra o leiaute oficial
// e as regras do validador da Receita: campos, hierarquia, blocos, referências aos cadastros,
// contagens, totais dos documentos e da apuração, dígitos de CNPJ, CPF e chaves de acesso.
//
// As linhas entram uma a uma, na ordem do arquivo; a memória não cresce com as linhas, só com os
// códigos dos cadastros (0150, 0190, 0200...).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/leiaute/Leiaute.h"
#include "core/leiaute/Regra.h"

namespace leiaute {

// Um problema do arquivo. Textos em Windows-1252 (os valores vêm do arquivo como estão).
struct Problema {
    int64_t linha = 0;      // 0: o arquivo como um todo
    std::string registro;   // código do registro, quando a regra é de um
    std::string campo;      // nome do campo no leiaute, quando a regra é de um
    std::string valor;      // o valor do campo como está no arquivo
    std::string tipo;       // identificador da regra (ex.: "tamanho_max")
    std::string regra;      // o que a regra pede, em português
    std::string documento;  // documento da linha (ex.: "NF saída num. 123"), quando há um
    // Erro: o validador da Receita recusa o arquivo; advertência: avisa e aceita.
    Gravidade gravidade = Gravidade::Erro;
};

// "linha 12: C100 NUM_DOC="0": <regra> (NF saída num. 0)"; "advertência: " antes da regra quando
// é uma.
std::string Descrever(const Problema& p);

class Verificador {
public:
    // Com 'limiteProblemas', Concluir devolve só os primeiros problemas em ordem de linha (a
    // memória fica do tamanho do limite); TotalProblemas conta todos.
    explicit Verificador(const Leiaute& leiaute = Leiaute::Oficial(), size_t limiteProblemas = SIZE_MAX);
    ~Verificador();
    Verificador(const Verificador&) = delete;
    Verificador& operator=(const Verificador&) = delete;

    // Uma linha do arquivo, sem o LF (um CR no fim é aceito). Depois do 9999 nada mais é lido:
    // o bloco de assinatura que o validador acrescenta é tolerado.
    void Linha(std::string_view linha);
    // A última linha do arquivo, quando ela não termina com quebra de linha.
    void UltimaSemFim(std::string_view linha);
    // Encerra o arquivo: as regras que dependem do arquivo inteiro. Problemas em ordem de linha.
    std::vector<Problema> Concluir();
    // Quantos problemas a conferência achou, guardados ou não.
    int64_t TotalProblemas() const;
    // Quantos deles são erros (os outros são advertências).
    int64_t TotalErros() const;
    // Quantos problemas de cada regra (registro e o que a regra pede), guardados ou não.
    struct ContagemRegra {
        std::string registro, regra;
        Gravidade gravidade = Gravidade::Erro;
        int64_t quantidade = 0;
    };
    std::vector<ContagemRegra> ContagemPorRegra() const;
    // Das regras com mais problemas que os devolvidos por Concluir ('listados'), quantos ficaram de fora.
    std::vector<ContagemRegra> NaoListados(const std::vector<Problema>& listados) const;

    struct Estado;

private:
    std::unique_ptr<Estado> e_;
};

// O arquivo não pôde ser lido (não existe, sem permissão).
class ArquivoIlegivel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Confere o arquivo inteiro; lança ArquivoIlegivel.
std::vector<Problema> VerificarArquivo(const std::filesystem::path& arquivo);
// Passa as linhas do arquivo por 'v' (sem Concluir).
void ConferirArquivo(const std::filesystem::path& arquivo, Verificador& v);

}  // namespace leiaute
