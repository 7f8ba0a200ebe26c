/*
 * Turns table definitions and filter conditions into SQL text and parameters for a Backend.
 * parseNamedParameters rewrites ":name" placeholders to "?" outside quotes and comments, and
 * prepareNamed binds values in the order the names appear. keyPart decides what each index field
 * is stored as: the plain column, a generated "vv_f_" column of folded text for case-insensitive
 * text, or a generated "vv_n_" column for optional fields; createTableStatements and
 * indexStatements declare those columns and the indexes over them. renderCondition walks a
 * Condition tree into a Fragment whose params match its placeholders left to right, using a folded
 * column only when keyColumns says the table has it.
 */
#include "store/Sql.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "store/Backend.h"
#include "store/Error.h"
#include "store/Fold.h"
#include "store/Values.h"

namespace store::sql {

QString quote(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString columnName(const QString& field)
{
    return field.toLower();
}

// Example: "WHERE a = :F AND b = ':x'" becomes "WHERE a = ? AND b = ':x'" with names ["f"]; a name
// used twice is listed twice.
NamedSql parseNamedParameters(const QString& text)
{
    NamedSql out;
    out.text.reserve(text.size());
    const int n = int(text.size());
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a quoted literal or identifier whole ('' and "" escape the quote).
            int j = i + 1;
            // An unterminated quote runs to the end: j reaches n, mid copies the rest, and the
            // loop ends.
            while (j < n) {
                if (text.at(j) == c) {
                    // A doubled quote inside the literal is part of it, not its end.
                    if (j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.text += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            // A line comment is copied with its newline; without one it runs to the end of the
            // text.
            int j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n - 1;
            out.text += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out.text += text.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && text.at(i + 1) == QLatin1Char(':')) {
            // Consuming both colons keeps "x::int" from being read as parameter ":int".
            out.text += QLatin1String("::");  // a type cast, not a parameter
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(text.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            out.names.append(text.mid(i + 1, j - i - 1).toLower());
            out.text += QLatin1Char('?');
            // j - 1 because the loop's ++i then lands on the first character after the name.
            i = j - 1;
        } else {
            out.text += c;
        }
    }
    return out;
}

// Checks only that every given name occurs in the statement; a placeholder without a value is
// caught by prepareNamed.
void checkParameters(const NamedSql& named, const QStringList& given)
{
    for (const QString& name : given)
        if (!named.names.contains(name))
            throw Error(Error::Kind::General, QStringLiteral("Parameter '%1' not found").arg(name));
}

std::unique_ptr<Statement> prepareNamed(Backend& b, const QString& sqlText, const QHash<QString, QVariant>& params)
{
    // Levels of a transaction are counted by the backend: a BEGIN it did not run would
    // leave its count wrong.
    static const QRegularExpression transactionStatement(
        QStringLiteral("^\\s*(BEGIN|START|COMMIT|END|ROLLBACK|ABORT|SAVEPOINT|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Anchored at the start and bounded by \b, so "  commit" is refused but a word such as
    // "ENDPOINT" is not.
    if (transactionStatement.match(sqlText).hasMatch())
        throw Error(Error::Kind::General,
                    QStringLiteral("Transaction statements run through store::Transaction: %1").arg(sqlText.trimmed()));
    const NamedSql named = parseNamedParameters(sqlText);
    QStringList given = params.keys();
    // QHash order is unspecified; sorting makes the unknown name reported the alphabetically first
    // one on every run.
    given.sort();
    checkParameters(named, given);
    auto st = b.prepare(named.text);
    for (int i = 0; i < named.names.size(); ++i) {
        auto it = params.find(named.names.at(i));
        if (it == params.end())
            throw Error(Error::Kind::General, QStringLiteral("No value for parameter '%1'").arg(named.names.at(i)));
        // The i-th "?" gets the value of the i-th name, so a name used twice is bound twice.
        st->bind(i, parameterToStorage(it.value()));
    }
    return st;
}

// Example: an optional Int32 "Codigo" becomes "vv_n_codigo" from the backend's null-safe
// expression, a case-insensitive Text "Nome" becomes "vv_f_nome", and a required "Codigo" uses
// "codigo" itself.
KeyPart keyPart(const TableDef& def, const QString& field, bool caseInsensitive, const Backend& b)
{
    const FieldDef* f = def.field(field);
    if (!f)
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(field));
    KeyPart p;
    p.field = f->name;
    p.type = f->type;
    const QString col = columnName(f->name);
    const bool required =
        f->required || def.primaryKey.contains(f->name, Qt::CaseInsensitive) || f->type == FieldType::AutoInc;
    // Folding wins over the required test, so required text in a case-insensitive order is still
    // folded.
    if (isTextType(f->type) && caseInsensitive) {
        p.folded = true;
        p.column = QStringLiteral("vv_f_") + col;
        p.generatedExpr = b.foldExpression(quote(col));
        p.generatedType = QStringLiteral("TEXT");
    } else if (required) {
        p.column = col;
    } else {
        p.column = QStringLiteral("vv_n_") + col;
        const Backend::KeyExpression key = b.nullSafeKey(quote(col), *f);
        p.generatedExpr = key.expr;
        p.generatedType = key.type;
    }
    return p;
}

QList<KeyPart> orderParts(const TableDef& def, const IndexDef* index, const Backend& b)
{
    QList<KeyPart> parts;
    // A null index means the primary key, which compares case-sensitively.
    const QStringList fields = index ? index->fields : def.primaryKey;
    const bool ci = index ? index->caseInsensitive : false;
    for (const QString& f : fields)
        parts.append(keyPart(def, f, ci, b));
    return parts;
}

QVariant keyValue(const KeyPart& part, const FieldDef& f, const QVariant& value, const Backend& b)
{
    // Folded parts take the stored form and fold it, a null becoming the fold of empty text.
    if (part.folded) {
        const QVariant s = toStorage(f, value);
        return QVariant(foldKey(s.isNull() ? QString() : s.toString()));
    }
    QVariant s = conditionValue(f, value);
    if (s.isNull() && !part.generatedExpr.isEmpty())
        s = b.nullMinimumValue(f.type);
    return s;
}

QVariant conditionValue(const FieldDef& f, const QVariant& value)
{
    if (isTextType(f.type)) {
        const QString s = value.toString();
        // Empty text compares as null, as Text fields store empty text as null.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    try {
        return toStorage(f, value);
    } catch (const Error& e) {
        // Only OutOfRange is absorbed: an Int16 bound of 40000 compares as 40000.0 instead of
        // throwing.
        if (e.kind() != Error::Kind::OutOfRange)
            throw;
        // A bound beyond the column's range still compares as a number.
        return QVariant(value.toDouble());
    }
}

QString indexSqlName(const QString& table, const QString& indexName)
{
    if (indexName.isEmpty())
        return QStringLiteral("vv_%1_pk").arg(table);
    // The lower-cased name is hashed, so "Nome do Cliente" in any case gives "vv_<table>_" plus
    // the first 10 hex digits of its MD5; the primary key gets "vv_<table>_pk".
    const QByteArray h = QCryptographicHash::hash(indexName.toLower().toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("vv_%1_%2").arg(table, QString::fromLatin1(h.left(10)));
}

QString substringIndexName(const QString& table, const QString& column)
{
    QString field = column;
    // A folded column name maps back to its field: "vv_f_nome" gives "vv_<table>_sx_nome".
    if (field.startsWith(QLatin1String("vv_f_")))
        field = field.mid(5);
    return QStringLiteral("vv_%1_sx_%2").arg(table, field);
}

QString nullIndexName(const QString& table, const QString& field)
{
    return QStringLiteral("vv_%1_null_%2").arg(table, columnName(field));
}

QString nullIndexStatement(const QString& table, const QString& field)
{
    const QString col = quote(columnName(field));
    // A partial index over just the rows where the column is null; IF NOT EXISTS lets it be issued
    // again.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %3 IS NULL")
        .arg(quote(nullIndexName(table, field)), quote(table), col);
}

namespace {

QString indexColumnList(const QList<KeyPart>& parts)
{
    QStringList cols;
    for (const KeyPart& p : parts)
        cols.append(quote(p.column));
    return cols.join(QLatin1String(", "));
}

// The primary key first and unique, then each declared index with its own unique flag; a table
// without a key lists only its indexes.
QList<QPair<const IndexDef*, bool>> allOrders(const TableDef& def)
{
    QList<QPair<const IndexDef*, bool>> orders;
    if (!def.primaryKey.isEmpty())
        orders.append({nullptr, true});
    for (const IndexDef& i : def.indexes)
        orders.append({&i, i.unique});
    return orders;
}

QString createIndexStatement(const TableDef& def, const IndexDef* index, bool unique, const Backend& b)
{
    const QList<KeyPart> parts = orderParts(def, index, b);
    // An order with no fields yields an empty string, which callers skip.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
             quote(indexSqlName(def.sqlName(), index ? index->name : QString())), quote(def.sqlName()),
             indexColumnList(parts));
}

}  // namespace

QStringList createTableStatements(const TableDef& def, const Backend& b)
{
    QStringList cols;
    // The backend's row id column comes before the fields, which follow in table order.
    cols.append(b.rowIdDeclaration());
    for (const FieldDef& f : def.fields) {
        const bool notNull = f.required || def.primaryKey.contains(f.name, Qt::CaseInsensitive);
        cols.append(quote(columnName(f.name)) + QLatin1Char(' ') + b.typeName(f) +
                    (notNull ? QStringLiteral(" NOT NULL") : QString()));
    }
    // A generated column shared by several orders is declared once.
    QSet<QString> generated;
    for (const auto& order : allOrders(def)) {
        for (const KeyPart& p : orderParts(def, order.first, b)) {
            if (p.generatedExpr.isEmpty() || generated.contains(p.column))
                continue;
            generated.insert(p.column);
            cols.append(b.generatedColumn(quote(p.column), p.generatedType, p.generatedExpr));
        }
    }
    QStringList out;
    out.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(quote(def.sqlName()), cols.join(QLatin1String(", "))));
    for (const auto& order : allOrders(def)) {
        const QString s = createIndexStatement(def, order.first, order.second, b);
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

// Adds one order to an existing table: ALTERs for generated columns not in existingColumns, then
// the index; a null index means the primary key, made unique.
QStringList indexStatements(const TableDef& def, const IndexDef* index, const Backend& b,
                            const QSet<QString>& existingColumns)
{
    QStringList out;
    QSet<QString> added;
    for (const KeyPart& p : orderParts(def, index, b)) {
        if (p.generatedExpr.isEmpty() || existingColumns.contains(p.column) || added.contains(p.column))
            continue;
        added.insert(p.column);
        out.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                       .arg(quote(def.sqlName()), b.generatedColumn(quote(p.column), p.generatedType, p.generatedExpr)));
    }
    const QString s = createIndexStatement(def, index, index ? index->unique : true, b);
    if (!s.isEmpty())
        out.append(s);
    return out;
}

namespace {

// The smallest text above every text that starts with `prefix`.
QString prefixUpperBound(const QString& prefix)
{
    QString upper = prefix;
    // The last character is raised by one: "ABC" gives "ABD", so [ABC, ABD) holds every text
    // starting with "ABC". The prefix must not be empty.
    upper[upper.size() - 1] = QChar(char16_t(upper.at(upper.size() - 1).unicode() + 1));
    return upper;
}

const char* opText(Condition::Op op)
{
    switch (op) {
    case Condition::Op::Eq: return "=";
    case Condition::Op::Ne: return "<>";
    case Condition::Op::Lt: return "<";
    case Condition::Op::Le: return "<=";
    case Condition::Op::Gt: return ">";
    case Condition::Op::Ge: return ">=";
    default: return "=";
    }
}

// No stored text holds a NUL character: PostgreSQL cannot keep one, and its client library
// would end a bound text at it, so that "MARIA<NUL>X" would search for "MARIA". A text
// compared for equality, prefix or substring that holds one matches no row, on every engine
// alike (the full-text index of SQLite would take it for the end of its query, too).
bool holdsNul(const QVariant& v)
{
    // Only QString values are examined; other types pass as holding no NUL.
    return v.typeId() == QMetaType::QString && v.toString().contains(QChar(0));
}

}  // namespace

Fragment renderComparison(const FieldDef& f, Condition::Op op, const QVariant& value, bool caseInsensitive,
                          const QSet<QString>& keyColumns, const Backend& b, const SubstringPlan& substring)
{
    Fragment out;
    const QString col = quote(columnName(f.name));
    const bool fold = caseInsensitive && isTextType(f.type);
    QString expr = col;
    if (fold) {
        const QString generated = QStringLiteral("vv_f_") + columnName(f.name);
        // Uses the stored folded column when the table has it, otherwise folds the column within
        // the query.
        expr = keyColumns.contains(generated) ? quote(generated) : b.foldExpression(col);
    }
    auto operand = [&](const QVariant& v) -> QVariant {
        if (fold)
            return QVariant(foldKey(v.toString()));
        return conditionValue(f, v);
    };

    switch (op) {
    case Condition::Op::IsNull:
        out.text = col + QLatin1String(" IS NULL");
        break;
    case Condition::Op::NotNull:
        out.text = col + QLatin1String(" IS NOT NULL");
        break;
    case Condition::Op::StartsWith:
    case Condition::Op::Contains: {
        // Folded the same way as the column, so the comparison is upper-cased and accent-free on
        // both sides.
        const QString text = fold ? foldKey(value.toString()) : value.toString();
        if (holdsNul(value)) {
            out.text = QStringLiteral("1 = 0");
        } else if (text.isEmpty()) {
            // An empty search text matches every row, null ones included.
            out.text = QStringLiteral("1 = 1");
        } else if (op == Condition::Op::StartsWith) {
            // Written as a range so an index on expr can serve it: "MAR" gives expr >= 'MAR' AND
            // expr < 'MAS'.
            out.text = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(expr);
            out.params = {text, prefixUpperBound(text)};
        } else {
            out.text = b.containsExpression(expr, QStringLiteral("?"));
            out.params = {text};
            // Shorter texts have no trigram to look up: the scan it is.
            std::optional<Fragment> indexed;
            // The substring plan is tried only for folded searches of three or more characters;
            // its params go first because its text precedes the scan.
            if (fold && substring && text.size() >= 3)
                indexed = substring(f, text);
            if (indexed) {
                out.text = QStringLiteral("(%1 AND %2)").arg(indexed->text, out.text);
                out.params = indexed->params + out.params;
            }
        }
        break;
    }
    default: {
        const QVariant v = operand(value);
        // For folded fields empty text is taken as null, matching how empty text is stored.
        const bool isNullValue = !v.isValid() || v.isNull() || (fold && v.toString().isEmpty());
        if (isNullValue && (op == Condition::Op::Eq || op == Condition::Op::Ne)) {
            // "= NULL" would match nothing in SQL, so equality with null is written as IS NULL and
            // inequality as IS NOT NULL.
            out.text = col + (op == Condition::Op::Eq ? QLatin1String(" IS NULL") : QLatin1String(" IS NOT NULL"));
        } else if (holdsNul(v) && (op == Condition::Op::Eq || op == Condition::Op::Ne)) {
            // A NUL-holding operand matches no row for Eq and every row for Ne.
            out.text = op == Condition::Op::Eq ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
        } else if (op == Condition::Op::Ne) {
            // "Not equal" keeps the blank rows, as staff expect of a filter.
            out.text = QStringLiteral("(%1 IS NULL OR %2 <> ?)").arg(col, expr);
            out.params = {v};
        } else {
            out.text = QStringLiteral("%1 %2 ?").arg(expr, QLatin1String(opText(op)));
            out.params = {v};
        }
        break;
    }
    }
    return out;
}

// Recursive; each fragment's params are appended in text order so placeholders line up.
Fragment renderCondition(const Condition& c, const TableDef& def, const QSet<QString>& keyColumns, const Backend& b,
                         const SubstringPlan& substring)
{
    Fragment out;
    switch (c.op()) {
    case Condition::Op::True:
        out.text = QStringLiteral("1 = 1");
        return out;
    case Condition::Op::And:
    case Condition::Op::Or: {
        QStringList parts;
        for (const Condition& child : c.children()) {
            Fragment f = renderCondition(child, def, keyColumns, b, substring);
            // Each child is parenthesized so mixed AND and OR keep their grouping.
            parts.append(QLatin1Char('(') + f.text + QLatin1Char(')'));
            out.params += f.params;
        }
        out.text = parts.join(c.op() == Condition::Op::And ? QLatin1String(" AND ") : QLatin1String(" OR "));
        return out;
    }
    case Condition::Op::Not: {
        // Only the first child is negated.
        Fragment f = renderCondition(c.children().front(), def, keyColumns, b, substring);
        out.text = QStringLiteral("NOT (%1)").arg(f.text);
        out.params = f.params;
        return out;
    }
    case Condition::Op::Exists: {
        // The inner table gets an alias of its own, so it may even be the outer table.
        QStringList terms;
        for (const QVariant& v : c.values()) {
            const FieldDef* f = def.field(v.toString());
            if (!f)
                throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(v.toString()));
            const QString col = quote(columnName(f->name));
            // Field names are looked up in the outer table; each gives a term like vv_x."codigo" =
            // "clifor"."codigo".
            terms.append(QStringLiteral("vv_x.%1 = %2.%1").arg(col, quote(def.sqlName())));
        }
        // c.field() names the inner table; rowProbe gets the subquery to wrap in the backend's
        // existence test.
        out.text = b.rowProbe(QStringLiteral("SELECT 1 FROM %1 vv_x WHERE %2")
                                  .arg(quote(TableDef::canonicalName(c.field())),
                                       terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QLatin1String(" AND "))));
        return out;
    }
    default:
        break;
    }
    const FieldDef* f = def.field(c.field());
    if (!f)
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(c.field()));
    if (c.op() == Condition::Op::In) {
        QStringList terms;
        bool withNull = false;
        for (const QVariant& v : c.values()) {
            // Values are converted as in comparisons; a null or empty text one becomes an IS NULL
            // alternative, so In(Nome, {"A", ""}) gives "nome" IN (?) OR "nome" IS NULL.
            const QVariant s = conditionValue(*f, v);
            if (s.isNull()) {
                withNull = true;
                continue;
            }
            terms.append(QStringLiteral("?"));
            out.params.append(s);
        }
        const QString col = quote(columnName(f->name));
        QStringList alternatives;
        if (!terms.isEmpty())
            alternatives.append(QStringLiteral("%1 IN (%2)").arg(col, terms.join(QLatin1String(", "))));
        if (withNull)
            alternatives.append(col + QLatin1String(" IS NULL"));
        // An empty list matches no row.
        out.text = alternatives.isEmpty() ? QStringLiteral("1 = 0") : alternatives.join(QLatin1String(" OR "));
        return out;
    }
    return renderComparison(*f, c.op(), c.value(), c.caseInsensitive(), keyColumns, b, substring);
}

}  // namespace store::sql
