/*
 * Registers the guided-tour steps for the client contact window. Each step is a lambda that opens
 * the window through openContatos, sizes it to 1024×768, and drives it into one screen state by
 * calling the same click handlers its buttons use. It then returns the window, or nullptr when
 * that state cannot be reached. Two shared helpers bring the window to a common starting point:
 * the contact log of the first client with contacts, or the first client of the unfiltered list.
 * Several steps also check which tab ended up current, so a handler that refused to switch pages
 * makes the step fail.
 */
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include "contacts/ui/ContatoCliente.h"
#include "common/ui/ListPanel.h"
#include "reports/ui/AgendaPanel.h"
#include "desktop/ui/Tour.h"

// Kept apart from the window: the tour belongs to the whole program.
namespace contacts {

namespace {

TFoCadContatoCliente* shownAt1024()
{
    // The static_cast treats whatever openContatos returns as the contact window. A null result
    // passes through unchanged and skips the resize.
    auto* w = static_cast<TFoCadContatoCliente*>(openContatos());
    if (w)
        w->resize(1024, 768);
    return w;
}

// The contact log of the first client with contacts, as the chooser's first salesperson.
TFoCadContatoCliente* firstLog()
{
    TFoCadContatoCliente* w = shownAt1024();
    if (!w)
        return nullptr;
    // The client list is walked only when no client is set yet. Otherwise the window is returned
    // as it stands, on whatever log is already open.
    if (w->client() == 0) {
        w->BotaoOKClick();
        w->CkSomenteComContatos->setChecked(true);
        // A negative current row means the filtered list is empty, so there is no log to open and
        // the step fails.
        if (w->clients().currentRow() < 0)
            return nullptr;
        w->BotaoContatosClick();
    }
    return w;
}

// The client list as the chooser's first salesperson, standing on the first client in
// code order: the demo gives the first clients of each branch every kind of history.
TFoCadContatoCliente* firstClient()
{
    TFoCadContatoCliente* w = shownAt1024();
    if (!w)
        return nullptr;
    // Any cursor state other than Browse or Inactive is a pending insert or edit, such as one left
    // by the editor step. It is cancelled before leaving for the client list.
    if (w->contact().state() != store::CursorState::Browse && w->contact().state() != store::CursorState::Inactive)
        w->BotaoCancelarClick();
    w->BotaoOKClick();
    w->CkSomenteComContatos->setChecked(false);
    w->clients().moveTo(0);
    // moveTo(0) on an empty list leaves the current row at -1, which makes the helper fail.
    return w->clients().currentRow() < 0 ? nullptr : w;
}

}  // namespace

void registerContactTourSteps()
{
    tour::addStep(QStringLiteral("TFoCadContatoCliente"), []() -> QWidget* { return shownAt1024(); });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Agenda"), []() -> QWidget* {
        // "Imprimir Agenda" for the chooser's first salesperson, a month typed in.
        TFoCadContatoCliente* w = shownAt1024();
        if (!w)
            return nullptr;
        w->BotaoImprimirAgendaClick();
        w->PanelAgenda->EdDataInicial->setText(QStringLiteral("01/05/2024"));
        w->PanelAgenda->EdDataFinal->setText(QStringLiteral("31/05/2024"));
        return w;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Clientes"), []() -> QWidget* {
        TFoCadContatoCliente* w = shownAt1024();
        if (w)
            w->BotaoOKClick();
        return w;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Contatos"), []() -> QWidget* { return firstLog(); });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Editor"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstLog();
        // The editor step needs at least one contact row. It selects the first one and succeeds
        // only if Alterar actually put the cursor into Edit.
        if (!w || w->GridContatos->model()->rowCount() == 0)
            return nullptr;
        w->GridContatos->setCurrentIndex(w->GridContatos->model()->index(0, 0));
        w->BotaoAlterarClick();
        return w->contact().state() == store::CursorState::Edit ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Pessoas"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstLog();
        if (!w)
            return nullptr;
        // Cancels the edit the editor step may have left open, before switching tabs.
        w->BotaoCancelarClick();
        w->PageControl1->setCurrentWidget(w->TabPessoas);
        return w;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Equipamento"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstLog();
        if (w)
            w->PageControl1->setCurrentWidget(w->TabEquipamento);
        return w;
    });
    // The client's history views.
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Credito"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstClient();
        if (w)
            w->BotaoCreditoClick();
        // Succeeds only if the button moved the tab control to the credit page.
        return w && w->PageControl1->currentWidget() == w->TabCredito ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Visitas"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstClient();
        if (w)
            w->BotaoVisitasClick();
        return w && w->PageControl1->currentWidget() == w->TabVisitas ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_OrdensServ"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstClient();
        if (w)
            w->BotaoOSClick();
        return w && w->PageControl1->currentWidget() == w->TabOrdens ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Pedidos"), []() -> QWidget* {
        TFoCadContatoCliente* w = firstClient();
        if (w)
            w->BotaoPedidosClick();
        return w && w->PageControl1->currentWidget() == w->TabPedidos ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadContatoCliente_Movimento"), []() -> QWidget* {
        // A year up to the demo's today, sales inside and outside the state and
        // shipments, in date order.
        TFoCadContatoCliente* w = firstClient();
        if (!w)
            return nullptr;
        w->BotaoMovimentoClick();
        w->EdDataInicial->setText(QStringLiteral("02/05/2023"));
        w->EdDataFinal->setText(QStringLiteral("02/05/2024"));
        w->CbOrdem->setCurrentIndex(0);
        w->EdHistorico1->setText(QStringLiteral("51"));
        w->EdHistorico2->setText(QStringLiteral("61"));
        w->EdHistorico3->setText(QStringLiteral("50"));
        // The consultation runs only after every filter field has been filled in. The step then
        // succeeds only if the window is showing the movement page.
        w->BotaoConsultaClick();
        return w->PageControl1->currentWidget() == w->TabMovimento ? w : nullptr;
    });
}

}  // namespace contacts
