// How much of a client's credit its open bills take (SaldoCredito), in fixed point.

#include "InfoFixture.h"

#include "store/Database.h"

namespace {

using common::Currency;
using infofixture::d;
using infofixture::InfoData;
using infofixture::kInterest;
using infofixture::kMissing;
using infofixture::kReceipt;
using infofixture::reais;

// Client code under which every case writes its client, bills and settlements; the credit consult
// is asked about this code alone.
constexpr int kClient = 42;

// One settlement row of a case. Number and entry together pick the bill it applies to, and kind is
// the history code written with it, a receipt unless the case says otherwise.
struct Settle {
    QString number;
    QDate entry;
    double value;
    int kind = kReceipt;
};

// One row of the parameterized table. invoiceLeftOut of 0 leaves no invoice out, and bills whose
// invoice is 0 still count. expected is in ten-thousandths, and notes are the lines the consult
// must report for missing histories, in order.
struct CreditCase {
    const char* name;
    QDate limitStart;  // invalid: the client has none
    QList<infofixture::Bill> bills;
    QList<Settle> settlements;
    int invoiceLeftOut = 0;
    Currency expected;
    QStringList notes;
};

// Lets gtest name a failing case by its name field instead of printing the struct's bytes.
void PrintTo(const CreditCase& c, std::ostream* os)
{
    *os << c.name;
}

const QDate kEntry = d(1, 3);

// Worked totals. With a limit start, A (due on it) and C (due before it) drop, leaving B's 50. In
// the missing-history case A goes 100 − 30 = 70, is zeroed to 0, then becomes −10 after the last
// receipt, and B's 30 makes 20. CentsAddUpExactly compares against the raw 100, one cent in
// ten-thousandths. Bills of branch 2 or of side "1" never reach the total.
const QList<CreditCase> kCases{
    {"BillDueOnTheLimitStartIsLeftOut", d(10, 3),
     {{"A", kEntry, d(10, 3), 100.0}, {"B", kEntry, d(11, 3), 50.0}, {"C", kEntry, d(9, 3), 7.0}},
     {}, 0, reais(50.0), {}},
    {"WithoutLimitStartEveryBillCounts", {},
     {{"A", kEntry, d(10, 3), 100.0}, {"B", kEntry, d(11, 3), 50.0}, {"C", kEntry, d(9, 3), 7.0}},
     {}, 0, reais(157.0), {}},
    {"ReceiptReducesOtherKindsDoNot", {},
     {{"A", kEntry, d(10, 3), 100.0}},
     {{"A", kEntry, 40.0}, {"A", kEntry, 10.0, kInterest}}, 0, reais(60.0), {}},
    {"FullyPaidByReceiptsAddsNothing", {},
     {{"A", kEntry, d(10, 3), 100.0}, {"B", kEntry, d(11, 3), 25.0}},
     {{"A", kEntry, 60.0}, {"A", kEntry, 40.0}}, 0, reais(25.0), {}},
    // 100 - 3 x 33.33 is 0.01 exactly, which floating point misses.
    {"CentsAddUpExactly", {},
     {{"A", kEntry, d(10, 3), 100.0}},
     {{"A", kEntry, 33.33}, {"A", kEntry, 33.33}, {"A", kEntry, 33.33}}, 0, 100, {}},
    // The missing history zeroes the bill where it stands; the receipt after it still
    // subtracts, and the bill beside it is untouched.
    {"MissingHistoryZeroesTheBillFromThere", {},
     {{"A", kEntry, d(10, 3), 100.0}, {"B", kEntry, d(11, 3), 30.0}},
     {{"A", kEntry, 30.0}, {"A", kEntry, 20.0, kMissing}, {"A", kEntry, 10.0}}, 0, reais(20.0),
     {"Duplicata : A *** Histórico : 77"}},
    {"TheInvoiceLeftOutCountsNothing", {},
     {{"A", kEntry, d(10, 3), 100.0, "P", 500}, {"B", kEntry, d(11, 3), 30.0, "P", 501}},
     {}, 500, reais(30.0), {}},
    {"NoInvoiceLeftOutKeepsBillsWithoutInvoice", {},
     {{"A", kEntry, d(10, 3), 100.0, "P", 0}, {"B", kEntry, d(11, 3), 30.0, "P", 501}},
     {}, 0, reais(130.0), {}},
    {"OtherBranchesAndSuppliersBillsDoNotCount", {},
     {{"A", kEntry, d(10, 3), 100.0}, {"A", kEntry, d(10, 3), 70.0, "P", 0, 2}, {"S", kEntry, d(10, 3), 5.0, "P", 0, 1, "1"}},
     {}, 0, reais(100.0), {}},
    // A settlement belongs to the bill of its number and entry date only.
    {"SettlementsFollowTheBillsEntryDate", {},
     {{"A", d(1, 3), d(10, 3), 100.0}, {"A", d(1, 4), d(10, 4), 100.0}},
     {{"A", d(1, 4), 100.0}}, 0, reais(100.0), {}},
};

// Joins the data fixture with the case parameter, so each case starts from a fresh company.
class Credit : public InfoData, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(Credit, CountsTheOpenBills)
{
    const CreditCase& c = GetParam();
    // The limit start is written to DTINILIMAT; an invalid QDate stands for a client without one.
    insertClient(company, 1, kClient, "CLIENTE A PRAZO", {{"DTINILIMAT", c.limitStart}});
    for (const infofixture::Bill& b : c.bills)
        bill(kClient, b);
    for (const Settle& s : c.settlements)
        pay(kClient, s.number, s.entry, d(20, 3), s.value, s.kind);

