/*
 * Sets the Brazilian locale and converts dates to and from dd/MM/yyyy text. parseDate reduces
 * readDate's empty, unreadable or valid result to a date that is invalid in both failure cases.
 */
#include "desktop/Dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace desktop {

bool fixDateFormat()
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    return brazil.dateFormat(QLocale::ShortFormat) == QLatin1String(shortDateFormat);
}

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QLatin1String(shortDateFormat)) : QString();
}

Reading<QDate> readDate(const QString& text)
{
    // Only a copy is stripped, so an untouched "__/__/____" counts as empty while the pattern
    // still runs on the trimmed original.
    if (QString(text).remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed().isEmpty())
        return Reading<QDate>::empty();
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return Reading<QDate>::unreadable();
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // QDate rejects days the month lacks, so "31/02/2024" is unreadable rather than moved on.
    return date.isValid() ? Reading<QDate>::of(date) : Reading<QDate>::unreadable();
}

QDate parseDate(const QString& text)
{
    const Reading<QDate> r = readDate(text);
    return r.hasValue() ? r.value : QDate();
}

}  // namespace desktop
