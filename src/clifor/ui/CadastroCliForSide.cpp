// The register's doors to the side windows of a client: its further addresses, its
// e-mail addresses and the payment terms per fiscal operation code.
#include "clifor/ui/CadastroCliFor.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "contacts/ui/CadCondPgtoPorFornCFOP.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "contacts/ui/CadEnderecos.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/GridModel.h"

namespace clifor {

void TFoCadastroCliFor::buildSideWindows()
{
    // "+" stands beside the e-mail box.
    auto* email = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("E_Mail")));
    auto* grid = email ? qobject_cast<QGridLayout*>(email->parentWidget()->layout()) : nullptr;
    BtnMaisEmails = new QPushButton(QStringLiteral("+"), TabEndereco);
    BtnMaisEmails->setObjectName(QStringLiteral("BtnMaisEmails"));
    BtnMaisEmails->setToolTip(
        QStringLiteral("Clique se deseja informar mais emails para o cadastro deste cliente\\fornecedor"));
    BtnMaisEmails->setMaximumWidth(28);
    BtnMaisEmails->setAutoDefault(false);
    if (grid) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(email), &row, &column, &rows, &columns);
        grid->removeWidget(email);
        auto* holder = new QWidget(email->parentWidget());
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(email);
        line->addWidget(BtnMaisEmails);
        grid->addWidget(holder, row, column, rows, columns);
    }

    // "+ Endereços" under the addresses.
    BtnMaisEnderecos = new QPushButton(QStringLiteral("+ Endereços"), TabEndereco);
    BtnMaisEnderecos->setObjectName(QStringLiteral("BtnMaisEnderecos"));
    BtnMaisEnderecos->setAutoDefault(false);
    // The row of the address tab's buttons, in their order ("C" and "U" follow).
    auto* bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("BarraBotoesEndereco"));
    bar->addWidget(BtnMaisEnderecos);
    bar->addStretch(1);
    if (auto* tab = qobject_cast<QBoxLayout*>(TabEndereco->layout()))
        tab->insertLayout(std::max(tab->count() - 1, 0), bar);  // above the closing stretch

    // The list's right-click entry (made with the menu) is enabled for the current row
    // each time the menu opens.
    desktop::onSignal(PopupLista, &QMenu::aboutToShow, this, QString(), [this] { PopupListaPopup(); });

    desktop::onSignal(BtnMaisEmails, &QPushButton::clicked, this, QString(), [this] { BtnMaisEmailsClick(); });
    desktop::onSignal(BtnMaisEnderecos, &QPushButton::clicked, this, QString(), [this] { BtnMaisEnderecosClick(); });
}

void TFoCadastroCliFor::PopupListaPopup()
{
    const QModelIndex i = DBGrid1->currentIndex();
    const bool supplier = model_ && i.isValid() &&
                          model_->fieldValue(i.row(), QStringLiteral("Sistema")).toString() == QLatin1String("1");
    MnCondPgtoCFOP->setEnabled(supplier);
}

void TFoCadastroCliFor::BtnMaisEnderecosClick()
{
    // A client being entered has no row yet for its addresses to belong to.
    if (state_ == State::Insert) {
        desktop::dialogs().messageDlg(QStringLiteral("Grave o cliente antes de cadastrar endereços."),
                                      desktop::MsgKind::Warning, desktop::Buttons::Ok);
        return;
    }
    contacts::AbreCadEnderecos(this, currentCode());
}

void TFoCadastroCliFor::BtnMaisEmailsClick()
{
    const int code = state_ == State::Insert ? insertedCode_ : currentCode();
    // A client being changed is held here: an address for its e-mail goes into the box,
    // which this window's "Gravar" writes.
    contacts::RegisterEmailBox box;
    if (state_ == State::Alter)
        box = [this](const QString& address) {
            if (!fieldText(QStringLiteral("E_Mail")).isEmpty())
                return false;
            setBoxText(QStringLiteral("E_Mail"), address);
            return true;
        };
    contacts::AbreCadEmailsClifor(this, shell::loginContext().Filial, code, box);
}

void TFoCadastroCliFor::MnCondPgtoCFOPClick()
{
    PopupListaPopup();
    if (!MnCondPgtoCFOP->isEnabled())
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    contacts::AbreCadCondPgtoPorFornCFOP(model_->fieldValue(i.row(), QStringLiteral("NOME")).toString());
}

}  // namespace clifor
