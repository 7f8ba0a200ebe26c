// A second workstation adding to a client's side registers: works on one company data
// directory, reading commands on stdin and answering one line each.
//
//   side_peer DATADIR FILIAL CLIENT
//     email      writes the client's next e-mail address: "SAVED <number>" or "NOT SAVED <store's text>"
//     endereco   writes the client's next additional address: the same answers
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include "contacts/ClientAddresses.h"
#include "contacts/ClientEmails.h"
#include "contacts/SideTables.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Appends a row keyed by branch, client and `number`, fills it and posts it.
void add(store::Table& t, const QString& clientColumn, const QString& numberColumn, int filial, int client,
         int number, const std::function<void(store::Table&)>& fill)
{
    try {
        t.append();
        t.setValue(QStringLiteral("Filial"), filial);
        t.setValue(clientColumn, client);
        t.setValue(numberColumn, number);
        fill(t);
        t.post();
        say(QStringLiteral("SAVED %1").arg(number));
    } catch (const store::Error& e) {
        t.cancel();
        say(QStringLiteral("NOT SAVED ") + e.text());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: side_peer DATADIR FILIAL CLIENT\n");
        return 2;
    }
    try {
        contacts::registerSideRegisterTables();
        auto db = store::Database::open(args.at(1));
        const int filial = args.at(2).toInt();
        const int client = args.at(3).toInt();
        store::Table emails(db, QStringLiteral("Nfe_email_clientes.DB"));
        store::Table enderecos(db, QStringLiteral("Endereco.DB"));
        emails.open();
        enderecos.open();
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            if (command == "quit")
                break;
            if (command == "email") {
                add(emails, QStringLiteral("Cliente"), QStringLiteral("Ordem"), filial, client,
                    contacts::nextEmailOrder(db, filial, client), [](store::Table& t) {
                        t.setValue(QStringLiteral("Tipo"), QStringLiteral("4"));
                        t.setValue(QStringLiteral("Email"), QStringLiteral("outra@estacao.com.br"));
                    });
            } else if (command == "endereco") {
                add(enderecos, QStringLiteral("Cod_Clifor"), QStringLiteral("Codigo"), filial, client,
                    contacts::nextAddressCode(db, filial, client),
                    [](store::Table& t) { t.setValue(QStringLiteral("Endereco"), QStringLiteral("Rua da Outra")); });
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
