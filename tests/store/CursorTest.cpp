// The cursor: order, navigation across the blocks it reads, searches, ranges,
// filters, editing, key violations, master/detail and post hooks.

#include <QSignalSpy>
#include <algorithm>

#include "StoreFixture.h"
#include "store/Fold.h"

using namespace store;
using storetest::StoreTest;

namespace {

// Adds the people table to the StoreTest database before each test; an assertion failure here
// stops the test before its body runs.
class CursorTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
    }
};

TEST_F(CursorTest, WalksInKeyOrderBothWays)
{
    // The primary key is Filial then Codigo, so (1,1), (1,2), (1,3) come before (2,1) whatever the
    // order the rows were added in.
    addPeople({{1, 3, "Carla"}, {1, 1, "Ana"}, {2, 1, "Bia"}, {1, 2, "Beto"}});
    Table t(db, "PESSOAS");
    t.open();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Ana", "Beto", "Carla", "Bia"}));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.value("Nome").toString(), "Bia");  // eof stays on the last row
    QStringList back;
    // prior from the first row sets bof, so the loop ends after Ana has been read.
    for (t.last(); !t.bof(); t.prior())
        back.append(t.value("nome").toString());
    EXPECT_EQ(back, QStringList({"Bia", "Carla", "Beto", "Ana"}));
}

// A cursor keeps the rows it read as the engine gave them and makes values of them only
// when asked: those rows must stay whole while other cursors run the very same reads
// (the engine hands out the same prepared statement again) and change the rows.
TEST_F(CursorTest, RowsReadKeepTheirValuesWhileTheSameReadsRunElsewhere)
{
    // Eight bytes including a zero byte and 0xff; the explicit length keeps the bytes that follow
    // the zero.
    const QByteArray bytes("\x00\x01\xff foto", 8);
    struct Case {
        const char* field;
        QVariant stored;
    };
    // One value for each field type, some at an edge: the largest 32-bit integer, a leap-year
    // date, a negative fraction and a 3000-character text of ç.
    const Case cases[] = {
        {"Nome", QStringLiteral("João da Conceição")},
        {"Cidade", QStringLiteral("")},  // empty text is kept as null
        {"Vendedor", 2147483647},
        {"Nascimento", QDate(1987, 2, 28)},
        {"Hora", QTime(13, 45, 7)},
        {"Registro", QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58))},
        {"Ativo", true},
        {"Foto", bytes},
        {"Saldo", -1234.5678},
        {"Obs", QString(3000, QChar(0x00e7))},
    };
    {
        Table w(db, "Pessoas.db");
        w.open();
        // Three rows with the same values, so every row that a and b read carries every case.
        for (int code = 1; code <= 3; ++code) {
            w.insert();
            w.setValue("Filial", 1);
            w.setValue("Codigo", code);
            for (const Case& c : cases)
                w.setValue(c.field, c.stored);
            w.post();
        }
    }
    Table a(db, "Pessoas.db");
    a.open();
    // a has read row 1 before b runs anything; before records what a returns at this point.
    ASSERT_EQ(a.value("Codigo").toInt(), 1);
    QVariantMap before;
    for (const Case& c : cases)
        before.insert(c.field, a.value(c.field));

    // The same reads again, by another cursor, over rows that then change.
    Table b(db, "Pessoas.db");
    b.open();
    // b reads from the end and then searches back, running again the same reads a ran, before it
    // sets every field of every row to null.
    b.last();
    ASSERT_TRUE(b.findKey({1, 1}));
    for (int code = 1; code <= 3; ++code) {
        ASSERT_TRUE(b.findKey({1, code}));
        b.edit();
        for (const Case& c : cases)
            b.setValue(c.field, QVariant());
        b.post();
    }
    // The walk confirms the nulls were stored, so the values a still returns below come from its
    // own earlier read.
    int walked = 0;
    for (b.first(); !b.eof(); b.next(), ++walked)
        EXPECT_TRUE(b.value("Nome").isNull());
    EXPECT_EQ(walked, 3);

    for (const Case& c : cases) {
        EXPECT_EQ(a.value(c.field), before.value(c.field)) << c.field;
        // Cidade was stored as empty text and reads back null, so it is compared only with what a
        // returned before.
        if (QByteArray(c.field) != "Cidade")
            EXPECT_EQ(a.value(c.field), c.stored) << c.field;
    }
    EXPECT_TRUE(a.value("Cidade").isNull());
    // Moving on within what a has already read still gives the values from before b's changes.
    a.next();
    EXPECT_EQ(a.value("Codigo").toInt(), 2);
    EXPECT_EQ(a.value("Nome").toString(), QStringLiteral("João da Conceição"));
    EXPECT_EQ(a.value("Foto").toByteArray(), bytes);
}

