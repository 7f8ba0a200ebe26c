// The register's own tabs: personal data, children, contact persons, bank accounts and the
// salesperson per product group, driven headless as an operator would drive them.
#include "clifor/RegisterWindowFixture.h"

#include <QRadioButton>
#include <QStandardItemModel>

#include "clifor/SubLists.h"
#include "clifor/ui/LimiteCodigo.h"
#include "contacts/SideTables.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "shell/BranchTables.h"
#include "support/TestSupport.h"

namespace {

using clifor::TFoCadastroCliFor;
using desktop::Answer;
using desktop::MsgKind;
using registerwindow::CadastroCliForTest;

// Sub-list fixture: every test starts from the register fixture plus branch 1. The helpers do two
// jobs. Some drive widgets the way an operator's keys and clicks would. Others read back what the
// store holds for a client, so a test can set the screen against the tables.
class SubLists : public CadastroCliForTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because it provides `company`, which the branch table and row
        // below are written into.
        CadastroCliForTest::SetUp();
        company->createTable(shell::filialTable());
        // Every query in these tests filters on Filial = 1, so this row is the branch they all
        // belong to. DADOSPESSO starts as "S"; the tab test overwrites it per case.
        insertRow(company, "Filial.DB", {{"Filial", 1}, {"NOME", "MATRIZ"}, {"DADOSPESSO", "S"}});
    }

    // The register on client `code`, altered, in installation `fatModNf`.
    TFoCadastroCliFor* alter(int code, int fatModNf = 0)
    {
        // The login context is shared by every window these tests open. Writing FatModNf on each
        // call means a case asking for 0 does not inherit the 39 or 121 a previous case left
        // behind.
        shell::loginContext().FatModNf = fatModNf;
        TFoCadastroCliFor* w = open();
        select(w, code);
        // Alter is entered through the same handler the toolbar button uses. The state check is an
        // EXPECT, so a failure is reported but the window is still handed back to the caller.
        w->BtnAlterarClick();
        EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
        return w;
    }
    static void typeInto(QLineEdit* e, const QString& text)
    {
        // Selecting everything first makes the typed text replace the old contents instead of
        // being appended. An empty text becomes a Delete on that selection, because typing an
        // empty string sends no keys and would leave the old value. For example, "800,00" with
        // text "" gives an empty box.
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    static void choose(QComboBox* combo, const QString& text)
    {
        // ASSERT_GE in a void helper only returns from `choose`; the calling test carries on after
        // the failure is recorded.
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex emits currentIndexChanged but not activated, which Qt emits only on user
        // interaction. It is emitted here by hand so handlers bound to activated run as they would
        // for an operator.
        emit combo->activated(i);
    }
    static QStringList column(QTableView* grid, int c)
    {
        // Reads the display text of column `c` for every row, in the model's row order, so it
        // reflects what the grid shows rather than the table.
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    }
    // "<number>|<column>" of each row of a client's list, in number order.
    QStringList rowsOf(const QString& table, const QString& number, const QString& text, int code = 10)
    {
        // The table and both column names are spliced in as text, and %1 appears twice so the rows
        // are ordered by the number column. Only the client code is bound. With FILHOS rows (1,
        // PEDRO) and (2, LUCIA) the result is {"1|PEDRO", "2|LUCIA"}.
        store::Query q(company, QStringLiteral("SELECT %1, %2 FROM %3 WHERE Filial = 1 AND Cod_Clifor = :c "
                                               "ORDER BY %1")
                                    .arg(number, text, table));
        q.bind(":c", code);
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString();
        return out;
    }
    QVariant complement(const QString& column, int code = 10)
    {
        // Reads a single column of the client's CLIFOR2 row, taking the first row's value. The
        // tests use isNull on the result to show nothing was written.
        store::Query q(company, "SELECT " + column + " FROM CLIFOR2 WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return q.value(0);
    }
    QVariantMap child(int numero, int code = 10)
    {
        // Row of one child, looked up by client and Numero within branch 1.
        store::Query q(company, "SELECT * FROM FILHOS WHERE Filial = 1 AND Cod_Clifor = :c AND Numero = :n");
        q.bind(":c", code);
        q.bind(":n", numero);
        q.exec();
        QVariantMap row;
        for (const QString& c : q.columns())
            row.insert(c.toUpper(), q.eof() ? QVariant() : q.value(c));
        return row;
    }
    static QLineEdit* childBox(TFoCadastroCliFor* w, const QString& column)
    {
        // Yields nullptr when the column has no box or its widget is not a QLineEdit, so a wrong
        // column name fails at the first use of the result.
        return qobject_cast<QLineEdit*>(w->Filhos.boxes.value(column));
    }
    // One full Incluir, type, Gravar cycle on the contact-person list. The birthday defaults to
    // empty, which typeInto turns into a Delete and which birthdayProblem accepts.
    void addPerson(TFoCadastroCliFor* w, const QString& nome, const QString& aniversario = {})
    {
        w->Pessoas.BtnIncluir->click();
        typeInto(w->Pessoas.boxes["Nome"], nome);
        typeInto(w->Pessoas.boxes["Aniversario"], aniversario);
        w->Pessoas.BtnGravar->click();
    }
};

// ---- personal data ----

TEST_F(SubLists, TheClientsOwnTabsFollowTheBranchAndTheInstallation)
{
    // These tabs show in every alter case and come before the case-specific ones, so each expected
    // list is `common` followed by `own`, in tab order.
    const QStringList common{"Endereço", "Dados Complementares", "Observações", "Crédito"};
    const QStringList personal{"Dados Pessoais", "Dados Pess.Adicionais"};
    struct Case {
        const char* dadosPesso;
        int fatModNf;
        QStringList own;
        bool saved;  // left by "Gravar", else by "Cancelar"
    };
    // DADOSPESSO "S" adds the two personal tabs, installation 39 adds "Civil", and 121 adds "Grupo
    // produto". "Pessoas" shows in every case. Leaving alternates between Gravar and Cancelar so
    // both exits are shown returning to the list alone.
    const Case cases[] = {
        {"S", 0, personal + QStringList{"Pessoas"}, false},
        {"N", 0, {"Pessoas"}, true},
        {"N", 39, {"Civil", "Pessoas"}, false},
        {"S", 121, personal + QStringList{"Grupo produto", "Pessoas"}, true},
        {"N", 121, {"Grupo produto", "Pessoas"}, false},
    };
    for (const Case& c : cases) {
        // Branch 1 is the only row in Filial, so this unconditional update sets the flag for the
        // branch the window reads.
        company->execute("UPDATE Filial SET DADOSPESSO = :d", {{"d", c.dadosPesso}});
        TFoCadastroCliFor* w = alter(10, c.fatModNf);
        EXPECT_EQ(visibleTabs(w), common + c.own) << c.dadosPesso << " " << c.fatModNf;
        if (c.saved)
            w->BtnGravar->click();
        else
            w->BtnCancelarClick();
        EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse) << c.dadosPesso << " " << c.fatModNf;
        EXPECT_EQ(visibleTabs(w), QStringList({"Lista"})) << c.dadosPesso << " " << c.fatModNf;
        // Each case opens a new window, so the previous one is deleted before the loop builds the
        // next.
        delete w;
    }
}

