// The register window's tabs and button bar.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "clifor/DMClifor.h"
#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ui/SelColunas.h"
#include "shell/LoginContext.h"
#include "store/Table.h"
#include "desktop/ui/Guard.h"

namespace clifor {

namespace {

// The list's key columns (branch, code, kind) on a grey background.
class GreyColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Lets the base class fill the option from the model first, then replaces only the background,
    // so text, font and selection state still come from the model and the style.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, so this grey wins over any background the model supplies for
        // these cells.
        option->backgroundBrush = QColor(0xC0, 0xC0, 0xC0);
    }
};

// A group of captioned boxes laid out `pairs` caption/box pairs to a row.
QGroupBox* group(QWidget* parent, const QString& title, int pairs)
{
    // Builds a captioned box whose grid addRow fills slot by slot: the "pairs" and "next"
    // properties set here are the only layout state addRow reads, so each box added to the form
    // must go through this function.
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    box->setProperty("pairs", pairs);
    box->setProperty("next", 0);
    // When the parent has no layout the box is returned unplaced, and the caller has to put it
    // somewhere itself.
    if (parent->layout())
        parent->layout()->addWidget(box);
    return box;
}

// Each tab gets a vertical layout; the build methods below add their groups to it one under
// another and most end it with a stretch.
QWidget* page(QTabWidget* tabs, const QString& caption)
{
    auto* w = new QWidget(tabs);
    auto* layout = new QVBoxLayout(w);
    layout->setSpacing(4);
    tabs->addTab(w, caption);
    return w;
}

void setCharWidth(QWidget* w, int chars)
{
    // Width is the advance of 'W' times the character count, capped at 30 characters, plus 12
    // pixels of margin, and never below 40. With 'W' at 10 pixels: 40 characters gives 30 * 10 +
    // 12 = 312; one character gives 22, raised to 40.
    const int px = w->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMin(chars, 30) + 12;
    w->setMaximumWidth(qMax(px, 40));
}

}  // namespace

// Places a caption and its field in the next free slot of a form built by group(). Slot n goes to
// grid row n / pairs, with the caption in column (n % pairs) * 2 and the field one column to its
// right. With pairs = 4 the seventh slot (n = 6) lands in row 1, caption in column 4, field in
// column 5. An empty caption still uses up a slot and leaves its caption cell empty.
QLabel* TFoCadastroCliFor::addRow(QWidget* form, const QString& caption, QWidget* field)
{
    auto* grid = static_cast<QGridLayout*>(form->layout());
    const int pairs = form->property("pairs").toInt();
    const int at = form->property("next").toInt();
    // The counter moves on before any widget is placed, so each call uses up exactly one slot,
    // whether or not it has a caption.
    form->setProperty("next", at + 1);
    const int row = at / pairs;
    const int col = (at % pairs) * 2;
    QLabel* label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, form);
        // The buddy links caption and field; code later in this file finds a field's caption
        // through it.
        label->setBuddy(field);
        grid->addWidget(label, row, col, Qt::AlignRight);
    }
    grid->addWidget(field, row, col + 1);
    // Null when the caption was empty, so callers must check before using the label.
    return label;
}

// Makes a bound line edit. A positive width sets both the maximum length and the shown width; zero
// or less leaves the box with no length limit and its default width.
QLineEdit* TFoCadastroCliFor::addBox(QWidget* form, const QString& caption, const QString& column, int width,
                                     Hold hold, Row row)
{
    auto* edit = new QLineEdit(form);
    if (width > 0) {
        edit->setMaxLength(width);
        setCharWidth(edit, width);
    }
    bind(column, edit, hold, row);
    addRow(form, caption, edit);
    return edit;
}

// A combo bound to the column, named "Cb" plus the column, and recorded in lookups_ with the table
// and the key and text fields it lists. ofBranch picks ListBranch::Login, otherwise
// ListBranch::All.
QComboBox* TFoCadastroCliFor::addLookup(QWidget* form, const QString& caption, const QString& column,
                                        const QString& table, const QString& keyField, const QString& textField,
                                        bool ofBranch)
{
    auto* combo = new QComboBox(form);
    combo->setMinimumWidth(120);
    combo->setMaximumWidth(260);
    bind(column, combo, Hold::Bound);
    combo->setObjectName(QStringLiteral("Cb") + column);
    lookups_.append({combo, table, keyField, textField, ofBranch ? ListBranch::Login : ListBranch::All, column});
    addRow(form, caption, combo);
    return combo;
}

