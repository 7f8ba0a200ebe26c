// Transactions: levels nest as savepoints, each level ends once, and a commit that fails
// leaves the levels around it as they were.

#include "StoreFixture.h"

#include "store/Backend.h"
#include "store/Query.h"
#include "store/Transaction.h"

using namespace storetest;

namespace {

class TransactionTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        db->createTable(peopleDef());
    }
    void add(int code)
    {
        db->execute("INSERT INTO pessoas (filial, codigo) VALUES (1, :c)", {{"c", code}});
    }
    QList<int> codes()
    {
        store::Query q(db, "SELECT codigo FROM pessoas ORDER BY codigo");
        QList<int> out;
        for (q.exec(); !q.eof(); q.next())
            out << q.value(0).toInt();
        return out;
    }
};

}  // namespace

// The savepoint of an inner level fails to be released (the statement is refused at that
// moment): the inner level is undone, and the outer one stays open and whole.
TEST_F(TransactionTest, FailedInnerCommitLeavesTheOuterLevelOpen)
{
    store::Backend& b = db->backend();
    b.begin();
    add(1);
    bool refuse = false;
    db->setTrace([&](const QString& sql) {
        if (refuse && sql.contains("RELEASE", Qt::CaseInsensitive)) {
            refuse = false;
            throw store::Error(store::Error::Kind::General, "refused");
        }
    });
    EXPECT_THROW(store::inTransaction(b, [&] {
        add(2);
        refuse = true;
    }), store::Error);
    EXPECT_FALSE(refuse) << "the release was never run";
    db->setTrace({});
    add(3);
    EXPECT_EQ(codes(), QList<int>({1, 3}));
    b.rollback();
    EXPECT_EQ(codes(), QList<int>());
}

// An inner level whose statement failed and whose caller went on: PostgreSQL refuses to
// commit it (SQLite commits what did run); either way the outer level is still whole.
TEST_F(TransactionTest, InnerLevelWithAFailedStatementLeavesTheOuterLevelOpen)
{
    store::Backend& b = db->backend();
    b.begin();
    add(1);
    try {
        store::inTransaction(b, [&] {
            add(2);
            EXPECT_THROW(add(2), store::Error);  // key violation, caught here
        });
        EXPECT_FALSE(onPostgres()) << "committed a level the server had aborted";
    } catch (const store::Error&) {
        EXPECT_TRUE(onPostgres());
    }
    add(3);
    EXPECT_EQ(codes(), onPostgres() ? QList<int>({1, 3}) : QList<int>({1, 2, 3}));
    b.rollback();
    EXPECT_EQ(codes(), QList<int>());
}

// The caller of the outermost level went on after a statement failed. PostgreSQL has
// aborted the transaction and answers its COMMIT with a rollback: that commit must fail,
// keep nothing, and leave the connection ready for the next transaction. (SQLite keeps the
// statements that ran.)
TEST_F(TransactionTest, CommitOfATransactionTheServerAbortedFails)
{
    {
        store::Transaction tx(db);
        add(1);
        EXPECT_THROW(add(1), store::Error);  // key violation, caught here
        if (onPostgres()) {
            try {
                tx.commit();
                ADD_FAILURE() << "the commit of an aborted transaction reported success";
            } catch (const store::Error& e) {
                EXPECT_EQ(e.text(), QString::fromLatin1(store::kTransactionUndoneText));
            }
        } else {
            tx.commit();
        }
    }
    EXPECT_EQ(db->backend().transactionDepth(), 0);
    EXPECT_EQ(codes(), onPostgres() ? QList<int>() : QList<int>({1}));
    store::inTransaction(db->backend(), [&] { add(5); });
    EXPECT_EQ(codes(), onPostgres() ? QList<int>({5}) : QList<int>({1, 5}));
}

// store::Transaction: what each way of ending the levels keeps, and that statements and
// cursor posts inside it wait for the outermost commit.
TEST_F(TransactionTest, LevelsKeepWhatTheirEndsSay)
{
    struct Case {
        const char* name;
        bool commitInner, commitOuter;
        QList<int> kept;
    };
    const Case cases[] = {
        {"both committed", true, true, {1, 2, 3}},
        {"inner undone", false, true, {1, 3}},
        {"outer undone after the inner committed", true, false, {}},
        {"both undone", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM pessoas");
        {
            store::Transaction outer(db);
            add(1);
            {
                store::Transaction inner(db);
                store::Table t(db, "Pessoas.db");  // a post is one more level inside
                t.open();
                t.insert();
                t.setValue("Filial", 1);
                t.setValue("Codigo", 2);
                t.post();
                EXPECT_EQ(db->backend().transactionDepth(), 2);
                if (c.commitInner)
                    inner.commit();
            }
            EXPECT_EQ(db->backend().transactionDepth(), 1);
            add(3);
            if (c.commitOuter)
                outer.commit();
        }
        EXPECT_EQ(db->backend().transactionDepth(), 0);
        EXPECT_EQ(codes(), c.kept);
    }
}

// Levels are counted in one place: a BEGIN run as a statement would leave that count
// wrong, so it is refused; an exception leaving the scope undoes the work.
TEST_F(TransactionTest, TransactionStatementsAreRefusedAndExceptionsUndo)
{
    for (const char* sql : {"BEGIN", "commit", "  Rollback", "SAVEPOINT x", "RELEASE x"})
        EXPECT_THROW(db->execute(sql), store::Error) << sql;
    EXPECT_EQ(db->backend().transactionDepth(), 0);
    try {
        store::Transaction tx(db);
        add(1);
        add(1);  // key violation
        tx.commit();
        ADD_FAILURE() << "no key violation";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.kind(), store::Error::Kind::KeyViolation);
    }
    EXPECT_EQ(codes(), QList<int>());
    store::Transaction tx(db);
    add(4);
    tx.commit();
    EXPECT_THROW(tx.commit(), store::Error);  // ended
    EXPECT_EQ(codes(), QList<int>({4}));
}
