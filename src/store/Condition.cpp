/*
 * Builds condition trees: each factory sets an operator, a field name and a value, a list of
 * values or child conditions, and a case flag for the text tests. operator|| returns a
 * default-constructed Condition when either side is true, which makes that default the true
 * condition. && and || fold it away: true && x is x, and true || x is true. ! wraps any operand
 * unchanged.
 */
#include "store/Condition.h"

namespace store {

Condition::Condition() = default;

// Generates the six comparison factories, which differ only in the operator they store.
#define VV_CONDITION_COMPARE(fn, OP)                                   \
    Condition Condition::fn(const QString& field, const QVariant& v)   \
    {                                                                  \
        Condition c;                                                   \
        c.op_ = Op::OP;                                                \
        c.field_ = field;                                              \
        c.value_ = v;                                                  \
        return c;                                                      \
    }

VV_CONDITION_COMPARE(eq, Eq)
VV_CONDITION_COMPARE(ne, Ne)
VV_CONDITION_COMPARE(lt, Lt)
VV_CONDITION_COMPARE(le, Le)
VV_CONDITION_COMPARE(gt, Gt)
VV_CONDITION_COMPARE(ge, Ge)
#undef VV_CONDITION_COMPARE

Condition Condition::isNull(const QString& field)
{
    Condition c;
    c.op_ = Op::IsNull;
    c.field_ = field;
    return c;
}

Condition Condition::notNull(const QString& field)
{
    Condition c;
    c.op_ = Op::NotNull;
    c.field_ = field;
    return c;
}

Condition Condition::startsWith(const QString& field, const QString& text, bool caseInsensitive)
{
    Condition c;
    c.op_ = Op::StartsWith;
    c.field_ = field;
    c.value_ = text;
    c.ci_ = caseInsensitive;
    return c;
}

Condition Condition::contains(const QString& field, const QString& text, bool caseInsensitive)
{
    Condition c;
    c.op_ = Op::Contains;
    c.field_ = field;
    c.value_ = text;
    c.ci_ = caseInsensitive;
    return c;
}

Condition Condition::in(const QString& field, const QVariantList& values)
{
    Condition c;
    c.op_ = Op::In;
    c.field_ = field;
    c.values_ = values;
    return c;
}

// The table name is kept in field_ and the field names go into values_, reusing the slots of the
// other operators.
Condition Condition::exists(const QString& table, const QStringList& fields)
{
    Condition c;
    c.op_ = Op::Exists;
    c.field_ = table;
    for (const QString& f : fields)
        c.values_.append(f);
    return c;
}

Condition Condition::operator&&(const Condition& o) const
{
    if (isTrue())
        return o;
    if (o.isTrue())
        return *this;
    Condition c;
    c.op_ = Op::And;
    c.children_ = {*this, o};
    return c;
}

Condition Condition::operator||(const Condition& o) const
{
    if (isTrue() || o.isTrue())
        return Condition();
    Condition c;
    c.op_ = Op::Or;
    c.children_ = {*this, o};
    return c;
}

// No simplification: negating the true condition still yields a Not node.
Condition Condition::operator!() const
{
    Condition c;
    c.op_ = Op::Not;
    c.children_ = {*this};
    return c;
}

}  // namespace store
