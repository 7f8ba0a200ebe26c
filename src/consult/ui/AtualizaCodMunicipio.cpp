/*
 * A modal dialog that fills in the clients' municipality codes, importing the reference lists
 * first when the box is checked. BtnCorrigirClick runs importReferenceLists and then
 * correctMunicipalityCodes on the calling thread, with a Progress that moves the two bars and
 * pumps the event loop. While running_ is set, closing or rejecting only raises stop_, which
 * Progress hands back through stopRequested. A run without failure accepts the dialog; a failure
 * is shown and the window stays open.
 */
#include "consult/ui/AtualizaCodMunicipio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Permissions.h"
#include "common/StoreError.h"
#include "consult/MunicipalityCodes.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "store/Database.h"

namespace consult {

TfoAtualizaCodMunicipio* foAtualizaCodMunicipio = nullptr;

// Moves the bars and lets the screen (and the operator's close) through now and then.
class TfoAtualizaCodMunicipio::Progress : public CorrectionProgress {
public:
    explicit Progress(TfoAtualizaCodMunicipio& w) : w_(w) { clock_.start(); }
    // Importing and the client pass share ProgressBarClientes; move resets its maximum whenever a
    // new total arrives.
    void importing(int done, int total) override { move(w_.ProgressBarClientes, done, total); }
    void municipalities(int done, int total) override { move(w_.ProgressBarMunicipios, done, total); }
    void clients(int done, int total) override { move(w_.ProgressBarClientes, done, total); }
    bool stopRequested() override { return w_.stop_; }

private:
    // Example: total 200 and done 250 show 200, and a negative total sets the maximum to 0. Events
    // are pumped at the first and last step and otherwise at most once per 40 ms, which lets a
    // close or cancel reach reject and closeEvent mid-run.
    void move(QProgressBar* bar, int done, int total)
    {
        if (bar->maximum() != total)
            bar->setMaximum(std::max(total, 0));
        bar->setValue(std::min(done, std::max(total, 0)));
        if (done == 0 || done == total || clock_.elapsed() >= 40) {
            clock_.restart();
            QCoreApplication::processEvents();
            if (w_.onProgress)
                w_.onProgress();
        }
    }
    TfoAtualizaCodMunicipio& w_;
    QElapsedTimer clock_;
};

// A null database falls back to the ZELVAR alias.
TfoAtualizaCodMunicipio::TfoAtualizaCodMunicipio(std::shared_ptr<store::Database> company,
                                                 const common::ReferenceAddress& reference, QWidget* parent)
    : QDialog(parent),
      company_(company ? std::move(company) : store::Aliases::database(QStringLiteral("ZELVAR"))),
      reference_(reference)
{
    setObjectName(QStringLiteral("foAtualizaCodMunicipio"));
    setWindowTitle(QStringLiteral("Cadastrar Código do Município no Cliente"));
    // The unique_ptr in AbreAtualizaCodMunicipio owns the window, so closing it must not delete
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);

    CbImportar = new QCheckBox(QStringLiteral("Importar Tabela da Web "), this);
    CbImportar->setObjectName(QStringLiteral("CbImportar"));
    CbImportar->setToolTip(QStringLiteral("Marque caso não tenha atualizada a tabela de codigo de municipios"));
    CbImportar->setChecked(false);
    layout->addWidget(CbImportar);

    ProgressBarMunicipios = new QProgressBar(this);
    ProgressBarMunicipios->setObjectName(QStringLiteral("ProgressBarMunicipios"));
    ProgressBarMunicipios->setValue(0);
    layout->addWidget(ProgressBarMunicipios);
    ProgressBarClientes = new QProgressBar(this);
    ProgressBarClientes->setObjectName(QStringLiteral("ProgressBarClientes"));
    ProgressBarClientes->setValue(0);
    layout->addWidget(ProgressBarClientes);

    BtnCorrigir = new QPushButton(QStringLiteral("Corrigir"), this);
    BtnCorrigir->setObjectName(QStringLiteral("BtnCorrigir"));
    BtnCorrigir->setAutoDefault(false);
    layout->addWidget(BtnCorrigir, 0, Qt::AlignRight);
    desktop::onSignal(BtnCorrigir, &QPushButton::clicked, this, QString(), [this] { BtnCorrigirClick(); });
    resize(420, 150);
}

TfoAtualizaCodMunicipio::~TfoAtualizaCodMunicipio() = default;

void TfoAtualizaCodMunicipio::BtnCorrigirClick()
{
    // This flag also turns away a second click delivered while events are pumped during a run.
    if (running_)
        return;
    running_ = true;
    stop_ = false;
    BtnCorrigir->setEnabled(false);
    CbImportar->setEnabled(false);
    // stop_ is cleared above, so a stop raised in an earlier run does not end this one at once.
    Progress progress(*this);
    // A run that stops on a failure says what it kept, and the window stays for another try.
    QString failure;
    try {
        if (CbImportar->isChecked()) {
            const ImportCounts imported = importReferenceLists(company_, reference_, progress);
            // Given up by the operator before anything came in: the window stays, quietly.
            if (imported.cancelled && imported.municipios + imported.estados + imported.naoGravados == 0) {
                running_ = false;
                BtnCorrigir->setEnabled(true);
                CbImportar->setEnabled(true);
                return;
            }
            // An import failure skips the correction, so only the import's message is shown.
            if (!imported.failure.isEmpty())
                failure = importFailureText(imported);
        }
        if (failure.isEmpty()) {
            const CorrectionCounts corrected = correctMunicipalityCodes(company_, progress);
            if (!corrected.failure.isEmpty())
                failure = correctionFailureText(corrected);
        }
    } catch (const std::exception& e) {
        // Exceptions from either step end up in the same error message as a reported failure.
        failure = common::failureText(e);
    }
    const bool done = failure.isEmpty();
    if (!done)
        desktop::dialogs().messageDlg(failure, desktop::MsgKind::Error, desktop::Buttons::Ok);
    running_ = false;
    BtnCorrigir->setEnabled(true);
    CbImportar->setEnabled(true);
    // The controls are re-enabled either way; the dialog closes only on success.
    if (done)
        accept();
}

// While a run is going, Escape or Cancel only asks it to stop.
void TfoAtualizaCodMunicipio::reject()
{
    if (running_) {
        stop_ = true;  // the run ends after the client in hand, then the window closes
        return;
    }
    QDialog::reject();
}

void TfoAtualizaCodMunicipio::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open until the run returns.
    if (running_) {
        stop_ = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void AbreAtualizaCodMunicipio(QWidget* parent)
{
    // Without the operator's permission the window is never built.
    if (!common::PermissaoOperador(QStringLiteral("AcessoAtualizarCodMunicipio"), true))
        return;
    std::unique_ptr<TfoAtualizaCodMunicipio> window;
    try {
        // A null database makes the constructor open the ZELVAR alias; if that fails, the error is
        // shown and nothing runs.
        window = std::make_unique<TfoAtualizaCodMunicipio>(nullptr, common::ReferenceAddress::fromSettings(), parent);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return;
    }
    desktop::execModal(*window);
}

}  // namespace consult
