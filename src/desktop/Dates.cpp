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

QDate parseDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace desktop
