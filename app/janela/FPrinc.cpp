/*
 * Runs the main window over a TdmPrinc. MostrarParametros copies cdsParams into the controls with
 * their signals blocked. The handlers write user changes back, some through the data module's
 * reactions, which may change other fields and so trigger a redisplay. The AplicarRegra methods
 * enable or disable controls from the current selections. GerarArquivo runs the generation on the
 * GUI thread: a local lock disables the window while the progress callback updates the labels and
 * pumps events. Cancel and close therefore still respond, and they work through the gerando_ and
 * fecharAoTerminar_ flags.
 */
#include "app/janela/FPrinc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QToolButton>
#include <algorithm>

#include "app/DmPrinc.h"
#include "app/janela/FParametros.h"
#include "app/janela/FResultado.h"
#include "app/janela/FTiposFiscaisInventario.h"
#include "app/janela/TextoTela.h"
#include "app/ExecutarGeracao.h"
#include "core/ArquivoTxt.h"
#include "core/Progresso.h"

namespace janela {

namespace {

QDate ParaQDate(const util::DataHora& d) {
    // An empty DataHora becomes a null QDate. The reverse conversion does no such check.
    return d.Vazia() ? QDate() : QDate(d.ano, d.mes, d.dia);
}
util::DataHora DeQDate(const QDate& d) {
    return util::DataHora::Data(d.year(), d.month(), d.day());
}

std::string SimNao(bool marcado) { return marcado ? "S" : "N"; }
std::string Valor(const QComboBox* lista) { return lista->currentData().toString().toStdString(); }

void Selecionar(QComboBox* lista, const QVariant& valor) {
    lista->setCurrentIndex(lista->findData(valor));
}

QString HoraAgora() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// "Etapa 3 de 13 (bloco C): Processando Notas de Saída..."
QString LegendaProgresso(const core::TProgresso& p) {
    // Before the first stage (Etapa 0) only the free text is shown, without "Etapa x de y".
    if (p.Etapa == 0) return Tela(p.Texto);
    QString legenda = QStringLiteral("Etapa %1 de %2 (%3)").arg(p.Etapa).arg(p.TotalEtapas).arg(QString::fromStdString(p.NomeEtapa));
    if (!p.Texto.empty()) legenda += QStringLiteral(": ") + Tela(p.Texto);
    return legenda;
}

// O caminho como o sistema de arquivos o entende (UTF-8 aqui), não como texto do banco.
std::string Caminho(const QString& texto) {
    // The text is trimmed and encoded the way QFile names files, not in the database's
    // Windows-1252.
    return QFile::encodeName(texto.trimmed()).toStdString();
}

}  // namespace

template <class Acao>
void TfrmSped::Proteger(Acao&& acao) {
    // Any std::exception from the action is shown as an error and swallowed, so the caller carries
    // on.
    try {
        acao();
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what());
    }
}

TfrmSped::TfrmSped(app::TdmPrinc& dm, util::CaixaMensagem& mensagens,
                   const std::filesystem::path& pastaInstalacao, QWidget* pai)
    : QMainWindow(pai), dm_(dm), mensagens_(mensagens), pastaInstalacao_(pastaInstalacao) {
    MontarTela();
    // The default output folder is SPED_EFD under the installation folder.
    edtDiretorio_->setText(
        QFile::decodeName(QByteArray::fromStdString((pastaInstalacao_ / "SPED_EFD").string())));
    // Values are shown before the signals are connected, so filling the controls cannot trigger
    // any handler.
    MostrarParametros();
    LigarControles();
    // The filter is installed on the whole application; eventFilter limits it to this window's
    // widgets.
    qApp->installEventFilter(this);
}

