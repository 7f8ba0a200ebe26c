#pragma once
// One Paradox table file (.DB, with its .MB memo file when there is one), read row by
// row through pxlib. Values come out as Qt values: text decoded from the table's code
// page, dates as QDate, times as QTime, timestamps as QDateTime, logical as bool, short,
// long and autoincrement as int, number and currency as double, BCD as its decimal text,
// memos as text and binary fields as QByteArray. A null field is an invalid QVariant.

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>

namespace paradox {

// A file that cannot be opened or read.
class ParadoxError : public std::runtime_error {
public:
    explicit ParadoxError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

enum class ParadoxType {
    Alpha,
    Date,
    Short,
    Long,
    Currency,
    Number,
    Logical,
    Memo,           // memo and formatted memo
    Blob,           // binary, OLE
    Graphic,
    Time,
    Timestamp,
    AutoInc,
    Bcd,
    Bytes,
    Unknown
};

struct ParadoxField {
    QString name;
    ParadoxType type = ParadoxType::Unknown;
    int size = 0;      // bytes in the record (alpha: characters)
    int decimals = 0;  // BCD: digits after the point
};

// Text of a Paradox type for messages ("alfa", "data"...).
QString paradoxTypeName(ParadoxType t);

// Decodes bytes of a Windows or DOS code page (0: Windows-1252). Code pages iconv does
// not know fall back to Windows-1252.
QString decodeCodePage(const QByteArray& bytes, int codePage);

class ParadoxFile {
public:
    // Opens the table; the memo file beside it (same name, .MB in any case) is used when present.
    // ParadoxError when the file is not a Paradox table or is shorter than its header says
    // (cut by a copy or a full disk).
    explicit ParadoxFile(const QString& path);
    ~ParadoxFile();
    ParadoxFile(const ParadoxFile&) = delete;
    ParadoxFile& operator=(const ParadoxFile&) = delete;

    QString path() const { return path_; }
    const QList<ParadoxField>& fields() const { return fields_; }
    int rowCount() const;
    // The code page the header names (0 when it names none).
    int codePage() const;
    bool hasMemoFile() const { return !memoPath_.isEmpty(); }

    // The values of row `row` (0-based), one per field. ParadoxError when the row
    // cannot be read, and when any read of the row or of its memos came back short: pxlib
    // itself zero-fills (or keeps the previous block in) what a short read leaves, so a
    // cut file would otherwise give rows of empty or stale fields and cut memos.
    QVariantList row(int row);

    // Empty while the table's files (.DB and .MB) are as they were when opened; otherwise
    // which one changed (size, modification or change time, or the file itself replaced):
    // another program wrote to it meanwhile, so what was read may be half-written.
    QString changedSinceOpen() const;

    // pxlib's document and what its read callbacks note (ParadoxFile.cpp).
    struct Doc;

private:
    QVariant value(int field, char* data, int row);

    QString path_;
    QString memoPath_;
    QList<ParadoxField> fields_;
    QList<int> offsets_;
    QByteArray record_;
    std::unique_ptr<Doc> doc_;
};

// Files that other programs of this machine hold open for writing, as read from /proc at
// one moment (a process we may not look into is left out). The old program running under
// Wine, or the file server that shares the folder with the old workstations (smbd), hold
// the tables they have open this way.
class OpenForWriting {
public:
    // Looks for these files only (a table's .DB and .MB files, say).
    static OpenForWriting scan(const QStringList& files);
    // "smbd (processo 812)" when another process holds `path` open for writing; empty when none.
    QString holder(const QString& path) const;

private:
    QHash<QPair<quint64, quint64>, QString> holders_;  // (device, inode) -> who
};

// Why the table of `tablePath` must not be read now, empty when nothing says so: the lock
// file the old program keeps beside a table it has open (<table>.LCK, in any case), or
// another process holding the table or its memo file open for writing. A lock file left by
// a program that ended without removing it refuses the table too: the message says to
// close the old program, or delete the file when nothing is using the table.
QString tableInUse(const QString& tablePath, const OpenForWriting& writers);

// The file of `dir` named `fileName` ignoring case (Windows folders copied to Linux keep
// whatever case they had); empty when there is none.
QString findFileIgnoringCase(const QString& dir, const QString& fileName);

}  // namespace paradox
