/*
 * Writes a grid model's records to an .xlsx workbook through libxlsxwriter, every cell stored as a
 * string under the text format. exportList creates the workbook in constant-memory mode and writes
 * the caption row. It then walks the list, turns each shown value into text with cellText and asks
 * `progress` every kProgressEvery records, keeping the longest text of each column as it goes. A
 * write error, a false from `progress` or a thrown store error ends the walk. The workbook is
 * closed in every case and the partial file is deleted. Column widths are set only after the walk,
 * once the longest texts are known.
 */
#include "clifor/SpreadsheetExport.h"

#include <QFile>
#include <QVariant>
#include <xlsxwriter.h>

#include "desktop/Numbers.h"
#include "store/GridModel.h"

namespace clifor {

namespace {
// How often the progress is told (records).
const qint64 kProgressEvery = 2000;
// The widest column the file format takes (characters).
const int kMaxWidth = 255;

QString writerError(lxw_error e)
{
    // lxw_strerror gives the library's fixed description of the code, converted here from UTF-8.
    return QString::fromUtf8(lxw_strerror(e));
}
}  // namespace

QString cellText(const QVariant& shown)
{
    // A null value, such as an empty column of the store, becomes an empty text, which `put`
    // leaves as an empty cell.
    if (shown.isNull())
        return QString();
    switch (shown.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating values go through the desktop number formatting, so the cell reads as the list
        // shows it and not with QVariant's decimal point.
        return desktop::formatNumber(shown.toDouble(), 6, false);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        // Every integer kind is widened to qint64 and printed without grouping, so code 12345 is
        // written as "12345".
        return QString::number(shown.toLongLong());
    default:
        // Dates, strings, flags and any other kind use QVariant's own text conversion.
        return shown.toString();
    }
}

ExportOutcome exportList(const QString& file, const store::GridModel& list, const QList<int>& columns,
                         const std::function<bool(qint64 done, qint64 total)>& progress)
{
    ExportOutcome out;
    const qint64 total = list.totalRows();
    // `progress` is asked once before the file exists, so a refusal here returns cancelled without
    // touching the disk.
    if (progress && !progress(0, total)) {
        out.cancelled = true;
        return out;
    }

    // encodeName gives the path in the file system's local encoding, which the C library's file
    // name expects.
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook_options options{};
    // In constant-memory mode each row is flushed once a later row is started, so rows must be
    // written in increasing order, as the walk does, and memory does not grow with the record
    // count.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    // A null workbook means the file could not be created, and nothing else has been allocated
    // yet.
    if (!book) {
        out.error = QStringLiteral("não foi possível criar o arquivo ") + file;
        return out;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* asText = workbook_add_format(book);
    format_set_num_format_index(asText, 49);  // the built-in text format, "@"
    const QByteArray title = QByteArray(kExportTitle);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    workbook_set_properties(book, &properties);

    // Widths are indexed by position in `columns`, not by the list's column number, and are
    // counted in UTF-16 code units.
    QList<int> widths(columns.size(), 0);
    lxw_error failed = LXW_NO_ERROR;
    // Every text still feeds its column width, but after the first failed write no cell is
    // written, so `failed` keeps the first error.
    auto put = [&](lxw_row_t r, int c, const QString& text) {
        widths[c] = qMax(widths[c], int(text.size()));
        if (text.isEmpty() || failed != LXW_NO_ERROR)
            return;  // an empty text is an empty cell
        const QByteArray utf8 = text.toUtf8();
        failed = worksheet_write_string(sheet, r, lxw_col_t(c), utf8.constData(), asText);
    };
    for (int c = 0; c < columns.size(); ++c)
        put(0, c, list.headerData(columns.at(c), Qt::Horizontal).toString());

    // Row 0 holds the captions. The first record goes to row 1, so after 3 records r is 3 and
    // equals the count reported in out.rows.
    lxw_row_t r = 0;
    bool stopped = false;
    try {
        list.walk([&](const store::GridModel::WalkRow& row) {
            ++r;
            for (int c = 0; c < columns.size(); ++c)
                put(r, c, cellText(row.display(columns.at(c))));
            if (failed != LXW_NO_ERROR)
                return false;
            // Progress is told at records 2000, 4000 and so on. A false answer stops the walk and
            // marks the export as cancelled.
            if (progress && r % kProgressEvery == 0 && !progress(r, total)) {
                stopped = true;
                return false;
            }
            return true;
        });
    } catch (...) {
        workbook_close(book);
        QFile::remove(file);
        throw;
    }
    // The widths go into the file when it is closed, ahead of the rows.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMin(qMax(widths[c], 1) + 1, kMaxWidth), nullptr);

    // Each width was set to the longest text plus one, at least 2 and at most 255, so a column
    // whose longest text is 10 characters gets 11. Closing assembles the file, and its result is
    // checked even after a failed walk.
    const lxw_error closed = workbook_close(book);
    // An operator's stop is reported as cancelled with no error text. Otherwise the walk's write
    // error is reported in preference to the close error.
    if (stopped || failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(file);
        out.cancelled = stopped;
        if (!stopped)
            out.error = writerError(failed != LXW_NO_ERROR ? failed : closed);
        return out;
    }
    out.written = true;
    out.rows = r;
    // The final count is told once the file is complete; the answer is ignored because nothing is
    // left to stop.
    if (progress)
        progress(r, total);
    return out;
}

}  // namespace clifor
