// The SQLite engine: one database file per data directory, WAL journal with
// synchronous=FULL so each committed post is durable and seen by other processes
// at once, and record locks as fcntl byte-range locks on a file beside it.

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QHash>
#include <QMutex>
#include <cstring>
#include <vector>

#include "store/Backend.h"
#include "store/Error.h"
#include "store/Fold.h"
#include "store/Sql.h"

namespace store {

namespace {

// The database file's name inside the data directory; attach() opens the same name in another
// directory, so every directory keeps its tables in a file of this name.
const char* const kDatabaseFile = "tabelas.sqlite";
// The lock file sits beside the database, and its bytes stand for records: it is opened but never
// read or written.
const char* const kLockFile = "tabelas.lck";
// Passed to sqlite3_busy_timeout: a statement waits up to 15 seconds for another connection's lock
// before failing with SQLITE_BUSY, which sqliteError reports as "Table is busy".
const int kBusyTimeoutMs = 15000;

// Backs the SQL function vv_fold. A NULL argument yields the empty text, so a folded generated
// column never holds NULL: vv_fold(NULL) and vv_fold('') give the same key.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    // sqlite3_value_text is read before sqlite3_value_bytes so that the byte count is that of the
    // UTF-8 form just obtained.
    const std::string folded = foldUtf8(text, size_t(size));
    // SQLITE_TRANSIENT makes SQLite copy the text, which it must, because `folded` is destroyed
    // when the function returns.
    sqlite3_result_text(ctx, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

// Turns an engine failure into the store's words.
Error sqliteError(sqlite3* db, int code)
{
    // The message and the extended code are read from the connection, so this must be called
    // before anything else runs on it and replaces the last error.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    const int ext = sqlite3_extended_errcode(db);
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        return Error(Error::Kind::KeyViolation, QString::fromLatin1(kKeyViolationText));
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // SQLite words this failure as "NOT NULL constraint failed: t.nome": the text after the
        // colon is "t.nome", and its last dot-separated section is "nome".
        QString field = msg.section(QLatin1Char(':'), 1).trimmed();
        field = field.section(QLatin1Char('.'), -1);
        return Error(Error::Kind::General, QStringLiteral("Field '%1' must have a value.").arg(field));
    }
    // The message checks come before the busy check, so a missing table is reported as NoSuchTable
    // whatever the result code. mid(15) and mid(16) skip exactly the length of each prefix.
    if (msg.startsWith(QLatin1String("no such table: ")))
        return Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(msg.mid(15)));
    if (msg.startsWith(QLatin1String("no such column: ")))
        return Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(msg.mid(16)));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return Error(Error::Kind::General, QStringLiteral("Table is busy: %1").arg(msg));
    return Error(Error::Kind::General, msg);
}

// One descriptor per lock file for the life of the process: closing any descriptor
// of a file would drop every fcntl lock this process holds on it.
int lockFileDescriptor(const QString& path)
{
    // The mutex guards the map against threads opening backends at the same time; the map is
    // allocated on the heap and never freed, so no static destructor closes the descriptors at
    // exit.
    static QMutex mutex;
    static auto* fds = new QHash<QString, int>;  // never destroyed: the descriptors stay open
    QMutexLocker lock(&mutex);
    auto it = fds->find(path);
    if (it != fds->end())
        return it.value();
    // O_CLOEXEC keeps child processes from inheriting the descriptor. The 0666 mode is reduced by
    // the process umask, and it only matters when the file is created.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)  // with the system's reason: a read-only or full disk, a missing permission
        throw Error(Error::Kind::General,
                    QStringLiteral("Cannot open the lock file %1: %2").arg(path, qt_error_string(errno)));
    fds->insert(path, fd);
    return fd;
}

// 62-bit FNV-1a of (table, row id): the byte of the lock file that stands for the record.
off_t lockOffset(const QString& table, qint64 rowId)
{
    // The key is "table:rowId" in UTF-8, hashed byte by byte. Two records whose hashes meet share
    // one byte, so locking one makes the other look locked too.
    quint64 h = 1469598103934665603ULL;
    const QByteArray key = table.toUtf8() + ':' + QByteArray::number(rowId);
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // Keeping the low 62 bits leaves the offset non-negative in a 64-bit off_t, as fcntl requires
    // of l_start.
    return off_t(h & ((quint64(1) << 62) - 1));
}