// A filter "has a row in that table" asks, for each row the read goes past, the other
// table's key: a page far into the order does not read the other table's keys before it.
TEST_F(CursorTest, RowsWithDetailsAreFoundByOneProbePerRow)
{
    // The detail key is the people key plus Numero, so one person can have several detail rows.
    TableDef detail;
    detail.fileName = "Detalhe.db";
    detail.fields = {{"Filial", FieldType::Int16, 0, true},
                     {"Codigo", FieldType::Int32, 0, true},
                     {"Numero", FieldType::Int32, 0, true}};
    detail.primaryKey = {"Filial", "Codigo", "Numero"};
    ASSERT_TRUE(db->createTable(detail));
    QList<QVariantList> people;
    for (int code = 1; code <= 60; ++code)
        people.append({1, code, QStringLiteral("Pessoa %1").arg(code)});
    addPeople(people);
    {
        Table d(db, "Detalhe.db");
        d.open();
        Transaction tx(db);
        // Codes 3, 6, … 60 each get two detail rows, all inside one transaction.
        for (int code = 3; code <= 60; code += 3) {
            for (int n = 1; n <= 2; ++n) {
                d.insert();
                d.setValue("Filial", 1);
                d.setValue("Codigo", code);
                d.setValue("Numero", n);
                d.post();
            }
        }
        tx.commit();
    }
    QStringList reads;
    // The trace keeps only the reads that carry the EXISTS filter, so the plans below are checked
    // for those alone.
    db->setTrace([&reads](const QString& s) {
        if (s.startsWith("SELECT") && s.contains("EXISTS"))
            reads << s;
    });
    Table t(db, "Pessoas.db");
    t.setFilter(Condition::exists("Detalhe.db", {"Filial", "Codigo"}));
    t.open();
    // Reading starts at code 30, far into the order; the rows that pass are the multiples of 3
    // from 30 to 60.
    ASSERT_TRUE(t.findKey({1, 30}));
    QList<int> codes;
    for (; !t.eof(); t.next())
        codes.append(t.value("Codigo").toInt());
    db->setTrace({});
    EXPECT_EQ(codes, QList<int>({30, 33, 36, 39, 42, 45, 48, 51, 54, 57, 60}));
    ASSERT_FALSE(reads.isEmpty());
    // Each traced read must probe the detail table once per row, as a SubPlan or a correlated
    // scalar subquery, and not join the whole table.
    for (const QString& read : reads) {
        const QString plan = db->queryPlan(read).join(" | ");
        SCOPED_TRACE(plan.toStdString());
        if (storetest::onPostgres()) {
            EXPECT_TRUE(plan.contains("SubPlan"));
            EXPECT_FALSE(plan.contains("Semi Join"));
        } else {
            EXPECT_TRUE(plan.contains("CORRELATED SCALAR SUBQUERY"));
        }
    }
}

