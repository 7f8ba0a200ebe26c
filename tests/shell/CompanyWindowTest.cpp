/*
 * Drives the company window as the program runs it. start() creates the branch data module and the
 * window, shortens the window's timer and shows it. Each timer tick then decides what follows from
 * the catalogue, the typed group or the suite's start arguments: listing companies, opening the
 * branch window at once, asking for a group, offering the demonstration or ending the program.
 * Modal dialogs are answered by queued handlers and by the fixture's dialog expectations,
 * programEnded is counted by a signal spy, and a PositionLog tells whether the window ever reached
 * the screen.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QMoveEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "ShellFixture.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/PrimeiroUso.h"
#include "program/Program.h"
#include "store/Database.h"

namespace {

using shell::foMenuEmpresa;
using shell::MenuFilial;
using shelltest::Branch;
using shelltest::Company;
using desktop::Answer;
using desktop::MsgKind;

// Records every place the window was while visible, and whether the window system was
// ever given the window to show (whatever its position, a window manager may keep it on
// the screen).
class PositionLog : public QObject {
public:
    // The filter is installed on construction, so every move and show of the window from then on
    // is seen.
    explicit PositionLog(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(o);
        // Only events while the widget counts as visible are logged. Each logs its left edge, and
        // mapped becomes true once the native window is visible, wherever the window is.
        if ((e->type() == QEvent::Move || e->type() == QEvent::Show) && w->isVisible()) {
            lefts << w->x();
            if (w->windowHandle() && w->windowHandle()->isVisible())
                mapped = true;
        }
        // Returning false lets the window handle the event as usual; the log only watches.
        return false;
    }
    // A logged left edge of 0 or more, or a native window that was ever made visible, counts as on
    // screen. A window always at a negative left edge and never mapped does not.
    bool everOnScreen() const
    {
        for (int x : lefts)
            if (x >= 0)
                return true;
        return mapped;
    }
    QList<int> lefts;
    bool mapped = false;
};

class CompanyWindowTest : public shelltest::ShellTest {
protected:
    // The company window with its timer made short, as the program creates it.
    void start()
    {
        // Neither object is kept here. The test reaches them through foMenuEmpresa, used on the
        // next lines, and through MenuFilial. Tests that start more than once release them with
        // destroyStartupObjects.
        new shell::TDMFilial;
        new shell::TfoMenuEmpresa;
        // A 5 ms interval makes the first tick come almost at once after show.
        foMenuEmpresa->Timer1.setInterval(5);
        // The spy exists before show, so a program end during the show step itself is counted.
        ended = std::make_unique<QSignalSpy>(foMenuEmpresa, &shell::TfoMenuEmpresa::programEnded);
        // Logging starts before show so the first Show event and its position are recorded.
        log = std::make_unique<PositionLog>(foMenuEmpresa);
        foMenuEmpresa->show();
    }

    // Runs the timer tick (and the OK action and branch window it may lead to). The tick
    // brings the company's tables up to date, which on a busy server takes seconds.
    void tick()
    {
        // The test takes the timer's stopping as the tick having run and waits up to 30 s for it;
        // settle then runs the events the tick queued. If the timer never stops, the test ends
        // here.
        ASSERT_TRUE(QTest::qWaitFor([] { return !foMenuEmpresa->Timer1.isActive(); }, 30000));
        settle();
    }

    // What the operator sees when the branch window comes up.
    struct BranchView {
        bool shown = false;
        bool companyVisible = true;
        QStringList entries;
    };
    void expectBranchWindow(BranchView& seen, std::function<void(QDialog&)> then = {})
    {
        // The handler answers the next modal dialog. It records whether that dialog is the visible
        // branch window, whether the company window is still visible, and the combo box entries,
        // then runs then and returns 0. seen is captured by reference, so the BranchView must
        // outlive the dialog.
        desktop::queueModalHandler([&seen, then](QDialog& d) {
            seen.shown = d.isVisible() && &d == MenuFilial;
            seen.companyVisible = foMenuEmpresa->isVisible();
            for (int i = 0; i < MenuFilial->ComboBox1->count(); ++i)
                seen.entries << MenuFilial->ComboBox1->itemText(i);
            if (then)
                then(d);
            return 0;
        });
    }

    std::unique_ptr<QSignalSpy> ended;
    std::unique_ptr<PositionLog> log;
};

TEST_F(CompanyWindowTest, OneCompanyOpensWithoutTheListAndClosingTheBranchWindowEndsTheProgram)
{
    // A catalogue with a single company: the tick skips the list and opens that company's branch
    // window.
    writeCatalogue({{1, "UNICA LTDA", "DADOS\\EMP01", 4}});
    const QString dir = writeBranches("DADOS\\EMP01", {{1, "MATRIZ"}, {12, "FILIAL CENTRO"}});
    BranchView seen;
    expectBranchWindow(seen, [this](QDialog&) {
        dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
        MenuFilial->BtnSair->click();
    });
    start();
    tick();

    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.companyVisible);
    // Branch codes are shown as four digits before the name: 1 becomes "0001 - MATRIZ" and 12
    // becomes "0012 - FILIAL CENTRO".
    EXPECT_EQ(seen.entries, (QStringList{"0001 - MATRIZ", "0012 - FILIAL CENTRO"}));
    EXPECT_EQ(shell::loginContext().DirDados, dir);
    EXPECT_EQ(shell::loginContext().Grupo, 0);
    EXPECT_EQ(shell::loginContext().QtdEmpresas, 1);
    // tag() reads 1 when a company was opened without the list; the test that picks a row from the
    // list expects 0.
    EXPECT_EQ(foMenuEmpresa->tag(), 1);
    // The branch window is released; the company window comes back only to end the program.
    settle();
    EXPECT_EQ(MenuFilial, nullptr);
    // The end is waited for up to 30 s rather than checked at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended->count() == 1; }, 30000));
    EXPECT_FALSE(foMenuEmpresa->isVisible());
    // Over the whole run the window never had a non-negative left edge and was never mapped.
    EXPECT_FALSE(log->everOnScreen()) << "positions: " << ::testing::PrintToString(log->lefts);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

TEST_F(CompanyWindowTest, OneSharedGroupShowsTheWholeListWithoutAsking)
{
    // All three companies share group 7, so no group is asked and the whole list is shown.
    writeCatalogue({{1, "ALFA", "A", 7}, {2, "BETA", "B", 7}, {3, "GAMA", "C", 7}});
    start();
    tick();
    EXPECT_TRUE(foMenuEmpresa->isVisible());
    EXPECT_EQ(foMenuEmpresa->x(), shell::TfoMenuEmpresa::kOnScreenLeft);
    EXPECT_TRUE(foMenuEmpresa->onScreen());
    ASSERT_NE(foMenuEmpresa->windowHandle(), nullptr);
    EXPECT_TRUE(foMenuEmpresa->windowHandle()->isVisible());
    EXPECT_EQ(foMenuEmpresa->DBGrid1->model()->rowCount(), 3);
    // Codes in the first column are shown as three digits, so 1 becomes "001", and the two columns
    // are 42 and 343 pixels wide.
    EXPECT_EQ(foMenuEmpresa->DBGrid1->model()->index(0, 0).data().toString(), "001");
    EXPECT_EQ(foMenuEmpresa->DBGrid1->columnWidth(0), 42);
    EXPECT_EQ(foMenuEmpresa->DBGrid1->columnWidth(1), 343);
    // Nothing was asked or shown: no message and no modal dialog without a handler.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(desktop::unexpectedModals(), QStringList());
}

// A home folder without companies: the operator is told what is missing and where, and
// may create the demonstration installation, which then opens as any catalogue does.
TEST_F(CompanyWindowTest, AnEmptyHomeSaysWhatIsMissingAndOffersTheDemo)
{
    struct Case {
        bool catalogue;     // an empty catalogue rather than none
        bool createDemo;    // "Criar instalação de demonstração", else "Sair"
        QString missing;
    };
    const QList<Case> cases{
        {false, false, "O catálogo de empresas (Empresa.db) não foi encontrado na pasta do sistema."},
        {true, false, "O catálogo de empresas (Empresa.db) da pasta do sistema não tem nenhuma empresa."},
        {false, true, "não foi encontrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        testsupport::TempHome home;
        if (c.catalogue)
            writeCatalogue({});
        // The demo, as far as this window sees it: one company with its branches.
        const auto savedDemo = shell::TfoPrimeiroUso::createDemo();
        // createDemo() hands out a replaceable function. It is swapped for one that writes a
        // one-company catalogue and its branch, and put back at the end of each case.
        shell::TfoPrimeiroUso::createDemo() = [this] {
            writeCatalogue({{1, "DEMONSTRACAO LTDA", "DADOS\\EMP01", 1}});
            writeBranches("DADOS\\EMP01", {{1, "MATRIZ"}});
        };
        QString shownText;
        // Any other dialog is left alone with 0. On the first-use dialog the handler keeps its
        // message, clicks the case's button and returns the dialog's result after that click.
        desktop::queueModalHandler([&](QDialog& d) {
            auto* first = qobject_cast<shell::TfoPrimeiroUso*>(&d);
            if (!first)
                return 0;
            shownText = first->LbMensagem->text();
            if (c.createDemo) {
                // Creating the demonstration shows an information message, whatever its text,
                // answered Ok.
                dialogs.expectDlg({}, MsgKind::Information, Answer::Ok);
                first->BtCriarDemo->click();
            } else {
                first->BtSair->click();
            }
            return d.result();
        });
        BranchView seen;
        if (c.createDemo)
            expectBranchWindow(seen, [this](QDialog&) {
                dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
                MenuFilial->BtnSair->click();
            });
        start();
        tick();
        // With the demonstration a second tick follows, which opens the newly written catalogue
        // and reaches its branch window.
        if (c.createDemo)
            tick();
        EXPECT_TRUE(shownText.startsWith("Nenhuma empresa para abrir.")) << shownText.toStdString();
        EXPECT_TRUE(shownText.contains(c.missing)) << shownText.toStdString();
        // The message names the suite directory in the platform's own separators.
        EXPECT_TRUE(shownText.contains(QDir::toNativeSeparators(desktop::Paths::suiteDir())));
        EXPECT_EQ(seen.shown, c.createDemo);
        if (c.createDemo)
            EXPECT_EQ(seen.entries, QStringList{"0001 - MATRIZ"});
        ASSERT_TRUE(QTest::qWaitFor([this] { return ended->count() == 1; }, 30000));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        EXPECT_EQ(desktop::unexpectedModals(), QStringList());
        shell::TfoPrimeiroUso::createDemo() = savedDemo;
        // The window and data module of this case are released and their deferred deletions run,
        // so the next case's start() builds new ones; dialogs.clear drops this case's
        // expectations.
        program::destroyStartupObjects();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.clear();
    }
}

TEST_F(CompanyWindowTest, GroupAnswersFilterOrDenyAccess)
{
    struct Case {
        const char* typed;
        QStringList messages;  // shown after the question
        int listed;            // companies listed when access is granted
    };
    // "", "A" and "95" fail the text screen, so they are reported as an unregistered group and
    // then denied. Group 3 holds two of the four companies, so it lists 2. A denied answer ends
    // the program with the window hidden.
    const QList<Case> cases{
        {"", {"Grupo não cadastrado", "Acesso negado"}, 0},
        {"A", {"Grupo não cadastrado", "Acesso negado"}, 0},
        {"95", {"Grupo não cadastrado", "Acesso negado"}, 0},
        {"1A", {"Acesso negado"}, 0},  // passes the text test but is no group number
        {"3", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The four companies sit in groups 3, 3, 10 and 95. The catalogue is written afresh each
        // case and its table dropped at the end, so every case starts from the same rows.
        writeCatalogue({{1, "A3", "A", 3}, {2, "B3", "B", 3}, {3, "C10", "C", 10}, {4, "D95", "D", 95}});
        dialogs.clear();
        dialogs.expectInput("Codigo", QString(c.typed));
        for (const QString& m : c.messages)
            dialogs.expectMessage(m);
        start();
        tick();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        ASSERT_FALSE(dialogs.shown().isEmpty());
        // The first dialog of every case is the group question, captioned "Grupo".
        EXPECT_EQ(dialogs.shown().first().caption, "Grupo");
        if (c.listed == 0) {
            EXPECT_EQ(ended->count(), 1);
            EXPECT_FALSE(foMenuEmpresa->isVisible());
        } else {
            EXPECT_EQ(ended->count(), 0);
            EXPECT_EQ(foMenuEmpresa->x(), shell::TfoMenuEmpresa::kOnScreenLeft);
            // Both the listed rows and the company count hold only group 3's two companies.
            EXPECT_EQ(foMenuEmpresa->rows().size(), c.listed);
            EXPECT_EQ(foMenuEmpresa->companyCount(), c.listed);
        }
        program::destroyStartupObjects();
        store::Database::open(desktop::Paths::suiteDir())->dropTable("Empresa");
    }
}

TEST_F(CompanyWindowTest, GroupTenOpensItsOnlyCompanyAtOnce)
{
    // Group 10 has only C10, so answering "10" skips the list and opens DADOS\C, and the alias
    // points there too.
    writeCatalogue({{1, "A3", "DADOS\\A", 3}, {2, "B3", "DADOS\\B", 3}, {3, "C10", "DADOS\\C", 10}});
    const QString dir = writeBranches("DADOS\\C", {{1, "MATRIZ C"}});
    dialogs.expectInput("Codigo", QString("10"));
    BranchView seen;
    expectBranchWindow(seen);
    start();
    tick();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(shell::loginContext().Grupo, 10);
    EXPECT_EQ(shell::loginContext().QtdEmpresas, 1);
    EXPECT_EQ(shell::loginContext().DirDados, dir);
    EXPECT_EQ(store::Aliases::path("ZELVAR"), dir);
    EXPECT_EQ(foMenuEmpresa->tag(), 1);
    EXPECT_FALSE(log->everOnScreen());
}

TEST_F(CompanyWindowTest, AfterTheBranchWindowClosesTheFilteredListComesBack)
{
    writeCatalogue({{1, "A3", "DADOS\\A", 3}, {2, "B3", "DADOS\\B", 3}, {3, "C10", "DADOS\\C", 10}});
    // Only B's branches are written; in code order, index 1 of the group-3 list is B3.
    writeBranches("DADOS\\B", {{1, "MATRIZ B"}});
    dialogs.expectInput("Codigo", QString("3"));
    start();
    tick();
    ASSERT_EQ(foMenuEmpresa->rows().size(), 2);
    foMenuEmpresa->setCurrentRow(1);
    BranchView seen;
    expectBranchWindow(seen, [this](QDialog&) {
        dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
        // The branch window is closed with close() rather than BtnSair. With two companies listed,
        // the test then expects the list back and programEnded not emitted.
        MenuFilial->close();
    });
    foMenuEmpresa->BtnOk->click();
    EXPECT_EQ(seen.entries, QStringList{"0001 - MATRIZ B"});
    EXPECT_EQ(shell::loginContext().Grupo, 3);
    // Chosen from the list, so tag() reads 0.
    EXPECT_EQ(foMenuEmpresa->tag(), 0);
    // settle lets the branch window be released; the tick then runs the next show step before the
    // list is checked.
    settle();
    tick();
    // Two companies: the list is back on-screen for another choice, still of group 3.
    EXPECT_TRUE(foMenuEmpresa->isVisible());
    EXPECT_EQ(foMenuEmpresa->x(), shell::TfoMenuEmpresa::kOnScreenLeft);
    EXPECT_EQ(foMenuEmpresa->rows().size(), 2);
    EXPECT_EQ(ended->count(), 0);
}

TEST_F(CompanyWindowTest, SuiteStartOpensTheCompanyForTheOperatorWithoutTheList)
{
    writeCatalogue({{1, "A", "DADOS\\A", 1}, {3, "TRES", "DADOS\\TRES", 2}, {5, "CINCO", "DADOS\\C", 3}});
    const QString dir = writeBranches("DADOS\\TRES", {{1, "MATRIZ"}});
    // The base path has no trailing separator, so the context's "/srv/zelvar/login/" shows the
    // separator was added.
    writeFile(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"), "[BaseLogin]\r\nBase=/srv/zelvar/login\r\n");
    // Parameters read before the start must be read again for the company passed.
    store::Aliases::set("ZELVAR", dir);
    auto db = store::Database::open(dir);
    db->createTable("ParametrosEmpresa");
    db->execute("INSERT INTO ParametrosEmpresa (filial, CodParametro, NomeParametro, ValorStr) "
                "VALUES (1, 1, 'DirImpTmp', 'antigo')");
    // The value is then changed directly in the table, not through ParamText, so reading "novo"
    // after the start shows the value was fetched again.
    ASSERT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "antigo");
    db->execute("UPDATE ParametrosEmpresa SET ValorStr = 'novo'");

    // Company 3, user 000012, level SUP; no group is asked, so Grupo stays 0.
    shell::setProgramArguments({"Os_Exec", "3", "x", "000012", "SUP"});
    BranchView seen;
    expectBranchWindow(seen);
    start();
    // Only settle is run, not tick: with a suite start the branch window comes during the show
    // step, and the timer is expected to be stopped afterwards.
    settle();

    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.companyVisible);  // not hidden: it stays off-screen
    const shell::LoginContext& ctx = shell::loginContext();
    EXPECT_TRUE(ctx.OsExec);
    EXPECT_TRUE(ctx.ControlaPermissoes);
    EXPECT_EQ(ctx.Usuario, "000012");
    EXPECT_EQ(ctx.Nivel, "SUP");
    EXPECT_EQ(ctx.BaseLogin, "/srv/zelvar/login/");
    EXPECT_EQ(ctx.DirDados, dir);
    EXPECT_EQ(ctx.Grupo, 0);
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "novo");
    EXPECT_FALSE(foMenuEmpresa->Timer1.isActive());
    // The window stays far to the left, below -900, while still counting as visible.
    EXPECT_LT(foMenuEmpresa->x(), -900);
    EXPECT_FALSE(log->everOnScreen());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The company window off the screen is never handed to the window system, so no window
// manager can show the list; brought back, it is shown again.
TEST_F(CompanyWindowTest, OffScreenTheListCannotBeSeen)
{
    writeCatalogue({{1, "ALFA", "A", 7}, {2, "BETA", "B", 7}});
    start();
    EXPECT_TRUE(foMenuEmpresa->isVisible());  // open for the program...
    EXPECT_FALSE(foMenuEmpresa->onScreen());  // ...but not on the screen
    EXPECT_FALSE(foMenuEmpresa->windowHandle() && foMenuEmpresa->windowHandle()->isVisible());
    tick();
    EXPECT_TRUE(foMenuEmpresa->onScreen());
    EXPECT_TRUE(foMenuEmpresa->windowHandle()->isVisible());
    // Moving back to the off-screen position unmaps the native window, although the widget still
    // counts as visible.
    foMenuEmpresa->moveLeft(shell::TfoMenuEmpresa::kOffScreenLeft);
    EXPECT_TRUE(foMenuEmpresa->isVisible());
    EXPECT_FALSE(foMenuEmpresa->windowHandle()->isVisible());
    EXPECT_FALSE(foMenuEmpresa->Timer1.isActive());  // moving is not a new show step
}

// Parameters and permissions read while working in one company are read again when the
// operator goes back to the list and chooses another.
TEST_F(CompanyWindowTest, AnotherCompanyOfTheSameRunIsAnsweredFromItsOwnTables)
{
    writeCatalogue({{1, "ALFA", "DADOS\\ALFA", 7}, {2, "BETA", "DADOS\\BETA", 7}});
    // Each company has its own data folder and a DirImpTmp equal to its lower-case name, so the
    // value read shows whose tables answered.
    QStringList dataDirs;
    for (const char* name : {"ALFA", "BETA"}) {
        dataDirs << writeBranches(QString("DADOS\\") + name, {{1, "MATRIZ"}});
        auto db = store::Database::open(dataDirs.last());
        db->createTable("ParametrosEmpresa");
        db->execute("INSERT INTO ParametrosEmpresa (filial, CodParametro, NomeParametro, ValorStr) "
                    "VALUES (1, 1, 'DirImpTmp', :v)",
                    {{"v", QString(name).toLower()}});
    }
    // The login database holds user ANA in group 1, and that group has the IncClifor permission.
    const QString loginDir = home.file("login") + "/";
    auto login = store::Database::open(loginDir);
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        login->createTable(def);
    login->execute("INSERT INTO GruposUsuarios (CodigoGrupo, DescGrupo, Ativo) VALUES (1, 'Vendas', 'S')");
    login->execute("INSERT INTO GruposPorUsuario (CodFilGrupo, CodGrupo, CodUsuario) VALUES (1, 1, 'ANA')");
    login->execute("INSERT INTO PermissoesPorGrupo (CodGrupoUsuario, Permissao, NomePermissao) "
                   "VALUES (1, 1, 'IncClifor')");

    struct Seen {
        QString dirImpTmp;
        bool incClifor = false;
        bool upToDate = false;  // the tables an older version lacked are there
    };
    start();
    tick();
    // loginTo picks a row and presses OK. Inside the branch window it reads the parameter, the
    // permission and the tables present, then closes the window; settle and tick bring the list
    // back for the next choice.
    auto loginTo = [&](int row) {
        Seen seen;
        BranchView branch;
        expectBranchWindow(branch, [&](QDialog&) {
            seen.dirImpTmp = common::ParamText("Zelvar", "1", "DirImpTmp");
            seen.incClifor = common::TemPermissao(loginDir, "1", "ANA", "IncClifor", "VEN", false);
            auto data = store::Database::open(dataDirs[row]);
            // The data folder is up to date when it has CLIFOR and notai but no Empresa table.
            seen.upToDate = data->tableExists("CLIFOR") && data->tableExists("notai") &&
                            !data->tableExists("Empresa");
            dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
            MenuFilial->close();
        });
        foMenuEmpresa->setCurrentRow(row);
        foMenuEmpresa->BtnOk->click();
        settle();
        tick();
        EXPECT_TRUE(branch.shown);
        return seen;
    };
    const Seen alfa = loginTo(0);
    EXPECT_EQ(alfa.dirImpTmp, "alfa");
    EXPECT_TRUE(alfa.incClifor);
    EXPECT_TRUE(alfa.upToDate);
    // The permission rows are deleted between the two logins, so beta's false IncClifor shows the
    // permissions were read again rather than kept from alfa.
    login->execute("DELETE FROM PermissoesPorGrupo");  // withdrawn meanwhile
    const Seen beta = loginTo(1);
    EXPECT_EQ(beta.dirImpTmp, "beta");
    EXPECT_FALSE(beta.incClifor);
    EXPECT_TRUE(beta.upToDate);
    common::ResetPermissions();
}

TEST_F(CompanyWindowTest, SuiteStartWithACompanyNotInTheCatalogueOpensNothing)
{
    writeCatalogue({{1, "A", "DADOS\\A", 1}, {3, "TRES", "DADOS\\TRES", 2}});
    shell::setProgramArguments({"Os_Exec", "9", "x", "000012", "SUP"});
    // Company 9 is not in the catalogue: the message names it, no branch window is asked for, the
    // program ends, and DirDados stays empty.
    dialogs.expectMessage("Empresa não cadastrada : 9");
    start();
    settle();
    EXPECT_EQ(MenuFilial, nullptr);  // no branch window was asked for
    EXPECT_EQ(ended->count(), 1);
    EXPECT_TRUE(shell::loginContext().DirDados.isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

TEST_F(CompanyWindowTest, ClosingTheBranchWindowOfASuiteStartEndsTheProgram)
{
    writeCatalogue({{1, "A", "DADOS\\A", 1}, {3, "TRES", "DADOS\\TRES", 2}});
    writeBranches("DADOS\\TRES", {{1, "MATRIZ"}});
    shell::setProgramArguments({"Os_Exec", "3", "x", "000012", "SUP"});
    BranchView seen;
    expectBranchWindow(seen, [this](QDialog&) {
        dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
        MenuFilial->BtnSair->click();
    });
    start();
    settle();
    ASSERT_TRUE(seen.shown);
    // A second settle lets the end that follows the closed branch window run before the count is
    // checked.
    settle();
    EXPECT_EQ(ended->count(), 1);
}

TEST_F(CompanyWindowTest, LastCompanyOfLoginIniIsPositionedAndLocalizaFindsByPrefix)
{
    writeCatalogue({{1, "ALFA", "A", 7}, {2, "BETA COMERCIO", "B", 7}, {3, "GAMA", "C", 7}});
    // Login.ini in the program folder names the last company by its name, GAMA, so after the tick
    // the current row is index 2.
    writeFile(QDir(desktop::Paths::programDir()).filePath("Login.ini"),
              "[BaseDadosUltLogin]\r\nBase=GAMA\r\n");
    start();
    tick();
    EXPECT_EQ(foMenuEmpresa->currentRow(), 2);

    // The search asks under the caption "Nome Empresa". "beta c" matches "BETA COMERCIO" by prefix
    // without case, which is row 1.
    dialogs.expectInput("Nome", QString("beta c"));
    foMenuEmpresa->LocalizaEmpresa1->trigger();
    EXPECT_EQ(foMenuEmpresa->currentRow(), 1);
    EXPECT_EQ(dialogs.shown().last().caption, "Nome Empresa");
}

TEST_F(CompanyWindowTest, ShowStepDeletesStaleLockFilesOfTheProgramDirectory)
{
    const QDir program(desktop::Paths::programDir());
    // After the show step every one of these files but Login.ini is gone: both lock files and the
    // _QSQ0001.DB file.
    for (const char* f : {"PDOXUSRS.LCK", "paradox.lck", "_QSQ0001.DB", "Login.ini"})
        writeFile(program.filePath(f), "x");
    start();
    EXPECT_EQ(program.entryList(QDir::Files), QStringList{"Login.ini"});
}

TEST_F(CompanyWindowTest, ProgramDirectorySharedWithTheCatalogueKeepsItsLockFiles)
{
    // The program folder is pointed at the suite folder, which holds the catalogue, so a lock file
    // there survives the show step.
    desktop::Settings::setValue("paths/program", desktop::Paths::suiteDir());
    const QString lock = QDir(desktop::Paths::suiteDir()).filePath("em-uso.lck");
    writeFile(lock, "x");
    start();
    EXPECT_TRUE(QFile::exists(lock));
}

TEST_F(CompanyWindowTest, MissingCatalogueGoesToTheBranchWindowWithTheConfiguredAlias)
{
    const QString configured = store::Aliases::path("ZELVAR");
    // No catalogue is written. The tick goes straight to the branch window with the alias as
    // configured, and QtdEmpresas stays 0.
    writeBranches("", {{1, "MATRIZ"}});
    BranchView seen;
    expectBranchWindow(seen);
    start();
    tick();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.entries, QStringList{"0001 - MATRIZ"});
    EXPECT_EQ(store::Aliases::path("ZELVAR"), configured);
    EXPECT_EQ(shell::loginContext().QtdEmpresas, 0);
}

TEST_F(CompanyWindowTest, EnterMovesToTheNextControlInsteadOfChoosing)
{
    writeCatalogue({{1, "ALFA", "A", 7}, {2, "BETA", "B", 7}});
    start();
    tick();
    foMenuEmpresa->activateWindow();
    foMenuEmpresa->DBGrid1->setFocus();
    // Focus comes through the window system, so the test waits up to 10 s for the grid to have it.
    ASSERT_TRUE(QTest::qWaitFor([] { return foMenuEmpresa->DBGrid1->hasFocus(); }, 10000));
    // Return on the grid moves focus to BtnOk and opens no branch window.
    QTest::keyClick(foMenuEmpresa->DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(foMenuEmpresa->BtnOk->hasFocus());
    EXPECT_EQ(MenuFilial, nullptr);  // no company was chosen
    EXPECT_EQ(desktop::unexpectedModals(), QStringList());
}

}  // namespace
