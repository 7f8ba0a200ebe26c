/*
 * Tests the date helpers and the replaceable clock. formatDate and parseDate convert between QDate
 * and day/month/four-digit-year text, and each valid date survives a round trip through them.
 * readDate sorts text into a value, an empty box or unreadable input. fixDateFormat sets the
 * process locale. setClock swaps the time source that desktop::clock() hands out.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "desktop/Clock.h"
#include "desktop/Dates.h"

using namespace desktop;

TEST(Dates, FormatIsDayMonthFourDigitYear)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(formatDate(QDate(1999, 12, 31)), "31/12/1999");
    // A null QDate formats to an empty string, so an empty date box needs no special case.
    EXPECT_EQ(formatDate(QDate()), QString());
    // The activity log cuts month and year out of this text by position.
    const QString text = formatDate(QDate(2024, 3, 9));
    // The text is fixed-width dd/MM/yyyy, so the month is always at characters 3 to 4 and the year
    // at 6 to 9, e.g. "09/03/2024" gives "03" and "2024".
    EXPECT_EQ(text.mid(3, 2), "03");
    EXPECT_EQ(text.mid(6, 4), "2024");
}

TEST(Dates, ParseAcceptsOnlyRealDayMonthYearDates)
{
    struct Case {
        QString text;
        QDate date;
    };
    // Single-digit fields and surrounding blanks are accepted. A day, month or year outside the
    // calendar gives a null date, so 29/02 is valid in 2024 but not in 2023. Two-digit years,
    // other separators and trailing characters are rejected.
    const QList<Case> cases = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 05/03/2024 ", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"31/04/2024", QDate()},
        {"05/13/2024", QDate()},
        {"00/01/2024", QDate()},
        {"05/03/24", QDate()},
        {"2024-03-05", QDate()},
        {"03/05/2024x", QDate()},
        {"  /  /    ", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDate(c.text), c.date) << '"' << c.text.toStdString() << '"';
}

TEST(Dates, ReadTellsEmptyFromUnreadable)
{
    using S = Reading<QDate>::State;
    struct Case {
        QString text;
        S state;
        QDate date;
    };
    // Separators with nothing between them count as empty, just as an empty string does. Text with
    // a partial or impossible date is unreadable, so a caller can tell a blank field from a
    // mistyped one.
    const QList<Case> cases = {
        {"1/2/2024", S::Value, QDate(2024, 2, 1)},
        {"01/02/2024", S::Value, QDate(2024, 2, 1)},
        {" 1/02/2024", S::Value, QDate(2024, 2, 1)},
        {"", S::Empty, QDate()},
        {"  /  /    ", S::Empty, QDate()},   // a blank masked box
        {"__/__/____", S::Empty, QDate()},
        {"//", S::Empty, QDate()},
        {"31/02/2024", S::Unreadable, QDate()},
        {"1/2/24", S::Unreadable, QDate()},  // no century is guessed
        {"1/2/", S::Unreadable, QDate()},
        {"1-2-2024", S::Unreadable, QDate()},
        {"12a", S::Unreadable, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text.toStdString() + '"');
        const Reading<QDate> r = readDate(c.text);
        EXPECT_EQ(int(r.state), int(c.state));
        EXPECT_EQ(r.value, c.date);
        // variant() is null unless a date was read, so an empty box and an unreadable one both
        // store as null.
        EXPECT_EQ(r.variant().isNull(), c.state != S::Value);
    }
}

TEST(Dates, RoundTripOverYearsAndMonthEnds)
{
    // The range crosses 2000-01-01, the leap day 2000-02-29 and every month end of 2000, one day
    // at a time.
    for (QDate d(1999, 12, 25); d <= QDate(2001, 3, 5); d = d.addDays(1))
        ASSERT_EQ(parseDate(formatDate(d)), d) << formatDate(d).toStdString();
}

TEST(Dates, ProcessLocaleIsBrazilian)
{
    // The default locale is captured before fixDateFormat changes it and restored at the end, so
    // later tests see the locale they started with.
    const QLocale saved;
    EXPECT_TRUE(fixDateFormat());
    const QLocale now;
    EXPECT_EQ(now.language(), QLocale::Portuguese);
    EXPECT_EQ(now.territory(), QLocale::Brazil);
    // Widgets and texts that follow the process locale show the same dates.
    EXPECT_EQ(now.toString(QDate(2024, 3, 5), QLocale::ShortFormat), "05/03/2024");
    QLocale::setDefault(saved);
}

TEST(Clock, FixedClockReplacesTheSystemClock)
{
    // The fixed time of 23:59 on a leap day, then midnight of the next day, checks that today()
    // follows the fixed time and not the real clock.
    FixedClock fixed(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    setClock(&fixed);
    EXPECT_EQ(desktop::clock().today(), QDate(2024, 2, 29));
    fixed.set(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(desktop::clock().today(), QDate(2024, 3, 1));
    // Passing nullptr puts the system clock back; the 5-second tolerance only allows for time
    // spent running the test.
    setClock(nullptr);
    EXPECT_LE(qAbs(desktop::clock().now().secsTo(QDateTime::currentDateTime())), 5);
}
