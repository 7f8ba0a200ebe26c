#include "reports/ui/PrintGraphic.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/Dialogs.h"
#include "reports/PrintSystem.h"
#include "desktop/Outside.h"
#include "reports/TextReport.h"
#include "reports/ui/VisualizaRelatorio.h"
#include "shell/LoginContext.h"

namespace reports {

namespace {

QPageLayout::Orientation orientationOf(const PrintState& s)
{
    return s.orientation == u'R' ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// A cell holding a printer control sequence (it starts with a control character) is a
// command for a dot-matrix printer: on a drawn page it shows nothing but keeps its width.
bool drawnCell(const QString& cell)
{
    return !cell.isEmpty() && cell[0] >= u' ' && cell != QLatin1String(" ");
}

// A graphic report that goes to a file: one PDF for all its pages.
struct PdfReport {
    QString path;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
};

PdfReport& pdfReport()
{
    static PdfReport r;
    return r;
}

bool graphicGoesToFile(const PrintState& s)
{
    return s.destination == u'V' || !s.outputFileOverride.isEmpty();
}

std::unique_ptr<QPdfWriter> newPdfWriter(const PrintState& s, const QString& path)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(300);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageOrientation(orientationOf(s));
    writer->setTitle(shell::loginContext().NomeSistema);
    return writer;
}

void pdfPage()
{
    const PrintState& s = printState();
    PdfReport& r = pdfReport();
    if (!r.painter) {
        r.path = s.outputFileOverride;
        if (r.path.isEmpty()) {
            QDir().mkpath(desktop::Paths::printDir());
            r.path = QDir(desktop::Paths::printDir())
                         .filePath(tempPrintFileName(desktop::clock().now()).replace(".IMP", ".pdf"));
        }
        r.writer = newPdfWriter(s, r.path);
        r.painter = std::make_unique<QPainter>();
        if (!r.painter->begin(r.writer.get())) {
            r.painter.reset();
            r.writer.reset();
            return;
        }
    } else {
        r.writer->newPage();
    }
    drawPage(*r.painter, s);
}

// A graphic report printing on a queue: once a page is refused the operator has been
// told, and the report's further pages are not offered again.
bool& printerRefused()
{
    static bool refused = false;
    return refused;
}

void cannotPrint(const QString& printer, const QString& words)
{
    printerRefused() = true;
    desktop::dialogs().messageDlg(
        QStringLiteral("Não foi possível imprimir na impressora \"%1\":").arg(printer) + QStringLiteral("\r\n") + words,
        desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// The print-setup dialog's printer writing to a file of its own ("Imprimir em arquivo").
void printerFilePage(QPrinter& printer, const PrintState& s)
{
    QPainter painter;
    const bool drawn = painter.begin(&printer);
    if (drawn)
        drawPage(painter, s);
    if (!drawn || !painter.end()) {
        printerRefused() = true;
        desktop::dialogs().messageDlg(
            QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(printer.outputFileName())),
            desktop::MsgKind::Error, desktop::Buttons::Ok);
    }
}

// One printed document per page, on the print system's queue named by the print target
// (else on the queue of the print-setup dialog): the page is drawn into a PDF of the
// printer's paper and handed to that queue, so an unknown or refusing queue is said to
// the operator instead of the page going to another printer or nowhere.
void printerPage()
{
    if (printerRefused())
        return;
    const PrintState& s = printState();
    QPrinter& printer = graphicPrinter();
    printer.setPageOrientation(orientationOf(s));
    printer.setDocName(shell::loginContext().NomeSistema);
    QString queue = resolvePrintTarget(s.printTarget).queue;
    if (queue.isEmpty()) {
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            printerFilePage(printer, s);
            return;
        }
        queue = printer.printerName();
    }
    if (queue.isEmpty()) {
        cannotPrint(s.printTarget, QStringLiteral("nenhuma impressora foi escolhida"));
        return;
    }
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("pagina.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPageLayout layout = printer.pageLayout();
        layout.setOrientation(orientationOf(s));
        writer.setPageLayout(layout);
        writer.setTitle(shell::loginContext().NomeSistema);
        QPainter painter;
        if (!scratch.isValid() || !painter.begin(&writer)) {
            cannotPrint(queue, QStringLiteral("a página não pôde ser preparada em ") + QDir::tempPath());
            return;
        }
        drawPage(painter, s);
        if (!painter.end()) {
            cannotPrint(queue, QStringLiteral("a página não pôde ser preparada em ") + QDir::tempPath());
            return;
        }
    }
    const HandOver handed = handDocumentToQueue(queue, pdf, shell::loginContext().NomeSistema, printer.copyCount());
    if (!handed.taken)
        cannotPrint(queue, handed.message);
}

void graphicPage()
{
    if (graphicGoesToFile(printState()))
        pdfPage();
    else
        printerPage();
}

void graphicFinish()
{
    printerRefused() = false;
    PdfReport& r = pdfReport();
    if (!r.painter)
        return;
    r.painter->end();
    r.painter.reset();
    r.writer.reset();
    const PrintState& s = printState();
    if (s.destination == u'V' && s.outputFileOverride.isEmpty() && printHooks().openFile)
        printHooks().openFile(r.path);
}

// Remote-desktop printing's progress window: the caption is all it shows.
std::unique_ptr<QDialog>& progressWindow()
{
    static std::unique_ptr<QDialog> w;
    return w;
}

void showProgress(const QString& caption)
{
    auto& w = progressWindow();
    w = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowTitleHint);
    w->setWindowTitle(caption);
    w->setFixedSize(300, 32);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    w->show();
}

}  // namespace

