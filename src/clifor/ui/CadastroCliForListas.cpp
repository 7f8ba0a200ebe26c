// The client's own lists in the register: contact persons ("Pessoas"), bank accounts
// ("Bancos \ Cliente" on "Crédito") and the salesperson per product group ("Grupo
// produto"); and which of the client's own tabs a record shows.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "clifor/DMClifor.h"
#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/Table.h"

namespace clifor {

namespace {

// Built once for the file and passed to showsPersonalData each time showOwnTabs picks a record's
// tabs.
const QString kZelvar = QString::fromLatin1(kCompanyAlias);

// Grids built here are read-only, select whole rows one at a time and have no row header. People
// and groups are edited only through the boxes below them. The bank grid is built apart because
// its cells are typed into.
QTableView* listGrid(const char* name, QStandardItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

// Each button is appended to the bar in call order, so the order of calls is the left-to-right
// order on screen. The object name makes it findable by name.
QPushButton* barButton(QBoxLayout* bar, QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    bar->addWidget(b);
    return b;
}

// The number in `column` of the grid's current row; 0 when the grid has none.
int currentNumber(QTableView* grid, QStandardItemModel* model, int column)
{
    // A missing row or item gives 0, and so does a text that is not a number. Callers read 0 as
    // "no current row" and return early.
    const QModelIndex i = grid->currentIndex();
    if (!i.isValid() || !model->item(i.row(), column))
        return 0;
    return model->item(i.row(), column)->text().toInt();
}

void selectNumber(QTableView* grid, QStandardItemModel* model, int column, int number)
{
    // Row 0 is the fallback, so an unmatched number still selects the first row when there is one.
    // If numbers repeat, the last match wins. Example: sequences 1, 2, 3 and number 2 gives row 1;
    // number 5 gives row 0; an empty model selects nothing.
    int row = model->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->item(r, column)->text().toInt() == number)
            row = r;
    }
    if (row >= 0)
        grid->setCurrentIndex(model->index(row, column == 0 ? 0 : column));
}

// For input problems reported by the list objects: an error message with only Ok, as opposed to
// the store errors shown through showStoreError.
void tellError(const QString& text)
{
    desktop::dialogs().messageDlg(text, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

}  // namespace

// ---- which of the client's own tabs a record shows ----

void TFoCadastroCliFor::showOwnTabs(State state)
{
    // A failed read of the branch shows the error and leaves personal false, which hides both
    // personal tabs. The rest of the method still runs.
    const shell::LoginContext& ctx = shell::loginContext();
    bool personal = false;
    try {
        personal = showsPersonalData(kZelvar, ctx.Filial);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura da filial : "), e);
    }
    PageControl1->setTabVisible(PageControl1->indexOf(TabDadosPessoais), personal);
    PageControl1->setTabVisible(PageControl1->indexOf(TabDadosAdicionais), personal);
    // The children tab and the group tab each follow a rule of the FatModNf setting. "Pessoas" is
    // always shown.
    PageControl1->setTabVisible(PageControl1->indexOf(TabCivil), rules::keepsChildren(ctx.FatModNf));
    PageControl1->setTabVisible(PageControl1->indexOf(TabGrupoProduto),
                                rules::assignsSalespersonPerGroup(ctx.FatModNf));
    PageControl1->setTabVisible(PageControl1->indexOf(TabPessoas), true);

    applyRentBox();
    // Documents stay open if the setting does not lock identity, or the record is being inserted,
    // or the login level is ADM or SUP. Example: identity locked, state Edit, any other level
    // gives false, so the documents panel is locked.
    const bool mayChangeDocuments = !rules::locksIdentity(ctx.FatModNf) || state == State::Insert ||
                                    ctx.Nivel == QLatin1String("ADM") || ctx.Nivel == QLatin1String("SUP");
    lockPersonalDocuments(mayChangeDocuments);
    // A consulted client's children are looked at, not saved.
    Filhos.BtnGravar->setEnabled(state != State::Consult);
    // Child tabs start hidden; tabShown shows them again only while a child is being edited.
    showChildTabs(false);

    // The lists are keyed by branch and by the client code of the register cursor's current
    // record.
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    // Both lists share one try. If opening the people list throws, the bank list is not reopened.
    // The fills below still run on whatever rows each object then gives.
    try {
        persons_->showClient(ctx.Filial, code);
        banks_->showClient(ctx.Filial, code);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir as listas do cliente : "), e);
    }
    fillPersons();
    lockPersons(true);
    fillBanks();
    // Groups are loaded only when the same rule that shows their tab holds, so a hidden tab is
    // never filled.
    if (rules::assignsSalespersonPerGroup(ctx.FatModNf)) {
        fillGroups();
        lockGroups(true);
    }
}

void TFoCadastroCliFor::tabShown(QWidget* tab)
{
    // std::exchange stores the tab now shown and returns the one being left, which the next test
    // needs.
    QWidget* previous = std::exchange(lastTab_, tab);
    // Leaving "Civil" closes the children, unless one is being edited: it waits there.
    if (previous == TabCivil && tab != TabCivil && !children_->editing())
        children_->close();
    // On "Civil", the child tabs appear only while a child is in edit; otherwise the child list is
    // shown.
    if (tab == TabCivil) {
        showChildTabs(children_->editing());
        if (!children_->editing())
            showChildList();
    } else if (tab == TabDadosPessoais) {
        LbNomePessoais->setText(fieldText(QStringLiteral("NOME")));
        // Focus goes to NOMEPAI when the documents panel is enabled (see lockPersonalDocuments),
        // else to ESTCIVIL.
        if (rules::focusesPersonalDocuments(shell::loginContext().FatModNf))
            fieldControl(PanelDocumentos->isEnabled() ? QStringLiteral("NOMEPAI") : QStringLiteral("ESTCIVIL"))
                ->setFocus();
    } else if (tab == TabDadosAdicionais) {
        LbNomeAdicionais->setText(fieldText(QStringLiteral("NOME")));
        fieldControl(QStringLiteral("PARENTE"))->setFocus();
    } else if (tab == TabLista) {
        // Re-enables the children's Gravar, which showOwnTabs disables for a consulted client.
        Filhos.BtnGravar->setEnabled(true);
    }
}

// Checks the four lists in a fixed order, and the first with an open row wins. It warns, makes
// that tab visible (its rule may have hidden it) and switches to it, then returns true so the
// caller stops. It returns false only when no list has an open row.
bool TFoCadastroCliFor::refusesWhileListRowOpen()
{
    // Each flag is read when the array is built, that is, at this call.
    const struct {
        bool open;
        QWidget* tab;
        const char* list;
    } lists[] = {
        {persons_->entering(), TabPessoas, "Pessoas"},
        {banks_->entering(), TabCredito, "Bancos \\ Cliente"},
        {children_->editing(), TabCivil, "Filhos"},
        {groups_->editing(), TabGrupoProduto, "Grupo produto"},
    };
    for (const auto& l : lists) {
        if (!l.open)
            continue;
        desktop::dialogs().messageDlg(
            QStringLiteral("Há uma linha em edição em \"%1\": grave-a ou cancele-a antes de continuar.")
                .arg(QString::fromUtf8(l.list)),
            desktop::MsgKind::Warning, desktop::Buttons::Ok);
        // The tab is made visible before it is made current, since a hidden tab could not be
        // shown.
        PageControl1->setTabVisible(PageControl1->indexOf(l.tab), true);
        PageControl1->setCurrentWidget(l.tab);
        return true;
    }
    return false;
}

// ---- "Pessoas" ----

void TFoCadastroCliFor::buildPessoas()
{
    // The tab is appended after the tabs already in PageControl1.
    TabPessoas = new QWidget(PageControl1);
    TabPessoas->setObjectName(QStringLiteral("TabPessoas"));
    auto* layout = new QVBoxLayout(TabPessoas);
    PageControl1->addTab(TabPessoas, QStringLiteral("Pessoas"));
    // Column 0 holds Sequencia; currentNumber and selectNumber read people by it.
    personsModel_ = new QStandardItemModel(0, 5, this);
    personsModel_->setHorizontalHeaderLabels({QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Cargo"),
                                              QStringLiteral("Telefone"), QStringLiteral("Celular")});
    Pessoas.grid = listGrid("GridPessoas", personsModel_, TabPessoas);
    Pessoas.grid->horizontalHeader()->resizeSection(0, 50);
    Pessoas.grid->horizontalHeader()->resizeSection(1, 280);
    layout->addWidget(Pessoas.grid, 1);

    auto* cadastro = new QGroupBox(QStringLiteral("Cadastro de Pessoas"), TabPessoas);
    Pessoas.cadastro = cadastro;
    auto* form = new QGridLayout(cadastro);
    // Each entry is a caption, the record column (also the key in Pessoas.boxes) and the box's
    // maximum length.
    const std::tuple<const char*, const char*, int> fields[] = {
        {"Nome", "Nome", 40},         {"Cargo", "Cargo", 20}, {"Telefone", "Telefone", 15},
        {"Celular", "Celular", 15},   {"Email", "Email", 50}, {"Aniversário", "Aniversario", 4}};
    int at = 0;
    // Two fields per form row: row at/2, label column (at%2)*2, box just after. Example: at 3
    // (Celular) goes on row 1, label in column 2, box in column 3.
    for (const auto& [caption, column, width] : fields) {
        auto* edit = new QLineEdit(cadastro);
        edit->setObjectName(QStringLiteral("EdPessoa") + QString::fromLatin1(column));
        edit->setMaxLength(width);
        auto* label = new QLabel(QString::fromUtf8(caption), cadastro);
        label->setBuddy(edit);
        form->addWidget(label, at / 2, (at % 2) * 2, Qt::AlignRight);
        form->addWidget(edit, at / 2, (at % 2) * 2 + 1);
        // The column-keyed map drives three things: filling the boxes from a record, collecting
        // texts to save, and focusing the box an InputProblem names.
        Pessoas.boxes.insert(QString::fromLatin1(column), edit);
        ++at;
    }
    // The birthday is day and month as four digits; the box is sized to the width of five digits
    // plus padding.
    QLineEdit* aniversario = Pessoas.boxes.value(QStringLiteral("Aniversario"));
    aniversario->setToolTip(QStringLiteral("ddmm"));
    aniversario->setPlaceholderText(QStringLiteral("ddmm"));
    aniversario->setMaximumWidth(aniversario->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 14);
    layout->addWidget(cadastro);

    auto* bar = new QHBoxLayout;
    Pessoas.BtnIncluir = barButton(bar, TabPessoas, QStringLiteral("Incluir"), "BtnIncluirPessoa");
    Pessoas.BtnAlterar = barButton(bar, TabPessoas, QStringLiteral("Alterar"), "BtnAlterarPessoa");
    Pessoas.BtnExcluir = barButton(bar, TabPessoas, QStringLiteral("Excluir"), "BtnExcluirPessoa");
    Pessoas.BtnGravar = barButton(bar, TabPessoas, QStringLiteral("Gravar"), "BtnGravarPessoa");
    Pessoas.BtnCancelar = barButton(bar, TabPessoas, QStringLiteral("Cancelar"), "BtnCancelarPessoa");
    bar->addStretch(1);
    layout->addLayout(bar);

    desktop::onSignal(Pessoas.BtnIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtnIncluirPessoaClick(); });
    desktop::onSignal(Pessoas.BtnAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtnAlterarPessoaClick(); });
    desktop::onSignal(Pessoas.BtnExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtnExcluirPessoaClick(); });
    desktop::onSignal(Pessoas.BtnGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtnGravarPessoaClick(); });
    desktop::onSignal(Pessoas.BtnCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtnCancelarPessoaClick(); });
    // Browsing, the boxes show the list's current person.
    desktop::onSignal(Pessoas.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(), [this] {
        // Skipped while a person is being entered, so the operator's typing stays. Also skipped
        // while fillPersons rebuilds the model, whose row changes would fire this.
        if (persons_->entering() || fillingLists_)
            return;
        // The person is found by Sequencia among persons_->rows(), read again on each row change.
        // No match leaves row empty and clears every box.
        const int seq = currentNumber(Pessoas.grid, personsModel_, 0);
        QVariantMap row;
        for (const QVariantMap& r : persons_->rows()) {
            if (r.value(QStringLiteral("Sequencia")).toInt() == seq)
                row = r;
        }
        for (auto it = Pessoas.boxes.begin(); it != Pessoas.boxes.end(); ++it)
            it.value()->setText(row.value(it.key()).toString());
    });
}