TEST_F(SubLists, PersonalTabsShowTheNameAndStoreTheChoicesLetters)
{
    TFoCadastroCliFor* w = alter(10);
    w->PageControl1->setCurrentWidget(w->TabDadosPessoais);
    // Both personal tabs head their page with the client's name from the register.
    EXPECT_EQ(w->LbNomePessoais->text(), "MARIA SILVA");
    EXPECT_EQ(w->CbSexo->currentText(), "Feminino");
    // The combo shows words while the store keeps the letter: choosing "Masculino" on a client
    // stored as female is read back below as "M".
    choose(w->CbSexo, "Masculino");
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("NOMEPAI")), "JOAO SILVA");
    // Typed as day/month/year, it is read back as the date 1980-03-05.
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("DATANASC")), "05/03/1980");
    w->PageControl1->setCurrentWidget(w->TabDadosAdicionais);
    EXPECT_EQ(w->LbNomeAdicionais->text(), "MARIA SILVA");
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("PARENTE")), "TIA LUIZA");
    w->BtnGravar->click();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    EXPECT_EQ(complement("Sexo").toString(), "M");
    EXPECT_EQ(complement("NOMEPAI").toString(), "JOAO SILVA");
    EXPECT_EQ(complement("DATANASC").toDate(), QDate(1980, 3, 5));
    EXPECT_EQ(complement("PARENTE").toString(), "TIA LUIZA");
}

TEST_F(SubLists, OwnDwellingAfterRentedStoresNoRentAndClosesTheRentBox)
{
    // Client 10 starts as rented, so the rent box is open on entering alter.
    TFoCadastroCliFor* w = alter(10);  // rented
    w->PageControl1->setCurrentWidget(w->TabDadosPessoais);
    auto* rent = qobject_cast<QLineEdit*>(w->fieldControl("VlrAluga"));
    EXPECT_TRUE(rent->isEnabled());
    typeInto(rent, "1.500,00");
    // Choosing the owned dwelling closes the rent box. On Gravar the 1.500,00 typed just before is
    // discarded and the stored rent is 0.
    choose(w->CbMoradia, "Própria");
    EXPECT_FALSE(rent->isEnabled());
    w->BtnGravar->click();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    EXPECT_EQ(complement("CASA").toString(), "P");
    EXPECT_EQ(complement("VlrAluga").toDouble(), 0.0);

    // And back: "Alugada" opens the box again and its value is kept.
    select(w, 10);
    w->BtnAlterarClick();
    // Re-entered with CASA stored as "P", the box comes up closed. Switching back to "Alugada"
    // opens it, and the newly typed 800,00 is what gets stored.
    EXPECT_FALSE(rent->isEnabled());
    choose(w->CbMoradia, "Alugada");
    EXPECT_TRUE(rent->isEnabled());
    typeInto(rent, "800,00");
    w->BtnGravar->click();
    EXPECT_EQ(complement("CASA").toString(), "A");
    EXPECT_EQ(complement("VlrAluga").toDouble(), 800.0);
}

TEST_F(SubLists, AnImpossiblePersonalDateIsToldAndNothingIsWritten)
{
    TFoCadastroCliFor* w = alter(20);
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("NOME")), "ANA COSTA ALTERADA");
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("NOMEMAE")), "MAE DA ANA");
    // 31 February does not exist, so the save must fail on this field even though the name and
    // mother's name were also changed.
    typeInto(qobject_cast<QLineEdit*>(w->fieldControl("DATANASC")), "31/02/2024");
    // The expected dialog is queued before the click that raises it, because the dialog is modal
    // and is answered from the queue while Gravar runs.
    dialogs.expectDlg("Valor invalido em Data Nasc.: 31/02/2024\n\nO cliente nao foi gravado.", MsgKind::Error,
                      Answer::Ok);
    w->BtnGravar->click();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    // The register stays in Alter and brings forward the tab holding the bad field.
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabDadosPessoais);
    w->BtnCancelarClick();
    // After Cancelar, the new mother's name is still null and NOME still reads ANA COSTA, so no
    // column of the failed save reached either table.
    EXPECT_TRUE(complement("DATANASC").isNull());
    EXPECT_TRUE(complement("NOMEMAE").isNull());
    store::Query q(company, "SELECT NOME FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 20");
    q.exec();
    EXPECT_EQ(q.value(0).toString(), "ANA COSTA");
}

