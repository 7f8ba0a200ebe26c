/*
 * Runs text reports from the command line without windows. Each report registers itself by name
 * with a usage string. runReportCommand parses the arguments against that report's syntax, gets
 * the password, opens the company and branch, checks the operator and the output paths, points the
 * print state at a text file, and runs the report. With --pdf, the text file is read back and
 * handed to the environment's PDF writer; without --saida that file is a temporary one. Exit codes
 * are 0 on success, 2 for usage errors and refused logins, and 1 for other failures.
 */
#include "reports/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QList>
#include <QRegularExpression>
#include <cstdio>

#include "common/Parameters.h"
#include "common/passwords/PasswordHash.h"
#include "desktop/Dates.h"
#include "desktop/Paths.h"
#include "reports/PrintedText.h"
#include "reports/TextReport.h"
#include "shell/CompanySelection.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace reports {

namespace {

struct Entry {
    QString usage;
    ReportCommand run;
};

// A function-local static, so the registry exists on first use whenever registration happens. QMap
// keeps the names sorted, so listings and help come out in alphabetical order.
QMap<QString, Entry>& commands()
{
    static QMap<QString, Entry> c;
    return c;
}

void printError(const QString& text)
{
    // Every message goes to stderr in the local 8-bit encoding, one per line.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The options every report takes (the login and the output), before its own.
QList<desktop::CommandOption> commonOptions()
{
    return {
        {QStringLiteral("empresa"), QStringLiteral("N"), QStringLiteral("o código da empresa no cadastro de empresas"),
         true},
        {QStringLiteral("filial"), QStringLiteral("N"), QStringLiteral("a filial"), true},
        {QStringLiteral("usuario"), QStringLiteral("CODIGO"),
         QStringLiteral("o operador; a senha vem da variável VV_SENHA ou, sem ela, da primeira linha da entrada"),
         true},
        {QStringLiteral("saida"), QStringLiteral("ARQUIVO"),
         QStringLiteral("grava o relatório de texto neste arquivo, byte a byte como \"VISUALIZAR\"")},
        {QStringLiteral("pdf"), QStringLiteral("ARQUIVO.pdf"),
         QStringLiteral("grava também (ou, sem --saida, só) as páginas num PDF, como o modo gráfico as imprime")},
    };
}

const QString kSummary = QStringLiteral(
    "grava um relatório de texto em arquivo (--saida) e/ou em PDF (--pdf), sem janelas. "
    "\"vocalvenda report\" sem nome lista os relatórios e suas opções.");

// A report's own options are the ones its usage names: the parser takes those and no other.
QList<desktop::CommandOption> ownOptions(const QString& usage)
{
    // Picks every --name out of the usage and keeps each name once, even when the usage repeats
    // it. For example, "--de dd/mm/aaaa --ate dd/mm/aaaa [--cliente-de N]" yields de, ate and
    // cliente-de.
    static const QRegularExpression option(QStringLiteral("--([a-z][a-z0-9-]*)"));
    QList<desktop::CommandOption> options;
    QStringList seen;
    for (const QRegularExpressionMatch& m : option.globalMatch(usage)) {
        if (seen.contains(m.captured(1)))
            continue;
        seen << m.captured(1);
        desktop::CommandOption o{m.captured(1), QStringLiteral("VALOR"), {}};
        o.hidden = true;  // the usage shows it
        options << o;
    }
    return options;
}

desktop::CommandSyntax reportSyntax(const QString& name)
{
    const auto it = commands().constFind(name);
    // An unregistered name gets only the common options and an empty usage tail.
    const QString own = it == commands().constEnd() ? QString() : it->usage;
    desktop::CommandSyntax s;
    s.name = QStringLiteral("report ") + name;
    s.summary = kSummary;
    s.options = commonOptions() + ownOptions(own);
    s.usageTail = own;
    return s;
}

QString usageLine(const QString& name)
{
    return reportSyntax(name).usage();
}

int listCommands(const QString& message)
{
    printError(message);
    for (auto it = commands().constBegin(); it != commands().constEnd(); ++it)
        printError(usageLine(it.key()));
    // Listing the reports counts as a usage failure and exits with 2.
    return 2;
}

// The company of the catalogue with that code, opened as the company window opens it.
bool selectCompany(int codigo)
{
    std::shared_ptr<store::Database> catalogue = shell::catalogueDatabase();
    const QList<shell::CompanyRow> rows = shell::readCatalogue(*catalogue);
    const int row = shell::rowWithCode(rows, codigo);
    // rowWithCode gives a negative row when no company has that code, and the login context is
    // then left as it was.
    if (row < 0)
        return false;
    shell::LoginContext& ctx = shell::loginContext();
    shell::applyCompanySelection(ctx, rows, row, true, int(rows.size()), QString());
    ctx.BaseLogin = shell::baseLoginDir(common::ReadIniText(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"),
                                                            "BaseLogin", "Base"));
    common::ResetParameters();  // the parameters read belong to the company now open
    return true;
}

// The branch's values, as the branch login sets them. No remote-desktop printing here:
// the report goes to the file asked for.
bool selectBranch(int filial)
{
    store::Table branches(QString::fromLatin1(shell::kZelvar), QStringLiteral("Filial.DB"));
    branches.open();
    // An unknown branch returns here, before any field of the login context is set.
    if (!branches.findKey({filial}))
        return false;
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Filial = branches.value("Filial").toInt();
    ctx.NomeSistema = QStringLiteral("VOCAL-VENDA");
    ctx.FilialNome = branches.value("NOME").toString();
    ctx.FatModNf = branches.value("FATMODNF").toInt();
    ctx.TermServ = false;
    return true;
}

bool canWrite(const QString& path)
{
    const QFileInfo file(path);
    // An existing path must be a writable regular file, and a new path needs an existing writable
    // folder. Nothing is created or truncated by the check.
    if (file.exists())
        return file.isFile() && file.isWritable();
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

void prepareTextOutput(const QString& saida)
{
    PrintState& s = printState();
    // The whole print state is reset first, so no setting from an earlier report carries over.
    s = PrintState{};
    s.compression = kCompressed;
    s.mode = u'T';
    s.destination = u'V';
    s.linesChosen = 66;
    s.pageLength = 66;
    // The path is made absolute now, so it names the same file even if the working directory
    // changes later.
    s.outputFileOverride = QFileInfo(saida).absoluteFilePath();
}

// Company, branch and operator; returns the exit code to stop with, or 0 to go on.
int logIn(const ReportArgs& a, const QString& senha)
{
    const auto empresa = a.number(QStringLiteral("empresa"));
    const auto filial = a.number(QStringLiteral("filial"));
    // The options are checked before any database is touched; at least one of --saida and --pdf is
    // needed.
    if (!empresa || !filial || a.text("usuario").isEmpty() || (a.text("saida").isEmpty() && a.text("pdf").isEmpty()))
        return usageError(a, QStringLiteral("--empresa, --filial, --usuario e --saida ou --pdf são obrigatórios"));
    // The steps run in order, and each refusal returns 2 before the next step.
    if (!selectCompany(*empresa)) {
        printError(QStringLiteral("Empresa não cadastrada : ") + a.text("empresa"));
        return 2;
    }
    if (!selectBranch(*filial)) {
        printError(QStringLiteral("Filial não cadastrada : ") + a.text("filial"));
        return 2;
    }
    if (!operatorLoginMatches(a.text("usuario"), senha)) {
        printError(QStringLiteral("Usuário ou senha inválidos"));
        return 2;
    }
    return 0;
}

}  // namespace

QString ReportArgs::text(const QString& option, const QString& fallback) const
{
    return options.value(option, fallback);
}

std::optional<int> ReportArgs::number(const QString& option) const
{
    bool ok = false;
    // Surrounding spaces are allowed. A missing option reads as an empty string and gives nullopt,
    // as does any text that is not an integer.
    const int n = options.value(option).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QDate ReportArgs::date(const QString& option) const
{
    return desktop::parseDate(options.value(option));
}

void addReportCommand(const QString& name, const QString& usage, ReportCommand run)
{
    // A second registration under the same name replaces the first.
    commands().insert(name, Entry{usage, std::move(run)});
}

QStringList reportCommandNames()
{
    return commands().keys();
}

void clearReportCommands()
{
    commands().clear();
}

int usageError(const ReportArgs& args, const QString& message)
{
    printError(message);
    printError(usageLine(args.name));
    return 2;
}

bool operatorLoginMatches(const QString& usuario, const QString& senha)
{
    const std::shared_ptr<store::Database> db = store::Aliases::database(QString::fromLatin1(shell::kZelvar));
    store::Query q(db, QStringLiteral("SELECT Codigo, Senha, Nivel FROM Usuarios WHERE Codigo = :codigo"));
    q.bind(QStringLiteral(":codigo"), usuario);
    q.exec();
    // A missing row or a non-matching password returns before the login context is touched; on
    // success the stored code and level are copied into it.
    if (q.eof() || !common::operatorPasswordMatches(q.value("Senha").toString(), senha))
        return false;
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Usuario = q.value("Codigo").toString();
    ctx.Nivel = q.value("Nivel").toString();
    return true;
}

desktop::CommandSyntax reportCommandSyntax()
{
    desktop::CommandSyntax s;
    s.name = QStringLiteral("report");
    s.summary = kSummary;
    s.arguments = {{QStringLiteral("NOME"), QStringLiteral("o relatório (lista abaixo)")}};
    s.options = commonOptions();
    s.usageTail = QStringLiteral("[--opcao VALOR]...");
    return s;
}

int runReportCommand(const QStringList& args, const CommandLineEnvironment& env)
{
    // With no report name, a help request prints the general help plus one synopsis per registered
    // report and exits with 0. Without a help request, the list goes to stderr with exit code 2.
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-'))) {
        const desktop::CommandSyntax syntax = reportCommandSyntax();
        if (desktop::CommandWords(syntax, args).helpAsked()) {
            QString help = syntax.help() + QStringLiteral("\nRelatórios e suas opções:\n");
            for (auto it = commands().constBegin(); it != commands().constEnd(); ++it)
                help += QStringLiteral("  ") + reportSyntax(it.key()).synopsis() + u'\n';
            std::fputs(help.toLocal8Bit().constData(), stdout);
            return 0;
        }
        return listCommands(QStringLiteral("Informe o relatório. Relatórios disponíveis:"));
    }
    ReportArgs a;
    a.name = args[0];
    const auto found = commands().constFind(a.name);
    if (found == commands().constEnd())
        return listCommands(QStringLiteral("Relatório desconhecido: ") + a.name);
    const desktop::CommandSyntax syntax = reportSyntax(a.name);
    const desktop::CommandWords words(syntax, args.mid(1));
    if (words.helpAsked()) {
        std::fputs(syntax.help().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!words.error().isEmpty())
        return usageError(a, words.error());
    // Only options the syntax declares are copied, so ReportArgs holds just the common options and
    // the report's own that were given.
    for (const desktop::CommandOption& o : syntax.options) {
        if (words.isSet(o.name))
            a.options.insert(o.name, words.value(o.name));
    }

    // VV_SENHA is used when set. Without it the environment's line reader is asked, and with
    // neither the password is empty. The password is obtained before any table is registered or
    // database opened.
    const QString senha = qEnvironmentVariableIsSet("VV_SENHA")
                              ? qEnvironmentVariable("VV_SENHA")
                              : (env.readPasswordLine ? env.readPasswordLine() : QString());
    try {
        if (env.registerTables)
            env.registerTables();
        // The catalogue is checked after the tables are registered, and its absence exits with 1
        // rather than a usage code.
        if (!shell::catalogueExists()) {
            printError(QStringLiteral("Catálogo de empresas não encontrado em ") + desktop::Paths::suiteDir());
            return 1;
        }
        if (const int refused = logIn(a, senha))
            return refused;
        // The engine ignores an output it cannot open; a script must hear of it. Nothing
        // is created here: a report refused for its own options leaves no file behind.
        for (const QString& file : {a.text("saida"), a.text("pdf")}) {
            if (!file.isEmpty() && !canWrite(file)) {
                printError(QStringLiteral("Não foi possível gravar ") + file);
                return 1;
            }
        }
        const QString pdf = a.text("pdf");
        // Asking for a PDF when the environment has no PDF writer fails here, before the report
        // runs.
        if (!pdf.isEmpty() && !env.writePdf) {
            printError(QStringLiteral("Este programa não grava relatórios em PDF"));
            return 1;
        }
        // With --pdf alone the printed text goes to a temporary file, read back for the PDF.
        QTemporaryDir scratch;
        // The temporary folder lives until this function returns, which is after its text file has
        // been read back for the PDF.
        const QString saida = a.text("saida").isEmpty() ? scratch.filePath(QStringLiteral("relatorio.txt")) : a.text("saida");
        prepareTextOutput(saida);
        const int code = found->run(a);
        // A file the report could not write whole (a full disk) was deleted and its reason
        // written on stderr by the engine.
        if (code == 0 && outputFailed())
            return 1;
        // A failed report returns its own code and no PDF is made; without --pdf the text file is
        // the whole result.
        if (code != 0 || pdf.isEmpty())
            return code;
        QFile printed(saida);
        // A file that cannot be opened reads as empty bytes and goes to printedPages as such.
        const QByteArray raw = printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray();
        // The pages are split by the page length the report left in the print state, which may
        // differ from the 66 set before it ran.
        if (!env.writePdf(printedPages(raw, printState().pageLength), QFileInfo(pdf).absoluteFilePath())) {
            printError(QStringLiteral("Não foi possível gravar ") + pdf);
            return 1;
        }
        return 0;
    } catch (const store::Error& e) {
        // store::Error is caught first so that its own text() is printed; other std::exception
        // types print what(). Both end with exit code 1.
        printError(QStringLiteral("Erro no relatório : ") + e.text());
    } catch (const std::exception& e) {
        printError(QStringLiteral("Erro no relatório : ") + QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

}  // namespace reports
