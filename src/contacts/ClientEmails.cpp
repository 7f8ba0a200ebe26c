#include "contacts/ClientEmails.h"

#include "store/Database.h"
#include "store/Query.h"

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
    return last.isNull() ? 1 : last.toInt() + 1;
}

QString copyEmailToRegister(const std::shared_ptr<store::Database>& clientDb, int filial, int client,
                            const QString& kind, const QString& email)
{
    const QString kept = email.left(kRegisterEmailWidth);
    if (kind != QLatin1String(kClientEmailKind) || kept.isEmpty())
        return {};
    // One statement: the e-mail is written only where the register still has none.
    const qint64 written = clientDb->execute(QStringLiteral("UPDATE CLIFOR SET E_Mail = :email WHERE Filial = :filial "
                                                            "AND Cod_Clifor = :cliente AND E_Mail IS NULL"),
                                             {{QStringLiteral("email"), kept},
                                              {QStringLiteral("filial"), filial},
                                              {QStringLiteral("cliente"), client}});
    return written > 0 ? kept : QString();
}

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
