#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "common/OrderedList.h"
#include "store/Schema.h"

namespace store {
class Database;
}

namespace common {

// What a pick list shows: one table's code and description, restricted to the rows whose
// columns equal the given values (the branch, for instance). Names are the table's own and
// are checked against its definition; every value reaches the statement bound.
struct SelectionSource {
    std::shared_ptr<store::Database> db;
    QString table;              // suite file name, e.g. "CLIFOR.DB"
    QString codeColumn;         // the column shown as "Codigo"
    QString descriptionColumn;  // the column shown as "Descricao"
    QVariantMap equals;         // column -> value every listed row has
    QString orderColumn;        // initial order; empty = the code
    int limit = 1;              // most rows that may be chosen
};

struct PickColumn {
    QString field;    // the table's column
    QString caption;  // grid title and "Pesquisar Em" entry
    int width;        // pixels
    store::FieldType type;
};

// The list of a pick window. Clients, stamps and products show more than a code and a
// description: their lists take the extra columns the suite has always shown for them.
class PickList {
public:
    enum class Match { Containing, Starting };

    explicit PickList(const SelectionSource& source);

    const QList<PickColumn>& columns() const { return columns_; }
    int columnOf(const QString& caption) const;  // -1 when no column has that caption

    // The rows whose `searchColumn` matches `text` (all rows when text or column is
    // empty/unknown), ordered by the column `orderColumn`. Integer columns match a whole
    // number exactly (text that is not one searches nothing); the others match the text
    // as a prefix or anywhere, ignoring case and accents; "%" and "_" are plain letters.
    std::unique_ptr<JoinedList> open(int searchColumn, const QString& text, Match match, int orderColumn) const;

private:
    SelectionSource source_;
    store::TableDef def_;
    QList<PickColumn> columns_;
};

}  // namespace common
