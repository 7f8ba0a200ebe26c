// A second workstation adding rows to a client's own lists in the register: works on one
// company data directory, reading commands on stdin and answering one line each.
//
//   clifor_peer DATADIR FILIAL CLIENT
//     incluir LIST   starts the client's next row of LIST (pessoas, bancos or filhos):
//                    "NUMBER <n>"
//     gravar         posts it: "SAVED" or "NOT SAVED <messages shown>" (line breaks as " / ")
//     quit

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "clifor/SubLists.h"
#include "clifor/Tables.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Database.h"
#include "store/Error.h"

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
        std::fprintf(stderr, "usage: clifor_peer DATADIR FILIAL CLIENT\n");
        return 2;
    }
    try {
        clifor::registerTables();
        store::Aliases::set(QStringLiteral("PEER"), args.at(1));
        desktop::ScriptedDialogs dialogs;
        dialogs.setReportsFailures(false);
        const int filial = args.at(2).toInt();
        const int client = args.at(3).toInt();
        std::unique_ptr<clifor::ClientRows> rows;
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList command = QString::fromStdString(line).trimmed().split(QLatin1Char(' '));
            if (command.at(0) == "quit")
                break;
            if (command.at(0) == "incluir" && command.size() == 2) {
                const QString list = command.at(1);
                if (list == "pessoas")
                    rows = std::make_unique<clifor::ContactPersons>(QStringLiteral("PEER"));
                else if (list == "bancos")
                    rows = std::make_unique<clifor::BankAccounts>(QStringLiteral("PEER"));
                else
                    rows = std::make_unique<clifor::ClientRows>(QStringLiteral("PEER"), QStringLiteral("FILHOS.DB"),
                                                                QStringLiteral("Cod_Clifor"), QStringLiteral("Numero"));
                rows->showClient(filial, client);
                say(QStringLiteral("NUMBER %1").arg(rows->append()));
            } else if (command.at(0) == "gravar" && rows) {
                dialogs.clear();
                say(rows->post() ? QStringLiteral("SAVED")
                                 : QStringLiteral("NOT SAVED ") +
                                       dialogs.texts().join(QLatin1Char('|')).replace(QLatin1Char('\n'), " / "));
            } else {
                say(QStringLiteral("UNKNOWN ") + command.join(QLatin1Char(' ')));
            }
        }
        return 0;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "ERROR %s\n", e.what());
        return 1;
    }
}
