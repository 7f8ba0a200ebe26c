/*
 * A modal dialog for one client's garment measurement sheets, held in a single table cursor that
 * is ranged to the branch and the client. The sheets are copied into rows_ to feed the grid. Every
 * box, tick and memo is registered in bound_ with its column, so fillBoxes can copy the cursor's
 * current record into all of them. Edits flow back after ensureEditing has put the cursor into
 * edit or insert: memos and ticks write at once, while line boxes are marked dirty and written
 * when editing finishes or when flushBoxes runs before saving, leaving a sheet or printing.
 * filling_ is raised whenever the code itself sets a control, so that control's signals are not
 * taken as typing. Leaving a sheet saves it only when modified_ is set, and done() cancels any
 * unsaved entry.
 */
#include "contacts/ui/MedidasConfec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/PendingEntries.h"
#include "contacts/ui/GarmentTickets.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "store/Database.h"
#include "store/Error.h"

namespace contacts {

TFoCadastroCliFor_MedidasConfec* FoCadastroCliFor_MedidasConfec = nullptr;

namespace {

const QString kSheets = QStringLiteral("Clifor_MedidasConfec.DB");
const QString kPago = QStringLiteral("EmbarquePago");
const QString kVendedor = QStringLiteral("Embarque_Vendedor");
const QString kCores = QStringLiteral("Cores");

struct GridColumn {
    const char* column;
    const char* title;
};
// The grid's columns in display order, each with its title. refreshGrid reads every column by name
// from a copied record.
const GridColumn kGridColumns[] = {{"Filial", "Filial"},          {"Cod_clifor", "Cliente"},
                                   {"Data", "Data"},              {"Numero", "Numero"},
                                   {"Embarque_DtPrev", "Embarque Data"}, {"EmbarquePago", "Embarque Pago"},
                                   {"Ordem", "Ordem"},            {"Confirma", "Confirma"}};

bool confirmed(const QString& question)
{
    return desktop::dialogs().messageDlg(question, desktop::MsgKind::Confirmation, desktop::Buttons::YesNo) ==
           desktop::Answer::Yes;
}

// Matches the column name ignoring case; a column that is not in the row yields a null QVariant.
QVariant valueOf(const QVariantMap& row, const QString& column)
{
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

}  // namespace

// Without a database argument, the cursor works on the database of the company alias.
TFoCadastroCliFor_MedidasConfec::TFoCadastroCliFor_MedidasConfec(int filial, int client, const QString& clientName,
                                                                 std::shared_ptr<store::Database> db,
                                                                 QWidget* parent)
    : QDialog(parent),
      ref_(FoCadastroCliFor_MedidasConfec, this),
      db_(db ? std::move(db) : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias))),
      filial_(filial),
      client_(client),
      clientName_(clientName),
      sheets_(db_, kSheets)
{
    registerMeasurementTables();  // the boxes take their widths from the table's definition
    setObjectName(QStringLiteral("FoCadastroCliFor_MedidasConfec"));
    setWindowTitle(QStringLiteral("Zelvar - Cadastro de Medidas P/ Confecção :"));
    new common::EnterMovesFocus(this);
    // A sheet is open for typing from the start: only a change to it is worth asking about.
    pending_ = new common::PendingEntries(this);
    // The pending entry counts only while the cursor is in edit or insert and a change has been
    // made. Dropping it cancels the cursor and forgets the box texts not yet written.
    pending_->add(QStringLiteral("Medidas"), [this] { return common::entering(sheets_) && modified_; },
                  [this] {
                      sheets_.cancel();
                      modified_ = false;
                      dirty_.clear();
                  });
    buildWindow();
}

TFoCadastroCliFor_MedidasConfec::~TFoCadastroCliFor_MedidasConfec()
{
    // The boxes go after the window's own members: a box losing the focus as it goes
    // must not reach them.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// A function-local static shared by every window. When it is set, printing hands the ticket to it
// instead of opening the report preview.
std::function<void(const Ticket&)>& TFoCadastroCliFor_MedidasConfec::ticketPreview()
{
    static std::function<void(const Ticket&)> preview;
    return preview;
}

// ---- building ----

QLineEdit* TFoCadastroCliFor_MedidasConfec::addBox(QWidget* parent, const QString& caption, const QString& column,
                                                   int chars)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Ed") + column);
    // Depends on the schema registered in the constructor; only Text fields limit the box's
    // length.
    if (const store::FieldDef* f = store::SchemaRegistry::global().lookup(kSheets)->field(column);
        f && f->type == store::FieldType::Text)
        e->setMaxLength(f->width);
    // The width fits `chars` zero digits plus 12 pixels.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    bound_.append({column, caption, e});
    // textEdited fires only on the operator's typing, never on setText, so filling boxes does not
    // count as a change. The text itself reaches the cursor at editingFinished, and only when
    // typing marked the box dirty.
    desktop::onSignal(e, &QLineEdit::textEdited, this, QString(), [this, e] { typed(*boundOf(e)); });
    desktop::onSignal(e, &QLineEdit::editingFinished, this, QString(), [this, e] {
        if (dirty_.contains(e))
            writeBox(*boundOf(e));
    });
    return e;
}

