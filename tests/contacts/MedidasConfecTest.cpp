// The garment measurement sheets of a client: the window's rules (a new sheet for a client
// without any, edit on typing, writing the sheet left, the colour lines, the two payment
// tick boxes, bad input, the branch's salespeople), its production tickets read back from
// the PDF, and a second workstation holding the sheet (tests/helpers/measures_peer).

#include "ContactsFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "contacts/Measurements.h"
#include "contacts/ui/GarmentTickets.h"
#include "common/ui/PendingEntries.h"
#include "contacts/ui/MedidasConfec.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/ui/PageComposer.h"

namespace {

using contacts::TFoCadastroCliFor_MedidasConfec;
using contacts::TicketKind;
using desktop::Answer;
using desktop::MsgKind;

// The measurement sheets' table; addSheet writes rows into it and sheetsOf reads them back
// straight from the table, not through the window.
const QString kSheets = QStringLiteral("Clifor_MedidasConfec.DB");

// The text of a PDF as pdftotext lays it out, with each run of blanks made one blank.
QString pdfText(const QString& path)
{
    // pdftotext writes to standard output because of the "-" target. A timeout after 30 s or a
    // nonzero exit adds a non-fatal failure and returns an empty string, so any later inOrder
    // check on that text fails as well.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Layout mode pads columns with spaces. Collapsing each run of blanks lets expectations ignore
    // column widths, so "Talão :      1201" becomes "Talão : 1201". Newlines are kept, which the
    // notes check relies on.
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// How many pictures the PDF holds.
int pdfPictures(const QString& path)
{
    // Returns -1 when pdfimages fails, so a broken run never equals an expected count of 0 or 1.
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfimages failed on " << path.toStdString();
        return -1;
    }
    // Two heading lines, then one line per picture.
    return std::max(0, int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2);
}

// Whether `parts` come in this order in `text`; names the first one out of place.
::testing::AssertionResult inOrder(const QString& text, const QStringList& parts)
{
    // Each search starts just past the end of the previous match, so the parts must appear in
    // order and cannot overlap. An empty list always succeeds.
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "\"" << part.toStdString() << "\" missing or out of order in:\n"
                                                 << text.toStdString();
        // With parts "A", "B" and text "BA", "A" is found at 1, the search for "B" starts at 2,
        // and the check fails on "B".
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

// Branch 1 gets clients 10 and 11 and salespeople 1 and 2. Salesperson 7 belongs to branch 2 so
// the salesperson tests can show that another branch's people are left out.
class MedidasConfec : public contactsfixture::ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        // The measurement tables must exist before addSheet or the window touch them.
        contacts::createMeasurementTables(*company);
        addClient(1, 10, "ANA MOTOS", "PORTO ALEGRE");
        addClient(1, 11, "BETO RIDER", "CANOAS");
        addSalesperson(1, 1, "MARTA");
        addSalesperson(1, 2, "JOAO");
        addSalesperson(2, 7, "PEDRO DA OUTRA FILIAL");
        // The colours are inserted unsorted; the colour test expects the combo to list them
        // alphabetically.
        for (const char* c : {"PRETO", "AZUL", "AZUL MARINHO"})
            insertRow(company, "Cores.db", {{"Descricao", c}});
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs.
        w.reset();
        // ticketPreview is a static hook that one test sets to a lambda capturing a local list.
        // Clearing it keeps that lambda from reaching into a dead stack frame in a later test.
        contacts::TFoCadastroCliFor_MedidasConfec::ticketPreview() = {};
        ContactData::TearDown();
    }

    void addSheet(int client, int numero, const QVariantMap& extra = {})
    {
        // Branch 1 is the default. Keys in extra replace these defaults, because QMap::insert of
        // another map overwrites matching keys.
        QVariantMap row{{"Filial", 1}, {"Cod_clifor", client}, {"Numero", numero}};
        row.insert(extra);
        insertRow(company, kSheets, row);
    }
    // The client's sheets as written, in order.
    QList<QVariantMap> sheetsOf(int client)
    {
        // Scans the whole table and keeps only the client's rows, in the table's own order, so
        // index 0 is the first sheet written.
        store::Table t(company, kSheets);
        t.open();
        QList<QVariantMap> out;
        for (t.first(); !t.eof(); t.next())
            if (t.value("Cod_clifor").toInt() == client)
                out << t.record();
        return out;
    }

