// Saving clients through the register window ("Gravar") as an operator does it:
// typing into the boxes, leaving them, clicking the buttons, answering the messages.
#include <QDir>
#include <QProcess>
#include <QVersionNumber>
#include <algorithm>
#include <unistd.h>
#include <QTimer>

#include "clifor/RegisterWindowFixture.h"
#include "clifor/Save.h"
#include "desktop/Clock.h"
#include "desktop/ui/Guard.h"
#include "store/Database.h"
#include "store/Error.h"

namespace {

using clifor::TFoCadastroCliFor;
using State = TFoCadastroCliFor::State;

// Register-window tests of the save. SetUp stores 1058 as the default country code, which new
// clients then receive in Cod_Pais.
class Gravar : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        setParameter("CodPaisPadraoCadClifor", "1058", false);
    }
    void TearDown() override
    {
        // Hooks installed by a test are dropped before the base teardown, so they never run in the
        // next test.
        clifor::saveExtensions() = {};
        CadastroCliForTest::TearDown();
    }

    TFoCadastroCliFor* openActive()
    {
        // The window is activated and events are processed, so focus-driven checks run as they do
        // for a real operator.
        TFoCadastroCliFor* w = open();
        w->activateWindow();
        QApplication::processEvents();
        return w;
    }
    static QLineEdit* box(TFoCadastroCliFor* w, const QString& column)
    {
        // The widget bound to the column, cast to a line edit. The cast gives null for other
        // controls, such as the concept combo box.
        return qobject_cast<QLineEdit*>(w->fieldControl(column));
    }
    // Clicks into the box (showing its tab) and types over what it holds.
    static void type(TFoCadastroCliFor* w, QLineEdit* e, const QString& text)
    {
        // Any ancestor that is a page of PageControl1 is made the current page, so the box is
        // visible and can take the focus.
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget()) {
            if (w->PageControl1->indexOf(p) >= 0)
                w->PageControl1->setCurrentWidget(p);
        }
        // Mouse focus, with events processed, lets the box's focus-in handling finish before the
        // keys arrive.
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        e->selectAll();
        // Typing replaces the selection. An empty text needs Delete, because keyClicks of "" sends
        // no key.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    static void type(TFoCadastroCliFor* w, const QString& column, const QString& text)
    {
        type(w, box(w, column), text);
    }
    // Enter: the focus moves on to the next box.
    static void leave(QWidget* from)
    {
        // Return moves the focus on, which runs the box's exit checks. Processing events lets
        // their dialogs and handlers finish.
        QTest::keyClick(from, Qt::Key_Return);
        QApplication::processEvents();
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    TFoCadastroCliFor* insertCode(int code)
    {
        TFoCadastroCliFor* w = openActive();
        // Incluir asks for the new code through an input dialog; the scripted answer gives it.
        dialogs.expectInput("Codigo", QString::number(code));
        click(w->BtnIncluir);
        EXPECT_EQ(w->state(), State::Insert);
        return w;
    }
    TFoCadastroCliFor* alterCode(int code)
    {
        TFoCadastroCliFor* w = openActive();
        select(w, code);
        click(w->BtnAlterar);
        EXPECT_EQ(w->state(), State::Alter);
        return w;
    }
    // Name and state are the boxes a save needs here. The stopping test shows the messages when
    // they are empty.
    void fillRequired(TFoCadastroCliFor* w, const QString& nome = "JOAO DA SILVA")
    {
        type(w, "NOME", nome);
        type(w, "ESTADO", "RS");
    }

    // A column of the row as another workstation reads it (names in any case).
    QVariant field(const QString& table, int code, const QString& name)
    {
        // Reads through a new query of its own rather than the window's cursors, so only posted
        // data is seen, always from branch 1.
        store::Query q(company, "SELECT * FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        if (q.eof())
            return QString("no such row");
        return q.value(name);
    }
    QVariant column(int code, const QString& name) { return field("CLIFOR", code, name); }
    // Runs plain SQL behind the window's back, to prepare rows before a window opens.
    void execute(const QString& sql) { company->execute(sql, {}); }

    // A stopped save: both rows still in edit, the window in its state.
    void expectStopped(TFoCadastroCliFor* w, State state, store::CursorState rowState)
    {
        // The window keeps its state. CLIFOR stays in Edit for an alteration or Insert for an
        // insert. CLIFOR2 is in Edit in both, because the insert has already created its
        // complement row. Gravar stays enabled so the operator can try again.
        EXPECT_EQ(w->state(), state);
        EXPECT_EQ(clifor::DMClifor->clifor().state(), rowState);
        EXPECT_EQ(clifor::DMClifor->clifor2().state(), store::CursorState::Edit);
        EXPECT_TRUE(w->BtnGravar->isEnabled());
    }
    QStringList logTexts()
    {
        QStringList out;
        // Each entry reads as the action letter, a space, then the log text, for example "I
        // Inclusão Cliente | 41 |...".
        for (const QVariantMap& r : logRows())
            out << r.value("Acao").toString() + " " + r.value("Log").toString();
        return out;
    }
};

TEST_F(Gravar, InsertTypedByTheOperatorIsSavedAndListed)
{
    TFoCadastroCliFor* w = insertCode(41);
    EXPECT_TRUE(w->BtnGravar->isEnabled());
    fillRequired(w);
    // Typed in mixed case, it is stored in lower case.
    type(w, "E_Mail", "Joao@Loja.com.br");
    type(w, "CGC", "11144477735");
    leave(box(w, "CGC"));  // a valid CPF, no other client holds it: nothing said
    type(w, "ENDERECO", "RUA DAS FLORES");
    type(w, "NUMERO", "120");
    type(w, "CID_COB", "CANOAS");
    type(w, "COMPLEMENTO", "SALA 2");  // a bound box, written as typed
    // The reduced-ICMS box makes the save store ICM as 1.0.
    w->CkIcmReduzido->setChecked(true);
    click(w->BtnGravar);

    EXPECT_EQ(w->state(), State::Browse);
    // After the save, the editing tabs are hidden, the caption is back and the list stands on the
    // new code.
    EXPECT_EQ(visibleTabs(w), QStringList({"Lista"}));
    EXPECT_EQ(w->windowTitle(), "Cadastro de Clientes");
    EXPECT_EQ(w->currentCode(), 41);
    EXPECT_FALSE(w->BtnGravar->isEnabled());
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_EQ(column(41, "NOME").toString(), "JOAO DA SILVA");
    EXPECT_EQ(column(41, "ESTADO").toString(), "RS");
    EXPECT_EQ(column(41, "Cod_Pais").toString(), "1058");
    EXPECT_EQ(column(41, "E_Mail").toString(), "joao@loja.com.br");
    EXPECT_EQ(column(41, "CGC").toString(), "11144477735");
    EXPECT_EQ(column(41, "ENDERECO").toString(), "RUA DAS FLORES");
    EXPECT_EQ(column(41, "NUMERO").toInt(), 120);
    // NUM_COB was never typed and is stored as 0.
    EXPECT_EQ(column(41, "NUM_COB").toInt(), 0);
    EXPECT_EQ(column(41, "CID_COB").toString(), "CANOAS");
    EXPECT_EQ(column(41, "COMPLEMENTO").toString(), "SALA 2");
    // On insert, DATA_CAD defaults to today.
    EXPECT_EQ(column(41, "DATA_CAD").toDate(), QDate::currentDate());
    EXPECT_EQ(column(41, "ICM").toDouble(), 1.0);
    // Defaults of a new client coded 41: Sistema "0", Tipo 1, final consumer "S" and, in the
    // complement, Sexo "M".
    EXPECT_EQ(column(41, "Sistema").toString(), "0");
    EXPECT_EQ(column(41, "Tipo").toInt(), 1);
    EXPECT_EQ(column(41, "ConsumidorFinal").toString(), "S");
    EXPECT_EQ(field("CLIFOR2", 41, "Sexo").toString(), "M");
    // The log text is the action, the code, the name, then "Cgc" and the tax number.
    EXPECT_EQ(logTexts().last(), "I Inclusão Cliente | 41 |JOAO DA SILVA Cgc 11144477735");
    EXPECT_TRUE(listed(w).contains(41));
}

TEST_F(Gravar, AClientInsertedAlteredAndDeletedThroughTheWindow)
{
    TFoCadastroCliFor* w = insertCode(41);
    for (const auto& [column, text] : std::initializer_list<std::pair<QString, QString>>{
             {"NOME", "PADARIA BOM PAO"}, {"ESTADO", "RS"}, {"CIDADE", "CANOAS"}, {"NOM_CONTAT", "SEU JOSE"}}) {
        type(w, column, text);
        leave(box(w, column));
    }
    w->BtnGravar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->BtnGravar, Qt::Key_Return);  // Enter on the button presses it
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(41, "CIDADE").toString(), "CANOAS");
    EXPECT_EQ(column(41, "NOM_CONTAT").toString(), "SEU JOSE");

    // The list's double click alters the saved client.
    select(w, 41);
    // The signal is emitted on the current index, which stands on the client just selected.
    emit w->DBGrid1->doubleClicked(w->DBGrid1->currentIndex());
    ASSERT_EQ(w->state(), State::Alter);
    EXPECT_EQ(box(w, "NOME")->text(), "PADARIA BOM PAO");
    type(w, "CIDADE", "ESTEIO");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(41, "CIDADE").toString(), "ESTEIO");
    EXPECT_EQ(column(41, "NOME").toString(), "PADARIA BOM PAO");

    select(w, 41);
    dialogs.expectDlg("", desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    // Deleting asks for a confirmation and then for a reason.
    dialogs.expectInput("Motivo :", QString("cadastro em duplicidade"));
    click(w->BtnExcluir);
    // The client row and its complement row both go.
    EXPECT_FALSE(exists("CLIFOR", 41));
    EXPECT_FALSE(exists("CLIFOR2", 41));
    const QStringList log = logTexts();
    // One entry was there before this test's actions. The insert, the alteration and the deletion
    // add one each. The deletion's text has its own spacing and continues past the name.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[1], "I Inclusão Cliente | 41 |PADARIA BOM PAO Cgc ");
    EXPECT_EQ(log[2], "E Edição de Cliente | 41 |PADARIA BOM PAO Cgc ");
    EXPECT_TRUE(log[3].startsWith("X Exclusão de Cliente |41 | PADARIA BOM PAO"));
}

