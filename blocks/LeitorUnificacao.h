#pragma once
// Leitura do arquivo a unificar: aberto uma vez e percorrido quantas vezes a unificação precisar,
// linha a linha (CR LF ou LF) até o 9999. Cada volta devolve um resumo (linhas, bytes e uma soma de
// conferência do conteúdo até o 9999): uma volta que não repete o resumo da primeira leu um
// arquivo que mudou no meio e não vale. Uma linha maior que o limite é recusada assim que passa
// dele, sem a memória crescer com ela.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace blocks {

class LeitorUnificacao {
public:
    // Nenhuma linha da EFD chega perto disso, nem com os campos de texto sem limite do leiaute.
    static constexpr size_t kMaiorLinha = 1 << 20;

    struct Resumo {
        int64_t linhas = 0;   // número da última linha lida (com as em branco)
        int64_t bytes = 0;    // até o fim da última linha lida
        uint64_t soma = 0;    // do conteúdo lido, byte a byte
        bool fim = false;     // chegou ao 9999
        bool operator==(const Resumo&) const = default;
    };

    // Abre o arquivo; lança std::runtime_error (texto em Windows-1252) quando ele não existe, não
    // é um arquivo comum (pasta, dispositivo, FIFO) ou não pode ser lido.
    explicit LeitorUnificacao(const std::string& caminho);

    // Do começo do arquivo até o 9999 (inclusive) ou o fim: 'aoLer'(número da linha, texto sem o
    // fim de linha) para cada linha que não está em branco. Lança std::runtime_error numa falha de
    // leitura ou numa linha maior que kMaiorLinha (com o número dela).
    Resumo Percorrer(const std::function<void(int64_t, std::string_view)>& aoLer);

    // Lança std::runtime_error quando 'volta' difere de 'primeira': o arquivo mudou entre as leituras.
    void ConferirRepeticao(const Resumo& primeira, const Resumo& volta) const;

private:
    struct Fechar {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string caminho_;  // em UTF-8, como digitado
    std::unique_ptr<std::FILE, Fechar> arquivo_;
};

}  // namespace blocks
