/*
 * Drives the tax office's CNPJ pages in an embedded browser and fills the result boxes from them.
 * Showing the dialog loads the request page. Each finished load, guarded by closing_, does three
 * things: it fills the request page through fillScript, reads the card page's text through
 * extractByLabels, and copies the page source into MemoFonte. The JavaScript callbacks run later
 * and hold the dialog through a QPointer, so they do nothing once it is gone or closing.
 * CnpjService answers the other lookup through serviceAnswered, and BtnMarcarClick copies the
 * boxes' values into the caller's targets.
 */
#include "consult/ui/ConsultaCnpj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"

namespace consult {

namespace {

// The request page's forms, element by element: each element's name and value noted, the
// one named "cnpj" given the CNPJ, the one valued "submit1" clicked when `submit`. Gives
// the notes.
QString fillScript(const QString& cnpj, bool submit)
{
    // The CNPJ goes in as a compact JSON array, e.g. ["12345678000195"], which the script indexes
    // with [0]; JSON quoting keeps quotes or backslashes in the text from breaking the script. The
    // two-argument arg fills %1 and %2 in one pass, so a %2 inside the CNPJ text is not replaced.
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{cnpj}).toJson(QJsonDocument::Compact));
    // Each element is noted with its value before the CNPJ is written, so the notes show the form
    // as the page delivered it.
    return QStringLiteral(R"JS((function (cnpj, submit) {
    var notes = [];
    for (var f = 0; f < document.forms.length; f++) {
        var elements = document.forms[f].elements;
        for (var e = 0; e < elements.length; e++) {
            var el = elements[e];
            var value = (el.value === undefined || el.value === null) ? '' : String(el.value);
            notes.push((el.name || '') + ' >> ' + value);
            if (el.name === 'cnpj')
                el.value = cnpj;
            if (submit && el.value === 'submit1' && typeof el.click === 'function')
                el.click();
        }
    }
    return notes.join('\n');
})(%1[0], %2))JS")
        .arg(quoted, submit ? QStringLiteral("true") : QStringLiteral("false"));
}

// Evaluates to an empty string when the page has no body yet.
const char* kTextScript = "document.body ? document.body.innerText : ''";

QLineEdit* resultBox(const CardFieldInfo& info, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Ed_") + QLatin1String(info.setting));
    box->setToolTip(QString::fromUtf8(info.label));  // the label the page prints it under
    return box;
}

}  // namespace

