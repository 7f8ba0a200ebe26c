// Case- and accent-insensitive indexes: the order staff expect for Portuguese
// names, and prefix searches that go through the index.

#include "StoreFixture.h"
#include "store/Fold.h"
#include "store/Query.h"

using namespace store;
using storetest::StoreTest;

namespace {

TEST(Fold, RemovesAccentsAndUpperCases)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Ágata", "AGATA"},           {"álvaro", "ALVARO"}, {"Çarol", "CAROL"},     {"zé", "ZE"},
        {"ÃÕÂÊÔàèìòù", "AOAEOAEIOU"}, {"äëïöü ñ", "AEIOU N"}, {"São João", "SAO JOAO"}, {"R$ 1,00-ok", "R$ 1,00-OK"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The QString fold and the raw UTF-8 fold, which takes bytes plus a length, are held to
        // the same expected output, so both paths must agree. The empty string folds to empty.
        EXPECT_EQ(foldKey(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        const QByteArray in(c.in);
        EXPECT_EQ(QString::fromStdString(foldUtf8(in.constData(), size_t(in.size()))), QString::fromUtf8(c.out))
            << c.in;
    }
    // The two fold character lists must have the same length.
    EXPECT_EQ(foldFromCharacters().size(), foldToCharacters().size());
}

class FoldIndexTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
        int code = 0;
        QList<QVariantList> rows;
        // Ten names on branch 1 mix case and accents. "agata" and "Ágata" both fold to AGATA, so
        // the tests also cover ties between equal keys.
        for (const char* n : {"Zé", "Álvaro", "agata", "Çarol", "Ágata", "Álvares", "abel", "Élcio", "eduardo", "ALINE"})
            rows.append({1, ++code, QString::fromUtf8(n)});
        rows.append({2, ++code, "Agenor"});  // another branch
        addPeople(rows);
        // Keeps only the last traced SELECT that names pessoas, so planOfLastRead explains the
        // cursor's latest read and not some other statement.
        db->setTrace([this](const QString& s) {
            if (s.startsWith("SELECT") && s.contains("pessoas"))
                lastSelect = s;
        });
    }

    // The engine's plan for the last read the cursor made.
    QString planOfLastRead() { return db->queryPlan(lastSelect).join(" | "); }

    // Empty until the first matching SELECT is traced; each later match overwrites it.
    QString lastSelect;
};

// The engine's vv_fold (an SQL function on PostgreSQL, a C function on SQLite) and the
// program's foldKey must agree on every character, or searches miss what the index holds.
TEST_F(FoldIndexTest, EngineFoldAgreesWithTheProgram)
{
    // Every character in both fold lists, plus digits, punctuation, ordinal marks, ß, €, and a
    // digraph, all of which must pass through both folds unchanged or changed in the same way.
    const QString every = foldFromCharacters() + foldToCharacters() + QString::fromUtf8(" 09-/.,ªº°ß€Ǆ");
    Query q(db, "SELECT vv_fold(:t) AS f, vv_fold(NULL) AS n");
    q.bind("t", every);
    q.exec();
    EXPECT_EQ(q.value("f").toString(), foldKey(every));
    // A NULL argument folds to an empty string, not to NULL.
    EXPECT_EQ(q.value("n").toString(), "");
}

TEST_F(FoldIndexTest, NamesOrderIgnoringCaseAndAccents)
{
    Table t(db, "Pessoas");
    t.setIndexName("Nome do Cliente");
    t.open();
    // The range {1} to {1} keeps only branch 1, which leaves out Agenor on branch 2.
    t.setRange({1}, {1});
    // Rows sort by the folded key: Ç sorts as C, É as E, and the tied "agata" and "Ágata" keep
    // their insertion order.
    EXPECT_EQ(walk(t, "Nome"), QString::fromUtf8("abel agata Ágata ALINE Álvares Álvaro Çarol eduardo Élcio Zé")
                                   .split(' '));
}

