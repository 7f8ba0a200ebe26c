// Record locks and posts seen from a second process (tests/helpers/store_peer).

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "StoreFixture.h"
#include "store/Query.h"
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
    // closes as soon as the socket does: within moments, not after a timeout.
    QElapsedTimer waited;
    waited.start();
    Error::Kind kind = editKind(t);
    while (kind == Error::Kind::RecordLocked && waited.elapsed() < 2000) {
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

    t.findKey({1, 1});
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

}  // namespace
