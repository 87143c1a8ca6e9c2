// As colunas do ERP que o programa usa: o SQL de todo o programa e o esquema de demonstração só
// têm as colunas da lista erp/esquema/colunas_erp.txt, e as procedures são chamadas com as entradas
// que o ERP tem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BancoTeste.h"

namespace {

namespace fs = std::filesystem;
using Tabelas = std::map<std::string, std::set<std::string>>;

// The project root comes from the EFD_RAIZ macro. The list file and the scanned source folders are
// all resolved from it.
const fs::path kRaiz = EFD_RAIZ;

// As seções da lista: tabela (ou procedure) → colunas (ou entradas, na ordem).
struct ListaColunas {
    // The three table sections map table names to column sets. Only colunas and pendentes count as
    // allowed for the program's SQL, while demonstracao names may exist only in the demo schema.
    Tabelas colunas, demonstracao, pendentes;
    std::map<std::string, std::vector<std::string>> procedures;

    // Only the name is matched, not the table, so a column listed under any table is allowed
    // anywhere.
    bool Permitida(const std::string& coluna) const {
        for (const Tabelas* secao : {&colunas, &pendentes})
            for (const auto& [tabela, nomes] : *secao)
                if (nomes.contains(coluna)) return true;
        return false;
    }
};

// Blank lines and '#' lines are skipped, and "[name]" switches the section. Every other line is a
// name followed by columns or entries. Any section that is not procedures, colunas or demonstracao
// falls into pendentes. Table lines that repeat are merged, but a repeated procedure line replaces
// the earlier entries. A missing file yields empty lists, which the ASSERT in the schema test
// catches.
ListaColunas LerLista() {
    std::ifstream in(kRaiz / "erp/esquema/colunas_erp.txt");
    ListaColunas lista;
    std::string linha, secao;
    while (std::getline(in, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        if (linha[0] == '[') {
            secao = linha.substr(1, linha.find(']') - 1);
            continue;
        }
        std::istringstream campos(linha);
        std::string nome, coluna;
        campos >> nome;
        std::vector<std::string> nomes;
        while (campos >> coluna) nomes.push_back(coluna);
        if (secao == "procedures") {
            lista.procedures[nome] = nomes;
            continue;
        }
        Tabelas& t = secao == "colunas" ? lista.colunas : secao == "demonstracao" ? lista.demonstracao : lista.pendentes;
        t[nome].insert(nomes.begin(), nomes.end());
    }
    return lista;
}

// Firebird system tables store names as space-padded CHAR, so only the trailing blanks need
// removing before comparing.
std::string Aparado(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// As tabelas do banco criado pelo esquema de demonstração, com as suas colunas.
Tabelas TabelasDoEsquema(db::Banco& banco) {
    db::Transacao tr(banco);
    // Only user tables are read: the system flag is 0 and views, which have view BLR, are left
    // out.
    db::Consulta q(tr,
                   "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$RELATIONS r "
                   "on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and "
                   "r.RDB$VIEW_BLR is null");
    Tabelas t;
    while (q.Proximo()) t[Aparado(q.NaPosicao(0).Texto())].insert(Aparado(q.NaPosicao(1).Texto()));
    return t;
}

std::map<std::string, int> EntradasDasProcedures(db::Banco& banco) {
    db::Transacao tr(banco);
    // Parameter type 0 marks input parameters, so the count gives each user procedure's number of
    // inputs.
    db::Consulta q(tr,
                   "select p.RDB$PROCEDURE_NAME, (select count(*) from RDB$PROCEDURE_PARAMETERS pp where "
                   "pp.RDB$PROCEDURE_NAME = p.RDB$PROCEDURE_NAME and pp.RDB$PARAMETER_TYPE = 0) from RDB$PROCEDURES p "
                   "where coalesce(p.RDB$SYSTEM_FLAG, 0) = 0");
    std::map<std::string, int> entradas;
    while (q.Proximo()) entradas[Aparado(q.NaPosicao(0).Texto())] = static_cast<int>(q.NaPosicao(1).Inteiro());
    return entradas;
}

// Um texto entre aspas do código (os pedaços seguidos, só com espaço entre eles, já juntos).
struct Literal {
    std::string arquivo;
    int linha = 0;
    std::string texto;
    // Set later by SqlDoPrograma; it decides whether a name with a table suffix counts as a
    // column.
    bool sql = false;  // um comando; senão um nome solto
};

// Os literais de texto de um fonte C++, sem os comentários e os caracteres entre apóstrofos.
std::vector<Literal> LiteraisDoFonte(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Literal> literais;
    // This holds the end of the previous literal. A literal separated from it only by whitespace
    // is appended to it, as C++ does. The merged text keeps the line of its first piece.
    size_t fimAnterior = std::string::npos;
    auto guardar = [&](size_t inicio, size_t fim, std::string texto) {
        const bool junto = fimAnterior != std::string::npos &&
                           std::all_of(s.begin() + static_cast<long>(fimAnterior), s.begin() + static_cast<long>(inicio),
                                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        if (junto)
            literais.back().texto += texto;
        else
            literais.push_back({arquivo.lexically_relative(kRaiz).string(),
                                static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(inicio), '\n')) + 1,
                                std::move(texto)});
        fimAnterior = fim;
    };
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            // find returns npos when the last line has no newline, and the check at the end of the
            // loop then stops the scan.
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i) + 2;
        } else if (s[i] == '\'' && (i == 0 || !std::isdigit(static_cast<unsigned char>(s[i - 1])))) {
            size_t j = i + 1;  // um caractere; depois de um algarismo é o separador de 100'000
            while (j < s.size() && s[j] != '\'') j += s[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (s.compare(i, 2, "R\"") == 0) {
            const size_t abre = s.find('(', i);
            const std::string fecha = ")" + s.substr(i + 2, abre - i - 2) + "\"";
            const size_t fim = s.find(fecha, abre);
            guardar(i, fim + fecha.size(), s.substr(abre + 1, fim - abre - 1));
            i = fim + fecha.size();
        } else if (s[i] == '"') {
            size_t j = i + 1;
            std::string texto;
            while (s[j] != '"') {
                if (s[j] == '\\') texto += s[j++];
                texto += s[j++];
            }
            guardar(i, j + 1, std::move(texto));
            i = j + 1;
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return literais;
}

// Os textos do programa que o ERP lê: o SQL e os nomes soltos ("COD_MP", de q["COD_MP"]). Sem os
// testes, a demonstração e as medições, que montam o próprio ERP.
std::vector<Literal> SqlDoPrograma() {
    // A literal counts as SQL if it holds one of these keywords as a whole word, in any case.
    // Otherwise it is kept only if the whole text is a single identifier, such as "COD_MP".
    static const std::regex kSql(R"(\b(select|from|where|insert|update|delete|join|order\s+by|group\s+by)\b)",
                                 std::regex::icase);
    static const std::regex kNomeSolto(R"([A-Za-z_][A-Za-z0-9_$]*)");
    std::vector<Literal> sql;
    for (const char* pasta : {"app", "blocks", "cli", "core", "db", "erp", "report", "util"})
        for (const auto& e : fs::recursive_directory_iterator(kRaiz / pasta)) {
            const fs::path& p = e.path();
            // Sources under erp/demo build their own ERP, so their SQL is not checked.
            if (p.string().find("/erp/demo/") != std::string::npos) continue;
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            for (Literal& l : LiteraisDoFonte(p)) {
                l.sql = std::regex_search(l.texto, kSql);
                if (l.sql || std::regex_match(l.texto, kNomeSolto)) sql.push_back(std::move(l));
            }
        }
    return sql;
}

// Os nomes do texto SQL, em maiúsculas, sem os valores entre apóstrofos e os parâmetros (":NOME").
std::vector<std::string> NomesDoSql(const std::string& texto) {
    // Quoted values, including doubled quotes, and :PARAM are replaced by '' so their contents are
    // never taken as names. For example, "COD = 'A B' and X = :ID" yields COD, AND and X.
    static const std::regex kValores(R"('([^']|'')*'|:[A-Za-z_]\w*)");
    static const std::regex kNome(R"([A-Za-z_][A-Za-z0-9_$]*)");
    const std::string limpo = std::regex_replace(texto, kValores, "''");
    std::vector<std::string> nomes;
    for (auto it = std::sregex_iterator(limpo.begin(), limpo.end(), kNome); it != std::sregex_iterator(); ++it) {
        std::string n = it->str();
        std::ranges::transform(n, n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        nomes.push_back(std::move(n));
    }
    return nomes;
}

// O sufixo de tabela das colunas (FILIAL_AJ, DOCTO_AJ: "AJ"), de cada tabela em que a maioria o tem.
std::set<std::string> SufixosDeTabela(const Tabelas& tabelas) {
    std::set<std::string> sufixos;
    for (const auto& [tabela, colunas] : tabelas) {
        std::map<std::string, size_t> contagem;
        for (const std::string& c : colunas)
            if (const size_t p = c.rfind('_'); p != std::string::npos) ++contagem[c.substr(p + 1)];
        const auto maior = std::ranges::max_element(contagem, {}, [](const auto& par) { return par.second; });
        if (maior != contagem.end() && maior->second >= 2 && 2 * maior->second >= colunas.size())
            sufixos.insert(maior->first);
    }
    return sufixos;
}

class ColunasErpTest : public ::testing::Test {
protected:
    teste::BancoErpTeste erp;
    const ListaColunas lista = LerLista();
};

// Each column of the demo schema must appear under the same table in one of the three table
// sections.
TEST_F(ColunasErpTest, EsquemaDeDemonstracaoSoTemColunasDaLista) {
    ASSERT_FALSE(lista.colunas.empty());
    for (const auto& [tabela, colunas] : TabelasDoEsquema(erp.banco()))
        for (const std::string& coluna : colunas) {
            bool listada = false;
            for (const Tabelas* secao : {&lista.colunas, &lista.demonstracao, &lista.pendentes})
                if (const auto it = secao->find(tabela); it != secao->end() && it->second.contains(coluna)) listada = true;
            EXPECT_TRUE(listada) << tabela << "." << coluna << " não está em erp/esquema/colunas_erp.txt";
        }
}

// Keywords and other words pass because they neither appear among the schema's columns nor end
// with a table suffix. The ASSERT_GT guards against a scan that finds almost nothing, such as a
// wrong root, which would let the test pass with no checks done.
TEST_F(ColunasErpTest, SqlDoProgramaSoUsaColunasDaLista) {
    const Tabelas esquema = TabelasDoEsquema(erp.banco());
    std::set<std::string> colunasDoEsquema, soDaDemonstracao;
    for (const auto& [tabela, colunas] : esquema) colunasDoEsquema.insert(colunas.begin(), colunas.end());
    for (const auto& [tabela, colunas] : lista.demonstracao)
        for (const std::string& c : colunas)
            if (!lista.Permitida(c)) soDaDemonstracao.insert(c);
    const std::set<std::string> sufixos = SufixosDeTabela(lista.colunas);
    // Num comando, também o nome com o sufixo de uma tabela (SEQ_AJ), que o esquema pode nem ter.
    auto pareceColuna = [&](const std::string& nome, bool comando) {
        const size_t p = nome.rfind('_');
        return colunasDoEsquema.contains(nome) ||
               (comando && p != std::string::npos && sufixos.contains(nome.substr(p + 1)));
    };
    const std::vector<Literal> sql = SqlDoPrograma();
    ASSERT_GT(sql.size(), 100u);
    for (const Literal& l : sql)
        for (const std::string& nome : NomesDoSql(l.texto)) {
            // Tables, listed procedures and GEN_ID are names the SQL may use and are not columns.
            if (esquema.contains(nome) || lista.procedures.contains(nome) || nome == "GEN_ID") continue;
            if (lista.Permitida(nome)) continue;
            EXPECT_FALSE(pareceColuna(nome, l.sql) || soDaDemonstracao.contains(nome))
                << l.arquivo << ":" << l.linha << " usa a coluna " << nome << ", que o ERP não tem";
        }
}

// First each listed procedure must exist in the schema with as many inputs as the list gives. Then
// each call to it written in an SQL literal must pass that many arguments.
TEST_F(ColunasErpTest, ProceduresComAsEntradasDoErp) {
    const std::map<std::string, int> doEsquema = EntradasDasProcedures(erp.banco());
    for (const auto& [procedure, entradas] : lista.procedures) {
        ASSERT_TRUE(doEsquema.contains(procedure)) << procedure;
        EXPECT_EQ(doEsquema.at(procedure), static_cast<int>(entradas.size())) << procedure;
    }
    for (const Literal& l : SqlDoPrograma())
        for (const auto& [procedure, entradas] : lista.procedures) {
            if (!l.sql) continue;
            const std::string& t = l.texto;
            for (size_t p = t.find(procedure + "("); p != std::string::npos; p = t.find(procedure + "(", p + 1)) {
                // Commas are counted only at nesting level 0, and the scan stops at the ')' that
                // takes the level below 0. For example, P(1, F(2,3), 4) counts 3 arguments.
                int nivel = 0, argumentos = 1;
                for (size_t i = p + procedure.size() + 1; i < t.size() && nivel >= 0; ++i) {
                    if (t[i] == '(') ++nivel;
                    if (t[i] == ')') --nivel;
                    if (t[i] == ',' && nivel == 0) ++argumentos;
                }
                EXPECT_EQ(argumentos, static_cast<int>(entradas.size()))
                    << l.arquivo << ":" << l.linha << " chama " << procedure;
            }
        }
}

}  // namespace
