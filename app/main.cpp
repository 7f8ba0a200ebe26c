// vocalvenda [--home PASTA] [--init-demo PASTA] [--clients N] [--tour PASTA]
// vocalvenda [--home PASTA] <comando> ...   (the commands: see commands() below)
//
// The program's own options come before any command word; the words after it are the
// command's, read by the command from its own description (desktop/CommandLine.h), which
// also writes its help. A word that names no command is refused before anything starts.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>

#include "backup/Backup.h"
#include "demo/Demo.h"
#include "desktop/CommandLine.h"
#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "import/ImportCommand.h"
#include "program/Program.h"
#include "reports/Agenda.h"
#include "reports/CadastroCompleto.h"
#include "reports/CommandLine.h"
#include "reports/FichaCliente.h"
#include "reports/PorCidade.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "reports/TextReport.h"
#include "reports/ui/PrintGraphic.h"
#include "store/Engine.h"

namespace {

void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

void printText(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
}

void configureEngine()
{
    store::EngineConfig::current() =
        store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); });
}

// What a command runs with: Qt's argc/argv (an application object is made from them),
// and the words after the command word.
struct Invocation {
    int& argc;
    char** argv;
    QStringList words;
};

// The program's own options.
desktop::CommandSyntax programSyntax()
{
    desktop::CommandSyntax s;
    s.name = QStringLiteral("vocalvenda");
    s.options = {
        {QStringLiteral("home"), QStringLiteral("PASTA"),
         QStringLiteral("pasta de dados e configurações (padrão: $VOCALVENDA_HOME, senão ~/.local/share/vocalvenda)")},
        {QStringLiteral("init-demo"), QStringLiteral("PASTA"),
         QStringLiteral("cria a instalação de demonstração na pasta e termina")},
        {QStringLiteral("clients"), QStringLiteral("N"),
         QStringLiteral("acrescenta N clientes à primeira empresa (testes de volume) e termina")},
        {QStringLiteral("tour"), QStringLiteral("PASTA"), QStringLiteral("grava uma imagem de cada janela na pasta e termina")},
        {QStringLiteral("version"), {}, QStringLiteral("mostra a versão e termina")},
    };
    return s;
}

// The start by the suite's main program: the first argument "Os_Exec" (compared after
// trimming, as every argument of the suite is), then the company's code, an argument not
// read, the operator's code and level.
const QString kSuiteStart = QStringLiteral("Os_Exec");

desktop::CommandSyntax suiteStartSyntax()
{
    desktop::CommandSyntax s;
    s.name = kSuiteStart;
    s.summary = QStringLiteral(
        "iniciado pelo programa principal do sistema: abre a empresa para o operador, sem as perguntas "
        "de empresa e filial; os argumentos são o código da empresa, um argumento não lido, o código e o "
        "nível do operador.");
    s.arguments = {{QStringLiteral("<empresa>"), QStringLiteral("código da empresa no cadastro de empresas")},
                   {QStringLiteral("<x>"), QStringLiteral("não é lido")},
                   {QStringLiteral("<usuario>"), QStringLiteral("código do operador")},
                   {QStringLiteral("<nivel>"), QStringLiteral("nível do operador")}};
    s.moreArguments = true;  // the suite's words past these are not read
    return s;
}

// The windows: the company window (standalone, or for the suite's arguments), or the tour.
int runWindows(int& argc, char** argv, const QStringList& suiteArguments, const QString& tour)
{
    configureEngine();
    // The CNPJ consult's embedded browser shares the windows' OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A failure that escapes a window's handler is shown there and the program goes on.
    desktop::Application app(argc, argv);
    reports::installPrintOutput();  // the desktop's viewer, printers and progress window
    if (!tour.isEmpty())
        return program::runTour(tour);
    return program::runProgram(suiteArguments);
}

