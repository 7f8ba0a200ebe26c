// The doors to the outside: programs that do not start and addresses that do not open are
// told to the operator with which program and why, by the real doors (real processes,
// real files) and the scripted ones alike; the desktop's doors open addresses with the
// opener program of the settings; a wait on outside work lets the program's events flow
// and, past a moment, shows "Aguarde" with "Cancelar".
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/DesktopOutside.h"
#include "desktop/ui/QtDialogs.h"
#include "support/TestSupport.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using desktop::Outside;

// Files standing for outside programs: the echo helper (it writes its folder and its
// arguments to VV_ECHO_OUT), a text file without permission to run, a folder, a script
// whose interpreter is not there, and names that are nowhere.
class OutsideDoors : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = home.file("programas");
        ASSERT_TRUE(QDir().mkpath(dir + "/pasta"));
        echo = dir + "/eco";
        ASSERT_TRUE(QFile::copy(testsupport::helperPath("desktop_echo"), echo));
        outFile = home.file("eco.txt");
        qputenv("VV_ECHO_OUT", outFile.toLocal8Bit());
        plain = write("texto.txt", "nada a executar\n", QFile::ReadOwner | QFile::WriteOwner);
        noInterpreter = write("roteiro.sh", "#!/nao/existe/sh\necho oi\n",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        desktop::clearModalHandlers();
        desktop::clearUnexpectedModals();
    }
    void TearDown() override
    {
        qunsetenv("VV_ECHO_OUT");
        EXPECT_EQ(desktop::pendingModalHandlers(), 0);
        EXPECT_TRUE(desktop::unexpectedModals().isEmpty()) << desktop::unexpectedModals().join(", ").toStdString();
        desktop::clearModalHandlers();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }
    QString write(const QString& name, const QByteArray& text, QFile::Permissions permissions)
    {
        QFile f(dir + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        f.setPermissions(permissions);
        return f.fileName();
    }
    // What the echo helper wrote: its folder, then its arguments.
    QStringList echoed(int waitMs = 10000) const
    {
        QTest::qWaitFor([&] { return QFile::exists(outFile); }, waitMs);
        QFile f(outFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    static QString q(const QString& program) { return "\"" + program + "\""; }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    QString dir, echo, outFile, plain, noInterpreter;
};

// Each program that cannot start, through each door that starts programs: the operator
// reads which program and why, and the door answers that it did not start.
TEST_F(OutsideDoors, AProgramThatDoesNotStartIsToldWithWhichAndWhy)
{
    const struct {
        const char* what;
        QString program;
        QString workingDir;
        QString told;  // exactly, or the part before the system's words
        bool systemWords;
    } cases[] = {
        {"missing", dir + "/nao-existe", {}, "O programa " + q(dir + "/nao-existe") + " não foi encontrado.", false},
        {"a name on no folder of PATH", "vv-programa-inexistente", {},
         "O programa \"vv-programa-inexistente\" não foi encontrado.", false},
        {"relative, missing in the working folder", "./eco-sumido", dir, "O programa \"./eco-sumido\" não foi encontrado.",
         false},
        {"not executable", plain, {}, "O programa " + q(plain) + " não é executável (sem permissão de execução).",
         false},
        {"a folder", dir + "/pasta", {}, "O programa " + q(dir + "/pasta") + " não é executável (sem permissão de execução).",
         false},
        {"refused by the system", noInterpreter, {}, "O programa " + q(noInterpreter) + " não pôde ser iniciado: ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto check = [&](const QString& shown) {
            if (c.systemWords) {
                EXPECT_TRUE(shown.startsWith(c.told)) << shown.toStdString();
                EXPECT_GT(shown.size(), c.told.size() + 1) << "the system's words are missing";
            } else {
                EXPECT_EQ(shown, c.told);
            }
        };
        // Waited for.
        dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
        const Outside::Finished f = desktop::outside().runAndWait(c.program, {"1"}, c.workingDir);
        EXPECT_FALSE(f.started);
        ASSERT_FALSE(dialogs.texts().isEmpty());
        check(dialogs.texts().last());
        EXPECT_EQ(f.error, dialogs.texts().last());
        // Started and left to run.
        dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(desktop::outside().start(c.program, {"1"}, c.workingDir));
        check(dialogs.texts().last());
        // A caller that tells it in its own words gets the text, and nothing is shown.
        const int shown = dialogs.shown().size();
        QString error;
        EXPECT_FALSE(desktop::outside().start(c.program, {"1"}, c.workingDir, &error));
        check(error);
        EXPECT_EQ(dialogs.shown().size(), shown);
    }
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(outFile));
}

TEST_F(OutsideDoors, AProgramThatStartsRunsInItsFolderWithItsArgumentsAndNothingIsTold)
{
    // Relative to the working folder, as the system takes it.
    const Outside::Finished f = desktop::outside().runAndWait("./eco", {"um", "dois três"}, dir);
    EXPECT_TRUE(f.succeeded()) << f.error.toStdString();
    EXPECT_EQ(echoed().mid(1), (QStringList{"um", "dois três"}));
    QFile::remove(outFile);
    EXPECT_TRUE(desktop::outside().start(echo, {"3"}, dir));
    const QStringList lines = echoed();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(dir).canonicalPath());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The desktop's doors open addresses and files with the opener program of the settings,
// the address its one argument; what keeps one from opening is told with the opener's name.
TEST_F(OutsideDoors, TheDesktopOpensAddressesWithItsOpenerAndTellsWhyOneDidNotOpen)
{
    desktop::DesktopOutside doors;
    desktop::setOutside(&doors);
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { desktop::setOutside(nullptr); });
    const QString document = write("lista.xlsx", "planilha", QFile::ReadOwner | QFile::WriteOwner);
    const QUrl file = QUrl::fromLocalFile(document);
    const QUrl page("http://127.0.0.1:9/ajuda/Hlp_foInfCadastrais.html");

    desktop::Settings::setValue(desktop::kOpenerSetting, echo);
    EXPECT_TRUE(desktop::outside().openUrl(file, false));
    EXPECT_EQ(echoed().mid(1), QStringList{document});
    QFile::remove(outFile);
    EXPECT_TRUE(desktop::outside().openUrl(page, true));
    EXPECT_EQ(echoed().mid(1), QStringList{page.toString()});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const QString head = "Não foi possível abrir \"" + document + "\": ";
    const struct {
        const char* what;
        QString opener;  // the setting; empty: the default, with a PATH where it is not
        QUrl address;
        QString told;
    } cases[] = {
        {"opener missing", dir + "/abridor", file, head + "o programa " + q(dir + "/abridor") + " não foi encontrado."},
        {"opener not executable", plain, file,
         head + "o programa " + q(plain) + " não é executável (sem permissão de execução)."},
        {"the default opener on no folder of PATH", "", file, head + "o programa \"xdg-open\" não foi encontrado."},
        {"the document is not there", echo, QUrl::fromLocalFile(dir + "/sumiu.pdf"),
         "Não foi possível abrir \"" + dir + "/sumiu.pdf\": o arquivo não foi encontrado."},
        {"a page, opener missing", dir + "/abridor", page,
         "Não foi possível abrir \"" + page.toString() + "\": o programa " + q(dir + "/abridor") + " não foi encontrado."},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(outFile);
        desktop::Settings::setValue(desktop::kOpenerSetting, c.opener);
        if (c.opener.isEmpty())
            qputenv("PATH", dir.toLocal8Bit());
        dialogs.expectDlg(c.told, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(desktop::outside().openUrl(c.address, false));
        QString error;
        EXPECT_FALSE(desktop::outside().openUrl(c.address, false, &error));
        EXPECT_EQ(error, c.told);
        qputenv("PATH", path);
    }
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(outFile));
}