TEST_F(CursorTest, EmptyTableIsBothEofAndBof)
{
    Table t(db, "pessoas.db");
    t.open();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_TRUE(t.isEmpty());
    // With no row, value gives an invalid QVariant rather than throwing, next and prior leave the
    // cursor where it is, and edit throws.
    EXPECT_FALSE(t.value("Nome").isValid());
    t.next();
    t.prior();
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.edit(), Error);
}

TEST_F(CursorTest, OpeningAMissingTableOrIndexFails)
{
    Table missing(db, "NaoExiste.db");
    try {
        missing.open();
        FAIL() << "opened a missing table";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoSuchTable);
        EXPECT_EQ(e.text(), "Table does not exist: NaoExiste.db");
    }
    Table t(db, "Pessoas");
    t.open();
    try {
        // An open cursor checks the new index name at once.
        t.setIndexName("Sem Indice");
        FAIL() << "switched to a missing index";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoSuchIndex);
    }
    try {
        t.value("Inexistente");
        FAIL() << "read a missing field";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoSuchField);
        EXPECT_EQ(e.text(), "Field 'Inexistente' not found");
    }
}

// An index whose leading field is often null and whose names repeat, longer than
// the blocks the cursor reads: the walk must see every row once, in the index's
// order (nulls first, names folded, then insertion order), forwards and backwards.
TEST_F(CursorTest, KeysetWalkOverDuplicatesAndNulls)
{
    // Five sellers cycle against six names, so pairs of seller and name repeat, and nulls mix with
    // both.
    const QVariantList sellers = {QVariant(), 2, 1, QVariant(), 1};
    const QStringList names = {"", "Ana", "ana", "Álvaro", "Beto", "ÁNA"};
    QList<QVariantList> rows;
    struct Expect {
        qint64 seller;
        QString folded;
        int code;
    };
    QList<Expect> expected;
    // Rows 1 to 150 are null in both fields. After that i % 5 and i % 6 pick the values: i = 150
    // gives seller index 0, a null, and name index 0, empty text.
    for (int i = 0; i < 700; ++i) {
        // A long run of rows that are all null in both fields, then a mix.
        const QVariant seller = i < 150 ? QVariant() : sellers.at(i % sellers.size());
        const QString name = i < 150 ? QString() : names.at(i % names.size());
        rows.append({1, i + 1, name, "X", seller});
        // A null seller becomes the smallest qint64 so that it sorts first, as the index puts
        // nulls first.
        expected.append({seller.isValid() ? seller.toLongLong() : std::numeric_limits<qint64>::min(),
                         foldKey(name), i + 1});
    }
    addPeople(rows);
    // stable_sort keeps equal keys in the order rows were added, that is by code, which is the tie
    // order the index must give; names compare by their folded UTF-8 bytes.
    std::stable_sort(expected.begin(), expected.end(), [](const Expect& a, const Expect& b) {
        if (a.seller != b.seller)
            return a.seller < b.seller;
        return a.folded.toUtf8() < b.folded.toUtf8();
    });
    QList<int> want;
    for (const Expect& e : expected)
        want.append(e.code);

    Table t(db, "Pessoas");
    t.setIndexName("Vendedor/Nome");
    t.open();
    QList<int> forward;
    for (; !t.eof(); t.next())
        forward.append(t.value("Codigo").toInt());
    EXPECT_EQ(forward, want);

    QList<int> backward;
    // prepend rebuilds the forward order from the backward walk, so both lists compare with the
    // same want.
    for (t.last(); !t.bof(); t.prior())
        backward.prepend(t.value("Codigo").toInt());
    EXPECT_EQ(backward, want);
}

