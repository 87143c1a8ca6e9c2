// A área de trabalho SPED_EFD contra um banco embutido real.
#include <gtest/gtest.h>

#include "core/ArmazemSped.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/MensagensTeste.h"

namespace {

using core::TRegistroEFD;

TRegistroEFD Registro(std::initializer_list<std::pair<const char*, const char*>> campos) {
    TRegistroEFD r;
    for (const auto& [nome, valor] : campos) r.SetCampo(nome, valor);
    return r;
}

struct Linha {
    int ordem;
    std::string codigo, conteudo, chave;
    bool operator==(const Linha&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Linha& l) {
    return os << l.ordem << " " << l.codigo << " " << l.conteudo << " [" << l.chave << "]";
}

class ArmazemSpedTest : public ::testing::Test {
protected:
    // Lê as linhas de uma geração por outra conexão: só vê o que foi confirmado.
    std::vector<Linha> LinhasConfirmadas(int chave) {
        db::Banco outra = db::Banco::Conectar(erp.parametros());
        db::Transacao tr(outra);
        db::Consulta q(tr, "select * from SPED_EFD where CHAVE_SE = :C order by ORDEM_SE");
        q.Param("C", chave);
        std::vector<Linha> r;
        while (q.Proximo())
            r.push_back({static_cast<int>(q["ORDEM_SE"].Inteiro()), q["COD_REG_SE"].Texto(), q["CONTEUDO_SE"].Texto(),
                         q["CHAVE_AGRUP_SE"].Texto()});
        return r;
    }

    teste::BancoErpTeste erp;
    teste::MensagensTeste mensagens;
    core::ArmazemSped sped{erp.banco(), mensagens};
};

TEST_F(ArmazemSpedTest, NumerosDeOrdemPorFaixaEContador) {
    sped.IniciarGeracao();
    sped.GravarRegistro(Registro({{"REG", "0000"}, {"X", "a"}}));
    sped.GravarRegistro(Registro({{"REG", "0001"}, {"IND_MOV", "0"}}));
    for (int i = 3; i < 40; ++i) sped.GravarRegistro(Registro({{"REG", "C100"}}));
    sped.GravarRegistro(Registro({{"REG", "K001"}}));
    sped.GravarRegistro(Registro({{"REG", "K010"}}));
    for (int i = 42; i < 50; ++i) sped.GravarRegistro(Registro({{"REG", "C100"}}));
    sped.GravarRegistro(Registro({{"REG", "0175"}}));
    const int chave = sped.ChaveGeracao();
    sped.EncerrarGeracao();

    const auto linhas = LinhasConfirmadas(chave);
    ASSERT_EQ(linhas.size(), 50u);
    EXPECT_EQ(linhas[0], (Linha{100'000'001, "0000", "|0000|a|", ""}));
    EXPECT_EQ(linhas[1], (Linha{100'100'001, "0001", "|0001|0|", ""}));
    EXPECT_EQ(linhas[2], (Linha{115'000'001, "0175", "|0175|", ""}));  // na faixa do 0150, a primeira dela
    EXPECT_EQ(linhas[3].ordem, 310'000'001);                            // C100: cada faixa conta as suas
    EXPECT_EQ(linhas[47].ordem, 310'000'045);
    EXPECT_EQ(linhas[48].ordem, 700'000'001);  // K001
    EXPECT_EQ(linhas[49].ordem, 705'000'001);  // K010
}

TEST_F(ArmazemSpedTest, DuplicadosDeRegistrosMestresSoNaMesmaGeracao) {
    sped.IniciarGeracao();
    const int primeira = sped.ChaveGeracao();
    sped.GravarRegistro(Registro({{"REG", "0200"}, {"COD_ITEM", "P1"}, {"DESCR", "a"}}));
    sped.GravarRegistro(Registro({{"REG", "0200"}, {"COD_ITEM", "P1"}, {"DESCR", "b"}}));
    sped.GravarLinha("0200", "|0200|P1|c|");  // linha importada com a mesma chave
    sped.GravarLinha("0150", "|0150|F1|Fornecedor|");
    sped.GravarRegistro(Registro({{"REG", "0150"}, {"COD_PART", "F1"}}));
    sped.GravarRegistro(Registro({{"REG", "C100"}, {"N", "1"}}));
    sped.GravarRegistro(Registro({{"REG", "C100"}, {"N", "1"}}));
    sped.GravarRegistro(Registro({{"COD_ITEM", "sem REG"}}));
    EXPECT_EQ(sped.LinhasGravadas(), 4);
    sped.GravarRegistro(Registro({{"REG", "0300"}}));  // o contador só andou para o que foi gravado
    EXPECT_EQ(LinhasConfirmadas(primeira).size(), 0u) << "nada confirmado antes do fim do lote";
    sped.EncerrarGeracao();
    const auto linhas = LinhasConfirmadas(primeira);
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0], (Linha{115'000'001, "0150", "|0150|F1|Fornecedor|", "F1"}));
    EXPECT_EQ(linhas[1], (Linha{120'000'001, "0200", "|0200|P1|a|", "P1"}));
    EXPECT_EQ(linhas[2].ordem, 130'000'001);

