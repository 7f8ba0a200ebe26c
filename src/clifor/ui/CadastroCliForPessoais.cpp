// The register's personal, family and church data: "Dados Pessoais", "Dados
// Pess.Adicionais" (bound to the client's complement row) and "Civil" with the children.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/DMClifor.h"
#include "clifor/Installation.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/Table.h"

namespace clifor {

namespace {

// Adds a tab with a vertical layout as the last tab of `tabs`. Groups added to it later stack from
// the top down.
QWidget* page(QTabWidget* tabs, const QString& caption, const char* name)
{
    auto* w = new QWidget(tabs);
    w->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(w);
    layout->setSpacing(4);
    tabs->addTab(w, caption);
    return w;
}

// Creates a group box with a grid layout. The pair count and a "next" counter starting at 0 are
// kept as dynamic properties of the box. The box joins the parent's layout only when the parent
// has a layout.
QGroupBox* group(QWidget* parent, const QString& title, int pairs)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    box->setProperty("pairs", pairs);
    box->setProperty("next", 0);
    if (parent->layout())
        parent->layout()->addWidget(box);
    return box;
}

void addStretch(QWidget* w)
{
    // The cast relies on the page's layout being a box layout, which `page` always creates. The
    // stretch pushes the groups to the top.
    static_cast<QBoxLayout*>(w->layout())->addStretch(1);
}

// Each entry shows its text and carries its letter as data. The letter, read through currentData,
// is what a bound list stands for.
QComboBox* letters(QWidget* parent, const QList<std::pair<QString, QString>>& choices)
{
    auto* combo = new QComboBox(parent);
    for (const auto& [text, letter] : choices)
        combo->addItem(text, letter);
    return combo;
}

// Returns a line box's text or a list's data. Any other kind of widget gives an empty string.
QString boxText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentData().toString();
    return QString();
}

}  // namespace

// ---- "Dados Pessoais" and "Dados Pess.Adicionais" ----

