/*
 * Drives reports::runReportCommand, the command-line way of running a report, against one demo
 * installation that the whole suite shares. Each test's SetUp registers two reports afresh:
 * "teste", which records the print state and login it finds and prints one page, and "falha",
 * which throws a store error. Each test builds words for company 2, branch 2 and operator 000012,
 * gives the password through VV_SENHA or the env's line reader, and checks the exit code, the
 * --saida file and how often the report and the reader ran. The cases fix the codes: 0 on success,
 * 2 for refused logins and wrong usage, 1 for a report that throws or a file that cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "demo/Demo.h"
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "reports/CommandLine.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "program/Program.h"
#include "support/TestSupport.h"

#include "SmallDisk.h"

namespace {

void registerTables()
{
    program::registerAllTables();
}

// One demo installation for the suite (its operators' passwords are hashed, which takes a
// while); each test starts from a fresh login and print state.
class CommandLineTest : public ::testing::Test {
protected:
    // home is static so that every test's SetUp can point desktop::Paths at this one installation,
    // and tables are registered before the demo is created.
    static void SetUpTestSuite()
    {
        home = std::make_unique<testsupport::TempHome>();
        registerTables();
        demo::createInstallation();
    }
    static void TearDownTestSuite() { home.reset(); }

    void SetUp() override
    {
        desktop::Paths::setHome(home->path());
        desktop::setClock(&clock);
        shell::loginContext().reset();
        reports::printState() = reports::PrintState{};
        reports::clearReportCommands();
        // Cleared so a password left by an earlier test cannot log this one in; without the
        // variable the password comes from env.readPasswordLine.
        qunsetenv("VV_SENHA");
        // A tiny report: the login it finds, and its own option, on one page.
        reports::addReportCommand("teste", "--texto TEXTO", [this](const reports::ReportArgs& a) {
            // runs counts every call, including one that then fails its own usage check, and
            // seenState is copied before the report changes the print state, so tests see what the
            // command prepared.
            ++runs;
            seenState = reports::printState();
            if (!a.has("texto"))
                return reports::usageError(a, "--texto é obrigatório");
            const shell::LoginContext& ctx = shell::loginContext();
            reports::PrintState& s = reports::printState();
            // The page length follows the lines the command chose (66), which gives the 67 pieces
            // the first test finds: 66 line ends plus the empty tail after the last.
            s.pageLength = s.linesChosen;
            s.pageWidth = 60;
            s.currentLine = 99;
            s.pageNumber = 0;
            reports::AbreRelatorio();
            reports::LimpaPagina();
            reports::CabecalhoPagina("TESTE", "");
            // One line carries the option and the whole login, joined by '|', so a single check
            // shows which operator, level, branch and company folder the command used.
            reports::EscreveTexto(5, 1, a.text("texto") + "|" + ctx.Usuario + "|" + ctx.Nivel + "|" +
                                            QString::number(ctx.Filial) + "|" + ctx.DirDados.section('/', -1));
            reports::ImprimePagina();
            reports::FechaRelatorio();
            return 0;
        });
        // Throws rather than returning, so the command's handling of a store::Error is checked: it
        // must end with code 1.
        reports::addReportCommand("falha", "", [](const reports::ReportArgs&) -> int {
            throw store::Error(store::Error::Kind::General, "tabela ocupada");
        });
        env.registerTables = registerTables;
        // Counting reads tells a password taken from the variable (0 reads) from one taken from
        // the input line (1 read).
        env.readPasswordLine = [this] {
            ++stdinReads;
            return stdinLine;
        };
    }
    void TearDown() override
    {
        qunsetenv("VV_SENHA");
        reports::clearReportCommands();
        reports::printState() = reports::PrintState{};
        shell::loginContext().reset();
        desktop::setClock(nullptr);
    }

    QString saida() const { return home->file("saida.txt"); }

    QStringList args(const QString& report, const QStringList& extra = {}) const
    {
        return QStringList{report, "--empresa", "2", "--filial", "2", "--usuario", "000012", "--saida", saida()} +
               extra;
    }

    int run(const QStringList& words) { return reports::runReportCommand(words, env); }

    QByteArray written() const
    {
        QFile f(saida());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static inline std::unique_ptr<testsupport::TempHome> home;
    desktop::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(6, 0))};
    reports::CommandLineEnvironment env;
    QString stdinLine;
    int stdinReads = 0;
    int runs = 0;
    reports::PrintState seenState;
};

TEST_F(CommandLineTest, LogsInAndWritesTheReportToTheFileAsked)
{
    QFile::remove(saida());
    qputenv("VV_SENHA", "vendas");  // operator passwords compare without regard to case
    ASSERT_EQ(run(args("teste", {"--texto", "ola"})), 0);
    EXPECT_EQ(stdinReads, 0);
    EXPECT_EQ(seenState.mode, u'T');
    EXPECT_EQ(seenState.destination, u'V');
    EXPECT_EQ(seenState.compression, reports::kCompressed);
    EXPECT_EQ(seenState.linesChosen, 66);
    EXPECT_EQ(seenState.outputFileOverride, saida());

    const QList<QByteArray> lines = written().split('\n');
    ASSERT_EQ(lines.size(), 67);
    // The literal is split so the '2' is not taken into the \x1b hex escape; the three bytes are
    // the same page start as kPageStart.
    EXPECT_TRUE(lines[0].startsWith("\x0f\x1b"
                                    "2VOCAL-VENDA:"))
        << lines[0].constData();
    EXPECT_TRUE(lines[0].contains("DATA.:14/12/2026"));
    // With --texto ola, operator 000012 of level VEN, branch 2 and the data folder EMP02, the
    // joined line reads "ola|000012|VEN|2|EMP02".
    EXPECT_TRUE(lines[4].startsWith("ola|000012|VEN|2|EMP02 ")) << lines[4].constData();
    EXPECT_EQ(shell::loginContext().NomeSistema, "VOCAL-VENDA");
    EXPECT_FALSE(shell::loginContext().TermServ);
}

TEST_F(CommandLineTest, PasswordComesFromTheFirstLineOfInputWithoutTheVariable)
{
    stdinLine = "VENDAS";
    EXPECT_EQ(run(args("teste", {"--texto", "x"})), 0);
    EXPECT_EQ(stdinReads, 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandLineTest, RefusalsAndWrongUsageEndWithCode2AndRunNoReport)
{
    struct Case {
        const char* why;
        QStringList words;
        QString senha;
    };
    const QList<Case> cases{
        {"wrong password", args("teste", {"--texto", "x"}), "errada"},
        {"empty password", args("teste", {"--texto", "x"}), ""},
        {"unknown operator",
         {"teste", "--empresa", "2", "--filial", "2", "--usuario", "999999", "--saida", saida(), "--texto", "x"},
         "vendas"},
        {"unknown company",
         {"teste", "--empresa", "99", "--filial", "1", "--usuario", "000012", "--saida", saida(), "--texto", "x"},
         "vendas"},
        {"unknown branch",
         {"teste", "--empresa", "2", "--filial", "7", "--usuario", "000012", "--saida", saida(), "--texto", "x"},
         "vendas"},
        {"no output file", {"teste", "--empresa", "2", "--filial", "2", "--usuario", "000012"}, "vendas"},
        {"company not a number", {"teste", "--empresa", "dois", "--filial", "2", "--usuario", "000012", "--saida", saida()},
         "vendas"},
        {"option without value", args("teste", {"--texto"}), "vendas"},
        {"word without dashes", args("teste", {"texto", "x"}), "vendas"},
        {"unknown report", args("outro"), "vendas"},
        {"no report", {}, "vendas"},
    };
    // Each case sets its own password so no case fails or passes on the previous one's variable;
    // runs staying 0 shows every refusal comes before the report's function.
    for (const Case& c : cases) {
        qputenv("VV_SENHA", c.senha.toUtf8());
        EXPECT_EQ(run(c.words), 2) << c.why;
        EXPECT_EQ(runs, 0) << c.why;
    }
    // The report's own usage check comes after the login.
    qputenv("VV_SENHA", "vendas");
    // Without --texto the login succeeds and the report runs (runs becomes 1), then its own
    // usageError gives code 2.
    EXPECT_EQ(run(args("teste")), 2);
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandLineTest, AReportThatFailsOrAFileThatCannotBeWrittenEndsWithCode1)
{
    qputenv("VV_SENHA", "vendas");
    EXPECT_EQ(run(args("falha")), 1);
    // A path under folders that do not exist ends with 1 before "teste" runs, since runs stays 0
    // afterwards.
    EXPECT_EQ(run({"teste", "--empresa", "2", "--filial", "2", "--usuario", "000012", "--saida",
                   home->file("nao/existe/saida.txt"), "--texto", "x"}),
              1);
    EXPECT_EQ(runs, 0);
    // Here the names come back in alphabetical order, not in the order SetUp registered them.
    EXPECT_EQ(reports::reportCommandNames(), QStringList({"falha", "teste"}));
}

// The disk fills up while the report is written: the script hears it (code 1, the reason
// on stderr) and finds no truncated file.
TEST_F(CommandLineTest, AFileTheDiskCannotHoldEndsWithCode1AndIsNotLeft)
{
    smalldisk::SmallDisk disk;
    const QString refused = disk.mount(home->file("cheio"));
    if (!refused.isEmpty())
        GTEST_SKIP() << "cannot mount a size-limited file system here: " << refused.toStdString();
    // No free space at all, so the report's first write fails.
    disk.fillLeaving(0);
    qputenv("VV_SENHA", "vendas");
    desktop::ScriptedDialogs dialogs;  // the program's own goes to stderr
    dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
    const QString file = home->file("cheio/saida.txt");
    EXPECT_EQ(run({"teste", "--empresa", "2", "--filial", "2", "--usuario", "000012", "--saida", file, "--texto", "x"}),
              1);
    // runs is 1: the file was opened and the report ran; the failure came while writing.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains("No space left on device")) << dialogs.shown()[0].text.toStdString();
}

}  // namespace