QFont pageFont(const PrintState& state)
{
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    int points = 12;
    if (state.compression == kCompressed)
        points = state.orientation == u'R' ? 7 : 8;
    f.setPointSize(points);
    return f;
}

void drawPage(QPainter& painter, const PrintState& state)
{
    const QFont font = pageFont(state);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const qreal charWidth = metrics.horizontalAdvance(u'M');
    const int lines = std::min(state.pageLength, kPageLines);
    const int width = std::min(state.pageWidth, kPageColumns);
    qreal top = 0;
    for (int line = 1; line <= lines; ++line) {
        qreal x = 0;
        for (int column = 1; column <= width; ++column) {
            const QString cell = cellText(line, column);
            if (drawnCell(cell))
                painter.drawText(QPointF(x, top + metrics.ascent()), cell);
            x += charWidth * cell.size();
        }
        top += metrics.height();
    }
}

QImage renderPage(const PrintState& state, int dpi)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), orientationOf(state), QMarginsF());
    const QRect pixels = layout.fullRectPixels(dpi);
    QImage image(pixels.size(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, state);
    return image;
}

QPrinter& graphicPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool writePagePdf(const PrintState& state, const QString& path)
{
    auto writer = newPdfWriter(state, path);
    QPainter painter;
    if (!painter.begin(writer.get()))
        return false;
    drawPage(painter, state);
    return painter.end();
}

bool writeTextPagesPdf(const QList<QStringList>& pages, const PrintState& state, const QString& path)
{
    auto writer = newPdfWriter(state, path);
    QPainter painter;
    if (!painter.begin(writer.get()))
        return false;
    const QFont font = pageFont(state);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const qreal charWidth = metrics.horizontalAdvance(u'M');
    // The printer puts six lines in an inch whatever the pitch (ESC "2" opens each page),
    // so a 66-line page fills an 11-inch form. A page of more lines than the paper holds
    // at that spacing is brought closer together until they all fit; the font's own
    // height plays no part.
    const int pageLines = std::max(1, state.pageLength);
    const qreal sixthOfAnInch = painter.device()->logicalDpiY() / 6.0;
    const qreal advance = std::min(sixthOfAnInch, qreal(painter.device()->height()) / pageLines);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer->newPage();
        qreal top = 0;
        for (const QString& line : pages[p]) {
            // Each run of characters between blanks is drawn at its first column.
            for (qsizetype i = 0; i < line.size();) {
                if (line[i] == u' ') {
                    ++i;
                    continue;
                }
                qsizetype end = i;
                while (end < line.size() && line[end] != u' ')
                    ++end;
                painter.drawText(QPointF(charWidth * qreal(i), top + metrics.ascent()), line.mid(i, end - i));
                i = end;
            }
            top += advance;
        }
    }
    return painter.end();
}

void installPrintOutput()
{
    PrintHooks& h = printHooks();
    // A text report's file is previewed here (and can be saved as PDF from there); a
    // graphic report's PDF goes to the desktop's viewer.
    h.openFile = [](const QString& path) {
        if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            desktop::outside().openUrl(QUrl::fromLocalFile(path), false);
        else
            openTextPreview(path);
    };
    h.graphicPage = graphicPage;
    h.graphicFinish = graphicFinish;
    h.progressShow = showProgress;
    h.progressCaption = [](const QString& caption) {
        if (progressWindow())
            progressWindow()->setWindowTitle(caption);
    };
    h.progressClose = [] { progressWindow().reset(); };
    h.processEvents = [] { QCoreApplication::processEvents(); };
}

}  // namespace reports
