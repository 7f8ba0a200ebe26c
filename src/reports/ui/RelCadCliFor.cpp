/*
 * Builds the complete-register report window and prints from it. The constructor lays out an order
 * list, name, code and registration-date ranges and an inactive-clients box in the ReportWindow
 * body. The chosen order decides whether the name range can be edited. Printing turns the fields
 * into a request, reads that into a filter, asks where to print, prints and closes. The global
 * FoRelCadCliFor is bound through ref_, and openRelCadCliFor hands that pointer to showSingle,
 * which creates the window only when there is none.
 */
#include "reports/ui/RelCadCliFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <optional>

#include "reports/CadastroCompleto.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Guard.h"

namespace reports {

TFoRelCadCliFor* FoRelCadCliFor = nullptr;

TFoRelCadCliFor::TFoRelCadCliFor(QWidget* parent)
    : ReportWindow("FoRelCadCliFor", kCadastroCompletoCaption, parent), ref_(FoRelCadCliFor, this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CbOrdem = entryList(this, "CbOrdem", 160);
    CbOrdem->addItems({kOrdemAlfabetica, kOrdemCodigo});
    // With no order chosen the combo's text is empty, so the CbOrdemChange call at the end of the
    // constructor disables both name fields until "Alfabetica" is picked.
    CbOrdem->setCurrentIndex(-1);
    EdNomeInicial = field(this, "EdNomeInicial", kNomeInicialPadrao);
    EdNomeFinal = field(this, "EdNomeFinal", kNomeFinalPadrao);
    EdNomeInicial->setMaxLength(40);
    EdNomeFinal->setMaxLength(40);
    EdCodigoInicial = field(this, "EdCodigoInicial");
    EdCodigoFinal = field(this, "EdCodigoFinal");
    for (QLineEdit* e : {EdCodigoInicial, EdCodigoFinal}) {
        // Six digit positions, with unfilled positions shown as spaces; the mask limits only what
        // can be typed.
        e->setInputMask(QStringLiteral("000000; "));
        e->setFixedWidth(80);
    }
    // Together with the 999999 below, the default range covers every six-digit code.
    EdCodigoInicial->setText(QStringLiteral("000000"));
    EdCodigoFinal->setText(QStringLiteral("999999"));
    EdDataInicial = dateField(this, "EdDataInicial");
    EdDataFinal = dateField(this, "EdDataFinal");
    for (QLineEdit* e : {EdDataInicial, EdDataFinal})
        e->setFixedWidth(100);
    CkInativos = new QCheckBox(QStringLiteral("Imprimir inativos"), this);
    CkInativos->setObjectName(QStringLiteral("CkInativos"));
    CkInativos->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ordem"), CbOrdem);
    form->addRow(QStringLiteral("Nome inicial"), EdNomeInicial);
    form->addRow(QStringLiteral("Nome Final"), EdNomeFinal);
    form->addRow(QStringLiteral("Codigo inicial"), EdCodigoInicial);
    form->addRow(QStringLiteral("Codigo final"), EdCodigoFinal);
    form->addRow(QStringLiteral("Data Cad. Inicial"), EdDataInicial);
    form->addRow(QStringLiteral("Data Cad. Final"), EdDataFinal);
    form->addRow(QString(), CkInativos);
    body()->addLayout(form);
    finishLayout(460, 300);

    // Connecting the signal does not run the handler, so it is called once here to match the
    // starting empty order.
    desktop::onSignal(CbOrdem, &QComboBox::currentTextChanged, this, QString(), [this] { CbOrdemChange(); });
    CbOrdemChange();
}

void TFoRelCadCliFor::CbOrdemChange()
{
    // An exact text match: only "Alfabetica" enables the name range, and "Codigo" or no choice
    // disables it.
    const bool byName = CbOrdem->currentText() == kOrdemAlfabetica;
    EdNomeInicial->setEnabled(byName);
    EdNomeFinal->setEnabled(byName);
}

void TFoRelCadCliFor::FormShow()
{
    CbOrdem->setFocus();
}

CadastroCompletoRequest TFoRelCadCliFor::request() const
{
    CadastroCompletoRequest r;
    // The branch comes from the login, not from any field, so the report covers only the logged-in
    // branch.
    r.filial = shell::loginContext().Filial;
    r.ordem = CbOrdem->currentText();
    r.nomeInicial = EdNomeInicial->text();
    r.nomeFinal = EdNomeFinal->text();
    r.codigoInicial = EdCodigoInicial->text();
    r.codigoFinal = EdCodigoFinal->text();
    r.dataInicial = EdDataInicial->text();
    r.dataFinal = EdDataFinal->text();
    r.imprimirInativos = CkInativos->isChecked();
    return r;
}

void TFoRelCadCliFor::BotaoImprimirClick()
{
    // Read before anything is asked: a wrong entry prints nothing and logs nothing.
    const std::optional<CadastroCompletoFiltro> filtro = readCadastroCompleto(request());
    if (!filtro)
        return;
    // When no destination is chosen, nothing prints and the window stays open with its entries.
    if (!choosePrintAsLeft(true))
        return;
    printCadastroCompleto(*filtro);
    // WA_DeleteOnClose is set, so closing also destroys the window.
    close();
}

QWidget* openRelCadCliFor()
{
    return desktop::showSingle<TFoRelCadCliFor>(FoRelCadCliFor);
}

}  // namespace reports
