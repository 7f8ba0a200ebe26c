#pragma once
// Table definitions: every table the program touches is declared once here,
// by its suite file name, and created from that definition.

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace store {

class Table;

enum class FieldType {
    Int16,     // 16-bit signed; values outside -32768..32767 are refused
    Int32,
    Float,     // double
    Text,      // fixed width: cut to `width` characters on store; empty text is kept as null
    Memo,      // unlimited text
    Date,      // QDate
    Time,      // QTime
    DateTime,  // QDateTime
    Boolean,
    Blob,      // QByteArray
    AutoInc    // 32-bit, filled by the store on insert (highest + 1)
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;          // characters, Text only
    bool required = false;  // NOT NULL
    bool operator==(const FieldDef&) const = default;
};

struct IndexDef {
    QString name;                 // the exact name the windows switch to, e.g. "Nome do Cliente/Fornecedo"
    QStringList fields;
    bool caseInsensitive = true;  // text fields compare upper-cased and without accents
    bool unique = false;
};

// Hook run by the table layer for every post of a table, whatever cursor posts it.
// Throwing store::Error from a before-post hook abandons the post.
using PostHook = std::function<void(Table&)>;

struct TableDef {
    QString fileName;         // suite file name as written in the suite, e.g. "CLIFOR.DB", "Contatos.db"
    QList<FieldDef> fields;   // in table order
    QStringList primaryKey;   // empty: the table has no key; key fields must have a value
    QList<IndexDef> indexes;
    // Fields whose rows without a value have an index of their own (a partial index), so
    // a statement that fills them in ("... WHERE Ativo IS NULL") reads only those rows.
    QStringList nullIndexed;
    // Text fields searched with "contains": a substring index on their folded text (upper
    // case, no accents), kept current by the store on every write to the table.
    QStringList substringIndexed;
    PostHook beforePost;
    PostHook afterPost;
    // Run when a cursor has put a row of the table into edit: the row is locked and its
    // values, read afresh, are the cursor's. Throwing store::Error takes the row out of edit.
    PostHook onEdit;

    const FieldDef* field(const QString& name) const;  // case-insensitive; nullptr when absent
    const IndexDef* index(const QString& name) const;  // case-insensitive; nullptr when absent
    QString sqlName() const { return canonicalName(fileName); }

    // "CLIFOR.DB", "Clifor" and "clifor.db" are one table: "clifor".
    static QString canonicalName(const QString& name);
};

// The process-wide catalogue of table definitions.
class SchemaRegistry {
public:
    static SchemaRegistry& global();

    void add(const TableDef& def);  // replaces an earlier definition of the same table
    // Tables made per period ("Log2403", "LogSys_03_2024"): a name matching `pattern`
    // (case-insensitive, whole name) gets a copy of `def` with fileName set to that name.
    void addPattern(const QString& pattern, const TableDef& def);
    std::optional<TableDef> find(const QString& name) const;
    QList<TableDef> all() const;  // the fixed tables, not the patterns
    // Hooks of a declared fixed table (a table not declared is left unchanged).
    void setBeforePost(const QString& table, PostHook hook);
    void setAfterPost(const QString& table, PostHook hook);
    // The stored definition of a table (for a pattern table, the pattern's), without
    // copying it; nullptr when not declared. Valid until the registry next changes.
    const TableDef* lookup(const QString& name) const;
    // Moves at every change of the registry (what was worked out from it is then stale).
    quint64 generation() const { return generation_; }

private:
    TableDef* fixed(const QString& sqlName);

    QList<TableDef> tables_;
    QList<QPair<QRegularExpression, TableDef>> patterns_;
    QHash<QString, qsizetype> bySqlName_;  // position in tables_
    quint64 generation_ = 0;
};

}  // namespace store
