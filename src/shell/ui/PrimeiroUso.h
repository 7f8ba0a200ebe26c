#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace shell {

// What the company window shows when the home folder holds no company: what is missing
// and where, and the ways on — create the demonstration installation, bring the firm's
// Paradox tables in, open the settings file to point the program at the firm's folders,
// or leave.
class TfoPrimeiroUso : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Sair = 0, DemoCriada = 1, Importado = 2 };

    explicit TfoPrimeiroUso(QWidget* parent = nullptr);

    QLabel* LbMensagem = nullptr;
    QPushButton* BtCriarDemo = nullptr;
    QPushButton* BtImportar = nullptr;
    QPushButton* BtConfigurar = nullptr;
    QPushButton* BtSair = nullptr;

    void BtCriarDemoClick();
    void BtConfigurarClick();
    // The firm's existing data: the whole installation from its Paradox tables.
    void BtImportarClick();

    // Creates the demonstration installation in the current home folder (set by the
    // program; the shell does not know the demo). Throws on failure.
    static std::function<void()>& createDemo();

    // The text that says what is missing.
    static QString missingText();
};

}  // namespace shell
