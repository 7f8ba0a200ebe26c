/*
 * Builds the "Relatório por Vendedor" window: a salesperson list, a choice between contacts and
 * birthdays, a birthday range, a contact period and a client code range, all placed in
 * ReportWindow's body. request() copies the fields as typed into a PorVendedorRequest for branch
 * kFilial. BotaoImprimirClick passes that request to printPorVendedor only after the print dialog
 * and the confirmation both succeed. Each showing refills only the salesperson list; the other
 * fields keep what was typed before.
 */
#include "reports/ui/RelPorVendedor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reports/PorVendedor.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

TfoRelPorVendedor* foRelPorVendedor = nullptr;

namespace {

// Gives the group an object name, like every other control the window creates.
QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// "Inicial" and "Final" side by side inside a group.
void initialAndFinal(QGroupBox* box, QLineEdit* inicial, QLineEdit* final)
{
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("Inicial"), box));
    row->addWidget(inicial);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Final"), box));
    row->addWidget(final);
    row->addStretch(1);
}

}  // namespace

TfoRelPorVendedor::TfoRelPorVendedor(QWidget* parent)
    : ReportWindow("foRelPorVendedor", QStringLiteral("Relatório por Vendedor"), parent),
      ref_(foRelPorVendedor, this)
{
    CbVendedor = entryList(this, "CbVendedor", 320);

    GbTipo = group(this, "GbTipo", QStringLiteral(" Tipo "));
    RbContatos = new QRadioButton(QStringLiteral("Clientes com contatos realizados"), GbTipo);
    RbContatos->setObjectName(QStringLiteral("RbContatos"));
    RbAniversarios = new QRadioButton(QStringLiteral("Pessoas por data de aniversário"), GbTipo);
    RbAniversarios->setObjectName(QStringLiteral("RbAniversarios"));
    // Contacts starts checked, so request() sends a definite kind even if the operator never
    // touches the choice.
    RbContatos->setChecked(true);
    {
        auto* column = new QVBoxLayout(GbTipo);
        column->addWidget(RbContatos);
        column->addWidget(RbAniversarios);
    }

    GbAniversario = group(this, "GbAniversario", QStringLiteral(" Dia/Mês de Aniversário "));
    // The birthday limits take only day and month; the contact period below takes full dates.
    EdAniverInicial = dayMonthField(GbAniversario, "EdAniverInicial");
    EdAniverFinal = dayMonthField(GbAniversario, "EdAniverFinal");
    initialAndFinal(GbAniversario, EdAniverInicial, EdAniverFinal);

    GbPeriodo = group(this, "GbPeriodo", QStringLiteral(" Período dos Contatos "));
    EdDataInicial = dateField(GbPeriodo, "EdDataInicial");
    EdDataFinal = dateField(GbPeriodo, "EdDataFinal");
    initialAndFinal(GbPeriodo, EdDataInicial, EdDataFinal);

    // The client range starts as 000000 to 999999, so leaving both fields alone covers every
    // six-digit code.
    EdClienteInicial = field(this, "EdClienteInicial", QStringLiteral("000000"));
    EdClienteFinal = field(this, "EdClienteFinal", QStringLiteral("999999"));
    // One fixed width for all six entries keeps the three ranges aligned.
    for (QLineEdit* e : {EdAniverInicial, EdAniverFinal, EdDataInicial, EdDataFinal, EdClienteInicial, EdClienteFinal})
        e->setFixedWidth(100);


    // The salesperson row and the client row sit in separate form layouts, so the three groups can
    // go between them in the body.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    auto* clients = new QHBoxLayout;
    clients->addWidget(EdClienteInicial);
    clients->addWidget(new QLabel(QStringLiteral("A"), this));
    clients->addWidget(EdClienteFinal);
    clients->addStretch(1);
    body()->addLayout(form);
    body()->addWidget(GbTipo);
    body()->addWidget(GbAniversario);
    body()->addWidget(GbPeriodo);
    auto* clientForm = new QFormLayout;
    clientForm->addRow(QStringLiteral("Cliente"), clients);
    body()->addLayout(clientForm);
    // Called last, so Imprimir and Fechar come after every field in the layout and in the keyboard
    // order.
    finishLayout(460, 360);
}

void TfoRelPorVendedor::FormShow()
{
    // Reads salespeople from kFilial, the same branch that request() sends.
    refill(CbVendedor, [] { return vendedorEntries(kFilial); }, kTodosVendedores);
}

PorVendedorRequest TfoRelPorVendedor::request() const
{
    PorVendedorRequest r;
    r.filial = kFilial;
    r.vendedor = CbVendedor->currentText();
    // Only the birthday button is tested; any other state is sent as contacts.
    r.tipo = RbAniversarios->isChecked() ? PorVendedorTipo::Aniversarios : PorVendedorTipo::Contatos;
    r.de = EdDataInicial->text();
    r.ate = EdDataFinal->text();
    r.clienteDe = EdClienteInicial->text();
    r.clienteAte = EdClienteFinal->text();
    return r;
}

void TfoRelPorVendedor::BotaoImprimirClick()
{
    // A cancelled dialog or a "No" to the confirmation leaves the window open and prints nothing.
    if (!choosePrint())
        return;
    // The window closes only when printPorVendedor reports success.
    if (printPorVendedor(request()))
        close();
}

QWidget* openRelPorVendedor()
{
    return desktop::showSingle<TfoRelPorVendedor>(foRelPorVendedor);
}

}  // namespace reports
