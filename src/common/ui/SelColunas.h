#pragma once
#include <QDialog>

class QHeaderView;
class QListWidget;
class QPushButton;

namespace common {

// "Sel. Colunas": which columns of a list are shown. "&OK" applies the ticks to the
// list's header; at least one column must stay ticked.
class TSelColunas : public QDialog {
public:
    TSelColunas(QHeaderView* header, QWidget* parent = nullptr);

    QListWidget* ListaColunas = nullptr;
    QPushButton* BtnOk = nullptr;

    void BtnOkClick();

private:
    QHeaderView* header_;
};

// Shows the dialog modally over a list's header.
void SelecionaColunas(QHeaderView* header, QWidget* parent);

}  // namespace common
