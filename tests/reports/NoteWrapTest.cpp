/*
 * Runs reports::wrapNotes over a table of WrapCase rows, each with text, a width and the lines
 * expected. The one parameterised test reports a failing row by its `what` text. The rows cover
 * empty notes, text at and one past the width, every kind of line break, kept blank lines, runs of
 * blanks and words longer than the width.
 */
#include <gtest/gtest.h>

#include "reports/NoteWrap.h"

namespace {

struct WrapCase {
    const char* what;
    QString text;
    int width;
    QStringList lines;
};

// Each WrapCase becomes one instance of the test below.
class NoteWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(NoteWrap, BreaksAtLineBreaksThenAtBlanksToFitTheWidth)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(reports::wrapNotes(c.text, c.width), c.lines) << c.what;
}

// Generated test names come from the row index, because gtest parameter names may hold only
// letters, digits and underscores, which the spaced `what` texts do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteWrap,
    ::testing::Values(
        WrapCase{"no notes", "", 25, {}},
        WrapCase{"fits", "Ligar de manha", 25, {"Ligar de manha"}},
        WrapCase{"exactly the width", "1234567890 1234567890 123", 25, {"1234567890 1234567890 123"}},
        WrapCase{"one past the width", "1234567890 1234567890 1234", 25, {"1234567890 1234567890", "1234"}},
        WrapCase{"words", "pediu orcamento do compressor grande para janeiro", 25,
                 {"pediu orcamento do", "compressor grande para", "janeiro"}},
        WrapCase{"line breaks of every kind", "um\r\ndois\ntres\rquatro", 25, {"um", "dois", "tres", "quatro"}},
        WrapCase{"blank line kept, final break dropped", "um\r\n\r\ndois\r\n", 25, {"um", "", "dois"}},
        WrapCase{"runs of blanks become one", "  a   b  ", 25, {"a b"}},
        WrapCase{"a word longer than the width is cut", "x ABCDEFGHIJKLMNOPQRSTUVWXYZabcd y", 10,
                 {"x", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZabcd", "y"}},
        WrapCase{"its last piece takes the next words", "ABCDEFGHIJKL mn op", 10, {"ABCDEFGHIJ", "KL mn op"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
