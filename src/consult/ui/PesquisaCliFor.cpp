/*
 * Builds the quick client/supplier search: a grid over a QuickSearchList, an order combo, a find
 * field and "OK"/"Fechar". Each showing the application makes resets the handed-back code,
 * recentres the window, switches silently to name order and requeries. A new order requeries, and
 * typing moves to the row the list finds. "OK" puts the current row's code in chosen_, and done()
 * publishes chosen_ only on Accepted, so every close through done() leaves PesquisaCliForCodigo()
 * set, to 0 unless "OK" was pressed.
 */
#include "consult/ui/PesquisaCliFor.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "consult/ui/SearchWindows.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/GridModel.h"

namespace consult {

TfoPesquisaCliFor* foPesquisaCliFor = nullptr;

TfoPesquisaCliFor::TfoPesquisaCliFor(std::shared_ptr<store::Database> db, QWidget* parent) : QDialog(parent)
{
    if (!db)
        db = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    list_ = std::make_unique<QuickSearchList>(std::move(db));
    foPesquisaCliFor = this;

    setObjectName(QStringLiteral("foPesquisaCliFor"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes / Fornecedores"));

    DBGrid1 = makeSearchGrid(this, &list_->model());
    // Column 3 keeps its default width.
    for (const auto& [column, width] : {std::pair{0, 49}, {1, 286}, {2, 197}, {4, 106}, {5, 135}})
        DBGrid1->setColumnWidth(column, width);

    Label1 = new QLabel(QStringLiteral("Ordem"), this);
    CbOrdem = new QComboBox(this);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    CbOrdem->addItems(searchOrderCaptions());
    Label1->setBuddy(CbOrdem);
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    // Lets eventFilter() clear the field whenever it gains focus.
    EdPesquisa->installEventFilter(this);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton* b : {BtnOk, BtnFechar})
        b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(Label1);
    bar->addWidget(CbOrdem);
    bar->addWidget(EdPesquisa, 1);
    bar->addWidget(BtnOk);
    bar->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bar);
    resize(800, 316);

    // Connected after addItems(), so filling the combo does not run a query during construction.
    desktop::onSignal(CbOrdem, &QComboBox::currentIndexChanged, this, QString(), [this] { CbOrdemChange(); });
    desktop::onSignal(EdPesquisa, &QLineEdit::textChanged, this, QString(), [this](const QString& text) { EdPesquisaChange(text); });
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    desktop::onSignal(BtnFechar, &QPushButton::clicked, this, QString(), [this] { BtnFecharClick(); });
    keepRowsAboveLoaded(DBGrid1, list_->model());
}

TfoPesquisaCliFor::~TfoPesquisaCliFor()
{
    if (foPesquisaCliFor == this)
        foPesquisaCliFor = nullptr;
}

QuickSearchList& TfoPesquisaCliFor::list()
{
    return *list_;
}

int TfoPesquisaCliFor::currentRow() const
{
    // Returns -1 when the grid has no current index.
    return DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
}

void TfoPesquisaCliFor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Both are cleared so a value left by an earlier showing cannot leak into this one.
    PesquisaCliForCodigo() = 0;
    chosen_ = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Every showing starts in name order, whatever order was left selected.
    const QSignalBlocker quiet(CbOrdem);
    // The combo index is used as the SearchOrder value, here and in query(); the blocker stops
    // CbOrdemChange() from querying a second time.
    CbOrdem->setCurrentIndex(static_cast<int>(SearchOrder::Nome));
    query();
}

void TfoPesquisaCliFor::CbOrdemChange()
{
    query();
}

void TfoPesquisaCliFor::query()
{
    try {
        // After a store error the message is shown and the grid still moves on whatever rows the
        // model holds.
        list_->setOrder(static_cast<SearchOrder>(CbOrdem->currentIndex()));
    } catch (const store::Error& e) {
        showSearchError(e);
    }
    // Goes to the first row, or to -1 when the result is empty.
    moveTo(list_->model().rowCount() > 0 ? 0 : -1);
    // Clearing emits textChanged with empty text, which EdPesquisaChange() ignores, so the grid
    // stays on row 0.
    EdPesquisa->clear();
    EdPesquisa->setFocus();
}

void TfoPesquisaCliFor::EdPesquisaChange(const QString& text)
{
    // An empty field keeps the current row.
    if (text.isEmpty())
        return;
    QuickSearchList::Found found;
    try {
        found = list_->find(text);
    } catch (const store::Error& e) {
        showSearchError(e);
        return;
    }
    // Any outcome other than these two leaves the grid where it was.
    if (found.outcome == QuickSearchList::Found::NotAnInteger)
        desktop::dialogs().messageDlg(notAnIntegerMessage(text), desktop::MsgKind::Error, desktop::Buttons::Ok);
    else if (found.outcome == QuickSearchList::Found::Row)
        moveTo(found.row);
}

void TfoPesquisaCliFor::moveTo(int row)
{
    moveToRow(DBGrid1, list_->model(), row);
}

void TfoPesquisaCliFor::BtnOkClick()
{
    chosen_ = list_->codeAt(currentRow());
    accept();
}

void TfoPesquisaCliFor::BtnFecharClick()
{
    reject();
}

void TfoPesquisaCliFor::done(int result)
{
    // accept(), reject(), Escape and closing the window all reach here.
    PesquisaCliForCodigo() = result == QDialog::Accepted ? chosen_ : 0;
    QDialog::done(result);
}

bool TfoPesquisaCliFor::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the find field starts a new search.
    if (watched == EdPesquisa && event->type() == QEvent::FocusIn)
        EdPesquisa->clear();
    // Passes the event on so the field still takes focus.
    return QDialog::eventFilter(watched, event);
}

int PesquisaCliFor(QWidget* parent)
{
    // Cleared first so a failed construction returns 0 with the code also at 0.
    PesquisaCliForCodigo() = 0;
    std::unique_ptr<TfoPesquisaCliFor> window;
    try {
        window = std::make_unique<TfoPesquisaCliFor>(nullptr, parent);
    } catch (const store::Error& e) {
        showSearchError(e);
        return 0;
    }
    desktop::execModal(*window);
    // Holds what done() stored when the modal run ended.
    return PesquisaCliForCodigo();
}

}  // namespace consult
