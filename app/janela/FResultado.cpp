/*
 * Builds the dialog that reports one generation: the written file and its line count, the month's
 * apuração as declared in block E, a summary of the problems found, and a note when the report
 * could not be saved. The constructor assembles all the text once, from the result and the error
 * list. After that, only resultado_ is read, by the buttons that open the file, the PDF report or
 * the containing folder, or that preview the report pages. Buttons that have nothing to open start
 * disabled.
 */
#include "app/janela/FResultado.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/janela/TextoTela.h"
#include "app/validacao/GruposProblemas.h"
#include "app/validacao/TextoApuracao.h"
#include "report/qt/ImpressoraQt.h"

namespace janela {

namespace {

// At most this many problem groups are listed in the dialog; any further groups are not shown
// here.
constexpr int kGruposNaTela = 5;

// Passes the path's narrow string through QFile::decodeName, which decodes it with the local 8-bit
// encoding Qt uses for file names.
QString Caminho(const std::filesystem::path& caminho) {
    return QFile::decodeName(QByteArray::fromStdString(caminho.string()));
}

QLabel* Texto(const char* nome, const QString& texto) {
    auto* rotulo = new QLabel(texto);
    rotulo->setObjectName(QString::fromLatin1(nome));
    // Selectable by mouse, so the user can copy the path, the figures or the problem lines.
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return rotulo;
}

QPushButton* Botao(const char* nome, const QString& texto) {
    auto* botao = new QPushButton(texto);
    botao->setObjectName(QString::fromLatin1(nome));
    // With autoDefault off, pressing Enter does not trigger whichever button has focus.
    botao->setAutoDefault(false);
    return botao;
}

QString TextoProblemas(const app::ResultadoGeracao& r, const core::ListaErros& erros) {
    // With zero problems the summary is this single sentence, with no counts and no group list.
    if (r.problemas == 0) return QStringLiteral("Nenhum problema encontrado: o arquivo pode ser enviado.");
    const app::ContagemProblemas c = app::ContarProblemas(erros);
    // The total is r.problemas, while the split into file errors, warnings and ERP data comes from
    // counting erros.
    QString texto = QStringLiteral("%1 problema(s): %2 erro(s) do arquivo, %3 advertência(s), %4 de dados do ERP. "
                                   "Corrija antes de enviar.")
                        .arg(r.problemas)
                        .arg(c.erros)
                        .arg(c.advertencias)
                        .arg(c.dados);
    // When the list kept fewer problems than exist, this line says how many were kept, using the
    // size of ProblemasArquivo().
    if (erros.ProblemasNaoListados() > 0)
        texto += QStringLiteral("\nA lista guarda os primeiros %1 problemas do arquivo; o relatório diz como ver cada um.")
                     .arg(erros.ProblemasArquivo().size());
    int mostrados = 0;
    for (const app::GrupoProblemas& g : app::AgruparProblemas(erros)) {
        // The post-increment compares before counting, so the loop breaks on the sixth group: with
        // 8 groups, groups 1 to 5 are listed.
        if (mostrados++ == kGruposNaTela) break;
        // The count is left-padded to 6 characters, so with the fixed font the REG and description
        // columns line up; for example, 12 becomes "    12".
        texto += QStringLiteral("\n%1  %2  %3").arg(g.quantidade, 6).arg(Tela(g.REG), Tela(g.descricao));
    }
    return texto;
}

}  // namespace

TfrmResultado::TfrmResultado(const app::ResultadoGeracao& resultado, const core::ListaErros& erros, QWidget* pai)
    : QDialog(pai), resultado_(resultado) {
    setObjectName(QStringLiteral("frmResultado"));
    // The title depends only on whether any problem was found.
    setWindowTitle(resultado.problemas == 0 ? QStringLiteral("Arquivo gerado")
                                            : QStringLiteral("Arquivo gerado com problemas"));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Texto("lblArquivo", QStringLiteral("Arquivo: %1 (%2 linhas)")
                                              .arg(Caminho(resultado.arquivo))
                                              .arg(resultado.linhas)));

    QString apuracao = QStringLiteral("Apuração do mês, como declarada no bloco E:");
    for (const std::string& linha : app::LinhasApuracao(resultado.apuracao))
        apuracao += QStringLiteral("\n  ") + QString::fromStdString(linha);
    QLabel* lblApuracao = Texto("lblApuracao", apuracao);
    // A fixed-pitch font keeps the apuração lines aligned in columns.
    lblApuracao->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    coluna->addWidget(lblApuracao);

    QLabel* lblProblemas = Texto("lblProblemas", TextoProblemas(resultado, erros));
    lblProblemas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    coluna->addWidget(lblProblemas);
    if (!resultado.falhaRelatorio.empty())
        coluna->addWidget(Texto("lblFalhaRelatorio", QStringLiteral("O relatório não pôde ser gravado: ") +
                                                         Tela(resultado.falhaRelatorio)));

    auto* botoes = new QHBoxLayout;
    QPushButton* btnArquivo = Botao("btnAbrirArquivo", QStringLiteral("Abrir arquivo"));
    QPushButton* btnRelatorio = Botao("btnAbrirRelatorio", QStringLiteral("Abrir relatório (PDF)"));
    QPushButton* btnPasta = Botao("btnAbrirPasta", QStringLiteral("Abrir pasta"));
    btnVerProblemas_ = Botao("btnVerProblemas", QStringLiteral("Ver problemas"));
    QPushButton* btnFechar = Botao("btnFechar", QStringLiteral("Fechar"));
    // The report button is disabled when saving the report failed.
    btnRelatorio->setEnabled(resultado.falhaRelatorio.empty());
    // Ver problemas needs both at least one problem and report pages to preview.
    btnVerProblemas_->setEnabled(resultado.problemas > 0 && !resultado.paginasRelatorio.empty());
    for (QPushButton* b : {btnArquivo, btnRelatorio, btnPasta, btnVerProblemas_}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    coluna->addLayout(botoes);

    const auto abrir = [](const std::filesystem::path& caminho) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(Caminho(caminho)));
    };
    // The handlers read resultado_ through this, not the constructor argument.
    connect(btnArquivo, &QPushButton::clicked, this, [this, abrir] { abrir(resultado_.arquivo); });
    connect(btnRelatorio, &QPushButton::clicked, this,
            [this, abrir] { abrir(resultado_.relatorio.string() + ".PDF"); });
    // Opens the folder that holds the generated file.
    connect(btnPasta, &QPushButton::clicked, this, [this, abrir] { abrir(resultado_.arquivo.parent_path()); });
    connect(btnVerProblemas_, &QPushButton::clicked, this, &TfrmResultado::VerProblemas);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Hands the stored report pages to the preview, with this dialog as parent.
void TfrmResultado::VerProblemas() { report::PrevisualizarPaginas(resultado_.paginasRelatorio, this); }

}  // namespace janela
