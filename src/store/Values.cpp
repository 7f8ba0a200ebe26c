/*
 * Converts field values between the types the windows use and the storage form, and between
 * storage and declared SQL column types. toStorage checks and normalises a value for its field
 * type: empty input becomes null, and unreadable or out-of-range values are refused with an Error.
 * fromStorage and fromStorageByDeclaredType turn stored text back into QDate, QTime, QDateTime and
 * bool through the same parsers. Dates and times are written in one year-first text form shared by
 * kDateFormat and timeText, so writing and reading agree. compareStorage orders storage values the
 * way the engine does, for comparisons made outside it.
 */
#include "store/Values.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

#include "store/Error.h"

namespace store {

namespace {

// Year-first date text, used both when writing and when parsing, so stored dates compare as text
// in date order.
const char* const kDateFormat = "yyyy-MM-dd";

// Milliseconds are written only when they are non-zero: 14:05:07.000 is stored as 14:05:07, while
// 14:05:07.250 keeps its fraction.
QString timeText(const QTime& t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// Storage form of a date-time: the date text, one space, then the time text from timeText.
QString dateTimeText(const QDateTime& dt)
{
    return dt.date().toString(QString::fromLatin1(kDateFormat)) + QLatin1Char(' ') + timeText(dt.time());
}

QDate parseDate(const QString& s)
{
    // Only the first ten characters are tried as yyyy-MM-dd, so a date-time text read as a date
    // keeps its date part; day/month/year text is the fallback for typed input.
    QDate d = QDate::fromString(s.left(10), QString::fromLatin1(kDateFormat));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return d;
}

QTime parseTime(const QString& s)
{
    // Accepts ISO time with or without milliseconds, then hours and minutes alone, so 09:15 reads
    // as 09:15:00.
    QTime t = QTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    return t;
}

QDateTime parseDateTime(const QString& s)
{
    QString iso = s;
    // The storage form has a space at index 10 between date and time; turning it into 'T' lets the
    // ISO parser read it. Day/month/year with seconds is tried next, and last a date alone, taken
    // as midnight.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = parseDate(s);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Counts as empty for every field type: an invalid or null variant, empty text or bytes, or an
// invalid date, time or date-time. toStorage turns all of these into null before it looks at the
// field type, so an empty number field stores null, not zero.
bool isEmptyValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    const int t = v.typeId();
    return (t == QMetaType::QString && v.toString().isEmpty()) ||
           (t == QMetaType::QByteArray && v.toByteArray().isEmpty()) ||
           (t == QMetaType::QDate && !v.toDate().isValid()) || (t == QMetaType::QTime && !v.toTime().isValid()) ||
           (t == QMetaType::QDateTime && !v.toDateTime().isValid());
}

// Unreadable values raise Error of kind General and values outside a field's limits raise
// OutOfRange; both messages carry the field name and the value as text.
[[noreturn]] void invalid(const FieldDef& f, const QVariant& v)
{
    throw Error(Error::Kind::General, QStringLiteral("Invalid value for field '%1': %2").arg(f.name, v.toString()));
}

[[noreturn]] void outOfRange(const FieldDef& f, const QVariant& v)
{
    throw Error(Error::Kind::OutOfRange, QStringLiteral("Value out of range for field '%1': %2").arg(f.name, v.toString()));
}

// Reads an integer within lo..hi from a double, a bool or text, and throws otherwise.
QVariant integerValue(const FieldDef& f, const QVariant& v, qint64 lo, qint64 hi)
{
    bool ok = false;
    qint64 n = 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            invalid(f, v);
        // A double is allowed up to half a unit past each end because it is then rounded to the
        // nearest integer: for an int16, 32767.4 rounds to 32767 and passes, while 32767.6 is
        // refused.
        if (d < double(lo) - 0.5 || d > double(hi) + 0.5)
            outOfRange(f, v);
        n = qRound64(d);
        ok = true;
    } else if (v.typeId() == QMetaType::Bool) {
        n = v.toBool() ? 1 : 0;
        ok = true;
    } else {
        // Text is trimmed first, so ' 42 ' reads as 42.
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            // "12.0" typed into a number field, or a number too large for 64 bits.
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                invalid(f, v);
            // Text that reads only as a double, such as 12.0 or 1e3, is checked against the limits
            // before rounding, with no half-unit allowance.
            if (d < double(lo) || d > double(hi))
                outOfRange(f, v);
            n = qRound64(d);
        }
    }
    // Catches what rounding pushed out of range: halves round away from zero, so -32768.5 passes
    // the first test but becomes -32769 and is refused here.
    if (n < lo || n > hi)
        outOfRange(f, v);
    // Always returned as qlonglong, whatever the field's width.
    return QVariant(qlonglong(n));
}

}  // namespace

