#pragma once
#include <QDialog>

#include "shell/ConfirmaSenha.h"
#include "desktop/ui/SingleWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {

// The password asked before a guarded action: the access code's password and, when the
// code asks for it, the operator's code and password in the operator panel.
class TFormSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFormSenha(QWidget* parent = nullptr);
    ~TFormSenha() override;

    QLabel* Label1 = nullptr;
    QLineEdit* EdSenha = nullptr;
    QWidget* PanelUsuario = nullptr;  // operator panel
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edUsuario = nullptr;
    QLineEdit* edSenhaUsu = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // The access code's Inf_Usuario, read by the show step.
    void setInfUsuario(const QString& infUsuario) { infUsuario_ = infUsuario; }
    void FormShow();
    TypedPassword typed() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdSenhaEnter();

    desktop::GlobalRef<TFormSenha> ref_;
    QString infUsuario_;
};

extern TFormSenha* FormSenha;

// Makes TFormSenha the dialog that ConfirmaSenha shows. The program calls it once at start.
void installFormSenha();

}  // namespace shell
