// The register's record tabs as the operator fills them: the client's notes, the
// complementary data of the client and of its complement row, the code boxes with their
// description lists, and the list's credit-concept name.
#include <QMap>

#include "clifor/RegisterWindowFixture.h"

namespace {

using clifor::TFoCadastroCliFor;
using State = TFoCadastroCliFor::State;

// Fixture for the record tabs: it opens the window active, drives controls as the operator does,
// and reads the company database back to check what was saved.
class RegisterFields : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        // Sets CodPaisPadraoCadClifor to 1058 for every test here, after the base SetUp has run.
        setParameter("CodPaisPadraoCadClifor", "1058", false);
    }

    TFoCadastroCliFor* openActive()
    {
        TFoCadastroCliFor* w = open();
        // Activates the window and drains the event queue so that focus and the simulated key
        // clicks land on the window's controls.
        w->activateWindow();
        QApplication::processEvents();
        return w;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Puts the window into a state by selecting a code and pressing a button. The ASSERT only ends
    // this helper, so the calling test goes on after a wrong state.
    static void start(TFoCadastroCliFor* w, QPushButton* button, int code, State expected)
    {
        select(w, code);
        click(button);
        ASSERT_EQ(w->state(), expected);
    }
    // Shows the control's tab, clicks into it and types over what it holds.
    static void type(TFoCadastroCliFor* w, QWidget* control, const QString& text)
    {
        // Walks from the control up to the window. Each ancestor that is a page of PageControl1 is
        // made current, so nested tabs open from the inside out and the control becomes visible.
        for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
            if (w->PageControl1->indexOf(p) >= 0)
                w->PageControl1->setCurrentWidget(p);
        }
        // Focus comes first, then select-all, so the keys typed replace the old text instead of
        // adding to it. Other kinds of control get no selection.
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->selectAll();
        // An empty text is sent as Delete, which clears the selected contents.
        if (text.isEmpty())
            QTest::keyClick(control, Qt::Key_Delete);
        else
            QTest::keyClicks(control, text);
    }
    static void type(TFoCadastroCliFor* w, const QString& column, const QString& text)
    {
        // Finds the control bound to the column and types into it as above.
        type(w, w->fieldControl(column), text);
    }
    // Chooses the entry showing `text` as the operator does with the mouse.
    static void choose(QComboBox* list, const QString& text)
    {
        // findText matches the exact, case-sensitive text. A missing entry fails here and prints
        // the text it looked for.
        const int at = list->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list->setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the handlers of a choice made with the mouse.
        emit list->activated(at);
    }
    void fillRequired(TFoCadastroCliFor* w)
    {
        type(w, "NOME", "JOAO DA SILVA");
        type(w, "ESTADO", "RS");
    }
    QVariant field(const QString& table, int code, const QString& name)
    {
        // Reads the branch 1 row of the given table for the code. The table name is joined into
        // the SQL text and only the code is bound.
        store::Query q(company, "SELECT * FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        // Returns a marker text when there is no row, so a missing row shows up as a plain
        // mismatch against the expected value.
        return q.eof() ? QVariant(QString("no such row")) : q.value(name);
    }
    QStringList notesOf(int code)
    {
        store::Query q(company, "SELECT Observacao FROM ObserCli WHERE Filial = 1 AND Cod_CliFor = :c");
        q.bind(":c", code);
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << q.value(0).toString();
        // Sorted, so the comparisons do not depend on the order the store returns rows in.
        out.sort();
        return out;
    }
    // The control a caption of the tab names: a label's box, or a tick box's own text.
    static QWidget* captioned(QWidget* tab, const QString& caption)
    {
        // Labels are checked first and count only when they have a buddy. Check boxes are matched
        // by their own text. Null is returned when nothing matches.
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (label->text() == caption && label->buddy())
                return label->buddy();
        }
        for (QCheckBox* check : tab->findChildren<QCheckBox*>()) {
            if (check->text() == caption)
                return check;
        }
        return nullptr;
    }
};

