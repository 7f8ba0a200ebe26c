#include "reports/ui/RelPorEquipamento.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "common/ui/KeyPreview.h"
#include "contacts/EquipmentTables.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

TfoRelClientesPorEquipamento* foRelClientesPorEquipamento = nullptr;

namespace {

QComboBox* list(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);  // as in the suite: the lists can be typed into
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(360);
    return box;
}

}  // namespace

TfoRelClientesPorEquipamento::TfoRelClientesPorEquipamento(QWidget* parent)
    : QWidget(parent, Qt::Window), ref_(foRelClientesPorEquipamento, this)
{
    setObjectName(QStringLiteral("foRelClientesPorEquipamento"));
    setWindowTitle(QStringLiteral("Relat. Clientes p/Equipamento"));
    new common::EnterMovesFocus(this);

    CbVendedor = list(this, "CbVendedor");
    CbEquipamento = list(this, "CbEquipamento");
    CbTipo = list(this, "CbTipo");
    CbMarca = list(this, "CbMarca");
    CbModelo = list(this, "CbModelo");
    BotaoImprimir = button(this, "BotaoImprimir", QStringLiteral("Imprimir"));
    BotaoFechar = button(this, "BotaoFechar", QStringLiteral("Fechar"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    form->addRow(QStringLiteral("Equipamento"), CbEquipamento);
    form->addRow(QStringLiteral("Tipo"), CbTipo);
    form->addRow(QStringLiteral("Marca"), CbMarca);
    form->addRow(QStringLiteral("Modelo"), CbModelo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoImprimir);
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(480, 240);

    connect(BotaoImprimir, &QPushButton::clicked, this, [this] { BotaoImprimirClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, [this] { close(); });
}

void TfoRelClientesPorEquipamento::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())  // shown by the program, not restored from the task bar
        FormShow();
}

void TfoRelClientesPorEquipamento::FormShow()
{
    refill(CbVendedor, [] { return vendedorEntries(contacts::kEquipmentBranch); }, kTodosVendedores);
    refill(CbEquipamento, [] { return equipamentoEntries(contacts::kEquipmentBranch); }, kTodosEquipamentos);
    refill(CbTipo, [] { return catalogueEntries(Catalogo::Tipo); }, kTodosEquipamentos);
    refill(CbMarca, [] { return catalogueEntries(Catalogo::Marca); }, kTodasMarcas);
    refill(CbModelo, [] { return catalogueEntries(Catalogo::Modelo); }, kTodosEquipamentos);
    CbVendedor->setFocus();
}

PorEquipamentoRequest TfoRelClientesPorEquipamento::request() const
{
    PorEquipamentoRequest r;
    r.filial = contacts::kEquipmentBranch;
    r.vendedor = CbVendedor->currentText();
    r.equipamento = CbEquipamento->currentText();
    r.tipo = CbTipo->currentText();
    r.marca = CbMarca->currentText();
    r.modelo = CbModelo->currentText();
    return r;
}

void TfoRelClientesPorEquipamento::BotaoImprimirClick()
{
    // The codes are read before the print dialog: a wrong entry asks nothing.
    const std::optional<PorEquipamentoFiltro> filtro = readFiltro(request());
    if (!filtro || !choosePrint())
        return;
    if (printPorEquipamento(*filtro))
        close();
}

QWidget* openRelClientesPorEquipamento()
{
    return shell::showSingle<TfoRelClientesPorEquipamento>(foRelClientesPorEquipamento);
}

}  // namespace reports
