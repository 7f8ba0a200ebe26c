#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace common {

// The maker's reference database: a Firebird server in SQL dialect 1 holding the suite's
// reference lists (countries, municipalities, states). Where it is and how to log in are
// settings of the installation, with no built-in values:
//   reference/host      the server's host name or address
//   reference/port      its port (3050 when empty)
//   reference/database  the database's path on that server
//   reference/user      the user name
//   reference/password  the password
//   reference/timeout   seconds the connection may take before it is given up (5 when empty)
// Only this program reads it; nothing is written there.
struct ReferenceAddress {
    QString host;
    int port = 3050;
    QString database;
    QString user;
    QString password;
    int timeoutSeconds = 5;
    static constexpr int kDefaultTimeoutSeconds = 5;
    static ReferenceAddress fromSettings();
    // The server as the operator reads it: "host:port".
    QString server() const;
};

// A failure of the connection or of a read, with the engine's own words (a connection that
// fails names the server), or the operator giving up the wait.
class ReferenceError : public std::runtime_error {
public:
    explicit ReferenceError(const QString& text, bool cancelled = false);
    QString text() const { return text_; }
    bool cancelled() const { return cancelled_; }

private:
    QString text_;
    bool cancelled_;
};

// The client library blocks while it connects and reads (when the host does not answer,
// for minutes), so all of it runs on a thread of the connection's own; the caller waits
// through the desktop's doors (desktop::Outside::waitFor), its windows going on and the
// operator free to give up ("Cancelar"). A connection not made within the address's
// timeout is given up. A connection given up is left to end by itself on its thread and
// dropped there; nothing waits for it.
class ReferenceDatabase {
public:
    explicit ReferenceDatabase(const ReferenceAddress& address);
    ~ReferenceDatabase();
    ReferenceDatabase(const ReferenceDatabase&) = delete;
    ReferenceDatabase& operator=(const ReferenceDatabase&) = delete;

    // Connects (no login prompt) and starts a read transaction; ReferenceError when a
    // setting is missing, the server refuses or fails ("Não foi possível conectar ao
    // servidor de referência host:port: " and the engine's words), does not answer within
    // the timeout, or the operator gives up (cancelled()). Once connected, stays so.
    void connect();
    bool connected() const;
    void disconnect();

    // How many rows the table has; ReferenceError (the engine's words) when it is missing.
    int count(const QString& table);
    // Every row of the table in its stored order, the named columns as text (an empty text
    // for a null), handed to `row` one at a time. The table is read whole first (the
    // reference lists are a few thousand rows), then handed over here.
    void forEachRow(const QString& table, const QStringList& columns,
                    const std::function<void(const QStringList&)>& row);

    class Link;  // the connection's thread

private:
    // Runs `job` on the connection's thread and waits for it, the operator free to give up
    // (the connection is dropped then, ReferenceError cancelled()).
    void run(const QString& waiting, const std::function<QString()>& job);

    ReferenceAddress address_;
    std::shared_ptr<Link> link_;
};

}  // namespace common
