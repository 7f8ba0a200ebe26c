/*
 * Checks the Brazilian-style reading and writing of numbers, where "." groups thousands and ","
 * marks the decimals. Each test walks a table of typed text or values through readDecimal,
 * readInteger, formatDecimal or formatNumber and compares the result with the expected outcome. A
 * Reading carries a state (Empty, Value or Unreadable), a value that is checked only for Value,
 * and a variant that is null whenever no value was read. The last test reads each formatted value
 * back with readDecimal to show that formatting and reading agree.
 */
#include <gtest/gtest.h>

#include <QList>

#include "desktop/Numbers.h"

using namespace desktop;

namespace {

using State = Reading<double>::State;

// Turns a state into a word so that a failed EXPECT_STREQ prints "empty" against "unreadable"
// rather than two enum numbers; any state that is neither Empty nor Value prints as "unreadable".
const char* stateName(State s)
{
    return s == State::Empty ? "empty" : s == State::Value ? "value" : "unreadable";
}

}  // namespace

// A dot followed by other than exactly three digits cannot be a thousands group, so "1.5" and
// "1500.00" are refused rather than guessed; extra decimals are rounded on the typed digits, so
// "9,995" at 2 places becomes 10.
TEST(Numbers, ReadDecimalAsTypedTheBrazilianWay)
{
    struct Case {
        QString text;
        State state;
        double value;
    };
    const QList<Case> cases = {
        // The three ways staff type fifteen hundred.
        {"1500,00", State::Value, 1500},
        {"1.500,00", State::Value, 1500},
        {"1500", State::Value, 1500},
        // "." groups thousands, "," marks the decimals.
        {"1.500", State::Value, 1500},
        {"1,5", State::Value, 1.5},
        {"1.500,5", State::Value, 1500.5},
        {"1.234.567,89", State::Value, 1234567.89},
        {",5", State::Value, 0.5},
        {"1500,", State::Value, 1500},
        {"0", State::Value, 0},
        {"007", State::Value, 7},
        // Sign and blanks around.
        {"-1.500,25", State::Value, -1500.25},
        {"+12", State::Value, 12},
        {"-0,00", State::Value, 0},
        {"  1.500,00  ", State::Value, 1500},
        // More decimals than the box keeps: rounded half away from zero on the typed digits.
        {"0,125", State::Value, 0.13},
        {"0,124", State::Value, 0.12},
        {"-0,125", State::Value, -0.13},
        {"9,995", State::Value, 10},
        {"999,999", State::Value, 1000},
        // Nothing typed.
        {"", State::Empty, 0},
        {"   ", State::Empty, 0},
        // Guessing would store a wrong value: refused.
        {"1.5", State::Unreadable, 0},
        {"1.50", State::Unreadable, 0},
        {"1500.00", State::Unreadable, 0},
        {"1.5000", State::Unreadable, 0},
        {"1500.000", State::Unreadable, 0},
        {"1.500.00", State::Unreadable, 0},
        {".500", State::Unreadable, 0},
        {"1.500,00,1", State::Unreadable, 0},
        {"1 500,00", State::Unreadable, 0},
        {"- 15", State::Unreadable, 0},
        {"12a", State::Unreadable, 0},
        {"R$ 10,00", State::Unreadable, 0},
        {"1e3", State::Unreadable, 0},
        {"-", State::Unreadable, 0},
        {",", State::Unreadable, 0},
        {"--1", State::Unreadable, 0},
        {"1-", State::Unreadable, 0},
        {"\u0661\u0662", State::Unreadable, 0},  // digits, but not ours
        {"1234567890123456", State::Unreadable, 0},
    };
    for (const Case& c : cases) {
        // The text is quoted in the trace so that leading and trailing blanks show in a failure.
        SCOPED_TRACE('"' + c.text.toStdString() + '"');
        const Reading<double> r = readDecimal(c.text, 2);
        EXPECT_STREQ(stateName(r.state), stateName(c.state));
        // The value is compared only when a value is expected, because empty and unreadable
        // readings carry no meaningful number.
        if (c.state == State::Value)
            EXPECT_DOUBLE_EQ(r.value, c.value);
        EXPECT_EQ(r.variant().isNull(), c.state != State::Value);
    }
}

// The second argument sets how many decimals are kept: 6 keeps 41.6667, 0 rounds it to 42, and -1
// keeps every typed digit, as 0.1234567 shows.
TEST(Numbers, DecimalsKeptFollowTheBox)
{
    EXPECT_DOUBLE_EQ(readDecimal("41,6667", 6).value, 41.6667);
    EXPECT_DOUBLE_EQ(readDecimal("41,6667", 0).value, 42);
    EXPECT_DOUBLE_EQ(readDecimal("0,1234567", -1).value, 0.1234567);
}

// The bounds -9999..9999 are inclusive: "10.000" reads as 10000, past 9999, and is refused;
// "15,00" passes because its fraction is zero, while "1,5" is refused.
TEST(Numbers, ReadIntegerRefusesFractionsAndOutOfRange)
{
    struct Case {
        QString text;
        Reading<qint64>::State state;
        qint64 value;
    };
    using S = Reading<qint64>::State;
    const QList<Case> cases = {
        {"30", S::Value, 30},
        {"1.500", S::Value, 1500},
        {"-2", S::Value, -2},
        {"15,00", S::Value, 15},
        {"", S::Empty, 0},
        {"1,5", S::Unreadable, 0},
        {"10.000", S::Unreadable, 0},  // beyond the box's 9999
        {"30 dias", S::Unreadable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text.toStdString() + '"');
        const Reading<qint64> r = readInteger(c.text, -9999, 9999);
        // The states are compared as ints so that gtest can print them when they differ.
        EXPECT_EQ(int(r.state), int(c.state));
        if (c.state == S::Value)
            EXPECT_EQ(r.value, c.value);
    }
}

// formatDecimal always shows the given number of places, while formatNumber shows at most that
// many and drops trailing zeros; -0.001 at 2 places shows "0,00", with no minus sign.
TEST(Numbers, FormatGroupsThousandsWithTwoDecimals)
{
    struct Case {
        double value;
        QString fixed;   // formatDecimal(value, 2)
        QString loose;   // formatNumber(value, 6)
    };
    const QList<Case> cases = {
        {1500, "1.500,00", "1.500"},
        {1000, "1.000,00", "1.000"},
        {999.99, "999,99", "999,99"},
        {0, "0,00", "0"},
        {0.5, "0,50", "0,5"},
        {-1500.25, "-1.500,25", "-1.500,25"},
        {-0.001, "0,00", "-0,001"},
        {1234567.891, "1.234.567,89", "1.234.567,891"},
        {999999999.99, "999.999.999,99", "999.999.999,99"},
        {41.6667, "41,67", "41,6667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed.toStdString());
        EXPECT_EQ(formatDecimal(c.value, 2), c.fixed);
        EXPECT_EQ(formatNumber(c.value, 6), c.loose);
        // What is shown reads back as the value shown.
        EXPECT_EQ(formatDecimal(readDecimal(c.fixed, 2).value, 2), c.fixed);
    }
    // With false as the third argument the thousands are not grouped, so a code such as 4711 shows
    // as typed.
    EXPECT_EQ(formatNumber(4711, 6, false), "4711");  // a code
    EXPECT_EQ(formatNumber(1234567.5, 2, false), "1234567,5");
}