TEST_F(Gravar, AlterationWritesTheBoxesAndCutsTextsToTheirColumns)
{
    TFoCadastroCliFor* w = alterCode(10);
    type(w, "NOME", "MARIA SILVA E FILHOS COMERCIO DE FERRAGENS LTDA");  // the box takes 40 of 47
    // The box takes 60 characters; the register keeps 40 of an e-mail.
    type(w, "E_Mail", "maria.silva.e.filhos.comercio@ferragens.com.br");
    type(w, "OBSERVACAO", "PAGA EM DIA");
    type(w, "END_COB", "RUA LONGA");
    type(w, "NUM_COB", "40000");  // beyond a 16-bit number
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    // The 47 typed characters are cut to the column's 40.
    EXPECT_EQ(column(10, "NOME").toString(), "MARIA SILVA E FILHOS COMERCIO DE FERRAGE");
    EXPECT_EQ(column(10, "E_Mail").toString(), "maria.silva.e.filhos.comercio@ferragens.");
    EXPECT_EQ(column(10, "OBSERVACAO").toString(), "PAGA EM DIA");
    EXPECT_EQ(column(10, "NUM_COB").toInt(), 40000);
    EXPECT_EQ(column(10, "CGC").toString(), "11222333000181");  // unchanged boxes keep the row's values
    // The complement keeps client 10's Sexo "F" and is not reset to the insert default.
    EXPECT_EQ(field("CLIFOR2", 10, "Sexo").toString(), "F");
    // The log shows the name already cut, so the entry is written after the cut.
    EXPECT_EQ(logTexts().last(),
              "E Edição de Cliente | 10 |MARIA SILVA E FILHOS COMERCIO DE FERRAGE Cgc 11222333000181");
    EXPECT_EQ(w->currentCode(), 10);
}

// The log's pauses spin an event loop, which still delivers timers and close requests:
// a close arriving while "Gravar" runs must not run the window's close handler (which
// cancels the record and closes the tables) in the middle of the save.
TEST_F(Gravar, ACloseArrivingDuringTheSaveWaitsForIt)
{
    TFoCadastroCliFor* w = alterCode(10);
    w->show();
    type(w, "NOME", "MARIA SILVA LTDA");
    // Each log pause now takes 200 ms of event loop. The close timer, due at 50 ms, fires inside
    // the save.
    desktop::Settings::setValue(common::kLogWaitBeforeKey, 200);
    // Starts as true, so the test fails unless the timer fires and close() is refused.
    bool closed = true;
    QTimer::singleShot(50, w, [&] { closed = w->close(); });
    click(w->BtnGravar);
    // Back to no pause, so later tests do not wait.
    desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);

    EXPECT_FALSE(closed) << "the window closed in the middle of its save";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(10, "NOME").toString(), "MARIA SILVA LTDA");
    EXPECT_EQ(field("CLIFOR2", 10, "Sexo").toString(), "F");
    // The tables are still open, so the close handler did not run afterwards either.
    EXPECT_TRUE(clifor::DMClifor->clifor().isOpen());
    // Once the save is over the window closes as usual.
    EXPECT_TRUE(w->close());
}

