// The contact log's data: numbering of contacts and persons, the salesperson and client
// lists with their searches and the "only clients with contacts" filter.

#include "ContactsFixture.h"

#include <QAbstractItemModel>
#include <QSet>

#include "store/Query.h"

#include "contacts/ContactLog.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Table.h"

namespace {

using common::OrderedList;
using contactsfixture::ContactData;

bool onPostgres()
{
    // Read from the engine configuration in effect; only the query-plan test below changes course
    // on it.
    return store::EngineConfig::current().kind == store::EngineConfig::Kind::PostgreSQL;
}

// Every value of one field of a list, in list order.
QStringList listed(common::OrderedList& list, const QString& field)
{
    // Pages are fetched until the model reports no more, so rowCount covers the whole list and not
    // just the first page the model loaded; without this loop a longer list would be cut short.
    QAbstractItemModel& m = list.model();
    while (m.canFetchMore({}))
        m.fetchMore({});
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << list.value(r, field).toString();
    return out;
}

TEST_F(ContactData, ContactNumbersFollowTheHighestOfTheClient)
{
    struct Case {
        const char* what;
        QList<int> numbers;
        int expected;
    } cases[] = {{"first contact", {}, 1}, {"after 1, 2 and 5", {1, 2, 5}, 6}, {"after 3 alone", {3}, 4}};
    // Incremented before each case, so the cases use clients 101, 102 and 103 and never see each
    // other's contacts; the decoy clients are 1101, 1102 and 1103, which are far from all three.
    int client = 100;
    for (const Case& c : cases) {
        ++client;
        for (int n : c.numbers)
            addContact(1, client, n);
        // Another branch and another client of the branch do not count.
        addContact(2, client, 50);
        addContact(1, client + 1000, 70);
        // The expected number is one above the highest contact of branch 1 and this client. If the
        // branch-2 decoy numbered 50 were counted the answer would be 51, and the other client's
        // 70 would give 71. With no contact of its own, the client starts at 1.
        EXPECT_EQ(contacts::nextContactNumber(*company, 1, client), c.expected) << c.what;
    }
}

TEST_F(ContactData, PersonNumbersReuseTheNumberOfADeletedLastPerson)
{
    // The client has no person yet, so numbering starts at 1.
    EXPECT_EQ(contacts::nextPersonNumber(*company, 1, 10), 1);
    addPerson(1, 10, 1, "ANA");
    addPerson(1, 10, 2, "BETO");
    // Sequence 9 in branch 2 must not raise branch 1's numbering, which stays at 3.
    addPerson(2, 10, 9, "OUTRA FILIAL");
    EXPECT_EQ(contacts::nextPersonNumber(*company, 1, 10), 3);
    store::Table t(company, "CttCliFo.db");
    t.open();
    // The key is branch, client and sequence. Removing the highest person, 2, brings the next
    // number back to 2, so the number follows the rows present rather than every number ever
    // given.
    ASSERT_TRUE(t.findKey({1, 10, 2}));
    t.remove();
    EXPECT_EQ(contacts::nextPersonNumber(*company, 1, 10), 2);
}

TEST_F(ContactData, StartContactFillsKeyAndSalespersonAndLeavesTheRestEmpty)
{
    addContact(1, 10, 4, 7);
    store::Table t(company, "Contatos.db");
    t.open();
    // The return value is the number put in the new row: 5, one past the existing 4. The
    // salesperson stored is the 3 passed here, not the 7 of contact 4.
    EXPECT_EQ(contacts::startContact(t, 1, 10, 3), 5);
    // startContact only fills the row; post writes it, and findKey then reads it back from the
    // table.
    t.post();
    ASSERT_TRUE(t.findKey({1, 10, 5}));
    EXPECT_EQ(t.value("Cod_Vend").toInt(), 3);
    EXPECT_TRUE(t.isNull("DataContato"));
    EXPECT_TRUE(t.isNull("ProxContato"));
    EXPECT_TRUE(t.isNull("PessoaContato"));
}

TEST_F(ContactData, AuditTextNamesClientPersonAndBuyer)
{
    EXPECT_EQ(contacts::contactAuditText(12, 3, "JOSE"), "Cliente: 12   Pessoa: 3   Comprador: JOSE");
    // Null person and buyer leave their labels with nothing after them, and the three-space gaps
    // are kept.
    EXPECT_EQ(contacts::contactAuditText(12, QVariant(), QVariant()), "Cliente: 12   Pessoa:    Comprador: ");
}

// Branch 1 has four clients, one of them a supplier, and branch 2 has one. Only clients 120 and 7
// have contacts in branch 1, so the filter must match on the branch as well as the client.
class ClientLists : public ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        addClient(1, 12, "Silvio Santos", "Porto Alegre");
        addClient(1, 120, "ANA SILVA", "canoas");
        addClient(1, 7, "silveira ltda", "Bagé", "1");  // a supplier: listed too
        addClient(1, 30, "Bruno Sá", "Alvorada");
        addClient(2, 5, "Outra filial", "Canoas");
        addContact(1, 120, 1);
        addContact(1, 7, 3);
        addContact(2, 30, 1);  // client 30's only contact is in branch 2
        addContact(2, 5, 1);
    }
};

