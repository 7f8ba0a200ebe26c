#pragma once
#include "contacts/OrderedList.h"
#include <QObject>
#include <QVariant>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace common {
class OrderTitles;
}

namespace store {
class Table;
}

namespace contacts {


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
    void keepRowsAboveLoaded();

    OrderedList& list_;
    common::OrderTitles* titles_ = nullptr;  // the list with its order title in yellow
};

// A failure of the store in an equipment window, shown to the operator.
void showStoreError(const QString& what, const std::exception& e);

// Pieces the contacts windows are built from: a named button that Enter never presses by
// default, a named page of a tab or stack, a bold caption, the names of a panel's grid and
// search box, and whether a cursor holds a row being entered (edit or insert).
QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent);
QTableView* namedGrid(const char* name, QAbstractItemModel* model, QWidget* parent);  // read only, whole rows
QWidget* namedPage(const char* name);
QLabel* boldLabel(const QString& text, QWidget* parent);
void nameParts(ListPanel* panel, const char* grid, const char* search);
bool entering(const store::Table& table);

// The equipment windows show one tab at a time: `tab` alone is visible and current.
void showOnlyTab(QTabWidget* tabs, QWidget* tab);

}  // namespace contacts