TEST_F(SubLists, Installation51OpensTheDocumentsToNewClientsAndToSupervisorsOnly)
{
    struct Case {
        const char* nivel;
        bool insert;
        bool open;
        const char* focused;
    };
    // Under installation 51 the documents panel and DATANASC are open when a USU inserts, and when
    // a SUP or ADM alters. A USU altering finds them closed, and focus goes to ESTCIVIL instead of
    // NOMEPAI.
    const Case cases[] = {
        {"USU", true, true, "NOMEPAI"},
        {"USU", false, false, "ESTCIVIL"},
        {"SUP", false, true, "NOMEPAI"},
        {"ADM", false, true, "NOMEPAI"},
    };
    for (const Case& c : cases) {
        shell::loginContext().Nivel = c.nivel;
        shell::loginContext().FatModNf = 51;
        TFoCadastroCliFor* w = open();
        w->activateWindow();
        // QApplication::focusWidget reports focus only in the active window, so the window is made
        // active before focus is checked.
        QApplication::setActiveWindow(w);
        if (c.insert) {
            // Answers the code prompt Incluir raises with 41.
            dialogs.expectInput("Codigo", QString("41"));
            w->BtnIncluirClick();
        } else {
            select(w, 20);
            w->BtnAlterarClick();
        }
        ASSERT_NE(w->state(), TFoCadastroCliFor::State::Browse) << c.nivel;
        w->PageControl1->setCurrentWidget(w->TabDadosPessoais);
        // Lets pending focus and enable changes from the tab switch take effect before the checks.
        QApplication::processEvents();
        EXPECT_EQ(w->PanelDocumentos->isEnabled(), c.open) << c.nivel << c.insert;
        EXPECT_EQ(w->fieldControl("DATANASC")->isEnabled(), c.open) << c.nivel << c.insert;
        EXPECT_EQ(QApplication::focusWidget(), w->fieldControl(c.focused)) << c.nivel << c.insert;
        w->BtnCancelarClick();
        delete w;
    }
}

// ---- children ----

TEST_F(SubLists, ChildrenAreNumberedOneThenTwoAndCancelRightAfterIncluirLeavesTheListAsItWas)
{
    // Installation 39 is the one that shows the Civil tab with the children list.
    TFoCadastroCliFor* w = alter(10, 39);
    w->PageControl1->setCurrentWidget(w->TabCivil);
    EXPECT_EQ(w->Filhos.pages->currentWidget(), w->Filhos.TabFilhos);
    for (const char* nome : {"PEDRO", "LUCIA"}) {
        w->Filhos.BtnIncluir->click();
        // While a child is being entered the list page is hidden, so the operator cannot leave the
        // entry half done by switching pages.
        EXPECT_FALSE(w->Filhos.pages->isTabVisible(w->Filhos.pages->indexOf(w->Filhos.TabFilhos)));
        EXPECT_EQ(w->Filhos.pages->currentWidget(), w->Filhos.TabCadastro);
        typeInto(childBox(w, "NOME"), nome);
        w->Filhos.BtnGravar->click();
        EXPECT_EQ(w->Filhos.pages->currentWidget(), w->Filhos.TabFilhos);
    }
    // Numbers start at 1 and rise by one, in both the table and the grid's first column.
    EXPECT_EQ(rowsOf("FILHOS", "Numero", "NOME"), QStringList({"1|PEDRO", "2|LUCIA"}));
    EXPECT_EQ(column(w->Filhos.grid, 1), QStringList({"PEDRO", "LUCIA"}));

    // "Incluir" writes the child at once; "Cancelar" takes it back.
    w->Filhos.BtnIncluir->click();
    // Incluir writes the new child at once, so the table already has three rows before anything is
    // typed.
    EXPECT_EQ(rowsOf("FILHOS", "Numero", "NOME").size(), 3);
    typeInto(childBox(w, "NOME"), "NAO FICA");
    // Cancelar removes that freshly written row, bringing back the two saved children and their
    // numbers 1 and 2.
    w->Filhos.BtnCancelar->click();
    EXPECT_EQ(rowsOf("FILHOS", "Numero", "NOME"), QStringList({"1|PEDRO", "2|LUCIA"}));
    EXPECT_EQ(column(w->Filhos.grid, 0), QStringList({"1", "2"}));

    // The children stay whatever the register does with the client.
    w->BtnCancelarClick();
    EXPECT_EQ(rowsOf("FILHOS", "Numero", "NOME").size(), 2);
}

TEST_F(SubLists, AnEmptySacramentDateProposesThePlaceAndTheChurchWhichGoAgainWithoutADate)
{
    TFoCadastroCliFor* w = alter(10, 39);
    w->activateWindow();
    // The window is made active so setting focus on the date boxes below takes effect.
    QApplication::setActiveWindow(w);
    w->PageControl1->setCurrentWidget(w->TabCivil);
    w->Filhos.BtnIncluir->click();
    typeInto(childBox(w, "NOME"), "PEDRO");
    // For each sacrament, focusing its empty date box must fill in the place and church proposals.
    for (const clifor::SacramentPlace& s : clifor::sacramentPlaces()) {
        QLineEdit* date = childBox(w, s.dateColumn);
        for (int i = 0; i < w->Filhos.pages->count(); ++i) {
            // The page holding the date box is made current first, so the box is on screen when it
            // takes focus.
            if (w->Filhos.pages->widget(i)->isAncestorOf(date))
                w->Filhos.pages->setCurrentIndex(i);
        }
        date->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(childBox(w, s.placeColumn)->text(), "Brelundo") << s.dateColumn.toStdString();
        EXPECT_EQ(childBox(w, s.churchColumn)->text(), "Santa Orvela") << s.dateColumn.toStdString();
    }
    // A date typed keeps the place; the others, left empty, lose theirs when saved.
    typeInto(childBox(w, "BT_DATA"), "10/10/2015");
    typeInto(childBox(w, "CR_LOCAL"), "OUTRO LUGAR");
    w->Filhos.BtnGravar->click();
    // On save, a sacrament with a date is flagged "S" and keeps its proposed place and church.
    // Those without a date are flagged " " and lose theirs, including the hand-typed CR_LOCAL.
    const QVariantMap saved = child(1);
    EXPECT_EQ(saved.value("BATISMO").toString(), "S");
    EXPECT_EQ(saved.value("BT_LOCAL").toString(), "Brelundo");
    EXPECT_EQ(saved.value("BT_IGREJA").toString(), "Santa Orvela");
    EXPECT_EQ(saved.value("PRIM_COMUN").toString(), " ");
    EXPECT_EQ(saved.value("CRISMA").toString(), " ");
    for (const char* cleared : {"PC_LOCAL", "PC_IGREJA", "CR_LOCAL", "CR_IGREJA"})
        EXPECT_TRUE(saved.value(cleared).toString().trimmed().isEmpty()) << cleared;

    // A date of its own is not overwritten on entering it again.
    w->Filhos.grid->setCurrentIndex(w->Filhos.grid->model()->index(0, 0));
    w->Filhos.BtnAlterar->click();
    // The date is already set, so focusing it again must not replace the place typed here.
    typeInto(childBox(w, "BT_LOCAL"), "CAPELA");
    w->Filhos.pages->setCurrentWidget(w->Filhos.TabBatismo);
    childBox(w, "BT_DATA")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(childBox(w, "BT_LOCAL")->text(), "CAPELA");
    // Cleared again, the baptism goes with its place and church.
    typeInto(childBox(w, "BT_DATA"), "");
    w->Filhos.BtnGravar->click();
    const QVariantMap cleared = child(1);
    EXPECT_EQ(cleared.value("BATISMO").toString(), " ");
    EXPECT_TRUE(cleared.value("BT_LOCAL").toString().trimmed().isEmpty());
    EXPECT_TRUE(cleared.value("BT_IGREJA").toString().trimmed().isEmpty());
    w->BtnCancelarClick();
}