QCheckBox* TFoCadastroCliFor_MedidasConfec::addTick(QWidget* parent, const QString& caption, const QString& column)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QStringLiteral("Ck") + column);
    bound_.append({column, caption, c});
    // Ticks store "S" or "N". clicked, unlike toggled, is not emitted by setChecked.
    desktop::onSignal(c, &QCheckBox::clicked, this, QString(), [this, c](bool on) { ticked(*boundOf(c), on); });
    return c;
}

QPlainTextEdit* TFoCadastroCliFor_MedidasConfec::addMemo(QWidget* parent, const QString& column)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QStringLiteral("Mm") + column);
    bound_.append({column, column, m});
    desktop::onSignal(m, &QPlainTextEdit::textChanged, this, QString(), [this, m] {
        // textChanged also fires on setPlainText, so memo refills under filling_ are ignored.
        if (!filling_)
            typed(*boundOf(m));
    });
    return m;
}

void TFoCadastroCliFor_MedidasConfec::buildWindow()
{
    // A grid of caption/box pairs, `perRow` pairs a row.
    struct Pairs {
        QGridLayout* grid;
        int perRow;
        int n = 0;
        // With perRow 3, the fifth pair (n = 4) lands on row 1, with its caption in column 2 and
        // its control in column 3. A span of 2 lets the control also cover the next pair's caption
        // column, and counts as two pairs.
        void add(const QString& caption, QWidget* w, int span = 1)
        {
            const int row = n / perRow, col = (n % perRow) * 2;
            if (!caption.isEmpty())
                grid->addWidget(new QLabel(caption), row, col);
            grid->addWidget(w, row, col + 1, 1, span * 2 - 1);
            n += span;
        }
    };

    model_ = new QStandardItemModel(0, int(std::size(kGridColumns)), this);
    for (int c = 0; c < int(std::size(kGridColumns)); ++c)
        model_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kGridColumns[c].title));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setMaximumHeight(130);
    desktop::onSignal(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this](const QModelIndex& now) {
                // Grid moves made by refreshGrid happen under filling_ and are ignored; only the
                // operator's row choice reaches SheetChosen.
                if (!filling_ && now.isValid())
                    SheetChosen(now.row());
            });

    // The sheet's line.
    auto* top = new QWidget(this);
    auto* topLine = new QHBoxLayout(top);
    topLine->setContentsMargins(0, 0, 0, 0);
    auto captioned = [&](const QString& caption, QWidget* w) {
        topLine->addWidget(new QLabel(caption, top));
        topLine->addWidget(w);
    };
    captioned(QStringLiteral("Numero"), addBox(top, QStringLiteral("Numero"), QStringLiteral("Numero"), 7));
    captioned(QStringLiteral("Data"), addBox(top, QStringLiteral("Data"), QStringLiteral("Data"), 10));
    captioned(QStringLiteral("Codigo / Nome Vendedor"), addBox(top, QStringLiteral("Codigo Vendedor"), kVendedor, 5));
    CbVendedor = new QComboBox(top);
    CbVendedor->setObjectName(QStringLiteral("CbVendedor"));
    CbVendedor->setMinimumWidth(180);
    topLine->addWidget(CbVendedor);
    captioned(QStringLiteral("Ordem"), addBox(top, QStringLiteral("Ordem"), QStringLiteral("Ordem"), 5));
    topLine->addWidget(addTick(top, QStringLiteral("Confirma"), QStringLiteral("Confirma")));
    captioned(QStringLiteral("Feira"), addBox(top, QStringLiteral("Feira"), QStringLiteral("Feira"), 16));
    LbCliente = new QLabel(QString::number(client_) + QStringLiteral(" - ") + clientName_, top);
    LbCliente->setObjectName(QStringLiteral("LbCliente"));
    QFont bold = LbCliente->font();
    bold.setBold(true);
    LbCliente->setFont(bold);
    topLine->addWidget(LbCliente, 1);
    BtnAdd = new QPushButton(QStringLiteral("+  Add"), top);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnDel = new QPushButton(QStringLiteral("- Del"), top);
    BtnDel->setObjectName(QStringLiteral("BtnDel"));
    topLine->addWidget(BtnAdd);
    topLine->addWidget(BtnDel);

    // "Jaqueta", with "Embarque".
    auto* jaqueta = new QGroupBox(QStringLiteral("Jaqueta"), this);
    auto* jGrid = new QGridLayout;
    Pairs j{jGrid, 3};
    j.add(QStringLiteral("Modelo"), addBox(jaqueta, QStringLiteral("Modelo"), QStringLiteral("Jqt_Modelo"), 6));
    j.add(QStringLiteral("Referência"),
          addBox(jaqueta, QStringLiteral("Referência"), QStringLiteral("Jqt_Referencia"), 12), 2);
    const struct {
        const char* caption;
        const char* column;
    } jacket[] = {{"Ombro a Ombro", "Jqt_OmbroaOmbro"}, {"Altura Costa", "Jqt_AlturaCosta"},
                  {"Ombro", "Jqt_Ombro"},               {"H Seio", "Jqt_OmbroHSeio"},
                  {"Comp Manga", "Jqt_ComprimentoManga"}, {"Peito", "Jqt_Peito"},
                  {"Barriga", "Jqt_Barriga"},           {"Cintura", "Jqt_Cintura"},
                  {"A. Cava", "Jqt_ACava"},             {"Biceps", "Jqt_Biceps"},
                  {"Pescoco", "Jqt_Pescoco"},           {"Ante Braco", "Jqt_AnteBraco"},
                  {"Punho", "Jqt_Punho"},               {"Alt. Barriga", "Jqt_AlturaBarriga"},
                  {"Peso", "Peso"},                     {"Altura", "Altura"}};
    for (const auto& m : jacket)
        j.add(QString::fromUtf8(m.caption),
              addBox(jaqueta, QString::fromUtf8(m.caption), QString::fromLatin1(m.column), 6));
    {
        auto* elbow = new QWidget(jaqueta);
        auto* line = new QHBoxLayout(elbow);
        line->setContentsMargins(0, 0, 0, 0);
        // Columns Jqt_AlturaCotovelo1 to 3 share one caption, and the row of three boxes counts as
        // two pairs.
        for (int i = 1; i <= 3; ++i)
            line->addWidget(addBox(elbow, QStringLiteral("Altura Cotovelo"),
                                   QStringLiteral("Jqt_AlturaCotovelo%1").arg(i), 5));
        j.add(QStringLiteral("Altura Cotovelo"), elbow, 2);
    }
    j.add(QString(), addTick(jaqueta, QStringLiteral("Gola Strech"), QStringLiteral("Jqt_GolaStrech")));
    auto* embarque = new QGroupBox(QStringLiteral("Embarque"), jaqueta);
    {
        auto* e = new QHBoxLayout(embarque);
        e->addWidget(new QLabel(QStringLiteral("Data Prevista"), embarque));
        e->addWidget(addBox(embarque, QStringLiteral("Data Prevista"), QStringLiteral("Embarque_DtPrev"), 10));
        // The two payment ticks are not in bound_. fillBoxes and tickedPayment both set them from
        // the single EmbarquePago column.
        CkEmbarquePago = new QCheckBox(QStringLiteral("Embarque Pago"), embarque);
        CkEmbarquePago->setObjectName(QStringLiteral("CkEmbarquePago"));
        CkEmbarqueAPagar = new QCheckBox(QStringLiteral("Embarque a Pagar"), embarque);
        CkEmbarqueAPagar->setObjectName(QStringLiteral("CkEmbarqueAPagar"));
        e->addWidget(CkEmbarquePago);
        e->addWidget(CkEmbarqueAPagar);
        e->addStretch(1);
        desktop::onSignal(CkEmbarquePago, &QCheckBox::clicked, this, QString(), [this](bool on) { tickedPayment(true, on); });
        desktop::onSignal(CkEmbarqueAPagar, &QCheckBox::clicked, this, QString(), [this](bool on) { tickedPayment(false, on); });
    }
    {
        auto* v = new QVBoxLayout(jaqueta);
        v->addLayout(jGrid);
        v->addWidget(embarque);
        v->addStretch(1);
    }

    // "Calça", with "Acessórios".
    auto* calca = new QGroupBox(QStringLiteral("Calça"), this);
    auto* cGrid = new QGridLayout;
    Pairs c{cGrid, 3};
    c.add(QStringLiteral("Modelo"), addBox(calca, QStringLiteral("Modelo"), QStringLiteral("Calca_Modelo"), 12));
    c.add(QStringLiteral("Referência"),
          addBox(calca, QStringLiteral("Referência"), QStringLiteral("Calca_Referencia"), 12), 2);
    const struct {
        const char* caption;
        const char* column;
    } trousers[] = {{"Cintura", "Calca_Cintura"},         {"Quadril", "Calca_Quadril"},
                    {"ComprTotal", "Calca_ComprimetoTotal"}, {"Entre Perna", "Calca_EntrePerna"},
                    {"Circ Coxa", "Calca_CircCoxa"},       {"Ac Joe", "Calca_AcJoe"},
                    {"Ab Joe", "Calca_AbJoe"},             {"Larg Panturrilha", "Calca_LarguraPanturrilha"},
                    {"Boca Perna", "Calca_BocaPerna"}};
    for (const auto& m : trousers)
        c.add(QString::fromUtf8(m.caption), addBox(calca, QString::fromUtf8(m.caption), QString::fromLatin1(m.column), 6));
    {
        auto* knee = new QWidget(calca);
        auto* line = new QHBoxLayout(knee);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(addBox(knee, QStringLiteral("Altura Joelho"), QStringLiteral("Calca_AlturaJoelho"), 5));
        line->addWidget(addBox(knee, QStringLiteral("Altura Joelho"), QStringLiteral("Calca_AlturaJoelho2"), 5));
        c.add(QStringLiteral("Altura Joelho"), knee, 2);
    }
    c.add(QStringLiteral("Forro"), addBox(calca, QStringLiteral("Forro"), QStringLiteral("Calca_Forro"), 2));
    c.add(QStringLiteral("Sanf. Joelho"),
          addBox(calca, QStringLiteral("Sanf. Joelho"), QStringLiteral("Calca_SanfJoelho"), 2));
    c.add(QString(), addTick(calca, QStringLiteral("Stretch Virilha"), QStringLiteral("Calca_StrechVirilha")));
    c.add(QString(), addTick(calca, QStringLiteral("Cos Elastico"), QStringLiteral("Calca_CosElastico")));
    auto* acessorios = new QGroupBox(QStringLiteral("Acessórios"), calca);
    {
        auto* aGrid = new QGridLayout(acessorios);
        Pairs a{aGrid, 2};
        a.add(QStringLiteral("Bota Nro"), addBox(acessorios, QStringLiteral("Bota Nro"), QStringLiteral("Aces_BotaNro"), 8));
        a.add(QStringLiteral("Luva"), addBox(acessorios, QStringLiteral("Luva"), QStringLiteral("Aces_Luva"), 12));
        a.add(QStringLiteral("Protetor"), addBox(acessorios, QStringLiteral("Protetor"), QStringLiteral("Aces_Protetor"), 12));
        a.add(QStringLiteral("Mala Tanque"),
              addBox(acessorios, QStringLiteral("Mala Tanque"), QStringLiteral("Aces_MalaTanque"), 12));
        a.add(QStringLiteral("Alforge"), addBox(acessorios, QStringLiteral("Alforge"), QStringLiteral("Aces_Alforge"), 12));
    }
    {
        auto* v = new QVBoxLayout(calca);
        v->addLayout(cGrid);
        v->addWidget(acessorios);
        v->addStretch(1);
    }

    // The notes and the colours.
    auto* obsCalca = new QGroupBox(QStringLiteral("Obs Calça"), this);
    (new QVBoxLayout(obsCalca))->addWidget(addMemo(obsCalca, QStringLiteral("ObsCalca")));
    auto* obsJaqueta = new QGroupBox(QStringLiteral("Obs Jaqueta"), this);
    (new QVBoxLayout(obsJaqueta))->addWidget(addMemo(obsJaqueta, QStringLiteral("ObsJaqueta")));
    auto* cores = new QGroupBox(QStringLiteral("Cores"), this);
    {
        auto* v = new QVBoxLayout(cores);
        auto* line = new QHBoxLayout;
        CbCores = new QComboBox(cores);
        CbCores->setObjectName(QStringLiteral("CbCores"));
        BtnCorMais = new QPushButton(QStringLiteral("+"), cores);
        BtnCorMais->setObjectName(QStringLiteral("BtnCorMais"));
        BtnCorMenos = new QPushButton(QStringLiteral("-"), cores);
        BtnCorMenos->setObjectName(QStringLiteral("BtnCorMenos"));
        for (QPushButton* b : {BtnCorMais, BtnCorMenos})
            b->setFixedWidth(28);
        line->addWidget(CbCores, 1);
        line->addWidget(BtnCorMais);
        line->addWidget(BtnCorMenos);
        v->addLayout(line);
        v->addWidget(addMemo(cores, kCores));
    }

    auto* buttons = new QHBoxLayout;
    BtnImprimeCalca = new QPushButton(QStringLiteral("Imprime Calça"), this);
    BtnImprimeCalca->setObjectName(QStringLiteral("BtnImprimeCalca"));
    BtnImprimeJaqueta = new QPushButton(QStringLiteral("Imprime Jaqueta"), this);
    BtnImprimeJaqueta->setObjectName(QStringLiteral("BtnImprimeJaqueta"));
    BtnImprimeSkate = new QPushButton(QStringLiteral("Imprime Skate"), this);
    BtnImprimeSkate->setObjectName(QStringLiteral("BtnImprimeSkate"));
    BtnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnImprimeCalca, BtnImprimeJaqueta, BtnImprimeSkate})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BtnGravar);
    buttons->addWidget(BtnCancelar);
    // None of these buttons becomes the dialog's default when focused, so Enter in a box never
    // presses one of them.
    for (QPushButton* b : {BtnAdd, BtnDel, BtnCorMais, BtnCorMenos, BtnImprimeCalca, BtnImprimeJaqueta,
                           BtnImprimeSkate, BtnGravar, BtnCancelar})
        b->setAutoDefault(false);

    auto* middle = new QHBoxLayout;
    middle->addWidget(jaqueta, 3);
    middle->addWidget(calca, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(obsCalca, 2);
    bottom->addWidget(obsJaqueta, 2);
    bottom->addWidget(cores, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(DBGrid1);
    layout->addWidget(top);
    layout->addLayout(middle);
    layout->addLayout(bottom, 1);
    layout->addLayout(buttons);
    resize(1180, 780);

    desktop::onSignal(BtnAdd, &QPushButton::clicked, this, QString(), [this] { BtnAddClick(); });
    desktop::onSignal(BtnDel, &QPushButton::clicked, this, QString(), [this] { BtnDelClick(); });
    desktop::onSignal(BtnCorMais, &QPushButton::clicked, this, QString(), [this] { BtnCorMaisClick(); });
    desktop::onSignal(BtnCorMenos, &QPushButton::clicked, this, QString(), [this] { BtnCorMenosClick(); });
    desktop::onSignal(BtnGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtnGravarClick(); });
    // The operator's own "Cancelar" drops the change unasked.
    desktop::onSignal(BtnCancelar, &QPushButton::clicked, this, QString(), [this] { QDialog::reject(); });
    desktop::onSignal(BtnImprimeCalca, &QPushButton::clicked, this, QString(), [this] { BtnImprimeClick(TicketKind::Trousers); });
    desktop::onSignal(BtnImprimeJaqueta, &QPushButton::clicked, this, QString(), [this] { BtnImprimeClick(TicketKind::Jacket); });
    desktop::onSignal(BtnImprimeSkate, &QPushButton::clicked, this, QString(), [this] { BtnImprimeClick(TicketKind::Suit); });
    // activated fires only on the operator's choice, not on setCurrentIndex from showSalesperson.
    desktop::onSignal(CbVendedor, &QComboBox::activated, this, QString(), [this](int index) { salespersonChosen(index); });
}

