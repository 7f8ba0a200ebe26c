/*
 * Reads and writes Brazilian-style numbers while working on their decimal digits as text.
 * readDecimal checks the sign, grouping and digits, then rounds the typed fraction by string
 * arithmetic with incremented. It then caps the significant digits and only afterwards converts to
 * double. readInteger reuses readDecimal without rounding. Formatting goes the other way:
 * QString::number renders the magnitude in fixed point, and brazilian regroups the result and adds
 * the sign back.
 */
#include "desktop/Numbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace desktop {

namespace {

constexpr int kMaxSignificantDigits = 15;  // what a double holds exactly

// An empty text passes, so an empty whole part (",5") or fraction ("15,") is accepted here.
bool allAsciiDigits(const QString& s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Adds one to a text of decimal digits ("0999" -> "1000"), growing it when it carries out.
QString incremented(QString digits)
{
    // When every digit is 9, as in "999", each becomes 0 and a leading "1" is prepended, giving
    // "1000".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// "1500000" -> "1.500.000"
QString grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it. "1500000" (n
        // = 7) gets dots before positions 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// The text of a fixed-point rendering ("1500.50", sign apart) in the Brazilian way.
QString brazilian(const QString& plain, bool negative, bool groupThousands = true)
{
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    QString out = groupThousands ? grouped(whole) : whole;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    // A rendering made only of zeros, such as "0.00" for -0.001, is shown without a minus sign.
    const bool zero = QString(plain).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty();
    return negative && !zero ? QLatin1Char('-') + out : out;
}

}  // namespace

Reading<double> readDecimal(const QString& text, int decimals)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return Reading<double>::empty();
    bool negative = false;
    // The sign is taken off before the split, so "-,5" reads as -0.5.
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() > 2)
        return Reading<double>::unreadable();
    QString whole = parts[0];
    QString fraction = parts.size() == 2 ? parts[1] : QString();
    if (whole.isEmpty() && fraction.isEmpty())
        return Reading<double>::unreadable();  // "", "-", ","
    // A lead of one to three digits, then groups of exactly three. "1.50" and "1500.00" fail here.
    static const QRegularExpression groupedWhole(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    if (whole.contains(QLatin1Char('.'))) {
        if (!groupedWhole.match(whole).hasMatch())
            return Reading<double>::unreadable();
        whole.remove(QLatin1Char('.'));
    }
    if (!allAsciiDigits(whole) || !allAsciiDigits(fraction))
        return Reading<double>::unreadable();

    // Rounds on the digits themselves. The fraction is cut to `decimals`, and if the first dropped
    // digit is 5 or more, the whole part and the fraction are incremented together as one number
    // and split back. For "9,995" with two decimals, "999" + 1 gives "1000", so the whole part
    // becomes "10" and the fraction "00".
    if (decimals >= 0 && fraction.size() > decimals) {
        const bool up = fraction[decimals] >= QLatin1Char('5');
        fraction.truncate(decimals);
        if (up) {
            // An empty whole part (",995") is treated as "0" so that a carry has a digit to land
            // on.
            const QString digits = incremented((whole.isEmpty() ? QStringLiteral("0") : whole) + fraction);
            whole = digits.left(digits.size() - fraction.size());
            fraction = digits.right(fraction.size());
        }
    }
    // Leading zeros are dropped so that the significance count is right; "007" counts as one
    // digit.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    // A whole part of "0" adds nothing, so "0,125" counts three digits. More than 15 would not be
    // held exactly by a double.
    const qsizetype significant = (whole == QLatin1String("0") ? 0 : whole.size()) + fraction.size();
    if (significant > kMaxSignificantDigits)
        return Reading<double>::unreadable();

    // The appended '0' keeps the text a valid number when the fraction is empty: "12" becomes
    // "12.0".
    const double magnitude =
        (QString(whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + fraction + QLatin1Char('0'))
            .toDouble();
    // Negative zero is avoided, so "-0,00" reads as plain 0.
    return Reading<double>::of(negative && magnitude != 0 ? -magnitude : magnitude);
}

Reading<qint64> readInteger(const QString& text, qint64 min, qint64 max)
{
    // -1 keeps every typed decimal, so "1,5" stays 1.5 and is refused below, while "1,00" reads as
    // 1.
    const Reading<double> r = readDecimal(text, -1);
    if (!r.hasValue())
        return r.isEmpty() ? Reading<qint64>::empty() : Reading<qint64>::unreadable();
    if (std::floor(r.value) != r.value || r.value < double(min) || r.value > double(max))
        return Reading<qint64>::unreadable();
    return Reading<qint64>::of(qint64(r.value));
}

QString formatDecimal(double value, int decimals)
{
    // The magnitude is rendered apart from its sign, so a value that rounds to zero is shown
    // without a minus.
    return brazilian(QString::number(std::fabs(value), 'f', qMax(decimals, 0)), value < 0);
}

QString formatNumber(double value, int maxDecimals, bool groupThousands)
{
    QString plain = QString::number(std::fabs(value), 'f', qMax(maxDecimals, 0));
    // Trailing zeros are trimmed only when there is a fractional part, so "1500" keeps its zeros.
    // 41.6667 with three decimals gives "41.667", and 12.000 gives "12".
    if (plain.contains(QLatin1Char('.'))) {
        while (plain.endsWith(QLatin1Char('0')))
            plain.chop(1);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
    }
    return brazilian(plain, value < 0, groupThousands);
}

}  // namespace desktop
