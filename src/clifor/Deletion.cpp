#include "clifor/Deletion.h"

#include <QMap>
#include <QVariant>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace clifor {

namespace {

QMap<QString, ClientDeletion>& followUps()
{
    static QMap<QString, ClientDeletion> all;
    return all;
}

}  // namespace

void addDeletionFollowUp(const char* key, ClientDeletion followUp)
{
    followUps().insert(QString::fromLatin1(key), std::move(followUp));
}

void DeleteClient(store::Table& clifor)
{
    const int filial = clifor.value(QStringLiteral("Filial")).toInt();
    const qint64 code = clifor.value(QStringLiteral("Cod_Clifor")).toLongLong();
    const std::shared_ptr<store::Database> db = clifor.database();
    try {
        store::Transaction tx(db);
        // The client row first: from here on a workstation that is writing a row which
        // refers to the client (and holds the client row for it) has finished, or waits
        // and then finds no client.
        clifor.remove();
        store::Table complement(db, QStringLiteral("CLIFOR2.DB"));
        complement.open();
        if (complement.findKey({filial, code}))
            complement.remove();
        for (const ClientDeletion& followUp : followUps())
            followUp(db, filial, code);
        tx.commit();
    } catch (const store::Error&) {
        // Undone: the cursor shows the rows as they are again.
        try {
            clifor.refresh();
        } catch (const store::Error&) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

}  // namespace clifor
