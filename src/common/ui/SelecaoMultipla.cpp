/*
 * Runs a modal picker that collects codes from a searchable, orderable list and writes them,
 * separated by commas, into a line edit. On opening, the list is read in the order the source
 * names, and then the codes the line edit already holds are selected. Each search or title click
 * rebuilds the list and its title model through openList. The right-hand model holds code and
 * description pairs and never repeats a code. Most ways of adding stop at the source's limit. F3,
 * Enter with a selection, or the confirm button write the codes back; Escape and cancel leave the
 * line edit untouched.
 */
#include "common/ui/SelecaoMultipla.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ModelRows.h"
#include "common/OrderedList.h"
#include "common/StoreError.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/OrderTitles.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "store/Error.h"

namespace common {

namespace {

const char* const kLimitMessage = "O numero máximo de registros possiveis de selecionar já foi ultrapassado!";

// A null value becomes empty text, which addRow treats as no code at all.
QString codeText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

void SelecaoMultipla(const SelectionSource& source, QLineEdit* target)
{
    try {
        // With no target the dialog has no parent, and confirming writes nothing anywhere.
        TFoSelecaoMultipla window(source, target, target ? target->window() : nullptr);
        desktop::execModal(window);
    } catch (const store::Error& e) {
        showStoreError(QString(), e);
    }
}

TFoSelecaoMultipla::TFoSelecaoMultipla(const SelectionSource& source, QLineEdit* target, QWidget* parent)
    : QDialog(parent), source_(source), target_(target), pick_(source)
{
    setObjectName(QStringLiteral("FoSelecaoMultipla"));
    setWindowTitle(QStringLiteral("Filtro de Seleção Multipla :"));
    buildWindow();
    PosicaoJanela(this, objectName());
    // The window position is restored when the dialog is built and saved on every finish, whether
    // accepted or rejected.
    desktop::onSignal(this, &QDialog::finished, this, QString(), [this] { SalvaPosicaoJanela(this, objectName()); });
    // Opening: the list read once, then the codes the target already names.
    const int initial = source_.orderColumn.isEmpty() ? 0 : [&] {
        for (int i = 0; i < pick_.columns().size(); ++i)
            if (pick_.columns().at(i).field.compare(source_.orderColumn, Qt::CaseInsensitive) == 0)
                return i;
        return 0;
    }();
    order_ = initial;
    Localizar();
    // This must run after Localizar, because selectFromTarget does nothing while there is no list.
    selectFromTarget();
}

TFoSelecaoMultipla::~TFoSelecaoMultipla() = default;

void TFoSelecaoMultipla::buildWindow()
{
    auto* top = new QVBoxLayout(this);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Pesquisar Em"), this));
    PesquisarEm = new QComboBox(this);
    for (const PickColumn& c : pick_.columns())
        PesquisarEm->addItem(c.caption);
    // If no caption is "Descricao", the combo stays on its first column.
    PesquisarEm->setCurrentText(QStringLiteral("Descricao"));
    search->addWidget(PesquisarEm);
    search->addWidget(new QLabel(QStringLiteral("Valor"), this));
    Valor = new QLineEdit(this);
    desktop::onSignal(Valor, &QLineEdit::textEdited, this, QString(), [this](const QString& t) {
        // Typed text is upper-cased in place, and the cursor position is restored so typing in the
        // middle does not jump to the end. textEdited fires only on operator edits, so the setText
        // call here does not retrigger it.
        const int pos = Valor->cursorPosition();
        Valor->setText(t.toUpper());
        Valor->setCursorPosition(pos);
    });
    search->addWidget(Valor, 1);
    search->addWidget(new QLabel(QStringLiteral("Lógico"), this));
    Logico = new QComboBox(this);
    Logico->addItems({QStringLiteral("Iniciando"), QStringLiteral("Contendo")});
    Logico->setCurrentText(QStringLiteral("Contendo"));
    search->addWidget(Logico);
    BtLocalizar = new QPushButton(QStringLiteral("  Localizar"), this);
    desktop::onSignal(BtLocalizar, &QPushButton::clicked, this, QString(), [this] { Localizar(); });
    search->addWidget(BtLocalizar);
    top->addLayout(search);

    auto* middle = new QHBoxLayout;
    Lista = new QTableView(this);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->verticalHeader()->setDefaultSectionSize(20);
    Lista->horizontalHeader()->setSectionsClickable(true);
    desktop::onSignal(Lista->horizontalHeader(), &QHeaderView::sectionClicked, this, QString(),
                      [this](int section) { titleClicked(section); });
    // rowClicked_ lets ConfirmaSelecao know the operator picked a list row by hand.
    desktop::onSignal(Lista, &QTableView::clicked, this, QString(), [this] { rowClicked_ = true; });
    desktop::onSignal(Lista, &QTableView::doubleClicked, this, QString(), [this] { listDoubleClicked(); });
    middle->addWidget(Lista, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PainelBotoes"));
    // A double click on the empty part of the button panel shows or hides the selection group (see
    // eventFilter).
    buttons->installEventFilter(this);
    auto* column = new QVBoxLayout(buttons);
    auto button = [&](const char* caption, void (TFoSelecaoMultipla::*action)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), buttons);
        desktop::onSignal(b, &QPushButton::clicked, this, QString(), [this, action] { (this->*action)(); });
        column->addWidget(b);
        return b;
    };
    BtAdiciona = button("Adiciona Item P/ Filtro", &TFoSelecaoMultipla::AdicionaItem);
    BtRemove = button("Remove Item do Filtro", &TFoSelecaoMultipla::RemoveItem);
    BtLimpa = button("Limpa Itens Selecionados", &TFoSelecaoMultipla::LimpaItens);
    BtConfirma = button("F3 - Confirma Seleção", &TFoSelecaoMultipla::ConfirmaSelecao);
    BtCancela = button("Cancela Seleção", &TFoSelecaoMultipla::reject);
    BtInsereTodos = button("Inserir Todos os Itens do Filtro", &TFoSelecaoMultipla::InsereTodos);
    column->addStretch();
    middle->addWidget(buttons);

