// The register's doors to the outside on "Endereço": the state's SINTEGRA page, the
// country list from the reference database and the municipality-code correction.
#include "clifor/ui/CadastroCliFor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "clifor/DMClifor.h"
#include "common/OutsidePrograms.h"
#include "consult/ui/AtualizaCodMunicipio.h"
#include "desktop/Outside.h"
#include "desktop/ui/Guard.h"
#include "store/Table.h"

namespace clifor {

namespace {

QPushButton* smallButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setMaximumWidth(28);
    b->setAutoDefault(false);
    return b;
}

// Puts `button` right after `anchor`: in the anchor's row when the anchor already stands
// in a row of buttons, else in the anchor's grid cell, which becomes such a row.
void placeBeside(QWidget* anchor, QPushButton* button)
{
    QWidget* parent = anchor->parentWidget();
    if (auto* row = qobject_cast<QBoxLayout*>(parent->layout())) {
        row->insertWidget(row->indexOf(anchor) + 1, button);
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(parent->layout());
    const int at = grid ? grid->indexOf(anchor) : -1;
    if (at < 0)
        return;
    int r = 0, c = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &r, &c, &rows, &columns);
    grid->removeWidget(anchor);
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(anchor);
    line->addWidget(button);
    line->addStretch(1);
    grid->addWidget(holder, r, c, rows, columns);
}

}  // namespace

void TFoCadastroCliFor::buildOutsideButtons()
{
    BtnSintegra = smallButton(QStringLiteral("W"), QStringLiteral("BtnSintegra"),
                              QStringLiteral("Abre a pagina da receita estadual de acordo com a UF do cliente. Permite "
                                             "consultar a situação diretamente na uf."),
                              TabEndereco);
    if (QWidget* uf = fieldControl(QStringLiteral("ESTADO")))
        placeBeside(uf, BtnSintegra);

    BtnAtualizaPaises = smallButton(QStringLiteral("A"), QStringLiteral("BtnAtualizaPaises"),
                                    QStringLiteral("Clique aqui para atualizar a tabela"), TabEndereco);
    placeBeside(CbPais, BtnAtualizaPaises);

    BtnAtualizaCodMunicipio =
        smallButton(QStringLiteral("A"), QStringLiteral("BtnAtualizaCodMunicipio"),
                    QStringLiteral("Clique aqui para acionar a correção e atualização de códigos de municípios"),
                    TabEndereco);
    placeBeside(BtnCodMunicipio, BtnAtualizaCodMunicipio);

    desktop::onSignal(BtnSintegra, &QPushButton::clicked, this, QString(), [this] { BtnSintegraClick(); });
    desktop::onSignal(BtnAtualizaPaises, &QPushButton::clicked, this, QString(), [this] { BtnAtualizaPaisesClick(); });
    desktop::onSignal(BtnAtualizaCodMunicipio, &QPushButton::clicked, this, QString(), [this] { BtnAtualizaCodMunicipioClick(); });
}

void TFoCadastroCliFor::BtnSintegraClick()
{
    desktop::outside().setClipboardText(fieldText(QStringLiteral("CGC")));
    common::PaginaSintegra(fieldText(QStringLiteral("ESTADO")).toUpper());
}

void TFoCadastroCliFor::BtnAtualizaPaisesClick()
{
    common::AtualizaPaises();
    // The country list is read again, still showing the country of the box.
    DMClifor->paises().refresh();
    fillPaises();
    if (auto* code = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("Cod_Pais"))))
        CbPais->setCurrentIndex(CbPais->findData(code->text()));
}

void TFoCadastroCliFor::BtnAtualizaCodMunicipioClick()
{
    consult::AbreAtualizaCodMunicipio(this);
}

}  // namespace clifor
