// The import of the firm's Paradox tables from the windows: the company window's menu
// and the first-start window, both through the import window with its progress and report.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "import/ParadoxWriter.h"
#include "program/Program.h"
#include "shell/CompanySelection.h"
#include "shell/DMFilial.h"
#include "shell/ui/ImportaParadox.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/PrimeiroUso.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Query.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using shell::foMenuEmpresa;
using shell::MenuFilial;

// Column layout for the CLIFOR test tables: name, field type and byte size. Rows whose Filial and
// Cod_Clifor pair repeats are rejected, as the third row in the company test is.
const QList<pxtest::Column> kClifor{{"Filial", pxfShort, 2},  {"Cod_Clifor", pxfLong, 4}, {"NOME", pxfAlpha, 40},
                                    {"ESTADO", pxfAlpha, 2},  {"Cod_Pais", pxfAlpha, 4}};

// Returns -1 when the folder has no CLIFOR table at all, so "never imported" differs from an empty
// table's 0.
qint64 clients(const QString& dir)
{
    auto db = store::Database::open(dir);
    if (!db->tableExists("CLIFOR"))
        return -1;
    store::Query q(db, "SELECT count(*) AS n FROM CLIFOR");
    q.exec();
    return q.value(0).toLongLong();
}

// Drives the company window's timer so imports start the way the running program starts them,
// answering each modal dialog with a queued handler.
class ImportWindowTest : public shelltest::ShellTest {
protected:
    // The constructors set the globals foMenuEmpresa and DMFilial, which are used right after. The
    // 5 ms interval makes the first tick come quickly.
    void start()
    {
        new shell::TDMFilial;
        new shell::TfoMenuEmpresa;
        foMenuEmpresa->Timer1.setInterval(5);
        // The spy is made before show so an early end of the program is still counted.
        ended = std::make_unique<QSignalSpy>(foMenuEmpresa, &shell::TfoMenuEmpresa::programEnded);
        foMenuEmpresa->show();
    }

    // Runs the timer tick and what it leads to: an import of a whole installation runs
    // inside it, which on a busy machine or server takes seconds.
    void tick()
    {
        // Waits up to 30 seconds for the timer to stop, then lets queued events run.
        ASSERT_TRUE(QTest::qWaitFor([] { return !foMenuEmpresa->Timer1.isActive(); }, 30000));
        settle();
    }

    // What the import window showed when its import ended.
    struct ImportView {
        bool shown = false;
        bool wholeInstallation = false;
        QString destination;
        QString result;
    };
    // Answers the import window: the folders given, "Importar", then "Fechar".
    void expectImportWindow(ImportView& seen, const QString& source, const QString& catalogue, MsgKind outcome)
    {
        // Anything other than the import window is answered with 0, which is QDialog::Rejected.
        desktop::queueModalHandler([this, &seen, source, catalogue, outcome](QDialog& d) {
            auto* w = qobject_cast<shell::TfoImportaParadox*>(&d);
            if (!w)
                return 0;
            seen.shown = true;
            // The checkbox and destination are read before typing, so they record what the window
            // opened with.
            seen.wholeInstallation = w->CbInstalacao->isChecked();
            seen.destination = w->LbDestino->text();
            w->EdOrigem->setText(source);
            w->EdCatalogo->setText(catalogue);
            // The expectation is registered before the click because the import's closing message
            // comes up during the click. outcome picks its kind: Warning when rows are rejected,
            // Information otherwise.
            dialogs.expectDlg({}, outcome, Answer::Ok);
            w->BtImportar->click();
            // The report is read while the window is still open, before Fechar closes it.
            seen.result = w->MmResultado->toPlainText();
            w->BtFechar->click();
            return d.result();
        });
    }

    std::unique_ptr<QSignalSpy> ended;
};

