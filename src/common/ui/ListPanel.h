#pragma once
#include "common/OrderedList.h"
#include <QObject>
#include <QVariant>

class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace common {

class OrderTitles;

// A grid over an ordered list with its search box "Pesquizar". Clicking the title of an
// orderable column re-reads the list in that order (the title turns yellow, the other
// orderable titles button-face); any title click ends in the search box. The search box
// empties itself when entered and, as the operator types, moves the grid to the first
// matching row; a number is required in a code order.
class ListPanel : public QObject {
    Q_OBJECT
public:
    // The grid, the caption and the search box are made children of `parent`.
    ListPanel(OrderedList& list, QWidget* parent);
    ~ListPanel() override;

    QTableView* grid = nullptr;
    QLabel* caption = nullptr;  // "Pesquizar"
    QLineEdit* search = nullptr;

    // Names the grid and the search box as the window's tests and column files know them.
    void name(const char* gridName, const char* searchName);

    OrderedList& list() { return list_; }
    // Re-reads the list in the order of `column` and stands on its first row. Store
    // failures are shown; false then.
    bool load(int column);
    bool reload();  // same order
    int currentRow() const;  // -1 when the list is empty
    QVariant current(const QString& field) const;
    void moveTo(int row);
    void titleClicked(int column);
    void searchChanged(const QString& text);

signals:
    void rowActivated(int row);  // double click on a row

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrderedList& list_;
    OrderTitles* titles_ = nullptr;  // the list with its order title in yellow
};

}  // namespace common