void TfrmSped::MostrarParametros() {
    const core::TParametros& p = dm_.cdsParams;
    // Blocking the signals keeps these setters from writing back through dateChanged or toggled
    // while values are being displayed.
    const QSignalBlocker b1(edtFilial_), b2(cbxEmpresa_), b3(dtpDataIni_), b4(dtpDataFim_),
        b5(cbxFinalidade_), b6(cbxGerarBlocoH_), b7(edtMesAnoInventario_), b8(cbxMotivoInventario_),
        b9(chkEntradas_), b10(chkSaidas_), b11(chkItensSaida_), b12(cbxBlocoK_),
        b13(chkRegistro0210_);
    // A caixa do código só muda quando o número difere: enquanto o usuário digita, ela fica como
    // está.
    if (edtFilial_->text().toInt() != p.FILIAL) edtFilial_->setText(QString::number(p.FILIAL));
    Selecionar(cbxEmpresa_, p.FILIAL);
    edtCnpj_->setText(Tela(p.CNPJ_FIL));
    edtInscricao_->setText(Tela(p.INSC_FIL));
    dtpDataIni_->setDate(ParaQDate(p.DATA_INI));
    dtpDataFim_->setDate(ParaQDate(p.DATA_FIM));
    Selecionar(cbxFinalidade_, QString::fromStdString(p.FINALIDADE_ARQ));
    Selecionar(cbxGerarBlocoH_, QString::fromStdString(p.GERAR_REG_H));
    // While the user is typing in the month box, its text is not overwritten.
    if (!edtMesAnoInventario_->hasFocus())
        edtMesAnoInventario_->setText(Tela(p.MES_ANO_INVENTARIO));
    Selecionar(cbxMotivoInventario_, QString::fromStdString(p.MOTIVO_INVENTARIO));
    chkEntradas_->setChecked(p.GERAR_ENTRADAS == "S");
    chkSaidas_->setChecked(p.GERAR_SAIDAS == "S");
    chkItensSaida_->setChecked(p.GERAR_C170_SAI == "S");
    Selecionar(cbxBlocoK_, QString::fromStdString(p.GERAR_BLOCO_K));
    chkRegistro0210_->setChecked(p.GERAR_REG_0210 == "S");
}

void TfrmSped::LigarControles() {
    core::TParametros& p = dm_.cdsParams;
    // textEdited fires only for user typing. Text that is not a number, such as "12a", yields 0.
    connect(edtFilial_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Proteger([&] { dm_.DefinirFilial(texto.toInt()); });
        MostrarParametros();
    });
    connect(cbxEmpresa_, &QComboBox::activated, this, [this](int i) {
        Proteger([&] { dm_.DefinirFilial(cbxEmpresa_->itemData(i).toInt()); });
        MostrarParametros();
    });
    // dateChanged also fires when the date is set from code. That is why MostrarParametros blocks
    // these editors.
    connect(dtpDataIni_, &QDateEdit::dateChanged, this, [&p](QDate d) { p.DATA_INI = DeQDate(d); });
    connect(dtpDataFim_, &QDateEdit::dateChanged, this, [&p](QDate d) { p.DATA_FIM = DeQDate(d); });
    connect(cbxFinalidade_, &QComboBox::activated, this,
            [this, &p] { p.FINALIDADE_ARQ = Valor(cbxFinalidade_); });
    connect(cbxGerarBlocoH_, &QComboBox::activated, this, [this, &p] {
        p.GERAR_REG_H = Valor(cbxGerarBlocoH_);
        AplicarRegraInventario();
    });
    connect(edtMesAnoInventario_, &QLineEdit::editingFinished, this,
            &TfrmSped::GravarMesAnoInventario);
    connect(cbxMotivoInventario_, &QComboBox::activated, this, [this, &p] {
        p.MOTIVO_INVENTARIO = Valor(cbxMotivoInventario_);
        AplicarRegraInventario();
    });
    connect(chkEntradas_, &QCheckBox::toggled, this,
            [&p](bool marcado) { p.GERAR_ENTRADAS = SimNao(marcado); });
    connect(chkSaidas_, &QCheckBox::toggled, this,
            [&p](bool marcado) { p.GERAR_SAIDAS = SimNao(marcado); });
    // Only a user click applies the rule; a setChecked from code does not. The rule unchecks the
    // item box, which writes "N" into GERAR_C170_SAI through its toggled handler.
    connect(chkSaidas_, &QCheckBox::clicked, this, &TfrmSped::AplicarRegraItensSaida);
    connect(chkItensSaida_, &QCheckBox::toggled, this,
            [&p](bool marcado) { p.GERAR_C170_SAI = SimNao(marcado); });
    // The warning appears only when the user checks the box, not when unchecking or loading.
    connect(chkItensSaida_, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            mensagens_.Informacao(
                util::W("Marque essa opção somente com orientação da sua Contabilidade."));
    });
    // The block K reaction can change other fields, so the redisplay comes before the rules read
    // the combos.
    connect(cbxBlocoK_, &QComboBox::activated, this, [this] {
        dm_.DefinirGerarBlocoK(Valor(cbxBlocoK_));
        MostrarParametros();
        AplicarRegraBlocoK();
        AplicarRegraInventario();
    });
    connect(chkRegistro0210_, &QCheckBox::toggled, this,
            [&p](bool marcado) { p.GERAR_REG_0210 = SimNao(marcado); });

    connect(btnUnificar_, &QToolButton::clicked, this, &TfrmSped::EscolherArquivoUnificar);
    connect(btnParametros_, &QPushButton::clicked, this, &TfrmSped::AbrirParametros);
    connect(btnTiposFiscais_, &QPushButton::clicked, this, &TfrmSped::AbrirTiposFiscais);
    connect(btnDiretorio_, &QToolButton::clicked, this, &TfrmSped::EscolherDiretorio);
    connect(btnAbrirArquivo_, &QPushButton::clicked, this,
            [this] { Proteger([this] { core::AbrirArquivoGerado(dm_.cdsParams, mensagens_); }); });
    connect(btnGerarArquivo_, &QPushButton::clicked, this, &TfrmSped::GerarArquivo);
    connect(btnCancelar_, &QPushButton::clicked, this, &TfrmSped::CancelarGeracao);
}

