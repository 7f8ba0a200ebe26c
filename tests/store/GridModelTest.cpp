// The grid model over a large table: blocks fetched by key at either end, and a
// jump to the nearest key that reads only around the target.

#include "StoreFixture.h"
#include "store/GridModel.h"

#include <optional>

using namespace store;
using storetest::StoreTest;

namespace {

class GridModelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
        QList<QVariantList> rows;
        // Codes 1 to 1000 get the names Nome 0999 down to Nome 0000, so name order is the reverse
        // of code order: code 1000 is Nome 0000. Odd i means an even code, and even codes are in
        // Natal.
        for (int i = 0; i < 1000; ++i)
            rows.append({1, i + 1, QString("Nome %1").arg(999 - i, 4, 10, QChar('0')), i % 2 ? "Natal" : "Recife"});
        addPeople(rows);
    }

    // The model's rows must be one stretch of the order: consecutive names.
    static void expectContiguous(const GridModel& m)
    {
        for (int r = 1; r < m.rowCount(); ++r) {
            // mid(5) drops "Nome " and keeps the four digits. Neighbouring rows must differ by
            // exactly one, so no row is skipped or repeated across block joins.
            const int a = m.fieldValue(r - 1, "Nome").toString().mid(5).toInt();
            const int b = m.fieldValue(r, "Nome").toString().mid(5).toInt();
            ASSERT_EQ(b, a + 1) << "row " << r;
        }
    }
};

TEST_F(GridModelTest, FetchesMoreByKey)
{
    GridModel m(db, "Pessoas");
    m.setIndexName("Nome do Cliente");
    m.setColumns({{"Nome", "Nome"}, {"Codigo", "Código"}});
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Código");
    EXPECT_GT(m.rowCount(), 0);
    // The first load is a single block, not all 1000 rows.
    EXPECT_LT(m.rowCount(), 1000);  // not the whole table at once
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Nome 0000");
    // Nome 0000 was built with i = 999, which is code 1000.
    EXPECT_EQ(m.data(m.index(0, 1)).toInt(), 1000);
    // The model starts at the very first key, so there is nothing before it to fetch.
    EXPECT_FALSE(m.canFetchBefore());
    int guard = 0;
    // The guard caps the loop at 99 fetches, so a model that keeps reporting more rows cannot hang
    // the test.
    while (m.canFetchMore({}) && ++guard < 100)
        m.fetchMore({});
    EXPECT_EQ(m.rowCount(), 1000);
    expectContiguous(m);
    EXPECT_EQ(m.rowRecord(999).value("Nome").toString(), "Nome 0999");
}

TEST_F(GridModelTest, FindNearestJumpsAndFillsBackwards)
{
    GridModel m(db, "Pessoas");
    m.setIndexName("Nome do Cliente");
    // The lowercase "nome 0750" still finds Nome 0750 because the index compares folded names.
    const int row = m.findNearest({1, "nome 0750"});
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.fieldValue(row, "Nome").toString(), "Nome 0750");
    // Only a window around the target is read, not every row from the start up to 750.
    EXPECT_LT(m.rowCount(), 400);
    // Rows earlier than the window exist, so fetching backwards is possible.
    EXPECT_TRUE(m.canFetchBefore());
    int guard = 0;
    while (m.canFetchBefore() && ++guard < 100)
        m.fetchBefore();
    EXPECT_EQ(m.fieldValue(0, "Nome").toString(), "Nome 0000");
    expectContiguous(m);

    // Inside what is loaded: no reload, the same rows.
    const int count = m.rowCount();
    // Nome 0100 is already loaded, so findNearest returns its row and the row count does not
    // change.
    EXPECT_EQ(m.fieldValue(m.findNearest({1, "Nome 0100"}), "Nome").toString(), "Nome 0100");
    EXPECT_EQ(m.rowCount(), count);

    // Past the end: the last row.
    const int last = m.findNearest({2});
    // The key {2} sorts after all of branch 1, so the nearest row is the last one and nothing more
    // remains to fetch.
    EXPECT_EQ(m.fieldValue(last, "Nome").toString(), "Nome 0999");
    EXPECT_FALSE(m.canFetchMore({}));
}

