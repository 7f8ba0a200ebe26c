// The code intervals: which kind a code belongs to, the counters of the highest
// code used, and the code choice of the register's insert, within one process and
// against a second workstation (tests/helpers/intervals_peer).

#include "IntervalsFixture.h"

#include <QProcess>
#include <functional>

#include "common/RecordLock.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/Schema.h"

namespace {

using clifor::ChosenCode;
using clifor::CodeIntervals;
using clifor::CodeKind;
using intervalsfixture::IntervalsData;

// The exact text expected whenever a code falls in no interval.
const QString kOutside = "Codigo Fora Dos Intervalos Autorizado";

// The operator's side of the code choice, scripted.
class ScriptedPrompts : public clifor::CodeChoicePrompts {
public:
    // The default empty text opens the intervals dialog, as the dialog test shows, and nullopt
    // stands for a cancelled prompt.
    std::optional<QString> typed = QString();
    // What the intervals dialog hands back; unset: the dialog must not be shown.
    std::function<QString(const CodeIntervals&)> dialog;
    // The answer given to every access confirmation.
    bool grant = true;

    // These record what the choice asked for, so tests can check whether the dialog appeared and
    // which access codes were requested.
    int dialogShown = 0;
    QList<int> accessAsked;

    std::optional<QString> askCode() override { return typed; }
    QString proposeFromIntervals(const CodeIntervals& intervals) override
    {
        ++dialogShown;
        // Without a scripted dialog it returns a non-numeric marker instead of a code.
        return dialog ? dialog(intervals) : QString("dialog not expected");
    }
    bool confirmAccess(int accessCode) override
    {
        accessAsked << accessCode;
        return grant;
    }
};

// The operator picks a kind in the dialog, which proposes its next code.
std::function<QString(const CodeIntervals&)> picks(CodeKind kind)
{
    // Returns the kind's next code as text, the way the operator would accept the dialog's
    // proposal.
    return [kind](const CodeIntervals& i) { return QString::number(i.of(kind).nextCode()); };
}

class CodeIntervalsTest : public IntervalsData {
protected:
    // Writes the typed text and OsExec into the shared prompts and ctx, then runs the choice on
    // the fixture's limitcod and clifor cursors. osExec defaults to false, so codes above 949999
    // ask for access.
    std::optional<ChosenCode> choose(const QString& typed, bool osExec = false)
    {
        prompts.typed = typed;
        ctx.OsExec = osExec;
        return clifor::ChooseNewCode(limitcod, clifor, ctx, prompts);
    }

    ScriptedPrompts prompts;
};

TEST_F(CodeIntervalsTest, KindOfACodeByTheBranchIntervals)
{
    // 20000 and 20500 lie in both the client and bank intervals, and the bank kind is expected.
    // 30000 still counts as a client code, while 0, 30001 and 1000000 fall in no interval.
    const std::pair<int, std::optional<CodeKind>> cases[] = {
        {1, CodeKind::Clientes},           {30000, CodeKind::Clientes},
        {19999, CodeKind::Clientes},       {20000, CodeKind::Bancos},  // inside both: the higher kind
        {20999, CodeKind::Bancos},         {21000, CodeKind::Clientes},
        {31000, CodeKind::Vendedores},     {31999, CodeKind::Vendedores},
        {45000, CodeKind::Fornecedores},   {50999, CodeKind::Transportadoras},
        {999999, CodeKind::CredoresDiversos}, {0, std::nullopt},
        {30001, std::nullopt},             {1000000, std::nullopt},
    };
    const CodeIntervals intervals = clifor::readIntervals(limitcod, 1);
    ASSERT_TRUE(intervals.found);
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(intervals.kindOf(code), kind) << code;
}

TEST_F(CodeIntervalsTest, AnIntervalWithAnEmptyBoundHoldsNothing)
{
    CodeIntervals intervals;
    // Slots 0, 2 and 4 are clients, suppliers and banks. An interval with a null bound matches no
    // code, and a default CodeIntervals matches nothing at all.
    intervals.kinds[0] = {1, 100, 5};
    intervals.kinds[2] = {QVariant(), 100, 5};   // suppliers: no first code
    intervals.kinds[4] = {50, QVariant(), 5};    // banks: no last code
    EXPECT_EQ(intervals.kindOf(50), CodeKind::Clientes);
    EXPECT_EQ(intervals.kindOf(0), std::nullopt);
    EXPECT_EQ(CodeIntervals{}.kindOf(1), std::nullopt);  // a branch without a row
}

TEST_F(CodeIntervalsTest, ProposalIsTheCounterPlusOneAndNeverBelowTheInterval)
{
    const CodeIntervals intervals = clifor::readIntervals(limitcod, 1);
    // nextCode is the counter plus one (40010 gives 40011), or the interval's first code when the
    // counter is empty or lower: for {100, 200, 7}, 8 is below 100, so 100.
    EXPECT_EQ(intervals.of(CodeKind::Fornecedores).nextCode(), 40011);
    EXPECT_EQ(intervals.of(CodeKind::Transportadoras).nextCode(), 50000);  // counter still empty
    const clifor::KindInterval below{100, 200, 7};
    EXPECT_EQ(below.nextCode(), 100);
}

TEST_F(CodeIntervalsTest, ACodeOutsideEveryIntervalIsRefusedWithAMessage)
{
    dialogs.expectDlg(kOutside, desktop::MsgKind::Information, desktop::Answer::Ok);
    // A code in no interval gives nullopt and shows kOutside as an information message.
    EXPECT_EQ(clifor::FindKindForCode(limitcod, 1, 35000), std::nullopt);
    EXPECT_EQ(dialogs.texts(), QStringList{kOutside});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().kind, desktop::MsgKind::Information);

