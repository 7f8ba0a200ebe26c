// The quick search "Pesquisa de Clientes / Fornecedores", driven as the operator does.

#include "SearchFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "consult/ui/PesquisaCliFor.h"
#include "demo/RowWriter.h"
#include "store/Transaction.h"

namespace {

using consult::PesquisaCliForCodigo;
using consult::SearchOrder;
using consult::TfoPesquisaCliFor;
using searchfixture::SearchData;
using searchfixture::kClients;

// These are the column indexes of the code and the name in DBGrid1.
constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;

class QuickSearch : public SearchData {
protected:
    // processEvents lets everything the window does on showing run before the test checks it, such
    // as resetting the order and moving the focus.
    void open(TfoPesquisaCliFor& window)
    {
        window.show();
        QApplication::processEvents();
    }
    static void choose(TfoPesquisaCliFor& window, SearchOrder order)
    {
        // The enumerator's value is used directly as the combo index, so SearchOrder must list its
        // orders in the same sequence as the CbOrdem items.
        window.CbOrdem->setCurrentIndex(static_cast<int>(order));
    }
    // keyClicks sends one key per character, so the search runs again after each character, just
    // as it does when an operator types.
    static void type(TfoPesquisaCliFor& window, const QString& text) { QTest::keyClicks(window.EdPesquisa, text); }
    static QString currentName(const TfoPesquisaCliFor& window) { return current(*window.DBGrid1, kNameColumn); }

    // The operator's doing while the window is open through PesquisaCliFor().
    static void whileOpen(std::function<void(TfoPesquisaCliFor&)> act)
    {
        // This works the same way as whileOpen in the advanced search test: it is queued before
        // PesquisaCliFor() is called and acts on the next modal dialog.
        desktop::queueModalHandler([act](QDialog& d) {
            auto& window = dynamic_cast<TfoPesquisaCliFor&>(d);
            act(window);
            return window.result();
        });
    }
};

TEST_F(QuickSearch, OpensInNameOrderListingEveryBranch)
{
    TfoPesquisaCliFor window(company);
    // Cidade is chosen before showing, yet NOME is expected afterwards, because showing the window
    // puts the order back to NOME.
    choose(window, SearchOrder::Cidade);  // whatever order was chosen before showing it
    open(window);

    EXPECT_EQ(window.windowTitle(), "Pesquisa de Clientes / Fornecedores");
    EXPECT_EQ(window.size(), QSize(800, 316));
    EXPECT_EQ(window.CbOrdem->currentText(), "NOME");
    QStringList orders;
    for (int i = 0; i < window.CbOrdem->count(); ++i)
        orders << window.CbOrdem->itemText(i);
    EXPECT_EQ(orders, QStringList({"CÓDIGO", "NOME", "FANTASIA", "FONE", "CIDADE", "BAIRRO", "ENDEREÇO"}));
    EXPECT_EQ(titles(*window.DBGrid1), QStringList({"CÓDIGO", "NOME", "FANTASIA", "CIDADE", "FONE", "BAIRRO", "ENDEREÇO"}));
    const QHeaderView* header = window.DBGrid1->horizontalHeader();
    // Section 3, the FONE column, is left out of the width check.
    EXPECT_EQ((QList<int>{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2), header->sectionSize(4),
                          header->sectionSize(5)}),
              (QList<int>{49, 286, 197, 106, 135}));