// Declared ahead because SqliteStatement keeps a pointer to its backend and, in its out-of-class
// members, calls giveBack and transactionDepth on it.
class SqliteBackend;

// The rows of a statement as the engine gave them, in one buffer: per column its type
// and its value (an integer or a double in 8 bytes, text or bytes after their length);
// turned into a value when asked for.
class SqliteRows : public ResultRows {
public:
    // An `expected` of zero or less is treated as one row. The 512 bytes per row are only the
    // reservation made up front, and the buffer grows beyond it as needed.
    SqliteRows(int columns, int expected) : columns_(columns)
    {
        at_.reserve(size_t(qMax(expected, 1)) * size_t(columns));
        bytes_.reserve(size_t(qMax(expected, 1)) * 512);
    }

    // Example: a row holding the integer 7 and the text "ab" appends offset 0, then a type byte
    // and 8 bytes of integer; then offset 9, then a type byte, a 4-byte length of 2 and the bytes
    // "ab", for 16 bytes in all. A NULL takes no bytes, only the kNull entry.
    void append(sqlite3_stmt* st)
    {
        for (int i = 0; i < columns_; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (type == SQLITE_NULL) {
                at_.push_back(kNull);
                continue;
            }
            at_.push_back(quint32(bytes_.size()));
            bytes_.push_back(char(type));
            switch (type) {
            case SQLITE_INTEGER:
                put(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                put(sqlite3_column_double(st, i));
                break;
            default: {
                // The pointer is fetched before sqlite3_column_bytes, so the length is that of the
                // form just returned. Both stay valid only until the next step, so the bytes are
                // copied at once.
                const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                                                    : sqlite3_column_blob(st, i);
                const qint32 length = sqlite3_column_bytes(st, i);
                put(length);
                if (length > 0)
                    bytes_.insert(bytes_.end(), static_cast<const char*>(p), static_cast<const char*>(p) + length);
                break;
            }
            }
        }
        ++rows_;
        // The test runs after the row is appended, so the buffer may pass kNull by one row before
        // this throws. Every offset stored for rows already read fits in a quint32 and never
        // equals the kNull marker.
        if (bytes_.size() >= kNull)
            throw Error(Error::Kind::General, QStringLiteral("Too much data read at once"));
    }

    int size() const override { return rows_; }
    int columnCount() const override { return columns_; }

    // Row and column are not checked against size() and columnCount(). The type byte picks the
    // decoding, and `p` points just past it.
    QVariant value(int row, int column) const override
    {
        const quint32 at = at_[size_t(row) * size_t(columns_) + size_t(column)];
        if (at == kNull)
            return QVariant();
        const char* p = bytes_.data() + at + 1;
        switch (bytes_[at]) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(get<qint64>(p)));
        case SQLITE_FLOAT:
            return QVariant(get<double>(p));
        case SQLITE_TEXT: {
            const qint32 length = get<qint32>(p);
            // An empty text takes its pointer from a literal instead of from just past the length
            // field, which may be the end of the buffer.
            return QVariant(QString::fromUtf8(length > 0 ? p + sizeof(qint32) : "", length));
        }
        // This branch covers SQLITE_BLOB, the only other type append() stores.
        default: {
            const qint32 length = get<qint32>(p);
            return QVariant(length > 0 ? QByteArray(p + sizeof(qint32), length) : QByteArray());
        }
        }
    }

private:
    static constexpr quint32 kNull = 0xffffffffu;

    template <typename T>
    void put(T v)
    {
        const char* b = reinterpret_cast<const char*>(&v);
        bytes_.insert(bytes_.end(), b, b + sizeof(T));
    }
    template <typename T>
    static T get(const char* p)
    {
        T v;
        std::memcpy(&v, p, sizeof(T));
        return v;
    }

    int columns_;
    int rows_ = 0;
    // Indexed as row * columns_ + column: one entry for each cell, in the order the engine
    // returned them.
    std::vector<quint32> at_;  // per row and column: where its type byte is, or kNull
    std::vector<char> bytes_;
};