void TfrmSped::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // Centering and the initial rules run on the first show only.
    if (mostrada_) return;
    mostrada_ = true;
    if (const QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    PreencherBarraStatus();
    // Applying this rule at startup unchecks the item box, which sets GERAR_C170_SAI to "N"
    // whatever value was loaded.
    AplicarRegraItensSaida();
    AplicarRegraInventario();
    AplicarRegraBlocoK();
}

// Durante a geração a janela continua atendendo eventos; fechá-la destruiria o que a geração usa.
// Fechar pergunta se deve interromper; a janela fecha quando a geração terminar de parar.
void TfrmSped::closeEvent(QCloseEvent* evento) {
    if (!gerando_) {
        QMainWindow::closeEvent(evento);
        return;
    }
    // While generating, the window never closes here. The user is asked at most once, and the
    // actual close happens in GerarArquivo.
    evento->ignore();
    if (fecharAoTerminar_) return;
    if (mensagens_.Confirmacao(util::W("A geração do arquivo está em andamento. Interromper a geração e fechar o "
                                       "programa?"),
                               true)) {
        fecharAoTerminar_ = true;
        CancelarGeracao();
    }
}

// Enter passa ao próximo controle na ordem do Tab. A lista aberta de um QComboBox é outra janela,
// então nela o Enter continua escolhendo o item.
bool TfrmSped::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    const auto* controle = qobject_cast<QWidget*>(objeto);
    // Keys in other windows, including a combo's open list, pass through unchanged.
    if (!controle || controle->window() != this) return false;
    // Returning true consumes the Enter after focus has moved on.
    focusNextChild();
    return true;
}