TEST_F(RegisterFields, NotesAreShownPerClientAndSavedWithIt)
{
    // Client 10 has two note rows, and the memo shows only the first one.
    insertRow(company, "ObserCli.db", {{"Filial", 1}, {"Cod_CliFor", 10}, {"Observacao", "CLIENTE DESDE 1990"}});
    insertRow(company, "ObserCli.db", {{"Filial", 1}, {"Cod_CliFor", 10}, {"Observacao", "OUTRA LINHA"}});
    // Left behind by a client deleted earlier under the code the next insert takes.
    insertRow(company, "ObserCli.db", {{"Filial", 1}, {"Cod_CliFor", 41}, {"Observacao", "DE UM CLIENTE EXCLUIDO"}});
    TFoCadastroCliFor* w = openActive();

    // Consulting shows each client's own notes.
    start(w, w->BtnConsultar, 10, State::Consult);
    EXPECT_EQ(w->MemoObservacao->toPlainText(), "CLIENTE DESDE 1990");
    click(w->BtnCancelar);
    start(w, w->BtnConsultar, 20, State::Consult);
    EXPECT_EQ(w->MemoObservacao->toPlainText(), "");
    click(w->BtnCancelar);

    // Altering writes the first row; the client's other rows stay as they were.
    start(w, w->BtnAlterar, 10, State::Alter);
    type(w, w->MemoObservacao, "PAGA EM DIA");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    // The compared list is sorted, so the rewritten first row comes after "OUTRA LINHA".
    EXPECT_EQ(notesOf(10), (QStringList{"OUTRA LINHA", "PAGA EM DIA"}));

    // A client without notes gets its row.
    start(w, w->BtnAlterar, 20, State::Alter);
    type(w, w->MemoObservacao, "LIGAR DEPOIS DAS 14H");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(notesOf(20), QStringList{"LIGAR DEPOIS DAS 14H"});

    // Cancelling writes nothing.
    start(w, w->BtnAlterar, 20, State::Alter);
    type(w, w->MemoObservacao, "NAO VALE");
    click(w->BtnCancelar);
    EXPECT_EQ(notesOf(20), QStringList{"LIGAR DEPOIS DAS 14H"});

    // A new client starts without notes, neither the listed client's nor those its code left
    // behind, and its own notes are what is saved.
    select(w, 10);
    // Answers the code prompt with 41, the same code the leftover notes row was inserted under.
    dialogs.expectInput("Codigo", "41");
    click(w->BtnIncluir);
    ASSERT_EQ(w->state(), State::Insert);
    EXPECT_EQ(w->MemoObservacao->toPlainText(), "");
    fillRequired(w);
    type(w, w->MemoObservacao, "INDICADO PELA MARIA");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(notesOf(41), QStringList{"INDICADO PELA MARIA"});
    // Inserting the new client leaves the notes of the listed client 10 as they were.
    EXPECT_EQ(notesOf(10), (QStringList{"OUTRA LINHA", "PAGA EM DIA"}));
}

TEST_F(RegisterFields, ComplementaryDataIsTypedSavedAndShownAgain)
{
    // One complementary field: its caption on the tab, where it is stored, and the value the
    // stored column must compare equal to.
    struct Case {
        const char* caption;
        const char* table;
        const char* column;
        QString typed;  // a tick box is ticked, a list chooses the entry
        QVariant stored;
    };
    // The date is typed as day/month/year and read back as a QDate. The list entry "Beira Rio" is
    // stored as 2. The tick boxes store "S".
    const QList<Case> cases{
        {"Responsável", "CLIFOR2", "NomeResponsavel", "JOAO RESPONSAVEL DA SILVA", "JOAO RESPONSAVEL DA SILVA"},
        {"CPF Respons.", "CLIFOR2", "CpfResponsavel", "52998224725", "52998224725"},
        {"Data Carta Concessão", "CLIFOR2", "DataConcedeSuspIPI", "15/03/2024", QDate(2024, 3, 15)},
        {"Pis Suspenso", "CLIFOR2", "PisSuspenso", "", "S"},
        {"Cofins Suspenso", "CLIFOR2", "CofinsSuspenso", "", "S"},
        {"Obs. Itens Benef", "CLIFOR2", "TipoObsItemBenefSaida", "Beira Rio", 2},
        {"Rg ou Insc.Est.", "CLIFOR", "INSC_EST", "1234567890", "1234567890"},
    };
    TFoCadastroCliFor* w = openActive();
    start(w, w->BtnAlterar, 10, State::Alter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // fromUtf8 because several captions hold accented letters.
        QWidget* control = captioned(w->TabComplementares, QString::fromUtf8(c.caption));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isEnabled());
        if (auto* check = qobject_cast<QCheckBox*>(control)) {
            EXPECT_FALSE(check->isChecked());
            // Clicks four pixels from the left edge at half the height, on the tick box's
            // indicator.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            // In Alter, each list on the tab starts at "Nenhum" for client 10.
            EXPECT_EQ(list->currentText(), "Nenhum");
            choose(list, c.typed);
        } else {
            ASSERT_NE(qobject_cast<QLineEdit*>(control), nullptr);
            EXPECT_FALSE(static_cast<QLineEdit*>(control)->isReadOnly());
            type(w, control, c.typed);
        }
    }
    // The state registration typed on this tab is the one "Endereço" shows.
    EXPECT_EQ(w->fieldText("INSC_EST"), "1234567890");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    for (const Case& c : cases)
        EXPECT_EQ(field(c.table, 10, c.column), c.stored) << c.column;

    // Consulting reloads from the saved row. Ticks must come back ticked, the list must show the
    // chosen text, and the boxes must show the typed text, including the date.
    start(w, w->BtnConsultar, 10, State::Consult);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget* control = captioned(w->TabComplementares, QString::fromUtf8(c.caption));
        if (auto* check = qobject_cast<QCheckBox*>(control))
            EXPECT_TRUE(check->isChecked());
        else if (auto* list = qobject_cast<QComboBox*>(control))
            EXPECT_EQ(list->currentText(), c.typed);
        else
            EXPECT_EQ(static_cast<QLineEdit*>(control)->text(), c.typed);
    }
    click(w->BtnCancelar);
}