    sped.IniciarGeracao();
    EXPECT_NE(sped.ChaveGeracao(), primeira);
    sped.GravarRegistro(Registro({{"REG", "0200"}, {"COD_ITEM", "P1"}}));
    EXPECT_EQ(sped.LinhasGravadas(), 1) << "outra geração não é suprimida pela anterior";
    sped.EncerrarGeracao();
    EXPECT_EQ(LinhasConfirmadas(primeira).size(), 0u) << "a nova geração apaga as linhas antigas";
}

TEST_F(ArmazemSpedTest, LinhaImportadaSemCodigoNaoEGravada) {
    sped.IniciarGeracao();
    sped.GravarLinha("H010", "|H010|X|");
    sped.GravarLinha("", "|H010|X|");
    EXPECT_EQ(sped.LinhasGravadas(), 1);
}

TEST_F(ArmazemSpedTest, MuitasLinhasChegamTodasMesmoComOGravadorAtrasado) {
    sped.DefinirTamanhoLote(777);
    sped.IniciarGeracao();
    const int chave = sped.ChaveGeracao();
    constexpr int kLinhas = 23'456;  // bem mais que a fila do gravador comporta
    for (int i = 0; i < kLinhas; ++i)
        sped.GravarRegistro(Registro({{"REG", "C170"}, {"NUM_ITEM", std::to_string(i).c_str()}}));
    sped.EncerrarGeracao();
    const auto linhas = LinhasConfirmadas(chave);
    ASSERT_EQ(linhas.size(), static_cast<size_t>(kLinhas));
    for (int i : {0, 999, 1000, kLinhas - 1}) {
        EXPECT_EQ(linhas[i].ordem, 310'000'001 + i);
        EXPECT_EQ(linhas[i].conteudo, "|C170|" + std::to_string(i) + "|");
    }
}

// A falha do banco numa linha aparece na próxima confirmação (ou no encerramento): o diálogo mostra
// a linha que falhou, uma vez só, e as linhas anteriores ficam gravadas.
TEST_F(ArmazemSpedTest, FalhaAoGravarMostraODialogoEPreservaAsLinhasAnteriores) {
    erp.FalharEmSpedEfd("BEFORE INSERT", "NEW.COD_REG_SE = 'C170'", "falha de teste");
    sped.DefinirTamanhoLote(1000);
    for (const bool confirmaAntes : {true, false}) {
        SCOPED_TRACE(confirmaAntes ? "vista na confirmação" : "vista no encerramento");
        mensagens.erros.clear();
        sped.IniciarGeracao();
        const int chave = sped.ChaveGeracao();
        sped.GravarRegistro(Registro({{"REG", "0150"}, {"COD_PART", "C9"}}));
        sped.GravarRegistro(Registro({{"REG", "C170"}, {"X", "conteúdo"}}));
        if (confirmaAntes) {
            EXPECT_THROW(sped.ConfirmarGravacao(), db::ErroBanco);
            EXPECT_THROW(sped.GravarRegistro(Registro({{"REG", "C190"}})), db::ErroBanco)
                << "depois da falha nenhuma linha é aceita";
            EXPECT_NO_THROW(sped.EncerrarGeracao()) << "a falha já foi avisada";
        } else {
            EXPECT_THROW(sped.EncerrarGeracao(), db::ErroBanco);
        }
        ASSERT_EQ(mensagens.erros.size(), 1u);
        EXPECT_EQ(mensagens.erros[0], "Erro ao gravar o Registro:\rChave: " + std::to_string(chave) +
                                          "\rChave Agrup: \rOrdem: 310000001\rC\xF3" "d. Reg: C170\rConte\xFA" "do: |C170|conteúdo|");
        const auto linhas = LinhasConfirmadas(chave);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].codigo, "0150");
    }
}

