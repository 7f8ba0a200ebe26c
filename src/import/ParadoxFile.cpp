/*
 * Reads Paradox tables one row at a time through pxlib and turns each field into a QVariant. The
 * constructor opens the table, attaches the matching .MB memo over a stream of its own and swaps
 * in read callbacks that note short reads in Doc. It also computes each field's offset. row then
 * fetches one record and value decodes each field, checking the short-read flags after the library
 * calls. Text is decoded by the table's DOS code page: Windows-1252 by hand, any other through
 * cached iconv descriptors. OpenForWriting, tableInUse and changedSinceOpen detect lock files,
 * other writers and changes made since the table was opened.
 */
#include "import/ParadoxFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
extern "C" {
#include <paradox.h>
}

namespace paradox {

namespace {

// Days between the Paradox day count (1 = 1 January 0001) and the Julian day number.
constexpr qint64 kJulianOffset = 1721425;
// Milliseconds in a day, used to split a timestamp into a day count and a time of day.
constexpr double kMsPerDay = 86400000.0;

void bootOnce()
{
    // The lambda runs once, on the first ParadoxFile, under the language's thread-safe static
    // initialisation, so PX_boot is called only once.
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    (void)booted;
}

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 upward map to the same code point. Only bytes 0x80..0x9F go
// through the table, and its zero entries become U+FFFD. The result has exactly n characters, one
// per byte.
QString decodeCp1252(const char* bytes, qsizetype n)
{
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 && c < 0xA0)
            d[i] = QChar(kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : char16_t(0xFFFD));
        else
            d[i] = QChar(char16_t(c));
    }
    return out;
}

// iconv descriptors per code page, opened once; (iconv_t)-1 for a code page iconv lacks.
iconv_t converterFor(int codePage)
{
    // The cache is shared by every table and guarded by the mutex. Descriptors are never closed,
    // and a failed open is cached too, so iconv_open is not retried for that code page.
    static QMutex mutex;
    static QHash<int, iconv_t> open;
    QMutexLocker lock(&mutex);
    auto it = open.find(codePage);
    if (it != open.end())
        return *it;
    // For example, code page 850 becomes the iconv name CP850.
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-8", name.constData());
    open.insert(codePage, cd);
    return cd;
}

QString decodeWith(iconv_t cd, const QByteArray& bytes)
{
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    // Resets the shift state, because the cached descriptor is shared and an earlier call may have
    // left it in the middle of a sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        // A return other than -1 means all the remaining input was converted.
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1))
            break;
        // Any other error, such as E2BIG, stops the loop and keeps what was converted so far.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte the code page does not define: a replacement character, and go on.
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        std::memcpy(to, replacement, 3);
        to += 3;
        outLeft -= 3;
        // Exactly one byte is skipped, so each byte of an undefined or truncated sequence gets its
        // own replacement.
        ++in;
        --inLeft;
    }
    // Only the bytes actually written are decoded: the buffer size minus what was left unused.
    return QString::fromUtf8(out.constData(), qsizetype(out.size() - qsizetype(outLeft)));
}

// Both memo kinds map to Memo, and BLOb and OLE map to Blob. Any code not listed gives Unknown,
// which value returns as an empty QVariant.
ParadoxType typeOf(char t)
{
    switch (static_cast<unsigned char>(t)) {
    case pxfAlpha: return ParadoxType::Alpha;
    case pxfDate: return ParadoxType::Date;
    case pxfShort: return ParadoxType::Short;
    case pxfLong: return ParadoxType::Long;
    case pxfCurrency: return ParadoxType::Currency;
    case pxfNumber: return ParadoxType::Number;
    case pxfLogical: return ParadoxType::Logical;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return ParadoxType::Memo;
    case pxfBLOb:
    case pxfOLE: return ParadoxType::Blob;
    case pxfGraphic: return ParadoxType::Graphic;
    case pxfTime: return ParadoxType::Time;
    case pxfTimestamp: return ParadoxType::Timestamp;
    case pxfAutoInc: return ParadoxType::AutoInc;
    case pxfBCD: return ParadoxType::Bcd;
    case pxfBytes: return ParadoxType::Bytes;
    default: return ParadoxType::Unknown;
    }
}

// What identifies a file's contents as last written: a write changes the size or the
// modification time, and always the change time; a file copied over it is another inode.
struct FileState {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds
    qint64 changed = 0;   // nanoseconds
    bool operator==(const FileState&) const = default;
};

