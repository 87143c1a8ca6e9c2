// efd-capturas: imagens da janela principal, dos dois diálogos e de gerações de verdade sobre uma
// instalação, para quem revisa a tela (scripts/capturas.sh roda isto no Xvfb):
//   janela.png, parametros.png, tipos_fiscais.png   a janela e os diálogos antes de gerar
//   gerando.png                                     no meio de uma geração, com o botão Cancelar
//   concluida.png, resultado.png                    depois de uma geração limpa
//   concluida_problemas.png, resultado_problemas.png  depois de uma geração com problemas
//   (o relatório em PDF dessa geração fica em relatorio_problemas.pdf)
//   efd-capturas <pasta da instalação> <pasta das imagens>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "app/DmPrinc.h"
#include "app/ExecutarGeracao.h"
#include "app/janela/CaixaMensagemQt.h"
#include "app/janela/FParametros.h"
#include "app/janela/FPrinc.h"
#include "app/janela/FTiposFiscaisInventario.h"
#include "app/janela/TraducaoQt.h"
#include "util/Texto1252.h"

namespace {

// Confirmações respondidas com Sim (fevereiro sem bloco H) e avisos no terminal: ninguém está diante
// da tela para fechar uma caixa de mensagem.
class MensagensCaptura : public janela::CaixaMensagemQt {
public:
    bool Confirmacao(const std::string&, bool) override { return true; }
    void Alerta(const std::string& mensagem) override { std::cerr << util::Cp1252ParaUtf8(mensagem) << "\n"; }
    void Erro(const std::string& mensagem, const std::string&) override {
        std::cerr << util::Cp1252ParaUtf8(mensagem) << "\n";
    }
};

bool Gravar(QWidget& tela, const QString& arquivo) {
    const bool gravou = tela.grab().save(arquivo);
    std::cout << arquivo.toStdString() << (gravou ? "" : " (falhou)") << "\n";
    return gravou;
}

bool Capturar(QWidget& tela, const QString& arquivo) {
    tela.show();
    if (!QTest::qWaitForWindowExposed(&tela)) return false;
    QTest::qWait(300);
    const bool gravou = Gravar(tela, arquivo);
    tela.hide();
    return gravou;
}

// Gera pela janela e grava a janela e o resultado. Com 'durante', grava também a janela no meio da
// geração (o progresso atende os eventos, e o relógio dispara lá dentro).
bool Gerar(janela::TfrmSped& principal, const QString& saida, const QString& nome, const QString& durante = {}) {
    bool gravouDurante = durante.isEmpty();
    QTimer relogio;
    relogio.setInterval(30);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        auto* cancelar = principal.findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        auto* etapa = principal.findChild<QLabel*>(QStringLiteral("lblEtapa"));
        if (gravouDurante || !cancelar->isVisible() || !etapa->text().contains(QStringLiteral("Notas"))) return;
        gravouDurante = Gravar(principal, saida + "/" + durante);
        relogio.stop();
    });
    relogio.start();
    principal.GerarArquivo();
    relogio.stop();
    QTest::qWait(300);
    bool ok = gravouDurante && Gravar(principal, saida + "/" + nome + ".png");
    if (auto* resultado = principal.findChild<QDialog*>(QStringLiteral("frmResultado"));
        resultado && QTest::qWaitForWindowExposed(resultado)) {
        QTest::qWait(300);
        const QString sufixo = nome.mid(QStringLiteral("concluida").size());
        ok = Gravar(*resultado, saida + "/resultado" + sufixo + ".png") && ok;
        resultado->close();
    } else {
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication aplicacao(argc, argv);
    janela::TraduzirQt(aplicacao);
    if (argc != 3) {
        std::cerr << "uso: efd-capturas <pasta da instalação> <pasta das imagens>\n";
        return 64;
    }
    const QString saida = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(saida);
    MensagensCaptura mensagens;
    app::OpcoesInicio inicio;
    inicio.pastaInstalacao = argv[1];
    app::TdmPrinc dm(inicio, mensagens);
    if (!dm.Iniciado()) return 1;

    dm.DefinirFilial(1);
    janela::TfrmSped principal(dm, mensagens, argv[1]);
    janela::TfrmParametros parametros(dm, mensagens, &principal);
    janela::TfrmTiposFiscaisInventario tipos(dm.cdsTiposFisc, &principal);
    bool ok = Capturar(principal, saida + "/janela.png") && (principal.show(), true) &&
              Capturar(parametros, saida + "/parametros.png") && Capturar(tipos, saida + "/tipos_fiscais.png");

    principal.show();
    ok = ok && QTest::qWaitForWindowExposed(&principal) && Gerar(principal, saida, QStringLiteral("concluida"), QStringLiteral("gerando.png"));
    // Os itens (C170) das NF-e próprias, que o validador recusa: uma geração com problemas.
    dm.cdsParams.GERAR_C170_SAI = std::string(1, 'S');
    principal.MostrarParametros();
    ok = ok && Gerar(principal, saida, QStringLiteral("concluida_problemas"));
    const std::filesystem::path pdf = app::BaseRelatorio(dm.cdsParams).string() + ".PDF";
    QFile::remove(saida + "/relatorio_problemas.pdf");
    ok = ok && QFile::copy(QFile::decodeName(QByteArray::fromStdString(pdf.string())), saida + "/relatorio_problemas.pdf");
    return ok ? 0 : 1;
}
