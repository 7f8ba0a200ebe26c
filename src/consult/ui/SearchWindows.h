#pragma once

class QTableView;
class QWidget;

namespace store {
class Error;
class GridModel;
}  // namespace store

namespace consult {

// A read-only list of whole rows over a lazily read grid model, named "DBGrid1".
QTableView* makeSearchGrid(QWidget* parent, store::GridModel* model);

// The search windows' use of common::keepRowsAboveLoaded and common::moveToRow: the rows
// above a jump target are read only while fewer than a screenful stands above it.
void keepRowsAboveLoaded(QTableView* grid, store::GridModel& model);
void moveToRow(QTableView* grid, store::GridModel& model, int row);

// A failure of the store, as the search windows report it ("Erro na pesquisa de clientes : ").
void showSearchError(const store::Error& e);

}  // namespace consult
