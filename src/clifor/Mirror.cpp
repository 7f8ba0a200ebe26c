/*
 * Decides where a saved client is copied and makes the copies. mirrorVariants turns the login
 * context into an ordered list of variants, each a list of targets. MirrorClient walks that list
 * and calls writeMirrorTarget for every target. writeMirrorTarget gathers one cursor per table in
 * a single target database, then removes and appends the client's rows inside one transaction. The
 * shared state is RegisterOperation(): it is read before each variant, and a variant with
 * endsAsInsert may set it to "I". installSaveFollowUps puts MirrorClient and the change-log hooks
 * into saveExtensions().
 */
#include "clifor/Mirror.h"

#include <memory>
#include <vector>

#include "clifor/ChangeLog.h"
#include "clifor/Location.h"
#include "clifor/Register.h"
#include "clifor/Save.h"
#include "common/CopyToCompany.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace clifor {

namespace {

// Tables copied into another company's directory, in this order.
const QStringList kFourTables{QStringLiteral("CLIFOR.DB"), QStringLiteral("CLIFOR2.DB"),
                              QStringLiteral("CttCliFo.db"), QStringLiteral("ObserCli.db")};
// Tables copied into the numbered siblings; these keep no contact or notes rows of the client.
const QStringList kTwoTables{QStringLiteral("CLIFOR.DB"), QStringLiteral("CLIFOR2.DB")};

// Numbered sibling companies under the data root ("Zelvar\Kavel00"...), without the open one.
MirrorVariant numberedSiblings(const QString& prefix, int count, int loja)
{
    // Example: count 3 and loja 1 give targets 0 and 2, in prefix+"0" and prefix+"2", each shown
    // with its own n and written from branch 1 to branch 1.
    MirrorVariant v;
    v.endsAsInsert = true;
    for (int n = 0; n < count; ++n) {
        if (n == loja)
            continue;
        v.targets.append({n, desktop::Paths::join(desktop::Paths::dataRoot(), prefix + QString::number(n)),
                          kTwoTables, 1, 1});
    }
    return v;
}

// Every other company of the catalogue, the client under the open branch.
MirrorVariant otherCompanies(const shell::LoginContext& ctx)
{
    MirrorVariant v;
    // Bounded by both the declared count and the vector's real size, so the index below stays in
    // range.
    const int count = qMin<int>(ctx.QtdEmpresas, static_cast<int>(ctx.Empresas.size()));
    for (int i = 0; i < count; ++i) {
        const shell::CompanySlot& slot = ctx.Empresas[static_cast<std::size_t>(i)];
        // Skips empty slots and the slot of the open store. The target number is the slot's
        // 1-based position, so numbers can have gaps.
        if (slot.empty() || slot.loja.toInt() == ctx.Loja)
            continue;
        v.targets.append({i + 1, desktop::Paths::join(desktop::Paths::dataRoot(), slot.diretorio.trimmed()),
                          kFourTables, ctx.Filial, ctx.Filial});
    }
    return v;
}

// Where the register keeps a table of the open company.
std::shared_ptr<store::Database> sourceOf(const QString& table, const shell::LoginContext& ctx)
{
    return databaseFor(table, ctx);
}

// Filter on the branch and the client's code, used on the target cursor.
store::Condition clientOf(const QString& codeColumn, int filial, qint64 code)
{
    return store::Condition::eq(QStringLiteral("Filial"), filial) && store::Condition::eq(codeColumn, code);
}

// The client's code column as the table names it (Cod_Clifor, Cod_CliFor).
QString codeColumn(const store::TableDef& def)
{
    // Uses the spelling the table definition gives when field() finds the column, and falls back
    // to "Cod_Clifor" when it does not.
    const store::FieldDef* f = def.field(QStringLiteral("Cod_Clifor"));
    return f ? f->name : QStringLiteral("Cod_Clifor");
}

}  // namespace

QList<MirrorVariant> mirrorVariants(const shell::LoginContext& ctx)
{
    QList<MirrorVariant> out;
    if (ctx.FatModNf == 7) {
        MirrorVariant v;
        v.endsAsInsert = true;
        v.targets.append({1, desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("Zelvar\\Filial")),
                          kFourTables, 1, 1});
        out.append(v);
    }
    if (ctx.FatModNf == 123)
        out.append(numberedSiblings(QStringLiteral("Zelvar\\Kavel0"), 3, ctx.Loja));
    if (ctx.FatModNf == 65 || ctx.FatModNf == 111)
        out.append(numberedSiblings(QStringLiteral("Zelvar\\Dorvi0"), 2, ctx.Loja));
    if (ctx.FatModNf == 172)
        out.append(otherCompanies(ctx));
    // Appended whenever ClienteUnico holds, so with installation 172 the other companies are
    // written twice.
    if (ctx.ClienteUnico)
        out.append(otherCompanies(ctx));
    if (ctx.FatModNf == 78 && ctx.Filial == 1) {
        MirrorVariant v;
        // An empty directory means the target is the open company's own CLIFOR. Because 1 ≠ 3, the
        // shared-table skip does not apply, and the rows of branch 1 are written under branch 3.
        v.targets.append({3, QString(), {QStringLiteral("CLIFOR.DB")}, ctx.Filial, 3});
        out.append(v);
    }
    return out;
}

