// The PostgreSQL engine: every workstation connects to one server database, and each
// data directory is a schema of it (schemaForDirectory). Each post is a committed
// transaction with synchronous_commit on, so it is durable and seen by every other
// workstation at once. Record locks are session-level advisory locks: they belong to the
// connection, so a workstation that dies (or loses its connection) frees them at once.
//
// Statements are prepared once per connection and kept; a statement's rows are read
// whole when it runs, so no statement keeps a transaction or a portal open between
// operations.

#include <libpq-fe.h>

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "store/Backend.h"
#include "store/Error.h"
#include "store/Fold.h"
#include "store/Sql.h"

namespace store {

namespace {

// Type oids of the server's built-in types.
const Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
          kFloat8 = 701, kDate = 1082, kTime = 1083, kTimestamp = 1114, kNumeric = 1700;

// Serialises the creation of schemas and of the fold function across workstations.
const qint64 kSetupLockKey = 0x76765f7365747570LL;
const int kMaxCachedStatements = 2000;

void ignoreNotice(void*, const char*) {}

// 62-bit FNV-1a of a text: the advisory lock key of a record or of a table's new keys.
qint64 lockKey(const QString& text)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : text.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return qint64(h & ((quint64(1) << 62) - 1));
}

// Error texts never carry the password, whatever the server or libpq put in them.
QString scrub(QString text, const QString& password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("********"));
    return text.trimmed();
}

QString quotedName(const QString& message)
{
    static const QRegularExpression re(QStringLiteral("\"([^\"]+)\""));
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(1) : message;
}

// Turns a failed result into the store's words.
Error pgError(const PGresult* r, PGconn* conn, const QString& password)
{
    const char* stateText = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray state = stateText ? QByteArray(stateText) : QByteArray();
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString msg = scrub(QString::fromUtf8(primary ? primary : PQerrorMessage(conn)), password);
    if (state == "23505")
        return Error(Error::Kind::KeyViolation, QString::fromLatin1(kKeyViolationText));
    if (state == "23502") {
        const char* col = PQresultErrorField(r, PG_DIAG_COLUMN_NAME);
        return Error(Error::Kind::General,
                     QStringLiteral("Field '%1' must have a value.").arg(col ? QString::fromUtf8(col) : msg));
    }
    if (state == "42P01")
        return Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(quotedName(msg)));
    if (state == "42703")
        return Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(quotedName(msg)));
    if (state == "22003")
        return Error(Error::Kind::OutOfRange, msg);
    if (state == "42601" && msg.contains(QLatin1String("multiple commands")))
        return Error(Error::Kind::General, QStringLiteral("Only one statement can be run at a time"));
    if (state == "55P03" || state == "40P01" || state == "40001")
        return Error(Error::Kind::General, QStringLiteral("Table is busy: %1").arg(msg));
    if (state.isEmpty() && conn && PQstatus(conn) == CONNECTION_BAD)
        return Error(Error::Kind::General, QStringLiteral("Connection to the database server lost: %1").arg(msg));
    return Error(Error::Kind::General, msg);
}

QByteArray sqlState(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QByteArray(s) : QByteArray();
}

bool succeeded(const PGresult* r)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// "?" placeholders turned into $1, $2, ... (outside quotes and comments).
QString dollarParameters(const QString& text, int& count)
{
    QString out;
    out.reserve(text.size() + 8);
    count = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && text.at(j) != c)
                ++j;
            out += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            int j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n - 1;
            out += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
        } else {
            out += c;
        }
    }
    return out;
}

// "HH:MM:SS[.ffffff]" as the store keeps times: "HH:mm:ss" or "HH:mm:ss.zzz".
QString storedTime(const QString& t)
{
    const int dot = int(t.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return t;
    const QString ms = (t.mid(dot + 1) + QStringLiteral("000")).left(3);
    return ms == QLatin1String("000") ? t.left(dot) : t.left(dot + 1) + ms;
}

QString storedTimestamp(const QString& t)
{
    const int space = int(t.indexOf(QLatin1Char(' ')));
    return space < 0 ? t : t.left(space + 1) + storedTime(t.mid(space + 1));
}

double doubleFrom(const char* s)
{
    const QByteArray b(s);
    if (b == "Infinity")
        return HUGE_VAL;
    if (b == "-Infinity")
        return -HUGE_VAL;
    if (b == "NaN")
        return std::nan("");
    return b.toDouble();
}

// A value of a result in storage form (see Values.h).
QVariant fromText(const char* s, int length, Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return QVariant(qlonglong(std::strtoll(s, nullptr, 10)));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(doubleFrom(s));
    case kBool:
        return QVariant(qlonglong(s[0] == 't' ? 1 : 0));
    case kBytea:
        if (length >= 2 && s[0] == '\\' && s[1] == 'x')
            return QVariant(QByteArray::fromHex(QByteArray(s + 2, length - 2)));
        return QVariant(QByteArray(s, length));
    case kTime:
        return QVariant(storedTime(QString::fromLatin1(s, length)));
    case kTimestamp:
        return QVariant(storedTimestamp(QString::fromLatin1(s, length)));
    default:
        return QVariant(QString::fromUtf8(s, length));
    }
}