// service_ is parented to the dialog, so it is deleted with it.
TfoConsultaCnpj::TfoConsultaCnpj(QWidget* parent) : QDialog(parent), service_(new CnpjService(this))
{
    setObjectName(QStringLiteral("foConsultaCnpj"));
    setWindowTitle(QStringLiteral("foConsultaCnpj"));
    auto* main = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cnpj"), this));
    EdCnpj = new QLineEdit(this);
    EdCnpj->setObjectName(QStringLiteral("EdCnpj"));
    EdCnpj->setMaximumWidth(180);
    top->addWidget(EdCnpj);
    BtnAcessar = new QPushButton(QStringLiteral("Acessar"), this);
    BtnAcessar->setObjectName(QStringLiteral("BtnAcessar"));
    BtnPreencher = new QPushButton(QStringLiteral("Preencher"), this);
    BtnPreencher->setObjectName(QStringLiteral("BtnPreencher"));
    BtnServico = new QPushButton(QStringLiteral("Consultar Serviço"), this);
    BtnServico->setObjectName(QStringLiteral("BtnServico"));
    BtnServico->setToolTip(QStringLiteral("Busca os dados do CNPJ no serviço de consulta configurado"));
    for (QPushButton* b : {BtnAcessar, BtnPreencher, BtnServico}) {
        // No button is an auto default, so Enter in the CNPJ box presses none of them.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch(1);
    main->addLayout(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabReceita = new QWidget;
    auto* browserCell = new QGridLayout(TabReceita);
    browserCell->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QWebEngineView(TabReceita);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    browserCell->addWidget(WebBrowser1, 0, 0);
    LbCarregando = new QLabel(QStringLiteral("Carregando ..."), TabReceita);
    LbCarregando->setObjectName(QStringLiteral("LbCarregando"));
    LbCarregando->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; border: 1px solid gray; padding: 8px;"
                                               " font-weight: bold; }"));
    LbCarregando->hide();
    // The loading notice shares the browser's grid cell, centred over it, and stays hidden until a
    // load starts.
    browserCell->addWidget(LbCarregando, 0, 0, Qt::AlignCenter);
    PageControl1->addTab(TabReceita, QStringLiteral("Receita Federal"));
    TabFonte = new QWidget;
    MemoFonte = new QPlainTextEdit(TabFonte);
    MemoFonte->setObjectName(QStringLiteral("MemoFonte"));
    MemoFonte->setReadOnly(true);
    (new QVBoxLayout(TabFonte))->addWidget(MemoFonte);
    PageControl1->addTab(TabFonte, QStringLiteral("Código Fonte"));
    TabDados = new QWidget;
    MemoDados = new QPlainTextEdit(TabDados);
    MemoDados->setObjectName(QStringLiteral("MemoDados"));
    (new QVBoxLayout(TabDados))->addWidget(MemoDados);
    PageControl1->addTab(TabDados, QStringLiteral("Dados"));
    main->addWidget(PageControl1, 1);

    // The result fields, each with the card's label as its hint.
    auto* results = new QHBoxLayout;
    auto* address = new QGridLayout;
    // Puts a field's caption at column and its box at column + 1 spanning span columns, and
    // records the box in fields_ by the field's index, which is where field() finds it.
    auto place = [&](QGridLayout* grid, CardField f, int row, int column, int span = 1) {
        const CardFieldInfo& info = cardField(f);
        grid->addWidget(new QLabel(QString::fromUtf8(info.caption), this), row, column);
        fields_[static_cast<int>(f)] = resultBox(info, this);
        grid->addWidget(fields_[static_cast<int>(f)], row, column + 1, 1, span);
    };
    place(address, CardField::Cnpj, 0, 0);
    place(address, CardField::Nome, 0, 2, 3);
    place(address, CardField::Logradouro, 1, 0, 3);
    place(address, CardField::Numero, 1, 4);
    place(address, CardField::Complemento, 2, 0);
    place(address, CardField::Cep, 2, 2);
    place(address, CardField::Bairro, 2, 4);
    place(address, CardField::Municipio, 3, 0, 3);
    place(address, CardField::Uf, 3, 4);
    place(address, CardField::CnaePrincipal, 4, 0, 5);
    place(address, CardField::CnaeSecundarias, 5, 0, 5);
    address->setColumnStretch(3, 1);
    results->addLayout(address, 3);

    GbSituacao = new QGroupBox(QStringLiteral("Situação Cadastral"), this);
    GbSituacao->setObjectName(QStringLiteral("GbSituacao"));
    auto* status = new QGridLayout(GbSituacao);
    int row = 0;
    // The status fields stack one per row in the group box: caption in column 0, box in column 1.
    for (CardField f : {CardField::Situacao, CardField::DataSituacao, CardField::Motivo, CardField::SituacaoEspecial,
                        CardField::DataSituacaoEspecial}) {
        const CardFieldInfo& info = cardField(f);
        status->addWidget(new QLabel(QString::fromUtf8(info.caption), GbSituacao), row, 0);
        fields_[static_cast<int>(f)] = resultBox(info, GbSituacao);
        status->addWidget(fields_[static_cast<int>(f)], row, 1);
        ++row;
    }
    results->addWidget(GbSituacao, 2);
    main->addLayout(results);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnMarcar = new QPushButton(QStringLiteral("Marcar no Cliente"), this);
    BtnMarcar->setObjectName(QStringLiteral("BtnMarcar"));
    BtnMarcar->setAutoDefault(false);
    bottom->addWidget(BtnMarcar);
    main->addLayout(bottom);

    desktop::onSignal(BtnAcessar, &QPushButton::clicked, this, QString(), [this] { BtnAcessarClick(); });
    desktop::onSignal(BtnPreencher, &QPushButton::clicked, this, QString(), [this] { BtnPreencherClick(); });
    desktop::onSignal(BtnServico, &QPushButton::clicked, this, QString(), [this] { BtnServicoClick(); });
    desktop::onSignal(BtnMarcar, &QPushButton::clicked, this, QString(), [this] { BtnMarcarClick(); });
    desktop::onSignal(WebBrowser1, &QWebEngineView::loadStarted, this, QString(), [this] { loadStarted(); });
    desktop::onSignal(WebBrowser1, &QWebEngineView::loadFinished, this, QString(), [this](bool ok) { loadFinished(ok); });
    desktop::onSignal(service_, &CnpjService::answered, this, QString(), [this](const ServiceAnswer& a) { serviceAnswered(a); });

    resize(1000, 700);
}

