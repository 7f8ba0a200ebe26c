#pragma once
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <memory>

#include "contacts/Measurements.h"
#include "desktop/ui/SingleWindow.h"
#include "store/Table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace store {
class Database;
}
namespace common {
class PendingEntries;
}

namespace contacts {

// "Zelvar - Cadastro de Medidas P/ Confecção :": the measurement sheets of one client. The
// shown sheet is put into edit as soon as the operator types into it (the first one already
// on opening, or a new one when the client has none); moving to another sheet or starting a
// new one writes the sheet left when it was changed; "Gravar" writes and closes, "Cancelar"
// drops the change and closes; any other way of closing (Esc, the title bar, the register
// closing) asks first whether to drop a change.
class TFoCadastroCliFor_MedidasConfec : public QDialog {
    Q_OBJECT
public:
    // The client (branch and code) and the name the register shows; `db`: where the sheets,
    // colours and salespeople are (default: the open company).
    TFoCadastroCliFor_MedidasConfec(int filial, int client, const QString& clientName,
                                    std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);
    ~TFoCadastroCliFor_MedidasConfec() override;

    QTableView* DBGrid1 = nullptr;
    QLabel* LbCliente = nullptr;
    QComboBox* CbVendedor = nullptr;
    QCheckBox* CkEmbarquePago = nullptr;
    QCheckBox* CkEmbarqueAPagar = nullptr;
    QComboBox* CbCores = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnCorMais = nullptr;
    QPushButton* BtnCorMenos = nullptr;
    QPushButton* BtnImprimeCalca = nullptr;
    QPushButton* BtnImprimeJaqueta = nullptr;
    QPushButton* BtnImprimeSkate = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // The box, tick box or memo that shows `column` (nullptr when none).
    QWidget* control(const QString& column) const;
    QLineEdit* box(const QString& column) const;
    QPlainTextEdit* memo(const QString& column) const;
    QCheckBox* tick(const QString& column) const;

    store::Table& sheets() { return sheets_; }
    // The sheets listed (written ones, then the one being added).
    int sheetCount() const;
    int currentSheet() const { return current_; }

    // The ticket of the shown sheet as it stands, boxes included; nothing without a sheet.
    std::optional<Ticket> ticket(TicketKind kind);

    void BtnAddClick();
    void BtnDelClick();
    void BtnCorMaisClick();
    void BtnCorMenosClick();
    void BtnGravarClick();
    void BtnImprimeClick(TicketKind kind);
    // The grid's current row moved to `row`.
    void SheetChosen(int row);

    // Where the preview of a ticket goes (default: Qt's print preview); tests look at it.
    static std::function<void(const Ticket&)>& ticketPreview();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    struct Bound {
        QString column;
        QString caption;
        QWidget* control = nullptr;
    };
    QLineEdit* addBox(QWidget* parent, const QString& caption, const QString& column, int chars);
    QCheckBox* addTick(QWidget* parent, const QString& caption, const QString& column);
    QPlainTextEdit* addMemo(QWidget* parent, const QString& column);
    void buildWindow();
    void FormShow();
    // Rereads the client's sheets and puts the cursor on the sheet at `row`.
    void reloadSheets(int row);
    void refreshGrid();
    void fillBoxes(const QWidget* except = nullptr);
    // Puts the shown sheet into edit (a new sheet when the client has none); false when the
    // operator gave up waiting for another workstation.
    bool ensureEditing(const QWidget* typing);
    void startNewSheet(const QWidget* typing = nullptr);
    // Writes the sheet being left when it was changed, else drops the pending edit.
    bool leaveSheet();
    // Writes the boxes typed since they were last written into the sheet.
    void flushBoxes();
    void writeBox(const Bound& b);
    void typed(const Bound& b);
    void ticked(const Bound& b, bool checked);
    void tickedPayment(bool paid, bool checked);
    void salespersonChosen(int index);
    void showSalesperson();
    const Bound* bound(const QString& column) const;
    const Bound* boundOf(const QObject* control) const;

    desktop::GlobalRef<TFoCadastroCliFor_MedidasConfec> ref_;
    std::shared_ptr<store::Database> db_;
    int filial_;
    int client_;
    QString clientName_;
    store::Table sheets_;
    QList<QVariantMap> rows_;  // the written sheets, in order
    int current_ = -1;
    bool modified_ = false;
    bool filling_ = false;
    bool shown_ = false;
    QList<Bound> bound_;
    QSet<const QWidget*> dirty_;
    QList<Choice> salespeople_;
    QStandardItemModel* model_ = nullptr;
    common::PendingEntries* pending_ = nullptr;
};

extern TFoCadastroCliFor_MedidasConfec* FoCadastroCliFor_MedidasConfec;

// The register's menu entry: the sheets of the client, in a window made for this opening,
// shown modally and destroyed when closed.
void CadastroMedidasConfec(int filial, int client, const QString& clientName, QWidget* parent = nullptr);

// The tour's pictures of the window and of its three tickets.
void registerMeasurementTourSteps();

}  // namespace contacts
