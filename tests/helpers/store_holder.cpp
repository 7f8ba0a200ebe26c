// Another workstation that holds records of one data directory while the test works,
// reading commands on stdin and answering one line each:
//
//   store_holder DIR
//     lock TABLE KEY...   edits the record of that primary key (each value read as its key
//                         column's type: dates as yyyy-mm-dd): "LOCKED", "BUSY" or "MISSING"
//     release             cancels every edit: "RELEASED"
//     quit

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: store_holder DIR\n");
        return 2;
    }
    std::shared_ptr<store::Database> db;
    std::vector<std::unique_ptr<store::Table>> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        try {
            if (command == "quit")
                break;
            if (command == "release") {
                held.clear();  // closing a cursor cancels its edit
                say("RELEASED");
                continue;
            }
            if (command != "lock" || words.size() < 3) {
                say("UNKNOWN " + command);
                continue;
            }
            if (!db)
                db = store::Database::open(app.arguments().at(1));
            auto t = std::make_unique<store::Table>(db, words.at(1));
            t->open();
            QVariantList key;
            const QStringList& columns = t->definition().primaryKey;
            for (int i = 2; i < words.size(); ++i) {
                const store::FieldDef* field = t->definition().field(columns.value(i - 2));
                const store::FieldType type = field ? field->type : store::FieldType::Int32;
                if (type == store::FieldType::Date)
                    key << QDate::fromString(words.at(i), Qt::ISODate);
                else if (type == store::FieldType::Text)
                    key << words.at(i);
                else
                    key << words.at(i).toInt();
            }
            if (!t->findKey(key)) {
                say("MISSING");
                continue;
            }
            try {
                t->edit();
            } catch (const store::Error& e) {
                if (e.kind() != store::Error::Kind::RecordLocked)
                    throw;
                say("BUSY");
                continue;
            }
            held.push_back(std::move(t));
            say("LOCKED");
        } catch (const store::Error& e) {
            say("ERROR " + e.text());
        }
    }
    return 0;
}
