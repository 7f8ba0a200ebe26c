/*
 * Decides which database each client-register table is read from: the open company's, reached
 * through the ZELVAR alias, or the main company's directory under the data root. The main-company
 * test runs first, so without a DirMatriz every table stays in the open company.
 */
#include "clifor/Location.h"

#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Schema.h"

namespace clifor {

QString mainCompanyDirectory(const shell::LoginContext& ctx)
{
    const QString matriz = ctx.DirMatriz.trimmed();
    if (matriz.isEmpty())
        return QString();
    return desktop::Paths::join(desktop::Paths::dataRoot(), matriz);
}

bool readsFromMainCompany(const QString& table, const shell::LoginContext& ctx)
{
    if (mainCompanyDirectory(ctx).isEmpty())
        return false;
    const QString name = store::TableDef::canonicalName(table);
    const bool limitcod = name == QLatin1String("limitcod");
    // For example, with ClienteUnico and 2 companies, Limitcod goes to the main company. CLIFOR
    // goes there only when FatModNf is 172.
    if (limitcod && ctx.ClienteUnico && ctx.QtdEmpresas > 1)
        return true;
    return ctx.FatModNf == 172
           && (limitcod || name == QLatin1String("clifor") || name == QLatin1String("clifor2"));
}

// Each main-company answer opens that company's directory through store::Database::open. All other
// tables come from the alias.
std::shared_ptr<store::Database> databaseFor(const QString& table, const shell::LoginContext& ctx)
{
    if (readsFromMainCompany(table, ctx))
        return store::Database::open(mainCompanyDirectory(ctx));
    return store::Aliases::database(QString::fromLatin1(kCompanyAlias));
}

}  // namespace clifor
