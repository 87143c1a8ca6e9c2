/*
 * Sets up a full-generation fixture and checks every file it produces. The constructor inserts
 * accountant 7 and branch 1 linked to it, reloads the branch list, and sets a March 2024 period
 * whose output goes to the fixture's temporary folder. Gerar runs core::GerarArquivoSped with the
 * given stages, passes the written file through the layout verifier via ConferirArquivo, and then
 * splits the text into lines. ConferirArquivo reports each undeclared problem as a non-fatal gtest
 * failure. Registros picks out lines by record code.
 */
#include "tests/support/GeracaoTeste.h"


#include "blocks/EtapasGeracao.h"
#include "core/ArquivoTxt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "util/Texto1252.h"

namespace teste {

GeracaoTeste::GeracaoTeste() {
    erp.Executar(R"(
INSERT INTO CONTABILISTA (ID_CT, NOME_CT, CPF_CT, CRC_CT, CNPJ_CT, CEP_CT, ENDER_CT, ENDER_NUMERO_CT, ENDER_COMPL_CT,
    BAIRRO_CT, FONE_CT, FAX_CT, EMAIL_CT, COD_MUNICIPIO_CT)
VALUES (7, 'ANA CONTADORA', '52998224725', 'MG-1234/O', '', '30.140-071', 'RUA A', '10', '', 'CENTRO',
    '(31) 3333-4444', '', 'ana@contab.com.br', '3106200');
INSERT INTO FILIAL (COD_FI, NOME_FI, CGC_FI, INSC_FI, UF_FI, CODMUNICIPIO_FI, INSCMUN_FI, FANTASIA_FI, RUA_FI,
    NUMERO_FI, COMPLEMENTO_FI, CEP_FI, BAI_FI, FONE_FI, FAX_FI, EMAIL_FI, ID_CONTABILISTA_FI, TIPO_ATIVIDADE_SPED_FI,
    COD_CLAS_ESTAB_IND_FI, DIAS_VENCTO_ICMS_AREC_FI, COD_RECEITA_ICMS_AREC_FI, COD_RECEITA_ICMSST_AREC_FI)
VALUES (1, 'INDUSTRIA TESTE LTDA', '17432896000180', '1862491370083', 'MG', '3118601', '', 'TESTE', 'AV B', '1', '',
    '32.210-110', 'CIDADE INDUSTRIAL', '(31) 3362-0500', '', 'fiscal@teste.ind.br', 7, '', '', 9, '1206', '1214');
)");
    // The branch list is loaded after the inserts; loaded earlier, it would not contain branch 1.
    RecarregarFiliais();
    params.FILIAL = 1;
    params.DATA_INI = util::DataHora::Data(2024, 3, 1);
    params.DATA_FIM = util::DataHora::Data(2024, 3, 31);
    params.DIR_GERACAO = pasta.caminho().string();
}

void GeracaoTeste::RecarregarFiliais() {
    db::Transacao tr(erp.banco());
    filiais.Carregar(tr);
}

// The file name is derived from params, so a change of period or folder changes which file is
// read.
std::string GeracaoTeste::LerArquivo() const { return LerConteudo(core::NomeArquivoSped(params)); }

namespace {

// O que a geração ainda não monta: o 0002.
bool AindaNaoGerado(const leiaute::Problema& p) {
    // Only problems of type "ind_ativ" whose rule text mentions 0002 are skipped.
    return p.tipo == "ind_ativ" && p.regra.find("0002") != std::string::npos;
}

bool ProblemaDeLinha(const std::string& tipo) {
    // These are the types that concern a single line. A partial generation is checked only against
    // them.
    static const std::set<std::string> kTipos = {
        "qtd_campos", "obrigatorio", "tamanho_max", "tamanho_fixo", "numero", "decimais", "data",
        "valores_validos", "registro_inexistente", "delimitadores", "cnpj", "cpf", "chave_dv", "linha_vazia"};
    return kTipos.count(tipo) > 0;
}

}  // namespace

void GeracaoTeste::ConferirArquivo(bool completo) {
    // Sem o 0000 (etapas avulsas) a versão do leiaute é desconhecida: o número de campos de cada
    // registro só é conferido quando a abertura diz o COD_VER do período.
    const bool semAbertura = !LerArquivo().starts_with("|0000|");
    for (const leiaute::Problema& p : leiaute::VerificarArquivo(core::NomeArquivoSped(params))) {
        // The filters apply in order: partial runs keep only line problems, then warnings are
        // dropped, then field counts are dropped when there is no opening record, then the 0002
        // gap is skipped, and finally types the test declared are skipped by exact string match.
        if (!completo && !ProblemaDeLinha(p.tipo)) continue;
        if (p.gravidade == leiaute::Gravidade::Advertencia) continue;  // o validador aceita o arquivo
        if (semAbertura && p.tipo == "qtd_campos") continue;
        if (AindaNaoGerado(p)) continue;
        if (std::find(problemasEsperados.begin(), problemasEsperados.end(), p.tipo) != problemasEsperados.end()) continue;
        ADD_FAILURE() << "arquivo gerado com problema [" << p.tipo << "] " << util::Cp1252ParaUtf8(leiaute::Descrever(p));
    }
}

std::vector<std::string> GeracaoTeste::Gerar() { return Gerar(blocks::EtapasGeracao()); }

std::vector<std::string> GeracaoTeste::Gerar(const std::vector<core::EtapaGeracao>& etapas) {
    core::GerarArquivoSped(g, arquivoUnificar, etapas);
    // The full check is chosen by comparing only the number of stages with the real list, not the
    // stages themselves.
    ConferirArquivo(etapas.size() == blocks::EtapasGeracao().size());
    std::vector<std::string> linhas;
    const std::string texto = LerArquivo();
    size_t inicio = 0;
    // Each CR LF ends a line and is not included. Text after the last CR LF, if any, is not
    // returned.
    for (size_t fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    return linhas;
}

std::vector<std::string> GeracaoTeste::Registros(const std::vector<std::string>& linhas, const std::string& reg) {
    std::vector<std::string> r;
    for (const std::string& l : linhas)
        if (l.compare(0, reg.size() + 2, "|" + reg + "|") == 0) r.push_back(l);
    return r;
}

}  // namespace teste
