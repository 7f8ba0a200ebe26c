/*
 * Passes the list's model through unchanged and changes only the horizontal title colours.
 * headerData reads the list's order each time a title is painted, so orderChanged must be called
 * after every change of order to make the view repaint.
 */
#include "common/ui/OrderTitles.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

namespace common {

OrderTitles::OrderTitles(OrderedList& list, QObject* parent) : QIdentityProxyModel(parent), list_(list)
{
    setSourceModel(&list.model());
}

void OrderTitles::orderChanged()
{
    // A model with no columns has no section range to announce. With 5 columns the signal covers
    // sections 0 to 4.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant OrderTitles::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::BackgroundRole && list_.hasOrder(section))
        return QBrush(section == list_.order() ? QColor(Qt::yellow) : QApplication::palette().button().color());
    return QIdentityProxyModel::headerData(section, o, role);
}

}  // namespace common