TEST_F(SubLists, AChildsImpossibleDateIsToldAndTheChildKeepsWhatItHad)
{
    insertRow(company, "FILHOS.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Numero", 1}, {"NOME", "PEDRO"}});
    TFoCadastroCliFor* w = alter(10, 39);
    w->PageControl1->setCurrentWidget(w->TabCivil);
    w->Filhos.BtnAlterar->click();
    typeInto(childBox(w, "NOME"), "PEDRO HENRIQUE");
    // The name is changed along with the impossible date, to show the failed save writes neither.
    typeInto(childBox(w, "DATA_NASC"), "31/02/2024");
    dialogs.expectDlg("Valor invalido em Nascimento: 31/02/2024", MsgKind::Error, Answer::Ok);
    w->Filhos.BtnGravar->click();
    // The child stays on the entry page for correction, and the stored name is unchanged.
    EXPECT_EQ(w->Filhos.pages->currentWidget(), w->Filhos.TabCadastro);
    EXPECT_EQ(child(1).value("NOME").toString(), "PEDRO");
    typeInto(childBox(w, "DATA_NASC"), "28/02/2024");
    // Once the date is valid the same Gravar writes both the corrected date and the earlier name
    // change.
    w->Filhos.BtnGravar->click();
    EXPECT_EQ(child(1).value("NOME").toString(), "PEDRO HENRIQUE");
    EXPECT_EQ(child(1).value("DATA_NASC").toDate(), QDate(2024, 2, 28));
    w->BtnCancelarClick();
}

TEST_F(SubLists, ChildrenAreOnlyLookedAtWhileTheClientIsConsulted)
{
    TFoCadastroCliFor* w = open();
    shell::loginContext().FatModNf = 39;
    select(w, 10);
    // While the client is only being consulted, the children list cannot save.
    w->BtnConsultarClick();
    EXPECT_FALSE(w->Filhos.BtnGravar->isEnabled());
    w->BtnCancelarClick();
    // Back in browse, the list's Gravar is enabled again.
    EXPECT_TRUE(w->Filhos.BtnGravar->isEnabled());  // the list shown again
}

// ---- contact persons ----

TEST_F(SubLists, ContactPersonsAreNumberedByTheLastAndAfterDeletingTheThirdTheNextIsThreeAgain)
{
    TFoCadastroCliFor* w = alter(10);
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    // Before Incluir the boxes are read-only and Gravar is disabled. During Incluir the grid and
    // Incluir are disabled, so the current row cannot move while a person is being typed.
    EXPECT_TRUE(w->Pessoas.boxes["Nome"]->isReadOnly());
    EXPECT_FALSE(w->Pessoas.BtnGravar->isEnabled());
    w->Pessoas.BtnIncluir->click();
    EXPECT_FALSE(w->Pessoas.grid->isEnabled());
    EXPECT_FALSE(w->Pessoas.BtnIncluir->isEnabled());
    EXPECT_FALSE(w->Pessoas.boxes["Nome"]->isReadOnly());
    w->Pessoas.BtnCancelar->click();
    for (const char* nome : {"ANA", "BRUNO", "CARLA"})
        addPerson(w, nome, "0503");
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome"), QStringList({"1|ANA", "2|BRUNO", "3|CARLA"}));
    EXPECT_EQ(column(w->Pessoas.grid, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(w->Pessoas.grid->isEnabled());
    EXPECT_TRUE(w->Pessoas.boxes["Nome"]->isReadOnly());

    w->Pessoas.grid->setCurrentIndex(w->Pessoas.grid->model()->index(2, 0));
    EXPECT_EQ(w->Pessoas.boxes["Nome"]->text(), "CARLA");
    // Answering No keeps all three rows.
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::No);
    w->Pessoas.BtnExcluir->click();
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome").size(), 3);
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    w->Pessoas.BtnExcluir->click();
    // The next number comes from the last one present. With 3 deleted the last is 2, so DANIEL
    // gets 3 again.
    addPerson(w, "DANIEL");
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome"), QStringList({"1|ANA", "2|BRUNO", "3|DANIEL"}));

    // "Alterar" changes the current person in place.
    w->Pessoas.grid->setCurrentIndex(w->Pessoas.grid->model()->index(1, 0));
    w->Pessoas.BtnAlterar->click();
    typeInto(w->Pessoas.boxes["Cargo"], "GERENTE");
    w->Pessoas.BtnGravar->click();
    // Only the second person's Cargo changes; the others stay empty.
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Cargo"), QStringList({"1|", "2|GERENTE", "3|"}));
}

TEST_F(SubLists, BirthdaysAreDayAndMonthOfFourDigits)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Accepted means four digits forming a day and month, or nothing at all. "2902" passes because
    // no year is involved. "3102" and "3104" name days their months lack, "0013" and "0000" have
    // no valid day or month, and wrong lengths or non-digits fail.
    const Case cases[] = {{"", true},      {"0503", true},  {"2902", true},  {"3112", true},
                          {"3102", false}, {"3104", false}, {"0013", false}, {"0000", false},
                          {"503", false},  {"05/3", false}, {"ab12", false}};
    for (const Case& c : cases)
        EXPECT_EQ(clifor::birthdayProblem(c.typed).isEmpty(), c.accepted) << c.typed;
}

