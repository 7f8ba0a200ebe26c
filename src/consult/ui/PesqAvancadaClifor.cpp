/*
 * Builds the name-search dialog as a grid over a NameSearchList made for the caller's fragment,
 * plus a "Fechar" button. A double-click on a valid row stores that row's code and name in
 * PesqAvancadaCodigo() and PesqAvancadaNome() and then accepts; "Fechar" rejects.
 * PesqAvancadaClifor() builds the window, shows a store error raised during construction and
 * returns false, and otherwise runs it modally and reports whether it was accepted.
 */
#include "consult/ui/PesqAvancadaClifor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "consult/ui/SearchWindows.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/GridModel.h"

namespace consult {

TfoPesqAvancadaClifor* foPesqAvancadaClifor = nullptr;

TfoPesqAvancadaClifor::TfoPesqAvancadaClifor(const QString& fragment, std::shared_ptr<store::Database> db,
                                             QWidget* parent)
    : QDialog(parent)
{
    if (!db)
        db = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    list_ = std::make_unique<NameSearchList>(std::move(db), fragment);
    // Set only after the list is built, so a constructor that throws never leaves the global
    // pointing at a half-made window.
    foPesqAvancadaClifor = this;

    setObjectName(QStringLiteral("foPesqAvancadaClifor"));
    setWindowTitle(QStringLiteral("Pesquisa Avançada de Clientes"));
    DBGrid1 = makeSearchGrid(this, &list_->model());
    DBGrid1->setColumnWidth(0, 62);
    DBGrid1->setColumnWidth(1, 334);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // Keeps the button from becoming the dialog's default, so Enter does not close the search.
    BtnFechar->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bar);
    resize(456, 319);

    desktop::onSignal(DBGrid1, &QTableView::doubleClicked, this, QString(), [this](const QModelIndex& index) {
        // Double-clicks on empty grid space give an invalid index and are ignored.
        if (index.isValid())
            DBGrid1DblClick(index.row());
    });
    desktop::onSignal(BtnFechar, &QPushButton::clicked, this, QString(), [this] { BtnFecharClick(); });
    // An empty result leaves the grid without a current row.
    if (list_->model().rowCount() > 0)
        DBGrid1->setCurrentIndex(list_->model().index(0, 0));
}

TfoPesqAvancadaClifor::~TfoPesqAvancadaClifor()
{
    // Clears the global only if no newer window has taken it.
    if (foPesqAvancadaClifor == this)
        foPesqAvancadaClifor = nullptr;
}

NameSearchList& TfoPesqAvancadaClifor::list()
{
    return *list_;
}

void TfoPesqAvancadaClifor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as a restore from minimized, keep the position the
    // operator left.
    if (event->spontaneous())
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfoPesqAvancadaClifor::DBGrid1DblClick(int row)
{
    // Both are written before accept() so the caller can read them once the modal run returns.
    PesqAvancadaCodigo() = list_->codeAt(row);
    PesqAvancadaNome() = list_->nameAt(row);
    accept();
}

void TfoPesqAvancadaClifor::BtnFecharClick()
{
    reject();
}

bool PesqAvancadaClifor(const QString& fragment, QWidget* parent)
{
    std::unique_ptr<TfoPesqAvancadaClifor> window;
    try {
        window = std::make_unique<TfoPesqAvancadaClifor>(fragment, nullptr, parent);
    } catch (const store::Error& e) {
        showSearchError(e);
        return false;
    }
    return desktop::execModal(*window) == QDialog::Accepted;
}

}  // namespace consult
