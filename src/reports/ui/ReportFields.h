#pragma once
#include <QString>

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

// Compressed print in text mode, then "Tipo de Impressão" and "Confirma Emissao": whether
// the report is to print.
bool choosePrint();

}  // namespace reports
