// Record locks and posts seen from a second process (tests/helpers/store_peer).

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "StoreFixture.h"
#include "store/Query.h"
#include "store/Transaction.h"
#include "support/TestSupport.h"

using namespace store;
using storetest::StoreTest;

namespace {

class LockProcessTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(db->createTable(storetest::peopleDef()));
        addPeople({{1, 1, "Ana"}, {1, 2, "Beto"}});
    }

    // Starts the peer and returns its first line of output.
    QString startPeer(QProcess& p, const QStringList& args)
    {
        p.start(testsupport::helperPath("store_peer"), QStringList{dir.path(), "Pessoas.db"} + args);
        if (!p.waitForStarted(5000))
            return "NOT STARTED";
        return readLine(p);
    }

    static QString readLine(QProcess& p)
    {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(10000))
                return "NO ANSWER: " + QString::fromUtf8(p.readAllStandardError());
        }
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    static Error::Kind editKind(Table& t)
    {
        try {
            t.edit();
            return Error::Kind::General;  // no error: the record was free
        } catch (const Error& e) {
            return e.kind();
        }
    }
};

TEST_F(LockProcessTest, LockHeldByAnotherProcessUntilItCancels)
{
    QProcess peer;
    ASSERT_EQ(startPeer(peer, {"lock", "1", "1"}), "LOCKED");
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 1}));
    EXPECT_EQ(editKind(t), Error::Kind::RecordLocked);
    ASSERT_TRUE(t.findKey({1, 2}));
    EXPECT_EQ(editKind(t), Error::Kind::General);  // another record is free
    t.cancel();

    peer.write("\n");
    EXPECT_EQ(readLine(peer), "RELEASED");
    ASSERT_TRUE(peer.waitForFinished(5000));
    ASSERT_TRUE(t.findKey({1, 1}));
    EXPECT_EQ(editKind(t), Error::Kind::General);
    t.cancel();
}

TEST_F(LockProcessTest, LockOfAKilledProcessBlocksNobody)
{
    QProcess peer;
    ASSERT_EQ(startPeer(peer, {"lock", "1", "1"}), "LOCKED");
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 1}));
    EXPECT_EQ(editKind(t), Error::Kind::RecordLocked);
    peer.kill();  // SIGKILL: the peer never cancels
    ASSERT_TRUE(peer.waitForFinished(5000));
    // The lock goes with the process (SQLite) or with its connection, which the server
    // closes as soon as the socket does: within moments, not after a timeout (the deadline
    // leaves room for a loaded machine, far below any connection timeout).
    QElapsedTimer waited;
    waited.start();
    Error::Kind kind = editKind(t);
    while (kind == Error::Kind::RecordLocked && waited.elapsed() < 30000) {
        QThread::msleep(10);
        kind = editKind(t);
    }
    EXPECT_EQ(kind, Error::Kind::General) << "still locked after " << waited.elapsed() << " ms";
    t.cancel();
}

TEST_F(LockProcessTest, AnotherProcessSeesOurLock)
{
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 2}));
    t.edit();
    QProcess busy;
    EXPECT_EQ(startPeer(busy, {"lock", "1", "2"}), "BUSY");
    busy.waitForFinished(5000);
    t.cancel();
    QProcess free;
    EXPECT_EQ(startPeer(free, {"lock", "1", "2"}), "LOCKED");
    free.closeWriteChannel();
    EXPECT_EQ(readLine(free), "RELEASED");
    free.waitForFinished(5000);
}

TEST_F(LockProcessTest, PostsAreSeenByTheOtherProcessAtOnce)
{
    Table t(db, "Pessoas");
    t.open();
    QProcess writer;
    EXPECT_EQ(startPeer(writer, {"insert", "1", "50", "Zeca"}), "POSTED");
    writer.waitForFinished(5000);
    EXPECT_TRUE(t.findKey({1, 50}));
    EXPECT_EQ(t.value("Nome").toString(), "Zeca");

    ASSERT_TRUE(t.findKey({1, 1}));
    t.edit();
    t.setValue("Nome", "Ana Maria");
    t.post();
    QProcess reader;
    EXPECT_EQ(startPeer(reader, {"read", "1", "1"}), "Ana Maria");
    reader.waitForFinished(5000);
}

