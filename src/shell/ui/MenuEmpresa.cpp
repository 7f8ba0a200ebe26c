/*
 * Runs the company-selection window that starts the program: it reads the company catalogue into a
 * two-column model, keeps the window off-screen while it decides what to do, and then picks a
 * company itself, asks for a group, or puts the list on-screen. FormShow runs on each
 * program-driven show, loads the catalogue and starts the single-shot Timer1, whose handler
 * Timer1Timer makes that decision; a start from the suite (osExec) stops the timer and selects the
 * passed company instead. selectCompany writes the choice into the shared login context, drops
 * caches when the data path changes, updates the company tables and creates the branch window,
 * which BtnOkClick then runs modally. Closing this window closes the other visible top-level
 * windows except the branch window, and emits programEnded; ending_ blocks any further selection
 * from then on.
 */
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/PrimeiroUso.h"
#include "shell/ui/ImportaParadox.h"
#include "import/ParadoxImport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/CompanyTables.h"
#include "common/Parameters.h"
#include "common/StoreError.h"
#include "common/Permissions.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/DMFilial.h"
#include "common/ui/KeyPreview.h"
#include "shell/ui/MenuFilial.h"
#include "store/Database.h"
#include "store/Error.h"

namespace shell {

TfoMenuEmpresa* foMenuEmpresa = nullptr;

namespace {

constexpr int kTop = 150;

// Stale lock and temporary query files the suite's database engine leaves in the program's
// directory. A directory that holds live databases of this program (the suite directory or
// the configured data path, when the installation puts the program there) keeps its files.
void deleteStaleLockFiles()
{
    // A missing program directory leaves nothing to clean.
    QDir dir(desktop::Paths::programDir());
    if (!dir.exists())
        return;
    // If the program directory is the same directory as the suite directory or the configured data
    // path, nothing is deleted.
    for (const QString& live : {desktop::Paths::suiteDir(), desktop::Paths::aliasPath(kZelvar)})
        if (QDir(live) == dir)
            return;
    // Only files match, and QDir::Hidden is needed so that hidden lock files are listed too.
    const QStringList stale = dir.entryList({"*.lck", "_qsq*.*"}, QDir::Files | QDir::Hidden);
    for (const QString& name : stale)
        dir.remove(name);
}

}  // namespace

// Resets both the parameter and permission caches together, so the next read loads them for the
// company or operator now in force.
void dropCompanyCaches()
{
    common::ResetParameters();
    common::ResetPermissions();
}

// ---- CompanyListModel ----

void CompanyListModel::setRows(const QList<CompanyRow>& rows)
{
    // The reset around the swap makes attached views drop their indexes and current row, which is
    // why loadCatalogue sets the current row again afterwards.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int CompanyListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : rows_.size();
}

int CompanyListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CompanyListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const CompanyRow& r = rows_[index.row()];
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QString("%1").arg(r.codigo, 3, 10, QChar('0')) : r.nome;
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CompanyListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Codigo") : QStringLiteral("Nome");
}

// ---- TfoMenuEmpresa ----

