// The "porequipamento" command of the command line, on a demo installation: the file it
// writes is what "VISUALIZAR" writes from the window for the same codes.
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
#include "reports/PorEquipamento.h"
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

class PorEquipamentoCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::setClock(&clock);
        registerTables();
        demo::createInstallation();
        reports::clearReportCommands();
        reports::registerPorEquipamentoCommand();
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
        const QStringList args = QStringList{"porequipamento", "--empresa",
                                             QString::number(demo::demoCompanies().first().codigo),
                                             "--filial", "1", "--usuario", op.codigo, "--saida", saida} +
                                 options;
        return reports::runReportCommand(args, env);
    }

    // What "VISUALIZAR" writes from the window, after the command has logged in.
    QByteArray viewed(const reports::PorEquipamentoFiltro& filtro)
    {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.compression = reports::kCompressed;
        s.mode = u'T';
        s.destination = u'V';
        s.linesChosen = 66;
        s.outputFileOverride = home.file("janela.txt");
        EXPECT_TRUE(reports::printPorEquipamento(filtro));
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
    QString saida = home.file("porequipamento.txt");
};

TEST_F(PorEquipamentoCommand, WritesWhatTheViewDestinationWritesForTheSameCodes)
{
    ASSERT_EQ(run({}), 0);
    const QByteArray todos = read(saida);
    EXPECT_TRUE(todos.contains("RELATORIO DE CLIENTES POR EQUIPAMENTO"));
    EXPECT_TRUE(todos.contains("Vendedor...: "));
    EXPECT_EQ(todos, viewed({}));

    ASSERT_EQ(run({"--tipo", "1", "--vendedor", "0"}), 0);
    const QByteArray tipo = read(saida);
    EXPECT_NE(tipo, todos);
    EXPECT_EQ(tipo, viewed({1, 0, 0, 1, 0, 0}));
}

TEST_F(PorEquipamentoCommand, AValueThatIsNotACodeFailsWithItsMessageAndWritesNothing)
{
    dialogs.expectDlg("'x' is not a valid integer value", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run({"--marca", "x"}), 1);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(saida));
}

}  // namespace