    void open(int client, const QString& name = "ANA MOTOS")
    {
        // The window is always opened for branch 1, the branch whose salespeople the fixture
        // seeds.
        w = std::make_unique<TFoCadastroCliFor_MedidasConfec>(1, client, name, company);
        w->show();
        // Showing and activating the window lets the setFocus calls in type() take effect, so
        // leaving a box fires the window's handling of that box.
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    // Types into a box as the operator does, then leaves it for the next box.
    void type(const QString& column, const QString& text)
    {
        // An ASSERT in this void helper only returns from the helper; the calling test carries on
        // after the recorded failure.
        QLineEdit* e = w->box(column);
        ASSERT_TRUE(e) << column.toStdString();
        e->setFocus();
        // Selecting all first makes the typed text replace the box's current value instead of
        // being added to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        // Focus moves to another box so the typed box is left. For "Feira" the target is "Numero",
        // since moving focus to the same box would not leave it.
        w->box("Feira" == column ? "Numero" : "Feira")->setFocus();
        QApplication::processEvents();
    }
    void chooseColour(const QString& colour)
    {
        // findText gives -1 for a colour that is not listed, which leaves the combo with no
        // selection.
        w->CbCores->setCurrentIndex(w->CbCores->findText(colour));
    }
    // Picking any cell of a row moves the sheets cursor to that sheet.
    void selectSheet(int row) { w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, 0)); }

    std::unique_ptr<TFoCadastroCliFor_MedidasConfec> w;
};

// ---- colour lines ----

TEST(GarmentColours, AddingAndRemovingLines)
{
    // The fields are the memo text before, the colour to add or remove, the expected text after
    // adding, and the expected text after removing.
    struct Case {
        const char* cores;
        const char* colour;
        const char* with;
        const char* without;
    };
    const Case cases[] = {
        {"", "  AZUL ", "AZUL", ""},
        {"PRETO", "AZUL", "PRETO\nAZUL", "PRETO"},
        // The same colour twice is two lines; removing takes every one, blanks aside.
        {"AZUL\nPRETO\n AZUL ", "AZUL", "AZUL\nPRETO\n AZUL \nAZUL", "PRETO"},
        // Only whole lines go: a longer colour that starts the same stays.
        {"AZUL MARINHO\r\nAZUL\r\n", "AZUL", "AZUL MARINHO\nAZUL\nAZUL", "AZUL MARINHO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cores);
        // The added colour is trimmed: "  AZUL " added to an empty memo gives "AZUL". Existing
        // lines come back with "\r\n" turned into "\n", and empty lines are dropped.
        EXPECT_EQ(contacts::withColour(c.cores, c.colour), QString(c.with));
        EXPECT_EQ(contacts::withoutColour(c.cores, c.colour), QString(c.without));
    }
}

// ---- the window ----

TEST_F(MedidasConfec, AClientWithoutSheetsGetsANewOneAndCancelarLeavesNone)
{
    // Client 10 has no sheets, so the window opens straight into inserting a new one for that
    // client.
    open(10);
    EXPECT_EQ(w->windowTitle(), "Zelvar - Cadastro de Medidas P/ Confecção :");
    EXPECT_EQ(w->LbCliente->text(), "10 - ANA MOTOS");
    EXPECT_TRUE(w->LbCliente->font().bold());
    EXPECT_EQ(titles(*w->DBGrid1), QStringList({"Filial", "Cliente", "Data", "Numero", "Embarque Data",
                                                "Embarque Pago", "Ordem", "Confirma"}));
    EXPECT_EQ(w->sheets().state(), store::CursorState::Insert);
    EXPECT_EQ(column(*w->DBGrid1, 1), QStringList{"10"});
    type("Numero", "77");
    type("Jqt_Peito", "101,5");
    // Cancelar closes the window without writing, even though values were typed.
    w->BtnCancelar->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(sheetsOf(10).isEmpty());
}

TEST_F(MedidasConfec, GravarWritesTheNewSheetWithItsBoxesAndCloses)
{
    open(10);
    type("Numero", "77");
    // Dates are typed as dd/MM/yyyy and decimals with a comma, so "101,5" is stored as 101.5.
    type("Data", "02/05/2024");
    type("Jqt_Peito", "101,5");
    type("Jqt_Referencia", "JQ-9");
    w->memo("ObsJaqueta")->setPlainText("Gola alta");
    w->tick("Jqt_GolaStrech")->click();
    w->BtnGravar->click();
    EXPECT_FALSE(w->isVisible());
    const QList<QVariantMap> rows = sheetsOf(10);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("Filial").toInt(), 1);
    EXPECT_EQ(rows[0].value("Numero").toInt(), 77);
    EXPECT_EQ(rows[0].value("Data").toDate(), QDate(2024, 5, 2));
    EXPECT_DOUBLE_EQ(rows[0].value("Jqt_Peito").toDouble(), 101.5);
    EXPECT_EQ(rows[0].value("Jqt_Referencia").toString(), "JQ-9");
    EXPECT_EQ(rows[0].value("ObsJaqueta").toString(), "Gola alta");
    // A ticked box is stored as "S".
    EXPECT_EQ(rows[0].value("Jqt_GolaStrech").toString(), "S");
}

