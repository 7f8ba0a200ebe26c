/*
 * Adds a "Relatórios" submenu with two actions to the list's popup menu. Each action is connected
 * through desktop::onSignal to its own click handler. Each handler checks the operator's
 * permission for its report, sets relatorioCliFor() to "0", and then opens its report window.
 */
#include <QMenu>
#include <QTableView>

#include "clifor/Register.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/Permissions.h"
#include "reports/ui/RelCadCliFor.h"
#include "reports/ui/RelClientesPorCidade.h"
#include "desktop/ui/Guard.h"

// The printed lists the register opens from its list's right-click menu.
namespace clifor {

void TFoCadastroCliFor::buildReportEntries()
{
    QMenu* relatorios = PopupMenu1->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("MnRelatorios"));
    QAction* completo = relatorios->addAction(QStringLiteral("Cadastro - Completo"));
    completo->setObjectName(QStringLiteral("MnRelCadastroCompleto"));
    QAction* porCidade = relatorios->addAction(QStringLiteral("Por Cidade"));
    porCidade->setObjectName(QStringLiteral("MnRelPorCidade"));
    desktop::onSignal(completo, &QAction::triggered, this, QString(), [this] { RelCadastroCompletoClick(); });
    desktop::onSignal(porCidade, &QAction::triggered, this, QString(), [this] { RelPorCidadeClick(); });
}

void TFoCadastroCliFor::RelCadastroCompletoClick()
{
    // Passing true to the permission check means the handler stops silently here when access is
    // refused; nothing is reset or opened.
    if (!common::PermissaoOperador(QStringLiteral("AcessoRelCadCompletoClientes"), true))
        return;
    // Both handlers make this same reset before opening their report.
    relatorioCliFor() = QStringLiteral("0");
    reports::openRelCadCliFor();
}

void TFoCadastroCliFor::RelPorCidadeClick()
{
    if (!common::PermissaoOperador(QStringLiteral("AcessoRelCadClientesPorCidade"), true))
        return;
    relatorioCliFor() = QStringLiteral("0");
    reports::openRelClientesPorCidade();
}

}  // namespace clifor