int runSuiteStart(Invocation& in)
{
    const desktop::CommandSyntax syntax = suiteStartSyntax();
    const desktop::CommandWords words(syntax, in.words);
    if (words.helpAsked()) {
        printText(stdout, syntax.help());
        return 0;
    }
    if (!words.error().isEmpty()) {
        for (const QString& line : syntax.refusal(words.error()))
            print(stderr, line);
        return 2;
    }
    return runWindows(in.argc, in.argv, QStringList{kSuiteStart} + words.arguments(), {});
}

bool mentionsOption(const QStringList& words, const QString& name)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) {
        return w == "--" + name || w == "-" + name || w.startsWith("--" + name + "=") || w.startsWith("-" + name + "=");
    });
}

// A text report written to a file, with no window: see reports/CommandLine.h.
int runReport(Invocation& in)
{
    // A PDF is drawn with fonts, which need the GUI application; off screen, so no display is needed.
    const bool pdf = mentionsOption(in.words, QStringLiteral("pdf"));
    if (pdf)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = pdf ? std::make_unique<QGuiApplication>(in.argc, in.argv)
                                                : std::make_unique<QCoreApplication>(in.argc, in.argv);
    configureEngine();
    reports::registerAgendaCommand();
    reports::registerPorVendedorCommand();
    reports::registerPorEquipamentoCommand();
    reports::registerFichaClienteCommand();
    reports::registerCadastroCompletoCommand();
    reports::registerPorCidadeCommand();
    reports::CommandLineEnvironment env;
    env.registerTables = [] { program::registerAllTables(); };
    env.readPasswordLine = [] {
        char line[512] = {};
        if (!std::fgets(line, sizeof line, stdin))
            return QString();
        return QString::fromLocal8Bit(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    };
    env.writePdf = [](const QList<QStringList>& pages, const QString& path) {
        return reports::writeTextPagesPdf(pages, reports::printState(), path);
    };
    return reports::runReportCommand(in.words, env);
}

// The firm's Paradox tables brought into the store: see import/ImportCommand.h.
int runImportParadox(Invocation& in)
{
    QCoreApplication app(in.argc, in.argv);
    configureEngine();
    paradox::CommandEnvironment env;
    env.registerTables = [] { program::registerAllTables(); };
    env.out = [](const QString& l) { print(stdout, l); };
    env.err = [](const QString& l) { print(stderr, l); };
    return paradox::runImportCommand(in.words, env);
}

int runBackup(Invocation& in)
{
    QCoreApplication app(in.argc, in.argv);
    return backup::runBackupCommand(in.words);
}

int runRestore(Invocation& in)
{
    QCoreApplication app(in.argc, in.argv);
    return backup::runRestoreCommand(in.words);
}

struct Command {
    desktop::CommandSyntax (*syntax)();
    int (*run)(Invocation&);
};

// Every command of the program, in the order the help lists them.
const QList<Command>& commands()
{
    static const QList<Command> list{
        {reports::reportCommandSyntax, runReport},
        {paradox::importCommandSyntax, runImportParadox},
        {backup::backupCommandSyntax, runBackup},
        {backup::restoreCommandSyntax, runRestore},
        {suiteStartSyntax, runSuiteStart},
    };
    return list;
}

const Command* commandNamed(const QString& word)
{
    for (const Command& c : commands()) {
        const QString name = c.syntax().name;
        if (name == word || (name == kSuiteStart && word.trimmed() == kSuiteStart))
            return &c;
    }
    return nullptr;
}

// Letters to change, add or drop to turn one word into the other.
int editDistance(const QString& a, const QString& b)
{
    QList<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

QString unknownCommand(const QString& word)
{
    QString guess;
    for (const Command& c : commands()) {
        const QString name = c.syntax().name;
        if (editDistance(word.trimmed().toLower(), name.toLower()) <= 2) {
            guess = QStringLiteral("quis dizer %1? ").arg(name);
            break;
        }
    }
    return QStringLiteral("vocalvenda: comando desconhecido: %1 (%2veja vocalvenda --help)").arg(word, guess);
}

QString programHelp()
{
    QString out = QStringLiteral(
        "Uso: vocalvenda [opções]\n"
        "     vocalvenda [--home PASTA] <comando> [argumentos e opções do comando]\n"
        "\n"
        "Cadastro de clientes e fornecedores, contatos, agenda e relatórios (VOCALVENDA).\n"
        "Sem argumentos abre a janela de empresas; com \"Os_Exec\" é iniciado pelo programa principal\n"
        "do sistema com a empresa e o operador já escolhidos.\n"
        "\n"
        "Opções:\n");
    for (const desktop::CommandOption& o : programSyntax().options)
        out += desktop::helpEntry(desktop::optionTerm(o), o.description);
    out += desktop::helpEntry(QStringLiteral("--help"), QStringLiteral("mostra esta ajuda e termina"));
    out += QStringLiteral("\nComandos (vocalvenda <comando> --help mostra a ajuda de cada um):\n");
    for (const Command& c : commands()) {
        const desktop::CommandSyntax syntax = c.syntax();
        out += desktop::helpEntry(syntax.synopsis(), syntax.summary);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Nothing below needs a display until a window is to be shown.
    const desktop::CommandWords options(programSyntax(), args, true);
    if (!options.error().isEmpty()) {
        print(stderr, QStringLiteral("vocalvenda: %1 (veja vocalvenda --help)").arg(options.error()));
        return 2;
    }
    std::optional<qint64> clients;
    if (options.isSet(QStringLiteral("clients"))) {
        bool ok = false;
        clients = options.value(QStringLiteral("clients")).toLongLong(&ok);
        if (!ok || *clients < 0) {
            print(stderr, QStringLiteral("vocalvenda: --clients precisa de um número de clientes"));
            return 2;
        }
    }
    // The command word; a blank first argument is no command (the suite's start reads it so).
    const QStringList rest = options.arguments();
    const Command* command = nullptr;
    if (!rest.isEmpty() && !rest.first().trimmed().isEmpty()) {
        command = commandNamed(rest.first());
        if (!command) {
            print(stderr, unknownCommand(rest.first()));
            return 2;
        }
    }
    const QString home = options.value(QStringLiteral("home"));
    if (!home.isEmpty())
        desktop::Paths::setHome(home);
    if (command) {
        for (const QString& tool : {QStringLiteral("init-demo"), QStringLiteral("clients"), QStringLiteral("tour"),
                                    QStringLiteral("version")}) {
            if (options.isSet(tool)) {
                print(stderr, QStringLiteral("vocalvenda: a opção --%1 não vai com o comando %2 (veja vocalvenda --help)")
                                  .arg(tool, command->syntax().name));
                return 2;
            }
        }
        // `vocalvenda --help <comando>` is the command's own help.
        Invocation in{argc, argv, options.helpAsked() ? QStringList{QStringLiteral("--help")} : rest.mid(1)};
        return command->run(in);
    }
    if (options.helpAsked()) {
        printText(stdout, programHelp());
        return 0;
    }
    if (options.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("vocalvenda " VV_VERSION));
        return 0;
    }
    // The installation tools: no window is shown.
    const QString initDemo = options.value(QStringLiteral("init-demo"));
    if (options.isSet(QStringLiteral("init-demo")) || clients) {
        QCoreApplication app(argc, argv);
        program::registerAllTables();
        try {
            if (!initDemo.isEmpty()) {
                desktop::Paths::setHome(initDemo);
                configureEngine();
                demo::createInstallation();
                print(stdout, "Instalação de demonstração criada em " + desktop::Paths::home());
            }
            if (clients) {
                configureEngine();
                const qint64 n = demo::buildClientRegister(*clients);
                print(stdout, QString("%1 clientes gravados na primeira empresa").arg(n));
            }
        } catch (const std::exception& e) {
            print(stderr, QString::fromLocal8Bit(e.what()));
            return 1;
        }
        return 0;
    }
    return runWindows(argc, argv, rest, options.value(QStringLiteral("tour")));
}