TEST_F(MedidasConfec, TheFirstSheetIsReadyForTypingAndAChangeIsWrittenOnMovingToAnother)
{
    addSheet(10, 1, {{"Jqt_Peito", 100.0}});
    addSheet(10, 2, {{"Jqt_Peito", 90.0}});
    // Client 11's sheet is there to show that the grid lists only the opened client's sheets.
    addSheet(11, 3);
    open(10);
    EXPECT_EQ(column(*w->DBGrid1, 3), QStringList({"1", "2"}));
    EXPECT_EQ(w->sheets().state(), store::CursorState::Edit);
    // The window shows decimals with two places and a comma: 100.0 appears as "100,00".
    EXPECT_EQ(w->box("Jqt_Peito")->text(), "100,00");
    type("Jqt_Peito", "104");
    // Moving to another sheet writes the pending change to the first one, as the check on 104
    // below shows.
    selectSheet(1);
    EXPECT_EQ(w->box("Jqt_Peito")->text(), "90,00");
    EXPECT_EQ(w->box("Numero")->text(), "2");
    EXPECT_DOUBLE_EQ(sheetsOf(10)[0].value("Jqt_Peito").toDouble(), 104.0);
    // The sheet moved to is not in edit until the operator types into it.
    EXPECT_EQ(w->sheets().state(), store::CursorState::Browse);
    type("Jqt_Peito", "91");
    EXPECT_EQ(w->sheets().state(), store::CursorState::Edit);
    // Closing other than with "Gravar" drops the change once the operator says so.
    dialogs.expectDlg(common::PendingEntries::question("Medidas"), MsgKind::Confirmation, Answer::Yes);
    // Closing with an edit pending asks the PendingEntries question; the scripted Yes drops the
    // change, so sheet 2 keeps 90.
    w->close();
    EXPECT_DOUBLE_EQ(sheetsOf(10)[1].value("Jqt_Peito").toDouble(), 90.0);
}

TEST_F(MedidasConfec, AddAsksAndANewSheetLeftUntouchedIsNotWritten)
{
    addSheet(10, 1);
    open(10);
    // Answering No leaves the grid as it was, with no new row.
    dialogs.expectDlg("Confirma INCLUSÃO de registro?", MsgKind::Confirmation, Answer::No);
    w->BtnAdd->click();
    EXPECT_EQ(w->sheetCount(), 1);
    dialogs.expectDlg("Confirma INCLUSÃO de registro?", MsgKind::Confirmation, Answer::Yes);
    w->BtnAdd->click();
    EXPECT_EQ(w->sheetCount(), 2);
    EXPECT_EQ(w->sheets().state(), store::CursorState::Insert);
    // The new row starts blank, with no Numero carried over from sheet 1.
    EXPECT_EQ(w->box("Numero")->text(), "");
    // Leaving the untouched new row removes it from the grid and writes nothing.
    selectSheet(0);
    EXPECT_EQ(w->sheetCount(), 1);
    EXPECT_EQ(sheetsOf(10).size(), 1);
    // A new sheet typed into is written when the operator starts another one.
    dialogs.expectDlg("Confirma INCLUSÃO de registro?", MsgKind::Confirmation, Answer::Yes);
    w->BtnAdd->click();
    type("Numero", "5");
    dialogs.expectDlg("Confirma INCLUSÃO de registro?", MsgKind::Confirmation, Answer::Yes);
    // Starting another sheet writes the one typed into (Numero 5) before the new row is added.
    w->BtnAdd->click();
    EXPECT_EQ(sheetsOf(10).size(), 2);
    EXPECT_EQ(sheetsOf(10)[1].value("Numero").toInt(), 5);
}

TEST_F(MedidasConfec, DelAsksAndDeletesTheSelectedSheet)
{
    addSheet(10, 1);
    addSheet(10, 2);
    open(10);
    // Row 1 is the sheet numbered 2, so that is the one Del removes.
    selectSheet(1);
    dialogs.expectDlg("Confirma EXCLUSÃO do registro?", MsgKind::Confirmation, Answer::No);
    w->BtnDel->click();
    EXPECT_EQ(sheetsOf(10).size(), 2);
    dialogs.expectDlg("Confirma EXCLUSÃO do registro?", MsgKind::Confirmation, Answer::Yes);
    // After deletion the grid refreshes too, leaving only sheet 1.
    w->BtnDel->click();
    ASSERT_EQ(sheetsOf(10).size(), 1);
    EXPECT_EQ(sheetsOf(10)[0].value("Numero").toInt(), 1);
    EXPECT_EQ(column(*w->DBGrid1, 3), QStringList{"1"});
}

