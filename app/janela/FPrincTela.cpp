// A montagem dos controles da janela principal, nas caixas e na ordem do Tab.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "app/DmPrinc.h"
#include "app/janela/Banner.h"
#include "app/janela/FPrinc.h"
#include "app/janela/TextoTela.h"

namespace janela {

namespace {

// Sets the object name from a Latin-1 literal and returns the same pointer, so each control is
// created, named and stored in its member in one expression; every builder below goes through it.
template <class T>
T* Controle(const char* nome, T* controle) {
    controle->setObjectName(QString::fromLatin1(nome));
    return controle;
}

// Each pair is caption then value: the list shows the caption and stores the value as item data.
// For example, cbxFinalidade shows "Remessa do arquivo substituto" and holds "1". Items keep the
// given order, so the first pair is index 0.
QComboBox* Lista(const char* nome, std::initializer_list<std::pair<QString, QString>> itens) {
    auto* lista = Controle(nome, new QComboBox);
    for (const auto& [legenda, valor] : itens) lista->addItem(legenda, valor);
    return lista;
}

// Date pickers open a calendar popup and show day, month and four-digit year.
QDateEdit* Data(const char* nome) {
    auto* data = Controle(nome, new QDateEdit);
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return data;
}

// The "..." button that sits beside a path field; what it opens is wired elsewhere.
QToolButton* BotaoProcurar(const char* nome) {
    auto* botao = Controle(nome, new QToolButton);
    botao->setText(QStringLiteral("..."));
    return botao;
}

// With no title the group box is a plain frame; only the Gerar box passes one.
QGroupBox* Caixa(const QString& titulo = {}) { return new QGroupBox(titulo); }

// ClickFocus keeps the controls reachable by mouse but takes them out of the Tab chain, so the
// keyboard only visits the fields listed in DefinirOrdemTab.
void ForaDoTab(std::initializer_list<QWidget*> controles) {
    for (QWidget* c : controles) c->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace

// Builds the whole window in one pass: the banner, the parameter boxes inside caixas_, the
// progress area, then the status bar, and only at the end the tab order and the size. It must run
// before anything uses the control pointers, which stay null until their builder runs.
void TfrmSped::MontarTela() {
    setWindowTitle(QStringLiteral("SPED - EFD - Escrituração Fiscal Digital - Vastel Informática"));
    setObjectName(QStringLiteral("frmSped"));
    // The flags carry no maximize hint, which matches the fixed size set at the end.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget;
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 6);
    coluna->addWidget(new Banner);

    // The parameter boxes share one container so they can be handled as a group. The progress
    // area, holding Gerar and Cancelar, goes in the outer column, outside caixas_.
    caixas_ = new QWidget;
    auto* colunaCaixas = new QVBoxLayout(caixas_);
    colunaCaixas->setContentsMargins(10, 4, 10, 0);
    colunaCaixas->addWidget(MontarCaixaFilial());
    auto* meio = new QHBoxLayout;
    meio->addWidget(MontarCaixaPeriodo());
    // Stretch 1 gives any spare width in the middle row to the inventory box; the period box keeps
    // its natural width.
    meio->addWidget(MontarCaixaInventario(), 1);
    colunaCaixas->addLayout(meio);
    colunaCaixas->addWidget(MontarCaixaGravacao());
    colunaCaixas->addWidget(MontarCaixaGerar());
    coluna->addWidget(caixas_);
    coluna->addWidget(MontarProgresso());
    setCentralWidget(central);

    pnlVersao_ = Controle("pnlVersao", new QLabel);
    pnlVersao_->setFixedWidth(250);
    pnlBanco_ = Controle("pnlBanco", new QLabel);
    // The version panel has a fixed width of 250 px; the bank panel takes the rest of the status
    // bar.
    statusBar()->addWidget(pnlVersao_);
    statusBar()->addWidget(pnlBanco_, 1);
    // No size grip, since the window cannot be resized.
    statusBar()->setSizeGripEnabled(false);

    DefinirOrdemTab();
    // The size is taken from sizeHint once, after everything is built. The hidden progress widgets
    // count in it because they keep their space while hidden, so showing them later does not
    // change the layout.
    setFixedSize(sizeHint());
}

QWidget* TfrmSped::MontarCaixaFilial() {
    edtFilial_ = Controle("edtFilial", new QLineEdit);
    // Accepts zero to nine digits, empty included. The validator is parented to the field, so it
    // is deleted with it.
    edtFilial_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtFilial_));
    edtFilial_->setFixedWidth(60);
    cbxEmpresa_ = Controle("cbxEmpresa", new QComboBox);
    // Adds one entry per filial from dm_.cdsFil, in the order Filiais() returns them, showing the
    // converted name and keeping COD_FI as item data.
    for (const core::TFilial& f : dm_.cdsFil.Filiais())
        cbxEmpresa_->addItem(Tela(f.NOME_FI), f.COD_FI);
    cbxEmpresa_->setMinimumWidth(300);
    edtCnpj_ = Controle("edtCnpj", new QLineEdit);
    edtInscricao_ = Controle("edtInscricao", new QLineEdit);
    SomenteLeitura(edtCnpj_);
    SomenteLeitura(edtInscricao_);
    edtUnificar_ = Controle("edtUnificar", new QLineEdit);
    btnUnificar_ = BotaoProcurar("btnUnificar");
    btnParametros_ = Controle("btnParametros", new QPushButton(QStringLiteral("Parametros")));
    ForaDoTab({edtUnificar_, btnUnificar_, btnParametros_});