QString declaredTypeOf(Oid type)
{
    switch (type) {
    case kInt2: return QStringLiteral("smallint");
    case kInt4: return QStringLiteral("integer");
    case kInt8: return QStringLiteral("bigint");
    case kFloat4:
    case kFloat8: return QStringLiteral("double precision");
    case kNumeric: return QStringLiteral("numeric");
    case kBool: return QStringLiteral("boolean");
    case kBytea: return QStringLiteral("bytea");
    case kDate: return QStringLiteral("date");
    case kTime: return QStringLiteral("time");
    case kTimestamp: return QStringLiteral("timestamp");
    default: return QString();
    }
}

bool isIntegerType(Oid t)
{
    return t == kInt2 || t == kInt4 || t == kInt8;
}

// A bound value as the server reads it for a parameter of `type` (text format).
QByteArray parameterText(const QVariant& v, Oid type)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return type == kBool ? QByteArray(v.toBool() ? "t" : "f") : QByteArray(v.toBool() ? "1" : "0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        if (type == kBool)
            return v.toLongLong() != 0 ? QByteArray("t") : QByteArray("f");
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QByteArray("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArray("Infinity") : QByteArray("-Infinity");
        if (type == kBool)
            return d != 0 ? QByteArray("t") : QByteArray("f");
        if (isIntegerType(type) && d == std::floor(d) && std::fabs(d) < 9.2e18)
            return QByteArray::number(qint64(d));
        return QByteArray::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        return v.toString().toUtf8();
    }
}

// A statement as prepared on the connection.
struct Prepared {
    QByteArray name;
    QString text;                 // with $n placeholders
    int parameters = 0;
    std::vector<Oid> parameterTypes;
    QStringList columnNames;
    std::vector<Oid> columnTypes;
    quint64 session = 0;              // the connection session it was prepared on
};

class PgBackend;

// The rows of a statement as the server sent them (text), kept in the result itself.
class PgRows : public ResultRows {
public:
    explicit PgRows(Result r) : r_(std::move(r)) {}
    int size() const override { return PQntuples(r_.get()); }
    int columnCount() const override { return PQnfields(r_.get()); }
    QVariant value(int row, int column) const override
    {
        if (PQgetisnull(r_.get(), row, column))
            return QVariant();
        return fromText(PQgetvalue(r_.get(), row, column), PQgetlength(r_.get(), row, column),
                        PQftype(r_.get(), column));
    }

private:
    Result r_;
};

class PgStatement : public Statement {
public:
    PgStatement(PgBackend* owner, std::shared_ptr<Prepared> p)
        : owner_(owner), p_(std::move(p)), params_(size_t(p_->parameters))
    {
    }

    int parameterCount() const override { return p_->parameters; }

    void bind(int index, const QVariant& value) override
    {
        if (index < 0 || index >= p_->parameters)
            throw Error(Error::Kind::General, QStringLiteral("Parameter %1 out of range").arg(index + 1));
        params_[size_t(index)] = value;
    }

    bool step() override;

    int columnCount() const override
    {
        return int(p_->columnNames.size());
    }
    QString columnName(int i) const override { return p_->columnNames.value(i); }
    QString declaredType(int i) const override
    {
        return i >= 0 && size_t(i) < p_->columnTypes.size() ? declaredTypeOf(p_->columnTypes[size_t(i)]) : QString();
    }

    QVariant column(int i) const override
    {
        if (!result_ || row_ < 0 || row_ >= PQntuples(result_.get()) || i < 0 || i >= PQnfields(result_.get()))
            return QVariant();
        if (PQgetisnull(result_.get(), row_, i))
            return QVariant();
        return fromText(PQgetvalue(result_.get(), row_, i), PQgetlength(result_.get(), row_, i),
                        PQftype(result_.get(), i));
    }

    void reset() override
    {
        result_.reset();
        row_ = -1;
    }

    std::shared_ptr<const ResultRows> readAll(int expected) override;

    qint64 rowsAffected() const override { return affected_; }

private:
    void run();

    PgBackend* owner_;
    std::shared_ptr<Prepared> p_;
    std::vector<QVariant> params_;
    Result result_;
    int row_ = -1;
    qint64 affected_ = 0;
};