class SqliteStatement : public Statement {
public:
    // The backend must outlive the statement, because the destructor hands the handle back to it.
    // The SQL text is kept as the key of the cache it returns to.
    SqliteStatement(SqliteBackend* owner, sqlite3* db, sqlite3_stmt* stmt, QString sql)
        : owner_(owner), db_(db), stmt_(stmt), sql_(std::move(sql)) {}
    ~SqliteStatement() override;
    // SQLite undoes a whole transaction by itself after some failures (a full disk, no
    // memory): a statement run afterwards would commit on its own, outside it.
    bool transactionUndone() const;

    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }

    // Callers count parameters from zero; SQLite counts them from one. An invalid or null QVariant
    // binds NULL, so an empty QString() binds NULL while QString("") binds empty text.
    void bind(int index, const QVariant& v) override
    {
        const int i = index + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt_, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Any type not listed, dates and times among them, is bound as the UTF-8 of its
            // toString(). SQLITE_TRANSIENT copies the bytes because `t` is gone when the case
            // ends, and the blob case copies for the same reason.
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt_, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw sqliteError(db_, rc);
    }

    bool step() override
    {
        // sqlite3_stmt_busy is zero before the first step and after a reset, so the
        // undone-transaction check runs once per execution, not on every row.
        if (sqlite3_stmt_busy(stmt_) == 0 && transactionUndone())
            throw Error(Error::Kind::General, QString::fromLatin1(kTransactionUndoneText));
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The error is built before the reset so that its message describes this failure. The
        // reset then leaves the handle ready to be run again or handed back.
        Error e = sqliteError(db_, rc);
        sqlite3_reset(stmt_);
        throw e;
    }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
    QString declaredType(int i) const override
    {
        const char* t = sqlite3_column_decltype(stmt_, i);
        return t ? QString::fromUtf8(t).toLower() : QString();
    }

    QVariant column(int i) const override
    {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                              sqlite3_column_bytes(stmt_, i)));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt_, i);
            return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, i)));
        }
        default:
            return QVariant();
        }
    }

    void reset() override { sqlite3_reset(stmt_); }
    // sqlite3_changes64 counts the rows of the last INSERT, UPDATE or DELETE completed on the
    // whole connection, not just the last run of this statement.
    qint64 rowsAffected() const override { return sqlite3_changes64(db_); }

    // Each row is copied into SqliteRows before the next step. If a step throws, it has already
    // reset the handle, and the rows read so far are dropped.
    std::shared_ptr<const ResultRows> readAll(int expected) override
    {
        auto rows = std::make_shared<SqliteRows>(sqlite3_column_count(stmt_), expected);
        while (step())
            rows->append(stmt_);
        reset();
        return rows;
    }

private:
    SqliteBackend* owner_;
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
};