// A missing file or an empty path gives exists false and zeros elsewhere. Two missing files
// therefore compare equal, while a file that appears later compares different.
FileState stateOf(const QString& path)
{
    FileState s;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    // Seconds and nanoseconds are folded into one count; for example, 2 s and 500 ns give
    // 2000000500.
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

QString withoutTrailingNuls(const char* s, int max)
{
    // Stops at the first NUL or after max bytes, whichever comes first.
    const int n = int(strnlen(s, size_t(max)));
    return QString::fromLatin1(s, n);
}

}  // namespace

// Portuguese names of the types, used in messages; Unknown gives desconhecido.
QString paradoxTypeName(ParadoxType t)
{
    switch (t) {
    case ParadoxType::Alpha: return QStringLiteral("alfa");
    case ParadoxType::Date: return QStringLiteral("data");
    case ParadoxType::Short: return QStringLiteral("inteiro curto");
    case ParadoxType::Long: return QStringLiteral("inteiro longo");
    case ParadoxType::Currency: return QStringLiteral("moeda");
    case ParadoxType::Number: return QStringLiteral("número");
    case ParadoxType::Logical: return QStringLiteral("lógico");
    case ParadoxType::Memo: return QStringLiteral("memo");
    case ParadoxType::Blob: return QStringLiteral("binário");
    case ParadoxType::Graphic: return QStringLiteral("imagem");
    case ParadoxType::Time: return QStringLiteral("hora");
    case ParadoxType::Timestamp: return QStringLiteral("data e hora");
    case ParadoxType::AutoInc: return QStringLiteral("autoincremento");
    case ParadoxType::Bcd: return QStringLiteral("BCD");
    case ParadoxType::Bytes: return QStringLiteral("bytes");
    case ParadoxType::Unknown: break;
    }
    return QStringLiteral("desconhecido");
}

QString decodeCodePage(const QByteArray& bytes, int codePage)
{
    // 0 (no code page in the header) and 1252 use the hand-made decoder, and so does any code page
    // iconv cannot open.
    if (codePage == 0 || codePage == 1252)
        return decodeCp1252(bytes.constData(), bytes.size());
    iconv_t cd = converterFor(codePage);
    if (cd == iconv_t(-1))
        return decodeCp1252(bytes.constData(), bytes.size());
    return decodeWith(cd, bytes);
}

