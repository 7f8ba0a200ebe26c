#pragma once
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace store {

// A filter built from conditions with bound values. The operator's text is only
// ever a value here; the store renders the condition to SQL with placeholders.
class Condition {
public:
    enum class Op { True, Eq, Ne, Lt, Le, Gt, Ge, IsNull, NotNull, StartsWith, Contains, In, And, Or, Not, Exists };

    Condition();  // always true
    static Condition eq(const QString& field, const QVariant& v);
    static Condition ne(const QString& field, const QVariant& v);
    static Condition lt(const QString& field, const QVariant& v);
    static Condition le(const QString& field, const QVariant& v);
    static Condition gt(const QString& field, const QVariant& v);
    static Condition ge(const QString& field, const QVariant& v);
    static Condition isNull(const QString& field);
    static Condition notNull(const QString& field);
    // Text prefix / substring; caseInsensitive ignores case and Portuguese accents.
    static Condition startsWith(const QString& field, const QString& text, bool caseInsensitive = true);
    static Condition contains(const QString& field, const QString& text, bool caseInsensitive = true);
    static Condition in(const QString& field, const QVariantList& values);
    // A row of `table` (same database) exists whose `fields` equal this row's fields of the
    // same names: a correlated EXISTS, which an index of `table` leading with `fields` serves.
    static Condition exists(const QString& table, const QStringList& fields);

    Condition operator&&(const Condition& o) const;
    Condition operator||(const Condition& o) const;
    Condition operator!() const;

    Op op() const { return op_; }
    const QString& field() const { return field_; }
    const QVariant& value() const { return value_; }
    const QVariantList& values() const { return values_; }
    bool caseInsensitive() const { return ci_; }
    const std::vector<Condition>& children() const { return children_; }
    bool isTrue() const { return op_ == Op::True; }

private:
    Op op_ = Op::True;
    QString field_;
    QVariant value_;
    QVariantList values_;
    bool ci_ = false;
    std::vector<Condition> children_;
};

}  // namespace store