TEST_F(ClientLists, ListTheBranchInEachOrderWithOrWithoutContacts)
{
    contacts::ContactClientList list(company, company, 1);
    // Order 0 is by code. Order 1 sorts names without regard to case, so "silveira" comes before
    // "Silvio". Order 2 puts "canoas" between "Bagé" and "Porto Alegre", which a case-sensitive
    // sort would not. With the filter on, client 30 drops out and client 12 has no contact at all.
    struct Case {
        int order;
        bool only;
        QStringList codes;
    } cases[] = {
        {0, false, {"7", "12", "30", "120"}},
        {1, false, {"120", "30", "7", "12"}},
        {2, false, {"30", "7", "120", "12"}},
        {0, true, {"7", "120"}},
        {1, true, {"120", "7"}},
        {2, true, {"7", "120"}},
    };
    for (const Case& c : cases) {
        list.setOnlyWithContacts(c.only);
        list.setOrder(c.order);
        EXPECT_EQ(listed(list, "Cod_Clifor"), c.codes) << "order " << c.order << (c.only ? " with contacts" : "");
    }
}

TEST_F(ClientLists, OnlyWithContactsWorksWhenTheRegisterLivesElsewhere)
{
    // Only clients 120 and 12 are in matriz. Client 7, whose contact exists in company but whose
    // register is not in matriz, is therefore absent, and 12 has no contact.
    insertClient(matriz, 1, 120, "ANA SILVA");
    insertClient(matriz, 1, 12, "Silvio Santos");
    contacts::ContactClientList list(matriz, company, 1);
    list.setOnlyWithContacts(true);
    list.setOrder(0);
    EXPECT_EQ(listed(list, "Cod_Clifor"), QStringList{"120"});
}

TEST_F(ClientLists, SearchGoesToTheExactCodeOrTheFirstNameOrCityBeginningWithTheText)
{
    contacts::ContactClientList list(company, company, 1);
    // In code order the text must be an integer matching a code exactly, so "13" is NoMatch and
    // "3a" is NotAnInteger. In name and city order it matches the start of the text regardless of
    // case, and the first row in sort order wins, so "bage" finds "Bagé" and "SIL" finds client 7.
    struct Case {
        int order;
        QString typed;
        OrderedList::Found::Outcome outcome;
        QString code;  // of the row found
    } cases[] = {
        {0, "12", OrderedList::Found::Row, "12"},  // not 120
        {0, "120", OrderedList::Found::Row, "120"},
        {0, "13", OrderedList::Found::NoMatch, ""},
        {0, "3a", OrderedList::Found::NotAnInteger, ""},
        {1, "SIL", OrderedList::Found::Row, "7"},  // "silveira" before "Silvio"
        {1, "silvi", OrderedList::Found::Row, "12"},
        {1, "bruno sa", OrderedList::Found::Row, "30"},  // accents ignored
        {1, "X", OrderedList::Found::NoMatch, ""},
        {2, "CAN", OrderedList::Found::Row, "120"},
        {2, "bage", OrderedList::Found::Row, "7"},
    };
    for (const Case& c : cases) {
        list.setOrder(c.order);
        const OrderedList::Found found = list.find(c.typed);
        EXPECT_EQ(found.outcome, c.outcome) << c.typed.toStdString();
        // found.row only means something for the Row outcome, so the other outcomes are checked on
        // the outcome alone.
        if (c.outcome == OrderedList::Found::Row) {
            EXPECT_EQ(list.value(found.row, "Cod_Clifor").toString(), c.code) << c.typed.toStdString();
        }
    }
}

TEST_F(ClientLists, OnlyWithContactsAsksTheContactKeyInsteadOfReadingEveryContact)
{
    // PostgreSQL plans a handful of rows by cost alone, whatever the indexes; its plan is
    // read at full size by the contact log benchmark.
    if (onPostgres())
        GTEST_SKIP() << "plan checked at scale by bench/contacts_bench";
    QStringList reads;
    // The trace sees every SQL statement the company database runs. Only SELECTs carrying EXISTS
    // are kept, since the filtered list issues at least one of those, as the assertion below
    // requires.
    company->setTrace([&reads](const QString& s) {
        if (s.startsWith("SELECT") && s.contains("EXISTS"))
            reads << s;
    });
    contacts::ContactClientList list(company, company, 1);
    list.setOnlyWithContacts(true);
    for (int order : {0, 1, 2}) {
        reads.clear();
        list.setOrder(order);
        // setOrder must have run the filtered query; the last one captured is taken, and the
        // database is asked for its plan.
        ASSERT_FALSE(reads.isEmpty());
        const QString plan = company->queryPlan(reads.back()).join(" | ");
        SCOPED_TRACE(plan.toStdString());
        // The expected line is a keyed probe of the contact key on branch and client, answered
        // from the index alone, rather than a read of every contact.
        EXPECT_TRUE(plan.contains("SEARCH vv_x USING COVERING INDEX vv_contatos_pk (filial=? AND cod_clifor=?)"));
        EXPECT_FALSE(plan.contains("TEMP B-TREE"));  // the page comes in the order's index
    }
    // The trace is cleared because its lambda holds a reference to reads, a local of this test
    // that is gone once the test ends.
    company->setTrace({});
}