class PgBackend : public Backend {
public:
    PgBackend(const QString& directory, const EngineConfig& engine)
        : directory_(directory), schema_(schemaForDirectory(directory)), password_(engine.password)
    {
        // The directory holds the company's other files (settings, logs, reports) as on SQLite.
        if (!QDir().mkpath(directory))
            throw Error(Error::Kind::General, QStringLiteral("Cannot create the directory %1").arg(directory));
        conn_ = connectTo(engine);
        ensureSchema(schema_, directory_);
        simple(QStringLiteral("SET search_path TO %1").arg(identifier(schema_)));
    }

    ~PgBackend() override { PQfinish(conn_); }

    // A connection with the store's session settings (dates in ISO form, commits synced).
    static PGconn* connectTo(const EngineConfig& engine)
    {
        const QByteArray host = engine.host.toUtf8();
        const QByteArray port = QByteArray::number(engine.port);
        const QByteArray db = engine.database.toUtf8();
        const QByteArray user = engine.user.toUtf8();
        const QByteArray password = engine.password.toUtf8();
        std::vector<const char*> keys, values;
        auto add = [&](const char* k, const QByteArray& v) {
            if (!v.isEmpty()) {
                keys.push_back(k);
                values.push_back(v.constData());
            }
        };
        add("host", host);
        add("port", port);
        add("dbname", db);
        add("user", user);
        add("password", password);  // empty: libpq reads the password file
        static const QByteArray options("-c DateStyle=ISO,YMD -c synchronous_commit=on -c TimeZone=UTC");
        static const QByteArray encoding("UTF8");
        static const QByteArray application("vocalvenda");
        add("options", options);
        add("client_encoding", encoding);
        add("application_name", application);
        keys.push_back(nullptr);
        values.push_back(nullptr);
        PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
        if (!c || PQstatus(c) != CONNECTION_OK) {
            const QString msg = c ? QString::fromUtf8(PQerrorMessage(c)) : QStringLiteral("out of memory");
            PQfinish(c);
            throw Error(Error::Kind::General, QStringLiteral("Cannot connect to the database server: %1")
                                                  .arg(scrub(msg, engine.password)));
        }
        PQsetNoticeProcessor(c, ignoreNotice, nullptr);
        return c;
    }

    QString identifier(const QString& name) const
    {
        const QByteArray utf8 = name.toUtf8();
        char* q = PQescapeIdentifier(conn_, utf8.constData(), size_t(utf8.size()));
        const QString out = QString::fromUtf8(q);
        PQfreemem(q);
        return out;
    }

    QString literal(const QString& text) const
    {
        const QByteArray utf8 = text.toUtf8();
        char* q = PQescapeLiteral(conn_, utf8.constData(), size_t(utf8.size()));
        const QString out = QString::fromUtf8(q);
        PQfreemem(q);
        return out;
    }

    // The schema of a data directory and its fold function, created once by whichever
    // workstation comes first. The schema's comment is the directory it stands for.
    void ensureSchema(const QString& schema, const QString& directory)
    {
        auto ready = prepare(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"));
        ready->bind(0, identifier(schema) + QStringLiteral(".vv_fold(text)"));
        ready->step();
        if (ready->column(0).toLongLong() != 0)
            return;
        const QString s = identifier(schema);
        inTransaction(*this, [&] {
            simple(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSetupLockKey));
            simple(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(s));
            simple(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(s, literal(directory)));
            // The same table of characters as foldKey(); IMMUTABLE so indexes may use it.
            simple(QStringLiteral("CREATE OR REPLACE FUNCTION %1.vv_fold(text) RETURNS text "
                                  "LANGUAGE sql IMMUTABLE PARALLEL SAFE "
                                  "AS $vv$ SELECT coalesce(translate($1, %2, %3), '') $vv$")
                       .arg(s, literal(foldFromCharacters()), literal(foldToCharacters())));
        });
    }

    // A statement without parameters, run as a simple query.
    void simple(const QString& sql)
    {
        ++statementsRun_;
        reconnectIfLost();
        Result r(PQexec(conn_, sql.toUtf8().constData()));
        if (!succeeded(r.get()) && reconnectIfLost())
            r.reset(PQexec(conn_, sql.toUtf8().constData()));
        if (!succeeded(r.get()))
            throw pgError(r.get(), conn_, password_);
    }

    quint64 sessionNumber() const override { return session_; }

