// As regras do guia prático: o catálogo confere com o código e com a lista ao lado dele, e cada
// regra pega o seu defeito numa cópia do arquivo mínimo (uma tabela de casos).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "core/leiaute/Regra.h"
#include "tests/leiaute/ArquivoMinimo.h"

namespace {

using namespace teste_leiaute;

// Reads the whole file as bytes. A file that can't be opened yields an empty string.
std::string Ler(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each rule id appears only once across all lists. Its quoted id must occur at least twice in its
// list's file plus RegrasGuia.cpp, once in the list and once where the rule is applied. The files
// are read under the source root given by EFD_FONTES.
TEST(Catalogo, CadaRegraEstaNoArquivoQueADeclaraUmaVezSo) {
    std::set<std::string_view> ids;
    for (const leiaute::ListaRegras& l : leiaute::Catalogo()) {
        // O arquivo da lista, ou a condução comum (RegrasGuia.cpp), que aplica as de identificação.
        const std::string fonte = Ler(std::string(EFD_FONTES) + "/" + std::string(l.arquivo)) +
                                  Ler(std::string(EFD_FONTES) + "/core/leiaute/RegrasGuia.cpp");
        // Fails only when both reads come back empty.
        ASSERT_FALSE(fonte.empty()) << l.arquivo;
        for (const leiaute::Regra& r : l.regras) {
            // insert(...).second is false for an id already seen in any earlier list.
            EXPECT_TRUE(ids.insert(r.id).second) << "regra repetida: " << r.id;
            // O identificador aparece no código além da própria lista.
            const std::string citado = "\"" + std::string(r.id) + "\"";
            size_t vezes = 0;
            // Restarts the search one character past each hit, so every occurrence of the quoted
            // id is counted.
            for (size_t k = fonte.find(citado); k != std::string::npos; k = fonte.find(citado, k + 1)) ++vezes;
            // These three ids are exempt from the count of two.
            if (r.id != "totais_c100" && r.id != "totais_d100" && r.id != "totais_c500") {
                EXPECT_GE(vezes, 2u) << r.id << " não é aplicada em " << l.arquivo;
            }
        }
    }
}

// Every whitespace-separated reference in a rule's guia field must be a key built by Referencia
// from ValidacoesGuia. An empty guia field has no references and passes.
TEST(Catalogo, ReferenciasAoGuiaExistemNoIndice) {
    std::set<std::string> indice;
    for (const leiaute::ValidacaoGuia& v : leiaute::ValidacoesGuia()) indice.insert(leiaute::Referencia(v));
    for (const leiaute::ListaRegras& l : leiaute::Catalogo())
        for (const leiaute::Regra& r : l.regras) {
            std::istringstream refs{std::string(r.guia)};
            for (std::string ref; refs >> ref;)
                EXPECT_TRUE(indice.count(ref)) << r.id << ": " << ref << " não está em regras/guia.tsv";
        }
    const leiaute::Cobertura c = leiaute::CoberturaGuia();
    EXPECT_GT(c.total, 300u);
    // Each guide paragraph is either covered or listed in faltam, never both and never neither.
    EXPECT_EQ(c.cobertas + c.faltam.size(), c.total);
    std::cout << c.cobertas << " de " << c.total << " parágrafos do guia cobertos\n";
}

// A lista legível por máquina ao lado do código é a do catálogo: regerar com
// "efd regras --lista > core/leiaute/regras/REGRAS.tsv".
TEST(Catalogo, ListaAoLadoDoCodigoEstaEmDia) {
    // Compared byte for byte, because Ler opens the file in binary, so line endings must also
    // match ListaTsv.
    EXPECT_EQ(Ler(std::string(EFD_FONTES) + "/core/leiaute/regras/REGRAS.tsv"), leiaute::ListaTsv());
}

// O arquivo mínimo com ICMS-ST retido para MG na venda, com a apuração do ST certa.
Linhas ComSt() {
    // VL_DOC (field 12) becomes 110,00, the VL_OPR of the new C190. Fields 23 and 24 get the ST
    // base 50,00 and ST value 10,00 that the C190 also carries.
    Linhas c = Troca(Troca(Troca(Corpo(), "C100", 12, "110,00"), "C100", 23, "50,00"), "C100", 24, "10,00");
    // Index 8 of Corpo is its C190, and index 14 lies right after E116. These indexes follow
    // Corpo's order and break if it changes.
    c[8] = "|C190|010|5401|18,00|110,00|100,00|18,00|50,00|10,00|0,00|0,00||";
    c.insert(c.begin() + 14, {"|E200|MG|01012026|31012026|",
                              "|E210|1|0,00|0,00|0,00|0,00|0,00|10,00|0,00|0,00|10,00|0,00|10,00|0,00|0,00|",
                              "|E250|999|10,00|10022026|1234|||||012026|"});
    return c;
}

// The new lines go right after the first line whose code is reg.
Linhas Depois(Linhas c, const std::string& reg, const Linhas& novas) {
    const auto it = std::find_if(c.begin(), c.end(), [&](const std::string& l) { return Codigo(l) == reg; });
    c.insert(it + 1, novas.begin(), novas.end());
    return c;
}

// Com o bloco K da produção de janeiro: ordem OP1 do item I1 consumindo I2.
Linhas ComProducao() {
    // I2 is added after the first 0200 so the K235 can consume a registered item.
    Linhas c = Depois(Corpo(), "0200", {"|0200|I2|ACO EM BARRA|||UN|01|72142000||||||"});
    // Corpo gives 0 in the x001 of blocks with records and 1 in empty ones, so K001 switches to 0
    // once it gets records.
    c = Troca(c, "K001", 2, "0");
    return Depois(c, "K001", {"|K010|0|", "|K100|01012026|31012026|",
                              "|K230|05012026|20012026|OP1|I1|10,000|", "|K235|10012026|I2|5,000||"});
}

// Com a conta de energia de um fornecedor (C500, modelo 06) sem ICMS.
Linhas ComEnergia() {
    return Depois(Corpo(), "C190",
                  {"|C500|0|1|P1|06|00|1||01|500|10012026|12012026|100,00|0,00|100,00|0,00|0,00|0,00|"
                   "0,00|0,00|0,00|0,00|||||||||||||||||0,00|0,00|",
                   "|C590|090|1253|0,00|100,00|0,00|0,00|0,00|0,00|0,00||"});
}

// Com a nota de telecomunicação emitida (D500, modelo 22) sem ICMS.
Linhas ComComunicacao() {
    // D001 switches to 0 for the same reason as K001 in ComProducao.
    return Depois(Troca(Corpo(), "D001", 2, "0"), "D001",
                  {"|D500|1|0|P1|22|00|1||900|20012026|20012026|60,00|0,00|60,00|0,00|0,00|0,00|60,00|"
                   "0,00|||||1|",
                   "|D590|090|5303|0,00|60,00|60,00|0,00|0,00|0,00|0,00||"});
}

// Com o CT-e normal emitido (D100, modelo 57, TP_CT-e 0) sem ICMS.
Linhas ComTransporte() {
    return Depois(Troca(Corpo(), "D001", 2, "0"), "D001",
                  {"|D100|1|0|P1|57|00|1||77|" + Chave(77, "57") +
                       "|15012026|15012026|0||50,00|0,00|0|50,00|0,00|0,00|0,00|||3106200|3106200|",
                   "|D190|090|5353|0,00|50,00|0,00|0,00|0,00||"});
}

// A NF-e própria com o item e o C180 do ressarcimento do ST.
Linhas ComRessarcimento() {
    // In the defect table, bare ComRessarcimento yields h005_inventario_st. The clean variant
    // below therefore also changes H005 field 4 to 06.
    return Depois(Corpo(), "C100",
                  {"|C170|1|I1||4,00000|UN|100,00|0,00|0|000|5101||100,00|18,00|18,00|0,00|0,00|0,00|0|"
                   "|||||||||||||||||||",
                   "|C180|1|4,000000|UN|25,000000|4,500000|0,000000|0,000000|0,000000|||"});
}

// Com a apuração do DIFAL de MG e um ajuste por documento (E313).
Linhas ComAjusteDifal(const std::string& e313) {
    // The E313 comes from the caller so that clean and defective variants share the rest of the
    // E300 group.
    return Depois(Corpo(), "E116",
                  {"|E300|MG|01012026|31012026|",
                   "|E310|0|0,00|0,00|1,00|0,00|0,00|1,00|0,00|1,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                   "0,00|0,00|0,00|0,00|0,00|",
                   "|E311|MG200000|AJUSTE|1,00|", e313, "|E316|000|1,00|10022026|1234|||||012026|"});
}

// Every base variant must come out without problems. Otherwise the expected types in
// CadaDefeitoNaSuaRegra would mix base problems with those of the defect. Each problem becomes its
// own failure carrying its description.
TEST(RegrasGuia, ArquivosBaseSaemLimpos) {
    for (const Linhas& c : {ComSt(), ComProducao(), ComEnergia(), ComComunicacao(), ComTransporte(),
                            Troca(ComRessarcimento(), "H005", 4, "06"),
                            Depois(Corpo(), "0150", {"|0175|01012026|08|3106200|"}),
                            Depois(Corpo(), "1010", {"|1400|I1|3106200|100,00|"}),
                            ComAjusteDifal("|E313|P9|63|1||77|" + Chave(77, "63") + "|15012026||1,00|")})
        for (const auto& p : Conferir(Montar(c))) ADD_FAILURE() << leiaute::Descrever(p);
}

TEST(RegrasGuia, CadaDefeitoNaSuaRegra) {
    // A second C100 (number 124, with a matching key) reused by two cases. Only the C190 that
    // follows it differs.
    const std::string devolucao = "|C100|0|0|P1|55|00|001|124|" + Chave(124) +
                                  "|16012026|16012026|11,00|0|0,00|0,00|10,00|0|0,00|0,00|0,00|0,00|0,00|5,00|1,00|"
                                  "0,00|0,00|0,00|0,00|0,00|";
    struct Caso {
        const char* nome;
        Linhas arquivo;
        std::multiset<std::string> tipos;
    };
    // Each case must produce exactly the listed multiset. One defect can trigger several rules, or
    // the same rule more than once, and any extra or missing type fails the case.
    const Caso kCasos[] = {
        {"ST retido sem VL_RETENCAO_ST",
         Sem(Troca(Troca(Troca(ComSt(), "E210", 8, "0,00"), "E210", 11, "0,00"), "E210", 13, "0,00"), "E250"),
         {"e210_documentos"}},
        {"ST retido para SP apurado em MG",
         Troca(ComSt(), "0150", 8, "3550308"),
         {"e210_documentos", "e200_obrigatorio"}},
        {"devolução com ST fora de VL_DEVOL_ST",
         Depois(ComSt(), "C190", {devolucao, "|C190|010|1410|0,00|11,00|0,00|0,00|5,00|1,00|0,00|0,00||"}),
         {"e210_documentos"}},
        {"ressarcimento fora de VL_RESSARC_ST",
         Depois(ComSt(), "C190", {devolucao, "|C190|010|1603|0,00|11,00|0,00|0,00|5,00|1,00|0,00|0,00||"}),
         {"e210_documentos"}},
        {"ajuste de débito do ST do documento fora de VL_AJ_DEBITOS_ST",
         Depois(Depois(ComSt(), "0200", {"|0460|OBS1|FRETE|"}), "C190",
                {"|C195|OBS1||", "|C197|MG51000001||I1|0,00|0,00|4,00|0,00|"}),
         {"e210_documentos"}},
        {"E250 diferente do ST a recolher",
         Troca(ComSt(), "E250", 3, "9,00"),
         {"e250_soma"}},
        {"E210 com a conta errada",
         Troca(ComSt(), "E210", 13, "11,00"),
         {"e210_formula", "e250_soma"}},
        {"FCP da venda fora do E310",
         Depois(Depois(Corpo(), "C100", {"|C101|2,00|0,00|0,00|"}), "E116",
                {"|E300|MG|01012026|31012026|",
                 "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}),
         {"e310_documentos"}},
        {"IPI do E520 diferente dos E510",
         Troca(Depois(Corpo(), "E116", {"|E500|0|01012026|31012026|", "|E510|5101|50|100,00|100,00|10,00|",
                                        "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}),
               "0000", 15, "1"),
         {"e520_e510", "ind_ativ"}},
        {"VL_DOC diferente dos VL_OPR", Troca(Corpo(), "C100", 12, "101,00"), {"c100_vl_doc"}},
        {"nota repetida", Depois(Corpo(), "C190", {Corpo()[7], Corpo()[8]}), {"c100_repetido", "e110_documentos"}},
        {"COD_VER de outro período", Troca(Corpo(), "0000", 2, "019"), {"cod_ver"}},
        {"COD_VER de vinte algarismos", Troca(Corpo(), "0000", 2, std::string(20, '9')),
         {"tamanho_fixo", "cod_ver"}},
        {"K230 com quantidade negativa", Troca(ComProducao(), "K230", 6, "-5,000"), {"k_quantidade"}},
        {"K235 com quantidade negativa", Troca(ComProducao(), "K235", 4, "-17,500"), {"k_quantidade"}},
        {"K230 com ordem sem data de início", Troca(ComProducao(), "K230", 2, ""), {"k_ordem"}},
        {"K230 com data de início depois do K100", Troca(ComProducao(), "K230", 2, "01022026"),
         {"k_datas", "k_datas", "k_datas"}},
        {"K235 fora das datas da ordem", Troca(ComProducao(), "K235", 2, "25012026"), {"k_datas"}},
        {"K235 igual ao produto", Troca(ComProducao(), "K235", 3, "I1"), {"k_mesmo_item", "mestre_sem_uso"}},
        {"K210 com quantidade negativa",
         Depois(ComProducao(), "K235", {"|K210||||I1|-2,000|", "|K215|I2|2,000|"}),
         {"k_quantidade"}},
        {"K215 igual à origem",
         Depois(ComProducao(), "K235", {"|K210||||I1|2,000|", "|K215|I1|2,000|"}),
         {"k_mesmo_item"}},
        {"CFOP que é título de grupo", Troca(Troca(Corpo(), "C190", 3, "5100"), "C190", 3, "5100"),
         {"tabela_cfop"}},
        {"CST fora da tabela", Troca(Corpo(), "C190", 2, "099"), {"tabela_cst"}},
        {"município que não existe", Troca(Corpo(), "0150", 8, "3100000"), {"tabela_municipio"}},
        {"país que não existe", Troca(Corpo(), "0150", 4, "09998"), {"tabela_pais"}},
        {"insumo repetido no dia", Depois(ComProducao(), "K235", {"|K235|10012026|I2|1,000||"}),
         {"chave_repetida"}},
        {"obrigação com mês de referência futuro", Troca(Corpo(), "E116", 10, "022026"), {"obrigacao_mes"}},
        {"obrigação com processo sem indicador", Troca(Corpo(), "E116", 6, "123"), {"obrigacao_processo"}},
        {"ajuste de documento da tabela de outra UF",
         Depois(Depois(ComSt(), "0200", {"|0460|OBS1|FRETE|"}), "C190",
                {"|C195|OBS1||", "|C197|SP99999999||I1|0,00|0,00|4,00|0,00|"}),
         {"cod_aj_uf"}},
        {"sub-apuração sem os ajustes dos documentos",
         Depois(Corpo(), "1010", {"|1900|3|RET|", "|1910|01012026|31012026|",
                                  "|1920|10,00|0,00|0,00|0,00|0,00|0,00|0,00|10,00|0,00|10,00|0,00|0,00|",
                                  "|1926|000|10,00|10022026|1206|||||012026|"}),
         {"1920_documentos"}},
        {"UF do informante inexistente", Troca(Corpo(), "0000", 9, "XX"), {"uf_0000", "chave_documento"}},
        {"industrial sem o NCM do item", Troca(Troca(Corpo(), "0000", 15, "0"), "0200", 8, ""),
         {"ind_ativ", "ind_ativ", "0200_ncm"}},
        {"título com parcelas a menos",
         Depois(Corpo(), "C100", {"|C140|0|00||T1|2|100,00|", "|C141|1|10022026|100,00|"}),
         {"c140_parcelas"}},
        {"0210 com o próprio item",
         Depois(Corpo(), "0200", {"|0210|I1|1,000000|0,0000|"}),
         {"registro_extinto", "0210_componente"}},
        {"0205 com descrição e código anteriores juntos",
         Depois(Corpo(), "0200", {"|0205|TRELICA|01012025|30062025|T-1|"}), {"0205_campo"}},
        {"0205 com períodos sobrepostos do mesmo campo",
         Depois(Corpo(), "0200", {"|0205|TRELICA|01012025|30062025||", "|0205|TRELICA ANTIGA|01062025|31122025||"}),
         {"0205_sobreposicao"}},
        {"C500 com VL_DOC diferente das parcelas", Troca(ComEnergia(), "C500", 13, "90,00"), {"c500_vl_doc"}},
        {"C500 com documento substituído sem FIN_DOCe 2 nem série, número e mês",
         Troca(ComEnergia(), "C500", 34, "06"), {"c500_doc_ref", "c500_doc_ref"}},
        {"C500 substituto com o número do substituído zero",
         Troca(Troca(Troca(Troca(Troca(ComEnergia(), "C500", 29, "2"), "C500", 34, "06"), "C500", 36, "1"), "C500", 37, "0"),
               "C500", 38, "122025"),
         {"campo_positivo"}},
        {"C590 sem C510 da mesma combinação",
         Depois(ComEnergia(), "C500", {"|C510|1|I1|0101|100,000|UN|100,00|0,00|090|1252|0,00|0,00|0,00|0,00|0,00|0,00|0|||||"}),
         {"analitico_itens"}},
        {"D590 com base diferente dos D510",
         Depois(ComComunicacao(), "D500", {"|D510|1|I1|0101|1,000|UN|60,00|0,00|090|5303|50,00|0,00|0,00|0,00|0,00|0|||||"}),
         {"analitico_itens"}},
        {"CT-e de substituição sem a chave do substituído", Troca(ComTransporte(), "D100", 13, "3"), {"d100_cte_ref"}},
        {"CT-e normal com chave de substituído",
         Troca(ComTransporte(), "D100", 14, Chave(76, "57")), {"d100_cte_ref"}},
        {"CT-e simplificado de saída com VL_SERV sem os D130", Troca(ComTransporte(), "D100", 13, "5"),
         {"d100_vl_serv"}},
        {"C180 sem o inventário do ST na véspera", ComRessarcimento(), {"h005_inventario_st"}},
        {"C180 com o inventário do ST em outra data",
         Troca(Troca(ComRessarcimento(), "H005", 4, "06"), "H005", 2, "30112025"), {"h005_inventario_st"}},
        {"K235 com insumo substituído depois de 2022", Troca(ComProducao(), "K235", 5, "I2"), {"k235_substituido"}},
        {"exportação de NF-e sem a chave",
         Depois(Troca(Corpo(), "1010", 2, "S"), "1010",
                {"|1100|0|DE1|05012026|0|123|06012026|CHC1|07012026|08012026|01|249|",
                 "|1105|55|1|123||15012026|I1|"}),
         {"chave_documento"}},
        {"exportação com chave de outro número",
         Depois(Troca(Corpo(), "1010", 2, "S"), "1010",
                {"|1100|0|DE1|05012026|0|123|06012026|CHC1|07012026|08012026|01|249|",
                 "|1105|55|1|124|" + Chave(123) + "|15012026|I1|"}),
         {"chave_documento"}},
        {"0175 com CNPJ anterior inválido", Depois(Corpo(), "0150", {"|0175|01012026|05|21483916000111|"}),
         {"cnpj"}},
        {"0175 com município anterior que não existe", Depois(Corpo(), "0150", {"|0175|01012026|08|3100000|"}),
         {"tabela_municipio"}},
        {"1400 com item fora do 0200", Depois(Corpo(), "1010", {"|1400|MGIPM01|3106200|100,00|"}), {"1400_item"}},
        {"E313 com participante fora do 0150", ComAjusteDifal("|E313|P9|55|1||123|" + Chave(123) + "|15012026||1,00|"),
         {"referencia"}},
        {"E313 com chave de outra série", ComAjusteDifal("|E313|P1|55|2||123|" + Chave(123) + "|15012026||1,00|"),
         {"chave_documento"}},
        {"E310 com saldo credor anterior diferente do período anterior da UF",
         Depois(Corpo(), "E116",
                {"|E300|MG|01012026|15012026|", "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                 "|E300|MG|16012026|31012026|", "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|5,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|5,00|0,00|"}),
         {"e310_saldo_anterior"}},
    };
    // Montar recounts closings and block 9 after the defect, so count rules stay quiet.
    for (const Caso& c : kCasos) {
        const auto problemas = Conferir(Montar(c.arquivo));
        EXPECT_EQ(Tipos(problemas), c.tipos) << c.nome;
        // Every reported type must also resolve to a catalog rule.
        for (const auto& p : problemas) EXPECT_NE(leiaute::ProcurarRegra(p.tipo), nullptr) << p.tipo;
    }
}

// Lines are fed here without the CR that Conferir adds, and exactly one problem is still expected.
// A VL_DOC one cent above the C190 total yields a warning, which counts toward TotalProblemas but
// not TotalErros.
TEST(RegrasGuia, AdvertenciaNaoEErro) {
    leiaute::Verificador v;
    for (const std::string& l : Montar(Troca(Corpo(), "C100", 12, "101,00"))) v.Linha(l);
    const auto problemas = v.Concluir();
    ASSERT_EQ(problemas.size(), 1u);
    EXPECT_EQ(problemas[0].gravidade, leiaute::Gravidade::Advertencia);
    EXPECT_EQ(v.TotalProblemas(), 1);
    EXPECT_EQ(v.TotalErros(), 0);
    EXPECT_NE(leiaute::Descrever(problemas[0]).find("advert"), std::string::npos);
}

// Entradas hostis: campos trocados por lixo, números enormes, linhas cortadas. A conferência
// nunca lança nem aborta.
TEST(RegrasGuia, EntradaHostilNaoDerrubaAConferencia) {
    // A fixed seed keeps the 3000 variants the same on every run, so a failure can be reproduced.
    std::mt19937 sorteio(20260101);
    // Block closings are built once and not recounted after the damage, since Conferir is called
    // without Montar.
    const Linhas base = Montar(ComSt());
    const std::string lixos[] = {"", std::string(20, '9'), "-", ",", "-99999999999999999999999,999",
                                 "31022026", "00000000", "|", "\xFF\xFE", std::string(300, 'A'), "0"};
    for (int n = 0; n < 3000; ++n) {
        Linhas f = base;
        // One to four changes per variant, each on a random line.
        for (int trocas = 1 + static_cast<int>(sorteio() % 4); trocas > 0; --trocas) {
            std::string& l = f[sorteio() % f.size()];
            const size_t campos = static_cast<size_t>(std::count(l.begin(), l.end(), '|'));
            // One draw in five truncates the line to a random length from 0 up to its full size.
            if (sorteio() % 5 == 0) {
                l = l.substr(0, sorteio() % (l.size() + 1));
            } else if (campos > 2) {
                size_t inicio = 0;
                // k runs from 1 to campos - 1. For "|E001|0|" (three pipes) that is REG or the
                // single field, and never the empty piece after the last pipe.
                for (size_t k = 1 + sorteio() % (campos - 1); k > 0; --k) inicio = l.find('|', inicio) + 1;
                l.replace(inicio, l.find('|', inicio) - inicio, lixos[sorteio() % std::size(lixos)]);
            }
        }
        // Only the absence of exceptions is checked, not which problems come out.
        EXPECT_NO_THROW(Conferir(f));
    }
}

}  // namespace
