#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace reports {

struct PrintState;

// Graphic mode: the page buffer drawn in a fixed-pitch font. "Courier New" is not on
// Linux desktops; Liberation Mono has the same letter widths.

// 12 points; 7 (portrait) or 8 (landscape) points when the compression code is character 15.
QFont pageFont(const PrintState& state);

// Draws the state's first page-length lines and page-width cells of the buffer from the
// top-left corner of `painter`'s device: each cell at x advancing by the width of "M"
// times the cell's length (a control-sequence cell is not drawn), each line one font height
// below the last.
void drawPage(QPainter& painter, const PrintState& state);

// The page drawn onto a white image of the device's page size at `dpi` dots per inch
// (the tour's picture of a graphic page).
QImage renderPage(const PrintState& state, int dpi = 96);

// The printer graphic mode prints on; the print-setup dialog edits it.
QPrinter& graphicPrinter();

// Writes the current buffer as a one-page PDF (A4, the state's orientation). False when
// the file cannot be written.
bool writePagePdf(const PrintState& state, const QString& path);

// A text report's printed pages (see reports/PrintedText.h) as a PDF, one PDF page per
// printed page, in the state's font, orientation and A4 page, each character in its
// column; the lines spaced as the printer spaces them (six to the inch, closer when the
// state's page length would not fit the paper so). False when the file cannot be written.
bool writeTextPagesPdf(const QList<QStringList>& pages, const PrintState& state, const QString& path);

// Makes the desktop's pieces the print engine's hooks: the viewer for destination 'V'
// (through the desktop's doors, which tell a viewer that does not start), graphic pages
// to the printer chosen (or, for destination 'V' and command-line files, to a PDF opened
// at the end), the remote-desktop progress window.
void installPrintOutput();

}  // namespace reports
