#pragma once
// The graphic report engine: a page is a small layout of captions, printed values, blanks
// to be filled in by hand, memo text, pictures, frames and lines, placed in millimetres
// from the paper's top-left corner. The same page is painted onto a printer, a PDF file, an
// image or Qt's print preview.
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace reports {

struct TextStyle {
    double points = 9;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

class ComposedPage {
public:
    enum class Kind { Label, Value, Blank, Memo, Picture, Frame, Line };
    struct Item {
        Kind kind = Kind::Label;
        QRectF rect;  // millimetres; a line runs from its top-left to its bottom-right corner
        QString text;  // the text, the blank's caption or the picture's file
        TextStyle style;
    };

    explicit ComposedPage(QPageLayout::Orientation orientation = QPageLayout::Portrait);

    // A caption, on one line.
    void label(const QRectF& mm, const QString& text, const TextStyle& style = {});
    // A value from the data, on one line, cut at the rectangle's end.
    void value(const QRectF& mm, const QString& text, const TextStyle& style = {});
    // A caption followed by a line to write on, up to the rectangle's right end.
    void blank(const QRectF& mm, const QString& caption, const TextStyle& style = {});
    // Text of several lines, wrapped at words within the rectangle; what does not fit is cut.
    void memo(const QRectF& mm, const QString& text, const TextStyle& style = {});
    // A picture file scaled into the rectangle, keeping its proportions. A file that is
    // missing or cannot be read leaves the rectangle empty.
    void picture(const QRectF& mm, const QString& file);
    void frame(const QRectF& mm);
    void line(const QPointF& from, const QPointF& to);

    QPageLayout::Orientation orientation() const { return orientation_; }
    QSizeF paperSize() const;  // millimetres, A4 in the page's orientation
    const QList<Item>& items() const { return items_; }

private:
    QPageLayout::Orientation orientation_;
    QList<Item> items_;
};

struct ComposedDocument {
    QString title;
    QList<ComposedPage> pages;
};

// Paints the page with its paper's top-left corner at the painter's origin, at the device's
// resolution.
void paintPage(QPainter& painter, const ComposedPage& page);
// The page on a white image at `dpi` dots per inch.
QImage renderComposedPage(const ComposedPage& page, int dpi = 96);
// Every page into a PDF file; false when the file cannot be written.
bool writeComposedPdf(const ComposedDocument& doc, const QString& path);
// Every page onto `printer` (its whole paper); false when the printer cannot be opened.
bool printComposed(const ComposedDocument& doc, QPrinter& printer);
// Qt's print preview of the document, from where the operator prints it (a modal window
// run through desktop::execModal).
void previewComposed(const ComposedDocument& doc, QWidget* parent = nullptr);

}  // namespace reports
