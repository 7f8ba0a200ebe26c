/*
 * Supplies the pieces the report windows share: named entry fields and buttons, editable lists
 * that are refilled on each showing, and the ReportWindow base, which places fields above
 * "Imprimir" and "Fechar" and calls FormShow when the program shows the window. choosePrint and
 * choosePrintAsLeft join EscolheImpressao with the "Confirma Emissao" question, so a report prints
 * only when both steps are accepted.
 */
#include "reports/ui/ReportFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/KeyPreview.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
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
    // Day, month and a four-digit year, each digit required, with '_' shown in the empty places.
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
    // Not auto-default, so a focused button does not also become the default button of its window.
    b->setAutoDefault(false);
    return b;
}

bool choosePrint()
{
    PrintState& state = printState();
    // Forces compressed text mode before the dialog opens, so the dialog starts from those
    // settings and whatever the operator leaves there is kept.
    state.compression = kCompressed;
    state.mode = u'T';
    if (!EscolheImpressao())
        return false;
    return desktop::dialogs().messageDlg(QStringLiteral("Confirma Emissao"), desktop::MsgKind::Confirmation,
                                         desktop::Buttons::YesNo) == desktop::Answer::Yes;
}

bool choosePrintAsLeft(bool confirmFirst)
{
    auto confirmed = [] {
        return desktop::dialogs().messageDlg(QStringLiteral("Confirma Emissao"), desktop::MsgKind::Confirmation,
                                             desktop::Buttons::YesNo) == desktop::Answer::Yes;
    };
    // Short-circuit order: a refusal at the first step skips the second dialog entirely.
    if (confirmFirst)
        return confirmed() && EscolheImpressao();
    return EscolheImpressao() && confirmed();
}

void refill(QComboBox* box, const std::function<QStringList()>& entries, const QString& all)
{
    // Index 0 then selects the first entry read, or `all` after a failed read.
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

QComboBox* entryList(QWidget* parent, const char* name, int minimumWidth)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Editable with NoInsert: the operator may type a value, but typed text is never added to the
    // list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(minimumWidth);
    return box;
}

ReportWindow::ReportWindow(const char* objectName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    // Parented to the window, so it lives and dies with the window.
    new common::EnterMovesFocus(this);
    body_ = new QVBoxLayout(this);
}

void ReportWindow::finishLayout(int width, int height)
{
    // Made after the fields, so that they come last in the keyboard's order too.
    BotaoImprimir = button(this, "BotaoImprimir", QStringLiteral("Imprimir"));
    BotaoFechar = button(this, "BotaoFechar", QStringLiteral("Fechar"));
    // The print button goes through the subclass's BotaoImprimirClick; the close button only
    // closes the window, which is kept for the next time it opens.
    desktop::onSignal(BotaoImprimir, &QPushButton::clicked, this, QString(), [this] { BotaoImprimirClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoImprimir);
    buttons->addWidget(BotaoFechar);
    // The stretch pushes the button row to the bottom whatever height the fields take.
    body_->addStretch(1);
    body_->addLayout(buttons);
    resize(width, height);
}

void ReportWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from the task bar;
    // only shows made by the program refill the lists.
    if (!event->spontaneous())
        FormShow();
}

}  // namespace reports
