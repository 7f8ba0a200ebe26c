#pragma once
#include <QDialog>
#include <memory>

#include "consult/ClientSearch.h"

class QPushButton;
class QTableView;

namespace store {
class Database;
}

namespace consult {

// "Pesquisa Avançada de Clientes": the clients of every branch whose name contains the
// fragment the caller gives. A double-click on a row hands back its code and name
// (PesqAvancadaCodigo(), PesqAvancadaNome()) and ends with OK; "Fechar" ends with Cancel.
class TfoPesqAvancadaClifor : public QDialog {
    Q_OBJECT
public:
    // `db`: where CLIFOR is read; by default where the register reads it.
    explicit TfoPesqAvancadaClifor(const QString& fragment, std::shared_ptr<store::Database> db = {},
                                   QWidget* parent = nullptr);
    ~TfoPesqAvancadaClifor() override;

    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnFechar = nullptr;

    NameSearchList& list();

    void DBGrid1DblClick(int row);
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<NameSearchList> list_;
};

// The window while it is open.
extern TfoPesqAvancadaClifor* foPesqAvancadaClifor;

// Runs the name search for a non-empty `fragment` modally (creating the window and
// destroying it once closed). True when a client was chosen: its code and name are then
// in PesqAvancadaCodigo() and PesqAvancadaNome().
bool PesqAvancadaClifor(const QString& fragment, QWidget* parent = nullptr);

}  // namespace consult