    dialogs.clear();
    dialogs.expectDlg(kOutside, desktop::MsgKind::Information, desktop::Answer::Ok);
    // Only the branch 2 lookup shows the message here, since texts holds one kOutside after both
    // calls.
    EXPECT_EQ(clifor::FindKindForCode(limitcod, 1, 20500), CodeKind::Bancos);
    EXPECT_EQ(clifor::FindKindForCode(limitcod, 2, 20500), std::nullopt);  // branch 2 has no intervals
    EXPECT_EQ(dialogs.texts(), QStringList{kOutside});
}

TEST_F(CodeIntervalsTest, RecordingACodeRaisesTheCountersBelowIt)
{
    // A counter rises only to a code above it. Codes at or below the counter, 30000, and codes in
    // no interval leave every counter as it was. 20500 raises both the client and bank counters,
    // and 50003 fills an empty counter.
    const std::pair<int, QList<qint64>> cases[] = {
        {125, {125, 31005, 40010, -1, 20003, 940001}},      // five above the counter
        {100, initialCounters()},                           // below the counter
        {120, initialCounters()},                           // the counter itself
        {30000, initialCounters()},                         // the code that never counts
        {20500, {20500, 31005, 40010, -1, 20500, 940001}},  // inside two intervals: both
        {50003, {120, 31005, 40010, 50003, 20003, 940001}}, // an empty counter
        {35000, initialCounters()},                         // in no interval
    };
    for (const auto& [code, expected] : cases) {
        // The counters are restored before each case, so every case starts from the initial
        // values.
        restoreIntervals();
        EXPECT_TRUE(clifor::RecordCodeUse(limitcod, 1, code));
        EXPECT_EQ(counters(), expected) << code;
        // Browse state shows the row is not left in edit after recording.
        EXPECT_EQ(limitcod.state(), store::CursorState::Browse) << code;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CodeIntervalsTest, RecordingWhileAnotherHoldsTheRowShowsTheLockAndEndsTheInsert)
{
    store::Table other(company, "Limitcod.DB");
    other.open();
    ASSERT_TRUE(other.findKey({1}));
    other.edit();

    dialogs.expectDlg(store::kRecordLockedText, desktop::MsgKind::Error, desktop::Answer::Ok);
    // While another cursor holds the row, recording shows the lock error, returns false, and
    // changes no counter.
    EXPECT_FALSE(clifor::RecordCodeUse(limitcod, 1, 125));
    EXPECT_EQ(dialogs.texts(), QStringList{store::kRecordLockedText});
    other.cancel();
    EXPECT_EQ(counters(), initialCounters());
}

TEST_F(CodeIntervalsTest, ARefusedPostLetsTheInsertGoOnWithoutRaisingOrHoldingTheRow)
{
    // The hook makes the counter row's post throw.
    store::SchemaRegistry::global().setBeforePost("Limitcod.DB", [](store::Table&) {
        throw store::Error(store::Error::Kind::General, "Disco cheio.");
    });
    dialogs.expectDlg("Disco cheio.", desktop::MsgKind::Error, desktop::Answer::Ok);
    const bool goesOn = clifor::RecordCodeUse(limitcod, 1, 125);
    // The hook is removed before any expectation, so a failed check cannot leave it installed for
    // later tests.
    store::SchemaRegistry::global().setBeforePost("Limitcod.DB", nullptr);

    // A refused post still returns true, letting the insert go on, with the counter unchanged.
    EXPECT_TRUE(goesOn);
    EXPECT_EQ(dialogs.texts(), QStringList{"Disco cheio."});
    EXPECT_EQ(counters(), initialCounters());
    store::Table other(company, "Limitcod.DB");
    other.open();
    ASSERT_TRUE(other.findKey({1}));
    // edit succeeding here shows the refused post released the row.
    EXPECT_NO_THROW(other.edit());  // the row was not left locked
    other.cancel();
}

TEST_F(CodeIntervalsTest, GivingBackLowersOnlyACounterThatStillStandsAtTheCode)
{
    struct Case {
        qint64 counterNow;
        qint64 givenBack;
        qint64 expected;
        const char* what;
    };
    const Case cases[] = {
        {125, 125, 124, "the insert raised it (by five): lowered by one"},
        {120, 100, 120, "a code below the counter never moved it"},
        {120, 30000, 120, "30000 never moved it"},
        {126, 125, 126, "another workstation raised it since"},
    };
    for (const Case& c : cases) {
        // The counter is set directly, bypassing RecordCodeUse, to stage each situation.
        company->execute("UPDATE Limitcod SET UltCod_Cli = :c WHERE Filial = 1", {{"c", c.counterNow}});
        // The counter drops by one only when it still equals the given code. At 125, giving back
        // 125 leaves 124; at 126, another raise stands and nothing changes.
        clifor::GiveBackCode(limitcod, 1, CodeKind::Clientes, c.givenBack);
        EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), c.expected) << c.what;
        EXPECT_EQ(limitcod.state(), store::CursorState::Browse) << c.what;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CodeIntervalsTest, ATypedCodeIsCheckedCountedAndGivenWithItsKind)
{
    const std::optional<ChosenCode> chosen = choose("125");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 125);
    EXPECT_EQ(chosen->kind, CodeKind::Clientes);
    EXPECT_EQ(prompts.dialogShown, 0);
    // Choosing 125 raised the client counter from 120 to 125.
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 125);
    // After the choice the register cursor has no index name, per the existing note on code order.
    EXPECT_EQ(clifor.indexName(), QString());  // the register's list is in code order now
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Overlapping intervals: the bank interval wins.
    const std::optional<ChosenCode> bank = choose("20500");
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->kind, CodeKind::Bancos);
}

