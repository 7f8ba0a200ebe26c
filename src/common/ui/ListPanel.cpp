/*
 * Ties a grid, a search box and its caption to an OrderedList. Clicking a title reorders the list
 * when it has that order, typing in the search box moves to the row the list finds, and
 * double-clicking a row emits rowActivated. load reorders, refreshes the titles and returns to the
 * first row; reload repeats the current order. Store errors are shown to the operator and end as
 * false, or as an abandoned search.
 */
#include "common/ui/ListPanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "common/StoreError.h"
#include "common/ui/OrderTitles.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/WindowParts.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"

namespace common {

ListPanel::ListPanel(OrderedList& list, QWidget* parent) : QObject(parent), list_(list)
{
    titles_ = new OrderTitles(list, this);
    grid = namedGrid("", titles_, parent);
    grid->horizontalHeader()->setSectionsClickable(true);

    caption = new QLabel(QStringLiteral("Pesquizar"), parent);
    search = new QLineEdit(parent);
    caption->setBuddy(search);
    search->installEventFilter(this);

    desktop::onSignal(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, QString(), [this](int c) { titleClicked(c); });
    desktop::onSignal(search, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { searchChanged(t); });
    desktop::onSignal(grid, &QTableView::doubleClicked, this, QString(), [this](const QModelIndex& i) {
        if (i.isValid())
            emit rowActivated(i.row());
    });
    keepRowsAboveLoaded(grid, rowsBefore(list_));
}

ListPanel::~ListPanel() = default;

void ListPanel::name(const char* gridName, const char* searchName)
{
    grid->setObjectName(QString::fromLatin1(gridName));
    search->setObjectName(QString::fromLatin1(searchName));
}

bool ListPanel::load(int column)
{
    bool ok = true;
    try {
        list_.setOrder(column);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        ok = false;
    }
    // The titles are refreshed and the grid moves to row 0 even after a failed setOrder, so the
    // panel reflects whatever order the list is left in.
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

void ListPanel::moveTo(int row)
{
    moveToRow(grid, rowsBefore(list_), row);
}

void ListPanel::titleClicked(int column)
{
    if (list_.hasOrder(column))
        load(column);
    // Focus goes to the search box whether or not the column could order the list; through the
    // event filter, this also empties the box.
    search->setFocus(Qt::MouseFocusReason);
}

void ListPanel::searchChanged(const QString& text)
{
    // An empty box, for example after backspacing, keeps the current row.
    if (text.isEmpty())
        return;
    OrderedList::Found found;
    try {
        found = list_.find(text);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro na pesquisa : "), e);
        return;
    }
    if (found.outcome == OrderedList::Found::NotAnInteger)
        desktop::dialogs().messageDlg(notAnIntegerMessage(text), desktop::MsgKind::Error, desktop::Buttons::Ok);
    else if (found.outcome == OrderedList::Found::Row)
        moveTo(found.row);
}

bool ListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the search box starts a new search.
    if (watched == search && event->type() == QEvent::FocusIn) {
        // The blocker keeps clear() from emitting textChanged, so emptying the box starts no
        // search.
        const QSignalBlocker quiet(search);
        search->clear();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace common
