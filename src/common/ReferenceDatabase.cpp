#include "common/ReferenceDatabase.h"

#include <QAtomicInt>
#include <algorithm>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

#include "desktop/Outside.h"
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

// Threads let go of while their work still ran (a connection given up). The program's end
// gives them a moment to finish, so that none is still inside the client library while
// the process takes the library down.
QList<QPointer<QThread>>& retiredThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

void waitForRetiredThreads()
{
    QDeadlineTimer deadline(2000);
    for (const QPointer<QThread>& t : retiredThreads())
        if (t)
            t->wait(deadline);
    retiredThreads().clear();
}

// The connection's name, and whether it is open; both read and written on its thread,
// the flag also read by the caller.
struct ConnectionState {
    QString name;
    std::atomic<bool> open{false};
};

// A job's end as the caller sees it: set last, once the job's results are in place.
struct JobEnd {
    std::atomic<bool> ended{false};
    QString failure;  // the engine's words; empty when it went
};

}  // namespace

// The thread the connection lives on, with its event loop taking the jobs in turn.
class ReferenceDatabase::Link {
public:
    Link() : state_(std::make_shared<ConnectionState>())
    {
        state_->name = QStringLiteral("vv_reference_%1").arg(connections.fetchAndAddRelaxed(1));
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("referencia"));
        context_ = new QObject;
        context_->moveToThread(thread_);
        // Once it has ended, the thread's objects go by themselves.
        QObject::connect(thread_, &QThread::finished, context_, &QObject::deleteLater);
        QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
        thread_->start();
        static const bool routine = [] {
            qAddPostRoutine(waitForRetiredThreads);
            return true;
        }();
        (void)routine;
    }
    ~Link() { retire(); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    const std::shared_ptr<ConnectionState>& state() const { return state_; }

    // Runs `job` on the thread (returning the engine's words on a failure); the end's flag
    // turns true once it has ended.
    std::shared_ptr<JobEnd> post(std::function<QString()> job)
    {
        auto end = std::make_shared<JobEnd>();
        QMetaObject::invokeMethod(
            context_,
            [end, job = std::move(job)] {
                end->failure = job();
                end->ended = true;
            },
            Qt::QueuedConnection);
        return end;
    }

    // After what runs there now, the connection is dropped and the thread ends on its own.
    void retire()
    {
        if (retired_)
            return;
        retired_ = true;
        QMetaObject::invokeMethod(
            context_,
            [state = state_] {
                if (QSqlDatabase::contains(state->name)) {
                    {
                        QSqlDatabase db = QSqlDatabase::database(state->name, false);
                        if (db.isOpen()) {
                            db.rollback();  // nothing was written: the read transaction just ends
                            db.close();
                        }
                    }
                    QSqlDatabase::removeDatabase(state->name);
                }
                state->open = false;
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        retiredThreads().removeAll(nullptr);
        retiredThreads() << QPointer<QThread>(thread_);
    }

    // Retires the thread and waits a moment for it to end.
    void close(int ms)
    {
        QPointer<QThread> t(thread_);
        retire();
        if (t)
            t->wait(QDeadlineTimer(ms));
    }

private:
    std::shared_ptr<ConnectionState> state_;
    QThread* thread_ = nullptr;
    QObject* context_ = nullptr;
    bool retired_ = false;
};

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
    const int timeout = desktop::Settings::value(QStringLiteral("reference/timeout")).toInt();
    if (timeout > 0)
        a.timeoutSeconds = timeout;
    return a;
}

QString ReferenceAddress::server() const
{
    return host + QLatin1Char(':') + QString::number(port);
}

ReferenceError::ReferenceError(const QString& text, bool cancelled)
    : std::runtime_error(text.toStdString()), text_(text), cancelled_(cancelled)
{
}

ReferenceDatabase::ReferenceDatabase(const ReferenceAddress& address) : address_(address) {}

ReferenceDatabase::~ReferenceDatabase()
{
    disconnect();
}

bool ReferenceDatabase::connected() const
{
    return link_ && link_->state()->open;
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
    disconnect();  // a connection that broke meanwhile goes with its thread

    auto link = std::make_shared<Link>();
    const ReferenceAddress address = address_;
    const std::shared_ptr<JobEnd> end = link->post([address, state = link->state()]() -> QString {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), state->name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(address.database);
        db.setUserName(address.user);
        db.setPassword(address.password);
        if (!db.open()) {
            const QString text = engineText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(state->name);
            return text;
        }
        if (!db.transaction()) {
            const QString text = engineText(db.lastError());
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(state->name);
            return text;
        }
        state->open = true;
        return {};
    });

    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(std::max(address_.timeoutSeconds, 1)) * 1000;
    const bool waited = desktop::outside().waitFor(
        QStringLiteral("Conectando ao servidor de referência %1...").arg(address_.server()),
        [&] { return end->ended || clock.elapsed() >= limit; });
    if (end->ended) {
        if (!end->failure.isEmpty())
            throw ReferenceError(QStringLiteral("Não foi possível conectar ao servidor de referência %1: %2")
                                     .arg(address_.server(), end->failure));
        link_ = link;
        return;
    }
    // Given up: the attempt ends by itself on its thread, which drops whatever it made.
    link->retire();
    if (!waited)
        throw ReferenceError(
            QStringLiteral("A conexão com o servidor de referência %1 foi cancelada.").arg(address_.server()), true);
    throw ReferenceError(QStringLiteral("O servidor de referência %1 não respondeu em %2 segundos "
                                        "(configuração reference/timeout).")
                             .arg(address_.server())
                             .arg(std::max(address_.timeoutSeconds, 1)));
}