// The exact name is tried first, so the folder is listed only when that name is missing. Otherwise
// the first entry that matches ignoring case wins, in entryList's order. An empty string means the
// file was not found.
QString findFileIgnoringCase(const QString& dir, const QString& fileName)
{
    const QDir d(dir);
    if (d.exists(fileName))
        return d.filePath(fileName);
    for (const QString& entry : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    return {};
}

// Owns everything pxlib holds for one table. The destructor closes the pxlib document before the
// memo FILE that its blob stream reads from.
struct ParadoxFile::Doc {
    pxdoc_t* px = nullptr;
    QString lastError;
    FILE* memo = nullptr;
    pxstream_t memoStream{};
    // Reads that came back shorter than asked since the flags were last cleared.
    bool shortTableRead = false;
    bool shortMemoRead = false;
    FileState tableState;
    FileState memoState;
    ~Doc()
    {
        if (px) {
            PX_close(px);
            PX_delete(px);
        }
        if (memo)
            std::fclose(memo);
    }
};

namespace {

ParadoxFile::Doc* docOf(pxdoc_t* px)
{
    // The Doc was given to PX_new3 as the error handler's user data, so it can be reached from
    // inside every pxlib callback.
    return px ? static_cast<ParadoxFile::Doc*>(px->errorhandler_user_data) : nullptr;
}

void collectError(pxdoc_t*, int level, const char* msg, void* data)
{
    // Warnings are dropped, and each error replaces the one before it, so lastError holds the most
    // recent message.
    if (level == PX_Warning || !data)
        return;
    static_cast<ParadoxFile::Doc*>(data)->lastError = QString::fromLocal8Bit(msg).trimmed();
}

// pxlib takes what its read callbacks return at their word: the table's blocks are read
// into a cache without looking at the count, and the memo reader only checks for a
// negative one. A short read is therefore noted here (and checked after every row and
// memo) and answered with -1, which the library's own checks take as a failed read.
constexpr size_t kShortRead = static_cast<size_t>(-1);

size_t tableRead(pxdoc_t* px, pxstream_t* s, size_t n, void* buffer)
{
    // For example, a request for 2048 bytes with 1000 left before the end gets 1000; the flag is
    // then set and kShortRead is returned instead.
    const size_t got = std::fread(buffer, 1, n, s->s.fp);
    if (got == n)
        return got;
    if (ParadoxFile::Doc* doc = docOf(px))
        doc->shortTableRead = true;
    return kShortRead;
}

}  // namespace

// The memo file is read through pxlib's blob reader over a plain file stream of ours:
// the library's own way of opening a memo file walks every block of it first and, in the
// build Debian ships, overruns its stack doing so (the process aborts).
static size_t memoRead(pxblob_t* blob, pxstream_t* s, size_t n, void* buffer)
{
    // With no blob or no Doc, no flag is set, but -1 is still returned.
    const size_t got = std::fread(buffer, 1, n, s->s.fp);
    if (got == n)
        return got;
    if (ParadoxFile::Doc* doc = docOf(blob ? blob->pxdoc : nullptr))
        doc->shortMemoRead = true;
    return kShortRead;
}

static int memoSeek(pxblob_t*, pxstream_t* s, long offset, int whence)
{
    // fseek's 0 or -1 is passed straight back to the blob reader.
    return std::fseek(s->s.fp, offset, whence);
}

static long memoTell(pxblob_t*, pxstream_t* s)
{
    return std::ftell(s->s.fp);
}

ParadoxFile::ParadoxFile(const QString& path) : path_(path), doc_(std::make_unique<Doc>())
{
    bootOnce();
    const QFileInfo info(path);
    // The memo is the file with the table's base name and .MB, found ignoring case in the same
    // folder. An empty memoPath_ means the table has no memo.
    memoPath_ = findFileIgnoringCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".MB"));
    // Taken before anything is read: what is read afterwards is checked against it.
    doc_->tableState = stateOf(path);
    doc_->memoState = stateOf(memoPath_);
    // Doc is handed over as the error handler's data, so collectError can fill lastError.
    doc_->px = PX_new3(collectError, nullptr, nullptr, nullptr, doc_.get());
    if (!doc_->px)
        throw ParadoxError(QStringLiteral("%1: sem memória para abrir a tabela").arg(path));
    const QByteArray local = QFile::encodeName(path);
    if (PX_open_file(doc_->px, local.constData()) < 0) {
        // A failure for which pxlib gave no message is reported as not being a Paradox table.
        const QString why = doc_->lastError.isEmpty() ? QStringLiteral("não é uma tabela Paradox") : doc_->lastError;
        throw ParadoxError(QStringLiteral("%1: %2").arg(path, why));
    }
    // A table file is its header followed by whole blocks; one shorter than its header
    // says was cut (a copy interrupted, a full disk), and its last rows are not there.
    const pxhead_t* head = doc_->px->px_head;
    // Only data table files get this size check.
    if (head && (head->px_filetype == pxfFileTypIndexDB || head->px_filetype == pxfFileTypNonIndexDB)) {
        // The size is the header plus blocks of px_maxtablesize times 0x400 bytes. For example, a
        // 2048-byte header with 10 blocks and px_maxtablesize 2 expects 2048 + 10 * 2 * 1024 =
        // 22528 bytes.
        const qint64 expected =
            qint64(head->px_headersize) + qint64(head->px_fileblocks) * qint64(head->px_maxtablesize) * 0x400;
        if (doc_->tableState.size < expected)
            throw ParadoxError(QStringLiteral("%1: arquivo incompleto: tem %2 bytes e o cabeçalho indica %3")
                                   .arg(path)
                                   .arg(doc_->tableState.size)
                                   .arg(expected));
    }
    // From here every read of the table goes through tableRead, which notes short reads.
    doc_->px->px_stream->read = tableRead;
    if (!memoPath_.isEmpty()) {
        doc_->memo = std::fopen(QFile::encodeName(memoPath_).constData(), "rb");
        if (!doc_->memo)
            throw ParadoxError(QStringLiteral("%1: não foi possível abrir o arquivo de memos").arg(memoPath_));
        pxblob_t* blob = PX_new_blob(doc_->px);
        if (!blob)
            throw ParadoxError(QStringLiteral("%1: %2").arg(memoPath_, doc_->lastError));
        // close is false because the FILE belongs to Doc, which closes it in its destructor.
        doc_->memoStream.type = pxfIOFile;
        doc_->memoStream.mode = pxfFileRead;
        doc_->memoStream.close = px_false;
        doc_->memoStream.s.fp = doc_->memo;
        blob->mb_stream = &doc_->memoStream;
        blob->read = memoRead;
        blob->seek = memoSeek;
        blob->tell = memoTell;
    }
    const int n = PX_get_num_fields(doc_->px);
    pxfield_t* f = PX_get_fields(doc_->px);
    // Offsets are running sums of the field lengths; for example, lengths 10, 4 and 8 give offsets
    // 0, 10 and 14.
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        ParadoxField field;
        field.name = decodeCodePage(QByteArray(f[i].px_fname), codePage());
        field.type = typeOf(f[i].px_ftype);
        field.size = f[i].px_flen;
        field.decimals = f[i].px_fdc;
        fields_.append(field);
        offsets_.append(offset);
        offset += f[i].px_flen;
    }
    // Uses the larger of pxlib's record size and the sum of the field lengths, so every field's
    // offset plus length lies inside the buffer, with one zero byte to spare.
    record_ = QByteArray(qMax(PX_get_recordsize(doc_->px), offset) + 1, '\0');
}

