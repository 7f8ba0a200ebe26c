// The pick window driven as the operator does: keys, clicks and double clicks.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "common/PickList.h"
#include "common/ui/SelecaoMultipla.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

using common::TFoSelecaoMultipla;

// Cities table keyed by Filial and Codigo, with no secondary index. Descricao is the text that the
// searches and the title ordering work on.
store::TableDef citiesDef()
{
    store::TableDef def;
    def.fileName = QStringLiteral("Cidades.db");
    def.fields = {{"Filial", store::FieldType::Int16, 0, true},
                  {"Codigo", store::FieldType::Int32, 0, true},
                  {"Descricao", store::FieldType::Text, 40, false},
                  {"Sigla", store::FieldType::Int16, 0, false}};
    def.primaryKey = {"Filial", "Codigo"};
    return def;
}

class SelecaoMultiplaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = store::Database::open(dir.path());
        db->createTable(citiesDef());
        // Eight cities belong to branch 1 and one to branch 2. The branch 2 row reuses code 12, so
        // a listing that ignored the Filial restriction would show a second 12. The names mix
        // case, an accent, a percent sign and "sil" inside words to exercise the matching.
        const QList<std::tuple<int, int, QString>> rows{
            {1, 12, "Silveira"}, {1, 57, "Porto Alegre"}, {1, 3, "sílvia"},     {1, 8, "Brasil"},
            {1, 99, "Cascavel"}, {1, 120, "100% Verde"},  {1, 5, "Canoas"},     {2, 12, "Silo de Outra Filial"},
            {1, 31, "Vasil"}};
        store::Table t(db, QStringLiteral("Cidades.db"));
        t.open();
        for (const auto& [filial, codigo, nome] : rows) {
            t.insert();
            t.setValue(QStringLiteral("Filial"), filial);
            t.setValue(QStringLiteral("Codigo"), codigo);
            t.setValue(QStringLiteral("Descricao"), nome);
            // Sigla is filler derived from the code; for example, 57 % 7 gives 1.
            t.setValue(QStringLiteral("Sigla"), codigo % 7);
            t.post();
        }
    }

    // The source the window lists: the code and description columns of Cidades.db restricted to
    // Filial = 1. limit is the most codes the operator may select.
    common::SelectionSource source(int limit) const
    {
        common::SelectionSource s;
        s.db = db;
        s.table = QStringLiteral("Cidades.db");
        s.codeColumn = QStringLiteral("Codigo");
        s.descriptionColumn = QStringLiteral("Descricao");
        s.equals = {{QStringLiteral("Filial"), 1}};
        s.limit = limit;
        return s;
    }

    // The codes the list shows, top to bottom.
    static QStringList listed(TFoSelecaoMultipla& w)
    {
        QStringList codes;
        // Column 0 holds the code, so this returns the codes in whatever order the view is
        // currently sorted.
        QAbstractItemModel* m = w.Lista->model();
        for (int r = 0; r < m->rowCount(); ++r)
            codes << m->index(r, 0).data().toString();
        return codes;
    }

    static void search(TFoSelecaoMultipla& w, const QString& column, const QString& logic, const QString& text)
    {
        // The combos are set by their shown text and the value is typed key by key. The field's
        // own handling, such as upper-casing letters, therefore applies before Return runs the
        // search.
        w.PesquisarEm->setCurrentText(column);
        w.Logico->setCurrentText(logic);
        w.Valor->clear();
        QTest::keyClicks(w.Valor, text);
        QTest::keyClick(w.Valor, Qt::Key_Return);
    }

    static void selectListRow(TFoSelecaoMultipla& w, const QString& code)
    {
        // A failed ASSERT only returns from this helper; the test is still marked as failed.
        const int row = listed(w).indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        const QRect cell = w.Lista->visualRect(w.Lista->model()->index(row, 0));
        // Clicking the centre of the code cell makes that row current and selected, as an
        // operator's click would.
        QTest::mouseClick(w.Lista->viewport(), Qt::LeftButton, {}, cell.center());
    }

    static void doubleClickListRow(TFoSelecaoMultipla& w, const QString& code)
    {
        const int row = listed(w).indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        const QPoint at = w.Lista->visualRect(w.Lista->model()->index(row, 0)).center();
        // The single click first selects the row, as a real double click begins, so the double
        // click then acts on that row.
        QTest::mouseClick(w.Lista->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.Lista->viewport(), Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Database> db;
    desktop::ScriptedDialogs dialogs;
    QLineEdit target;
};

TEST_F(SelecaoMultiplaTest, OpensOnTheRowsOfTheRestrictionWithTheTargetsCodesSelected)
{
    // Three codes: 57 and 12 exist in branch 1, while 4444 does not.
    target.setText(QStringLiteral("57,12,4444"));
    TFoSelecaoMultipla w(source(10), &target);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Filtro de Seleção Multipla :"));
    // Branch 2's row is not listed; the list stands in code order.
    EXPECT_EQ(listed(w), (QStringList{"3", "5", "8", "12", "31", "57", "99", "120"}));
    // Codes not in the list are dropped; the others keep the target's order.
    EXPECT_EQ(w.selectedCodes(), (QStringList{"57", "12"}));
    // The search starts on the description column with "Contendo".
    EXPECT_EQ(w.PesquisarEm->currentText(), QStringLiteral("Descricao"));
    EXPECT_EQ(w.Logico->currentText(), QStringLiteral("Contendo"));
}

TEST_F(SelecaoMultiplaTest, SearchesMatchAsTheOperatorAsked)
{
    struct Case {
        const char* column;
        const char* logic;
        const char* typed;
        QStringList expected;
    };
    // Traces for the cases below. "sil" as a prefix matches Silveira (12) and sílvia (3), listed
    // in code order; "sil" anywhere also takes Brasil (8) and Vasil (31). "0%" occurs only in
    // "100% Verde" (120), and no name starts with "%". Code 12 does not match 120, and "1x" leaves
    // the list unfiltered with all eight rows.
    const QList<Case> cases{
        // Case and accents ignored; "Iniciando" is a prefix, "Contendo" anywhere.
        {"Descricao", "Iniciando", "sil", {"3", "12"}},
        {"Descricao", "Contendo", "sil", {"3", "8", "12", "31"}},
        // "%" is a plain letter, not a wildcard.
        {"Descricao", "Contendo", "0%", {"120"}},
        {"Descricao", "Iniciando", "%", {}},
        // An integer code matches exactly; text that is no number searches nothing.
        {"Codigo", "Contendo", "12", {"12"}},
        {"Codigo", "Contendo", "1x", {"3", "5", "8", "12", "31", "57", "99", "120"}},
    };
    // One window runs every case in turn, so each search must replace the previous one rather than
    // narrow it.
    TFoSelecaoMultipla w(source(10), &target);
    w.show();
    for (const Case& c : cases) {
        search(w, QString::fromLatin1(c.column), QString::fromLatin1(c.logic), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(w), c.expected) << c.column << " " << c.logic << " " << c.typed;
        // Whatever is typed shows in upper case.
        EXPECT_EQ(w.Valor->text(), QString::fromUtf8(c.typed).toUpper());
    }
    // A column the list does not have searches nothing.
    auto list = common::PickList(source(10)).open(-1, QStringLiteral("SIL"), common::PickList::Match::Containing, 0);
    // Eight is every row of branch 1, so the text "SIL" filtered nothing.
    EXPECT_EQ(list->model().rowCount(), 8);
}

TEST_F(SelecaoMultiplaTest, ATitleClickOrdersTheListByThatColumnAndPaintsItYellow)
{
    TFoSelecaoMultipla w(source(10), &target);
    w.show();
    QHeaderView* header = w.Lista->horizontalHeader();
    // Clicking 5 pixels into section 1 (the description) at half the header height lands inside
    // that title rather than on its border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    // Sorted by description, ignoring case and accents: 100% Verde, Brasil, Canoas, Cascavel,
    // Porto Alegre, Silveira, sílvia, Vasil. Silveira comes before sílvia because e sorts before
    // i.
    EXPECT_EQ(listed(w), (QStringList{"120", "8", "5", "99", "57", "12", "3", "31"}));
    const auto colour = [&](int section) {
        return w.Lista->model()->headerData(section, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color();
    };
    // The clicked title is painted yellow and the code title is not.
    EXPECT_EQ(colour(1), QColor(Qt::yellow));
    EXPECT_NE(colour(0), QColor(Qt::yellow));
}

TEST_F(SelecaoMultiplaTest, WithLimitOneADoubleClickChoosesTheRowAndCloses)
{
    target.setText(QStringLiteral("99"));
    TFoSelecaoMultipla w(source(1), &target);
    w.show();
    // With a limit of 1, the preselected 99 already fills the selection.
    ASSERT_EQ(w.selectedCodes(), QStringList{"99"});
    // At the limit a double click says so and changes nothing.
    dialogs.expectMessage(QStringLiteral("O numero máximo de registros possiveis de selecionar já foi ultrapassado!"));
    // The double click on 57 only shows the limit message; the window stays open and the target
    // keeps 99.
    doubleClickListRow(w, QStringLiteral("57"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(target.text(), QStringLiteral("99"));
    // Clearing the selection makes room, so the next double click takes 57, accepts the dialog and
    // writes only 57 to the target.
    QTest::mouseClick(w.BtLimpa, Qt::LeftButton);
    doubleClickListRow(w, QStringLiteral("57"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(target.text(), QStringLiteral("57"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

TEST_F(SelecaoMultiplaTest, SelectionKeepsEachCodeOnceAndStopsAtTheLimit)
{
    TFoSelecaoMultipla w(source(2), &target);
    w.show();
    selectListRow(w, QStringLiteral("12"));
    QTest::mouseClick(w.BtAdiciona, Qt::LeftButton);
    // Adding 12 a second time is ignored, because each code is kept once.
    selectListRow(w, QStringLiteral("12"));
    QTest::mouseClick(w.BtAdiciona, Qt::LeftButton);
    EXPECT_EQ(w.selectedCodes(), QStringList{"12"});
    // Adding moves the list on, so pressing again takes the next row.
    QTest::mouseClick(w.BtAdiciona, Qt::LeftButton);
    // After 12 was added, the list moved to the next row in code order, which is 31.
    EXPECT_EQ(w.selectedCodes(), (QStringList{"12", "31"}));
    dialogs.expectMessage(QStringLiteral("O numero máximo de registros possiveis de selecionar já foi ultrapassado!"));
    // A third code would exceed the limit of 2, so the message shows and the selection stays 12,
    // 31.
    QTest::mouseClick(w.BtAdiciona, Qt::LeftButton);
    EXPECT_EQ(w.selectedCodes(), (QStringList{"12", "31"}));
    // A double click on a selected row takes it out again.
    const QPoint first = w.Selecao->visualRect(w.Selecao->model()->index(0, 0)).center();
    QTest::mouseClick(w.Selecao->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(w.Selecao->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(w.selectedCodes(), QStringList{"31"});
    // F3 confirms and writes the remaining selection to the target.
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(target.text(), QStringLiteral("31"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

TEST_F(SelecaoMultiplaTest, ConfirmingAfterClearingEmptiesTheTargetAndEscapeKeepsIt)
{
    target.setText(QStringLiteral("12,57"));
    {
        TFoSelecaoMultipla w(source(10), &target);
        w.show();
        selectListRow(w, QStringLiteral("3"));
        QTest::mouseClick(w.BtLimpa, Qt::LeftButton);
        QTest::mouseClick(w.BtConfirma, Qt::LeftButton);
        // Row 3 was clicked before the clear, yet confirming with the selection emptied writes an
        // empty text rather than the clicked row.
        EXPECT_EQ(target.text(), QString());
    }
    target.setText(QStringLiteral("12,57"));
    {
        TFoSelecaoMultipla w(source(10), &target);
        w.show();
        QTest::mouseClick(w.BtLimpa, Qt::LeftButton);
        // Escape rejects the dialog, so the cleared selection is discarded and the target keeps
        // 12,57.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(target.text(), QStringLiteral("12,57"));
    }
    {
        // With nothing selected and a row clicked, F3 takes the clicked row.
        TFoSelecaoMultipla w(source(10), &target);
        w.show();
        QTest::mouseClick(w.BtLimpa, Qt::LeftButton);
        w.hide();
        w.show();  // showing again forgets the clearing
        // Clicking code 5 after the window is shown again makes F3 write just that code.
        selectListRow(w, QStringLiteral("5"));
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_EQ(target.text(), QStringLiteral("5"));
    }
}

TEST_F(SelecaoMultiplaTest, InsertingEveryRowNeedsMarksOrASearch)
{
    TFoSelecaoMultipla w(source(3), &target);
    w.show();
    dialogs.expectDlg(QStringLiteral("Selecione um ou mais registros, ou faça alguma pesquisa para selecionar os "
                                     "registros!"),
                      desktop::MsgKind::Error, desktop::Answer::Ok);
    // With no row marked and no search done, insert-all refuses with an error and adds nothing.
    w.Lista->clearSelection();
    QTest::mouseClick(w.BtInsereTodos, Qt::LeftButton);
    EXPECT_TRUE(w.selectedCodes().isEmpty());

    // Every row of the search, up to the limit.
    search(w, QStringLiteral("Descricao"), QStringLiteral("Contendo"), QStringLiteral("SIL"));
    // "SIL" anywhere lists 3, 8, 12 and 31. The limit of 3 keeps the first three in list order and
    // shows the limit message.
    w.Lista->clearSelection();
    dialogs.expectMessage(QStringLiteral("O numero máximo de registros possiveis de selecionar já foi ultrapassado!"));
    QTest::mouseClick(w.BtInsereTodos, Qt::LeftButton);
    EXPECT_EQ(w.selectedCodes(), (QStringList{"3", "8", "12"}));

    // Marked rows are taken as marked.
    QTest::mouseClick(w.BtLimpa, Qt::LeftButton);
    // An empty search lists all eight rows again in code order, so row 1 holds code 5 and row 6
    // holds code 99.
    search(w, QStringLiteral("Descricao"), QStringLiteral("Contendo"), QString());
    w.Lista->clearSelection();
    w.Lista->selectionModel()->select(w.Lista->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.Lista->selectionModel()->select(w.Lista->model()->index(6, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With rows marked, only those rows are inserted, in list order.
    QTest::mouseClick(w.BtInsereTodos, Qt::LeftButton);
    EXPECT_EQ(w.selectedCodes(), (QStringList{"5", "99"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

TEST_F(SelecaoMultiplaTest, KeysMoveFromColumnToValueAndDoubleClickingTheButtonsHidesTheSelection)
{
    TFoSelecaoMultipla w(source(10), &target);
    w.show();
    // The window must be active for key focus to move, which the hasFocus check below depends on.
    QApplication::setActiveWindow(&w);
    w.PesquisarEm->setFocus();
    // Return in the column combo moves focus to the value field.
    QTest::keyClick(w.PesquisarEm, Qt::Key_Return);
    EXPECT_TRUE(w.Valor->hasFocus());
    // Enter with something selected confirms.
    selectListRow(w, QStringLiteral("8"));
    QTest::mouseClick(w.BtAdiciona, Qt::LeftButton);
    QWidget* panel = w.BtAdiciona->parentWidget();
    // The double click lands 2 pixels inside the bottom-left corner of the panel that holds the
    // add button, not on a button, and it hides the selection group.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(2, panel->height() - 2));
    EXPECT_FALSE(w.GrupoSelecao->isVisible());
    // Return in the list confirms the selection, 8, even though the selection group is hidden.
    QTest::keyClick(w.Lista, Qt::Key_Return);
    EXPECT_EQ(target.text(), QStringLiteral("8"));
}

TEST_F(SelecaoMultiplaTest, TheWindowComesBackWhereTheOperatorLeftIt)
{
    testsupport::TempHome home;
    {
        TFoSelecaoMultipla w(source(1), &target);
        w.show();
        w.resize(700, 400);
        // The first window is closed with Escape at 700 by 400, and the next window built comes up
        // at that size before it is even shown.
        QTest::keyClick(&w, Qt::Key_Escape);
    }
    TFoSelecaoMultipla w(source(1), &target);
    EXPECT_EQ(w.size(), QSize(700, 400));
}

TEST_F(SelecaoMultiplaTest, UnknownColumnsAreRefusedBeforeAnyStatementRuns)
{
    common::SelectionSource s = source(1);
    // A description column that is not a real column, here carrying extra statement text, makes
    // the PickList constructor throw store::Error.
    s.descriptionColumn = QStringLiteral("Nome; DROP TABLE Cidades");
    EXPECT_THROW(common::PickList{s}, store::Error);
    s = source(1);
    // The restriction's column name is checked the same way.
    s.equals = {{QStringLiteral("1=1 OR Filial"), 2}};
    EXPECT_THROW(common::PickList{s}, store::Error);
    // The routine reports it and leaves the target alone.
    dialogs.expectDlg(QString(), desktop::MsgKind::Error, desktop::Answer::Ok);
    target.setText(QStringLiteral("7"));
    // The routine reports the refusal as an Error dialog instead of throwing, and the target keeps
    // its 7.
    common::SelecaoMultipla(s, &target);
    EXPECT_EQ(target.text(), QStringLiteral("7"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

}  // namespace