void TfrmSped::PreencherBarraStatus() {
    const QFileInfo executavel(QCoreApplication::applicationFilePath());
    pnlVersao_->setText(
        QStringLiteral("  Versão : %1 - %2")
            .arg(QString::fromStdString(dm_.Versao()),
                 executavel.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    // When there is no ERP connection, the panel shows an empty path.
    const std::string banco = dm_.sqlCon ? dm_.sqlCon->Caminho() : std::string();
    pnlBanco_->setText(QStringLiteral("  BD : ") +
                       QFile::decodeName(QByteArray::fromStdString(banco)));
}

void TfrmSped::AplicarRegraInventario() {
    const bool blocoH = Valor(cbxGerarBlocoH_) == "S";
    edtMesAnoInventario_->setEnabled(blocoH);
    cbxMotivoInventario_->setEnabled(blocoH);
    // The fiscal-types button stays enabled whenever block H is on or block K is anything other
    // than "N".
    btnTiposFiscais_->setEnabled(blocoH || Valor(cbxBlocoK_) != "N");
}

void TfrmSped::AplicarRegraBlocoK() {
    const bool todos = Valor(cbxBlocoK_) == "S";
    // "S" forces 0210 on and locks it. Its toggled handler then writes "S" into GERAR_REG_0210.
    if (todos) chkRegistro0210_->setChecked(true);
    chkRegistro0210_->setEnabled(!todos);
}

void TfrmSped::AplicarRegraItensSaida() {
    chkItensSaida_->setChecked(false);
    chkItensSaida_->setEnabled(chkSaidas_->isChecked());
}

// O valor vai ao campo ao sair da caixa; um mês inválido é recusado com a mensagem do campo e a
// caixa fica com o foco até ser corrigida.
void TfrmSped::GravarMesAnoInventario() {
    // This guard stops a nested call, which the error box can cause when it takes focus and fires
    // editingFinished again.
    if (gravandoMesAno_) return;
    // Mask placeholders become spaces. A box left blank, like "__/____", reduces to "/" and is
    // stored as empty.
    QString texto = edtMesAnoInventario_->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (texto.trimmed() == QLatin1String("/")) texto.clear();
    // An unchanged value makes no call, so leaving the box after an error does not repeat the same
    // message.
    if (Cp1252(texto) == dm_.cdsParams.MES_ANO_INVENTARIO) return;
    gravandoMesAno_ = true;
    try {
        dm_.DefinirMesAnoInventario(Cp1252(texto));
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what());
        // Focus returns to the box so the user can correct the month.
        edtMesAnoInventario_->setFocus();
    }
    gravandoMesAno_ = false;
}

void TfrmSped::AbrirParametros() {
    Proteger([this] {
        {
            // The inner scope destroys the editor before PARAM is read back into cdsParams.
            TfrmParametros editor(dm_, mensagens_, this);
            editor.exec();
        }
        dm_.CarregarParametrosSped();
    });
    // The redisplay happens even if the editor or the reload threw.
    MostrarParametros();
}

void TfrmSped::AbrirTiposFiscais() {
    // The dialog edits cdsTiposFisc directly; SalvarParametros and the next generation read the
    // marks from there.
    TfrmTiposFiscaisInventario dialogo(dm_.cdsTiposFisc, this);
    dialogo.exec();
}

void TfrmSped::EscolherArquivoUnificar() {
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Unificar Arq. SPED"),
                                     edtUnificar_->text(), QStringLiteral("TXT (*.TXT *.txt)"));
    if (!arquivo.isEmpty()) edtUnificar_->setText(arquivo);
}

void TfrmSped::EscolherDiretorio() {
    const QString pasta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Local de gravação do arquivo"), edtDiretorio_->text());
    if (!pasta.isEmpty()) edtDiretorio_->setText(pasta);
}

void TfrmSped::AtualizarProgresso(const core::TProgresso& progresso) {
    // Once an interruption is requested, the stage label stays at "Interrompendo...".
    if (!dm_.progresso.InterrupcaoPedida()) lblEtapa_->setText(LegendaProgresso(progresso));
    // Elapsed time is shown as minutes and zero-padded seconds: 125 s shows "2:05".
    const qint64 segundos = inicio_.elapsed() / 1000;
    lblInicio_->setText(QStringLiteral("Iniciado em %1 (%2:%3)")
                            .arg(horaInicio_)
                            .arg(segundos / 60)
                            .arg(segundos % 60, 2, 10, QLatin1Char('0')));
    // When Max is below Min, the range collapses to Min and the position is clamped into it.
    const int maximo = std::max(progresso.Min, progresso.Max);
    barraProgresso_->setRange(progresso.Min, maximo);
    barraProgresso_->setValue(std::clamp(progresso.Posicao, progresso.Min, maximo));
    // Pumping events here is what lets the cancel button and window closing work during a
    // generation.
    QCoreApplication::processEvents();
}

