/*
 * Drives the two tax-number validators through tables of cases, each run with scripted dialogs so
 * the test sees both the boolean answer and any box the validator raised. A case names its
 * validator, its input, the expected answer and the single error message it must show, or none.
 * One TEST_P body serves both the CNPJ and the CPF suites. A separate test passes false as the
 * second argument and checks that nothing is shown even for wrong check digits.
 */
#include <gtest/gtest.h>

#include "common/TaxNumbers.h"
#include "desktop/ScriptedDialogs.h"

namespace {

using Validator = bool (*)(const QString&, bool);

// One row of the table. The name labels the generated test through PrintTo and the naming lambdas,
// so it must be a valid gtest name and unique within its suite.
struct TaxCase {
    const char* name;
    // Called with the text and true, the flag that lets a failure reach the operator.
    Validator validate;
    QString text;
    bool valid;
    QString message;  // empty: nothing may be shown
};

// Lets gtest print a failing parameter as its case name rather than as the struct's raw bytes.
void PrintTo(const TaxCase& c, std::ostream* os) { *os << c.name; }

class TaxNumberCheck : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxNumberCheck, AnswersAndTellsTheOperatorOnlyWhenDue)
{
    const TaxCase& c = GetParam();
    // Created before the validator runs. The checks below read back what it recorded during the
    // call.
    desktop::ScriptedDialogs dialogs;
    if (!c.message.isEmpty())
        dialogs.expectBox(c.message, QStringLiteral("Atenção"), desktop::Answer::Ok);

    EXPECT_EQ(c.validate(c.text, true), c.valid);

    // Either nothing was recorded, or exactly one message box appeared with this text, the
    // caption, the error kind and a lone Ok button.
    if (c.message.isEmpty()) {
        // On failure, streams every recorded text so a stray box can be seen.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    } else {
        ASSERT_EQ(dialogs.shown().size(), 1);
        const auto& box = dialogs.shown().first();
        EXPECT_EQ(box.call, desktop::ScriptedDialogs::Call::MessageBox);
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(box.kind, desktop::MsgKind::Error);
        EXPECT_EQ(box.buttons, desktop::Buttons::Ok);
    }
}

const QString kCnpjMessage = QStringLiteral("C.G.C. Invalido");
const QString kCpfMessage = QStringLiteral("CPF Invalido");

// The cases show when a rejection stays silent. A 14-character CNPJ fails silently if its first
// twelve characters are not all digits or upper-case letters, or if fewer than twelve are given,
// as with "cpfLength" and "empty". Any other failure shows the message, even for wrong lengths
// past twelve, such as "thirteenDigits" and "trailingBlank".
INSTANTIATE_TEST_SUITE_P(
    Cnpj, TaxNumberCheck,
    ::testing::Values(
        TaxCase{"valid", common::ValidaCGC, "11222333000181", true, {}},
        TaxCase{"checkDigitsFromRemaindersZeroAndOne", common::ValidaCGC, "71046563414800", true, {}},
        TaxCase{"oneRepeatedDigit", common::ValidaCGC, "00000000000000", true, {}},
        TaxCase{"wrongSecondDigit", common::ValidaCGC, "11222333000180", false, kCnpjMessage},
        TaxCase{"wrongFirstDigit", common::ValidaCGC, "11222333000191", false, kCnpjMessage},
        TaxCase{"punctuationWithinTwelve", common::ValidaCGC, "11.222.333/0001-81", false, {}},
        TaxCase{"punctuationAfterTwelve", common::ValidaCGC, "112223330001-81", false, kCnpjMessage},
        TaxCase{"thirteenDigits", common::ValidaCGC, "1122233300018", false, kCnpjMessage},
        TaxCase{"trailingBlank", common::ValidaCGC, "11222333000181 ", false, kCnpjMessage},
        TaxCase{"cpfLength", common::ValidaCGC, "52998224725", false, {}},
        TaxCase{"empty", common::ValidaCGC, "", false, {}},
        TaxCase{"alphanumericOfficialExample", common::ValidaCGC, "12ABC34501DE35", true, {}},
        TaxCase{"alphanumericWrongCheckDigit", common::ValidaCGC, "12ABC34501DE36", false, kCnpjMessage},
        TaxCase{"alphanumericLowerCaseRefused", common::ValidaCGC, "12abc34501de35", false, {}},
        TaxCase{"letterInCheckDigits", common::ValidaCGC, "12ABC34501DE3A", false, kCnpjMessage},
        TaxCase{"cpfStaysDigitsOnly", common::ValidaCPF, "5299822A725", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the same pattern with a block of nine. Punctuation inside the first nine characters
// fails silently. Once nine digits are present, a short, long or punctuated tail shows the
// message.
INSTANTIATE_TEST_SUITE_P(
    Cpf, TaxNumberCheck,
    ::testing::Values(
        TaxCase{"valid", common::ValidaCPF, "52998224725", true, {}},
        TaxCase{"checkDigitsFromRemaindersZeroAndOne", common::ValidaCPF, "69848661700", true, {}},
        TaxCase{"oneRepeatedDigit", common::ValidaCPF, "11111111111", true, {}},
        TaxCase{"wrongSecondDigit", common::ValidaCPF, "52998224724", false, kCpfMessage},
        TaxCase{"wrongFirstDigit", common::ValidaCPF, "52998224735", false, kCpfMessage},
        TaxCase{"punctuationWithinNine", common::ValidaCPF, "529.982.247-25", false, {}},
        TaxCase{"punctuationAfterNine", common::ValidaCPF, "529982247-25", false, kCpfMessage},
        TaxCase{"tenDigits", common::ValidaCPF, "5299822472", false, kCpfMessage},
        TaxCase{"cnpjGiven", common::ValidaCPF, "11222333000181", false, kCpfMessage},
        TaxCase{"empty", common::ValidaCPF, "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both inputs carry a wrong second check digit, which shows the box when true is passed. With
// false, both are still rejected but nothing is recorded.
TEST(TaxNumberCheck, StaysSilentWhenTheCallerAsksSo)
{
    desktop::ScriptedDialogs dialogs;
    EXPECT_FALSE(common::ValidaCGC(QStringLiteral("11222333000180"), false));
    EXPECT_FALSE(common::ValidaCPF(QStringLiteral("52998224724"), false));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace
