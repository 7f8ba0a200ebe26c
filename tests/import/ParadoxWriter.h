#pragma once
// Writes small Paradox tables with pxlib for the import tests and the import benchmark.
// Cells: QString (written as Latin-1 bytes, which is Windows-1252 for the accented
// letters the tests use) or QByteArray (the bytes as they are) for alpha and memo fields;
// QDate, QTime, QDateTime, bool, int, double; a decimal text for BCD; an invalid QVariant
// for null.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <cstring>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace pxtest {

struct Column {
    QString name;
    int type = pxfAlpha;  // pxfAlpha, pxfDate, ...
    int size = 0;         // bytes in the record; alpha: characters; memo: bytes kept in the record
    int decimals = 0;     // BCD
};

class Writer {
public:
    // `memoFile`: the .MB file beside the table (needed by memo fields). `codePage` -1
    // leaves pxlib's own choice in the header.
    Writer(const QString& path, const QList<Column>& columns, int codePage = 1252, int keyFields = 0,
           const QString& memoFile = {})
        : columns_(columns)
    {
        PX_boot();
        px_ = PX_new();
        auto* fields = static_cast<pxfield_t*>(px_->malloc(px_, sizeof(pxfield_t) * columns.size(), "fields"));
        int size = 0;
        for (int i = 0; i < columns.size(); ++i) {
            fields[i].px_fname = PX_strdup(px_, columns[i].name.toLatin1().constData());
            fields[i].px_ftype = char(columns[i].type);
            fields[i].px_flen = columns[i].size;
            fields[i].px_fdc = columns[i].decimals;
            offsets_ << size;
            size += columns[i].size;
        }
        if (PX_create_file(px_, fields, int(columns.size()), QFile::encodeName(path).constData(),
                           keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
            throw std::runtime_error("cannot create " + path.toStdString());
        if (codePage >= 0)
            PX_set_value(px_, "codepage", float(codePage));
        if (keyFields > 0)
            PX_set_value(px_, "numprimkeys", float(keyFields));
        if (!memoFile.isEmpty() && PX_set_blob_file(px_, QFile::encodeName(memoFile).constData()) < 0)
            throw std::runtime_error("cannot create " + memoFile.toStdString());
        record_ = QByteArray(size + 1, '\0');
    }

    ~Writer()
    {
        PX_close(px_);
        PX_delete(px_);
    }

    void add(const QVariantList& cells)
    {
        std::memset(record_.data(), 0, size_t(record_.size()));
        for (int i = 0; i < columns_.size() && i < cells.size(); ++i)
            put(columns_[i], record_.data() + offsets_[i], cells[i]);
        if (PX_put_record(px_, record_.data()) < 0)
            throw std::runtime_error("cannot write a record");
    }

private:
    static QByteArray bytes(const QVariant& v)
    {
        return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
    }

    void put(const Column& c, char* p, const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return;
        constexpr qint64 offset = 1721425;
        switch (c.type) {
        case pxfAlpha: {
            QByteArray b = bytes(v);
            PX_put_data_alpha(px_, p, c.size, b.data());
            break;
        }
        case pxfDate:
            PX_put_data_long(px_, p, 4, int(v.toDate().toJulianDay() - offset));
            break;
        case pxfTime:
            PX_put_data_long(px_, p, 4, v.toTime().msecsSinceStartOfDay());
            break;
        case pxfTimestamp: {
            const QDateTime dt = v.toDateTime();
            PX_put_data_double(px_, p, 8,
                               double(dt.date().toJulianDay() - offset) * 86400000.0 + dt.time().msecsSinceStartOfDay());
            break;
        }
        case pxfShort:
            PX_put_data_short(px_, p, 2, short(v.toInt()));
            break;
        case pxfLong:
        case pxfAutoInc:
            PX_put_data_long(px_, p, 4, v.toInt());
            break;
        case pxfLogical:
            PX_put_data_byte(px_, p, 1, v.toBool() ? 1 : 0);
            break;
        case pxfNumber:
        case pxfCurrency:
            PX_put_data_double(px_, p, 8, v.toDouble());
            break;
        case pxfBCD: {
            QByteArray b = v.toString().toLatin1();
            PX_put_data_bcd(px_, p, c.decimals, b.data());
            break;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
        case pxfBLOb: {
            QByteArray b = bytes(v);
            if (PX_put_data_blob(px_, p, c.size, b.data(), int(b.size())) < 0)
                throw std::runtime_error("cannot write a memo");
            break;
        }
        case pxfBytes: {
            QByteArray b = bytes(v).leftJustified(c.size, '\0', true);
            PX_put_data_bytes(px_, p, c.size, b.data());
            break;
        }
        default:
            throw std::runtime_error("field type not written by these tests");
        }
    }

    pxdoc_t* px_ = nullptr;
    QList<Column> columns_;
    QList<int> offsets_;
    QByteArray record_;
};

// A whole table at once.
inline void writeTable(const QString& path, const QList<Column>& columns, const QList<QVariantList>& rows,
                       int codePage = 1252, int keyFields = 0, const QString& memoFile = {})
{
    Writer w(path, columns, codePage, keyFields, memoFile);
    for (const QVariantList& r : rows)
        w.add(r);
}

}  // namespace pxtest