// Without the window system (the command-line program, the fallback doors) an address
// cannot be opened, and that is said too; the scripted doors tell their refusals the same way.
TEST_F(OutsideDoors, RefusalsOfTheFallbackAndOfTheScriptedDoorsAreToldAsWell)
{
    const QUrl page("http://127.0.0.1:9/pagina");
    dialogs.expectDlg("Não foi possível abrir \"http://127.0.0.1:9/pagina\": não há área de trabalho para abri-lo "
                      "neste programa.",
                      MsgKind::Error, Answer::Ok);
    EXPECT_FALSE(desktop::outside().openUrl(page, false));

    desktop::ScriptedOutside scripted;
    scripted.setStarts(false, "Permission denied");
    dialogs.expectDlg("O programa \"/opt/boleto/bb\" não pôde ser iniciado: Permission denied.", MsgKind::Error,
                      Answer::Ok);
    EXPECT_FALSE(desktop::outside().start("/opt/boleto/bb", {}, {}));
    scripted.setFinished({false, -1, "No such file or directory", {}, {}});
    dialogs.expectDlg("O programa \"/opt/nfe/nfe\" não pôde ser iniciado: No such file or directory.", MsgKind::Error,
                      Answer::Ok);
    EXPECT_FALSE(desktop::outside().runAndWait("/opt/nfe/nfe", {}, {}).started);
    EXPECT_EQ(scripted.calls().size(), 2);
    EXPECT_TRUE(dialogs.allUsed());
}

