/*
 * Checks the shared text and number helpers against fixed inputs. It covers rounding at a chosen
 * number of places, accent and symbol stripping, a one-based substring search, single-character
 * removal and replacement, digit extraction for tax numbers, and the day of a date. Each test
 * loops over a table of inputs and exact outputs, streaming the input into the failure message so
 * a broken row can be told apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TextRoutines.h"

namespace {

struct RoundCase {
    int decimals;
    double value;
    double expected;
};

// From 1 to 6 decimals, Arredonda rounds half away from zero at that place. Any other count rounds
// to an integer: with 7 places, 2.5 gives 3.0, and with -1 places, 14.7 gives 15.0. 1.005 is
// stored slightly below itself, yet it must still give 1.01.
TEST(Arredonda, RoundsHalfAwayFromZeroAtTheWantedPlaces)
{
    const RoundCase cases[] = {
        {2, 2.345, 2.35},       // the double is 2.34499..., the guard places fix it
        {2, 2.3449, 2.34},
        {2, 0.125, 0.13},
        {2, 1.005, 1.01},
        {2, 2.3, 2.3},
        {1, 0.05, 0.1},
        {1, 0.04, 0.0},
        {3, 1.0005, 1.001},
        {6, 1.0000005, 1.000001},
        {6, 0.0000004, 0.0},
        {2, 999999999.995, 1000000000.0},
        {2, 123456789.994, 123456789.99},
        {7, 2.5, 3.0},          // outside 1..6: an integer
        {7, 2.4999, 2.0},
        {0, 1.5, 2.0},
        {-1, 14.7, 15.0},
        {2, 0.0, 0.0},
        {2, -2.345, -2.35},     // negatives mirror the positives
        {2, -2.3449, -2.34},
        {2, -0.125, -0.13},
        {7, -2.5, -3.0},
    };
    for (const RoundCase& c : cases) {
        EXPECT_DOUBLE_EQ(common::Arredonda(c.decimals, c.value), c.expected)
            << c.value << " at " << c.decimals << " places";
    }
}

// Tiny negatives that round to zero must give +0.0. signbit is needed because -0.0 == 0.0, so an
// equality check alone would pass either sign.
TEST(Arredonda, NeverGivesANegativeZero)
{
    EXPECT_FALSE(std::signbit(common::Arredonda(2, -0.004)));
    EXPECT_FALSE(std::signbit(common::Arredonda(2, -0.0)));
}

TEST(Arredonda, KeepsValuesBeyondTheGuardRange)
{
    // Too large for four guard places at six decimals: rounded without them.
    EXPECT_DOUBLE_EQ(common::Arredonda(2, 1.0e15 + 0.25), 1.0e15 + 0.25);
    // These magnitudes come back unchanged, whatever the place count.
    EXPECT_DOUBLE_EQ(common::Arredonda(6, 1.0e13), 1.0e13);
    EXPECT_DOUBLE_EQ(common::Arredonda(6, 2.0e20), 2.0e20);
    // NaN passes through as NaN rather than becoming zero.
    EXPECT_TRUE(std::isnan(common::Arredonda(2, std::nan(""))));
}

// Accented vowels and Ç become plain letters, and ª and ° become a and o. Commas, angle brackets
// and quotes become blanks. Only the ends are trimmed, including tabs and CR/LF, so " João, Ávila
// " keeps two inner blanks. Input holding only blanks and punctuation ends empty.
TEST(TextCleaning, LimpaAcentos)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" João, Ávila "), QStringLiteral("Joao  Avila")},
        {QStringLiteral("AÇÃO ção"), QStringLiteral("ACAO cao")},
        {QStringLiteral("àáâãä èéêë ìíîï òóôõö ùúûü"), QStringLiteral("aaaaa eeee iiii ooooo uuuu")},
        {QStringLiteral("ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ"), QStringLiteral("AAAAA EEEE IIII OOOOO UUUU")},
        {QStringLiteral("1ª 2° <x> 'y'"), QStringLiteral("1a 2o  x   y")},
        {QStringLiteral("Nº ñ ß"), QStringLiteral("Nº ñ ß")},  // not in the set: kept
        {QStringLiteral("\tNome\r\n"), QStringLiteral("Nome")},
        {QStringLiteral(" , ' "), QString()},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(common::LimpaAcentos(in), out) << in.toStdString();
}

// Unlike LimpaAcentos, brackets, slashes, symbols and quotes are dropped outright, while commas
// still become blanks. In "5, apto", the comma turns into a second space. Accents are also
// stripped.
TEST(TextCleaning, LimpaEspeciais)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Rua (A)/B*#$&§~^´`º'"), QStringLiteral("Rua AB")},
        {QStringLiteral("D'Ávila & Cia"), QStringLiteral("DAvila  Cia")},  // the quote goes, not blanked
        {QStringLiteral("Nº 5, apto"), QStringLiteral("N 5  apto")},
        {QStringLiteral("São Paulo/SP"), QStringLiteral("Sao PauloSP")},
        {QStringLiteral(" (Loja) "), QStringLiteral("Loja")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(common::LimpaEspeciais(in), out) << in.toStdString();
}

// Gives the one-based index of the first match, or 0 when there is none. "abcabc" / "ca" gives 3.
// The search is case-sensitive.
TEST(TextCleaning, PosicaoTexto)
{
    struct Case {
        QString text;
        QString pattern;
        int position;
    };
    const Case cases[] = {
        {"abcdef", "def", 4},  // at the very end
        {"abc", "abc", 1},
        {"abcabc", "ca", 3},
        {"abcabc", "bc", 2},    // the first of two
        {"abc", "abcd", 0},     // longer than the text
        {"abc", "x", 0},
        {"ABC", "b", 0},        // case matters
        {"", "a", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::PosicaoTexto(c.text, c.pattern), c.position)
            << c.text.toStdString() << " / " << c.pattern.toStdString();
    }
}

// RemoveCaractere drops every occurrence and is case-sensitive. BarraParaPonto swaps each slash
// for a dot. SoDigitos keeps only ASCII 0-9.
TEST(TextCleaning, CharacterRoutines)
{
    EXPECT_EQ(common::RemoveCaractere("12.345.678", '.'), "12345678");
    EXPECT_EQ(common::RemoveCaractere("aaa", 'a'), "");
    EXPECT_EQ(common::RemoveCaractere("Aa", 'a'), "A");
    EXPECT_EQ(common::RemoveCaractere("abc", 'x'), "abc");

    EXPECT_EQ(common::BarraParaPonto("01/02/2024"), "01.02.2024");
    EXPECT_EQ(common::BarraParaPonto("//"), "..");
    EXPECT_EQ(common::BarraParaPonto("sem barra"), "sem barra");

    EXPECT_EQ(common::SoDigitos("11.222.333/0001-81"), "11222333000181");
    EXPECT_EQ(common::SoDigitos("(51) 3333-4444 r.12"), "513333444412");
    EXPECT_EQ(common::SoDigitos("abc"), "");
    // Only 0-9 count: digits of other scripts are not tax-number digits.
    EXPECT_EQ(common::SoDigitos(QStringLiteral("١٢3")), "3");

    // A CNPJ keeps its letters when reduced.
    EXPECT_EQ(common::SoDigitosCnpj("12.ABC.345/01DE-35"), "12ABC34501DE35");
    // Lower-case letters are kept and upper-cased, unlike in ValidaCGC, which refuses them.
    EXPECT_EQ(common::SoDigitosCnpj("12.abc.345/01de-35"), "12ABC34501DE35");
    EXPECT_EQ(common::SoDigitosCnpj("11.222.333/0001-81"), "11222333000181");
}

TEST(TextCleaning, DiaDoMes)
{
    EXPECT_EQ(common::DiaDoMes(QDate(2024, 2, 29)), 29);
    EXPECT_EQ(common::DiaDoMes(QDate(2024, 12, 1)), 1);
    EXPECT_EQ(common::DiaDoMes(QDate(2023, 1, 31)), 31);
    // An invalid date gives 0.
    EXPECT_EQ(common::DiaDoMes(QDate()), 0);
}

}  // namespace
