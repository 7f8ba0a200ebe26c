/*
 * Assembles the program from the shell and its subsystems. It registers their tables, points the
 * alias kZelvar at its configured path, creates the long-lived windows and data modules, and links
 * menu entry names to the functions that open their windows. runProgram and runTour follow the
 * same order: tables, alias, startup objects, then the event loop or the tour, then
 * destroyStartupObjects. runProgram first claims a single-instance lock. A second copy exits with
 * 0, and the running copy answers its request through bringForward.
 */
#include "program/Program.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "clifor/DMClifor.h"
#include "clifor/Mirror.h"
#include "clifor/ui/ConsultaLogAlteracao.h"
#include "clifor/Tables.h"
#include "clifor/ui/CadastroCliFor.h"
#include "clifor/ui/CadastroCliForTour.h"
#include "clifor/ui/CadastroCliForSideTour.h"
#include "clifor/ui/LimiteCodigo.h"
#include "clifor/ui/LimiteCodigoTour.h"
#include "common/ActivityLog.h"
#include "common/SuiteTables.h"
#include "demo/Demo.h"
#include "desktop/ui/DesktopOutside.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "common/StoreErrors.h"
#include "consult/ClientSearch.h"
#include "contacts/ContactTables.h"
#include "contacts/EquipmentTables.h"
#include "contacts/SideTables.h"
#include "contacts/Measurements.h"
#include "contacts/ui/ContatoCliente.h"
#include "contacts/ui/EquipmentMenu.h"
#include "contacts/ui/MedidasConfec.h"
#include "contacts/ui/RamoAtividade.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "consult/ui/InfCadastrais.h"
#include "consult/ui/AtualizaCodMunicipio.h"
#include "consult/ui/ConsDupliCliForTour.h"
#include "consult/ui/ConsultaCnpjTour.h"
#include "consult/ui/PesquisaCliForTour.h"
#include "desktop/Dates.h"
#include "desktop/Paths.h"
#include "desktop/SingleInstance.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/ui/RelFichaCliente.h"
#include "reports/ui/RelPorEquipamento.h"
#include "reports/ui/RelPorVendedor.h"
#include "reports/ui/TipoImpr.h"
#include "reports/ui/TipoImprTour.h"
#include "shell/AccessLog.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "shell/DMFilial.h"
#include "shell/ui/FormSenha.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/PrimeiroUso.h"
#include "shell/ui/ImportaParadox.h"
#include "import/ParadoxImport.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/MenuVocalis.h"
#include "shell/ui/SenhaEmpresa.h"
#include "desktop/ui/Tour.h"
#include "store/Database.h"
#include "store/Table.h"