TEST_F(RegisterFields, MainHouseNumberTakesAnyNumberTheColumnHolds)
{
    TFoCadastroCliFor* w = openActive();
    start(w, w->BtnAlterar, 10, State::Alter);
    // The main number keeps all seven digits typed.
    type(w, "NUMERO", "1234567");
    EXPECT_EQ(w->fieldText("NUMERO"), "1234567");
    type(w, "NUM_COB", "1234567");  // billing and delivery keep their five digits
    // The billing number's box keeps only the first five of the seven digits typed.
    EXPECT_EQ(w->fieldText("NUM_COB"), "12345");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(field("CLIFOR", 10, "NUMERO").toInt(), 1234567);
    EXPECT_EQ(field("CLIFOR", 10, "NUM_COB").toInt(), 12345);
}

// A code box and its description list: typing the code shows its description, choosing a
// description shows its code, and the code is what is saved.
TEST_F(RegisterFields, CodeBoxesAndTheirListsFollowEachOther)
{
    insertRow(company, "RamoAtiv.DB", {{"Codigo", 4}, {"Descricao", "VAREJO"}});
    insertRow(company, "RamoAtiv.DB", {{"Codigo", 7}, {"Descricao", "ATACADO"}});
    insertRow(company, "WebServiceCliNFe.db", {{"Codigo", 1}, {"Descricao", "SEFAZ RS"}});
    insertRow(company, "WebServiceCliNFe.db", {{"Codigo", 2}, {"Descricao", "SEFAZ VIRTUAL"}});
    insertRow(company, "Contas.DB", {{"Filial", 1}, {"Cod_Reduz", 11}, {"NOME", "CAIXA"}});
    insertRow(company, "Contas.DB", {{"Filial", 1}, {"Cod_Reduz", 12}, {"NOME", "BANCOS"}});
    // An account of branch 2 must not be offered, since listed for Cod_Contab holds only the
    // branch 1 names.
    insertRow(company, "Contas.DB", {{"Filial", 2}, {"Cod_Reduz", 13}, {"NOME", "OUTRA FILIAL"}});
    // Payment terms are not the branch's: a term kept under branch 2 is offered too.
    insertRow(company, "Vencto.DB", {{"Filial", 1}, {"Vct_Codigo", 3}, {"Vct_Venc1", 0}});
    insertRow(company, "Vencto.DB", {{"Filial", 2}, {"Vct_Codigo", 5}, {"Vct_Venc1", 30}, {"Vct_Venc2", 60}});
    // The test sets FatModNf to 260 before the window opens.
    shell::loginContext().FatModNf = 260;  // shows "Cód. Contabil"

    struct Case {
        const char* column;
        // Code typed and the text it should show, then text chosen and the code it should put back
        // in the box.
        QString typedCode, itsText, chosenText, chosenCode;
        QStringList listed;  // beside the empty entry
    };
    // Cod_RamoAtiv and Cod_RamoAtiv3 read the same table, so they offer the same entries. A
    // payment term is shown as its ten instalment days joined by "/", with unset ones as 0. For
    // example, term 5 shows 30/60/0/0/0/0/0/0/0/0.
    const QList<Case> cases{
        {"Cod_RamoAtiv", "7", "ATACADO", "VAREJO", "4", {"ATACADO", "VAREJO"}},
        {"Cod_RamoAtiv3", "4", "VAREJO", "ATACADO", "7", {"ATACADO", "VAREJO"}},
        {"CodigoWebServiceNFe", "2", "SEFAZ VIRTUAL", "SEFAZ RS", "1", {"SEFAZ RS", "SEFAZ VIRTUAL"}},
        {"Cod_Contab", "12", "BANCOS", "CAIXA", "11", {"BANCOS", "CAIXA"}},
        {"Vct_Codigo", "3", "0/0/0/0/0/0/0/0/0/0", "30/60/0/0/0/0/0/0/0/0", "5",
         {"0/0/0/0/0/0/0/0/0/0", "30/60/0/0/0/0/0/0/0/0"}},
    };
    TFoCadastroCliFor* w = openActive();
    start(w, w->BtnAlterar, 10, State::Alter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto* box = qobject_cast<QLineEdit*>(w->fieldControl(c.column));
        ASSERT_NE(box, nullptr);
        // A column can have more than one description list. All of them must follow the box, and
        // the choice is made in the last one.
        const QList<QComboBox*> lists = w->codeLists(c.column);
        ASSERT_FALSE(lists.isEmpty());
        EXPECT_TRUE(box->isVisibleTo(w->TabComplementares) && lists.front()->isVisibleTo(w->TabComplementares));
        QStringList listed;
        // Starts at index 1 to skip the empty entry at index 0.
        for (int i = 1; i < lists.front()->count(); ++i)
            listed << lists.front()->itemText(i);
        EXPECT_EQ(listed, c.listed);

        type(w, box, c.typedCode);
        for (QComboBox* list : lists)
            EXPECT_EQ(list->currentText(), c.itsText);
        // Choosing from the last list must write the code back into the box and move every other
        // list to the same text.
        choose(lists.back(), c.chosenText);
        EXPECT_EQ(box->text(), c.chosenCode);
        for (QComboBox* list : lists)
            EXPECT_EQ(list->currentText(), c.chosenText);
    }
    // The payment term's instalments, of whichever branch keeps the term.
    EXPECT_EQ(w->findChild<QLabel*>("LbPrazoComplementar")->text(), "30/60/0/0/0/0/0/0/0/0");
    click(w->BtnGravar);
    ASSERT_EQ(w->state(), State::Browse);
    for (const Case& c : cases)
        EXPECT_EQ(field("CLIFOR", 10, c.column).toString(), c.chosenCode) << c.column;

    // Shown again from the row.
    start(w, w->BtnConsultar, 10, State::Consult);
    for (const Case& c : cases) {
        EXPECT_EQ(w->fieldText(c.column), c.chosenCode) << c.column;
        EXPECT_EQ(w->codeLists(c.column).front()->currentText(), c.chosenText) << c.column;
    }
    click(w->BtnCancelar);
}