TEST_F(MedidasConfec, DelOnAClientWithoutWrittenSheetsAsksNothing)
{
    open(10);
    w->BtnDel->click();  // an unscripted question would fail the test
    EXPECT_TRUE(sheetsOf(10).isEmpty());
}

TEST_F(MedidasConfec, TheSameColourTwiceGivesTwoLinesAndMinusRemovesBoth)
{
    addSheet(10, 1, {{"Cores", "PRETO"}});
    open(10);
    // Colours come from Cores.db in alphabetical order, not the order they were inserted.
    EXPECT_EQ(testsupport::comboEntries(w->CbCores), QStringList({"AZUL", "AZUL MARINHO", "PRETO"}));
    chooseColour("AZUL");
    w->BtnCorMais->click();
    // Adding the same colour twice appends it twice; no duplicate check is made.
    w->BtnCorMais->click();
    EXPECT_EQ(w->memo("Cores")->toPlainText(), "PRETO\nAZUL\nAZUL");
    chooseColour("AZUL MARINHO");
    w->BtnCorMais->click();
    chooseColour("AZUL");
    // Minus removes every whole "AZUL" line and leaves "AZUL MARINHO", which only starts the same.
    w->BtnCorMenos->click();
    EXPECT_EQ(w->memo("Cores")->toPlainText(), "PRETO\nAZUL MARINHO");
    w->BtnGravar->click();
    EXPECT_EQ(sheetsOf(10)[0].value("Cores").toString(), "PRETO\nAZUL MARINHO");
}

TEST_F(MedidasConfec, TheTwoPaymentTickBoxesShowTheOneColumn)
{
    addSheet(10, 1);
    open(10);
    EXPECT_FALSE(w->CkEmbarquePago->isChecked());
    EXPECT_FALSE(w->CkEmbarqueAPagar->isChecked());
    // Each step clicks one box, then checks the EmbarquePago value it leaves in the cursor and the
    // tick state of both boxes.
    struct Step {
        QCheckBox* box;
        const char* stored;
        bool pago;
        bool aPagar;
    };
    // The two boxes are opposite views of one S/N column. Ticking either one sets the column and
    // unticks the other.
    const Step steps[] = {{w->CkEmbarquePago, "S", true, false},
                          {w->CkEmbarqueAPagar, "N", false, true},
                          {w->CkEmbarquePago, "S", true, false},
                          // Unticking "Embarque Pago" is the column's "N": "Embarque a Pagar".
                          {w->CkEmbarquePago, "N", false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.box->text().toStdString() + " -> " + s.stored);
        s.box->click();
        EXPECT_EQ(w->sheets().value("EmbarquePago").toString(), s.stored);
        EXPECT_EQ(w->CkEmbarquePago->isChecked(), s.pago);
        EXPECT_EQ(w->CkEmbarqueAPagar->isChecked(), s.aPagar);
    }
    w->BtnGravar->click();
    // The last step left "N", and that value is written.
    EXPECT_EQ(sheetsOf(10)[0].value("EmbarquePago").toString(), "N");
}

TEST_F(MedidasConfec, UnreadableInputIsToldAndTheSheetKeepsItsValue)
{
    addSheet(10, 1, {{"Jqt_Peito", 104.0}, {"Data", QDate(2024, 5, 2)}, {"Numero", 12}});
    open(10);
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
        const char* shown;
    };
    // A dot is not accepted as the decimal separator, 31/02 is rejected as a date, and Numero
    // takes whole numbers only. Each error names the field's label and the typed text.
    const Case cases[] = {{"Jqt_Peito", "12a", "Valor invalido em Peito: 12a", "104,00"},
                          {"Jqt_Peito", "1.5", "Valor invalido em Peito: 1.5", "104,00"},
                          {"Data", "31/02/2024", "Valor invalido em Data: 31/02/2024", "02/05/2024"},
                          {"Numero", "1,5", "Valor invalido em Numero: 1,5", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        type(c.column, c.typed);
        // After the error the box returns to the stored value, shown in the window's format.
        EXPECT_EQ(w->box(c.column)->text(), c.shown);
    }
    w->BtnGravar->click();
    const QVariantMap row = sheetsOf(10).value(0);
    EXPECT_DOUBLE_EQ(row.value("Jqt_Peito").toDouble(), 104.0);
    EXPECT_EQ(row.value("Data").toDate(), QDate(2024, 5, 2));
    EXPECT_EQ(row.value("Numero").toInt(), 12);
}

