/*
 * Lets a grid over a lazily read list reach the rows that come before the first row it holds.
 * RowsBefore wraps either a grid model or an ordered list as a pair of calls. keepRowsAboveLoaded
 * reads earlier rows whenever the scroll bar reaches its top, and moveToRow reads them before
 * centring on a row. Fetched rows are inserted above, so both functions shift their scroll value
 * or row by the number of rows added.
 */
#include "common/ui/RowsAbove.h"

#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "common/OrderedList.h"
#include "common/StoreError.h"
#include "store/GridModel.h"

namespace common {

RowsBefore rowsBefore(store::GridModel& model)
{
    // The lambdas hold references, so the model must outlive every copy of the returned pair.
    return {[&model] { return model.canFetchBefore(); }, [&model] { model.fetchBefore(); }};
}

RowsBefore rowsBefore(OrderedList& list)
{
    return {[&list] { return list.canFetchBefore(); }, [&list] { list.fetchBefore(); }};
}

void keepRowsAboveLoaded(QTableView* grid, RowsBefore source)
{
    QAbstractItemModel* model = grid->model();
    // While the list starts over, the grid's scrolling says nothing about the rows.
    auto resetting = std::make_shared<bool>(false);
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, grid, [resetting] { *resetting = true; });
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [resetting] { *resetting = false; });
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid,
                     [grid, model, source = std::move(source), resetting] {
                         QScrollBar* bar = grid->verticalScrollBar();
                         // A fetch happens only at the very top of the bar and only when earlier
                         // rows exist.
                         if (*resetting || bar->value() != bar->minimum() || !source.canFetch())
                             return;
                         const int before = model->rowCount();
                         const int top = bar->value();
                         source.fetch();
                         // Example: at value 0 with 100 rows, a fetch bringing the count to 150
                         // sets the bar to 0 + 150 − 100 = 50, so the same rows stay on screen.
                         bar->setValue(top + model->rowCount() - before);
                     });
}

void moveToRow(QTableView* grid, const RowsBefore& source, int row, int wanted)
{
    QAbstractItemModel* model = grid->model();
    // This branch also covers row -1 and any row of an empty model.
    if (row < 0 || row >= model->rowCount()) {
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Only one fetch is made, so fewer than `wanted` rows may still sit above afterwards. Example:
    // row 3, and a fetch that adds 40 rows, moves the target to row 43, which is the same record.
    if (row < wanted && source.canFetch()) {
        const int before = model->rowCount();
        source.fetch();
        row += model->rowCount() - before;
    }
    const QModelIndex index = model->index(row, 0);
    grid->setCurrentIndex(index);
    grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void reloadAndStandOn(OrderedList& list, QTableView* grid, const QString& at)
{
    try {
        // A failed reload is shown but does not stop the call: the grid still stands on a row of
        // whatever the model holds.
        list.reload();
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    int row = 0;
    if (!at.isEmpty()) {
        const OrderedList::Found found = list.find(at);
        // Any outcome other than Row falls back to the first row.
        row = found.outcome == OrderedList::Found::Row ? found.row : 0;
    }
    QAbstractItemModel* m = grid->model();
    grid->setCurrentIndex(m->rowCount() > row ? m->index(row, 0) : QModelIndex());
}

}  // namespace common
