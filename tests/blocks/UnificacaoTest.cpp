// Unificação de um arquivo EFD de outro sistema na geração: o que é copiado, o que é somado às
// tabelas da geração, os códigos que não podem colidir, e os arquivos recusados antes de qualquer
// linha ir para SPED_EFD.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "blocks/EtapasGeracao.h"
#include "blocks/LeitorUnificacao.h"
#include "blocks/Unificacao.h"
#include "blocks/bloco0/DadosItem.h"
#include "blocks/bloco0/Itens.h"
#include "blocks/bloco0/NaturezasObservacoes.h"
#include "blocks/bloco0/Participantes.h"
#include "blocks/blocoE/ApuracaoDifal.h"
#include "blocks/blocoE/ApuracaoIcms.h"
#include "blocks/blocoE/ApuracaoIpi.h"
#include "blocks/blocoE/ApuracaoST.h"
#include "blocks/bloco1/Bloco1.h"
#include "core/ArquivoTxt.h"
#include "tests/support/GeracaoTeste.h"
#include "util/Texto1252.h"

namespace {

using util::DataHora;
using V = std::vector<std::string>;
using blocks::TItem0200;

constexpr const char* k0000 = "|0000|018|0|01022024|29022024|INDUSTRIA TESTE LTDA|17432896000180||MG|1862491370083|3118601|||A|0|";

// Arquivo de outro sistema, de fevereiro de 2024 da filial 1 (com o inventário de dezembro), com documentos da série 2.
const V kOutroSistema = {
    "|0001|0|",
    "|0150|C000001|CLIENTE DO OUTRO SISTEMA|1058|11222333000181|||3106200||RUA A|1||CENTRO|",
    "|0150|C000002|TRANSPORTADORA DO OUTRO SISTEMA|1058|05871336000143|||3118601||RUA B|2||CENTRO|",
    "|0190|UN|UNIDADE|",
    "|0190|CX|CAIXA|",
    "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||",
    "|0205|PARAFUSO ANTIGO|01012023|31012024||",
    "|0220|CX|100,000000||",
    "|0400|000001|VENDA DO OUTRO SISTEMA|",
    "|0450|000001|TEXTO DO OUTRO SISTEMA|",
    "|0460|OBS1|OBSERVACAO DO OUTRO SISTEMA|",
    "|0460|OBS2|OBSERVACAO DO CONHECIMENTO|",
    // Duas contas com a mesma data de alteração: a chave do 0500 é a conta.
    "|0500|01012024|01|A|5|1.1.1|CAIXA|",
    "|0500|01012024|01|A|5|1.1.2|ESTOQUES|",
    "|0990|14|",
    "|C001|0|",
    "|C100|1|0|C000001|01|00|2|124||05022024|05022024|500,00|0|0,00|0,00|500,00|9|0,00|0,00|0,00|500,00|90,00|0,00|0,00|0,00|8,25|38,00|0,00|0,00|",
    "|C170|1|9001||5,00000|UN|500,00|0,00|0|000|5101|000001|500,00|18,00|90,00|0,00|0,00|0,00|0|53|999|0,00|0,00|0,00|01|500,00|1,65|||8,25|01|500,00|7,60|||38,00|1.1.1|0,00|",
    "|C190|000|5101|18,00|500,00|500,00|90,00|0,00|0,00|0,00|0,00||",
    "|C100|1|0|C000001|01|00|2|123||05022024|05022024|500,00|0|0,00|0,00|500,00|9|0,00|0,00|0,00|500,00|90,00|0,00|0,00|0,00|8,25|38,00|0,00|0,00|",
    "|C110|000001||",
    "|C170|1|9001||5,00000|UN|500,00|0,00|0|000|5101|000001|500,00|18,00|90,00|0,00|0,00|0,00|0|53|999|0,00|0,00|0,00|01|500,00|1,65|||8,25|01|500,00|7,60|||38,00|1.1.1|0,00|",
    "|C190|000|5101|18,00|500,00|500,00|90,00|0,00|0,00|0,00|0,00||",
    "|C195|OBS1|COMPLEMENTO DA OBSERVACAO|",
    "|C197|MG10990001|AJUSTE INFORMATIVO|9001|0,00|0,00|0,00|0,00|",
    "|C990|11|",
    "|D001|0|",
    "|D100|0|1|C000002|08|00|2||77||06022024|06022024|||100,00|0,00|1|100,00|100,00|12,00|0,00|||3118601|3106200|",
    "|D190|000|1353|12,00|100,00|100,00|12,00|0,00||",
    "|D195|OBS2|COMPLEMENTO DO CONHECIMENTO|",
    "|D197|MG10990001|AJUSTE DO CONHECIMENTO||0,00|0,00|0,00|0,00|",
    "|D990|7|",
    "|E001|0|",
    "|E100|01022024|29022024|",
    "|E110|180,00|0,00|0,50|0,00|12,00|0,00|0,00|0,00|0,00|168,50|0,00|168,50|0,00|0,00|",
    "|E111|MG000001|AJUSTE DO OUTRO SISTEMA|0,50|",
    "|E116|000|168,50|09032024|1206|||||022024|",
    "|E990|6|",
    "|H001|0|",
    "|H005|31122023|50,00|01|",
    "|H010|9001|UN|10,000|5,000000|50,00|0|||1.1.2||",
    "|H990|4|",
    "|1001|0|",
    "|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|",
    "|1400|9001|3106200|100,25|",
    "|1400|9001|3106200|50,50|",
    "|1990|5|",
};

// O campo 'n' de "|REG|A|B|" (REG é o 1).
std::string Campo(const std::string& linha, size_t n) {
    std::vector<std::string> campos;
    for (size_t i = 0, fim; (fim = linha.find('|', i + 1)) != std::string::npos; i = fim)
        campos.push_back(linha.substr(i + 1, fim - i - 1));
    return campos.at(n - 1);
}

class UnificacaoTest : public ::testing::Test, public teste::GeracaoTeste {
protected:
    UnificacaoTest() {
        params.CNPJ_FIL = "17.432.896/0001-80";
        params.DATA_INI = DataHora::Data(2024, 2, 1);
        params.DATA_FIM = DataHora::Data(2024, 2, 29);
        params.DATA_INVENTARIO = DataHora::Data(2023, 12, 31);
        params.MES_ANO_INVENTARIO = "12/2023";
        params.TIPOS_FISCAIS_INV_SELEC = "01";
    }

    // A etapa da geração com esse nome; Inicio() é a primeira, que lê o arquivo a unificar.
    static core::EtapaGeracao Etapa(std::string_view nome) {
        const auto etapas = blocks::EtapasGeracao();
        return *std::ranges::find_if(etapas, [&](const core::EtapaGeracao& e) { return e.nome == nome; });
    }
    static core::EtapaGeracao Inicio() { return blocks::EtapasGeracao().front(); }

    // Grava o arquivo com o 0000 dado, o corpo e o 9999 com a contagem; devolve o caminho.
    std::string Arquivo(const V& corpo, const std::string& abertura = k0000, const std::string& depois9999 = "") {
        const std::string caminho = (pasta.caminho() / "OUTRO.TXT").string();
        std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
        f << abertura << "\r\n";
        for (const std::string& l : corpo) f << l << "\r\n";
        f << "|9999|" << corpo.size() + 2 << "|\r\n" << depois9999;
        return caminho;
    }

    bool ArquivoGerado() const { return std::filesystem::exists(core::NomeArquivoSped(params)); }

