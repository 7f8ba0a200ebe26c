/*
 * Registers three screenshot tour steps for the bills consult, each building a fresh window that
 * deletes itself on close: the bare client list, the bills of the first client that has any, and
 * that same window turned to the bill record tab.
 */
#include "consult/ui/ConsDupliCliForTour.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>

#include "common/OrderedList.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "desktop/ui/Tour.h"

namespace consult {

namespace {

TFoConsDupliCliFor* shown()
{
    auto* window = new TFoConsDupliCliFor;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(1024, 640);
    window->show();
    return window;
}

// The window with the bills of the first client of the list that has any.
TFoConsDupliCliFor* withBills()
{
    TFoConsDupliCliFor* window = shown();
    window->CbTipo->setCurrentIndex(2);  // "TODAS"
    QAbstractItemModel& model = window->clients().model();
    // Tries at most the first 40 rows, pressing OK on each in turn; if none has bills, the window
    // is closed, which deletes it, and null is returned.
    for (int row = 0; row < model.rowCount() && row < 40; ++row) {
        window->GridClientes->setCurrentIndex(model.index(row, 0));
        window->BotaoOKClick();
        if (window->listedBills() > 0)
            return window;
    }
    window->close();
    return nullptr;
}

}  // namespace

void registerBillsTourSteps()
{
    tour::addStep(QStringLiteral("TFoConsDupliCliFor"), []() -> QWidget* { return shown(); });
    tour::addStep(QStringLiteral("TFoConsDupliCliFor_Duplicatas"), []() -> QWidget* { return withBills(); });
    tour::addStep(QStringLiteral("TFoConsDupliCliFor_Dados"), []() -> QWidget* {
        TFoConsDupliCliFor* window = withBills();
        if (window)
            window->PageControl->setCurrentWidget(window->TabDados);
        return window;
    });
}

}  // namespace consult