    GrupoSelecao = new QGroupBox(QStringLiteral("Seleção"), this);
    auto* group = new QVBoxLayout(GrupoSelecao);
    // Column 0 holds the code and column 1 the description; isSelected and selectedCodes read only
    // column 0.
    selection_ = new QStandardItemModel(0, 2, this);
    selection_->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Descricao")});
    Selecao = new QTableView(GrupoSelecao);
    Selecao->setModel(selection_);
    Selecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    Selecao->setSelectionMode(QAbstractItemView::SingleSelection);
    Selecao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Selecao->verticalHeader()->hide();
    Selecao->verticalHeader()->setDefaultSectionSize(20);
    Selecao->setColumnWidth(0, 110);
    Selecao->setColumnWidth(1, 224);
    desktop::onSignal(Selecao, &QTableView::doubleClicked, this, QString(), [this] { RemoveItem(); });
    group->addWidget(Selecao);
    GrupoSelecao->setFixedWidth(360);
    middle->addWidget(GrupoSelecao);
    top->addLayout(middle, 1);

    auto* footer = new QLabel(QStringLiteral("Pressione F3 para fechar tela de seleção com o resultado atual ou ESC "
                                             "para sair sem alterar a seleção atual"),
                              this);
    footer->setWordWrap(true);
    top->addWidget(footer);