void TFoCadastroCliFor::buildDadosPessoais()
{
    TabDadosPessoais = page(PageControl1, QStringLiteral("Dados Pessoais"), "TabDadosPessoais");
    // Boxes given c2 are bound to the client's complement row. The code box is only shown, never
    // written.
    const Row c2 = Row::Complement;
    QWidget* top = group(TabDadosPessoais, QString(), 3);
    addBox(top, QStringLiteral("Código"), QStringLiteral("Cod_Clifor"), 6, Hold::Shown);
    LbNomePessoais = new QLabel(top);
    LbNomePessoais->setObjectName(QStringLiteral("LbNomePessoais"));
    addRow(top, QString(), LbNomePessoais);
    addBox(top, QStringLiteral("Data Nasc."), QStringLiteral("DATANASC"), 10, Hold::Bound, c2);
    addBox(top, QStringLiteral("Loc. Nasc."), QStringLiteral("LOCALNASC"), 20, Hold::Bound, c2);
    addBox(top, QStringLiteral("Estado Civil"), QStringLiteral("ESTCIVIL"), 20, Hold::Bound, c2);
    // The list carries M or F as its data, not the shown word.
    CbSexo = letters(top, {{QStringLiteral("Masculino"), QStringLiteral("M")},
                           {QStringLiteral("Feminino"), QStringLiteral("F")}});
    bind(QStringLiteral("Sexo"), CbSexo, Hold::Bound, c2);
    addRow(top, QStringLiteral("Sexo"), CbSexo);
    CbMoradia = letters(top, {{QStringLiteral("Própria"), QStringLiteral("P")},
                              {QStringLiteral("Alugada"), QStringLiteral("A")}});
    bind(QStringLiteral("CASA"), CbMoradia, Hold::Bound, c2);
    addRow(top, QStringLiteral("Moradia"), CbMoradia);
    addBox(top, QStringLiteral("Vlr.Aluguel"), QStringLiteral("VlrAluga"), 14, Hold::Bound, c2);
    addBox(top, QStringLiteral("Tempo"), QStringLiteral("TempoResid"), 10, Hold::Bound, c2);

    PanelDocumentos = group(TabDadosPessoais, QString(), 3);
    PanelDocumentos->setObjectName(QStringLiteral("PanelDocumentos"));
    addBox(PanelDocumentos, QStringLiteral("Cart.Prof."), QStringLiteral("CPROF_NR"), 12, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("Série"), QStringLiteral("CPROF_SERI"), 8, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("UF"), QStringLiteral("CPROF_UF"), 2, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("Orgão Emissor"), QStringLiteral("Org_EmisRg"), 4, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("R.G."), QStringLiteral("CART_IDEN"), 14, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("Nome Mãe"), QStringLiteral("NOMEMAE"), 35, Hold::Bound, c2);
    addBox(PanelDocumentos, QStringLiteral("Nome Pai"), QStringLiteral("NOMEPAI"), 35, Hold::Bound, c2);

    QWidget* conjuge = group(TabDadosPessoais, QStringLiteral("Cônjuge"), 3);
    // Each triple is a caption, a column and a maximum length. Captions are read as UTF-8 because
    // they carry accents, while column names are Latin-1.
    const std::tuple<const char*, const char*, int> spouse[] = {
        {"Nome", "CONJUGE", 35},     {"Cpf", "CpfConjuge", 14},     {"Empresa", "LTRABCONJ", 35},
        {"Endereço", "ETRABCONJ", 35}, {"Cidade", "CIDTRCONJ", 20},   {"UF", "UFTRACONJ", 2},
        {"CEP", "CEPTRCONJ", 8},     {"Fone", "FONTRCONJ", 15},     {"Cargo", "CARGOCONJ", 20},
        {"Renda", "SALARCONJ", 14},  {"Dt.Nas.", "DTNASCONJ", 10},  {"Dt.Adm.", "DTADMCONJ", 10}};
    for (const auto& [caption, column, width] : spouse)
        addBox(conjuge, QString::fromUtf8(caption), QString::fromLatin1(column), width, Hold::Bound, c2);

    QWidget* emprego = group(TabDadosPessoais, QStringLiteral("Dados do Emprego"), 3);
    const std::tuple<const char*, const char*, int> job[] = {
        {"Empresa", "LOCALTRAB", 35}, {"Endereço", "ENDERTRAB", 35}, {"Bairro", "BairroEmprego", 20},
        {"Cidade", "CIDADETRA", 20},  {"UF", "UFTRAB", 2},           {"CEP", "CEPTRAB", 8},
        {"Fone", "FONETRAB", 15},     {"Cargo", "CARGO", 20},        {"Profis.", "PROFISSAO", 20},
        {"Tempo", "TempoTrab", 10},   {"Renda", "SALARIO", 14},      {"Dt.Adm.", "DATAADMIS", 10}};
    for (const auto& [caption, column, width] : job)
        addBox(emprego, QString::fromUtf8(caption), QString::fromLatin1(column), width, Hold::Bound, c2);
    addStretch(TabDadosPessoais);

    // Choosing a sex moves the focus on to the birth date. Choosing a housing type runs
    // MoradiaClick.
    desktop::onSignal(CbSexo, &QComboBox::activated, this, QString(), [this] { fieldControl(QStringLiteral("DATANASC"))->setFocus(); });
    desktop::onSignal(CbMoradia, &QComboBox::activated, this, QString(), [this] { MoradiaClick(); });
}

void TFoCadastroCliFor::buildDadosAdicionais()
{
    TabDadosAdicionais = page(PageControl1, QStringLiteral("Dados Pess.Adicionais"), "TabDadosAdicionais");
    QWidget* g = group(TabDadosAdicionais, QString(), 2);
    addBox(g, QStringLiteral("Código"), QStringLiteral("Cod_Clifor"), 6, Hold::Shown);
    LbNomeAdicionais = new QLabel(g);
    LbNomeAdicionais->setObjectName(QStringLiteral("LbNomeAdicionais"));
    addRow(g, QString(), LbNomeAdicionais);
    // Every entry becomes a Bound box on the complement row. The longest boxes allow 70
    // characters.
    const std::tuple<const char*, const char*, int> fields[] = {
        {"Parente", "PARENTE", 35},          {"Endereço", "ENDPARENT", 35},     {"Informações", "INFORMACO", 70},
        {"SPC", "SPC", 70},                  {"Outra Renda", "OUTRAREND", 70},  {"Empr.Anterior", "EMPREANT", 42},
        {"Tempo Empr.", "EMPREANTT", 15},    {"End.Anterior", "ENDERANT", 42},  {"Tempo End.", "ENDERANTT", 15},
        {"Ref.Comerciais", "REFCOMERC", 65}, {"Ref.Bancárias", "BANCOS", 65}};
    for (const auto& [caption, column, width] : fields)
        addBox(g, QString::fromUtf8(caption), QString::fromLatin1(column), width, Hold::Bound, Row::Complement);
    addStretch(TabDadosAdicionais);
}