bool isTextType(FieldType t)
{
    return t == FieldType::Text || t == FieldType::Memo;
}

// Puts v into the storage form of field f, or throws; the empty check comes before any parsing.
QVariant toStorage(const FieldDef& f, const QVariant& v)
{
    if (isEmptyValue(v))
        return QVariant();
    switch (f.type) {
    case FieldType::Int16:
        return integerValue(f, v, -32768, 32767);
    case FieldType::Int32:
    // AutoInc values take the same 32-bit signed limits as Int32.
    case FieldType::AutoInc:
        return integerValue(f, v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Float: {
        bool ok = false;
        double d = v.toDouble(&ok);
        // Text that is not a plain number gets a second try with its comma turned into a point, so
        // '12,50' reads as 12.5. '1.234,56' becomes '1.234.56' and is still refused.
        if (!ok) {
            QString s = v.toString().trimmed();
            d = s.toDouble(&ok);
            if (!ok)
                d = s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        }
        // Non-finite results are refused as unreadable.
        if (!ok || !std::isfinite(d))
            invalid(f, v);
        return QVariant(d);
    }
    case FieldType::Text: {
        const QString s = v.toString();
        // A width of zero or less means no limit; otherwise longer text is cut, not refused: with
        // width 3, 'ABCDE' is stored as 'ABC'.
        return QVariant(f.width > 0 ? s.left(f.width) : s);
    }
    // Memo text is never cut.
    case FieldType::Memo:
        return QVariant(v.toString());
    case FieldType::Date: {
        QDate d;
        // A QDate or QDateTime is taken as it is, and a date-time gives its date; anything else is
        // parsed as trimmed text, and a date that cannot be read throws.
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else
            d = parseDate(v.toString().trimmed());
        if (!d.isValid())
            invalid(f, v);
        return QVariant(d.toString(QString::fromLatin1(kDateFormat)));
    }
    case FieldType::Time: {
        QTime t;
        if (v.typeId() == QMetaType::QTime)
            t = v.toTime();
        else if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().time();
        else
            t = parseTime(v.toString().trimmed());
        if (!t.isValid())
            invalid(f, v);
        return QVariant(timeText(t));
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else
            dt = parseDateTime(v.toString().trimmed());
        if (!dt.isValid())
            invalid(f, v);
        return QVariant(dateTimeText(dt));
    }
    case FieldType::Boolean: {
        // A bool becomes 1 or 0. Text is upper-cased and matched against yes and no words,
        // including the no word with and without its accent. Anything else is read as a number
        // where any non-zero value is true, so '2' stores 1.
        if (v.typeId() == QMetaType::Bool)
            return QVariant(qlonglong(v.toBool() ? 1 : 0));
        const QString s = v.toString().trimmed().toUpper();
        if (s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") ||
            s == QLatin1String("Y") || s == QLatin1String("SIM"))
            return QVariant(qlonglong(1));
        if (s == QLatin1String("N") || s == QLatin1String("F") || s == QLatin1String("FALSE") ||
            s == QLatin1String("NAO") || s == QStringLiteral("NÃO"))
            return QVariant(qlonglong(0));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            invalid(f, v);
        return QVariant(qlonglong(d != 0 ? 1 : 0));
    }
    case FieldType::Blob:
        // Blob bytes are stored as given.
        return QVariant(v.toByteArray());
    }
    // Reached only for a FieldType value outside the enumerators; it yields null.
    return QVariant();
}

// Reads values back the other way: integers come back as int, booleans as non-zero, and date and
// time text through the same parsers. Stored text that does not parse gives an invalid QDate,
// QTime or QDateTime, not an error.
QVariant fromStorage(const FieldDef& f, const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        return QVariant(int(stored.toLongLong()));
    case FieldType::Float:
        return QVariant(stored.toDouble());
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(stored.toString());
    case FieldType::Date:
        return QVariant(parseDate(stored.toString()));
    case FieldType::Time:
        return QVariant(parseTime(stored.toString()));
    case FieldType::DateTime:
        return QVariant(parseDateTime(stored.toString()));
    case FieldType::Boolean:
        return QVariant(stored.toLongLong() != 0);
    case FieldType::Blob:
        return QVariant(stored.toByteArray());
    }
    return stored;
}

// Used for parameters that have no field definition, so the conversion goes by the variant's own
// type. Invalid dates and times bind as null, every integer kind listed as qlonglong, the floating
// kinds as double, bytes unchanged, and anything else as its text.
QVariant parameterToStorage(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(QString::fromLatin1(kDateFormat))) : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? QVariant(timeText(v.toTime())) : QVariant();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(dateTimeText(v.toDateTime())) : QVariant();
    case QMetaType::Bool:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return QVariant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QByteArray:
        return v;
    default:
        return QVariant(v.toString());
    }
}

