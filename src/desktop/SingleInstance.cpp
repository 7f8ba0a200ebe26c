#include "desktop/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include "desktop/Paths.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace desktop {

// Unique per title, user and home folder, so that a copy started on a
// temporary home never meets the operator's running program.
QString SingleInstance::serverName(const QString& title)
{
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    const QByteArray homeHash =
        QCryptographicHash::hash(Paths::home().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return name + QLatin1Char('-') + user + QLatin1Char('-') + QString::fromLatin1(homeHash);
}

namespace {

constexpr int connectTimeoutMs = 1000;

// Asks a running copy to come forward; false when nobody listens.
bool askRunningCopy(const QString& key)
{
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

}  // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : QObject(parent)
    , key_(serverName(title))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::claim()
{
    if (server_)
        return true;
    if (askRunningCopy(key_))
        return false;

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(key_)) {
        // Either a copy started at the same moment and listens now, or a copy
        // that crashed left its socket behind.
        if (askRunningCopy(key_)) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(key_);
        if (!server->listen(key_)) {
            // Without a server this copy still runs; it just cannot be found.
            qWarning("single instance: cannot listen on %s: %s", qPrintable(key_),
                     qPrintable(server->errorString()));
            delete server;
            return true;
        }
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, peer, [peer] { peer->readAll(); });
            emit activateRequested();
        }
    });
    return true;
}

}  // namespace desktop