void TfrmSped::GerarArquivo() {
    // A click that arrives through processEvents during a generation is ignored.
    if (gerando_) return;
    // Depois da validação a janela fica travada até a geração terminar, bem ou mal.
    struct Travar {
        TfrmSped& j;
        bool travada = false;
        void Liberar() {
            if (!travada) return;
            travada = false;
            QApplication::restoreOverrideCursor();
            j.dm_.progresso.DefinirCallback(nullptr);
            j.btnGerarArquivo_->setEnabled(true);
            j.btnCancelar_->hide();
            j.caixas_->setEnabled(true);
            j.gerando_ = false;
        }
        ~Travar() { Liberar(); }
    } trava{*this};
    Proteger([&] {
        // The folder is taken from the box only when generating.
        dm_.cdsParams.DIR_GERACAO = Caminho(edtDiretorio_->text());
        // The filter reads PARAM now, before validation, so a database error is caught by
        // Proteger.
        app::PassosGeracao passos{dm_.FiltroTiposFiscais(), Caminho(edtUnificar_->text())};
        passos.aoComecar = [&] {
            dm_.progresso.DefinirCallback([this](const core::TProgresso& p) { AtualizarProgresso(p); });
            inicio_.start();
            lblFim_->hide();
            horaInicio_ = HoraAgora();
            lblInicio_->setText(QStringLiteral("Iniciado em ") + horaInicio_);
            lblInicio_->show();
            lblEtapa_->setText(QStringLiteral("Processando..."));
            lblEtapa_->show();
            barraProgresso_->setValue(barraProgresso_->minimum());
            barraProgresso_->show();
            // A geração roda aqui, na linha da janela; o progresso atende os eventos a cada passo.
            // Os parâmetros ficam travados para o arquivo sair com os valores do início.
            trava.travada = gerando_ = true;
            btnGerarArquivo_->setEnabled(false);
            btnCancelar_->setEnabled(true);
            btnCancelar_->show();
            caixas_->setEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        };
        // The window unlocks as soon as the file is written, before the report is produced.
        passos.aoGerar = [&](int64_t) { trava.Liberar(); };
        try {
            const app::ResultadoGeracao r = app::ExecutarGeracao(dm_, mensagens_, passos);
            // A refusal leaves the labels and the previous result window as they were.
            if (!r.gerado) return;
            barraProgresso_->hide();
            lblEtapa_->setText(r.problemas == 0
                                   ? QStringLiteral("Concluído: %1 linhas, sem problemas.").arg(r.linhas)
                                   : QStringLiteral("Concluído: %1 linhas, %2 problema(s).").arg(r.linhas).arg(r.problemas));
            lblFim_->setText(QStringLiteral("Finalizado em ") + HoraAgora());
            lblFim_->show();
            MostrarResultado(r);
        } catch (const core::GeracaoInterrompida&) {
            trava.Liberar();
            barraProgresso_->hide();
            lblEtapa_->setText(QStringLiteral("Geração interrompida. Nenhum arquivo foi gravado ou substituído."));
        }
    });
    // A close that was requested during the generation is carried out here.
    if (fecharAoTerminar_) close();
}

void TfrmSped::MostrarResultado(const app::ResultadoGeracao& resultado) {
    // O resultado anterior sai: cada geração abre o seu, sem prender a janela.
    delete resultado_;
    resultado_ = new TfrmResultado(resultado, dm_.cdsErros, this);
    resultado_->show();
}

void TfrmSped::CancelarGeracao() {
    // Without a running generation there is nothing to stop.
    if (!gerando_) return;
    btnCancelar_->setEnabled(false);
    lblEtapa_->setText(QStringLiteral("Interrompendo..."));
    // This only sets the request. The generation stops when its progress next checks for it.
    dm_.progresso.Interromper();
}

}  // namespace janela
