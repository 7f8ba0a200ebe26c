/*
 * Registers a tour step that shows the code-intervals dialog for the branch the tour logged into.
 * The step fills the dialog from that branch's Limitcod.DB rows, picks the clients' kind, and
 * returns the dialog to the tour.
 */
#include "clifor/ui/LimiteCodigoTour.h"

#include <QRadioButton>

#include "clifor/Location.h"
#include "clifor/ui/LimiteCodigo.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Tour.h"
#include "store/Table.h"

namespace clifor {

void registerLimiteCodigoTourStep()
{
    tour::addStep(QStringLiteral("TLimiteCodigo"), []() -> QWidget* {
        const shell::LoginContext& ctx = shell::loginContext();
        store::Table limitcod(databaseFor(QStringLiteral("Limitcod.DB"), ctx), QStringLiteral("Limitcod.DB"));
        limitcod.open();
        // The program's dialog is reused when one exists; otherwise a new one is made here.
        TLimiteCodigo* dialog = LimiteCodigo ? LimiteCodigo : new TLimiteCodigo;
        dialog->fillLabels(readIntervals(limitcod, ctx.Filial));
        // The click comes after show(), because the class comment says each showing starts with no
        // kind picked.
        dialog->show();
        // The operator's first pick: the clients' next code.
        dialog->Kinds[0]->click();
        return dialog;
    });
}

}  // namespace clifor
