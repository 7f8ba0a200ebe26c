#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "desktop/CommandLine.h"

// Text reports from the command line, for scheduled printing and scripts:
//
//   vocalvenda [--home DIR] report <name> --empresa N --filial N --usuario CODE --saida FILE [--opt value]...
//   vocalvenda [--home DIR] report <name> ... [--saida FILE] --pdf FILE.pdf
//
// The operator's password comes from the environment variable VV_SENHA or, when that is
// not set, from the first line of standard input. Before the report runs, the company
// (--empresa, its code in the suite's catalogue) and the branch (--filial) are opened as
// the login does, LoginContext is filled, the operator's password is checked, and the
// print state is set to text mode, destination 'V', compression character 15, 66 lines a
// page and outputFileOverride = --saida; no window is shown. The report then runs the
// same engine calls as its window does, so the file holds byte for byte what "VISUALIZAR"
// would have written. With --pdf the printed pages are also drawn into a PDF (the page as
// graphic mode prints it), read back from the text (a temporary file when --saida is absent).
//
// A report adds its command once, from a function of its own that app/main.cpp calls
// before dispatching, for example:
//
//   void registerAgendaCommand()
//   {
//       reports::addReportCommand("agenda", "--vendedor N --de dd/mm/aaaa --ate dd/mm/aaaa",
//                                 [](const reports::ReportArgs& a) {
//                                     const auto vendedor = a.number("vendedor");
//                                     const QDate de = a.date("de");
//                                     if (!vendedor || !de.isValid())
//                                         return reports::usageError(a, "--vendedor e --de são obrigatórios");
//                                     ...print through TextReport.h...
//                                     return 0;
//                                 });
//   }
//
// Exit codes: 0 the report was written; 1 the report failed or the file cannot be
// written (the message is on stderr);
// 2 wrong usage or the login was refused.
namespace reports {

struct ReportArgs {
    QString name;                     // the report's name as typed
    QMap<QString, QString> options;   // every --option with its value, without the dashes

    bool has(const QString& option) const { return options.contains(option); }
    QString text(const QString& option, const QString& fallback = {}) const;
    // The option as a whole number; nullopt when absent or not a number.
    std::optional<int> number(const QString& option) const;
    // The option as a dd/mm/yyyy date; invalid when absent or not a date.
    QDate date(const QString& option) const;
};

using ReportCommand = std::function<int(const ReportArgs&)>;

// Adds (or replaces) the command `name`; `usage` lists the report's own options.
void addReportCommand(const QString& name, const QString& usage, ReportCommand run);
QStringList reportCommandNames();
void clearReportCommands();  // tests

// Writes "<message>" and the report's usage line to stderr; returns 2.
int usageError(const ReportArgs& args, const QString& message);

// What a command-line run needs from the rest of the program.
struct CommandLineEnvironment {
    std::function<void()> registerTables;        // the table definitions the program registers at start
    std::function<QString()> readPasswordLine;   // first line of stdin (replaced in tests)
    // Draws printed pages into a PDF file (the windows' library has the painter); false
    // when the file cannot be written. Unset: --pdf is refused.
    std::function<bool(const QList<QStringList>& pages, const QString& path)> writePdf;
};

// Runs `report <name> [--opt value]...`; `args` are the words after "report". A report
// takes the common options and those its usage names, no other; `--help` (after the name,
// or alone) shows them.
int runReportCommand(const QStringList& args, const CommandLineEnvironment& env);
// The command's words and help, as `vocalvenda --help` lists it.
desktop::CommandSyntax reportCommandSyntax();

// The branch login's operator check: the operator `usuario` of the company's Usuarios
// table, with `senha` matching the stored password. Throws store::Error when the table
// cannot be read.
bool operatorLoginMatches(const QString& usuario, const QString& senha);

}  // namespace reports
