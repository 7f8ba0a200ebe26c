#pragma once
#include <QString>
#include <QStringList>

namespace reports {

// The lines a report prints for a memo of notes in a column `width` characters wide:
// the text is broken at its own line breaks (CR LF, LF or CR), then each of those lines
// at blanks so that every printed line fits the width, words joined by one blank. A word
// longer than the width is cut into pieces of the width. An empty line of the text stays
// an empty printed line; a final line break adds no line. Empty notes give no lines.
QStringList wrapNotes(const QString& text, int width);

}  // namespace reports
