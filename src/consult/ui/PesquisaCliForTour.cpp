/*
 * Adds two tour steps, each opening a non-modal search window that deletes itself when closed. The
 * name-search step searches for the last word of the NOME field read from CLIFOR right after
 * opening it.
 */
#include "consult/ui/PesquisaCliForTour.h"

#include <QStringList>

#include "clifor/Location.h"
#include "consult/ui/PesqAvancadaClifor.h"
#include "consult/ui/PesquisaCliFor.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Tour.h"
#include "store/Table.h"

namespace consult {

namespace {

QString surnameOfTheFirstClient()
{
    store::Table clifor(clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext()),
                        QStringLiteral("CLIFOR.DB"));
    clifor.open();
    const QStringList words = clifor.value(QStringLiteral("NOME")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Falls back to "A" for a blank name, so the fragment is never empty.
    return words.isEmpty() ? QStringLiteral("A") : words.last();
}

}  // namespace

void registerClientSearchTourSteps()
{
    tour::addStep(QStringLiteral("TfoPesquisaCliFor"), []() -> QWidget* {
        auto* window = new TfoPesquisaCliFor;
        // The window has no owner, so closing it frees it, and its destructor clears the global.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    });
    tour::addStep(QStringLiteral("TfoPesqAvancadaClifor"), []() -> QWidget* {
        auto* window = new TfoPesqAvancadaClifor(surnameOfTheFirstClient());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    });
}

}  // namespace consult
