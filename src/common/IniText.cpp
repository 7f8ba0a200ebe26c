/*
 * Finds one key's value in ini bytes: they are decoded once, then read line by line while tracking
 * whether the current line lies in the wanted section.
 */
#include "common/IniText.h"

#include <QStringDecoder>
#include <QStringList>

namespace common {

namespace {

QString decodeIni(const QByteArray& bytes)
{
    // Stateless, so the whole buffer is checked at once; any invalid sequence sets hasError and
    // sends the bytes to the ANSI decoder instead.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Files written by the suite's Windows programs are in the ANSI code page.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

QString unquoted(const QString& v)
{
    // Only a matching pair is removed: "abc" gives abc, while "abc' or a lone quote stays as
    // written.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

QString iniText(const QByteArray& contents, const QString& section, const QString& key)
{
    const QString text = decodeIni(contents);
    bool inSection = false;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Any header after the matching section ends the search, even a header with a
            // different name.
            if (inSection)
                return {};  // the first section of that name is the one read
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return unquoted(line.mid(eq + 1).trimmed());
    }
    return {};
}

}  // namespace common
