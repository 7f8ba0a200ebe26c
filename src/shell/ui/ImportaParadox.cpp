/*
 * Runs a Paradox data import from a dialog. It gathers a source folder, whether the whole
 * installation (company catalogue and each company's folder) is imported, the folder holding
 * Empresa.db, and whether tables that already have data are replaced. It then calls
 * paradox::runImport on the GUI thread. Progress callbacks update the label and bar and pump
 * events, so the close button, Esc and the window's close box can only set stop_, which the cancel
 * callback reports back to the import. Afterwards the memo shows the summary and report location.
 */
#include "shell/ui/ImportaParadox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <exception>

#include "common/StoreError.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "import/ParadoxImport.h"

namespace shell {

TfoImportaParadox::TfoImportaParadox(const QString& targetDir, bool wholeInstallation, QWidget* parent)
    : QDialog(parent), targetDir_(targetDir)
{
    setObjectName(QStringLiteral("foImportaParadox"));
    setWindowTitle(QStringLiteral("Importar dados Paradox"));
    setMinimumWidth(620);

    EdOrigem = new QLineEdit(this);
    EdOrigem->setObjectName(QStringLiteral("EdOrigem"));
    BtOrigem = new QPushButton(QStringLiteral("..."), this);
    BtOrigem->setObjectName(QStringLiteral("BtOrigem"));
    CbInstalacao = new QCheckBox(QStringLiteral("Instalação inteira: catálogo de empresas (Empresa.db) e a pasta de "
                                                "cada empresa, lida sob a pasta de origem"),
                                 this);
    CbInstalacao->setObjectName(QStringLiteral("CbInstalacao"));
    EdCatalogo = new QLineEdit(this);
    EdCatalogo->setObjectName(QStringLiteral("EdCatalogo"));
    CbSubstituir = new QCheckBox(QStringLiteral("Substituir os registros das tabelas que já têm dados"), this);
    CbSubstituir->setObjectName(QStringLiteral("CbSubstituir"));
    LbDestino = new QLabel(this);
    LbDestino->setObjectName(QStringLiteral("LbDestino"));
    LbDestino->setWordWrap(true);
    LbTabela = new QLabel(this);
    LbTabela->setObjectName(QStringLiteral("LbTabela"));
    PbProgresso = new QProgressBar(this);
    PbProgresso->setObjectName(QStringLiteral("PbProgresso"));
    // A 0 to 1 range starts the bar empty; Qt shows a busy indicator when both bounds are 0.
    PbProgresso->setRange(0, 1);
    PbProgresso->setValue(0);
    MmResultado = new QPlainTextEdit(this);
    MmResultado->setObjectName(QStringLiteral("MmResultado"));
    MmResultado->setReadOnly(true);
    BtImportar = new QPushButton(QStringLiteral("Importar"), this);
    BtImportar->setObjectName(QStringLiteral("BtImportar"));
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));

    auto* origin = new QHBoxLayout;
    origin->addWidget(EdOrigem);
    origin->addWidget(BtOrigem);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Pasta de origem:"), origin);
    form->addRow(QString(), CbInstalacao);
    form->addRow(QStringLiteral("Pasta do sistema (Empresa.db):"), EdCatalogo);
    form->addRow(QString(), CbSubstituir);
    form->addRow(QStringLiteral("Destino:"), LbDestino);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtImportar);
    buttons->addWidget(BtFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(LbTabela);
    layout->addWidget(PbProgresso);
    layout->addWidget(MmResultado);
    layout->addLayout(buttons);

    desktop::onSignal(BtOrigem, &QPushButton::clicked, this, QString(), [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta de origem"), EdOrigem->text());
        // Cancelling the folder picker returns empty text and leaves the field as it was.
        if (!dir.isEmpty())
            EdOrigem->setText(QDir::toNativeSeparators(dir));
    });
    desktop::onSignal(CbInstalacao, &QCheckBox::toggled, this, QString(), [this] { showDestination(); });
    desktop::onSignal(BtImportar, &QPushButton::clicked, this, QString(), [this] { BtImportarClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { BtFecharClick(); });
    BtImportar->setDefault(true);
    CbInstalacao->setChecked(wholeInstallation);
    showDestination();
}

void TfoImportaParadox::showDestination()
{
    const bool whole = CbInstalacao->isChecked();
    // The catalogue folder only matters, and can only be edited, for a whole-installation import.
    EdCatalogo->setEnabled(whole);
    LbDestino->setText(whole ? QStringLiteral("catálogo em %1; cada empresa na sua pasta de dados")
                                   .arg(QDir::toNativeSeparators(desktop::Paths::suiteDir()))
                             : QDir::toNativeSeparators(targetDir_));
}

void TfoImportaParadox::BtImportarClick()
{
    // Guards against a second click delivered by processEvents while an import is already running.
    if (running_)
        return;
    const QString source = EdOrigem->text().trimmed();
    if (source.isEmpty() || !QDir(source).exists()) {
        desktop::dialogs().messageDlg(QStringLiteral("Informe uma pasta de origem que exista."),
                                      desktop::MsgKind::Warning, desktop::Buttons::Ok);
        return;
    }
    const bool whole = CbInstalacao->isChecked();
    if (whole && (EdCatalogo->text().trimmed().isEmpty() || !QDir(EdCatalogo->text().trimmed()).exists())) {
        desktop::dialogs().messageDlg(QStringLiteral("Informe a pasta do sistema onde está o Empresa.db."),
                                      desktop::MsgKind::Warning, desktop::Buttons::Ok);
        return;
    }
    paradox::ImportRequest request;
    request.source = source;
    request.into = targetDir_;
    // Left unset for a single-company import.
    if (whole)
        request.catalogue = EdCatalogo->text().trimmed();
    request.options.replace = CbSubstituir->isChecked();
    request.options.progress.tableStarted = [this](const QString& table, qint64 rows) {
        LbTabela->setText(QStringLiteral("Importando %1...").arg(table));
        // A table announced with 0 rows still gets a 0 to 1 range, so the bar does not turn into a
        // busy indicator.
        PbProgresso->setRange(0, int(qMax<qint64>(rows, 1)));
        PbProgresso->setValue(0);
        // Pumping events here is what lets repaints and the Interromper click reach the dialog
        // during the import.
        QCoreApplication::processEvents();
    };
    request.options.progress.rowsRead = [this](qint64 rows) {
        // Rows beyond the announced count are clamped: with a maximum of 100, reading 130 rows
        // shows 100.
        PbProgresso->setValue(int(qMin<qint64>(rows, PbProgresso->maximum())));
        QCoreApplication::processEvents();
    };
    request.options.progress.cancelled = [this] { return stop_; };

    paradox::ImportRun run;
    std::exception_ptr failure;  // the server gone, a folder that cannot be written...
    {
        // running_ is true for this block and goes back to false when the block ends, even if
        // something other than std::exception leaves it.
        const QScopedValueRollback<bool> guard(running_, true);
        stop_ = false;
        BtImportar->setEnabled(false);
        BtFechar->setText(QStringLiteral("Interromper"));
        MmResultado->clear();
        try {
            run = paradox::runImport(request);
        } catch (const std::exception&) {
            // The exception is kept and handled only after the buttons are restored, so the window
            // is usable again before the error dialogs open.
            failure = std::current_exception();
        }
    }
    BtFechar->setText(QStringLiteral("Fechar"));
    BtImportar->setEnabled(true);
    if (failure) {
        // The tables already imported stay, the one being written was undone; the window
        // stays open for another try.
        LbTabela->setText(QStringLiteral("Importação interrompida."));
        try {
            // Rethrown only to catch it again as std::exception and get its text.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            MmResultado->setPlainText(QStringLiteral("Importação interrompida: %1").arg(common::failureText(e)));
            common::showStoreError(QStringLiteral("Erro na importação dos dados Paradox : "), e);
        }
        return;
    }
    LbTabela->setText(QStringLiteral("Importação terminada."));

    QStringList lines = run.summary.lines();
    // A report that could not be written shows its error in place of the file location.
    lines << (run.reportError.isEmpty() ? QStringLiteral("Relatório gravado em %1").arg(QDir::toNativeSeparators(run.reportFile))
                                        : run.reportError);
    MmResultado->setPlainText(lines.join(QLatin1Char('\n')));
    // imported_ is never reset, so one run that wrote rows makes a later close accepted even if
    // later runs wrote nothing.
    for (const paradox::TableOutcome& t : run.summary.tables)
        if (t.status == paradox::TableOutcome::Status::Imported && t.written > 0)
            imported_ = true;
    // Any refused records, skipped tables or missing folders turn the final message into a
    // warning.
    if (run.summary.clean())
        desktop::dialogs().messageDlg(QStringLiteral("Importação concluída."), desktop::MsgKind::Information,
                                      desktop::Buttons::Ok);
    else
        desktop::dialogs().messageDlg(
            QStringLiteral("Importação concluída com registros recusados, tabelas não importadas ou pastas não "
                           "encontradas. Veja o relatório."),
            desktop::MsgKind::Warning, desktop::Buttons::Ok);
}

void TfoImportaParadox::BtFecharClick()
{
    if (running_) {
        stop_ = true;  // the table being written is undone at the next block of rows
        return;
    }
    // Closing reports Accepted once any run has written rows, and Rejected otherwise.
    done(imported_ ? Accepted : Rejected);
}

void TfoImportaParadox::reject()
{
    // Esc and other rejects during an import only ask it to stop, and the dialog stays open.
    if (running_) {
        stop_ = true;
        return;
    }
    QDialog::reject();
}

void TfoImportaParadox::closeEvent(QCloseEvent* event)
{
    if (running_) {
        stop_ = true;
        // Ignoring the close keeps the window, and with it the import's callbacks, alive until the
        // run ends.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace shell