// Puts a numeric code box and a list of the same codes side by side in one grid cell; both are
// recorded together in lookups_, and both directions of change go through keepCodeInStep.
QLineEdit* TFoCadastroCliFor::addCodeList(QWidget* form, const QString& caption, const QString& column, int width,
                                          const QString& table, const QString& keyField, const QString& textField,
                                          ListBranch branch, std::function<QList<LookupEntry>()> entries)
{
    auto* cell = new QWidget(form);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* box = new QLineEdit(cell);
    box->setMaxLength(width);
    // Sized by the advance of '9', since the box only takes digits: width characters plus 14
    // pixels of margin.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('9')) * width + 14);
    // Only digits from 0 up to the largest int are accepted; an empty box is still allowed while
    // typing.
    box->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), box));
    bind(column, box, Hold::Bound);
    auto* list = new QComboBox(cell);
    list->setObjectName(QStringLiteral("Cb") + column);
    list->setMinimumWidth(80);
    list->setMaximumWidth(220);
    line->addWidget(box);
    line->addWidget(list, 1);
    // addRow made the whole cell the caption's buddy; it is moved to the code box so the caption
    // leads straight to the typing field.
    QLabel* label = addRow(form, caption, cell);
    if (label)
        label->setBuddy(box);
    // The entries function is given only for the payment terms; the other code lists pass none.
    lookups_.append({list, table, keyField, textField, branch, column, box, std::move(entries)});
    // textEdited fires only on typing, so setting the box from code does not come back here.
    desktop::onSignal(box, &QLineEdit::textEdited, this, QString(), [this, column](const QString& code) { keepCodeInStep(column, code); });
    desktop::onSignal(list, &QComboBox::activated, this, QString(), [this, box, list, column](int i) {
        // Each list item carries its code as item data, which is what goes into the box.
        box->setText(list->itemData(i).toString());
        // Chosen from the list counts as typed into the box.
        for (const Binding& b : bindings_)
            if (b.control == box)
                writeBound(b);
        // QLineEdit::setText emits textChanged but not textEdited, so the handler above does not
        // run for a choice from the list; it is called here by hand.
        keepCodeInStep(column, box->text());
    });
    return box;
}

// The check box shows its own caption, so its grid caption cell is left empty and the box takes
// the field column.
QCheckBox* TFoCadastroCliFor::addCheck(QWidget* form, const QString& caption, const QString& column, Row row)
{
    auto* check = new QCheckBox(caption, form);
    bind(column, check, Hold::Bound, row);
    addRow(form, QString(), check);
    return check;
}

