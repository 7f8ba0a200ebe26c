/*
 * Lays out a garment ticket as one composed page, from top to bottom: the framed heading, the
 * workshop step rows, the measures in two columns with the picture to their right, then a notes
 * memo that fills what is left. Each section function takes the y where it starts and returns the
 * y where the next section begins, so the order of calls in ticketPage fixes the layout.
 * ticketDocument wraps that single page in a document titled after the ticket kind.
 */
#include "contacts/ui/GarmentTickets.h"

#include <QDir>

namespace contacts {

namespace {

// kLeft and kRight are the inner edges of the 10..200 frames drawn around the heading and the
// steps.
constexpr double kLeft = 12;
constexpr double kRight = 198;
constexpr double kStepRow = 6.3;
constexpr double kMeasureRow = 5.2;

const reports::TextStyle kCaption{9, true};
const reports::TextStyle kText{9, false};
const reports::TextStyle kSmallCaption{8.5, true};
const reports::TextStyle kSmall{8.5, false};

// A caption and its value on one line; the caption's width is given.
void captioned(reports::ComposedPage& page, double x, double y, double captionWidth, double width,
               const TicketField& f)
{
    page.label(QRectF(x, y, captionWidth, 6), f.label, kCaption);
    page.value(QRectF(x + captionWidth, y, width - captionWidth, 6), f.value, kText);
}

// Matches a heading field by its exact caption text. A caption the ticket lacks yields a shared
// empty field, so that line prints blank instead of failing.
const TicketField& headingField(const Ticket& t, const char* label)
{
    for (const TicketField& f : t.heading)
        if (f.label == QString::fromUtf8(label))
            return f;
    static const TicketField none;
    return none;
}

// Four lines at y 11, 18, 25 and 32 sit inside a frame that runs from 10 to 41. The function
// returns 43, two units below the frame, as the top of the steps.
double heading(reports::ComposedPage& page, const Ticket& t)
{
    page.frame(QRectF(10, 10, 190, 31));
    captioned(page, kLeft, 11, 15, 42, headingField(t, "Talão :"));
    captioned(page, 56, 11, 13, 38, headingField(t, "Data :"));
    captioned(page, 96, 11, 11, 52, headingField(t, "Ref :"));
    captioned(page, 150, 11, 18, 48, headingField(t, "Entrega :"));
    page.blank(QRectF(kLeft, 18, 72, 6), t.sizeLabel, kCaption);
    captioned(page, 86, 18, 15, kRight - 86, headingField(t, "Cores :"));
    captioned(page, kLeft, 25, 18, kRight - kLeft, headingField(t, "Cliente :"));
    captioned(page, kLeft, 32, 20, kRight - kLeft, headingField(t, "Vendedor :"));
    return 43;
}

double steps(reports::ComposedPage& page, const Ticket& t, double top)
{
    // Where each of the step's blanks starts and how wide it is.
    static const double at[] = {44, 107, 139, 171};
    static const double width[] = {62, 31, 31, 27};
    double y = top;
    // Each step takes one row holding its caption and up to four blanks. Only the first step may
    // get an extra row, whose blanks share the width from 44 to kRight equally: three blanks are
    // each (198 - 44) / 3 ≈ 51.3 wide, and each is drawn 2 narrower to leave a gap.
    for (int i = 0; i < t.steps.size(); ++i) {
        page.label(QRectF(kLeft, y, 32, kStepRow), t.steps[i], kCaption);
        // The b < 4 bound keeps the index inside at[] and width[], so blanks past the fourth are
        // not drawn.
        for (int b = 0; b < t.stepBlanks.size() && b < 4; ++b)
            page.blank(QRectF(at[b], y, width[b], kStepRow), t.stepBlanks[b], kText);
        y += kStepRow;
        if (i == 0 && !t.firstStepBlanks.isEmpty()) {
            const double each = (kRight - 44) / t.firstStepBlanks.size();
            for (int b = 0; b < t.firstStepBlanks.size(); ++b)
                page.blank(QRectF(44 + b * each, y, each - 2, kStepRow), t.firstStepBlanks[b], kText);
            y += kStepRow;
        }
        page.line(QPointF(10, y), QPointF(200, y));
    }
    // The frame starts one unit above top so that it encloses the first row. The returned y leaves
    // a gap of 3 before the measures.
    page.frame(QRectF(10, top - 1, 190, y - top + 1));
    return y + 3;
}

double measures(reports::ComposedPage& page, const Ticket& t, double top)
{
    const double column = 48;
    // Measures fill left then right in pairs of 48-wide columns: indices 0 and 1 share the first
    // row, index 2 starts the second row on the left.
    for (int i = 0; i < t.measures.size(); ++i) {
        const double x = kLeft + (i % 2) * column;
        const double y = top + (i / 2) * kMeasureRow;
        page.label(QRectF(x, y, 24, kMeasureRow), t.measures[i].label, kSmallCaption);
        page.value(QRectF(x + 24, y, column - 25, kMeasureRow), t.measures[i].value, kSmall);
    }
    // The row count rounds up, so five measures take three rows and the function returns top + 3 *
    // 5.2 + 2.
    return top + ((t.measures.size() + 1) / 2) * kMeasureRow + 2;
}

}  // namespace

reports::ComposedPage ticketPage(const Ticket& ticket, const QString& pictureDir)
{
    reports::ComposedPage page;
    double y = heading(page, ticket);
    y = steps(page, ticket, y);
    const double measuresTop = y;
    y = measures(page, ticket, y);
    // The picture shares the measures' top and sits in an 86 by 78 box to their right.
    if (!ticket.picture.isEmpty())
        page.picture(QRectF(112, measuresTop, 86, 78), QDir(pictureDir).filePath(ticket.picture));
    // With a picture, the notes start no higher than 80 below the measures' top, which clears the
    // 78-high box. Without a picture, the measures' bottom is kept.
    y = std::max(y, ticket.picture.isEmpty() ? y : measuresTop + 80);
    page.label(QRectF(kLeft, y, 60, 6), ticket.notes.label, kCaption);
    // The memo reaches down to 287 but is never less than 6 high, even when the content above has
    // already passed that point.
    page.memo(QRectF(kLeft, y + 6, kRight - kLeft, std::max(6.0, 287 - y - 6)), ticket.notes.value, kText);
    return page;
}

reports::ComposedDocument ticketDocument(const Ticket& ticket, const QString& pictureDir)
{
    reports::ComposedDocument doc;
    // The document's title follows the ticket kind; Suit is titled with "Skate".
    switch (ticket.kind) {
    case TicketKind::Jacket: doc.title = QStringLiteral("Talão - Jaqueta"); break;
    case TicketKind::Trousers: doc.title = QStringLiteral("Talão - Calça"); break;
    case TicketKind::Suit: doc.title = QStringLiteral("Talão - Skate"); break;
    }
    doc.pages << ticketPage(ticket, pictureDir);
    return doc;
}

}  // namespace contacts