TEST_F(GridModelTest, FilterAndRange)
{
    GridModel m(db, "Pessoas");
    m.setFilter(Condition::eq("Cidade", "Natal"));
    // Codes 1 to 10 with only Natal kept, which means even codes, leave 2, 4, 6, 8, and 10.
    m.setRange({1, 1}, {1, 10});
    QStringList codes;
    for (int r = 0; r < m.rowCount(); ++r)
        codes.append(m.fieldValue(r, "Codigo").toString());
    EXPECT_EQ(codes, QStringList({"2", "4", "6", "8", "10"}));
    EXPECT_FALSE(m.canFetchMore({}));
    // Code 5 is odd and filtered out, so the nearest row is code 6, at row 2 of the five.
    EXPECT_EQ(m.findNearest({1, 5}), 2);
    // An index name the table lacks throws an Error.
    EXPECT_THROW(m.setIndexName("Nao Existe"), Error);
}

}  // namespace

namespace {

// A column read from another table: one query per block of rows, not one per row.
class GridLookupTest : public GridModelTest {
protected:
    void SetUp() override
    {
        GridModelTest::SetUp();
        TableDef def;
        def.fileName = "Vendedores.db";
        def.fields = {{"Codigo", FieldType::Int32, 0, true}, {"NomeVend", FieldType::Text, 30, false}};
        def.primaryKey = {"Codigo"};
        ASSERT_TRUE(db->createTable(def));
        Table t(db, "Vendedores.db");
        t.open();
        for (int code = 1; code <= 5; ++code) {  // code 6 is nobody's
            t.insert();
            t.setValue("Codigo", code);
            t.setValue("NomeVend", QString("VENDEDOR %1").arg(code));
            t.post();
        }
        // Salesperson 0 .. 6 by code; code 1000 has none.
        db->execute("UPDATE pessoas SET vendedor = codigo % 7 WHERE codigo < 1000");
    }

    static GridModel::Column salesperson()
    {
        // A column shown under the header Vendedor, whose value is NomeVend from Vendedores.db,
        // found by its Codigo using the row's vendedor. fieldValue(row, "NomeVend") reads the same
        // value.
        return {"NomeVend", "Vendedor", GridModel::Lookup{"Vendedores.db", "Codigo", "NomeVend", "Vendedor"}};
    }
};

TEST_F(GridLookupTest, ReadsTheLookupOncePerBlockAndShowsEmptyWhereNothingMatches)
{
    GridModel m(db, "Pessoas");
    m.setColumns({{"Codigo", "Código"}, salesperson()});
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Vendedor");
    QStringList reads;
    // Tracing starts after the first block is in, so reads counts only lookup queries made while
    // cells are shown.
    db->setTrace([&reads](const QString& sql) {
        if (sql.contains("vendedores", Qt::CaseInsensitive))
            reads << sql;
    });
    const int firstBlock = m.rowCount();
    ASSERT_GT(firstBlock, 10);
    for (int r = 0; r < firstBlock; ++r) {
        const int code = m.data(m.index(r, 0)).toInt();
        // The salesperson is code % 7. Values 0 and 6 have no row in Vendedores, so their cells
        // stay empty: code 12 gives 5, "VENDEDOR 5", and code 13 gives 6, empty.
        const int vendedor = code % 7;
        const QString expected = vendedor >= 1 && vendedor <= 5 ? QString("VENDEDOR %1").arg(vendedor) : QString();
        EXPECT_EQ(m.data(m.index(r, 1)).toString(), expected) << "code " << code;
    }
    // All the lookup cells of the first block came from a single query.
    EXPECT_EQ(reads.size(), 1) << reads.join("\n").toStdString();

    // Rows fetched later are read together when first shown.
    while (m.canFetchMore({}))
        m.fetchMore({});
    const int last = m.rowCount() - 1;
    EXPECT_EQ(m.data(m.index(last, 0)).toInt(), 1000);
    // Code 1000 was left out of the UPDATE, so it has no salesperson to look up and its cell is
    // null.
    EXPECT_TRUE(m.data(m.index(last, 1)).isNull());  // no salesperson at all
    // 999 % 7 = 5, because 994 is 7 × 142.
    EXPECT_EQ(m.fieldValue(last - 1, "NomeVend").toString(), "VENDEDOR 5");  // code 999
    const int afterMore = int(reads.size());
    // All the later blocks together needed at most three lookup queries.
    EXPECT_LE(afterMore, 3);
    for (int r = 0; r <= last; ++r)
        m.data(m.index(r, 1));
    EXPECT_EQ(reads.size(), afterMore);  // everything loaded is known now
    db->setTrace({});

    // A reload reads the lookup table afresh.
    db->execute("UPDATE vendedores SET nomevend = 'OUTRO' WHERE codigo = 1");
    // A reload drops the cached lookup values, so the renamed salesperson shows.
    m.reload();
    // With no index name, row 0 is code 1, whose salesperson is 1.
    EXPECT_EQ(m.fieldValue(0, "NomeVend").toString(), "OUTRO");  // code 1
}

TEST_F(GridLookupTest, AnUnreadableLookupShowsEmptyAndDoesNotThrow)
{
    GridModel m(db, "Pessoas");
    m.setColumns({{"Codigo", "Código"},
                  {"NomeVend", "Vendedor", GridModel::Lookup{"Vendedores.db", "Codigo", "NaoExiste", "Vendedor"}}});
    // The lookup names a field that does not exist. The failed read yields null instead of
    // throwing, and the plain column still reads.
    EXPECT_NO_THROW(EXPECT_TRUE(m.data(m.index(0, 1)).isNull()));
    EXPECT_EQ(m.data(m.index(0, 0)).toInt(), 1);
}

}  // namespace