TfoConsultaCnpj::~TfoConsultaCnpj()
{
    // The page's pending answers are dropped before the window goes.
    closing_ = true;
    // The browser is deleted while the boxes and memos its callbacks write to still exist.
    delete WebBrowser1;
    WebBrowser1 = nullptr;
}

CardValues TfoConsultaCnpj::values() const
{
    // One entry per card field, each the current text of its box, whether it came from the card,
    // the service or the operator.
    CardValues v;
    for (const CardFieldInfo& info : cardFields())
        v[info.field] = field(info.field)->text();
    return v;
}

void TfoConsultaCnpj::setShowCopy(bool show)
{
    BtnMarcar->setVisible(show);
}

void TfoConsultaCnpj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program loads the page; a spontaneous show from the window
    // system, such as restoring a minimised window, does not reload it.
    if (!event->spontaneous())
        BtnAcessarClick();
}

void TfoConsultaCnpj::BtnAcessarClick()
{
    const QUrl url = requestPageUrl();
    if (url.isEmpty()) {
        // Nothing to go to: the browser says which setting is missing.
        WebBrowser1->setHtml(QStringLiteral("<html><body><p>O endereço da consulta de CNPJ da Receita Federal não "
                                            "está configurado (%1).</p></body></html>")
                                 .arg(QLatin1String(kRequestPageSetting)));
        return;
    }
    // The request page this brings is sent once, by itself; if the office answers with the
    // request page again, the CNPJ goes in but nothing more is sent until the operator asks.
    submitOnLoad_ = true;
    WebBrowser1->load(url);
}

void TfoConsultaCnpj::loadStarted()
{
    LbCarregando->show();
    // raise keeps the notice above the browser that shares its cell.
    LbCarregando->raise();
}

void TfoConsultaCnpj::loadFinished(bool ok)
{
    // A load can finish while the destructor is deleting the browser; it is ignored then.
    if (closing_)
        return;
    LbCarregando->hide();
    const QUrl url = WebBrowser1->url();
    if (ok && isRequestPage(url)) {
        // fill uses the flag and then clears it, so every later request page load, until the next
        // Acessar, runs with false.
        fill(submitOnLoad_);
        submitOnLoad_ = false;
    }
    if (ok && isCardPage(url))
        extract();
    // The source arrives asynchronously, even after a failed load; the QPointer turns a callback
    // after the dialog's deletion into a no-op, and pageShown is emitted only once MemoFonte holds
    // that source.
    QPointer<TfoConsultaCnpj> self(this);
    WebBrowser1->page()->toHtml([self, url](const QString& html) {
        if (!self || self->closing_)
            return;
        self->MemoFonte->setPlainText(html);
        emit self->pageShown(url);
    });
}

