/*
 * Builds the clients-by-city report window. A fixed-width left panel holds the code, city and name
 * ranges, the state, two options and the buttons. A hidden city panel can be shown beside it;
 * showing it widens the window and moves it left, and there the user copies the register's cities
 * into a selected list. Each show made by the program, not by the window system, reloads the city
 * list and collapses the panel. Ok gathers the fields, the picked cities and the whole listed city
 * set into a request, reads it into a filter, asks where to print, prints and closes.
 */
#include "reports/ui/RelClientesPorCidade.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

#include "common/ui/KeyPreview.h"
#include "reports/PorCidade.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Guard.h"

namespace reports {

TfoRelClientesPorCidade* foRelClientesPorCidade = nullptr;

namespace {

const QString kMostraHint = QStringLiteral("Exibe filtro por cidades (permite selecionar algumas cidades para filtro)");
const QString kOcultaHint = QStringLiteral("Oculta filtro por cidades");

// Creates a named check box that starts ticked or not, as `checked` says.
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

// Creates an empty list widget with the given object name.
QListWidget* list(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

TfoRelClientesPorCidade::TfoRelClientesPorCidade(QWidget* parent)
    : QWidget(parent, Qt::Window), ref_(foRelClientesPorCidade, this)
{
    setObjectName(QStringLiteral("foRelClientesPorCidade"));
    setWindowTitle(kPorCidadeCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    new common::EnterMovesFocus(this);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("PnFiltros"));
    // 355 - 20 = 335 pixels, which with the window's 10-pixel margins on each side fills the
    // narrow window exactly.
    left->setFixedWidth(kNarrowWidth - 20);
    EdCodigoInicial = field(left, "EdCodigoInicial", QStringLiteral("000000"));
    EdCodigoFinal = field(left, "EdCodigoFinal", QStringLiteral("999999"));
    // Unlike the masked code fields of the complete-register window, these limit only the length,
    // so any six characters can be typed.
    for (QLineEdit* e : {EdCodigoInicial, EdCodigoFinal})
        e->setMaxLength(6);
    EdCidadeInicial = field(left, "EdCidadeInicial");
    EdCidadeFinal = field(left, "EdCidadeFinal", kCidadeFinalPadrao);
    EdNomeInicial = field(left, "EdNomeInicial");
    EdNomeFinal = field(left, "EdNomeFinal", kNomeFinalPorCidade);
    for (QLineEdit* e : {EdCidadeInicial, EdCidadeFinal, EdNomeInicial, EdNomeFinal})
        e->setMaxLength(40);
    EdEstado = field(left, "EdEstado");
    EdEstado->setMaxLength(2);
    EdEstado->setFixedWidth(40);
    CkInativos = check(left, "CkInativos", QStringLiteral("Imprimir Inativos"), true);
    CkSepararEstado = check(left, "CkSepararEstado", QStringLiteral("Separar Clientes por Estado"), false);
    BtnOk = button(left, "BtnOk", QStringLiteral("Ok"));
    BtnCancelar = button(left, "BtnCancelar", QStringLiteral("Cancelar"));
    // This button's text switches between ">>" and "<<" as the city panel is shown or hidden.
    BtnFiltroCidades = button(left, "BtnFiltroCidades", QStringLiteral(">>"));
    BtnFiltroCidades->setToolTip(kMostraHint);
    BtnFiltroCidades->setFixedWidth(40);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Codigo Inicial"), EdCodigoInicial);
    form->addRow(QStringLiteral("Codigo Final"), EdCodigoFinal);
    form->addRow(QStringLiteral("Cidade Inicial"), EdCidadeInicial);
    form->addRow(QStringLiteral("Cidade Final"), EdCidadeFinal);
    form->addRow(QStringLiteral("Nome inicial"), EdNomeInicial);
    form->addRow(QStringLiteral("Nome Final"), EdNomeFinal);
    form->addRow(QStringLiteral("Estado"), EdEstado);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addLayout(form);
    leftColumn->addWidget(CkInativos);
    leftColumn->addWidget(CkSepararEstado);
    leftColumn->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnFiltroCidades);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancelar);
    leftColumn->addLayout(buttons);