TEST_F(Gravar, StoppingChecksLeaveBothRowsInEditAndWriteNothing)
{
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
        bool error;
    };
    // The two e-mail faults stop with an error dialog. The three empty required boxes stop with a
    // plain message.
    const Case cases[] = {
        {"E_Mail", "maria(loja).com", "Verifique o campo email, contém caractéres inválidos para o tipo de campo!",
         true},
        {"E_Mail", "maria.loja.com", "Verifique o campo email, falta o caracter @!", true},
        {"NOME", "", "O campo NOME deve ser preenchido!", false},
        {"ESTADO", "", "O campo ESTADO (UF) deve ser preenchido!", false},
        {"Cod_Pais", "", "O campo CODIGO DO PAIS deve ser preenchido!", false},
    };
    TFoCadastroCliFor* w = alterCode(10);
    for (const Case& c : cases) {
        // The box's text is kept and typed back after each case, so each case meets only its own
        // fault.
        const QString before = box(w, c.column)->text();
        type(w, c.column, c.typed);
        if (c.error)
            dialogs.expectDlg(c.message, desktop::MsgKind::Error, desktop::Answer::Ok);
        else
            dialogs.expectMessage(c.message);
        click(w->BtnGravar);
        expectStopped(w, State::Alter, store::CursorState::Edit);
        type(w, c.column, before);
    }
    EXPECT_EQ(logTexts().size(), 1);  // these checks come before the log entry
    // Corrected, the same edit saves.
    type(w, "NOME", "MARIA SOUZA");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(10, "NOME").toString(), "MARIA SOUZA");
}

TEST_F(Gravar, RefusedAccessCode41StopsAfterTheLogEntry)
{
    // Alteration saves now need access code 41, with this password.
    setAccessPassword(41, "gravar");
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "NOME", "ANA COSTA LTDA");
    // An empty answer: the operator gives no password.
    password.typed.reset();
    click(w->BtnGravar);
    EXPECT_EQ(password.asked, QList<int>({41}));
    expectStopped(w, State::Alter, store::CursorState::Edit);
    // The row keeps its old name, yet the log entry with the new name is already written.
    EXPECT_EQ(column(20, "NOME").toString(), "ANA COSTA");
    EXPECT_EQ(logTexts().last(), "E Edição de Cliente | 20 |ANA COSTA LTDA Cgc 52998224725");

    password.typed = "gravar";
    // With the right password the same edit saves.
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(20, "NOME").toString(), "ANA COSTA LTDA");
}

TEST_F(Gravar, DataCadastroIsCheckedWhenLeftAndAtSave)
{
    TFoCadastroCliFor* w = alterCode(20);
    QLineEdit* data = box(w, "DATA_CAD");
    // The typed digits go through the date mask and show as 31/02/2024.
    type(w, data, "31022024");
    EXPECT_EQ(data->text(), "31/02/2024");
    dialogs.expectDlg("Data Invalida:31/02/2024", desktop::MsgKind::Error, desktop::Answer::Ok);
    // Leaving the box reports the impossible date and keeps the focus in it.
    leave(data);
    EXPECT_EQ(QApplication::focusWidget(), data);

    // Pressing "Gravar" with it: nothing is posted.
    dialogs.expectDlg("Data Invalida:31/02/2024", desktop::MsgKind::Error, desktop::Answer::Ok);
    dialogs.expectDlg("Data Cadastro invalida: 31/02/2024\n\nO cliente nao foi gravado.", desktop::MsgKind::Error,
                      desktop::Answer::Ok);
    // The box's own check runs again when Gravar takes the focus, then the save refuses. DATA_CAD
    // stays null.
    click(w->BtnGravar);
    expectStopped(w, State::Alter, store::CursorState::Edit);
    EXPECT_TRUE(column(20, "DATA_CAD").isNull());

    type(w, data, "28022024");
    leave(data);
    click(w->BtnGravar);
    // A real date, once entered, is saved.
    EXPECT_EQ(column(20, "DATA_CAD").toDate(), QDate(2024, 2, 28));
}

TEST_F(Gravar, MoneyAndDatesAreReadAsTypedAndUnreadableTextWritesNothing)
{
    struct Case {
        const char* column;
        QString typed;
        QVariant stored;  // the column afterwards (refused: what it held before)
        QString shown;    // the box when the client is opened again
        QString refused;  // the message; empty: saved
    };
    const QString notSaved = "\n\nO cliente nao foi gravado.";
    // The cases run in order on client 20, so a refused case expects the value the previous
    // successful case stored. Examples: "1.234,567" is stored as 1234.57 and shown as "1.234,57".
    // "3500" is shown as "3.500,00". An empty limit stores null. "1.000" reads as 1000 days. "1,5"
    // and a two-digit year are refused.
    const QList<Case> cases = {
        {"LIMITCRED", "1.500,00", 1500.0, "1.500,00", ""},
        {"LIMITCRED", "2500,00", 2500.0, "2.500,00", ""},
        {"LIMITCRED", "3500", 3500.0, "3.500,00", ""},
        {"LIMITCRED", "1.234,567", 1234.57, "1.234,57", ""},
        {"LIMITCRED", "1.500.00", 1234.57, "1.234,57", "Valor invalido em Valor: 1.500.00" + notSaved},
        {"LIMITCRED", "12a", 1234.57, "1.234,57", "Valor invalido em Valor: 12a" + notSaved},
        {"LIMITCRED", "", QVariant(), "", ""},
        {"VlrMinPed", "250,5", 250.5, "250,50", ""},
        {"DTINILIMAT", "1/2/2024", QDate(2024, 2, 1), "01/02/2024", ""},
        {"DATA_CAD", "1/2/2024", QDate(2024, 2, 1), "01/02/2024", ""},  // through its mask
        {"DT_VALCONC", "31/12/2025", QDate(2025, 12, 31), "31/12/2025", ""},
        {"DT_VALCONC", "31/02/2026", QDate(2025, 12, 31), "31/12/2025",
         "Valor invalido em Validade Conceito: 31/02/2026" + notSaved},
        {"DT_VALCONC", "1/2/26", QDate(2025, 12, 31), "31/12/2025",
         "Valor invalido em Validade Conceito: 1/2/26" + notSaved},
        {"MAXDIASATR", "1.000", 1000, "1000", ""},
        {"MAXDIASATR", "1,5", 1000, "1000", "Valor invalido em Maximo Dias Atraso: 1,5" + notSaved},
    };
    TFoCadastroCliFor* w = openActive();
    QString nome = "ANA COSTA";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 \"%2\"").arg(c.column, c.typed).toStdString());
        select(w, 20);
        click(w->BtnAlterar);
        ASSERT_EQ(w->state(), State::Alter);
        const QString typedNome = "ANA COSTA " + QString::number(++n);
        // Each round types a new numbered name, so the NOME column shows whether this round's save
        // wrote anything.
        type(w, "NOME", typedNome);
        type(w, c.column, c.typed);
        if (!c.refused.isEmpty())
            dialogs.expectDlg(c.refused, desktop::MsgKind::Error, desktop::Answer::Ok);
        click(w->BtnGravar);
        if (c.refused.isEmpty()) {
            ASSERT_EQ(w->state(), State::Browse);
            nome = typedNome;
        } else {
            expectStopped(w, State::Alter, store::CursorState::Edit);
            EXPECT_EQ(QApplication::focusWidget(), box(w, c.column)) << "the box refused has the focus";
            // The focus moves to Cancelar before the click, as a mouse click would move it. The
            // refused box is then left for Cancelar.
            w->BtnCancelar->setFocus(Qt::MouseFocusReason);
            click(w->BtnCancelar);
            ASSERT_EQ(w->state(), State::Browse);
        }
        EXPECT_EQ(column(20, "NOME").toString(), nome) << "nothing of a refused save is written";
        const QVariant stored = column(20, c.column);
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        // The comparison follows the expected value's type: doubles with a tolerance, dates as
        // dates, anything else as an integer.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
        else if (c.stored.typeId() == QMetaType::QDate)
            EXPECT_EQ(stored.toDate(), c.stored.toDate());
        else if (!c.stored.isNull())
            EXPECT_EQ(stored.toInt(), c.stored.toInt());
        select(w, 20);
        // Reopened in consult mode to read how the box shows the stored value. Cancelar leaves
        // that mode for the next round.
        click(w->BtnConsultar);
        EXPECT_EQ(box(w, c.column)->text(), c.shown);
        click(w->BtnCancelar);
    }
}

