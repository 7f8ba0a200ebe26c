/*
 * Calls printAgenda directly and compares its output with expected page files. The fixture
 * supplies salespeople, clients, people and contacts. december() builds the request for
 * salesperson 3 on branch 1 over December 2026, and each test changes only the fields it tests.
 * The cases cover which contacts are picked and how they are laid out, page breaks, notes that run
 * past a page, empty results, and typed values that must stop the print before the output is
 * opened.
 */
#include "ContactReportsFixture.h"

#include "reports/Agenda.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

class Agenda : public contactreports::ContactReports {
protected:
    // clienteDe and clienteAte keep the request's defaults, so the whole client range is used
    // unless a test sets it.
    static reports::AgendaRequest december(int vendedor = 3, const QString& nome = "CARLOS ALBERTO")
    {
        reports::AgendaRequest r;
        r.filial = 1;
        r.vendedor = vendedor;
        r.vendedorNome = nome;
        r.de = "01/12/2026";
        r.ate = "31/12/2026";
        return r;
    }
};

// One page: the dates of the period at both ends, the cuts of the name and phones, the
// notes wrapped at 25 columns, a person and a client that are missing.
TEST_F(Agenda, ListsTheSalespersonsContactsOfThePeriodByNextContactDate)
{
    addVendedor(3, "CARLOS ALBERTO");
    addVendedor(4, "MARIA");
    addClient(10, "ACME COMPRESSORES E EQUIPAMENTOS LTDA XX", "(51)3333-44445", 4);
    addClient(20, "BETA", "5132221111");
    addClient(30, "GAMA MAQUINAS", "5130001111");
    addPerson(10, 1, {"JOAO DA SILVA PEREIRA DOS SANTOS NETO", "(51)99999-88887"});
    addContact({10, 1, 3, day(1), day(10), 1, "Pediu orcamento do compressor de 20 pes.\r\nLigar depois das 14h"});
    // Logged in November with a next contact on the first of December.
    addContact({10, 2, 3, day(20, 11), day(1), 1, "Primeira visita"});
    addContact({20, 1, 3, day(2), day(31), 0, ""});
    // A null next-contact date, one of the edge cases the expected page settles.
    addContact({20, 2, 3, day(5), QDate(), 0, "sem data de retorno"});
    addContact({30, 1, 3, day(3), day(1, 1, 2027), 0, "fora do periodo"});
    // Person 7 was never added for client 30.
    addContact({30, 2, 3, day(4), day(15), 7, "pessoa apagada"});
    addContact({99, 1, 3, day(7), day(20), 0, "cliente apagado"});  // printed with no name
    // Salesperson 4 is not in the request.
    addContact({10, 3, 4, day(6), day(12), 1, "de outro vendedor"});
    // Branch 2 is given as the last field; the request asks for branch 1.
    addContact({10, 1, 3, day(6), day(12), 0, "de outra filial", "", 2});

    ASSERT_TRUE(reports::printAgenda(december()));
    expectOutput("agenda_contents.txt");
}

TEST_F(Agenda, TheContactThatWouldFallOnLine63StartsTheNextPage)
{
    addVendedor(3, "CARLOS ALBERTO");
    // The next contact is day 1 + i/10: clients 1 to 9 fall on the 1st, 10 to 19 on the 2nd, and
    // so on up to 50 to 56 on the 6th, enough lines to fill more than one page.
    for (int i = 1; i <= 56; ++i) {
        addClient(i, QString("CLIENTE %1").arg(i), QString("51 3000-%1").arg(i, 4, 10, QChar('0')));
        addContact({i, 1, 3, day(1), day(1 + i / 10), 0, QString("nota %1").arg(i)});
    }
    ASSERT_TRUE(reports::printAgenda(december()));
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    expectOutput("agenda_page_break.txt");
}

// The last contact of a page whose notes run into the page's foot: the note goes on under
// the next page's head, and the next contact follows it there.
TEST_F(Agenda, NotesThatReachThePageFootGoOnUnderTheNextPageHead)
{
    setPrintState(16);  // contacts on the lines 8 to 12
    addVendedor(3, "CARLOS ALBERTO");
    addClient(1, "CLIENTE UM", "5130001111");
    for (int n = 1; n <= 4; ++n)
        addContact({1, n, 3, day(1), day(n), 0, QString("nota %1").arg(n)});
    // The fifth contact's three-line note is the one that reaches the page foot.
    addContact({1, 5, 3, day(1), day(5), 0, "primeira linha da nota\nsegunda linha\nterceira linha"});
    addContact({1, 6, 3, day(1), day(6), 0, "depois"});
    ASSERT_TRUE(reports::printAgenda(december()));
    expectOutput("agenda_note_continues.txt");
}

TEST_F(Agenda, NoContactToPrintOpensAnEmptyOutputAndStartsNoPage)
{
    addVendedor(3, "CARLOS ALBERTO");
    addClient(100, "CLIENTE", "5130001111");
    addContact({100, 1, 3, day(1), day(10), 0, "nota"});
    struct Case {
        const char* what;
        QString de, ate, clienteDe, clienteAte;
    };
    // Each case must still return true and leave a file that exists but is empty.
    for (const Case& c : {Case{"start code above end code", "01/12/2026", "31/12/2026", "500", "100"},
                          Case{"period without contacts", "11/12/2026", "31/12/2026", "0", "999999"},
                          Case{"client range without contacts", "01/12/2026", "31/12/2026", "101", "999999"}}) {
        // Removing the file first means outputWritten() proves that this case created it.
        QFile::remove(outputPath());
        reports::AgendaRequest r = december();
        r.de = c.de;
        r.ate = c.ate;
        r.clienteDe = c.clienteDe;
        r.clienteAte = c.clienteAte;
        EXPECT_TRUE(reports::printAgenda(r)) << c.what;
        EXPECT_TRUE(outputWritten()) << c.what;
        EXPECT_EQ(output(), QByteArray()) << c.what;
    }
    // Both ends of the client range are included.
    reports::AgendaRequest r = december();
    // A range of the single code 100.
    r.clienteDe = r.clienteAte = "100";
    ASSERT_TRUE(reports::printAgenda(r));
    EXPECT_TRUE(output().contains("CLIENTE"));
}

TEST_F(Agenda, AValueThatIsNotADateOrACodeStopsThePrintBeforeTheOutputIsOpened)
{
    addVendedor(3, "CARLOS ALBERTO");
    struct Case {
        // A pointer to member picks which request field each case spoils.
        QString reports::AgendaRequest::*field;
        QString typed;
        QString message;
    };
    for (const Case& c : {Case{&reports::AgendaRequest::de, "32/12/2026", "'32/12/2026' is not a valid date"},
                          Case{&reports::AgendaRequest::ate, "//", "'//' is not a valid date"},
                          Case{&reports::AgendaRequest::ate, "31/12/26", "'31/12/26' is not a valid date"},
                          Case{&reports::AgendaRequest::clienteDe, "1a", "'1a' is not a valid integer value"},
                          Case{&reports::AgendaRequest::clienteAte, "", "'' is not a valid integer value"}}) {
        reports::AgendaRequest r = december();
        r.*c.field = c.typed;
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(reports::printAgenda(r)) << c.typed.toStdString();
        EXPECT_TRUE(dialogs.allUsed()) << c.message.toStdString();
        // Validation must fail before the output file is created.
        EXPECT_FALSE(outputWritten()) << c.typed.toStdString();
    }
}

}  // namespace
