#include "clifor/ui/CadastroCliForTour.h"

#include <QTabWidget>
#include <QTableView>

#include "clifor/ui/CadastroCliFor.h"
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
