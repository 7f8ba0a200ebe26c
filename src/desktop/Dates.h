#pragma once
#include <QDate>
#include <QString>

namespace desktop {

// Dates are shown and typed as dd/mm/yyyy throughout the program.
inline constexpr const char* shortDateFormat = "dd/MM/yyyy";

// Makes Portuguese (Brazil) the process locale, so that widgets and number
// texts follow it. Returns whether the locale's own short date format is
// dd/MM/yyyy; formatDate and parseDate use dd/MM/yyyy in any case.
bool fixDateFormat();

QString formatDate(const QDate& date);  // "dd/MM/yyyy"; empty for an invalid date
QDate parseDate(const QString& text);   // d/m/yyyy or dd/mm/yyyy (blanks around allowed); invalid otherwise

}  // namespace desktop