TEST_F(MedidasConfec, OnlyTheBranchsSalespeopleAreOfferedAndTheCodeFollowsTheChoice)
{
    // Salesperson 7 is in branch 2, which the branch-1 window does not offer.
    addSheet(10, 1, {{"Embarque_Vendedor", 7}});  // a salesperson of branch 2
    open(10);
    EXPECT_EQ(testsupport::comboEntries(w->CbVendedor), QStringList({"JOAO", "MARTA"}));
    EXPECT_EQ(w->box("Embarque_Vendedor")->text(), "7");
    // The code box still shows 7, but the combo has no selection and the jacket ticket's last
    // heading line, the salesperson, is blank.
    EXPECT_EQ(w->CbVendedor->currentIndex(), -1);
    EXPECT_EQ(w->ticket(TicketKind::Jacket)->heading.last().value, "");

    // Index 1 is MARTA, code 1, in the sorted list. setCurrentIndex does not emit activated, so
    // the signal the window listens to is emitted by hand.
    w->CbVendedor->setCurrentIndex(1);
    emit w->CbVendedor->activated(1);
    EXPECT_EQ(w->box("Embarque_Vendedor")->text(), "1");
    EXPECT_EQ(w->ticket(TicketKind::Jacket)->heading.last().value, "1 - MARTA");
    // Typing a code moves the combo to that salesperson, so code 2 selects JOAO.
    type("Embarque_Vendedor", "2");
    EXPECT_EQ(w->CbVendedor->currentText(), "JOAO");
    w->BtnGravar->click();
    EXPECT_EQ(sheetsOf(10)[0].value("Embarque_Vendedor").toInt(), 2);
}

TEST_F(MedidasConfec, ThePrintButtonsPreviewTheShownSheetsTicket)
{
    addSheet(10, 1, {{"Jqt_Referencia", "JQ-1"}, {"Calca_Referencia", "CL-1"}});
    open(10);
    QList<contacts::Ticket> previewed;
    // Tickets go to this list instead of a preview window; TearDown clears the hook.
    TFoCadastroCliFor_MedidasConfec::ticketPreview() = [&](const contacts::Ticket& t) { previewed << t; };
    type("Jqt_Peito", "99");  // typed, not yet written: the ticket shows it
    w->BtnImprimeJaqueta->click();
    w->BtnImprimeCalca->click();
    w->BtnImprimeSkate->click();
    ASSERT_EQ(previewed.size(), 3);
    EXPECT_EQ(previewed[0].kind, TicketKind::Jacket);
    EXPECT_EQ(previewed[0].heading[2].value, "JQ-1");
    // Peito is the fifth jacket measure, after Ombro a Ombro, Altura Costas, Altura Cotovelo and
    // Compr. Manga.
    EXPECT_EQ(previewed[0].measures[4].label, "Peito");
    EXPECT_EQ(previewed[0].measures[4].value, "99");
    EXPECT_EQ(previewed[1].kind, TicketKind::Trousers);
    EXPECT_EQ(previewed[1].heading[2].value, "CL-1");
    // The suit ticket uses the trousers' reference, CL-1.
    EXPECT_EQ(previewed[2].kind, TicketKind::Suit);
    EXPECT_EQ(previewed[2].heading[2].value, "CL-1");
}

TEST_F(MedidasConfec, OpeningShowsTheClientsSheetsModallyAndDestroysTheWindow)
{
    addSheet(10, 4);
    int shownFor = 0;
    QString title;
    // The handler stands in for the modal run: it records what the dialog shows and returns
    // Rejected, which closes it.
    desktop::queueModalHandler([&](QDialog& d) {
        auto* window = qobject_cast<TFoCadastroCliFor_MedidasConfec*>(&d);
        title = d.windowTitle();
        shownFor = window ? window->sheetCount() : -1;
        return int(QDialog::Rejected);
    });
    contacts::CadastroMedidasConfec(1, 10, "ANA MOTOS");
    EXPECT_EQ(title, "Zelvar - Cadastro de Medidas P/ Confecção :");
    // One sheet was loaded while the dialog was modal.
    EXPECT_EQ(shownFor, 1);
    // The global window pointer is back to null once the modal run ends.
    EXPECT_EQ(contacts::FoCadastroCliFor_MedidasConfec, nullptr);  // destroyed on closing
}

