#include "clifor/ui/CadastroCliForTour.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

#include "clifor/ui/CadastroCliFor.h"
#include "clifor/ui/SelColunas.h"
#include "shell/ui/Tour.h"
#include "store/GridModel.h"

namespace clifor {

void registerCadastroCliForTourSteps()
{
    tour::addStep(QStringLiteral("TFoCadastroCliFor"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        return w;
    });
    tour::addStep(QStringLiteral("TSelColunas"), []() -> QWidget* {
        // The column choice of the register's list, as a right click on its titles opens it.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        auto* dlg = new TSelColunas(w->DBGrid1->horizontalHeader(), w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        return dlg;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Endereco"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        if (w->listModel().rowCount() == 0)
            return nullptr;
        w->DBGrid1->setCurrentIndex(w->listModel().index(0, 0));
        w->BtnAlterarClick();
        return w->state() == TFoCadastroCliFor::State::Alter ? w : nullptr;
    });
}

}  // namespace clifor