TEST_F(Gravar, StreetWithoutNumberIsToldAtSaveAndAtCancel)
{
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "ENDERECO", "RUA DA PRAIA");
    type(w, "NUMERO", "");
    type(w, "END_ENT", "AV. BRASIL");
    // Cancelling still warns about each street without a number: the main address and the delivery
    // address.
    dialogs.expectMessage("Falta o numero no endereco RUA DA PRAIA");
    dialogs.expectMessage("Falta o numero no endereco AV. BRASIL");
    click(w->BtnCancelar);
    EXPECT_EQ(w->state(), State::Browse);

    select(w, 20);
    click(w->BtnAlterar);
    type(w, "ENDERECO", "RUA DA PRAIA");
    type(w, "NUMERO", "");
    dialogs.expectMessage("Falta o numero no endereco RUA DA PRAIA");
    // At the save the missing number is only a warning. The save goes on and stores NUMERO as 0.
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(20, "ENDERECO").toString(), "RUA DA PRAIA");
    EXPECT_EQ(column(20, "NUMERO").toInt(), 0);
}

TEST_F(Gravar, DuplicateTaxNumberOfTheSameKindNamesTheFirstClientButDoesNotStop)
{
    TFoCadastroCliFor* w = insertCode(41);
    fillRequired(w);
    // Client 10 (a client) and 30 (a supplier) hold this CNPJ; only the client is named.
    type(w, "CGC", "11222333000181");
    dialogs.expectMessage("CNPJ ja cadastrado no cliente: 10");
    leave(box(w, "CGC"));
    // After the duplicate message the focus stays in the box.
    EXPECT_EQ(QApplication::focusWidget(), box(w, "CGC"));
    // The box on "Dados Complementares" shows the same number and is checked alike.
    auto* second = w->TabComplementares->findChild<QLineEdit*>("EdCGC2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "11222333000181");
    type(w, "CGC", "");
    leave(box(w, "CGC"));  // an empty number is never a duplicate
    type(w, second, "52998224725");
    EXPECT_EQ(box(w, "CGC")->text(), "52998224725");
    dialogs.expectMessage("CNPJ ja cadastrado no cliente: 20");
    leave(second);
    // The duplicate check runs on the second box as well and holds the focus there.
    EXPECT_EQ(QApplication::focusWidget(), second);
    type(w, second, "");
    leave(second);

    // A wrong check digit is told in the "Atenção" box; the lookup still runs.
    type(w, "CGC", "11222333000182");
    dialogs.expectBox("C.G.C. Invalido", "Atenção", desktop::Answer::Ok);
    // No client holds this number, so only the check-digit box is shown.
    leave(box(w, "CGC"));

    // The installation's exempt CNPJ is never looked up.
    desktop::Settings::setValue(clifor::kCnpjSemVerificacaoKey, "11222333000181");
    type(w, "CGC", "11222333000181");
    leave(box(w, "CGC"));

    // Gravar saves even though client 10 holds the same CNPJ.
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(41, "CGC").toString(), "11222333000181");
}

TEST_F(Gravar, TaxNumberChecksAreSkippedWhereTheInstallationSaysSo)
{
    struct Case {
        int fatModNf;
        const char* branchName;
        int code;
    };
    // Both codes are made kind 3. 950000 also gets client 10's CNPJ.
    execute("UPDATE CLIFOR SET Tipo = 3 WHERE Cod_Clifor = 949999");
    execute("UPDATE CLIFOR SET Tipo = 3, CGC = '11222333000181' WHERE Cod_Clifor = 950000");
    // Two logins: installation 123, and installation 0 with another branch name. Neither checks
    // the exempt client 949999.
    const Case cases[] = {{123, "MATRIZ", 949999}, {0, "Valmiras Centro", 949999}};
    for (const Case& c : cases) {
        shell::loginContext().FatModNf = c.fatModNf;
        shell::loginContext().FilialNome = c.branchName;
        TFoCadastroCliFor* w = alterCode(c.code);
        type(w, "CGC", "11222333000181");
        leave(box(w, "CGC"));  // neither the digits nor the duplicate are told
        click(w->BtnCancelar);
        // Each case uses a window of its own.
        delete w;
    }
    // Outside the exempt block the "VALMIRAS" branch checks as every other.
    shell::loginContext().FatModNf = 0;
    TFoCadastroCliFor* w = alterCode(30);
    type(w, "CGC", "11222333000181");
    // Client 30 is a supplier, so only 950000, also kind 3, is named. Client 10, a client, is not.
    dialogs.expectMessage("CNPJ ja cadastrado no cliente: 950000");
    leave(box(w, "CGC"));
    // Leaving the box for "Cancelar" checks it once more.
    dialogs.expectMessage("CNPJ ja cadastrado no cliente: 950000");
    click(w->BtnCancelar);
    EXPECT_EQ(w->state(), State::Browse);
}

TEST_F(Gravar, CreditLimitIsCappedAndAChangeNeedsAccessCode136)
{
    setAccessPassword(136, "credito");
    TFoCadastroCliFor* w = alterCode(20);
    QLineEdit* limit = box(w, "LIMITCRED");
    // More than the limit box allows.
    type(w, limit, "1000000000");
    password.typed.reset();
    leave(limit);  // capped, then refused: back to the limit it had
    EXPECT_EQ(password.asked, QList<int>({136}));
    // The refusal puts back the limit the client had, shown as "0,00", and keeps the focus in the
    // box.
    EXPECT_EQ(limit->text(), "0,00");
    EXPECT_EQ(QApplication::focusWidget(), limit);

    password.typed = "credito";
    type(w, limit, "1000000000");
    leave(limit);
    // With the password the value is capped at 999.999.999,99 and kept.
    EXPECT_EQ(limit->text(), "999.999.999,99");
    click(w->BtnGravar);
    EXPECT_DOUBLE_EQ(column(20, "LIMITCRED").toDouble(), 999999999.99);

    // Leaving for "Cancelar" asks nothing.
    select(w, 20);
    click(w->BtnAlterar);
    // Cleared, so the check below sees only what this alteration asked.
    password.asked.clear();
    type(w, limit, "5");
    w->BtnCancelar->setFocus(Qt::MouseFocusReason);
    click(w->BtnCancelar);
    EXPECT_TRUE(password.asked.isEmpty());
}

