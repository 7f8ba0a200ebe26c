#pragma once
#include <QDialog>

#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace shell {

// The branch choice: the operator picks a branch of the open company and logs in to it;
// the main menu is then shown and this window hidden until the menu closes.
class TMenuFilial : public QDialog {
    Q_OBJECT
public:
    explicit TMenuFilial(QWidget* parent = nullptr);
    ~TMenuFilial() override;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnSair = nullptr;

    void FormShow();
    void BtnOkClick();

public slots:
    void reject() override;  // Escape closes the way "Sair" does

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillBranchList();

    desktop::GlobalRef<TMenuFilial> ref_;
};

extern TMenuFilial* MenuFilial;

}  // namespace shell
