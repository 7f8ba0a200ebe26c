#include "reports/ui/ReportFields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/Dialogs.h"
#include "reports/ReportSteps.h"
#include "reports/TextReport.h"
#include "reports/ui/TipoImpr.h"

namespace reports {

QLineEdit* field(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* dateField(QWidget* parent, const char* name)
{
    QLineEdit* e = field(parent, name);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
}

QLineEdit* dayMonthField(QWidget* parent, const char* name)
{
    QLineEdit* e = field(parent, name);
    e->setInputMask(QStringLiteral("99/99;_"));
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool choosePrint()
{
    PrintState& state = printState();
    state.compression = kCompressed;
    state.mode = u'T';
    if (!EscolheImpressao())
        return false;
    return desktop::dialogs().messageDlg(QStringLiteral("Confirma Emissao"), desktop::MsgKind::Confirmation,
                                         desktop::Buttons::YesNo) == desktop::Answer::Yes;
}

void refill(QComboBox* box, const std::function<QStringList()>& entries, const QString& all)
{
    box->clear();
    try {
        box->addItems(entries());
    } catch (const std::exception& e) {
        showReadError(e);
        box->clear();
        box->addItem(all);
    }
    box->setCurrentIndex(0);
}

}  // namespace reports