// Builds the list tab: the search row (text box, search button, order and situation combos,
// advanced search) above the read-only grid of clients and suppliers, and wires each control to
// its handler.
void TFoCadastroCliFor::buildList()
{
    TabLista = page(PageControl1, QStringLiteral("Lista"));
    auto* panel = new QWidget(TabLista);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* searchColumn = new QVBoxLayout;
    LbPesquisa = new QLabel(QStringLiteral("Nome"), panel);
    EdPesquisa = new QLineEdit(panel);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setMinimumWidth(260);
    LbPesquisa->setBuddy(EdPesquisa);
    searchColumn->addWidget(LbPesquisa);
    auto* searchLine = new QHBoxLayout;
    searchLine->setSpacing(2);
    searchLine->addWidget(EdPesquisa);
    BtnPesquisaCodigo = new QPushButton(panel);
    BtnPesquisaCodigo->setObjectName(QStringLiteral("BtnPesquisaCodigo"));
    BtnPesquisaCodigo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnPesquisaCodigo->setToolTip(QStringLiteral("Aciona o cadastro de clientes e fornecedores"));
    BtnPesquisaCodigo->setFixedWidth(26);
    BtnPesquisaCodigo->setFocusPolicy(Qt::NoFocus);  // Enter and Tab go on to the next box
    searchLine->addWidget(BtnPesquisaCodigo);
    searchColumn->addLayout(searchLine);
    row->addLayout(searchColumn);

    auto* orderBox = new QGroupBox(QStringLiteral("Ordem de Pesquisa"), panel);
    auto* orderLayout = new QVBoxLayout(orderBox);
    CbOrdem = new QComboBox(orderBox);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    CbOrdem->addItems(registerOrderCaptions());
    orderLayout->addWidget(CbOrdem);
    row->addWidget(orderBox);

    auto* situationBox = new QGroupBox(QStringLiteral("Situação do Cliente"), panel);
    auto* situationLayout = new QVBoxLayout(situationBox);
    CbSituacao = new QComboBox(situationBox);
    CbSituacao->setObjectName(QStringLiteral("CbSituacao"));
    CbSituacao->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    situationLayout->addWidget(CbSituacao);
    row->addWidget(situationBox);

    BtnPesqAvancada = new QPushButton(QStringLiteral("Pesquisa Avançada"), panel);
    BtnPesqAvancada->setObjectName(QStringLiteral("BtnPesqAvancada"));
    row->addWidget(BtnPesqAvancada, 0, Qt::AlignBottom);
    row->addStretch(1);
    TabLista->layout()->addWidget(panel);

    DBGrid1 = new QTableView(TabLista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Grid cells cannot be edited; changes go through the tabs and the Alterar button.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    // Sections can be moved by the operator; delegates follow the model column, not the visual
    // position.
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    // A right click on the titles lets the operator choose the columns.
    DBGrid1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    desktop::onSignal(DBGrid1->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, QString(),
            [this] { common::SelecionaColunas(DBGrid1->horizontalHeader(), this); });
    // One delegate, owned by the grid, serves all three key columns; because it is set by logical
    // column, the grey moves with the column when the operator drags it elsewhere.
    auto* grey = new GreyColumn(DBGrid1);
    for (int column = 0; column < 3; ++column)
        DBGrid1->setItemDelegateForColumn(column, grey);
    TabLista->layout()->addWidget(DBGrid1);
    // Built before the signals below are connected.
    buildListMenu();

    // currentTextChanged also fires when code sets the text, as the tour does when it switches the
    // order to "Codigo".
    desktop::onSignal(CbOrdem, &QComboBox::currentTextChanged, this, QString(), [this] { CbOrdemChange(); });
    // activated fires only on a choice by the operator, not when the index is set from code.
    desktop::onSignal(CbSituacao, &QComboBox::activated, this, QString(), [this] { CbSituacaoClick(); });
    // textChanged, not textEdited: setting the search text from code also runs the search, and the
    // tour relies on that to move the list to a code before reading currentCode().
    desktop::onSignal(EdPesquisa, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { EdPesquisaChange(t); });
    desktop::onSignal(BtnPesqAvancada, &QPushButton::clicked, this, QString(), [this] { BtnPesqAvancadaClick(); });
    desktop::onSignal(BtnPesquisaCodigo, &QPushButton::clicked, this, QString(), [this] { BtnPesquisaCodigoClick(); });
    // The grid goes through the same error prefix and the same enabled state as the Alterar
    // button, so a double click does nothing where the button could not be pressed.
    desktop::onSignal(DBGrid1, &QTableView::doubleClicked, this, QStringLiteral("Erro ao alterar : "), [this] {
        if (BtnAlterar->isEnabled())
            BtnAlterarClick();
    });
}

// Builds the address tab: identification and tax boxes in a four-pair grid, then the phone groups,
// then the normal, billing and delivery addresses. In the top grid Codigo takes row 0 columns 0-1,
// Nome 2-3, Sistema 4-5, Fantasia 6-7, and E-mail starts row 1.
void TFoCadastroCliFor::buildEndereco()
{
    TabEndereco = page(PageControl1, QStringLiteral("Endereço"));
    QWidget* top = group(TabEndereco, QString(), 4);
    addBox(top, QStringLiteral("Codigo"), QStringLiteral("Cod_Clifor"), 6, Hold::Shown);
    addBox(top, QStringLiteral("Nome"), QStringLiteral("NOME"), 40, Hold::Snapshot);
    addBox(top, QStringLiteral("Sistema"), QStringLiteral("Sistema"), 1, Hold::Shown);
    addBox(top, QStringLiteral("Fantasia"), QStringLiteral("FANTASIA"), 40, Hold::Snapshot);
    QLineEdit* email = addBox(top, QStringLiteral("E-mail"), QStringLiteral("E_Mail"), 60, Hold::Snapshot);
    // Typed capitals are turned to lower case at once. setText moves the cursor to the end, so its
    // position is put back; setText does not emit textEdited, so the handler does not call itself.
    connect(email, &QLineEdit::textEdited, email, [email](const QString& t) {
        if (t != t.toLower()) {
            const int at = email->cursorPosition();
            email->setText(t.toLower());
            email->setCursorPosition(at);
        }
    });
    email->setProperty("f1Help", true);
    addBox(top, QStringLiteral("Home Page"), QStringLiteral("HomePage"), 40, Hold::Bound);
    // Vendedor and Contato are only shown here; both are edited on the Dados Complementares tab.
    const QString hint = QStringLiteral("Altere estes campos na aba DADOS COMPLEMENTARES");
    addBox(top, QStringLiteral("Vendedor"), QStringLiteral("Cod_Vend1"), 6, Hold::Shown)->setToolTip(hint);
    addBox(top, QStringLiteral("Contato"), QStringLiteral("NOM_CONTAT"), 20, Hold::Shown)->setToolTip(hint);
    addBox(top, QStringLiteral("Cpf / Cnpj"), QStringLiteral("CGC"), 14, Hold::Snapshot);
    addBox(top, QStringLiteral("Insc Estadual"), QStringLiteral("INSC_EST"), 16, Hold::Snapshot);
    // The formatted tax number and registration take slots of their own with no caption, right
    // after the boxes they belong to.
    LbCgcFormatado = new QLabel(top);
    LbCgcFormatado->setObjectName(QStringLiteral("LbCgcFormatado"));
    addRow(top, QString(), LbCgcFormatado);
    LbInscFormatada = new QLabel(top);
    addRow(top, QString(), LbInscFormatada);
    addBox(top, QStringLiteral("Insc. Municipal"), QStringLiteral("InscMunicipal"), 20, Hold::Bound);
    addCheck(top, QStringLiteral("Ativo"), QStringLiteral("Ativo"));
    addCheck(top, QStringLiteral("Optante pelo simples"), QStringLiteral("Simples"));
    addCheck(top, QStringLiteral("Revenda"), QStringLiteral("Revenda"));
    addCheck(top, QStringLiteral("Consumidor Final"), QStringLiteral("ConsumidorFinal"));

    // Holds the four phone groups side by side in one row.
    PhoneGroups = new QWidget(TabEndereco);
    PhoneGroups->setObjectName(QStringLiteral("PhoneGroups"));
    auto* phones = new QHBoxLayout(PhoneGroups);
    phones->setContentsMargins(0, 0, 0, 0);
    // Each phone group has two pairs to a row, so DDD and number sit on one line; an empty DDD
    // column gives a group with just the number.
    auto phoneGroup = [this, phones](const QString& title, const QString& ddd, const QString& numero) {
        QGroupBox* g = group(PhoneGroups, title, 2);
        phones->addWidget(g);
        if (!ddd.isEmpty())
            addBox(g, QStringLiteral("DDD"), ddd, 4, Hold::Snapshot);
        addBox(g, QStringLiteral("Nº"), numero, 15, Hold::Snapshot);
    };
    phoneGroup(QStringLiteral(" Fone 1 "), QStringLiteral("DDDFone1"), QStringLiteral("TELEFONE1"));
    phoneGroup(QStringLiteral(" Fone 2 "), QStringLiteral("DDDFone2"), QStringLiteral("TELEFONE2"));
    phoneGroup(QStringLiteral(" Fone 3 "), QString(), QStringLiteral("TELEX"));
    phoneGroup(QStringLiteral(" Fax "), QStringLiteral("DDDFax"), QStringLiteral("FAX"));
    TabEndereco->layout()->addWidget(PhoneGroups);

    // Billing and delivery numbers are capped at five digits: values from 0 to 99999 and a length
    // of 5.
    auto fiveDigits = [](QLineEdit* e) { e->setValidator(new QIntValidator(0, 99999, e)); e->setMaxLength(5); };

    QWidget* normal = group(TabEndereco, QStringLiteral("Endereco Normal  "), 3);
    addBox(normal, QStringLiteral("Rua"), QStringLiteral("ENDERECO"), 40, Hold::Snapshot);
    // The main number takes any house number the column holds; billing and delivery keep five digits.
    addBox(normal, QStringLiteral("Numero"), QStringLiteral("NUMERO"), 10, Hold::Snapshot)
        ->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), normal));
    addBox(normal, QStringLiteral("Complemento (Sala, Apto)"), QStringLiteral("COMPLEMENTO"), 20, Hold::Bound);
    addBox(normal, QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 20, Hold::Snapshot);
    addBox(normal, QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 40, Hold::Snapshot);
    addBox(normal, QStringLiteral("Uf (Estado)"), QStringLiteral("ESTADO"), 2, Hold::Snapshot);
    addBox(normal, QStringLiteral("Cep"), QStringLiteral("COD_CEPEND"), 8, Hold::Snapshot);
    addBox(normal, QStringLiteral("Codigo Municipio"), QStringLiteral("CodMunicipio"), 7, Hold::Bound);
    // The "!" button and the hidden municipality combo each take a slot of their own after the
    // municipality code.
    BtnCodMunicipio = new QPushButton(QStringLiteral("!"), normal);
    BtnCodMunicipio->setToolTip(QStringLiteral("Busca Código do Municipio"));
    BtnCodMunicipio->setMaximumWidth(30);
    addRow(normal, QString(), BtnCodMunicipio);
    CbMunicipio = new QComboBox(normal);
    CbMunicipio->setObjectName(QStringLiteral("CbMunicipio"));
    CbMunicipio->setMinimumWidth(200);
    // Stays hidden until there is a list of municipalities to choose from; a choice writes its
    // code and hides it again.
    CbMunicipio->hide();
    addRow(normal, QString(), CbMunicipio);
    desktop::onSignal(CbMunicipio, &QComboBox::activated, this, QString(), [this](int i) {
        // Each item's data holds the municipality code that goes into the CodMunicipio box.
        setBoxText(QStringLiteral("CodMunicipio"), CbMunicipio->itemData(i).toString());
        CbMunicipio->hide();
    });
    addBox(normal, QStringLiteral("Código Pais"), QStringLiteral("Cod_Pais"), 4, Hold::Snapshot);
    CbPais = new QComboBox(normal);
    CbPais->setObjectName(QStringLiteral("CbPais"));
    CbPais->setMinimumWidth(200);
    addRow(normal, QString(), CbPais);
    desktop::onSignal(CbPais, &QComboBox::activated, this, QString(), [this](int i) {
        // Cod_Pais was made by addBox above, so its control is a QLineEdit; the chosen item's data
        // is the country code.
        static_cast<QLineEdit*>(fieldControl(QStringLiteral("Cod_Pais")))->setText(CbPais->itemData(i).toString());
    });

    QWidget* cobranca = group(TabEndereco, QStringLiteral("Endereco de Cobranca  "), 3);
    addBox(cobranca, QStringLiteral("Rua"), QStringLiteral("END_COB"), 40, Hold::Snapshot);
    fiveDigits(addBox(cobranca, QStringLiteral("Numero"), QStringLiteral("NUM_COB"), 5, Hold::Snapshot));
    addBox(cobranca, QStringLiteral("Complemento"), QStringLiteral("COMPLCOB"), 20, Hold::Bound);
    addBox(cobranca, QStringLiteral("Bairro"), QStringLiteral("BAICOB"), 20, Hold::Snapshot);
    addBox(cobranca, QStringLiteral("Cidade"), QStringLiteral("CID_COB"), 40, Hold::Snapshot);
    addBox(cobranca, QStringLiteral("UF"), QStringLiteral("EST_COB"), 2, Hold::Snapshot);
    addBox(cobranca, QStringLiteral("Cep"), QStringLiteral("COD_CEPCOB"), 8, Hold::Snapshot);

    QWidget* entrega = group(TabEndereco, QStringLiteral("Endereco de Entrega  "), 3);
    addBox(entrega, QStringLiteral("Rua"), QStringLiteral("END_ENT"), 40, Hold::Snapshot);
    fiveDigits(addBox(entrega, QStringLiteral("Numero"), QStringLiteral("NUM_ENT"), 5, Hold::Snapshot));
    addBox(entrega, QStringLiteral("Complemento"), QStringLiteral("COMPLENT"), 20, Hold::Bound);
    addBox(entrega, QStringLiteral("Bairro"), QStringLiteral("BAIENT"), 20, Hold::Snapshot);
    addBox(entrega, QStringLiteral("Cidade"), QStringLiteral("CID_ENT"), 40, Hold::Snapshot);
    addBox(entrega, QStringLiteral("UF"), QStringLiteral("EST_ENT"), 2, Hold::Snapshot);
    addBox(entrega, QStringLiteral("Cep"), QStringLiteral("COD_CEPENT"), 8, Hold::Snapshot);
    addBox(entrega, QStringLiteral("Codigo"), QStringLiteral("CodMuniEnt"), 7, Hold::Bound);
    BtnCodMuniEnt = new QPushButton(QStringLiteral("!"), entrega);
    BtnCodMuniEnt->setMaximumWidth(30);
    addRow(entrega, QString(), BtnCodMuniEnt);
    // The tab's layout ends in this stretch; when buildSideWindows runs after this method it
    // inserts its button row just before the last item, which is this stretch.
    static_cast<QBoxLayout*>(TabEndereco->layout())->addStretch(1);

    desktop::onSignal(BtnCodMunicipio, &QPushButton::clicked, this, QString(), [this] { BtnCodMunicipioClick(); });
    desktop::onSignal(BtnCodMuniEnt, &QPushButton::clicked, this, QString(), [this] { BtnCodMuniEntClick(); });
}