// ---- waiting on outside work ----

class Waiting : public OutsideDoors {
protected:
    // Work that ends after `ms`, measured on a clock of its own (not by the loop's events).
    static std::function<bool()> endsAfter(int ms)
    {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        return [clock, ms] { return clock->elapsed() >= ms; };
    }
    desktop::DesktopOutside doors;
};

TEST_F(Waiting, TheProgramsEventsFlowWhileItWaits)
{
    const struct {
        const char* what;
        Outside* doors;
    } cases[] = {{"fallback", &desktop::outside()}, {"desktop", &doors}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        // A moment's wait: the desktop shows no window for it (none is expected here).
        EXPECT_TRUE(c.doors->waitFor("Conectando...", endsAfter(250)));
        EXPECT_GE(ticks, 5);
    }
}

TEST_F(Waiting, ALongerWaitShowsWhatIsAwaitedAndClosesByItselfWhenTheWorkEnds)
{
    QString shownText;
    bool ended = false;
    desktop::queueModalHandler([&](QDialog& d) {
        shownText = d.findChild<QLabel*>("LbAguarde")->text();
        EXPECT_EQ(d.windowTitle(), "Aguarde");
        EXPECT_NE(d.findChild<QPushButton*>("BtnCancelar"), nullptr);
        ended = QTest::qWaitFor([&] { return !d.isVisible(); }, 10000);
        return d.result();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(doors.waitFor("Conectando ao servidor de referência 127.0.0.1:3050...", endsAfter(1200)));
    EXPECT_TRUE(ended);
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_EQ(shownText, "Conectando ao servidor de referência 127.0.0.1:3050...");
}

TEST_F(Waiting, CancelarEndsTheWaitAtOnce)
{
    desktop::queueModalHandler([&](QDialog& d) {
        QTest::qWait(200);
        d.findChild<QPushButton*>("BtnCancelar")->click();
        return d.result();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(doors.waitFor("Conectando...", [] { return false; }));
    EXPECT_LT(clock.elapsed(), 3000);

    // The scripted doors give up when told to.
    desktop::ScriptedOutside scripted;
    scripted.setGivesUpAfter(300);
    clock.restart();
    EXPECT_FALSE(desktop::outside().waitFor("Conectando...", [] { return false; }));
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(scripted.calls().size(), 1);
    EXPECT_EQ(scripted.calls()[0].kind, desktop::ScriptedOutside::Call::Wait);
    EXPECT_EQ(scripted.calls()[0].program, "Conectando...");
}

}  // namespace
