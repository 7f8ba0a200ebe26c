/*
 * Lays out a page as a list of items placed in millimetres and paints that list onto any paint
 * device. A ComposedPage only records items in the order they are added. paintPage turns
 * millimetres into device units from the device's logical DPI and hands each item to the drawing
 * helper for its kind, so later items are drawn over earlier ones. The image, PDF, printer and
 * preview outputs all paint through paintPage, which means a page looks the same on each of them.
 */
#include "reports/ui/PageComposer.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPaintDevice>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include "desktop/ui/QtDialogs.h"

namespace reports {

namespace {

// Every text item uses this sans family at the style's size and weight, and the style hint picks a
// substitute when the family is not installed.
QFont fontOf(const TextStyle& style)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(style.points);
    f.setBold(style.bold);
    return f;
}

// Millimetres to the device's units.
struct Scale {
    // Device units per millimetre. At 300 dpi this is 300 / 25.4 ≈ 11.81, so a 10 mm width becomes
    // about 118 units.
    double perMm;
    QRectF operator()(const QRectF& mm) const
    {
        return {mm.x() * perMm, mm.y() * perMm, mm.width() * perMm, mm.height() * perMm};
    }
    QPointF operator()(const QPointF& mm) const { return mm * perMm; }
};

void drawOneLine(QPainter& p, const QRectF& r, const QString& text, const TextStyle& style)
{
    // Building the font against the paint device makes its point size follow the device's
    // resolution, so text keeps its size relative to the millimetre scale.
    p.setFont(QFont(fontOf(style), p.device()));
    const QFontMetricsF metrics(p.font());
    // simplified turns line breaks and runs of whitespace into single spaces. The text is then
    // elided on the right to fit the rectangle's width.
    const QString shown = metrics.elidedText(text.simplified(), Qt::ElideRight, r.width());
    p.drawText(r, int(style.align) | Qt::TextSingleLine, shown);
}

void drawBlank(QPainter& p, const QRectF& r, const QString& caption, const TextStyle& style, double perMm)
{
    p.setFont(QFont(fontOf(style), p.device()));
    const QFontMetricsF metrics(p.font());
    // The caption's width includes one trailing space, so the writing line begins a space after
    // the caption.
    const double captionWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption + QLatin1Char(' '));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    // The line is placed at the vertical centre plus half the ascent, which is about where the
    // baseline of the vertically centred caption falls.
    const double baseline = r.center().y() + metrics.ascent() / 2;
    const double start = r.left() + captionWidth;
    // The line is drawn only when more than 1 mm of room is left after the caption. It is 0.2 mm
    // thick and stops 0.5 mm short of the right edge.
    if (start + perMm < r.right()) {
        p.save();
        p.setPen(QPen(Qt::black, 0.2 * perMm));
        p.drawLine(QPointF(start, baseline), QPointF(r.right() - 0.5 * perMm, baseline));
        p.restore();
    }
}

void drawMemo(QPainter& p, const QRectF& r, const QString& text, const TextStyle& style)
{
    p.setFont(QFont(fontOf(style), p.device()));
    p.save();
    p.setClipRect(r);
    const QFontMetricsF metrics(p.font());
    double y = r.top();
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    // CRLF is turned into LF first, so no carriage return is left in the text. Each paragraph is
    // then laid out on its own, below the previous one.
    for (const QString& paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        QTextLayout layout(paragraph, p.font(), p.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(r.width());
            // A line that would pass the rectangle's bottom (with a 0.01 tolerance) ends the
            // layout, and the check after endLayout stops any further paragraphs.
            if (y + metrics.height() > r.bottom() + 0.01)
                break;
            // Lines are placed relative to the rectangle's top, because the layout is drawn with
            // its origin at r.topLeft().
            line.setPosition(QPointF(0, y - r.top()));
            y += metrics.height();
        }
        layout.endLayout();
        layout.draw(&p, r.topLeft());
        if (y + metrics.height() > r.bottom() + 0.01)
            break;
    }
    p.restore();
}

void drawPicture(QPainter& p, const QRectF& r, const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    QSizeF size = image.size();
    // Example: a 400×200 image in a 50×50 mm rectangle scales to 50×25 mm and is centred, which
    // leaves 12.5 mm above and below it.
    size.scale(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.drawImage(target, image);
}

std::unique_ptr<QPdfWriter> pdfWriter(const QString& path, const QString& title, QPageLayout::Orientation o)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(300);
    // An A4 page with no margins, so millimetre coordinates start at the paper's corner.
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF()));
    writer->setTitle(title);
    return writer;
}

}  // namespace