    PesquisarEm->installEventFilter(this);
    Valor->installEventFilter(this);
    resize(1000, 520);
}

void TFoSelecaoMultipla::openList()
{
    // The column searched is the one whose caption the combo shows.
    const int searched = pick_.columnOf(PesquisarEm->currentText());
    const auto match = Logico->currentText() == QLatin1String("Iniciando") ? PickList::Match::Starting
                                                                           : PickList::Match::Containing;
    std::unique_ptr<JoinedList> list = pick_.open(searched, Valor->text(), match, order_);
    auto titles = std::make_unique<OrderTitles>(*list, nullptr);
    Lista->setModel(titles.get());
    // The view lets go of the old models before they go.
    titles_ = std::move(titles);
    // list_ is assigned after titles_, so the old title model, which reads the old list, is
    // destroyed before that list.
    list_ = std::move(list);
    for (int i = 0; i < pick_.columns().size(); ++i)
        Lista->setColumnWidth(i, pick_.columns().at(i).width);
    // The list stands on its first row whenever it has one.
    if (list_->model().rowCount() > 0)
        Lista->setCurrentIndex(titles_->index(0, 0));
}

void TFoSelecaoMultipla::Localizar()
{
    try {
        openList();
    } catch (const store::Error& e) {
        showStoreError(QString(), e);
    }
}

void TFoSelecaoMultipla::titleClicked(int section)
{
    // A click on a title outside the pick list's columns is ignored.
    if (section < 0 || section >= pick_.columns().size())
        return;
    order_ = section;
    Localizar();
}

bool TFoSelecaoMultipla::atLimit() const
{
    // Example: with a limit of 3 and 3 rows selected, every further add is refused.
    return selection_->rowCount() >= source_.limit;
}

void TFoSelecaoMultipla::limitMessage()
{
    desktop::dialogs().showMessage(QString::fromUtf8(kLimitMessage));
}

bool TFoSelecaoMultipla::isSelected(const QString& code) const
{
    // This is an exact text match on column 0 and checks every selected row.
    for (int r = 0; r < selection_->rowCount(); ++r)
        if (selection_->item(r, 0)->text() == code)
            return true;
    return false;
}

void TFoSelecaoMultipla::addRow(int row)
{
    // The row's "c0" value is the code kept in column 0, and "c1" gives the description.
    const QString code = codeText(list_->value(row, QStringLiteral("c0")));
    // A row with no code, or with a code already selected, is skipped without a message.
    if (code.isEmpty() || isSelected(code))
        return;
    selection_->appendRow({new QStandardItem(code), new QStandardItem(codeText(list_->value(row, QStringLiteral("c1"))))});
}

QStringList TFoSelecaoMultipla::selectedCodes() const
{
    QStringList codes;
    for (int r = 0; r < selection_->rowCount(); ++r)
        codes << selection_->item(r, 0)->text();
    return codes;
}

void TFoSelecaoMultipla::selectFromTarget()
{
    if (!target_ || !list_)
        return;
    // A target of "12, 7,,3" splits into "12", " 7" and "3"; the parts are trimmed below before
    // they are compared.
    const QStringList wanted = target_->text().split(u',', Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return;
    // The list is read on until every wanted code has been met or the list ends.
    QStringList missing;
    for (const QString& w : wanted)
        missing << w.trimmed();
    // The callback returns whether to go on, so reading stops as soon as every wanted code has
    // been met. At the limit, matching codes are still crossed off but not added.
    forEachRow(list_->model(), [&](int row) {
        const QString code = codeText(list_->value(row, QStringLiteral("c0")));
        if (missing.contains(code) && !atLimit()) {
            addRow(row);
            missing.removeAll(code);
        }
        return !missing.isEmpty();
    });
    // Selection order follows the target's order.
    QList<QList<QStandardItem*>> rows;
    // Each selected row is taken out and appended again in the target's order. Example: a target
    // of "3,12" whose codes were met in the order 12, 3 ends up as 3, 12. Codes that were never
    // found are left out.
    for (const QString& w : wanted)
        for (int r = 0; r < selection_->rowCount(); ++r)
            if (selection_->item(r, 0)->text() == w.trimmed()) {
                rows << selection_->takeRow(r);
                break;
            }
    for (const auto& r : rows)
        selection_->appendRow(r);
}

void TFoSelecaoMultipla::AdicionaItem()
{
    if (atLimit()) {
        limitMessage();
        return;
    }
    const QModelIndex current = Lista->currentIndex();
    if (!current.isValid())
        return;
    addRow(current.row());
    // After adding, the current row moves to the next one, reading another block when the current
    // row was the last one read, so repeated presses walk down the list.
    const int next = current.row() + 1;
    if (next >= list_->model().rowCount() && list_->model().canFetchMore({}))
        list_->model().fetchMore({});
    if (next < list_->model().rowCount())
        Lista->setCurrentIndex(titles_->index(next, current.column()));
}

void TFoSelecaoMultipla::listDoubleClicked()
{
    if (atLimit()) {
        limitMessage();
        return;
    }
    const QModelIndex current = Lista->currentIndex();
    if (!current.isValid())
        return;
    addRow(current.row());
    // With a limit of one, a double click picks the row and confirms at once.
    if (source_.limit == 1)
        ConfirmaSelecao();
}

void TFoSelecaoMultipla::RemoveItem()
{
    const QModelIndex current = Selecao->currentIndex();
    // This removes the current selection row, if there is one.
    if (current.isValid())
        selection_->removeRow(current.row());
}

void TFoSelecaoMultipla::LimpaItens()
{
    selection_->removeRows(0, selection_->rowCount());
    // cleared_ keeps ConfirmaSelecao from adding the current list row after an explicit clear.
    cleared_ = true;
    if (list_ && list_->model().rowCount() > 0) {
        Lista->setCurrentIndex(titles_->index(0, 0));
        Lista->scrollToTop();
    }
}

void TFoSelecaoMultipla::InsereTodos()
{
    // A plain click marks one row as well: one marked row counts as a mark only when no
    // search narrows the list, several marked rows always do.
    const QModelIndexList marked = Lista->selectionModel() ? Lista->selectionModel()->selectedRows() : QModelIndexList();
    // Example: one marked row with "ABC" typed in the search box falls through to adding the whole
    // filtered list. The same single marked row with an empty search box adds only that row.
    if (marked.size() > 1 || (marked.size() == 1 && Valor->text().isEmpty())) {
        for (const QModelIndex& index : marked) {
            // The limit is checked before each add. The message shows once, and the remaining
            // marked rows are dropped.
            if (atLimit()) {
                limitMessage();
                return;
            }
            addRow(index.row());
        }
        return;
    }
    // With no marks and no search there is nothing to add: an error is shown and nothing changes.
    if (Valor->text().isEmpty()) {
        desktop::dialogs().messageDlg(QStringLiteral("Selecione um ou mais registros, ou faça alguma pesquisa para "
                                                     "selecionar os registros!"),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    // Adds the whole filtered list. Rows already selected are passed over, and reading stops at
    // the limit with one message.
    forEachRow(list_->model(), [&](int row) {
        if (isSelected(codeText(list_->value(row, QStringLiteral("c0")))))
            return true;
        if (atLimit()) {
            limitMessage();
            return false;
        }
        addRow(row);
        return true;
    });
}

void TFoSelecaoMultipla::ConfirmaSelecao()
{
    // Confirming with nothing selected takes the current list row, but only if the operator
    // clicked a row and has not cleared the selection since the dialog was shown.
    if (selection_->rowCount() == 0 && !cleared_ && rowClicked_ && Lista->currentIndex().isValid())
        addRow(Lista->currentIndex().row());
    // The codes are joined in selection order with bare commas. An empty selection writes empty
    // text.
    if (target_)
        target_->setText(selectedCodes().join(u','));
    accept();
}

void TFoSelecaoMultipla::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show reads the list again and resets both flags, so a click or clear from an earlier
    // showing does not carry over.
    Localizar();
    cleared_ = false;
    rowClicked_ = false;
    Valor->setFocus();
}

void TFoSelecaoMultipla::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        ConfirmaSelecao();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with an empty selection does nothing.
        if (selection_->rowCount() > 0)
            ConfirmaSelecao();
        return;  // Enter never presses a default button here
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFoSelecaoMultipla::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the column combo moves focus to the value box, and Enter in the value box runs
        // the search. Both key presses are consumed, so they never reach keyPressEvent's Enter
        // handling.
        if (enter && watched == PesquisarEm) {
            Valor->setFocus();
            return true;
        }
        if (enter && watched == Valor) {
            Localizar();
            return true;
        }
    }
    // The button panel is recognised by its object name, "PainelBotoes".
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("PainelBotoes")) {
        GrupoSelecao->setVisible(!GrupoSelecao->isVisible());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace common
