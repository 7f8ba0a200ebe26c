#pragma once
// vocalvenda [--home PASTA] import-paradox ORIGEM [--into PASTA_DE_DADOS] [--replace] [--catalogue PASTA_DO_SISTEMA]
//
// Without --catalogue: the Paradox tables of ORIGEM into PASTA_DE_DADOS (by default the
// configured data directory, the path of the alias ZELVAR). With --catalogue: Empresa.db
// of PASTA_DO_SISTEMA into the suite folder's catalogue, then each company's folder, read
// under ORIGEM (the old drive's root), into its data directory.
// Prints the rejected rows, the required columns filled or left blank and one line per
// table, writes the same into a report file beside the data, and returns 0 when every row
// came over, 1 when anything was rejected, refused (a damaged file, a table another
// program has open) or missing, 2 for a command line it cannot read.

#include <QString>
#include <QStringList>
#include <functional>

#include "desktop/CommandLine.h"

namespace paradox {

struct CommandEnvironment {
    std::function<void()> registerTables;
    std::function<void(const QString& line)> out;
    std::function<void(const QString& line)> err;
};

int runImportCommand(const QStringList& args, const CommandEnvironment& env);

// The command's words and help.
desktop::CommandSyntax importCommandSyntax();

}  // namespace paradox
