#pragma once
#include <QDialog>

#include "desktop/ui/SingleWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The password typed for the selected company. Nothing compares it yet; it is never shown.
QString& SenhaEmpresa();

// Asks the selected company's password and keeps what was typed in SenhaEmpresa().
class TfoSenhaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TfoSenhaEmpresa(QWidget* parent = nullptr);
    ~TfoSenhaEmpresa() override;

    QLabel* Label1 = nullptr;
    QLineEdit* EdSenha = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    desktop::GlobalRef<TfoSenhaEmpresa> ref_;
};

extern TfoSenhaEmpresa* foSenhaEmpresa;

}  // namespace shell