// ---- tickets on paper ----

class GarmentTickets : public MedidasConfec {
protected:
    QVariantMap sheet()
    {
        // The fractional values (36,5, 44,5, 82,5) check comma formatting on the ticket, and whole
        // values print without decimals, so 46.0 prints as "46".
        return {{"Filial", 1},
                {"Cod_clifor", 10},
                {"Numero", 1201},
                {"Data", QDate(2024, 5, 2)},
                {"Embarque_DtPrev", QDate(2024, 6, 15)},
                {"Jqt_Referencia", "JAQ-77"},
                {"Calca_Referencia", "CAL-88"},
                {"Cores", "PRETO\nVERMELHO"},
                {"Embarque_Vendedor", 1},
                {"Jqt_OmbroaOmbro", 46.0},
                {"Jqt_AlturaCotovelo1", 34.0},
                {"Jqt_AlturaCotovelo2", 36.5},
                {"Jqt_AlturaCotovelo3", 38.0},
                {"Jqt_Peito", 104.0},
                {"Jqt_AlturaBarriga", 44.5},
                {"Jqt_GolaStrech", "S"},
                {"Calca_Cintura", 90.0},
                {"Calca_AlturaJoelho", 56.0},
                {"Calca_AlturaJoelho2", 58.0},
                {"Calca_StrechVirilha", "N"},
                {"Calca_CosElastico", "S"},
                {"Calca_AbJoe", 38.0},
                {"Calca_Forro", "S"},
                {"Peso", 82.5},
                {"ObsJaqueta", "Forro removível"},
                {"ObsCalca", "Barra com zíper"}};
    }
    QString render(TicketKind kind, const QVariantMap& values, const std::optional<QString>& salesperson)
    {
        // The ticket is built from the values directly, without a window. The file name carries
        // the kind's number, so each kind gets its own file.
        const contacts::Ticket t = contacts::buildTicket(kind, values, {10, "ANA MOTOS"}, salesperson);
        const QString path = home.file(QStringLiteral("ticket%1.pdf").arg(int(kind)));
        // ticketDocument receives the suite folder, where it looks for the pictures.
        EXPECT_TRUE(reports::writeComposedPdf(contacts::ticketDocument(t, desktop::Paths::suiteDir()), path));
        return path;
    }
    void drawPicture(const QString& name)
    {
        // The suite folder may not exist yet in the test home, so it is created before the picture
        // is saved.
        QDir().mkpath(desktop::Paths::suiteDir());
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QDir(desktop::Paths::suiteDir()).filePath(name), "JPG"));
    }
};

