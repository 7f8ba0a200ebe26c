#include "reports/TextReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <cmath>
#include <vector>

#include "common/Parameters.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "reports/PrintSystem.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"

namespace reports {

namespace {

constexpr char16_t kEndOfLine = 26;  // a cell holding it ends its line
const QByteArray kSixLinesPerInch("\x1b"
                                  "2");

// The page buffer: one character per cell, allocated once for the process. A cell that
// holds a whole control sequence keeps it in `sequences`; `sequencesOnLine` tells the
// lines that have any, so plain lines are never looked up. LimpaPagina clears only the
// lines written since the last clearing.
class PageBuffer {
public:
    PageBuffer() : chars_(std::size_t(kPageLines) * kPageColumns, u' '), sequencesOnLine_(kPageLines + 1, 0) {}

    static bool inside(int line, int column)
    {
        return line >= 1 && line <= kPageLines && column >= 1 && column <= kPageColumns;
    }

    void clear()
    {
        for (int line = 1; line <= highestWritten_; ++line)
            std::fill_n(&chars_[index(line, 1)], kPageColumns, u' ');
        highestWritten_ = 0;
        sequences_.clear();
        std::fill(sequencesOnLine_.begin(), sequencesOnLine_.end(), 0);
    }

    void putChar(int line, int column, QChar c)
    {
        if (!inside(line, column))
            return;
        dropSequence(line, column);
        chars_[index(line, column)] = c.unicode();
        touch(line);
    }

    void putSequence(int line, int column, const QString& sequence)
    {
        if (!inside(line, column))
            return;
        if (sequence.size() == 1) {
            putChar(line, column, sequence[0]);
            return;
        }
        const int i = index(line, column);
        if (!sequences_.contains(i))
            ++sequencesOnLine_[line];
        sequences_.insert(i, sequence);
        touch(line);
    }

    QString cell(int line, int column) const
    {
        if (!inside(line, column))
            return {};
        if (sequencesOnLine_[line] > 0) {
            const auto it = sequences_.constFind(index(line, column));
            if (it != sequences_.constEnd())
                return *it;
        }
        return QString(QChar(chars_[index(line, column)]));
    }

    // Appends the raw text of a line's first `width` cells, up to a cell holding
    // character 26; a line of nothing but blanks becomes a single blank.
    void appendLine(QByteArray& out, int line, int width) const
    {
        const int start = out.size();
        bool blank = true;
        const int last = std::min(width, kPageColumns);
        const char16_t* row = &chars_[index(line, 1)];
        const bool withSequences = sequencesOnLine_[line] > 0;
        for (int column = 1; column <= last; ++column) {
            if (withSequences) {
                const auto it = sequences_.constFind(index(line, column));
                if (it != sequences_.constEnd()) {
                    out += toWindows1252(*it);
                    blank = false;
                    continue;
                }
            }
            const char16_t c = row[column - 1];
            if (c == kEndOfLine)
                break;
            if (c != u' ')
                blank = false;
            appendWindows1252(out, c);
        }
        if (blank) {
            out.truncate(start);
            out += ' ';
        }
        out += "\r\n";
    }

    static void appendWindows1252(QByteArray& out, char16_t c)
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            return;
        }
        out += windows1252Extra(c);
    }

private:
    static int index(int line, int column) { return (line - 1) * kPageColumns + (column - 1); }

    void touch(int line) { highestWritten_ = std::max(highestWritten_, line); }

    void dropSequence(int line, int column)
    {
        if (sequencesOnLine_[line] > 0 && sequences_.remove(index(line, column)))
            --sequencesOnLine_[line];
    }