    // A connection the server dropped (a restart, say) is made again, with the session's
    // settings, before the next statement that runs outside a transaction: what ran inside
    // one is lost with it, and so is every record lock of the old session, which the
    // session number tells the cursors. False when nothing was lost or the server is still
    // away (the statement then fails with the connection's error).
    bool reconnectIfLost()
    {
        if (PQstatus(conn_) != CONNECTION_BAD || transactionDepth() > 0)
            return false;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            return false;
        ++session_;
        cache_.clear();  // prepared on the old session
        remembered_.clear();
        columnsRun_ = -1;
        Result r(PQexec(conn_, QStringLiteral("SET search_path TO %1").arg(identifier(schema_)).toUtf8().constData()));
        if (!succeeded(r.get()))
            throw pgError(r.get(), conn_, password_);
        return true;
    }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        if (trace)
            trace(sql);
        auto it = cache_.find(sql);
        if (it != cache_.end())
            return std::make_unique<PgStatement>(this, it.value());
        auto p = std::make_shared<Prepared>();
        p->text = dollarParameters(sql, p->parameters);
        reconnectIfLost();
        try {
            serverPrepare(*p);
        } catch (const Error&) {
            if (!reconnectIfLost())
                throw;
            serverPrepare(*p);
        }
        if (cache_.size() >= kMaxCachedStatements) {
            simple(QStringLiteral("DEALLOCATE ALL"));
            cache_.clear();
        }
        cache_.insert(sql, p);
        return std::make_unique<PgStatement>(this, p);
    }

    // Prepares `p` on the server and learns the types of its parameters and columns.
    // Integer parameters are widened to bigint where the statement allows it, so a bound
    // beyond a smallint column's range compares instead of failing (as on SQLite).
    void serverPrepare(Prepared& p)
    {
        std::vector<Oid> types(size_t(p.parameters), 0);
        Result described = prepareAs(p, types);
        bool widen = false;
        for (int i = 0; i < PQnparams(described.get()); ++i) {
            types[size_t(i)] = PQparamtype(described.get(), i);
            widen = widen || types[size_t(i)] == kInt2 || types[size_t(i)] == kInt4;
        }
        if (widen) {
            std::vector<Oid> wide = types;
            for (Oid& t : wide)
                if (t == kInt2 || t == kInt4)
                    t = kInt8;
            const QByteArray narrow = p.name;
            try {
                described = prepareAs(p, wide);
                types = wide;
                simple(QStringLiteral("DEALLOCATE %1").arg(QString::fromLatin1(narrow)));
            } catch (const Error&) {
                p.name = narrow;  // the statement needs its own types (a function's argument)
            }
        }
        p.parameterTypes = types;
        p.columnNames.clear();
        p.columnTypes.clear();
        for (int i = 0; i < PQnfields(described.get()); ++i) {
            p.columnNames.append(QString::fromUtf8(PQfname(described.get(), i)));
            p.columnTypes.push_back(PQftype(described.get(), i));
        }
    }

    // One prepare under a new name; a parameter whose type the server cannot tell is
    // given as text. Returns the description of the prepared statement.
    Result prepareAs(Prepared& p, std::vector<Oid>& types)
    {
        static const QRegularExpression undetermined(QStringLiteral("parameter \\$(\\d+)"));
        const QByteArray text = p.text.toUtf8();
        for (int attempt = 0; attempt <= p.parameters; ++attempt) {
            const QByteArray name = "vv_" + QByteArray::number(++statementCount_);
            Result r(PQprepare(conn_, name.constData(), text.constData(), p.parameters,
                               types.empty() ? nullptr : types.data()));
            if (succeeded(r.get())) {
                p.name = name;
                p.session = session_;
                Result d(PQdescribePrepared(conn_, name.constData()));
                if (!succeeded(d.get()))
                    throw pgError(d.get(), conn_, password_);
                return d;
            }
            if (sqlState(r.get()) == "42P18") {
                const char* m = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
                const QRegularExpressionMatch match = undetermined.match(QString::fromUtf8(m ? m : ""));
                const int i = match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
                if (i >= 0 && i < p.parameters && types[size_t(i)] == 0) {
                    types[size_t(i)] = kText;
                    continue;
                }
            }
            if (p.text.trimmed().isEmpty() || PQresultStatus(r.get()) == PGRES_EMPTY_QUERY)
                throw Error(Error::Kind::General, QStringLiteral("Empty statement"));
            throw pgError(r.get(), conn_, password_);
        }
        throw Error(Error::Kind::General, QStringLiteral("Cannot prepare the statement"));
    }

    // Runs a prepared statement; a statement the server dropped or whose columns changed
    // (a table altered since) is prepared again once.
    Result execute(Prepared& p, const std::vector<QVariant>& params)
    {
        ++statementsRun_;
        if (remembered_.size() > 64)
            remembered_.clear();
        remembered_.insert(p.text, params);
        const int n = p.parameters;
        std::vector<QByteArray> storage(static_cast<size_t>(n));
        std::vector<const char*> values(size_t(n), nullptr);
        std::vector<int> lengths(size_t(n), 0), formats(size_t(n), 0);
        for (size_t i = 0; i < size_t(n); ++i) {
            const QVariant& v = params[i];
            if (!v.isValid() || v.isNull())
                continue;
            const Oid type = p.parameterTypes[i];
            if (type == kBytea && v.typeId() == QMetaType::QByteArray) {
                storage[i] = v.toByteArray();
                formats[i] = 1;  // raw bytes
            } else {
                storage[i] = parameterText(v, type);
            }
            values[i] = storage[i].constData();
            lengths[i] = int(storage[i].size());
        }
        reconnectIfLost();
        for (int attempt = 0;; ++attempt) {
            if (p.session != session_)
                serverPrepare(p);  // prepared on a session that is gone
            Result r(PQexecPrepared(conn_, p.name.constData(), n, values.data(), lengths.data(), formats.data(), 0));
            if (succeeded(r.get()))
                return r;
            const QByteArray state = sqlState(r.get());
            const bool stale = state == "26000" || (state == "0A000" && PQtransactionStatus(conn_) == PQTRANS_IDLE);
            if (attempt == 0 && stale) {
                serverPrepare(p);
                continue;
            }
            if (attempt == 0 && reconnectIfLost())
                continue;
            throw pgError(r.get(), conn_, password_);
        }
    }

    void exec(const QString& sql) override
    {
        if (trace)
            trace(sql);
        simple(sql);
    }

    // The server answers COMMIT of a transaction it already aborted (a statement of it
    // failed and the caller went on) with ROLLBACK and no error: that is a failure here.
    void commitTransaction()
    {
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_INERROR)
            throw Error(Error::Kind::General, QString::fromLatin1(kTransactionUndoneText));
        ++statementsRun_;
        if (trace)
            trace(QStringLiteral("COMMIT"));
        Result r(PQexec(conn_, "COMMIT"));
        if (!succeeded(r.get()))
            throw pgError(r.get(), conn_, password_);
        if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
            throw Error(Error::Kind::General, QString::fromLatin1(kTransactionUndoneText));
    }

    // Transaction statements never run on a connection made again: a COMMIT there would
    // commit nothing, silently. While a level is open the connection is not made again
    // (reconnectIfLost), so a level whose connection was lost fails to commit, and its
    // rollback ends it without a word to the server, which ended it with the connection.
    void runTransactionStep(TransactionStep step) override
    {
        switch (step) {
        case TransactionStep::Begin:
            exec(QStringLiteral("BEGIN"));
            break;
        case TransactionStep::Commit:
            commitTransaction();
            break;
        case TransactionStep::Rollback:
            if (PQstatus(conn_) != CONNECTION_BAD && PQtransactionStatus(conn_) != PQTRANS_IDLE)
                exec(QStringLiteral("ROLLBACK"));
            break;
        case TransactionStep::Savepoint:
            exec(QStringLiteral("SAVEPOINT vv_post"));
            break;
        case TransactionStep::ReleaseSavepoint:
            exec(QStringLiteral("RELEASE SAVEPOINT vv_post"));
            break;
        case TransactionStep::RollbackToSavepoint:
            if (PQstatus(conn_) != CONNECTION_BAD)
                exec(QStringLiteral("ROLLBACK TO SAVEPOINT vv_post; RELEASE SAVEPOINT vv_post"));
            break;
        }
    }

    bool relationExists(const QString& sqlName, const char* kinds)
    {
        auto st = prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                         "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                                         "AND c.relname = lower(?) AND c.relkind = ANY (string_to_array(?, ','))"));
        st->bind(0, sqlName);
        st->bind(1, QString::fromLatin1(kinds));
        return st->step();
    }

    // A table exists when it has columns: one catalogue read serves the existence check,
    // the definition and the key columns of a cursor being opened.
    bool tableExists(const QString& sqlName) override { return !columns(sqlName).isEmpty(); }
    bool indexExists(const QString& sqlName) override { return relationExists(sqlName, "i"); }

    QStringList tableNames() override
    {
        auto st = prepare(QStringLiteral(
            "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.relname"));
        QStringList out;
        while (st->step())
            out << st->column(0).toString();
        return out;
    }

    QList<ColumnInfo> columns(const QString& sqlName) override
    {
        // Back-to-back reads of one table's columns (nothing else ran between them) share
        // one answer; any other statement makes the next read go to the server again.
        if (columnsRun_ == statementsRun_ && columnsTable_ == sqlName.toLower())
            return columnsAnswer_;
        auto st = prepare(QStringLiteral(
            "SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull, a.attgenerated <> '' "
            "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relname = lower(?) AND c.relkind IN ('r', 'p', 'v') "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
        st->bind(0, sqlName);
        QList<ColumnInfo> out;
        while (st->step()) {
            ColumnInfo c;
            c.name = st->column(0).toString();
            c.declaredType = declaredTypeName(st->column(1).toString());
            c.notNull = st->column(2).toLongLong() != 0;
            c.generated = st->column(3).toLongLong() != 0;
            out.append(c);
        }
        columnsTable_ = sqlName.toLower();
        columnsAnswer_ = out;
        columnsRun_ = ++statementsRun_;
        return out;
    }

    // The server's type names in the words the store reads back (Values.cpp).
    static QString declaredTypeName(const QString& formatted)
    {
        QString t = formatted.toLower();
        t.replace(QLatin1String("character varying"), QLatin1String("varchar"));
        t.replace(QLatin1String("without time zone"), QString());
        return t.trimmed();
    }

    QString typeName(const FieldDef& f) const override
    {
        switch (f.type) {
        case FieldType::Int16: return QStringLiteral("SMALLINT");
        case FieldType::Int32:
        case FieldType::AutoInc: return QStringLiteral("INTEGER");
        case FieldType::Float: return QStringLiteral("DOUBLE PRECISION");
        // Text compares by code point, as on SQLite, whatever the server's locale. As on
        // SQLite the width is the store's (it cuts what a cursor stores; the catalogue keeps
        // it): a statement written by hand that stores longer text is not refused.
        case FieldType::Text:
        case FieldType::Memo: return QStringLiteral("TEXT COLLATE \"C\"");
        case FieldType::Date: return QStringLiteral("DATE");
        case FieldType::Time: return QStringLiteral("TIME");
        case FieldType::DateTime: return QStringLiteral("TIMESTAMP");
        case FieldType::Boolean: return QStringLiteral("BOOLEAN");
        case FieldType::Blob: return QStringLiteral("BYTEA");
        }
        return QStringLiteral("TEXT COLLATE \"C\"");
    }

    QString rowIdDeclaration() const override
    {
        return QStringLiteral("%1 BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
            .arg(QString::fromLatin1(kRowIdColumn));
    }

    QString generatedColumn(const QString& name, const QString& type, const QString& expr) const override
    {
        const QString t = type == QLatin1String("TEXT") ? QStringLiteral("TEXT COLLATE \"C\"") : type;
        return QStringLiteral("%1 %2 GENERATED ALWAYS AS (%3) STORED").arg(name, t, expr);
    }

    QString foldExpression(const QString& expr) const override { return QStringLiteral("vv_fold(%1)").arg(expr); }

    QString nullMinimumLiteral(FieldType t) const override
    {
        switch (t) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
        case FieldType::Boolean: return QStringLiteral("-9223372036854775807");
        case FieldType::Float: return QStringLiteral("-1.0e308");
        case FieldType::Date: return QStringLiteral("'-infinity'::date");
        case FieldType::Time: return QStringLiteral("'00:00:00'::time");
        case FieldType::DateTime: return QStringLiteral("'-infinity'::timestamp");
        case FieldType::Blob: return QStringLiteral("'\\x'::bytea");
        default: return QStringLiteral("''");
        }
    }

    QVariant nullMinimumValue(FieldType t) const override
    {
        switch (t) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
        case FieldType::Boolean: return QVariant(qlonglong(-9223372036854775807LL));
        case FieldType::Float: return QVariant(-1.0e308);
        case FieldType::Date:
        case FieldType::DateTime: return QVariant(QStringLiteral("-infinity"));
        case FieldType::Time: return QVariant(QStringLiteral("00:00:00"));  // a null time orders as midnight
        case FieldType::Blob: return QVariant(QByteArray(""));
        default: return QVariant(QString(""));
        }
    }

    KeyExpression nullSafeKey(const QString& column, const FieldDef& f) const override
    {
        switch (f.type) {
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
            return {QStringLiteral("coalesce(%1::bigint, %2)").arg(column, nullMinimumLiteral(f.type)),
                    QStringLiteral("BIGINT")};
        case FieldType::Boolean:
            return {QStringLiteral("coalesce(%1::integer::bigint, %2)").arg(column, nullMinimumLiteral(f.type)),
                    QStringLiteral("BIGINT")};
        default:
            return Backend::nullSafeKey(column, f);
        }
    }

    // Left to itself the planner turns the EXISTS into a semi join whose inner side walks
    // the other table's index from its first key (the outer read's lower bound is not
    // carried over): a page far into the order then reads every key before it. OFFSET 0
    // keeps the subquery as it is, one index probe per row.
    QString rowProbe(const QString& subquery) const override
    {
        return QStringLiteral("EXISTS (%1 OFFSET 0)").arg(subquery);
    }

    QString containsExpression(const QString& expr, const QString& placeholder) const override
    {
        return QStringLiteral("strpos(%1, %2) > 0").arg(expr, placeholder);
    }

    // The substring index is a GIN index of pg_trgm's trigrams on the folded column; the
    // server keeps it with the table. The extension is made once per database, in "public"
    // unless it is there already; without it (not installed, not allowed) there is no index.
    bool substringIndexesAvailable() override
    {
        if (trigramOps_.isEmpty() && !trigramTried_) {
            trigramTried_ = true;
            try {
                QString schema = trigramSchema();
                if (schema.isEmpty()) {
                    inTransaction(*this, [&] {
                        simple(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSetupLockKey));
                        if (trigramSchema().isEmpty())
                            simple(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"));
                    });
                    schema = trigramSchema();
                }
                if (!schema.isEmpty())
                    trigramOps_ = identifier(schema) + QStringLiteral(".gin_trgm_ops");
            } catch (const Error&) {
                trigramOps_.clear();
            }
        }
        return !trigramOps_.isEmpty();
    }

    bool substringIndexExists(const QString& table, const QString& column) override
    {
        return indexExists(sql::substringIndexName(table, column));
    }

    QStringList substringIndexStatements(const QString& table, const QString& field, const QString& column) override
    {
        (void)field;
        if (!substringIndexesAvailable())
            return {};
        return {QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 %4)")
                    .arg(identifier(sql::substringIndexName(table, column)), identifier(table), identifier(column),
                         trigramOps_)};
    }

    // Planned with its values every time (an unnamed statement): a plan made for any text
    // would read the whole table for a text found nowhere.
    qint64 substringMatches(const QString& table, const QString& column, const QString& folded, qint64 cap) override
    {
        const QString text = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 LIKE $1 LIMIT $2) vv_s")
                                 .arg(identifier(table), identifier(column));
        if (trace)
            trace(text);
        const QByteArray pattern = substringValue(folded).toString().toUtf8();
        const QByteArray limit = QByteArray::number(cap);
        const char* values[2] = {pattern.constData(), limit.constData()};
        ++statementsRun_;
        reconnectIfLost();
        Result r(PQexecParams(conn_, text.toUtf8().constData(), 2, nullptr, values, nullptr, nullptr, 0));
        if (!succeeded(r.get()))
            throw pgError(r.get(), conn_, password_);
        return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
    }

    QString substringCondition(const QString& table, const QString& column) const override
    {
        return QStringLiteral("%1 IN (SELECT vv_s.%1 FROM %2 vv_s WHERE vv_s.%3 LIKE ?)")
            .arg(QString::fromLatin1(kRowIdColumn), identifier(table), identifier(column));
    }

    QVariant substringValue(const QString& folded) const override
    {
        // LIKE's own characters taken literally (the backslash is its escape).
        QString pattern;
        pattern.reserve(folded.size() + 2);
        for (const QChar c : folded) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
        return QVariant(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }

    QString trigramSchema()
    {
        auto st = prepare(QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n "
                                         "ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'"));
        return st->step() ? st->column(0).toString() : QString();
    }

    bool tryLockRecord(const QString& table, qint64 rowId) override
    {
        auto st = prepare(QStringLiteral("SELECT pg_try_advisory_lock(?)"));
        st->bind(0, recordKey(table, rowId));
        return st->step() && st->column(0).toLongLong() != 0;
    }

    void unlockRecord(const QString& table, qint64 rowId) override
    {
        auto st = prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
        st->bind(0, recordKey(table, rowId));
        st->step();
    }

    // Other sessions' deletes and key changes of the row wait; their other updates do not.
    QString rowHoldClause() const override { return QStringLiteral(" FOR KEY SHARE"); }

    void lockForNewKeys(const QString& table) override
    {
        auto st = prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        st->bind(0, lockKey(schema_ + QLatin1Char(':') + table + QStringLiteral(":new keys")));
        st->step();
    }

    void lockCatalog() override
    {
        auto st = prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        st->bind(0, lockKey(schema_ + QStringLiteral(":catalog")));
        st->step();
    }

    // On a table this small the planner would rightly read every row; with sequential
    // scans discouraged the plan shows whether an index can serve the statement. The
    // statement runs with the values it was last run with.
    QStringList queryPlan(const QString& sql) override
    {
        int n = 0;
        const QString text = QStringLiteral("EXPLAIN ") + dollarParameters(sql, n);
        const std::vector<QVariant> params = remembered_.value(dollarParameters(sql, n), {});
        std::vector<QByteArray> storage(static_cast<size_t>(n));
        std::vector<const char*> values(size_t(n), nullptr);
        for (size_t i = 0; i < size_t(n) && i < params.size(); ++i) {
            if (params[i].isNull())
                continue;
            storage[i] = parameterText(params[i], 0);
            values[i] = storage[i].constData();
        }
        simple(QStringLiteral("SET enable_seqscan = off"));
        Result r(PQexecParams(conn_, text.toUtf8().constData(), n, nullptr, values.data(), nullptr, nullptr, 0));
        simple(QStringLiteral("RESET enable_seqscan"));
        if (!succeeded(r.get()))
            throw pgError(r.get(), conn_, password_);
        QStringList out;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.append(QString::fromUtf8(PQgetvalue(r.get(), i, 0)).trimmed());
        return out;
    }

    QString attach(const QString& directory) override
    {
        const QString schema = schemaForDirectory(directory);
        ensureSchema(schema, QDir::cleanPath(QDir(directory).absolutePath()));
        return identifier(schema);
    }

    void detach(const QString&) override {}  // schemas of one database are always reachable

    PGconn* connection() const { return conn_; }

