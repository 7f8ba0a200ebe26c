#pragma once
// One Paradox table file (.DB, with its .MB memo file when there is one), read row by
// row through pxlib. Values come out as Qt values: text decoded from the table's code
// page, dates as QDate, times as QTime, timestamps as QDateTime, logical as bool, short,
// long and autoincrement as int, number and currency as double, BCD as its decimal text,
// memos as text and binary fields as QByteArray. A null field is an invalid QVariant.

#include <QByteArray>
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
    // cannot be read.
    QVariantList row(int row);

private:
    QVariant value(int field, char* data);

    QString path_;
    QString memoPath_;
    QList<ParadoxField> fields_;
    QList<int> offsets_;
    QByteArray record_;
    struct Doc;
    std::unique_ptr<Doc> doc_;
};

// The file of `dir` named `fileName` ignoring case (Windows folders copied to Linux keep
// whatever case they had); empty when there is none.
QString findFileIgnoringCase(const QString& dir, const QString& fileName);

}  // namespace paradox
