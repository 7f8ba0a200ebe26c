#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

struct AgendaRequest;

// The agenda's print panel, one of the areas of the contact log window: the salesperson
// chosen in the window's chooser, the next-contact period and the client range. "Imprimir"
// asks for the print type and "Confirma Emissao", then prints; "Fechar" and a finished
// print hand the window back to its salesperson chooser (backToChooser).
class AgendaPanel : public QWidget {
    Q_OBJECT
public:
    explicit AgendaPanel(QWidget* parent = nullptr);

    QLabel* LbVendedor = nullptr;
    QLineEdit* EdVendedor = nullptr;       // "Vendedor", read only
    QLineEdit* EdDataInicial = nullptr;    // "Data Inicial"
    QLineEdit* EdDataFinal = nullptr;      // "Data Final"
    QLineEdit* EdClienteInicial = nullptr; // "Cliente Inicial"
    QLineEdit* EdClienteFinal = nullptr;   // "Cliente Final"
    QPushButton* BotaoImprimir = nullptr;
    QPushButton* BotaoFechar = nullptr;

    // The salesperson whose contacts the agenda lists, and the branch of the contacts.
    void setVendedor(int codigo, const QString& nome, int filial);
    int vendedor() const { return vendedor_; }
    int filial() const { return filial_; }
    // What the panel holds, as typed.
    AgendaRequest request() const;

    void BotaoImprimirClick();
    void BotaoFecharClick();

signals:
    void backToChooser();

protected:
    void showEvent(QShowEvent* event) override;  // the first date takes the focus

private:
    int vendedor_ = 0;
    int filial_ = 0;
};

}  // namespace reports
