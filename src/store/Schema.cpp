/*
 * Keeps the process-wide catalogue of table definitions and the name lookups on a single
 * definition. Fixed tables live in tables_, with bySqlName_ mapping each canonical name to its
 * position there; per-period tables are regex patterns tried in the order added when no fixed name
 * matches. Every mutating call advances generation_, so anything derived from the registry can
 * detect that it is stale. find() copies the definition and, for a pattern table, sets fileName to
 * the name that was asked for.
 */
#include "store/Schema.h"

namespace store {

// Returns a pointer into fields, valid while this TableDef is not changed.
const FieldDef* TableDef::field(const QString& name) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& name) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QString TableDef::canonicalName(const QString& name)
{
    // Lower-casing before the suffix test means " CLIFOR.DB " becomes "clifor.db" and then
    // "clifor".
    QString n = name.trimmed().toLower();
    if (n.endsWith(QLatin1String(".db")))
        n.chop(3);
    return n;
}

SchemaRegistry& SchemaRegistry::global()
{
    static SchemaRegistry registry;
    return registry;
}

// Expects an already canonical name; the hash gives the position in tables_.
TableDef* SchemaRegistry::fixed(const QString& sqlName)
{
    auto it = bySqlName_.find(sqlName);
    return it == bySqlName_.end() ? nullptr : &tables_[it.value()];
}

void SchemaRegistry::add(const TableDef& def)
{
    // Advanced even when the call only replaces an existing definition.
    ++generation_;
    // A table with the same canonical name is replaced in place, keeping its position and hash
    // entry.
    if (TableDef* t = fixed(def.sqlName())) {
        *t = def;
        return;
    }
    // The position is recorded before appending, which is the new element's index.
    bySqlName_.insert(def.sqlName(), tables_.size());
    tables_.append(def);
}

void SchemaRegistry::addPattern(const QString& pattern, const TableDef& def)
{
    ++generation_;
    // Anchoring makes the whole name match: "Log\\d{4}" accepts "Log2403" but not "Log2403b".
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    for (auto& p : patterns_) {
        // Identical pattern text replaces the definition and keeps the pattern's place in the
        // trial order.
        if (p.first.pattern() == re.pattern()) {
            p.second = def;
            return;
        }
    }
    patterns_.append({re, def});
}

namespace {
QString withoutExtension(const QString& name)
{
    // Unlike canonicalName, keeps the case, so a pattern table's fileName keeps the spelling
    // given.
    QString bare = name.trimmed();
    if (bare.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        bare.chop(3);
    return bare;
}
}  // namespace

const TableDef* SchemaRegistry::lookup(const QString& name) const
{
    // Fixed tables take precedence; patterns are tried only for names not declared as fixed.
    auto it = bySqlName_.find(TableDef::canonicalName(name));
    if (it != bySqlName_.end())
        return &tables_.at(it.value());
    const QString bare = withoutExtension(name);
    // First pattern in insertion order that matches wins.
    for (const auto& p : patterns_)
        if (p.first.match(bare).hasMatch())
            return &p.second;
    return nullptr;
}

std::optional<TableDef> SchemaRegistry::find(const QString& name) const
{
    const TableDef* def = lookup(name);
    if (!def)
        return std::nullopt;
    TableDef out = *def;
    // A name absent from the fixed tables means the definition came from a pattern.
    if (!bySqlName_.contains(TableDef::canonicalName(name)))
        out.fileName = withoutExtension(name);  // a pattern table takes its own name
    return out;
}

QList<TableDef> SchemaRegistry::all() const
{
    return tables_;
}

void SchemaRegistry::setBeforePost(const QString& table, PostHook hook)
{
    ++generation_;
    // Only fixed tables are reachable here; the generation still advances when no table matches.
    if (TableDef* t = fixed(TableDef::canonicalName(table)))
        t->beforePost = std::move(hook);
}

void SchemaRegistry::setAfterPost(const QString& table, PostHook hook)
{
    ++generation_;
    if (TableDef* t = fixed(TableDef::canonicalName(table)))
        t->afterPost = std::move(hook);
}

}  // namespace store
