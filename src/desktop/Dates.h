#pragma once
#include <QDate>
#include <QString>

#include "desktop/Reading.h"

namespace desktop {

// Dates are shown and typed as dd/mm/yyyy throughout the program.
inline constexpr const char* shortDateFormat = "dd/MM/yyyy";

// Makes Portuguese (Brazil) the process locale, so that widgets and number
// texts follow it. Returns whether the locale's own short date format is
// dd/MM/yyyy; formatDate and parseDate use dd/MM/yyyy in any case.
bool fixDateFormat();

QString formatDate(const QDate& date);  // "dd/MM/yyyy"; empty for an invalid date
QDate parseDate(const QString& text);   // readDate's date; invalid when empty or unreadable

// A typed date: d/m/yyyy or dd/mm/yyyy, blanks around ignored. Empty when nothing but
// blanks, "/" and a mask's "_" was typed (an untouched "__/__/____" box). A two-digit
// year ("1/2/24") is unreadable rather than given a century, as is a day the calendar
// lacks ("31/02/2024") and any other text.
Reading<QDate> readDate(const QString& text);

}  // namespace desktop
