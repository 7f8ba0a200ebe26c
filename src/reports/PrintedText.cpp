#include "reports/PrintedText.h"

namespace reports {

namespace {

// Windows-1252's characters 0x80 to 0x9F (0 where the code has none).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char16_t kEscape = 27;

// The control sequences of one line as blanks of their width.
QString visibleLine(QStringView line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c == kEscape && i + 1 < line.size()) {
            out += QStringLiteral("  ");
            ++i;
        } else if (c < 0x20) {
            out += u' ';
        } else {
            out += QChar(c);
        }
    }
    return out;
}

}  // namespace

QString fromWindows1252(const QByteArray& raw)
{
    QString out;
    out.reserve(raw.size());
    for (char ch : raw) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F)
            out += QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : u'?');
        else
            out += QChar(char16_t(b));
    }
    return out;
}

QList<QStringList> printedPages(const QByteArray& raw, int pageLength)
{
    const QString text = fromWindows1252(raw);
    QList<QStringList> pages;
    if (pageLength < 1 || text.isEmpty())
        return pages;
    QList<QStringView> lines = QStringView(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (i % pageLength == 0) {
            pages.append(QStringList());
            // The page's prefix: the compression code, then ESC "2" (six lines per inch).
            if (!line.isEmpty() && (line[0] == QChar(15) || line[0] == QChar(18)))
                line = line.mid(1);
            if (line.startsWith(QStringView(u"\x1b" "2")))
                line = line.mid(2);
        }
        pages.last().append(visibleLine(line));
    }
    return pages;
}

}  // namespace reports
