#pragma once
#include <QDate>
#include <QString>

namespace common {

// Money rounding of the consults' totals and interest: `value` rounded to
// `decimals` places (1 to 6; any other number of places rounds to an integer),
// half away from zero. The value is first fixed at four places beyond the wanted
// ones, so 2.345 rounds to 2.35 although its double is 2.34499...
double Arredonda(int decimals, double value);

// `text` without any occurrence of `c`.
QString RemoveCaractere(const QString& text, QChar c);

// 1-based position of the first occurrence of `pattern` in `text` (case
// sensitive); 0 when it does not occur or is longer than the text.
int PosicaoTexto(const QString& text, const QString& pattern);

// Accented letters lose their accent (keeping their case), "ç"/"Ç" become
// "c"/"C", "ª" and "°" become "a" and "o", the characters , < > ' become
// blanks; the result is trimmed.
QString LimpaAcentos(const QString& text);

// Removes / ( ) * # $ & § ~ ^ ´ ` º and ', then applies LimpaAcentos.
QString LimpaEspeciais(const QString& text);

// Every "/" replaced by ".".
QString BarraParaPonto(const QString& text);

// Only the decimal digits 0-9 of the text, in their order.
QString SoDigitos(const QString& text);

// A tax number reduced to what identifies it: the digits and the letters A-Z
// (lower-case letters upper-cased), in their order. Use it in place of SoDigitos
// for CNPJs, whose first twelve positions may be letters.
QString SoDigitosCnpj(const QString& text);

// The operator's message for a text typed where a whole number is wanted.
QString notAnIntegerMessage(const QString& text);

// Day of the month, 1 to 31 (0 for an empty date).
int DiaDoMes(const QDate& date);

}  // namespace common
