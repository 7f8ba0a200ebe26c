#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "shell/CompanySelection.h"
#include "desktop/ui/SingleWindow.h"

class QAction;
class QMenu;
class QPushButton;
class QTableView;

namespace shell {

// The catalogue rows the company grid shows: code as "000" and name.
class CompanyListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QList<CompanyRow>& rows);
    const QList<CompanyRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<CompanyRow> rows_;
};

// The company selection, the application's main window: closing it ends the program.
class TfoMenuEmpresa : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOnScreenLeft = 162;
    static constexpr int kOffScreenLeft = -1000;

    explicit TfoMenuEmpresa(QWidget* parent = nullptr);
    ~TfoMenuEmpresa() override;

    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnSair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* LocalizaEmpresa1 = nullptr;
    QAction* ImportarParadox1 = nullptr;
    QTimer Timer1;  // single shot, 2000 ms after the show step

    // Set when the last selection found fewer than two companies.
    int tag() const { return tag_; }
    int companyCount() const { return count_; }
    bool catalogueOpen() const { return catalogueOpen_; }
    const QList<CompanyRow>& rows() const { return model_.rows(); }
    int currentRow() const;
    void setCurrentRow(int row);
    // True from the close step on: the program is ending.
    bool ending() const { return ending_; }

    void FormShow();
    void Timer1Timer();
    void BtnOkClick();
    void LocalizaEmpresa1Click();
    // The firm's Paradox tables into the current company's directory (or, with the
    // catalogue, the whole installation); the list is read again afterwards.
    void ImportarParadox1Click();

    // Places the window at `left`; a negative left takes it off the screen altogether
    // (open for the program, never shown by the window system).
    void moveLeft(int left);
    // True while the operator can see the window.
    bool onScreen() const;

    // The OK action without the modal branch window: the company values are set and the
    // branch window is created and returned, this window hidden (the screenshot tour).
    QWidget* selectWithoutModal();

signals:
    void programEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadCatalogue();
    void positionOnLastCompany();
    void startFromSuite(const SuiteArguments& args);
    void selectCompany();

    desktop::GlobalRef<TfoMenuEmpresa> ref_;
    CompanyListModel model_;
    bool catalogueOpen_ = false;
    int count_ = 0;
    int tag_ = 0;
    QString groupText_;
    std::optional<int> groupFilter_;  // kept for later showings, as the list's filter is
    bool ending_ = false;
    bool reshowing_ = false;  // a new showing that only maps or unmaps the window
};

extern TfoMenuEmpresa* foMenuEmpresa;

// Drops what was read for an earlier operator or company (the suite passes new ones).
void dropCompanyCaches();

}  // namespace shell
