// A raw print file read back as pages: what a PDF of the report draws.
#include <gtest/gtest.h>

#include "reports/PrintedText.h"

namespace {

TEST(PrintedPages, ThePagesOfARawFileWithEveryCharacterInItsColumn)
{
    // pageLength cuts the lines into pages. In the first case, three lines fill page one and the
    // rest start page two.
    struct Case {
        const char* why;
        QByteArray raw;
        int pageLength;
        QList<QStringList> pages;
    };
    const QList<Case> cases{
        {"each page's compression code and six-lines code go, pages are page-length lines",
         "\x0f\x1b" "2A\r\nB\r\n \r\n\x0f\x1b" "2C\r\nD\r\n", 3, {{"A", "B", " "}, {"C", "D"}}},
        {"normal print's code goes too", "\x12\x1b" "2X\r\n", 66, {{"X"}}},
        {"without a compression code nothing is taken from the first line", "\x1b" "2X\r\n", 66, {{"X"}}},
        {"an escape sequence in a line keeps the columns after it", "AB\x1b" "EC\r\n", 66, {{"AB  C"}}},
        {"another control character is one blank", "A\x0e" "B\r\n", 66, {{"A B"}}},
        {"Windows-1252 letters and signs", "A\xe7\xe3o \x80 \x93x\x94\r\n", 66, {{QString::fromUtf8("Ação € “x”")}}},
        {"nothing printed, no page", "", 66, {}},
    };
    // printedPages returns one string list per page, so empty input yields no pages rather than
    // one empty page.
    for (const Case& c : cases)
        EXPECT_EQ(reports::printedPages(c.raw, c.pageLength), c.pages) << c.why;
}

}  // namespace
