/*
 * Drives the real password dialog through shell::ConfirmaSenha. Each test queues a modal handler
 * that types into the dialog and presses its keys or buttons. It then calls ConfirmaSenha and
 * checks the answer, the login context, the log table and any message boxes. The fixture seeds an
 * Acesso table with two access codes and a Usuarios table with one operator. It installs a fixed
 * clock and the dialog as the password prompt, and the destructor undoes both.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "shell/ui/FormSenha.h"
#include "store/Database.h"
#include "store/Query.h"
#include "support/TestSupport.h"

namespace {

using shell::TFormSenha;

// The real dialog, driven with keys through the confirmation routine.
class FormSenhaTest : public ::testing::Test {
protected:
    // Setup order matters: the folder must exist before the alias and the database point at it.
    // The tables must exist before the rows go in, and the dialog is installed last, after the
    // clock and a cleared login context.
    FormSenhaTest() : clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)))
    {
        const QString dir = home.file("dados");
        QDir().mkpath(dir);
        // Points the kZelvar alias at the test folder, so code that resolves that alias reaches
        // the same tables the fixture fills.
        store::Aliases::set(shell::kZelvar, dir);
        db = store::Database::open(dir);
        db->createTable(shell::acessoTable());
        db->createTable(shell::usuariosTable());
        // Code 14 with Inf_Usuario "N" leaves the operator panel hidden, while code 200 with "S"
        // shows it, as the first two tests check.
        addCode(14, "chave", "N");
        addCode(200, "chave", "S");
        // The operator's password is stored plainly in lower case, yet the operator test types
        // "SE1" and is accepted.
        store::Query q(db, "INSERT INTO Usuarios (Codigo, Senha, Nivel) VALUES ('ANA', 'se1', 'VEN')");
        q.exec();
        desktop::setClock(&clock);
        shell::loginContext().reset();
        shell::installFormSenha();
    }
    // Clears every global the constructor set, so no later test sees this fixture's dialog, clock
    // or logged operator.
    ~FormSenhaTest() override
    {
        shell::setPasswordPrompt(nullptr);
        desktop::setClock(nullptr);
        shell::loginContext().reset();
    }

    void addCode(int codigo, const QString& conteudo, const QString& infUsuario)
    {
        store::Query q(db, "INSERT INTO Acesso (Codigo, Conteudo, Descricao, Inf_Usuario) VALUES (:c, :s, 'x', :i)");
        q.bind(":c", codigo);
        q.bind(":s", conteudo);
        q.bind(":i", infUsuario);
        q.exec();
    }

    // Queues a handler that runs `steps` on the dialog, then answers what the dialog ended with.
    void onDialog(std::function<void(TFormSenha&)> steps)
    {
        // The handler answers the next modal dialog; any other dialog than TFormSenha is a test
        // failure and counts as a refusal.
        desktop::queueModalHandler([steps](QDialog& d) {
            auto* form = qobject_cast<TFormSenha*>(&d);
            if (!form) {
                ADD_FAILURE() << "not the password dialog";
                return int(QDialog::Rejected);
            }
            steps(*form);
            // If the steps left the dialog open, nothing accepted or cancelled it, so the handler
            // reports Rejected as a cancel would; otherwise it passes on the result the dialog
            // closed with.
            return form->isVisible() ? int(QDialog::Rejected) : form->result();
        });
    }
    // Enter where the focus is, as the operator presses it.
    static void enter(TFormSenha& f)
    {
        // Enter goes to the focused widget rather than the form, so each entry's own Enter
        // handling is what moves focus or confirms.
        QWidget* w = f.focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return);
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock;
    std::shared_ptr<store::Database> db;
};

// With code 14 no operator is asked, so Enter in the password entry confirms at once. " CHAVE "
// matches the stored "chave" despite case and blanks.
TEST_F(FormSenhaTest, EnterInPasswordConfirmsWhenNoOperatorIsAsked)
{
    bool panelVisible = true;
    QString caption;
    onDialog([&](TFormSenha& f) {
        caption = f.windowTitle();
        panelVisible = f.PanelUsuario->isVisible();
        EXPECT_EQ(f.focusWidget(), f.EdSenha);
        EXPECT_EQ(f.EdSenha->echoMode(), QLineEdit::Password);
        QTest::keyClicks(f.EdSenha, " CHAVE ");
        enter(f);
    });
    EXPECT_TRUE(shell::ConfirmaSenha(14));
    EXPECT_EQ(caption, "Entre com a senha 14");
    EXPECT_FALSE(panelVisible);
    // Zero pending handlers shows the dialog was actually shown and the queued handler consumed.
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// With code 200 the Enter key walks from password to operator, to operator password, to OK, and
// only Enter on OK confirms. The confirmed operator then lands in the login context and in a log
// row.
TEST_F(FormSenhaTest, EnterWalksThroughTheOperatorPanelBeforeConfirming)
{
    onDialog([&](TFormSenha& f) {
        ASSERT_TRUE(f.PanelUsuario->isVisible());
        EXPECT_EQ(f.edUsuario->maxLength(), 6);
        EXPECT_EQ(f.edSenhaUsu->maxLength(), 8);
        EXPECT_EQ(f.edSenhaUsu->echoMode(), QLineEdit::Password);
        QTest::keyClicks(f.EdSenha, "chave");
        enter(f);
        ASSERT_TRUE(f.isVisible()) << "Enter in the password must not confirm while the operator is asked";
        ASSERT_EQ(f.focusWidget(), f.edUsuario);
        QTest::keyClicks(f.edUsuario, "ANA");
        enter(f);
        ASSERT_EQ(f.focusWidget(), f.edSenhaUsu);
        QTest::keyClicks(f.edSenhaUsu, "SE1");
        enter(f);
        ASSERT_TRUE(f.isVisible());
        ASSERT_EQ(f.focusWidget(), f.BtnOk);
        enter(f);
    });
    EXPECT_TRUE(shell::ConfirmaSenha(200));
    EXPECT_EQ(shell::loginContext().Usuario, "ANA");
    // The log row written on confirmation names the operator who confirmed.
    store::Query q(db, "SELECT Usuario FROM Log2403");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value("Usuario").toString(), "ANA");
}

// Both the Cancelar button and Escape refuse. The second showing must start with an empty password
// entry even though "chave" was typed in the first.
TEST_F(FormSenhaTest, CancelRefusesAndEntriesStartEmptyOnTheNextShowing)
{
    onDialog([](TFormSenha& f) {
        QTest::keyClicks(f.EdSenha, "chave");
        f.BtnCancelar->click();
    });
    EXPECT_FALSE(shell::ConfirmaSenha(14));
    // Starting from "?" makes the check fail if the second handler never ran.
    QString leftOver = "?";
    onDialog([&](TFormSenha& f) {
        leftOver = f.EdSenha->text();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(shell::ConfirmaSenha(14));
    EXPECT_EQ(leftOver, "");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Typing past the limits is cut: "ANAXXXX" (7) keeps 6 characters and "123456789" keeps 8. The cut
// name "ANAXXX" is no registered operator, so OK brings the message and a refusal.
TEST_F(FormSenhaTest, OperatorEntriesKeepToTheirWidths)
{
    onDialog([](TFormSenha& f) {
        QTest::keyClicks(f.EdSenha, "chave");
        QTest::keyClicks(f.edUsuario, "ANAXXXX");
        QTest::keyClicks(f.edSenhaUsu, "123456789");
        EXPECT_EQ(f.edUsuario->text(), "ANAXXX");
        EXPECT_EQ(f.edSenhaUsu->text(), "12345678");
        f.BtnOk->click();
    });
    dialogs.expectMessage("Usuário não cadastrado!");
    EXPECT_FALSE(shell::ConfirmaSenha(200));
    // An empty failures list means the expected message came up and nothing unexpected did.
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
}

// Under FatModNf 164 the code's Inf_Usuario value ("S" or "N") is shown before the dialog; under
// 163 nothing is shown.
TEST_F(FormSenhaTest, VariantShowsTheOperatorRequirementBeforeAsking)
{
    struct Case {
        int fatModNf;
        int code;
        QString shown;  // empty: nothing shown
    };
    for (const Case& c : {Case{164, 200, "S"}, Case{164, 14, "N"}, Case{163, 200, {}}}) {
        // Each case gets a distinct trace number, for example 164 * 1000 + 200 = 164200.
        SCOPED_TRACE(c.fatModNf * 1000 + c.code);
        shell::loginContext().FatModNf = c.fatModNf;
        if (!c.shown.isEmpty())
            dialogs.expectMessage(c.shown);
        onDialog([](TFormSenha& f) { f.BtnCancelar->click(); });
        EXPECT_FALSE(shell::ConfirmaSenha(c.code));
        EXPECT_EQ(dialogs.shown().size(), c.shown.isEmpty() ? 0 : 1);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
        // Clearing between cases keeps one case's messages from counting in the next case's size
        // check.
        dialogs.clear();
    }
}

// A freshly built dialog, never shown, carries its default caption, which ConfirmaSenha replaces
// with "Entre com a senha" and the code. Building it also makes it the global shell::FormSenha.
TEST_F(FormSenhaTest, DialogReadsAsTheOperatorKnowsIt)
{
    TFormSenha f;
    EXPECT_EQ(f.windowTitle(), "Senha de Entrada");
    EXPECT_EQ(f.Label1->text(), "Senha");
    EXPECT_EQ(f.Label2->text(), "Usuário");
    EXPECT_EQ(f.Label3->text(), "Senha");
    EXPECT_EQ(f.BtnOk->text(), "OK");
    EXPECT_EQ(f.BtnCancelar->text(), "Cancelar");
    // isVisibleTo the form checks the panel's own hidden state without showing the dialog.
    EXPECT_FALSE(f.PanelUsuario->isVisibleTo(&f));
    EXPECT_EQ(shell::FormSenha, &f);
}

}  // namespace
