#pragma once
// A demo installation whose first company holds a large client register, written
// once into a folder of its own and reused by later runs.

#include <QString>
#include <memory>

namespace store {
class Database;
}

namespace benchsupport {

// The folder: the environment variable `envVar` when set, else `defaultDir`.
QString benchHome(const char* envVar, const QString& defaultDir);

// Points the program's paths at `home`, registers the tables, creates the demo
// installation when missing and tops its first company up to `clients` clients.
// Returns that company's database.
std::shared_ptr<store::Database> largeRegister(const QString& home, qint64 clients);

// The first column of the first row of a query.
qint64 scalar(const std::shared_ptr<store::Database>& db, const QString& sql);

}  // namespace benchsupport
