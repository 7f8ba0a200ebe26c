/*
 * Provides the small builders the contacts windows use, plus ListPanel, which ties a read-only
 * grid and a search box to an OrderedList. The grid shows the list through an OrderTitles model.
 * Clicking an orderable title reloads the list in that order, typing in the search box asks the
 * list to find a row and moves there, and a double click on a valid cell emits rowActivated. The
 * list can fetch rows above those it has loaded, so both jumps and scrolling to the top fetch
 * earlier rows and then shift the target row or the scroll position by how many arrived. Store
 * exceptions are caught here and reported through showStoreError.
 */
#include "contacts/ui/ListPanel.h"

#include "common/ui/OrderTitles.h"

#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPalette>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include "contacts/OrderedList.h"
#include "desktop/Dialogs.h"
#include "store/Error.h"
#include "store/Table.h"

namespace contacts {

// Hides every tab except `tab`. When `tab` is not in the widget, indexOf gives -1, and then every
// tab is hidden.
void showOnlyTab(QTabWidget* tabs, QWidget* tab)
{
    const int shown = tabs->indexOf(tab);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, i == shown);
    tabs->setCurrentIndex(shown);
}

// A store::Error supplies its own text. Any other exception falls back to what(), decoded in the
// local 8-bit encoding.
void showStoreError(const QString& what, const std::exception& e)
{
    const auto* error = dynamic_cast<const store::Error*>(&e);
    desktop::dialogs().messageDlg(what + (error ? error->text() : QString::fromLocal8Bit(e.what())),
                                  desktop::MsgKind::Error, desktop::Buttons::Ok);
}

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QTableView* namedGrid(const char* name, QAbstractItemModel* model, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setHighlightSections(false);
    return g;
}

QWidget* namedPage(const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void nameParts(ListPanel* panel, const char* grid, const char* search)
{
    panel->grid->setObjectName(QString::fromLatin1(grid));
    panel->search->setObjectName(QString::fromLatin1(search));
}

bool entering(const store::Table& table)
{
    return table.state() == store::CursorState::Edit || table.state() == store::CursorState::Insert;
}

// The grid is built with an empty object name; nameParts gives it and the search box their names
// later.
ListPanel::ListPanel(OrderedList& list, QWidget* parent) : QObject(parent), list_(list)
{
    titles_ = new common::OrderTitles(list, this);
    grid = namedGrid("", titles_, parent);
    grid->horizontalHeader()->setSectionsClickable(true);

    caption = new QLabel(QStringLiteral("Pesquizar"), parent);
    search = new QLineEdit(parent);
    caption->setBuddy(search);
    // The panel watches the search box's events so that entering the box clears the previous
    // search (see eventFilter).
    search->installEventFilter(this);

    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { titleClicked(c); });
    connect(search, &QLineEdit::textChanged, this, [this](const QString& t) { searchChanged(t); });
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit rowActivated(i.row());
    });
    keepRowsAboveLoaded();
}

ListPanel::~ListPanel() = default;

// A failed setOrder is reported, but the titles are still refreshed and the grid still moves to
// row 0, so the caller only has to check the result.
bool ListPanel::load(int column)
{
    bool ok = true;
    try {
        list_.setOrder(column);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        ok = false;
    }
    titles_->orderChanged();
    moveTo(0);
    return ok;
}

bool ListPanel::reload()
{
    return load(list_.order());
}

int ListPanel::currentRow() const
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant ListPanel::current(const QString& field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : list_.value(row, field);
}

// An out-of-range row, including -1, clears the current index instead of moving.
void ListPanel::moveTo(int row)
{
    if (row < 0 || row >= titles_->rowCount()) {
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Rows above a jump target are read first, so the operator can scroll up to them.
    if (list_.canFetchBefore()) {
        const int before = titles_->rowCount();
        list_.fetchBefore();
        row += titles_->rowCount() - before;
    }
    const QModelIndex index = titles_->index(row, 0);
    grid->setCurrentIndex(index);
    grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void ListPanel::titleClicked(int column)
{
    // Titles of columns the list cannot order by are ignored, but the focus still goes to the
    // search box.
    if (list_.hasOrder(column))
        load(column);
    search->setFocus(Qt::MouseFocusReason);
}

void ListPanel::searchChanged(const QString& text)
{
    // An empty box starts no search and leaves the grid where it is.
    if (text.isEmpty())
        return;
    OrderedList::Found found;
    try {
        found = list_.find(text);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro na pesquisa : "), e);
        return;
    }
    // NotAnInteger means the text is not a number while the list is in a numeric order. Any
    // outcome other than these two leaves the grid unmoved.
    if (found.outcome == OrderedList::Found::NotAnInteger)
        desktop::dialogs().messageDlg(notAnIntegerMessage(text), desktop::MsgKind::Error, desktop::Buttons::Ok);
    else if (found.outcome == OrderedList::Found::Row)
        moveTo(found.row);
}

bool ListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the search box starts a new search.
    if (watched == search && event->type() == QEvent::FocusIn) {
        // Blocking signals stops the clear from reaching searchChanged as a textChanged. The event
        // is still passed on to the base filter.
        const QSignalBlocker quiet(search);
        search->clear();
    }
    return QObject::eventFilter(watched, event);
}

void ListPanel::keepRowsAboveLoaded()
{
    // While the list starts over, the grid's scrolling says nothing about the rows.
    auto resetting = std::make_shared<bool>(false);
    connect(titles_, &QAbstractItemModel::modelAboutToBeReset, this, [resetting] { *resetting = true; });
    connect(titles_, &QAbstractItemModel::modelReset, this, [resetting] { *resetting = false; });
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, resetting] {
        QScrollBar* bar = grid->verticalScrollBar();
        // A fetch happens only when the bar is at its top and the list has earlier rows.
        // Afterwards the bar is moved down by the number of rows added, so the rows in view stay
        // in view: at value 0 with 40 rows added, the bar is set to 40.
        if (*resetting || bar->value() != bar->minimum() || !list_.canFetchBefore())
            return;
        const int before = titles_->rowCount();
        const int top = bar->value();
        list_.fetchBefore();
        bar->setValue(top + titles_->rowCount() - before);
    });
}

}  // namespace contacts
