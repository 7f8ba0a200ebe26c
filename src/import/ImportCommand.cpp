/*
 * Describes the import-paradox command's words and runs the command. The syntax parses the
 * arguments. A help request prints the help and returns 0, and a line it cannot read prints the
 * refusal and returns 2. Only a request that passed every check reaches runImport. All output goes
 * through the environment's out and err functions, and the table registration hook runs only after
 * the checks.
 */
#include "import/ImportCommand.h"

#include <QDir>
#include <exception>

#include "import/ParadoxImport.h"

namespace paradox {

desktop::CommandSyntax importCommandSyntax()
{
    desktop::CommandSyntax s;
    s.name = QStringLiteral("import-paradox");
    s.summary = QStringLiteral(
        "importa as tabelas Paradox (.DB, .MB) da pasta ORIGEM para a pasta de dados (padrão: a pasta "
        "de dados configurada); --replace substitui os registros de tabelas que já têm dados; "
        "--catalogue importa o catálogo Empresa.db da pasta do sistema e a pasta de cada empresa, lida "
        "sob ORIGEM. Termina com 0 quando todas as linhas vieram, 1 quando alguma foi recusada.");
    s.arguments = {{QStringLiteral("ORIGEM"),
                    QStringLiteral("a pasta das tabelas (com --catalogue, a raiz do disco antigo)")}};
    s.options = {
        {QStringLiteral("into"), QStringLiteral("PASTA"), QStringLiteral("a pasta de dados que recebe as tabelas")},
        {QStringLiteral("replace"), {}, QStringLiteral("substitui os registros de tabelas que já têm dados")},
        {QStringLiteral("catalogue"), QStringLiteral("PASTA_DO_SISTEMA"),
         QStringLiteral("importa o catálogo Empresa.db dessa pasta e a pasta de cada empresa")},
    };
    return s;
}

int runImportCommand(const QStringList& args, const CommandEnvironment& env)
{
    const desktop::CommandSyntax syntax = importCommandSyntax();
    // Sends each line of the syntax's refusal for why to err, and gives 2, the code for a command
    // line that cannot be read.
    auto usage = [&](const QString& why) {
        for (const QString& line : syntax.refusal(why))
            env.err(line);
        return 2;
    };
    const desktop::CommandWords words(syntax, args);
    if (words.helpAsked()) {
        QString help = syntax.help();
        // help() ends with a newline; without the chop, split would produce a last, empty line.
        help.chop(1);  // the last line's end
        for (const QString& line : help.split(QLatin1Char('\n')))
            env.out(line);
        return 0;
    }
    if (!words.error().isEmpty())
        return usage(words.error());
    const QString source = words.arguments().value(0);
    const QString into = words.value(QStringLiteral("into"));
    const QString catalogue = words.value(QStringLiteral("catalogue"));
    const bool replace = words.isSet(QStringLiteral("replace"));
    // An option given with an empty value is refused, rather than falling back to the default data
    // folder.
    if (words.isSet(QStringLiteral("into")) && into.isEmpty())
        return usage(QStringLiteral("a opção --into precisa de uma pasta"));
    if (words.isSet(QStringLiteral("catalogue")) && catalogue.isEmpty())
        return usage(QStringLiteral("a opção --catalogue precisa de uma pasta"));
    if (source.isEmpty())
        return usage(QStringLiteral("falta a pasta de origem"));
    // Checked after the value checks, so --into with no folder is reported as that and not as this
    // combination.
    if (!catalogue.isEmpty() && !into.isEmpty())
        return usage(QStringLiteral("--into e --catalogue não vão juntos: com o catálogo cada empresa vai para a sua pasta"));
    // A missing folder also gives 2, before any table is registered or anything is written.
    if (!QDir(source).exists()) {
        env.err(QStringLiteral("vocalvenda import-paradox: pasta de origem não encontrada: %1").arg(source));
        return 2;
    }
    if (!catalogue.isEmpty() && !QDir(catalogue).exists()) {
        env.err(QStringLiteral("vocalvenda import-paradox: pasta do sistema não encontrada: %1").arg(catalogue));
        return 2;
    }
    if (env.registerTables)
        env.registerTables();

    ImportRequest request;
    request.source = source;
    request.into = into;
    request.catalogue = catalogue;
    request.options.replace = replace;
    ImportRun run;
    // A thrown failure ends the run with 1 and prints no summary.
    try {
        run = runImport(request);
    } catch (const std::exception& e) {
        env.err(QStringLiteral("vocalvenda import-paradox: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    for (const QString& l : run.summary.lines())
        env.out(l);
    // The summary is printed before this check, so its lines reach out even when the report file
    // could not be written.
    if (!run.reportError.isEmpty()) {
        env.err(QStringLiteral("vocalvenda import-paradox: %1").arg(run.reportError));
        return 1;
    }
    env.out(QStringLiteral("Relatório gravado em %1").arg(run.reportFile));
    // Gives 0 only when the summary is clean; a report written with rejected rows still gives 1.
    return run.summary.clean() ? 0 : 1;
}

}  // namespace paradox
