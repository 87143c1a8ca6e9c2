// A janela principal sobre a instalação de demonstração: controles ligados a cdsParams nos dois
// sentidos, regras de habilitação, Enter, os diálogos e a geração com o progresso.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/DmPrinc.h"
#include "app/janela/FPrinc.h"
#include "core/ArquivoTxt.h"
#include "core/ParametrosErp.h"
#include "tests/janela/DemoTeste.h"
#include "tests/support/MensagensTeste.h"
#include "util/Texto1252.h"

using janela::TfrmSped;

// Each slot runs on a window and data module built fresh by init and torn down by cleanup, so
// values typed into cdsParams, counts of recorded messages and the window's enable state never
// carry over from one test function to the next.
class FPrincTest : public QObject {
    Q_OBJECT

private:
    // Kept for the whole object; each init calls Iniciar on it again to obtain a new data module
    // over its installation folder.
    teste::DemoTeste demo_;
    // Recreated in init, so checks such as erros.size() == 1 or informacoes.size() == 1 count only
    // what the current test caused.
    std::unique_ptr<teste::MensagensTeste> mensagens_;
    std::unique_ptr<app::TdmPrinc> dm_;
    // The window is built over *dm_ and *mensagens_, so cleanup resets it before dm_; the reverse
    // order would leave a live window whose data module is already gone.
    std::unique_ptr<TfrmSped> janela_;