TEST_F(RegisterFields, TheListShowsTheCreditConceptsName)
{
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 1}, {"DESC_CONC", "BOM PAGADOR"}});
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "SO A VISTA"}});
    // Client 949999 points at concept 9, which has no row, so its name must come out empty like
    // that of client 20, which was never given a concept.
    company->execute("UPDATE CLIFOR SET Cod_Conc = 2 WHERE Cod_Clifor = 10", {});
    company->execute("UPDATE CLIFOR SET Cod_Conc = 1 WHERE Cod_Clifor = 30", {});
    company->execute("UPDATE CLIFOR SET Cod_Conc = 9 WHERE Cod_Clifor = 949999", {});  // no such concept
    TFoCadastroCliFor* w = open();
    w->CbSituacao->setCurrentText("Todos");
    w->CbSituacaoClick();
    store::GridModel& m = w->listModel();
    int column = -1;
    // Finds the column by its header caption. If the caption repeats, the last match wins.
    for (int c = 0; c < m.columnCount(); ++c) {
        if (m.headerData(c, Qt::Horizontal).toString() == "Nome Conc")
            column = c;
    }
    ASSERT_GE(column, 0);
    EXPECT_EQ(m.headerData(column + 1, Qt::Horizontal).toString(), "Cod. Vend");
    QMap<int, QString> names;
    for (int r = 0; r < m.rowCount(); ++r)
        names.insert(m.fieldValue(r, "Cod_Clifor").toInt(), m.data(m.index(r, column)).toString());
    EXPECT_EQ(names.value(10), "SO A VISTA");
    EXPECT_EQ(names.value(30), "BOM PAGADOR");
    EXPECT_EQ(names.value(20), "");
    EXPECT_EQ(names.value(949999), "");
    // Five rows in all, so codes 20 and 949999 really were listed with an empty name.
    EXPECT_EQ(names.size(), 5);
}

}  // namespace
