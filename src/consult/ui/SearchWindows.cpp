#include "consult/ui/SearchWindows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "desktop/Dialogs.h"
#include "store/Error.h"
#include "store/GridModel.h"

namespace consult {

QTableView* makeSearchGrid(QWidget* parent, store::GridModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

namespace {

// A screenful of rows, at least, above the current one.
constexpr int kRowsAbove = 40;

void loadRowsAboveIfAtTop(QTableView* grid, store::GridModel& model)
{
    QScrollBar* bar = grid->verticalScrollBar();
    if (bar->value() != bar->minimum() || !model.canFetchBefore())
        return;
    const int before = model.rowCount();
    const int top = bar->value();
    model.fetchBefore();
    bar->setValue(top + model.rowCount() - before);
}

}  // namespace

void moveToRow(QTableView* grid, store::GridModel& model, int row)
{
    if (row < 0) {
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    if (row < kRowsAbove && model.canFetchBefore()) {
        const int before = model.rowCount();
        model.fetchBefore();
        row += model.rowCount() - before;
    }
    const QModelIndex index = model.index(row, 0);
    grid->setCurrentIndex(index);
    grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void keepRowsAboveLoaded(QTableView* grid, store::GridModel& model)
{
    // While the model starts over, the grid's scrolling says nothing about the rows.
    auto resetting = std::make_shared<bool>(false);
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, grid, [resetting] { *resetting = true; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, grid, [resetting] { *resetting = false; });
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid, [grid, &model, resetting] {
        if (!*resetting)
            loadRowsAboveIfAtTop(grid, model);
    });
}

void showSearchError(const store::Error& e)
{
    desktop::dialogs().messageDlg(QStringLiteral("Erro na pesquisa de clientes : ") + e.text(),
                                  desktop::MsgKind::Error, desktop::Buttons::Ok);
}

}  // namespace consult