    // ÁLVARO is listed ahead of ANA, so the accented initial is sorted as a plain A and not after
    // Z.
    EXPECT_EQ(column(*window.DBGrid1, kNameColumn),
              QStringList({"ÁLVARO PEREIRA", "ANA COSTA", "ANTONIO LIMA", "BETO SOUZA", "JOSE DA SILVA", "MARIA SILVA"}));
    // Code 10 appears twice, once in each branch, because rows of every branch are listed.
    EXPECT_EQ(column(*window.DBGrid1, kCodeColumn), QStringList({"30", "20", "40", "10", "50", "10"}));
    EXPECT_EQ(currentName(window), "ÁLVARO PEREIRA");
    EXPECT_EQ(window.focusWidget(), window.EdPesquisa);
    // The grid is read-only and selects whole rows.
    EXPECT_TRUE(window.DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(window.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
}

// Each change of order lists all rows again in the new order and puts the cursor back on row 0.
TEST_F(QuickSearch, EachOrderListsTheRegisterByItsColumns)
{
    const std::pair<SearchOrder, QStringList> cases[] = {
        {SearchOrder::Codigo, {"MARIA SILVA", "BETO SOUZA", "ANA COSTA", "ÁLVARO PEREIRA", "ANTONIO LIMA", "JOSE DA SILVA"}},
        {SearchOrder::Cidade, {"ÁLVARO PEREIRA", "ANA COSTA", "ANTONIO LIMA", "JOSE DA SILVA", "BETO SOUZA", "MARIA SILVA"}},
        {SearchOrder::Fone, {"BETO SOUZA", "MARIA SILVA", "ÁLVARO PEREIRA", "ANA COSTA", "JOSE DA SILVA", "ANTONIO LIMA"}},
        {SearchOrder::Bairro, {"MARIA SILVA", "ÁLVARO PEREIRA", "JOSE DA SILVA", "BETO SOUZA", "ANA COSTA", "ANTONIO LIMA"}},
    };
    TfoPesquisaCliFor window(company);
    open(window);
    for (const auto& [order, names] : cases) {
        choose(window, order);
        EXPECT_EQ(column(*window.DBGrid1, kNameColumn), names) << window.CbOrdem->currentText().toStdString();
        EXPECT_EQ(window.DBGrid1->currentIndex().row(), 0);
    }
}

TEST_F(QuickSearch, TypingMovesToTheFirstRowWhoseOrderColumnMatches)
{
    struct Case {
        SearchOrder order;
        const char* typed;
        const char* name;
    };
    // Matching is a case-insensitive prefix match on the chosen order's column. "an" lands on ANA
    // COSTA rather than ANTONIO LIMA because ANA sorts first. "alv" also reaches ÁLVARO, so
    // accents are ignored.
    const Case cases[] = {
        {SearchOrder::Nome, "an", "ANA COSTA"},
        {SearchOrder::Nome, "ANT", "ANTONIO LIMA"},
        {SearchOrder::Nome, "alv", "ÁLVARO PEREIRA"},
        {SearchOrder::Codigo, "50", "JOSE DA SILVA"},
        {SearchOrder::Codigo, "10", "MARIA SILVA"},  // two branches use 10: the first in the list
        {SearchOrder::Cidade, "ca", "ÁLVARO PEREIRA"},  // CANOAS and canoas, then by name
        {SearchOrder::Cidade, "cax", "ANTONIO LIMA"},
        {SearchOrder::Cidade, "porto", "BETO SOUZA"},
        {SearchOrder::Fantasia, "lima", "ANTONIO LIMA"},
        {SearchOrder::Fone, "5134", "ÁLVARO PEREIRA"},
        {SearchOrder::Bairro, "niter", "ANA COSTA"},
        {SearchOrder::Endereco, "rua j", "BETO SOUZA"},
    };
    TfoPesquisaCliFor window(company);
    open(window);
    for (const Case& c : cases) {
        choose(window, c.order);
        // The field is emptied so that each case matches only its own text and nothing left over
        // from the case before.
        window.EdPesquisa->clear();
        type(window, c.typed);
        EXPECT_EQ(currentName(window), c.name) << window.CbOrdem->currentText().toStdString() << " " << c.typed;
        // Typing only moves the cursor; the row count stays at the full size of the register.
        EXPECT_EQ(window.DBGrid1->model()->rowCount(), kClients.size());  // the list is never narrowed
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(QuickSearch, TextThatMatchesNothingLeavesTheCursorWhereItWas)
{
    TfoPesquisaCliFor window(company);
    open(window);
    // After "mar", adding "x" makes "marx", which no name starts with. The four backspaces then
    // empty the field without moving the cursor.
    type(window, "mar");
    ASSERT_EQ(currentName(window), "MARIA SILVA");
    type(window, "x");
    EXPECT_EQ(currentName(window), "MARIA SILVA");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(window.EdPesquisa, Qt::Key_Backspace);
    EXPECT_TRUE(window.EdPesquisa->text().isEmpty());
    EXPECT_EQ(currentName(window), "MARIA SILVA");

    choose(window, SearchOrder::Codigo);
    type(window, "40");
    ASSERT_EQ(currentName(window), "ANTONIO LIMA");
    // In code order, "40" finds code 40, but "401" matches no code, so the cursor stays on ANTONIO
    // LIMA.
    type(window, "1");  // 401: no such code
    EXPECT_EQ(currentName(window), "ANTONIO LIMA");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(QuickSearch, TextThatIsNoWholeNumberInCodeOrderIsReportedAndMovesNothing)
{
    TfoPesquisaCliFor window(company);
    open(window);
    choose(window, SearchOrder::Codigo);
    type(window, "20");
    ASSERT_EQ(currentName(window), "ANA COSTA");
    // The expected dialog must be registered before "x" is typed. Typing it turns the text into
    // "20x", which cannot be read as a whole number.
    dialogs.expectDlg("'20x' is not a valid integer value", desktop::MsgKind::Error, desktop::Answer::Ok);
    type(window, "x");
    EXPECT_EQ(dialogs.texts(), QStringList{"'20x' is not a valid integer value"});
    EXPECT_EQ(currentName(window), "ANA COSTA");
    // The error does not close the window, and the cursor stays on code 20.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(QuickSearch, ComingBackToTheFindFieldEmptiesIt)
{
    TfoPesquisaCliFor window(company);
    open(window);
    type(window, "beto");
    ASSERT_EQ(currentName(window), "BETO SOUZA");
    // A focus-in event is sent straight to the field, as if the operator tabbed back into it. The
    // text is cleared, but the current row is kept.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(window.EdPesquisa, &focusIn);
    EXPECT_TRUE(window.EdPesquisa->text().isEmpty());
    EXPECT_EQ(currentName(window), "BETO SOUZA");
}

TEST_F(QuickSearch, OnlyOkHandsBackACode)
{
    // "ant" matches ANTONIO LIMA, code 40, and not ANA COSTA. OK then returns that code both as
    // the return value and through PesquisaCliForCodigo.
    whileOpen([](TfoPesquisaCliFor& w) {
        type(w, "ant");
        w.BtnOk->click();
    });
    EXPECT_EQ(consult::PesquisaCliFor(), 40);
    EXPECT_EQ(PesquisaCliForCodigo(), 40);

    const std::function<void(TfoPesquisaCliFor&)> otherWays[] = {
        [](TfoPesquisaCliFor& w) { w.BtnFechar->click(); },
        [](TfoPesquisaCliFor& w) { w.close(); },  // the window's close box
        [](TfoPesquisaCliFor& w) { QTest::keyClick(&w, Qt::Key_Escape); },
    };
    for (const auto& way : otherWays) {
        // A failing ASSERT_EQ inside this lambda returns only from the lambda, so way(w) is then
        // skipped.
        whileOpen([way](TfoPesquisaCliFor& w) {
            type(w, "ana");
            ASSERT_EQ(currentName(w), "ANA COSTA");
            way(w);
        });
        // Closing the window in any of the three ways returns 0, even though a row was current.
        EXPECT_EQ(consult::PesquisaCliFor(), 0);
        EXPECT_EQ(PesquisaCliForCodigo(), 0);
    }
    EXPECT_EQ(consult::foPesquisaCliFor, nullptr);  // each use builds and destroys its window
}

TEST_F(QuickSearch, OkOnAnEmptyListHandsBackNothing)
{
    // With every CLIFOR row deleted, the grid is empty and OK has no code to return.
    company->execute("DELETE FROM CLIFOR");
    whileOpen([](TfoPesquisaCliFor& w) {
        EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
        w.BtnOk->click();
    });
    EXPECT_EQ(consult::PesquisaCliFor(), 0);
}

// A register far longer than what the grid reads at once.
class QuickSearchLongList : public QuickSearch {
protected:
    // The 3000 rows go in under a single transaction. Each is in branch 1 with codes 1001 to 4000
    // and names CLIENTE 0001 to CLIENTE 3000. The numbers are zero-padded to four digits so that
    // name order matches number order.
    void SetUp() override
    {
        QuickSearch::SetUp();
        store::Transaction tx(company);
        demo::RowWriter writer(company, "CLIFOR", {"Filial", "Cod_Clifor", "NOME", "ESTADO", "Cod_Pais"});
        for (int i = 1; i <= kCount; ++i)
            writer.write(QVariantList{1, 1000 + i, QString("CLIENTE %1").arg(i, 4, 10, QChar('0')), "RS", "1058"});
        tx.commit();
    }
    static constexpr int kCount = 3000;
};

TEST_F(QuickSearchLongList, JumpsIntoTheMiddleAndScrollsBackThroughEveryRow)
{
    TfoPesquisaCliFor window(company);
    open(window);
    // Fewer than 300 rows are read at first, out of the 3000 or more in the register.
    EXPECT_LT(window.DBGrid1->model()->rowCount(), 300);  // read lazily, not the whole register

    // Jumping to the match fetches rows around it rather than every row in between, so fewer than
    // 400 rows are held afterwards.
    type(window, "cliente 2500");
    ASSERT_EQ(currentName(window), "CLIENTE 2500");
    EXPECT_LT(window.DBGrid1->model()->rowCount(), 400);

    // Up through more rows than were read around the match, one by one.
    for (int i = 1; i <= 150; ++i) {
        QTest::keyClick(window.DBGrid1, Qt::Key_Up);
        ASSERT_EQ(currentName(window), QString("CLIENTE %1").arg(2500 - i, 4, 10, QChar('0'))) << i;
    }
    for (int i = 1; i <= 150; ++i)
        QTest::keyClick(window.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(currentName(window), "CLIENTE 2500");
}

}  // namespace
