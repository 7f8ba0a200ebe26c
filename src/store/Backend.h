#pragma once
// The engine seam: everything the store asks of a database engine goes through
// Backend and Statement, so another engine fits without touching the callers.
// SQL handed to a backend uses "?" placeholders bound by position; values are in
// storage form (null, qlonglong, double, QString, QByteArray; see Values.h).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "store/Engine.h"
#include "store/Schema.h"
#include "store/Transaction.h"

namespace store {

// The rows a statement read, kept as the engine gave them: a column becomes a value
// (storage form) only when it is asked for, so a caller that reads a few columns of wide
// rows does not pay for the others. Immutable once read; shared by the rows handed out.
class ResultRows {
public:
    virtual ~ResultRows() = default;
    virtual int size() const = 0;
    virtual int columnCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;  // storage form, as Statement::column
};

class Statement {
public:
    virtual ~Statement() = default;
    virtual int parameterCount() const = 0;
    virtual void bind(int index, const QVariant& value) = 0;  // 0-based
    // Runs to the next row; false when the statement is done. Throws store::Error.
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    virtual QString declaredType(int i) const = 0;  // lower case; empty for expressions
    virtual QVariant column(int i) const = 0;       // storage form
    virtual void reset() = 0;                       // finishes the statement, keeps the bindings
    // Runs the statement and reads every row of it (in place of step()), keeping them
    // unconverted; the statement is finished afterwards. `expected`: how many rows the
    // caller thinks likely (room is made for them), 0 when it cannot tell.
    virtual std::shared_ptr<const ResultRows> readAll(int expected = 0);
    virtual qint64 rowsAffected() const = 0;
};

struct ColumnInfo {
    QString name;          // as stored (lower case for tables the store created)
    QString declaredType;  // lower case
    bool notNull = false;
    bool generated = false;
    bool operator==(const ColumnInfo&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
    virtual void exec(const QString& sql) = 0;  // statements without parameters (DDL)

    // Transactions nest: the outermost level is the engine's transaction, every level
    // inside it a savepoint. Each level ends with exactly one commit() or rollback(): a
    // commit that fails leaves its level open, for the rollback that follows it (see
    // store::Transaction, which does both). rollback() always ends its level.
    void begin();
    void commit();
    void rollback();
    // Levels open now (0: none; statements commit one by one).
    int transactionDepth() const { return depth_; }
    // Runs `work` once the outermost level has ended, committed or undone (at once when no
    // level is open): what a transaction's writes must keep until then, such as the record
    // locks of the rows it wrote, is let go there.
    void whenTransactionEnds(std::function<void()> work);

    virtual bool tableExists(const QString& sqlName) = 0;
    virtual bool indexExists(const QString& sqlName) = 0;
    virtual QList<ColumnInfo> columns(const QString& sqlName) = 0;  // every column, hidden ones too
    virtual QStringList tableNames() = 0;  // every table of the database, the store's own included, sorted

    // DDL pieces.
    virtual QString typeName(const FieldDef& f) const = 0;
    virtual QString rowIdDeclaration() const = 0;  // the hidden row id column, its declaration
    virtual QString generatedColumn(const QString& name, const QString& type, const QString& expr) const = 0;
    virtual QString foldExpression(const QString& expr) const = 0;
    // The value a null takes in an order, below every real value of the type (SQL literal).
    virtual QString nullMinimumLiteral(FieldType t) const = 0;
    virtual QVariant nullMinimumValue(FieldType t) const = 0;
    // The key column of a nullable field in an order: an expression of `column` (quoted)
    // that is never null, and its type.
    struct KeyExpression {
        QString expr;
        QString type;
    };
    virtual KeyExpression nullSafeKey(const QString& column, const FieldDef& f) const
    {
        return {QStringLiteral("coalesce(%1, %2)").arg(column, nullMinimumLiteral(f.type)), typeName(f)};
    }
    virtual QString containsExpression(const QString& expr, const QString& placeholder) const = 0;
    // A correlated EXISTS of `subquery` ("SELECT 1 FROM ... WHERE <the row's key>") asked of
    // each row read, so that a read that stops after a page asks only the rows of that page.
    virtual QString rowProbe(const QString& subquery) const { return QStringLiteral("EXISTS (%1)").arg(subquery); }

    // Substring indexes on a folded text column (`column`, the generated key column of the
    // field `field` of `table`). Before any of them is made: false when the engine cannot
    // have them here (the column is then searched by a scan).
    virtual bool substringIndexesAvailable() { return true; }
    virtual bool substringIndexExists(const QString& table, const QString& column) = 0;
    // The statements that make the index on a table that may hold rows already, filling it
    // (idempotent; run in one transaction under lockCatalog()).
    virtual QStringList substringIndexStatements(const QString& table, const QString& field,
                                                 const QString& column) = 0;
    // The rows whose `column` contains `folded` (3 characters or more), counted through the
    // index up to `cap`.
    virtual qint64 substringMatches(const QString& table, const QString& column, const QString& folded,
                                    qint64 cap) = 0;
    // A condition on a row of `table` that the index answers: text with one "?", and the
    // value bound to it for `folded`. It may keep rows that do not contain the text.
    virtual QString substringCondition(const QString& table, const QString& column) const = 0;
    virtual QVariant substringValue(const QString& folded) const = 0;

    // Record locks across processes. A lock held by a process that died holds nobody.
    // The session the record locks belong to. A backend that lost its server connection
    // makes it again at the next statement run outside a transaction; that is a new
    // session, and the locks of the old one are gone.
    virtual quint64 sessionNumber() const { return 0; }
    virtual bool tryLockRecord(const QString& table, qint64 rowId) = 0;
    virtual void unlockRecord(const QString& table, qint64 rowId) = 0;

    // The engine's plan for a statement, one line per step (tests assert indexes are used).
    virtual QStringList queryPlan(const QString& sql) = 0;

    // Appended to a SELECT of rows that must stay until the transaction ends (see
    // Database::holdRow); empty for an engine that lets one writer at a time.
    virtual QString rowHoldClause() const { return QString(); }
    // Inside a transaction: keeps other writers from taking the same "highest + 1" key of
    // `table` until the transaction ends (an engine that serialises writers does nothing).
    virtual void lockForNewKeys(const QString& table) { (void)table; }
    // Inside a transaction: keeps other workstations from changing this database's tables
    // (creating tables, columns, indexes) until the transaction ends.
    virtual void lockCatalog() {}

    // Makes another data directory's tables reachable from this database's statements;
    // returns the name to write before their table names ("<name>.clifor").
    virtual QString attach(const QString& directory) = 0;
    virtual void detach(const QString& name) = 0;

    // Every statement the store prepares is passed here (tests, diagnostics), the
    // transaction statements included.
    std::function<void(const QString&)> trace;

protected:
    // What an engine runs for each step of the levels above; the counting is the base's.
    enum class TransactionStep {
        Begin,                // the outermost level starts
        Commit,               // the outermost level is committed
        Rollback,             // the outermost level is undone (when the engine still has it)
        Savepoint,            // an inner level starts
        ReleaseSavepoint,     // an inner level is committed into the one around it
        RollbackToSavepoint,  // an inner level is undone and its savepoint released
    };
    virtual void runTransactionStep(TransactionStep step) = 0;

private:
    void transactionEnded();

    int depth_ = 0;
    std::vector<std::function<void()>> atEnd_;
};

// Runs `work` as one transaction of `b` (a savepoint inside a caller's transaction).
template <typename F>
void inTransaction(Backend& b, F&& work)
{
    Transaction tx(b);
    work();
    tx.commit();
}

// The backend for a data directory (creating the directory and the database when missing).
std::unique_ptr<Backend> makeBackend(const QString& directory, const EngineConfig& engine);
std::unique_ptr<Backend> makeSqliteBackend(const QString& directory);
std::unique_ptr<Backend> makePostgresBackend(const QString& directory, const EngineConfig& engine);
// Drops the server-side storage (PostgreSQL schemas) of every data directory at or under `root`.
void dropPostgresStorage(const QString& root, const EngineConfig& engine);
// The PostgreSQL schemas of the data directories at or under `root`: directory -> schema.
QMap<QString, QString> postgresSchemasUnder(const QString& root, const EngineConfig& engine);

// Name of the hidden row id column every table carries.
inline const char* const kRowIdColumn = "vv_rowid";

}  // namespace store
