/*
 * Wraps the shared grid helpers in common for the client search windows. Each function passes its
 * grid and model on and adds what these windows share: the grid name, the count that
 * common::rowsBefore gives for the model, the 40-row margin and the Portuguese error heading.
 */
#include "consult/ui/SearchWindows.h"

#include <QTableView>

#include "common/StoreError.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/WindowParts.h"
#include "store/Error.h"
#include "store/GridModel.h"

namespace consult {

namespace {

// A screenful of rows, at least, above the current one.
constexpr int kRowsAbove = 40;

}  // namespace

QTableView* makeSearchGrid(QWidget* parent, store::GridModel* model)
{
    return common::namedGrid("DBGrid1", model, parent);
}

void keepRowsAboveLoaded(QTableView* grid, store::GridModel& model)
{
    common::keepRowsAboveLoaded(grid, common::rowsBefore(model));
}

void moveToRow(QTableView* grid, store::GridModel& model, int row)
{
    common::moveToRow(grid, common::rowsBefore(model), row, kRowsAbove);
}

void showSearchError(const store::Error& e)
{
    common::showStoreError(QStringLiteral("Erro na pesquisa de clientes : "), e);
}

}  // namespace consult