// ---- lookups ----

const TFoCadastroCliFor_MedidasConfec::Bound* TFoCadastroCliFor_MedidasConfec::bound(const QString& column) const
{
    // Returns the first registration whose column matches ignoring case, or nullptr for a column
    // that was never bound.
    for (const Bound& b : bound_)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Finds a registration by control pointer. The signal handlers dereference the result, since every
// control they serve was registered when it was built.
const TFoCadastroCliFor_MedidasConfec::Bound* TFoCadastroCliFor_MedidasConfec::boundOf(const QObject* control) const
{
    for (const Bound& b : bound_)
        if (b.control == control)
            return &b;
    return nullptr;
}

QWidget* TFoCadastroCliFor_MedidasConfec::control(const QString& column) const
{
    const Bound* b = bound(column);
    return b ? b->control : nullptr;
}

// Returns nullptr when the column is bound to another kind of control or not bound at all.
QLineEdit* TFoCadastroCliFor_MedidasConfec::box(const QString& column) const
{
    return qobject_cast<QLineEdit*>(control(column));
}

QPlainTextEdit* TFoCadastroCliFor_MedidasConfec::memo(const QString& column) const
{
    return qobject_cast<QPlainTextEdit*>(control(column));
}

QCheckBox* TFoCadastroCliFor_MedidasConfec::tick(const QString& column) const
{
    return qobject_cast<QCheckBox*>(control(column));
}

int TFoCadastroCliFor_MedidasConfec::sheetCount() const
{
    return model_->rowCount();
}

// ---- opening ----

void TFoCadastroCliFor_MedidasConfec::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events, such as a restore by the window system, are ignored, and shown_
    // limits FormShow to the first show.
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    FormShow();
}

