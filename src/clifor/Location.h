#pragma once
#include <QString>
#include <memory>

namespace shell {
struct LoginContext;
}
namespace store {
class Database;
}

namespace clifor {

// The alias through which every table of the open company is reached.
inline constexpr const char* kCompanyAlias = "ZELVAR";

// Directory of the main company (the catalogue row whose store number is 0):
// the data root followed by LoginContext.DirMatriz. Empty when the catalogue
// named no main company.
QString mainCompanyDirectory(const shell::LoginContext& ctx);

// CLIFOR.DB, CLIFOR2.DB and Limitcod.DB normally live in the open company's
// directory. Companies that share one client register (ClienteUnico, more than
// one company) draw their codes from the main company's Limitcod.DB, and
// installation 172 keeps all three there. Without a known main company every
// table stays in the open company.
bool readsFromMainCompany(const QString& table, const shell::LoginContext& ctx);

// The database `table` is read from: the main company's, or the one the alias
// ZELVAR points at.
std::shared_ptr<store::Database> databaseFor(const QString& table, const shell::LoginContext& ctx);

}  // namespace clifor