// A read failure shows the error and rebuilds the grid empty. fillingLists_ mutes the row-change
// handler only during the rebuild; boxes are then cleared and refilled by that handler once a row
// is selected.
void TFoCadastroCliFor::fillPersons(int sequenciaToShow)
{
    QList<QVariantMap> rows;
    try {
        rows = persons_->rows();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura das pessoas : "), e);
    }
    fillingLists_ = true;
    personsModel_->removeRows(0, personsModel_->rowCount());
    for (const QVariantMap& r : rows) {
        QList<QStandardItem*> items;
        for (const char* column : {"Sequencia", "Nome", "Cargo", "Telefone", "Celular"})
            items << new QStandardItem(r.value(QString::fromLatin1(column)).toString());
        personsModel_->appendRow(items);
    }
    fillingLists_ = false;
    for (QLineEdit* box : Pessoas.boxes)
        box->clear();
    if (!rows.isEmpty()) {
        // Resetting to no row makes the next selection always fire currentRowChanged, even for the
        // same row, so the just-cleared boxes are filled again.
        Pessoas.grid->setCurrentIndex(QModelIndex());
        selectNumber(Pessoas.grid, personsModel_, 0, sequenciaToShow);
    }
}

// browsing true enables the grid and Incluir/Alterar/Excluir and makes the boxes read-only, while
// Gravar/Cancelar are off. false gives the exact opposite, so the two button sets are never on
// together.
void TFoCadastroCliFor::lockPersons(bool browsing)
{
    Pessoas.grid->setEnabled(browsing);
    for (QPushButton* b : {Pessoas.BtnIncluir, Pessoas.BtnAlterar, Pessoas.BtnExcluir})
        b->setEnabled(browsing);
    for (QLineEdit* box : Pessoas.boxes)
        box->setReadOnly(browsing);
    Pessoas.BtnGravar->setEnabled(!browsing);
    Pessoas.BtnCancelar->setEnabled(!browsing);
}

