/*
 * Runs one SQL statement with named parameters against a Database's backend and serves its result
 * from memory. The constructor parses the ":name" placeholders so bind() can check each name
 * before storing its value under the lower-case name. exec() prepares the text through
 * sql::prepareNamed, copies every row of the visible columns, converted by declared type, then
 * resets the statement. The navigation calls (next, first, eof, value, row) only move an index
 * over those stored rows, so they need exec() first and show its result until exec() runs again.
 */
#include "store/Query.h"

#include "store/Backend.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Sql.h"
#include "store/Values.h"

namespace store {

struct Query::Private {
    std::shared_ptr<Database> db;
    QString text;
    sql::NamedSql named;  // parameter names lower case
    QHash<QString, QVariant> params;
    QStringList columns;
    QVector<QVariantList> rows;
    // Ranges from 0 to rows.size(); a value equal to rows.size() is the eof position.
    int pos = 0;
    // Set only for statements that return no columns, so it stays zero after a SELECT.
    qint64 affected = 0;

    // Linear search ignoring case, so the first of two columns differing only in case wins; an
    // unknown name throws NoSuchField.
    int columnIndex(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(name));
    }
};

Query::Query(std::shared_ptr<Database> db, const QString& sqlText) : d(std::make_unique<Private>())
{
    // Refusing a null database here keeps exec() from dereferencing one later.
    if (!db)
        throw Error(Error::Kind::General, QStringLiteral("Query without a database"));
    d->db = std::move(db);
    d->text = sqlText;
    d->named = sql::parseNamedParameters(sqlText);
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

void Query::bind(const QString& name, const QVariant& value)
{
    // ":F", "f" and ":f" all land under key "f", matching the lower-case names the parser records.
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    // Throws before inserting, so an unknown name leaves earlier bindings as they were; binding a
    // name again replaces its value.
    sql::checkParameters(d->named, {key});
    d->params.insert(key, value);
}

void Query::exec()
{
    // Cleared first so a failing prepare or step leaves an empty result, not the previous one.
    d->columns.clear();
    d->rows.clear();
    d->pos = 0;
    d->affected = 0;
    // Throws when the text is a transaction statement or a parameter in it has no bound value.
    auto st = sql::prepareNamed(d->db->backend(), d->text, d->params);
    // The store's hidden columns (row id, key columns) never reach the caller.
    QList<int> shown;
    QStringList types;
    // shown[k] is the statement column behind result column k, and types[k] its declared type;
    // "vv_" names in any case are skipped.
    for (int i = 0; i < st->columnCount(); ++i) {
        const QString name = st->columnName(i);
        if (name.startsWith(QLatin1String("vv_"), Qt::CaseInsensitive))
            continue;
        shown.append(i);
        d->columns.append(name);
        types.append(st->declaredType(i));
    }
    while (st->step()) {
        QVariantList row;
        row.reserve(shown.size());
        for (int k = 0; k < shown.size(); ++k)
            row.append(fromStorageByDeclaredType(types.at(k), st->column(shown.at(k))));
        d->rows.append(std::move(row));
    }
    // A statement with result columns keeps affected at zero.
    if (st->columnCount() == 0)
        d->affected = st->rowsAffected();
    st->reset();
}

qint64 Query::rowsAffected() const
{
    return d->affected;
}

QStringList Query::columns() const
{
    return d->columns;
}

int Query::size() const
{
    return int(d->rows.size());
}

// With two rows: pos 0→1 returns true, 1→2 returns false, and later calls stay at 2 returning
// false.
bool Query::next()
{
    if (d->pos < d->rows.size())
        ++d->pos;
    return d->pos < d->rows.size();
}

void Query::first()
{
    d->pos = 0;
}

bool Query::eof() const
{
    return d->pos >= d->rows.size();
}

QVariant Query::value(const QString& column) const
{
    return value(d->columnIndex(column));
}

// The index is checked against the visible columns even at eof; a valid index past the last row
// yields an invalid QVariant.
QVariant Query::value(int column) const
{
    if (column < 0 || column >= d->columns.size())
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field %1 not found").arg(column));
    if (d->pos >= d->rows.size())
        return QVariant();
    return d->rows.at(d->pos).at(column);
}

// Keys are column names, so a later column with the same name replaces an earlier one in the map.
QVariantMap Query::row() const
{
    QVariantMap out;
    if (d->pos >= d->rows.size())
        return out;
    for (int i = 0; i < d->columns.size(); ++i)
        out.insert(d->columns.at(i), d->rows.at(d->pos).at(i));
    return out;
}

// A reference into the stored rows; the next exec() clears and refills them.
const QVector<QVariantList>& Query::rows() const
{
    return d->rows;
}

}  // namespace store