    static V Codigos(const V& linhas) {
        V r;
        for (const std::string& l : linhas) r.push_back(l.substr(1, 4));
        return r;
    }
};

TEST_F(UnificacaoTest, ArquivoDeOutroSistemaEntraInteiroNaGeracaoEPassaNaConferencia) {
    erp.Executar(R"(
INSERT INTO PAIS (COD_PA, COD_BACEN_PA) VALUES ('030', '1058');
INSERT INTO CLIENTE (COD_CL, NOME_CL, CGC_CL, INSC_CL, PAIS_CL, CODMUNICIPIO_CL, RUA_CL, ENDER_NUMERO_CL, BAIRRO_CL)
VALUES (1, 'CLIENTE NO ERP', '11222333000181', '', '030', '3106200', 'RUA NOVA', '1', 'CENTRO');
INSERT INTO LOG VALUES ('CLIENTE', '1', 'RUA_CL', '2024-02-05 10:00:00', 'RUA VELHA');
)");
    // O mesmo cliente citado pela geração: o 0150 dele já veio do arquivo.
    // (junto da abertura: com as etapas reais, a conferência do arquivo é a completa).
    auto etapas = blocks::EtapasGeracao();
    etapas[1].executar = [abertura = etapas[1].executar](core::Geracao& g) {
        abertura(g);
        EXPECT_EQ(blocks::CodigoParticipante(g, 'C', 1, "NS=1-1-1"), "C000001");
    };
    // Entre aspas e com brancos, como digitado na janela.
    arquivoUnificar = " \"" + Arquivo(kOutroSistema) + "\" ";
    const V linhas = Gerar(etapas);

    const V bloco0 = Registros(linhas, "0150");
    EXPECT_EQ(bloco0, (V{kOutroSistema[1], kOutroSistema[2]})) << "o 0150 do arquivo fica, o da geração sai";
    EXPECT_TRUE(Registros(linhas, "0175").empty()) << "o histórico da geração cairia debaixo do C000002";
    EXPECT_EQ(Registros(linhas, "0500"), (V{kOutroSistema[12], kOutroSistema[13]}));
    EXPECT_EQ(Registros(linhas, "0460"), (V{kOutroSistema[10], kOutroSistema[11]}));
    // Itens e filhos somados à tabela da geração saem juntos, no leiaute do período.
    const auto i0200 = std::ranges::find(linhas, "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||");
    ASSERT_NE(i0200, linhas.end());
    EXPECT_EQ(*(i0200 + 1), "|0205|PARAFUSO ANTIGO|01012023|31012024||");
    EXPECT_EQ(*(i0200 + 2), "|0220|CX|100,000000||");
    // Documentos na ordem do arquivo, com os filhos.
    EXPECT_EQ(Registros(linhas, "C100"), (V{kOutroSistema[16], kOutroSistema[19]}));
    EXPECT_EQ(Registros(linhas, "D195"), V{kOutroSistema[29]});
    EXPECT_EQ(Registros(linhas, "D197"), V{kOutroSistema[30]});
    // Apuração, 1400 e inventário somados aos da geração (o ERP não tem documentos no mês).
    EXPECT_EQ(Registros(linhas, "E110"), V{kOutroSistema[34]});
    EXPECT_EQ(Registros(linhas, "E111"), V{kOutroSistema[35]});
    EXPECT_EQ(Registros(linhas, "1400"), V{"|1400|9001|3106200|150,75|"});
    EXPECT_EQ(Registros(linhas, "H005"), V{"|H005|31122023|50,00|01|"});
    EXPECT_EQ(Registros(linhas, "H010"), V{kOutroSistema[40]});
    // Aberturas, fechamentos e bloco 9 do arquivo são refeitos pela geração.
    EXPECT_EQ(Registros(linhas, "0000").size(), 1u);
    EXPECT_EQ(Registros(linhas, "9999").size(), 1u);
    EXPECT_EQ(Registros(linhas, "C990"), V{"|C990|11|"});
    EXPECT_EQ(Registros(linhas, "1010"), V{"|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|"});
    // Cada linha do arquivo numa conta, nenhuma fora.
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    EXPECT_EQ(r.Total(), static_cast<int64_t>(kOutroSistema.size()) + 2);
    EXPECT_EQ(r.refeitas, 16) << "0000, 9999, aberturas, fechamentos, E100 e E116";
}

// Natureza, informação complementar e observação da geração com códigos que o arquivo já usa com
// outro texto, e um documento gerado depois dos copiados.
TEST_F(UnificacaoTest, CodigosDaGeracaoNaoColidemComOsDoArquivoEDocumentosCopiadosVemAntes) {
    const core::EtapaGeracao documentoGerado{"documento gerado", [](core::Geracao& g) {
        EXPECT_EQ(blocks::CodigoNatureza(g, "VENDA DA GERACAO", "NFS 1"), "000002");
        EXPECT_EQ(blocks::CodigoNatureza(g, "VENDA DO OUTRO SISTEMA", "NFS 1"), "000003")
            << "o texto igual não reaproveita o código do arquivo: cada um tem o seu";
        EXPECT_EQ(blocks::GerarRegistro0450(g, "TEXTO DA GERACAO"), "000002");
        core::TRegistroEFD c100;
        c100.SetCampo("REG", "C100");
        c100.SetCampo("IND_OPER", "1");
        c100.SetCampo("NUM_DOC", "1");
        g.GravarRegistro(c100);
        blocks::GravarObservacao(g, "C195", "OBS1", "OBSERVACAO DA GERACAO", "COMPLEMENTO");
        blocks::GravarObservacao(g, "C195", "OBS2", "OBSERVACAO DO CONHECIMENTO", "MESMO TEXTO");
    }};
    arquivoUnificar = Arquivo(kOutroSistema);
    problemasEsperados = {"obrigatorio"};  // o C100 gerado aqui só tem o que o teste olha
    const V linhas = Gerar({Inicio(), documentoGerado});
    EXPECT_EQ(Registros(linhas, "0400"), (V{"|0400|000001|VENDA DO OUTRO SISTEMA|", "|0400|000002|VENDA DA GERACAO|",
                                           "|0400|000003|VENDA DO OUTRO SISTEMA|"}));
    EXPECT_EQ(Registros(linhas, "0450"), (V{"|0450|000001|TEXTO DO OUTRO SISTEMA|", "|0450|000002|TEXTO DA GERACAO|"}));
    EXPECT_EQ(Registros(linhas, "0460"), (V{"|0460|OBS1|OBSERVACAO DO OUTRO SISTEMA|",
                                           "|0460|OBS2|OBSERVACAO DO CONHECIMENTO|",
                                           "|0460|OBS11|OBSERVACAO DA GERACAO|"}));
    EXPECT_EQ(Registros(linhas, "C195"), (V{"|C195|OBS1|COMPLEMENTO DA OBSERVACAO|", "|C195|OBS11|COMPLEMENTO|",
                                           "|C195|OBS2|MESMO TEXTO|"}));
    const V c1 = Codigos(V(std::ranges::find(linhas, kOutroSistema[16]), std::ranges::find(linhas, "|C195|OBS2|MESMO TEXTO|")));
    EXPECT_EQ(c1, (V{"C100", "C170", "C190", "C100", "C110", "C170", "C190", "C195", "C197", "C100", "C195"}))
        << "os documentos do arquivo, na ordem dele, antes do gerado";
}

TEST_F(UnificacaoTest, ApuracaoDoArquivoSomadaADaGeracaoComOsSaldosRefeitos) {
    const core::EtapaGeracao venda{"venda da geração", [](core::Geracao& g) {
        blocks::AcumularApuracaoICMS(g, {.origem = "C190", .cfop = "5101", .codSit = "00",
                                         .valorDocumento = core::Dinheiro::DeDecimilesimos(100000)});
    }};
    // Do arquivo: 100,50 de débitos, 0,50 de ajuste (E111) e saldos que a geração refaz; depois do 9999,
    // a assinatura do arquivo transmitido.
    arquivoUnificar = Arquivo({"|E110|100,50|0,00|0,50|0,00|0,00|0,00|0,00|0,00|7,00|101,00|0,00|101,00|0,00|0,00|",
                               "|E111|MG000001|AJUSTE DO OUTRO SISTEMA|0,50|", "|E115|MG000001|10,00|DECLARATORIO|",
                               "|E115|MG000001|5,25|DECLARATORIO|"},
                              k0000, std::string("SBRCAAEPDR\x01\x81\x00\x9d|E110|\r\n", 22));
    const V linhas = Gerar({Inicio(), venda, Etapa("bloco E")});
    EXPECT_EQ(Registros(linhas, "E110"),
              V{"|E110|110,50|0,00|0,50|0,00|0,00|0,00|0,00|0,00|0,00|111,00|0,00|111,00|0,00|0,00|"});
    EXPECT_EQ(Registros(linhas, "E111"), V{"|E111|MG000001|AJUSTE DO OUTRO SISTEMA|0,50|"});
    EXPECT_EQ(Registros(linhas, "E115"), V{"|E115|MG000001|15,25|DECLARATORIO|"}) << "fora da apuração, somados";
    EXPECT_EQ(Campo(Registros(linhas, "E116").at(0), 3), "111,00");
}

// A apuração do ICMS-ST de cada UF do arquivo somada à da geração: o saldo credor anterior e os
// débitos dele, os ajustes (E220) e as obrigações (E250) como vieram; saldos e a obrigação do que
// falta refeitos. Uma UF só do arquivo sai como veio.
TEST_F(UnificacaoTest, ApuracaoDoSTDoArquivoSomadaPorUF) {
    const core::EtapaGeracao vendaComST{"venda com ST da geração", [](core::Geracao& g) {
        blocks::AcumularDocumentoST(g, {.origem = "C190", .uf = "MG", .cfop = "5401", .codSit = "00",
                                        .valor = core::Dinheiro::DeDecimilesimos(1000000)});
    }};
    const std::string e250MG = "|E250|002|45,00|09032024|1214|||||022024|";
    const std::string e250SP = "|E250|999|20,00|09032024|100099|||||022024|";
    arquivoUnificar = Arquivo({"|E001|0|", "|E200|MG|01022024|29022024|",
                               "|E210|1|10,00|0,00|0,00|0,00|0,00|50,00|5,00|0,00|45,00|0,00|45,00|0,00|0,00|",
                               "|E220|MG100001|OUTRO DEBITO DO OUTRO SISTEMA|5,00|", e250MG,
                               "|E200|SP|01022024|29022024|",
                               "|E210|1|0,00|0,00|0,00|0,00|0,00|20,00|0,00|0,00|20,00|0,00|20,00|0,00|0,00|", e250SP,
                               "|E990|9|"});
    const core::EtapaGeracao blocoE = Etapa("bloco E");
    const V linhas = Gerar({Inicio(), vendaComST, blocoE});
    const V st(std::ranges::find(linhas, "|E200|MG|01022024|29022024|"), std::ranges::find(linhas, "|E500|0|01022024|29022024|"));
    EXPECT_EQ(st, (V{"|E200|MG|01022024|29022024|",
                     "|E210|1|10,00|0,00|0,00|0,00|0,00|150,00|5,00|0,00|145,00|0,00|145,00|0,00|0,00|",
                     "|E220|MG100001|OUTRO DEBITO DO OUTRO SISTEMA|5,00|", e250MG,
                     "|E250|002|100,00|11032024|1214|||||022024|", "|E200|SP|01022024|29022024|",
                     "|E210|1|0,00|0,00|0,00|0,00|0,00|20,00|0,00|0,00|20,00|0,00|20,00|0,00|0,00|", e250SP}))
        << "a obrigação do que a geração reteve (100,00) junto da do arquivo";
    EXPECT_EQ(g.estado.unificacao.resumo.somadas, 7);
    const auto errosE250 = [&] {
        return std::ranges::count_if(erros.Erros(), [](const core::TErro& e) { return e.REG == "E250"; });
    };
    EXPECT_EQ(errosE250(), 0);

    // Uma devolução com ST na geração: o que a UF manda recolher fica abaixo da obrigação do arquivo.
    const core::EtapaGeracao devolucaoComST{"devolução com ST da geração", [](core::Geracao& g) {
        blocks::AcumularDocumentoST(g, {.origem = "C190", .uf = "MG", .cfop = "1410", .codSit = "00",
                                        .valor = core::Dinheiro::DeDecimilesimos(300000)});
    }};
    Gerar({Inicio(), devolucaoComST, blocoE});
    ASSERT_EQ(errosE250(), 1);
    const auto erro = std::ranges::find_if(erros.Erros(), [](const core::TErro& e) { return e.REG == "E250"; });
    EXPECT_NE(erro->MENS.find(util::W("As obrigações do ICMS-ST de MG (E250) somam 45,00 e o imposto "
                                                       "a recolher mais o débito especial (E210) é 15,00")),
              std::string::npos);
}

// A apuração do DIFAL e do FCP de cada UF do arquivo somada à da geração: os valores do E310 dele,
// os E311 e as obrigações (E316) como vieram, ao lado das obrigações por documento da geração.
TEST_F(UnificacaoTest, ApuracaoDoDifalDoArquivoSomadaPorUF) {
    const core::EtapaGeracao vendaComPartilha{"venda com partilha da geração", [](core::Geracao& g) {
        blocks::AcumularPartilhaDifal(g, {.UF_DEST = "BA", .COD_RECEITA_DIFAL = "100102", .COD_RECEITA_FCP = "100129",
                                          .VL_FCP_UF_DEST = core::Dinheiro::DeDecimilesimos(200000),
                                          .VL_ICMS_UF_DEST = core::Dinheiro::DeDecimilesimos(1000000),
                                          .VL_ICMS_UF_REM = {}, .FILIAL = 1, .SERIE_ERP = "1",
                                          .documento = {.COD_PART = "C000001", .MODELO = "55", .SERIE = "1",
                                                        .DOCTO = "10", .CHAVE = "", .EMISSAO = DataHora::Data(2024, 2, 5),
                                                        .VALOR = {}}});
    }};
    const std::string e316BA = "|E316|003|45,00|09032024|100102|||||022024|";
    const auto arquivo = [&](const std::string& e316) {
        return Arquivo({"|E001|0|", "|E300|BA|01022024|29022024|",
                        "|E310|1|5,00|50,00|0,00|0,00|0,00|45,00|0,00|45,00|0,00|0,00|0,00|10,00|0,00|0,00|0,00|10,00|0,00|"
                        "10,00|0,00|0,00|",
                        e316, "|E316|006|10,00|09032024|100129|||||022024|", "|E300|RJ|01022024|29022024|",
                        "|E310|1|0,00|0,00|7,00|0,00|0,00|7,00|0,00|7,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                        "0,00|0,00|0,00|",
                        "|E311|RJ200001|OUTRO DEBITO DO OUTRO SISTEMA|7,00|", "|E316|003|7,00|09032024|100102|||||022024|",
                        "|E990|11|"});
    };
    const core::EtapaGeracao blocoE = Etapa("bloco E");
    const auto errosE316 = [&] {
        return std::ranges::count_if(erros.Erros(), [](const core::TErro& e) { return e.REG == "E316"; });
    };
    arquivoUnificar = arquivo(e316BA);
    V linhas = Gerar({Inicio(), vendaComPartilha, blocoE});
    EXPECT_EQ(Registros(linhas, "E310"),
              (V{"|E310|1|5,00|150,00|0|0,00|0,00|145,00|0|145,00|0,00|0|0|30,00|0|0,00|0|30,00|0|30,00|0,00|0|",
                 // A da UF da empresa, que a partilha da geração abre (sem parcela do remetente aqui).
                 "|E310|1|0|0,00|0|0,00|0,00|0,00|0|0,00|0,00|0|0|0,00|0|0,00|0|0,00|0|0,00|0,00|0|",
                 "|E310|1|0|0,00|7,00|0,00|0,00|7,00|0|7,00|0,00|0|0|0,00|0|0,00|0|0,00|0|0,00|0,00|0|"}));
    EXPECT_EQ(Registros(linhas, "E311"), V{"|E311|RJ200001|OUTRO DEBITO DO OUTRO SISTEMA|7,00|"});
    const V e316 = Registros(linhas, "E316");
    ASSERT_EQ(e316.size(), 5u) << "as duas do documento da geração e as três do arquivo";
    EXPECT_EQ(V(e316.begin() + 2, e316.end()), (V{e316BA, "|E316|006|10,00|09032024|100129|||||022024|",
                                                   "|E316|003|7,00|09032024|100102|||||022024|"}));
    EXPECT_EQ(errosE316(), 0);

    // Uma obrigação do arquivo que não fecha com o E310 dele também não fecha com o somado.
    arquivoUnificar = arquivo("|E316|003|40,00|09032024|100102|||||022024|");
    Gerar({Inicio(), vendaComPartilha, blocoE});
    EXPECT_EQ(errosE316(), 1);
}

TEST_F(UnificacaoTest, Registro0210SoNosPeriodosQueOTem) {
    const V corpo = {"|0200|9001|PARAFUSO|||UN|04|73181500||||18,00||", "|0210|9002|2,000000|1,0000|"};
    const auto familia0200 = blocks::EtapasGeracao()[blocks::EtapasGeracao().size() - 2];
    arquivoUnificar = Arquivo(corpo);
    try {
        Gerar({Inicio(), familia0200});
        ADD_FAILURE() << "o 0210 de 2024 sumiria do arquivo sem aviso";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(util::W("linha 3: o registro 0210 não existe no leiaute do período")),
                  std::string::npos)
            << util::Cp1252ParaUtf8(e.what());
    }