TEST_F(GarmentTickets, EachTicketShowsItsHeadingStepsMeasuresAndNotesInOrder)
{
    // Each production step is printed with these four blanks after it.
    const QStringList blanks{"Nome:", "Inicio:", "Termino:", "Data:"};
    const QStringList heading{"Talão : 1201", "Data : 02/05/2024"};
    struct Case {
        TicketKind kind;
        const char* ref;
        const char* size;
        QStringList steps;
        QStringList measures;  // labels and values as printed, in order
        const char* notes;
    };
    const QStringList full{"Couro Corte",    "Modelagem",     "Chanfrar",      "Rachar",         "Corte Forro",
                           "Entretela",      "Prep. Forro",   "Costura Forro", "Elastico",       "Prepar. I",
                           "Costura I",      "Prepar. II",    "Costura II",    "Acab. Cost. I",  "Prep. Acab.",
                           "Acab. Cost. II", "Prep. Acab. II", "Costura Final", "Revisão"};
    // Each case lists the heading's reference and size lines, the steps, the measures, and the
    // notes heading followed by its text. Measures with no value print only their label.
    const Case cases[] = {
        {TicketKind::Jacket, "Ref : JAQ-77", "Jaqueta Tamanho :", full,
         {"Ombro a Ombro 46", "Altura Costas", "Altura Cotovelo 34 36,5 38", "Compr. Manga", "Peito 104",
          "Barriga", "Ombro", "H Seio", "Cintura", "Alt. Cava", "Biceps", "Pescoço", "Ante-braço", "Punho",
          "Alt Barriga 44,5", "Gola Strech Sim"},
         "Obs Jaqueta :\nForro removível"},
        {TicketKind::Trousers, "Ref : CAL-88", "Calça Tamanho :", full,
         {"Cintura 90", "Quadril", "Comp. Total", "Altura Joelho 56 58", "Circ. Coxa", "Acima Joelho",
          "Entre Perna", "Larg Panturrilha", "Boca Perna", "Strech Virilha Não", "CosElastico Sim"},
         "Obs Calça :\nBarra com zíper"},
        {TicketKind::Suit, "Ref : CAL-88", "Calça Tamanho :",
         {"Couro Corte", "Modelagem", "Chanfrar", "Rachar", "Corte Forro", "Entretela", "Elastico", "Prepar. I",
          "Costura I", "Prepar. II", "Costura II", "Acab. Cost. II", "Prep. Acab. II", "Costura Final"},
         {"Cintura 90", "Quadril", "Comp. Total", "Altura Joelho 56 58", "Circ. Coxa", "Acima Joelho",
          "Entre Perna", "Larg Panturrilha", "Boca Perna", "Strech Virilha Não", "CosElastico Sim",
          "Abaixo Joelho 38", "Forro S", "Sanfona Joelho", "Altura", "Peso 82,5", "Ombro a Ombro 46",
          "Altura Costas", "Altura Cotovelo 34 36,5 38", "Ombro", "H Seio", "Compr. Manga", "Peito 104",
          "Barriga", "Cintura", "Biceps", "Ante-braço", "Punho"},
         "Observações :\nBarra com zíper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QString text = pdfText(render(c.kind, sheet(), QString("MARTA")));
        // Dates print as dd/MM/yyyy, memo colour lines are joined with ", ", and the salesperson
        // prints as code and name.
        EXPECT_TRUE(inOrder(text, heading + QStringList{c.ref, "Entrega : 15/06/2024", c.size,
                                                        "Cores : PRETO, VERMELHO", "Cliente : 10 - ANA MOTOS",
                                                        "Vendedor : 1 - MARTA"}));
        // Each step with its four blanks; the first also with the four colours.
        QStringList steps;
        for (const QString& s : c.steps) {
            // For example, "Couro Corte Nome: Inicio: Termino: Data:".
            steps << s + " " + blanks.join(' ');
            if (s == "Couro Corte")
                steps << "1a Cor 2a Cor 3a Cor 4a Cor";
        }
        EXPECT_TRUE(inOrder(text, steps));
        // The suit ticket drops several steps of the full list; these two are checked as absent
        // from the whole text.
        if (c.kind == TicketKind::Suit) {
            EXPECT_FALSE(text.contains("Revisão"));
            EXPECT_FALSE(text.contains("Prep. Forro"));
        }
        EXPECT_TRUE(inOrder(text, c.measures));
        const QStringList notes = QString(c.notes).split('\n');
        // The notes heading and its text come after the last measure, on separate lines.
        EXPECT_TRUE(inOrder(text, {c.measures.last(), notes[0], notes[1]}));
    }
}

TEST_F(GarmentTickets, APictureIsPrintedWhenItsFileIsInTheSuiteFolderAndLeftOutWithoutAWord)
{
    // Only the jacket's picture is there.
    drawPicture("ImgJqt_Med_Clifor.jpg");
    // This file is present, yet the suit ticket below still prints no picture.
    drawPicture("ImgSkt_Med_Clifor.jpg");
    EXPECT_EQ(pdfPictures(render(TicketKind::Jacket, sheet(), QString("MARTA"))), 1);
    EXPECT_EQ(pdfPictures(render(TicketKind::Trousers, sheet(), QString("MARTA"))), 0);
    // The trousers and suit tickets get no picture with this folder content.
    EXPECT_EQ(pdfPictures(render(TicketKind::Suit, sheet(), QString("MARTA"))), 0);
    // The ticket without its picture still prints everything else.
    EXPECT_TRUE(pdfText(render(TicketKind::Trousers, sheet(), QString("MARTA"))).contains("Obs Calça :"));
    // A missing picture file gives no message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(GarmentTickets, ASalespersonOfAnotherBranchIsNotPrinted)
{
    QVariantMap values = sheet();
    values["Embarque_Vendedor"] = 7;
    // The full ticket sheet is written with branch 2's salesperson, then read through the window.
    addSheet(10, 1201, values);
    open(10);
    const std::optional<contacts::Ticket> t = w->ticket(TicketKind::Jacket);
    ASSERT_TRUE(t);
    const QString path = home.file("other-branch.pdf");
    ASSERT_TRUE(reports::writeComposedPdf(contacts::ticketDocument(*t, desktop::Paths::suiteDir()), path));
    const QString text = pdfText(path);
    // The "Vendedor :" label is still printed, with nothing after it before the steps.
    EXPECT_TRUE(inOrder(text, {"Cliente : 10 - ANA MOTOS", "Vendedor :", "Couro Corte"}));
    EXPECT_FALSE(text.contains("PEDRO"));
    EXPECT_FALSE(text.contains("Vendedor : 7"));
}

TEST_F(GarmentTickets, YesNoItemsPrintNaoWhenNotTicked)
{
    struct Case {
        QVariant stored;
        const char* printed;
    };
    // A null value prints "Não", the same as "N".
    const Case cases[] = {{"S", "Sim"}, {"N", "Não"}, {QVariant(), "Não"}};
    for (const Case& c : cases) {
        QVariantMap values = sheet();
        values["Jqt_GolaStrech"] = c.stored;
        // With no salesperson passed, the jacket ticket still lists "Gola Strech" as its last
        // measure.
        const contacts::Ticket t = contacts::buildTicket(TicketKind::Jacket, values, {10, "ANA"}, std::nullopt);
        EXPECT_EQ(t.measures.last().label, "Gola Strech");
        EXPECT_EQ(t.measures.last().value, c.printed);
    }
}

// ---- a second workstation ----

class SheetsPeer : public testsupport::PeerProcess {
public:
    // Runs the measures_peer helper on the same data folder for branch 1 and this client; ask()
    // sends a command and returns its reply.
    SheetsPeer(const QString& dataDir, int client)
        : PeerProcess("measures_peer", {dataDir, "1", QString::number(client)})
    {
    }
};

// Scripted answers that let the other workstation act when the lock message comes.
class LockAnswers : public desktop::ScriptedDialogs {
public:
    std::function<void()> onBlocked;
    Answer messageBox(const QString& text, const QString& caption, MsgKind kind, desktop::Buttons buttons) override
    {
        // Before the scripted answer is given, onBlocked lets the peer act while the window waits
        // on the lock box.
        if (onBlocked && caption == "Registro bloqueado")
            onBlocked();
        return ScriptedDialogs::messageBox(text, caption, kind, buttons);
    }
};

TEST_F(MedidasConfec, ASheetEditedElsewhereIsToldAndTakenOnceTheOtherWrites)
{
    addSheet(10, 1, {{"Jqt_Peito", 100.0}});
    SheetsPeer other(companyDir, 10);
    // The peer holds sheet 1 in edit, so the window's own edit on opening hits the lock.
    ASSERT_EQ(other.ask("editar"), "EDITING");
    LockAnswers answers;
    int asked = 0;
    answers.onBlocked = [&] {
        // The first time the operator waits while the other is still at it; the second
        // time the other has written its change.
        if (++asked == 2) {
            EXPECT_EQ(other.ask("set Jqt_Peito 110"), "OK");
            EXPECT_EQ(other.ask("gravar"), "SAVED");
        }
    };
    // Each Ok makes the window try again. The third try gets the sheet, so exactly two boxes
    // appear.
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    open(10);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(w->sheets().state(), store::CursorState::Edit);
    // The window reloads the sheet once it gets it, so it shows the peer's written value.
    EXPECT_EQ(w->box("Jqt_Peito")->text(), "110,00");  // the other's change
    type("Jqt_Barriga", "95");
    w->BtnGravar->click();
    // The window's save keeps the peer's Peito and adds its own Barriga.
    EXPECT_DOUBLE_EQ(sheetsOf(10)[0].value("Jqt_Peito").toDouble(), 110.0);
    EXPECT_DOUBLE_EQ(sheetsOf(10)[0].value("Jqt_Barriga").toDouble(), 95.0);
    EXPECT_TRUE(answers.failures().isEmpty()) << answers.failures().join("; ").toStdString();
}

TEST_F(MedidasConfec, GivingUpOnASheetEditedElsewhereKeepsItUntouched)
{
    addSheet(10, 1, {{"Jqt_Peito", 100.0}});
    SheetsPeer other(companyDir, 10);
    ASSERT_EQ(other.ask("editar"), "EDITING");
    // Cancel gives up the edit, and the sheet stays in browse.
    dialogs.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Cancel);
    open(10);
    EXPECT_EQ(w->sheets().state(), store::CursorState::Browse);
    // A key typed asks again; giving up puts the box back.
    dialogs.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Cancel);
    type("Jqt_Peito", "9");
    // Giving up after the key puts back the stored 100,00 instead of the typed "9".
    EXPECT_EQ(w->box("Jqt_Peito")->text(), "100,00");
    EXPECT_EQ(w->sheets().state(), store::CursorState::Browse);
    w->BtnGravar->click();
    // Gravar while browsing writes nothing, so the sheet keeps 100.
    EXPECT_DOUBLE_EQ(sheetsOf(10)[0].value("Jqt_Peito").toDouble(), 100.0);
}

}  // namespace
