/*
 * Registers the tour step that shows the change-log consult. It opens the register, walks
 * DMClifor's client table from its first row, and opens the consult for the first client that has
 * change-log rows in the logged branch; nullptr comes back when no client has any.
 */
#include "clifor/ChangeLog.h"
#include "clifor/DMClifor.h"
#include "clifor/Location.h"
#include "clifor/ui/CadastroCliFor.h"
#include "clifor/ui/ConsultaLogAlteracao.h"
#include "desktop/ui/Tour.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"

namespace clifor {

void registerConsultaLogAlteracaoTourStep()
{
    tour::addStep(QStringLiteral("TfoConsultaLogAlteraClifor"), []() -> QWidget* {
        AbreCadastroCliFor();  // the consult is one of the register's
        const int filial = shell::loginContext().Filial;
        const auto company = store::Aliases::database(QString::fromLatin1(kCompanyAlias));
        store::Table& clients = DMClifor->clifor();
        // The walk moves the shared client table's cursor, which stays on the client shown, or at
        // the end when none has log rows.
        for (clients.first(); !clients.eof(); clients.next()) {
            const qint64 code = clients.value(QStringLiteral("Cod_Clifor")).toLongLong();
            if (changeLogRows(company, filial, code).isEmpty())
                continue;
            auto* window = new TfoConsultaLogAlteraClifor(filial, code, clients.value(QStringLiteral("NOME")).toString());
            // The window owns itself and is deleted when closed.
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            return window;
        }
        return nullptr;
    });
}

}  // namespace clifor