    params.DATA_INI = DataHora::Data(2021, 3, 1);
    params.DATA_FIM = DataHora::Data(2021, 3, 31);
    arquivoUnificar = Arquivo(corpo, "|0000|015|0|01032021|31032021|INDUSTRIA TESTE LTDA|17432896000180||MG|1862491370083|3118601|||A|0|");
    EXPECT_EQ(Registros(Gerar({Inicio(), familia0200}), "0210"), V{"|0210|9002|2,000000|1,0000|"});
}

// Um arquivo que não pode ser unificado encerra a geração antes de qualquer linha dele ir para
// SPED_EFD, com uma mensagem que diz o problema; nenhum arquivo é escrito.
TEST_F(UnificacaoTest, ArquivosRecusadosComMensagemSemGravarNadaNemEscreverArquivo) {
    const std::string bom = "|0150|C000001|CLIENTE|1058|11222333000181|||3106200||RUA A|1||CENTRO|";
    struct Caso {
        const char* nome;
        std::string conteudo;  // o arquivo inteiro
        std::string mensagem;  // em UTF-8
    };
    const auto montar = [&](const std::string& abertura, const V& corpo, int qtd = -1) {
        std::string t = abertura + "\r\n";
        for (const std::string& l : corpo) t += l + "\r\n";
        return t + "|9999|" + std::to_string(qtd < 0 ? corpo.size() + 2 : qtd) + "|\r\n";
    };
    const std::string outraFilial = "|0000|018|0|01022024|29022024|OUTRA|11222333000181||MG||3118601|||A|0|";
    const std::string outroMes = "|0000|018|0|01012024|31012024|INDUSTRIA TESTE LTDA|17432896000180||MG||3118601|||A|0|";
    const std::string outroFim = "|0000|018|0|01022024|28022024|INDUSTRIA TESTE LTDA|17432896000180||MG||3118601|||A|0|";
    const std::string completo = montar(k0000, {bom, bom});
    const Caso kCasos[] = {
        {"vazio", "", "está vazio"},
        {"truncado numa linha", completo.substr(0, completo.size() - 30), "linha 3: não é uma linha de registro"},
        {"truncado sem o 9999", std::string(k0000) + "\r\n" + bom + "\r\n", "termina na linha 2 sem o registro 9999"},
        {"9999 com outra contagem", montar(k0000, {bom}, 7), "o registro 9999 informa 7 linhas e o arquivo tem 3"},
        {"sem 0000", montar(bom, {bom}), "linha 1: o arquivo não começa pelo registro 0000"},
        {"0000 no meio", montar(k0000, {bom, k0000}), "linha 3: um segundo registro 0000"},
        {"outra filial", montar(outraFilial, {bom}),
         "CNPJ da Filial do Arquivo \"11.222.333/0001-81\" difere do CNPJ da Filial da Geração \"17.432.896/0001-80\".\n"
         "O Arquivo não será importado."},
        {"outro mês", montar(outroMes, {bom}),
         "Data Inicial do Arquivo \"01/01/2024\" difere da Data Inicial da Geração \"01/02/2024\".\nO Arquivo não será "
         "importado."},
        {"outra data final", montar(outroFim, {bom}),
         "Data Final do Arquivo \"28/02/2024\" difere da Data Final da Geração \"29/02/2024\"."},
        {"data do 0000 inválida", montar("|0000|018|0|0102AAAA|29022024|X|17432896000180|", {bom}),
         "linha 1: a data inicial do registro 0000 (\"0102AAAA\") não é uma data ddmmaaaa"},
        {"poucos campos", montar(k0000, {bom, "|C100|1|0|C000001|01|00|2|123|"}),
         "linha 3: o registro C100 tem 8 campos e no leiaute do período ele tem 29"},
        {"número inválido", montar(k0000, {"|1400|9001|3106200|1.234,50|"}),
         "linha 2: o campo VALOR do 1400 (\"1.234,50\") não é um número"},
        {"data inválida", montar(k0000, {"|0200|9001|P|||UN|04|73181500||||18,00||", "|0205|P|31022024|29022024||"}),
         "linha 3: o campo DT_INI do 0205 (\"31022024\") não é uma data ddmmaaaa"},
        {"byte fora do Windows-1252", montar(k0000, {"|0150|C000001|CLIENTE \x81|1058|11222333000181|||3106200||RUA A|1||CENTRO|"}),
         "linha 2: o byte 0x81 (posição 23) não é um caractere de texto Windows-1252"},
        {"texto em UTF-8", montar(k0000, {"|0150|C000001|JOS\xC3\x89|1058|11222333000181|||3106200||RUA A|1||CENTRO|"}),
         "linha 2: o texto está em UTF-8 (posição 18)"},
        {"UTF-8 com marca no início", "\xEF\xBB\xBF" + completo, "linha 1: o texto está em UTF-8 (posição 1)"},
        {"caractere de controle", montar(k0000, {bom, "|0190|UN|UNI\tDADE|"}),
         "linha 3: o byte 0x09 (posição 13) não é um caractere de texto Windows-1252"},
        {"filho do item sem item", montar(k0000, {"|0220|CX|10,000000||"}),
         "linha 2: o 0220 vem antes de qualquer 0200"},
        {"item do inventário sem inventário", montar(k0000, {"|H010|9001|UN|1,000|5,000000|5,00|0|||||"}),
         "linha 2: o H010 vem antes de qualquer H005"},
        {"registro que não existe", montar(k0000, {"|D105|REGISTRO QUE O LEIAUTE NAO TEM|"}),
         "linha 2: o registro D105 não existe no leiaute da EFD ICMS/IPI"},
        {"registro que a geração não junta", montar(k0000, {"|0221|9002|1,000000|"}),
         "linha 2: o registro 0221 não pode ser unificado: a geração não junta esse registro"},
        {"ajuste do ST sem a apuração da UF", montar(k0000, {"|E220|MG100001|AJUSTE|5,00|"}),
         "linha 2: o E220 vem antes de qualquer E200"},
        {"apuração do ST de parte do período", montar(k0000, {"|E200|SP|01022024|15022024|"}),
         "linha 2: a apuração do ICMS-ST de SP vai de 01022024 a 15022024, não do período inteiro"},
        {"informações do ajuste do ST sem o ajuste",
         montar(k0000, {"|E200|MG|01022024|29022024|", "|E220|MG100001|AJUSTE|5,00|", "|E200|SP|01022024|29022024|",
                        "|E230|||||TEXTO|"}),
         "linha 5: o E230 vem sem um E220 antes dele na sua apuração"},
        {"DIFAL sem a apuração da UF", montar(k0000, {"|E316|003|7,00|09032024|100102|||||022024|"}),
         "linha 2: o E316 vem antes de qualquer E300"},
        {"informações do ajuste do DIFAL sem o ajuste", montar(k0000, {"|E300|BA|01022024|29022024|",
                                                                       "|E313|C000001|55|1||10||05022024||1,00|"}),
         "linha 3: o E313 vem sem um E311 antes dele na sua apuração"},
        {"informação do ajuste do ICMS sem o ajuste", montar(k0000, {"|E100|01022024|29022024|", "|E112|123||||DOC|"}),
         "linha 3: o E112 vem sem um E111 antes dele na sua apuração"},
        {"sub-apuração de parte do período", montar(k0000, {"|1900|3|OUTRA|", "|1910|01022024|15022024|"}),
         "linha 3: a sub-apuração do arquivo vai de 01022024 a 15022024, não do período inteiro"},
        {"sub-apuração repetida", montar(k0000, {"|1900|3|OUTRA|", "|1900|3|DE NOVO|"}),
         "linha 3: a sub-apuração 3 aparece em dois 1900 do arquivo"},
        {"informação do ajuste da sub-apuração sem o ajuste",
         montar(k0000, {"|1900|3|OUTRA|", "|1910|01022024|29022024|", "|1922|123||||DOC|"}),
         "linha 4: o 1922 vem antes de qualquer 1921 da sua sub-apuração"},
        {"IPI decendial", montar(k0000, {"|E500|1|01022024|10022024|"}),
         "linha 2: a apuração do IPI do arquivo não é mensal"},
        {"outros débitos do IPI sem os ajustes",
         montar(k0000, {"|E500|0|01022024|29022024|", "|E520|0,00|0,00|0,00|5,00|0,00|0,00|5,00|"}),
         "linha 3: o E520 do arquivo tem 5,00 de outros débitos e 0,00 de outros créditos, e os ajustes (E530) "
         "dele somam 0,00 a débito e 0,00 a crédito"},
        {"ajuste do IPI sem a apuração", montar(k0000, {"|E500|0|01022024|29022024|", "|E530|0|5,00|199|9||OUTRO|"}),
         "linha 3: o E530 vem antes de qualquer E520"},
        {"inventário depois do período", montar(k0000, {"|H005|01032024|0,00|01|"}),
         "linha 2: o inventário do arquivo é de 01/03/2024, depois do fim do período (29/02/2024)"},
        {"inventário de final de período atrasado", montar(k0000, {"|H005|30112023|0,00|01|"}),
         "linha 2: o inventário de final de período (motivo 01) de 30/11/2023 só pode ser apresentado até o segundo"},
        {"linha sem fim", std::string(k0000) + "\r\n" + std::string(blocks::LeitorUnificacao::kMaiorLinha + 10, 'A'),
         "linha 2: passa de 1048576 bytes sem fim de linha"},
    };
    for (const Caso& c : kCasos) {
        const std::string caminho = (pasta.caminho() / "RUIM.TXT").string();
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << c.conteudo;
        try {
            core::GerarArquivoSped(g, caminho, blocks::EtapasGeracao());
            ADD_FAILURE() << c.nome << ": a geração seguiu";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(util::W(c.mensagem)), std::string::npos)
                << c.nome << ": " << util::Cp1252ParaUtf8(e.what());
        }
        EXPECT_EQ(sped.LinhasGravadas(), 0) << c.nome;
        EXPECT_FALSE(ArquivoGerado()) << c.nome;
    }
}

