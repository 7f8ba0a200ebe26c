#pragma once
#include <QString>
#include <QWidget>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

// The pieces the report windows share: their entry fields and buttons, and the dialog
// steps before a text report prints.
namespace reports {

QLineEdit* field(QWidget* parent, const char* name, const QString& text = {});
// A dd/mm/yyyy entry with the mask of the suite's date fields.
QLineEdit* dateField(QWidget* parent, const char* name);
// A dd/mm entry.
QLineEdit* dayMonthField(QWidget* parent, const char* name);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// A list the operator may also type into (as the suite's lists are).
QComboBox* entryList(QWidget* parent, const char* name, int minimumWidth);
// Refills a list with `entries()` and selects its first entry ("TODOS"); a failed read
// shows its message and leaves only `all`.
void refill(QComboBox* box, const std::function<QStringList()>& entries, const QString& all);

// A report window of the main menu: its fields on top, "Imprimir" and "Fechar" at the
// bottom right. Enter moves to the next control; each showing by the program (not a
// restore from the task bar) runs FormShow, which refills the window's lists.
class ReportWindow : public QWidget {
public:
    ReportWindow(const char* objectName, const QString& caption, QWidget* parent);

    QPushButton* BotaoImprimir = nullptr;
    QPushButton* BotaoFechar = nullptr;

    virtual void FormShow() = 0;
    virtual void BotaoImprimirClick() = 0;

protected:
    // The fields go here, top to bottom; finishLayout, called last by the window's
    // constructor, adds the buttons under them.
    QVBoxLayout* body() const { return body_; }
    void finishLayout(int width, int height);
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* body_ = nullptr;
};

// Compressed print in text mode, then "Tipo de Impressão" and "Confirma Emissao": whether
// the report is to print.
bool choosePrint();
// The register's listings keep the compression code and mode the dialog leaves: "Confirma
// Emissao" first, then "Tipo de Impressão" (confirmFirst), or the other way round.
bool choosePrintAsLeft(bool confirmFirst);

}  // namespace reports
