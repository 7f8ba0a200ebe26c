#pragma once
#include <QString>
#include <exception>

namespace common {

// What the operator reads of a failure: the store's own text, or the message of any
// other failure.
QString failureText(const std::exception& e);

// A failure of the store shown to the operator: an error box with the fixed prefix of the
// place that failed ("Erro ao ler a lista : ") followed by the store's own text.
void showStoreError(const QString& prefix, const std::exception& e);

}  // namespace common