// Row 1 selects BETA, the second catalogue entry. The import must fill only BETA's folder,
// reporting 3 read, 2 written and 1 rejected, and leave ALFA's folder without a CLIFOR table.
TEST_F(ImportWindowTest, TheCompanyMenuImportsAFolderIntoTheChosenCompany)
{
    writeCatalogue({{1, "ALFA", "DADOS\\EMP01", 7}, {2, "BETA", "DADOS\\EMP02", 7}});
    const QString source = home.file("antigo");
    QDir().mkpath(source);
    pxtest::writeTable(source + "/CLIFOR.DB", kClifor,
                       {{1, 1, "ANA", "SP", "1058"}, {1, 2, "BETO", "SP", "1058"}, {1, 2, "BETO DE NOVO", "SP", "1058"}},
                       1252, 2);
    start();
    tick();
    ASSERT_TRUE(foMenuEmpresa->onScreen());
    foMenuEmpresa->setCurrentRow(1);  // BETA

    ImportView seen;
    // No catalogue is given: a single company folder is imported.
    expectImportWindow(seen, source, {}, MsgKind::Warning);  // one row is rejected
    foMenuEmpresa->ImportarParadox1->trigger();

    const QString beta = shell::companyDataDir("DADOS\\EMP02");
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.wholeInstallation);
    EXPECT_EQ(seen.destination, QDir::toNativeSeparators(beta));
    // The destination is compared in native separators after cleanPath, so the expected text
    // matches on any platform.
    EXPECT_TRUE(seen.result.contains(
        QString("CLIFOR.DB -> %1: lidos 3, gravados 2, recusados 1").arg(QDir::toNativeSeparators(QDir::cleanPath(beta)))))
        << seen.result.toStdString();
    EXPECT_TRUE(seen.result.contains("CLIFOR.DB, registro 3: recusado: chave repetida")) << seen.result.toStdString();
    EXPECT_EQ(clients(beta), 2);
    // -1 shows the import did not touch the company that was not chosen.
    EXPECT_EQ(clients(shell::companyDataDir("DADOS\\EMP01")), -1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    // An empty list means every modal dialog that came up was answered by a queued handler.
    EXPECT_EQ(desktop::unexpectedModals(), QStringList());
}

// An empty home: the first-start window offers the import of the whole installation,
// after which the imported company opens as any catalogue does.
TEST_F(ImportWindowTest, TheFirstStartWindowBringsAWholeInstallationIn)
{
    // An empty home shows the first-start window first. Its Importar opens the import window for
    // the whole installation, and once it is in, the branch window comes up for the imported
    // company.
    const QString drive = home.file("drive_c");
    const QString oldSuite = drive + "/ZELVAR";
    QDir().mkpath(oldSuite);
    QDir().mkpath(drive + "/DADOS/EMP01");
    // The old suite's company catalogue points, by a folder relative to the drive, at the company
    // folder written below. That is why the drive is the source and the suite folder the
    // catalogue.
    pxtest::writeTable(oldSuite + "/Empresa.db",
                       {{"Codigo", pxfShort, 2}, {"Nome", pxfAlpha, 30}, {"Diretorio", pxfAlpha, 30}},
                       {{1, "UNICA LTDA", "DADOS\\EMP01"}}, 1252, 1);
    pxtest::writeTable(drive + "/DADOS/EMP01/Filial.db", {{"Filial", pxfLong, 4}, {"NOME", pxfAlpha, 60}},
                       {{1, "MATRIZ"}}, 1252, 1);
    pxtest::writeTable(drive + "/DADOS/EMP01/CLIFOR.DB", kClifor, {{1, 1, "ANA", "SP", "1058"}}, 1252, 2);

    // The handlers are queued in the order the dialogs appear: the first-start window, then the
    // import window, then the branch window.
    desktop::queueModalHandler([](QDialog& d) {
        auto* first = qobject_cast<shell::TfoPrimeiroUso*>(&d);
        if (!first)
            return 0;
        first->BtImportar->click();
        return d.result();
    });
    ImportView seen;
    expectImportWindow(seen, drive, oldSuite, MsgKind::Information);
    QStringList branches;
    // The branch handler lists the imported branches and then leaves the program; confirming with
    // Yes is what makes programEnded fire once.
    desktop::queueModalHandler([this, &branches](QDialog& d) {
        for (int i = 0; i < MenuFilial->ComboBox1->count(); ++i)
            branches << MenuFilial->ComboBox1->itemText(i);
        dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
        MenuFilial->BtnSair->click();
        return d.result();
    });
    start();
    tick();
    tick();

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.wholeInstallation);
    EXPECT_TRUE(seen.result.contains("Relatório gravado em")) << seen.result.toStdString();
    EXPECT_EQ(branches, QStringList{"0001 - MATRIZ"});
    EXPECT_EQ(clients(shell::companyDataDir("DADOS\\EMP01")), 1);
    // Waits up to 30 seconds for the single programEnded emission.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended->count() == 1; }, 30000));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    EXPECT_EQ(desktop::unexpectedModals(), QStringList());
}

