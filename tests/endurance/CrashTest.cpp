// A workstation killed (SIGKILL) at random moments while it posts transactions of several
// rows and holds record locks (tests/helpers/store_crash_poster), started again and killed
// again, many times. After each kill the database must be sound, every transaction whole or
// absent, everything the killed process had seen committed still there, and no record
// lock left behind. The random delays come from a seed printed at the start; set
// VV_CRASH_SEED to run the same sequence again.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Table.h"
#include "store/Transaction.h"
#include "support/TestSupport.h"

// Readable failures for Qt text.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using store::FieldType;

constexpr int kAccounts = 12;
constexpr qint64 kOpeningBalance = 10000;
constexpr qint64 kRunStride = 100000;  // numbers of run r: r * kRunStride + 1...

bool onPostgres()
{
    return store::EngineConfig::current().kind == store::EngineConfig::Kind::PostgreSQL;
}

bool fullLength()
{
    return qEnvironmentVariable("VV_ENDURANCE") == "full";
}

void createTables(store::Database& db)
{
    store::TableDef pedidos;
    pedidos.fileName = "PEDIDOS.DB";
    pedidos.fields = {{"Pedido", FieldType::Int32, 0, true},
                      {"Cliente", FieldType::Text, 40},
                      {"Itens", FieldType::Int32, 0, true},
                      {"Total", FieldType::Int32, 0, true}};
    pedidos.primaryKey = {"Pedido"};
    pedidos.indexes = {{"Cliente", {"Cliente"}, true, false}, {"Total", {"Total", "Pedido"}, false, false}};
    db.createTable(pedidos);

    store::TableDef itens;
    itens.fileName = "PEDITENS.DB";
    itens.fields = {{"Pedido", FieldType::Int32, 0, true},
                    {"Item", FieldType::Int32, 0, true},
                    {"Descricao", FieldType::Text, 60},
                    {"Valor", FieldType::Int32, 0, true}};
    itens.primaryKey = {"Pedido", "Item"};
    itens.indexes = {{"Descricao", {"Descricao"}, true, false}, {"Valor", {"Valor"}, false, false}};
    db.createTable(itens);

    store::TableDef contas;
    contas.fileName = "CONTAS.DB";
    contas.fields = {{"Conta", FieldType::Int32, 0, true}, {"Saldo", FieldType::Int32, 0, true}};
    contas.primaryKey = {"Conta"};
    contas.indexes = {{"Saldo", {"Saldo"}, false, false}};
    db.createTable(contas);

    store::TableDef movimentos;
    movimentos.fileName = "MOVCONTA.DB";
    movimentos.fields = {{"Mov", FieldType::Int32, 0, true},
                         {"De", FieldType::Int32, 0, true},
                         {"Para", FieldType::Int32, 0, true},
                         {"Valor", FieldType::Int32, 0, true}};
    movimentos.primaryKey = {"Mov"};
    movimentos.indexes = {{"De", {"De", "Mov"}, false, false}, {"Para", {"Para", "Mov"}, false, false}};
    db.createTable(movimentos);
}

const QStringList kTables = {"pedidos", "peditens", "contas", "movconta"};

// What the engine's own checker says is wrong with the tables (empty: nothing), and how
// many structures it looked at. SQLite: the whole file, tables and indexes against each
// other. PostgreSQL: every B-tree index of the tables checked against its table's rows
// (amcheck's bt_index_check with heapallindexed) and each table's pages (verify_heapam).
struct Integrity {
    QStringList problems;
    int checked = 0;
};