TEST_F(SubLists, ABirthdayThatIsNotDayAndMonthIsToldAndThePersonIsNotWritten)
{
    TFoCadastroCliFor* w = alter(10);
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    w->Pessoas.BtnIncluir->click();
    typeInto(w->Pessoas.boxes["Nome"], "ANA");
    typeInto(w->Pessoas.boxes["Aniversario"], "3102");
    // The expected text is taken from birthdayProblem itself, so the test follows whatever wording
    // the check produces.
    dialogs.expectDlg(clifor::birthdayProblem("3102"), MsgKind::Error, Answer::Ok);
    w->Pessoas.BtnGravar->click();
    // The message names the value typed.
    EXPECT_TRUE(dialogs.texts().constLast().contains("3102"));
    EXPECT_TRUE(rowsOf("CttCliFo", "Sequencia", "Nome").isEmpty());
    EXPECT_TRUE(w->Pessoas.BtnGravar->isEnabled());  // still on screen, to be corrected
    typeInto(w->Pessoas.boxes["Aniversario"], "2802");
    w->Pessoas.BtnGravar->click();
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Aniversario"), QStringList({"1|2802"}));
}

// ---- bank accounts ----

TEST_F(SubLists, ABankAccountInsertedAfterOneAndTwoIsThreeAndLeavingItsRowPostsIt)
{
    // Items 1 and 2 already exist for client 10, so the next insert must take 3.
    for (int item : {1, 2})
        insertRow(company, "BancosClientes.db",
                  {{"Filial", 1}, {"Cod_Clifor", 10}, {"Item", item}, {"NomeBanco", QString("BANCO %1").arg(item)}});
    TFoCadastroCliFor* w = alter(10);
    w->PageControl1->setCurrentWidget(w->TabCredito);
    QAbstractItemModel* m = w->Bancos.grid->model();
    EXPECT_EQ(column(w->Bancos.grid, 2), QStringList({"1", "2"}));

    w->Bancos.nav["insert"]->click();
    ASSERT_EQ(m->rowCount(), 3);
    // A new row comes pre-filled with the branch in column 0, the client in column 1 and the next
    // item in column 2. The item cannot be edited, so the numbering is not the operator's to
    // choose.
    EXPECT_EQ(m->index(2, 0).data().toString(), "1");
    EXPECT_EQ(m->index(2, 1).data().toString(), "10");
    EXPECT_EQ(m->index(2, 2).data().toString(), "3");
    EXPECT_FALSE(m->flags(m->index(2, 2)) & Qt::ItemIsEditable);
    m->setData(m->index(2, 3), "SICREDI");
    m->setData(m->index(2, 5), "12345-6");
    w->Bancos.nav["post"]->click();
    EXPECT_EQ(rowsOf("BancosClientes", "Item", "NomeBanco"), QStringList({"1|BANCO 1", "2|BANCO 2", "3|SICREDI"}));
    EXPECT_EQ(rowsOf("BancosClientes", "Item", "ContaCorrente").constLast(), "3|12345-6");

    // A row typed in and left for another is posted.
    w->Bancos.nav["insert"]->click();
    m->setData(m->index(3, 3), "BANRISUL");
    // Moving to another row posts the row being entered, which takes item 4.
    w->Bancos.grid->setCurrentIndex(m->index(0, 3));
    EXPECT_EQ(rowsOf("BancosClientes", "Item", "NomeBanco").constLast(), "4|BANRISUL");

    // An existing row typed into and cancelled keeps what it had.
    m->setData(m->index(0, 3), "OUTRO");
    // Cancel on an existing row restores its stored value both in the table and on screen.
    w->Bancos.nav["cancel"]->click();
    EXPECT_EQ(rowsOf("BancosClientes", "Item", "NomeBanco").constFirst(), "1|BANCO 1");
    EXPECT_EQ(m->index(0, 3).data().toString(), "BANCO 1");
}

// ---- the register and a row being entered in a list ----

TEST_F(SubLists, ARowBeingEnteredStopsTheRegistersGravarCancelarAndCloseUntilItIsSavedOrCancelled)
{
    TFoCadastroCliFor* w = alter(10);
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    w->Pessoas.BtnIncluir->click();
    typeInto(w->Pessoas.boxes["Nome"], "ANA");
    // The warning names the list holding the unsaved row.
    const QString told = "Há uma linha em edição em \"Pessoas\": grave-a ou cancele-a antes de continuar.";
    for (const char* action : {"Gravar", "Cancelar", "close"}) {
        // The register is moved to another tab before each attempt, so the jump back to "Pessoas"
        // can be seen.
        w->PageControl1->setCurrentWidget(w->TabEndereco);
        dialogs.expectDlg(told, MsgKind::Warning, Answer::Ok);
        if (QString(action) == "Gravar")
            w->BtnGravar->click();
        else if (QString(action) == "Cancelar")
            w->BtnCancelarClick();
        else
            EXPECT_FALSE(w->close());
        EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Alter) << action;
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TabPessoas) << action;
        EXPECT_EQ(w->Pessoas.boxes["Nome"]->text(), "ANA") << action;
    }
    // None of the three refused actions saved the person.
    EXPECT_TRUE(rowsOf("CttCliFo", "Sequencia", "Nome").isEmpty());
    w->Pessoas.BtnGravar->click();
    // Saved by the list, the person stays when the register is cancelled.
    w->BtnCancelarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome"), QStringList({"1|ANA"}));
}

// ---- salesperson per product group ----

class GroupTab : public SubLists {
protected:
    void SetUp() override
    {
        SubLists::SetUp();
        // Product groups 1 and 2, four salespeople, and client 10 already holding group 2 with
        // salesperson 5.
        for (const auto& [nivel, descricao] : {std::pair{1, "FERRAGENS"}, std::pair{2, "TINTAS"}})
            insertRow(company, "Estniv2.DB", {{"Filial", 1}, {"Nivel2", nivel}, {"Descric2", descricao}});
        for (const auto& [code, nome] : {std::pair{5, "MARTA"}, std::pair{99, "JOSE"}, std::pair{100, "GERENTE"},
                                         std::pair{150, "DIRETOR"}})
            insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", code}, {"NOME_VENDE", nome}});
        insertRow(company, "CLPRVEND.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Nivel2", 2}, {"Cod_Vende", 5}});
    }
};

