/*
 * Builds the agenda's print panel: a read-only salesperson field filled through setVendedor, a
 * period of two dates, and a client range that starts as 0 to 999999. The panel keeps the
 * salesperson code and branch in members, because the form shows only the name, and request()
 * gathers those members and the typed texts into one AgendaRequest. "Imprimir" stops at once when
 * choosePrint returns false; otherwise it passes request() to printAgenda and emits backToChooser
 * only when that returns true. "Fechar" always emits backToChooser.
 */
#include "reports/ui/AgendaPanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/Agenda.h"
#include "reports/ui/ReportFields.h"
#include "desktop/ui/Guard.h"

namespace reports {

AgendaPanel::AgendaPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelAgenda"));
    EdVendedor = field(this, "EdVendedor");
    EdVendedor->setReadOnly(true);
    EdVendedor->setFocusPolicy(Qt::NoFocus);
    EdDataInicial = dateField(this, "EdDataInicial");
    EdDataFinal = dateField(this, "EdDataFinal");
    EdClienteInicial = field(this, "EdClienteInicial", QStringLiteral("0"));
    EdClienteFinal = field(this, "EdClienteFinal", QStringLiteral("999999"));
    BotaoImprimir = button(this, "BotaoImprimir", QStringLiteral("Imprimir"));
    BotaoFechar = button(this, "BotaoFechar", QStringLiteral("Fechar"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), EdVendedor);
    // labelForField finds the label only once the field has been added to the form, so this line
    // must come after the addRow above.
    LbVendedor = qobject_cast<QLabel*>(form->labelForField(EdVendedor));
    form->addRow(QStringLiteral("Data Inicial"), EdDataInicial);
    form->addRow(QStringLiteral("Data Final"), EdDataFinal);
    form->addRow(QStringLiteral("Cliente Inicial"), EdClienteInicial);
    form->addRow(QStringLiteral("Cliente Final"), EdClienteFinal);
    EdVendedor->setMinimumWidth(300);
    // These four fields are capped at 110 wide, while the salesperson field is given a minimum of
    // 300 above.
    for (QLineEdit* e : {EdDataInicial, EdDataFinal, EdClienteInicial, EdClienteFinal})
        e->setMaximumWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoImprimir);
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch(1);

    desktop::onSignal(BotaoImprimir, &QPushButton::clicked, this, QString(), [this] { BotaoImprimirClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { BotaoFecharClick(); });
}

// Only the name is shown. The code and branch stay in members, and request() reads them from
// there.
void AgendaPanel::setVendedor(int codigo, const QString& nome, int filial)
{
    vendedor_ = codigo;
    filial_ = filial;
    EdVendedor->setText(nome);
}

// The fields are passed on as typed, with no check, so an empty or malformed date or client
// reaches the request unchanged.
AgendaRequest AgendaPanel::request() const
{
    AgendaRequest r;
    r.filial = filial_;
    r.vendedor = vendedor_;
    r.vendedorNome = EdVendedor->text();
    r.de = EdDataInicial->text();
    r.ate = EdDataFinal->text();
    r.clienteDe = EdClienteInicial->text();
    r.clienteAte = EdClienteFinal->text();
    return r;
}

void AgendaPanel::BotaoImprimirClick()
{
    if (!choosePrint())
        return;  // the panel stays
    // A print that returns false leaves the panel open with its fields as they were.
    if (printAgenda(request()))
        emit backToChooser();
}

void AgendaPanel::BotaoFecharClick()
{
    emit backToChooser();
}

void AgendaPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The focus is set after the base handler, so every showing of the panel starts at the first
    // date.
    EdDataInicial->setFocus();
}

}  // namespace reports
