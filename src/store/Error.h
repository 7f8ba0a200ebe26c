#pragma once
#include <QString>
#include <stdexcept>

namespace store {

// Every failure of the store is reported as store::Error; windows show
// a Portuguese prefix followed by text().
class Error : public std::runtime_error {
public:
    enum class Kind {
        General,
        KeyViolation,   // text is exactly "Key violation."
        RecordLocked,   // another cursor or process holds the record
        OutOfRange,     // e.g. an int16 column given 40000
        NoSuchTable,
        NoSuchField,
        NoSuchIndex,
        NotEditing      // post/cancel without edit or insert
    };
    Error(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), kind_(kind), text_(text) {}
    Kind kind() const { return kind_; }
    QString text() const { return text_; }

private:
    Kind kind_;
    QString text_;
};

inline const char* const kKeyViolationText = "Key violation.";
inline const char* const kRecordLockedText = "Record locked by another user.";

}  // namespace store