void TFoCadastroCliFor::BtnIncluirPessoaClick()
{
    try {
        // The new person is opened before the boxes change; a failure leaves the screen and lock
        // as they were.
        persons_->append();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao incluir a pessoa : "), e);
        return;
    }
    for (QLineEdit* box : Pessoas.boxes)
        box->clear();
    lockPersons(false);
    Pessoas.boxes.value(QStringLiteral("Nome"))->setFocus();
}

void TFoCadastroCliFor::BtnAlterarPessoaClick()
{
    const int seq = currentNumber(Pessoas.grid, personsModel_, 0);
    // 0 means the grid has no current person.
    if (seq == 0)
        return;
    try {
        // A false result from edit leaves the list in browse state.
        if (!persons_->edit(seq))
            return;
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar a pessoa : "), e);
        return;
    }
    // The boxes come from the edit buffer of persons_->table(), not from the grid row, so they
    // show the record as opened.
    for (auto it = Pessoas.boxes.begin(); it != Pessoas.boxes.end(); ++it)
        it.value()->setText(persons_->table().value(it.key()).toString());
    lockPersons(false);
    Pessoas.boxes.value(QStringLiteral("Nome"))->setFocus();
}

void TFoCadastroCliFor::BtnExcluirPessoaClick()
{
    const int seq = currentNumber(Pessoas.grid, personsModel_, 0);
    if (seq == 0)
        return;
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) == desktop::Answer::No)
        return;
    try {
        // A failed delete is shown, and the list is still refilled from the store so the grid
        // matches it. With no number given, the first row is selected.
        persons_->remove(seq);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir a pessoa : "), e);
    }
    fillPersons();
}