class SqliteBackend : public Backend {
public:
    // lockPath_ is set in the initializer list, before the directory exists; the lock file is
    // opened last, once the database is open and configured.
    explicit SqliteBackend(const QString& directory)
        : lockPath_(QDir(directory).filePath(QString::fromLatin1(kLockFile)))
    {
        if (!QDir().mkpath(directory))
            throw Error(Error::Kind::General, QStringLiteral("Cannot create the directory %1").arg(directory));
        const QByteArray file = QFile::encodeName(QDir(directory).filePath(QString::fromLatin1(kDatabaseFile)));
        // SQLITE_OPEN_NOMUTEX leaves the connection without its own mutex, so one connection must
        // not be used from two threads at once.
        const int rc = sqlite3_open_v2(file.constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open may still return a handle, and that handle holds the reason. The
            // handle is closed either way, and sqlite3_close_v2 accepts a null pointer.
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw Error(Error::Kind::General, QStringLiteral("Cannot open the database in %1: %2").arg(directory, msg));
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // SQLite accepts a function in generated columns and index expressions only when it is
        // marked DETERMINISTIC. INNOCUOUS allows its use from the schema when trusted_schema is
        // off.
        sqlite3_create_function_v2(db_, "vv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, foldFunction, nullptr, nullptr, nullptr);
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        lockFd_ = lockFileDescriptor(lockPath_);
    }

    ~SqliteBackend() override
    {
        // Every prepared handle is finalized before the connection closes; sqlite3_close_v2 would
        // otherwise leave the connection open until they were.
        sqlite3_finalize(schemaVersion_);
        for (auto& list : cache_)
            for (sqlite3_stmt* s : list)
                sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }

    // The cache is keyed by the exact text. Taking a handle out of it means two statements alive
    // at once with the same text each get their own handle, and cached handles already passed the
    // single-statement check.
    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        if (trace)
            trace(sql);
        sqlite3_stmt* stmt = nullptr;
        auto it = cache_.find(sql);
        if (it != cache_.end() && !it->empty()) {
            stmt = it->back();
            it->pop_back();
        } else {
            const QByteArray utf8 = sql.toUtf8();
            const char* tail = nullptr;
            // SQLITE_PREPARE_PERSISTENT tells SQLite the handle will be kept and reused, which
            // suits handles that go back to the cache.
            const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                              &stmt, &tail);
            if (rc != SQLITE_OK)
                throw sqliteError(db_, rc);
            if (!stmt)  // only a comment or white space
                throw Error(Error::Kind::General, QStringLiteral("Empty statement"));
            if (hasMoreStatements(tail)) {
                // The engine would silently run only the first: refuse the text.
                sqlite3_finalize(stmt);
                throw Error(Error::Kind::General, QStringLiteral("Only one statement can be run at a time"));
            }
        }
        return std::make_unique<SqliteStatement>(this, db_, stmt, sql);
    }

    // The reset and cleared bindings give the next user of the text a fresh start with no
    // parameter left over. At most 4 idle handles are kept per text, and any more are finalized.
    void giveBack(const QString& sql, sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        auto& list = cache_[sql];
        if (list.size() < 4) {
            list.push_back(stmt);
        } else {
            sqlite3_finalize(stmt);
        }
    }

    // sqlite3_exec runs every statement in the text and bypasses the cache. Its own error text is
    // freed, and sqliteError reads the same message from the connection instead.
    void exec(const QString& sql) override
    {
        if (trace)
            trace(sql);
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw sqliteError(db_, rc);
    }

    void runTransactionStep(TransactionStep step) override
    {
        switch (step) {
        case TransactionStep::Begin:
            // IMMEDIATE takes the write lock when the transaction begins, so waiting on another
            // writer happens here, under the busy timeout, rather than on a later write.
            run(QStringLiteral("BEGIN IMMEDIATE"));
            break;
        case TransactionStep::Commit:
            run(QStringLiteral("COMMIT"));
            break;
        case TransactionStep::Rollback:
            forgetSchema();
            // When SQLite has already undone the transaction, the connection is back in autocommit
            // and a ROLLBACK would fail with "no transaction is active", so it is skipped.
            if (sqlite3_get_autocommit(db_) == 0)
                run(QStringLiteral("ROLLBACK"));
            break;
        case TransactionStep::Savepoint:
            run(QStringLiteral("SAVEPOINT vv_post"));
            break;
        case TransactionStep::ReleaseSavepoint:
            run(QStringLiteral("RELEASE vv_post"));
            break;
        case TransactionStep::RollbackToSavepoint:
            forgetSchema();
            // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE that
            // follows removes it, as a successful post does.
            run(QStringLiteral("ROLLBACK TO vv_post"));
            run(QStringLiteral("RELEASE vv_post"));
            break;
        }
    }

    bool tableExists(const QString& sqlName) override
    {
        const qint64 version = schemaVersion();
        const QString key = sqlName.toLower();
        auto known = tables_.constFind(key);
        if (known != tables_.cend() && known->first == version)
            return known->second;
        auto st = prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        st->bind(0, sqlName);
        const bool exists = st->step();
        tables_.insert(key, {version, exists});
        return exists;
    }

