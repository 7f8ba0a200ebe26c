#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;

namespace reports {

// The standard report of a browse screen: the operator adjusts which columns of the
// screen's grid print, in which order and how wide (kept per screen in the report layout
// folder), then every row of the grid's data prints through the text report engine.
void RelatorioPadrao(const QString& title, QTableView* grid, const QString& layoutName);

// The layout window: the layout's columns over the grid's own data.
class TfoRelatorioPadrao : public QDialog {
public:
    enum class Choice { Confirmar, Cancelar, Restaurar };

    TfoRelatorioPadrao(QTableView* source, const QString& layoutFile, QWidget* parent = nullptr);

    QTableView* Grade = nullptr;
    QPushButton* BtConfirmar = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtRestaurar = nullptr;

    Choice choice() const { return choice_; }

private:
    void chooseColumns();
    void finish(Choice c);

    QString layoutFile_;
    Choice choice_ = Choice::Cancelar;
};

// The layout file of a screen: the report layout folder + name + ".cfg".
QString layoutFile(const QString& layoutName);

// Prints every row of `grid`'s data with the columns as `layout` shows them: captions in
// upper case, each column starting where the previous one started plus its width in
// pixels divided by 6. Pages of the lines chosen in the print dialog, width 100 (graphic
// mode in landscape: 160). The print state is as the print dialog left it.
void printGridRows(const QString& title, QTableView* layout);

}  // namespace reports
