#include "reports/NoteWrap.h"

#include <QRegularExpression>

namespace reports {

namespace {

// One line of the text (no line breaks in it) wrapped to the width.
void wrapLine(const QString& line, int width, QStringList& out)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString current;
    for (QString word : line.split(blanks, Qt::SkipEmptyParts)) {
        if (!current.isEmpty() && current.size() + 1 + word.size() <= width) {
            current += QLatin1Char(' ') + word;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        while (word.size() > width) {
            out << word.left(width);
            word.remove(0, width);
        }
        current = word;
    }
    out << current;  // an empty line of the text stays an empty line
}

}  // namespace

QStringList wrapNotes(const QString& text, int width)
{
    QStringList out;
    if (text.isEmpty() || width < 1)
        return out;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    for (const QString& line : normalized.split(QLatin1Char('\n')))
        wrapLine(line, width, out);
    return out;
}

}  // namespace reports
