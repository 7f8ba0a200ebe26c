// The list's right-click menu.

#include <QMenu>
#include <QTableView>

#include "clifor/ui/CadastroCliFor.h"
#include "common/OutsidePrograms.h"
#include "common/Permissions.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "contacts/ui/MedidasConfec.h"
#include "shell/LoginContext.h"
#include "store/GridModel.h"
#include "desktop/ui/Guard.h"

namespace clifor {

// Builds the list's right-click menu. PopupLista and PopupMenu1 point at the same menu. Every
// entry gets an object name. Most entries call a member function through `add`, while the Equifax
// and movement entries call out directly.
void TFoCadastroCliFor::buildListMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupLista = PopupMenu1;
    // Creates an entry with its object name and connects it through onSignal with an empty error
    // prefix to the given member function. The entry is returned so the caller may keep it in a
    // field.
    auto add = [this](const char* name, const QString& text, void (TFoCadastroCliFor::*click)()) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        desktop::onSignal(a, &QAction::triggered, this, QString(), [this, click] { (this->*click)(); });
        return a;
    };
    MnCondPgtoCFOP = add("CadastroCondPgtoCFOP1", QStringLiteral("Cadastro de Cond. Pgto. por CFOP"),
                         &TFoCadastroCliFor::MnCondPgtoCFOPClick);
    MnCadEmails = add("CadastrodeEmails1", QStringLiteral("Cadastro de Emails "), &TFoCadastroCliFor::BtnMaisEmailsClick);
    // This entry is not kept in a field, so nothing else can reach it later to enable or hide it.
    add("CadastroMedidasConfeccao1", QStringLiteral("Cadastro de Medidas p/ Confecção"),
        &TFoCadastroCliFor::MedidasConfecClick);
    PopupMenu1->addSeparator();
    MnDadosCadastrais = add("ConsultaDadosCadastrais1", QStringLiteral("Consulta Dados Cadastrais"),
                            &TFoCadastroCliFor::MnDadosCadastraisClick);
    MnEquifax = PopupMenu1->addAction(QStringLiteral("Consulta Equifax"));
    MnEquifax->setObjectName(QStringLiteral("ConsultaEquifax1"));
    // The bureau query runs on the code of the list's current row.
    desktop::onSignal(MnEquifax, &QAction::triggered, this, QString(), [this] { common::ConsultaBureau(currentCode()); });
    MnLogAlteracao = add("ConsultaLogAlteracao1", QStringLiteral("Consulta Log Alteração Cliente/Fornecedor"),
                         &TFoCadastroCliFor::MnLogAlteracaoClick);
    MnMovimento = PopupMenu1->addAction(QStringLiteral("Consulta Movimentação de Cliente"));
    MnMovimento->setObjectName(QStringLiteral("ConsultaMovimentacaoCliente1"));
    desktop::onSignal(MnMovimento, &QAction::triggered, this, QString(), [this] {
        // The movement consultation opens only when the operator holds the AcessoConsMovProduto
        // permission.
        if (common::PermissaoOperador(QStringLiteral("AcessoConsMovProduto"), true))
            consult::ConsultaMovProduto(currentCode(), this);
    });
    MnSituacaoCadastral = add("ConsultaSituacaoCadastral1",
                              QStringLiteral("Consulta Situação Cadastral Cliente - Link Pré Definido"),
                              &TFoCadastroCliFor::MnSituacaoCadastralClick);
    PopupMenu1->addSeparator();
    MnCopiarEmails = add("CopiarEmails1", QStringLiteral("Copiar Emails dos Clientes Selecionados para Clipboard"),
                         &TFoCadastroCliFor::MnCopiarEmailsClick);
    PopupMenu1->addSeparator();
    MnExportar = add("ExportarDados1", QStringLiteral("Exportar Dados"), &TFoCadastroCliFor::MnExportarClick);
    PopupMenu1->addSeparator();
    // The suite's integrations have no entry in this module.
    MnIntegracao = PopupMenu1->addMenu(QStringLiteral("Integração"));
    MnIntegracao->setObjectName(QStringLiteral("MnIntegracao"));
    MnIntegracao->menuAction()->setEnabled(false);
    PopupMenu1->addSeparator();
    // The report entries go between these two separators, so this call must stay at this point in
    // the order.
    buildReportEntries();
    PopupMenu1->addSeparator();
    MnSelecionarNenhum = add("SelecionarNenhum1", QStringLiteral("Selecionar Nenhum"),
                             &TFoCadastroCliFor::MnSelecionarNenhumClick);
    MnSelecionarTodos = add("SelecionarTodos1", QStringLiteral("Selecionar Todos"),
                            &TFoCadastroCliFor::MnSelecionarTodosClick);
    PopupMenu1->addSeparator();
    MnTrocarSistema = add("TrocarSistema1", QStringLiteral("Trocar Sistema do Cliente\\Fornecedor"),
                          &TFoCadastroCliFor::MnTrocarSistemaClick);
    PopupMenu1->addSeparator();
    MnRestaurarColunas = add("RestaurarColunas1", QStringLiteral(">> Colunas do Grid - Restaurar Padrão"),
                             &TFoCadastroCliFor::MnRestaurarColunasClick);
    // With CustomContextMenu the grid emits customContextMenuRequested instead of showing a
    // default menu. The point comes in viewport coordinates, which is why it is mapped through the
    // viewport.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    desktop::onSignal(DBGrid1, &QWidget::customContextMenuRequested, this, QString(),
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

void TFoCadastroCliFor::MedidasConfecClick()
{
    // With a current code of 0 nothing opens.
    const int code = currentCode();
    if (code == 0)
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    // The name comes from the NOME column of the grid's current row and goes with the login branch
    // and the code to the measures register.
    const QString name = model_->fieldValue(i.row(), QStringLiteral("NOME")).toString();
    contacts::CadastroMedidasConfec(shell::loginContext().Filial, code, name, this);
}

}  // namespace clifor
