/*
 * Runs the branch-choice dialog. Each program-driven show opens the branch and access tables of
 * DMFilial and fills the combo box once. OK looks up the chosen branch, stores its values in the
 * shared login context and hands over to the main menu window. Closing asks for confirmation,
 * closes the other visible windows and both tables, then deletes the dialog. Its destructor then
 * either shows the company list again or, after a suite start, closes it and so ends the program.
 */
#include "shell/ui/MenuFilial.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "common/ui/KeyPreview.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/MenuVocalis.h"
#include "store/Error.h"

namespace shell {

TMenuFilial* MenuFilial = nullptr;

namespace {

// Remote-desktop printing stays off on the server itself, which carries this file.
bool serverMarkerPresent()
{
    // Only a file, not a directory, named Servidor.txt in the program directory counts as the
    // marker.
    return !QDir(desktop::Paths::programDir()).entryList({"Servidor.txt"}, QDir::Files).isEmpty();
}

}  // namespace

TMenuFilial::TMenuFilial(QWidget* parent) : QDialog(parent), ref_(MenuFilial, this)
{
    setObjectName("MenuFilial");
    setWindowTitle(QStringLiteral("Menu Empresa"));

    Label1 = new QLabel(QStringLiteral("Filial"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setFixedWidth(321);
    Label1->setBuddy(ComboBox1);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName("BtnSair");
    for (QPushButton* b : {BtnOk, BtnSair})
        b->setAutoDefault(false);
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    desktop::onSignal(BtnSair, &QPushButton::clicked, this, QString(), [this] { close(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(361, 140);

    new common::EnterMovesFocus(this);
}

TMenuFilial::~TMenuFilial()
{
    // Back to the company choice; when the suite started us there is no choice to go
    // back to, and the program ends.
    if (foMenuEmpresa && !foMenuEmpresa->ending()) {
        // After a suite start there is no list to go back to, so closing the company window ends
        // the program.
        if (loginContext().OsExec)
            foMenuEmpresa->close();
        else
            foMenuEmpresa->show();
    }
}

void TMenuFilial::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMenuFilial::FormShow()
{
    // Without the branch data module there is nothing to open, and the combo box stays empty.
    if (!DMFilial)
        return;
    try {
        DMFilial->TFilial.open();
    } catch (const store::Error& e) {
        desktop::dialogs().showMessage(QStringLiteral("Erro na abertura das filiais : ") + e.text());
        return;
    }
    try {
        DMFilial->TAcesso.open();
    } catch (const store::Error&) {
        // the access codes are opened again when a password is asked
    }
    // The combo box is filled only while it has no current item, so later showings keep the
    // operator's branch.
    if (ComboBox1->currentIndex() < 0)
        fillBranchList();
}

void TMenuFilial::fillBranchList()
{
    store::Table& t = DMFilial->TFilial;
    ComboBox1->clear();
    for (t.first(); !t.eof(); t.next())
        ComboBox1->addItem(QString::asprintf("%4.4d - ", t.value("Filial").toInt()) + t.value("NOME").toString());
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
}

void TMenuFilial::BtnOkClick()
{
    if (!DMFilial || ComboBox1->currentIndex() < 0)
        return;
    bool ok = false;
    // The text before " - " is read back as a number, so "0012 - LOJA" gives 12; a prefix that is
    // not a number does nothing.
    const int filial = ComboBox1->currentText().section(" - ", 0, 0).trimmed().toInt(&ok);
    if (!ok)
        return;
    store::Table& t = DMFilial->TFilial;
    try {
        if (!t.isOpen())
            t.open();
        // A branch that is not found returns silently. A found one leaves the table on that row,
        // which the values below are read from.
        if (!t.findKey({filial}))
            return;
    } catch (const store::Error& e) {
        desktop::dialogs().showMessage(QStringLiteral("Erro na abertura das filiais : ") + e.text());
        return;
    }
    if (!foMenuVocalis)
        new TfoMenuVocalis;
    ComboBox1->setEnabled(false);  // later logins of this run go to the same branch
    LoginContext& ctx = loginContext();
    ctx.Filial = t.value("Filial").toInt();
    ctx.NomeSistema = QStringLiteral("VOCAL-VENDA");
    ctx.FilialNome = t.value("NOME").toString();
    ctx.FatModNf = t.value("FATMODNF").toInt();
    // Remote-desktop printing is enabled only when the branch asks for it and the server marker
    // file is absent.
    ctx.TermServ = t.value("TermServ").toBool() && !serverMarkerPresent();
    foMenuVocalis->show();
    // The dialog is hidden, not closed, so that it stays alive for the main menu to return to.
    hide();
}

void TMenuFilial::reject()
{
    close();
}

void TMenuFilial::closeEvent(QCloseEvent* event)
{
    if (desktop::dialogs().messageDlg(QStringLiteral("Deseja encerrar do programa?"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) != desktop::Answer::Yes) {
        // Any answer but Yes keeps the dialog open.
        event->ignore();
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The company window is left open so that the destructor can decide whether it comes back
        // or closes.
        if (w != this && w != foMenuEmpresa && w->isVisible())
            w->close();
    }
    if (DMFilial) {
        DMFilial->TAcesso.close();
        DMFilial->TFilial.close();
    }
    event->accept();
    // The deferred delete runs the destructor after this event returns, and the destructor then
    // shows or closes the company window.
    deleteLater();
}

}  // namespace shell