ParadoxFile::~ParadoxFile() = default;

int ParadoxFile::rowCount() const
{
    return PX_get_num_records(doc_->px);
}

int ParadoxFile::codePage() const
{
    // 0 when there is no header, which decodeCodePage treats as Windows-1252.
    return doc_->px->px_head ? doc_->px->px_head->px_doscodepage : 0;
}

QVariantList ParadoxFile::row(int row)
{
    // All three are cleared for each row, so an error or short read from an earlier row is not
    // reported against this one.
    doc_->lastError.clear();
    doc_->shortTableRead = false;
    doc_->shortMemoRead = false;
    // row is zero-based and messages give row + 1, so the first record is reported as registro 1.
    if (!PX_get_record(doc_->px, row, record_.data())) {
        throw ParadoxError(QStringLiteral("%1: registro %2 ilegível%3")
                               .arg(path_)
                               .arg(row + 1)
                               .arg(doc_->lastError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(doc_->lastError)));
    }
    // Checked even when PX_get_record succeeded: a short read turns the row into an
    // incomplete-file failure instead of returning its values.
    if (doc_->shortTableRead)
        throw ParadoxError(QStringLiteral("%1: arquivo incompleto ou danificado: o registro %2 passa do fim do arquivo")
                               .arg(path_)
                               .arg(row + 1));
    QVariantList out;
    out.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        out.append(value(i, record_.data() + offsets_[i], row));
    return out;
}

QString ParadoxFile::changedSinceOpen() const
{
    // The table is compared first, so when both files changed the table's path is returned. An
    // empty string means neither changed.
    if (stateOf(path_) != doc_->tableState)
        return path_;
    if (!memoPath_.isEmpty() && stateOf(memoPath_) != doc_->memoState)
        return memoPath_;
    return {};
}