void TFoCadastroCliFor::BtnGravarPessoaClick()
{
    // Nothing is open, so there is nothing to save.
    if (!persons_->entering())
        return;
    QMap<QString, QString> texts;
    for (auto it = Pessoas.boxes.begin(); it != Pessoas.boxes.end(); ++it)
        texts.insert(it.key(), it.value()->text());
    // The number is taken before saving so the refill can select the person just saved.
    const int seq = persons_->enteringNumber();
    try {
        // An input problem keeps the row open: its message is shown and focus goes to the box of
        // the column it names.
        if (const std::optional<InputProblem> problem = persons_->save(texts)) {
            tellError(problem->message);
            Pessoas.boxes.value(problem->column)->setFocus();
            return;
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao gravar a pessoa : "), e);
        return;
    }
    if (persons_->entering())
        return;  // refused and told: the person stays on screen
    fillPersons(seq);
    lockPersons(true);
    Pessoas.grid->setFocus();
}

void TFoCadastroCliFor::BtnCancelarPessoaClick()
{
    // The refill keeps the grid's current person, read from the grid, which still has a current
    // row while disabled.
    persons_->cancel();
    fillPersons(currentNumber(Pessoas.grid, personsModel_, 0));
    lockPersons(true);
    Pessoas.grid->setFocus();
}

// ---- "Bancos \ Cliente" ----

void TFoCadastroCliFor::buildBancos()
{
    // The box is placed on the credit tab. Unlike the other lists, its cells are typed into, with
    // a navigator of ten buttons.
    auto* box = new QGroupBox(QStringLiteral("Bancos \\ Cliente"), TabCredito);
    box->setObjectName(QStringLiteral("GroupBancos"));
    auto* layout = new QVBoxLayout(box);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(1);
    const std::tuple<const char*, const char*, QStyle::StandardPixmap> buttons[] = {
        {"first", "Primeiro", QStyle::SP_MediaSkipBackward}, {"prior", "Anterior", QStyle::SP_MediaSeekBackward},
        {"next", "Próximo", QStyle::SP_MediaSeekForward},    {"last", "Último", QStyle::SP_MediaSkipForward},
        {"insert", "Incluir", QStyle::SP_FileIcon},          {"delete", "Excluir", QStyle::SP_TrashIcon},
        {"edit", "Alterar", QStyle::SP_FileDialogDetailedView}, {"post", "Gravar", QStyle::SP_DialogApplyButton},
        {"cancel", "Cancelar", QStyle::SP_DialogCancelButton},  {"refresh", "Atualizar", QStyle::SP_BrowserReload}};
    // Each button's name is also the action string bankNavigatorClick tests, captured by value in
    // its lambda.
    for (const auto& [name, hint, icon] : buttons) {
        auto* b = new QPushButton(box);
        b->setObjectName(QStringLiteral("NavBancos_") + QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFixedWidth(30);
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        Bancos.nav.insert(QString::fromLatin1(name), b);
        const QString button = QString::fromLatin1(name);
        desktop::onSignal(b, &QPushButton::clicked, this, QString(), [this, button] { bankNavigatorClick(button); });
    }
    nav->addStretch(1);
    layout->addLayout(nav);
    // Column 2 holds the account number (Item), which fillBanks, bankCellEdited and currentNumber
    // read. The first three columns are narrow.
    banksModel_ = new QStandardItemModel(0, BankAccounts::columns().size(), this);
    banksModel_->setHorizontalHeaderLabels(BankAccounts::columns());
    Bancos.grid = new QTableView(box);
    Bancos.grid->setObjectName(QStringLiteral("GridBancos"));
    Bancos.grid->setModel(banksModel_);
    Bancos.grid->verticalHeader()->hide();
    Bancos.grid->verticalHeader()->setDefaultSectionSize(20);
    Bancos.grid->setMinimumHeight(110);
    for (int c : {0, 1, 2})
        Bancos.grid->horizontalHeader()->resizeSection(c, 60);
    layout->addWidget(Bancos.grid);
    // Above the stretch that closes the credit tab.
    auto* tabLayout = static_cast<QBoxLayout*>(TabCredito->layout());
    tabLayout->insertWidget(tabLayout->count() - 1, box);

    // itemChanged also fires while fillBanks appends rows, so only edits made outside a fill reach
    // bankCellEdited.
    desktop::onSignal(banksModel_, &QStandardItemModel::itemChanged, this, QString(), [this](QStandardItem* item) {
        if (!fillingLists_)
            bankCellEdited(item->row(), item->column(), item->text());
    });
    // Only a real previous row is passed on, so the first selection after a fill does not try to
    // post.
    desktop::onSignal(Bancos.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (!fillingLists_ && previous.isValid())
                    bankRowLeft(previous.row());
            });
}

// Rows come from the store, except the row being entered, whose cells come from the edit buffer so
// unposted typing survives a refill. bankRow_ holds that row's grid position, or -1 when none is
// open.
void TFoCadastroCliFor::fillBanks(int itemToShow)
{
    QList<QVariantMap> rows;
    try {
        rows = banks_->rows();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos bancos do cliente : "), e);
    }
    const QStringList columns = BankAccounts::columns();
    const int entering = banks_->enteringNumber();
    bool enteringListed = false;
    fillingLists_ = true;
    banksModel_->removeRows(0, banksModel_->rowCount());
    bankRow_ = -1;
    auto addRow = [&](const QVariantMap& r, bool buffer) {
        QList<QStandardItem*> items;
        for (const QString& c : columns) {
            auto* item = new QStandardItem(buffer ? common::columnText(banks_->table().value(c))
                                                  : common::columnText(r.value(c)));
            // Columns that BankAccounts::editable rejects lose the editable flag, so their cells
            // cannot be typed into.
            if (!BankAccounts::editable(c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            items << item;
        }
        if (buffer)
            bankRow_ = banksModel_->rowCount();
        banksModel_->appendRow(items);
    };
    for (const QVariantMap& r : rows) {
        // enteringNumber() above 0 marks an open row. A number not found among the saved rows
        // means a new account, which is added below them.
        const bool isEntering = entering > 0 && r.value(QStringLiteral("Item")).toInt() == entering;
        enteringListed = enteringListed || isEntering;
        addRow(r, isEntering);
    }
    if (entering > 0 && !enteringListed)
        addRow({}, true);  // the new row, below the saved ones
    // The open row wins; otherwise itemToShow is selected. An unmatched number falls back to the
    // last row. Example: Items 1, 2, 3 with itemToShow 2 give row 1; itemToShow 9 gives row 2.
    const int show = entering > 0 ? entering : itemToShow;
    Bancos.grid->setCurrentIndex(QModelIndex());
    if (banksModel_->rowCount() > 0) {
        int row = banksModel_->rowCount() - 1;
        for (int r = 0; r < banksModel_->rowCount(); ++r) {
            if (banksModel_->item(r, 2)->text().toInt() == show)
                row = r;
        }
        // The cell in column 3 becomes current, past the narrow leading columns. fillingLists_
        // stays set until after it, so this move posts nothing.
        Bancos.grid->setCurrentIndex(banksModel_->index(row, 3));
    }
    fillingLists_ = false;
}

// A cell typed into: its row goes into edit (a row being entered elsewhere is posted
// first, as leaving it would), then the text into its column.
void TFoCadastroCliFor::bankCellEdited(int row, int column, const QString& text)
{
    // The account number comes from column 2 of the edited row; for a new row it is the buffer's
    // Item.
    const int number = banksModel_->item(row, 2)->text().toInt();
    const QString field = BankAccounts::columns().at(column);
    try {
        // Another open row is posted first, as leaving it would. A refused post stops here.
        if (banks_->entering() && banks_->enteringNumber() != number && !postBank())
            return;
        // A refused edit refills the grid, putting the saved text back in the cell.
        if (!banks_->entering() && !banks_->edit(number)) {
            fillBanks(number);
            return;
        }
        bankRow_ = row;
        // The single typed value goes through writeTexts with its field mapped to itself. A
        // rejected value is told, and the refill shows the buffer's value instead.
        if (const std::optional<InputProblem> problem =
                writeTexts(banks_->table(), {{field, text}}, {{field, field}})) {
            tellError(problem->message);
            fillBanks(number);
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar o banco do cliente : "), e);
        fillBanks(number);
    }
}

// Leaving the row being entered posts it; a refused post brings the operator back to it.
void TFoCadastroCliFor::bankRowLeft(int row)
{
    // Only leaving the open row matters; bankRow_ is set by fillBanks, bankCellEdited and the edit
    // button.
    if (!banks_->entering() || row != bankRow_)
        return;
    if (postBank())
        return;
    // The move back waits for the event loop, after the current selection change ends.
    // fillingLists_ keeps the move from posting again, and the bounds test covers a model refilled
    // in between.
    QTimer::singleShot(0, this, [this] {
        if (bankRow_ >= 0 && bankRow_ < banksModel_->rowCount()) {
            fillingLists_ = true;
            Bancos.grid->setCurrentIndex(banksModel_->index(bankRow_, 3));
            fillingLists_ = false;
        }
    });
}

bool TFoCadastroCliFor::postBank()
{
    // The number is taken before post, which closes the row.
    const int number = banks_->enteringNumber();
    bool posted = false;
    try {
        posted = banks_->post();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao gravar o banco do cliente : "), e);
    }
    // After a post, the refill keeps the current row's account, or the posted one when the grid
    // has none. A store error counts as not posted, and the result lets callers stop.
    if (posted) {
        const int current = currentNumber(Bancos.grid, banksModel_, 2);
        fillBanks(current > 0 ? current : number);
    }
    return posted;
}

void TFoCadastroCliFor::bankNavigatorClick(const QString& button)
{
    const int rows = banksModel_->rowCount();
    // row is -1 with no current cell. The column is held at 3 or more, so moves stay off the
    // narrow columns; example: a current column 1 moves in column 3.
    const int row = Bancos.grid->currentIndex().isValid() ? Bancos.grid->currentIndex().row() : -1;
    const int column = qMax(3, Bancos.grid->currentIndex().column());
    auto moveTo = [this, column](int r) { Bancos.grid->setCurrentIndex(banksModel_->index(r, column)); };
    try {
        // Moves that would leave the list do nothing: prior on row 0, next on the last row, first
        // or last on an empty grid.
        if (button == QLatin1String("first") && rows > 0) {
            moveTo(0);
        } else if (button == QLatin1String("prior") && row > 0) {
            moveTo(row - 1);
        } else if (button == QLatin1String("next") && row >= 0 && row + 1 < rows) {
            moveTo(row + 1);
        } else if (button == QLatin1String("last") && rows > 0) {
            moveTo(rows - 1);
        } else if (button == QLatin1String("insert")) {
            // The new row takes the number after the client's last account.
            if (banks_->entering() && !postBank())
                return;
            // fillBanks lists the new buffer row at the bottom and selects it, and the cell editor
            // opens there at once.
            banks_->append();
            fillBanks();
            Bancos.grid->setFocus();
            Bancos.grid->edit(Bancos.grid->currentIndex());
        } else if (button == QLatin1String("delete") && row >= 0) {
            const int number = banksModel_->item(row, 2)->text().toInt();
            // An unsaved new row is dropped without asking. Any other row needs a Yes, and any
            // open edit is cancelled before removing it.
            if (banks_->entering() && banks_->enteringNumber() == number &&
                banks_->table().state() == store::CursorState::Insert) {
                banks_->cancel();
            } else {
                if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"),
                                                  desktop::MsgKind::Confirmation,
                                                  desktop::Buttons::YesNo) != desktop::Answer::Yes)
                    return;
                banks_->cancel();
                banks_->remove(number);
            }
            fillBanks();
        } else if (button == QLatin1String("edit") && row >= 0 && !banks_->entering()) {
            const int number = banksModel_->item(row, 2)->text().toInt();
            // Edit opens only when no row is open; bankRow_ records the row so leaving it posts.
            if (banks_->edit(number))
                bankRow_ = row;
        } else if (button == QLatin1String("post") && banks_->entering()) {
            postBank();
        } else if (button == QLatin1String("cancel")) {
            // The number is read before cancel so the refill returns to the same account. A
            // cancelled new row is gone, so the selection falls back to the last row.
            const int number = currentNumber(Bancos.grid, banksModel_, 2);
            banks_->cancel();
            fillBanks(number);
        } else if (button == QLatin1String("refresh")) {
            fillBanks(currentNumber(Bancos.grid, banksModel_, 2));
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro nos bancos do cliente : "), e);
        // Any store error in the navigator is shown, then the grid is rebuilt from the store.
        fillBanks();
    }
}

// ---- "Grupo produto" ----

void TFoCadastroCliFor::buildGrupoProduto()
{
    TabGrupoProduto = new QWidget(PageControl1);
    TabGrupoProduto->setObjectName(QStringLiteral("TabGrupoProduto"));
    auto* layout = new QVBoxLayout(TabGrupoProduto);
    PageControl1->addTab(TabGrupoProduto, QStringLiteral("Grupo produto"));
    // Column 0 holds the group (nivel2), which Alterar and Excluir read to find the row.
    groupsModel_ = new QStandardItemModel(0, 4, this);
    groupsModel_->setHorizontalHeaderLabels({QStringLiteral("Grupo"), QStringLiteral("Descrição"),
                                             QStringLiteral("Codigo"), QStringLiteral("Nome do vendedor")});
    Grupos.grid = listGrid("GridGrupos", groupsModel_, TabGrupoProduto);
    Grupos.grid->horizontalHeader()->resizeSection(1, 260);
    Grupos.grid->horizontalHeader()->resizeSection(3, 260);
    layout->addWidget(Grupos.grid, 1);

    Grupos.panel = new QGroupBox(TabGrupoProduto);
    Grupos.panel->setObjectName(QStringLiteral("PanelGrupo"));
    auto* form = new QGridLayout(Grupos.panel);
    Grupos.CbGrupo = new QComboBox(Grupos.panel);
    Grupos.CbGrupo->setObjectName(QStringLiteral("CbGrupo"));
    Grupos.CbGrupo->setMinimumWidth(260);
    Grupos.CbVendedor = new QComboBox(Grupos.panel);
    Grupos.CbVendedor->setObjectName(QStringLiteral("CbVendedorGrupo"));
    Grupos.CbVendedor->setMinimumWidth(260);
    Grupos.CbVendedor->setMaxVisibleItems(10);
    Grupos.EdCodigo = new QLineEdit(Grupos.panel);
    Grupos.EdCodigo->setObjectName(QStringLiteral("EdCodigoGrupo"));
    Grupos.EdCodigo->setMaximumWidth(80);
    form->addWidget(new QLabel(QStringLiteral("Grupo"), Grupos.panel), 0, 0, Qt::AlignRight);
    form->addWidget(Grupos.CbGrupo, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Vendedor"), Grupos.panel), 1, 0, Qt::AlignRight);
    form->addWidget(Grupos.CbVendedor, 1, 1);
    form->addWidget(Grupos.EdCodigo, 1, 2);
    form->setColumnStretch(3, 1);
    layout->addWidget(Grupos.panel);
    // The edit panel stays hidden until lockGroups(false) opens a row.
    Grupos.panel->hide();

    auto* bar = new QHBoxLayout;
    Grupos.BtnIncluir = barButton(bar, TabGrupoProduto, QStringLiteral("Incluir"), "BtnIncluirGrupo");
    Grupos.BtnAlterar = barButton(bar, TabGrupoProduto, QStringLiteral("Alterar"), "BtnAlterarGrupo");
    Grupos.BtnExcluir = barButton(bar, TabGrupoProduto, QStringLiteral("Excluir"), "BtnExcluirGrupo");
    Grupos.BtnGravar = barButton(bar, TabGrupoProduto, QStringLiteral("Gravar"), "BtnGravarGrupo");
    Grupos.BtnCancelar = barButton(bar, TabGrupoProduto, QStringLiteral("Cancelar"), "BtnCancelarGrupo");
    bar->addStretch(1);
    layout->addLayout(bar);

    desktop::onSignal(Grupos.BtnIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtnIncluirGrupoClick(); });
    desktop::onSignal(Grupos.BtnAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtnAlterarGrupoClick(); });
    desktop::onSignal(Grupos.BtnExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtnExcluirGrupoClick(); });
    desktop::onSignal(Grupos.BtnGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtnGravarGrupoClick(); });
    desktop::onSignal(Grupos.BtnCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtnCancelarGrupoClick(); });
    // textEdited fires only on typing, not on setText, so code filling the box calls
    // EdCodigoGrupoChange itself when it needs the check.
    desktop::onSignal(Grupos.EdCodigo, &QLineEdit::textEdited, this, QString(), [this](const QString& t) { EdCodigoGrupoChange(t); });
    // activated fires only on the operator's pick. The group's code is kept as item data and
    // handed to groups_.
    desktop::onSignal(Grupos.CbGrupo, &QComboBox::activated, this, QString(), [this](int i) {
        groups_->setGroup(Grupos.CbGrupo->itemData(i).toInt());
    });
    // Picking a salesperson copies the code into the box and runs the same check as typing, so
    // both ways of choosing go through typeSalesperson.
    desktop::onSignal(Grupos.CbVendedor, &QComboBox::activated, this, QString(), [this](int i) {
        Grupos.EdCodigo->setText(Grupos.CbVendedor->itemData(i).toString());
        EdCodigoGrupoChange(Grupos.EdCodigo->text());
    });
}