// Um documento que o arquivo e o ERP têm: pelo participante, modelo, série e número (a série com
// zeros à esquerda é a mesma) ou pela chave de acesso.
TEST_F(UnificacaoTest, DocumentoNoArquivoENoErpERecusadoComOsDoisLugares) {
    const std::string chave = "31240211222333000181550020000001241000001247";
    V corpo = kOutroSistema;
    corpo[16].replace(corpo[16].find("|124||"), 6, "|124|" + chave + "|");
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, std::string>> campos;
        const char* mensagem;  // vazio: não é o mesmo documento
    };
    const Caso kCasos[] = {
        {"mesmo número", {{"COD_PART", "C000001"}, {"COD_MOD", "01"}, {"SER", "002"}, {"NUM_DOC", "123"}},
         "O documento C100 do ERP (modelo 01, série 002, número 123, participante C000001) está também no arquivo a "
         "unificar, linha 21"},
        {"mesma chave", {{"COD_PART", "C000009"}, {"COD_MOD", "55"}, {"SER", "1"}, {"NUM_DOC", "5"}, {"CHV_NFE", chave}},
         "linha 18"},
        {"outra série", {{"COD_PART", "C000001"}, {"COD_MOD", "01"}, {"SER", "3"}, {"NUM_DOC", "123"}}, ""},
        {"outro participante", {{"COD_PART", "C000002"}, {"COD_MOD", "01"}, {"SER", "2"}, {"NUM_DOC", "123"}}, ""},
    };
    for (const Caso& c : kCasos) {
        const core::EtapaGeracao documentoGerado{"documento gerado", [&](core::Geracao& g) {
            core::TRegistroEFD c100;
            c100.SetCampo("REG", "C100");
            for (const auto& [nome, valor] : c.campos) c100.SetCampo(nome, valor);
            g.GravarRegistro(c100);
        }};
        arquivoUnificar = Arquivo(corpo);
        problemasEsperados = {"obrigatorio", "chave_dv"};
        try {
            Gerar({Inicio(), documentoGerado});
            EXPECT_STREQ(c.mensagem, "") << c.nome << ": o documento sairia duas vezes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(*c.mensagem, '\0') << c.nome << ": " << util::Cp1252ParaUtf8(e.what());
            if (*c.mensagem) {
                EXPECT_NE(std::string(e.what()).find(util::W(c.mensagem)), std::string::npos)
                    << c.nome << ": " << util::Cp1252ParaUtf8(e.what());
            }
            EXPECT_FALSE(ArquivoGerado()) << c.nome;
        }
    }
}

