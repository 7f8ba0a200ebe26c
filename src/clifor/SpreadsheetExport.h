#pragma once
// "Exportar Dados": the register's list written to a spreadsheet file (.xlsx).
#include <QList>
#include <QString>
#include <functional>

namespace store {
class GridModel;
}

namespace clifor {

// The workbook's title.
inline constexpr const char* kExportTitle = "Dados do cadastro de Clientes e Fornecedores";

struct ExportOutcome {
    bool written = false;    // the file is complete
    bool cancelled = false;  // the operator stopped it (no file is left)
    qint64 rows = 0;         // records written (the captions' row not counted)
    QString error;           // why the file could not be written
};

// Writes `list` to `file`: row 1 the captions of `columns` (the list's columns, in the
// order the operator sees them), then one row per record of the list's order, filter
// and range, from its first, each cell the column's shown text, stored as text. Each
// column is as wide as its longest text. Rows stream to the file (the writer's
// constant-memory mode): memory stays that of one block of the list.
// `progress` is told the records written and the list's total now and then, and stops
// the export by returning false. Store errors throw.
ExportOutcome exportList(const QString& file, const store::GridModel& list, const QList<int>& columns,
                         const std::function<bool(qint64 done, qint64 total)>& progress = {});

// The text a list's cell is written as: dates and flags as the list shows them, numbers
// the Brazilian way ("1500,5"), codes without groups.
QString cellText(const QVariant& shown);

}  // namespace clifor