// Builds the complementary data tab in a three-pair grid: commercial codes and lookups, payment
// terms, activity branches and accounting codes, then a group of tax and NF-e settings, and wires
// the seller clear button.
void TFoCadastroCliFor::buildComplementares()
{
    TabComplementares = page(PageControl1, QStringLiteral("Dados Complementares"));
    QWidget* g = group(TabComplementares, QString(), 3);
    addBox(g, QStringLiteral("Codigo"), QStringLiteral("Cod_Clifor"), 6, Hold::Shown);
    addBox(g, QStringLiteral("Nome"), QStringLiteral("NOME"), 40, Hold::Shown);
    // A second box on the tax number: the two show one text and are checked alike.
    QLineEdit* cgc = addBox(g, QStringLiteral("Cpf / Cnpj"), QStringLiteral("CGC"), 14, Hold::Snapshot);
    cgc->setObjectName(QStringLiteral("EdCGC2"));
    QLineEdit* cgcEndereco = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("CGC")));
    // The two links do not loop: QLineEdit::setText emits textChanged only when the text actually
    // changes, so the echo stops at the second box.
    connect(cgc, &QLineEdit::textChanged, cgcEndereco, &QLineEdit::setText);
    connect(cgcEndereco, &QLineEdit::textChanged, cgc, &QLineEdit::setText);
    // A second box on the state registration, in step with the one of "Endereço".
    QLineEdit* insc = addBox(g, QStringLiteral("Rg ou Insc.Est."), QStringLiteral("INSC_EST"), 16, Hold::Snapshot);
    insc->setObjectName(QStringLiteral("EdINSC_EST2"));
    QLineEdit* inscEndereco = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("INSC_EST")));
    connect(insc, &QLineEdit::textChanged, inscEndereco, &QLineEdit::setText);
    connect(inscEndereco, &QLineEdit::textChanged, insc, &QLineEdit::setText);
    addBox(g, QStringLiteral("Cx.Postal"), QStringLiteral("CaixaPostal"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Comissao"), QStringLiteral("COMISSAO"), 10, Hold::Bound);
    // Kept in a member so the "-" button below can reset it.
    CbVendedor = addLookup(g, QStringLiteral("Vendedor"), QStringLiteral("Cod_Vend1"), QStringLiteral("Vendedor.DB"),
                           QStringLiteral("Cod_Vende"), QStringLiteral("NOME_VENDE"), true);
    BtnLimpaVendedor = new QPushButton(QStringLiteral("-"), g);
    BtnLimpaVendedor->setMaximumWidth(30);
    addRow(g, QString(), BtnLimpaVendedor);
    addLookup(g, QStringLiteral("Vendedor 2"), QStringLiteral("Cod_Vend2"), QStringLiteral("Vendedor.DB"),
              QStringLiteral("Cod_Vende"), QStringLiteral("NOME_VENDE"), true);
    addLookup(g, QStringLiteral("Regiao"), QStringLiteral("Cod_Regiao"), QStringLiteral("Regiao.DB"),
              QStringLiteral("Cod_Regiao"), QStringLiteral("DESCR_REGI"), false);
    addBox(g, QStringLiteral("Contato"), QStringLiteral("NOM_CONTAT"), 20, Hold::Snapshot);
    addLookup(g, QStringLiteral("Banco"), QStringLiteral("Cod_Banco"), QStringLiteral("Banco.DB"),
              QStringLiteral("Cod_Banco"), QStringLiteral("NOME"), true);
    addBox(g, QStringLiteral("Visitas"), QStringLiteral("QTD_VISITA"), 6, Hold::Bound);
    addLookup(g, QStringLiteral("Transportadora"), QStringLiteral("Cod_Transp"), QStringLiteral("Transpor.DB"),
              QStringLiteral("Tr_Codigo"), QStringLiteral("TR_NOME"), false);
    addBox(g, QStringLiteral("Moeda"), QStringLiteral("Cod_Moeda"), 6, Hold::Bound);
    addBox(g, QStringLiteral("Desp.Financeira"), QStringLiteral("DESP_FINAN"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Cif/Fob"), QStringLiteral("CIFFOB"), 1, Hold::Snapshot);
    addBox(g, QStringLiteral("Data Cadastro"), QStringLiteral("DATA_CAD"), 10, Hold::Snapshot)
        ->setInputMask(QStringLiteral("90/90/0000;_"));
    // Evaluated when the list is filled, so it reads the branch of the login at that moment, not
    // when the tab is built.
    const auto paymentTerms = [] {
        return paymentTermEntries(QString::fromLatin1(kCompanyAlias), shell::loginContext().Filial);
    };
    addCodeList(g, QStringLiteral("Cond.Pgto."), QStringLiteral("Vct_Codigo"), 6, QStringLiteral("Vencto.DB"),
                QStringLiteral("Vct_Codigo"), QString(), ListBranch::All, paymentTerms);
    // Vct_Codigo gets a code list on this tab and again on the credit tab; taking the last one
    // registered for the column reaches the list just added here.
    codeLists(QStringLiteral("Vct_Codigo")).constLast()->view()->setMinimumWidth(280);
    LbPrazoComplementar = new QLabel(g);
    LbPrazoComplementar->setObjectName(QStringLiteral("LbPrazoComplementar"));
    addRow(g, QStringLiteral("Prazo"), LbPrazoComplementar);
    addBox(g, QStringLiteral("Cod. EDI"), QStringLiteral("Cod_Sintel"), 8, Hold::Bound);
    addBox(g, QStringLiteral("Sigla Aveb"), QStringLiteral("Sigla_AVEB"), 3, Hold::Bound);
    addBox(g, QStringLiteral("Contrato"), QStringLiteral("TipoContrato"), 20, Hold::Bound);
    addBox(g, QStringLiteral("Numero Contrato"), QStringLiteral("Contrato"), 10, Hold::Bound);
    addLookup(g, QStringLiteral("Praça"), QStringLiteral("Praca_Banc"), QStringLiteral("Praca.db"),
              QStringLiteral("Cod_Praca"), QStringLiteral("Praca_Nome"), false);
    // Three lists on the same table and fields, one per activity column; captions are UTF-8 text,
    // column names Latin-1.
    for (const auto& [caption, column] : {std::pair{"Ramo Atividade", "Cod_RamoAtiv"},
                                          std::pair{"Ramo Atividade 2", "Cod_RamoAtiv2"},
                                          std::pair{"Ramo Atividade 3", "Cod_RamoAtiv3"}}) {
        addCodeList(g, QString::fromUtf8(caption), QString::fromLatin1(column), 5, QStringLiteral("RamoAtiv.DB"),
                    QStringLiteral("Codigo"), QStringLiteral("Descricao"), ListBranch::All);
    }
    addBox(g, QStringLiteral("Unid. Compra"), QStringLiteral("NumRadio"), 3, Hold::Bound);
    // With the rule off there is neither a box nor a binding for NumOnLine.
    if (rules::showsNumOnLine(shell::loginContext().FatModNf))
        addBox(g, QStringLiteral("Num. On Line"), QStringLiteral("NumOnLine"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Vct"), QStringLiteral("Data_Renov"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Email Contato"), QStringLiteral("EmailCompr"), 60, Hold::Bound);
    EdCodContab = addCodeList(g, QStringLiteral("Cód. Contabil"), QStringLiteral("Cod_Contab"), 10,
                              QStringLiteral("Contas.DB"), QStringLiteral("Cod_Reduz"), QStringLiteral("NOME"),
                              ListBranch::Accounts);
    // addCodeList made the code box its caption's buddy, so the caption is found by matching the
    // buddy against EdCodContab.
    for (QLabel* label : g->findChildren<QLabel*>()) {
        if (label->buddy() == EdCodContab)
            LbCodContab = label;
    }
    addBox(g, QStringLiteral("Data Abert. Emp."), QStringLiteral("DataAberturaEmp"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Lista de preço "), QStringLiteral("ListaPrecoPref"), 6, Hold::Bound);
    addBox(g, QStringLiteral("Cód. Contabil - 2"), QStringLiteral("CODCONTABI"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Responsável"), QStringLiteral("NomeResponsavel"), 60, Hold::Bound, Row::Complement);
    addBox(g, QStringLiteral("CPF Respons."), QStringLiteral("CpfResponsavel"), 15, Hold::Bound, Row::Complement);
    addBox(g, QStringLiteral("CAE"), QStringLiteral("CAE"), 10, Hold::Bound);

    QWidget* impostos = group(TabComplementares, QStringLiteral("Impostos e NF-e"), 3);
    // Unlike the checks beside it, this box is not bound to a column here.
    CkIcmReduzido = new QCheckBox(QStringLiteral("Não calcular icms com base reduzida"), impostos);
    CkIcmReduzido->setObjectName(QStringLiteral("CkIcmReduzido"));
    addRow(impostos, QString(), CkIcmReduzido);
    addCheck(impostos, QStringLiteral("Ipi Suspenso"), QStringLiteral("IpiSuspenso"));
    addBox(impostos, QStringLiteral("Data Carta Concessão"), QStringLiteral("DataConcedeSuspIPI"), 10, Hold::Bound,
           Row::Complement);
    // Up to ten stamp codes, comma-separated: the column's whole width.
    addBox(impostos, QStringLiteral("Carimbos Nfe"), QStringLiteral("CodCarimbosAdiNFE"), 100, Hold::Bound)
        ->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9,")) * 20 + 12);
    addBox(impostos, QStringLiteral("Insc Suframa"), QStringLiteral("InscSuframa"), 9, Hold::Bound);
    addBox(impostos, QStringLiteral("% Transf. ICMS"), QStringLiteral("Transf_ICMS"), 8, Hold::Bound);
    addCheck(impostos, QStringLiteral("Pis Suspenso"), QStringLiteral("PisSuspenso"), Row::Complement);
    addCheck(impostos, QStringLiteral("Cofins Suspenso"), QStringLiteral("CofinsSuspenso"), Row::Complement);
    addCodeList(impostos, QStringLiteral("Web Service"), QStringLiteral("CodigoWebServiceNFe"), 6,
                QStringLiteral("WebServiceCliNFe.db"), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                ListBranch::All);
    addBox(impostos, QStringLiteral("Região Fiscal"), QStringLiteral("CodRegiaoFiscal"), 3, Hold::Bound);
    CbTipoObsItemBenef = new QComboBox(impostos);
    // Item data is the value kept for the choice: "0", "1" or "2".
    CbTipoObsItemBenef->addItem(QStringLiteral("Nenhum"), QStringLiteral("0"));
    CbTipoObsItemBenef->addItem(QStringLiteral("Paquetá"), QStringLiteral("1"));
    CbTipoObsItemBenef->addItem(QStringLiteral("Beira Rio"), QStringLiteral("2"));
    // Bound before addRow places it in the grid, as for the other bound controls.
    bind(QStringLiteral("TipoObsItemBenefSaida"), CbTipoObsItemBenef, Hold::Bound, Row::Complement);
    addRow(impostos, QStringLiteral("Obs. Itens Benef"), CbTipoObsItemBenef);
    static_cast<QBoxLayout*>(TabComplementares->layout())->addStretch(1);

    // setCurrentIndex does not emit activated, so the column is cleared on the table directly.
    // That happens only while the row is being edited or inserted; in any other state just the
    // combo shows its first entry.
    desktop::onSignal(BtnLimpaVendedor, &QPushButton::clicked, this, QString(), [this] {
        CbVendedor->setCurrentIndex(0);
        store::Table& t = DMClifor->clifor();
        if (t.state() == store::CursorState::Edit || t.state() == store::CursorState::Insert)
            t.setValue(QStringLiteral("Cod_Vend1"), QVariant());
    });
}

// Builds the notes tab: a free-text memo, not bound here, above the two observation lines.
void TFoCadastroCliFor::buildObservacoes()
{
    TabObservacoes = page(PageControl1, QStringLiteral("Observações"));
    auto* notes = new QGroupBox(QStringLiteral("Apontamentos diversos sobre o cliente"), TabObservacoes);
    auto* notesLayout = new QVBoxLayout(notes);
    MemoObservacao = new QPlainTextEdit(notes);
    MemoObservacao->setObjectName(QStringLiteral("MemoObservacao"));
    notesLayout->addWidget(MemoObservacao);
    TabObservacoes->layout()->addWidget(notes);
    QWidget* lines = group(TabObservacoes, QStringLiteral("Observacao"), 1);
    // addBox capped the width at 30 characters; lifting the cap lets both lines stretch across the
    // tab, and the one-pair group puts each line on a row of its own.
    addBox(lines, QString(), QStringLiteral("OBSERVACAO"), 80, Hold::Snapshot)->setMaximumWidth(QWIDGETSIZE_MAX);
    addBox(lines, QString(), QStringLiteral("Observa2"), 80, Hold::Snapshot)->setMaximumWidth(QWIDGETSIZE_MAX);
}

// Builds the credit tab: code and name on top, then the classification grid with the concept, the
// labels it fills, the credit limits and dates, a second payment-terms list and the Web Factoring
// check.
void TFoCadastroCliFor::buildCredito()
{
    TabCredito = page(PageControl1, QStringLiteral("Crédito"));
    QWidget* head = group(TabCredito, QString(), 2);
    addBox(head, QStringLiteral("Codigo"), QStringLiteral("Cod_Clifor"), 6, Hold::Shown);
    addBox(head, QStringLiteral("Nome"), QStringLiteral("NOME"), 40, Hold::Shown);
    QWidget* g = group(TabCredito, QStringLiteral("Classificacao"), 2);
    QComboBox* conceito = addLookup(g, QStringLiteral("Conceito"), QStringLiteral("Cod_Conc"),
                                    QStringLiteral("Conceito.DB"), QStringLiteral("Cod_Conc"),
                                    QStringLiteral("DESC_CONC"), false);
    // Choosing a concept refreshes the message and discount labels below.
    desktop::onSignal(conceito, &QComboBox::activated, this, QString(), [this] { refreshConcept(); });
    LbMensagemTela = new QLabel(g);
    addRow(g, QStringLiteral("Mensagem Tela"), LbMensagemTela);
    LbDescontoNF = new QLabel(g);
    addRow(g, QStringLiteral("Desconto NF"), LbDescontoNF);
    LbDescontoDuplicata = new QLabel(g);
    addRow(g, QStringLiteral("Desconto Duplicata"), LbDescontoDuplicata);
    addBox(g, QStringLiteral("Data Ultima Compra"), QStringLiteral("DATA_ULTC"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Valor"), QStringLiteral("LIMITCRED"), 14, Hold::Bound);
    addBox(g, QStringLiteral("Maximo Dias Atraso"), QStringLiteral("MAXDIASATR"), 6, Hold::Bound);
    addBox(g, QStringLiteral("Data Inicial Atraso"), QStringLiteral("DTINILIMAT"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Maximo Dias Prazo"), QStringLiteral("MaxDiasPrz"), 6, Hold::Bound);
    addBox(g, QStringLiteral("Validade Conceito"), QStringLiteral("DT_VALCONC"), 10, Hold::Bound);
    addBox(g, QStringLiteral("Observacao"), QStringLiteral("OBSERVCRED"), 50, Hold::Bound);
    addCodeList(g, QStringLiteral("Codigo Vencimento"), QStringLiteral("Vct_Codigo"), 6, QStringLiteral("Vencto.DB"),
                QStringLiteral("Vct_Codigo"), QString(), ListBranch::All, [] {
                    return paymentTermEntries(QString::fromLatin1(kCompanyAlias), shell::loginContext().Filial);
                });
    // The list just added, the last one for Vct_Codigo, gets a wider drop-down than the one on the
    // complementary tab.
    codeLists(QStringLiteral("Vct_Codigo")).constLast()->view()->setMinimumWidth(500);
    LbPrazoCredito = new QLabel(g);
    LbPrazoCredito->setObjectName(QStringLiteral("LbPrazoCredito"));
    addRow(g, QStringLiteral("Prazo"), LbPrazoCredito);
    addBox(g, QStringLiteral("Vlr.Mín.Pedido"), QStringLiteral("VlrMinPed"), 14, Hold::Bound);
    LbWebFactoring = new QLabel(QStringLiteral("Cliente Web Factoring"), g);
    CkWebFactoring = new QCheckBox(g);
    CkWebFactoring->setObjectName(QStringLiteral("CkWebFactoring"));
    bind(QStringLiteral("Web_Factoring"), CkWebFactoring, Hold::Bound);
    CkWebFactoring->setObjectName(QStringLiteral("CkWebFactoring"));
    // Placed by hand below every row used so far: 14 addRow slots at two pairs give rows 0 to 6,
    // so rowCount() is 7 and the check goes in row 7. The "next" counter is not moved, so nothing
    // else may be added to this grid through addRow afterwards.
    auto* grid = static_cast<QGridLayout*>(g->layout());
    const int row = grid->rowCount();
    grid->addWidget(LbWebFactoring, row, 0, Qt::AlignRight);
    grid->addWidget(CkWebFactoring, row, 1);
    static_cast<QBoxLayout*>(TabCredito->layout())->addStretch(1);
}

// Builds the button bar along the bottom of the window, in the order shown, and connects each
// button to its handler.
void TFoCadastroCliFor::buildButtons()
{
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    BtnIncluir = button(QStringLiteral("  Incluir"), "BtnIncluir");
    BtnAlterar = button(QStringLiteral("Alterar"), "BtnAlterar");
    BtnExcluir = button(QStringLiteral("Excluir"), "BtnExcluir");
    BtnGravar = button(QStringLiteral("Gravar"), "BtnGravar");
    BtnCancelar = button(QStringLiteral("Cancelar"), "BtnCancelar");
    BtnAjuda = button(QStringLiteral("Ajuda?"), "BtnAjuda");
    BtnFechar = button(QStringLiteral("Fechar"), "BtnFechar");
    BtnConsultar = button(QStringLiteral("Consultar"), "BtnConsultar");
    BtnImprimir = button(QStringLiteral("Imprimir"), "BtnImprimir");
    bar->addStretch(1);
    // Needs the window's own layout to be a vertical box; the bar goes in as its next item.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    // The buttons that change data report failures with their own message prefix; Consultar and
    // Imprimir pass none.
    desktop::onSignal(BtnIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtnIncluirClick(); });
    desktop::onSignal(BtnAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtnAlterarClick(); });
    desktop::onSignal(BtnExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtnExcluirClick(); });
    desktop::onSignal(BtnGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtnGravarClick(); });
    desktop::onSignal(BtnCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtnCancelarClick(); });
    desktop::onSignal(BtnConsultar, &QPushButton::clicked, this, QString(), [this] { BtnConsultarClick(); });
    desktop::onSignal(BtnImprimir, &QPushButton::clicked, this, QString(), [this] { BtnImprimirClick(); });
    // Fechar is not routed through onSignal and closes the window directly.
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace clifor
