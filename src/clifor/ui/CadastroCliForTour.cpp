#include "clifor/ui/CadastroCliForTour.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "clifor/DMClifor.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ui/SelColunas.h"
#include "common/ui/SelecaoMultipla.h"
#include "reports/ui/RelatorioPadrao.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "desktop/ui/Tour.h"
#include "store/GridModel.h"

namespace clifor {

namespace {

// A new client typed in, as the operator has it on screen just before "Gravar".
TFoCadastroCliFor* typeNewClient()
{
    TFoCadastroCliFor* w = AbreCadastroCliFor();
    w->resize(1024, 768);
    if (w->state() != TFoCadastroCliFor::State::Browse)
        w->BtnCancelarClick();
    const qint64 code =
        readIntervals(DMClifor->limitcod(), shell::loginContext().Filial).of(CodeKind::Clientes).nextCode();
    desktop::queueModalHandler([code](QDialog& d) {
        auto* prompt = qobject_cast<QInputDialog*>(&d);
        if (!prompt)
            return int(QDialog::Rejected);
        prompt->setTextValue(QString::number(code));
        return int(QDialog::Accepted);
    });
    w->BtnIncluirClick();
    if (w->state() != TFoCadastroCliFor::State::Insert)
        return nullptr;
    const std::pair<const char*, const char*> typed[] = {
        {"NOME", "PADARIA BOM PAO LTDA"}, {"FANTASIA", "BOM PAO"},      {"E_Mail", "contato@bompao.com.br"},
        {"CGC", "11222333000181"},        {"ENDERECO", "RUA DA PRAIA"}, {"NUMERO", "1250"},
        {"BAIRRO", "CENTRO"},             {"CIDADE", "PORTO ALEGRE"},   {"ESTADO", "RS"},
        {"COD_CEPEND", "90020000"},       {"DDDFone1", "51"},           {"TELEFONE1", "32215566"},
    };
    for (const auto& [column, text] : typed) {
        if (auto* box = qobject_cast<QLineEdit*>(w->fieldControl(QString::fromLatin1(column))))
            box->setText(QString::fromUtf8(text));
    }
    if (w->fieldText(QStringLiteral("Cod_Pais")).isEmpty())
        qobject_cast<QLineEdit*>(w->fieldControl(QStringLiteral("Cod_Pais")))->setText(QStringLiteral("1058"));
    return w;
}

}  // namespace

void registerCadastroCliForTourSteps()
{
    tour::addStep(QStringLiteral("TFoCadastroCliFor"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        return w;
    });
    tour::addStep(QStringLiteral("TSelColunas"), []() -> QWidget* {
        // The column choice of the register's list, as a right click on its titles opens it.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        auto* dlg = new common::TSelColunas(w->DBGrid1->horizontalHeader(), w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        return dlg;
    });
    tour::addStep(QStringLiteral("TFoSelecaoMultipla"), []() -> QWidget* {
        // The pick list of the branch's clients, as the list's search button opens it.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        auto* dlg = new common::TFoSelecaoMultipla(TFoCadastroCliFor::clientPickSource(), w->EdPesquisa, w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        dlg->Valor->setText(QStringLiteral("SIL"));
        dlg->Localizar();
        dlg->AdicionaItem();
        return dlg;
    });
    tour::addStep(QStringLiteral("TfoRelatorioPadrao"), []() -> QWidget* {
        // "Imprimir": the columns of the report, over the list's rows.
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        auto* dlg = new reports::TfoRelatorioPadrao(w->DBGrid1, reports::layoutFile(QStringLiteral("FoCadastroCliFor")), w);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        return dlg;
    });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Endereco"), []() -> QWidget* {
        TFoCadastroCliFor* w = AbreCadastroCliFor();
        w->resize(1024, 768);
        if (w->listModel().rowCount() == 0)
            return nullptr;
        w->DBGrid1->setCurrentIndex(w->listModel().index(0, 0));
        w->BtnAlterarClick();
        return w->state() == TFoCadastroCliFor::State::Alter ? w : nullptr;
    });
    // The other record tabs of the same alteration.
    const QList<std::pair<const char*, QWidget* TFoCadastroCliFor::*>> tabs{
        {"TFoCadastroCliFor_DadosComplementares", &TFoCadastroCliFor::TabComplementares},
        {"TFoCadastroCliFor_Observacoes", &TFoCadastroCliFor::TabObservacoes},
        {"TFoCadastroCliFor_Credito", &TFoCadastroCliFor::TabCredito}};
    for (const auto& [name, tab] : tabs) {
        tour::addStep(QString::fromLatin1(name), [tab]() -> QWidget* {
            TFoCadastroCliFor* w = FoCadastroCliFor;
            if (!w || w->state() != TFoCadastroCliFor::State::Alter || !w->PageControl1->isTabVisible(
                                                                            w->PageControl1->indexOf(w->*tab)))
                return nullptr;
            w->PageControl1->setCurrentWidget(w->*tab);
            return w;
        });
    }
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Incluir"), []() -> QWidget* { return typeNewClient(); });
    tour::addStep(QStringLiteral("TFoCadastroCliFor_Gravar"), []() -> QWidget* {
        // "Gravar" on the client typed in: back on the list, on the saved client.
        TFoCadastroCliFor* w = FoCadastroCliFor;
        if (!w || w->state() != TFoCadastroCliFor::State::Insert)
            w = typeNewClient();
        if (!w)
            return nullptr;
        w->BtnGravar->click();
        return w->state() == TFoCadastroCliFor::State::Browse ? w : nullptr;
    });
}

}  // namespace clifor
