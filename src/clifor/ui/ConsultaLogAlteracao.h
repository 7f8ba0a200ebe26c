#pragma once
// The consult of a client's fiscal change log: one row per day of change with the
// previous contents of the identification columns. Read-only, modal, released on close.
#include <QDialog>
#include <QStandardItemModel>

class QLabel;
class QTableView;

namespace clifor {

class TfoConsultaLogAlteraClifor : public QDialog {
    Q_OBJECT
public:
    // The log rows of client (filial, code), read when the window is built.
    TfoConsultaLogAlteraClifor(int filial, qint64 code, const QString& nome, QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;
    QTableView* DBGrid1 = nullptr;

private:
    QStandardItemModel model_;
};

// "Consulta Log Alteração Cliente/Fornecedor" for the register's current client: the
// permission when permissions are checked, then the window, modal, shown maximised.
void ConsultaLogAlteracaoCliFor();
// The same for a given client.
void ConsultaLogAlteracaoCliFor(int filial, qint64 code, const QString& nome);

}  // namespace clifor

namespace clifor {
// Adds the consult, on the first client of the branch that has log rows, to the tour.
void registerConsultaLogAlteracaoTourStep();
}  // namespace clifor