TEST_F(GroupTab, SalespeopleFromCode100AreNotOfferedAndAGroupIsAddedWithTheTypedCode)
{
    TFoCadastroCliFor* w = alter(10, 121);
    w->PageControl1->setCurrentWidget(w->TabGrupoProduto);
    EXPECT_EQ(column(w->Grupos.grid, 1), QStringList({"TINTAS"}));
    EXPECT_EQ(column(w->Grupos.grid, 3), QStringList({"MARTA"}));
    QStringList offered;
    for (int i = 0; i < w->Grupos.CbVendedor->count(); ++i)
        offered << w->Grupos.CbVendedor->itemData(i).toString();
    // Codes 100 and 150 are left out, and the rest are ordered by name, JOSE before MARTA. The
    // combo's data holds the codes.
    EXPECT_EQ(offered, QStringList({"99", "5"}));  // by name: JOSE, MARTA
    // The entry panel stays hidden until Incluir, and while it is open the grid is disabled.
    EXPECT_FALSE(w->Grupos.panel->isVisibleTo(w));

    w->Grupos.BtnIncluir->click();
    EXPECT_TRUE(w->Grupos.panel->isVisibleTo(w));
    EXPECT_FALSE(w->Grupos.grid->isEnabled());
    // Group items read "description - level".
    choose(w->Grupos.CbGrupo, "FERRAGENS - 1");
    typeInto(w->Grupos.EdCodigo, "99");
    w->Grupos.BtnGravar->click();
    EXPECT_FALSE(w->Grupos.panel->isVisibleTo(w));
    EXPECT_EQ(rowsOf("CLPRVEND", "Nivel2", "Cod_Vende"), QStringList({"1|99", "2|5"}));
    EXPECT_EQ(column(w->Grupos.grid, 3), QStringList({"JOSE", "MARTA"}));

    // A group the client has already is refused by the store and stays on screen.
    w->Grupos.BtnIncluir->click();
    choose(w->Grupos.CbGrupo, "TINTAS - 2");
    typeInto(w->Grupos.EdCodigo, "99");
    // Adding a second row for group 2 breaks the table key. The store's message is shown and the
    // panel stays open for Cancelar.
    dialogs.expectDlg("Registro ja existe - Key violation.\nTabela : CLPRVEND.DB", MsgKind::Information, Answer::Ok);
    w->Grupos.BtnGravar->click();
    EXPECT_TRUE(w->Grupos.panel->isVisibleTo(w));
    EXPECT_TRUE(w->Grupos.BtnCancelar->isEnabled());
    w->Grupos.BtnCancelar->click();
    EXPECT_EQ(rowsOf("CLPRVEND", "Nivel2", "Cod_Vende"), QStringList({"1|99", "2|5"}));
}

TEST_F(GroupTab, ACodeThatIsNotANumberKeepsTheSalespersonAndAVanishedRowIsNotRegistered)
{
    TFoCadastroCliFor* w = alter(10, 121);
    w->PageControl1->setCurrentWidget(w->TabGrupoProduto);
    w->Grupos.BtnAlterar->click();
    EXPECT_EQ(w->Grupos.EdCodigo->text(), "5");
    // Typing "x" after the loaded 5 makes "5x", which is refused as an integer, and the stored
    // salesperson stays 5.
    dialogs.expectDlg("'5x' não é um valor inteiro válido", MsgKind::Error, Answer::Ok);
    QTest::keyClicks(w->Grupos.EdCodigo, "x");
    w->Grupos.BtnGravar->click();
    EXPECT_EQ(rowsOf("CLPRVEND", "Nivel2", "Cod_Vende"), QStringList({"2|5"}));

    // Another workstation deletes the row: "Alterar" and "Excluir" say so and reload.
    company->execute("DELETE FROM CLPRVEND");
    for (QPushButton* b : {w->Grupos.BtnAlterar, w->Grupos.BtnExcluir}) {
        ASSERT_EQ(w->Grupos.grid->model()->rowCount(), 1);  // the list as it was
        // Alterar and Excluir each report the missing row and reload, leaving the grid empty.
        dialogs.expectMessage("Registro não cadastrado");
        b->click();
        EXPECT_EQ(w->Grupos.grid->model()->rowCount(), 0);
        // Before the next button is tried, the row is put back and alter is entered again so the
        // grid loads it, then it is deleted once more.
        insertRow(company, "CLPRVEND.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Nivel2", 2}, {"Cod_Vende", 5}});
        w->BtnCancelarClick();
        select(w, 10);
        w->BtnAlterarClick();
        company->execute("DELETE FROM CLPRVEND");
    }
    insertRow(company, "CLPRVEND.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Nivel2", 2}, {"Cod_Vende", 5}});
    w->BtnCancelarClick();
    select(w, 10);
    w->BtnAlterarClick();
    // With the row present, Excluir asks first, and Yes deletes it from both the table and the
    // grid.
    dialogs.expectDlg("Confirma eliminação deste registro ?", MsgKind::Confirmation, Answer::Yes);
    w->Grupos.BtnExcluir->click();
    EXPECT_TRUE(rowsOf("CLPRVEND", "Nivel2", "Cod_Vende").isEmpty());
    EXPECT_EQ(w->Grupos.grid->model()->rowCount(), 0);
    w->BtnCancelarClick();
}

// ---- an insert cancelled ----