// If reading the choices or opening the cursor fails, the failure is shown and the grid and boxes
// stay empty.
void TFoCadastroCliFor_MedidasConfec::FormShow()
{
    try {
        salespeople_ = branchSalespeople(db_, filial_);
        CbVendedor->clear();
        for (const Choice& s : salespeople_)
            CbVendedor->addItem(s.description, s.code);
        CbCores->clear();
        CbCores->addItems(colourChoices(db_));
        CbCores->setCurrentIndex(-1);
        sheets_.open();
        sheets_.setIndexName(QString::fromLatin1(kSheetsOfClientIndex));
        // A range from {filial, client} to the same key, under the client index, keeps the cursor
        // on this client's sheets.
        sheets_.setRange({filial_, client_}, {filial_, client_});
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
        return;
    }
    reloadSheets(0);
    // The selected sheet is ready for typing; a client without sheets gets a new one.
    if (rows_.isEmpty()) {
        startNewSheet();
    } else if (common::EditaRegistro(sheets_)) {
        fillBoxes();
    }
}

// Copies every sheet in range, then steps the cursor from the first sheet to the clamped row,
// because the grid and the cursor are kept in step by position. With 3 sheets, row 5 becomes 2;
// with none, current_ is -1. On a store failure, the rows read so far are kept and the grid and
// boxes are still refreshed.
void TFoCadastroCliFor_MedidasConfec::reloadSheets(int row)
{
    rows_.clear();
    try {
        for (sheets_.first(); !sheets_.eof(); sheets_.next())
            rows_ << sheets_.record();
        current_ = rows_.isEmpty() ? -1 : std::clamp(row, 0, int(rows_.size()) - 1);
        sheets_.first();
        for (int i = 0; i < current_; ++i)
            sheets_.next();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    refreshGrid();
    fillBoxes();
}

void TFoCadastroCliFor_MedidasConfec::refreshGrid()
{
    filling_ = true;
    QList<QVariantMap> shown = rows_;
    // A sheet being inserted is not in rows_ yet, so it shows as an extra last row; startNewSheet
    // points current_ at that row.
    if (sheets_.state() == store::CursorState::Insert)
        shown << sheets_.record();
    model_->setRowCount(0);
    for (const QVariantMap& r : shown) {
        QList<QStandardItem*> items;
        for (const GridColumn& c : kGridColumns)
            items << new QStandardItem(common::columnText(valueOf(r, QString::fromLatin1(c.column))));
        model_->appendRow(items);
    }
    // When current_ is outside the rows, the grid is left without a current row.
    if (current_ >= 0 && current_ < model_->rowCount())
        DBGrid1->setCurrentIndex(model_->index(current_, 0));
    filling_ = false;
}

void TFoCadastroCliFor_MedidasConfec::fillBoxes(const QWidget* except)
{
    filling_ = true;
    // When there is no sheet and nothing is being entered, every control is cleared instead of
    // read. `except` skips the control being typed in so its text is not overwritten. Dirty marks
    // are dropped because the controls now match the cursor.
    const bool any = common::entering(sheets_) || current_ >= 0;
    for (const Bound& b : bound_) {
        if (b.control == except)
            continue;
        const QVariant v = any ? sheets_.value(b.column) : QVariant();
        if (auto* e = qobject_cast<QLineEdit*>(b.control))
            e->setText(common::columnText(v));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(b.control))
            m->setPlainText(v.toString());
        else if (auto* c = qobject_cast<QCheckBox*>(b.control))
            c->setChecked(v.toString() == QLatin1String("S"));
        dirty_.remove(b.control);
    }
    // "S" ticks Embarque Pago, "N" ticks Embarque a Pagar, and any other value leaves both
    // unticked.
    const QString pago = any ? sheets_.value(kPago).toString() : QString();
    CkEmbarquePago->setChecked(pago == QLatin1String("S"));
    CkEmbarqueAPagar->setChecked(pago == QLatin1String("N"));
    filling_ = false;
    showSalesperson();
}

