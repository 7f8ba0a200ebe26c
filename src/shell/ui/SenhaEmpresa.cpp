#include "shell/ui/SenhaEmpresa.h"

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
    for (QPushButton* b : {BtnOk, BtnCancelar})
        b->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { close(); });
    connect(EdSenha, &QLineEdit::returnPressed, this, [this] { BtnOkClick(); });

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
