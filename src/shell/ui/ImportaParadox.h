#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace shell {

// Brings the firm's Paradox tables in (paradox::runImport): the folder to read, either
// into one data directory or, with the catalogue, the whole installation; a progress bar
// while it runs ("Interromper" undoes the table being written) and the report after.
class TfoImportaParadox : public QDialog {
    Q_OBJECT
public:
    // `targetDir`: the data directory a folder goes into (the company's own, or the
    // configured one when there is no company yet).
    explicit TfoImportaParadox(const QString& targetDir, bool wholeInstallation = false, QWidget* parent = nullptr);

    QLineEdit* EdOrigem = nullptr;
    QPushButton* BtOrigem = nullptr;
    QCheckBox* CbInstalacao = nullptr;
    QLineEdit* EdCatalogo = nullptr;
    QCheckBox* CbSubstituir = nullptr;
    QLabel* LbDestino = nullptr;
    QLabel* LbTabela = nullptr;
    QProgressBar* PbProgresso = nullptr;
    QPlainTextEdit* MmResultado = nullptr;
    QPushButton* BtImportar = nullptr;
    QPushButton* BtFechar = nullptr;

    void BtImportarClick();
    void BtFecharClick();

    // True once an import has written any row.
    bool imported() const { return imported_; }
    bool running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showDestination();

    QString targetDir_;
    bool running_ = false;
    bool stop_ = false;
    bool imported_ = false;
};

}  // namespace shell