void TFoCadastroCliFor_MedidasConfec::showSalesperson()
{
    const QVariant code =
        common::entering(sheets_) || current_ >= 0 ? sheets_.value(kVendedor) : QVariant();
    // findData gives -1 when the code is not among the branch's salespeople, so the combo then
    // shows nothing.
    CbVendedor->setCurrentIndex(code.isNull() ? -1 : CbVendedor->findData(code.toInt()));
}

// ---- editing ----

void TFoCadastroCliFor_MedidasConfec::startNewSheet(const QWidget* typing)
{
    // The branch and the client are preset so the new sheet falls inside the cursor's range.
    // modified_ stays false, so an untouched new sheet is dropped without asking.
    try {
        sheets_.append();
        sheets_.setValue(QStringLiteral("Filial"), filial_);
        sheets_.setValue(QStringLiteral("Cod_clifor"), client_);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        sheets_.cancel();
        return;
    }
    modified_ = false;
    current_ = int(rows_.size());
    refreshGrid();
    fillBoxes(typing);
}

// Returns true at once when the cursor is already entering. With no stored sheets it starts a new
// one; otherwise it puts the current sheet into edit. It returns false when neither could be done.
bool TFoCadastroCliFor_MedidasConfec::ensureEditing(const QWidget* typing)
{
    if (common::entering(sheets_))
        return true;
    if (rows_.isEmpty()) {
        startNewSheet(typing);
        return common::entering(sheets_);
    }
    if (!common::EditaRegistro(sheets_))
        return false;
    fillBoxes(typing);  // what the sheet holds now, but for the box being typed in
    return true;
}