private:
    qint64 recordKey(const QString& table, qint64 rowId) const
    {
        return lockKey(schema_ + QLatin1Char(':') + table + QLatin1Char(':') + QString::number(rowId));
    }

    QString directory_;
    QString schema_;
    QString password_;
    PGconn* conn_ = nullptr;
    quint64 session_ = 1;
    QHash<QString, std::shared_ptr<Prepared>> cache_;
    QHash<QString, std::vector<QVariant>> remembered_;  // last values per statement, for queryPlan
    qint64 statementCount_ = 0;
    qint64 statementsRun_ = 0;  // statements run on the connection, for the columns answer below
    qint64 columnsRun_ = -1;
    QString columnsTable_;
    QList<ColumnInfo> columnsAnswer_;
    QString trigramOps_;  // the trigram operator class, qualified; empty: no substring indexes
    bool trigramTried_ = false;

    friend class PgStatement;
};

bool PgStatement::step()
{
    if (!result_) {
        run();
        row_ = -1;
    }
    ++row_;
    return row_ < PQntuples(result_.get());
}

std::shared_ptr<const ResultRows> PgStatement::readAll(int)
{
    if (!result_)
        run();
    auto rows = std::make_shared<PgRows>(std::move(result_));
    reset();
    return rows;
}

void PgStatement::run()
{
    result_ = owner_->execute(*p_, params_);
    const char* tuples = PQcmdTuples(result_.get());
    affected_ = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
}

}  // namespace

