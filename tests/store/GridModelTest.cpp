// The grid model over a large table: blocks fetched by key at either end, and a
// jump to the nearest key that reads only around the target.

#include "StoreFixture.h"
#include "store/GridModel.h"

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
        for (int i = 0; i < 1000; ++i)
            rows.append({1, i + 1, QString("Nome %1").arg(999 - i, 4, 10, QChar('0')), i % 2 ? "Natal" : "Recife"});
        addPeople(rows);
    }

    // The model's rows must be one stretch of the order: consecutive names.
    static void expectContiguous(const GridModel& m)
    {
        for (int r = 1; r < m.rowCount(); ++r) {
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
    EXPECT_LT(m.rowCount(), 1000);  // not the whole table at once
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Nome 0000");
    EXPECT_EQ(m.data(m.index(0, 1)).toInt(), 1000);
    EXPECT_FALSE(m.canFetchBefore());
    int guard = 0;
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
    const int row = m.findNearest({1, "nome 0750"});
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.fieldValue(row, "Nome").toString(), "Nome 0750");
    EXPECT_LT(m.rowCount(), 400);
    EXPECT_TRUE(m.canFetchBefore());
    int guard = 0;
    while (m.canFetchBefore() && ++guard < 100)
        m.fetchBefore();
    EXPECT_EQ(m.fieldValue(0, "Nome").toString(), "Nome 0000");
    expectContiguous(m);

    // Inside what is loaded: no reload, the same rows.
    const int count = m.rowCount();
    EXPECT_EQ(m.fieldValue(m.findNearest({1, "Nome 0100"}), "Nome").toString(), "Nome 0100");
    EXPECT_EQ(m.rowCount(), count);

    // Past the end: the last row.
    const int last = m.findNearest({2});
    EXPECT_EQ(m.fieldValue(last, "Nome").toString(), "Nome 0999");
    EXPECT_FALSE(m.canFetchMore({}));
}

TEST_F(GridModelTest, FilterAndRange)
{
    GridModel m(db, "Pessoas");
    m.setFilter(Condition::eq("Cidade", "Natal"));
    m.setRange({1, 1}, {1, 10});
    QStringList codes;
    for (int r = 0; r < m.rowCount(); ++r)
        codes.append(m.fieldValue(r, "Codigo").toString());
    EXPECT_EQ(codes, QStringList({"2", "4", "6", "8", "10"}));
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.findNearest({1, 5}), 2);
    EXPECT_THROW(m.setIndexName("Nao Existe"), Error);
}

}  // namespace