TEST_F(CursorTest, FindKeyAndNearest)
{
    addPeople({{1, 10, "Dora"}, {1, 20, "Edu"}, {1, 30, "Fabi"}, {2, 5, "Gil"}});
    Table t(db, "Pessoas");
    t.open();

    EXPECT_TRUE(t.findKey({1, 20}));
    EXPECT_EQ(t.value("Nome").toString(), "Edu");
    t.next();
    EXPECT_EQ(t.value("Nome").toString(), "Fabi");

    // There is no row (1,25); the cursor stays on Fabi, where next left it.
    EXPECT_FALSE(t.findKey({1, 25}));
    EXPECT_EQ(t.value("Nome").toString(), "Fabi");  // a failed search does not move

    EXPECT_TRUE(t.findKey({2}));  // leading fields only
    EXPECT_EQ(t.value("Nome").toString(), "Gil");

    struct Case {
        QVariantList key;
        const char* expected;
    };
    // findNearest lands on the first row at or after the key: (1,15) gives Edu, (1,31) goes on to
    // (2,5) Gil, (0) gives the first row, and a key past every row gives the last.
    const Case cases[] = {
        {{1, 15}, "Edu"}, {{1, 20}, "Edu"}, {{1, 31}, "Gil"}, {{0}, "Dora"}, {{3, 1}, "Gil"} /* past the end: last */,
    };
    for (const Case& c : cases) {
        t.findNearest(c.key);
        EXPECT_EQ(t.value("Nome").toString(), c.expected) << c.key.first().toInt();
    }
}

TEST_F(CursorTest, RangeFilterAndLocate)
{
    addPeople({{1, 1, "Ana", "Recife"},
               {1, 2, "Beto", "Natal"},
               {1, 3, "Caio", "Recife"},
               {2, 1, "Davi", "Recife"},
               {2, 2, "Eva", "Olinda"}});
    Table t(db, "Pessoas");
    t.open();
    // The bounds compare leading key fields only, so {2} to {2} covers every row of Filial 2.
    t.setRange({2}, {2});
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Davi", "Eva"}));
    // recordCount counts only the rows inside the range.
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_FALSE(t.findKey({1, 1}));  // outside the range
    EXPECT_TRUE(t.findKey({2, 2}));
    EXPECT_EQ(t.value("Nome").toString(), "Eva");
    t.findNearest({1, 99});  // before the range: its first row
    EXPECT_EQ(t.value("Nome").toString(), "Davi");
    t.findNearest({3});  // after it: its last row
    EXPECT_EQ(t.value("Nome").toString(), "Eva");

    // Both bounds are inclusive: (1,2) Beto through (2,1) Davi.
    t.setRange({1, 2}, {2, 1});
    t.first();
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Beto", "Caio", "Davi"}));
    QStringList back;
    for (t.last(); !t.bof(); t.prior())
        back.append(t.value("Nome").toString());
    EXPECT_EQ(back, QStringList({"Davi", "Caio", "Beto"}));
    t.cancelRange();

    // Conditions combine with &&, || and !, and the filter works with the range cleared.
    t.setFilter(Condition::eq("Cidade", "Recife") && !Condition::eq("Filial", 2));
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Ana", "Caio"}));
    // startsWith with OLI matches Olinda, so the prefix test ignores case.
    t.setFilter(Condition::in("Codigo", {2, 3}) || Condition::startsWith("Cidade", "OLI"));
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Beto", "Caio", "Eva"}));
    t.setFilter(Condition::ne("Cidade", "Recife"));
    EXPECT_EQ(walk(t, "Nome"), QStringList({"Beto", "Eva"}));
    t.clearFilter();

    // The third argument makes the match ignore case: olinda finds Olinda only when it is true.
    EXPECT_TRUE(t.locate({"Cidade"}, {"olinda"}, true));
    EXPECT_EQ(t.value("Nome").toString(), "Eva");
    EXPECT_FALSE(t.locate({"Cidade"}, {"olinda"}, false));
    // The fourth argument allows a partial match, so DA matches Davi, whose code in Filial 2 is 1.
    EXPECT_TRUE(t.locate({"Filial", "Nome"}, {2, "DA"}, true, true));
    EXPECT_EQ(t.value("Codigo").toInt(), 1);
}