QVariant ParadoxFile::value(int field, char* data, int row)
{
    pxdoc_t* px = doc_->px;
    const ParadoxField& f = fields_[field];
    const int len = f.size;
    // Paradox keeps an empty field as zero bytes. Checked here for every type: pxlib's own
    // check of a long field reads past its four bytes on 64-bit builds.
    if (f.type != ParadoxType::Memo && f.type != ParadoxType::Blob && f.type != ParadoxType::Graphic) {
        // For example, a Long whose four bytes are all 0 comes back as a null QVariant, not as 0.
        bool empty = true;
        for (int i = 0; i < len && empty; ++i)
            empty = data[i] == 0;
        if (empty)
            return {};
    }
    switch (f.type) {
    case ParadoxType::Alpha: {
        char* v = nullptr;
        if (PX_get_data_alpha(px, data, len, &v) <= 0 || !v)
            return {};
        // At most len bytes of pxlib's copy are taken, stopping at a NUL, and the copy is freed
        // with pxlib's own free.
        const QByteArray bytes(v, qsizetype(strnlen(v, size_t(len))));
        px->free(px, v);
        // A value whose first byte is NUL is null, not an empty string.
        if (bytes.isEmpty())
            return {};
        return decodeCodePage(bytes, codePage());
    }
    case ParadoxType::Date: {
        long v = 0;
        if (PX_get_data_long(px, data, len, &v) <= 0)
            return {};
        // For example, day count 1 becomes Julian day 1721426.
        return QDate::fromJulianDay(qint64(v) + kJulianOffset);
    }
    case ParadoxType::Time: {
        long v = 0;
        if (PX_get_data_long(px, data, len, &v) <= 0)
            return {};
        // Milliseconds since midnight. The modulo keeps a value of a day or more within one day;
        // for example, 86400500 becomes 500.
        return QTime::fromMSecsSinceStartOfDay(int(v % 86400000L));
    }
    case ParadoxType::Timestamp: {
        double v = 0;
        if (PX_get_data_double(px, data, len, &v) <= 0)
            return {};
        // The value is milliseconds counted on the Paradox day count. floor splits it into whole
        // days and the rest; for example, 129600000 gives day 1 and 43200000 ms, which are added
        // to midnight of that day.
        const double days = std::floor(v / kMsPerDay);
        const int ms = int(std::llround(v - days * kMsPerDay));
        const QDate date = QDate::fromJulianDay(qint64(days) + kJulianOffset);
        return QDateTime(date, QTime(0, 0)).addMSecs(ms);
    }
    case ParadoxType::Short: {
        short v = 0;
        if (PX_get_data_short(px, data, len, &v) <= 0)
            return {};
        return int(v);
    }
    case ParadoxType::Long:
    case ParadoxType::AutoInc: {
        long v = 0;
        if (PX_get_data_long(px, data, len, &v) <= 0)
            return {};
        return int(v);
    }
    case ParadoxType::Logical: {
        char v = 0;
        if (PX_get_data_byte(px, data, len, &v) <= 0)
            return {};
        // Any nonzero byte is true.
        return v != 0;
    }
    case ParadoxType::Number:
    case ParadoxType::Currency: {
        double v = 0;
        if (PX_get_data_double(px, data, len, &v) <= 0)
            return {};
        return v;
    }
    case ParadoxType::Bcd: {
        char* v = nullptr;
        // The decimals come from the field definition. pxlib's text is cut at its first NUL within
        // 64 bytes and then freed.
        if (PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(data), f.decimals, &v) <= 0 || !v)
            return {};
        const QString text = withoutTrailingNuls(v, 64);
        px->free(px, v);
        return text;
    }
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::Graphic: {
        char* v = nullptr;
        int mod = 0;
        int size = 0;
        const int got = f.type == ParadoxType::Graphic ? PX_get_data_graphic(px, data, len, &mod, &size, &v)
                                                       : PX_get_data_blob(px, data, len, &mod, &size, &v);
        // Checked before got, so a read cut short at the end of the memo or table file is reported
        // as an incomplete file, whatever pxlib returned.
        if (doc_->shortMemoRead || doc_->shortTableRead) {
            if (v)
                px->free(px, v);
            throw ParadoxError(QStringLiteral("%1: arquivo de memos incompleto ou danificado: o campo %2 do registro %3 "
                                              "passa do fim do arquivo")
                                   .arg(memoPath_.isEmpty() ? path_ : memoPath_, f.name)
                                   .arg(row + 1));
        }
        if (got < 0)
            throw ParadoxError(QStringLiteral("%1: campo %2 do registro %3 ilegível%4")
                                   .arg(path_, f.name)
                                   .arg(row + 1)
                                   .arg(doc_->lastError.isEmpty() ? QString()
                                                                  : QStringLiteral(" (%1)").arg(doc_->lastError)));
        // A zero return, a missing buffer or a size of zero is an empty field; any buffer that did
        // come back is freed.
        if (got == 0 || !v || size <= 0) {
            if (v)
                px->free(px, v);
            return {};
        }
        QByteArray bytes(v, size);
        px->free(px, v);
        // Blob and graphic data are returned as raw bytes; only memo text is decoded.
        if (f.type != ParadoxType::Memo)
            return bytes;
        // Memo text may carry a closing NUL.
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        return decodeCodePage(bytes, codePage());
    }
    case ParadoxType::Bytes: {
        char* v = nullptr;
        if (PX_get_data_bytes(px, data, len, &v) <= 0 || !v)
            return {};
        // All len bytes are kept, NULs included.
        QByteArray bytes(v, len);
        px->free(px, v);
        return bytes;
    }
    case ParadoxType::Unknown:
        break;
    }
    return {};
}