    // Every entry of type 'table' is listed except SQLite's own sqlite_ tables, the FTS5 tables
    // made by substringIndexStatements among them. The escape makes the underscore literal, where
    // it would otherwise match any character.
    QStringList tableNames() override
    {
        auto st = prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY name"));
        QStringList out;
        while (st->step())
            out << st->column(0).toString();
        return out;
    }

    bool indexExists(const QString& sqlName) override
    {
        auto st = prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ? COLLATE NOCASE"));
        st->bind(0, sqlName);
        return st->step();
    }

    QStringList queryPlan(const QString& sql) override
    {
        auto st = prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList out;
        // Column 3 of EXPLAIN QUERY PLAN is its "detail" text, one line for each step of the plan.
        while (st->step())
            out.append(st->column(3).toString());
        return out;
    }

    QList<ColumnInfo> columns(const QString& sqlName) override
    {
        const qint64 version = schemaVersion();
        const QString key = sqlName.toLower();
        auto known = columns_.constFind(key);
        if (known != columns_.cend() && known->first == version)
            return known->second;
        auto st = prepare(QStringLiteral("SELECT name, type, \"notnull\", hidden FROM pragma_table_xinfo(?)"));
        st->bind(0, sqlName);
        QList<ColumnInfo> out;
        while (st->step()) {
            ColumnInfo c;
            c.name = st->column(0).toString();
            c.declaredType = st->column(1).toString().toLower();
            c.notNull = st->column(2).toLongLong() != 0;
            c.generated = st->column(3).toLongLong() >= 2;
            out.append(c);
        }
        // Only this database's own tables are kept: the changes of a database attached
        // (or of a view's sources) do not move this database's schema version.
        if (!out.isEmpty() && tableExists(sqlName))
            columns_.insert(key, {version, out});
        return out;
    }

    QString typeName(const FieldDef& f) const override
    {
        switch (f.type) {
        case FieldType::Int16: return QStringLiteral("SMALLINT");
        case FieldType::Int32: return QStringLiteral("INTEGER");
        case FieldType::AutoInc: return QStringLiteral("INTEGER");
        case FieldType::Float: return QStringLiteral("DOUBLE PRECISION");
        // SQLite keeps the declared length but never enforces it. A width of zero or less is
        // declared as VARCHAR(1).
        case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(qMax(1, f.width));
        case FieldType::Memo: return QStringLiteral("TEXT");
        case FieldType::Date: return QStringLiteral("DATE");
        case FieldType::Time: return QStringLiteral("TIME");
        case FieldType::DateTime: return QStringLiteral("TIMESTAMP");
        case FieldType::Boolean: return QStringLiteral("BOOLEAN");
        case FieldType::Blob: return QStringLiteral("BLOB");
        }
        return QStringLiteral("TEXT");
    }

    QString rowIdDeclaration() const override
    {
        // A column declared INTEGER PRIMARY KEY becomes the table's rowid, which lets the FTS5
        // index use it as content_rowid.
        return QStringLiteral("%1 INTEGER PRIMARY KEY").arg(QString::fromLatin1(kRowIdColumn));
    }

    QString generatedColumn(const QString& name, const QString& type, const QString& expr) const override
    {
        // VIRTUAL columns are computed when read and may still be indexed. Unlike STORED ones,
        // SQLite allows adding them to an existing table with ALTER TABLE ADD COLUMN.
        return QStringLiteral("%1 %2 GENERATED ALWAYS AS (%3) VIRTUAL").arg(name, type, expr);
    }

    QString foldExpression(const QString& expr) const override { return QStringLiteral("vv_fold(%1)").arg(expr); }

