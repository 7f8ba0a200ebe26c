#pragma once
#include <QString>
#include <functional>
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
        RecordDeleted,  // the record is gone (another workstation deleted it)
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

// Errors that reach no caller: rows a grid or list reads when a view asks for them
// (scrolling), where Qt's views cannot be handed an exception. The store gives them to the
// reporter the program installs, which shows them to the operator; without one they are
// dropped after a warning.
using ErrorReporter = std::function<void(const Error&)>;
void setErrorReporter(ErrorReporter reporter);
void reportError(const Error& error);

inline const char* const kKeyViolationText = "Key violation.";
inline const char* const kRecordLockedText = "Record locked by another user.";
// The row being posted or deleted is no longer in the table (another workstation deleted it).
inline const char* const kRecordDeletedText = "Record/Key deleted.";
// A transaction the engine undid after one of its statements failed: its commit keeps nothing.
inline const char* const kTransactionUndoneText =
    "The transaction was undone by the database after an earlier error: nothing of it was saved.";

}  // namespace store