TEST_F(CodeIntervalsTest, NothingOrMoreThanSixCharactersOpensTheDialog)
{
    // The dialog shows the counter as it stands when the choice begins.
    qint64 counterShown = 40010;
    // counterShown starts at the fixture's 40010. The seven-character text shows 40010 and yields
    // 40011, which is recorded, so the empty text then shows 40011 and yields 40012.
    prompts.dialog = [&counterShown](const CodeIntervals& i) {
        EXPECT_TRUE(i.found);
        EXPECT_EQ(i.of(CodeKind::Fornecedores).highest(), counterShown);
        ++counterShown;
        return QString::number(i.of(CodeKind::Fornecedores).nextCode());
    };
    for (const QString typed : {"1234567", ""}) {
        const int before = prompts.dialogShown;
        const std::optional<ChosenCode> chosen = choose(typed);
        EXPECT_EQ(prompts.dialogShown, before + 1) << typed.toStdString();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->kind, CodeKind::Fornecedores);
    }
    EXPECT_EQ(counter(CodeKind::Fornecedores).toLongLong(), 40012);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CodeIntervalsTest, NoPickInTheDialogOrACancelledPromptEndsSilently)
{
    // A dialog closed with no pick yields nullopt with no message.
    prompts.dialog = [](const CodeIntervals&) { return QString(); };
    EXPECT_EQ(choose(""), std::nullopt);
    EXPECT_EQ(prompts.dialogShown, 1);

    // A cancelled prompt ends before the dialog, so dialogShown stays 1.
    prompts.typed = std::nullopt;
    EXPECT_EQ(clifor::ChooseNewCode(limitcod, clifor, ctx, prompts), std::nullopt);
    EXPECT_EQ(prompts.dialogShown, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(counters(), initialCounters());
}

TEST_F(CodeIntervalsTest, RefusedCodesEndTheInsertWithTheirMessageAndTouchNoCounter)
{
    insertClient(company, 1, 130, "Ativo");
    // The inactive client is missing from the register's list, yet its code is still refused as
    // existing.
    insertClient(company, 1, 140, "Inativo", {{"Ativo", false}});  // not in the register's list
    insertClient(company, 2, 150, "Outra filial");
    const std::pair<QString, QString> cases[] = {
        {"abc", "Codigo invalido"},
        {"12a", "Codigo invalido"},
        {"0", "Codigo invalido"},
        {"-5", "Codigo invalido"},
        {"  ", "Codigo invalido"},
        {"130", "Codigo ja existe"},
        {"140", "Codigo ja existe"},
        {"35000", kOutside},
    };
    for (const auto& [typed, message] : cases) {
        dialogs.clear();
        // Invalid text is expected as an error, an existing or outside code as information.
        dialogs.expectDlg(message, message == "Codigo invalido" ? desktop::MsgKind::Error : desktop::MsgKind::Information, desktop::Answer::Ok);
        EXPECT_EQ(choose(typed), std::nullopt) << typed.toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList{message}) << typed.toStdString();
    }
    // No refused code touched any counter.
    EXPECT_EQ(counters(), initialCounters());

    // The same code in another branch is no obstacle.
    const std::optional<ChosenCode> chosen = choose("150");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 150);
}

