#include "common/ReferenceDatabase.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "desktop/Paths.h"

namespace common {

namespace {

QAtomicInt connections;

QString engineText(const QSqlError& e)
{
    const QString db = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (db.isEmpty())
        return driver;
    return driver.isEmpty() ? db : driver + QStringLiteral(": ") + db;
}

// The reference lists' tables and columns are names of this program, never the
// operator's: they are checked to be plain names before they reach a statement.
QString plainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw ReferenceError(QStringLiteral("Nome inválido: ") + name);
    return name;
}

}  // namespace

ReferenceAddress ReferenceAddress::fromSettings()
{
    ReferenceAddress a;
    a.host = desktop::Settings::value(QStringLiteral("reference/host")).toString().trimmed();
    const int port = desktop::Settings::value(QStringLiteral("reference/port")).toInt();
    if (port > 0)
        a.port = port;
    a.database = desktop::Settings::value(QStringLiteral("reference/database")).toString().trimmed();
    a.user = desktop::Settings::value(QStringLiteral("reference/user")).toString();
    a.password = desktop::Settings::value(QStringLiteral("reference/password")).toString();
    return a;
}

ReferenceError::ReferenceError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

ReferenceDatabase::ReferenceDatabase(const ReferenceAddress& address)
    : address_(address), connection_(QStringLiteral("vv_reference_%1").arg(connections.fetchAndAddRelaxed(1)))
{
}

ReferenceDatabase::~ReferenceDatabase()
{
    disconnect();
}

bool ReferenceDatabase::connected() const
{
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

void ReferenceDatabase::connect()
{
    if (connected())
        return;
    const char* missing = address_.host.isEmpty()       ? "reference/host"
                          : address_.database.isEmpty() ? "reference/database"
                          : address_.user.isEmpty()     ? "reference/user"
                                                        : nullptr;
    if (missing)
        throw ReferenceError(QStringLiteral("Configuração ausente: ") + QLatin1String(missing));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw ReferenceError(QStringLiteral("O acesso ao Firebird (driver QIBASE) não está instalado"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connection_);
        db.setHostName(address_.host);
        db.setPort(address_.port);
        db.setDatabaseName(address_.database);
        db.setUserName(address_.user);
        db.setPassword(address_.password);
        if (!db.open()) {
            const QString text = engineText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_);
            throw ReferenceError(text);
        }
        if (!db.transaction()) {
            const QString text = engineText(db.lastError());
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_);
            throw ReferenceError(text);
        }
    }
}

void ReferenceDatabase::disconnect()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) {
            db.rollback();  // nothing was written: the read transaction just ends
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

int ReferenceDatabase::count(const QString& table)
{
    connect();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + plainName(table)) || !q.next())
        throw ReferenceError(engineText(q.lastError()));
    return q.value(0).toInt();
}

void ReferenceDatabase::forEachRow(const QString& table, const QStringList& columns,
                                   const std::function<void(const QStringList&)>& row)
{
    connect();
    QStringList names;
    for (const QString& c : columns)
        names << plainName(c);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                plainName(table)))
        throw ReferenceError(engineText(q.lastError()));
    QStringList values;
    while (q.next()) {
        values.clear();
        for (int i = 0; i < names.size(); ++i)
            values << (q.isNull(i) ? QString() : q.value(i).toString());
        row(values);
    }
    if (q.lastError().isValid())
        throw ReferenceError(engineText(q.lastError()));
}

}  // namespace common