TEST_F(Gravar, ARefusedConceptChangeKeepsTheOldConceptAndSaves)
{
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 1}, {"DESC_CONC", "BOM"}});
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "RUIM"}});
    execute("UPDATE CLIFOR SET Cod_Conc = 1 WHERE Cod_Clifor = 20");
    // Changing a concept needs access code 215.
    setAccessPassword(215, "conceito");
    TFoCadastroCliFor* w = alterCode(20);
    auto* conceito = qobject_cast<QComboBox*>(w->fieldControl("Cod_Conc"));
    const int ruim = conceito->findText("RUIM");
    conceito->setCurrentIndex(ruim);
    // setCurrentIndex does not emit activated, so the operator's choice is signalled by hand.
    emit conceito->activated(ruim);
    password.typed.reset();
    // The refusal names the concept kept, as code and description.
    dialogs.expectDlg("Atenção : como você não digitou a senha para alterar conceito, este permanece igual a :\n\n"
                      "1-BOM",
                      desktop::MsgKind::Error, desktop::Answer::Ok);
    click(w->BtnGravar);
    EXPECT_EQ(password.asked, QList<int>({215}));
    // The save still goes through, with concept 1.
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(20, "Cod_Conc").toInt(), 1);
}

TEST_F(Gravar, UndecidedKindsAreRepairedAfterAnySave)
{
    // 949999 and 950000 have no kind and lie in the supplier interval.
    TFoCadastroCliFor* w = alterCode(20);
    // A save with no change still runs the kind repair. Both undecided codes get kind 3.
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(949999, "Tipo").toInt(), 3);
    EXPECT_EQ(column(950000, "Tipo").toInt(), 3);
    EXPECT_EQ(w->CbOrdem->currentText(), "Nome");  // the list keeps its order
    EXPECT_EQ(w->currentCode(), 20);
}

TEST_F(Gravar, ACodeOutsideEveryIntervalIsReportedOnceAndTheSaveStands)
{
    // Ending the supplier interval at 949999 leaves code 950000 outside every interval.
    execute("UPDATE Limitcod SET Cod_FimFor = 949999 WHERE Filial = 1");
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "NOME", "ANA COSTA ME");
    dialogs.expectMessage("Codigo fora do limite: 950000");
    dialogs.expectMessage("Verificar arquivo limitcod.db");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(20, "NOME").toString(), "ANA COSTA ME");
    // Both messages come once, the save stands and 950000 keeps no kind.
    EXPECT_TRUE(column(950000, "Tipo").isNull());
}

TEST_F(Gravar, SistemaFollowsTheClientInterval)
{
    // Each code starts with the Sistema that does not match its interval. 950000 is given kind 3
    // so it is not an undecided code.
    execute("UPDATE CLIFOR SET Sistema = '0', Tipo = 3 WHERE Cod_Clifor = 950000");
    execute("UPDATE CLIFOR SET Sistema = '1' WHERE Cod_Clifor = 20");
    for (int code : {950000, 20}) {
        TFoCadastroCliFor* w = alterCode(code);
        click(w->BtnGravar);
        delete w;
    }
    // Saving rewrites Sistema from the code: "1" outside the client interval, "0" inside it.
    EXPECT_EQ(column(950000, "Sistema").toString(), "1");
    EXPECT_EQ(column(20, "Sistema").toString(), "0");
}

TEST_F(Gravar, LaterPartsArePluggedInAroundThePosts)
{
    QStringList calls;
    clifor::saveExtensions().armChangeLog = [&] {
        // Records the name the cursor holds when the hook runs. This shows which edit each arm
        // saw.
        calls << "arm:" + clifor::DMClifor->clifor().value("NOME").toString();
    };
    clifor::saveExtensions().disarmChangeLog = [&] { calls << "disarm"; };
    clifor::saveExtensions().mirrorClient = [&](qint64 code, const auto&) {
        calls << "mirror:" + QString::number(code);
        return false;  // a copy failed: the caption and the positioning are left out
    };
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "NOME", "ANA MARIA");
    click(w->BtnGravar);
    // Armed when the alteration began and again for the save's post; one disarm before
    // each of the two kind repairs.
    EXPECT_EQ(calls, QStringList({"arm:ANA COSTA", "arm:ANA MARIA", "disarm", "disarm", "mirror:20"}));
    EXPECT_EQ(column(20, "NOME").toString(), "ANA MARIA");
    // The mirror failed, so the caption is not set back to the list's caption.
    EXPECT_NE(w->windowTitle(), "Cadastro de Clientes");
}

// ---- installations ----

TEST_F(Gravar, Installation51AtInsert)
{
    shell::loginContext().FatModNf = 51;
    // Gives branch 1 an interval from 800000 to 899999. The next test inserts in it.
    execute("UPDATE Limitcod SET Cod_IniDiv = 800000, Cod_FimDiv = 899999 WHERE Filial = 1");
    TFoCadastroCliFor* w = insertCode(41);
    // Under installation 51 a new client starts with state RS.
    EXPECT_EQ(box(w, "ESTADO")->text(), "RS");
    type(w, "NOME", "  ");  // not empty, but blank
    dialogs.expectMessage("Nome em branco!");
    click(w->BtnGravar);
    expectStopped(w, State::Insert, store::CursorState::Insert);

    type(w, "NOME", "JOSE");
    // Each press stops at the next empty field, in order: name, CPF/CNPJ, then postal code.
    dialogs.expectMessage("CPF/CNPJ em branco!");
    click(w->BtnGravar);
    type(w, "CGC", "11144477735");
    dialogs.expectMessage("CEP em branco!");
    click(w->BtnGravar);
    type(w, "COD_CEPEND", "90000000");

    QLineEdit* limit = box(w, "LIMITCRED");
    type(w, limit, "1000,01");
    leave(limit);
    // Installation 51 caps the limit at R$ 1.000,00. The extra cent stops the save and keeps the
    // insert open.
    dialogs.expectMessage("Limite de crédito não pode ser maior que R$ 1.000,00");
    click(w->BtnGravar);
    expectStopped(w, State::Insert, store::CursorState::Insert);
    type(w, limit, "1000,00");
    leave(limit);
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    // The inserting user is recorded in UsuInclusao.
    EXPECT_EQ(column(41, "UsuInclusao").toString(), "ANA");
    EXPECT_DOUBLE_EQ(column(41, "LIMITCRED").toDouble(), 1000.0);
}

TEST_F(Gravar, Installation51CashClientsAreClientsWithoutTaxNumberOrPostalCode)
{
    shell::loginContext().FatModNf = 51;
    shell::loginContext().OsExec = true;  // under the suite access code 41 is not asked at insert
    setAccessPassword(41, "gravar");
    execute("UPDATE Limitcod SET Cod_IniDiv = 800000, Cod_FimDiv = 899999 WHERE Filial = 1");
    // 800001 lies in the interval set above.
    TFoCadastroCliFor* w = insertCode(800001);
    type(w, "NOME", "CLIENTE A VISTA");
    // Notice that this code is a cash-sale client. None of the CPF, CNPJ or postal-code messages
    // follow.
    dialogs.expectDlg("ESTE CADASTRO É DE CLIENTE À VISTA.", desktop::MsgKind::Information, desktop::Answer::Ok);
    type(w, "LIMITCRED", "10");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_TRUE(password.asked.isEmpty());
    EXPECT_EQ(column(800001, "Sistema").toString(), "0");
    // A cash client is saved with Sistema "0" and Tipo 6.
    EXPECT_EQ(column(800001, "Tipo").toInt(), 6);
}

