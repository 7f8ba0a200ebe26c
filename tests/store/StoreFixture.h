#pragma once
// A temporary data directory with a small people table shaped like the suite's
// registers: a two-field key, a case-insensitive name index, and one field of each type.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <memory>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Schema.h"
#include "store/Table.h"
#include "store/Transaction.h"

// Readable failures for Qt text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace storetest {

inline bool onPostgres()
{
    return store::EngineConfig::current().kind == store::EngineConfig::Kind::PostgreSQL;
}

// Reads of a plan (Database::queryPlan): whether a step reads through one of the table's
// indexes, and whether one reads the whole table.
inline bool planUsesIndex(const QString& plan, const QString& table)
{
    const QString index = "vv_" + table + "_";
    if (onPostgres())
        return plan.contains("Index Scan using " + index) || plan.contains("Index Only Scan using " + index) ||
               plan.contains("Index Scan Backward using " + index) ||
               plan.contains("Index Only Scan Backward using " + index) ||
               plan.contains("Bitmap Index Scan on " + index);
    return plan.contains("SEARCH " + table + " USING INDEX " + index) ||
           plan.contains("SEARCH " + table + " USING COVERING INDEX " + index);
}

inline bool planScansTable(const QString& plan)
{
    return onPostgres() ? plan.contains("Seq Scan") : plan.contains("SCAN");
}

inline store::TableDef peopleDef(const QString& fileName = QStringLiteral("Pessoas.db"))
{
    using store::FieldType;
    store::TableDef def;
    def.fileName = fileName;
    def.fields = {
        {"Filial", FieldType::Int16, 0, true},
        {"Codigo", FieldType::Int32, 0, true},
        {"Nome", FieldType::Text, 30, false},
        {"Cidade", FieldType::Text, 20, false},
        {"Vendedor", FieldType::Int32, 0, false},
        {"Nascimento", FieldType::Date, 0, false},
        {"Hora", FieldType::Time, 0, false},
        {"Registro", FieldType::DateTime, 0, false},
        {"Ativo", FieldType::Boolean, 0, false},
        {"Foto", FieldType::Blob, 0, false},
        {"Saldo", FieldType::Float, 0, false},
        {"Obs", FieldType::Memo, 0, false},
    };
    def.primaryKey = {"Filial", "Codigo"};
    def.indexes = {
        {"Nome do Cliente", {"Filial", "Nome"}, true, false},
        {"Vendedor/Nome", {"Vendedor", "Nome"}, true, false},
        {"Cidade", {"Cidade"}, false, false},
    };
    return def;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = store::Database::open(dir.path());
    }
    void TearDown() override
    {
        store::Aliases::clear();
        store::Database::dropStorage(dir.path());
    }

    // Inserts rows of (Filial, Codigo, Nome, Cidade, Vendedor) through a cursor,
    // in one transaction (each post is then a savepoint, not a flush).
    void addPeople(const QList<QVariantList>& rows, const QString& table = QStringLiteral("Pessoas.db"))
    {
        store::Table t(db, table);
        t.open();
        store::Transaction tx(db);
        for (const QVariantList& r : rows) {
            t.insert();
            const char* names[] = {"Filial", "Codigo", "Nome", "Cidade", "Vendedor"};
            for (int i = 0; i < r.size(); ++i)
                t.setValue(QString::fromLatin1(names[i]), r.at(i));
            t.post();
        }
        tx.commit();
    }

    // The values of one field, walking the cursor from where it stands to the end.
    static QStringList walk(store::Table& t, const QString& field)
    {
        QStringList out;
        for (; !t.eof(); t.next())
            out.append(t.value(field).toString());
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Database> db;
};

}  // namespace storetest
