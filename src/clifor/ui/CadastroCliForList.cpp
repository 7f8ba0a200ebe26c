// The register's list: its order, its situation filter, the search and the positioning.
#include "clifor/ui/CadastroCliFor.h"
#include "clifor/Save.h"
#include <utility>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include "clifor/DMClifor.h"
#include "clifor/Deletion.h"
#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/RegisterData.h"
#include "clifor/ui/LimiteCodigo.h"
#include "common/ActivityLog.h"
#include "common/Lookups.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "consult/ui/PesqAvancadaClifor.h"
#include "consult/ui/PesquisaCliFor.h"
#include "consult/ui/SearchWindows.h"
#include "desktop/Busy.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "desktop/ui/Keyboard.h"
#include "desktop/ui/Guard.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/GridModel.h"
#include "store/Table.h"

namespace clifor {
store::GridModel& TFoCadastroCliFor::listModel()
{
    return *model_;
}

int TFoCadastroCliFor::currentCode() const
{
    if (!model_)
        return 0;
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? model_->fieldValue(i.row(), QStringLiteral("Cod_Clifor")).toInt() : 0;
}

void TFoCadastroCliFor::applySituation()
{
    const QString s = CbSituacao->currentText();
    const Situacao situacao = s == QLatin1String("Ativos")     ? Situacao::Ativos
                              : s == QLatin1String("Inativos") ? Situacao::Inativos
                                                               : Situacao::Todos;
    const shell::LoginContext& ctx = shell::loginContext();
    const int code = currentCode();
    try {
        DMClifor->applySituation(situacao, ctx);
        model_->setFilter(situationFilter(situacao, ctx));
        listInOrder(listIndex_);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao filtrar os clientes : "), e);
        return;
    }
    positionOn(code);
}

// The list in an order, from its first row. The branch is the leading field of every
// order: the list holds it as a range, which it seeks in without reading other branches.
void TFoCadastroCliFor::listInOrder(const QString& index)
{
    const int filial = shell::loginContext().Filial;
    model_->setIndexName(index);
    listIndex_ = index;
    model_->setRange({filial}, {filial});
    model_->reload();
}

void TFoCadastroCliFor::CbSituacaoClick()
{
    applySituation();
}

void TFoCadastroCliFor::applyOrder(RegisterOrder order)
{
    const int code = currentCode();
    order_ = order;
    {
        const QSignalBlocker block(CbOrdem);
        CbOrdem->setCurrentText(orderCaption(order));
    }
    try {
        // An operator who gave up on the order was told to leave the program: the cursor
        // may be closed, so nothing more is done with it here.
        if (!common::MudaIndice(DMClifor->clifor(), orderIndex(order)))
            return;
        listInOrder(orderIndex(order));
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao ordenar os clientes : "), e);
    }
    LbPesquisa->setText(orderLabel(order));
    positionOn(code);
    EdPesquisa->setFocus();
}

void TFoCadastroCliFor::CbOrdemChange()
{
    applyOrder(orderFromCaption(CbOrdem->currentText()));
}

void TFoCadastroCliFor::positionOn(int code)
{
    if (code <= 0)
        return;
    // The row is found by its key in the order the list is in.
    if (!DMClifor->findClient(shell::loginContext().Filial, code))
        return;
    QVariantList key;
    const store::Table& t = DMClifor->clifor();
    if (t.eof() && t.bof())
        return;
    const QVariantMap row = t.record();
    if (row.value(QStringLiteral("Cod_Clifor")).toInt() != code)
        return;
    for (const QString& f : t.indexFields())
        key << row.value(f);
    consult::moveToRow(DBGrid1, *model_, model_->findNearest(key));
}

void TFoCadastroCliFor::positionBy(const SearchKey& key)
{
    try {
        if (key.index != listIndex_) {
            // The register's cursor follows, so that the list and the cursor share one order.
            if (!common::MudaIndice(DMClifor->clifor(), key.index))
                return;
            listInOrder(key.index);
        }
        consult::moveToRow(DBGrid1, *model_, model_->findNearest(key.key));
    } catch (const store::Error& e) {
        consult::showSearchError(e);
    }
}

void TFoCadastroCliFor::EdPesquisaEnter()
{
    if (!rules::keepsSearchText(shell::loginContext().FatModNf))
        EdPesquisa->clear();
    if (!searchesByDialog(order_))
        return;
    const int code = consult::PesquisaCliFor(this);
    applyOrder(RegisterOrder::Codigo);
    if (code > 0)
        EdPesquisa->setText(QString::number(code));
}

void TFoCadastroCliFor::EdPesquisaChange(const QString& text)
{
    if (text.isEmpty() || !model_)
        return;
    const SearchKey key = searchKey(order_, shell::loginContext().Filial, text);
    if (key.invalid) {
        desktop::dialogs().messageDlg(QStringLiteral("Codigo invalido"), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        // The corrected text positions the list through the box's own change.
        EdPesquisa->setText(key.corrected);
        return;
    }
    positionBy(key);
}

void TFoCadastroCliFor::BtnPesqAvancadaClick()
{
    const QString fragment = EdPesquisa->text();
    if (fragment.isEmpty())
        return;
    if (!consult::PesqAvancadaClifor(fragment, this))
        return;
    applyOrder(RegisterOrder::Codigo);
    const QSignalBlocker block(EdPesquisa);
    EdPesquisa->setText(QString::number(consult::PesqAvancadaCodigo()));
    EdPesquisaChange(EdPesquisa->text());
}

// ---- states ----

}  // namespace clifor
