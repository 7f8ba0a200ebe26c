#pragma once
// Values between the windows' types and what the engine keeps ("storage form"):
// null, qlonglong, double, QString (text, dates as yyyy-MM-dd, times as HH:mm:ss[.zzz],
// date-times as yyyy-MM-dd HH:mm:ss[.zzz]) and QByteArray.

#include <QString>
#include <QVariant>

#include "store/Schema.h"

namespace store {

// A value for a field: text cut to its width, empty text/date/number null,
// an int16 outside -32768..32767 refused (Error OutOfRange), unreadable values
// refused (Error General).
QVariant toStorage(const FieldDef& f, const QVariant& v);
// What a field's value is read back as (QDate, QTime, QDateTime, bool, int, double, QString, QByteArray).
QVariant fromStorage(const FieldDef& f, const QVariant& stored);
// A bound parameter of a statement written by hand: dates and times in the stored text form.
QVariant parameterToStorage(const QVariant& v);
// A column of a statement's result, read by its declared type ("date", "smallint", ...).
QVariant fromStorageByDeclaredType(const QString& declaredType, const QVariant& stored);
// A field read back from a column's declared type.
FieldDef fieldFromDeclaredType(const QString& name, const QString& declaredType, bool notNull);
bool isTextType(FieldType t);
QString fieldTypeName(FieldType t);
FieldType fieldTypeFromName(const QString& name);
// Orders two storage values as the engine does (nulls first, numbers before text).
int compareStorage(const QVariant& a, const QVariant& b);

}  // namespace store
