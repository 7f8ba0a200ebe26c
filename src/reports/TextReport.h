#pragma once
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The page-oriented text report engine every text report prints through: one page
// buffer of character cells, a fixed page header, and the output of each finished page
// as raw text (printer queue, device, file to view, remote-desktop drive) or drawn in a
// fixed-pitch font (graphic mode). One print state per process, kept between reports.
namespace reports {

inline constexpr int kPageLines = 5000;    // lines of the page buffer, numbered from 1
inline constexpr int kPageColumns = 300;   // columns of the page buffer, numbered from 1

inline const QString kCompressed = QString(QChar(15));  // compressed print
inline const QString kNormal = QString(QChar(18));      // back to normal print

struct PrintState {
    QString compression = kCompressed;  // kCompressed or kNormal (may be empty: no codes written)
    QChar mode = u'T';                  // 'T' raw text, 'G' graphic
    QChar destination = u'V';           // 'I' printer/port, 'V' view a file, '@' browser, '$' spreadsheet,
                                        // 'T' remote-desktop printing
    QChar orientation = u'R';           // 'R' portrait, 'P' landscape (graphic mode)
    int linesChosen = 66;               // lines per page chosen in the print dialog
    int pageLength = 66;                // lines per page used when a page is output
    int pageWidth = 132;                // characters per line
    int currentLine = 99;               // line the report is writing
    int pageNumber = 0;                 // 0 before the first page
    QString printerName;                // display name chosen last time
    QString printTarget;                // queue, device or file the raw text goes to
    QString remoteSubdir;               // folder on the remote-desktop client's drive
    QString remotePrintDir;             // folder read from the client's ImpTmp.txt
    // Set by the command-line reports (and tests): destination 'V' writes to this file
    // instead of a temporary print file, and nothing is opened afterwards.
    QString outputFileOverride;
};

PrintState& printState();

// Open the output for a text-mode report (graphic mode needs nothing). An output that
// cannot be opened is reported to the operator; the report then writes into nothing.
void AbreRelatorio();
// Every cell of the page buffer becomes a blank.
void LimpaPagina();
// Outputs the previous page, clears the buffer and writes the header of the new page;
// leaves the current line on the header's dashes line.
void CabecalhoPagina(const QString& title, const QString& subtitle);
// Puts a text into the buffer (see the engine for the control-sequence rule).
void EscreveTexto(int line, int column, const QString& text);
// Outputs the buffer as one page and advances the page number. A page the output does not
// take whole is reported, the print file deleted, and nothing more is written.
void ImprimePagina();
// Closes the output and finishes the destination's action (none after a failed output).
void FechaRelatorio();

// ---- Beyond the routines above: the pieces the windows, the command line and the
// tests reach.

// Where the Windows places of the print routines are on this system (settings of
// desktop::Settings, see README):
//   "C:\" (local print files, Printers.txt)  desktop::Paths::printDir()      (paths/print)
//   "\\tsclient\" (client's drives)          print/remoteDriveRoot          default <home>/tsclient
//   print target "LPT1" (also when empty)     print/defaultTarget            default empty: the file
//                                                                            LPT1 in the print folder
QString remoteDriveRoot();
QString defaultPrintTarget();

// The text of one cell ("" outside the buffer).
QString cellText(int line, int column);

// The temporary print file's name for a moment: "TMP" + date serial (days since
// 30/12/1899) + the day's fraction, "." and "," removed, + ".IMP".
QString tempPrintFileName(const QDateTime& now);
// Deletes the files "Tmp*.IMP" (any case) of `folder` whose first eight characters differ
// from those of `newName`: earlier days' files go, today's stay.
void removeEarlierPrintFiles(const QString& folder, const QString& newName);

// The raw-text destination a print target stands for: a file written directly, or a
// print queue that gets the file (written first to `path`) through `lp -o raw`.
struct RawTarget {
    QString path;
    QString queue;  // empty: the file at `path` is the destination itself
};
RawTarget resolvePrintTarget(const QString& target);

// The file AbreRelatorio opened last (empty when none could be opened).
QString outputPath();
// Whether the output of the text report opened last could not be opened or written
// whole. The operator was told; nothing of it was handed to a queue or opened, and a
// print file written in part was deleted.
bool outputFailed();

// Raw text in the single-byte Windows-1252 code the suite's printers expect; a character
// the code lacks becomes "?".
QByteArray toWindows1252(QStringView text);

// The desktop side of printing, replaceable (the windows install the real ones; tests
// install recorders). Unset members do nothing.
struct PrintHooks {
    // Destination 'V': open the file with the desktop's viewer.
    std::function<void(const QString& path)> openFile;
    // Graphic mode: draw the current buffer as one page; and finish the report.
    std::function<void()> graphicPage;
    std::function<void()> graphicFinish;
    // Remote-desktop printing's progress window: shown with a caption, caption changed
    // after each line (the screen repaints), closed.
    std::function<void(const QString& caption)> progressShow;
    std::function<void(const QString& caption)> progressCaption;
    std::function<void()> progressClose;
    // Lets the screen repaint.
    std::function<void()> processEvents;
};
PrintHooks& printHooks();

}  // namespace reports