std::unique_ptr<Backend> makePostgresBackend(const QString& directory, const EngineConfig& engine)
{
    return std::make_unique<PgBackend>(directory, engine);
}

namespace {

// The schemas that hold the directory `root` and the directories under it (each schema's
// comment is its directory): name, name quoted for a statement, directory.
Result schemasUnder(PGconn* c, const QString& root)
{
    const QString dir = QDir::cleanPath(QDir(root).absolutePath());
    const QByteArray exact = dir.toUtf8();
    const QByteArray under = (dir + QLatin1Char('/')).toUtf8();
    const char* values[] = {exact.constData(), under.constData()};
    return Result(PQexecParams(c,
                               "SELECT nspname, quote_ident(nspname), obj_description(oid, 'pg_namespace') "
                               "FROM pg_catalog.pg_namespace "
                               "WHERE obj_description(oid, 'pg_namespace') = $1 "
                               "OR starts_with(obj_description(oid, 'pg_namespace'), $2)",
                               2, nullptr, values, nullptr, nullptr, 0));
}

}  // namespace

QMap<QString, QString> postgresSchemasUnder(const QString& root, const EngineConfig& engine)
{
    PGconn* c = PgBackend::connectTo(engine);
    Result r = schemasUnder(c, root);
    if (!succeeded(r.get())) {
        const Error e = pgError(r.get(), c, engine.password);
        PQfinish(c);
        throw e;
    }
    QMap<QString, QString> out;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        out.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 2)), QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    PQfinish(c);
    return out;
}

void dropPostgresStorage(const QString& root, const EngineConfig& engine)
{
    PGconn* c = PgBackend::connectTo(engine);
    Result r = schemasUnder(c, root);
    if (succeeded(r.get())) {
        // A schema still in use by an open transaction elsewhere is left alone.
        Result t(PQexec(c, "SET lock_timeout = '3s'"));
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QByteArray drop = QByteArray("DROP SCHEMA IF EXISTS ") + PQgetvalue(r.get(), i, 1) + " CASCADE";
            Result d(PQexec(c, drop.constData()));
        }
    }
    PQfinish(c);
}

}  // namespace store
