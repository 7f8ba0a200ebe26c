#include "consult/ui/InfCadastrais.h"

#include <QLineEdit>

#include "consult/RegistrationInfo.h"
#include "desktop/Clock.h"
#include "desktop/ui/Tour.h"
#include "shell/LoginContext.h"

namespace consult {

namespace {

// The code of the first client of the branch logged into whose default period shows late
// and early payments and billed invoices, so that every part of "Informações" has
// something to show; 0 when none of the first rows does.
int tellingClient(TfoInfCadastrais* w)
{
    const QDate today = desktop::clock().today();
    InfoRequest rq;
    rq.filial = shell::loginContext().Filial;
    rq.from = today.addDays(-1100);
    rq.to = today;
    for (int row = 0; row < 300 && row < w->list().model().rowCount(); ++row) {
        if (w->list().value(row, QStringLiteral("Filial")).toInt() != rq.filial)
            continue;
        rq.client = w->list().value(row, QStringLiteral("Cod_Clifor")).toInt();
        const InfoResult r = consultRegistration(w->company(), rq);
        if (!r.cashOnly && r.delays.size() >= 3 && r.early > 0 && r.invoices > 1 && r.openBills > 0)
            return rq.client;
    }
    return 0;
}

TfoInfCadastrais* openOnTellingClient()
{
    TfoInfCadastrais* w = openInfCadastrais(0);
    if (w)
        w->resize(900, 680);
    if (const int code = w ? tellingClient(w) : 0)
        w->EdPesquisa->setText(QString::number(code));
    return w;
}

}  // namespace

void registerInfCadastraisTourSteps()
{
    tour::addStep(QStringLiteral("TfoInfCadastrais"), []() -> QWidget* { return openOnTellingClient(); });
    tour::addStep(QStringLiteral("TfoInfCadastrais_Informacoes"), []() -> QWidget* {
        TfoInfCadastrais* w = openOnTellingClient();
        if (w)
            w->BtConsultarClick();
        return w;
    });
}

}  // namespace consult
