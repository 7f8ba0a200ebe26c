// One workstation of the multi-workstation test: for a given time it works on the
// shared tables of a data directory with the three kinds of work that meet there,
// chosen at random, and at the end prints what it did:
//
//   store_workstation DIR SECONDS STATION
//   DONE increments=N edits=N appends=N lockConflicts=N keyConflicts=N errors=N
//
//   - raises the counter row of Contador (read, edit, +1, post), retrying while locked;
//   - edits the one record of Ficha (its edit count +1 and its name), retrying while locked;
//   - appends a row to Lancamentos with the highest code + 1, retrying on a key violation.
// Any other failure is counted as an error and described on stderr.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

struct Figures {
    int increments = 0;
    int edits = 0;
    int appends = 0;
    int lockConflicts = 0;
    int keyConflicts = 0;
    int errors = 0;
};

class Station {
public:
    Station(const QString& dir, int station, QDeadlineTimer deadline)
        : db_(store::Database::open(dir)), counter_(db_, "Contador.db"), ficha_(db_, "Ficha.db"),
          lancamentos_(db_, "Lancamentos.db"), station_(station), deadline_(deadline)
    {
        counter_.open();
        ficha_.open();
        lancamentos_.open();
    }

    void run()
    {
        while (!deadline_.hasExpired()) {
            try {
                switch (QRandomGenerator::global()->bounded(3)) {
                case 0: figures.increments += raise(counter_, "Valor", {}) ? 1 : 0; break;
                case 1: figures.edits += raise(ficha_, "Edicoes", "Nome") ? 1 : 0; break;
                default: figures.appends += append() ? 1 : 0; break;
                }
            } catch (const store::Error& e) {
                ++figures.errors;
                std::fprintf(stderr, "station %d: %s\n", station_, e.what());
                for (store::Table* t : {&counter_, &ficha_, &lancamentos_})
                    t->cancel();
            }
        }
    }

    Figures figures;

private:
    // Edits the table's first record, adding one to `field`; false when time ran out
    // while another workstation held the record.
    bool raise(store::Table& t, const char* field, const char* nameField)
    {
        for (;;) {
            t.first();
            try {
                t.edit();
                break;
            } catch (const store::Error& e) {
                if (e.kind() != store::Error::Kind::RecordLocked)
                    throw;
                ++figures.lockConflicts;
                if (deadline_.hasExpired())
                    return false;
                QThread::usleep(200);
            }
        }
        t.setValue(field, t.value(field).toInt() + 1);
        if (nameField)
            t.setValue(nameField, QStringLiteral("Estação %1, edição %2").arg(station_).arg(figures.edits + 1));
        t.post();
        return true;
    }

    // Appends a row with the highest code + 1; false when time ran out.
    bool append()
    {
        for (;;) {
            lancamentos_.last();
            const int next = lancamentos_.isEmpty() ? 1 : lancamentos_.value("Codigo").toInt() + 1;
            lancamentos_.insert();
            lancamentos_.setValue("Codigo", next);
            lancamentos_.setValue("Estacao", station_);
            try {
                lancamentos_.post();
                return true;
            } catch (const store::Error& e) {
                lancamentos_.cancel();
                if (e.kind() != store::Error::Kind::KeyViolation)
                    throw;
                ++figures.keyConflicts;
                if (deadline_.hasExpired())
                    return false;
            }
        }
    }

    std::shared_ptr<store::Database> db_;
    store::Table counter_, ficha_, lancamentos_;
    int station_;
    QDeadlineTimer deadline_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: store_workstation DIR SECONDS STATION\n");
        return 2;
    }
    try {
        Station station(args.at(1), args.at(3).toInt(), QDeadlineTimer(qint64(args.at(2).toDouble() * 1000)));
        station.run();
        const Figures& f = station.figures;
        std::printf("DONE increments=%d edits=%d appends=%d lockConflicts=%d keyConflicts=%d errors=%d\n", f.increments,
                    f.edits, f.appends, f.lockConflicts, f.keyConflicts, f.errors);
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
