// A second workstation logging a contact with a client: works on one company data
// directory, reading commands on stdin and answering one line each.
//
//   contacts_peer DATADIR FILIAL CLIENT SALESPERSON
//     incluir   starts the client's next contact: "NUMBER <n>"
//     gravar    writes it: "SAVED" or "NOT SAVED <store's text>"
//     visita YYYY-MM-DD   writes a visit of the salesperson to the client on that date:
//               "SAVED", "DUPLICATE" or "FAILED <store's text>"
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "contacts/ClientHistory.h"
#include "contacts/ContactLog.h"
#include "contacts/ContactTables.h"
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
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: contacts_peer DATADIR FILIAL CLIENT SALESPERSON\n");
        return 2;
    }
    try {
        contacts::registerContactTables();
        store::Table contatos(store::Database::open(args.at(1)), QStringLiteral("Contatos.db"));
        contatos.open();
        store::Table visitas(contatos.database(), QStringLiteral("VISITAS.DB"));
        visitas.open();
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            if (command == "quit")
                break;
            if (command == "incluir") {
                say(QStringLiteral("NUMBER %1").arg(contacts::startContact(contatos, args.at(2).toInt(),
                                                                         args.at(3).toInt(), args.at(4).toInt())));
            } else if (command == "gravar") {
                try {
                    contatos.post();
                    say(QStringLiteral("SAVED"));
                } catch (const store::Error& e) {
                    say(QStringLiteral("NOT SAVED ") + e.text());
                }
            } else if (command.startsWith(QStringLiteral("visita "))) {
                const QDate on = QDate::fromString(command.mid(7), Qt::ISODate);
                contacts::startVisit(visitas, args.at(2).toInt(), args.at(4).toInt(), args.at(3).toInt(), on);
                const contacts::VisitSave s = contacts::saveVisit(visitas, on, {QStringLiteral("peer"), {}, {}});
                say(s.result == contacts::VisitSave::Result::Saved       ? QStringLiteral("SAVED")
                    : s.result == contacts::VisitSave::Result::Duplicate ? QStringLiteral("DUPLICATE")
                                                                         : QStringLiteral("FAILED ") + s.error);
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
