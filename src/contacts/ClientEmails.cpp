/*
 * Keeps a client's further e-mail addresses. It gives the fixed list of kinds, the next order
 * number and the list of a client's addresses, and copies a newly saved client-kind address into
 * the register's own e-mail. That copy either goes to the register's open edit through the
 * callback or is written to CLIFOR under the record lock.
 */
#include "contacts/ClientEmails.h"

#include "common/RecordLock.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"

namespace contacts {

QList<EmailKind> emailKinds()
{
    return {{QStringLiteral("0"), QStringLiteral("CLIENTE")},
            {QStringLiteral("1"), QStringLiteral("CONTADOR")},
            {QStringLiteral("2"), QStringLiteral("VENDEDOR")},
            {QStringLiteral("3"), QStringLiteral("COMPRADOR")},
            {QStringLiteral("4"), QStringLiteral("OUTROS")}};
}

int nextEmailOrder(const std::shared_ptr<store::Database>& db, int filial, int client)
{
    store::Query q(db, QStringLiteral("SELECT MAX(Ordem) AS Ultimo FROM Nfe_email_clientes "
                                      "WHERE Filial = :filial AND Cliente = :cliente"));
    q.bind(QStringLiteral("filial"), filial);
    q.bind(QStringLiteral("cliente"), client);
    q.exec();
    const QVariant last = q.eof() ? QVariant() : q.value(QStringLiteral("Ultimo"));
    // Counted per client of a branch: a client with no addresses yet gets 1.
    return last.isNull() ? 1 : last.toInt() + 1;
}

RegisterCopyResult copyEmailToRegister(const std::shared_ptr<store::Database>& clientDb, int filial, int client,
                                       const QString& kind, const QString& email,
                                       const RegisterEmailBox& heldByRegister)
{
    // The address is cut before any check, so a 50-character address is compared and written as
    // its first 40. An empty address stops here with None.
    const QString kept = email.left(kRegisterEmailWidth);
    if (kind != QLatin1String(kClientEmailKind) || kept.isEmpty())
        return {};
    // With the register's edit open, CLIFOR is not touched at all, and a refusal by that edit is
    // reported as None, not Held.
    if (heldByRegister)
        return heldByRegister(kept) ? RegisterCopyResult{RegisterCopy::Written, kept} : RegisterCopyResult{};
    const QString column = QStringLiteral("E_Mail");
    store::Table clifor(clientDb, QStringLiteral("CLIFOR.DB"));
    clifor.open();
    // Checked before locking, so a missing client or one that already has an e-mail never asks for
    // the lock.
    if (!clifor.findKey({filial, client}) || !clifor.value(column).toString().isEmpty())
        return {};
    // Another workstation changing the client would write its own boxes over the address.
    if (!common::EditaRegistro(clifor))
        return {RegisterCopy::Held, QString()};
    // Once the row is in edit, every failure below must leave that edit before the error goes on.
    try {
        // The edit read the row again: an e-mail written meanwhile elsewhere stays.
        if (!clifor.value(column).toString().isEmpty()) {
            // Cancel leaves the edit without writing the row.
            clifor.cancel();
            return {};
        }
        clifor.setValue(column, kept);
        clifor.post();
    } catch (...) {
        // Cancel only while the table is still in an edit state, then rethrow so the caller sees
        // the store error.
        if (common::entering(clifor))
            clifor.cancel();
        throw;
    }
    return {RegisterCopy::Written, kept};
}

QString registerHeldMessage()
{
    return QStringLiteral("O email não foi adicionado ao cadastro do cliente: outro usuário está alterando este "
                          "cliente.");
}

// Lists one client's addresses, with lead key {filial, client}, in Ordem order (column 2).
ClientEmailList::ClientEmailList(std::shared_ptr<store::Database> db, int filial, int client)
    : TableList(std::move(db), QStringLiteral("Nfe_email_clientes.DB"),
                {{"Filial", "Filial"},
                 {"Cliente", "Cliente"},
                 {"Ordem", "Ordem"},
                 {"Tipo", "Tipo"},
                 {"Nome", "Nome"},
                 {"Email", "Email"},
                 {"Dt_manutencao", "Data Manutenção"}},
                {{2, QString(), QStringLiteral("Ordem"), true}}, {filial, client})
{
}

}  // namespace contacts