    // A four-column grid: labels on the even rows and their controls on the odd rows below; the
    // unify path and the Parametros button share the last row.
    auto* caixa = Caixa();
    auto* grade = new QGridLayout(caixa);
    grade->addWidget(new QLabel(QStringLiteral("Filial")), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Empresa")), 0, 1, 1, 3);
    grade->addWidget(edtFilial_, 1, 0);
    grade->addWidget(cbxEmpresa_, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("CNPJ")), 2, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Inscrição")), 2, 2, 1, 2);
    auto* linhaCnpj = new QHBoxLayout;
    linhaCnpj->addWidget(edtCnpj_);
    grade->addLayout(linhaCnpj, 3, 0, 1, 2);
    grade->addWidget(edtInscricao_, 3, 2, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Unificar Arq. SPED")), 4, 0, 1, 4);
    auto* linhaUnificar = new QHBoxLayout;
    // The unify path field takes the leftover width of the row.
    linhaUnificar->addWidget(edtUnificar_, 1);
    linhaUnificar->addWidget(btnUnificar_);
    linhaUnificar->addSpacing(12);
    linhaUnificar->addWidget(btnParametros_);
    grade->addLayout(linhaUnificar, 5, 0, 1, 4);
    return caixa;
}

QWidget* TfrmSped::MontarCaixaPeriodo() {
    dtpDataIni_ = Data("dtpDataIni");
    dtpDataFim_ = Data("dtpDataFim");
    cbxFinalidade_ = Lista(
        "cbxFinalidade", {{QStringLiteral("Remessa do arquivo original"), QStringLiteral("0")},
                          {QStringLiteral("Remessa do arquivo substituto"), QStringLiteral("1")}});
    auto* caixa = Caixa();
    auto* grade = new QGridLayout(caixa);
    grade->addWidget(new QLabel(QStringLiteral("Período")), 0, 0, 1, 3);
    grade->addWidget(dtpDataIni_, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("a")), 1, 1);
    grade->addWidget(dtpDataFim_, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Finalidade do Arquivo")), 2, 0, 1, 3);
    grade->addWidget(cbxFinalidade_, 3, 0, 1, 3);
    grade->setRowStretch(4, 1);
    return caixa;
}

QWidget* TfrmSped::MontarCaixaInventario() {
    // Item data is "S" or "N"; index 0 is Sim.
    cbxGerarBlocoH_ = Lista("cbxGerarBlocoH", {{QStringLiteral("Sim"), QStringLiteral("S")},
                                               {QStringLiteral("Não"), QStringLiteral("N")}});
    edtMesAnoInventario_ = Controle("edtMesAnoInventario", new QLineEdit);
    // Só algarismos; a barra fica no valor e as posições vazias aparecem como "_".
    edtMesAnoInventario_->setInputMask(QStringLiteral("00/0000;_"));
    edtMesAnoInventario_->setFixedWidth(80);
    btnTiposFiscais_ =
        Controle("btnTiposFiscais", new QPushButton(QStringLiteral("Tipos Fiscais Inventário")));
    ForaDoTab({btnTiposFiscais_});
    // Item data holds the two-digit motive code that prefixes each caption, "01" to "05".
    cbxMotivoInventario_ = Lista(
        "cbxMotivoInventario",
        {{QStringLiteral("01 – No final no período"), QStringLiteral("01")},
         {QStringLiteral("02 – Na mudança de forma de tributação da mercadoria (ICMS)"),
          QStringLiteral("02")},
         {QStringLiteral(
              "03 – Na solicitação da baixa cadastral, paralisação temporária e outras situações"),
          QStringLiteral("03")},
         {QStringLiteral("04 – Na alteração de regime de pagamento – condição do contribuinte"),
          QStringLiteral("04")},
         {QStringLiteral("05 – Por determinação dos fiscos"), QStringLiteral("05")}});
    // The width is sized for 40 characters rather than the longest caption, so the long motive
    // texts do not set the width of the fixed-size window.
    cbxMotivoInventario_->setMinimumContentsLength(40);
    cbxMotivoInventario_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* caixa = Caixa();
    auto* grade = new QGridLayout(caixa);
    grade->addWidget(new QLabel(QStringLiteral("Gerar bloco H (Inventário de Estoque) ?")), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Mês/Ano Inventário")), 0, 1);
    grade->addWidget(cbxGerarBlocoH_, 1, 0);
    auto* linhaMes = new QHBoxLayout;
    linhaMes->addWidget(edtMesAnoInventario_);
    linhaMes->addWidget(btnTiposFiscais_);
    grade->addLayout(linhaMes, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Motivo do inventário")), 2, 0, 1, 2);
    grade->addWidget(cbxMotivoInventario_, 3, 0, 1, 2);
    return caixa;
}

QWidget* TfrmSped::MontarCaixaGravacao() {
    edtDiretorio_ = Controle("edtDiretorio", new QLineEdit);
    btnDiretorio_ = BotaoProcurar("btnDiretorio");
    ForaDoTab({btnDiretorio_});
    btnAbrirArquivo_ =
        Controle("btnAbrirArquivo", new QPushButton(QStringLiteral("Abrir Arquivo Gerado")));
    auto* caixa = Caixa();
    auto* grade = new QGridLayout(caixa);
    grade->addWidget(new QLabel(QStringLiteral("Local de gravação do arquivo")), 0, 0, 1, 3);
    grade->addWidget(edtDiretorio_, 1, 0);
    grade->addWidget(btnDiretorio_, 1, 1);
    grade->addWidget(btnAbrirArquivo_, 1, 2);
    // Only the path column stretches, so the browse and open buttons keep their natural width.
    grade->setColumnStretch(0, 1);
    return caixa;
}

QWidget* TfrmSped::MontarCaixaGerar() {
    chkEntradas_ = Controle("chkEntradas", new QCheckBox(QStringLiteral("Entradas")));
    chkSaidas_ = Controle("chkSaidas", new QCheckBox(QStringLiteral("Saídas")));
    chkItensSaida_ =
        Controle("chkItensSaida", new QCheckBox(QStringLiteral("Itens de saída das NFEs")));
    // Item data is "N", "S" or "E"; index 0 is Não Gerar.
    cbxBlocoK_ = Lista("cbxBlocoK", {{QStringLiteral("Não Gerar"), QStringLiteral("N")},
                                     {QStringLiteral("Gerar Todos Registros"), QStringLiteral("S")},
                                     {QStringLiteral("Gerar K200 e K280"), QStringLiteral("E")}});
    chkRegistro0210_ = Controle("chkRegistro0210", new QCheckBox(QStringLiteral("Registro 0210")));
    // The whole Gerar row stays out of the Tab chain.
    ForaDoTab({chkEntradas_, chkSaidas_, chkItensSaida_, cbxBlocoK_, chkRegistro0210_});

    auto* caixa = Caixa(QStringLiteral(" Gerar "));
    auto* linha = new QHBoxLayout(caixa);
    linha->addWidget(chkEntradas_);
    linha->addWidget(chkSaidas_);
    linha->addWidget(chkItensSaida_);
    linha->addSpacing(12);
    linha->addWidget(new QLabel(QStringLiteral("Bloco K")));
    linha->addWidget(cbxBlocoK_);
    linha->addWidget(chkRegistro0210_);
    // The trailing stretch keeps the row packed to the left.
    linha->addStretch(1);
    return caixa;
}

QWidget* TfrmSped::MontarProgresso() {
    btnGerarArquivo_ =
        Controle("btnGerarArquivo", new QPushButton(QStringLiteral("Gerar Arquivo")));
    // At least 32 px tall, so the button fills the two grid rows it spans next to the stage label
    // and the bar.
    btnGerarArquivo_->setMinimumHeight(32);
    btnCancelar_ = Controle("btnCancelar", new QPushButton(QStringLiteral("Cancelar")));
    // Cancelar starts hidden but keeps its space, so the row does not shift when it appears during
    // generation.
    QSizePolicy politicaCancelar = btnCancelar_->sizePolicy();
    politicaCancelar.setRetainSizeWhenHidden(true);
    btnCancelar_->setSizePolicy(politicaCancelar);
    btnCancelar_->hide();
    lblEtapa_ = Controle("lblEtapa", new QLabel);
    barraProgresso_ = Controle("barraProgresso", new QProgressBar);
    lblInicio_ = Controle("lblInicio", new QLabel);
    lblFim_ = Controle("lblFim", new QLabel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblEtapa_, barraProgresso_, lblInicio_, lblFim_}) {
        // Reserva o lugar: a janela tem tamanho fixo e não pode pular quando o progresso aparece.
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
        w->hide();
    }

    auto* area = new QWidget;
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(10, 0, 10, 0);
    // Gerar sits on the left across both rows. The stage label and the bar share the stretching
    // column 1, the start and end labels are right-aligned in column 2, and Cancelar sits on the
    // right across both rows.
    grade->addWidget(btnGerarArquivo_, 0, 0, 2, 1);
    grade->addWidget(lblEtapa_, 0, 1);
    grade->addWidget(lblInicio_, 0, 2, Qt::AlignRight);
    grade->addWidget(barraProgresso_, 1, 1);
    grade->addWidget(lblFim_, 1, 2, Qt::AlignRight);
    grade->addWidget(btnCancelar_, 0, 3, 2, 1);
    grade->setColumnStretch(1, 1);
    // Column 2 keeps at least 190 px for the start and end labels, even while they are hidden.
    grade->setColumnMinimumWidth(2, 190);
    return area;
}

void TfrmSped::DefinirOrdemTab() {
    // The keyboard-reachable controls, top to bottom. A control added to the window must be
    // inserted here to join the chain.
    QWidget* const ordem[] = {edtFilial_,           cbxEmpresa_,          dtpDataIni_,
                              dtpDataFim_,          cbxFinalidade_,       cbxGerarBlocoH_,
                              edtMesAnoInventario_, cbxMotivoInventario_, edtDiretorio_,
                              btnAbrirArquivo_,     btnGerarArquivo_};
    // Links each pair of neighbours, so 11 controls give 10 setTabOrder calls. The i + 1 bound
    // stops before the last element, which has no successor.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
}

}  // namespace janela