void TFoCadastroCliFor::fillGroups()
{
    const shell::LoginContext& ctx = shell::loginContext();
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    QList<GroupSalesperson> rows;
    try {
        // The list and both combos share one try, so an error partway leaves later parts unfilled.
        // Each combo item keeps its code as data for findData.
        rows = groups_->list(ctx.Filial, code);
        Grupos.CbGrupo->clear();
        for (const LookupEntry& e : groups_->groups(ctx.Filial))
            Grupos.CbGrupo->addItem(e.text, e.code);
        Grupos.CbVendedor->clear();
        for (const LookupEntry& e : groups_->salespeople(ctx.Filial))
            Grupos.CbVendedor->addItem(e.text, e.code);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos grupos : "), e);
    }
    groupsModel_->removeRows(0, groupsModel_->rowCount());
    for (const GroupSalesperson& g : rows) {
        groupsModel_->appendRow({new QStandardItem(QString::number(g.nivel2)), new QStandardItem(g.descricao),
                                 new QStandardItem(QString::number(g.codVende)), new QStandardItem(g.nomeVende)});
    }
    // The first group row becomes current when any exist.
    if (!rows.isEmpty())
        Grupos.grid->setCurrentIndex(groupsModel_->index(0, 0));
}

// Same browse/edit switch as the people list, plus the edit panel is shown only while a row is
// open.
void TFoCadastroCliFor::lockGroups(bool browsing)
{
    Grupos.grid->setEnabled(browsing);
    for (QPushButton* b : {Grupos.BtnIncluir, Grupos.BtnAlterar, Grupos.BtnExcluir})
        b->setEnabled(browsing);
    Grupos.BtnGravar->setEnabled(!browsing);
    Grupos.BtnCancelar->setEnabled(!browsing);
    Grupos.panel->setVisible(!browsing);
}

