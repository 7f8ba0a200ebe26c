// The built program's command line, run as a process with no display: each command word
// is read by its own parser, help comes from the same description, a mistyped word is
// refused at once, and the manual page lists what the parsers accept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "support/TestSupport.h"

namespace {

// The result of one run. code stays -1 when the process crashed or was killed after the timeout;
// out and err hold its decoded standard output and error.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test stops here when the built program is absent, rather than reporting every
        // command as failed.
        ASSERT_TRUE(QFileInfo::exists(program)) << "the program is not built: " << program.toStdString();
    }

    // The program as a script or a terminal runs it: no display, no window system named,
    // standard input closed, and a home folder of its own.
    Outcome run(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these variables gone the child sees no display or platform choice and inherits no
        // VV_SENHA value from the test's own environment.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VV_SENHA"})
            env.remove(name);
        // Every run uses the fixture's temporary home, which the first test checks is still empty
        // after all its cases.
        env.insert("VOCALVENDA_HOME", home.path());
        p.setProcessEnvironment(env);
        p.start(program, args);
        // Closing the write channel gives the program end-of-file on standard input at once, so a
        // command that reads input ends instead of waiting until the timeout.
        p.closeWriteChannel();
        Outcome r;
        // A run still going after 30 seconds is killed and waited for, then reported only through
        // err, with code left at -1.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            r.err = "(still running after 30 s)";
            return r;
        }
        // A crash counts as -1 whatever exitCode reports, so a crashed run never matches an
        // expected 0 or 2.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err += QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // The commands `vocalvenda --help` lists: the first word of each entry of "Comandos".
    QStringList listedCommands() const
    {
        const Outcome help = run({"--help"});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed help run is recorded and whatever names were parsed are still returned.
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        const QStringList lines = help.out.split('\n');
        QStringList names;
        bool inCommands = false;
        for (const QString& line : lines) {
            if (line.startsWith("Comandos")) {
                inCommands = true;
                continue;
            }
            // After the line starting "Comandos", a line indented by exactly two spaces gives its
            // first word, as "  backup PASTA" gives "backup". Deeper-indented lines are skipped as
            // continuations, and the first non-empty line without the two-space indent ends the
            // section.
            if (inCommands && line.startsWith("  ") && !line.at(2).isSpace())
                names << line.mid(2).section(' ', 0, 0);
            else if (inCommands && !line.startsWith("  ") && !line.isEmpty())
                break;
        }
        return names;
    }

    testsupport::TempHome home;
    const QString program = testsupport::helperPath("../app/vocalvenda");
};

