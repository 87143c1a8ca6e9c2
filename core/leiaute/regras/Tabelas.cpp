// Regras do guia que pedem um valor de uma tabela oficial (municípios do IBGE, CFOP, CST do ICMS,
// países, CEST, gênero do item, modelos de documento, classificação do IPI, CST do PIS e da COFINS). As tabelas ficam em
// core/leiaute/tabelas/, cada uma com a sua fonte no cabeçalho, compiladas no programa; uma
// tabela nova ou atualizada é só o arquivo, e um campo novo, uma linha de kCamposTabela.
#include <algorithm>
#include <sstream>

#include "core/leiaute/RegrasInternas.h"
#include "core/leiaute/regras/Listas.h"
#include "util/Texto1252.h"

// Os arquivos de core/leiaute/tabelas, compilados (TabelasEmbutidas.cpp).
extern const char* const kTabelaCfop;
extern const char* const kTabelaCstIcms;
extern const char* const kTabelaMunicipios;
extern const char* const kTabelaPaises;
extern const char* const kTabelaCest;
extern const char* const kTabelaGenero;
extern const char* const kTabelaModelos;
extern const char* const kTabelaClassificacaoIpi;
extern const char* const kTabelaCstPisCofins;

namespace leiaute::interno {

// Describes one code list checked against a field: `texto` is read when the tables are loaded,
// `coluna` is the 0-based column of each semicolon-separated line that supplies the codes, and
// `semZerosAEsquerda` strips leading zeros both when loading and when checking. `codigos` starts
// empty and is filled by `Carregada`.
struct Tabela {
    std::string_view id;  // o id da regra
    // Holds the address of the extern pointer, not its value, so the text is read when the tables
    // are loaded rather than when `kTabelas` itself is initialized.
    const char* const* texto;
    size_t coluna;
    bool semZerosAEsquerda;
    std::string_view descricao;
    ConjuntoTexto codigos;
};

namespace {

// The positions in this array are used by `kCamposTabela::tabela` and by `MunicipioNaTabela`
// (index 0), so reordering it changes which table each field is checked against. The two
// `tabela_pais` entries read the same text: column 0 without leading zeros, and column 1 as
// written. The array is not const because `Carregada` fills `codigos`.
Tabela kTabelas[] = {
    {"tabela_municipio", &kTabelaMunicipios, 0, false, "município que não está na tabela do IBGE", {}},
    {"tabela_cfop", &kTabelaCfop, 0, false, "CFOP que não está na tabela (ou é título de grupo)", {}},
    {"tabela_cst", &kTabelaCstIcms, 0, false, "CST que não está na tabela 4.3.1", {}},
    {"tabela_pais", &kTabelaPaises, 0, true, "país que não está na tabela do BACEN", {}},
    {"tabela_pais", &kTabelaPaises, 1, false, "país que não está na tabela do SISCOMEX", {}},
    {"tabela_cest", &kTabelaCest, 0, false, "CEST que não está na tabela", {}},
    {"tabela_genero", &kTabelaGenero, 0, false, "gênero que não está na tabela 4.2.1", {}},
    {"tabela_modelo", &kTabelaModelos, 0, false, "modelo que não está na tabela 4.1.1", {}},
    {"tabela_clas_ipi", &kTabelaClassificacaoIpi, 0, false, "classificação que não está na tabela 4.5.5", {}},
    {"tabela_cst_pis_cofins", &kTabelaCstPisCofins, 0, false, "CST que não está na tabela do PIS e da COFINS", {}},
};

// Binds a record code and field name to a `kTabelas` index; for example `{"1100", "PAIS", 4}`
// checks 1100.PAIS against column 1 of the country table.
struct CampoTabela {
    std::string_view registro, campo;
    size_t tabela;  // índice em kTabelas
};
constexpr CampoTabela kCamposTabela[] = {
    {"0000", "COD_MUN", 0}, {"0100", "COD_MUN", 0}, {"0150", "COD_MUN", 0}, {"C500", "COD_MUN_DEST", 0},
    {"D100", "COD_MUN_ORIG", 0}, {"D100", "COD_MUN_DEST", 0}, {"1400", "MUN", 0},
    {"C170", "CFOP", 1}, {"C190", "CFOP", 1}, {"C590", "CFOP", 1}, {"D190", "CFOP", 1}, {"D590", "CFOP", 1},
    {"C170", "CST_ICMS", 2}, {"C190", "CST_ICMS", 2}, {"C590", "CST_ICMS", 2}, {"D190", "CST_ICMS", 2},
    {"D590", "CST_ICMS", 2}, {"0150", "COD_PAIS", 3}, {"1100", "PAIS", 4}, {"0200", "CEST", 5},
    {"0200", "COD_GEN", 6}, {"C113", "COD_MOD", 7}, {"0002", "CLAS_ESTAB_IND", 8},
    {"C170", "CST_PIS", 9}, {"C170", "CST_COFINS", 9},
};

// Keeps at least one character: "0000" becomes "0" and "01058" becomes "1058".
std::string_view SemZeros(std::string_view v) {
    while (v.size() > 1 && v.front() == '0') v.remove_prefix(1);
    return v;
}

// The static lambda loads every table on the first call only, whatever index was asked for. Empty
// lines and lines starting with '#' are skipped, and an empty cell adds nothing; for the line
// "A;B;C" with `coluna` 1, only "B" is added.
const Tabela& Carregada(size_t indice) {
    static const bool carregadas = [] {
        for (Tabela& t : kTabelas) {
            std::istringstream texto{std::string(*t.texto)};
            for (std::string linha; std::getline(texto, linha);) {
                if (linha.empty() || linha[0] == '#') continue;
                std::istringstream l(linha);
                std::string col;
                // The `k <= t.coluna` test stops splitting the line once the wanted column has
                // been read.
                for (size_t k = 0; std::getline(l, col, ';') && k <= t.coluna; ++k)
                    if (k == t.coluna && !col.empty())
                        t.codigos.emplace(t.semZerosAEsquerda ? SemZeros(col) : std::string_view(col));
            }
        }
        return true;
    }();
    (void)carregadas;
    return kTabelas[indice];
}

}  // namespace

// Index 0 is the municipality table, so this call also triggers the one-time load of all tables.
bool MunicipioNaTabela(std::string_view codigo) { return Carregada(0).codigos.count(codigo) > 0; }

// Stores, for this record kind, the position of each `kCamposTabela` field it has together with
// its loaded table; fields the layout lacks (`Pos` gives npos) are skipped. `Regras::Tabelas`
// checks only what this left in `e.tabelas`.
void PrepararTabelas(Especie& e) {
    for (const CampoTabela& c : kCamposTabela)
        if (c.registro == e.registro->codigo)
            if (const size_t k = e.Pos(c.campo); k != std::string_view::npos)
                e.tabelas.emplace_back(k, &Carregada(c.tabela));
}

// For each prepared field, looks up the value of column k (trimmed of leading zeros if the table
// asks for it) and reports a `Problema` under the table's rule id, with the field name, the value
// and the description converted by `util::W`.
void Regras::Tabelas(const Especie& e, int64_t i, std::string_view reg, const Campos& p) {
    for (const auto& [k, t] : e.tabelas) {
        const std::string_view v = p[k];
        // 9999999: lugar no exterior, onde o guia o admite.
        if (v.empty() || v == "9999999") continue;
        if (!t->codigos.count(t->semZerosAEsquerda ? SemZeros(v) : v))
            Problema(t->id, i, reg, e.campos[k]->nome, v, util::W(t->descricao));
    }
}

}  // namespace leiaute::interno

