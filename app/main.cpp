// vocalvenda [--home DIR] [--init-demo DIR] [--clients N] [--tour OUTDIR] [Os_Exec <empresa> <x> <usuario> <nivel>]
// vocalvenda [--home DIR] report <name> --empresa N --filial N --usuario CODE --saida FILE [--opt value]...
// vocalvenda [--home DIR] import-paradox SOURCE_DIR [--into DATA_DIR] [--replace] [--catalogue SUITE_DIR]
// vocalvenda [--home DIR] backup DEST | restore ARCHIVE [--into HOME] [--force]
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

#include "backup/Backup.h"
#include "demo/Demo.h"
#include "import/ImportCommand.h"
#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "reports/Agenda.h"
#include "reports/CadastroCompleto.h"
#include "reports/CommandLine.h"
#include "reports/FichaCliente.h"
#include "reports/PorCidade.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "reports/TextReport.h"
#include "reports/ui/PrintGraphic.h"
#include "program/Program.h"
#include "store/Engine.h"

namespace {

const char* const kHelp =
    "Uso: vocalvenda [opções] [Os_Exec <empresa> <x> <usuario> <nivel>]\n"
    "     vocalvenda [--home PASTA] report <nome> --empresa N --filial N --usuario CODIGO\n"
    "                [--saida ARQUIVO] [--pdf ARQUIVO.pdf] [--opcao valor]...\n"
    "     vocalvenda [--home PASTA] backup PASTA_DESTINO\n"
    "     vocalvenda [--home PASTA] restore ARQUIVO [--into PASTA] [--force]\n"
    "\n"
    "Cadastro de clientes e fornecedores, contatos, agenda e relatórios (VOCALVENDA).\n"
    "Sem argumentos abre a janela de empresas; com \"Os_Exec\" é iniciado pelo programa principal\n"
    "do sistema com a empresa e o operador já escolhidos.\n"
    "\n"
    "Opções:\n"
    "  --home PASTA        pasta de dados e configurações (padrão: $VOCALVENDA_HOME, senão\n"
    "                      ~/.local/share/vocalvenda)\n"
    "  --init-demo PASTA   cria a instalação de demonstração na pasta e termina\n"
    "  --clients N         acrescenta N clientes à primeira empresa (testes de volume) e termina\n"
    "  --tour PASTA        grava uma imagem de cada janela na pasta e termina\n"
    "  --help              mostra esta ajuda e termina\n"
    "  --version           mostra a versão e termina\n"
    "\n"
    "Comandos:\n"
    "  report <nome> ...   grava um relatório de texto em arquivo (--saida) e/ou em PDF (--pdf),\n"
    "                      sem janelas;\n"
    "                      \"vocalvenda report\" sem nome lista os relatórios e suas opções\n"
    "%IMPORT%"
    "  backup PASTA_DESTINO\n"
    "                      cópia de segurança de toda a instalação (empresas, cadastro de\n"
    "                      empresas, banco de login), feita com o programa em uso, num arquivo\n"
    "                      datado vocalvenda-copia-AAAAMMDD-HHMMSS.tar.gz na pasta destino\n"
    "  restore ARQUIVO [--into PASTA] [--force]\n"
    "                      restaura a cópia na pasta da instalação (ou em --into), que precisa\n"
    "                      estar vazia (--force substitui o que houver) e confere as linhas\n"
    "                      de cada tabela com o manifesto da cópia\n"
    "\n"
    "Argumentos do programa principal do sistema:\n"
    "  Os_Exec <empresa> <x> <usuario> <nivel>\n"
    "                      código da empresa, um argumento não lido, código e nível do operador\n";

struct Options {
    bool help = false;
    bool version = false;
    QString home;
    QString initDemo;
    QString tour;
    std::optional<qint64> clients;
    QStringList suiteArguments;  // what the suite's main program passes, in order
    QString error;
};

Options parseOptions(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("vocalvenda: a opção %1 precisa de um valor").arg(a);
                return {};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--home") {
            o.home = value();
        } else if (a == "--init-demo") {
            o.initDemo = value();
        } else if (a == "--tour") {
            o.tour = value();
        } else if (a == "--clients") {
            bool ok = false;
            const qint64 n = value().toLongLong(&ok);
            if (!ok || n < 0)
                o.error = QStringLiteral("vocalvenda: --clients precisa de um número de clientes");
            o.clients = n;
        } else if (a.startsWith(QLatin1Char('-'))) {
            o.error = QStringLiteral("vocalvenda: opção desconhecida: %1 (veja vocalvenda --help)").arg(a);
        } else {
            o.suiteArguments << a;
        }
        if (!o.error.isEmpty())
            break;
    }
    return o;
}