void TFoCadastroCliFor::EdCodigoGrupoChange(const QString& text)
{
    // An empty string means the code was accepted; otherwise it is the message to show, and the
    // combo is left as it was.
    const QString problem = groups_->typeSalesperson(text);
    if (!problem.isEmpty()) {
        tellError(problem);
        return;
    }
    // The combo follows the typed code when an entry has it as data; an unknown code leaves the
    // combo unchanged.
    const int at = Grupos.CbVendedor->findData(text.trimmed());
    if (at >= 0)
        Grupos.CbVendedor->setCurrentIndex(at);
}

void TFoCadastroCliFor::BtnIncluirGrupoClick()
{
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    try {
        // A failed add leaves the list in browse state.
        groups_->add(shell::loginContext().Filial, code);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao incluir o grupo : "), e);
        return;
    }
    lockGroups(false);
    // The group and the salesperson the lists show are the new row's until changed.
    if (Grupos.CbGrupo->currentIndex() >= 0)
        groups_->setGroup(Grupos.CbGrupo->currentData().toInt());
    if (Grupos.CbVendedor->currentIndex() >= 0)
        Grupos.EdCodigo->setText(Grupos.CbVendedor->currentData().toString());
    EdCodigoGrupoChange(Grupos.EdCodigo->text());
}

