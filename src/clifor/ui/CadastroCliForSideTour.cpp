#include "clifor/ui/CadastroCliForSideTour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "clifor/ui/CadastroCliFor.h"
#include "contacts/ui/CadCondPgtoPorFornCFOP.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "contacts/ui/CadEnderecos.h"
#include "desktop/ui/Tour.h"
#include "shell/LoginContext.h"

// Kept apart from the windows: the tour belongs to the whole program.
namespace clifor {

namespace {

// The register standing on `code` of the branch.
TFoCadastroCliFor* registerOn(int code)
{
    TFoCadastroCliFor* w = AbreCadastroCliFor();
    if (!w || w->state() != TFoCadastroCliFor::State::Browse)
        return nullptr;
    w->CbOrdem->setCurrentText(QStringLiteral("Codigo"));
    w->EdPesquisa->setText(QString::number(code));
    return w->currentCode() == code ? w : nullptr;
}

}  // namespace

void registerSideWindowTourSteps()
{
    // The modal windows are shown without blocking: nobody is there to close them.
    tour::addStep(QStringLiteral("TFoCadEmailsClifor"), []() -> QWidget* {
        auto* w = new contacts::TFoCadEmailsClifor(shell::loginContext().Filial, 1);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    });
    tour::addStep(QStringLiteral("TfoCadEnderecos"), []() -> QWidget* {
        auto* w = new contacts::TfoCadEnderecos;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->EdPesqCodigo->setText(QStringLiteral("1"));
        w->show();
        w->BtVerEnderecosClick();
        return w;
    });
    tour::addStep(QStringLiteral("TfoCadCondPgtoPorFornCFOP"), []() -> QWidget* {
        // A supplier of the demo, from the register's right-click entry.
        TFoCadastroCliFor* w = registerOn(40001);
        if (!w)
            return nullptr;
        w->MnCondPgtoCFOPClick();
        return contacts::foCadCondPgtoPorFornCFOP;
    });
}

}  // namespace clifor
