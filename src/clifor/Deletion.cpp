#include "clifor/Deletion.h"

#include <QMap>
#include <QVariant>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace clifor {

namespace {

QMap<QString, ClientDeletion>& followUps()
{
    static QMap<QString, ClientDeletion> all;
    return all;
}

QMap<QString, ClientDeletion>& cancelledInsertFollowUps()
{
    static QMap<QString, ClientDeletion> all;
    return all;
}

// The lists of the register's own tabs, which save their rows while the client is entered.
const char* const kOwnLists[] = {"CttCliFo.db", "BancosClientes.db", "FILHOS.DB", "CLPRVEND.DB"};

bool clientStands(const std::shared_ptr<store::Database>& clients, int filial, qint64 code)
{
    store::Query q(clients, QStringLiteral("SELECT Cod_Clifor FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    q.bind(QStringLiteral("f"), filial);
    q.bind(QStringLiteral("c"), code);
    q.exec();
    return !q.eof();
}

}  // namespace

void addDeletionFollowUp(const char* key, ClientDeletion followUp)
{
    followUps().insert(QString::fromLatin1(key), std::move(followUp));
}

void addCancelledInsertFollowUp(const char* key, ClientDeletion followUp)
{
    cancelledInsertFollowUps().insert(QString::fromLatin1(key), std::move(followUp));
}

void removeClientRows(const std::shared_ptr<store::Database>& db, const QString& table, int filial, qint64 code)
{
    if (!db->tableExists(table))
        return;
    store::Table rows(db, table);
    rows.open();
    rows.setRange({filial, code}, {filial, code});
    for (rows.first(); !rows.eof();)
        rows.remove();  // stands on the next one
}

void DiscardCancelledInsert(const std::shared_ptr<store::Database>& db,
                            const std::shared_ptr<store::Database>& clients, int filial, qint64 code)
{
    store::Transaction tx(db);
    if (clientStands(clients, filial, code))
        return;
    for (const char* table : kOwnLists)
        removeClientRows(db, QString::fromLatin1(table), filial, code);
    for (const ClientDeletion& followUp : cancelledInsertFollowUps())
        followUp(db, filial, code);
    tx.commit();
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