void TFoCadastroCliFor::BtnAlterarGrupoClick()
{
    const QModelIndex current = Grupos.grid->currentIndex();
    if (!current.isValid())
        return;
    const int nivel2 = groupsModel_->item(current.row(), 0)->text().toInt();
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    GroupSalespeople::Found found = GroupSalespeople::Found::GaveUp;
    try {
        // GaveUp is the result kept if change throws. Missing tells and reloads the list; anything
        // but Yes leaves it in browse state.
        found = groups_->change(shell::loginContext().Filial, code, nivel2);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar o grupo : "), e);
        return;
    }
    if (found == GroupSalespeople::Found::Missing) {
        desktop::dialogs().showMessage(QString::fromUtf8(kRegistroNaoCadastrado));
        fillGroups();
        return;
    }
    if (found != GroupSalespeople::Found::Yes)
        return;
    lockGroups(false);
    // An unknown group falls back to the combo's first entry; the salesperson box and combo take
    // the row's code.
    Grupos.CbGrupo->setCurrentIndex(qMax(0, Grupos.CbGrupo->findData(QString::number(nivel2))));
    Grupos.EdCodigo->setText(QString::number(groups_->salesperson()));
    Grupos.CbVendedor->setCurrentIndex(Grupos.CbVendedor->findData(Grupos.EdCodigo->text()));
}

