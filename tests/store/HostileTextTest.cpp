// Operator text with SQL's special characters is data, never SQL: in filters,
// searches, bound query parameters and stored values.

#include "StoreFixture.h"
#include "store/Query.h"

#include <functional>

using namespace store;
using storetest::StoreTest;

namespace {

// Quotes, the LIKE wildcards % and _, statement separators, comment markers, and a named-parameter
// form. Each becomes the Nome of one row, with codes 1 to 9.
const char* const kHostile[] = {
    "O'Brien", "100%", "a_b", "x; y", "-- comentário", "'; DROP TABLE pessoas; --", "\" OR 1=1 --", "%_%", ":nome",
};

class HostileTextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
        QList<QVariantList> rows;
        int code = 0;
        for (const char* h : kHostile)
            rows.append({1, ++code, QString::fromUtf8(h)});
        rows.append({1, ++code, "abc"});
        rows.append({1, ++code, "100 reais"});
        addPeople(rows);
    }
};

TEST_F(HostileTextTest, FiltersAndSearchesTreatTextAsData)
{
    Table t(db, "Pessoas");
    t.open();
    for (const char* h : kHostile) {
        const QString text = QString::fromUtf8(h);
        t.setFilter(Condition::eq("Nome", text));
        // Each exact and prefix filter must match only this row, so % and _ inside the text count
        // as literal characters.
        EXPECT_EQ(walk(t, "Nome"), QStringList({text})) << h;
        t.setFilter(Condition::startsWith("Nome", text, false));
        EXPECT_EQ(walk(t, "Nome"), QStringList({text})) << h;
        EXPECT_TRUE(t.locate({"Nome"}, {text}, true)) << h;
        EXPECT_EQ(t.value("Nome").toString(), text);
    }
    t.setFilter(Condition::contains("Nome", "%"));
    // "100 reais" does not match, so % is literal. Rows come in code order: 100% is code 2 and %_%
    // is code 8.
    EXPECT_EQ(walk(t, "Nome"), QStringList({"100%", "%_%"}));
    t.setFilter(Condition::contains("Nome", "_"));
    EXPECT_EQ(walk(t, "Nome"), QStringList({"a_b", "%_%"}));
    t.setFilter(Condition::startsWith("Nome", "100"));
    EXPECT_EQ(walk(t, "Nome"), QStringList({"100%", "100 reais"}));
    t.setFilter(Condition::in("Nome", {"abc", "'; DROP TABLE pessoas; --"}));
    // In code order, the DROP text is code 6 and abc is code 10.
    EXPECT_EQ(walk(t, "Nome"), QStringList({"'; DROP TABLE pessoas; --", "abc"}));
    // The table survives the text, which was stored and compared as data.
    EXPECT_TRUE(db->tableExists("pessoas"));
}

TEST_F(HostileTextTest, BoundParametersAreData)
{
    for (const char* h : kHostile) {
        // The ':comment' inside the SQL comment is not taken as a parameter. Binding ":NOME", with
        // its colon and upper case, still fills :nome.
        Query q(db, "SELECT Codigo FROM Pessoas WHERE Nome = :nome -- a ':comment' is not a parameter");
        q.bind(":NOME", QString::fromUtf8(h));
        q.exec();
        EXPECT_EQ(q.size(), 1) << h;
    }
    Query literal(db, "SELECT count(*) AS n FROM Pessoas WHERE Nome <> ':nome' AND Nome = :n");
    literal.bind("n", ":nome");
    literal.exec();
    EXPECT_EQ(literal.value("n").toInt(), 0);  // ':nome' in quotes is text, not a parameter

    // "%'%" matches the two names that contain a single quote, O'Brien and the DROP text, and
    // their Cidade receives the DELETE text as a plain value.
    EXPECT_EQ(db->execute("UPDATE Pessoas SET Cidade = :c WHERE Nome LIKE :p",
                          {{"c", "'; DELETE FROM pessoas; --"}, {"p", "%'%"}}),
              2);
    Query q(db, "SELECT count(*) FROM pessoas");
    q.exec();
    // No row was deleted: the DELETE text was only stored in Cidade.
    EXPECT_EQ(q.value(0).toInt(), int(std::size(kHostile)) + 2);
}

TEST_F(HostileTextTest, MissingParametersAndStackedStatementsAreRefused)
{
    // A parameter the statement lacks (a misspelt name) is refused, by name, in either
    // way of running a statement, and nothing runs.
    auto refusedNaming = [](const QString& name, const std::function<void()>& run) {
        try {
            run();
        } catch (const Error& e) {
            // A refusal counts only if the error text names the parameter in quotes.
            return e.text().contains("'" + name + "'");
        }
        return false;
    };
    Query q(db, "SELECT * FROM Pessoas WHERE Nome = :nome");
    EXPECT_TRUE(refusedNaming("outro", [&] { q.bind("outro", 1); }));
    // After the refused bind, :nome still has no value, and exec fails as well.
    EXPECT_THROW(q.exec(), Error);
    EXPECT_TRUE(refusedNaming("cidad", [&] {
        db->execute("UPDATE Pessoas SET Cidade = :cidade", {{"cidade", "X"}, {"cidad", "Y"}});
    }));
    Query unchanged(db, "SELECT count(*) FROM Pessoas WHERE Cidade = 'X'");
    unchanged.exec();
    // No row has Cidade X, so the refused execute ran nothing, not even the correctly named part.
    EXPECT_EQ(unchanged.value(0).toInt(), 0);
    // A second statement would otherwise be dropped without a word (or run later).
    EXPECT_THROW(db->execute("DELETE FROM Pessoas WHERE Codigo = 1; DROP TABLE Pessoas"), Error);
    EXPECT_TRUE(db->tableExists("Pessoas"));
    // A trailing semicolon followed only by a comment is still a single statement, and it runs.
    Query count(db, "SELECT count(*) FROM Pessoas;  -- all of them");
    count.exec();
    EXPECT_EQ(count.value(0).toInt(), int(std::size(kHostile)) + 2);
}

}  // namespace