// O arquivo a unificar muda entre a conferência e a cópia (o outro sistema ainda o grava, alguém o
// corta): a geração para em vez de unificar parte dele.
TEST_F(UnificacaoTest, ArquivoQueMudaEntreAsLeiturasEncerraAGeracao) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> mudar;
        const char* mensagem;
    };
    const Caso kCasos[] = {
        {"cortado no meio",
         [](const std::string& c) { std::filesystem::resize_file(c, std::filesystem::file_size(c) / 2); },
         "mudou durante a geração"},
        {"um valor trocado, mesmo tamanho",
         [](const std::string& c) {
             std::fstream f(c, std::ios::in | std::ios::out | std::ios::binary);
             std::string t((std::istreambuf_iterator<char>(f)), {});
             t.replace(t.find("|1400|9001|3106200|100,25|"), 26, "|1400|9001|3106200|900,25|");
             f.seekp(0) << t;
         },
         "mudou durante a geração"},
        {"um número que deixa de ser número",
         [](const std::string& c) {
             std::fstream f(c, std::ios::in | std::ios::out | std::ios::binary);
             std::string t((std::istreambuf_iterator<char>(f)), {});
             t.replace(t.find("|1400|9001|3106200|100,25|"), 26, "|1400|9001|3106200|1OO,25|");
             f.seekp(0) << t;
         },
         "mudou durante a geração"},
    };
    for (const Caso& c : kCasos) {
        const std::string caminho = Arquivo(kOutroSistema);
        // A legenda do caso anterior ficaria até a primeira etapa, que notifica de novo a posição 0.
        progresso.DefinirCallback(nullptr);
        progresso.IniciarEtapa("", 0);
        bool mudou = false;
        progresso.DefinirCallback([&](const core::TProgresso& p) {
            if (!mudou && p.Texto == "Unificando o arquivo SPED ..." && p.Posicao == 0) {
                mudou = true;
                c.mudar(caminho);
            }
        });
        arquivoUnificar = caminho;
        try {
            Gerar({Inicio()});
            ADD_FAILURE() << c.nome << ": a geração seguiu";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(util::W(c.mensagem)), std::string::npos)
                << c.nome << ": " << util::Cp1252ParaUtf8(e.what());
        }
        EXPECT_FALSE(ArquivoGerado()) << c.nome;
    }
    progresso.DefinirCallback(nullptr);
}

// Uma pasta, um dispositivo ou um FIFO no lugar do arquivo: a mensagem diz o que o caminho é.
TEST_F(UnificacaoTest, CaminhoQueNaoEArquivoTemMensagemPropria) {
    const std::string fifo = (pasta.caminho() / "FIFO").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> kCasos[] = {
        {pasta.caminho().string(), "é uma pasta, não um arquivo"},
        {"/dev/null", "é um dispositivo, não um arquivo"},
        {fifo, "é um FIFO, não um arquivo"},
        {(pasta.caminho() / "NAO_EXISTE.TXT").string(), "não foi encontrado"},
    };
    for (const auto& [caminho, mensagem] : kCasos) {
        try {
            core::GerarArquivoSped(g, caminho, blocks::EtapasGeracao());
            ADD_FAILURE() << caminho;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(util::W("\"" + caminho + "\" " + mensagem)), std::string::npos)
                << util::Cp1252ParaUtf8(e.what());
        }
        // Lido direto (o caminho trocado depois da primeira conferência), o FIFO não trava a leitura.
        EXPECT_THROW(blocks::LeitorUnificacao{caminho}, std::runtime_error) << caminho;
    }
}