TEST_F(Gravar, Installation51AtAlterLogsTheCreditChangeAndARenewal)
{
    shell::loginContext().FatModNf = 51;
    shell::loginContext().Nivel = "ADM";
    // A fixed clock gives the renewal row a known time. It is removed again after the save.
    desktop::FixedClock clock(QDateTime(QDate::currentDate(), QTime(14, 30, 5)));
    desktop::setClock(&clock);
    // A limit of 500 and a postal code, so installation 51's checks let the save pass.
    execute("UPDATE CLIFOR SET LIMITCRED = 500, COD_CEPEND = '90000000' WHERE Cod_Clifor = 20");
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "LIMITCRED", "1200,6");
    leave(box(w, "LIMITCRED"));
    click(w->BtnGravar);
    desktop::setClock(nullptr);
    EXPECT_EQ(w->state(), State::Browse);
    const QStringList log = logTexts();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 2], "E Edição de Cliente | 20 |ANA COSTA Cgc 52998224725");
    // The credit log gives the old and new limits without decimals: 1200,6 appears as 1201.
    EXPECT_EQ(log.last(), "E Altera Crédito (500/1201) Cliente | 20 |ANA COSTA Cgc 52998224725");
    // The alteration also writes a renewal row with the user, today's date and the clock's time.
    store::Query q(company, "SELECT * FROM RenovCli");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value("Cod_Clifor").toInt(), 20);
    EXPECT_EQ(q.value("Usuario").toString(), "ANA");
    EXPECT_EQ(q.value("Data_Renov").toDate(), QDate::currentDate());
    EXPECT_EQ(q.value("Hora_Renov").toTime(), QTime(14, 30, 5));
}

TEST_F(Gravar, Installations73And163)
{
    shell::loginContext().FatModNf = 73;
    TFoCadastroCliFor* w = alterCode(20);
    // Under installation 73, a missing state registration and region only warn.
    dialogs.expectMessage("Inscrição Estadual em branco!");
    dialogs.expectMessage("Região em branco!");
    click(w->BtnGravar);  // warnings: the save goes on
    EXPECT_EQ(w->state(), State::Browse);
    delete w;

    shell::loginContext().FatModNf = 163;
    w = alterCode(20);
    // Under installation 163, postal code, phone 1 and phone 2 each stop the save in turn. Typing
    // "123" lets the next check run.
    for (const auto& [column, message] : std::initializer_list<std::pair<QString, QString>>{
             {"COD_CEPEND", "CEP em branco!"}, {"TELEFONE1", "Fone1 em branco!"},
             {"TELEFONE2", "Fone2 em branco!"}}) {
        dialogs.expectMessage(message);
        click(w->BtnGravar);
        expectStopped(w, State::Alter, store::CursorState::Edit);
        type(w, column, "123");
    }
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    delete w;
    // The exempt block asks none of them.
    execute("UPDATE CLIFOR SET Tipo = 3 WHERE Cod_Clifor = 949999");
    w = alterCode(949999);
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
}

TEST_F(Gravar, Installation121StampsAChangedSalesperson)
{
    insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", 5}, {"NOME_VENDE", "ZECA"}});
    shell::loginContext().FatModNf = 121;
    TFoCadastroCliFor* w = alterCode(20);
    click(w->BtnGravar);
    // With the salesperson unchanged, NumRadio stays null.
    EXPECT_TRUE(column(20, "NumRadio").isNull());
    select(w, 20);
    click(w->BtnAlterar);
    w->CbVendedor->setCurrentIndex(1);
    // Index 1 picks salesperson 5, as the stored Cod_Vend1 below shows.
    emit w->CbVendedor->activated(1);
    click(w->BtnGravar);
    EXPECT_EQ(column(20, "Cod_Vend1").toInt(), 5);
    // A changed salesperson stamps NumRadio with today's date as dd/MM/yyyy text.
    EXPECT_EQ(column(20, "NumRadio").toString(), QDate::currentDate().toString("dd/MM/yyyy"));
}

TEST_F(Gravar, Installation86GuardsAClientOnACashTerm)
{
    // Term 1 has its single instalment due at 0 days. Term 2 has it at 30 days.
    insertRow(company, "Vencto.DB", {{"Filial", 1}, {"Vct_Codigo", 1}, {"Vct_Venc1", 0}, {"Vct_Perc1", 100.0}});
    insertRow(company, "Vencto.DB", {{"Filial", 1}, {"Vct_Codigo", 2}, {"Vct_Venc1", 30}, {"Vct_Perc1", 100.0}});
    execute("UPDATE CLIFOR SET Vct_Codigo = 1 WHERE Cod_Clifor = 20");
    execute("UPDATE CLIFOR SET Vct_Codigo = 2 WHERE Cod_Clifor = 10");
    // Access code 216 guards the term box of a client on a term due at 0 days.
    setAccessPassword(216, "prazo");
    shell::loginContext().FatModNf = 86;
    password.typed.reset();
    TFoCadastroCliFor* w = alterCode(20);
    QLineEdit* condicao = box(w, "Vct_Codigo");
    type(w, condicao, "2");  // refused on entry: the box is read-only
    EXPECT_EQ(password.asked, QList<int>({216}));
    EXPECT_TRUE(condicao->isReadOnly());
    // The term stays 1 in the cursor.
    EXPECT_EQ(clifor::DMClifor->clifor().value("Vct_Codigo").toInt(), 1);
    click(w->BtnCancelar);

    // A term paid later asks nothing, and the box is editable again.
    w = alterCode(10);
    condicao = box(w, "Vct_Codigo");
    type(w, condicao, "1");
    // Still the one request from client 20: client 10, on term 2, was not asked.
    EXPECT_EQ(password.asked, QList<int>({216}));
    EXPECT_FALSE(condicao->isReadOnly());
    // The value typed reached the cursor.
    EXPECT_EQ(clifor::DMClifor->clifor().value("Vct_Codigo").toInt(), 1);
    click(w->BtnCancelar);
}

TEST_F(Gravar, ChangedIcmsTransferIsLoggedWhenLeft)
{
    TFoCadastroCliFor* w = alterCode(20);
    QLineEdit* transf = box(w, "Transf_ICMS");
    type(w, transf, "12");
    leave(transf);
    // Leaving with a changed percentage logs the old and new values. The old value is empty, hence
    // the double space.
    EXPECT_EQ(logTexts().last(), "E Alterou % de Transf. de Icms de  para 12| 20 |ANA COSTA Cgc 52998224725");
    const int entries = logTexts().size();
    transf->setFocus(Qt::MouseFocusReason);
    leave(transf);  // left unchanged: nothing more
    EXPECT_EQ(logTexts().size(), entries);
    click(w->BtnCancelar);
}

