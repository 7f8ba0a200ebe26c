/*
 * Drives the salesperson report (printPorVendedor) and its two readers through a fixture that
 * seeds salespeople, clients, persons and contacts. Each test checks the printed text against an
 * expected file, a count of page starts, or selected lines. A small request builder gives every
 * test the same December 2026 period, the contacts listing and all salespeople, and tests change
 * single fields of it. Reader tests call readContatosPorVendedor and readAniversariosPorVendedor
 * directly to show whose salesperson decides the selection. Validation tests expect exactly one
 * error dialog and no output file, so a bad field must stop the print before anything is written.
 */
#include "ContactReportsFixture.h"

#include "reports/PorVendedor.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using reports::PorVendedorTipo;

// Adds to the shared contact-report fixture only a request builder and a way to pick lines out of
// the printed output.
class PorVendedor : public contactreports::ContactReports {
protected:
    // The defaults give the contacts listing for every salesperson. The dates are typed text in
    // day/month/year form, the same fields the bad-date cases below fill with invalid strings.
    static reports::PorVendedorRequest request(PorVendedorTipo tipo = PorVendedorTipo::Contatos,
                                               const QString& vendedor = reports::kTodosVendedores)
    {
        reports::PorVendedorRequest r;
        r.vendedor = vendedor;
        r.tipo = tipo;
        r.de = "01/12/2026";
        r.ate = "31/12/2026";
        return r;
    }
    // The output's lines that hold `text`, trimmed.
    QStringList linesWith(const QString& text) const
    {
        QStringList out;
        // Splitting on '\n' leaves a '\r' at each line end, and simplified() removes it along with
        // repeated blanks, so matches compare as single-spaced text.
        for (const QByteArray& line : output().split('\n'))
            if (line.contains(text.toLatin1()))
                out << QString::fromLatin1(line).simplified();
        return out;
    }
};

// Two salespeople, each on a page of his own; under the first, two clients in name order,
// one client line for the two contacts of one client, and notes of four lines.
TEST_F(PorVendedor, ContactsOfEverySalespersonByClientEachSalespersonOnANewPage)
{
    addVendedor(3, "CARLOS");
    addVendedor(4, "ANA");
    addClient(10, "ZETA COMERCIO", "5133331010");
    addClient(20, "ALFA LTDA", "5133332020");
    addClient(30, "MEIO SA", "5133333030");
    addPerson(10, 1, {"PEDRO", "51999990000", "5133330000"});
    addPerson(20, 1, {"LUCIA", "", "5133331111"});
    addPerson(30, 1, {"RITA", "51988887777"});
    // The note's four CRLF-separated lines become four note lines in the expected file. Client 10
    // has two contacts with salesperson 3, and they must fold under one client line.
    addContact({10, 1, 3, day(2), day(20), 1, "linha um\r\nlinha dois\r\nlinha tres\r\nlinha quatro", "COMPRADOR A"});
    addContact({10, 2, 3, day(9), QDate(), 1, "", "COMPRADOR B"});
    addContact({20, 1, 3, day(3), day(21), 1, "retornar", "LUCIA"});
    addContact({30, 1, 4, day(4), day(22), 1, "uma nota bem longa que passa da largura de cinquenta colunas e continua"});
    // Left out: a person that does not exist, a salesperson that does not exist, a date
    // before the period.
    addContact({30, 2, 4, day(5), day(23), 9, "sem pessoa"});
    addContact({20, 2, 8, day(5), day(23), 1, "sem vendedor"});
    addContact({10, 3, 3, day(30, 11), day(23), 1, "antes do periodo"});

    ASSERT_TRUE(reports::printPorVendedor(request()));
    // There is one page start per salesperson, because CARLOS and ANA each head their own page.
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    expectOutput("porvendedor_contatos.txt");
}

TEST_F(PorVendedor, AClientLineIsRepeatedUnderThePageHeadWhenAPageBreaksInsideTheClient)
{
    // The argument is the page length; the long-page test counts 120 line ends after
    // setPrintState(120). With 14 lines, the third contact spills onto a new page, and the client
    // line must be printed again under the new page head.
    setPrintState(14);  // contacts on the lines 9 and 10
    addVendedor(3, "CARLOS");
    addClient(10, "ZETA COMERCIO", "5133331010");
    addPerson(10, 1, {"PEDRO", "51999990000", "5133330000"});
    for (int n = 1; n <= 3; ++n)
        addContact({10, n, 3, day(n), day(20 + n), 1, QString("nota %1").arg(n), "COMPRADOR"});
    ASSERT_TRUE(reports::printPorVendedor(request()));
    expectOutput("porvendedor_quebra_cliente.txt");
}

