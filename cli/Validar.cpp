/*
 * Runs the validar and regras commands. Validar checks each file with a new Verificador over the
 * official layout and prints up to maxListados problems, one per line. It then prints per-rule
 * counts of the rest and a totals line, keeping the exit code across files. Regras prints either
 * the TSV catalog or the coverage of the guide's "Validação" paragraphs, with those still missing.
 */
#include "cli/Validar.h"

#include <iostream>

#include "core/leiaute/Verificador.h"
#include "util/Texto1252.h"

namespace cli {

int Validar(const std::vector<std::string>& arquivos, size_t maxListados) {
    // This is 0 until some file has errors (1) or can't be checked (2). A later file with errors
    // leaves an earlier 2 in place, while a later failure turns 1 into 2.
    int saida = 0;
    for (const std::string& arquivo : arquivos) {
        try {
            // A new Verificador per file, so the listing limit and the totals start again for each
            // file.
            leiaute::Verificador v(leiaute::Leiaute::Oficial(), maxListados);
            leiaute::ConferirArquivo(arquivo, v);
            const std::vector<leiaute::Problema> problemas = v.Concluir();
            // The file-name prefix appears only with several files, so each line still says which
            // file it came from.
            const std::string prefixo = arquivos.size() > 1 ? arquivo + ": " : "";
            for (const leiaute::Problema& p : problemas)
                std::cout << prefixo << util::Cp1252ParaUtf8(leiaute::Descrever(p)) << "\n";
            const std::vector<leiaute::Verificador::ContagemRegra> resto = v.NaoListados(problemas);
            if (!resto.empty()) std::cout << prefixo << "além desses, não listados:\n";
            for (const leiaute::Verificador::ContagemRegra& c : resto)
                std::cout << prefixo << "  " << c.quantidade << " x "
                          << (c.gravidade == leiaute::Gravidade::Advertencia ? "advertência: " : "")
                          << util::Cp1252ParaUtf8(c.registro.empty() ? c.regra : c.registro + ": " + c.regra) << "\n";
            // Warnings are whatever problems are not errors.
            const int64_t erros = v.TotalErros(), advertencias = v.TotalProblemas() - erros;
            if (v.TotalProblemas() == 0)
                std::cout << arquivo << ": nenhum problema\n";
            else
                std::cout << arquivo << ": " << erros << " erro(s), " << advertencias
                          << " advertência(s)\n";
            // Advertências não recusam o arquivo (o validador da Receita as mostra e aceita).
            if (erros && saida == 0) saida = 1;
        } catch (const leiaute::ArquivoIlegivel& e) {
            // The reading failure goes to standard error and the loop goes on with the next file.
            std::cerr << util::Cp1252ParaUtf8(e.what()) << "\n";
            saida = 2;
        } catch (const std::exception& e) {
            // Nenhuma entrada derruba a conferência: um defeito dela sai como arquivo ilegível.
            std::cerr << arquivo << ": a conferência falhou: " << e.what() << "\n";
            saida = 2;
        }
    }
    return saida;
}

int Regras(bool lista) {
    if (lista) {
        std::cout << leiaute::ListaTsv();
        return 0;
    }
    const leiaute::Cobertura c = leiaute::CoberturaGuia();
    size_t regras = 0;
    // Sums the rules of every catalog list for the closing line.
    for (const leiaute::ListaRegras& l : leiaute::Catalogo()) regras += l.regras.size();
    std::cout << "Faltam (registro, campo, parágrafo):\n";
    for (const leiaute::ValidacaoGuia* v : c.faltam)
        std::cout << "  " << leiaute::Referencia(*v) << "  " << v->trecho << "\n";
    std::cout << regras << " regras na conferência; " << c.cobertas << " de " << c.total
              << " parágrafos \"Validação\" do guia (registros que o programa escreve) cobertos\n";
    return 0;
}

}  // namespace cli