// O inventário do arquivo fica com a data e o motivo dele, debaixo do seu H005, com os H020; o do
// ERP só sai com o bloco H ligado.
TEST_F(UnificacaoTest, InventarioDoArquivoFicaComOSeuH005) {
    const V inventario = {"|H005|31012024|15,00|02|", "|H010|9001|UN|3,000|5,000000|15,00|0|||1.1.2||",
                          "|H020|000|3,00|0,54|"};
    const core::EtapaGeracao blocoH = Etapa("bloco H");
    arquivoUnificar = Arquivo(inventario);
    params.GERAR_REG_H = "N";
    V linhas = Gerar({Inicio(), blocoH});
    EXPECT_EQ(V(std::ranges::find(linhas, "|H001|0|"), std::ranges::find(linhas, "|H990|5|") + 1),
              (V{"|H001|0|", inventario[0], inventario[1], inventario[2], "|H990|5|"}))
        << "com o bloco H desligado, só o inventário do arquivo";

    params.GERAR_REG_H = "S";
    params.MOTIVO_INVENTARIO = "01";
    linhas = Gerar({Inicio(), blocoH});
    const V h = Codigos(V(std::ranges::find(linhas, "|H001|0|"), linhas.end()));
    const V esperado = {"H001", "H005", "H005", "H010", "H020", "H990"};
    EXPECT_EQ(V(h.begin(), h.begin() + 6), esperado) << "o do ERP (sem posições aqui), depois o do arquivo";
    EXPECT_EQ(Registros(linhas, "H005"), (V{"|H005|31122023|0,00|01|", inventario[0]}));
}

// Um 0150 do arquivo com o código que o ERP dá a outro participante (outro CNPJ) ganha outro código,
// e os documentos do arquivo que o citam vão junto; com o mesmo CNPJ, é o mesmo participante.
TEST_F(UnificacaoTest, CodigoDeParticipanteDoArquivoQueOErpUsaParaOutroCnpjETrocado) {
    erp.Executar(R"(
INSERT INTO PAIS (COD_PA, COD_BACEN_PA) VALUES ('030', '1058');
INSERT INTO FORNECEDOR (CODIGO, NOME, CNPJ_FO, INSCRESTADUAL, PAIS_FO, CODMUNICIPIO_FO, RUA, ENDER_NUMERO_FO,
    ENDER_COMPL_FO, BAIRRO, UF)
VALUES (201, 'FORNECEDOR DO ERP', '05.871.336/0001-43', '', '030', '3118601', 'RUA B', '2', '', 'CENTRO', 'MG');
)");
    const std::string doArquivo = "|0150|F000201|OUTRA EMPRESA|1058|11222333000181|||3106200||RUA A|1||CENTRO|";
    const std::string mesmoCnpj = "|0150|F000201|FORNECEDOR DO ERP|1058|05871336000143|||3118601||RUA B|2||CENTRO|";
    const std::string c100 =
        "|C100|0|1|F000201|01|00|2|77||05022024|05022024|100,00|0|0,00|0,00|100,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|";
    const std::string c190 = "|C190|090|1102|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||";
    const core::EtapaGeracao compraDoErp{"compra do ERP", [](core::Geracao& g) {
        EXPECT_EQ(blocks::CodigoParticipante(g, 'F', 201, "NE=1"), "F000201");
    }};
    const auto h010Com = [](const std::string& cod) { return "|H010|9001|UN|1,000|5,000000|5,00|1|" + cod + "||||"; };

    arquivoUnificar = Arquivo({doArquivo, "|0200|9001|PARAFUSO|||UN|04|73181500||||18,00||", c100, c190,
                               "|H005|31012024|5,00|01|", h010Com("F000201")});
    params.GERAR_REG_H = "N";
    const core::EtapaGeracao blocoH = Etapa("bloco H");
    V linhas = Gerar({Inicio(), compraDoErp, blocoH});
    std::string renomeado = doArquivo, c100Renomeado = c100;
    renomeado.replace(6, 7, "F000201U");
    c100Renomeado.replace(10, 7, "F000201U");
    EXPECT_EQ(Registros(linhas, "0150"), (V{renomeado, mesmoCnpj}));
    EXPECT_EQ(Registros(linhas, "C100"), V{c100Renomeado});
    EXPECT_EQ(Registros(linhas, "H010"), V{h010Com("F000201U")});
    EXPECT_EQ(g.estado.unificacao.resumo.renomeadas, 3);
    EXPECT_NE(g.estado.unificacao.resumo.Texto().find("o participante F000201 do arquivo sai como F000201U"),
              std::string::npos);

    arquivoUnificar = Arquivo({mesmoCnpj, c100, c190});
    linhas = Gerar({Inicio(), compraDoErp});
    EXPECT_EQ(Registros(linhas, "0150"), V{mesmoCnpj});
    EXPECT_EQ(Registros(linhas, "C100"), V{c100});
    EXPECT_EQ(g.estado.unificacao.resumo.renomeadas, 0);
}

// Um item do ERP com o código de um 0200 do arquivo e outra descrição, unidade ou tipo é outro item:
// o do arquivo sai com outro código, e as linhas do arquivo que o citam (documento, inventário,
// 1400) vão junto, também as que o bloco H gravou antes de o ERP usar o código. Com os mesmos
// dados, é um 0200 só.
TEST_F(UnificacaoTest, ItemDoArquivoComCodigoQueOErpUsaParaOutroItemGanhaOutroCodigo) {
    const std::string chapa = "|0200|501|CHAPA DE ACO|||TON|01|72085100||||18,00||";
    const std::string bobina = "|0200|502|BOBINA DE ACO|||TON|01|72085100||||18,00||";
    const auto c170 = [](const std::string& item, const std::string& numero) {
        return "|C170|" + numero + "|" + item +
               "||5,00000|TON|250,00|0,00|0|000|5101|000001|250,00|18,00|45,00|0,00|0,00|0,00|0|53|999|0,00|0,00|0,00|"
               "01|250,00|1,65|||4,13|01|250,00|7,60|||19,00|1.1.1|0,00|";
    };
    const auto h010 = [](const std::string& item) { return "|H010|" + item + "|TON|3,000|5,000000|15,00|0|||1.1.2||"; };
    arquivoUnificar = Arquivo({kOutroSistema[1], "|0190|TON|TONELADA|", chapa, bobina, kOutroSistema[8],
                               kOutroSistema[12], kOutroSistema[13], kOutroSistema[16], c170("501", "1"),
                               c170("502", "2"), kOutroSistema[18], "|H005|31012024|30,00|02|", h010("501"),
                               h010("502"), "|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|", "|1400|501|3106200|100,25|"});
    params.GERAR_REG_H = "N";

    // O ERP usa 501 (depois do bloco H) para outro item e 502 para o mesmo.
    const auto itemDoErp = [](TItem0200 (*mudar)(TItem0200)) {
        return core::EtapaGeracao{"item do ERP", [mudar](core::Geracao& g) {
            blocks::TDadosItem mesmo{.codigo = "502", .conta = "", .item = {}};
            mesmo.item.DESCR_ITEM = "BOBINA DE ACO", mesmo.item.UNID_INV = "TON", mesmo.item.TIPO_ITEM = "01";
            EXPECT_FALSE(blocks::ArmazenarItem0200(g, mesmo, 1)) << "o mesmo item: um 0200 só";
            blocks::TDadosItem outro{.codigo = "501", .conta = "", .item = {}};
            outro.item.DESCR_ITEM = "CHAPA DE ACO", outro.item.UNID_INV = "TON", outro.item.TIPO_ITEM = "01";
            outro.item = mudar(outro.item);
            EXPECT_TRUE(blocks::ArmazenarItem0200(g, outro, 1)) << "o do ERP é novo";
        }};
    };
    struct Caso {
        const char* diferenca;
        TItem0200 (*mudar)(TItem0200);
    };
    const Caso casos[] = {
        {"unidade", [](TItem0200 i) { return i.UNID_INV = "KG", i; }},
        {"tipo", [](TItem0200 i) { return i.TIPO_ITEM = "04", i; }},
        {"descrição", [](TItem0200 i) { return i.DESCR_ITEM = "CHAPA DE ACO GALVANIZADO", i; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diferenca);
        const V linhas = Gerar({Inicio(), Etapa("bloco H"), itemDoErp(c.mudar), Etapa("bloco 1"),
                                Etapa("família do 0200")});
        const V itens = Registros(linhas, "0200");
        ASSERT_EQ(itens.size(), 3u);
        EXPECT_EQ(Campo(itens[0], 2), "501") << "o do ERP fica com o seu código";
        EXPECT_EQ(itens[1], "|0200|501U|CHAPA DE ACO|||TON|01|72085100||||18,00||");
        EXPECT_EQ(itens[2], bobina);
        EXPECT_EQ(Registros(linhas, "C170"), (V{c170("501U", "1"), c170("502", "2")}));
        EXPECT_EQ(Registros(linhas, "H010"), (V{h010("501U"), h010("502")})) << "gravadas antes do item do ERP";
        EXPECT_EQ(Registros(linhas, "1400"), V{"|1400|501U|3106200|100,25|"});
        const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
        EXPECT_EQ(r.itensTrocados, (std::vector<std::pair<std::string, std::string>>{{"501", "501U"}}));
        EXPECT_EQ(r.renomeadas, 2) << "o C170 e o H010 (o 1400 é somado)";
        EXPECT_EQ(r.Total(), 18);
        EXPECT_NE(r.Texto().find("o item 501 do arquivo sai como 501U (o ERP usa 501 para outro item)"),
                  std::string::npos);
    }

    // Com o 1400 do arquivo já gravado, o item não pode mais mudar de código.
    std::filesystem::remove(core::NomeArquivoSped(params));
    try {
        Gerar({Inicio(), Etapa("bloco 1"), itemDoErp(casos[0].mudar)});
        ADD_FAILURE() << "o 1400 do arquivo citaria o item do ERP";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(util::W("O item 501 do ERP (\"CHAPA DE ACO\", unidade KG) tem o código do "
                                                     "0200 da linha 4 do arquivo a unificar (\"CHAPA DE ACO\", unidade TON), "
                                                     "que é outro item, e o 1400 do arquivo já saiu com esse código")),
                  std::string::npos)
            << util::Cp1252ParaUtf8(e.what());
    }
    EXPECT_FALSE(ArquivoGerado());
}

