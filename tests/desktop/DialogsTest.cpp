/*
 * Tests the dialog layer that the windows call through dialogs(). ScriptedDialogs installs itself
 * while it lives. It answers each call from a queue of expectations and records every call it sees
 * and every mismatch as failures. By default those failures fail the running test; with
 * setReportsFailures(false) they are only stored so the tests can inspect them. With nothing
 * installed, a fallback writes to stderr and declines. QtDialogs shows real message and input
 * boxes through execModal, with queued handlers playing the operator.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"

using namespace desktop;

namespace {

// Checks the recorded failures by substring, because the tests know only part of each failure's
// wording.
bool anyFailureMentions(const ScriptedDialogs& d, const QString& what)
{
    for (const QString& f : d.failures())
        if (f.contains(what))
            return true;
    return false;
}

}  // namespace

TEST(ScriptedDialogs, AnswersMatchingCallsInOrder)
{
    ScriptedDialogs d;
    // Expectations are matched in the order they are queued, one call per expectation, so the four
    // calls below must come in this same order.
    d.expectMessage("Gravado com sucesso");
    d.expectDlg("Confirma a exclusão?", MsgKind::Confirmation, Answer::Yes);
    d.expectBox("CNPJ inválido", "Atenção", Answer::Ok);
    d.expectInput("Código:", QString("123"));

    dialogs().showMessage("Gravado com sucesso");
    EXPECT_EQ(dialogs().messageDlg("Confirma a exclusão?", MsgKind::Confirmation, Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(dialogs().messageBox("CNPJ inválido", "Atenção", MsgKind::Error, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(dialogs().inputQuery("Novo código", "Código:", "1"), std::optional<QString>("123"));

    EXPECT_TRUE(d.failures().isEmpty()) << d.failures().join('\n').toStdString();
    EXPECT_TRUE(d.allUsed());
    // texts() records the prompt of an input box and not its caption; the caption is kept
    // separately in shown().
    EXPECT_EQ(d.texts(), QStringList({"Gravado com sucesso", "Confirma a exclusão?", "CNPJ inválido", "Código:"}));
    ASSERT_EQ(d.shown().size(), 4);
    EXPECT_EQ(d.shown()[2].caption, "Atenção");
    EXPECT_EQ(d.shown()[2].kind, MsgKind::Error);
    EXPECT_EQ(d.shown()[3].caption, "Novo código");
    for (const auto& s : d.shown())
        EXPECT_TRUE(s.expected);
}

// An expectation with an empty text accepts any text, but the kind still has to match.
TEST(ScriptedDialogs, EmptyExpectedTextMatchesAnyText)
{
    ScriptedDialogs d;
    d.expectDlg("", MsgKind::Error, Answer::Ok);
    EXPECT_EQ(dialogs().messageDlg("Erro ao gravar: disco cheio", MsgKind::Error, Buttons::Ok), Answer::Ok);
    EXPECT_TRUE(d.failures().isEmpty());
}

TEST(ScriptedDialogs, MismatchesAreRecorded)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
        std::function<void()> run;
        QString mentioned;
    };
    // Each case scripts one expectation and then makes a call that differs in a single field. The
    // case's last string is the part of the call that the failure must quote, such as the caption
    // it actually got.
    const QList<Case> cases = {
        {"text", [](ScriptedDialogs& d) { d.expectDlg("Deseja sair?", MsgKind::Confirmation, Answer::Yes); },
         [] { dialogs().messageDlg("Deseja encerrar?", MsgKind::Confirmation, Buttons::YesNo); },
         "Deseja encerrar?"},
        {"kind", [](ScriptedDialogs& d) { d.expectDlg("Código inválido", MsgKind::Error, Answer::Ok); },
         [] { dialogs().messageDlg("Código inválido", MsgKind::Warning, Buttons::Ok); }, "kind warning"},
        {"caption", [](ScriptedDialogs& d) { d.expectBox("CPF inválido", "Atenção", Answer::Ok); },
         [] { dialogs().messageBox("CPF inválido", "Aviso", MsgKind::Error, Buttons::Ok); }, "\"Aviso\""},
        {"message text", [](ScriptedDialogs& d) { d.expectMessage("Registro gravado"); },
         [] { dialogs().showMessage("Registro apagado"); }, "Registro apagado"},
        {"input prompt", [](ScriptedDialogs& d) { d.expectInput("Senha:", QString("x")); },
         [] { dialogs().inputQuery("Login", "Usuário:", ""); }, "Usuário:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs d;
        // Failures are kept in the list instead of failing this test, so the test can inspect
        // them.
        d.setReportsFailures(false);
        c.script(d);
        c.run();
        EXPECT_TRUE(anyFailureMentions(d, c.mentioned)) << d.failures().join('\n').toStdString();
        ASSERT_EQ(d.shown().size(), 1);
        EXPECT_FALSE(d.shown()[0].expected);
        // A mismatched call still uses up the expectation, so one wrong box does not shift every
        // later answer.
        EXPECT_TRUE(d.allUsed());  // the expectation was spent on the mismatched call
    }
}

TEST(ScriptedDialogs, UnexpectedCallsAreDeclinedAndRecorded)
{
    ScriptedDialogs d;
    d.setReportsFailures(false);
    // With no script, each call is declined with the most negative answer its buttons allow: No,
    // Cancel, the only button (Ok), or no input. Every call is recorded as a failure beginning
    // "unexpected".
    EXPECT_EQ(dialogs().messageDlg("Apagar o cliente?", MsgKind::Confirmation, Buttons::YesNo), Answer::No);
    EXPECT_EQ(dialogs().messageBox("Registro bloqueado", "Aviso", MsgKind::Warning, Buttons::OkCancel),
              Answer::Cancel);
    EXPECT_EQ(dialogs().messageDlg("Aviso", MsgKind::Information, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(dialogs().inputQuery("Código", "Informe o código:", "7"), std::nullopt);
    dialogs().showMessage("Oi");

    const QStringList f = d.failures();
    ASSERT_EQ(f.size(), 5);
    EXPECT_TRUE(f[0].contains("Apagar o cliente?"));
    EXPECT_TRUE(f[3].contains("Informe o código:"));
    for (const QString& line : f)
        EXPECT_TRUE(line.startsWith("unexpected")) << line.toStdString();
}

// A call of a different sort, here a message while a confirmation is expected, is recorded as
// unexpected but does not use up the expectation. The confirmation that follows is still answered
// Yes.
TEST(ScriptedDialogs, CallOfAnotherSortLeavesTheScriptInPlace)
{
    ScriptedDialogs d;
    d.setReportsFailures(false);
    d.expectDlg("Confirma?", MsgKind::Confirmation, Answer::Yes);
    dialogs().showMessage("Mensagem imprevista");
    EXPECT_FALSE(d.allUsed());
    EXPECT_EQ(dialogs().messageDlg("Confirma?", MsgKind::Confirmation, Buttons::YesNo), Answer::Yes);
    ASSERT_EQ(d.failures().size(), 1);
    EXPECT_TRUE(d.failures()[0].contains("Mensagem imprevista"));
}

TEST(ScriptedDialogs, AnswerNotOnTheButtonsIsDeclined)
{
    ScriptedDialogs d;
    d.setReportsFailures(false);
    d.expectDlg("Continuar?", MsgKind::Confirmation, Answer::Yes);
    // The scripted Yes is not one of the OK/Cancel buttons, so the call is declined with Cancel
    // and recorded as one failure.
    EXPECT_EQ(dialogs().messageDlg("Continuar?", MsgKind::Confirmation, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(d.failures().size(), 1);
}

TEST(ScriptedDialogs, UnusedExpectationsAreFailures)
{
    ScriptedDialogs d;
    d.setReportsFailures(false);
    d.expectMessage("Nunca mostrada");
    EXPECT_FALSE(d.allUsed());
    // failures() also lists expectations that are still unused; clear() empties both that list and
    // the record of shown calls.
    ASSERT_EQ(d.failures().size(), 1);
    EXPECT_TRUE(d.failures()[0].contains("Nunca mostrada"));
    d.clear();
    EXPECT_TRUE(d.failures().isEmpty());
    EXPECT_TRUE(d.shown().isEmpty());
}

// The test programs hand every failure to the running test as it happens: an unexpected
// or mismatched box, an expectation never shown, a box shown where nothing was scripted.
static void unexpectedDialog()
{
    // Each helper below builds its own ScriptedDialogs in the default reporting mode, so
    // EXPECT_NONFATAL_FAILURE can capture what it reports.
    ScriptedDialogs d;
    dialogs().messageDlg("Apagar o cliente?", MsgKind::Confirmation, Buttons::YesNo);
}
static void mismatchedCaption()
{
    ScriptedDialogs d;
    d.expectBox("CPF invalido", "Atencao", Answer::Ok);
    dialogs().messageBox("CPF invalido", "Aviso", MsgKind::Error, Buttons::Ok);
}
static void neverShown()
{
    ScriptedDialogs d;
    // Nothing calls the dialogs here, so the failure can only be reported when d is destroyed at
    // the end of the function.
    d.expectMessage("Nunca mostrada");
}
static void withoutScript()
{
    dialogs().showMessage("Sem roteiro");
}

TEST(ScriptedDialogs, FailuresFailTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(unexpectedDialog(), "unexpected dialog: \"Apagar o cliente?\"");
    EXPECT_NONFATAL_FAILURE(mismatchedCaption(), "caption \"Aviso\", expected \"Atencao\"");
    EXPECT_NONFATAL_FAILURE(neverShown(), "expected message never shown: \"Nunca mostrada\"");
    EXPECT_NONFATAL_FAILURE(withoutScript(), "unexpected message: \"Sem roteiro\"");
}

TEST(ScriptedDialogs, InputTypedOrCancelled)
{
    ScriptedDialogs d;
    d.expectInput("Quantidade:", QString("12"));
    d.expectInput("Quantidade:", std::nullopt);
    d.expectInput("Quantidade:", std::nullopt);
    d.expectInput("Quantidade:", QString(""));
    // The first two expectations answer inputQuery: a typed value, then cancel as nullopt.
    EXPECT_EQ(dialogs().inputQuery("Cópias", "Quantidade:", "1"), std::optional<QString>("12"));
    EXPECT_EQ(dialogs().inputQuery("Cópias", "Quantidade:", "1"), std::nullopt);
    // inputBox: Cancel gives back the default, OK what was typed (even nothing).
    EXPECT_EQ(dialogs().inputBox("Cópias", "Quantidade:", "1"), "1");
    // The scripted empty string comes back as "" and not as the default "1", because OK with an
    // empty box still counts as typed.
    EXPECT_EQ(dialogs().inputBox("Cópias", "Quantidade:", "1"), "");
    EXPECT_TRUE(d.failures().isEmpty());
}

TEST(ScriptedDialogs, InstallsItselfAndRestoresThePrevious)
{
    Dialogs* const before = installedDialogs();
    // Starting from nothing installed lets the test check that the last scripted instance leaves
    // nothing installed.
    setDialogs(nullptr);
    {
        ScriptedDialogs outer;
        EXPECT_EQ(&dialogs(), &outer);
        {
            ScriptedDialogs inner;
            // Installation nests like a stack: the inner instance replaces the outer one and, when
            // destroyed, hands dialogs() back to it.
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
    }
    EXPECT_EQ(installedDialogs(), nullptr);
    setDialogs(before);
}

TEST(FallbackDialogs, WriteToStderrAndDecline)
{
    Dialogs* const before = installedDialogs();
    // With nothing installed, dialogs() still answers, through a fallback that only writes to
    // stderr.
    setDialogs(nullptr);
    testing::internal::CaptureStderr();
    const Answer yesNo = dialogs().messageDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Buttons::YesNo);
    const Answer okCancel = dialogs().messageBox("Registro bloqueado", "Aviso", MsgKind::Warning, Buttons::OkCancel);
    const auto typed = dialogs().inputQuery("Senha", "Informe a senha:", "x");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(yesNo, Answer::No);
    EXPECT_EQ(okCancel, Answer::Cancel);
    EXPECT_EQ(typed, std::nullopt);
    EXPECT_NE(err.find("Deseja encerrar do programa?"), std::string::npos);
    // The fallback prints a message box as "caption: text".
    EXPECT_NE(err.find("Aviso: Registro bloqueado"), std::string::npos);
    setDialogs(before);
}

// The real boxes, run through execModal with a handler playing the operator.
class QtDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The modal handler queue and the list of unexpected windows are process-wide, so both are
        // emptied around each test.
        clearModalHandlers();
        clearUnexpectedModals();
    }
    void TearDown() override
    {
        // Each test must use up every handler it queued; a leftover means a box the test expected
        // was never shown.
        EXPECT_EQ(pendingModalHandlers(), 0);
        clearModalHandlers();
        clearUnexpectedModals();
    }

    // Holds what the handler saw in the box: its title, text, icon and button captions.
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    };

    // Queues a handler that records the box and clicks the button captioned `click`.
    void clickOn(const QString& click, Seen& seen)
    {
        // click is captured by value and seen by reference, so the handler can fill the caller's
        // record when execModal runs it later.
        queueModalHandler([click, &seen](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            // Any other kind of dialog is rejected without touching seen, which leaves the record
            // empty and makes the assertions fail.
            if (!box)
                return int(QDialog::Rejected);
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == click)
                    b->click();
            // Clicking the button closes the box, and its result is what the handler returns to
            // execModal.
            return box->result();
        });
    }

    QtDialogs qt;
};

TEST_F(QtDialogsTest, KindGivesCaptionAndIcon)
{
    struct Case {
        MsgKind kind;
        QString caption;
        QMessageBox::Icon icon;
    };
    // Each kind sets both the window title and the icon; Plain uses the program's name as the
    // title and shows no icon.
    const QList<Case> cases = {
        {MsgKind::Plain, "VOCALVENDA", QMessageBox::NoIcon},
        {MsgKind::Error, "Erro", QMessageBox::Critical},
        {MsgKind::Warning, "Aviso", QMessageBox::Warning},
        {MsgKind::Information, "Informação", QMessageBox::Information},
        {MsgKind::Confirmation, "Confirmação", QMessageBox::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        Seen seen;
        clickOn("OK", seen);
        EXPECT_EQ(qt.messageDlg("Texto da mensagem", c.kind, Buttons::Ok), Answer::Ok);
        EXPECT_EQ(seen.title, c.caption);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.text, "Texto da mensagem");
    }
}

TEST_F(QtDialogsTest, PortugueseButtonsGiveTheirAnswers)
{
    struct Case {
        Buttons buttons;
        QStringList captions;
        QString click;
        Answer answer;
    };
    const QList<Case> cases = {
        {Buttons::Ok, {"OK"}, "OK", Answer::Ok},
        {Buttons::YesNo, {"Sim", "Não"}, "Sim", Answer::Yes},
        {Buttons::YesNo, {"Sim", "Não"}, "Não", Answer::No},
        {Buttons::OkCancel, {"OK", "Cancelar"}, "OK", Answer::Ok},
        {Buttons::OkCancel, {"OK", "Cancelar"}, "Cancelar", Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click.toStdString());
        Seen seen;
        clickOn(c.click, seen);
        EXPECT_EQ(qt.messageDlg("Pergunta", MsgKind::Confirmation, c.buttons), c.answer);
        // The captions are compared sorted, so the test does not depend on the order in which the
        // box lays out its buttons.
        QStringList sorted = seen.buttons;
        sorted.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(QtDialogsTest, PlainMessageAndOwnCaption)
{
    Seen plain;
    clickOn("OK", plain);
    qt.showMessage("Cliente gravado");
    // showMessage shows a Plain box with only an OK button; messageBox keeps the caption it is
    // given and takes its icon from the kind.
    EXPECT_EQ(plain.title, "VOCALVENDA");
    EXPECT_EQ(plain.text, "Cliente gravado");
    EXPECT_EQ(plain.buttons, QStringList{"OK"});

    Seen attention;
    clickOn("OK", attention);
    qt.messageBox("CNPJ inválido", "Atenção", MsgKind::Error, Buttons::Ok);
    EXPECT_EQ(attention.title, "Atenção");
    EXPECT_EQ(attention.icon, QMessageBox::Critical);
}

TEST_F(QtDialogsTest, ClosedWithoutAButtonIsDeclined)
{
    queueModalHandler([](QDialog& d) {
        // A reject without any button is read as the negative answer for the buttons shown: No for
        // Yes/No.
        d.reject();  // Escape or the window's close box
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(qt.messageDlg("Apagar?", MsgKind::Confirmation, Buttons::YesNo), Answer::No);
    // No handler left: answered at once, recorded as unexpected.
    EXPECT_EQ(qt.messageDlg("Apagar mesmo?", MsgKind::Confirmation, Buttons::OkCancel), Answer::Cancel);
    // Only the second box is recorded, by its window title; the first one was scripted.
    EXPECT_EQ(unexpectedModals(), QStringList{"Confirmação"});
}

TEST_F(QtDialogsTest, InputBoxTypedOrCancelled)
{
    QString label, shownDefault;
    QStringList buttons;
    queueModalHandler([&](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        auto* edit = dialog.findChild<QLineEdit*>();
        if (!input || !edit)
            return int(QDialog::Rejected);
        label = input->labelText();
        shownDefault = edit->text();
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            buttons << b->text();
        // The default text is cleared before typing, so the returned value is exactly what was
        // typed, without the "45".
        edit->clear();
        QTest::keyClicks(edit, "000123");
        dialog.accept();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(qt.inputQuery("Novo código", "Código:", "45"), std::optional<QString>("000123"));
    EXPECT_EQ(label, "Código:");
    EXPECT_EQ(shownDefault, "45");
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancelar", "OK"}));

    queueModalHandler([](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>())
            QTest::keyClicks(edit, "999");
        // Rejecting throws away whatever was typed, so inputQuery returns nullopt and inputBox
        // returns the default.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(qt.inputQuery("Novo código", "Código:", "45"), std::nullopt);
    queueModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(qt.inputBox("Novo código", "Código:", "45"), "45");
}