TEST_F(CodeIntervalsTest, CodesAbove949999AskAccessCode131OutsideTheSuite)
{
    struct Case {
        const char* typed;
        bool osExec;
        bool grant;
        bool asked;
        bool chosen;
    };
    // Access code 131 is asked only above 949999 and outside OsExec. The refused 950000 records
    // nothing, the granted 950000 raises the counter to 950000, 949999 asks nothing, and 950001
    // under OsExec asks nothing and raises the counter to 950001.
    const Case cases[] = {
        {"950000", false, false, true, false},
        {"950000", false, true, true, true},
        {"949999", false, false, false, true},
        {"950001", true, false, false, true},
    };
    for (const Case& c : cases) {
        prompts.accessAsked.clear();
        prompts.grant = c.grant;
        const std::optional<ChosenCode> chosen = choose(c.typed, c.osExec);
        EXPECT_EQ(prompts.accessAsked, c.asked ? QList<int>{131} : QList<int>{}) << c.typed << " " << c.osExec;
        EXPECT_EQ(chosen.has_value(), c.chosen) << c.typed << " " << c.osExec;
    }
    // The refused 950000 raised nothing; the later choices did.
    EXPECT_EQ(counter(CodeKind::CredoresDiversos).toLongLong(), 950001);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CodeIntervalsTest, ChoosingWhileTheRowIsHeldEndsWithTheLockMessage)
{
    store::Table other(company, "Limitcod.DB");
    other.open();
    ASSERT_TRUE(other.findKey({1}));
    other.edit();
    dialogs.expectDlg(store::kRecordLockedText, desktop::MsgKind::Error, desktop::Answer::Ok);
    // A counter row held in edit ends the choice with the lock message, and no counter changes.
    EXPECT_EQ(choose("125"), std::nullopt);
    EXPECT_EQ(dialogs.texts(), QStringList{store::kRecordLockedText});
    other.cancel();
    EXPECT_EQ(counters(), initialCounters());
}

// A second workstation: tests/helpers/intervals_peer, driven line by line.
class Workstation : public testsupport::PeerProcess {
public:
    // Starts the peer program on the same data directory with "1" as its second argument. ask
    // sends one line and returns its reply.
    explicit Workstation(const QString& dataDir) : PeerProcess("intervals_peer", {dataDir, "1"}) {}
};

class TwoWorkstations : public CodeIntervalsTest {
protected:
    void SetUp() override
    {
        CodeIntervalsTest::SetUp();
        // The peer starts after the base SetUp, once the company directory and its tables exist.
        other = std::make_unique<Workstation>(companyDir);
    }
    void TearDown() override { other.reset(); }

    Workstation& peer() { return *other; }
    std::unique_ptr<Workstation> other;
};

TEST_F(TwoWorkstations, TheSecondToInsertASharedProposalIsToldTheCodeExists)
{
    // The proposal of 121 is read before the peer chooses and saves 121. This choice then finds
    // the code taken, and the counter keeps the peer's raise to 121.
    prompts.dialog = [this](const CodeIntervals& i) {
        const QString proposal = QString::number(i.of(CodeKind::Clientes).nextCode());
        // While this operator looks at the proposal, the other one takes it and saves.
        EXPECT_EQ(peer().ask("choose - 1"), "CHOSEN 121 1");
        EXPECT_EQ(peer().ask("save Outro"), "SAVED");
        return proposal;
    };
    dialogs.expectDlg("Codigo ja existe", desktop::MsgKind::Information, desktop::Answer::Ok);
    EXPECT_EQ(choose(""), std::nullopt);
    EXPECT_EQ(dialogs.texts(), QStringList{"Codigo ja existe"});
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 121);
}