void TFoCadastroCliFor_MedidasConfec::typed(const Bound& b)
{
    // If the sheet cannot be edited, the boxes are put back so the keystroke is not shown as a
    // change.
    if (!ensureEditing(b.control)) {
        fillBoxes();  // the sheet stays as it was
        return;
    }
    modified_ = true;
    // A memo writes its whole text at once; a line box is only marked dirty and written later by
    // writeBox.
    if (auto* m = qobject_cast<QPlainTextEdit*>(b.control))
        sheets_.setValue(b.column, m->toPlainText());
    else
        dirty_.insert(b.control);
}

// Converts the text according to the field definition. Text that cannot be read, or a value the
// store rejects, brings back the stored value and shows a message, and the cursor keeps its old
// value.
void TFoCadastroCliFor_MedidasConfec::writeBox(const Bound& b)
{
    dirty_.remove(b.control);
    auto* e = qobject_cast<QLineEdit*>(b.control);
    if (!e || !common::entering(sheets_))
        return;
    const store::FieldDef* f = sheets_.definition().field(b.column);
    const std::optional<QVariant> value = common::columnValue(f, e->text());
    if (!value) {
        const QString text = e->text();
        e->setText(common::columnText(sheets_.value(b.column)));
        desktop::dialogs().messageDlg(common::unreadableValueMessage(b.caption, text), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        return;
    }
    try {
        sheets_.setValue(b.column, *value);
    } catch (const std::exception& ex) {
        e->setText(common::columnText(sheets_.value(b.column)));
        common::showStoreError(QStringLiteral("Valor invalido : "), ex);
        return;
    }
    // A salesperson code typed into the box moves the combo to match it.
    if (b.column.compare(kVendedor, Qt::CaseInsensitive) == 0)
        showSalesperson();
}

// Runs before saving, leaving a sheet or printing, so text typed but not yet finished still
// counts. Boxes are written in bound_ order.
void TFoCadastroCliFor_MedidasConfec::flushBoxes()
{
    for (const Bound& b : bound_)
        if (dirty_.contains(b.control))
            writeBox(b);
}

void TFoCadastroCliFor_MedidasConfec::ticked(const Bound& b, bool checked)
{
    if (!ensureEditing(b.control)) {
        fillBoxes();
        return;
    }
    modified_ = true;
    sheets_.setValue(b.column, checked ? QStringLiteral("S") : QStringLiteral("N"));
}

// Both boxes show the one column: "Embarque Pago" ticked is "S", "Embarque a Pagar" ticked
// is "N", so ticking one clears the other.
void TFoCadastroCliFor_MedidasConfec::tickedPayment(bool paid, bool checked)
{
    // Example: ticking Embarque Pago (paid, checked) stores "S". Unticking it stores "N", which
    // ticks Embarque a Pagar. Unticking Embarque a Pagar stores "S". Through these ticks the
    // column never returns to empty.
    if (!ensureEditing(paid ? CkEmbarquePago : CkEmbarqueAPagar)) {
        fillBoxes();
        return;
    }
    modified_ = true;
    sheets_.setValue(kPago, checked == paid ? QStringLiteral("S") : QStringLiteral("N"));
    const QString now = sheets_.value(kPago).toString();
    CkEmbarquePago->setChecked(now == QLatin1String("S"));
    CkEmbarqueAPagar->setChecked(now == QLatin1String("N"));
}

void TFoCadastroCliFor_MedidasConfec::salespersonChosen(int index)
{
    if (index < 0)
        return;
    if (!ensureEditing(CbVendedor)) {
        fillBoxes();
        return;
    }
    modified_ = true;
    sheets_.setValue(kVendedor, CbVendedor->itemData(index));
    filling_ = true;
    box(kVendedor)->setText(common::columnText(sheets_.value(kVendedor)));
    // The box now matches the cursor, so its dirty mark is dropped; otherwise a later
    // editingFinished would write the old text back.
    dirty_.remove(box(kVendedor));
    filling_ = false;
}

// Returns false only when the save fails. An entry with no change is cancelled, so a sheet that
// was only opened for editing leaves nothing behind.
bool TFoCadastroCliFor_MedidasConfec::leaveSheet()
{
    flushBoxes();
    if (!common::entering(sheets_))
        return true;
    if (modified_) {
        if (!common::GravaRegistro(sheets_))
            return false;
    } else {
        sheets_.cancel();
    }
    modified_ = false;
    return true;
}

// ---- buttons ----

void TFoCadastroCliFor_MedidasConfec::SheetChosen(int row)
{
    // Choosing the row already shown does nothing. If the sheet cannot be saved, the grid goes
    // back to current_.
    if (row == current_)
        return;
    if (!leaveSheet()) {
        refreshGrid();  // stays on the sheet that could not be written
        return;
    }
    reloadSheets(row);
}

// After confirmation the current sheet is saved and the list is re-read, so the saved sheet is in
// rows_ before the new one is appended.
void TFoCadastroCliFor_MedidasConfec::BtnAddClick()
{
    if (!confirmed(QStringLiteral("Confirma INCLUSÃO de registro?")))
        return;
    if (!leaveSheet()) {
        refreshGrid();
        return;
    }
    reloadSheets(current_);
    startNewSheet();
}

// Does nothing while the client has no stored sheets. A sheet being inserted is only cancelled. An
// edit is cancelled before the stored sheet is removed, and the reload at the same position clamps
// to the new last row.
void TFoCadastroCliFor_MedidasConfec::BtnDelClick()
{
    if (rows_.isEmpty())
        return;
    if (!confirmed(QStringLiteral("Confirma EXCLUSÃO do registro?")))
        return;
    const int at = current_;
    if (sheets_.state() == store::CursorState::Insert) {
        sheets_.cancel();
    } else {
        if (sheets_.state() == store::CursorState::Edit)
            sheets_.cancel();
        try {
            sheets_.remove();
        } catch (const std::exception& e) {
            common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
        }
    }
    modified_ = false;
    dirty_.clear();
    reloadSheets(at);
}

void TFoCadastroCliFor_MedidasConfec::BtnCorMaisClick()
{
    const QString colour = CbCores->currentText();
    // ensureEditing(nullptr) excludes no control, so every box is refilled from the cursor before
    // the colour is added. The memo is then set under filling_ so that its textChanged is not
    // taken as typing.
    if (colour.trimmed().isEmpty() || !ensureEditing(nullptr))
        return;
    modified_ = true;
    sheets_.setValue(kCores, withColour(sheets_.value(kCores).toString(), colour));
    filling_ = true;
    memo(kCores)->setPlainText(sheets_.value(kCores).toString());
    filling_ = false;
}

void TFoCadastroCliFor_MedidasConfec::BtnCorMenosClick()
{
    const QString colour = CbCores->currentText();
    // Removing a colour needs a chosen list entry, while adding one only needs non-blank text.
    if (CbCores->currentIndex() < 0 || !ensureEditing(nullptr))
        return;
    modified_ = true;
    sheets_.setValue(kCores, withoutColour(sheets_.value(kCores).toString(), colour));
    filling_ = true;
    memo(kCores)->setPlainText(sheets_.value(kCores).toString());
    filling_ = false;
}

// A failed save keeps the dialog open. After a save, accept reaches done with the cursor no longer
// entering, so nothing is cancelled.
void TFoCadastroCliFor_MedidasConfec::BtnGravarClick()
{
    flushBoxes();
    if (common::entering(sheets_) && !common::GravaRegistro(sheets_))
        return;
    modified_ = false;
    accept();
}

// Returns nothing when there is no sheet. The ticket uses the cursor's record, including changes
// not yet saved. A failed salesperson lookup is shown, and the ticket is still built.
std::optional<Ticket> TFoCadastroCliFor_MedidasConfec::ticket(TicketKind kind)
{
    flushBoxes();
    if (!common::entering(sheets_) && current_ < 0)
        return std::nullopt;
    const QVariantMap sheet = sheets_.record();
    std::optional<QString> salesperson;
    try {
        salesperson = salespersonOfBranch(db_, filial_, valueOf(sheet, kVendedor));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    return buildTicket(kind, sheet, {client_, clientName_}, salesperson);
}

void TFoCadastroCliFor_MedidasConfec::BtnImprimeClick(TicketKind kind)
{
    const std::optional<Ticket> t = ticket(kind);
    if (!t)
        return;
    if (ticketPreview())
        ticketPreview()(*t);
    else
        reports::previewComposed(ticketDocument(*t, desktop::Paths::suiteDir()), this);
}

// Escape and closing come through here; the dialog closes only when pending_ lets the unsaved
// entry go.
void TFoCadastroCliFor_MedidasConfec::reject()
{
    if (pending_->letGo())
        QDialog::reject();
}

void TFoCadastroCliFor_MedidasConfec::done(int result)
{
    // Only "Gravar" keeps a change; every way out that has not asked ("Cancelar") drops it.
    if (common::entering(sheets_))
        sheets_.cancel();
    modified_ = false;
    QDialog::done(result);
}

// The window lives on the stack for the length of the call, and desktop::execModal runs it.
void CadastroMedidasConfec(int filial, int client, const QString& clientName, QWidget* parent)
{
    TFoCadastroCliFor_MedidasConfec window(filial, client, clientName, {}, parent);
    desktop::execModal(window);
}

}  // namespace contacts