namespace leiaute::regras {

namespace {

// Each id here matches the id a `kTabelas` entry uses in `Problema`. The strings that follow are
// the records, the fields, and the record.field pairs the rule covers.
constexpr Regra kRegras[] = {
    {"tabela_municipio", "0000 0100 0150 C500 D100 1400", "COD_MUN COD_MUN_DEST COD_MUN_ORIG MUN",
     "0000.COD_MUN 0100.COD_MUN 0150.COD_MUN C500.COD_MUN_DEST D100.COD_MUN_ORIG D100.COD_MUN_DEST "
     "1400.MUN 0175.CONT_ANT",
     Gravidade::Erro, "município da tabela do IBGE (tabelas/municipios_ibge.txt)"},
    {"tabela_cfop", "C170 C190 C590 D190 D590", "CFOP",
     "C170.CFOP C190.CFOP C590.CFOP D190.CFOP D590.CFOP", Gravidade::Erro,
     "CFOP da tabela, sem os títulos dos grupos (tabelas/cfop.txt)"},
    {"tabela_cst", "C170 C190 C590 D190 D590", "CST_ICMS",
     "C170.CST_ICMS C190.CST_ICMS C590.CST_ICMS D190.CST_ICMS D590.CST_ICMS", Gravidade::Erro,
     "CST do ICMS da tabela 4.3.1 (tabelas/cst_icms.txt)"},
    {"tabela_pais", "0150 1100", "COD_PAIS PAIS", "0150.COD_PAIS 1100.PAIS", Gravidade::Erro,
     "país das tabelas do BACEN e do SISCOMEX (tabelas/paises.txt)"},
    {"tabela_cest", "0200", "CEST", "0200.CEST", Gravidade::Erro, "CEST da tabela (tabelas/cest.txt)"},
    {"tabela_genero", "0200", "COD_GEN", "0200.COD_GEN", Gravidade::Erro,
     "gênero do item da tabela 4.2.1 (tabelas/genero_item.txt)"},
    {"tabela_modelo", "C113", "COD_MOD", "C113.COD_MOD", Gravidade::Erro,
     "modelo de documento da tabela 4.1.1 (tabelas/modelos_documento.txt)"},
    {"tabela_clas_ipi", "0002", "CLAS_ESTAB_IND", "0002.CLAS_ESTAB_IND", Gravidade::Erro,
     "classificação do estabelecimento industrial da tabela 4.5.5 (tabelas/classificacao_ipi.txt)"},
    {"tabela_cst_pis_cofins", "C170", "CST_PIS CST_COFINS", "C170.CST_PIS C170.CST_COFINS", Gravidade::Erro,
     "CST do PIS e da COFINS da tabela (tabelas/cst_pis_cofins.txt)"},
};

}  // namespace

// The list is tagged with this source path trimmed to start at "core/leiaute/".
ListaRegras RegrasTabelas() { return {ArquivoDoProjeto(__FILE__), kRegras}; }

}  // namespace leiaute::regras