void writeMirrorTarget(const MirrorTarget& target, qint64 code, bool alteration, const shell::LoginContext& ctx)
{
    // Per table: the database the client's rows are read from, the target cursor already filtered
    // to the client's target rows, and the table name for the source query.
    struct Copy {
        std::shared_ptr<store::Database> from;
        std::unique_ptr<store::Table> to;
        QString table;
    };
    // Another company's directory must be there already: opening it would make it.
    if (!target.directory.isEmpty())
        common::requireDataDirectory(target.directory);
    std::shared_ptr<store::Database> targetDb;
    std::vector<Copy> copies;
    for (const QString& table : target.tables) {
        std::shared_ptr<store::Database> from = sourceOf(table, ctx);
        std::shared_ptr<store::Database> into =
            target.directory.isEmpty() ? from : store::Database::open(target.directory);
        // The table the target shares with the source already holds the client.
        if (into == from && target.sourceFilial == target.targetFilial)
            continue;
        // Every kept table must live in one target database, because a single transaction covers
        // the whole target.
        if (targetDb && into != targetDb)
            throw store::Error(store::Error::Kind::General,
                               QStringLiteral("The tables of one copy are in different databases: %1").arg(table));
        targetDb = into;
        auto to = std::make_unique<store::Table>(into, table);
        to->open();
        // The filter is on targetFilial, so the cursor shows exactly the rows this copy replaces.
        to->setFilter(clientOf(codeColumn(to->definition()), target.targetFilial, code));
        copies.push_back({from, std::move(to), table});
    }
    // Every table was shared with the source, so no transaction is opened.
    if (!targetDb)
        return;

    // The removals and appends below all run inside this transaction, which is committed only at
    // the end.
    store::Transaction tx(targetDb);
    if (alteration) {
        for (Copy& c : copies) {
            // Each row is locked before it goes: one another workstation holds stops the copy.
            while (!c.to->isEmpty()) {
                // Always removes the first visible row until the filtered set is empty.
                c.to->first();
                c.to->remove();
            }
        }
    }
    for (Copy& c : copies) {
        const store::TableDef& def = c.to->definition();
        const QString column = codeColumn(def);
        // The code column comes from the target definition's spelling and is also used in the
        // source query. Rows are read under sourceFilial.
        store::Query rows(c.from, QStringLiteral("SELECT * FROM %1 WHERE Filial = :f AND %2 = :c")
                                      .arg(store::TableDef::canonicalName(c.table), column));
        rows.bind(QStringLiteral("f"), target.sourceFilial);
        rows.bind(QStringLiteral("c"), code);
        rows.exec();
        const QStringList columns = rows.columns();
        for (; !rows.eof(); rows.next()) {
            c.to->append();
            for (int i = 0; i < columns.size(); ++i) {
                // Columns are matched by name. A source column the target lacks is dropped.
                const store::FieldDef* field = def.field(columns.at(i));
                if (!field || field->type == store::FieldType::AutoInc)
                    continue;
                // Filial is compared case-insensitively and always takes the target branch,
                // whatever the source row held.
                if (field->name.compare(QLatin1String("Filial"), Qt::CaseInsensitive) == 0)
                    c.to->setValue(field->name, target.targetFilial);
                else
                    c.to->setValue(field->name, rows.value(i));
            }
            c.to->post();
        }
    }
    tx.commit();
}

bool MirrorClient(qint64 code, const std::function<void(const QString& caption)>& showCaption)
{
    const shell::LoginContext& ctx = shell::loginContext();
    for (const MirrorVariant& variant : mirrorVariants(ctx)) {
        // Read again for each variant, so after an endsAsInsert variant has set "I", later
        // variants only append and remove nothing.
        const bool alteration = RegisterOperation() == QLatin1String("A");
        for (const MirrorTarget& target : variant.targets) {
            if (showCaption)
                showCaption(QStringLiteral("Cadastro de Clientes ") + QString::number(target.number));
            try {
                writeMirrorTarget(target, code, alteration, ctx);
            } catch (const store::Error& e) {
                // The first failing target ends the whole mirroring. Targets already committed
                // keep their copies.
                desktop::dialogs().messageDlg(e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
                return false;
            }
        }
        // Only an alteration switches to "I". An insertion leaves the operation as it was.
        if (alteration && variant.endsAsInsert)
            RegisterOperation() = QStringLiteral("I");
    }
    return true;
}

void installSaveFollowUps()
{
    SaveExtensions& ext = saveExtensions();
    // Replaces whatever hooks were installed before.
    ext.armChangeLog = armChangeLog;
    ext.disarmChangeLog = disarmChangeLog;
    ext.mirrorClient = MirrorClient;
}

}  // namespace clifor