void TfoConsultaCnpj::BtnPreencherClick()
{
    // The operator's press sends the form once.
    submitOnLoad_ = false;
    fill(true);
}

void TfoConsultaCnpj::fill(bool submit)
{
    QPointer<TfoConsultaCnpj> self(this);
    // The script runs against the page as it stands, with the box's current text; its notes are
    // appended line by line to MemoDados, after whatever earlier fills wrote there.
    WebBrowser1->page()->runJavaScript(fillScript(EdCnpj->text(), submit), [self](const QVariant& notes) {
        if (!self || self->closing_)
            return;
        const QString text = notes.toString();
        if (!text.isEmpty())
            for (const QString& line : text.split(QLatin1Char('\n')))
                self->MemoDados->appendPlainText(line);
    });
}

void TfoConsultaCnpj::extract()
{
    QPointer<TfoConsultaCnpj> self(this);
    WebBrowser1->page()->runJavaScript(QString::fromLatin1(kTextScript), [self](const QVariant& result) {
        if (!self || self->closing_)
            return;
        const QString text = result.toString();
        // MemoDados is replaced by the whole page text, and the boxes are filled from that same
        // text by its labels; cardRead is emitted only after the boxes are filled.
        self->MemoDados->setPlainText(text);
        self->showCard(extractByLabels(text));
        emit self->cardRead();
    });
}

void TfoConsultaCnpj::showCard(const CardValues& card)
{
    for (const CardFieldInfo& info : cardFields()) {
        field(info.field)->setText(card[info.field]);
        field(info.field)->setCursorPosition(0);  // a long text shows its beginning
    }
}

void TfoConsultaCnpj::BtnMarcarClick()
{
    // Each box keeps what fits its width; what was cut is told.
    std::array<int, kMarkTargetCount> widths{};
    // A missing target gets width 0 and is left untouched below; the others pass their maxLength
    // to fitToBoxes.
    for (int i = 0; i < kMarkTargetCount; ++i)
        widths[i] = targets_[i] ? targets_[i]->maxLength() : 0;
    const MarkFill fill = fitToBoxes(markValues(this->values()), widths);
    for (int i = 0; i < kMarkTargetCount; ++i)
        if (targets_[i])
            targets_[i]->setText(fill.values[i]);
    // The warning appears only when at least one value did not fit.
    if (!fill.cuts.isEmpty())
        desktop::dialogs().messageDlg(cutsMessage(fill.cuts), desktop::MsgKind::Warning, desktop::Buttons::Ok);
}

void TfoConsultaCnpj::BtnServicoClick()
{
    // A second press while a lookup is pending is ignored; the button stays disabled until
    // serviceAnswered re-enables it.
    if (service_->busy())
        return;
    BtnServico->setEnabled(false);
    service_->lookup(EdCnpj->text());
}

void TfoConsultaCnpj::serviceAnswered(const ServiceAnswer& answer)
{
    BtnServico->setEnabled(true);
    // Any outcome other than Found shows the service's message and leaves the boxes as they were.
    if (answer.outcome == ServiceAnswer::Found)
        showCard(answer.card);
    else
        desktop::dialogs().messageDlg(answer.message, desktop::MsgKind::Error, desktop::Buttons::Ok);
    emit serviceDone();
}

void ConsultaCnpj(const QString& cnpj, bool showCopy, const CnpjTargets& targets)
{
    // Anything but 14 characters returns before a window is made, e.g. a formatted CNPJ such as
    // 12.345.678/0001-95, which has 18.
    if (cnpj.size() != 14)
        return;
    // The window lives on the stack for the modal run and is destroyed when ConsultaCnpj returns.
    TfoConsultaCnpj window;
    window.resize(window.width(), 700);
    // Centred on the primary screen's available area when there is one; otherwise it stays where
    // it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.EdCnpj->setText(cnpj);
    window.setShowCopy(showCopy);
    window.setTargets(targets);
    desktop::execModal(window);
}

}  // namespace consult
