#include <QMenu>
#include <QTableView>

#include "clifor/Register.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/Permissions.h"
#include "reports/ui/RelCadCliFor.h"
#include "reports/ui/RelClientesPorCidade.h"

// The list's right-click menu and the printed lists the register opens from it.
namespace clifor {

void TFoCadastroCliFor::buildListMenu()
{
    PopupLista = new QMenu(DBGrid1);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    QMenu* relatorios = PopupLista->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("MnRelatorios"));
    QAction* completo = relatorios->addAction(QStringLiteral("Cadastro - Completo"));
    completo->setObjectName(QStringLiteral("MnRelCadastroCompleto"));
    QAction* porCidade = relatorios->addAction(QStringLiteral("Por Cidade"));
    porCidade->setObjectName(QStringLiteral("MnRelPorCidade"));
    connect(completo, &QAction::triggered, this, [this] { RelCadastroCompletoClick(); });
    connect(porCidade, &QAction::triggered, this, [this] { RelPorCidadeClick(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupLista->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void TFoCadastroCliFor::RelCadastroCompletoClick()
{
    if (!common::PermissaoOperador(QStringLiteral("AcessoRelCadCompletoClientes"), true))
        return;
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
