// Several workstations on the same data at once (tests/helpers/store_workstation): the
// same counter raised, the same record edited, rows appended with "highest + 1" keys.
// No update may be lost, no duplicate key accepted, every conflict must be a record lock
// or a key violation, and every workstation must finish in time.

#include <QProcess>
#include <QRegularExpression>
#include <iostream>

#include "StoreFixture.h"
#include "store/Query.h"
#include "support/TestSupport.h"

using namespace store;
using storetest::StoreTest;

namespace {

const int kStations = 4;
const double kSeconds = 3;
const int kFinishWithinMs = 30000;  // far above the work time: a hung workstation fails the test

// Sums, over all stations, of the six counts each one prints in its DONE line.
struct Totals {
    int increments = 0, edits = 0, appends = 0, lockConflicts = 0, keyConflicts = 0, errors = 0;
};

class WorkstationTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The SQL below reaches these tables as contador, ficha and lancamentos.
        TableDef counter{"Contador.db", {{"Id", FieldType::Int32, 0, true}, {"Valor", FieldType::Int32, 0, false}},
                         {"Id"}, {}, {}, {}};
        TableDef ficha{"Ficha.db",
                       {{"Id", FieldType::Int32, 0, true},
                        {"Nome", FieldType::Text, 40, false},
                        {"Edicoes", FieldType::Int32, 0, false}},
                       {"Id"}, {}, {}, {}};
        TableDef lancamentos{"Lancamentos.db",
                             {{"Codigo", FieldType::Int32, 0, true}, {"Estacao", FieldType::Int16, 0, false}},
                             {"Codigo"}, {}, {}, {}};
        for (const TableDef& def : {counter, ficha, lancamentos})
            ASSERT_TRUE(db->createTable(def));
        // Counter and record start at 0, so once every station has finished, each final value must
        // equal the number of increments or edits the stations reported as accepted. Lancamentos
        // starts empty.
        db->execute("INSERT INTO contador (id, valor) VALUES (1, 0)");
        db->execute("INSERT INTO ficha (id, edicoes) VALUES (1, 0)");
    }

    // Returns the first column of the first row as an int. A null result, such as max() over no
    // rows, reads as 0.
    int count(const QString& sql)
    {
        Query q(db, sql);
        q.exec();
        return q.value(0).toInt();
    }
};

TEST_F(WorkstationTest, ConcurrentWorkLosesNothing)
{
    QProcess stations[kStations];
    // All stations are started before any is waited for, so they work on the data at the same
    // time. Each gets the data directory, the work time and its number, 1 to kStations.
    for (int i = 0; i < kStations; ++i) {
        stations[i].start(testsupport::helperPath("store_workstation"),
                          {dir.path(), QString::number(kSeconds), QString::number(i + 1)});
        ASSERT_TRUE(stations[i].waitForStarted(5000)) << "station " << i + 1;
    }
    // The six captures come in the order of Totals: captured(1) is increments and captured(6) is
    // errors.
    const QRegularExpression line("DONE increments=(\\d+) edits=(\\d+) appends=(\\d+) lockConflicts=(\\d+) "
                                  "keyConflicts=(\\d+) errors=(\\d+)");
    Totals total;
    for (int i = 0; i < kStations; ++i) {
        // Stations are waited for in turn, each with kFinishWithinMs, and the stderr of a failed
        // one goes into the failure message.
        ASSERT_TRUE(stations[i].waitForFinished(kFinishWithinMs)) << "station " << i + 1 << " hung";
        const QString out = QString::fromUtf8(stations[i].readAllStandardOutput());
        const QString err = QString::fromUtf8(stations[i].readAllStandardError());
        ASSERT_EQ(stations[i].exitCode(), 0) << err.toStdString();
        const QRegularExpressionMatch m = line.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString() << err.toStdString();
        // Errors are checked for each station so the report names the station and shows its
        // stderr; the total is checked again at the end.
        EXPECT_EQ(m.captured(6).toInt(), 0) << "station " << i + 1 << ": " << err.toStdString();
        total.increments += m.captured(1).toInt();
        total.edits += m.captured(2).toInt();
        total.appends += m.captured(3).toInt();
        total.lockConflicts += m.captured(4).toInt();
        total.keyConflicts += m.captured(5).toInt();
        total.errors += m.captured(6).toInt();
    }

    const int counter = count("SELECT valor FROM contador WHERE id = 1");
    const int edits = count("SELECT edicoes FROM ficha WHERE id = 1");
    const int rows = count("SELECT count(*) FROM lancamentos");
    const int codes = count("SELECT count(DISTINCT codigo) FROM lancamentos");
    const int highest = count("SELECT max(codigo) FROM lancamentos");
    // Lost figures are what the stations counted minus what the database holds. For example, 120
    // reported increments and a counter of 118 show 2 lost updates.
    std::cout << "[ figures  ] " << kStations << " workstations, " << kSeconds << " s: operations "
              << total.increments + total.edits + total.appends << " (increments " << total.increments << ", edits "
              << total.edits << ", appends " << total.appends << "); conflicts " << total.lockConflicts
              << " record locks, " << total.keyConflicts << " key violations; other errors " << total.errors
              << "; lost updates " << (total.increments - counter) + (total.edits - edits) << ", lost rows "
              << total.appends - rows << std::endl;

    EXPECT_GT(total.increments, 0);
    EXPECT_GT(total.edits, 0);
    EXPECT_GT(total.appends, 0);
    EXPECT_EQ(counter, total.increments);  // no lost update
    EXPECT_EQ(edits, total.edits);
    EXPECT_EQ(rows, total.appends);        // every accepted append is there...
    EXPECT_EQ(codes, rows);                // ...once (no duplicate key accepted)...
    // Codes are distinct and their count equals the row count. If the codes are positive, a
    // highest code equal to that count means they are exactly 1 to n, e.g. 50 rows with max 50.
    EXPECT_EQ(highest, rows);              // ...and the codes run without gaps
    EXPECT_EQ(total.errors, 0);
}

}  // namespace
