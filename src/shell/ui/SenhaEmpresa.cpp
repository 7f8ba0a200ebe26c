/*
 * Asks for the selected company's password in a small tool window and stores it in the
 * process-wide string returned by SenhaEmpresa(). Each program-requested show clears both the
 * string and the edit box, so Cancel or Esc leaves the string empty. OK or Enter copies the text
 * and then closes. Every close deletes the dialog later.
 */
#include "shell/ui/SenhaEmpresa.h"
#include "desktop/ui/Guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

TfoSenhaEmpresa* foSenhaEmpresa = nullptr;

QString& SenhaEmpresa()
{
    static QString password;
    return password;
}

TfoSenhaEmpresa::TfoSenhaEmpresa(QWidget* parent) : QDialog(parent), ref_(foSenhaEmpresa, this)
{
    setObjectName("foSenhaEmpresa");
    setWindowTitle(QStringLiteral("Verificação de Senha"));
    setWindowFlag(Qt::Tool);

    Label1 = new QLabel(QStringLiteral("Digite a senha da empresa selecionada:"), this);
    EdSenha = new QLineEdit(this);
    EdSenha->setObjectName("EdSenha");
    EdSenha->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(EdSenha);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName("BtnCancelar");
    // With no auto-default button, Enter in the edit box is handled only by returnPressed below.
    for (QPushButton* b : {BtnOk, BtnCancelar})
        b->setAutoDefault(false);
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    desktop::onSignal(BtnCancelar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(EdSenha, &QLineEdit::returnPressed, this, QString(), [this] { BtnOkClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(EdSenha);
    layout->addLayout(buttons);
    setFixedSize(300, 110);
}

TfoSenhaEmpresa::~TfoSenhaEmpresa() = default;

void TfoSenhaEmpresa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    SenhaEmpresa().clear();
    EdSenha->clear();
    EdSenha->setFocus();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfoSenhaEmpresa::BtnOkClick()
{
    SenhaEmpresa() = EdSenha->text();
    close();
}

void TfoSenhaEmpresa::keyPressEvent(QKeyEvent* event)
{
    // Routes Esc through close() so closeEvent runs and deletes the dialog; QDialog's own Esc
    // handling would only reject and hide it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfoSenhaEmpresa::closeEvent(QCloseEvent* event)
{
    event->accept();
    deleteLater();
}

}  // namespace shell