// As linhas vão ao banco em grupos: a recusa de uma linha no meio de um grupo mostra essa linha e
// deixa gravadas todas as que chegaram antes dela, também as do mesmo grupo e a longa que veio antes.
TEST_F(ArmazemSpedTest, FalhaNoMeioDeUmGrupoPreservaTodasAsLinhasAnteriores) {
    erp.FalharEmSpedEfd("BEFORE INSERT", "NEW.ORDEM_SE = 310000024", "falha de teste");
    sped.DefinirTamanhoLote(1000);
    sped.IniciarGeracao();
    const int chave = sped.ChaveGeracao();
    const std::string longa = "|C170|" + std::string(5000, 'L') + "|";
    for (int i = 0; i < 40; ++i) sped.GravarLinha("C170", i == 21 ? longa : "|C170|" + std::to_string(i) + "|");
    EXPECT_THROW(sped.EncerrarGeracao(), db::ErroBanco);
    ASSERT_EQ(mensagens.erros.size(), 1u);
    EXPECT_NE(mensagens.erros[0].find("Ordem: 310000024\r"), std::string::npos) << mensagens.erros[0];
    EXPECT_NE(mensagens.erros[0].find("|C170|23|"), std::string::npos) << mensagens.erros[0];
    const auto linhas = LinhasConfirmadas(chave);
    ASSERT_EQ(linhas.size(), 23u);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(linhas[i].ordem, 310'000'001 + i);
        EXPECT_EQ(linhas[i].conteudo, i == 21 ? longa : "|C170|" + std::to_string(i) + "|");
    }
}

// Linhas curtas vão em grupos e as longas sozinhas; o conteúdo chega byte a byte, em qualquer tamanho.
TEST_F(ArmazemSpedTest, ConteudoChegaIgualEmQualquerTamanho) {
    std::string bytes;
    for (int c = 0x21; c <= 0xFF; ++c)
        if (c != '|') bytes += static_cast<char>(c);
    const size_t tamanhos[] = {1, 998, 999, 1000, 1001, 40'000, 3};
    std::vector<std::string> esperadas;
    sped.IniciarGeracao();
    const int chave = sped.ChaveGeracao();
    for (int i = 0; i < 31; ++i) {
        std::string campo;
        while (campo.size() < tamanhos[i % std::size(tamanhos)]) campo += bytes[(campo.size() + i) % bytes.size()];
        esperadas.push_back("|C170|" + campo + "|");
        sped.GravarLinha("C170", esperadas.back());
    }
    sped.EncerrarGeracao();
    const auto linhas = LinhasConfirmadas(chave);
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i].ordem, 310'000'001 + static_cast<int>(i));
        EXPECT_EQ(linhas[i].codigo, "C170");
        EXPECT_TRUE(linhas[i].conteudo == esperadas[i]) << "tamanho " << linhas[i].conteudo.size();
    }
}

TEST_F(ArmazemSpedTest, SegundaGeracaoNoMesmoBancoERecusadaSemApagarNada) {
    sped.DefinirTamanhoLote(1);  // confirmações no meio da geração não soltam a reserva
    sped.IniciarGeracao();
    sped.GravarRegistro(Registro({{"REG", "0000"}}));
    sped.GravarRegistro(Registro({{"REG", "0001"}}));
    sped.ConfirmarGravacao();

    db::Banco outraConexao = db::Banco::Conectar(erp.parametros());
    teste::MensagensTeste outrasMensagens;
    core::ArmazemSped outro(outraConexao, outrasMensagens);
    try {
        outro.IniciarGeracao();
        FAIL() << "a segunda geração deveria ser recusada";
    } catch (const core::GeracaoEmAndamento& e) {
        EXPECT_NE(std::string(e.what()).find("em andamento neste banco de dados"), std::string::npos);
    }
    EXPECT_FALSE(outro.EmGeracao());
    const int chave = sped.ChaveGeracao();
    EXPECT_EQ(LinhasConfirmadas(chave).size(), 2u);
    sped.GravarRegistro(Registro({{"REG", "0990"}}));
    sped.EncerrarGeracao();
    EXPECT_EQ(LinhasConfirmadas(chave).size(), 3u);

    outro.IniciarGeracao();  // terminada a primeira, a outra pode gerar
    EXPECT_TRUE(outro.EmGeracao());
}