TEST_F(PorVendedor, BirthdaysOfThePersonsByTheClientsSalespersonInTheOrderOfTheBirthdayText)
{
    addVendedor(3, "CARLOS");
    addVendedor(4, "ANA");
    // Client 30 has no salesperson and client 40 names salesperson 9, who is not registered. The
    // expected file shows how each is treated, together with the long names and e-mail.
    addClient(10, "CLIENTE DO CARLOS COM UM NOME BEM COMPRIDO", "5133331010", 3);
    addClient(20, "CLIENTE DA ANA", "5133332020", 4);
    addClient(30, "CLIENTE SEM VENDEDOR", "5133333030");
    addClient(40, "CLIENTE DE VENDEDOR APAGADO", "5133334040", 9);
    // The fifth value is the birthday as day and month digits; the window test prints 1503 as
    // 03/15. Rows sort by this text, so 0101 comes before 1503 and 2512.
    addPerson(10, 1, {"MARIO", "51911112222", "5133001100", "mario@cliente.com.br", "1503"});
    addPerson(10, 2, {"BIA", "", "", "", "0101"});
    addPerson(10, 3, {"CLARA"});
    addPerson(20, 1, {"JOSE DA SILVA PEREIRA DE ALMEIDA JUNIOR", "51922223333", "5133002200",
                      "jose.da.silva.pereira@clientedaana.com.br", "2512"});
    addPerson(30, 1, {"SEM VENDEDOR", "", "", "", "0202"});
    addPerson(40, 1, {"VENDEDOR APAGADO", "", "", "", "0303"});
    // The dates play no part in this listing.
    reports::PorVendedorRequest r = request(PorVendedorTipo::Aniversarios);
    r.de = r.ate = "";
    ASSERT_TRUE(reports::printPorVendedor(r));
    expectOutput("porvendedor_aniversarios.txt");
}

// Contacts go by the salesperson recorded on the contact, persons by the client's own one.
TEST_F(PorVendedor, AChosenSalespersonSelectsContactsByTheContactAndPersonsByTheClient)
{
    addVendedor(3, "CARLOS");
    addVendedor(4, "ANA");
    addClient(10, "CLIENTE DA ANA", "", 4);
    addClient(20, "OUTRO DA ANA", "", 4);
    addPerson(10, 1, {"PEDRO"});
    addPerson(20, 1, {"PAULO"});
    addContact({10, 1, 3, day(2), QDate(), 1, "do carlos"});
    addContact({10, 2, 4, day(3), QDate(), 1, "da ana"});
    addContact({20, 1, 3, day(4), QDate(), 1, "do carlos, outro cliente"});

    // The arguments are branch 1, the salesperson code (0 for all), the client range and the
    // period. Each row carries the salesperson and client names, so the list reads as
    // salesperson:client.
    auto contacts = [](int vendedor, int de, int ate) {
        QStringList out;
        for (const auto& c : reports::readContatosPorVendedor(1, vendedor, de, ate, QDate(2026, 12, 1), QDate(2026, 12, 31)))
            out << QString("%1:%2").arg(c.nomeVende, c.nomeCli);
        return out;
    };
    auto persons = [](int vendedor, int de, int ate) {
        QStringList out;
        for (const auto& p : reports::readAniversariosPorVendedor(1, vendedor, de, ate))
            out << QString("%1:%2").arg(p.nomeVende, p.nome);
        return out;
    };
    // Client 20 belongs to ANA yet appears under CARLOS, because the contact itself names
    // salesperson 3.
    EXPECT_EQ(contacts(3, 0, 999999), QStringList({"CARLOS:CLIENTE DA ANA", "CARLOS:OUTRO DA ANA"}));
    EXPECT_EQ(contacts(4, 0, 999999), QStringList({"ANA:CLIENTE DA ANA"}));
    // Code 0 returns every contact, ordered by salesperson name and then client name, so ANA comes
    // before CARLOS.
    EXPECT_EQ(contacts(0, 0, 999999),
              QStringList({"ANA:CLIENTE DA ANA", "CARLOS:CLIENTE DA ANA", "CARLOS:OUTRO DA ANA"}));
    // The client range 20..20 is inclusive and keeps only client 20's contact.
    EXPECT_EQ(contacts(3, 20, 20), QStringList({"CARLOS:OUTRO DA ANA"}));
    // CARLOS owns no client, so he gets no persons even though he recorded contacts.
    EXPECT_EQ(persons(3, 0, 999999), QStringList());
    EXPECT_EQ(persons(4, 0, 999999), QStringList({"ANA:PAULO", "ANA:PEDRO"}));  // no birthdays: by name
    // A client range starting at 11 drops client 10, and with it PEDRO.
    EXPECT_EQ(persons(4, 11, 999999), QStringList({"ANA:PAULO"}));
}