Integrity checkIntegrity(const std::shared_ptr<store::Database>& db)
{
    Integrity out;
    try {
        if (!onPostgres()) {
            store::Query q(db, "PRAGMA integrity_check");
            for (q.exec(); !q.eof(); q.next()) {
                if (q.value(0).toString() != "ok")
                    out.problems << q.value(0).toString();
            }
            out.checked = 1;
            return out;
        }
        store::Query indexes(db,
                             "SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                             "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_am a ON a.oid = c.relam "
                             "WHERE t.relnamespace = to_regnamespace(current_schema()) AND a.amname = 'btree' "
                             "AND t.relname IN ('pedidos', 'peditens', 'contas', 'movconta') ORDER BY 1");
        indexes.exec();
        for (const QVariantList& row : indexes.rows()) {
            store::Query check(db, "SELECT public.bt_index_check(to_regclass(:i), true)::text");
            check.bind(":i", row.at(0).toString());
            check.exec();
            ++out.checked;
        }
        for (const QString& table : kTables) {
            store::Query heap(db, "SELECT blkno, offnum, msg FROM public.verify_heapam(to_regclass(:t), "
                                  "check_toast => true)");
            heap.bind(":t", table);
            for (heap.exec(); !heap.eof(); heap.next())
                out.problems << QStringLiteral("%1 block %2 item %3: %4")
                                    .arg(table, heap.value(0).toString(), heap.value(1).toString(),
                                         heap.value(2).toString());
            ++out.checked;
        }
    } catch (const store::Error& e) {
        out.problems << e.text();
    }
    return out;
}

// What the killed processes said they had committed, kept across the runs.
struct Acknowledged {
    QSet<qint64> orders;     // posted, not removed since
    QSet<qint64> removed;
    QSet<qint64> transfers;
};

