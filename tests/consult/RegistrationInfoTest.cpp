// The registration-information consult's statistics over bills, settlements and invoices.

#include "InfoFixture.h"

#include "consult/RegistrationInfo.h"

namespace {

using consult::DelayCount;
using consult::InfoRequest;
using consult::InfoResult;
using infofixture::Bill;
using infofixture::d;
using infofixture::InfoData;
using infofixture::Invoice;
using infofixture::kInterest;
using infofixture::kMissing;
using infofixture::reais;

// kClient + 1 is used below as a second client whose bills and invoices must not be counted.
constexpr int kClient = 7;

class Consult : public InfoData {
protected:
    // The period runs from 1 January to 30 June of d's default year, which is 2024 by the input
    // test below. An empty list of histories puts no limit on history.
    InfoResult consult(const QList<int>& histories = {}, int filial = 1, int client = kClient)
    {
        InfoRequest rq;
        rq.filial = filial;
        rq.client = client;
        rq.from = d(1, 1);
        rq.to = d(30, 6);
        rq.histories = histories;
        return consult::consultRegistration(company, rq);
    }
};

TEST_F(Consult, TwoSettlementsOneLateOneEarly)
{
    // The bill is issued on 1/2 and due on 10/3. The two settlements come 3 days after and 2 days
    // before the due date.
    bill(kClient, {"100", d(1, 2), d(10, 3), 100.0});
    pay(kClient, "100", d(1, 2), d(13, 3), 50.0);  // 3 days late
    pay(kClient, "100", d(1, 2), d(8, 3), 50.0);   // 2 days early

    const InfoResult r = consult();
    EXPECT_EQ(r.payments, 2);
    EXPECT_EQ(r.early, 1);
    EXPECT_EQ(r.onTime, 0);
    EXPECT_EQ(r.openBills, 0);
    // In the order the settlements' key walks them: entry, payment date.
    EXPECT_EQ(r.delays, (QList<DelayCount>{{-2, 1}, {3, 1}}));
    // The delays are 3 and -2, so the average is (3 - 2) / 2 = 0.5, which truncates to 0 and reads
    // as "Pontual".
    EXPECT_EQ(r.averageDelay(), 0);  // 1 / 2, truncated
    EXPECT_EQ(r.pagamento(), "Pontual");
    // The last payment is the one with the latest date, 13/3, for 50.
    EXPECT_EQ(r.lastPayment, d(13, 3));
    EXPECT_EQ(r.lastPaymentValue, reais(50.0));
}

// The payment text over the delays of the settlements of one bill each.
struct PaymentCase {
    const char* name;
    QList<int> delays;
    QString terms;
    QString expected;
};

// Parameterised tests print each case by its name rather than its bytes.
void PrintTo(const PaymentCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentText : public Consult, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentText, FollowsTheAverageDelay)
{
    const PaymentCase& c = GetParam();
    // Bill i + 1 is due on 1/3 and settled delays[i] days later, so each bill's delay is exactly
    // the listed value.
    for (int i = 0; i < c.delays.size(); ++i) {
        const QString number = QString::number(i + 1);
        bill(kClient, {number, d(1, 2), d(1, 3), 10.0, c.terms});
        pay(kClient, number, d(1, 2), d(1, 3).addDays(c.delays.at(i)), 10.0);
    }
    EXPECT_EQ(consult().pagamento(), c.expected);
}

// An average of 5 days still counts as "Pontual" and 6 starts the delay text; 5.5 truncates to 5
// and 6.5 to 6. Terms "A" give "A VISTA" whatever the delays, and so does having no bills. Each
// test is named after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentText,
    ::testing::Values(PaymentCase{"AverageSix", {6}, "P", "Média de 6 dias de atraso"},
                      PaymentCase{"AverageFive", {5}, "P", "Pontual"},
                      PaymentCase{"FiveAndAHalfTruncatesToFive", {5, 6}, "P", "Pontual"},
                      PaymentCase{"SixAndAHalfTruncatesToSix", {6, 7}, "P", "Média de 6 dias de atraso"},
                      PaymentCase{"LongDelay", {40, 20}, "P", "Média de 30 dias de atraso"},
                      PaymentCase{"EarlyPayer", {-10, -9}, "P", "Pontual"},
                      PaymentCase{"CashTermsWhateverTheDelays", {30, 45}, "A", "A VISTA"},
                      PaymentCase{"NoBillsIsCash", {}, "P", "A VISTA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consult, OneBillOnTermsEndsCashOnly)
{
    // A single bill that is not on terms "A" is enough to clear cashOnly, and blank terms count as
    // not cash.
    bill(kClient, {"1", d(1, 2), d(1, 2), 10.0, "A"});
    bill(kClient, {"2", d(1, 2), d(1, 3), 10.0, ""});  // no terms: not cash
    EXPECT_FALSE(consult().cashOnly);
}

// Both bills share the number D1, so the single settlement on 10/2 is paired with each of them.
// Against the 10/2 due date it is 0 days; against 10/3 it is 29 days early, since February 2024
// has 29 days.
TEST_F(Consult, BillsOfOneNumberShareTheirSettlements)
{
    bill(kClient, {"D1", d(10, 1), d(10, 2), 100.0});
    bill(kClient, {"D1", d(10, 2), d(10, 3), 100.0});
    pay(kClient, "D1", d(10, 1), d(10, 2), 100.0);

    const InfoResult r = consult();
    EXPECT_EQ(r.payments, 2);
    EXPECT_EQ(r.onTime, 1);  // against the first bill's due date
    EXPECT_EQ(r.early, 1);   // against the second's
    EXPECT_EQ(r.delays, (QList<DelayCount>{{0, 1}, {-29, 1}}));
    EXPECT_EQ(r.openBills, 0);
}

TEST_F(Consult, WhatCountsAsAPaymentAndAnOpenBill)
{
    bill(kClient, {"A", d(1, 2), d(1, 3), 100.0});
    pay(kClient, "A", d(1, 2), d(4, 3), 40.0);             // receipt: counts, 3 days
    pay(kClient, "A", d(1, 2), d(9, 3), 60.0, kInterest);  // kind "2": skipped
    bill(kClient, {"B", d(1, 2), d(1, 3), 50.0});
    pay(kClient, "B", d(1, 2), d(4, 3), 50.0, kMissing);   // missing kind: a payment, 3 days
    bill(kClient, {"C", d(1, 2), d(1, 3), 33.33});
    pay(kClient, "C", d(1, 2), d(1, 3), 33.34);            // overpaid: not open
    bill(kClient, {"E", d(1, 2), d(1, 4), 70.0});          // nothing paid

    const InfoResult r = consult();
    // The three payments are A's receipt on 4/3, B's payment with no kind on 4/3, and C's payment
    // on its due date.
    EXPECT_EQ(r.payments, 3);
    EXPECT_EQ(r.onTime, 1);
    EXPECT_EQ(r.delays, (QList<DelayCount>{{3, 2}, {0, 1}}));  // first appearance
    // Only A's 40 reduces A's 100. The skipped payment of kind "2" does not, which leaves 60 open.
    EXPECT_EQ(r.openBills, 2);                                 // A (60 left) and E
    EXPECT_EQ(r.lastPayment, d(4, 3));                         // the skipped 9/3 is no payment
    EXPECT_EQ(r.lastPaymentValue, reais(40.0));                // the first on the latest date
}

// The dates 1/1 and 30/6 fall inside the period, while 31/12/2023 and 1/7 fall outside. The
// remaining bills belong to branch 2, carry the extra "1" field, or belong to another client.
TEST_F(Consult, OnlyTheBranchesAndPeriodsBillsCount)
{
    bill(kClient, {"IN", d(1, 1), d(1, 2), 10.0});
    bill(kClient, {"ALSO", d(30, 6), d(1, 8), 10.0});
    bill(kClient, {"BEFORE", d(31, 12, 2023), d(1, 2), 10.0});
    bill(kClient, {"AFTER", d(1, 7), d(1, 8), 10.0});
    bill(kClient, {"BRANCH2", d(1, 2), d(1, 3), 10.0, "P", 0, 2});
    bill(kClient, {"SUPPLIER", d(1, 2), d(1, 3), 10.0, "P", 0, 1, "1"});
    bill(kClient + 1, {"OTHER", d(1, 2), d(1, 3), 10.0});
    // IN and ALSO remain, so both ends of the period are included. In branch 2 only BRANCH2
    // counts.
    EXPECT_EQ(consult().openBills, 2);
    EXPECT_EQ(consult({}, 2).openBills, 1);
}

TEST_F(Consult, NoBillsNoInvoices)
{
    // With nothing recorded, the result counts as cash only, every count is zero and every date is
    // invalid.
    const InfoResult r = consult();
    EXPECT_TRUE(r.cashOnly);
    EXPECT_EQ(r.payments + r.early + r.onTime + r.openBills + r.invoices, 0);
    EXPECT_TRUE(r.delays.isEmpty());
    EXPECT_FALSE(r.lastPayment.isValid());
    EXPECT_FALSE(r.firstPurchase.isValid());
    EXPECT_FALSE(r.largestInvoice.isValid());
}

TEST_F(Consult, InvoicesWithoutBillsAreNeitherCountedNorTheLargest)
{
    // Invoice 1002 is the largest, at 900, but with no bill it is not counted at all. That leaves
    // 1001 as the largest and 1003 as the first purchase.
    invoice(kClient, {1001, d(5, 2), 500.0});
    invoice(kClient, {1002, d(6, 2), 900.0});  // no bill
    invoice(kClient, {1003, d(1, 1), 300.0});
    invoice(kClient, {1004, d(7, 2), 200.0});
    bill(kClient, {"X", d(5, 2), d(5, 3), 500.0, "P", 1001});
    bill(kClient, {"Y", d(1, 1, 2020), d(5, 3), 300.0, "P", 1003});  // outside the period: still a bill
    bill(kClient, {"Z", d(7, 2), d(5, 3), 200.0, "P", 1004});

    const InfoResult r = consult();
    EXPECT_EQ(r.invoices, 3);
    EXPECT_EQ(r.largestInvoice, d(5, 2));
    EXPECT_EQ(r.largestInvoiceValue, reais(500.0));
    EXPECT_EQ(r.firstPurchase, d(1, 1));
    EXPECT_EQ(r.firstPurchaseValue, reais(300.0));
}

TEST_F(Consult, InvoicesOfSalesInThePeriodWithTheHistoriesAsked)
{
    for (const Invoice& n : {Invoice{1, d(1, 1), 10.0, "5102", 51},
                             Invoice{2, d(30, 6), 20.0, "6102", 61},
                             Invoice{3, d(2, 1), 40.0, "1202", 51},   // a purchase: not above "499"
                             Invoice{4, d(31, 12, 2023), 80.0},       // before the period
                             Invoice{5, d(1, 7), 160.0},              // after it
                             Invoice{6, d(3, 1), 320.0, "5102", 12},
                             Invoice{7, d(3, 1), 640.0, "5102", 51, 2}}) {  // another branch
        invoice(kClient, n);
        // Each invoice gets a bill that is linked by number and dated in 2020. The bill date does
        // not limit anything, so only the invoice's own date, kind, history and branch decide
        // whether it counts.
        bill(kClient, {QString::number(n.number), d(1, 1, 2020), d(1, 2), 1.0, "P", n.number, n.filial});
    }
    invoice(kClient + 1, {8, d(1, 2), 1280.0});
    bill(kClient + 1, {"8", d(1, 1, 2020), d(1, 2), 1.0, "P", 8});

    struct {
        QList<int> histories;
        int invoices;
        double largest;
    } const cases[] = {{{}, 3, 320.0}, {{51}, 1, 10.0}, {{51, 61}, 2, 20.0}, {{99}, 0, 0.0}};
    for (const auto& c : cases) {
        const InfoResult r = consult(c.histories);
        EXPECT_EQ(r.invoices, c.invoices) << c.histories.size();
        EXPECT_EQ(r.largestInvoiceValue, reais(c.largest)) << c.histories.size();
    }
}

TEST_F(Consult, ProgressFollowsTheInvoices)
{
    invoice(kClient, {1, d(1, 2), 10.0});
    invoice(kClient, {2, d(2, 2), 5.0});
    QList<QPair<int, int>> told;
    // The fields are filled in order as branch, client, from, to and histories.
    InfoRequest rq{1, kClient, d(1, 1), d(30, 6), {}};
    // The callback is called once for each invoice with the number done so far and the total.
    consult::consultRegistration(company, rq, [&](int done, int total) { told.append({done, total}); });
    EXPECT_EQ(told, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
}

// Blank input means no limit. Spaces around codes are allowed, but an empty item, a trailing
// comma, another separator, a letter or a decimal point refuses the whole input.
TEST(HistoryCodes, ParsedIntoWholeNumbersOrRefused)
{
    struct {
        const char* typed;
        std::optional<QList<int>> codes;
    } const cases[] = {
        {"", QList<int>{}},
        {"   ", QList<int>{}},
        {"51", QList<int>{51}},
        {"51,61", QList<int>{51, 61}},
        {" 51 , 61 ", QList<int>{51, 61}},
        {"51,,61", std::nullopt},
        {"51,", std::nullopt},
        {"51;61", std::nullopt},
        {"51,6a", std::nullopt},
        {"5.1", std::nullopt},
        {"51) OR (1=1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(consult::parseHistoryCodes(QString::fromUtf8(c.typed)), c.codes) << c.typed;
}

TEST(InfoInput, RefusesWhatCannotBeRead)
{
    struct {
        const char* from;
        const char* to;
        const char* histories;
        const char* refusal;  // empty: accepted; "=": accepted, a period of one day
    } const cases[] = {
        {"01/01/2024", "30/06/2024", "51,61", ""},
        {"31/02/2024", "30/06/2024", "", "'31/02/2024' is not a valid date"},
        {"01/01/2024", "", "", "'' is not a valid date"},
        {"01/01/2024", "30/6/24", "", "'30/6/24' is not a valid date"},
        {"01/01/2024", "30/06/2024", "51,x", "*"},
        {"01/07/2024", "30/06/2024", "51,61", "A data inicial (01/07/2024) é posterior à data final (30/06/2024)."},
        {"30/06/2024", "30/06/2024", "51,61", "="},  // a single day is a period
    };
    for (const auto& c : cases) {
        // Dates must be read as dd/MM/yyyy, so 31/02, an empty field and a two-digit year are all
        // refused.
        const consult::InfoInput in = consult::readInfoInput(1, 9, c.from, c.to, c.histories);
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.histories);
        // "=" means accepted with a one-day period. An empty refusal means accepted with the first
        // row's period and codes. "*" means refused with a message that only has to quote the
        // typed histories.
        if (QString(c.refusal) == "=") {
            ASSERT_TRUE(in.request.has_value());
            EXPECT_EQ(in.request->from, in.request->to);
        } else if (QString(c.refusal).isEmpty()) {
            ASSERT_TRUE(in.request.has_value());
            EXPECT_EQ(in.request->from, d(1, 1));
            EXPECT_EQ(in.request->to, d(30, 6));
            EXPECT_EQ(in.request->histories, (QList<int>{51, 61}));
        } else {
            EXPECT_FALSE(in.request.has_value());
            if (QString(c.refusal) != "*")
                EXPECT_EQ(in.refusal, c.refusal);
            else
                EXPECT_TRUE(in.refusal.contains("51,x"));
        }
    }
}

TEST(DelayLine, AsTheListShowsIt)
{
    // The delay keeps its sign and is followed by the number of bills with that delay.
    EXPECT_EQ(consult::delayLine({3, 1}), "3 dia(s) - 1 título(s)");
    EXPECT_EQ(consult::delayLine({-2, 12}), "-2 dia(s) - 12 título(s)");
}

}  // namespace
