// A client's calls and the client itself: the register's deletion takes the calls with the
// client, whole or not at all, and a call is never written for a client that is gone.

#include "ContactsFixture.h"

#include "clifor/Deletion.h"
#include "contacts/ContactLog.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

using contactsfixture::ContactData;

class ClientDeletion : public ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        for (int code : {10, 11}) {
            insertClient(company, 1, code, QStringLiteral("CLIENTE %1").arg(code));
            insertRow(company, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", code}, {"Sexo", "M"}, {"CASA", "P"}});
            addContact(1, code, 1);
            addContact(1, code, 2);
        }
        insertClient(company, 2, 10, QStringLiteral("OUTRA FILIAL"));
        addContact(2, 10, 1);
        clifor.open();
    }

    // What is left of a client: "client", "complement" and its contact numbers.
    QStringList leftOf(int filial, int code)
    {
        QStringList out;
        store::Table t(company, "CLIFOR.DB");
        t.open();
        if (t.findKey({filial, code}))
            out << "client";
        store::Table c2(company, "CLIFOR2.DB");
        c2.open();
        if (c2.findKey({filial, code}))
            out << "complement";
        out << contactsOf(filial, code);
        return out;
    }

    store::Table clifor{"ZELVAR", "CLIFOR.DB"};  // the register's cursor
};

TEST_F(ClientDeletion, TheClientsCallsGoWithItAndNobodyElses)
{
    ASSERT_TRUE(clifor.findKey({1, 10}));
    clifor::DeleteClient(clifor);
    EXPECT_EQ(leftOf(1, 10), QStringList{});
    EXPECT_EQ(leftOf(1, 11), (QStringList{"client", "complement", "1|1|", "2|1|"}));
    EXPECT_EQ(leftOf(2, 10), (QStringList{"client", "1|1|"}));
}

// Another workstation holds a row that would go: nothing goes, and the register's cursor
// shows the client again.
TEST_F(ClientDeletion, ARowHeldElsewhereStopsTheWholeDeletion)
{
    const struct Case {
        const char* table;
        QVariantList key;
    } cases[] = {{"Contatos.db", {1, 10, 2}}, {"CLIFOR.DB", {1, 10}}};
    for (const Case& c : cases) {
        store::Table other(company, c.table);
        other.open();
        ASSERT_TRUE(other.findKey(c.key)) << c.table;
        other.edit();
        ASSERT_TRUE(clifor.findKey({1, 10})) << c.table;
        try {
            clifor::DeleteClient(clifor);
            ADD_FAILURE() << c.table << ": deleted under a held row";
        } catch (const store::Error& e) {
            EXPECT_EQ(e.kind(), store::Error::Kind::RecordLocked) << c.table;
        }
        other.cancel();
        EXPECT_EQ(leftOf(1, 10), (QStringList{"client", "complement", "1|1|", "2|1|"})) << c.table;
        EXPECT_TRUE(clifor.findKey({1, 10})) << c.table;
    }
}

TEST_F(ClientDeletion, ACallForAClientDeletedMeanwhileIsRefusedAndStaysInTheEditor)
{
    store::Table contatos(company, "Contatos.db");
    contatos.open();
    contacts::startContact(contatos, 1, 11, 4);
    // Another workstation deletes the client while the call is being typed.
    ASSERT_TRUE(clifor.findKey({1, 11}));
    clifor::DeleteClient(clifor);
    try {
        contacts::saveContact(contatos);
        ADD_FAILURE() << "a call was written for a deleted client";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.text(), QString::fromLatin1(contacts::kClientGoneText));
    }
    EXPECT_EQ(contatos.state(), store::CursorState::Insert);
    contatos.cancel();
    EXPECT_EQ(leftOf(1, 11), QStringList{});

    // A client that is there gets its call.
    contacts::startContact(contatos, 1, 10, 4);
    contacts::saveContact(contatos);
    EXPECT_EQ(contactsOf(1, 10), (QStringList{"1|1|", "2|1|", "3|4|"}));
}

}  // namespace