namespace program {

// The program assembles the shell's windows and every subsystem's.
using namespace shell;

namespace {

// Serves as both the single-instance key and the application name.
const char* const kTitle = "VOCALVENDA";

// Tables opened by alias, such as Acesso.db in the TFormSenha tour step, then resolve to the
// directory configured for kZelvar.
void pointAliasAtConfiguredPath()
{
    store::Aliases::set(kZelvar, desktop::Paths::aliasPath(kZelvar));
}

// The pointer is taken by reference so the global itself ends null. Deleting a null pointer does
// nothing, so releasing an object that was never created, or was already released, is allowed.
template <class T>
void release(T*& ref)
{
    delete ref;  // the destructor clears the reference
    ref = nullptr;
}

}  // namespace

// Both runs call this before pointing the alias or creating any window. The header of
// importDirectory also requires it before an import.
void registerAllTables()
{
    registerBranchTables();
    registerAccessLogTables();
    common::registerParametersTable();
    common::registerPermissionTables();
    common::registerActivityLogTables();
    common::registerSuiteModuleTables();
    clifor::registerTables();
    contacts::registerEquipmentTables();
    contacts::registerContactTables();
    contacts::registerSideRegisterTables();
    contacts::registerMeasurementTables();
}

// Most objects are created without keeping the returned pointer. Afterwards they are reached only
// through globals such as foMenuEmpresa, MenuFilial and FormSenha, which destroyStartupObjects
// releases. foTipoImpr is the one assigned here.
void createStartupObjects()
{
    // The client searches are not among them: they read CLIFOR where the register reads it,
    // which is known only once company and branch are chosen, so each search builds its
    // window when asked and releases it on closing.
    new TfoMenuEmpresa;
    // The first-use window is handed the demo builder as a settable callback.
    TfoPrimeiroUso::createDemo() = [] { demo::createInstallation(); };
    reports::foTipoImpr = new reports::TfoTipoImpr;  // kept for the run: the last choice stays
    new clifor::TDMClifor;
    clifor::installSaveFollowUps();
    new clifor::TLimiteCodigo;
    new TDMFilial;
    new TMenuFilial;
    new TFormSenha;
    new TfoSenhaEmpresa;
    // Each menu entry name maps to a function that opens its window, so TfoMenuVocalis opens them
    // without referring to these subsystems. An entry with no opener here gets none.
    TfoMenuVocalis::setOpener(QStringLiteral("ClientesFornecedores1"), [] { clifor::AbreCadastroCliFor(); });
    TfoMenuVocalis::setOpener(QStringLiteral("Equipamento1"), [] { contacts::openEquipamento(); });
    TfoMenuVocalis::setOpener(QStringLiteral("EquipamentoCliente1"), [] { contacts::openEquipamentoCliente(); });
    TfoMenuVocalis::setOpener(QStringLiteral("MarcaEquipamento1"), [] { contacts::openMarcaEquipamento(); });
    TfoMenuVocalis::setOpener(QStringLiteral("ModeloEquipamento1"), [] { contacts::openModeloEquipamento(); });
    TfoMenuVocalis::setOpener(QStringLiteral("TipoEquipamento1"), [] { contacts::openTipoEquipamento(); });
    TfoMenuVocalis::setOpener(QStringLiteral("RamoAtividade1"), [] { contacts::openRamoAtividade(); });
    TfoMenuVocalis::setOpener(QStringLiteral("Contatos1"), [] { contacts::openContatos(); });
    TfoMenuVocalis::setOpener(QStringLiteral("PorVendedor1"), [] { reports::openRelPorVendedor(); });
    TfoMenuVocalis::setOpener(QStringLiteral("ClientesPorEquipamento1"), [] { reports::openRelClientesPorEquipamento(); });
    TfoMenuVocalis::setOpener(QStringLiteral("FichaCliente1"), [] { reports::openRelFichaCliente(); });
}

void destroyStartupObjects()
{
    // The company window goes first: without it the branch window has nothing to return to.
    release(foMenuEmpresa);
    release(foSenhaEmpresa);
    release(foMenuVocalis);
    release(FormSenha);
    release(MenuFilial);
    release(DMFilial);
    // FoCadastroCliFor is not created at startup; release accepts it whether it was opened or not.
    release(clifor::FoCadastroCliFor);
    release(clifor::LimiteCodigo);
    release(clifor::DMClifor);
    release(reports::foTipoImpr);
}

// Each step pairs a window name with a function returning the window to show, or nullptr when the
// step cannot be shown. Windows made by a step are kept in function-local QPointer statics: a
// later call reuses them, and one already deleted is made again.
void registerTourSteps()
{
    tour::addStep("TfoMenuEmpresa", [] {
        if (!foMenuEmpresa)
            new TfoMenuEmpresa;
        foMenuEmpresa->show();
        foMenuEmpresa->Timer1.stop();  // the tour chooses the company itself
        foMenuEmpresa->moveLeft(TfoMenuEmpresa::kOnScreenLeft);
        return static_cast<QWidget*>(foMenuEmpresa);
    });
    tour::addStep("TfoPrimeiroUso", []() -> QWidget* {
        // What an empty home folder shows (here over the demo, which has companies).
        static QPointer<TfoPrimeiroUso> first;
        if (!first)
            first = new TfoPrimeiroUso;
        first->show();
        return first;
    });
    tour::addStep("TfoImportaParadox", []() -> QWidget* {
        // The import of the firm's Paradox tables, before any folder is given.
        static QPointer<TfoImportaParadox> window;
        if (!window)
            window = new TfoImportaParadox(paradox::configuredDataDir(), true);
        window->show();
        return window;
    });
    tour::addStep("TMenuFilial", []() -> QWidget* {
        // Choosing a branch needs the company window and at least one company; otherwise the step
        // yields nothing.
        if (!foMenuEmpresa || foMenuEmpresa->companyCount() == 0)
            return nullptr;
        QWidget* branch = foMenuEmpresa->selectWithoutModal();
        branch->show();
        return branch;
    });
    tour::addStep("TfoMenuVocalis", []() -> QWidget* {
        // The operator logs in with the keyboard alone: Enter leaves the branch list for
        // "OK", and Enter on "OK" presses it.
        if (!MenuFilial)
            return nullptr;
        MenuFilial->activateWindow();
        MenuFilial->ComboBox1->setFocus();
        // There are at most two presses: the first moves focus from the combo to OK, and the
        // second presses OK. The loop re-checks MenuFilial and its visibility because pressing OK
        // can close or delete it. processEvents lets each press take effect before focusWidget is
        // read again.
        for (int i = 0; i < 2 && MenuFilial && MenuFilial->isVisible(); ++i) {
            QWidget* target = MenuFilial->focusWidget();
            if (!target)
                target = MenuFilial->ComboBox1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            QApplication::processEvents();
        }
        // This is null when the login did not open the main menu.
        return foMenuVocalis;
    });
    tour::addStep("TFormSenha", []() -> QWidget* {
        // The password asked before a guarded action whose code also asks who the operator is.
        store::Table acesso(kZelvar, "Acesso.db");
        acesso.open();
        QString infUsuario;
        int code = 0;
        for (acesso.first(); !acesso.eof() && code == 0; acesso.next()) {
            if (requiresOperator(acesso.value("Inf_Usuario").toString())) {
                infUsuario = acesso.value("Inf_Usuario").toString();
                code = acesso.value("Codigo").toInt();
            }
        }
        if (!FormSenha)
            new TFormSenha;
        auto* dlg = FormSenha;
        dlg->setInfUsuario(infUsuario);
        dlg->setWindowTitle(QStringLiteral("Entre com a senha %1").arg(code));
        dlg->show();
        return dlg;
    });
    tour::addStep("TfoSenhaEmpresa", [] {
        return static_cast<QWidget*>(desktop::showSingle<TfoSenhaEmpresa>(foSenhaEmpresa));
    });
    clifor::registerLimiteCodigoTourStep();
    clifor::registerCadastroCliForTourSteps();
    clifor::registerSideWindowTourSteps();
    clifor::registerConsultaLogAlteracaoTourStep();
    consult::registerClientSearchTourSteps();
    consult::registerInfCadastraisTourSteps();
    consult::registerConsultaMovProdutoTourSteps();
    consult::registerBillsTourSteps();
    consult::registerAtualizaCodMunicipioTourStep();
    consult::registerConsultaCnpjTourStep();
    contacts::registerEquipmentTourSteps();
    contacts::registerRamoAtividadeTourSteps();
    contacts::registerContactTourSteps();
    contacts::registerMeasurementTourSteps();
    reports::registerReportsTourSteps();
    reports::registerPrintTourSteps();
}

void bringForward()
{
    // An open modal dialog wins. Otherwise the first visible window in the order main menu, branch
    // menu, company window is chosen, the one furthest along in logging in.
    QWidget* target = QApplication::activeModalWidget();
    for (QWidget* w : {static_cast<QWidget*>(foMenuVocalis), static_cast<QWidget*>(MenuFilial),
                       static_cast<QWidget*>(foMenuEmpresa)}) {
        if (!target && w && w->isVisible())
            target = w;
    }
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

int runProgram(const QStringList& suiteArguments)
{
    desktop::SingleInstance instance(kTitle);
    // Claiming fails when another copy already holds the kTitle instance.
    if (!instance.claim())
        return 0;  // the running copy comes forward instead
    QApplication::setApplicationName(kTitle);
    // Windows are hidden while moving between company, branch and main menu, so closing the last
    // one must not quit. The program ends only through programEnded.
    QApplication::setQuitOnLastWindowClosed(false);
    desktop::installQtDialogs();
    desktop::installDesktopOutside();
    common::installStoreErrorReporter();
    installFormSenha();
    desktop::fixDateFormat();
    // The order matters: arguments first, then the table definitions, then the alias, and only
    // then windows that may open tables.
    setProgramArguments(suiteArguments);
    registerAllTables();
    pointAliasAtConfiguredPath();
    createStartupObjects();
    QObject::connect(&instance, &desktop::SingleInstance::activateRequested, [] { bringForward(); });
    // The connection is queued so the emitting window finishes its handler before the event loop
    // is left.
    QObject::connect(foMenuEmpresa, &TfoMenuEmpresa::programEnded, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    foMenuEmpresa->show();
    const int rc = QApplication::exec();
    // Runs once the loop has ended, while the QApplication still exists.
    destroyStartupObjects();
    return rc;
}

int runTour(const QString& outDir)
{
    // The tour skips the single-instance lock, the desktop-outside hooks and the store error
    // reporter, and runs with no program arguments.
    QApplication::setApplicationName(kTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    desktop::installQtDialogs();
    installFormSenha();
    desktop::fixDateFormat();
    setProgramArguments({});
    registerAllTables();
    pointAliasAtConfiguredPath();
    createStartupObjects();
    registerTourSteps();
    // tour::run drives the registered steps and writes into outDir; its return becomes the process
    // result.
    const int rc = tour::run(outDir);
    destroyStartupObjects();
    return rc;
}

}  // namespace program
