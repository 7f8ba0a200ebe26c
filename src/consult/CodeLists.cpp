/*
 * Splits the text on commas and reads each trimmed piece as a whole number; one unreadable piece
 * refuses the whole list.
 */
#include "consult/CodeLists.h"

namespace consult {

std::optional<QList<int>> parseHistoryCodes(const QString& text)
{
    QList<int> codes;
    if (text.trimmed().isEmpty())
        return codes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        codes << code;
    }
    return codes;
}

}  // namespace consult
