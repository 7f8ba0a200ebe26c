#pragma once

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QString;
class QTabWidget;
class QTableView;
class QWidget;

namespace common {

// Pieces windows are built from: a named button that Enter never presses by default, a
// read-only grid of whole rows, a named page of a tab or stack and a bold caption.
QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent);
QTableView* namedGrid(const char* name, QAbstractItemModel* model, QWidget* parent);
QWidget* namedPage(const char* name);
QLabel* boldLabel(const QString& text, QWidget* parent);

// Windows that show one tab at a time: `tab` alone is visible and current.
void showOnlyTab(QTabWidget* tabs, QWidget* tab);

}  // namespace common