// Each case gives the arguments, the expected exit code, and a fragment that must appear in the
// output for that code.
TEST_F(ProgramCommandLine, EachCommandLineEndsWithItsStatusAndMessage)
{
    struct Case {
        const char* why;
        QStringList args;
        int code;
        QString out;  // part of the standard output (exit 0) or of the error output
    };
    // Help and version exit 0, and every refusal exits 2. The cases cover the global options, each
    // command's own parser, the report subcommands and the suite start word. The start word "
    // Os_Exec " with spaces is accepted while "os_exec" is refused with a suggestion, so the word
    // is trimmed but compared with its case.
    const QList<Case> cases{
        {"version", {"--version"}, 0, "vocalvenda 0."},
        {"short help", {"-h"}, 0, "Uso: vocalvenda [opções]"},
        {"mistyped command", {"reprot"}, 2, "vocalvenda: comando desconhecido: reprot (quis dizer report? veja vocalvenda --help)"},
        {"unknown command after --home", {"--home", home.path(), "importar", "x"}, 2,
         "vocalvenda: comando desconhecido: importar (veja vocalvenda --help)"},
        {"suite start in the wrong case", {"os_exec", "1", "x", "000012", "SUP"}, 2,
         "comando desconhecido: os_exec (quis dizer Os_Exec? veja"},
        {"option without its value", {"--home"}, 2, "vocalvenda: a opção --home precisa de um valor"},
        {"option after a single dash", {"-ajuda"}, 2, "vocalvenda: opção desconhecida: -ajuda"},
        {"tool option with a command", {"--tour", home.file("fotos"), "backup", home.file("c")}, 2,
         "vocalvenda: a opção --tour não vai com o comando backup"},

        {"backup's help", {"backup", "--help"}, 0, "Uso: vocalvenda [--home PASTA] backup PASTA_DESTINO\n"},
        {"help of a command asked first", {"--help", "restore"}, 0,
         "Uso: vocalvenda [--home PASTA] restore ARQUIVO [--into PASTA] [--force]\n"},
        {"backup with two folders", {"backup", home.file("a"), home.file("b")}, 2,
         "vocalvenda backup: argumento a mais: " + home.file("b")},
        {"restore with a mistyped option", {"restore", home.file("c.tar.gz"), "--forca"}, 2,
         "vocalvenda restore: opção desconhecida: --forca"},
        {"restore's flag given a value", {"restore", home.file("c.tar.gz"), "--force=sim"}, 2,
         "vocalvenda restore: a opção --force não leva valor"},

        {"import's help", {"import-paradox", "-h"}, 0, "  --catalogue PASTA_DO_SISTEMA\n"},
        {"import's value option at the end", {"import-paradox", home.path(), "--into"}, 2,
         "vocalvenda import-paradox: a opção --into precisa de um valor"},

        {"report's help lists the reports", {"report", "--help"}, 0, "  report agenda --empresa N --filial N"},
        {"a report's help", {"report", "porequipamento", "--help"}, 0,
         "[--pdf ARQUIVO.pdf] [--vendedor N] [--equipamento N] [--tipo N] [--marca N] [--modelo N]"},
        {"a report's mistyped option", {"report", "agenda", "--empresa", "1", "--filial", "1", "--usuario", "000012",
                                        "--saida", home.file("a.txt"), "--vendedro", "3"},
         2, "opção desconhecida: --vendedro"},
        {"a report's option of another report",
         {"report", "ficha", "--empresa", "1", "--filial", "1", "--usuario", "000012", "--saida", home.file("f.txt"),
          "--ordem", "codigo"},
         2, "opção desconhecida: --ordem"},

        {"suite start's help", {"Os_Exec", "--help"}, 0, "Uso: vocalvenda [--home PASTA] Os_Exec <empresa> <x> <usuario> <nivel>"},
        {"suite start with an unknown option", {" Os_Exec ", "1", "x", "000012", "SUP", "--depressa"}, 2,
         "vocalvenda Os_Exec: opção desconhecida: --depressa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        // The stream checked follows the expected code: successful runs answer on standard output,
        // refused ones on standard error.
        const QString& said = c.code == 0 ? r.out : r.err;
        EXPECT_TRUE(said.contains(c.out)) << c.args.join(' ').toStdString() << ":\n" << said.toStdString();
        // A refused run must also leave standard output empty.
        if (c.code != 0) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
    // Nothing above opened the installation or wrote into it.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
}

// Every command the help lists answers its own --help, and the manual page names the
// command in its synopsis and in its list of commands, and every option the help shows.
TEST_F(ProgramCommandLine, TheManualPageListsEveryCommandAndOption)
{
    // The manual page is read from the packaging folder of the source tree, found through
    // VV_TESTS_SOURCE_DIR.
    QFile file(QStringLiteral(VV_TESTS_SOURCE_DIR "/../packaging/vocalvenda.1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Roff writes hyphens as "\-"; turning them back into "-" lets plain option names such as
    // "--home" match.
    const QString manual = QString::fromUtf8(file.readAll()).replace("\\-", "-");
    // section returns the text from ".SH title" up to the next ".SH" heading, or to the end of the
    // page. A missing heading gives an empty string, so the matches below fail instead of
    // searching the whole page.
    const auto section = [&](const QString& title) {
        const qsizetype from = manual.indexOf(".SH " + title);
        const qsizetype to = manual.indexOf("\n.SH ", from + 1);
        return from < 0 ? QString() : manual.mid(from, to < 0 ? -1 : to - from);
    };
    const QString synopsis = section("SINOPSE");
    const QString commandsSection = section("COMANDOS");

    // If these three are not found, the help's command list was not parsed, and the loop below
    // would check too few commands.
    const QStringList commands = listedCommands();
    EXPECT_TRUE(commands.contains("report") && commands.contains("import-paradox") && commands.contains("Os_Exec"))
        << commands.join(' ').toStdString();
    // Options are gathered from the top-level help and from each command's help. A line of two
    // spaces followed by "--" and lower-case letters or hyphens contributes that option name, and
    // "--help" is always included.
    QStringList options = {"--help"};
    auto optionsShown = [&options](const QString& help) {
        static const QRegularExpression option("^  (--[a-z][a-z-]*)", QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& m : option.globalMatch(help))
            options << m.captured(1);
    };
    optionsShown(run({"--help"}).out);
    for (const QString& name : commands) {
        SCOPED_TRACE(name.toStdString());
        const Outcome help = run({name, "--help"});
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        // Each command's help must start with the shared usage prefix followed by its own name and
        // a space.
        EXPECT_TRUE(help.out.startsWith("Uso: vocalvenda [--home PASTA] " + name + " ")) << help.out.toStdString();
        optionsShown(help.out);
        // The name must stand as a whole word in the synopsis: after the start of a line, a blank
        // or "[", and before the end of a line or a blank. So "report" inside "reports" does not
        // count.
        const QRegularExpression word("(^|[\\s\\[])" + QRegularExpression::escape(name) + "($|\\s)",
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(word.match(synopsis).hasMatch()) << "the manual's synopsis lacks " << name.toStdString();
        // In the COMANDOS section each command needs a ".TP" line followed directly by ".B" or
        // ".BI" and the name.
        const QRegularExpression entry("\\.TP\n\\.BI? " + QRegularExpression::escape(name) + "(\\s|$)");
        EXPECT_TRUE(entry.match(commandsSection).hasMatch())
            << "the manual's list of commands lacks " << name.toStdString();
    }
    // Options that several commands show are checked only once.
    options.removeDuplicates();
    for (const QString& option : options)
        EXPECT_TRUE(manual.contains(option)) << "the manual does not mention " << option.toStdString();
}

}  // namespace