    // Must give the same value as nullMinimumValue: the key column is coalesce(col, this literal),
    // and a value bound for a missing key has to compare equal to it.
    QString nullMinimumLiteral(FieldType t) const override
    {
        switch (t) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
        case FieldType::Boolean:
            return QStringLiteral("-9223372036854775807");
        case FieldType::Float:
            return QStringLiteral("-1.0e308");
        case FieldType::Blob:
            return QStringLiteral("x''");
        default:
            return QStringLiteral("''");
        }
    }

    QVariant nullMinimumValue(FieldType t) const override
    {
        switch (t) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
        case FieldType::Boolean:
            return QVariant(qlonglong(-9223372036854775807LL));
        case FieldType::Float:
            return QVariant(-1.0e308);
        case FieldType::Blob:
            // The empty but non-null QByteArray and QString keep bind() from turning the minimum
            // into NULL, which would never compare equal in a key.
            return QVariant(QByteArray(""));
        default:
            return QVariant(QString(""));
        }
    }

    QString containsExpression(const QString& expr, const QString& placeholder) const override
    {
        // instr returns the 1-based position of the placeholder's text in the expression, or 0
        // when it does not occur.
        return QStringLiteral("instr(%1, %2) > 0").arg(expr, placeholder);
    }

    // The substring index is an FTS5 table with the trigram tokenizer over the folded
    // column, its content read from the table itself and kept by three triggers.
    bool substringIndexExists(const QString& table, const QString& column) override
    {
        auto st = prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = ? COLLATE NOCASE"));
        // The update trigger is the last thing substringIndexStatements creates, so an index whose
        // table exists without its triggers still counts as missing.
        st->bind(0, sql::substringIndexName(table, column) + QStringLiteral("_u"));
        return st->step();
    }

    // With content= the FTS5 table stores only its index and reads text from the table by rowid.
    // The triggers feed it each change, and a 'delete' has to repeat the old text so its trigrams
    // can be removed.
    QStringList substringIndexStatements(const QString& table, const QString& field, const QString& column) override
    {
        const QString name = sql::substringIndexName(table, column);
        const QString fts = sql::quote(name);
        const QString t = sql::quote(table);
        const QString c = sql::quote(column);
        const QString rowId = QString::fromLatin1(kRowIdColumn);
        const QString add = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.%3, new.%2);").arg(fts, c, rowId);
        const QString remove =
            QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.%3, old.%2);").arg(fts, c, rowId);
        return {
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content=%3, content_rowid=%4, "
                           "tokenize='trigram')")
                .arg(fts, c, QLatin1Char('\'') + QString(table).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''),
                     rowId),
            // Whatever it held (a table dropped and made again) is read afresh from the table.
            QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(fts),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END")
                .arg(sql::quote(name + QStringLiteral("_i")), t, add),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END")
                .arg(sql::quote(name + QStringLiteral("_d")), t, remove),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                .arg(sql::quote(name + QStringLiteral("_u")), sql::quote(sql::columnName(field)), t, remove, add),
        };
    }

    qint64 substringMatches(const QString& table, const QString& column, const QString& folded, qint64 cap) override
    {
        const QString fts = sql::quote(sql::substringIndexName(table, column));
        // The LIMIT inside the subquery stops reading matches at `cap`: with a cap of 1000 the
        // count is at most 1000, however many rows contain the text.
        auto st = prepare(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT ?)").arg(fts));
        st->bind(0, substringValue(folded));
        st->bind(1, cap);
        return st->step() ? st->column(0).toLongLong() : 0;
    }

    QString substringCondition(const QString& table, const QString& column) const override
    {
        const QString fts = sql::quote(sql::substringIndexName(table, column));
        // The single ? takes the quoted phrase from substringValue. The trigram tokenizer finds
        // nothing for a phrase shorter than three characters.
        return QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)")
            .arg(QString::fromLatin1(kRowIdColumn), fts);
    }

    // Example: the folded text ab"c becomes the phrase "ab""c", so FTS5 operators or quotes inside
    // the text match as plain characters.
    QVariant substringValue(const QString& folded) const override
    {
        // One quoted phrase: every character of the text is literal.
        QString phrase = folded;
        phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QVariant(QLatin1Char('"') + phrase + QLatin1Char('"'));
    }

    bool tryLockRecord(const QString& table, qint64 rowId) override
    {
        // F_SETLK does not wait: false means another process holds the byte. fcntl locks belong to
        // the process, so a second try from this same process on a held byte succeeds.
        return setLock(F_WRLCK, lockOffset(table, rowId));
    }

    void unlockRecord(const QString& table, qint64 rowId) override
    {
        // The result is ignored, since unlocking a byte this process does not hold is not an error
        // for fcntl.
        setLock(F_UNLCK, lockOffset(table, rowId));
    }

    QString attach(const QString& directory) override
    {
        // The returned name is already quoted, ready for detach() and for qualifying table names.
        // The file path is bound as a parameter rather than written into the text.
        const QString name = sql::quote(QStringLiteral("vv_") + schemaForDirectory(directory));
        auto st = prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        st->bind(0, QDir(directory).filePath(QString::fromLatin1(kDatabaseFile)));
        st->step();
        return name;
    }

    void detach(const QString& name) override { exec(QStringLiteral("DETACH DATABASE %1").arg(name)); }

