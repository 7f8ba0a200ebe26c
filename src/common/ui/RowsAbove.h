#pragma once
#include <QString>
#include <functional>
#include <limits>

class QTableView;

namespace store {
class GridModel;
}

namespace common {

class OrderedList;

// A lazily read list that can read the rows before the first one it holds (after a jump
// into the middle of a long list).
struct RowsBefore {
    std::function<bool()> canFetch;
    std::function<void()> fetch;
};
RowsBefore rowsBefore(store::GridModel& model);
RowsBefore rowsBefore(OrderedList& list);

// Rows before the first one read are read whenever the operator scrolls to the top of
// what the grid's model holds; the rows on screen and the current row stay where they are.
void keepRowsAboveLoaded(QTableView* grid, RowsBefore source);

// Makes row `row` of the grid's model current, in the middle of the grid. When fewer than
// `wanted` rows are above it and the list has more before them, they are read first, so
// the operator can scroll up to them. A row outside the model leaves no row current.
void moveToRow(QTableView* grid, const RowsBefore& source, int row,
               int wanted = std::numeric_limits<int>::max());

// Reads the list again from its top (a failure of the store is shown with the list's
// fixed prefix) and makes current the row that `find` gives for `at`, else the first row;
// no row when the list is empty.
void reloadAndStandOn(OrderedList& list, QTableView* grid, const QString& at = {});

}  // namespace common