ComposedPage::ComposedPage(QPageLayout::Orientation orientation) : orientation_(orientation) {}

void ComposedPage::label(const QRectF& mm, const QString& text, const TextStyle& style)
{
    items_.append({Kind::Label, mm, text, style});
}

void ComposedPage::value(const QRectF& mm, const QString& text, const TextStyle& style)
{
    items_.append({Kind::Value, mm, text, style});
}

void ComposedPage::blank(const QRectF& mm, const QString& caption, const TextStyle& style)
{
    items_.append({Kind::Blank, mm, caption, style});
}

void ComposedPage::memo(const QRectF& mm, const QString& text, const TextStyle& style)
{
    TextStyle s = style;
    // The style's alignment is replaced with top-left for memo items.
    s.align = Qt::AlignLeft | Qt::AlignTop;
    items_.append({Kind::Memo, mm, text, s});
}

void ComposedPage::picture(const QRectF& mm, const QString& file)
{
    items_.append({Kind::Picture, mm, file, {}});
}

void ComposedPage::frame(const QRectF& mm)
{
    items_.append({Kind::Frame, mm, {}, {}});
}

void ComposedPage::line(const QPointF& from, const QPointF& to)
{
    // The line is stored as a rectangle from `from` to `to`, which may have a negative width or
    // height. paintPage draws it from topLeft to bottomRight, which are exactly `from` and `to`.
    items_.append({Kind::Line, QRectF(from, to), {}, {}});
}

QSizeF ComposedPage::paperSize() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // Landscape swaps the sides, so 210×297 mm becomes 297×210 mm.
    return orientation_ == QPageLayout::Portrait ? a4 : a4.transposed();
}

void paintPage(QPainter& painter, const ComposedPage& page)
{
    // The horizontal DPI is used for both axes.
    const Scale mm{painter.device()->logicalDpiX() / 25.4};
    painter.save();
    // This 0.25 mm pen is used for frames and lines. The save and restore here leave the caller's
    // painter settings unchanged.
    painter.setPen(QPen(Qt::black, 0.25 * mm.perMm));
    painter.setBrush(Qt::NoBrush);
    for (const ComposedPage::Item& item : page.items()) {
        const QRectF r = mm(item.rect);
        switch (item.kind) {
        case ComposedPage::Kind::Label:
        case ComposedPage::Kind::Value: drawOneLine(painter, r, item.text, item.style); break;
        case ComposedPage::Kind::Blank: drawBlank(painter, r, item.text, item.style, mm.perMm); break;
        case ComposedPage::Kind::Memo: drawMemo(painter, r, item.text, item.style); break;
        case ComposedPage::Kind::Picture: drawPicture(painter, r, item.text); break;
        case ComposedPage::Kind::Frame: painter.drawRect(r); break;
        case ComposedPage::Kind::Line: painter.drawLine(r.topLeft(), r.bottomRight()); break;
        }
    }
    painter.restore();
}

QImage renderComposedPage(const ComposedPage& page, int dpi)
{
    const QSizeF paper = page.paperSize();
    // At 96 dpi, A4 portrait is 210/25.4×96 ≈ 793.7 → 794 by 297/25.4×96 ≈ 1122.5 → 1123 pixels.
    // The dots-per-metre value is set so that logicalDpiX reads back as `dpi`.
    QImage image(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter, page);
    return image;
}

bool writeComposedPdf(const ComposedDocument& doc, const QString& path)
{
    // An empty document writes no file and returns false.
    if (doc.pages.isEmpty())
        return false;
    auto writer = pdfWriter(path, doc.title, doc.pages.first().orientation());
    QPainter painter;
    if (!painter.begin(writer.get()))
        return false;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // The page orientation is set before newPage so that the new page takes it.
            writer->setPageOrientation(doc.pages[i].orientation());
            writer->newPage();
        }
        paintPage(painter, doc.pages[i]);
    }
    return painter.end();
}

bool printComposed(const ComposedDocument& doc, QPrinter& printer)
{
    // An empty document prints nothing and returns true.
    if (doc.pages.isEmpty())
        return true;
    // Full-page mode puts the painter's origin at the paper's corner instead of the printable
    // area's corner.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageOrientation(doc.pages.first().orientation());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, doc.pages[i]);
    }
    return painter.end();
}

void previewComposed(const ComposedDocument& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(doc.title);
    // Each time the preview asks for pages, they are painted onto its printer through
    // printComposed. The document is captured by reference.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&doc](QPrinter* p) { printComposed(doc, *p); });
    preview.resize(900, 1000);
    desktop::execModal(preview);
}

}  // namespace reports
