// The list's right-click menu of the register.

#include "RegisterWindowFixture.h"

#include <QMenu>

#include "contacts/Measurements.h"
#include "contacts/ui/MedidasConfec.h"

namespace {

using clifor::TFoCadastroCliFor;
using registerwindow::CadastroCliForTest;

QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST_F(CadastroCliForTest, MedidasConfecEntryOpensTheCurrentClientsSheetsModally)
{
    contacts::createMeasurementTables(*company);
    TFoCadastroCliFor* w = open();
    select(w, 10);
    QAction* medidas = entry(w->PopupMenu1, QStringLiteral("Cadastro de Medidas p/ Confecção"));
    ASSERT_TRUE(medidas);
    QString client;
    bool newSheet = false;
    desktop::queueModalHandler([&](QDialog& d) {
        auto* sheets = qobject_cast<contacts::TFoCadastroCliFor_MedidasConfec*>(&d);
        if (!sheets)
            return int(QDialog::Rejected);
        client = sheets->LbCliente->text();
        newSheet = sheets->sheets().state() == store::CursorState::Insert;  // the client has none yet
        sheets->BtnCancelar->click();
        return int(QDialog::Rejected);
    });
    medidas->trigger();
    EXPECT_EQ(client, "10 - MARIA SILVA");
    EXPECT_TRUE(newSheet);
    EXPECT_EQ(contacts::FoCadastroCliFor_MedidasConfec, nullptr);
}

}  // namespace