TEST_F(CursorTest, SwitchingIndexKeepsTheCurrentRecord)
{
    addPeople({{1, 1, "Zeca"}, {1, 2, "Ana"}, {1, 3, "Maria"}});
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 3}));
    // The new index orders by Filial then Nome, and the cursor stays on Maria, so next moves to
    // Zeca by name.
    t.setIndexName("Nome do Cliente");
    EXPECT_EQ(t.value("Nome").toString(), "Maria");
    EXPECT_EQ(t.indexFields(), QStringList({"Filial", "Nome"}));
    t.next();
    EXPECT_EQ(t.value("Nome").toString(), "Zeca");
    // An empty name goes back to the primary key order, where Zeca (code 1) is first.
    t.setIndexName("");
    t.first();
    EXPECT_EQ(t.value("Nome").toString(), "Zeca");
}

TEST_F(CursorTest, InsertEditRemove)
{
    Table t(db, "Pessoas");
    t.open();
    QSignalSpy scrolls(&t, &Table::afterScroll);
    t.insert();
    EXPECT_EQ(t.state(), CursorState::Insert);
    t.setValue("Filial", 1);
    t.setValue("Codigo", 7);
    t.setValue("Nome", "Rita");
    t.post();
    EXPECT_EQ(t.state(), CursorState::Browse);
    EXPECT_EQ(t.value("Nome").toString(), "Rita");
    EXPECT_EQ(t.keyValues(), QVariantList({1, 7}));
    EXPECT_GE(scrolls.count(), 1);

    t.edit();
    t.setValue("Nome", "Rita Lee");
    t.post();
    // A second cursor sees the posted edit, so post writes through to the store.
    Table other(db, "Pessoas");
    other.open();
    ASSERT_TRUE(other.findKey({1, 7}));
    EXPECT_EQ(other.value("Nome").toString(), "Rita Lee");

    t.edit();
    t.setValue("Nome", "Descartado");
    t.cancel();
    EXPECT_EQ(t.value("Nome").toString(), "Rita Lee");

    // Outside Insert and Edit, setValue and post both throw.
    EXPECT_THROW(t.setValue("Nome", "fora de edição"), Error);
    EXPECT_THROW(t.post(), Error);

    t.remove();
    EXPECT_TRUE(t.isEmpty());
    // other keeps its earlier read until refresh.
    other.refresh();
    EXPECT_TRUE(other.eof());
}

TEST_F(CursorTest, RemoveStandsOnTheFollowingRow)
{
    addPeople({{1, 1, "A"}, {1, 2, "B"}, {1, 3, "C"}});
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 2}));
    // Removing B moves to C, the following row; removing C, the last, moves to A because nothing
    // follows.
    t.remove();
    EXPECT_EQ(t.value("Nome").toString(), "C");
    t.remove();
    EXPECT_EQ(t.value("Nome").toString(), "A");
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(CursorTest, EditReadsWhatAnotherCursorPosted)
{
    addPeople({{1, 1, "Antigo"}});
    Table a(db, "Pessoas");
    Table b(db, "Pessoas");
    a.open();
    b.open();
    b.edit();
    b.setValue("Nome", "Novo");
    b.post();
    // a is not read again when b posts; edit reads the stored row again, so a then shows Novo.
    EXPECT_EQ(a.value("Nome").toString(), "Antigo");  // read before the post
    a.edit();
    EXPECT_EQ(a.value("Nome").toString(), "Novo");
    a.cancel();
}