    PnCidades = new QWidget(this);
    PnCidades->setObjectName(QStringLiteral("PnCidades"));
    LbCidades = list(PnCidades, "LbCidades");
    LbSelecionadas = list(PnCidades, "LbSelecionadas");
    EdLocalizar = field(PnCidades, "EdLocalizar");
    EdLocalizar->setToolTip(QStringLiteral("Procurar por cidade..."));
    BtnAdiciona = button(PnCidades, "BtnAdiciona", QStringLiteral(">"));
    BtnAdicionaTodas = button(PnCidades, "BtnAdicionaTodas", QStringLiteral(">>"));
    BtnRemoveTodas = button(PnCidades, "BtnRemoveTodas", QStringLiteral("<<"));
    BtnRemove = button(PnCidades, "BtnRemove", QStringLiteral("<"));
    auto* grid = new QGridLayout(PnCidades);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cidades"), PnCidades), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cidades selecionadas para filtrar :"), PnCidades), 0, 2);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Localizar"), PnCidades));
    find->addWidget(EdLocalizar);
    grid->addLayout(find, 1, 0);
    grid->addWidget(LbCidades, 2, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {BtnAdiciona, BtnAdicionaTodas, BtnRemoveTodas, BtnRemove}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    grid->addLayout(moves, 2, 1);
    // The selected list spans rows 1 and 2 of column 2, so it stands level with both the search
    // row and the city list.
    grid->addWidget(LbSelecionadas, 1, 2, 2, 1);

    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(10, 10, 10, 10);
    whole->addWidget(left);
    whole->addWidget(PnCidades, 1);
    // Hidden at first, so the window opens at the narrow 355 by 330 size with only the filters.
    PnCidades->hide();
    resize(kNarrowWidth, 330);

    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    desktop::onSignal(BtnCancelar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(BtnFiltroCidades, &QPushButton::clicked, this, QString(), [this] { BtnFiltroCidadesClick(); });
    desktop::onSignal(BtnAdiciona, &QPushButton::clicked, this, QString(), [this] { BtnAdicionaClick(); });
    desktop::onSignal(BtnAdicionaTodas, &QPushButton::clicked, this, QString(), [this] { BtnAdicionaTodasClick(); });
    desktop::onSignal(BtnRemoveTodas, &QPushButton::clicked, this, QString(), [this] { BtnRemoveTodasClick(); });
    desktop::onSignal(BtnRemove, &QPushButton::clicked, this, QString(), [this] { BtnRemoveClick(); });
    desktop::onSignal(EdLocalizar, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { EdLocalizarChange(t); });
    // A double-click adds the city with the same duplicate check as ">", but unlike ">" it does
    // not move the current row.
    desktop::onSignal(LbCidades, &QListWidget::itemDoubleClicked, this, QString(),
            [this](QListWidgetItem* item) { addCity(item->text()); });
    // Making the clicked item current first lets BtnRemoveClick remove that row instead of
    // whatever row was current before.
    desktop::onSignal(LbSelecionadas, &QListWidget::itemDoubleClicked, this, QString(), [this](QListWidgetItem* item) {
        LbSelecionadas->setCurrentItem(item);
        BtnRemoveClick();
    });
}

void TfoRelClientesPorCidade::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window;
    // skipping them keeps the picked cities until the program itself shows the window.
    if (!event->spontaneous())
        FormShow();
}

void TfoRelClientesPorCidade::FormShow()
{
    // Collapsing first returns the window to the narrow width and to the position it had before
    // the panel was opened.
    if (!PnCidades->isHidden())
        showCityPanel(false);
    LbCidades->clear();
    LbSelecionadas->clear();
    // If the register cannot be read, the error is shown and the city list stays empty; the window
    // remains usable with its ranges alone.
    try {
        LbCidades->addItems(cidadesDoCadastro());
    } catch (const std::exception& e) {
        showReadError(e);
    }
    // Makes the first city current so that ">" adds something at once.
    if (LbCidades->count() > 0)
        LbCidades->setCurrentRow(0);
    EdCodigoInicial->setFocus();
}

void TfoRelClientesPorCidade::showCityPanel(bool show)
{
    if (show) {
        // Saved here because the wide window is moved to x = 40, and hiding the panel moves the
        // window back to this point.
        narrowPosition_ = pos();
        PnCidades->show();
        // Activating the layout lets the newly shown panel raise the window's least width before
        // the resize to 845.
        layout()->activate();
        resize(kWideWidth, height());
        move(kWideLeft, y());
        BtnFiltroCidades->setText(QStringLiteral("<<"));
        BtnFiltroCidades->setToolTip(kOcultaHint);
    } else {
        PnCidades->hide();
        layout()->activate();  // the panel no longer widens the window's least width
        resize(kNarrowWidth, height());
        move(narrowPosition_);
        BtnFiltroCidades->setText(QStringLiteral(">>"));
        BtnFiltroCidades->setToolTip(kMostraHint);
    }
}