QVariant fromStorageByDeclaredType(const QString& declaredType, const QVariant& stored)
{
    // An empty declared type or a null value comes back untouched.
    if (declaredType.isEmpty() || !stored.isValid() || stored.isNull())
        return stored;
    if (declaredType == QLatin1String("date"))
        return QVariant(parseDate(stored.toString()));
    if (declaredType == QLatin1String("time"))
        return QVariant(parseTime(stored.toString()));
    if (declaredType == QLatin1String("timestamp"))
        return QVariant(parseDateTime(stored.toString()));
    if (declaredType == QLatin1String("boolean"))
        return QVariant(stored.toLongLong() != 0);
    // Only smallint and integer columns whose value arrived as LongLong are narrowed to int; every
    // other value passes through as the engine gave it.
    if ((declaredType == QLatin1String("smallint") || declaredType == QLatin1String("integer")) &&
        stored.typeId() == QMetaType::LongLong)
        return QVariant(int(stored.toLongLong()));
    return stored;
}

FieldDef fieldFromDeclaredType(const QString& name, const QString& declaredType, bool notNull)
{
    FieldDef f;
    f.name = name;
    f.required = notNull;
    const QString t = declaredType.toLower();
    // Substring tests run in order, so smallint must come before the general 'int' match, which
    // catches any other name containing int. Any type not recognised becomes Memo.
    if (t == QLatin1String("smallint"))
        f.type = FieldType::Int16;
    else if (t.contains(QLatin1String("int")))
        f.type = FieldType::Int32;
    else if (t.contains(QLatin1String("double")) || t.contains(QLatin1String("real")) ||
             t.contains(QLatin1String("float")) || t.contains(QLatin1String("numeric")))
        f.type = FieldType::Float;
    else if (t.startsWith(QLatin1String("varchar")) || t.startsWith(QLatin1String("char"))) {
        f.type = FieldType::Text;
        const int open = t.indexOf(QLatin1Char('('));
        // The width is read between the parentheses: 'varchar(40)' gives mid '40)', which chopped
        // becomes 40. Without parentheses the width is 255.
        f.width = open > 0 ? t.mid(open + 1).chopped(1).toInt() : 255;
    } else if (t == QLatin1String("date"))
        f.type = FieldType::Date;
    else if (t == QLatin1String("time"))
        f.type = FieldType::Time;
    else if (t.startsWith(QLatin1String("timestamp")))
        f.type = FieldType::DateTime;
    else if (t == QLatin1String("boolean"))
        f.type = FieldType::Boolean;
    else if (t == QLatin1String("blob") || t == QLatin1String("bytea"))
        f.type = FieldType::Blob;
    else
        f.type = FieldType::Memo;
    return f;
}

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Int16: return QStringLiteral("int16");
    case FieldType::Int32: return QStringLiteral("int32");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Memo: return QStringLiteral("memo");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Blob: return QStringLiteral("blob");
    case FieldType::AutoInc: return QStringLiteral("autoinc");
    }
    return QStringLiteral("text");
}

FieldType fieldTypeFromName(const QString& name)
{
    static const FieldType all[] = {FieldType::Int16, FieldType::Int32,    FieldType::Float,   FieldType::Text,
                                    FieldType::Memo,  FieldType::Date,     FieldType::Time,    FieldType::DateTime,
                                    FieldType::Boolean, FieldType::Blob, FieldType::AutoInc};
    // Looks the name up by running fieldTypeName over every type, so the two functions stay in
    // step; an unknown name falls back to Text.
    for (FieldType t : all)
        if (fieldTypeName(t) == name)
            return t;
    return FieldType::Text;
}

// Returns -1, 0 or 1. Nulls are equal to each other and sort before everything. After them come
// numbers, then text, then any other kind, such as bytes.
int compareStorage(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    auto rank = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
            return 0;
        case QMetaType::QString:
            return 1;
        default:
            return 2;
        }
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0) {
        // When either side is a double, both are compared as doubles, so 2 and 2.0 are equal; two
        // integers compare as qlonglong without passing through double.
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 1) {
        // Code-point order, as the engine compares UTF-8 bytes.
        const QByteArray x = a.toString().toUtf8();
        const QByteArray y = b.toString().toUtf8();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Values of the last rank are compared as raw bytes.
    const QByteArray x = a.toByteArray();
    const QByteArray y = b.toByteArray();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace store
