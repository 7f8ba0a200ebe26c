#include "reports/PorVendedor.h"
#include "reports/ui/AgendaPanel.h"
#include "reports/ui/RelPorVendedor.h"
#include "shell/ui/Tour.h"

// Kept apart from the windows: the tour belongs to the whole program.
namespace reports {

void registerReportsTourSteps()
{
    tour::addStep(QStringLiteral("AgendaPanel"), [] {
        // The panel lives in the contact log window; shown on its own here, for the demo's
        // first salesperson of branch 1.
        const QStringList entries = vendedorEntries(1);
        if (entries.size() < 2)
            return static_cast<QWidget*>(nullptr);
        auto* panel = new AgendaPanel;
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowTitle(QStringLiteral("Imprimir Agenda"));
        panel->setVendedor(entries[1].left(6).toInt(), entries[1].mid(7), 1);
        panel->resize(520, 260);
        panel->show();
        return static_cast<QWidget*>(panel);
    });
    tour::addStep(QStringLiteral("TfoRelPorVendedor"), [] { return openRelPorVendedor(); });
}

}  // namespace reports
