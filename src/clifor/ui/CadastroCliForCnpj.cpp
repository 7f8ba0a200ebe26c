// The register's door to the federal CNPJ consult: "?" beside the CPF/CNPJ box.
#include "clifor/ui/CadastroCliFor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "consult/ui/ConsultaCnpj.h"
#include "desktop/Outside.h"
#include "desktop/ui/Guard.h"

namespace clifor {

void TFoCadastroCliFor::buildCnpjButton()
{
    auto* cgc = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("CGC")));
    BtnConsultaCnpj = new QPushButton(QStringLiteral("?"), TabEndereco);
    BtnConsultaCnpj->setObjectName(QStringLiteral("BtnConsultaCnpj"));
    BtnConsultaCnpj->setToolTip(QStringLiteral("Consulta Situação Cnpj Site Receita"));
    BtnConsultaCnpj->setMaximumWidth(28);
    BtnConsultaCnpj->setAutoDefault(false);
    BtnConsultaCnpj->setFocusPolicy(Qt::NoFocus);  // Enter and Tab go on to the next box
    // It shares the box's cell, right after it.
    auto* grid = cgc ? qobject_cast<QGridLayout*>(cgc->parentWidget()->layout()) : nullptr;
    if (grid) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(cgc), &row, &column, &rows, &columns);
        grid->removeWidget(cgc);
        auto* holder = new QWidget(cgc->parentWidget());
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        line->addWidget(cgc);
        line->addWidget(BtnConsultaCnpj);
        line->addStretch(1);
        grid->addWidget(holder, row, column, rows, columns);
    }
    desktop::onSignal(BtnConsultaCnpj, &QPushButton::clicked, this, QString(), [this] { BtnConsultaCnpjClick(); });
}

void TFoCadastroCliFor::BtnConsultaCnpjClick()
{
    const QString cnpj = fieldText(QStringLiteral("CGC"));
    desktop::outside().setClipboardText(cnpj);
    // The boxes "Marcar no Cliente" fills: CNPJ, name, street, number, complement,
    // district, postal code, city, state.
    consult::CnpjTargets targets;
    const char* columns[] = {"CGC", "NOME", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "COD_CEPEND", "CIDADE", "ESTADO"};
    for (int i = 0; i < consult::kMarkTargetCount; ++i)
        targets[i] = qobject_cast<QLineEdit*>(fieldControl(QString::fromLatin1(columns[i])));
    consult::ConsultaCnpj(cnpj, true, targets);
}

}  // namespace clifor
