#include <QAbstractItemModel>
#include <QCheckBox>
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
    if (w->client() == 0) {
        w->BotaoOKClick();
        w->CkSomenteComContatos->setChecked(true);
        if (w->clients().currentRow() < 0)
            return nullptr;
        w->BotaoContatosClick();
    }
    return w;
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
}

}  // namespace contacts
