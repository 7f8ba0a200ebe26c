/*
 * Turns the text of a box bound to a column into that column's value, and a stored value back into
 * text. columnValue picks desktop's integer, decimal or date reader by the field's type, and
 * columnText formats a value for display. isTypedColumn tells which columns need such reading at
 * all. A missing field definition, or any type besides the four handled, passes the text through
 * unchanged. Fractional columns are read and shown with two decimals.
 */
#include "common/TypedColumns.h"

#include <QDate>

#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "store/Schema.h"

namespace common {

namespace {

constexpr int kMoneyDecimals = 2;

// Shared by the Float and Date cases: an unreadable text becomes nullopt, so the caller can refuse
// it; otherwise the reading's variant is the column's value.
template <typename T>
std::optional<QVariant> columnReading(const desktop::Reading<T>& r)
{
    if (!r.readable())
        return std::nullopt;
    return r.variant();
}

}  // namespace

bool isTypedColumn(const store::FieldDef* field)
{
    if (!field)
        return false;
    switch (field->type) {
    case store::FieldType::Int16:
    case store::FieldType::Int32:
    case store::FieldType::Float:
    case store::FieldType::Date:
        return true;
    default:
        return false;
    }
}

std::optional<QVariant> columnValue(const store::FieldDef* field, const QString& text)
{
    if (!field)
        return QVariant(text);
    switch (field->type) {
    case store::FieldType::Int16: {
        // The bounds make a number outside a 16-bit column unreadable, so "40000" gives nullopt; a
        // reading with no value gives a null QVariant.
        const desktop::Reading<qint64> r = desktop::readInteger(text, -32768, 32767);
        if (!r.readable())
            return std::nullopt;
        return r.hasValue() ? QVariant(int(r.value)) : QVariant();
    }
    case store::FieldType::Int32: {
        const desktop::Reading<qint64> r = desktop::readInteger(text);
        if (!r.readable())
            return std::nullopt;
        return r.hasValue() ? QVariant(int(r.value)) : QVariant();
    }
    case store::FieldType::Float:
        return columnReading(desktop::readDecimal(text, kMoneyDecimals));
    case store::FieldType::Date:
        return columnReading(desktop::readDate(text));
    default:
        return QVariant(text);
    }
}

QString columnText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return desktop::formatDate(value.toDate());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return desktop::formatDecimal(value.toDouble(), kMoneyDecimals);
    return value.toString();
}

QString unreadableValueMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("Valor invalido em %1: %2").arg(caption, text);
}

}  // namespace common
