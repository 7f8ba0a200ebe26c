#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace store {
struct FieldDef;
}

namespace common {

// Boxes bound to columns read and show numbers and dates as the firm's staff type
// them, through desktop's readDecimal/readInteger/readDate: "1.500,00", "1500", "1/2/2024".

// Whether a column holds a number or a date (its box's text must be read, not copied).
bool isTypedColumn(const store::FieldDef* field);

// The value a box's text gives its column: null when blank; nullopt when the text cannot be
// read for the column (garbage, a day the calendar lacks, a whole number with decimals,
// a number beyond a 16-bit column). Fractional numbers keep two decimals, rounded.
std::optional<QVariant> columnValue(const store::FieldDef* field, const QString& text);

// A column's value as its box shows it: dates dd/mm/yyyy, fractional numbers "1.500,00".
QString columnText(const QVariant& value);

// What a window says of a box it cannot read: "Valor invalido em <caption>: <text>".
QString unreadableValueMessage(const QString& caption, const QString& text);

}  // namespace common