// ---- a second workstation ----

// tests/helpers/intervals_peer: takes and saves a code on the same company.
class Peer : public testsupport::PeerProcess {
public:
    // Starts the helper with the company's folder and "1". ask() sends it a command line and
    // returns its reply.
    explicit Peer(const QString& dataDir) : PeerProcess("intervals_peer", {dataDir, "1"}) {}
};

TEST_F(Gravar, ACodeSavedFirstByAnotherWorkstationIsAKeyViolation)
{
    TFoCadastroCliFor* w = insertCode(41);
    fillRequired(w, "MEU CLIENTE");
    type(w, "NomeResponsavel", "MEU RESPONSAVEL");
    {
        Peer peer(companyDir);
        // The other workstation takes code 41 as well.
        ASSERT_EQ(peer.ask("choose 41 0"), "CHOSEN 41 1");
        ASSERT_EQ(peer.ask("save OUTRO CLIENTE"), "SAVED");
    }
    // The save is refused with a key violation naming CLIFOR.DB.
    dialogs.expectDlg("Registro ja existe - Key violation.\nTabela : CLIFOR.DB", desktop::MsgKind::Information,
                      desktop::Answer::Ok);
    click(w->BtnGravar);
    // Nothing typed here was posted: the complement row this insert made stays as it was
    // made, and the winner's client does not take what was typed.
    expectStopped(w, State::Insert, store::CursorState::Insert);
    // The complement row stays as this insert created it, without the name typed here.
    EXPECT_EQ(field("CLIFOR2", 41, "NomeResponsavel").toString(), "");
    EXPECT_EQ(column(41, "NOME").toString(), "OUTRO CLIENTE");
    EXPECT_EQ(box(w, "NOME")->text(), "MEU CLIENTE");

    click(w->BtnCancelar);
    EXPECT_EQ(w->state(), State::Browse);
    // Cancelling leaves the other workstation's client as saved.
    EXPECT_EQ(column(41, "NOME").toString(), "OUTRO CLIENTE");
}

// The other workstation took the code first, complement row and all. Cancelling the
// refused insert must not delete that row: it deletes only what this insert wrote.
TEST_F(Gravar, CancellingARefusedInsertKeepsTheWinnersComplement)
{
    // This workstation stays connected for the whole test.
    Peer peer(companyDir);
    ASSERT_EQ(peer.ask("choose 41 0"), "CHOSEN 41 1");
    // The other workstation writes its complement row for 41 before this window inserts the code.
    ASSERT_EQ(peer.ask("complement PAI DO OUTRO"), "WRITTEN");
    TFoCadastroCliFor* w = insertCode(41);
    fillRequired(w, "MEU CLIENTE");
    // A box of the complement row, which this insert found already written for code 41.
    type(w, "NomeResponsavel", "MEU RESPONSAVEL");
    ASSERT_EQ(peer.ask("save OUTRO CLIENTE"), "SAVED");
    dialogs.expectDlg("Registro ja existe - Key violation.\nTabela : CLIFOR.DB", desktop::MsgKind::Information,
                      desktop::Answer::Ok);
    click(w->BtnGravar);
    expectStopped(w, State::Insert, store::CursorState::Insert);
    // The winner's complement did not take what was typed here.
    EXPECT_EQ(field("CLIFOR2", 41, "NomeResponsavel").toString(), "");

    click(w->BtnCancelar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(41, "NOME").toString(), "OUTRO CLIENTE");
    EXPECT_EQ(field("CLIFOR2", 41, "NOMEPAI").toString(), "PAI DO OUTRO");
    // The complement of the client the list stood on is untouched too.
    EXPECT_EQ(field("CLIFOR2", 20, "NOMEPAI").toString(), "PAI DA ANA");
}

// ---- the database server restarts under the window ----

// Restarts the test cluster's server (scripts/pg_cluster.sh), as its system user when we
// are root. pg_ctl keeps the options the server was started with.
bool restartServer()
{
    // VV_PG_BIN gives the server's programs. Otherwise the highest version folder is used,
    // compared as version numbers, so "16" comes after "9".
    QString bin = qEnvironmentVariable("VV_PG_BIN");
    if (bin.isEmpty()) {
        QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
            return QVersionNumber::fromString(a) < QVersionNumber::fromString(b);
        });
        if (versions.isEmpty())
            return false;
        bin = "/usr/lib/postgresql/" + versions.last() + "/bin";
    }
    // PGHOST names the cluster's folder. Its data and server log sit below it.
    const QString folder = qEnvironmentVariable("PGHOST");
    QStringList command{bin + "/pg_ctl", "-D", folder + "/data", "-l", folder + "/server.log",
                        "restart", "-m", "fast", "-w", "-t", "60"};
    // pg_ctl will not run as root, so root runs it as the postgres user.
    if (geteuid() == 0)
        command = QStringList{"runuser", "-u", "postgres", "--"} + command;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    // Success needs the command to end within 120 s, normally and with exit code 0.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every connection of every program goes with the server, so this runs alone
