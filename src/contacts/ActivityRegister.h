#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace shell {
struct LoginContext;
}
namespace store {
class Database;
}

namespace common {
class JoinedList;
}

namespace contacts {

// The business activities (RamoAtiv.DB) that classify clients and suppliers: each client
// names up to three of them (Cod_RamoAtiv, Cod_RamoAtiv2, Cod_RamoAtiv3).

// The code proposed for a new activity: the highest code in use + 1, or 1 when there is none.
// The activity register's list, columns in this order, each one an order of the list
// (the description by text, the others by number).
enum ActivityColumn { ActivityCodigo, ActivityDescricao, ActivityBase, ActivityCae };
std::unique_ptr<common::JoinedList> activityList(const std::shared_ptr<store::Database>& db);

int nextActivityCode(const std::shared_ptr<store::Database>& db);

// The code the operator typed: a whole number that fits the short integer the table keeps
// (surrounding blanks ignored); nothing otherwise.
std::optional<int> activityCode(const QString& typed);

bool activityExists(const std::shared_ptr<store::Database>& db, int code);

// The texts written to the activity log for an activity added ("I"), changed ("E") or
// deleted ("X"); a change names only the code and the description.
QString activityLogText(const QString& kind, const QString& code, const QString& description, const QString& cae,
                        const QString& reduction);

}  // namespace contacts