    // Looks a control up by object name anywhere under the window; qFatal stops the whole run on a
    // missing name, so a renamed control shows up as a clear message instead of a null pointer
    // being dereferenced by the caller.
    template <class T>
    T* C(const char* nome) {
        T* c = janela_->findChild<T*>(QString::fromLatin1(nome));
        if (!c) qFatal("controle %s não existe", nome);
        return c;
    }
    // Como o usuário escolhendo um item da lista.
    void Escolher(const char* lista, const QString& valor) {
        QComboBox* c = C<QComboBox>(lista);
        const int i = c->findData(valor);
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Returns an empty name when nothing has focus, so a focus comparison fails with a readable
    // difference instead of dereferencing null.
    QString Focado() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

private slots:
    // Waiting until the window is active is needed because keyClicks and the Enter tests send keys
    // to the focused widget; without an active window they could land nowhere.
    void init() {
        mensagens_ = std::make_unique<teste::MensagensTeste>();
        dm_ = demo_.Iniciar(*mensagens_);
        QVERIFY(dm_->Iniciado());
        janela_ = std::make_unique<TfrmSped>(*dm_, *mensagens_, demo_.Pasta());
        janela_->show();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void cleanup() {
        janela_.reset();
        dm_.reset();
    }

    // Data to controls: the fields are written straight into cdsParams and MostrarParametros
    // copies them into the controls, so each comparison checks one mapping, e.g. FINALIDADE_ARQ
    // "1" shown as "Remessa do arquivo substituto" and MOTIVO_INVENTARIO "03" as an item beginning
    // with "03 – ".
    void cdsParamsAparecemNosControles() {
        core::TParametros& p = dm_->cdsParams;
        dm_->DefinirFilial(1);
        p.DATA_INI = util::DataHora::Data(2023, 7, 1);
        p.DATA_FIM = util::DataHora::Data(2023, 7, 31);
        p.FINALIDADE_ARQ = "1";
        p.GERAR_REG_H = "S";
        p.MOTIVO_INVENTARIO = "03";
        p.GERAR_ENTRADAS = "N";
        p.GERAR_BLOCO_K = "E";
        p.GERAR_REG_0210 = "S";
        // Goes through the data module instead of assigning the field, which also derives
        // DATA_INVENTARIO as the mesAnoInventario test shows.
        dm_->DefinirMesAnoInventario("06/2023");
        janela_->MostrarParametros();

        const core::TFilial* filial = dm_->cdsFil.Localizar(1);
        QCOMPARE(C<QLineEdit>("edtFilial")->text(), QStringLiteral("1"));
        QCOMPARE(C<QComboBox>("cbxEmpresa")->currentText(),
                 QString::fromStdString(util::Cp1252ParaUtf8(filial->NOME_FI)));
        QCOMPARE(C<QLineEdit>("edtCnpj")->text().toStdString(), util::Cp1252ParaUtf8(p.CNPJ_FIL));
        // The text equals CNPJ_FIL after conversion, so the slash here means the stored CNPJ
        // already carries its punctuation.
        QVERIFY(C<QLineEdit>("edtCnpj")->text().contains(QLatin1Char('/')));
        QCOMPARE(C<QLineEdit>("edtInscricao")->text().toStdString(),
                 util::Cp1252ParaUtf8(filial->INSC_FI));
        QCOMPARE(C<QDateEdit>("dtpDataIni")->date(), QDate(2023, 7, 1));
        QCOMPARE(C<QDateEdit>("dtpDataFim")->date(), QDate(2023, 7, 31));
        QCOMPARE(C<QComboBox>("cbxFinalidade")->currentText(),
                 QStringLiteral("Remessa do arquivo substituto"));
        QCOMPARE(C<QComboBox>("cbxGerarBlocoH")->currentText(), QStringLiteral("Sim"));
        QCOMPARE(C<QLineEdit>("edtMesAnoInventario")->displayText(), QStringLiteral("06/2023"));
        QVERIFY(
            C<QComboBox>("cbxMotivoInventario")->currentText().startsWith(QStringLiteral("03 – ")));
        QVERIFY(!C<QCheckBox>("chkEntradas")->isChecked());
        QVERIFY(C<QCheckBox>("chkSaidas")->isChecked());
        QCOMPARE(C<QComboBox>("cbxBlocoK")->currentText(), QStringLiteral("Gerar K200 e K280"));
        QVERIFY(C<QCheckBox>("chkRegistro0210")->isChecked());
    }

    // Controls to data: each user action must update cdsParams at once, without any
    // MostrarParametros call.
    void controlesAlteramCdsParams() {
        core::TParametros& p = dm_->cdsParams;
        QTest::keyClicks(C<QLineEdit>("edtFilial"), QStringLiteral("1"));
        QCOMPARE(p.FILIAL, 1);
        QVERIFY(!p.CNPJ_FIL.empty());
        QCOMPARE(C<QLineEdit>("edtCnpj")->text().toStdString(), util::Cp1252ParaUtf8(p.CNPJ_FIL));
        QCOMPARE(C<QComboBox>("cbxEmpresa")->currentData().toInt(), 1);

        // keyClicks appends to the existing text, so the box goes from "1" to "17"; an unknown
        // branch empties CNPJ_FIL and leaves the company list with no current item.
        QTest::keyClicks(C<QLineEdit>("edtFilial"), QStringLiteral("7"));  // "17" não existe
        QCOMPARE(p.FILIAL, 17);
        QVERIFY(p.CNPJ_FIL.empty());
        QCOMPARE(C<QComboBox>("cbxEmpresa")->currentIndex(), -1);
        // Choosing a company writes its code back into edtFilial, closing the loop in the other
        // direction.
        Escolher("cbxEmpresa", QStringLiteral("1"));
        QCOMPARE(p.FILIAL, 1);
        QCOMPARE(C<QLineEdit>("edtFilial")->text(), QStringLiteral("1"));

        // setDate emits dateChanged, which is enough for the binding; 29 February 2024 is a valid
        // leap day, so both dates reach the data module unchanged.
        C<QDateEdit>("dtpDataIni")->setDate(QDate(2024, 2, 1));
        C<QDateEdit>("dtpDataFim")->setDate(QDate(2024, 2, 29));
        QCOMPARE(p.DATA_INI, util::DataHora::Data(2024, 2, 1));
        QCOMPARE(p.DATA_FIM, util::DataHora::Data(2024, 2, 29));
        Escolher("cbxFinalidade", QStringLiteral("1"));
        QCOMPARE(p.FINALIDADE_ARQ, std::string("1"));
        Escolher("cbxGerarBlocoH", QStringLiteral("S"));
        QCOMPARE(p.GERAR_REG_H, std::string("S"));
        Escolher("cbxMotivoInventario", QStringLiteral("05"));
        QCOMPARE(p.MOTIVO_INVENTARIO, std::string("05"));
        // A click flips the starting state: entries start checked and end "N", while register 0210
        // starts unchecked and ends "S".
        C<QCheckBox>("chkEntradas")->click();
        QCOMPARE(p.GERAR_ENTRADAS, std::string("N"));
        C<QCheckBox>("chkRegistro0210")->click();
        QCOMPARE(p.GERAR_REG_0210, std::string("S"));
        Escolher("cbxBlocoK", QStringLiteral("E"));
        QCOMPARE(p.GERAR_BLOCO_K, std::string("E"));
    }

    // The box drops the letters, so "a1b" leaves "1" and FILIAL becomes 1 as if only the digit had
    // been typed.
    void caixaDoCodigoAceitaSoAlgarismos() {
        QTest::keyClicks(C<QLineEdit>("edtFilial"), QStringLiteral("a1b"));
        QCOMPARE(C<QLineEdit>("edtFilial")->text(), QStringLiteral("1"));
        QCOMPARE(dm_->cdsParams.FILIAL, 1);
    }

    // Once bloco H is "S" the month field shows the data module's default, "12/2023" on the demo
    // installation.
    void mesAnoInventario() {
        Escolher("cbxGerarBlocoH", QStringLiteral("S"));
        QLineEdit* mes = C<QLineEdit>("edtMesAnoInventario");
        QCOMPARE(mes->displayText(), QStringLiteral("12/2023"));

        mes->setFocus();
        mes->selectAll();
        // Only digits are typed; the field's formatting supplies the slash, so "062023" is stored
        // as "06/2023" when Return commits it.
        QTest::keyClicks(mes, QStringLiteral("062023"));
        QTest::keyClick(mes, Qt::Key_Return);
        QCOMPARE(dm_->cdsParams.MES_ANO_INVENTARIO, std::string("06/2023"));
        // The inventory date is the last day of the chosen month: 06/2023 gives 30 June 2023.
        QCOMPARE(dm_->cdsParams.DATA_INVENTARIO, util::DataHora::Data(2023, 6, 30));
        QVERIFY(mensagens_->erros.empty());

        // Mês inválido: a mensagem do campo, o valor anterior fica e o foco volta à caixa.
        mes->setFocus();
        mes->selectAll();
        // Month 13 is refused: one error message, the stored value stays "06/2023" and focus is
        // returned to the field so the user can correct it.
        QTest::keyClicks(mes, QStringLiteral("132023"));
        QTest::keyClick(mes, Qt::Key_Return);
        QCOMPARE(mensagens_->erros.size(), size_t{1});
        QCOMPARE(mensagens_->erros[0], util::W("Mês/Ano Inventário Inválido."));
        QCOMPARE(dm_->cdsParams.MES_ANO_INVENTARIO, std::string("06/2023"));
        QCOMPARE(Focado(), QStringLiteral("edtMesAnoInventario"));

        // Em branco é aceito.
        mes->selectAll();
        // Deleting the selected text and pressing Return commits an empty value, which is stored
        // as an empty string with no new error.
        QTest::keyClick(mes, Qt::Key_Delete);
        QTest::keyClick(mes, Qt::Key_Return);
        QCOMPARE(dm_->cdsParams.MES_ANO_INVENTARIO, std::string());
    }

    // Ten Returns starting at edtFilial give eleven focus stops; the sequence wraps from
    // btnGerarArquivo back to edtFilial, showing that Return on the generate button moves focus
    // without starting a generation.
    void enterPassaAoProximoControle() {
        C<QLineEdit>("edtFilial")->setFocus();
        QStringList ordem{Focado()};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ordem << Focado();
        }
        // Gerar bloco H "Não" deixa Mês/Ano e Motivo desabilitados: o Enter passa por cima deles.
        QCOMPARE(ordem,
                 (QStringList{"edtFilial", "cbxEmpresa", "dtpDataIni", "dtpDataFim",
                              "cbxFinalidade", "cbxGerarBlocoH", "edtDiretorio", "btnAbrirArquivo",
                              "btnGerarArquivo", "edtFilial", "cbxEmpresa"}));
        QCOMPARE(dm_->cdsParams.FILIAL, 0);  // nada foi escolhido nem gerado pelo caminho
        QVERIFY(mensagens_->alertas.empty());
    }

    // Unlike the previous test, Return inside the open list picks the highlighted row and closes
    // the list while focus stays on the combo. QTRY_VERIFY is needed because showing and hiding
    // the list are not immediate.
    void enterNaListaAbertaEscolheAEmpresa() {
        QComboBox* empresas = C<QComboBox>("cbxEmpresa");
        empresas->setFocus();
        empresas->showPopup();
        QTRY_VERIFY(empresas->view()->isVisible());
        empresas->view()->setCurrentIndex(empresas->model()->index(0, 0));
        QTest::keyClick(empresas->view(), Qt::Key_Return);
        QTRY_VERIFY(!empresas->view()->isVisible());
        QCOMPARE(Focado(), QStringLiteral("cbxEmpresa"));
        QCOMPARE(dm_->cdsParams.FILIAL, empresas->itemData(0).toInt());
    }

    // Five combinations: month and reason follow bloco H alone, while the tax-type button is
    // enabled when bloco H is "S" or Bloco K is anything but "N".
    void regraDoInventario_data() {
        QTest::addColumn<QString>("blocoH");
        QTest::addColumn<QString>("blocoK");
        QTest::addColumn<bool>("mesEMotivo");
        QTest::addColumn<bool>("tiposFiscais");
        QTest::newRow("sem H nem K") << "N"
                                     << "N" << false << false;
        QTest::newRow("só H") << "S"
                              << "N" << true << true;
        QTest::newRow("só K todos") << "N"
                                    << "S" << false << true;
        QTest::newRow("só K200 e K280") << "N"
                                        << "E" << false << true;
        QTest::newRow("H e K") << "S"
                               << "E" << true << true;
    }
    // Each row starts from a fresh window, so only the two choices made here decide the three
    // enable states.
    void regraDoInventario() {
        QFETCH(QString, blocoH);
        QFETCH(QString, blocoK);
        QFETCH(bool, mesEMotivo);
        QFETCH(bool, tiposFiscais);
        Escolher("cbxGerarBlocoH", blocoH);
        Escolher("cbxBlocoK", blocoK);
        QCOMPARE(C<QLineEdit>("edtMesAnoInventario")->isEnabled(), mesEMotivo);
        QCOMPARE(C<QComboBox>("cbxMotivoInventario")->isEnabled(), mesEMotivo);
        QCOMPARE(C<QPushButton>("btnTiposFiscais")->isEnabled(), tiposFiscais);
    }

    // "S" (every register) forces 0210 on and locks the box; going back to "N" unlocks it and the
    // data module sets the value to "N".
    void regraDoBlocoK() {
        QCheckBox* reg0210 = C<QCheckBox>("chkRegistro0210");
        Escolher("cbxBlocoK", QStringLiteral("S"));
        QVERIFY(reg0210->isChecked());
        QVERIFY(!reg0210->isEnabled());
        QCOMPARE(dm_->cdsParams.GERAR_REG_0210, std::string("S"));

        Escolher("cbxBlocoK", QStringLiteral("N"));
        QVERIFY(reg0210->isEnabled());
        QVERIFY(!reg0210->isChecked());
        QCOMPARE(dm_->cdsParams.GERAR_REG_0210, std::string("N"));

        // The box becomes checked here, yet choosing "E" resets GERAR_REG_0210 to "N" and the box
        // follows the data module, not the earlier click.
        reg0210->click();  // fora de "Gerar Todos Registros" o usuário decide
        Escolher("cbxBlocoK", QStringLiteral("E"));
        QVERIFY(reg0210->isEnabled());
        QCOMPARE(dm_->cdsParams.GERAR_REG_0210, std::string("N"));  // o módulo de dados manda
        QVERIFY(!reg0210->isChecked());
    }

    // Starts enabled and unchecked; checking it shows the warning once. Unchecking sales disables
    // it and clears GERAR_C170_SAI; checking sales again re-enables it still unchecked, with no
    // second warning (the count stays 1).
    void regraDosItensDeSaida() {
        QCheckBox* saidas = C<QCheckBox>("chkSaidas");
        QCheckBox* itens = C<QCheckBox>("chkItensSaida");
        QVERIFY(itens->isEnabled());
        QVERIFY(!itens->isChecked());

        itens->click();
        QVERIFY(itens->isChecked());
        QCOMPARE(dm_->cdsParams.GERAR_C170_SAI, std::string("S"));
        QCOMPARE(mensagens_->informacoes,
                 std::vector<std::string>{
                     util::W("Marque essa opção somente com orientação da sua Contabilidade.")});

        saidas->click();
        QVERIFY(!itens->isEnabled());
        QVERIFY(!itens->isChecked());
        QCOMPARE(dm_->cdsParams.GERAR_SAIDAS, std::string("N"));
        QCOMPARE(dm_->cdsParams.GERAR_C170_SAI, std::string("N"));
        saidas->click();
        QVERIFY(itens->isEnabled());
        QVERIFY(!itens->isChecked());
        QCOMPARE(mensagens_->informacoes.size(), size_t{1});
    }

    // The last 19 characters are the build stamp, 10 for dd/MM/yyyy, one space and 8 for HH:mm:ss.
    // The default output folder is SPED_EFD under the installation, and the progress widgets stay
    // hidden until a generation starts.
    void barraDeStatusEPastaDeGravacao() {
        const QString versao = C<QLabel>("pnlVersao")->text();
        QVERIFY2(versao.startsWith(QStringLiteral("  Versão : 1.1.83 - ")), qPrintable(versao));
        QVERIFY(QDateTime::fromString(versao.right(19), QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                    .isValid());
        QCOMPARE(C<QLabel>("pnlBanco")->text(),
                 QStringLiteral("  BD : ") + QString::fromStdString(dm_->sqlCon->Caminho()));
        QCOMPARE(C<QLineEdit>("edtDiretorio")->text(),
                 QString::fromStdString((demo_.Pasta() / "SPED_EFD").string()));
        QVERIFY(!C<QProgressBar>("barraProgresso")->isVisible());
        QVERIFY(!C<QLabel>("lblEtapa")->isVisible());
    }

    // One row closes the parameter editor with OK and the other with Cancelar.
    void parametrosReleOsValoresAoFechar_data() {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancelar") << false;
    }
    // Emptying the SPED group first makes both codes start empty, so the expected values come only
    // from the editor and the concurrent write. With OK the debit code becomes MG001 and the
    // credit code is overwritten with the editor's empty value; with Cancelar the debit code stays
    // empty and MG777 is read back.
    void parametrosReleOsValoresAoFechar() {
        QFETCH(bool, confirmar);
        dm_->Banco().ExecutarScript("delete from PARAM where GRUPO_PA = 'SPED';");
        const auto resposta = teste::AoAbrirDialogo([&](QWidget* editor) {
            editor->findChild<QLineEdit*>(QStringLiteral("AJ_RET_DEBITO_COD"))
                ->setText(QStringLiteral("MG001"));
            // Outra estação muda PARAM com o editor aberto: o Cancelar relê o valor; o OK grava
            // todas as linhas e o sobrescreve com o que o editor mostrava.
            core::GravarParametro(dm_->Banco(), "SPED", "AJ_RET_CREDITO_COD", "MG777");
            editor
                ->findChild<QPushButton*>(confirmar ? QStringLiteral("btnOk")
                                                    : QStringLiteral("btnCancelar"))
                ->click();
        });
        C<QPushButton>("btnParametros")->click();
        QCOMPARE(dm_->cdsParams.AJ_RET_DEBITO_COD, std::string(confirmar ? "MG001" : ""));
        QCOMPARE(dm_->cdsParams.AJ_RET_CREDITO_COD, std::string(confirmar ? "" : "MG777"));
    }

    // Clicking cell (0, 0) flips SELEC of the first tax type at once; even though the dialog is
    // then cancelled, the change remains in cdsTiposFisc.
    void tiposFiscaisMarcadosValemNaHora() {
        Escolher("cbxGerarBlocoH", QStringLiteral("S"));
        const bool antes = dm_->cdsTiposFisc.at(0).SELEC;
        const auto resposta = teste::AoAbrirDialogo([](QWidget* dialogo) {
            auto* grade = dialogo->findChild<QTableWidget*>(QStringLiteral("grdTiposFiscais"));
            emit grade->cellClicked(0, 0);
            dialogo->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
        });
        C<QPushButton>("btnTiposFiscais")->click();
        QCOMPARE(dm_->cdsTiposFisc.at(0).SELEC, !antes);
    }

    // The click does not return until the generation ends, and the single-shot timer fires inside
    // it because the progress handling processes events. There it records the button and Cancel
    // states and tries to close; with respostaConfirmacao false the user refuses, so exactly one
    // confirmation is asked and the window stays visible.
    void gerarArquivo() {
        const teste::PastaTemporaria saida;
        Escolher("cbxEmpresa", QStringLiteral("1"));
        C<QLineEdit>("edtDiretorio")->setText(QString::fromStdString(saida.caminho().string()));
        // Durante a geração a janela atende eventos: o botão está desabilitado, o Cancelar aparece,
        // e fechar pergunta se deve interromper (o usuário diz que não: a geração segue).
        mensagens_->respostaConfirmacao = false;
        bool botaoDuranteGeracao = true, cancelarDuranteGeracao = false, visivelAposFechar = false;
        QTimer::singleShot(0, [&] {
            botaoDuranteGeracao = C<QPushButton>("btnGerarArquivo")->isEnabled();
            cancelarDuranteGeracao = C<QPushButton>("btnCancelar")->isVisible();
            janela_->close();
            visivelAposFechar = janela_->isVisible();
        });
        C<QPushButton>("btnGerarArquivo")->click();

        QVERIFY2(mensagens_->erros.empty(),
                 mensagens_->erros.empty() ? "" : mensagens_->erros[0].c_str());
        QCOMPARE(mensagens_->confirmacoes.size(), size_t{1});
        QVERIFY(std::filesystem::exists(core::NomeArquivoSped(dm_->cdsParams)));
        QCOMPARE(dm_->cdsParams.DIR_GERACAO, saida.caminho().string());
        QVERIFY(!botaoDuranteGeracao);
        QVERIFY(cancelarDuranteGeracao);
        QVERIFY(visivelAposFechar);
        QVERIFY(C<QPushButton>("btnGerarArquivo")->isEnabled());
        QVERIFY(!C<QPushButton>("btnCancelar")->isVisible());
        QVERIFY2(C<QLabel>("lblEtapa")->text().startsWith(QStringLiteral("Concluído: ")),
                 qPrintable(C<QLabel>("lblEtapa")->text()));
        QVERIFY(!C<QProgressBar>("barraProgresso")->isVisible());
        QVERIFY(C<QLabel>("lblInicio")->text().startsWith(QStringLiteral("Iniciado em ")));
        QVERIFY(C<QLabel>("lblFim")->isVisible());
        // The end label has a 14-character prefix before the time, so mid(14) has to parse as
        // HH:mm:ss.
        QVERIFY(QTime::fromString(C<QLabel>("lblFim")->text().mid(14), QStringLiteral("HH:mm:ss"))
                    .isValid());
        // The progress callback is cleared after the generation, so later work in the data module
        // does not report into this window.
        QVERIFY(!dm_->progresso.OnProgresso);

        // O relatório (apuração e problemas) fica ao lado do arquivo também pela janela, e o
        // resultado abre numa janela própria, com o arquivo, as linhas e a apuração.
        const std::string base = (saida.caminho() / "SPED_EFD_2024_04_ERROS").string();
        // Both the text file and the PDF report share the same base name next to each other in the
        // chosen folder.
        QVERIFY(std::filesystem::exists(base + ".TXT"));
        QVERIFY(std::filesystem::exists(base + ".PDF"));
        auto* resultado = janela_->findChild<QDialog*>(QStringLiteral("frmResultado"));
        QVERIFY(resultado && resultado->isVisible());
        const QString arquivo = resultado->findChild<QLabel*>(QStringLiteral("lblArquivo"))->text();
        QVERIFY2(arquivo.contains(QString::fromStdString(core::NomeArquivoSped(dm_->cdsParams).string())),
                 qPrintable(arquivo));
        QVERIFY(resultado->findChild<QLabel*>(QStringLiteral("lblApuracao"))->text().contains(QStringLiteral("ICMS")));
        // The button for viewing problems is enabled exactly when the generation recorded errors,
        // whatever the demo data produces.
        const bool comProblemas = !dm_->cdsErros.Vazia();
        QCOMPARE(resultado->findChild<QPushButton*>(QStringLiteral("btnVerProblemas"))->isEnabled(), comProblemas);
    }

    // Itens das NF-e próprias (C170): problemas do arquivo, que o resultado conta e agrupa, e o
    // "Ver problemas" mostra na pré-visualização, sem pedir impressora antes.
    void geracaoComProblemasMostraOsGruposEVerProblemas() {
        // The demo's invoices are dated in the month before the current one, so the period is set
        // to that whole month, e.g. 1 to 31 May when run in June; with GERAR_C170_SAI "S" the
        // items of those invoices produce errors.
        const teste::PastaTemporaria saida;
        Escolher("cbxEmpresa", QStringLiteral("1"));
        C<QLineEdit>("edtDiretorio")->setText(QString::fromStdString(saida.caminho().string()));
        // O mês das notas da demonstração: o anterior ao da sua criação.
        const QDate mes = QDate::currentDate().addMonths(-1);
        dm_->cdsParams.DATA_INI = util::DataHora::Data(mes.year(), mes.month(), 1);
        dm_->cdsParams.DATA_FIM = util::DataHora::Data(mes.year(), mes.month(), mes.daysInMonth());
        dm_->cdsParams.GERAR_C170_SAI = "S";
        janela_->MostrarParametros();
        C<QPushButton>("btnGerarArquivo")->click();
        QVERIFY(!dm_->cdsErros.Vazia());
        auto* resultado = janela_->findChild<QDialog*>(QStringLiteral("frmResultado"));
        QVERIFY(resultado);
        const QString problemas = resultado->findChild<QLabel*>(QStringLiteral("lblProblemas"))->text();
        // The summary starts with the error count from cdsErros and groups by register, so C170
        // must appear in it.
        QVERIFY2(problemas.startsWith(QStringLiteral("%1 problema(s)").arg(dm_->cdsErros.Quantidade())),
                 qPrintable(problemas));
        QVERIFY2(problemas.contains(QStringLiteral("C170")), qPrintable(problemas));
        QString previa;
        // The callback reports which dialog opened and rejects it, showing that a print preview
        // opens directly and not a printer choice.
        const auto resposta = teste::AoAbrirDialogo([&](QWidget* dialogo) {
            previa = QString::fromLatin1(dialogo->metaObject()->className());
            static_cast<QDialog*>(dialogo)->reject();
        });
        resultado->findChild<QPushButton*>(QStringLiteral("btnVerProblemas"))->click();
        QCOMPARE(previa, QStringLiteral("QPrintPreviewDialog"));
    }

    void cancelarInterrompeSemArquivo() {
        const teste::PastaTemporaria saida;
        Escolher("cbxEmpresa", QStringLiteral("1"));
        C<QLineEdit>("edtDiretorio")->setText(QString::fromStdString(saida.caminho().string()));
        // The timer fires once the generation starts processing events, pressing Cancel mid-run:
        // no file is written, no result dialog is created and the stage label says the run was
        // interrupted.
        QTimer::singleShot(0, [&] { C<QPushButton>("btnCancelar")->click(); });
        C<QPushButton>("btnGerarArquivo")->click();
        QVERIFY2(mensagens_->erros.empty(), mensagens_->erros.empty() ? "" : mensagens_->erros[0].c_str());
        QVERIFY(!std::filesystem::exists(core::NomeArquivoSped(dm_->cdsParams)));
        QVERIFY(C<QLabel>("lblEtapa")->text().startsWith(QStringLiteral("Geração interrompida.")));
        QVERIFY(C<QPushButton>("btnGerarArquivo")->isEnabled());
        QVERIFY(!janela_->findChild<QDialog*>(QStringLiteral("frmResultado")));
        // A próxima geração não herda o pedido.
        C<QPushButton>("btnGerarArquivo")->click();
        QVERIFY(std::filesystem::exists(core::NomeArquivoSped(dm_->cdsParams)));
    }

    void fecharDuranteAGeracaoInterrompeEFecha() {
        const teste::PastaTemporaria saida;
        Escolher("cbxEmpresa", QStringLiteral("1"));
        C<QLineEdit>("edtDiretorio")->setText(QString::fromStdString(saida.caminho().string()));
        // Answering yes to the close question interrupts the generation and lets the window close,
        // with no file left behind.
        mensagens_->respostaConfirmacao = true;
        QTimer::singleShot(0, [&] { janela_->close(); });
        C<QPushButton>("btnGerarArquivo")->click();
        QCOMPARE(mensagens_->confirmacoes.size(), size_t{1});
        QVERIFY(!std::filesystem::exists(core::NomeArquivoSped(dm_->cdsParams)));
        QVERIFY(!janela_->isVisible());
    }

    void pastaQueNaoPodeSerGravadaRecusadaAntes() {
        Escolher("cbxEmpresa", QStringLiteral("1"));
        // A folder under /proc cannot be written, so the generation is refused with one alert
        // before starting and the start label is never shown.
        C<QLineEdit>("edtDiretorio")->setText(QStringLiteral("/proc/x"));
        C<QPushButton>("btnGerarArquivo")->click();
        QCOMPARE(mensagens_->alertas.size(), size_t{1});
        QVERIFY(mensagens_->alertas[0].find(util::W("Não é possível gravar o arquivo na pasta /proc/x")) !=
                std::string::npos);
        QVERIFY(!C<QLabel>("lblInicio")->isVisible());
    }

    void geracaoQueFalhaDeixaOProgressoEReabilitaOBotao() {
        const teste::PastaTemporaria saida;
        Escolher("cbxEmpresa", QStringLiteral("1"));
        C<QLineEdit>("edtDiretorio")->setText(QString::fromStdString(saida.caminho().string()));
        // Naming a file to merge that does not exist makes the generation fail with one error
        // naming that file; the progress bar stays visible, no end time is shown and the generate
        // button is enabled again.
        C<QLineEdit>("edtUnificar")
            ->setText(QString::fromStdString((saida.caminho() / "NAO_EXISTE.TXT").string()));
        C<QPushButton>("btnGerarArquivo")->click();
        QCOMPARE(mensagens_->erros.size(), size_t{1});
        QVERIFY(mensagens_->erros[0].find("NAO_EXISTE.TXT\" n") != std::string::npos);  // a mensagem diz qual
        QVERIFY(!std::filesystem::exists(core::NomeArquivoSped(dm_->cdsParams)));
        QVERIFY(C<QPushButton>("btnGerarArquivo")->isEnabled());
        QVERIFY(C<QProgressBar>("barraProgresso")->isVisible());
        QVERIFY(!C<QLabel>("lblFim")->isVisible());
    }

    void periodoDeDoisMesesRecusadoAntesDeGerar() {
        Escolher("cbxEmpresa", QStringLiteral("1"));
        // A period from 1 March to 30 April spans two months and is refused with one alert before
        // anything starts.
        C<QDateEdit>("dtpDataIni")->setDate(QDate(2024, 3, 1));
        C<QDateEdit>("dtpDataFim")->setDate(QDate(2024, 4, 30));
        C<QPushButton>("btnGerarArquivo")->click();
        QCOMPARE(mensagens_->alertas.size(), size_t{1});
        QVERIFY(mensagens_->alertas[0].find(util::W("não está dentro de um só mês")) != std::string::npos);
        QVERIFY(!C<QLabel>("lblInicio")->isVisible());
    }

    void validacaoRecusadaNaoComecaAGeracao() {
        // Branch 99 does not exist; the refusal may come as an alert or as an error, so only their
        // sum is checked, and neither progress label appears.
        QTest::keyClicks(C<QLineEdit>("edtFilial"), QStringLiteral("99"));
        C<QPushButton>("btnGerarArquivo")->click();
        QCOMPARE(mensagens_->alertas.size() + mensagens_->erros.size(), size_t{1});
        QVERIFY(!C<QLabel>("lblEtapa")->isVisible());
        QVERIFY(!C<QLabel>("lblInicio")->isVisible());
    }
};

QTEST_MAIN(FPrincTest)
#include "FPrincTest.moc"
