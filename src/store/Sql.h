#pragma once
// SQL text the store writes: identifiers, named parameters, the key columns that
// carry an order, table DDL and filters rendered with bound values.

#include <QHash>
#include <functional>
#include <optional>
#include <QList>
#include <memory>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "store/Condition.h"
#include "store/Schema.h"

namespace store {

class Backend;
class Statement;

namespace sql {

QString quote(const QString& identifier);
QString columnName(const QString& field);  // the field's SQL column: lower case

// ":name" placeholders turned into "?" (outside quotes and comments); names lower case, in order.
struct NamedSql {
    QString text;
    QStringList names;
};
NamedSql parseNamedParameters(const QString& sqlText);
// Error General, naming it, for the first key of `given` (lower case) that `named` lacks.
void checkParameters(const NamedSql& named, const QStringList& given);
// Prepares a statement written with ":name" parameters and binds them from `params`
// (keys lower case; dates and times in stored form). Error General, naming the parameter,
// when one of the statement's has no value or one of `params` is not in the statement;
// Error General for transaction statements (BEGIN, COMMIT, SAVEPOINT...), which only
// store::Transaction runs.
std::unique_ptr<Statement> prepareNamed(Backend& b, const QString& sqlText, const QHash<QString, QVariant>& params);

// One column of an order. Case-insensitive text fields order by a generated column
// vv_f_<col> = vv_fold(col); nullable non-text fields by vv_n_<col> = coalesce(col, minimum),
// so that row-value comparisons never meet a null; required fields by the column itself.
struct KeyPart {
    QString field;          // field name as defined
    QString column;         // SQL column holding the key (unquoted)
    QString generatedExpr;  // empty when column is the field's own column
    QString generatedType;
    FieldType type = FieldType::Text;
    bool folded = false;
};
KeyPart keyPart(const TableDef& def, const QString& field, bool caseInsensitive, const Backend& b);
// The order of an index (nullptr: the primary key).
QList<KeyPart> orderParts(const TableDef& def, const IndexDef* index, const Backend& b);
// A value the caller gave for a key field, in the form the key column holds.
QVariant keyValue(const KeyPart& part, const FieldDef& f, const QVariant& value, const Backend& b);
// A value compared with a field in a filter (not cut to width; out-of-range numbers kept).
QVariant conditionValue(const FieldDef& f, const QVariant& value);

QString indexSqlName(const QString& table, const QString& indexName);  // "" = primary key
// The substring index of a folded column ("vv_f_nome": "vv_clifor_sx_nome").
QString substringIndexName(const QString& table, const QString& column);
// The partial index of a field's rows without a value, and the statement making it.
QString nullIndexName(const QString& table, const QString& field);
QString nullIndexStatement(const QString& table, const QString& field);

// DDL for a new table: CREATE TABLE then its indexes.
QStringList createTableStatements(const TableDef& def, const Backend& b);
// Generated key columns and the index for one order of an existing table (idempotent).
QStringList indexStatements(const TableDef& def, const IndexDef* index, const Backend& b,
                            const QSet<QString>& existingColumns);

struct Fragment {
    QString text;
    QVariantList params;
};
// Asked for a "contains" of a folded text of 3 characters or more on a field: a condition
// through the table's substring index that keeps every row containing it (with others,
// maybe), when that is the better plan; nothing to search by the scan alone.
using SubstringPlan = std::function<std::optional<Fragment>(const FieldDef& f, const QString& folded)>;
// keyColumns: the generated key columns the table has (lower case), used where they help.
Fragment renderCondition(const Condition& c, const TableDef& def, const QSet<QString>& keyColumns, const Backend& b,
                         const SubstringPlan& substring = {});
// One comparison of a field with a value, as a condition does it.
Fragment renderComparison(const FieldDef& f, Condition::Op op, const QVariant& value, bool caseInsensitive,
                          const QSet<QString>& keyColumns, const Backend& b, const SubstringPlan& substring = {});

}  // namespace sql
}  // namespace store