// Looks through every other process's open descriptors once, and remembers which of the given
// files each process holds open for writing.
OpenForWriting OpenForWriting::scan(const QStringList& files)
{
    OpenForWriting out;
    // Files are matched by device and inode, so a path spelled differently, or a hard link to the
    // same file, still matches.
    QSet<QPair<quint64, quint64>> wanted;
    for (const QString& f : files) {
        const FileState s = stateOf(f);
        if (s.exists)
            wanted.insert({s.device, s.inode});
    }
    // When none of the files exist there is nothing to look for, and /proc is not read.
    if (wanted.isEmpty())
        return out;
    // Plain directory reads: /proc holds every process's descriptors, and QDir would
    // look at each entry once more to classify it.
    auto entries = [](const QByteArray& dir) {
        QList<QByteArray> names;
        if (DIR* d = ::opendir(dir.constData())) {
            while (const dirent* e = ::readdir(d))
                if (e->d_name[0] >= '0' && e->d_name[0] <= '9')
                    names << QByteArray(e->d_name);
            ::closedir(d);
        }
        return names;
    };
    const QByteArray self = QByteArray::number(::getpid());
    // Only entries starting with a digit are kept, as process ids. This process is skipped, so the
    // importer's own open files are not reported.
    for (const QByteArray& pid : entries("/proc")) {
        if (pid == self)
            continue;
        const QByteArray process = "/proc/" + pid;
        for (const QByteArray& fd : entries(process + "/fd")) {
            struct stat st {};
            // stat follows the descriptor's link to the file itself. Pipes, sockets and
            // descriptors closed in the meantime either fail or are not regular files, and are
            // skipped. A process whose fd folder cannot be read yields no entries at all.
            if (::stat((process + "/fd/" + fd).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
            if (!wanted.contains(id))
                continue;
            // "flags:\t0100002": the open flags in octal; the two lowest bits are the access mode.
            QFile info(QString::fromLatin1(process + "/fdinfo/" + fd));
            if (!info.open(QIODevice::ReadOnly))
                continue;
            bool writing = false;
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (!line.startsWith("flags:"))
                    continue;
                bool ok = false;
                // For example, flags 0100002 read as octal leave 2 under O_ACCMODE, which is not
                // O_RDONLY, so the file counts as open for writing.
                const int flags = line.mid(6).trimmed().toInt(&ok, 8);
                writing = ok && (flags & O_ACCMODE) != O_RDONLY;
                break;
            }
            if (!writing)
                continue;
            QFile comm(QString::fromLatin1(process + "/comm"));
            const QString name =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            // Keyed by device and inode. When several processes write the same file, the last one
            // found replaces the others.
            out.holders_.insert(id, QStringLiteral("%1 (processo %2)")
                                        .arg(name.isEmpty() ? QStringLiteral("?") : name, QString::fromLatin1(pid)));
        }
    }
    return out;
}

QString OpenForWriting::holder(const QString& path) const
{
    // The path's device and inode are taken now, and a file missing now gives an empty string.
    const FileState s = stateOf(path);
    if (!s.exists)
        return {};
    return holders_.value({s.device, s.inode});
}

// Gives a Portuguese reason why the table cannot be read now, or an empty string when nothing
// holds it.
QString tableInUse(const QString& tablePath, const OpenForWriting& writers)
{
    const QFileInfo info(tablePath);
    const QString base = info.completeBaseName();
    // A lock file beside the table is reported before any writer found in /proc.
    const QString lock = findFileIgnoringCase(info.absolutePath(), base + QStringLiteral(".LCK"));
    if (!lock.isEmpty())
        return QStringLiteral("a tabela está aberta em outro programa: há o arquivo de bloqueio %1 (feche o sistema "
                              "antigo; se nenhum programa estiver usando a tabela, apague esse arquivo)")
            .arg(QDir::toNativeSeparators(lock));
    const QString memo = findFileIgnoringCase(info.absolutePath(), base + QStringLiteral(".MB"));
    // The table is checked before the memo, and a missing memo (empty path) is skipped. The first
    // file that has a writer is the one reported.
    for (const QString& file : {tablePath, memo}) {
        if (file.isEmpty())
            continue;
        const QString who = writers.holder(file);
        if (!who.isEmpty())
            return QStringLiteral("o arquivo %1 está aberto para gravação por %2 (feche o sistema antigo)")
                .arg(QDir::toNativeSeparators(file), who);
    }
    return {};
}

}  // namespace paradox
