#pragma once
#include <QString>

#include "contacts/Measurements.h"
#include "reports/ui/PageComposer.h"

namespace contacts {

// The ticket's one page: the heading, the workshop steps with their blanks, the measures in
// two columns beside the picture (read from `pictureDir` when its file is there), the notes.
reports::ComposedPage ticketPage(const Ticket& ticket, const QString& pictureDir);

// The ticket as a document, titled after the garment.
reports::ComposedDocument ticketDocument(const Ticket& ticket, const QString& pictureDir);

}  // namespace contacts
