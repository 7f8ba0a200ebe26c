// The "ficha" command of the command line, on a demo installation: the file it writes is
// what "VISUALIZAR" writes from the window.
#include "CommandFixture.h"
#include "reports/FichaCliente.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Adds the "ficha" command to the demo fixture, so run() writes to saida while viewed() prints
// through the window's path for comparison.
class FichaClienteCommand : public reportcommand::DemoCommandTest {
protected:
    void SetUp() override
    {
        DemoCommandTest::SetUp();
        reports::registerFichaClienteCommand();
    }
    int run(const QStringList& options) { return DemoCommandTest::run("ficha", options, saida); }
    QByteArray viewed(const reports::FichaClienteRequest& r)
    {
        return DemoCommandTest::viewed([&] { return reports::printFichaCliente(r); });
    }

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

    // The options match the request's fields: salesperson 1 against "000001", "S" against true;
    // the chosen cards make a smaller file than the whole list.
    ASSERT_EQ(run({"--vendedor", "1", "--so-com-dados", "S"}), 0);
    r.vendedor = "000001";
    r.soComPessoaOuEquipamento = true;
    const QByteArray chosen = read(saida);
    EXPECT_LT(chosen.size(), all.size());
    EXPECT_EQ(chosen, viewed(r));
}

TEST_F(FichaClienteCommand, WrongOptionsAreUsageErrorsAndAWrongSalespersonFailsWithItsMessage)
{
    // A yes/no value that is neither is a usage error (2); a salesperson that is not a number
    // passes the options, fails in the report with its message and code 1, and leaves no file.
    EXPECT_EQ(run({"--so-com-dados", "talvez"}), 2);
    dialogs.expectDlg("'x' is not a valid integer value", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run({"--vendedor", "x"}), 1);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(saida));
}

}  // namespace