void TFoCadastroCliFor::BtnExcluirGrupoClick()
{
    const QModelIndex current = Grupos.grid->currentIndex();
    if (!current.isValid())
        return;
    const int nivel2 = groupsModel_->item(current.row(), 0)->text().toInt();
    const int filial = shell::loginContext().Filial;
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    try {
        // A row gone from the store is reported. Otherwise only a Yes removes it, and the list is
        // reloaded in every case, store errors included.
        if (!groups_->exists(filial, code, nivel2)) {
            desktop::dialogs().showMessage(QString::fromUtf8(kRegistroNaoCadastrado));
        } else {
            if (desktop::dialogs().messageDlg(QStringLiteral("Confirma eliminação deste registro ?"),
                                              desktop::MsgKind::Confirmation,
                                              desktop::Buttons::YesNo) == desktop::Answer::Yes)
                groups_->remove(filial, code, nivel2);
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir o grupo : "), e);
    }
    fillGroups();
}

void TFoCadastroCliFor::BtnGravarGrupoClick()
{
    // Saving is tried only while a row is open.
    if (!groups_->editing() || !groups_->save())
        return;  // a refused post is told; the row stays in edit
    fillGroups();
    lockGroups(true);
}

void TFoCadastroCliFor::BtnCancelarGrupoClick()
{
    // The open row is dropped, the list reloaded, and the tab returns to browse state.
    groups_->cancel();
    fillGroups();
    lockGroups(true);
}

}  // namespace clifor
