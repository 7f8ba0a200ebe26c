// The intervals dialog "Intervalo de Codigos" and the code choice as the operator
// goes through it: the input box, the dialog, and the access-code confirmation.

#include "IntervalsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "clifor/ui/LimiteCodigo.h"
#include "common/passwords/PasswordHash.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "support/ScriptedPassword.h"

namespace {

using clifor::CodeKind;
using clifor::TLimiteCodigo;
using intervalsfixture::IntervalsData;

QStringList captions(const TLimiteCodigo& dialog)
{
    QStringList out;
    for (const QRadioButton* b : dialog.Kinds)
        out << b->text();
    return out;
}

// CodeKind values are used as 1-based row numbers here: the label arrays are read at kind minus
// one, and the row comes back as LbDe, LbA and LbUltimo in that order.
QStringList row(const TLimiteCodigo& dialog, CodeKind kind)
{
    const int i = static_cast<int>(kind) - 1;
    return {dialog.LbDe[i]->text(), dialog.LbA[i]->text(), dialog.LbUltimo[i]->text()};
}

// True as soon as one kind button is checked; a dialog with every button clear gives false.
bool anyKindPicked(const TLimiteCodigo& dialog)
{
    for (const QRadioButton* b : dialog.Kinds)
        if (b->isChecked())
            return true;
    return false;
}

// A real mouse click, not setChecked, so the dialog reacts as it would to the operator; the point
// sits 8 pixels in from the left edge, halfway down the button.
void pick(TLimiteCodigo& dialog, CodeKind kind)
{
    QRadioButton* button = dialog.Kinds[static_cast<int>(kind) - 1];
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

class LimiteCodigoTest : public IntervalsData {
protected:
    // The login context is global and the tests change its installation number and OsExec, so it
    // is reset after the fixture has built its data.
    void SetUp() override
    {
        IntervalsData::SetUp();
        shell::loginContext().reset();
    }
    // Reset again so one test's installation number or OsExec cannot reach the next test.
    void TearDown() override
    {
        shell::loginContext().reset();
    }

    // Labels are filled from the intervals that readIntervals reads from limitcod, then the dialog
    // is shown. processEvents lets the show handling run before the test asserts anything.
    void showFilled(TLimiteCodigo& dialog)
    {
        dialog.fillLabels(clifor::readIntervals(limitcod, 1));
        dialog.show();
        QApplication::processEvents();
    }

    // The operator's answers to the code choice, queued before it runs.
    void typesCode(const QString& typed) { dialogs.expectInput("Codigo", typed); }
    // Queues a handler that runs when the next modal dialog opens. It checks the dialog is on
    // screen with an empty proposal, picks the given kind if there is one, then presses Return or
    // rejects. The dialog's result becomes the modal's exit code. The arguments are captured by
    // value because the handler runs later, inside ChooseNewCode.
    static void picksInDialog(std::optional<CodeKind> kind, bool pressesOk)
    {
        desktop::queueModalHandler([kind, pressesOk](QDialog& d) {
            auto& dialog = dynamic_cast<TLimiteCodigo&>(d);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.proximo().isEmpty());  // showing empties the proposal
            if (kind)
                pick(dialog, *kind);
            if (pressesOk)
                QTest::keyClick(&dialog, Qt::Key_Return);  // "OK" is the default button
            else
                dialog.reject();  // the window's close box
            return dialog.result();
        });
    }

    // Runs the whole choice with window-backed CodeChoiceWindows, so the answers come only from
    // what the test queued beforehand: typesCode for the input box and picksInDialog for the
    // dialog.
    std::optional<clifor::ChosenCode> chooseThroughWindows()
    {
        clifor::CodeChoiceWindows windows;
        return clifor::ChooseNewCode(limitcod, clifor, ctx, windows);
    }
};

// The six captions depend on FatModNf. Each case sets it, refills and shows the same dialog, then
// hides it again.
TEST_F(LimiteCodigoTest, KindCaptionsFollowTheInstallation)
{
    const QStringList plain{"Clientes", "Vendedores", "Fornecedores", "Transportadoras", "Bancos", "Credores Diversos"};
    const std::pair<int, QStringList> cases[] = {
        {0, plain},
        {51, {"Clientes", "Vendedores", "Fornecedores", "Transportadoras", "Bancos", "Clientes à Vista"}},
        {97, {"Clientes", "Vistoriadores", "Fornecedores", "Transportadoras", "Seguradoras", "Corretoras"}},
        {145, {"Clientes", "Vistoriadores", "Fornecedores", "Transportadoras", "Seguradoras", "Corretoras"}},
        {132, {"Clientes", "Vendedores", "Fornecedores", "Transportadoras", "Agências Publicidade", "Clientes Atacado"}},
        {277, {"Clientes", "Vendedores", "Fornecedores", "Transportadoras", "Agências Publicidade", "Clientes Atacado"}},
        {7, plain},  // after another installation's captions, the plain ones again
    };
    // One dialog serves every case, so each showing must set the captions again. The last case, 7
    // after 277, proves the plain captions come back.
    TLimiteCodigo dialog;
    EXPECT_EQ(dialog.windowTitle(), "Intervalo de Codigos");
    for (const auto& [installation, expected] : cases) {
        shell::loginContext().FatModNf = installation;
        showFilled(dialog);
        EXPECT_EQ(captions(dialog), expected) << installation;
        dialog.hide();
    }
}

TEST_F(LimiteCodigoTest, PickingAKindProposesItsNextCodeAndEachShowingStartsAfresh)
{
    TLimiteCodigo dialog;
    // Before any fill, every label shows six zeros. After the fill the numbers are right-aligned
    // in six characters, for example Clientes runs from 1 to 30000 with 120 used.
    EXPECT_EQ(row(dialog, CodeKind::Clientes), QStringList({"000000", "000000", "000000"}));
    showFilled(dialog);
    EXPECT_EQ(row(dialog, CodeKind::Clientes), QStringList({"     1", " 30000", "   120"}));
    EXPECT_EQ(row(dialog, CodeKind::Transportadoras), QStringList({" 50000", " 50999", "     0"}));
    EXPECT_FALSE(anyKindPicked(dialog));
    EXPECT_TRUE(dialog.proximo().isEmpty());
    EXPECT_TRUE(dialog.EdProximo->isReadOnly());

    // Each pick proposes the next code of its kind. Transportadoras has counter 0 in an interval
    // of 50000 to 50999, so its proposal is the interval's first code, 50000.
    const std::pair<CodeKind, QString> picks[] = {
        {CodeKind::Fornecedores, "40011"},
        {CodeKind::Bancos, "20004"},
        {CodeKind::Transportadoras, "50000"},  // an empty counter starts at the interval's first code
    };
    for (const auto& [kind, proposal] : picks) {
        pick(dialog, kind);
        EXPECT_EQ(dialog.proximo(), proposal);
    }

    // Hiding and showing again clears both the checked kind and the proposal.
    dialog.hide();
    showFilled(dialog);
    EXPECT_FALSE(anyKindPicked(dialog));
    EXPECT_TRUE(dialog.proximo().isEmpty());
}

// Seven typed digits do not become the code. The dialog opens, Fornecedores is picked, and both
// the chosen code and the stored counter become 40011.
TEST_F(LimiteCodigoTest, TheOperatorTypesTooLongACodeAndPicksSuppliersInTheDialog)
{
    typesCode("1234567");
    picksInDialog(CodeKind::Fornecedores, true);
    const std::optional<clifor::ChosenCode> chosen = chooseThroughWindows();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 40011);
    EXPECT_EQ(chosen->kind, CodeKind::Fornecedores);
    EXPECT_EQ(counter(CodeKind::Fornecedores).toLongLong(), 40011);
    // The input box captioned "Incluir Novo" is the only scripted window, so no message box
    // appears on the way.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().caption, "Incluir Novo");
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

// Each way out returns nullopt. An empty answer in the input box is what brings up the dialog each
// time.
TEST_F(LimiteCodigoTest, LeavingTheDialogWithoutOkEndsTheInsertSilently)
{
    const std::pair<std::optional<CodeKind>, bool> ways[] = {
        {std::nullopt, true},           // OK with no kind picked
        {std::nullopt, false},          // closed at once
        {CodeKind::Clientes, false},    // a kind picked, then the window closed
    };
    for (const auto& [kind, pressesOk] : ways) {
        typesCode("");
        picksInDialog(kind, pressesOk);
        EXPECT_EQ(chooseThroughWindows(), std::nullopt);
    }
    // One "Codigo" prompt per round and no messages; the counters match their starting values, so
    // nothing was written.
    EXPECT_EQ(dialogs.texts(), QStringList({"Codigo", "Codigo", "Codigo"}));  // the prompts alone
    EXPECT_EQ(counters(), initialCounters());
}

// Acesso.db row 131 holds the hash of "CHAVE". The password is asked only when the suite did not
// launch the program (OsExec false) and the code is 950000 or more, according to these four cases.
TEST_F(LimiteCodigoTest, HighCodesAskTheAccessPasswordOutsideTheSuite)
{
    shell::registerBranchTables();
    company->createTable("Acesso.db");
    insertRow(company, "Acesso.db",
              {{"Codigo", 131}, {"Conteudo", common::hashAccessPassword("CHAVE")}, {"Descricao", "Codigos altos"},
               {"Inf_Usuario", "N"}});
    testsupport::ScriptedPassword prompt;
    // One round: the typed code, whether the suite launched the program, the password the prompt
    // answers, whether password 131 must be asked, and whether a code comes out.
    struct Case {
        const char* typed;
        bool osExec;
        const char* password;
        bool asked;
        bool chosen;
    };
    // The lower-case "chave" is accepted against the row made from "CHAVE". 949999 is below the
    // limit and is not asked. 950001 is not asked because OsExec is set.
    const Case cases[] = {
        {"950000", false, "errada", true, false},
        {"950000", false, "chave", true, true},
        {"949999", false, "", false, true},
        {"950001", true, "", false, true},
    };
    // Scripted dialogs and the prompt's history are cleared so every expectation belongs to this
    // round alone.
    for (const Case& c : cases) {
        dialogs.clear();
        prompt.asked.clear();
        prompt.typed = QString(c.password);
        ctx.OsExec = c.osExec;
        typesCode(c.typed);
        // Only a refused password expects the "Senha invalida" error box, answered with OK.
        if (!c.chosen)
            dialogs.expectDlg("Senha invalida", desktop::MsgKind::Error, desktop::Answer::Ok);
        const std::optional<clifor::ChosenCode> chosen = chooseThroughWindows();
        EXPECT_EQ(prompt.asked, c.asked ? QList<int>{131} : QList<int>{}) << c.typed << " " << c.osExec;
        EXPECT_EQ(chosen.has_value(), c.chosen) << c.typed << " " << c.osExec;
        const QStringList messages = dialogs.texts().mid(1);  // after the prompt
        EXPECT_EQ(messages, c.chosen ? QStringList{} : QStringList{"Senha invalida"}) << c.typed;
    }
    // The counter ends at 950001, the code chosen in the last round.
    EXPECT_EQ(counter(CodeKind::CredoresDiversos).toLongLong(), 950001);
}

}  // namespace