TEST_F(CursorTest, KeyViolationKeepsTheBuffer)
{
    addPeople({{1, 1, "Ana"}, {1, 2, "Beto"}});
    Table t(db, "Pessoas");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    t.setValue("Nome", "Outra Ana");
    try {
        // A key violation leaves the cursor in Insert with its values kept, so the key can be
        // changed and the row posted again.
        t.post();
        FAIL() << "duplicate key posted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::KeyViolation);
        EXPECT_EQ(e.text(), "Key violation.");
    }
    EXPECT_EQ(t.state(), CursorState::Insert);
    EXPECT_EQ(t.value("Nome").toString(), "Outra Ana");
    t.setValue("Codigo", 3);
    t.post();
    EXPECT_EQ(t.recordCount(), 3);

    // The same when an edit moves a record onto another's key.
    ASSERT_TRUE(t.findKey({1, 2}));
    t.edit();
    t.setValue("Codigo", 3);
    EXPECT_THROW(t.post(), Error);
    EXPECT_EQ(t.state(), CursorState::Edit);
    EXPECT_EQ(t.value("Codigo").toInt(), 3);
    t.cancel();
    EXPECT_EQ(t.value("Codigo").toInt(), 2);
}

TEST_F(CursorTest, RequiredFieldsMustBeFilled)
{
    Table t(db, "Pessoas");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    try {
        t.post();
        FAIL() << "posted without the key";
    } catch (const Error& e) {
        // Codigo is part of the key and was never set, so the post is refused with the field's
        // name.
        EXPECT_EQ(e.text(), "Field 'Codigo' must have a value.");
    }
    EXPECT_EQ(t.state(), CursorState::Insert);
}

TEST_F(CursorTest, RecordLockBetweenCursors)
{
    addPeople({{1, 1, "Ana"}});
    Table a(db, "Pessoas");
    Table b(db, "Pessoas");
    a.open();
    b.open();
    // a holds the record's lock until it posts or cancels.
    a.edit();
    try {
        b.edit();
        FAIL() << "two cursors edited one record";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::RecordLocked);
        EXPECT_EQ(e.text(), "Record locked by another user.");
    }
    // The refused edit leaves b browsing, and remove is refused too while a holds the lock.
    EXPECT_EQ(b.state(), CursorState::Browse);
    EXPECT_THROW(b.remove(), Error);
    a.post();
    b.edit();  // free once the first posted
    // Now b holds the lock, so a is refused until b cancels.
    EXPECT_THROW(a.edit(), Error);
    b.cancel();
    a.edit();
    a.cancel();
}

TEST_F(CursorTest, MasterDetailFollowsTheMaster)
{
    TableDef items;
    items.fileName = "Itens.db";
    items.fields = {{"Filial", FieldType::Int16, 0, true},
                    {"Codigo", FieldType::Int32, 0, true},
                    {"Seq", FieldType::AutoInc, 0, false},
                    {"Texto", FieldType::Text, 20, false}};
    items.primaryKey = {"Filial", "Codigo", "Seq"};
    ASSERT_TRUE(db->createTable(items));
    addPeople({{1, 1, "Ana"}, {1, 2, "Beto"}, {1, 3, "Caio"}});

    Table master(db, "Pessoas");
    Table detail(db, "Itens");
    master.open();
    // The detail's Filial and Codigo are linked to the master's, so the detail shows only the rows
    // that match the master's current key.
    detail.setMasterSource(&master, {"Filial", "Codigo"}, {"Filial", "Codigo"});
    detail.open();
    EXPECT_TRUE(detail.isEmpty());

    // Inserted details take the master's key; the sequence is filled by the store.
    for (const char* text : {"a1", "a2"}) {
        detail.insert();
        detail.setValue("Texto", text);
        detail.post();
    }
    master.next();
    EXPECT_TRUE(detail.isEmpty());
    detail.insert();
    detail.setValue("Texto", "b1");
    detail.post();
    // The store fills Seq across the whole table, so this item gets 3 even though it is the first
    // item of master 2.
    EXPECT_EQ(detail.value("Seq").toInt(), 3);

    master.first();
    detail.first();
    EXPECT_EQ(walk(detail, "Texto"), QStringList({"a1", "a2"}));
    EXPECT_EQ(detail.value("Codigo").toInt(), 1);
    master.last();
    // Caio, the last master, has no items.
    EXPECT_TRUE(detail.isEmpty());
    master.prior();
    EXPECT_EQ(walk(detail, "Texto"), QStringList({"b1"}));
}

