#pragma once
#include <QString>

#include "desktop/Reading.h"

namespace desktop {

// Numbers are typed and shown the Brazilian way: "." groups thousands, "," marks the
// decimals ("1.500,00"). Reading a typed number:
// - blanks around the text are ignored; an empty or blank text reads as Empty;
// - an optional sign ("-" or "+") comes first; then the whole part, either plain digits
//   ("1500") or grouped by "." in threes ("1.500", "1.500.000"), then optionally ","
//   and the decimals ("1500,5", ",5", "1500,");
// - "." is never a decimal mark: "1.5", "1.50" and "1500.00" are unreadable rather than
//   guessed, as are inner blanks ("1 500"), letters ("12a", "R$ 10"), a second "," and
//   more than 15 significant digits;
// - more decimals than `decimals` are rounded half away from zero on the typed digits
//   ("0,125" reads 0.13 with two decimals), never refused; `decimals` < 0 keeps them all.
Reading<double> readDecimal(const QString& text, int decimals = 2);

// A whole number typed the same way ("1.500" reads 1500); a fractional part other than
// zeros ("1,5") and values beyond [min, max] are unreadable.
Reading<qint64> readInteger(const QString& text, qint64 min = -2147483647LL - 1, qint64 max = 2147483647LL);

// "1.500,00", "-0,50", "1.234.567,89": `decimals` fixed decimals, thousands grouped.
QString formatDecimal(double value, int decimals = 2);

// As formatDecimal, with at most `maxDecimals` decimals and no trailing zeros
// ("41,667", "12", "1.500,5"); codes are shown without groups ("4711").
QString formatNumber(double value, int maxDecimals, bool groupThousands = true);

}  // namespace desktop