// Whatever a client's lists saved while it was being entered goes when its insert is
// cancelled: the code is given back, and the next new client under it, typed or proposed,
// must not find the rows of the one that never was.
class CancelledInsert : public GroupTab {
protected:
    void SetUp() override
    {
        GroupTab::SetUp();
        // Adds the tables the e-mail window needs.
        contacts::createSideRegisterTables(*company);
    }
    // "  Incluir" with the code typed, or (0) the next client code the intervals propose.
    void insert(TFoCadastroCliFor* w, int typed)
    {
        // A non-zero code is typed at the prompt. Zero leaves the prompt empty, and the code then
        // comes from the interval dialog.
        if (typed) {
            dialogs.expectInput("Codigo", QString::number(typed));
        } else {
            dialogs.expectInput("Codigo", QString());
            desktop::queueModalHandler([](QDialog& d) {
                auto& dialog = dynamic_cast<clifor::TLimiteCodigo&>(d);
                QRadioButton* clients = dialog.Kinds[0];
                // Clicks the first kind near its left edge, inside the button, then confirms with
                // Return. The dialog's result is what the queued handler hands back.
                QTest::mouseClick(clients, Qt::LeftButton, {}, QPoint(8, clients->height() / 2));
                QTest::keyClick(&dialog, Qt::Key_Return);
                return dialog.result();
            });
        }
        w->BtnIncluirClick();
    }
    // The rows of the client in the e-mail window, adding one first when asked.
    int emails(TFoCadastroCliFor* w, bool adding)
    {
        // Stays -1 if the e-mail dialog never appears, so a missing window fails the comparison
        // instead of passing as zero rows.
        int shown = -1;
        desktop::queueModalHandler([&](QDialog& d) {
            auto* dlg = qobject_cast<contacts::TFoCadEmailsClifor*>(&d);
            // Any other modal dialog is rejected untouched.
            if (!dlg)
                return int(QDialog::Rejected);
            if (adding) {
                dlg->BtIncluirClick();
                dlg->CbTipo->setCurrentIndex(1);  // "CONTADOR"
                dlg->EdNome->setText("ESCRITORIO");
                dlg->EdEmail->setText("nfe@escritorio.com.br");
                // Adding goes through the dialog's own insert and save, so the row is written
                // under the client code on screen.
                dlg->BtGravarClick();
            }
            shown = dlg->DBGrid1->model()->rowCount();
            // The window is always rejected, and the rows it showed are recorded just before.
            return int(QDialog::Rejected);
        });
        w->BtnMaisEmails->click();
        return shown;
    }
    int rowsIn(const QString& table, const QString& clientColumn, int code)
    {
        // The client column's name differs by table, so it is passed in along with the table.
        store::Query q(company, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Filial = 1 AND %2 = :c")
                                    .arg(table, clientColumn));
        q.bind(":c", code);
        q.exec();
        return q.value(0).toInt();
    }
};