// (the ctest entry clifor_tests_pg_restart); elsewhere it is skipped.
TEST_F(Gravar, AfterAServerRestartTheOpenEditIsLostWithAMessageAndTheWindowWorksOn)
{
    // Runs only on the PostgreSQL store, and only when a restart is allowed.
    if (qEnvironmentVariable("VV_STORE_ENGINE") != "postgresql" || qEnvironmentVariable("VV_RESTART_SERVER") != "1")
        GTEST_SKIP() << "restarts the PostgreSQL test server: run as clifor_tests_pg_restart";
    TFoCadastroCliFor* w = alterCode(10);
    type(w, "NOME", "MARIA SILVA LTDA");
    // The edit is open and its record locks belong to the connection the restart ends.
    ASSERT_TRUE(restartServer());

    // The save reads and logs on a new connection; the record locks went with the old
    // one, so the edit is not written, and the operator is told.
    dialogs.expectDlg("Connection to the database server was lost and made again: the record being edited was not "
                      "saved. Cancel and edit it again.",
                      desktop::MsgKind::Error, desktop::Answer::Ok);
    click(w->BtnGravar);
    expectStopped(w, State::Alter, store::CursorState::Edit);
    // The row keeps its old name.
    EXPECT_EQ(column(10, "NOME").toString(), "MARIA SILVA");

    click(w->BtnCancelar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_TRUE(listed(w).contains(10));
    // After cancelling, a new alteration on the new connection saves.
    w = alterCode(10);
    type(w, "NOME", "MARIA SILVA LTDA");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(column(10, "NOME").toString(), "MARIA SILVA LTDA");
}

// The database goes away in the middle of a handler: at once, or right after a write, when
// the handler reads its list again or positions on the client. Each handler shows the
// store's text, the window goes on, and nothing reaches the program's last resort. Each case
// works on a client of its own: a lock whose release failed while the database was away is
// still the connection's on PostgreSQL.
TEST_F(Gravar, HandlersShowAFailingDatabaseAndTheWindowGoesOn)
{
    const QString gone = QStringLiteral("server closed the connection unexpectedly");
    struct Case {
        const char* name;
        // The window to test, opened while the database still works. Any scripted answers its
        // handler needs are queued here.
        std::function<TFoCadastroCliFor*()> open;  // with the database still there
        // The database goes after the first statement beginning with `after` that follows one
        // holding `armedBy` ("": at once).
        const char* armedBy;
        const char* after;
        std::function<void(TFoCadastroCliFor*)> act;
        std::function<void(TFoCadastroCliFor*)> check;  // with the database back
        // The list's order could not be taken back: the operator is told to open the window
        // again (its cursor is closed), and does.
        bool reopen = false;
    };
    const Case cases[] = {
        {"Gravar of an alteration, then the list",
         [&] {
             TFoCadastroCliFor* w = alterCode(20);
             type(w, "NOME", "ANA COSTA LTDA");
             return w;
         },
         "CLIFOR2", "COMMIT", [&](TFoCadastroCliFor* w) { click(w->BtnGravar); },
         [&](TFoCadastroCliFor*) { EXPECT_EQ(column(20, "NOME").toString(), "ANA COSTA LTDA"); }, true},
        {"Gravar of an alteration, at once",
         [&] {
             TFoCadastroCliFor* w = alterCode(30);
             type(w, "NOME", "ANTONIO LIMA SA");
             return w;
         },
         "", "", [&](TFoCadastroCliFor* w) { click(w->BtnGravar); },
         [&](TFoCadastroCliFor* w) {
             EXPECT_EQ(column(30, "NOME").toString(), "ANTONIO LIMA");
             EXPECT_EQ(w->state(), State::Alter);
             EXPECT_EQ(box(w, "NOME")->text(), "ANTONIO LIMA SA");
         }},
        {"Excluir, then the list",
         [&] {
             TFoCadastroCliFor* w = openActive();
             select(w, 949999);
             dialogs.expectDlg("", desktop::MsgKind::Confirmation, desktop::Answer::Yes);
             dialogs.expectInput("Motivo :", QString("cadastro em duplicidade"));
             return w;
         },
         "DELETE", "COMMIT", [&](TFoCadastroCliFor* w) { click(w->BtnExcluir); },
         [&](TFoCadastroCliFor*) { EXPECT_FALSE(exists("CLIFOR", 949999)); }},
        {"Alterar", [&] {
             TFoCadastroCliFor* w = openActive();
             select(w, 30);
             return w;
         },
         "", "", [&](TFoCadastroCliFor* w) { click(w->BtnAlterar); },
         [&](TFoCadastroCliFor* w) { EXPECT_EQ(clifor::DMClifor->clifor().state(), store::CursorState::Browse); }},
        {"Cancelar of a new client", [&] { return insertCode(41); }, "", "",
         [&](TFoCadastroCliFor* w) { click(w->BtnCancelar); },
         [&](TFoCadastroCliFor*) { EXPECT_FALSE(exists("CLIFOR", 41)); }},
        {"the list's order", [&] { return openActive(); }, "", "",
         [&](TFoCadastroCliFor* w) { w->CbOrdem->setCurrentIndex(w->CbOrdem->currentIndex() == 0 ? 1 : 0); },
         [](TFoCadastroCliFor*) {}, true},
        {"the search", [&] { return openActive(); }, "", "",
         [&](TFoCadastroCliFor* w) { QTest::keyClicks(w->EdPesquisa, "AN"); }, [](TFoCadastroCliFor*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFoCadastroCliFor* w = c.open();
        // An empty `after` makes every statement fail from the start.
        bool failing = *c.after == 0;
        bool armed = false;
        // Sees each statement. The armed `after` statement itself still runs, and every later one
        // throws the store's error. For example, a statement mentioning CLIFOR2 arms the hook, the
        // next COMMIT goes through and sets failing, and the reread of the list fails.
        company->setTrace([&](const QString& sql) {
            if (failing)
                throw store::Error(store::Error::Kind::General, gone);
            if (armed && sql.trimmed().startsWith(QLatin1String(c.after), Qt::CaseInsensitive))
                failing = true;
            // Arming is updated after the `after` test, so a single statement cannot both arm and
            // set failing.
            armed = armed || sql.contains(QLatin1String(c.armedBy), Qt::CaseInsensitive);
        });
        // Counts failures that reached the application's last resort. The count must not change.
        const int escaped = desktop::Application::escapedFailures();
        const qsizetype shown = dialogs.shown().size();
        // The store's error dialogs are not scripted, so they are not reported as failures while
        // the handler runs.
        dialogs.setReportsFailures(false);
        EXPECT_NO_THROW(c.act(w));
        dialogs.setReportsFailures(true);
        // With the trace gone, the database is back.
        company->setTrace({});
        EXPECT_TRUE(failing) << "the database never went";
        EXPECT_EQ(desktop::Application::escapedFailures(), escaped) << "a failure escaped its handler";
        QStringList errors;
        // Told as an error, or as the message some steps give their failures in.
        for (const auto& d : dialogs.shown().mid(shown)) {
            // Input prompts are skipped. Errors and plain messages count as telling the failure.
            if (d.call != desktop::ScriptedDialogs::Call::Input &&
                (d.kind == desktop::MsgKind::Error || d.kind == desktop::MsgKind::Plain))
                errors << d.text;
        }
        EXPECT_FALSE(errors.isEmpty()) << "the failure was never shown";
        for (const QString& text : errors) {
            const bool orderLost = text.startsWith("Impossivel mudar chave:") || text == "Sair do programa e entrar novamente";
            // Each text must carry the store's text or end in " : ". A case that loses the list's
            // order may also give one of the two order-lost texts.
            EXPECT_TRUE(text.contains(gone) || text.endsWith(" : ") || (c.reopen && orderLost)) << text.toStdString();
        }
        // The scripted answers queued when the window opened were all used.
        EXPECT_TRUE(dialogs.allUsed());
        dialogs.clear();
        c.check(w);
        EXPECT_TRUE(w->isVisible());
        // The window works on: a client is altered and saved.
        if (w->state() != State::Browse)
            click(w->BtnCancelar);
        dialogs.clear();
        // Here the list's cursor is closed, so the window is opened again, as the operator was
        // told.
        if (c.reopen) {
            delete w;
            w = openActive();
        }
        QTest::keyClicks(w->EdPesquisa, "A");  // the list is read again
        select(w, 10);
        click(w->BtnAlterar);
        ASSERT_EQ(w->state(), State::Alter);
        type(w, "CIDADE", "ESTEIO");
        click(w->BtnGravar);
        EXPECT_EQ(w->state(), State::Browse);
        EXPECT_EQ(column(10, "CIDADE").toString(), "ESTEIO");
        // Clears the city, so the next case's save changes the column again.
        execute("UPDATE CLIFOR SET CIDADE = '' WHERE Filial = 1 AND Cod_Clifor = 10");
        delete w;
    }
}

}  // namespace
