// Another workstation that holds records of one data directory while the test works,
// reading commands on stdin and answering one line each:
//
//   store_holder DIR
//     lock TABLE KEY...   edits the record of that primary key (each value read as its key
//                         column's type: dates as yyyy-mm-dd): "LOCKED", "BUSY" or "MISSING"
//     release             cancels every edit: "RELEASED"
//     post FIELD=VALUE... sets fields of the record locked last and posts it, which lets its
//                         lock go (as another workstation saving its edit): "POSTED"
//     insert TABLE FIELD=VALUE...   adds a row: "POSTED"
//     quit
// Values are read as their column's type (dates as yyyy-mm-dd); a failure of the store
// answers "ERROR " and its text.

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

QVariant typed(const store::FieldDef* field, const QString& text)
{
    switch (field ? field->type : store::FieldType::Int32) {
    case store::FieldType::Date:
        return QDate::fromString(text, Qt::ISODate);
    case store::FieldType::Text:
    case store::FieldType::Memo:
        return text;
    case store::FieldType::Float:
        return text.toDouble();
    default:
        return text.toInt();
    }
}

// FIELD=VALUE words into the cursor's edit buffer.
void assign(store::Table& t, const QStringList& words)
{
    for (const QString& word : words) {
        const qsizetype eq = word.indexOf('=');
        const QString field = word.left(eq);
        t.setValue(field, typed(t.definition().field(field), word.mid(eq + 1)));
    }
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
            if (command == "post" && !held.empty()) {
                store::Table& t = *held.back();
                assign(t, words.mid(1));
                t.post();
                held.pop_back();
                say("POSTED");
                continue;
            }
            if (command == "insert" && words.size() >= 2) {
                if (!db)
                    db = store::Database::open(app.arguments().at(1));
                store::Table t(db, words.at(1));
                t.open();
                t.insert();
                assign(t, words.mid(2));
                t.post();
                say("POSTED");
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
                key << typed(t->definition().field(columns.value(i - 2)), words.at(i));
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
