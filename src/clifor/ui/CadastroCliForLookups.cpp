// The register's pick lists (the search buttons beside the code boxes and the list's own
// search button), the standard report of the list, and what the window keeps between
// openings.

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/Parameters.h"
#include "common/ui/SelecaoMultipla.h"
#include "reports/ui/RelatorioPadrao.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "desktop/ui/Guard.h"

namespace clifor {

namespace {

const QString kCompany = QString::fromLatin1(kCompanyAlias);

// Builds a pick list over one table of the company database. It names the column that holds the
// code and the column shown beside it, and sets how many entries may be picked: one by default,
// while the NF-e stamps list passes 10.
common::SelectionSource pickSource(const QString& table, const char* code, const char* description, int limit = 1)
{
    common::SelectionSource s;
    s.db = store::Aliases::database(kCompany);
    s.table = table;
    s.codeColumn = QString::fromLatin1(code);
    s.descriptionColumn = QString::fromLatin1(description);
    s.limit = limit;
    return s;
}

}  // namespace

// Puts a search button beside a code box or list and wires it up. If the form's layout is a
// horizontal line, the button is appended to it. If it is a grid, the field's cell becomes a
// holder with the field, the button and a stretch. With any other layout the button is created but
// placed in no layout. `source` is called again on each click, so what it reads from the login is
// current at that moment.
QPushButton* TFoCadastroCliFor::addSearchButton(QWidget* field, const QString& hint,
                                                std::function<common::SelectionSource()> source)
{
    QWidget* form = field->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(form->layout());
    auto* button = new QPushButton(form);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(hint);
    button->setFixedWidth(26);
    button->setFocusPolicy(Qt::NoFocus);  // Enter and Tab go on to the next box
    button->setEnabled(false);  // only while a record is being edited
    if (auto* line = qobject_cast<QHBoxLayout*>(form->layout())) {
        // A code box with its list: the button goes after them.
        line->addWidget(button);
    } else if (grid) {
        // getItemPosition overwrites these. The field's span is kept so the holder takes the same
        // room the field had.
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
        // The field leaves the grid first, so the grid holds no item for it once the holder takes
        // over its cell.
        grid->removeWidget(field);
        auto* cell = new QWidget(form);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        line->addWidget(field);
        line->addWidget(button);
        line->addStretch(1);
        grid->addWidget(cell, row, column, rows, columns);
    }
    // The pick list writes the chosen code into the box itself, so whatever the pick leaves in the
    // box is what the following steps read.
    desktop::onSignal(button, &QPushButton::clicked, this, QString(), [this, field, source] {
        if (auto* box = qobject_cast<QLineEdit*>(field)) {
            common::SelecaoMultipla(source(), box);
        } else if (auto* list = qobject_cast<QComboBox*>(field)) {
            // A list holds the code as the data of its entries; the pick list works on its code.
            QLineEdit code;
            code.setText(list->currentData().toString());
            common::SelecaoMultipla(source(), &code);
            // If the picked code is not among the list's entries, for example an empty code, the
            // list falls back to its first entry.
            const int at = list->findData(code.text());
            list->setCurrentIndex(at >= 0 ? at : 0);
        }
        // What the pick put there counts as typed.
        for (const Binding& b : bindings_) {
            if (b.control == field && b.hold == Hold::Bound) {
                writeBound(b);
                if (auto* box = qobject_cast<QLineEdit*>(field))
                    keepCodeInStep(b.column, box->text());
            }
        }
        // The country code box has CbPais as its partner list. After a pick, the list moves to the
        // same country, and a code it does not hold leaves the list where it was.
        if (field == fieldControl(QStringLiteral("Cod_Pais"))) {
            const int at = CbPais->findData(static_cast<QLineEdit*>(field)->text());
            if (at >= 0)
                CbPais->setCurrentIndex(at);
        }
    });
    pickButtons_.append(button);
    return button;
}

void TFoCadastroCliFor::buildSearchButtons()
{
    BtnPesqMunicipio = addSearchButton(fieldControl(QStringLiteral("CodMunicipio")),
                                       QStringLiteral("Clique para pesquisar o codigo do municipio"),
                                       [] { return pickSource(QStringLiteral("MUNIC.DB"), "CoMunicipio", "NoMunicipio"); });
    BtnPesqPais = addSearchButton(fieldControl(QStringLiteral("Cod_Pais")),
                                  QStringLiteral("Clique para pesquisar o codigo do pais"),
                                  [] { return pickSource(QStringLiteral("PAISES.DB"), "CODIGO", "NOME"); });
    // The three activity boxes share this one source. Its entries are ordered by description
    // instead of the default order.
    auto activities = [] {
        common::SelectionSource s = pickSource(QStringLiteral("RamoAtiv.DB"), "Codigo", "Descricao");
        s.orderColumn = QStringLiteral("Descricao");
        return s;
    };
    const QString activityHint = QStringLiteral("Clique para pesquisar o ramo de atividade");
    BtnPesqRamo1 = addSearchButton(fieldControl(QStringLiteral("Cod_RamoAtiv")), activityHint, activities);
    BtnPesqRamo2 = addSearchButton(fieldControl(QStringLiteral("Cod_RamoAtiv2")), activityHint, activities);
    BtnPesqRamo3 = addSearchButton(fieldControl(QStringLiteral("Cod_RamoAtiv3")), activityHint, activities);
    BtnPesqContas = addSearchButton(fieldControl(QStringLiteral("CODCONTABI")),
                                    QStringLiteral("Clique para pesquisar a conta contabil"), [] {
                                        common::SelectionSource s = pickSource(QStringLiteral("Contas.DB"),
                                                                               "Cod_Reduz", "NOME");
                                        // Installation 78 keeps its chart of accounts under branch 3.
                                        const shell::LoginContext& ctx = shell::loginContext();
                                        // Only accounts whose Filial equals the value
                                        // rules::accountsBranch gives for the login's FatModNf and
                                        // branch are offered. The value is read when the button is
                                        // clicked.
                                        s.equals = {{QStringLiteral("Filial"), rules::accountsBranch(ctx.FatModNf, ctx.Filial)}};
                                        return s;
                                    });
    BtnPesqCarimbos = addSearchButton(fieldControl(QStringLiteral("CodCarimbosAdiNFE")),
                                      QStringLiteral("Clique para escolher os carimbos da NF-e"),
                                      [] { return pickSource(QStringLiteral("Carimbo.DB"), "Car_Codigo", "CAR_DESC1", 10); });
}

// The list is switched to code order first. The search text is cleared only when the order really
// changes, so text typed for another order is never taken as a code. The pick list then writes the
// chosen code into EdPesquisa.
void TFoCadastroCliFor::BtnPesquisaCodigoClick()
{
    if (order_ != RegisterOrder::Codigo)
        EdPesquisa->clear();
    applyOrder(RegisterOrder::Codigo);
    common::SelecaoMultipla(clientPickSource(), EdPesquisa);
}

common::SelectionSource TFoCadastroCliFor::clientPickSource()
{
    const shell::LoginContext& ctx = shell::loginContext();
    common::SelectionSource s;
    // The database comes from databaseFor for this table and login, not from the company alias the
    // other pick lists use.
    s.db = databaseFor(QStringLiteral("CLIFOR.DB"), ctx);
    s.table = QStringLiteral("CLIFOR.DB");
    s.codeColumn = QStringLiteral("Cod_Clifor");
    s.descriptionColumn = QStringLiteral("NOME");
    // Only clients and suppliers of the login's branch are offered, and just one may be picked.
    s.equals = {{QStringLiteral("Filial"), ctx.Filial}};
    s.limit = 1;
    return s;
}

void TFoCadastroCliFor::BtnImprimirClick()
{
    // The button stays off while the report runs, so a second click cannot start another report.
    BtnImprimir->setEnabled(false);
    reports::RelatorioPadrao(QStringLiteral("Relatório de Clientes e Fornecedores"), DBGrid1,
                             QStringLiteral("FoCadastroCliFor"));
    // Afterwards it comes back on only when the window is in Browse or Consult.
    BtnImprimir->setEnabled(state_ == State::Browse || state_ == State::Consult);
}

}  // namespace clifor
