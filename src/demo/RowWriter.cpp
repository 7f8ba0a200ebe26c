/*
 * Maps requested column names onto the table's definition, keeps rows in pending_ and sends them
 * as one multi-row INSERT with parameters named :p<field>_<row>. The statement for a whole batch
 * is built once and reused; a shorter batch gets its own statement in partial_. writeRows builds
 * the column list from the rows and drives one writer to the end.
 */
#include "demo/RowWriter.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <utility>

#include "store/Database.h"
#include "store/Query.h"

namespace demo {

// batchRows is at least 1. uncaught_ records the exceptions in flight now, so the destructor can
// tell whether it runs during unwinding.
RowWriter::RowWriter(std::shared_ptr<store::Database> db, const QString& table, const QStringList& columns,
                     int batchRows)
    : db_(std::move(db)), table_(table), def_(db_->definition(table)), requested_(columns),
      batchRows_(std::max(1, batchRows)), uncaught_(std::uncaught_exceptions())
{
    for (const QString& c : columns) {
        const store::FieldDef* f = def_.field(c);
        // Index of the field in def_.fields, taken from the pointer's offset.
        fields_ << (f ? static_cast<int>(f - def_.fields.constData()) : -1);
        if (f)
            names_ << f->name;
    }
}

RowWriter::~RowWriter() noexcept(false)
{
    if (std::uncaught_exceptions() == uncaught_)
        flush();
}

int RowWriter::rowsFor(const QStringList& columns, int values)
{
    // Example: 13 columns and 400 values give 30 rows per statement; never below 1.
    return std::max(1, values / std::max<int>(1, static_cast<int>(columns.size())));
}

store::Query& RowWriter::statementFor(int rows)
{
    // Parameter names depend only on row and field position, so the full-batch statement can be
    // reused; any other row count rebuilds partial_.
    if (rows == batchRows_ && full_)
        return *full_;
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList params;
        for (int i = 0; i < names_.size(); ++i)
            params << QString(":p%1_%2").arg(i).arg(r);
        tuples << QLatin1Char('(') + params.join(", ") + QLatin1Char(')');
    }
    const QString sql = QString("INSERT INTO %1 (%2) VALUES %3")
                            .arg(store::TableDef::canonicalName(table_), names_.join(", "), tuples.join(", "));
    auto q = std::make_unique<store::Query>(db_, sql);
    if (rows == batchRows_) {
        full_ = std::move(q);
        return *full_;
    }
    partial_ = std::move(q);
    return *partial_;
}

void RowWriter::add(const std::function<QVariant(int)>& valueOf)
{
    QVariantList values;
    values.reserve(names_.size());
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i] < 0)
            continue;
        const store::FieldDef& f = def_.fields[fields_[i]];
        // valueOf takes the requested position, while values holds only the fields the table has,
        // in names_ order.
        QVariant v = valueOf(i);
        if (f.type == store::FieldType::Text && f.width > 0 && !v.isNull())
            v = v.toString().left(f.width);
        values << v;
    }
    pending_ << values;
    if (pending_.size() >= batchRows_)
        flush();
}

void RowWriter::flush()
{
    if (pending_.isEmpty())
        return;
    // pending_ is emptied before exec, so a failing statement does not leave its rows to be sent
    // again by the destructor.
    const QList<QVariantList> rows = std::exchange(pending_, {});
    store::Query& q = statementFor(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int i = 0; i < rows[r].size(); ++i)
            q.bind(QString(":p%1_%2").arg(i).arg(r), rows[r][i]);
    q.exec();
}

void RowWriter::write(const QVariantMap& row)
{
    add([&](int i) { return row.value(requested_[i]); });
}

void RowWriter::write(const QVariantList& values)
{
    add([&](int i) { return i < values.size() ? values[i] : QVariant(); });
}

void writeRows(const std::shared_ptr<store::Database>& db, const QString& table, const QList<QVariantMap>& rows)
{
    if (rows.isEmpty() || !db->tableExists(table))
        return;
    QStringList columns;
    QSet<QString> seen;
    for (const QVariantMap& r : rows) {
        for (auto it = r.constBegin(); it != r.constEnd(); ++it) {
            // Keys are compared case-insensitively, keeping the first spelling, so Cod_Clifor and
            // cod_clifor become one column.
            if (!seen.contains(it.key().toLower())) {
                seen.insert(it.key().toLower());
                columns << it.key();
            }
        }
    }
    RowWriter writer(db, table, columns, RowWriter::rowsFor(columns));
    for (const QVariantMap& r : rows)
        writer.write(r);
    writer.flush();
}

}  // namespace demo