// Grouping goes by codes: two clients (or salespeople) of the same name are not merged.
TEST_F(PorVendedor, ClientsOfTheSameNameKeepTheirOwnClientLines)
{
    addVendedor(3, "CARLOS");
    addVendedor(5, "CARLOS");
    for (int client : {10, 11}) {
        addClient(client, "MESMO NOME", "");
        addPerson(client, 1, {"PESSOA"});
    }
    addContact({10, 1, 3, day(2), QDate(), 1, "a"});
    addContact({11, 1, 3, day(2), QDate(), 1, "b"});
    addContact({10, 2, 3, day(2), QDate(), 1, "c"});
    // The last contact goes to the second CARLOS (code 5). Client 11 therefore gets a client line
    // on each salesperson's page, which makes three client lines and two page starts.
    addContact({11, 2, 5, day(2), QDate(), 1, "d"});
    ASSERT_TRUE(reports::printPorVendedor(request()));
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    EXPECT_EQ(linesWith("Cliente: "), QStringList({"Cliente: 10 MESMO NOME Telefone:", "Cliente: 11 MESMO NOME Telefone:",
                                                   "Cliente: 11 MESMO NOME Telefone:"}));
}

// The first row starts a page whatever the page length: a page of more than 103 lines
// does not leave the rows without a page head (and so without output).
TEST_F(PorVendedor, TheFirstRowStartsAPageAlsoOnLongPages)
{
    // A single page of 120 lines, checked below by counting its CRLF line endings.
    setPrintState(120);
    addVendedor(3, "CARLOS");
    addClient(10, "ZETA COMERCIO", "5133331010", 3);
    addPerson(10, 1, {"PEDRO", "", "", "", "0101"});
    addContact({10, 1, 3, day(2), QDate(), 1, "nota"});
    for (PorVendedorTipo tipo : {PorVendedorTipo::Contatos, PorVendedorTipo::Aniversarios}) {
        ASSERT_TRUE(reports::printPorVendedor(request(tipo)));
        const QByteArray printed = output();
        EXPECT_EQ(printed.count(contactreports::kPageStart), 1);
        EXPECT_EQ(printed.count("\r\n"), 120);
        EXPECT_TRUE(printed.contains("Vendedor: CARLOS"));
        EXPECT_TRUE(printed.contains(tipo == PorVendedorTipo::Contatos ? "nota" : "PEDRO"));
    }
}

TEST_F(PorVendedor, NoRowsPrintNoPage)
{
    addVendedor(3, "CARLOS");
    addClient(10, "CLIENTE", "", 3);
    for (PorVendedorTipo tipo : {PorVendedorTipo::Contatos, PorVendedorTipo::Aniversarios}) {
        // Removing the file first lets outputWritten() prove that this run created it. An empty
        // report still opens the output and returns true, but writes nothing.
        QFile::remove(outputPath());
        ASSERT_TRUE(reports::printPorVendedor(request(tipo)));
        EXPECT_TRUE(outputWritten());
        EXPECT_EQ(output(), QByteArray());
    }
}

TEST_F(PorVendedor, AValueThatIsNotACodeOrADateStopsThePrintBeforeTheOutputIsOpened)
{
    // field points to a QString member of the request, so one loop can put a bad value into any of
    // the five fields.
    struct Case {
        PorVendedorTipo tipo;
        QString reports::PorVendedorRequest::*field;
        QString typed;
        QString message;
    };
    // Only the text before the dash is converted, as the 'abc123' message shows. An empty client
    // code also fails, and 29/02/2026 fails because 2026 is not a leap year.
    for (const Case& c :
         {Case{PorVendedorTipo::Contatos, &reports::PorVendedorRequest::vendedor, "abc123-CARLOS",
               "'abc123' is not a valid integer value"},
          Case{PorVendedorTipo::Aniversarios, &reports::PorVendedorRequest::clienteDe, "0x",
               "'0x' is not a valid integer value"},
          Case{PorVendedorTipo::Contatos, &reports::PorVendedorRequest::clienteAte, "",
               "'' is not a valid integer value"},
          Case{PorVendedorTipo::Contatos, &reports::PorVendedorRequest::de, "29/02/2026",
               "'29/02/2026' is not a valid date"},
          Case{PorVendedorTipo::Contatos, &reports::PorVendedorRequest::ate, "//", "'//' is not a valid date"}}) {
        reports::PorVendedorRequest r = request(c.tipo);
        r.*c.field = c.typed;
        // Exactly one error dialog is queued and answered Ok. allUsed() confirms it was shown, and
        // outputWritten() must stay false because validation runs before the output opens.
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(reports::printPorVendedor(r)) << c.typed.toStdString();
        EXPECT_TRUE(dialogs.allUsed()) << c.message.toStdString();
        EXPECT_FALSE(outputWritten()) << c.typed.toStdString();
    }
}

TEST_F(PorVendedor, TheSalespersonListHoldsTodosThenTheBranchsSalespeopleInCodeOrder)
{
    addVendedor(12, "ZULMIRA");
    addVendedor(3, "CARLOS");
    addVendedor(4, "DE OUTRA FILIAL", 2);
    EXPECT_EQ(reports::vendedorEntries(1), QStringList({"000000-TODOS", "000003-CARLOS", "000012-ZULMIRA"}));
}

}  // namespace