void ReferenceDatabase::disconnect()
{
    if (!link_)
        return;
    link_->close(2000);
    link_.reset();
}

void ReferenceDatabase::run(const QString& waiting, const std::function<QString()>& job)
{
    const std::shared_ptr<JobEnd> end = link_->post(job);
    desktop::outside().waitFor(waiting, [&] { return end->ended.load(); });
    if (!end->ended) {
        // The operator gave up: the read ends by itself there, and the connection with it.
        link_->retire();
        link_.reset();
        throw ReferenceError(
            QStringLiteral("A leitura do servidor de referência %1 foi cancelada.").arg(address_.server()), true);
    }
    if (!end->failure.isEmpty())
        throw ReferenceError(end->failure);
}

int ReferenceDatabase::count(const QString& table)
{
    connect();
    const QString statement = QStringLiteral("SELECT COUNT(*) FROM ") + plainName(table);
    auto result = std::make_shared<int>(0);
    run(QStringLiteral("Lendo %1 do servidor de referência %2...").arg(table, address_.server()),
        [statement, result, state = link_->state()]() -> QString {
            QSqlQuery q(QSqlDatabase::database(state->name, false));
            if (!q.exec(statement) || !q.next())
                return engineText(q.lastError());
            *result = q.value(0).toInt();
            return {};
        });
    return *result;
}

void ReferenceDatabase::forEachRow(const QString& table, const QStringList& columns,
                                   const std::function<void(const QStringList&)>& row)
{
    connect();
    QStringList names;
    for (const QString& c : columns)
        names << plainName(c);
    const QString statement = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                              plainName(table);
    auto rows = std::make_shared<QList<QStringList>>();
    run(QStringLiteral("Lendo %1 do servidor de referência %2...").arg(table, address_.server()),
        [statement, width = names.size(), rows, state = link_->state()]() -> QString {
            QSqlQuery q(QSqlDatabase::database(state->name, false));
            q.setForwardOnly(true);
            if (!q.exec(statement))
                return engineText(q.lastError());
            while (q.next()) {
                QStringList values;
                values.reserve(width);
                for (int i = 0; i < width; ++i)
                    values << (q.isNull(i) ? QString() : q.value(i).toString());
                *rows << values;
            }
            if (q.lastError().isValid())
                return engineText(q.lastError());
            return {};
        });
    for (const QStringList& values : std::as_const(*rows))
        row(values);
}

}  // namespace common
