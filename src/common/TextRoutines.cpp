#include "common/TextRoutines.h"

#include <cmath>
#include <limits>

namespace common {

namespace {

// Scale of the extra places that absorb the representation error of a double.
constexpr qint64 kGuard = 10000;

// Trims what the suite counts as blank: every character up to the space.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

double Arredonda(int decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    double scale = 1.0;
    if (decimals >= 1 && decimals <= 6)
        scale = std::pow(10.0, decimals);

    // Negative values round like their magnitude: half away from zero, so that
    // Arredonda(n, -x) is always -Arredonda(n, x).
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    const double guarded = magnitude * scale * kGuard;
    qint64 units = 0;
    if (guarded < 9.0e18) {
        qint64 q = std::llround(guarded);
        // The first of the guard digits decides: 5 or more adds one unit of the last place.
        if ((q % kGuard) / (kGuard / 10) >= 5)
            q += kGuard;
        units = q / kGuard;
    } else {
        // Too large for the guard digits; a double this large carries no
        // fraction at the wanted scale anyway.
        const double rounded = std::round(magnitude * scale);
        if (rounded >= static_cast<double>(std::numeric_limits<qint64>::max()))
            return value;
        units = static_cast<qint64>(rounded);
    }
    if (units == 0)
        return 0.0;
    const double result = static_cast<double>(units) / scale;
    return negative ? -result : result;
}

QString RemoveCaractere(const QString& text, QChar c)
{
    QString result = text;
    result.remove(c);
    return result;
}

int PosicaoTexto(const QString& text, const QString& pattern)
{
    if (pattern.size() > text.size())
        return 0;
    return static_cast<int>(text.indexOf(pattern)) + 1;
}

QString LimpaAcentos(const QString& text)
{
    // The character at position k of `from` becomes the one at position k of `to`.
    static const QString from = QStringLiteral(
        " àáâãäèéêëìíîïòóôõöùúûüçÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇª°,<>'");
    static const QString to = QStringLiteral(
        " aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUCao    ");
    QString result = text;
    for (QChar& c : result) {
        const qsizetype k = from.indexOf(c);
        if (k >= 0)
            c = to.at(k);
    }
    return trimBlanks(result);
}

QString LimpaEspeciais(const QString& text)
{
    static const QString removed = QStringLiteral("/()*#$&§~^´`º'");
    QString result = text;
    for (QChar c : removed)
        result.remove(c);
    return LimpaAcentos(result);
}

QString BarraParaPonto(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('/'), QLatin1Char('.'));
    return result;
}

QString SoDigitos(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result += c;
    }
    return result;
}

QString SoDigitosCnpj(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const QChar u = c.toUpper();
        if ((u >= QLatin1Char('0') && u <= QLatin1Char('9')) || (u >= QLatin1Char('A') && u <= QLatin1Char('Z')))
            result += u;
    }
    return result;
}

QString notAnIntegerMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

int DiaDoMes(const QDate& date)
{
    return date.isValid() ? date.day() : 0;
}

}  // namespace common
