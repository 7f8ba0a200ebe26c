/*
 * Builds the "clients per equipment" report window: five editable lists whose text, picked or
 * typed, becomes a PorEquipamentoRequest for branch contacts::kEquipmentBranch. Each showing
 * refills the lists, and a list falls back to its single "all" entry when the equipment tables are
 * absent or a read fails. Printing runs in a fixed order: the filter is read from the request, the
 * tables are checked again, then the print dialog and confirmation run, and only a successful
 * print closes the window.
 */
#include "reports/ui/RelPorEquipamento.h"

#include <QComboBox>
#include <QFormLayout>
#include <functional>
#include <optional>

#include "contacts/EquipmentTables.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

// The one kept window; ref_ is bound to this pointer in the constructor, and showSingle reads it
// to create the window or reuse it.
TfoRelClientesPorEquipamento* foRelClientesPorEquipamento = nullptr;

TfoRelClientesPorEquipamento::TfoRelClientesPorEquipamento(QWidget* parent)
    : ReportWindow("foRelClientesPorEquipamento", QStringLiteral("Relat. Clientes p/Equipamento"), parent),
      ref_(foRelClientesPorEquipamento, this)
{
    // All five lists are editable, so request() may carry text the operator typed instead of a
    // listed entry.
    CbVendedor = entryList(this, "CbVendedor", 360);
    CbEquipamento = entryList(this, "CbEquipamento", 360);
    CbTipo = entryList(this, "CbTipo", 360);
    CbMarca = entryList(this, "CbMarca", 360);
    CbModelo = entryList(this, "CbModelo", 360);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    form->addRow(QStringLiteral("Equipamento"), CbEquipamento);
    form->addRow(QStringLiteral("Tipo"), CbTipo);
    form->addRow(QStringLiteral("Marca"), CbMarca);
    form->addRow(QStringLiteral("Modelo"), CbModelo);
    body()->addLayout(form);
    finishLayout(480, 240);
}

void TfoRelClientesPorEquipamento::FormShow()
{
    // The salesperson list reads branch contacts::kEquipmentBranch, the same branch request()
    // sends, not the program's current branch.
    refill(CbVendedor, [] { return vendedorEntries(contacts::kEquipmentBranch); }, kTodosVendedores);
    // A company without the equipment tables: one word that there is nothing to list, and
    // each list offers only its first entry.
    bool tables = false;
    // A failed check shows its error and leaves tables false, so the lists below fall back instead
    // of trying reads against missing tables.
    try {
        tables = checkEquipmentTables();
    } catch (const std::exception& e) {
        showReadError(e);
    }
    // Returns the real reader when the tables exist, otherwise a reader that yields only the "all"
    // caption; for example, without tables CbMarca ends up holding just kTodasMarcas.
    auto entries = [tables](const QString& all, const std::function<QStringList()>& read) {
        return tables ? read : std::function<QStringList()>([all] { return QStringList{all}; });
    };
    refill(CbEquipamento, entries(kTodosEquipamentos, [] { return equipamentoEntries(contacts::kEquipmentBranch); }),
           kTodosEquipamentos);
    refill(CbTipo, entries(kTodosEquipamentos, [] { return catalogueEntries(Catalogo::Tipo); }), kTodosEquipamentos);
    refill(CbMarca, entries(kTodasMarcas, [] { return catalogueEntries(Catalogo::Marca); }), kTodasMarcas);
    refill(CbModelo, entries(kTodosEquipamentos, [] { return catalogueEntries(Catalogo::Modelo); }),
           kTodosEquipamentos);
    CbVendedor->setFocus();
}

// Copies the texts unchecked; the codes are only checked when readFiltro reads them at print time.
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
    // An empty optional means readFiltro refused an entry, so returning here skips the print
    // dialog altogether.
    if (!filtro)
        return;
    try {
        // Checked again at print time because the window may have been shown long before. False
        // returns without a word, and an exception shows its message and returns.
        if (!checkEquipmentTables())
            return;
    } catch (const std::exception& e) {
        showReadError(e);
        return;
    }
    if (!choosePrint())
        return;
    // A failed print leaves the window open with the same entries for another try.
    if (printPorEquipamento(*filtro))
        close();
}

QWidget* openRelClientesPorEquipamento()
{
    return desktop::showSingle<TfoRelClientesPorEquipamento>(foRelClientesPorEquipamento);
}

}  // namespace reports
