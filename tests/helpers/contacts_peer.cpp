// A second workstation logging a contact with a client: works on one company data
// directory, reading commands on stdin and answering one line each.
//
//   contacts_peer DATADIR FILIAL CLIENT SALESPERSON
//     incluir   starts the client's next contact: "NUMBER <n>"
//     gravar    writes it: "SAVED" or "NOT SAVED <store's text>"
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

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
