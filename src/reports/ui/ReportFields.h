#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the report windows share: their entry fields and buttons, and the dialog
// steps before a text report prints.
namespace reports {

QLineEdit* field(QWidget* parent, const char* name, const QString& text = {});
// A dd/mm/yyyy entry with the mask of the suite's date fields.
QLineEdit* dateField(QWidget* parent, const char* name);
// A dd/mm entry.
QLineEdit* dayMonthField(QWidget* parent, const char* name);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// Refills a list with `entries()` and selects its first entry ("TODOS"); a failed read
// shows its message and leaves only `all`.
void refill(QComboBox* box, const std::function<QStringList()>& entries, const QString& all);

// Compressed print in text mode, then "Tipo de Impressão" and "Confirma Emissao": whether
// the report is to print.
bool choosePrint();

}  // namespace reports
