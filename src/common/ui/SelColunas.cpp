/*
 * Builds a checklist of the header's sections in their visual order, each item keeping its logical
 * section index. OK writes the ticks back as shown or hidden sections. SelecionaColunas runs the
 * dialog modally on the stack, so the header changes only when OK is pressed with at least one
 * tick; closing the dialog any other way leaves the header as it was.
 */
#include "common/ui/SelColunas.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"

namespace common {

TSelColunas::TSelColunas(QHeaderView* header, QWidget* parent) : QDialog(parent), header_(header)
{
    setWindowTitle(QStringLiteral("Sel. Colunas"));
    auto* layout = new QVBoxLayout(this);
    ListaColunas = new QListWidget(this);
    ListaColunas->setObjectName(QStringLiteral("ListaColunas"));
    layout->addWidget(ListaColunas);
    // In the order the list shows them.
    for (int visual = 0; visual < header->count(); ++visual) {
        // setSectionHidden takes logical indexes, so each item stores its logical index in
        // UserRole. Example: a column dragged to the front is listed first but is still hidden by
        // its own logical number.
        const int logical = header->logicalIndex(visual);
        auto* item = new QListWidgetItem(
            header->model()->headerData(logical, Qt::Horizontal).toString(), ListaColunas);
        item->setData(Qt::UserRole, logical);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticks start from the current visibility, so pressing OK without changes leaves the
        // header as it was.
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
    }
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(BtnOk);
    desktop::onSignal(BtnOk, &QPushButton::clicked, this, QString(), [this] { BtnOkClick(); });
    resize(260, 420);
}

void TSelColunas::BtnOkClick()
{
    int ticked = 0;
    for (int i = 0; i < ListaColunas->count(); ++i)
        ticked += ListaColunas->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // With nothing ticked the dialog stays open and no section changes.
    if (ticked == 0) {
        desktop::dialogs().messageDlg(QStringLiteral("Sel. ao menos uma coluna"), desktop::MsgKind::Warning,
                                      desktop::Buttons::Ok);
        return;
    }
    // Every listed section is set: ticked sections are shown, unticked ones hidden.
    for (int i = 0; i < ListaColunas->count(); ++i) {
        QListWidgetItem* item = ListaColunas->item(i);
        header_->setSectionHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    }
    accept();
}

void SelecionaColunas(QHeaderView* header, QWidget* parent)
{
    TSelColunas dialog(header, parent);
    desktop::execModal(dialog);
}

}  // namespace common