// The store failing under a whole installation's import (the suite folder cannot be made;
// on PostgreSQL, the server cannot be reached): the window shows the store's error and
// stays open, ready for another try, and closes as usual.
TEST_F(ImportWindowTest, AStoreFailureDuringAWholeInstallationIsShownAndTheWindowStaysOpen)
{
    // The store is made to fail. Without PostgreSQL, the suite folder is replaced by a plain file
    // so it cannot be made; with PostgreSQL, the host points at a folder no server listens in.
    const QString drive = home.file("drive_c");
    const QString oldSuite = drive + "/ZELVAR";
    QDir().mkpath(oldSuite);
    QDir().mkpath(drive + "/DADOS/EMP01");
    pxtest::writeTable(oldSuite + "/Empresa.db",
                       {{"Codigo", pxfShort, 2}, {"Nome", pxfAlpha, 30}, {"Diretorio", pxfAlpha, 30}},
                       {{1, "UNICA LTDA", "DADOS\\EMP01"}}, 1252, 1);
    pxtest::writeTable(drive + "/DADOS/EMP01/CLIFOR.DB", kClifor, {{1, 1, "ANA", "SP", "1058"}}, 1252, 2);

    store::EngineConfig& engine = store::EngineConfig::current();
    // A copy of the configuration is kept so the real engine can be restored right after the
    // click, before any assertion can stop the test early.
    const store::EngineConfig saved = engine;
    const QString suite = desktop::Paths::suiteDir();
    if (engine.kind == store::EngineConfig::Kind::PostgreSQL) {
        engine.host = home.file("sem-servidor");  // a socket folder no server listens in
    } else {
        QDir(suite).removeRecursively();
        writeFile(suite, "não é uma pasta");
    }

    shell::TfoImportaParadox window(home.file("dados/EMP01"), true);
    window.show();
    window.EdOrigem->setText(drive);
    window.EdCatalogo->setText(oldSuite);
    // The failure must come up as one Error message during the click.
    dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
    window.BtImportar->click();
    engine = saved;

    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().last().startsWith("Erro na importação dos dados Paradox : "))
        << dialogs.texts().last().toStdString();
    // The message must go on past its prefix, which shows the store's own error text was appended.
    EXPECT_GT(dialogs.texts().last().size(), QString("Erro na importação dos dados Paradox : ").size());
    EXPECT_TRUE(window.isVisible());
    // After the failure the window is no longer running, Importar is enabled again for another
    // try, and nothing counts as imported.
    EXPECT_FALSE(window.running());
    EXPECT_TRUE(window.BtImportar->isEnabled());
    EXPECT_EQ(window.BtFechar->text(), "Fechar");
    EXPECT_EQ(window.LbTabela->text(), QString::fromUtf8("Importação interrompida."));
    EXPECT_TRUE(window.MmResultado->toPlainText().startsWith(QString::fromUtf8("Importação interrompida: ")));
    EXPECT_FALSE(window.imported());

    // Closing still works as usual after the failure.
    window.BtFechar->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

}  // namespace