TEST_F(ContactData, SalespeopleOfTheBranchWithNearestSearch)
{
    addSalesperson(1, 1, "Marta");
    addSalesperson(1, 4, "alberto");
    addSalesperson(1, 9, "Carlos");
    addSalesperson(2, 2, "Bianca");  // another branch
    contacts::SalespersonList list(company, 1);
    list.setOrder(0);
    // Branch 2's salesperson is left out of branch 1's list.
    EXPECT_EQ(listed(list, "Cod_Vende"), QStringList({"1", "4", "9"}));
    struct Case {
        int order;
        QString typed;
        OrderedList::Found::Outcome outcome;
        QString code;
    } cases[] = {
        {0, "4", OrderedList::Found::Row, "4"},
        {0, "5", OrderedList::Found::Row, "9"},  // the nearest after
        {0, "x", OrderedList::Found::NotAnInteger, ""},
        {1, "b", OrderedList::Found::Row, "9"},  // Bianca is of another branch
        {1, "ALB", OrderedList::Found::Row, "4"},
    };
    for (const Case& c : cases) {
        list.setOrder(c.order);
        const OrderedList::Found found = list.find(c.typed);
        EXPECT_EQ(found.outcome, c.outcome) << c.typed.toStdString();
        if (c.outcome == OrderedList::Found::Row) {
            EXPECT_EQ(list.value(found.row, "Cod_Vende").toString(), c.code) << c.typed.toStdString();
        }
    }
    list.setOrder(1);
    // The name order ignores case, so the lower-case name sorts first.
    EXPECT_EQ(listed(list, "NOME_VENDE"), QStringList({"alberto", "Carlos", "Marta"}));
    list.setBranch(2);
    list.setOrder(0);
    // After switching the branch, the list holds only branch 2's salesperson, code 2.
    EXPECT_EQ(listed(list, "Cod_Vende"), QStringList{"2"});
}

TEST_F(ContactData, DemoContactsAreByEverySalespersonAroundTodayAndNameExistingPersons)
{
    // Each branch gets four salespeople and twenty clients.
    for (int filial : {1, 2}) {
        for (int v = 1; v <= 4; ++v)
            addSalesperson(filial, v, QString("VENDEDOR %1").arg(v));
        for (int c = 1; c <= 20; ++c)
            addClient(filial, c, QString("CLIENTE %1").arg(c), "Canoas");
    }
    addPerson(1, 2, 1, "JA CADASTRADA");
    // A fixed day makes the date checks repeatable.
    const QDate today(2024, 5, 2);
    contacts::fillDemoContacts(company, today);

    store::Query q(company, "SELECT FILIAL, COD_CLIFOR, DATACONTATO, PROXCONTATO, OBSERVACOES, COD_VEND, PESSOACONTATO "
                            "FROM CONTATOS");
    QSet<QPair<int, int>> salespeople;
    int withPerson = 0, multiLine = 0;
    for (q.exec(); !q.eof(); q.next()) {
        const int filial = q.value("FILIAL").toInt();
        salespeople.insert({filial, q.value("COD_VEND").toInt()});
        EXPECT_LE(q.value("DATACONTATO").toDate(), today);
        // The next-contact date must fall within 30 days on either side of today.
        EXPECT_LE(qAbs(q.value("PROXCONTATO").toDate().daysTo(today)), 30);
        multiLine += q.value("OBSERVACOES").toString().contains('\n');
        if (!q.value("PESSOACONTATO").isNull()) {
            ++withPerson;
            store::Table persons(company, "CttCliFo.db");
            persons.open();
            // A person named on a contact must exist in the persons table under the same branch
            // and client.
            EXPECT_TRUE(persons.findKey({filial, q.value("COD_CLIFOR"), q.value("PESSOACONTATO")}));
        }
    }
    // 8 is 4 salespeople times 2 branches, so every salesperson of both branches has at least one
    // demo contact.
    EXPECT_EQ(salespeople.size(), 8);
    EXPECT_GT(withPerson, 0);
    EXPECT_GT(multiLine, 0);
    QStringList ofClient2;
    for (const QString& row : tableRows("CttCliFo.db", {"Filial", "Cod_CliFor", "Sequencia", "Nome"}))
        if (row.startsWith("1|2|"))
            ofClient2 << row;
    EXPECT_EQ(ofClient2, QStringList{"1|2|1|JA CADASTRADA"});  // a client's own persons are kept
}

}  // namespace