TEST_F(FoldIndexTest, PrefixSearchWithOrWithoutAccentsUsesTheIndex)
{
    Table t(db, "Pessoas");
    t.setIndexName("Nome do Cliente");
    t.open();
    t.setRange({1}, {1});
    // All four spellings fold to ALV, so each must return the same two rows through the same
    // indexed plan.
    for (const char* typed : {"alv", "ÁLV", "Alv", "álv"}) {
        t.setFilter(Condition::startsWith("Nome", QString::fromUtf8(typed)));
        EXPECT_EQ(walk(t, "Nome"), QString::fromUtf8("Álvares Álvaro").split(' ')) << typed;
        const QString plan = planOfLastRead();
        // The plan must name the pessoas index and show no full scan, so the prefix filter has to
        // be compared in the folded form that the index holds.
        EXPECT_TRUE(storetest::planUsesIndex(plan, "pessoas")) << plan.toStdString();
        EXPECT_FALSE(storetest::planScansTable(plan)) << plan.toStdString();
    }
    // A contains filter matches anywhere in the name, ignoring case and accents: AR is found in
    // Álvares, Álvaro, Çarol, and eduardo. No plan is checked for this filter.
    t.setFilter(Condition::contains("Nome", "AR"));
    EXPECT_EQ(walk(t, "Nome"), QString::fromUtf8("Álvares Álvaro Çarol eduardo").split(' '));
}

TEST_F(FoldIndexTest, NearestNameIsOneIndexedQuery)
{
    Table t(db, "Pessoas");
    t.setIndexName("Nome do Cliente");
    t.open();
    struct Case {
        QVariantList key;
        const char* expected;
    };
    // Worked case: "alvarez" folds to ALVAREZ, which sorts after ALVARES and before ALVARO, so the
    // nearest row is Álvaro. "zz" sorts after every branch-1 name, so the search lands on branch
    // 2.
    const Case cases[] = {
        {{1, "ag"}, "agata"},      {{1, "AGATA"}, "agata"}, {{1, "Álvaro"}, "Álvaro"},
        {{1, "alvarez"}, "Álvaro"}, {{1, "ç"}, "Çarol"},     {{1, "zz"}, "Agenor"} /* next branch */,
        {{2}, "Agenor"},
    };
    for (const Case& c : cases) {
        t.findNearest(c.key);
        EXPECT_EQ(t.value("Nome").toString(), QString::fromUtf8(c.expected)) << c.key.last().toString().toStdString();
        const QString plan = planOfLastRead();
        EXPECT_TRUE(storetest::planUsesIndex(plan, "pessoas")) << plan.toStdString();
        EXPECT_FALSE(storetest::planScansTable(plan)) << plan.toStdString();
    }
    // findKey compares folded keys, so "ÁGATA" matches both AGATA rows.
    EXPECT_TRUE(t.findKey({1, "ÁGATA"}));
    EXPECT_EQ(t.value("Nome").toString(), "agata");  // the first of the two, by insertion
    t.next();
    EXPECT_EQ(t.value("Nome").toString(), QString::fromUtf8("Ágata"));
}

TEST_F(FoldIndexTest, WalkingAnIndexSeeksInsteadOfScanning)
{
    Table t(db, "Pessoas");
    t.setIndexName("Nome do Cliente");
    t.open();
    // "C" lands on Çarol, the first name that folds to C or later; the next row after it is
    // eduardo.
    t.findNearest({1, "C"});
    t.next();  // past the one-row landing block: a read after the current key
    EXPECT_EQ(t.value("Nome").toString(), "eduardo");
    EXPECT_TRUE(storetest::planUsesIndex(planOfLastRead(), "pessoas")) << planOfLastRead().toStdString();
    // Two steps back from eduardo pass Çarol and reach Álvaro. This read goes before the current
    // key and must still avoid a scan.
    t.prior();
    t.prior();
    EXPECT_EQ(t.value("Nome").toString(), QString::fromUtf8("Álvaro"));
    EXPECT_FALSE(storetest::planScansTable(planOfLastRead())) << planOfLastRead().toStdString();
}

}  // namespace
