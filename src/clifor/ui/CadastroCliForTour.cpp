/*
 * Registers the screenshot tour's steps for the client register. Each step is a lambda that drives
 * the register window, or a dialog opened over it, into one screen state and returns the widget to
 * capture; steps that check their state return nullptr when it was not reached. Many steps build
 * on the window the step before left, reading the FoCadastroCliFor global and checking its state
 * or current tab, so they depend on the order they are added in. The helpers in the anonymous
 * namespace type in a new client, open a client for alteration, and switch the login to another
 * branch and back, keeping the first login in a function-local static.
 */
#include "clifor/ui/CadastroCliForTour.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "clifor/DMClifor.h"
#include "clifor/Location.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ui/SelColunas.h"
#include "common/ui/SelecaoMultipla.h"
#include "reports/ui/RelatorioPadrao.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Tour.h"
#include "store/GridModel.h"
#include "store/Table.h"

namespace clifor {

namespace {

// A new client typed in, as the operator has it on screen just before "Gravar".
TFoCadastroCliFor* typeNewClient()
{
    // The window is brought back to Browse before "Incluir", so an edit left by an earlier step
    // cannot keep the insert from starting.
    TFoCadastroCliFor* w = AbreCadastroCliFor();
    w->resize(1024, 768);
    if (w->state() != TFoCadastroCliFor::State::Browse)
        w->BtnCancelarClick();
    // The next free client code of the logged branch's intervals, worked out beforehand so the
    // code prompt can be answered without the operator.
    const qint64 code =
        readIntervals(DMClifor->limitcod(), shell::loginContext().Filial).of(CodeKind::Clientes).nextCode();
    // Queued before BtnIncluirClick because the code prompt opens as a modal inside that call; an
    // input dialog gets the code and is accepted, and any other modal is rejected.
    desktop::queueModalHandler([code](QDialog& d) {
        auto* prompt = qobject_cast<QInputDialog*>(&d);
        if (!prompt)
            return int(QDialog::Rejected);
        prompt->setTextValue(QString::number(code));
        return int(QDialog::Accepted);
    });
    w->BtnIncluirClick();
    // If the insert did not start, for instance because the prompt was rejected, no screen is
    // returned.
    if (w->state() != TFoCadastroCliFor::State::Insert)
        return nullptr;
    const std::pair<const char*, const char*> typed[] = {
        {"NOME", "PADARIA BOM PAO LTDA"}, {"FANTASIA", "BOM PAO"},      {"E_Mail", "contato@bompao.com.br"},
        {"CGC", "11222333000181"},        {"ENDERECO", "RUA DA PRAIA"}, {"NUMERO", "1250"},
        {"BAIRRO", "CENTRO"},             {"CIDADE", "PORTO ALEGRE"},   {"ESTADO", "RS"},
        {"COD_CEPEND", "90020000"},       {"DDDFone1", "51"},           {"TELEFONE1", "32215566"},
    };
    // A column whose control is missing or is not a QLineEdit gives null from qobject_cast and is
    // skipped without a message.
    for (const auto& [column, text] : typed) {
        if (auto* box = qobject_cast<QLineEdit*>(w->fieldControl(QString::fromLatin1(column))))
            box->setText(QString::fromUtf8(text));
    }
    // The country code is written only when the form left the field empty, so a value the form
    // already put there is kept.
    if (w->fieldText(QStringLiteral("Cod_Pais")).isEmpty())
        qobject_cast<QLineEdit*>(w->fieldControl(QStringLiteral("Cod_Pais")))->setText(QStringLiteral("1058"));
    return w;
}

// The first client of the branch with a row in `table` (whose `column` is filled, when
// one is named); 0 when there is none.
int firstClientWith(const QString& table, const QString& column = QString())
{
    // The table is opened in the company database and filtered to the logged branch, and also to
    // rows where `column` is not null when a column is given.
    store::Table t(QString::fromLatin1(kCompanyAlias), table);
    store::Condition c = store::Condition::eq(QStringLiteral("Filial"), shell::loginContext().Filial);
    if (!column.isEmpty())
        c = c && store::Condition::notNull(column);
    t.setFilter(c);
    t.open();
    t.first();
    // Only the first row after the filter is read. An empty result leaves eof() true and gives 0,
    // which alterClient takes as no client.
    return t.eof() ? 0 : t.value(QStringLiteral("Cod_Clifor")).toInt();
}

// The register altering client `code` of the branch logged in.
TFoCadastroCliFor* alterClient(int code)
{
    // A code of 0 from firstClientWith means no client matched, so no window is opened.
    if (code <= 0)
        return nullptr;
    TFoCadastroCliFor* w = AbreCadastroCliFor();
    w->resize(1024, 768);
    if (w->state() != TFoCadastroCliFor::State::Browse)
        w->BtnCancelarClick();
    // Ordering by "Codigo" and typing the code into the search box positions the list; the check
    // that follows gives nullptr when the list is not on that client.
    w->CbOrdem->setCurrentText(QStringLiteral("Codigo"));
    w->EdPesquisa->setText(QString::number(code));
    if (w->currentCode() != code)
        return nullptr;
    w->BtnAlterarClick();
    // Only a window that actually entered Alter is returned, so the tab steps get nullptr when the
    // alteration did not start.
    return w->state() == TFoCadastroCliFor::State::Alter ? w : nullptr;
}

QWidget* showTab(TFoCadastroCliFor* w, QWidget* tab)
{
    // indexOf gives -1 for a widget that is not one of the tabs, and isTabVisible(-1) is false, so
    // a missing tab and a hidden one both give nullptr.
    if (!w || !w->PageControl1->isTabVisible(w->PageControl1->indexOf(tab)))
        return nullptr;
    w->PageControl1->setCurrentWidget(tab);
    return w;
}

// The login values of the branch the tour logged into, while it looks at other branches.
shell::LoginContext& firstLogin()
{
    // One saved context for the whole run; a Filial of 0 in it means no branch switch has happened
    // yet.
    static shell::LoginContext saved;
    return saved;
}

// As if the operator logged into branch `filial` of installation `fatModNf`: the register
// opens again there. Branch 0 goes back to the branch the tour logged into.
TFoCadastroCliFor* registerOfBranch(int filial, int fatModNf)
{
    // The current register is taken out of any edit, closed and deleted before the login changes,
    // and a register is then opened under the new login.
    if (TFoCadastroCliFor* w = FoCadastroCliFor) {
        if (w->state() != TFoCadastroCliFor::State::Browse)
            w->BtnCancelarClick();
        w->close();
        delete w;
    }
    shell::LoginContext& ctx = shell::loginContext();
    if (filial == 0) {
        // The login is restored only when one was saved, so branch 0 before any switch leaves the
        // login as it is.
        if (firstLogin().Filial != 0)
            ctx = firstLogin();
    } else {
        // The original login is saved only on the first switch: going to branch 2, then to branch
        // 3, then to 0 still restores the branch the tour began on.
        if (firstLogin().Filial == 0)
            firstLogin() = ctx;
        ctx.Filial = filial;
        ctx.FatModNf = fatModNf;
        // The branch name is built from the number, e.g. filial 3 gives "FILIAL 3".
        ctx.FilialNome = QStringLiteral("FILIAL %1").arg(filial);
    }
    TFoCadastroCliFor* w = AbreCadastroCliFor();
    w->resize(1024, 768);
    return w;
}

}  // namespace

void registerCadastroCliForTourSteps()
{
    // The register's list at the same fixed 1024x768 size the other steps use.
    tour::addStep(QStringLiteral("TFoCadastroCliFor"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        return w;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_MenuLista"), []() -> QWidget* {
        // The list's right-click menu, on the first row.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        // The first row is selected only when the list has rows. The popup point, 40,40 inside the
        // grid's viewport, is mapped to screen coordinates because popup() takes a global
        // position.
        if (w->listModel().rowCount() > 0)
            w->DBGrid1->setCurrentIndex(w->listModel().index(0, 0));
        w->PopupMenu1->popup(w->DBGrid1->viewport()->mapToGlobal(QPoint(40, 40)));
        // The menu itself is returned rather than the window, so the capture is the popup.
        return w->PopupMenu1;
    });
    tour::addStep(QStringLiteral("TSelColunas"), []() -> QWidget* {
        // The column choice of the register's list, as a right click on its titles opens it.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        // Built over the grid's horizontal header, parented to the register and deleted when
        // closed.
        auto* dlg = new common::TSelColunas(w->DBGrid1->horizontalHeader(), w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        return dlg;
    });
    tour::addStep(QStringLiteral("TFoSelecaoMultipla"), []() -> QWidget* {
        // The pick list of the branch's clients, as the list's search button opens it.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        auto* dlg = new common::TFoSelecaoMultipla(TFoCadastroCliFor::clientPickSource(), w->EdPesquisa, w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        // The search text is set after show(), then Localizar and AdicionaItem run on it, so the
        // dialog is captured with that search applied.
        dlg->Valor->setText(QStringLiteral("SIL"));
        dlg->Localizar();
        dlg->AdicionaItem();
        return dlg;
    });
    tour::addStep(QStringLiteral("TfoRelatorioPadrao"), []() -> QWidget* {
        // "Imprimir": the columns of the report, over the list's rows.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        // The report dialog is built on the register's grid and the layout file named after the
        // register.
        auto* dlg = new reports::TfoRelatorioPadrao(w->DBGrid1, reports::layoutFile(QStringLiteral("FoCadastroCliFor")), w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        return dlg;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Endereco"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        // With an empty list there is no client to alter, so the step gives nullptr.
        if (w->listModel().rowCount() == 0)
            return nullptr;
        w->DBGrid1->setCurrentIndex(w->listModel().index(0, 0));
        w->BtnAlterarClick();
        return w->state() == TFoCadastroCliFor::State::Alter ? w : nullptr;
    });
    // The other record tabs of the same alteration.
    const QList<std::pair<const char*, QWidget* TFoCadastroCliFor::*>> tabs{
        {"TFoCadastroCliFor_DadosComplementares", &TFoCadastroCliFor::TabComplementares},
        {"TFoCadastroCliFor_Observacoes", &TFoCadastroCliFor::TabObservacoes},
        {"TFoCadastroCliFor_Credito", &TFoCadastroCliFor::TabCredito}};
    // These steps open no window: each reuses the alteration the "Endereco" step left in
    // FoCadastroCliFor, and a member pointer lets one lambda serve every tab. nullptr comes back
    // when there is no window, it is not in Alter, or the tab is hidden.
    for (const auto& [name, tab] : tabs) {
        tour::addStep(QString::fromLatin1(name), [tab]() -> QWidget* {
            TFoCadastroCliFor* w = FoCadastroCliFor;
            if (!w || w->state() != TFoCadastroCliFor::State::Alter || !w->PageControl1->isTabVisible(
                                                                            w->PageControl1->indexOf(w->*tab)))
                return nullptr;
            w->PageControl1->setCurrentWidget(w->*tab);
            return w;
        });
    }
    // The client's own tabs: personal data, contact persons and bank accounts.
    tour::addStep(QStringLiteral("TFoCadastroCliFor_DadosPessoais"), []() -> QWidget* {
        // The first client whose DATANASC in CLIFOR2.DB is not null, so the personal-data tab is
        // shown on a client with that column filled.
        TFoCadastroCliFor* w = alterClient(firstClientWith(QStringLiteral("CLIFOR2.DB"), QStringLiteral("DATANASC")));
        return w ? showTab(w, w->TabDadosPessoais) : nullptr;
    });
    // Continues the alteration of the step before, on another tab.
    tour::addStep(QStringLiteral("TFoCadastroCliFor_DadosAdicionais"), []() -> QWidget* {
        TFoCadastroCliFor* w = FoCadastroCliFor;
        return w && w->state() == TFoCadastroCliFor::State::Alter ? showTab(w, w->TabDadosAdicionais) : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Pessoas"), []() -> QWidget* {
        // No column is given, so any row of the branch in CttCliFo.db qualifies the client.
        TFoCadastroCliFor* w = alterClient(firstClientWith(QStringLiteral("CttCliFo.db")));
        return w ? showTab(w, w->TabPessoas) : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_BancosCliente"), []() -> QWidget* {
        TFoCadastroCliFor* w = alterClient(firstClientWith(QStringLiteral("BancosClientes.db")));
        // Bank accounts are shown on TabCredito, the same tab as the credit step.
        return w ? showTab(w, w->TabCredito) : nullptr;
    });
    // The branch of the register of associates: marriage, last payment and children.
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Civil"), []() -> QWidget* {
        // The branch switch comes first so the client is searched and the register opened under
        // branch 2; the window it returns is not needed because alterClient opens the register
        // again.
        registerOfBranch(2, 39);
        TFoCadastroCliFor* w = alterClient(firstClientWith(QStringLiteral("FILHOS.DB")));
        return w ? showTab(w, w->TabCivil) : nullptr;
    });
    const QList<std::pair<const char*, QWidget* TFoCadastroCliFor::ChildrenTabs::*>> childTabs{
        {"TFoCadastroCliFor_Filhos_Cadastro", &TFoCadastroCliFor::ChildrenTabs::TabCadastro},
        {"TFoCadastroCliFor_Filhos_Batismo", &TFoCadastroCliFor::ChildrenTabs::TabBatismo},
        {"TFoCadastroCliFor_Filhos_Comunhao", &TFoCadastroCliFor::ChildrenTabs::TabComunhao},
        {"TFoCadastroCliFor_Filhos_Crisma", &TFoCadastroCliFor::ChildrenTabs::TabCrisma}};
    for (const auto& [name, tab] : childTabs) {
        // Needs TabCivil current from the step before. When no child is being edited, BtnAlterar
        // is clicked once; when that still starts no edit, nullptr. The edit stays open, so the
        // later child tabs show the same child.
        tour::addStep(QString::fromLatin1(name), [tab]() -> QWidget* {
            TFoCadastroCliFor* w = FoCadastroCliFor;
            if (!w || w->PageControl1->currentWidget() != w->TabCivil)
                return nullptr;
            if (!w->children().editing())
                w->Filhos.BtnAlterar->click();  // the list's last child
            if (!w->children().editing())
                return nullptr;
            w->Filhos.pages->setCurrentWidget(w->Filhos.*tab);
            return w;
        });
    }
    // The branch whose clients are served by a salesperson per product group.
    tour::addStep(QStringLiteral("TFoCadastroCliFor_GrupoProduto"), []() -> QWidget* {
        // An open child edit is cancelled before leaving branch 2, because registerOfBranch
        // cancels only the register's own edit.
        if (FoCadastroCliFor && FoCadastroCliFor->children().editing())
            FoCadastroCliFor->Filhos.BtnCancelar->click();
        registerOfBranch(3, 121);
        TFoCadastroCliFor* w = alterClient(firstClientWith(QStringLiteral("CLPRVEND.DB")));
        return w ? showTab(w, w->TabGrupoProduto) : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_GrupoProduto_Incluir"), []() -> QWidget* {
        TFoCadastroCliFor* w = FoCadastroCliFor;
        if (!w || w->PageControl1->currentWidget() != w->TabGrupoProduto)
            return nullptr;
        // The step counts as reached only when the groups panel became visible after "Incluir".
        w->Grupos.BtnIncluir->click();
        return w->Grupos.panel->isVisible() ? w : nullptr;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_FilialDoLogin"), []() -> QWidget* {
        // Back on the branch the tour logged into, for the windows that follow.
        if (FoCadastroCliFor && FoCadastroCliFor->PageControl1->currentWidget() == FoCadastroCliFor->TabGrupoProduto)
            FoCadastroCliFor->Grupos.BtnCancelar->click();
        // Branch 0 restores the saved login and reopens the register, whose window is the capture.
        return registerOfBranch(0, 0);
    });
    // The new client is typed in and left unsaved.
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Incluir"), []() -> QWidget* { return typeNewClient(); });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Gravar"), []() -> QWidget* {
        // "Gravar" on the client typed in: back on the list, on the saved client.
        TFoCadastroCliFor* w = FoCadastroCliFor;
        // When the window is missing or not in Insert, for instance when this step runs alone, the
        // client is typed in again so "Gravar" has data to save.
        if (!w || w->state() != TFoCadastroCliFor::State::Insert)
            w = typeNewClient();
        if (!w)
            return nullptr;
        w->BtnGravar->click();
        // A return to Browse is taken as a completed save; otherwise the step gives nullptr.
        return w->state() == TFoCadastroCliFor::State::Browse ? w : nullptr;
    });
}

}  // namespace clifor
