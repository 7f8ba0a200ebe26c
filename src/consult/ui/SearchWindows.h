#pragma once

class QTableView;
class QWidget;

namespace store {
class Error;
class GridModel;
}  // namespace store

namespace consult {

// A read-only list of whole rows over a lazily read grid model.
QTableView* makeSearchGrid(QWidget* parent, store::GridModel* model);

// Rows before the first one read (after a jump into the middle of a long list) are read
// whenever the operator scrolls to the top of what is loaded; the rows on screen and the
// current row stay where they are.
void keepRowsAboveLoaded(QTableView* grid, store::GridModel& model);
// Makes the grid's current row `row` of the model, in the middle of the grid, with rows
// above it to scroll up to when the list has them.
void moveToRow(QTableView* grid, store::GridModel& model, int row);

// A failure of the store, as the search windows report it.
void showSearchError(const store::Error& e);

}  // namespace consult