    // The same database handle is passed for both arguments, and branch 1 matches the branch the
    // client was written in.
    const common::CreditInUse used = common::creditInUse(company, company, 1, kClient, c.invoiceLeftOut);
    EXPECT_EQ(used.total, c.expected);
    EXPECT_EQ(used.notes, c.notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, Credit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixture for the entry point that shows its own messages; dialogs scripts the answers and records
// every box shown.
class SaldoCredito : public InfoData {
protected:
    desktop::ScriptedDialogs dialogs;
};

TEST_F(SaldoCredito, ListsMissingHistoriesOnceAndReadsTheBranchLoggedInto)
{
    // Client and bills live in branch 2 and the login context is moved there. SaldoCredito takes
    // no branch argument, so it has to read the branch logged into.
    insertClient(company, 2, kClient, "CLIENTE DA FILIAL 2");
    shell::loginContext().Filial = 2;
    bill(kClient, {"X1", kEntry, d(10, 3), 80.0, "P", 0, 2});
    bill(kClient, {"X2", kEntry, d(10, 3), 20.0, "P", 0, 2});
    bill(kClient, {"X3", kEntry, d(10, 3), 15.0, "P", 0, 2});
    // This 999 of branch 1 must stay out of the total.
    bill(kClient, {"Y", kEntry, d(10, 3), 999.0});  // branch 1
    pay(kClient, "X1", kEntry, d(10, 3), 5.0, kMissing, 2);
    // History 88 has no Histcc row either, so X2 is reported as missing just as X1 is with 77.
    pay(kClient, "X2", kEntry, d(10, 3), 5.0, 88, 2);
    // A single dialog must list each missing history once. With X1 and X2 zeroed, only X3's 15
    // remains.
    dialogs.expectDlg("Historico baixa duplicata não cadastrado:\n\nDuplicata : X1 *** Histórico : 77\n"
                      "Duplicata : X2 *** Histórico : 88",
                      desktop::MsgKind::Error, desktop::Answer::Ok);

    EXPECT_EQ(common::SaldoCredito(company, company, kClient, 0), reais(15.0));
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(SaldoCredito, AStoreFailureIsShownAndGivesZero)
{
    insertClient(company, 1, kClient, "CLIENTE");
    bill(kClient, {"A", kEntry, d(10, 3), 100.0});
    // A directory that has no receivables tables.
    const auto empty = store::Database::open(desktop::Paths::join(desktop::Paths::dataRoot(), "VAZIA"));
    // An empty expected text accepts any message, because the store's own error is appended to it.
    dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);

    // A failed read yields zero rather than a partial sum.
    EXPECT_EQ(common::SaldoCredito(empty, company, kClient, 0), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().front().text.startsWith("Erro ao ler saldo limite crédito cliente\\fornecedor!\n\n"))
        << dialogs.shown().front().text.toStdString();
    // The message must carry more than its heading, namely the store's error after the blank line.
    EXPECT_GT(dialogs.shown().front().text.size(), QString("Erro ao ler saldo limite crédito cliente\\fornecedor!\n\n").size());
}

}  // namespace
