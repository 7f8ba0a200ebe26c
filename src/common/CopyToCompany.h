#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace store {
class Database;
}

namespace common {

// Chooses one company of the catalogue, starting from `current`; nothing when the
// operator chose none. The windows give the pick window over the catalogue.
using CompanyPicker = std::function<std::optional<int>(std::optional<int> current)>;

// Copies one record of a company table (found by its key columns and values, both
// joined by "|", values as the operator sees them: dates as dd/mm/yyyy) from the current
// company `source` into the same table of another company of the catalogue. The
// destination is remembered for the run: `forgetDestination` clears it first,
// `askAgain` shows the company list even when one is remembered. A record already in
// the destination is updated only when the operator agrees. Every column but
// auto-increment ones is copied. Messages go through desktop::dialogs(); failures of the
// store are shown with the store's text and leave the destination as it was. A company
// whose data directory is missing is told, naming the directory, and gets nothing.
void CopiaParaEmpresa(const std::shared_ptr<store::Database>& source, const QString& keyColumns,
                      const QString& keyValues, const QString& table, bool forgetDestination, bool askAgain,
                      const CompanyPicker& pick);

// A company's data directory that a copy is about to write into. Opening the store on a
// directory that is not there would make it (the folder, its database, on a server its
// schema), so a missing one is refused with store::Error naming it, and nothing is made.
void requireDataDirectory(const QString& directory);

// The company the copies go to until forgotten (nothing at start).
std::optional<int> rememberedDestination();
void forgetDestination();

}  // namespace common
