#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace consult {

// A list of codes typed as "51,61": whole numbers separated by commas, blanks around each
// ignored. Empty text: an empty list (no code narrows). Nothing when an element is not a
// whole number (an empty element included). The invoice histories of the registration
// information and every code list of the product movement are read by it.
std::optional<QList<int>> parseHistoryCodes(const QString& text);

}  // namespace consult