TEST_F(CancelledInsert, NoRowOfAnyListStaysUnderTheCodeAndTheNextClientUnderItStartsEmpty)
{
    struct Case {
        const char* list;
        int fatModNf;
        const char* table;
        const char* clientColumn;
        std::function<void(TFoCadastroCliFor*)> add;
        // The rows the window shows for the client.
        std::function<int(TFoCadastroCliFor*)> shown;
    };
    // Each case adds one row through its list's own controls and reads back the rows shown. The
    // five lists cover contact persons, bank accounts, children (installation 39), product groups
    // (121) and e-mails.
    const Case cases[] = {
        {"Pessoas", 0, "CttCliFo", "Cod_CliFor",
         [this](TFoCadastroCliFor* w) {
             w->PageControl1->setCurrentWidget(w->TabPessoas);
             addPerson(w, "COMPRADOR");
         },
         [](TFoCadastroCliFor* w) { return w->Pessoas.grid->model()->rowCount(); }},
        {"Bancos", 0, "BancosClientes", "Cod_Clifor",
         [](TFoCadastroCliFor* w) {
             w->PageControl1->setCurrentWidget(w->TabCredito);
             w->Bancos.nav["insert"]->click();
             QAbstractItemModel* m = w->Bancos.grid->model();
             m->setData(m->index(m->rowCount() - 1, 3), "SICREDI");
             w->Bancos.nav["post"]->click();
         },
         [](TFoCadastroCliFor* w) { return w->Bancos.grid->model()->rowCount(); }},
        {"Filhos", 39, "FILHOS", "Cod_Clifor",
         [](TFoCadastroCliFor* w) {
             w->PageControl1->setCurrentWidget(w->TabCivil);
             w->Filhos.BtnIncluir->click();
             typeInto(childBox(w, "NOME"), "PEDRO");
             w->Filhos.BtnGravar->click();
         },
         [](TFoCadastroCliFor* w) {
             w->PageControl1->setCurrentWidget(w->TabCivil);
             return w->Filhos.grid->model()->rowCount();
         }},
        {"Grupo produto", 121, "CLPRVEND", "Cod_Clifor",
         [](TFoCadastroCliFor* w) {
             w->PageControl1->setCurrentWidget(w->TabGrupoProduto);
             w->Grupos.BtnIncluir->click();
             choose(w->Grupos.CbGrupo, "FERRAGENS - 1");
             typeInto(w->Grupos.EdCodigo, "99");
             w->Grupos.BtnGravar->click();
         },
         [](TFoCadastroCliFor* w) { return w->Grupos.grid->model()->rowCount(); }},
        {"E-mails", 0, "Nfe_email_clientes", "Cliente", [this](TFoCadastroCliFor* w) { emails(w, true); },
         [this](TFoCadastroCliFor* w) { return emails(w, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        shell::loginContext().FatModNf = c.fatModNf;
        TFoCadastroCliFor* w = open();
        // Proposed, then typed: the code given back is proposed again.
        for (int typed : {41, 0, 41}) {
            SCOPED_TRACE(typed ? "typed" : "proposed");
            insert(w, typed);
            ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
            ASSERT_EQ(w->fieldText("Cod_Clifor"), "41");
            // A new client under 41 must start with an empty list, even right after another insert
            // under 41 was cancelled.
            EXPECT_EQ(c.shown(w), 0);
            c.add(w);
            EXPECT_EQ(rowsIn(c.table, c.clientColumn, 41), 1);
            EXPECT_EQ(c.shown(w), 1);
            w->BtnCancelarClick();
            EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
            // After Cancelar no row stays under 41, and the last client code drops back to 40.
            EXPECT_EQ(rowsIn(c.table, c.clientColumn, 41), 0);
            EXPECT_EQ(lastClientCode(), 40);
        }
        // The client the list stood on keeps its own rows.
        EXPECT_EQ(rowsOf("CLPRVEND", "Nivel2", "Cod_Vende"), QStringList({"2|5"}));
        delete w;
    }
}

// Two workstations were given code 41. The other one saves its client first: what is under
// the code is that client's, and the insert cancelled here takes none of it.
TEST_F(CancelledInsert, RowsUnderACodeAnotherWorkstationSavedFirstStay)
{
    TFoCadastroCliFor* w = open();
    insert(w, 41);
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
    // A second process takes code 41 through the intervals, as another workstation would.
    testsupport::PeerProcess codes("intervals_peer", {companyDir, "1"});
    ASSERT_EQ(codes.ask("choose 41 0"), "CHOSEN 41 1");
    {
        // Another workstation saves contact person 1 under 41. The process ends when the block
        // closes.
        testsupport::PeerProcess lists("clifor_peer", {companyDir, "1", "41"});
        ASSERT_EQ(lists.ask("incluir pessoas"), "NUMBER 1");
        ASSERT_EQ(lists.ask("gravar"), "SAVED");
    }
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    addPerson(w, "COMPRADOR");
    // The other workstation saves its client under 41 before the cancel here.
    ASSERT_EQ(codes.ask("save OUTRO CLIENTE"), "SAVED");
    w->BtnCancelarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    // Both rows stay under 41, the other's and the one added here, because the code now belongs to
    // a saved client.
    EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome", 41), QStringList({"1|", "2|COMPRADOR"}));
    EXPECT_EQ(lastClientCode(), 41);  // in use: not given back
}

// ---- two workstations ----

class Workstation : public testsupport::PeerProcess {
public:
    // A separate process editing `client` on branch 1 over the same data directory.
    Workstation(const QString& dataDir, int client) : PeerProcess("clifor_peer", {dataDir, "1", QString::number(client)})
    {
    }
};

TEST_F(SubLists, TwoWorkstationsNumberingTheSameRowTheSecondIsToldTheKeyIsTakenAndKeepsItsRow)
{
    const QString taken = "Registro ja existe - Key violation.\nTabela : ";
    TFoCadastroCliFor* w = alter(10, 39);
    {
        // Contact persons: both take 1; the other saves first.
        Workstation other(companyDir, 10);
        w->PageControl1->setCurrentWidget(w->TabPessoas);
        w->Pessoas.BtnIncluir->click();
        typeInto(w->Pessoas.boxes["Nome"], "ANA");
        // Both workstations were offered 1; the other one saves first.
        EXPECT_EQ(other.ask("incluir pessoas"), "NUMBER 1");
        EXPECT_EQ(other.ask("gravar"), "SAVED");
        dialogs.expectDlg(taken + "CttCliFo.db", MsgKind::Information, Answer::Ok);
        w->Pessoas.BtnGravar->click();
        // After the key clash this workstation keeps the typed name and Gravar stays enabled.
        EXPECT_EQ(w->Pessoas.boxes["Nome"]->text(), "ANA");
        EXPECT_TRUE(w->Pessoas.BtnGravar->isEnabled());
        w->Pessoas.BtnCancelar->click();
        addPerson(w, "ANA");  // trying again takes the next number
        // Entered again, ANA takes 2. Row 1 is the other workstation's, saved without a name.
        EXPECT_EQ(rowsOf("CttCliFo", "Sequencia", "Nome"), QStringList({"1|", "2|ANA"}));
    }
    {
        // Bank accounts: this workstation saves first; the other is told.
        Workstation other(companyDir, 10);
        w->PageControl1->setCurrentWidget(w->TabCredito);
        w->Bancos.nav["insert"]->click();
        EXPECT_EQ(other.ask("incluir bancos"), "NUMBER 1");
        w->Bancos.grid->model()->setData(w->Bancos.grid->model()->index(0, 3), "SICREDI");
        w->Bancos.nav["post"]->click();
        // This time this workstation posted first, so the other is refused. The store's message
        // reaches it with the line break shown as " / ".
        EXPECT_EQ(other.ask("gravar"), "NOT SAVED Registro ja existe - Key violation. / Tabela : BancosClientes.db");
        // And the other way round: the grid's row stays typed in.
        EXPECT_EQ(other.ask("incluir bancos"), "NUMBER 2");
        w->Bancos.nav["insert"]->click();
        w->Bancos.grid->model()->setData(w->Bancos.grid->model()->index(1, 3), "BANRISUL");
        EXPECT_EQ(other.ask("gravar"), "SAVED");
        dialogs.expectDlg(taken + "BancosClientes.db", MsgKind::Information, Answer::Ok);
        w->Bancos.nav["post"]->click();
        // When the other saves 2 first, the grid keeps the typed row and stays in entry until it
        // is cancelled.
        EXPECT_EQ(w->Bancos.grid->model()->index(1, 3).data().toString(), "BANRISUL");
        EXPECT_TRUE(w->bankAccounts().entering());
        w->Bancos.nav["cancel"]->click();
        // After the cancel, row 2 is the other workstation's, saved without a bank name.
        EXPECT_EQ(rowsOf("BancosClientes", "Item", "NomeBanco"), QStringList({"1|SICREDI", "2|"}));
    }
    {
        // Children: the list on screen says 1 is free; the other workstation took it meanwhile.
        Workstation other(companyDir, 10);
        w->PageControl1->setCurrentWidget(w->TabCivil);
        EXPECT_EQ(other.ask("incluir filhos"), "NUMBER 1");
        EXPECT_EQ(other.ask("gravar"), "SAVED");
        // The clash is reported by Incluir itself, because a child is written at once and number 1
        // is already taken.
        dialogs.expectDlg(taken + "FILHOS.DB", MsgKind::Information, Answer::Ok);
        w->Filhos.BtnIncluir->click();
        EXPECT_EQ(w->Filhos.pages->currentWidget(), w->Filhos.TabCadastro);  // the child on screen
        w->Filhos.BtnCancelar->click();
        // The cancel leaves only the other workstation's child 1.
        EXPECT_EQ(rowsOf("FILHOS", "Numero", "Numero"), QStringList({"1|1"}));  // the other's stays
        EXPECT_EQ(column(w->Filhos.grid, 0), QStringList({"1"}));
    }
    w->BtnCancelarClick();
}

}  // namespace