void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

// The installation tools: no window is shown.
int runInstallationTools(const Options& o)
{
    program::registerAllTables();
    try {
        if (!o.initDemo.isEmpty()) {
            desktop::Paths::setHome(o.initDemo);
            store::EngineConfig::current() = store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); });
            demo::createInstallation();
            print(stdout, "Instalação de demonstração criada em " + desktop::Paths::home());
        }
        if (o.clients) {
            const qint64 n = demo::buildClientRegister(*o.clients);
            print(stdout, QString("%1 clientes gravados na primeira empresa").arg(n));
        }
    } catch (const std::exception& e) {
        print(stderr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return 0;
}

// Position of the command word (`word`) when the command line asks for that command (only
// --home may come before it); -1 otherwise.
int commandWord(const QStringList& args, const char* word)
{
    int i = 1;
    while (i + 1 < args.size() && args[i] == "--home")
        i += 2;
    return i < args.size() && args[i] == QLatin1String(word) ? i : -1;
}

int reportWord(const QStringList& args)
{
    return commandWord(args, "report");
}

// The firm's Paradox tables brought into the store: see import/ImportCommand.h.
int runImportParadox(int argc, char** argv, const QStringList& args, int at)
{
    for (int i = 1; i < at; i += 2)
        desktop::Paths::setHome(args[i + 1]);
    QCoreApplication app(argc, argv);
    store::EngineConfig::current() = store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); });
    paradox::CommandEnvironment env;
    env.registerTables = [] { program::registerAllTables(); };
    env.out = [](const QString& l) { print(stdout, l); };
    env.err = [](const QString& l) { print(stderr, l); };
    return paradox::runImportCommand(args.mid(at + 1), env);
}

// A text report written to a file, with no window: see reports/CommandLine.h.
int runReport(int argc, char** argv, const QStringList& args, int reportAt)
{
    for (int i = 1; i < reportAt; i += 2)
        desktop::Paths::setHome(args[i + 1]);
    // A PDF is drawn with fonts, which need the GUI application; off screen, so no display is needed.
    const bool pdf = args.mid(reportAt).contains("--pdf");
    if (pdf)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        pdf ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    store::EngineConfig::current() = store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); });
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
    return reports::runReportCommand(args.mid(reportAt + 1), env);
}

// Position of the word "backup" or "restore" (only --home may come before it); -1 otherwise.
int backupWord(const QStringList& args)
{
    int i = 1;
    while (i + 1 < args.size() && args[i] == "--home")
        i += 2;
    return i < args.size() && (args[i] == "backup" || args[i] == "restore") ? i : -1;
}

int runBackup(int argc, char** argv, const QStringList& args, int at)
{
    for (int i = 1; i < at; i += 2)
        desktop::Paths::setHome(args[i + 1]);
    QCoreApplication app(argc, argv);
    const QStringList words = args.mid(at + 1);
    return args[at] == "backup" ? backup::runBackupCommand(words) : backup::runRestoreCommand(words);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const int at = reportWord(args); at > 0)
        return runReport(argc, argv, args, at);
    if (const int at = commandWord(args, "import-paradox"); at > 0)
        return runImportParadox(argc, argv, args, at);
    if (const int at = backupWord(args); at > 0)
        return runBackup(argc, argv, args, at);
    const Options o = parseOptions(args);
    if (!o.error.isEmpty()) {
        print(stderr, o.error);
        return 2;
    }
    // Neither needs a display.
    if (o.help) {
        std::fputs(QString::fromUtf8(kHelp).replace("%IMPORT%", paradox::importCommandHelp()).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    if (o.version) {
        print(stdout, QStringLiteral("vocalvenda " VV_VERSION));
        return 0;
    }
    if (!o.home.isEmpty())
        desktop::Paths::setHome(o.home);
    store::EngineConfig::current() = store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); });
    if (!o.initDemo.isEmpty() || o.clients) {
        QCoreApplication app(argc, argv);  // no display needed
        return runInstallationTools(o);
    }
    // The CNPJ consult's embedded browser shares the windows' OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A failure that escapes a window's handler is shown there and the program goes on.
    desktop::Application app(argc, argv);
    reports::installPrintOutput();  // the desktop's viewer, printers and progress window
    if (!o.tour.isEmpty())
        return program::runTour(o.tour);
    return program::runProgram(o.suiteArguments);
}
