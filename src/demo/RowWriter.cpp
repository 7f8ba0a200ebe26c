#include "demo/RowWriter.h"

#include <QSet>

#include "store/Database.h"
#include "store/Query.h"

namespace demo {

RowWriter::RowWriter(std::shared_ptr<store::Database> db, const QString& table, const QStringList& columns)
    : def_(db->definition(table)), requested_(columns)
{
    QStringList names, params;
    for (const QString& c : columns) {
        const store::FieldDef* f = def_.field(c);
        fields_ << (f ? static_cast<int>(f - def_.fields.constData()) : -1);
        params_ << QString(":p%1").arg(params_.size());
        if (f) {
            names << f->name;
            params << params_.last();
        }
    }
    const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(store::TableDef::canonicalName(table), names.join(", "), params.join(", "));
    insert_ = std::make_unique<store::Query>(db, sql);
}

RowWriter::~RowWriter() = default;

void RowWriter::bindAndRun(const std::function<QVariant(int)>& valueOf)
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i] < 0)
            continue;
        const store::FieldDef& f = def_.fields[fields_[i]];
        QVariant v = valueOf(i);
        if (f.type == store::FieldType::Text && f.width > 0 && !v.isNull())
            v = v.toString().left(f.width);
        insert_->bind(params_[i], v);
    }
    insert_->exec();
}

void RowWriter::write(const QVariantMap& row)
{
    bindAndRun([&](int i) { return row.value(requested_[i]); });
}

void RowWriter::write(const QVariantList& values)
{
    bindAndRun([&](int i) { return i < values.size() ? values[i] : QVariant(); });
}

void writeRows(const std::shared_ptr<store::Database>& db, const QString& table, const QList<QVariantMap>& rows)
{
    if (rows.isEmpty() || !db->tableExists(table))
        return;
    QStringList columns;
    QSet<QString> seen;
    for (const QVariantMap& r : rows) {
        for (auto it = r.constBegin(); it != r.constEnd(); ++it) {
            if (!seen.contains(it.key().toLower())) {
                seen.insert(it.key().toLower());
                columns << it.key();
            }
        }
    }
    RowWriter writer(db, table, columns);
    for (const QVariantMap& r : rows)
        writer.write(r);
}

}  // namespace demo