// Versões de registros recolhidas pela coleta de lixo do Firebird no banco inteiro, até agora.
int64_t VersoesRecolhidas(db::Banco& banco) {
    db::Transacao tr(banco);
    db::Consulta q(tr, "select r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES + r.MON$RECORD_BACKOUTS as N "
                       "from MON$DATABASE d join MON$RECORD_STATS r on r.MON$STAT_ID = d.MON$STAT_ID");
    q.Proximo();
    return q["N"].Inteiro();
}

// As linhas que uma geração apaga são recolhidas durante ela: nada fica para o Firebird recolher
// enquanto a geração seguinte trabalha, e a tabela não cresce de uma geração para outra. As linhas
// que a geração nova entrega enquanto isso esperam a limpeza e chegam todas, como foram entregues.
TEST_F(ArmazemSpedTest, LinhasDaGeracaoAnteriorSaoRecolhidasEAsNovasChegamTodas) {
    constexpr int kAnteriores = 20'000;
    sped.IniciarGeracao();
    for (int i = 0; i < kAnteriores; ++i)
        sped.GravarRegistro(Registro({{"REG", "C170"}, {"NUM_ITEM", std::to_string(i).c_str()}}));
    sped.EncerrarGeracao();
    const int64_t antes = VersoesRecolhidas(erp.banco());

    sped.DefinirTamanhoLote(500);
    sped.IniciarGeracao();
    const int chave = sped.ChaveGeracao();
    constexpr int kNovas = 5'000;
    for (int i = 0; i < kNovas; ++i) {
        const std::string cod = "P" + std::to_string(i);
        sped.GravarRegistro(Registro({{"REG", "0200"}, {"COD_ITEM", cod.c_str()}}));
    }
    sped.EncerrarGeracao();
    EXPECT_GE(VersoesRecolhidas(erp.banco()) - antes, kAnteriores);
    const auto linhas = LinhasConfirmadas(chave);
    ASSERT_EQ(linhas.size(), static_cast<size_t>(kNovas));
    for (int i : {0, 1, kNovas / 2, kNovas - 1}) {
        const std::string cod = "P" + std::to_string(i);
        EXPECT_EQ(linhas[i].ordem, 120'000'001 + i);
        EXPECT_EQ(linhas[i].codigo, "0200");
        EXPECT_EQ(linhas[i].conteudo, "|0200|" + cod + "|");
        EXPECT_EQ(linhas[i].chave, cod);
    }
    db::Transacao tr(erp.banco());
    db::Consulta todas(tr, "select count(*) as N from SPED_EFD");
    todas.Proximo();
    EXPECT_EQ(todas["N"].Inteiro(), kNovas);
}

// Uma falha ao apagar as linhas da geração anterior termina a geração com a mensagem do banco (não
// fica esperando, nem segue como se tivesse gravado); as linhas anteriores continuam lá.
TEST_F(ArmazemSpedTest, FalhaAoApagarAsLinhasAnterioresTerminaAGeracao) {
    sped.IniciarGeracao();
    const int anterior = sped.ChaveGeracao();
    sped.GravarRegistro(Registro({{"REG", "0000"}}));
    sped.EncerrarGeracao();
    erp.FalharEmSpedEfd("BEFORE DELETE", "1 = 1", "falha ao apagar");
    sped.IniciarGeracao();
    try {
        // A falha chega na linha seguinte a ela ou na confirmação, conforme a limpeza termine antes.
        for (int i = 0; i < 3000; ++i)
            sped.GravarRegistro(Registro({{"REG", "C170"}, {"NUM_ITEM", std::to_string(i).c_str()}}));
        sped.ConfirmarGravacao();
        FAIL() << "a falha ao apagar não chegou à geração";
    } catch (const db::ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("falha ao apagar"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(sped.EncerrarGeracao()) << "a falha já foi avisada";
    EXPECT_TRUE(mensagens.erros.empty()) << "não há linha da geração a mostrar";
    EXPECT_EQ(LinhasConfirmadas(anterior).size(), 1u);
}

}  // namespace
