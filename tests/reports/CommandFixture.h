#pragma once
// Report commands run on a demo installation as its first operator, and the same report
// printed as the window prints it to "VISUALIZAR", for comparing the two files.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "demo/Demo.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "reports/CommandLine.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "program/Program.h"
#include "support/TestSupport.h"

namespace reportcommand {

inline void registerTables()
{
    program::registerAllTables();
}

class DemoCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::setClock(&clock);
        registerTables();
        demo::createInstallation();
        reports::clearReportCommands();
    }
    void TearDown() override
    {
        reports::clearReportCommands();
        reports::printState() = reports::PrintState{};
        shell::loginContext().reset();
        desktop::setClock(nullptr);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
    }

    // `report` with the demo's first company, branch 1 and operator, written to `saida`.
    int run(const QString& report, const QStringList& options, const QString& saida)
    {
        const demo::DemoLogin op = demo::demoOperators().first();
        reports::CommandLineEnvironment env;
        env.registerTables = registerTables;
        env.readPasswordLine = [op] { return op.senha; };
        const QStringList args = QStringList{report, "--empresa", QString::number(demo::demoCompanies().first().codigo),
                                             "--filial", "1", "--usuario", op.codigo, "--saida", saida} +
                                 options;
        return reports::runReportCommand(args, env);
    }

    // What "VISUALIZAR" writes from the window, after the command has logged in.
    QByteArray viewed(const std::function<bool()>& print)
    {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.compression = reports::kCompressed;
        s.mode = u'T';
        s.destination = u'V';
        s.linesChosen = 66;
        s.outputFileOverride = home.file("janela.txt");
        EXPECT_TRUE(print());
        return read(s.outputFileOverride);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no output>");
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15))};
};

}  // namespace reportcommand
