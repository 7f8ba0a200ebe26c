#include "common/TaxNumbers.h"

#include "desktop/Dialogs.h"

namespace common {

namespace {

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Since July 2026 the first twelve positions of a CNPJ may also hold the
// letters A to Z (upper case only); the check digits stay digits.
bool isCnpjBaseCharacter(QChar c)
{
    return isDecimalDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A character counts as its code minus 48: '0'..'9' give 0..9, 'A' gives 17.
int characterValue(QChar c)
{
    return c.unicode() - 48;
}

// Check digit over the digits of `base`: weights 2, 3, ... from the rightmost
// digit, restarting at 2 after `maxWeight`; 11 minus the remainder, above 9 gives 0.
int checkDigit(const QString& base, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        sum += characterValue(base.at(i)) * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int c = 11 - sum % 11;
    return c > 9 ? 0 : c;
}

// Rebuilds the number from its first `baseLength` digits and compares it with the
// whole text. `maxWeight` is 9 for a CNPJ (weights cycle 2..9) and large enough
// never to cycle for a CPF (weights 2..10, then 2..11).
bool validate(const QString& text, qsizetype baseLength, int maxWeight, bool (*baseCharacter)(QChar),
              const QString& message, bool showMessage)
{
    if (text.size() < baseLength)
        return false;
    QString rebuilt = text.left(baseLength);
    for (QChar c : rebuilt) {
        if (!baseCharacter(c))
            return false;
    }
    rebuilt += QString::number(checkDigit(rebuilt, maxWeight));
    rebuilt += QString::number(checkDigit(rebuilt, maxWeight));
    if (rebuilt == text)
        return true;
    if (showMessage) {
        desktop::dialogs().messageBox(message, QStringLiteral("Atenção"), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
    }
    return false;
}

}  // namespace

bool ValidaCGC(const QString& digits, bool showMessage)
{
    return validate(digits, 12, 9, isCnpjBaseCharacter, QStringLiteral("C.G.C. Invalido"), showMessage);
}

bool ValidaCPF(const QString& digits, bool showMessage)
{
    return validate(digits, 9, 11, isDecimalDigit, QStringLiteral("CPF Invalido"), showMessage);
}

QString formatTaxNumber(const QString& cgc)
{
    if (cgc.length() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(cgc.mid(0, 2), cgc.mid(2, 3), cgc.mid(5, 3), cgc.mid(8, 4), cgc.mid(12, 2));
    if (cgc.length() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(cgc.mid(0, 3), cgc.mid(3, 3), cgc.mid(6, 3), cgc.mid(9, 2));
    return cgc;
}

}  // namespace common
