#pragma once
#include <QDialog>
#include <memory>

#include "common/ReferenceDatabase.h"
#include "desktop/ui/SingleWindow.h"

class QCheckBox;
class QCloseEvent;
class QProgressBar;
class QPushButton;

namespace store {
class Database;
}

namespace consult {

class TfoAtualizaCodMunicipio;
extern TfoAtualizaCodMunicipio* foAtualizaCodMunicipio;

// "Cadastrar Código do Município no Cliente": fills the municipality codes of every
// client's main and delivery addresses, after refreshing the municipality and state lists
// from the maker's reference database when asked. Modal; destroyed when closed. While a
// run goes on, closing the window (or Escape) stops it after the client in hand.
class TfoAtualizaCodMunicipio : public QDialog {
    Q_OBJECT
public:
    // The company's tables through `company` (default: the company of ZELVAR); the
    // reference database at `reference` (default: the settings).
    explicit TfoAtualizaCodMunicipio(std::shared_ptr<store::Database> company = {},
                                     const common::ReferenceAddress& reference = common::ReferenceAddress::fromSettings(),
                                     QWidget* parent = nullptr);
    ~TfoAtualizaCodMunicipio() override;

    void BtnCorrigirClick();
    bool running() const { return running_; }

    QCheckBox* CbImportar = nullptr;
    QProgressBar* ProgressBarMunicipios = nullptr;
    QProgressBar* ProgressBarClientes = nullptr;
    QPushButton* BtnCorrigir = nullptr;

    // Called with the window as the run moves on (tests look at the bars, or stop it).
    std::function<void()> onProgress;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class Progress;
    desktop::GlobalRef<TfoAtualizaCodMunicipio> ref_{foAtualizaCodMunicipio, this};
    std::shared_ptr<store::Database> company_;
    common::ReferenceDatabase reference_;  // once connected, kept while the window lives
    bool running_ = false;
    bool stop_ = false;
};

// The register's button: with the permission "AcessoAtualizarCodMunicipio" (asked in
// suite-launched mode with permission control), shows the window modally.
void AbreAtualizaCodMunicipio(QWidget* parent);

void registerAtualizaCodMunicipioTourStep();

}  // namespace consult
