// A second workstation working on a client's first measurement sheet: works on one company
// data directory, reading commands on stdin and answering one line each.
//
//   measures_peer DATADIR FILIAL CLIENT
//     editar              puts the sheet into edit: "EDITING" or "LOCKED"
//     set COLUMN NUMBER   writes a number into the sheet being edited: "OK"
//     gravar              writes it: "SAVED" or "NOT SAVED <store's text>"
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "contacts/Measurements.h"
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
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: measures_peer DATADIR FILIAL CLIENT\n");
        return 2;
    }
    try {
        contacts::registerMeasurementTables();
        store::Table sheets(store::Database::open(args.at(1)), QStringLiteral("Clifor_MedidasConfec.DB"));
        sheets.open();
        sheets.setIndexName(QString::fromLatin1(contacts::kSheetsOfClientIndex));
        const QVariantList client{args.at(2).toInt(), args.at(3).toInt()};
        sheets.setRange(client, client);
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList words = QString::fromStdString(line).trimmed().split(u' ', Qt::SkipEmptyParts);
            const QString command = words.value(0);
            try {
                if (command == "quit") {
                    break;
                } else if (command == "editar") {
                    sheets.first();
                    sheets.edit();
                    say(QStringLiteral("EDITING"));
                } else if (command == "set" && words.size() == 3) {
                    sheets.setValue(words.at(1), words.at(2).toDouble());
                    say(QStringLiteral("OK"));
                } else if (command == "gravar") {
                    sheets.post();
                    say(QStringLiteral("SAVED"));
                } else {
                    say(QStringLiteral("UNKNOWN ") + command);
                }
            } catch (const store::Error& e) {
                say((command == "editar" ? QStringLiteral("LOCKED ") : QStringLiteral("NOT SAVED ")) + e.text());
            }
        }
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
