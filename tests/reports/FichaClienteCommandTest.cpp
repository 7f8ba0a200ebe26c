// The "ficha" command of the command line, on a demo installation: the file it writes is
// what "VISUALIZAR" writes from the window.
#include <gtest/gtest.h>

#include <QFile>

#include "clifor/Tables.h"
#include "common/ActivityLog.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "contacts/ContactTables.h"
#include "contacts/EquipmentTables.h"
#include "demo/Demo.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "reports/CommandLine.h"
#include "reports/FichaCliente.h"
#include "reports/TextReport.h"
#include "shell/AccessLog.h"
#include "shell/BranchTables.h"
#include "shell/LoginContext.h"
#include "support/TestSupport.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

void registerTables()
{
    shell::registerBranchTables();
    shell::registerAccessLogTables();
    common::registerParametersTable();
    common::registerPermissionTables();
    common::registerActivityLogTables();
    clifor::registerTables();
    contacts::registerEquipmentTables();
    contacts::registerContactTables();
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no output>");
}

class FichaClienteCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::setClock(&clock);
        registerTables();
        demo::createInstallation();
        reports::clearReportCommands();
        reports::registerFichaClienteCommand();
    }
    void TearDown() override
    {
        reports::clearReportCommands();
        reports::printState() = reports::PrintState{};
        shell::loginContext().reset();
        desktop::setClock(nullptr);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
    }

    int run(const QStringList& options)
    {
        const demo::DemoLogin op = demo::demoOperators().first();
        reports::CommandLineEnvironment env;
        env.registerTables = registerTables;
        env.readPasswordLine = [op] { return op.senha; };
        const QStringList args = QStringList{"ficha", "--empresa", QString::number(demo::demoCompanies().first().codigo),
                                             "--filial", "1", "--usuario", op.codigo, "--saida", saida} +
                                 options;
        return reports::runReportCommand(args, env);
    }

    // What "VISUALIZAR" writes from the window, after the command has logged in.
    QByteArray viewed(const reports::FichaClienteRequest& r)
    {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.compression = reports::kCompressed;
        s.mode = u'T';
        s.destination = u'V';
        s.linesChosen = 66;
        s.outputFileOverride = home.file("janela.txt");
        EXPECT_TRUE(reports::printFichaCliente(r));
        return read(s.outputFileOverride);
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15))};
    QString saida = home.file("ficha.txt");
};

TEST_F(FichaClienteCommand, WritesWhatTheViewDestinationWrites)
{
    ASSERT_EQ(run({}), 0);
    reports::FichaClienteRequest r;
    const QByteArray all = read(saida);
    EXPECT_TRUE(all.contains("RELATORIO DE DADOS DO CLIENTE POR VENDEDOR"));
    EXPECT_TRUE(all.contains("Equipamento---"));  // the demo's units
    EXPECT_EQ(all, viewed(r));

    ASSERT_EQ(run({"--vendedor", "1", "--so-com-dados", "S"}), 0);
    r.vendedor = "000001";
    r.soComPessoaOuEquipamento = true;
    const QByteArray chosen = read(saida);
    EXPECT_LT(chosen.size(), all.size());
    EXPECT_EQ(chosen, viewed(r));
}

TEST_F(FichaClienteCommand, WrongOptionsAreUsageErrorsAndAWrongSalespersonFailsWithItsMessage)
{
    EXPECT_EQ(run({"--so-com-dados", "talvez"}), 2);
    dialogs.expectDlg("'x' is not a valid integer value", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run({"--vendedor", "x"}), 1);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(saida));
}

}  // namespace
