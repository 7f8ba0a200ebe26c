// A second workstation holding one bill of a client: works on one company data directory,
// reading commands on stdin and answering one line each.
//
//   bills_peer DATADIR FILIAL CLIENT DUPLICATA DATA_ENT(yyyy-mm-dd)
//     lock      puts the bill in edit (taking its lock): "LOCKED", "BUSY" or "MISSING"
//     release   drops the edit and its lock: "RELEASED"
//     quit

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/SuiteTables.h"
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
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: bills_peer DATADIR FILIAL CLIENT DUPLICATA DATA_ENT\n");
        return 2;
    }
    try {
        common::registerSuiteModuleTables();
        store::Table bills(store::Database::open(args.at(1)), QStringLiteral("Duplicat.DB"));
        bills.open();
        const QVariantList key{args.at(2).toInt(), QStringLiteral("0"), args.at(3).toInt(), args.at(4),
                               QDate::fromString(args.at(5), Qt::ISODate)};
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            if (command == "quit")
                break;
            if (command == "lock") {
                if (!bills.findKey(key)) {
                    say(QStringLiteral("MISSING"));
                    continue;
                }
                try {
                    bills.edit();
                    say(QStringLiteral("LOCKED"));
                } catch (const store::Error& e) {
                    if (e.kind() != store::Error::Kind::RecordLocked)
                        throw;
                    say(QStringLiteral("BUSY"));
                }
            } else if (command == "release") {
                bills.cancel();
                say(QStringLiteral("RELEASED"));
            } else {
                say(QStringLiteral("UNKNOWN ") + command);
            }
        }
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
