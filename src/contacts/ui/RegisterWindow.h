#pragma once
#include <QVariantList>
#include <memory>

#include "common/OrderedList.h"
#include "common/ui/RecordWindow.h"

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class ListPanel;
}

namespace contacts {

// The four catalogue windows are built alike: a tab "Lista" with the grid, the search box
// and "Incluir", "Alterar", "Excluir", "Fechar", and a tab "Cadastro" with the record's
// fields and "Gravar", "Cancelar"; only one of the two tabs is visible at a time. Each
// register adds its fields and says how its rows are keyed and filled.
class RegisterWindow : public common::RecordWindow {
    Q_OBJECT
public:
    ~RegisterWindow() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabLista = nullptr;
    QWidget* TabCadastro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QPushButton* BotaoIncluir = nullptr;
    QPushButton* BotaoAlterar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoFechar = nullptr;
    QPushButton* BotaoGravar = nullptr;
    QPushButton* BotaoCancelar = nullptr;

    common::ListPanel& panel() { return *panel_; }

    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();

protected:
    struct Setup {
        QString objectName;
        QString caption;
        QString table;
        int firstOrder;           // the grid column whose order the window starts in
        QString deleteQuestion;
        bool findBeforeAsking;    // find the row first, ask only when found
    };
    RegisterWindow(const Setup& setup, std::shared_ptr<store::Database> db, std::unique_ptr<common::OrderedList> list,
                   QWidget* parent);

    QFormLayout* form() const { return form_; }
    std::shared_ptr<store::Database> database() const { return db_; }
    // "Código": greyed, never typed in.
    QLineEdit* addCodeField();

    // The key of the row selected in the list; empty when the list is empty.
    virtual QVariantList selectedKey() const = 0;
    // Fills the key of a freshly appended row.
    virtual void startNew(store::Table& table) = 0;
    // Shows the record in the fields (a new one or one put into edit).
    virtual void showRecord(const store::Table& table, bool isNew) = 0;
    // Copies the fields into the record before it is written.
    virtual void keepRecord(store::Table& table) = 0;
    virtual QWidget* firstField() const = 0;
    // Re-reads the drop-down lists of the fields.
    virtual void refreshChoices() {}

    void showEvent(QShowEvent* event) override;

private:
    void showOnly(QWidget* tab);
    void openRecord(bool isNew);

    Setup setup_;
    std::shared_ptr<store::Database> db_;
    std::unique_ptr<common::OrderedList> list_;
    common::ListPanel* panel_ = nullptr;
    QFormLayout* form_ = nullptr;
};

}  // namespace contacts