// "Própria" has no rent: the value goes to 0 and its box is closed; "Alugada" opens it.
void TFoCadastroCliFor::MoradiaClick()
{
    // The value is set before applyRentBox closes the box, so a closed box never keeps an old
    // rent.
    if (!paysRent(CbMoradia->currentData().toString()))
        setBoxText(QStringLiteral("VlrAluga"), QStringLiteral("0"));
    applyRentBox();
    fieldControl(QStringLiteral("TempoResid"))->setFocus();
}

void TFoCadastroCliFor::applyRentBox()
{
    // Only the enabled state follows the current letter; the box's value is left untouched.
    fieldControl(QStringLiteral("VlrAluga"))->setEnabled(paysRent(CbMoradia->currentData().toString()));
}

void TFoCadastroCliFor::lockPersonalDocuments(bool mayChange)
{
    // Both the whole documents group and the birth-date box follow `mayChange`, since the birth
    // date sits in the top group and not in the panel.
    PanelDocumentos->setEnabled(mayChange);
    fieldControl(QStringLiteral("DATANASC"))->setEnabled(mayChange);
}

// ---- "Civil" ----

void TFoCadastroCliFor::buildCivil()
{
    TabCivil = page(PageControl1, QStringLiteral("Civil"), "TabCivil");
    QWidget* top = group(TabCivil, QString(), 2);
    addBox(top, QStringLiteral("Ultimo Pagamento"), QStringLiteral("DTAULTPAG"), 10, Hold::Bound, Row::Complement);
    addBox(top, QStringLiteral("Valor"), QStringLiteral("VLRULTPAG"), 14, Hold::Bound, Row::Complement);
    QWidget* casamento = group(TabCivil, QStringLiteral("Casamento"), 2);
    // Each of the two lists starts with an empty entry holding empty data, for a marriage that has
    // not been answered.
    for (const auto& [caption, column] : {std::pair{"Civil", "CAS_CIVIL"}, std::pair{"Religioso", "CAS_RELIG"}}) {
        QComboBox* yesNo = letters(casamento, {{QString(), QString()},
                                               {QStringLiteral("S"), QStringLiteral("S")},
                                               {QStringLiteral("N"), QStringLiteral("N")}});
        bind(QString::fromLatin1(column), yesNo, Hold::Bound, Row::Complement);
        addRow(casamento, QString::fromLatin1(caption), yesNo);
    }

    // A nested tab widget holds the children: a list tab, plus edit tabs that showChildTabs shows
    // in place of the list.
    Filhos.pages = new QTabWidget(TabCivil);
    Filhos.pages->setObjectName(QStringLiteral("PageFilhos"));
    TabCivil->layout()->addWidget(Filhos.pages);
    Filhos.TabFilhos = page(Filhos.pages, QStringLiteral("Filhos"), "TabFilhos");
    // The six columns match the header labels, and showChildList fills them in the same order.
    // Column 0 holds the child's number, which Alterar and Excluir read.
    childrenModel_ = new QStandardItemModel(0, 6, this);
    childrenModel_->setHorizontalHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Nome"),
                                               QStringLiteral("Nascimento"), QStringLiteral("Batismo"),
                                               QStringLiteral("Primeira Comunhão"), QStringLiteral("Crisma")});
    Filhos.grid = new QTableView(Filhos.TabFilhos);
    Filhos.grid->setObjectName(QStringLiteral("GridFilhos"));
    Filhos.grid->setModel(childrenModel_);
    // The grid is read-only and picks whole rows one at a time; children are changed only through
    // the edit tabs.
    Filhos.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Filhos.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Filhos.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Filhos.grid->verticalHeader()->hide();
    Filhos.grid->horizontalHeader()->resizeSection(1, 260);
    Filhos.grid->horizontalHeader()->resizeSection(4, 130);
    Filhos.TabFilhos->layout()->addWidget(Filhos.grid);
    auto* listButtons = new QHBoxLayout;
    // Each button is a child of the window and is added to the bar it is given.
    auto button = [this](QBoxLayout* bar, const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    Filhos.BtnIncluir = button(listButtons, QStringLiteral("Incluir"), "BtnIncluirFilho");
    Filhos.BtnAlterar = button(listButtons, QStringLiteral("Alterar"), "BtnAlterarFilho");
    Filhos.BtnExcluir = button(listButtons, QStringLiteral("Excluir"), "BtnExcluirFilho");
    listButtons->addStretch(1);
    static_cast<QBoxLayout*>(Filhos.TabFilhos->layout())->addLayout(listButtons);

    // Makes a child box with a length limit, a width and a caption. The shown width allows up to
    // 30 'W' characters plus 12 pixels. A width of 10 gives ten 'W's, while widths of 40 are
    // capped at 30. The caption property goes with the text when the child is saved.
    auto childBox = [this](QWidget* form, const QString& caption, const QString& column, int width) {
        auto* edit = new QLineEdit(form);
        edit->setObjectName(QStringLiteral("EdFilho") + column);
        edit->setMaxLength(width);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMin(width, 30) + 12);
        edit->setProperty("caption", caption);
        // The box is keyed by its column. fillChildBoxes and BtnGravarFilhoClick walk this map, so
        // every box on the edit tabs must be entered here.
        Filhos.boxes.insert(column, edit);
        addRow(form, caption, edit);
        return edit;
    };

    Filhos.TabCadastro = page(Filhos.pages, QStringLiteral("Cadastro"), "TabCadastroFilho");
    QWidget* cadastro = group(Filhos.TabCadastro, QString(), 2);
    childBox(cadastro, QStringLiteral("Nome"), QStringLiteral("NOME"), 40);
    childBox(cadastro, QStringLiteral("Nascimento"), QStringLiteral("DATA_NASC"), 10);
    childBox(cadastro, QStringLiteral("Local"), QStringLiteral("LOCALNASC"), 20);
    // The sex list starts with an empty entry and is keyed "Sexo" among the child's boxes.
    QComboBox* sexo = letters(cadastro, {{QString(), QString()},
                                         {QStringLiteral("M"), QStringLiteral("M")},
                                         {QStringLiteral("F"), QStringLiteral("F")}});
    sexo->setObjectName(QStringLiteral("CbFilhoSexo"));
    sexo->setProperty("caption", QStringLiteral("Sexo"));
    Filhos.boxes.insert(QStringLiteral("Sexo"), sexo);
    addRow(cadastro, QStringLiteral("Sexo"), sexo);
    auto* editButtons = new QHBoxLayout;
    Filhos.BtnGravar = button(editButtons, QStringLiteral("Gravar"), "BtnGravarFilho");
    Filhos.BtnCancelar = button(editButtons, QStringLiteral("Cancelar"), "BtnCancelarFilho");
    editButtons->addStretch(1);
    static_cast<QBoxLayout*>(Filhos.TabCadastro->layout())->addLayout(editButtons);
    addStretch(Filhos.TabCadastro);

    Filhos.TabBatismo = page(Filhos.pages, QStringLiteral("Batismo"), "TabBatismo");
    QWidget* batismo = group(Filhos.TabBatismo, QString(), 2);
    childBox(batismo, QStringLiteral("Data"), QStringLiteral("BT_DATA"), 10);
    childBox(batismo, QStringLiteral("Igreja"), QStringLiteral("BT_IGREJA"), 20);
    childBox(batismo, QStringLiteral("Local"), QStringLiteral("BT_LOCAL"), 20);
    childBox(batismo, QStringLiteral("Celebrante"), QStringLiteral("BT_CELEBRA"), 40);
    QWidget* padrinhos = group(Filhos.TabBatismo, QStringLiteral("Padrinhos"), 2);
    // The row captions stay empty, but each box's caption property names it "Padrinho 1" through
    // "Padrinho 8" for input messages.
    for (int i = 1; i <= 8; ++i)
        childBox(padrinhos, QString(), QStringLiteral("BT_PADRIN%1").arg(i), 40)
            ->setProperty("caption", QStringLiteral("Padrinho %1").arg(i));
    addStretch(Filhos.TabBatismo);

    Filhos.TabComunhao = page(Filhos.pages, QStringLiteral("Comunhão"), "TabComunhao");
    QWidget* comunhao = group(Filhos.TabComunhao, QString(), 2);
    childBox(comunhao, QStringLiteral("Cursando"), QStringLiteral("PC_ANO"), 4);
    childBox(comunhao, QStringLiteral("Data"), QStringLiteral("PC_DATA"), 10);
    childBox(comunhao, QStringLiteral("Local"), QStringLiteral("PC_LOCAL"), 20);
    childBox(comunhao, QStringLiteral("Igreja"), QStringLiteral("PC_IGREJA"), 20);
    childBox(comunhao, QStringLiteral("Celebrante"), QStringLiteral("PC_CELEBRA"), 40);
    childBox(comunhao, QStringLiteral("Catequista"), QStringLiteral("PC_CATEQUI"), 40);
    addStretch(Filhos.TabComunhao);

    Filhos.TabCrisma = page(Filhos.pages, QStringLiteral("Crisma"), "TabCrisma");
    QWidget* crisma = group(Filhos.TabCrisma, QString(), 2);
    childBox(crisma, QStringLiteral("Data"), QStringLiteral("CR_DATA"), 10);
    childBox(crisma, QStringLiteral("Local"), QStringLiteral("CR_LOCAL"), 20);
    childBox(crisma, QStringLiteral("Igreja"), QStringLiteral("CR_IGREJA"), 20);
    childBox(crisma, QStringLiteral("Celebra"), QStringLiteral("CR_CELEBRA"), 40);
    childBox(crisma, QStringLiteral("Catolico"), QStringLiteral("CR_CATEQUI"), 40);
    childBox(crisma, QStringLiteral("Padrinho"), QStringLiteral("CR_PADRIN1"), 40);
    addStretch(Filhos.TabCrisma);

    // Each child button gets its own error prefix through onSignal.
    desktop::onSignal(Filhos.BtnIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtnIncluirFilhoClick(); });
    desktop::onSignal(Filhos.BtnAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtnAlterarFilhoClick(); });
    desktop::onSignal(Filhos.BtnExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtnExcluirFilhoClick(); });
    desktop::onSignal(Filhos.BtnGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtnGravarFilhoClick(); });
    desktop::onSignal(Filhos.BtnCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtnCancelarFilhoClick(); });
    // Returning to the list tab reads the list again. fillingLists_ stops this while showChildTabs
    // switches tabs, and the visibility check limits it to times when tab 0 is shown.
    desktop::onSignal(Filhos.pages, &QTabWidget::currentChanged, this, QString(), [this] {
        if (Filhos.pages->currentWidget() == Filhos.TabFilhos && Filhos.pages->isTabVisible(0) && !fillingLists_)
            showChildList();
    });
}

