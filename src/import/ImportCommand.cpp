#include "import/ImportCommand.h"

#include <QDir>
#include <exception>

#include "import/ParadoxImport.h"

namespace paradox {

QString importCommandHelp()
{
    return QStringLiteral(
        "  import-paradox ORIGEM [--into PASTA] [--replace] [--catalogue PASTA_DO_SISTEMA]\n"
        "                      importa as tabelas Paradox (.DB, .MB) da pasta ORIGEM para a pasta de\n"
        "                      dados (padrão: a pasta de dados configurada); --replace substitui os\n"
        "                      registros de tabelas que já têm dados; --catalogue importa o catálogo\n"
        "                      Empresa.db da pasta do sistema e a pasta de cada empresa, lida sob ORIGEM\n");
}

int runImportCommand(const QStringList& args, const CommandEnvironment& env)
{
    QString source, into, catalogue;
    bool replace = false;
    auto usage = [&](const QString& why) {
        env.err(QStringLiteral("vocalvenda import-paradox: %1").arg(why));
        env.err(QStringLiteral("Uso: vocalvenda import-paradox ORIGEM [--into PASTA] [--replace] [--catalogue PASTA_DO_SISTEMA]"));
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& to) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return false;
            to = args[++i];
            return true;
        };
        if (a == QLatin1String("--into")) {
            if (!value(into))
                return usage(QStringLiteral("a opção --into precisa de uma pasta"));
        } else if (a == QLatin1String("--catalogue")) {
            if (!value(catalogue))
                return usage(QStringLiteral("a opção --catalogue precisa de uma pasta"));
        } else if (a == QLatin1String("--replace")) {
            replace = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return usage(QStringLiteral("opção desconhecida: %1").arg(a));
        } else if (source.isEmpty()) {
            source = a;
        } else {
            return usage(QStringLiteral("argumento a mais: %1").arg(a));
        }
    }
    if (source.isEmpty())
        return usage(QStringLiteral("falta a pasta de origem"));
    if (!catalogue.isEmpty() && !into.isEmpty())
        return usage(QStringLiteral("--into e --catalogue não vão juntos: com o catálogo cada empresa vai para a sua pasta"));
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
    try {
        run = runImport(request);
    } catch (const std::exception& e) {
        env.err(QStringLiteral("vocalvenda import-paradox: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    for (const QString& l : run.summary.lines())
        env.out(l);
    if (!run.reportError.isEmpty()) {
        env.err(QStringLiteral("vocalvenda import-paradox: %1").arg(run.reportError));
        return 1;
    }
    env.out(QStringLiteral("Relatório gravado em %1").arg(run.reportFile));
    return run.summary.clean() ? 0 : 1;
}

}  // namespace paradox