TfoMenuEmpresa::TfoMenuEmpresa(QWidget* parent) : QWidget(parent), ref_(foMenuEmpresa, this)
{
    setObjectName("foMenuEmpresa");
    setWindowTitle(QStringLiteral("Seleção da Empresa"));
    setFixedSize(443, 318);  // single border: not resizable
    move(kOffScreenLeft, kTop);  // the show step decides when the list comes on-screen
    // The window starts in the same off-screen state that hideEvent restores, so the first showing
    // behaves like every later one.
    setAttribute(Qt::WA_DontShowOnScreen, true);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(&model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setHighlightSections(false);  // plain titles, left-aligned as in the suite
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = DBGrid1->horizontalHeader()->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 0.9);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    // 42 + 343 = 385 pixels of columns fit inside the fixed width of 443.
    DBGrid1->setColumnWidth(0, 42);
    DBGrid1->setColumnWidth(1, 343);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    LocalizaEmpresa1 = PopupMenu1->addAction(QStringLiteral("Localiza Empresa"));
    LocalizaEmpresa1->setObjectName("LocalizaEmpresa1");
    desktop::onSignal(LocalizaEmpresa1, &QAction::triggered, this, QString(), [this] { LocalizaEmpresa1Click(); });
    ImportarParadox1 = PopupMenu1->addAction(QStringLiteral("Importar dados Paradox..."));
    ImportarParadox1->setObjectName("ImportarParadox1");
    desktop::onSignal(ImportarParadox1, &QAction::triggered, this, QString(), [this] { ImportarParadox1Click(); });
    desktop::onSignal(DBGrid1, &QWidget::customContextMenuRequested, this, QString(),
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // A double-click does the same as pressing OK.
    desktop::onSignal(DBGrid1, &QAbstractItemView::doubleClicked, this, QString(), [this] { BtnOkClick(); });

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    BtnOk->setDefault(true);
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName("BtnSair");
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    desktop::onSignal(BtnSair, &QPushButton::clicked, this, QString(), [this] { close(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    Timer1.setObjectName("Timer1");
    Timer1.setSingleShot(true);
    // Timer1Timer also stops the timer itself, so an early decision cannot fire it a second time.
    Timer1.setInterval(2000);
    desktop::onSignal(&Timer1, &QTimer::timeout, this, QString(), [this] { Timer1Timer(); });

    new common::EnterMovesFocus(this);
}

TfoMenuEmpresa::~TfoMenuEmpresa() = default;

int TfoMenuEmpresa::currentRow() const
{
    const int row = DBGrid1->currentIndex().row();
    if (row >= 0)
        return row;
    // With rows but no current index, row 0 is reported; an empty list gives -1, which
    // ImportarParadox1Click reads as "no company".
    return model_.rowCount() > 0 ? 0 : -1;  // an open list always has a current row
}

void TfoMenuEmpresa::setCurrentRow(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    DBGrid1->setCurrentIndex(model_.index(row, 0));
    DBGrid1->selectRow(row);
}

void TfoMenuEmpresa::moveLeft(int left)
{
    // Off-screen the window stays open for the program but is never put on the screen,
    // whatever the window manager does with its position: the list cannot be seen.
    const bool offScreen = left < 0;
    // The attribute is only changed when it differs, so repeated calls with the same side of zero
    // just move the window.
    if (offScreen != testAttribute(Qt::WA_DontShowOnScreen)) {
        setAttribute(Qt::WA_DontShowOnScreen, offScreen);
        if (isVisible()) {
            // The native window follows only through a new showing (not a new show step).
            const QScopedValueRollback<bool> guard(reshowing_, true);
            hide();
            show();
        }
    }
    move(left, y());
}

bool TfoMenuEmpresa::onScreen() const
{
    return isVisible() && !testAttribute(Qt::WA_DontShowOnScreen);
}

void TfoMenuEmpresa::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, and reshowings do not run the
    // decision sequence again.
    if (!event->spontaneous() && !reshowing_)
        FormShow();
}

void TfoMenuEmpresa::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every showing starts off-screen: the show step decides when the list comes on.
    if (!event->spontaneous() && !reshowing_) {
        setAttribute(Qt::WA_DontShowOnScreen, true);
        move(kOffScreenLeft, y());
    }
}

void TfoMenuEmpresa::loadCatalogue()
{
    // These are cleared first, so a missing or unreadable catalogue leaves a count of 0 and the
    // catalogue marked closed.
    catalogueOpen_ = false;
    count_ = 0;
    if (!catalogueExists()) {
        model_.setRows({});
        return;
    }
    try {
        // The group filter chosen in Timer1Timer, if there is one, is applied to every later
        // reload.
        model_.setRows(readCatalogue(*catalogueDatabase(), groupFilter_));
        catalogueOpen_ = true;
        count_ = model_.rowCount();
        setCurrentRow(0);
    } catch (const store::Error&) {
        model_.setRows({});  // a catalogue that cannot be read counts as no company
    }
}

void TfoMenuEmpresa::FormShow()
{
    setWindowState(Qt::WindowNoState);
    // The catalogue is upgraded before it is read, so loadCatalogue sees its current layout.
    if (catalogueExists())
        upgradeCatalogue(*catalogueDatabase());
    desktop::fixDateFormat();
    deleteStaleLockFiles();
    moveLeft(kOffScreenLeft);
    loadCatalogue();
    // Started before the suite check, and startFromSuite stops it again, so the timed decision
    // only runs for a normal start.
    Timer1.start();
    const SuiteArguments args = parseSuiteArguments(programArguments());
    if (args.osExec)
        startFromSuite(args);
}

void TfoMenuEmpresa::startFromSuite(const SuiteArguments& args)
{
    Timer1.stop();
    if (!catalogueOpen_)
        loadCatalogue();
    const int row = rowWithCode(rows(), args.empresa.toInt());
    // For example, a code of "12" that matches none of five rows stops the start. With an empty
    // catalogue the start goes on, and setCurrentRow ignores the -1.
    if (count_ > 0 && row < 0) {
        // Opening another company's data in its place would be worse than not starting.
        desktop::dialogs().showMessage(QStringLiteral("Empresa não cadastrada : ") + args.empresa);
        // The close is queued so that it runs after the show step has returned, not inside it.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    setCurrentRow(row);
    LoginContext& ctx = loginContext();
    ctx.OsExec = true;
    ctx.BaseLogin = baseLoginDir(common::ReadIniText(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"),
                                                     "BaseLogin", "Base"));
    ctx.Usuario = args.usuario;
    ctx.Nivel = args.nivel;
    ctx.ControlaPermissoes = true;
    // The suite passes a new operator and level, so anything cached for an earlier one is dropped.
    dropCompanyCaches();
    // Right after the window is up, not inside its show.
    QMetaObject::invokeMethod(this, [this] { BtnOkClick(); }, Qt::QueuedConnection);
}

void TfoMenuEmpresa::Timer1Timer()
{
    Timer1.stop();
    // The first-use dialog is shown only when nothing can be opened: no earlier selection, no
    // companies, no suite start and no configured data.
    if (!tag_ && count_ == 0 && !parseSuiteArguments(programArguments()).osExec && !configuredDataExists()) {
        // Nothing to open: say what is missing instead of an empty list.
        TfoPrimeiroUso first(this);
        // If the first-use dialog ends with anything but Sair and the catalogue now has companies,
        // the timer is restarted so the decision runs again two seconds later; otherwise the
        // program closes.
        if (desktop::execModal(first) != TfoPrimeiroUso::Sair) {
            loadCatalogue();
            if (count_ > 0) {
                Timer1.start();
                return;
            }
        }
        close();
        return;
    }
    if (tag_) {
        // After an earlier selection with fewer than two companies, the list is shown only if
        // there are now two or more; otherwise the program closes instead of selecting again.
        if (count_ >= 2)
            moveLeft(kOnScreenLeft);
        else
            close();
    } else if (count_ < 2) {
        // Zero or one company is selected without showing the list.
        BtnOkClick();
    } else {
        groupText_ = rows().first().grupo;
        bool denied = false;
        // When the rows span several groups, the operator must name a group: an answer that is not
        // a number, a catalogue that cannot be read, or a group with no companies all deny access.
        if (!allInOneGroup(rows())) {
            groupText_ = screenGroupAnswer(
                desktop::dialogs().inputBox(QStringLiteral("Grupo"), QStringLiteral("Codigo"), QString()));
            const std::optional<int> grupo = groupNumber(groupText_);
            denied = !grupo;
            if (grupo) {
                groupFilter_ = grupo;
                loadCatalogue();
                denied = !catalogueOpen_;
                if (catalogueOpen_ && count_ == 0) {
                    desktop::dialogs().showMessage(QStringLiteral("Grupo não cadastrado"));
                    denied = true;
                }
            }
        }
        if (denied) {
            desktop::dialogs().showMessage(QStringLiteral("Acesso negado"));
            close();
            return;
        }
        // Once filtered, two or more companies put the list on-screen, and a single company is
        // selected directly.
        if (count_ >= 2)
            moveLeft(kOnScreenLeft);
        else
            BtnOkClick();
    }
    // This also runs after a modal branch window returns; it does nothing once the program is
    // ending.
    positionOnLastCompany();
}

void TfoMenuEmpresa::positionOnLastCompany()
{
    if (ending_)
        return;
    // The last company used is read from Login.ini in the program directory; if its name matches
    // no row, the current row stays where it is.
    const QString last =
        common::ReadIniText(QDir(desktop::Paths::programDir()).filePath("Login.ini"), "BaseDadosUltLogin", "Base");
    const int row = rowWithName(rows(), last);
    if (row >= 0)
        setCurrentRow(row);
}

void TfoMenuEmpresa::selectCompany()
{
    // Nothing in this file clears tag_ again, so one selection with fewer than two companies
    // changes every later decision in Timer1Timer.
    if (count_ < 2)
        tag_ = 1;
    const QString before = store::Aliases::path(QString::fromLatin1(kZelvar));
    applyCompanySelection(loginContext(), rows(), currentRow(), catalogueOpen_, count_, groupText_);
    // What was read from the tables of another company must not answer for this one.
    const QString now = store::Aliases::path(QString::fromLatin1(kZelvar));
    // The caches are dropped only when the selection actually moved the data path to another
    // directory.
    if (now != before)
        dropCompanyCaches();
    // A data directory made by an older version gets the tables and columns this one reads.
    if (!now.isEmpty() && QDir(now).exists()) {
        try {
            // A failed update is reported, but the selection still goes on to the branch window.
            common::bringCompanyTablesUpToDateOnce(*store::Database::open(now));
        } catch (const store::Error& e) {
            common::showStoreError(QStringLiteral("Erro ao atualizar as tabelas da empresa : "), e);
        }
    }
    // The branch window is created only once and then reused by later selections.
    if (!MenuFilial)
        new TMenuFilial;
}

void TfoMenuEmpresa::BtnOkClick()
{
    if (ending_)
        return;
    selectCompany();
    // The window is hidden only when the parsed suite arguments have an empty `first`.
    if (parseSuiteArguments(programArguments()).first.isEmpty())
        hide();
    // This call blocks until the branch window is done.
    desktop::execModal(*MenuFilial);
}

QWidget* TfoMenuEmpresa::selectWithoutModal()
{
    selectCompany();
    hide();
    return MenuFilial;
}

void TfoMenuEmpresa::LocalizaEmpresa1Click()
{
    const QString name = desktop::dialogs().inputBox(QStringLiteral("Nome Empresa"), QStringLiteral("Nome"), QString());
    // A name that starts no row leaves the current row unchanged.
    const int row = rowStartingWith(rows(), name);
    if (row >= 0)
        setCurrentRow(row);
}

void TfoMenuEmpresa::closeEvent(QCloseEvent* event)
{
    // Set first so that the branch window's destructor, BtnOkClick and positionOnLastCompany do
    // not show or select anything while the program is ending.
    ending_ = true;
    Timer1.stop();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The branch window is skipped because its own close asks the operator to confirm.
        if (w == this || w == MenuFilial || !w->isVisible())
            continue;
        try {
            w->close();
        } catch (...) {
            // a window that fails to close must not keep the program from ending
        }
    }
    if (DMFilial)
        DMFilial->closeAtProgramEnd();
    // The list is emptied and marked closed so that nothing reads it once the program is ending.
    model_.setRows({});
    catalogueOpen_ = false;
    event->accept();
    emit programEnded();
}

void TfoMenuEmpresa::ImportarParadox1Click()
{
    const int row = currentRow();
    // With an empty list (row -1) there is no company directory, so the configured data directory
    // is used and the whole installation is offered.
    const QString target =
        row >= 0 ? companyDataDir(rows().at(row).diretorio) : paradox::configuredDataDir();
    TfoImportaParadox window(target, row < 0, this);
    // Only an accepted dialog reloads the list, so the grid shows any companies the import added.
    if (desktop::execModal(window) == QDialog::Accepted)
        loadCatalogue();
}

}  // namespace shell
