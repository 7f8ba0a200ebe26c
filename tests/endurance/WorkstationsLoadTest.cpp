// Many workstations on one company at once (tests/helpers/endurance_station): they insert
// clients through the code intervals, raise the visit count of the same few clients under
// their record locks, log contacts and delete clients, for a bounded time. Afterwards the
// data must hold every change and nothing half done. Prints the figures.
//
// 16 workstations on PostgreSQL, 8 on SQLite (which takes one writer at a time); about
// 20 seconds of work in the ordinary run, minutes with VV_ENDURANCE=full.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <vector>

#include "clifor/CodeIntervals.h"
#include "clifor/Tables.h"
#include "contacts/ContactTables.h"
#include "desktop/Paths.h"
#include "program/Program.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

constexpr int kBranch = 1;
// The clients every workstation alters; codes 1..kShared.
constexpr int kShared = 6;
// Clients that stand there from the start (each with a contact), beyond the shared ones.
constexpr int kStartingClients = 60;

bool fullLength() { return qEnvironmentVariable("VV_ENDURANCE") == QLatin1String("full"); }
bool onPostgres() { return store::EngineConfig::current().kind == store::EngineConfig::Kind::PostgreSQL; }

// What one workstation printed when it ended.
struct StationReport {
    int number = 0;
    bool finished = false;
    int exitCode = -1;
    QMap<QString, qint64> counts;
    QMap<int, qint64> raised;
    QStringList errors;
    QString stderrText;
};

StationReport readReport(int number, QProcess& p, bool finished)
{
    StationReport r;
    r.number = number;
    r.finished = finished;
    r.exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stderrText = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("COUNTS")) {
            for (const QString& pair : words.mid(1))
                r.counts.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toLongLong());
        } else if (words.value(0) == QLatin1String("RAISED")) {
            r.raised[words.value(1).toInt()] += words.value(2).toLongLong();
        } else if (words.value(0) == QLatin1String("ERROR")) {
            r.errors << line.mid(6);
        }
    }
    return r;
}

class Workstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::registerAllTables();
        dir = desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("CARGA"));
        db = store::Database::open(dir);
        clifor::createTables(*db);
        contacts::createContactTables(*db);

        // Branch 1's intervals: clients up to 899999, the starting clients used.
        QVariantMap intervals{{"Filial", kBranch}};
        const int bounds[clifor::kKindCount][2] = {{1, 899999},       {900000, 909999}, {910000, 919999},
                                                   {920000, 929999}, {930000, 939999}, {940000, 949999}};
        for (clifor::CodeKind kind : clifor::kAllKinds) {
            const int k = static_cast<int>(kind) - 1;
            intervals.insert(clifor::firstCodeColumn(kind), bounds[k][0]);
            intervals.insert(clifor::lastCodeColumn(kind), bounds[k][1]);
            intervals.insert(clifor::highestUsedColumn(kind), k == 0 ? kShared + kStartingClients : bounds[k][0]);
        }
        insert("Limitcod.DB", intervals);
        for (int code = 1; code <= kShared + kStartingClients; ++code) {
            insert("CLIFOR.DB", {{"Filial", kBranch},   {"Cod_Clifor", code}, {"Tipo", 1},
                                 {"NOME", QStringLiteral("CLIENTE %1").arg(code)},
                                 {"ESTADO", "RS"},      {"Cod_Pais", "1058"}, {"Ativo", true},
                                 {"QTD_VISITA", 0}});
            insert("Contatos.db", {{"Filial", kBranch}, {"Cod_CliFor", code}, {"NumContato", 1}, {"Cod_Vend", 0}});
        }
    }

    void insert(const QString& table, const QVariantMap& values)
    {
        store::Table t(db, table);
        t.open();
        t.insert();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    // Runs `count` workstations for `seconds`; each must be done within the grace after.
    std::vector<StationReport> runStations(int count, int seconds)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        const quint32 seed = QRandomGenerator::global()->generate();
        std::printf("workstations: %d for %d s on %s (seed %u)\n", count, seconds, onPostgres() ? "PostgreSQL" : "SQLite",
                    seed);
        for (int i = 1; i <= count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(testsupport::helperPath(QStringLiteral("endurance_station")),
                     {dir, QString::number(i), QString::number(seconds), QString::number(kShared),
                      QString::number(seed + quint32(i))});
            processes.push_back(std::move(p));
        }
        // A workstation ends its step in progress when the time is up; on a loaded machine
        // with every process waiting for the disk that can take a while, but not a minute.
        const QDeadlineTimer deadline(qint64(seconds + 60) * 1000);
        std::vector<StationReport> reports;
        for (int i = 0; i < count; ++i) {
            QProcess& p = *processes.at(size_t(i));
            const bool finished = p.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 1)));
            if (!finished) {
                p.kill();
                p.waitForFinished(5000);
            }
            reports.push_back(readReport(i + 1, p, finished));
        }
        return reports;
    }

    qint64 scalar(const QString& sql)
    {
        store::Query q(db, sql);
        q.bind(QStringLiteral("f"), kBranch);
        q.exec();
        return q.eof() ? -1 : q.value(0).toLongLong();
    }

    void runAndCheck(int stations)
    {
        const int seconds = fullLength() ? 180 : (onPostgres() ? 20 : 15);
        QElapsedTimer clock;
        clock.start();
        const std::vector<StationReport> reports = runStations(stations, seconds);
        const qint64 elapsed = clock.elapsed();

        QMap<QString, qint64> total;
        QMap<int, qint64> raised;
        for (const StationReport& r : reports) {
            EXPECT_TRUE(r.finished) << "workstation " << r.number << " did not end in time";
            EXPECT_EQ(r.exitCode, 0) << "workstation " << r.number << ": " << r.stderrText.toStdString();
            EXPECT_EQ(r.counts.value(QStringLiteral("errors"), -1), 0)
                << "workstation " << r.number << ": " << r.errors.join(QStringLiteral("; ")).toStdString();
            EXPECT_GT(r.counts.value(QStringLiteral("inserts")) + r.counts.value(QStringLiteral("alters")) +
                          r.counts.value(QStringLiteral("contacts")) + r.counts.value(QStringLiteral("deletes")),
                      0)
                << "workstation " << r.number << " did nothing";
            for (auto it = r.counts.begin(); it != r.counts.end(); ++it)
                total[it.key()] += it.value();
            for (auto it = r.raised.begin(); it != r.raised.end(); ++it)
                raised[it.key()] += it.value();
        }
        // Every kind of work happened, or the checks below prove little.
        for (const char* kind : {"inserts", "alters", "contacts", "deletes"})
            EXPECT_GT(total.value(QString::fromLatin1(kind)), 0) << kind;

        // No lost update: each shared client's visit count is the sum of the raises.
        qint64 lost = 0;
        for (int code = 1; code <= kShared; ++code) {
            store::Table t(db, QStringLiteral("CLIFOR.DB"));
            t.open();
            ASSERT_TRUE(t.findKey({kBranch, code})) << "shared client " << code << " is gone";
            const qint64 stored = t.value(QStringLiteral("QTD_VISITA")).toLongLong();
            EXPECT_EQ(stored, raised.value(code)) << "visit count of client " << code;
            lost += raised.value(code) - stored;
        }
        // No code twice, no contact without its client, and the proposal of the next
        // client code never falls back on a code in use.
        const qint64 duplicates = scalar(QStringLiteral(
            "SELECT count(*) FROM (SELECT Cod_Clifor FROM CLIFOR WHERE Filial = :f "
            "GROUP BY Cod_Clifor HAVING count(*) > 1) d"));
        EXPECT_EQ(duplicates, 0);
        const qint64 orphans = scalar(QStringLiteral(
            "SELECT count(*) FROM Contatos c WHERE c.Filial = :f AND NOT EXISTS "
            "(SELECT 1 FROM CLIFOR k WHERE k.Filial = c.Filial AND k.Cod_Clifor = c.Cod_CliFor)"));
        EXPECT_EQ(orphans, 0) << "contacts without their client";
        const qint64 complementsAlone = scalar(QStringLiteral(
            "SELECT count(*) FROM CLIFOR2 c WHERE c.Filial = :f AND NOT EXISTS "
            "(SELECT 1 FROM CLIFOR k WHERE k.Filial = c.Filial AND k.Cod_Clifor = c.Cod_Clifor)"));
        EXPECT_EQ(complementsAlone, 0) << "complement rows without their client";
        const qint64 highestCode =
            scalar(QStringLiteral("SELECT max(Cod_Clifor) FROM CLIFOR WHERE Filial = :f AND Cod_Clifor < 900000"));
        const qint64 counter = scalar(QStringLiteral("SELECT %1 FROM Limitcod WHERE Filial = :f")
                                         .arg(clifor::highestUsedColumn(clifor::CodeKind::Clientes)));
        EXPECT_GE(counter, highestCode) << "the next client code proposed is one in use";

        // No lock left: every row the workstations worked on can be put in edit here.
        qint64 heldRows = 0;
        for (const char* name : {"CLIFOR.DB", "Limitcod.DB", "Contatos.db"}) {
            store::Table t(db, QString::fromLatin1(name));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                try {
                    t.edit();
                    t.cancel();
                } catch (const store::Error& e) {
                    ++heldRows;
                    ADD_FAILURE() << name << " row still held: " << e.text().toStdString();
                }
            }
        }

        std::printf("workstations: %d, %.1f s\n", stations, elapsed / 1000.0);
        std::printf("operations: %lld (inserts %lld, alters %lld, contacts %lld, deletes %lld)\n",
                    total.value("inserts") + total.value("alters") + total.value("contacts") + total.value("deletes"),
                    total.value("inserts"), total.value("alters"), total.value("contacts"), total.value("deletes"));
        std::printf("conflicts met and retried: %lld record locks, %lld keys taken; contacts for a client "
                    "deleted meanwhile: %lld\n",
                    total.value("lockConflicts"), total.value("keyConflicts"), total.value("clientGone"));
        std::printf("lost updates: %lld; duplicate codes: %lld; contacts without client: %lld; locks left: %lld; "
                    "errors: %lld\n",
                    lost, duplicates, orphans, heldRows, total.value("errors"));
        std::fflush(stdout);
    }

    testsupport::TempHome home;
    QString dir;
    std::shared_ptr<store::Database> db;
};

TEST_F(Workstations, ManyAtOnceLoseNothingAndLeaveNothingHalfDone)
{
    runAndCheck(onPostgres() ? 16 : 8);
}

}  // namespace
