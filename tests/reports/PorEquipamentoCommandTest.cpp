// The "porequipamento" command of the command line, on a demo installation: the file it
// writes is what "VISUALIZAR" writes from the window for the same codes.
#include "CommandFixture.h"
#include "reports/PorEquipamento.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Registers the "porequipamento" command for each test and writes its output to saida.
class PorEquipamentoCommand : public reportcommand::DemoCommandTest {
protected:
    void SetUp() override
    {
        DemoCommandTest::SetUp();
        reports::registerPorEquipamentoCommand();
    }
    // Returns the command's exit code, which the tests compare with 0 or 1.
    int run(const QStringList& options) { return DemoCommandTest::run("porequipamento", options, saida); }
    QByteArray viewed(const reports::PorEquipamentoFiltro& filtro)
    {
        // Gives the bytes that printPorEquipamento writes to the view destination for the same
        // filter.
        return DemoCommandTest::viewed([&] { return reports::printPorEquipamento(filtro); });
    }

    QString saida = home.file("porequipamento.txt");
};

TEST_F(PorEquipamentoCommand, WritesWhatTheViewDestinationWritesForTheSameCodes)
{
    ASSERT_EQ(run({}), 0);
    const QByteArray todos = read(saida);
    EXPECT_TRUE(todos.contains("RELATORIO DE CLIENTES POR EQUIPAMENTO"));
    EXPECT_TRUE(todos.contains("Vendedor...: "));
    // The command's default output must equal the view's output for an all-default filter.
    EXPECT_EQ(todos, viewed({}));

    ASSERT_EQ(run({"--tipo", "1", "--vendedor", "0"}), 0);
    const QByteArray tipo = read(saida);
    EXPECT_NE(tipo, todos);
    // Branch 1 and type 1 correspond to "--tipo 1" with salesperson 0, and the result differs from
    // the unfiltered file.
    EXPECT_EQ(tipo, viewed({1, 0, 0, 1, 0, 0}));
}

TEST_F(PorEquipamentoCommand, AValueThatIsNotACodeFailsWithItsMessageAndWritesNothing)
{
    dialogs.expectDlg("'x' is not a valid integer value", MsgKind::Error, Answer::Ok);
    // A non-numeric code makes the run return 1 after the error dialog, and no output file is
    // created.
    EXPECT_EQ(run({"--marca", "x"}), 1);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(saida));
}

}  // namespace