// An insert of the master is no move, yet the detail must leave the record it showed:
// a detail still on the old master would be edited and posted under the wrong owner.
TEST_F(CursorTest, MasterDetailFollowsAnInsertOfTheMaster)
{
    TableDef complement;
    complement.fileName = "Complemento.db";
    complement.fields = {{"Filial", FieldType::Int16, 0, true},
                         {"Codigo", FieldType::Int32, 0, true},
                         {"Pai", FieldType::Text, 20, false}};
    complement.primaryKey = {"Filial", "Codigo"};
    ASSERT_TRUE(db->createTable(complement));
    addPeople({{1, 1, "Ana"}, {1, 2, "Beto"}});
    Table master(db, "Pessoas");
    Table detail(db, "Complemento");
    master.open();
    detail.setMasterSource(&master, {"Filial", "Codigo"}, {"Filial", "Codigo"});
    detail.open();
    detail.insert();
    detail.setValue("Pai", "pai da Ana");
    detail.post();

    struct Case {
        const char* what;
        bool post;        // post the new master (else cancel it)
        int code;         // the new master's code
        bool withDetail;  // give the new master a detail of its own
        QString after;    // the detail shown afterwards ("" none)
    };
    const Case cases[] = {
        {"cancelled insert", false, 3, true, "pai da Ana"},
        {"posted insert", true, 4, true, "pai do 4"},
        {"posted insert without a detail", true, 5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        master.first();
        ASSERT_EQ(detail.value("Pai").toString(), "pai da Ana");
        // The master is in Insert with no key yet, so the detail shows no row.
        master.insert();
        EXPECT_TRUE(detail.isEmpty()) << "the detail still shows the record the master stood on";
        master.setValue("Filial", 1);
        EXPECT_TRUE(detail.isEmpty());
        // Setting a link field reads the detail again for the new key, and this code has no detail
        // yet.
        master.setValue("Codigo", c.code);
        EXPECT_TRUE(detail.isEmpty());
        master.setValue("Nome", "Novo");  // not a link field: nothing is read again
        if (c.withDetail) {
            detail.insert();
            // A detail inserted now takes the key the master has not yet posted.
            EXPECT_EQ(detail.value("Codigo").toInt(), c.code);
            detail.setValue("Pai", QString("pai do %1").arg(c.code));
            detail.post();
            EXPECT_EQ(detail.value("Codigo").toInt(), c.code);
        }
        if (c.post)
            master.post();
        else
            master.cancel();
        // A cancel takes the master back to Ana and the detail follows; a post keeps the master on
        // the new row.
        EXPECT_EQ(detail.isEmpty() ? QString() : detail.value("Pai").toString(), c.after);
        if (!c.post && c.withDetail) {
            // The detail written for the dropped master is not lost, only no longer shown.
            Table other(db, "Complemento");
            other.open();
            EXPECT_TRUE(other.findKey({1, c.code}));
        }
    }
    // The rows the first master had were never touched.
    master.first();
    EXPECT_EQ(detail.value("Pai").toString(), "pai da Ana");
    EXPECT_EQ(detail.recordCount(), 1);
}

TEST_F(CursorTest, PostHooksRunForEveryCursor)
{
    // The people definition under another file name; registering it globally attaches the hooks to
    // every cursor on that table.
    TableDef def = storetest::peopleDef("Ganchos.db");
    int afterPosts = 0;
    def.afterPost = [&](Table&) { ++afterPosts; };
    SchemaRegistry::global().add(def);
    // The before-post hook is registered under the upper-case name without extension, and both
    // cursors, opened with different spellings, still run it.
    SchemaRegistry::global().setBeforePost("GANCHOS", [](Table& t) {
        if (t.value("Nome").toString() == "recusar")
            throw Error(Error::Kind::General, "Nome recusado");
        t.setValue("Nome", t.value("Nome").toString().toUpper());
    });
    ASSERT_TRUE(db->createTable("Ganchos.db"));
    Table a(db, "Ganchos");
    Table b(db, "ganchos.db");
    a.open();
    b.open();
    a.insert();
    a.setValue("Filial", 1);
    a.setValue("Codigo", 1);
    a.setValue("Nome", "ana");
    a.post();
    b.insert();
    b.setValue("Filial", 1);
    b.setValue("Codigo", 2);
    b.setValue("Nome", "recusar");
    // A throw from the before-post hook stops the post and keeps the cursor in Insert.
    EXPECT_THROW(b.post(), Error);
    EXPECT_EQ(b.state(), CursorState::Insert);
    b.setValue("Nome", "bia");
    b.post();
    // afterPost ran once for each post that succeeded, ana's and bia's, and not for the refused
    // one.
    EXPECT_EQ(afterPosts, 2);
    a.first();
    EXPECT_EQ(walk(a, "Nome"), QStringList({"ANA", "BIA"}));
}

// The edit hook sees what is stored when the row goes into edit, not what the cursor read
// before; a hook that throws leaves the row out of edit and free for another cursor.
TEST_F(CursorTest, EditHookSeesTheStoredRowAndCanRefuse)
{
    TableDef def = storetest::peopleDef("Edicoes.db");
    QStringList seen;
    bool refuse = false;
    def.onEdit = [&](Table& t) {
        seen << t.value("Nome").toString();
        if (refuse)
            throw Error(Error::Kind::General, "Edicao recusada");
    };
    SchemaRegistry::global().add(def);
    ASSERT_TRUE(db->createTable("Edicoes.db"));
    Table a(db, "Edicoes");
    a.open();
    a.insert();
    a.setValue("Filial", 1);
    a.setValue("Codigo", 1);
    a.setValue("Nome", "ana");
    a.post();  // an insert is no edit
    EXPECT_TRUE(seen.isEmpty());

    Table b(db, "Edicoes");
    b.open();
    ASSERT_TRUE(b.findKey({1, 1}));
    b.edit();
    b.setValue("Nome", "bia");
    b.post();
    refuse = true;
    EXPECT_THROW(a.edit(), Error);  // a still shows "ana"; the hook sees "bia"
    EXPECT_EQ(a.state(), CursorState::Browse);
    refuse = false;
    b.edit();  // the refused edit left no lock behind
    EXPECT_EQ(b.state(), CursorState::Edit);
    b.cancel();
    // Three calls: b's edit saw ana, a's refused edit saw bia as stored although a had read ana,
    // and b's last edit saw bia.
    EXPECT_EQ(seen, QStringList({"ana", "bia", "bia"}));
}

}  // namespace

namespace {

// A table without a primary key walks in the order rows were added.
TEST_F(CursorTest, TableWithoutKeyWalksInInsertionOrder)
{
    TableDef def;
    def.fileName = "SemChave.db";
    // No primary key is set, so there is no key order to walk by.
    def.fields = {{"Tipo", FieldType::Text, 1}, {"Campo", FieldType::Text, 60}};
    ASSERT_TRUE(db->createTable(def));
    for (const char* campo : {"Inserir", "", "Zeta", "Alfa"}) {
        Table t(db, "SemChave.db");
        t.open();
        t.append();
        t.setValue("Tipo", "A");
        t.setValue("Campo", campo);
        t.post();
    }
    Table t(db, "SemChave.db");
    t.open();
    // The rows come back in the order they were added, not sorted by Campo, and the row with empty
    // text stays in its place.
    EXPECT_EQ(walk(t, "Campo"), QStringList({"Inserir", "", "Zeta", "Alfa"}));
}

}  // namespace
