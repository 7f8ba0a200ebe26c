#pragma once
#include <QString>
#include <QStringList>
#include <functional>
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
// Only this program reads it; nothing is written there.
struct ReferenceAddress {
    QString host;
    int port = 3050;
    QString database;
    QString user;
    QString password;
    static ReferenceAddress fromSettings();
};

// A failure of the connection or of a read, with the engine's own words.
class ReferenceError : public std::runtime_error {
public:
    explicit ReferenceError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

class ReferenceDatabase {
public:
    explicit ReferenceDatabase(const ReferenceAddress& address);
    ~ReferenceDatabase();
    ReferenceDatabase(const ReferenceDatabase&) = delete;
    ReferenceDatabase& operator=(const ReferenceDatabase&) = delete;

    // Connects (no login prompt) and starts a read transaction; ReferenceError when the
    // server is down, refuses the login or a setting is missing. Once connected, stays so.
    void connect();
    bool connected() const;
    void disconnect();

    // How many rows the table has; ReferenceError (the engine's words) when it is missing.
    int count(const QString& table);
    // Every row of the table in its stored order, the named columns as text (an empty text
    // for a null), handed to `row` one at a time.
    void forEachRow(const QString& table, const QStringList& columns,
                    const std::function<void(const QStringList&)>& row);

private:
    ReferenceAddress address_;
    QString connection_;
};

}  // namespace common