    // The characters Windows-1252 places in 0x80..0x9F.
    static char windows1252Extra(char16_t c)
    {
        static const char16_t high[32] = {
            0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        for (int i = 0; i < 32; ++i) {
            if (high[i] != 0 && high[i] == c)
                return char(0x80 + i);
        }
        return '?';
    }

    std::vector<char16_t> chars_;
    QHash<int, QString> sequences_;
    std::vector<int> sequencesOnLine_;
    int highestWritten_ = kPageLines;  // the first clearing covers the whole buffer
};

PageBuffer& buffer()
{
    static PageBuffer b;
    return b;
}

// The open output of a text-mode report.
struct Output {
    QFile file;
    QString queue;  // print queue that gets the file when the report closes
    bool progressShown = false;
    bool failed = false;  // the output could not be opened or written: nothing more goes to it
};

Output& output()
{
    static Output o;
    return o;
}

bool isRemoteDestination(const PrintState& s)
{
    return s.destination == u'V' || s.destination == u'T';
}

// A print file the print system did not take: kept under a name of its own, so the next
// report to the same queue does not overwrite it; the operator is told where it is.
void keepRefusedFile(const QString& queue, const QString& path, const QString& words)
{
    const QFileInfo info(path);
    const QString kept = info.dir().filePath(info.completeBaseName() + desktop::clock().now().toString(
                                                 QStringLiteral("'_'yyyyMMdd'_'hhmmss")) + QStringLiteral(".prn"));
    const QString where = QFile::rename(path, kept) ? kept : path;
    const QString crlf = QStringLiteral("\r\n");
    desktop::dialogs().messageDlg(QStringLiteral("Não foi possível imprimir na impressora \"%1\":").arg(queue) + crlf +
                                      words + crlf + crlf + QStringLiteral("O relatório foi mantido no arquivo:") +
                                      crlf + QDir::toNativeSeparators(where),
                                  desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// The output could not be opened: the operator hears why, and the report writes into nothing.
void openFailed(Output& o)
{
    o.failed = true;
    const QString crlf = QStringLiteral("\r\n");
    desktop::dialogs().messageDlg(QStringLiteral("Não foi possível abrir o arquivo de impressão:") + crlf +
                                      QDir::toNativeSeparators(o.file.fileName()) + crlf + o.file.errorString() +
                                      crlf + crlf + QStringLiteral("O relatório não foi impresso."),
                                  desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// Writes all of `bytes`: a write the system takes only in part is followed by one for the
// rest, so a full disk ends in a refusal that names itself.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A write that did not go through whole (a full disk, a device gone): what was written
// is not handed on. A print file is deleted, so no truncated report is left to print or
// view; a device keeps what it already took. The operator hears it once per report.
void writeFailed(Output& o)
{
    o.failed = true;
    const QString path = o.file.fileName();
    const QString words = o.file.errorString();
    o.file.close();
    const bool regularFile = QFileInfo(path).isFile();
    const bool removed = regularFile && QFile::remove(path);
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Não foi possível gravar o relatório no arquivo de impressão:") + crlf +
                   QDir::toNativeSeparators(path) + crlf + words;
    if (removed)
        text += crlf + crlf + QStringLiteral("O arquivo incompleto foi apagado e o relatório não foi impresso.");
    else if (regularFile)
        text += crlf + crlf + QStringLiteral("O arquivo ficou incompleto e o relatório não foi impresso.");
    desktop::dialogs().messageDlg(text, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

void repaint()
{
    if (printHooks().processEvents)
        printHooks().processEvents();
}

// The first line of the client's ImpTmp.txt with its first ":" removed ("D:IMPRESSAO" →
// "DIMPRESSAO"); empty when the file is missing or unreadable.
QString clientPrintDirectory()
{
    QFile f(QDir(remoteDriveRoot()).filePath(QStringLiteral("C/ImpTmp.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString line = QString::fromLatin1(f.readLine()).trimmed();
    const int colon = line.indexOf(u':');
    if (colon >= 0)
        line.remove(colon, 1);
    return line;
}

// The folder the print file of a remote-desktop printing run goes to.
QString remotePrintFolder(PrintState& s)
{
    const QDir root(remoteDriveRoot());
    s.remotePrintDir = clientPrintDirectory();
    if (!s.remotePrintDir.isEmpty())
        return root.filePath(s.remotePrintDir);
    s.remoteSubdir = common::ParamText(QString::fromLatin1(shell::kZelvar),
                                       QString::number(shell::loginContext().Filial), QStringLiteral("DirImpTmp"));
    if (s.remoteSubdir.isEmpty())
        s.remoteSubdir = QStringLiteral("C");
    const QString folder = root.filePath(s.remoteSubdir);
    if (s.remoteSubdir != QLatin1String("C") && !QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

// The print file of destinations 'V' and 'T'.
QString printFilePath(PrintState& s)
{
    if (!s.outputFileOverride.isEmpty())
        return s.outputFileOverride;
    const QString name = tempPrintFileName(desktop::clock().now());
    QString folder;
    if (shell::loginContext().TermServ) {
        folder = remotePrintFolder(s);
        output().progressShown = bool(printHooks().progressShow);
        if (output().progressShown)
            printHooks().progressShow(QDir(folder).filePath(name));
    } else {
        folder = desktop::Paths::printDir();
        QDir().mkpath(folder);
    }
    removeEarlierPrintFiles(folder, name);
    return QDir(folder).filePath(name);
}

// Delphi's FloatToStr of a day fraction: at most 15 significant digits, no exponent.
QString dayFractionText(double fraction)
{
    if (fraction <= 0)
        return QStringLiteral("0");
    const int decimals = 14 - int(std::floor(std::log10(fraction)));
    QString text = QString::number(fraction, 'f', decimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

}  // namespace

PrintState& printState()
{
    static PrintState s;
    return s;
}

PrintHooks& printHooks()
{
    static PrintHooks h{.openFile = {},
                        .graphicPage = {},
                        .graphicFinish = {},
                        .progressShow = {},
                        .progressCaption = {},
                        .progressClose = {},
                        .processEvents = {}};
    return h;
}

QString remoteDriveRoot()
{
    const QString configured = desktop::Settings::value(QStringLiteral("print/remoteDriveRoot")).toString();
    if (configured.isEmpty())
        return QDir(desktop::Paths::home()).filePath(QStringLiteral("tsclient"));
    return QDir(desktop::Paths::home()).filePath(configured);  // a relative path is under the home folder
}

QString defaultPrintTarget()
{
    return desktop::Settings::value(QStringLiteral("print/defaultTarget")).toString();
}

QString cellText(int line, int column)
{
    return buffer().cell(line, column);
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        PageBuffer::appendWindows1252(out, c.unicode());
    return out;
}

QString tempPrintFileName(const QDateTime& now)
{
    const qint64 serial = QDate(1899, 12, 30).daysTo(now.date());
    const double fraction = now.time().msecsSinceStartOfDay() / 86400000.0;
    QString name = QStringLiteral("TMP") + QString::number(serial) + dayFractionText(fraction);
    name.remove(u'.').remove(u',');
    return name + QStringLiteral(".IMP");
}

void removeEarlierPrintFiles(const QString& folder, const QString& newName)
{
    const QDir dir(folder);
    const QString day = newName.left(8);
    for (const QString& f : dir.entryList({QStringLiteral("Tmp*.IMP")}, QDir::Files)) {
        if (f.left(8).compare(day, Qt::CaseInsensitive) != 0)
            QFile::remove(dir.filePath(f));
    }
}

RawTarget resolvePrintTarget(const QString& target)
{
    const QDir printDir(desktop::Paths::printDir());
    const bool lpt1 = target.isEmpty() || target.compare(QLatin1String("LPT1"), Qt::CaseInsensitive) == 0;
    QString t = target;
    if (lpt1) {
        t = defaultPrintTarget();
        // No default printer configured: the text stays in a file named LPT1 in the print folder.
        if (t.isEmpty() || t.compare(QLatin1String("LPT1"), Qt::CaseInsensitive) == 0)
            return {printDir.filePath(QStringLiteral("LPT1")), {}};
    }
    if (t.startsWith(u'/'))
        return {t, {}};
    // "BROWSER" and "EXCEL" produce no browser page or spreadsheet: the text goes to a file
    // of that name, kept in the print folder rather than wherever the program was started.
    if (t == QLatin1String("BROWSER") || t == QLatin1String("EXCEL"))
        return {printDir.filePath(t), {}};
    return {printDir.filePath(t + QStringLiteral(".prn")), t};
}

QString outputPath()
{
    return output().file.isOpen() ? output().file.fileName() : QString();
}

bool outputFailed()
{
    return output().failed;
}

void AbreRelatorio()
{
    PrintState& s = printState();
    if (s.mode != u'T')
        return;
    Output& o = output();
    if (o.file.isOpen())
        o.file.close();
    o.queue.clear();
    o.progressShown = false;
    o.failed = false;
    QString path;
    if (isRemoteDestination(s)) {
        path = printFilePath(s);
    } else {
        const RawTarget target = resolvePrintTarget(s.printTarget);
        if (!target.queue.isEmpty())
            QDir().mkpath(QFileInfo(target.path).absolutePath());
        path = target.path;
        o.queue = target.queue;
    }
    o.file.setFileName(path);
    // Unbuffered: each page is one write, whose result tells at once whether it went whole.
    if (!o.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        openFailed(o);
}

void LimpaPagina()
{
    buffer().clear();
}

void CabecalhoPagina(const QString& title, const QString& subtitle)
{
    PrintState& s = printState();
    ImprimePagina();
    LimpaPagina();
    const shell::LoginContext& ctx = shell::loginContext();
    const QDateTime now = desktop::clock().now();
    const int labels = s.pageWidth - 15;
    EscreveTexto(1, 1, ctx.NomeSistema + QStringLiteral(":") + ctx.FilialNome);
    EscreveTexto(1, labels, QStringLiteral("DATA.:") + desktop::formatDate(now.date()));
    EscreveTexto(2, 1, QStringLiteral("SISTEMA: ZELVAR INFORMATICA LTDA"));
    EscreveTexto(2, labels, QStringLiteral("HORA.:  ") + now.time().toString(QStringLiteral("hh:mm:ss")));
    EscreveTexto(3, 1, title);
    EscreveTexto(3, labels, QStringLiteral("PAG..:") + QString::asprintf("%10.10d", s.pageNumber));
    int line = 4;
    if (!subtitle.isEmpty())
        EscreveTexto(line++, 1, subtitle);
    EscreveTexto(line, 1, QString(s.pageWidth, u'-'));
    s.currentLine = line;
}

void EscreveTexto(int line, int column, const QString& text)
{
    if (text.isEmpty())
        return;
    PageBuffer& b = buffer();
    if (text[0] < u' ') {
        b.putSequence(line, column, text);
        return;
    }
    for (int k = 0; k < text.size(); ++k)
        b.putChar(line, column + k, text[k]);
}

void ImprimePagina()
{
    PrintState& s = printState();
    if (s.pageNumber == 0) {
        s.pageNumber = 1;
        return;
    }
    if (s.mode == u'G') {
        if (printHooks().graphicPage)
            printHooks().graphicPage();
    } else {
        Output& o = output();
        const PageBuffer& b = buffer();
        const int lines = std::min(s.pageLength, kPageLines);
        QByteArray page;
        page.reserve(lines * (s.pageWidth + 2) + 8);
        if (!s.compression.isEmpty())
            page += toWindows1252(s.compression) + kSixLinesPerInch;
        const bool progress = o.progressShown && printHooks().progressCaption;
        for (int line = 1; line <= lines; ++line) {
            b.appendLine(page, line, s.pageWidth);
            if (progress) {
                printHooks().progressCaption(QStringLiteral("Pagina: %1   Linha: %2").arg(s.pageNumber).arg(line));
                repaint();
            }
        }
        if (o.file.isOpen() && !o.failed && !writeWhole(o.file, page))
            writeFailed(o);
    }
    ++s.pageNumber;
}

void FechaRelatorio()
{
    PrintState& s = printState();
    if (s.mode != u'T') {
        if (printHooks().graphicFinish)
            printHooks().graphicFinish();
        return;
    }
    repaint();
    Output& o = output();
    const QString path = o.file.fileName();
    bool written = o.file.isOpen() && !o.failed;
    o.file.close();
    if (written && o.file.error() != QFileDevice::NoError) {
        writeFailed(o);  // the file system said no only when the file was closed
        written = false;
    }
    if (written && !o.queue.isEmpty()) {
        const HandOver handed = handToQueue(o.queue, path);
        if (handed.taken)
            QFile::remove(path);  // the print system keeps its own copy
        else
            keepRefusedFile(o.queue, path, handed.message);
    }
    if (written && s.destination == u'V' && s.pageNumber > 0 && s.outputFileOverride.isEmpty() &&
        printHooks().openFile)
        printHooks().openFile(path);
    if (written && s.destination == u'T') {
        const QString crlf = QStringLiteral("\r\n");
        desktop::dialogs().messageDlg(QStringLiteral("O relatorio já pode ser impresso...") + crlf +
                                          QStringLiteral("o arquivo foi gerado na pasta") + crlf +
                                          QStringLiteral("C:\\") + crlf +
                                          QStringLiteral("Minimize o Remote Desktop, e dê um duplo clique no") +
                                          crlf + QStringLiteral("ícone ImpTmp do seu desktop.") + crlf +
                                          QStringLiteral(" ") + crlf,
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
    }
    if (o.progressShown && isRemoteDestination(s) && printHooks().progressClose)
        printHooks().progressClose();
    o.progressShown = false;
    o.queue.clear();
}

}  // namespace reports
