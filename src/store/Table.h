#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "store/Condition.h"
#include "store/Schema.h"

namespace store {

class Database;
struct CursorRow;

enum class CursorState { Inactive, Browse, Edit, Insert };

// A cursor on one table, shaped after what the windows do with a table:
// an order (primary key or a named index), an optional filter, range and
// master link, a current record, and edit/insert/post/cancel/delete.
// Rows are read in blocks by key, so a cursor on a million-row table is cheap.
class Table : public QObject {
    Q_OBJECT
public:
    // The table is found in the directory `alias` points at when open() runs.
    Table(const QString& alias, const QString& tableName, QObject* parent = nullptr);
    Table(std::shared_ptr<Database> db, const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    QString tableName() const;
    const TableDef& definition() const;  // valid once open
    std::shared_ptr<Database> database() const;

    void open();   // Error NoSuchTable when the table does not exist
    void close();  // cancels a pending edit or insert
    bool isOpen() const;
    CursorState state() const;

    // Order: "" is the primary key; otherwise a named index of the table (Error NoSuchIndex).
    void setIndexName(const QString& name);
    QString indexName() const;
    QStringList indexFields() const;  // fields of the current order

    void setFilter(const Condition& c);  // re-reads from the first row when open
    void clearFilter();
    // Range on the leading fields of the current order, both ends inclusive.
    void setRange(const QVariantList& from, const QVariantList& to);
    void cancelRange();
    // Master/detail: this cursor shows only rows whose detailFields equal the master's
    // masterFields on its current record, and follows the master as it moves. While the
    // master edits or inserts, the detail follows the master's edit buffer: a new master
    // record shows no details until its link fields are set, and after the master posts
    // or cancels the detail shows the details of the master's current record again.
    void setMasterSource(Table* master, const QStringList& masterFields, const QStringList& detailFields);

    // Navigation. Moving, searching, refreshing or changing the order, filter or range
    // first posts a pending edit or insert (failing as post() does).
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;   // moved past the last row, or no rows
    bool bof() const;
    bool isEmpty();
    // Exact search on the leading fields of the current order (primary key by default).
    [[nodiscard]] bool findKey(const QVariantList& values);
    // Positions on the first row whose order fields are >= values (the last row when none).
    void findNearest(const QVariantList& values);
    // Field-value search in the current order from the first row.
    [[nodiscard]] bool locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive = false,
                bool partialKey = false);
    void refresh();       // re-reads the current row and its neighbours
    qint64 recordCount(); // rows within filter/range/link; a COUNT, so keep it off hot paths

    // Fields of the current record (the edit buffer while editing).
    QVariant value(const QString& field) const;  // Error NoSuchField
    void setValue(const QString& field, const QVariant& value);  // Edit/Insert only; Error OutOfRange
    bool isNull(const QString& field) const;
    QVariantMap record() const;
    QVariantList keyValues() const;  // primary-key values of the current record

    // Editing
    void edit();    // locks the record (Error RecordLocked when another holds it) and re-reads it
    void insert();  // new empty record; master-link fields are filled
    void append();
    void post();    // one committed transaction; Error KeyViolation leaves the cursor in insert/edit
    void cancel();  // drops the buffer and the lock
    void remove();  // deletes the current record (locks it first)

signals:
    void afterScroll();  // the current record changed
    void stateChanged(store::CursorState state);
    void fieldChanged(const QString& field);  // setValue() wrote into the edit buffer

private:
    void checkBrowseMode();  // posts a pending edit or insert before the cursor moves
    void applyMasterLink();
    void followMaster(bool onlyWhenChanged);
    bool eofAndBof() const;  // no current record
    void land(const QVector<CursorRow>& rows, int at = 0);
    void landBeside(const CursorRow& gone);  // on the row after a vanished one
    void requireOpen() const;
    int fieldPosition(const QString& field) const;
    void releaseLock();
    void requireLockHeld() const;

    struct Private;
    std::unique_ptr<Private> d;
};

// Text folding used by the case-insensitive indexes: upper case, Portuguese accents removed.
QString foldKey(const QString& text);

}  // namespace store
