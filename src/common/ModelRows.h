#pragma once
#include <QAbstractItemModel>

namespace common {

// Visits the rows of a list model from the first, reading on as lazily read lists need,
// while `visit(row)` returns true.
template <class Visit>
void forEachRow(QAbstractItemModel& m, Visit visit)
{
    for (int row = 0;; ++row) {
        if (row >= m.rowCount()) {
            if (!m.canFetchMore({}))
                return;
            m.fetchMore({});
            if (row >= m.rowCount())
                return;
        }
        if (!visit(row))
            return;
    }
}

}  // namespace common