void TfoRelClientesPorCidade::BtnFiltroCidadesClick()
{
    // The panel's visibility decides the action: a hidden panel is shown and a shown one is
    // hidden.
    showCityPanel(PnCidades->isHidden());
}

QStringList TfoRelClientesPorCidade::selectedCities() const
{
    QStringList cidades;
    for (int i = 0; i < LbSelecionadas->count(); ++i)
        cidades << LbSelecionadas->item(i)->text();
    return cidades;
}

// The match is exact and case-sensitive, so a city already selected is not added twice, though
// "Santos" and "SANTOS" would both be kept.
void TfoRelClientesPorCidade::addCity(const QString& cidade)
{
    if (LbSelecionadas->findItems(cidade, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        LbSelecionadas->addItem(cidade);
}

void TfoRelClientesPorCidade::BtnAdicionaClick()
{
    QListWidgetItem* current = LbCidades->currentItem();
    if (!current)
        return;
    addCity(current->text());
    // Moving to the next row lets repeated clicks on ">" add consecutive cities; at the last row
    // the selection stays put.
    if (LbCidades->currentRow() + 1 < LbCidades->count())
        LbCidades->setCurrentRow(LbCidades->currentRow() + 1);
}

void TfoRelClientesPorCidade::BtnAdicionaTodasClick()
{
    // Adds the cities in list order and skips those already picked, so earlier picks keep their
    // places at the top.
    for (int i = 0; i < LbCidades->count(); ++i)
        addCity(LbCidades->item(i)->text());
}

void TfoRelClientesPorCidade::BtnRemoveTodasClick()
{
    LbSelecionadas->clear();
}

void TfoRelClientesPorCidade::BtnRemoveClick()
{
    // With no current row, takeItem(-1) returns null and deleting null does nothing.
    delete LbSelecionadas->takeItem(LbSelecionadas->currentRow());
}

void TfoRelClientesPorCidade::EdLocalizarChange(const QString& text)
{
    // An empty search leaves the current city as it is. Otherwise the first city that starts with
    // the text, ignoring case, becomes current; for example "sa" picks the first city beginning
    // with "Sa". With no match the current row does not change.
    if (text.isEmpty())
        return;
    for (int i = 0; i < LbCidades->count(); ++i) {
        if (LbCidades->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            LbCidades->setCurrentRow(i);
            return;
        }
    }
}

PorCidadeRequest TfoRelClientesPorCidade::request() const
{
    PorCidadeRequest r;
    r.filial = shell::loginContext().Filial;
    r.codigoInicial = EdCodigoInicial->text();
    r.codigoFinal = EdCodigoFinal->text();
    r.cidadeInicial = EdCidadeInicial->text();
    r.cidadeFinal = EdCidadeFinal->text();
    r.nomeInicial = EdNomeInicial->text();
    r.nomeFinal = EdNomeFinal->text();
    r.estado = EdEstado->text();
    r.imprimirInativos = CkInativos->isChecked();
    r.separarPorEstado = CkSepararEstado->isChecked();
    // Both the picked cities and every listed city go into the request; how readPorCidade uses
    // each is decided there.
    r.cidadesSelecionadas = selectedCities();
    for (int i = 0; i < LbCidades->count(); ++i)
        r.cidadesDaLista << LbCidades->item(i)->text();
    return r;
}

void TfoRelClientesPorCidade::BtnOkClick()
{
    // Read before anything is asked: a wrong entry prints nothing.
    const std::optional<PorCidadeFiltro> filtro = readPorCidade(request());
    if (!filtro)
        return;
    // When no destination is chosen, nothing prints and the window stays open.
    if (!choosePrintAsLeft(false))
        return;
    printPorCidade(*filtro);
    close();
}

QWidget* openRelClientesPorCidade()
{
    // Every opening is a new window with the designed fields; one left from an earlier
    // opening (still shown, or hidden) goes first.
    delete foRelClientesPorCidade;
    // Deleting a null pointer does nothing, so on the first opening the window is simply created.
    return desktop::showSingle<TfoRelClientesPorCidade>(foRelClientesPorCidade);
}

}  // namespace reports
