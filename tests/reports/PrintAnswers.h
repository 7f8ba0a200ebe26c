#pragma once
// The operator's answers to "Tipo de Impressão", shared by every suite that prints.
#include <QComboBox>
#include <QDialog>
#include <QStringList>

#include "desktop/ui/QtDialogs.h"
#include "reports/ui/TipoImpr.h"

namespace printanswers {

// The next "Tipo de Impressão": "VISUALIZAR" and "OK", or closed without a choice. The
// machine's own printers are left out of the list.
inline void answerPrintDialog(bool ok = true)
{
    reports::TfoTipoImpr::systemPrinters() = [] { return reports::PrintQueues{true, {}, {}, {}}; };
    desktop::queueModalHandler([ok](QDialog& d) {
        auto& dialog = dynamic_cast<reports::TfoTipoImpr&>(d);
        if (!ok)
            return int(QDialog::Rejected);
        dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText("VISUALIZAR"));
        dialog.BtnOkClick();
        return dialog.result();
    });
}

}  // namespace printanswers