struct Figures {
    int kills = 0;
    int killsBeforeReady = 0;
    int killsHoldingALock = 0;  // the killed process had a record lock in hand
    int acknowledged = 0;       // transactions the killed processes saw committed
    int inFlightFoundWhole = 0; // committed as the kill came, before the process could say so
    int ordersSeenWhole = 0;    // orders found whole after the kills, counted at each check
    int transfersSeen = 0;
    int integrityChecks = 0;
    int lockChecks = 0;
    int locksWaitedFor = 0;     // records still locked just after the kill, freed moments later
    qint64 longestLockWaitMs = 0;
    qint64 longestSessionWaitMs = 0;  // PostgreSQL: until the server ended the killed session
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = store::Database::open(dir.path());
        createTables(*db);
        store::Table contas(db, "CONTAS");
        contas.open();
        store::Transaction tx(db);
        for (int a = 1; a <= kAccounts; ++a) {
            contas.insert();
            contas.setValue("Conta", a);
            contas.setValue("Saldo", kOpeningBalance);
            contas.post();
        }
        tx.commit();
        if (onPostgres()) {
            // The server's checker of indexes and table pages (contrib, shipped with the
            // server); creating it needs a superuser, which the private test cluster's is.
            try {
                db->execute("CREATE EXTENSION IF NOT EXISTS amcheck SCHEMA public");
            } catch (const store::Error& e) {
                FAIL() << "amcheck cannot be created on this server (a superuser must run "
                          "CREATE EXTENSION amcheck SCHEMA public once): "
                       << e.text().toStdString();
            }
        }
    }
    void TearDown() override
    {
        db.reset();
        store::Aliases::clear();
        store::Database::dropStorage(dir.path());
    }

    // Runs the poster, kills it after `delayMs` (counted from its READY, or from its start
    // when `beforeReady`), and returns what it printed.
    QStringList runAndKill(int run, quint64 seed, int delayMs, bool beforeReady)
    {
        QProcess p;
        p.start(testsupport::helperPath("store_crash_poster"),
                {dir.path(), QString::number(seed), QString::number(run * kRunStride), QString::number(kAccounts)});
        if (!p.waitForStarted(5000)) {
            ADD_FAILURE() << "the poster did not start";
            return {};
        }
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        if (!beforeReady) {
            while (!out.contains("READY\n") && clock.elapsed() < 30000) {
                p.waitForReadyRead(100);
                out += p.readAllStandardOutput();
            }
            if (!out.contains("READY\n")) {
                ADD_FAILURE() << "the poster never got ready: " << p.readAllStandardError().toStdString();
                p.kill();
                p.waitForFinished(5000);
                return {};
            }
            clock.restart();
        }
        while (clock.elapsed() < delayMs) {
            p.waitForReadyRead(std::max<int>(1, delayMs - int(clock.elapsed())));
            out += p.readAllStandardOutput();
        }
        p.kill();
        p.waitForFinished(5000);
        out += p.readAllStandardOutput();
        const QString text = QString::fromUtf8(out);
        EXPECT_FALSE(text.contains("ERROR")) << text.toStdString() << p.readAllStandardError().toStdString();
        return text.split('\n', Qt::SkipEmptyParts);
    }

    // PostgreSQL: the server goes on with a killed client's session until it reads the
    // closed socket, and a COMMIT it had received before the kill still commits. Waits
    // until no other session holds a lock on a table of this directory's schema, so the
    // killed one's last transaction has ended one way or the other; returns the wait.
    qint64 waitForKilledSession()
    {
        if (!onPostgres())
            return 0;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            store::Query q(db, "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                               "WHERE l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                               "AND c.relnamespace = to_regnamespace(current_schema()) "
                               "AND l.pid <> pg_backend_pid()");
            q.exec();
            if (q.value(0).toLongLong() == 0)
                return waited.elapsed();
            if (waited.elapsed() > 30000) {
                ADD_FAILURE() << "the killed workstation's session still holds its tables after 30 s";
                return waited.elapsed();
            }
            QThread::msleep(5);
        }
    }

    // The tables against what was acknowledged; every difference must be the work of the
    // one transaction the kill interrupted.
    void checkWhole(int run, Acknowledged& ack, Figures& f)
    {
        SCOPED_TRACE("after kill " + std::to_string(f.kills));
        const Integrity integrity = checkIntegrity(db);
        EXPECT_TRUE(integrity.problems.isEmpty()) << integrity.problems.join("\n").toStdString();
        EXPECT_GT(integrity.checked, 0);
        if (onPostgres()) {
            EXPECT_GE(integrity.checked, 4 + 11);  // the tables and their B-tree indexes
        }
        ++f.integrityChecks;

        // Orders: each header with exactly its items, no item without its header.
        QHash<qint64, QPair<qint64, qint64>> headers;  // Pedido -> (Itens, Total)
        store::Query h(db, "SELECT Pedido, Itens, Total FROM PEDIDOS");
        for (h.exec(); !h.eof(); h.next())
            headers.insert(h.value(0).toLongLong(), {h.value(1).toLongLong(), h.value(2).toLongLong()});
        QHash<qint64, QPair<qint64, qint64>> items;
        store::Query i(db, "SELECT Pedido, COUNT(*), SUM(Valor) FROM PEDITENS GROUP BY Pedido");
        for (i.exec(); !i.eof(); i.next())
            items.insert(i.value(0).toLongLong(), {i.value(1).toLongLong(), i.value(2).toLongLong()});
        for (auto it = items.begin(); it != items.end(); ++it)
            EXPECT_TRUE(headers.contains(it.key())) << "items without their order " << it.key();
        for (auto it = headers.begin(); it != headers.end(); ++it) {
            EXPECT_EQ(items.value(it.key()), it.value()) << "order " << it.key() << " torn";
            if (items.value(it.key()) == it.value())
                ++f.ordersSeenWhole;
        }

        // Transfers: every balance is the opening one moved by exactly the transfers noted.
        QHash<int, qint64> expected;
        for (int a = 1; a <= kAccounts; ++a)
            expected[a] = kOpeningBalance;
        QSet<qint64> transfers;
        store::Query m(db, "SELECT Mov, De, Para, Valor FROM MOVCONTA");
        for (m.exec(); !m.eof(); m.next()) {
            transfers << m.value(0).toLongLong();
            expected[m.value(1).toInt()] -= m.value(3).toLongLong();
            expected[m.value(2).toInt()] += m.value(3).toLongLong();
        }
        qint64 sum = 0;
        store::Query c(db, "SELECT Conta, Saldo FROM CONTAS");
        for (c.exec(); !c.eof(); c.next()) {
            sum += c.value(1).toLongLong();
            EXPECT_EQ(c.value(1).toLongLong(), expected.value(c.value(0).toInt())) << "account " << c.value(0).toInt();
        }
        EXPECT_EQ(sum, kAccounts * kOpeningBalance);
        f.transfersSeen = int(transfers.size());

        // What the killed process saw committed is there; beyond that, at most the one
        // transaction it was in (an order, a transfer or a removal) may have been committed.
        const QSet<qint64> present(headers.keyBegin(), headers.keyEnd());
        int inFlight = 0;
        for (qint64 n : ack.orders) {
            if (!present.contains(n)) {
                ++inFlight;  // only an unacknowledged removal of this run may take it
                EXPECT_EQ(n / kRunStride, run) << "acknowledged order " << n << " lost";
                ack.removed << n;
            }
        }
        for (qint64 n : ack.removed)
            EXPECT_FALSE(present.contains(n)) << "removed order " << n << " is back";
        for (qint64 n : present) {
            if (!ack.orders.contains(n)) {
                ++inFlight;
                EXPECT_EQ(n / kRunStride, run) << "order " << n << " of no run in progress";
            }
        }
        for (qint64 n : ack.transfers)
            EXPECT_TRUE(transfers.contains(n)) << "acknowledged transfer " << n << " lost";
        for (qint64 n : transfers) {
            if (!ack.transfers.contains(n)) {
                ++inFlight;
                EXPECT_EQ(n / kRunStride, run) << "transfer " << n << " of no run in progress";
            }
        }
        EXPECT_LE(inFlight, 1) << "more than the interrupted transaction differs";
        f.inFlightFoundWhole += inFlight;
        ack.orders = present;
        ack.orders.subtract(ack.removed);
        ack.transfers = transfers;

        // No lock outlives its process: this process can lock every account and every order
        // of the killed run. PostgreSQL frees a session's locks when it sees the socket
        // close, a moment after the kill; nothing may still hold one after a few seconds.
        QList<QPair<QString, qint64>> records;
        for (int a = 1; a <= kAccounts; ++a)
            records << qMakePair(QStringLiteral("CONTAS"), qint64(a));
        for (qint64 n : present) {
            if (n / kRunStride == run)
                records << qMakePair(QStringLiteral("PEDIDOS"), n);
        }
        for (const auto& [table, key] : records) {
            store::Table t(db, table);
            t.open();
            ASSERT_TRUE(t.findKey({key})) << table.toStdString() << " " << key;
            QElapsedTimer waited;
            waited.start();
            bool locked = false;
            for (;;) {
                try {
                    t.edit();
                    t.cancel();
                    break;
                } catch (const store::Error& e) {
                    ASSERT_EQ(e.kind(), store::Error::Kind::RecordLocked) << e.text().toStdString();
                    locked = true;
                    if (waited.elapsed() > 30000) {
                        ADD_FAILURE() << table.toStdString() << " " << key
                                      << " still locked 30 s after its holder was killed";
                        break;
                    }
                    QThread::msleep(10);
                }
            }
            if (locked) {
                ++f.locksWaitedFor;
                f.longestLockWaitMs = std::max(f.longestLockWaitMs, waited.elapsed());
            }
            ++f.lockChecks;
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Database> db;
};

TEST_F(CrashTest, KilledInTheMiddleOfPostsLeavesEveryTransactionWholeAndNoLock)
{
    const bool full = fullLength();
    const int kills = full ? 300 : 20;
    quint64 seed = qEnvironmentVariableIsSet("VV_CRASH_SEED") ? qEnvironmentVariable("VV_CRASH_SEED").toULongLong()
                                                              : std::random_device{}();
    std::printf("[crash] engine %s, seed %llu (VV_CRASH_SEED=%llu gives the same delays and posts again), %d kills\n",
                onPostgres() ? "postgresql" : "sqlite", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed), kills);
    std::fflush(stdout);
    std::mt19937_64 rng(seed);
    Acknowledged ack;
    Figures f;
    for (int run = 1; run <= kills; ++run) {
        // Most kills fall among the posts; one in five during the start (opening the
        // database after the last kill, taking the first locks).
        const bool beforeReady = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
        const int delayMs = beforeReady ? std::uniform_int_distribution<int>(0, 60)(rng)
                                        : std::uniform_int_distribution<int>(0, full ? 400 : 150)(rng);
        const QStringList said = runAndKill(run, seed + quint64(run), delayMs, beforeReady);
        ++f.kills;
        if (beforeReady && !said.contains("READY"))
            ++f.killsBeforeReady;
        if (std::any_of(said.begin(), said.end(), [](const QString& l) { return l.startsWith("H "); }))
            ++f.killsHoldingALock;
        for (const QString& line : said) {
            const QString kind = line.section(' ', 0, 0);
            const qint64 n = line.section(' ', 1).toLongLong();
            if (kind == "O") {
                ack.orders << n;
                ++f.acknowledged;
            } else if (kind == "T") {
                ack.transfers << n;
                ++f.acknowledged;
            } else if (kind == "D") {
                ack.orders.remove(n);
                ack.removed << n;
                ++f.acknowledged;
            }
        }
        const qint64 sessionWait = waitForKilledSession();
        f.longestSessionWaitMs = std::max(f.longestSessionWaitMs, sessionWait);
        checkWhole(run, ack, f);
        if (HasFailure()) {
            std::printf("[crash] failed after kill %d (run %d, %s, %d ms)\n", f.kills, run,
                        beforeReady ? "from the start" : "after READY", delayMs);
            break;
        }
    }
    EXPECT_GT(f.acknowledged, kills) << "the poster hardly posted: the kills did not fall among posts";

    // Last, a process that never met the killed ones locks every account and every order.
    int lockedByNewProcess = 0;
    if (!HasFailure()) {
        testsupport::PeerProcess fresh("store_holder", {dir.path()});
        QStringList records;
        for (int a = 1; a <= kAccounts; ++a)
            records << QStringLiteral("CONTAS %1").arg(a);
        for (qint64 n : ack.orders)
            records << QStringLiteral("PEDIDOS %1").arg(n);
        for (const QString& r : records) {
            const QString answer = fresh.ask("lock " + r);
            EXPECT_EQ(answer, "LOCKED") << r.toStdString();
            if (answer != "LOCKED")
                break;
            ++lockedByNewProcess;
        }
    }
    std::printf("[crash] %s: %d kills (%d before the poster was ready, %d holding a record lock), "
                "%d transactions acknowledged, "
                "%d committed unacknowledged and found whole, orders seen whole %d times, %d transfers "
                "in the ledger, %d integrity checks passed, %d record locks taken after the kills "
                "(%d needed a wait, the longest %lld ms); the longest wait for the server to end a killed "
                "session %lld ms; %d records locked at the end by a new process\n",
                onPostgres() ? "postgresql" : "sqlite", f.kills, f.killsBeforeReady, f.killsHoldingALock, f.acknowledged,
                f.inFlightFoundWhole, f.ordersSeenWhole, f.transfersSeen, f.integrityChecks, f.lockChecks,
                f.locksWaitedFor, static_cast<long long>(f.longestLockWaitMs),
                static_cast<long long>(f.longestSessionWaitMs), lockedByNewProcess);
    std::fflush(stdout);
}

}  // namespace
