#pragma once
#include <QIdentityProxyModel>

#include "common/OrderedList.h"

namespace common {

// Shows an ordered list with the title of its current order in yellow and the other
// orderable titles in the button colour.
class OrderTitles : public QIdentityProxyModel {
public:
    OrderTitles(OrderedList& list, QObject* parent);
    // The list changed order (or model): the titles are painted again.
    void orderChanged();
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    OrderedList& list_;
};

}  // namespace common
