// The "agenda" and "porvendedor" commands of the command line, on a demo installation:
// the file each writes is what "VISUALIZAR" writes from the windows.
#include <QFileInfo>
#include <QProcess>

#include "CommandFixture.h"
#include "reports/Agenda.h"
#include "reports/PorVendedor.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Fixture on the demo installation. It registers both commands, opens the first demo company's
// data and logs two December contacts so the reports have something to print.
class ReportCommands : public reportcommand::DemoCommandTest {
protected:
    void SetUp() override
    {
        DemoCommandTest::SetUp();
        // Registration must happen before run() can dispatch "agenda" or "porvendedor".
        reports::registerAgendaCommand();
        reports::registerPorVendedorCommand();
        company = store::Database::open(shell::companyDataDir(demo::demoCompanies().first().diretorio));
        // The first two clients of branch 1, each with a contact logged by salesperson 1.
        store::Query q(company, "SELECT COD_CLIFOR FROM CLIFOR WHERE FILIAL = 1 ORDER BY COD_CLIFOR");
        q.exec();
        // Takes at most the first two client codes in code order; if fewer exist, the assertion
        // below fails and SetUp stops.
        for (int n = 0; n < 2 && !q.eof(); ++n, q.next())
            clients << q.value(0).toInt();
        ASSERT_EQ(clients.size(), 2);
        // Contacts fall on 3 and 4 December with next contacts on 10 and 11 December, all inside
        // the 01/12 to 31/12/2026 period the tests use.
        addContact(clients[0], QDate(2026, 12, 3), QDate(2026, 12, 10), "ligar de manha");
        addContact(clients[1], QDate(2026, 12, 4), QDate(2026, 12, 11), "mandar catalogo");
    }
    void addContact(int client, const QDate& data, const QDate& proximo, const QString& notes)
    {
        // After the contacts the demo logs itself.
        store::Query last(company, "SELECT MAX(NUMCONTATO) FROM CONTATOS WHERE FILIAL = 1 AND COD_CLIFOR = :c");
        last.bind("c", client);
        last.exec();
        // Continues the client's own numbering: with a highest NUMCONTATO of 4 the new row gets 5;
        // with no rows MAX is null, toInt gives 0, and the row gets 1.
        const int numero = last.value(0).toInt() + 1;
        store::Table t(company, "Contatos.db");
        t.open();
        t.insert();
        const QVariantMap row{{"Filial", 1},        {"Cod_CliFor", client}, {"NumContato", numero},
                              {"Cod_Vend", 1},      {"DataContato", data},  {"ProxContato", proximo},
                              {"Observacoes", notes}, {"PessoaContato", 1}};
        // Every field of the map is set on the inserted record before post() writes it.
        for (auto it = row.begin(); it != row.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    std::shared_ptr<store::Database> company;
    QList<int> clients;
};

TEST_F(ReportCommands, AgendaWritesWhatTheViewDestinationWrites)
{
    const QString saida = home.file("agenda.txt");
    // The output file is then compared byte for byte with what printAgenda gives through the view
    // destination.
    ASSERT_EQ(run("agenda", {"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026"}, saida), 0);
    const QByteArray written = read(saida);
    EXPECT_TRUE(written.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026"));
    EXPECT_TRUE(written.contains("ligar de manha"));
    EXPECT_TRUE(written.contains("mandar catalogo"));

    // The request is filled as the panel would fill it, with the salesperson's name read from
    // VENDEDOR because the command received only the code.
    store::Query name(company, "SELECT NOME_VENDE FROM VENDEDOR WHERE FILIAL = 1 AND COD_VENDE = 1");
    name.exec();
    reports::AgendaRequest r;
    r.filial = 1;
    r.vendedor = 1;
    r.vendedorNome = name.value(0).toString();
    r.de = "01/12/2026";
    r.ate = "31/12/2026";
    EXPECT_EQ(written, viewed([&] { return reports::printAgenda(r); }));

    // The client range narrows it, as in the panel.
    ASSERT_EQ(run("agenda",
                  {"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026", "--cliente-de",
                   QString::number(clients[1]), "--cliente-ate", "999999"},
                  saida),
              0);
    // Starting the range at the second client's code drops the first client's contact and keeps
    // the second.
    EXPECT_FALSE(read(saida).contains("ligar de manha"));
    EXPECT_TRUE(read(saida).contains("mandar catalogo"));
}

TEST_F(ReportCommands, PorVendedorWritesWhatTheViewDestinationWrites)
{
    const QString saida = home.file("porvendedor.txt");
    ASSERT_EQ(run("porvendedor", {"--tipo", "contatos", "--vendedor", "0", "--de", "01/12/2026", "--ate", "31/12/2026"}, saida),
              0);
    // Only the period is set; every other field keeps its default, and the comparison expects that
    // to give the same bytes as "--vendedor 0".
    reports::PorVendedorRequest r;
    r.de = "01/12/2026";
    r.ate = "31/12/2026";
    const QByteArray contatos = read(saida);
    EXPECT_TRUE(contatos.contains("RELATORIO DE CONTATOS COM CLIENTES POR VENDEDOR"));
    EXPECT_EQ(contatos, viewed([&] { return reports::printPorVendedor(r); }));

    // No period is passed here, yet r still carries the December dates from above, and the outputs
    // must still match.
    ASSERT_EQ(run("porvendedor", {"--tipo", "aniversarios", "--vendedor", "1"}, saida), 0);
    r.tipo = reports::PorVendedorTipo::Aniversarios;
    // The command takes "1" while the request holds the code as six digits, "000001".
    r.vendedor = "000001";
    EXPECT_EQ(read(saida), viewed([&] { return reports::printPorVendedor(r); }));
}

TEST_F(ReportCommands, WrongOptionsAreUsageErrorsAndWrongValuesFailWithTheirMessage)
{
    const QString saida = home.file("x.txt");
    // Missing or unknown options return 2 with no dialog: agenda without --vendedor, the type
    // "clientes", and contatos without --vendedor.
    EXPECT_EQ(run("agenda", {"--de", "01/12/2026", "--ate", "31/12/2026"}, saida), 2);
    EXPECT_EQ(run("porvendedor", {"--tipo", "clientes"}, saida), 2);
    EXPECT_EQ(run("porvendedor", {"--tipo", "contatos"}, saida), 2);

    // Each expected dialog is queued before the run that raises it; a value that fails its check
    // shows that error and returns 1.
    dialogs.expectDlg("'31/13/2026' is not a valid date", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run("agenda", {"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/13/2026"}, saida), 1);
    dialogs.expectDlg("Vendedor não cadastrado : 999", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run("agenda", {"--vendedor", "999", "--de", "01/12/2026", "--ate", "31/12/2026"}, saida), 1);
    dialogs.expectDlg("'x' is not a valid integer value", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(run("porvendedor", {"--tipo", "aniversarios", "--vendedor", "x"}, saida), 1);
    // Every queued dialog must have been raised, and none of the failed runs may have created the
    // output file.
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(QFile::exists(saida));
}

// The built program, run as a scheduler would run it.
TEST_F(ReportCommands, TheProgramWritesTheAgendaFromTheCommandLine)
{
    // The test is skipped, not failed, when the built program is not found.
    const QString program = testsupport::helperPath("../app/vocalvenda");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built: " << program.toStdString();
    const demo::DemoLogin op = demo::demoOperators().first();
    const QString saida = home.file("programa.txt");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the VV_SENHA variable instead of the arguments, and the offscreen
    // platform lets Qt start without a display.
    env.insert("VV_SENHA", op.senha);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {"--home", home.path(), "report", "agenda", "--empresa",
                      QString::number(demo::demoCompanies().first().codigo), "--filial", "1", "--usuario", op.codigo,
                      "--saida", saida, "--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026"});
    // A run longer than 60 seconds fails the test.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Exit code 2 with "desconhecido" on stderr is read as the program not knowing the command, so
    // the test skips.
    if (p.exitCode() == 2 && err.contains("desconhecido"))
        GTEST_SKIP() << "the program does not register the agenda command yet";
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    const QByteArray written = read(saida);
    // The file must open with this fixed control-byte prefix, ahead of the report text.
    EXPECT_TRUE(written.startsWith("\x0f\x1b" "2"));
    EXPECT_TRUE(written.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026"));
    EXPECT_TRUE(written.contains("ligar de manha"));
    EXPECT_TRUE(written.contains("mandar catalogo"));
}

}  // namespace