// The list of the client's children, read again, on its last row.
void TFoCadastroCliFor::showChildList()
{
    const shell::LoginContext& ctx = shell::loginContext();
    // The children belong to the login branch and to the code of the clifor table's current
    // record.
    const int code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toInt();
    QList<QVariantMap> rows;
    try {
        // If the read fails, the error is shown and `rows` stays empty, so the grid below ends up
        // emptied.
        rows = children_->list(ctx.Filial, code);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos filhos : "), e);
    }
    childrenModel_->removeRows(0, childrenModel_->rowCount());
    for (const QVariantMap& r : rows) {
        QList<QStandardItem*> items;
        for (const char* column : {"Numero", "NOME", "DATA_NASC", "BATISMO", "PRIM_COMUN", "CRISMA"})
            items << new QStandardItem(common::columnText(r.value(QString::fromLatin1(column))));
        childrenModel_->appendRow(items);
    }
    // With three children, for example, row 2 becomes current.
    if (!rows.isEmpty())
        Filhos.grid->setCurrentIndex(childrenModel_->index(rows.size() - 1, 0));
}

// When `editing` is true, the four edit tabs are shown and the list tab is hidden; when it is
// false, the reverse. fillingLists_ is held around the switch so the currentChanged handler does
// not read the list again halfway through.
void TFoCadastroCliFor::showChildTabs(bool editing)
{
    fillingLists_ = true;
    QTabWidget* p = Filhos.pages;
    for (QWidget* tab : {Filhos.TabCadastro, Filhos.TabBatismo, Filhos.TabComunhao, Filhos.TabCrisma})
        p->setTabVisible(p->indexOf(tab), editing);
    p->setTabVisible(p->indexOf(Filhos.TabFilhos), !editing);
    p->setCurrentWidget(editing ? Filhos.TabCadastro : Filhos.TabFilhos);
    fillingLists_ = false;
}

