#pragma once
#include <QString>

namespace common {

// Prefix of the message that shows a failed read of a list's rows (a grid scrolled while
// the database was busy or its server away), followed by the store's own text.
inline const QString kListReadErrorPrefix = QStringLiteral("Erro na leitura dos registros : ");

// Shows the store's errors that reach no caller (rows read as a list scrolls) as an error
// box with the prefix above. One box at a time: errors raised while it is shown (other
// lists failing on the same lost connection) are not shown again.
void installStoreErrorReporter();

}  // namespace common
