/*
 * Builds and opens the read-only modal window that lists a client's change-log rows. The
 * constructor reads the rows through changeLogRows for the branch and code given and copies them
 * into a QStandardItemModel as non-editable text items under the captions of
 * kChangeLogConsultColumns. The grid's column widths come from the same table. The overload
 * without arguments takes the client from DMClifor's current clifor row; the other checks the
 * permission and turns a store error during reading into a message instead of a window.
 */
#include "clifor/ui/ConsultaLogAlteracao.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "clifor/ChangeLog.h"
#include "clifor/DMClifor.h"
#include "clifor/Location.h"
#include "common/Permissions.h"
#include "common/StoreError.h"
#include "common/ui/WindowParts.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace clifor {

namespace {
constexpr int kWidth = 545;
constexpr int kHeight = 400;
constexpr int kPanelHeight = 46;
}  // namespace

TfoConsultaLogAlteraClifor::TfoConsultaLogAlteraClifor(int filial, qint64 code, const QString& nome,
                                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfoConsultaLogAlteraClifor"));
    setWindowTitle(changeLogConsultCaption(code, nome));
    resize(kWidth, kHeight);
    // Centred on the primary screen's available area, and skipped when there is no primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = common::boldLabel(QString::fromUtf8(kChangeLogPanelText), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(Panel1);

    QStringList captions;
    for (const ConsultColumn& c : kChangeLogConsultColumns)
        captions << QString::fromUtf8(c.caption);
    model_.setHorizontalHeaderLabels(captions);
    // The rows are read inside the constructor, so a store::Error thrown here leaves no window;
    // ConsultaLogAlteracaoCliFor catches it.
    const QList<QStringList> rows =
        changeLogRows(store::Aliases::database(QString::fromLatin1(kCompanyAlias)), filial, code);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        // A row's texts fill the columns from the left; a row shorter than the captions leaves its
        // last cells empty.
        for (const QString& text : row) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            items << item;
        }
        model_.appendRow(items);
    }
    DBGrid1 = common::namedGrid("DBGrid1", &model_, this);
    // Widths are taken index by index from the same table as the captions, so each width matches
    // its caption.
    for (int i = 0; i < static_cast<int>(kChangeLogConsultColumns.size()); ++i)
        DBGrid1->setColumnWidth(i, kChangeLogConsultColumns[static_cast<std::size_t>(i)].width);
    layout->addWidget(DBGrid1, 1);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void ConsultaLogAlteracaoCliFor(int filial, qint64 code, const QString& nome)
{
    // The permission is asked only when the login controls permissions; a refusal returns without
    // opening the window.
    if (shell::loginContext().ControlaPermissoes &&
        !common::PermissaoOperador(QString::fromLatin1(kChangeLogPermission), true))
        return;
    // The unique_ptr owns the window, so it is destroyed when this function returns after the
    // modal loop ends.
    std::unique_ptr<TfoConsultaLogAlteraClifor> window;
    try {
        window = std::make_unique<TfoConsultaLogAlteraClifor>(filial, code, nome);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao ler o log de alteração : "), e);
        return;
    }
    desktop::execModal(*window);
}  // released when it closes

void ConsultaLogAlteracaoCliFor()
{
    // Without the data module there is no current client row to read.
    if (!DMClifor)
        return;
    const store::Table& t = DMClifor->clifor();
    ConsultaLogAlteracaoCliFor(t.value(QStringLiteral("Filial")).toInt(),
                               t.value(QStringLiteral("Cod_Clifor")).toLongLong(),
                               t.value(QStringLiteral("NOME")).toString());
}

}  // namespace clifor