// Each post is flushed: the journal is a write-ahead log synced at every commit.
TEST_F(LockProcessTest, PostsAreFlushedAtCommit)
{
    if (storetest::onPostgres()) {
        // The store's sessions wait for their commit's log record to be written; whether the
        // server then flushes it to disk is the server's own setting (the test cluster does not).
        Query settings(db, "SELECT current_setting('synchronous_commit')");
        settings.exec();
        EXPECT_EQ(settings.value(0).toString(), "on");
        return;
    }
    Query journal(db, "PRAGMA journal_mode");
    journal.exec();
    EXPECT_EQ(journal.value(0).toString(), "wal");
    Query sync(db, "PRAGMA synchronous");
    sync.exec();
    EXPECT_EQ(sync.value(0).toInt(), 2);  // FULL
}

// A row written or deleted inside a transaction stays locked until the transaction ends:
// another workstation that took it in between would edit a row this one may still undo,
// or one that is about to vanish.
TEST_F(LockProcessTest, RowsWrittenInATransactionStayLockedUntilItEnds)
{
    struct Case {
        const char* name;
        bool remove;  // delete the row, else post an edit of it
        bool commit;  // end the transaction with a commit, else undo it
    };
    const Case cases[] = {
        {"edit, committed", false, true},
        {"edit, undone", false, false},
        {"delete, committed", true, true},
        {"delete, undone", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addPeople({{2, 7, "Caio"}});
        Table t(db, "Pessoas");
        t.open();
        {
            store::Transaction tx(db);
            ASSERT_TRUE(t.findKey({2, 7}));
            if (c.remove) {
                t.remove();
            } else {
                t.edit();
                t.setValue("Nome", "Caio Prado");
                t.post();
            }
            EXPECT_EQ(t.state(), CursorState::Browse);
            QProcess during;
            EXPECT_EQ(startPeer(during, {"lock", "2", "7"}), "BUSY");
            during.waitForFinished(5000);
            // Another cursor of this workstation, inside the same transaction, may take it.
            if (!c.remove) {
                Table other(db, "Pessoas");
                other.open();
                ASSERT_TRUE(other.findKey({2, 7}));
                EXPECT_EQ(editKind(other), Error::Kind::General);
                other.cancel();
                QProcess still;
                EXPECT_EQ(startPeer(still, {"lock", "2", "7"}), "BUSY");
                still.waitForFinished(5000);
            }
            if (c.commit)
                tx.commit();
        }
        QProcess after;
        const QString free = startPeer(after, {"lock", "2", "7"});
        if (c.remove && c.commit) {
            EXPECT_EQ(free, "MISSING");
        } else {
            EXPECT_EQ(free, "LOCKED");
            after.closeWriteChannel();
            EXPECT_EQ(readLine(after), "RELEASED");
        }
        after.waitForFinished(5000);
        db->execute("DELETE FROM pessoas WHERE filial = 2");
    }
}

// A cursor that posts inside a transaction and goes back into edit before it ends (a save
// undone, the row put back into edit) holds the row again: the transaction's end does not
// let it go.
TEST_F(LockProcessTest, ARowTakenBackIntoEditStaysLockedAfterTheTransaction)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "undone");
        Table t(db, "Pessoas");
        t.open();
        {
            store::Transaction tx(db);
            ASSERT_TRUE(t.findKey({1, 2}));
            t.edit();
            t.setValue("Nome", "Beto Souza");
            t.post();
            t.edit();
            if (commit)
                tx.commit();
        }
        QProcess after;
        EXPECT_EQ(startPeer(after, {"lock", "1", "2"}), "BUSY");
        after.waitForFinished(5000);
        t.cancel();
        QProcess free;
        EXPECT_EQ(startPeer(free, {"lock", "1", "2"}), "LOCKED");
        free.closeWriteChannel();
        EXPECT_EQ(readLine(free), "RELEASED");
        free.waitForFinished(5000);
    }
}

// The post of an edit whose row was deleted meanwhile (by a statement that took no lock, or
// before this workstation held it) changes nothing: it fails, and the cursor stays in edit.
TEST_F(LockProcessTest, PostOfARowDeletedMeanwhileFails)
{
    Table t(db, "Pessoas");
    t.open();
    ASSERT_TRUE(t.findKey({1, 2}));
    t.edit();
    t.setValue("Nome", "Beto Souza");
    db->execute("DELETE FROM pessoas WHERE filial = 1 AND codigo = 2");
    try {
        t.post();
        ADD_FAILURE() << "the post of a deleted row reported success";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::RecordDeleted);
        EXPECT_EQ(e.text(), QString::fromLatin1(kRecordDeletedText));
    }
    EXPECT_EQ(t.state(), CursorState::Edit);
    t.cancel();
    Query count(db, "SELECT count(*) FROM pessoas WHERE codigo = 2");
    count.exec();
    EXPECT_EQ(count.value(0).toInt(), 0);
}

}  // namespace