// Um arquivo grande (milhares de notas): cada linha numa conta, nenhuma nota repetida ou perdida,
// e a apuração dele inteira na da geração.
TEST_F(UnificacaoTest, ArquivoGrandeEntraInteiroSemRepetirNemPerderLinha) {
    constexpr int kNotas = 6000;
    V corpo(kOutroSistema.begin(), kOutroSistema.begin() + 16);  // bloco 0 e C001
    for (int n = 1; n <= kNotas; ++n) {
        std::string c100 = kOutroSistema[16];
        c100.replace(c100.find("|124|"), 5, "|" + std::to_string(100000 + n) + "|");
        corpo.push_back(c100);
        corpo.push_back(kOutroSistema[17]);
        corpo.push_back(kOutroSistema[18]);
    }
    corpo.insert(corpo.end(), kOutroSistema.begin() + 25, kOutroSistema.end());  // C990 em diante
    // A apuração do arquivo com o débito das notas: 90,00 cada.
    const std::string debito = fmt::format("{},00", 90 * kNotas);
    for (std::string& l : corpo)
        if (l.starts_with("|E110|"))
            l = "|E110|" + debito + "|0,00|0,50|0,00|12,00|0,00|0,00|0,00|0,00|" + fmt::format("{},50", 90 * kNotas - 12) +
                "|0,00|" + fmt::format("{},50", 90 * kNotas - 12) + "|0,00|0,00|";
    arquivoUnificar = Arquivo(corpo);
    const V linhas = Gerar({Inicio(), Etapa("bloco C"), Etapa("bloco E")});
    const V c100 = Registros(linhas, "C100");
    EXPECT_EQ(c100.size(), static_cast<size_t>(kNotas));
    EXPECT_EQ(std::set<std::string>(c100.begin(), c100.end()).size(), c100.size()) << "nenhuma nota repetida";
    EXPECT_EQ(Registros(linhas, "C170").size(), static_cast<size_t>(kNotas));
    EXPECT_EQ(Campo(Registros(linhas, "E110").at(0), 2), debito);
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    EXPECT_EQ(r.Total(), static_cast<int64_t>(corpo.size()) + 2);
    EXPECT_EQ(r.copiadas, static_cast<int64_t>(3 * kNotas + 15))
        << "as notas com os filhos e os cadastros (0150, 0190, 0400, 0450, 0460, 0500), D100 e filhos, H010";
}

// A sub-apuração do ICMS do arquivo somada à da geração do mesmo indicador: os valores do 1920 dele
// somados, os saldos refeitos pelas fórmulas, os ajustes (com as suas informações), os declaratórios
// e as obrigações como vieram, e a obrigação da geração com o que falta; uma só do arquivo sai com
// a descrição dele.
TEST_F(UnificacaoTest, SubApuracaoDoArquivoSomadaADaGeracaoPorIndicador) {
    const V corpo = {
        "|0001|0|",
        kOutroSistema[1],  // C000001, citado no 1923
        "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||",
        "|0990|4|",
        "|1001|0|",
        "|1900|3|APURACAO DO OUTRO SISTEMA|",
        "|1910|01022024|29022024|",
        // 50 + 10 de débitos; 20 + 5 de créditos e 8 de saldo credor anterior: 27 apurados, 2 de
        // dedução, 25 a recolher e 3 de débito especial.
        "|1920|50,00|10,00|0,00|20,00|5,00|0,00|8,00|27,00|2,00|25,00|0,00|3,00|",
        "|1921|MG000001|OUTRO DEBITO|10,00|",
        "|1922|123||||DOC|",
        "|1921|MG020001|OUTRO CREDITO|5,00|",
        "|1923|C000001|55|2||124|05022024|9001|5,00||",
        "|1925|MG000002|1,00|DECLARATORIO|",
        "|1926|000|25,00|15032024|2196||||OUTRO|022024|",
        "|1926|090|3,00|15032024|2196||||ESPECIAL|022024|",
        "|1900|5|SOMENTE NO ARQUIVO|",
        "|1910|01022024|29022024|",
        "|1920|40,00|0|0|0,00|0,00|0|0|40,00|0,00|40,00|0,00|0,00|",
        "|1926|000|40,00|15032024|2196||||SO ARQUIVO|022024|",
        "|1990|16|",
    };
    arquivoUnificar = Arquivo(corpo);
    const core::EtapaGeracao ajustesDaGeracao{"ajustes dos documentos da geração", [](core::Geracao& g) {
        g.estado.blocoC.subApuracoes['3'] = {.debitos = core::Dinheiro::DeReal(100), .creditos = core::Dinheiro::DeReal(30)};
    }};
    const V linhas = Gerar({Inicio(), ajustesDaGeracao, {"bloco 1", blocks::GerarBloco1}});
    V grupos;
    for (const std::string& l : linhas)
        if (l.starts_with("|19") && !l.starts_with("|1990|")) grupos.push_back(l);
    const std::string ret = util::W("Cálculo icms RET calçados");
    // 150 + 10 de débitos; 50 + 5 de créditos e 8 de saldo anterior: 97 apurados, 95 a recolher; a
    // obrigação da geração é o que falta das do arquivo (25 e 3) aos 98: 70, a mesma sem o arquivo.
    EXPECT_EQ(grupos, (V{"|1900|3|" + ret + "|", "|1910|01022024|29022024|",
                         "|1920|150,00|10,00|0|50,00|5,00|0|8,00|97,00|2,00|95,00|0,00|3,00|", corpo[8], corpo[9],
                         corpo[10], corpo[11], corpo[12], corpo[13], corpo[14],
                         "|1926|000|70,00|15032024|2196||||" + ret + "|022024|", corpo[15], corpo[16], corpo[17],
                         corpo[18]}));
    EXPECT_TRUE(std::ranges::none_of(erros.Erros(), [](const core::TErro& e) { return e.REG == "1926"; }));
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    EXPECT_EQ(r.Total(), static_cast<int64_t>(corpo.size()) + 2);
    EXPECT_EQ(r.somadas, 1 + 14) << "o 0200 e as linhas dos 1900";
}

