/*
 * Builds the small widgets that windows are assembled from, each one given the object name passed
 * in as a Latin-1 string, and a helper that leaves a single tab of a tab widget showing.
 */
#include "common/ui/WindowParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace common {

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a button in a dialog could become the default once it has focus, and Enter
    // would press it.
    b->setAutoDefault(false);
    return b;
}

QTableView* namedGrid(const char* name, QAbstractItemModel* model, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are 20 pixels high, and the row numbers are hidden.
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setHighlightSections(false);
    return g;
}

QWidget* namedPage(const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void showOnlyTab(QTabWidget* tabs, QWidget* tab)
{
    // If `tab` is not in `tabs`, indexOf gives -1, so every tab is hidden and the current index is
    // set to -1.
    const int shown = tabs->indexOf(tab);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, i == shown);
    tabs->setCurrentIndex(shown);
}

}  // namespace common