// Copies the children table's current values into the boxes. A list whose value is not among its
// entries falls back to index 0, the empty entry.
void TFoCadastroCliFor::fillChildBoxes()
{
    store::Table& t = children_->table();
    for (auto it = Filhos.boxes.begin(); it != Filhos.boxes.end(); ++it) {
        const QVariant v = t.value(it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
            edit->setText(common::columnText(v));
        else if (auto* combo = qobject_cast<QComboBox*>(it.value()))
            combo->setCurrentIndex(qMax(0, combo->findData(v.toString())));
    }
}

void TFoCadastroCliFor::BtnIncluirFilhoClick()
{
    try {
        // After a successful add the list is read again so the new child shows. On an error the
        // edit tabs do not open.
        children_->add();
        showChildList();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao incluir o filho : "), e);
        return;
    }
    // Refused or not, the child is on screen: "Gravar" tries again, "Cancelar" drops it.
    fillChildBoxes();
    showChildTabs(true);
    Filhos.boxes.value(QStringLiteral("NOME"))->setFocus();
}

void TFoCadastroCliFor::BtnAlterarFilhoClick()
{
    const QModelIndex current = Filhos.grid->currentIndex();
    if (!current.isValid())
        return;
    // The child's number is taken from column 0 of the selected row.
    const int number = childrenModel_->item(current.row(), 0)->text().toInt();
    try {
        // When change returns false, the edit tabs stay closed.
        if (!children_->change(number))
            return;
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar o filho : "), e);
        return;
    }
    fillChildBoxes();
    showChildTabs(true);
}

void TFoCadastroCliFor::BtnExcluirFilhoClick()
{
    const QModelIndex current = Filhos.grid->currentIndex();
    if (!current.isValid())
        return;
    // Nothing is removed without a Yes.
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusao do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) != desktop::Answer::Yes)
        return;
    try {
        children_->remove(childrenModel_->item(current.row(), 0)->text().toInt());
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir o filho : "), e);
    }
    // The list is read again whether the removal failed or not.
    showChildList();
}