// A apuração do IPI do arquivo na da geração: os E510 somados por CFOP e CST, o saldo credor
// anterior e os ajustes (E530, com os seus E531) no E520 dela, com o saldo refeito.
TEST_F(UnificacaoTest, ApuracaoDoIpiDoArquivoComOsAjustesNoE520DaGeracao) {
    const V corpo = {
        "|0001|0|",
        kOutroSistema[1],  // C000001, citado no E531
        "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||",
        "|0990|4|",
        "|E001|0|",
        "|E500|0|01022024|29022024|",
        "|E510|6101|50|1000,00|1000,00|200,00|",
        // 200 de débitos, 5 de outros débitos, 10 de saldo anterior e 20 de outros créditos: 175.
        "|E520|10,00|200,00|0,00|5,00|20,00|0,00|175,00|",
        "|E530|0|5,00|199|9||OUTROS DEBITOS DO OUTRO SISTEMA|",
        "|E530|1|20,00|099|3||CREDITO DE NOTA DO OUTRO SISTEMA|",
        "|E531|C000001|01|2||124|05022024|9001|20,00||",
        "|E990|8|",
    };
    arquivoUnificar = Arquivo(corpo);
    const core::EtapaGeracao saidaComIpi{"saída com IPI da geração", [](core::Geracao& g) {
        blocks::AcumularE510(g, "5101", "50", {.VL_CONT_IPI = core::Dinheiro::DeReal(500),
                                               .VL_BC_IPI = core::Dinheiro::DeReal(500),
                                               .VL_IPI = core::Dinheiro::DeReal(100)});
    }};
    const core::EtapaGeracao blocoE = Etapa("bloco E");
    const V linhas = Gerar({Inicio(), saidaComIpi, blocoE});
    V ipi;
    for (const std::string& l : linhas)
        if (l.starts_with("|E5")) ipi.push_back(l);
    // 100 + 200 de débitos, 5 de outros débitos, 10 de saldo anterior e 20 de outros créditos: 275.
    EXPECT_EQ(ipi, (V{"|E500|0|01022024|29022024|", "|E510|5101|50|500,00|500,00|100,00|", corpo[6],
                      "|E520|10,00|300,00|0,00|5,00|20,00|0,00|275,00|", corpo[8], corpo[9], corpo[10]}));
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    EXPECT_EQ(r.Total(), static_cast<int64_t>(corpo.size()) + 2);
    EXPECT_EQ(r.somadas, 1 + 5) << "o 0200, o E510, o E520, os E530 e o E531";
}

// As informações dos ajustes da apuração do arquivo (E112/E113, E230/E240, E312/E313) saem, como
// vieram, depois da linha do seu ajuste, somada à da geração de mesma chave.
TEST_F(UnificacaoTest, InformacoesDosAjustesVaoComOSeuAjusteSomado) {
    const V corpo = {
        "|0001|0|",
        kOutroSistema[1],  // C000001
        "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||",
        "|0990|4|",
        "|E001|0|",
        "|E100|01022024|29022024|",
        "|E110|0,00|0,00|0,50|0,00|0,00|0,00|0,00|0,00|0,00|0,50|0,00|0,50|0,00|0,00|",
        "|E111|MG000001|OUTRO DEBITO|0,50|",
        "|E112|123||||PROCESSO DO AJUSTE|",
        "|E113|C000001|01|2||124|05022024|9001|0,50||",
        "|E200|MG|01022024|29022024|",
        "|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|5,00|0,00|5,00|0,00|5,00|0,00|0,00|",
        "|E220|MG100001|OUTRO DEBITO DO ST|5,00|",
        "|E230|||||INFORMACAO DO ST|",
        "|E240|C000001|01|2||124|05022024|9001|5,00||",
        "|E250|002|5,00|09032024|1214|||||022024|",
        "|E300|RJ|01022024|29022024|",
        "|E310|1|0,00|0,00|7,00|0,00|0,00|7,00|0,00|7,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E311|RJ200001|OUTRO DEBITO DO DIFAL|7,00|",
        "|E312|||||INFORMACAO DO DIFAL|",
        "|E313|C000001|55|1||10||05022024||7,00|",
        "|E316|003|7,00|09032024|100102|||||022024|",
        "|E990|18|",
    };
    arquivoUnificar = Arquivo(corpo);
    // A geração tem o mesmo ajuste do ICMS e o mesmo do ST: uma linha de cada, somada.
    const core::EtapaGeracao ajustesDaGeracao{"ajustes da geração", [](core::Geracao& g) {
        const core::Dinheiro um = core::Dinheiro::DeReal(1);
        g.estado.apuracao.E111[{"MG000001", "OUTRO DEBITO"}] += um;
        blocks::AcumularApuracaoICMS(g, {.origem = "E111", .codAj = "MG000001", .valorAjuste = um});
        blocks::AcumularAjusteApuracaoST(g, "MG", "MG100001", "OUTRO DEBITO DO ST", core::Dinheiro::DeReal(2));
    }};
    const core::EtapaGeracao blocoE = Etapa("bloco E");
    const V linhas = Gerar({Inicio(), ajustesDaGeracao, blocoE});
    const auto depois = [&](const std::string& pai, size_t n) {
        const auto it = std::ranges::find_if(linhas, [&](const std::string& l) { return l.starts_with(pai); });
        return it == linhas.end() ? V{} : V(it, it + static_cast<std::ptrdiff_t>(n + 1));
    };
    EXPECT_EQ(depois("|E111|", 2), (V{"|E111|MG000001|OUTRO DEBITO|1,50|", corpo[8], corpo[9]}));
    EXPECT_EQ(depois("|E220|", 2), (V{"|E220|MG100001|OUTRO DEBITO DO ST|7,00|", corpo[13], corpo[14]}));
    EXPECT_EQ(depois("|E311|RJ", 2), (V{corpo[18], corpo[19], corpo[20]}));
    for (const char* codigo : {"E111", "E112", "E113", "E220", "E230", "E240", "E311", "E312", "E313"})
        EXPECT_EQ(Registros(linhas, codigo).size(), 1u) << codigo;
    const blocks::TResumoUnificacao& r = g.estado.unificacao.resumo;
    EXPECT_EQ(r.Total(), static_cast<int64_t>(corpo.size()) + 2);
}

// O CIAP do arquivo (bloco G, com os bens do 0300 e 0305 que ele cita) sai como veio: a geração só
// abre e fecha o bloco G.
TEST_F(UnificacaoTest, CiapDoArquivoSaiComoVeioComOsBens) {
    const V bens = {"|0300|BEM001|1|PRENSA HIDRAULICA||1.1.1|48|", "|0305|CC01|PRENSAGEM|10|"};
    const V ciap = {"|G110|01022024|29022024|1000,00|37,50|0,00|1000,00|1,0000|37,50|0,00|",
                    "|G125|BEM001|05022024|IM|1800,00|0,00|0,00|0,00|1|37,50|",
                    "|G130|1|C000001|55|2|124||05022024||",
                    "|G140|1|9001|1,000|UN|1800,00|0,00|0,00|0,00|"};
    V corpo = {"|0001|0|", kOutroSistema[1], "|0190|UN|UNIDADE|",
               "|0200|9001|PARAFUSO DO OUTRO SISTEMA|||UN|04|73181500||||18,00||"};
    corpo.insert(corpo.end(), bens.begin(), bens.end());
    corpo.insert(corpo.end(), {"|0500|01012024|01|A|5|1.1.1|CAIXA|", "|0990|9|", "|G001|0|"});
    corpo.insert(corpo.end(), ciap.begin(), ciap.end());
    corpo.push_back("|G990|6|");
    arquivoUnificar = Arquivo(corpo);
    const V linhas = Gerar({Inicio(), Etapa("bloco G")});
    V g;
    for (const std::string& l : linhas)
        if (l.starts_with("|G")) g.push_back(l);
    V esperado = {"|G001|0|"};
    esperado.insert(esperado.end(), ciap.begin(), ciap.end());
    esperado.push_back("|G990|6|");
    EXPECT_EQ(g, esperado);
    const auto bem = std::ranges::find(linhas, bens[0]);
    ASSERT_NE(bem, linhas.end());
    EXPECT_EQ(*(bem + 1), bens[1]);
    EXPECT_EQ(this->g.estado.unificacao.resumo.Total(), static_cast<int64_t>(corpo.size()) + 2);
}

// As vendas por cartão do arquivo (1601) somam por credenciadora e intermediador; o 1010 do arquivo
// anuncia o grupo no gerado.
TEST_F(UnificacaoTest, VendasPorCartaoDoArquivoSomadasPorCredenciadoraEIntermediador) {
    const V corpo = {"|0001|0|", kOutroSistema[1], kOutroSistema[2], "|0990|4|", "|1001|0|",
                     "|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|", "|1601|C000001||100,00|0,00|0,00|",
                     "|1601|C000001|C000002|50,00|5,00|1,00|", "|1601|C000001||25,50|0,00|0,00|", "|1990|6|"};
    arquivoUnificar = Arquivo(corpo);
    const V linhas = Gerar({Inicio(), {"bloco 1", blocks::GerarBloco1}});
    EXPECT_EQ(Registros(linhas, "1601"),
              (V{"|1601|C000001||125,50|0,00|0,00|", "|1601|C000001|C000002|50,00|5,00|1,00|"}));
    EXPECT_EQ(Registros(linhas, "1010"), V{corpo[5]});
    EXPECT_EQ(g.estado.unificacao.resumo.Total(), static_cast<int64_t>(corpo.size()) + 2);
}

}  // namespace
