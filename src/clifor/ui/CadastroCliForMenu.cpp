// The list's right-click menu.

#include <QMenu>
#include <QTableView>

#include "clifor/ui/CadastroCliFor.h"
#include "common/Permissions.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "contacts/ui/MedidasConfec.h"
#include "shell/LoginContext.h"
#include "store/GridModel.h"

namespace clifor {

void TFoCadastroCliFor::buildListMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupLista = PopupMenu1;
    QAction* medidas = PopupMenu1->addAction(QStringLiteral("Cadastro de Medidas p/ Confecção"));
    medidas->setObjectName(QStringLiteral("CadastroMedidasConfeccao1"));
    connect(medidas, &QAction::triggered, this, [this] { MedidasConfecClick(); });
    QAction* movimento = PopupMenu1->addAction(QStringLiteral("Consulta Movimentação de Cliente"));
    movimento->setObjectName(QStringLiteral("ConsultaMovimentacaoCliente1"));
    connect(movimento, &QAction::triggered, this, [this] {
        if (common::PermissaoOperador(QStringLiteral("AcessoConsMovProduto"), true))
            consult::ConsultaMovProduto(currentCode(), this);
    });
    buildReportEntries();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

void TFoCadastroCliFor::MedidasConfecClick()
{
    const int code = currentCode();
    if (code == 0)
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    const QString name = model_->fieldValue(i.row(), QStringLiteral("NOME")).toString();
    contacts::CadastroMedidasConfec(shell::loginContext().Filial, code, name, this);
}

}  // namespace clifor
