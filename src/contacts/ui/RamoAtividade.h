#pragma once
#include <QWidget>
#include <memory>

#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class JoinedList;
class OrderTitles;
}  // namespace common
namespace store {
class Database;
class Table;
}  // namespace store

namespace contacts {

// The register of business activities: tab "Consulta" lists them, tab "Cadastro" shows the
// activity being added or changed; only one of the two is visible at a time. The window is
// created when chosen and destroyed when closed.
class TfoCadRamoAtividade : public QWidget {
    Q_OBJECT
public:
    explicit TfoCadRamoAtividade(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);
    ~TfoCadRamoAtividade() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabConsulta = nullptr;
    QWidget* TabCadastro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* EdDescricao = nullptr;
    QLineEdit* EdCae = nullptr;
    QLineEdit* EdReducao = nullptr;
    QComboBox* CbCarimbo = nullptr;
    QPushButton* BtLimpaCarimbo = nullptr;  // " X "
    QPushButton* BtIncluir = nullptr;
    QPushButton* BtAlterar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtImprimir = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtAjuda = nullptr;
    QPushButton* BtFechar = nullptr;

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtGravarClick();
    void BtCancelarClick();
    void BtLimpaCarimboClick();
    void BtImprimirClick();
    void BtAjudaClick();
    void titleClicked(int column);

    // The address "Ajuda" opens: the help base address (setting kHelpBaseKey) followed by
    // "/Help/Cadastros/Hlp_foCadRamoAtividade.html".
    static QString helpAddress();
    static constexpr const char* kHelpBaseKey = "help/baseUrl";

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Enter in the grid walks the columns of the row, from the last back to the first.
    bool gridKey(QWidget* control, QEvent* event);
    void setEntryMode(bool entering);
    // Re-reads the list and stands on the row of `code` (the first row when absent).
    void reload(const QVariant& code = {});
    int rowOf(int code);  // reads further blocks as needed; -1 when absent
    QVariant selectedCode() const;
    bool findSelected();
    void openEntry(const QString& mode);
    void showRecord();
    void keepRecord();
    void writeLog(const QString& kind, int code);

    desktop::GlobalRef<TfoCadRamoAtividade> ref_;
    std::shared_ptr<store::Database> db_;
    std::unique_ptr<common::JoinedList> list_;
    common::OrderTitles* titles_ = nullptr;
    std::unique_ptr<store::Table> table_;
    QString mode_;  // "I" while adding, "A" while changing
};

extern TfoCadRamoAtividade* foCadRamoAtividade;

// The main menu's "Ramo de Atividade": creates the window and shows it modelessly; a second
// request brings the same window forward. Returns nullptr when its tables cannot be reached.
QWidget* openRamoAtividade();

// Adds the window to the screenshot tour.
void registerRamoAtividadeTourSteps();

}  // namespace contacts