void TFoCadastroCliFor::BtnGravarFilhoClick()
{
    // Saving does nothing unless a child is being edited.
    if (!children_->editing())
        return;
    // The texts and captions are keyed by column, as in Filhos.boxes.
    QMap<QString, QString> texts, captions;
    for (auto it = Filhos.boxes.begin(); it != Filhos.boxes.end(); ++it) {
        texts.insert(it.key(), boxText(it.value()));
        captions.insert(it.key(), it.value()->property("caption").toString());
    }
    try {
        // When save reports a problem, its message is shown, the tab that holds the problem's box
        // becomes current, and the box takes the focus.
        if (const std::optional<InputProblem> problem = children_->save(texts, captions)) {
            desktop::dialogs().messageDlg(problem->message, desktop::MsgKind::Error, desktop::Buttons::Ok);
            QWidget* box = Filhos.boxes.value(problem->column);
            // Each page is checked to see whether it holds the box; a match becomes the current
            // page.
            for (int i = 0; i < Filhos.pages->count(); ++i) {
                if (Filhos.pages->widget(i)->isAncestorOf(box))
                    Filhos.pages->setCurrentIndex(i);
            }
            box->setFocus();
            return;
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao gravar o filho : "), e);
        return;
    }
    if (children_->editing())
        return;  // the post was refused and told: the child stays in edit
    // Only after a save that leaves edit mode do the tabs go back to the list, and the list is
    // read again.
    showChildTabs(false);
    showChildList();
}

void TFoCadastroCliFor::BtnCancelarFilhoClick()
{
    try {
        children_->cancel();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao cancelar o filho : "), e);
    }
    // The tabs return to the list even when the cancel fails.
    showChildTabs(false);
    showChildList();
}

// Entering a sacrament's date while it is empty proposes the usual place and church.
void TFoCadastroCliFor::childDateEnter(const QString& dateColumn)
{
    // Only in edit mode, and only while the date box is empty, are the place and church proposed.
    if (!children_->editing())
        return;
    auto* date = qobject_cast<QLineEdit*>(Filhos.boxes.value(dateColumn));
    if (!date || !date->text().trimmed().isEmpty())
        return;
    // Every entry of sacramentPlaces that names this date column fills its place and church boxes
    // with the defaults, replacing what they held.
    for (const SacramentPlace& s : sacramentPlaces()) {
        if (s.dateColumn != dateColumn)
            continue;
        static_cast<QLineEdit*>(Filhos.boxes.value(s.placeColumn))->setText(defaultSacramentPlace());
        static_cast<QLineEdit*>(Filhos.boxes.value(s.churchColumn))->setText(defaultSacramentChurch());
    }
}

}  // namespace clifor