private:
    // The database's schema version: any change of its tables or indexes, by this
    // connection or another, moves it. What was read of the schema is kept while it stays.
    qint64 schemaVersion()
    {
        if (!schemaVersion_) {
            // Prepared once, on first use, and kept apart from the cache so that this statement is
            // never handed out by prepare().
            const int rc = sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                              &schemaVersion_, nullptr);
            if (rc != SQLITE_OK)
                throw sqliteError(db_, rc);
        }
        const int rc = sqlite3_step(schemaVersion_);
        // SQLite raises schema_version on each change of a table, index or trigger in the main
        // database.
        const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(schemaVersion_, 0) : -1;
        sqlite3_reset(schemaVersion_);
        if (rc != SQLITE_ROW)
            throw sqliteError(db_, rc);
        return version;
    }

    // A change undone gives its version number back, and the next change takes it again:
    // what was read of the schema inside an undone transaction is forgotten.
    void forgetSchema()
    {
        tables_.clear();
        columns_.clear();
    }

    bool hasMoreStatements(const char* tail)
    {
        // A null or empty tail means the text held exactly one statement.
        if (!tail || !*tail)
            return false;
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(db_, tail, -1, &next, nullptr);
        sqlite3_finalize(next);
        // Preparing the tail yields no statement when only white space or comments are left. A
        // tail that fails to prepare also counts as more text, and the text is refused.
        return rc != SQLITE_OK || next != nullptr;
    }

    // A statement without parameters, through the statement cache.
    void run(const QString& sql)
    {
        auto st = prepare(sql);
        while (st->step()) {
        }
    }

    bool setLock(short type, off_t offset)
    {
        // One byte at `offset`, counted from the start of the file; the file itself never needs to
        // be that long.
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = offset;
        fl.l_len = 1;
        return ::fcntl(lockFd_, F_SETLK, &fl) == 0;
    }

    sqlite3* db_ = nullptr;
    QString lockPath_;
    int lockFd_ = -1;
    // Idle handles by exact SQL text, at most 4 per text; a handle is taken out while a
    // SqliteStatement uses it.
    QHash<QString, std::vector<sqlite3_stmt*>> cache_;
    sqlite3_stmt* schemaVersion_ = nullptr;
    // By lower-case table name, with the schema version they were read at.
    QHash<QString, std::pair<qint64, bool>> tables_;
    // Kept under the same lower-case key and version rule as tables_, but only for tables of this
    // database.
    QHash<QString, std::pair<qint64, QList<ColumnInfo>>> columns_;
};

bool SqliteStatement::transactionUndone() const
{
    // True when the store counts an open transaction but the connection is back in autocommit,
    // which only happens when SQLite undid the transaction itself.
    return owner_->transactionDepth() > 0 && sqlite3_get_autocommit(db_) != 0;
}

SqliteStatement::~SqliteStatement()
{
    // The handle goes back to the cache, not to sqlite3_finalize, so the backend must still exist
    // at this point.
    owner_->giveBack(sql_, stmt_);
}

}  // namespace

// Construction throws Error when the directory, the database or the lock file cannot be opened.
std::unique_ptr<Backend> makeSqliteBackend(const QString& directory)
{
    return std::make_unique<SqliteBackend>(directory);
}

}  // namespace store