TEST_F(TwoWorkstations, AProposalTakenButNotYetSavedFailsAtSaveWithAKeyViolation)
{
    prompts.dialog = [this](const CodeIntervals& i) {
        // The peer takes 121 while the dialog is open and saves only after this choice returns
        // 121, so the clash surfaces at save.
        EXPECT_EQ(peer().ask("choose - 1"), "CHOSEN 121 1");
        return QString::number(i.of(CodeKind::Clientes).nextCode());
    };
    const std::optional<ChosenCode> chosen = choose("");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 121);
    EXPECT_EQ(peer().ask("save Outro"), "SAVED");

    clifor.insert();
    for (const auto& [field, value] : std::initializer_list<std::pair<QString, QVariant>>{
             {"Filial", 1}, {"Cod_Clifor", chosen->code}, {"NOME", "Meu"}, {"ESTADO", "RS"}, {"Cod_Pais", "1058"}})
        clifor.setValue(field, value);
    dialogs.expectDlg("Registro ja existe - Key violation.\nTabela : CLIFOR.DB", desktop::MsgKind::Information, desktop::Answer::Ok);
    // The key violation message names the table, and the cursor stays in Insert, so the insert can
    // be cancelled.
    EXPECT_FALSE(common::GravaRegistro(clifor));
    EXPECT_EQ(dialogs.texts(), QStringList{"Registro ja existe - Key violation.\nTabela : CLIFOR.DB"});
    EXPECT_EQ(clifor.state(), store::CursorState::Insert);
    clifor.cancel();
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 121);
}

TEST_F(TwoWorkstations, GivingBackNeverLowersPastTheOtherWorkstationsRaise)
{
    prompts.dialog = picks(CodeKind::Clientes);
    const std::optional<ChosenCode> mine = choose("");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->code, 121);
    EXPECT_EQ(peer().ask("choose - 1"), "CHOSEN 122 1");

    clifor::GiveBackCode(limitcod, 1, mine->kind, mine->code);
    // With the counter at 122, giving back 121 leaves it alone. The peer's cancel returns 122,
    // bringing it down to 121.
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 122);
    EXPECT_EQ(peer().ask("cancel"), "GIVEN BACK");
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 121);

    // The next proposal is a free code.
    const std::optional<ChosenCode> next = choose("");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->code, 122);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Both were proposed 121; the other saved first and this insert, refused with the key
// violation, is cancelled. 121 is in use: the counter stays, so the next proposal is free.
TEST_F(TwoWorkstations, ACodeTheOtherWorkstationSavedIsNotGivenBack)
{
    prompts.dialog = picks(CodeKind::Clientes);
    const std::optional<ChosenCode> mine = choose("");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->code, 121);
    // The peer types 121 directly, and the reply shows it was accepted.
    EXPECT_EQ(peer().ask("choose 121 0"), "CHOSEN 121 1");
    EXPECT_EQ(peer().ask("save Outro"), "SAVED");

    clifor::GiveBackCode(limitcod, 1, mine->kind, mine->code);
    // The counter equals the given code, yet it stays at 121 once the peer has saved that code.
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 121);
    const std::optional<ChosenCode> next = choose("");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->code, 122);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(TwoWorkstations, ARowHeldByTheOtherWorkstationEndsTheChoice)
{
    // The peer holds the counter row, so choosing fails with the lock message and no counter
    // changes.
    ASSERT_EQ(peer().ask("lock"), "LOCKED");
    dialogs.expectDlg(store::kRecordLockedText, desktop::MsgKind::Error, desktop::Answer::Ok);
    EXPECT_EQ(choose("125"), std::nullopt);
    EXPECT_EQ(dialogs.texts(), QStringList{store::kRecordLockedText});
    EXPECT_EQ(peer().ask("release"), "RELEASED");
    EXPECT_EQ(counters(), initialCounters());

    dialogs.clear();
    // Once the peer releases the row, the same choice succeeds and raises the counter to 125.
    ASSERT_TRUE(choose("125"));
    EXPECT_EQ(counter(CodeKind::Clientes).toLongLong(), 125);
}

}  // namespace