namespace {

// A walk reads every row of the list's order, filter and range in blocks, apart from the
// rows the list holds, with the lookup columns of each block; it stops when told.
TEST_F(GridLookupTest, AWalkReadsEveryRowInOrderLeavingTheShownRowsAlone)
{
    GridModel m(db, "Pessoas");
    m.setIndexName("Nome do Cliente");
    m.setColumns({{"Nome", "Nome"}, {"Codigo", "Código"}, salesperson()});
    const int shown = m.rowCount();
    const QString firstShown = m.fieldValue(0, "Nome").toString();
    struct Case {
        const char* name;
        int block;
        std::optional<Condition> filter;
        int stopAfter;  // 0: never
        qint64 expected;
    };
    // 1000 rows in blocks of 250 is four full blocks, and blocks of 300 end with a short one of
    // 100. The filter keeps the 500 Natal rows, and the stop case ends at 150.
    const Case cases[] = {
        {"blocks that end exactly at the last row", 250, std::nullopt, 0, 1000},
        {"a last block that is short", 300, std::nullopt, 0, 1000},
        {"with the filter", 64, Condition::eq("Cidade", "Natal"), 0, 500},
        {"stopped", 100, std::nullopt, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.filter)
            m.setFilter(*c.filter);
        // totalRows counts the rows that pass the filter and knows nothing of stopAfter, so the
        // stopped case still expects 1000.
        EXPECT_EQ(m.totalRows(), c.expected == 150 ? 1000 : c.expected);
        int previous = -1;
        qint64 seen = 0;
        bool inOrder = true, lookupsRight = true;
        const qint64 walked = m.walk(
            [&](const GridModel::WalkRow& row) {
                // Column 0 is Nome, whose digits must rise strictly from row to row across block
                // boundaries.
                const int n = row.display(0).toString().mid(5).toInt();
                inOrder = inOrder && n > previous;
                previous = n;
                const int code = row.value("Codigo").toInt();
                const int vend = code % 7;
                // Code 1000 has no salesperson, so it expects empty. Other codes follow the code %
                // 7 rule, through both display and value.
                const QString expected = code < 1000 && vend >= 1 && vend <= 5 ? QString("VENDEDOR %1").arg(vend) : QString();
                lookupsRight = lookupsRight && row.display(2).toString() == expected &&
                               row.value("NomeVend").toString() == expected;
                // Returning false stops the walk. With stopAfter 0, ++seen never equals 0, so the
                // walk runs to the end; with 150, the 150th row returns false and the walk reports
                // 150.
                return ++seen != c.stopAfter;
            },
            c.block);
        EXPECT_EQ(walked, c.expected);
        EXPECT_EQ(seen, c.expected);
        EXPECT_TRUE(inOrder);
        EXPECT_TRUE(lookupsRight);
        if (!c.filter) {
            // The walk reads on its own, so the model's loaded rows and its first row are as
            // before.
            EXPECT_EQ(m.rowCount(), shown);
            EXPECT_EQ(m.fieldValue(0, "Nome").toString(), firstShown);
        }
        // Clears the filter so that the next case starts unfiltered.
        m.setFilter(Condition());
    }
}

}  // namespace
