// A second process for the store's tests: opens a data directory and does one thing
// to one record of a table, saying what happened on stdout.
//
//   store_peer DIR TABLE lock KEY...         edits the record, prints LOCKED (or BUSY),
//                                            holds it until a line (or end) on stdin,
//                                            then cancels and prints RELEASED
//   store_peer DIR TABLE insert KEY... NAME  inserts a record with field Nome, prints POSTED
//   store_peer DIR TABLE read KEY...         prints the record's Nome (or MISSING)

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

QVariantList keyValues(const QStringList& args)
{
    QVariantList out;
    for (const QString& a : args)
        out.append(a.toInt());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: store_peer DIR TABLE lock|insert|read KEY...\n");
        return 2;
    }
    const QString mode = args.at(3);
    try {
        auto db = store::Database::open(args.at(1));
        store::Table t(db, args.at(2));
        t.open();
        if (mode == QLatin1String("insert")) {
            const QVariantList key = keyValues(args.mid(4, args.size() - 5));
            t.insert();
            const QStringList fields = t.definition().primaryKey;
            for (int i = 0; i < key.size() && i < fields.size(); ++i)
                t.setValue(fields.at(i), key.at(i));
            t.setValue("Nome", args.last());
            t.post();
            say("POSTED");
            return 0;
        }
        if (!t.findKey(keyValues(args.mid(4)))) {
            say("MISSING");
            return 1;
        }
        if (mode == QLatin1String("read")) {
            say(t.value("Nome").toString().toUtf8().constData());
            return 0;
        }
        try {
            t.edit();
        } catch (const store::Error& e) {
            if (e.kind() != store::Error::Kind::RecordLocked)
                throw;
            say("BUSY");
            return 0;
        }
        say("LOCKED");
        std::string line;
        std::getline(std::cin, line);
        t.cancel();
        say("RELEASED");
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
