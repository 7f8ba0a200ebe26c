/*
 * Prints a browse screen's grid as a text report after the operator adjusts its columns.
 * RelatorioPadrao saves the grid's columns as the screen's layout file the first time, opens
 * TfoRelatorioPadrao over the grid's own model with that layout applied, and then runs the print
 * dialog. printGridRows then prints with the dialog's header while the screen's window is
 * disabled. The dialog's buttons only decide what happens to the layout file (saved, kept as it
 * was, or deleted), and each one accepts, so printing goes on after any of them.
 */
#include "reports/ui/RelatorioPadrao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ModelRows.h"
#include "common/ui/ColumnLayout.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "reports/TextReport.h"
#include "reports/ui/ReportFields.h"

namespace reports {

namespace {

// Tooltip of the layout grid, telling the operator how to pick, reorder and resize columns.
const char* const kHint = "Clique na seta (parte superior) para adicionar ou remover colunas; Altere a ordem das "
                          "colunas; Aumente ou diminua o tamanho das colunas;";

// Bold buttons with a tooltip but no object name, used only for the dialog's three buttons.
QPushButton* boldButton(QWidget* parent, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setToolTip(hint);
    return b;
}

}  // namespace

// For example, the name "Clientes" gives "Clientes.cfg" inside the report layout folder.
QString layoutFile(const QString& layoutName)
{
    return QDir(desktop::Paths::relCfgDir()).filePath(layoutName + QStringLiteral(".cfg"));
}

TfoRelatorioPadrao::TfoRelatorioPadrao(QTableView* source, const QString& layoutFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint), layoutFile_(layoutFile)
{
    setObjectName(QStringLiteral("foRelatorioPadrao"));
    setWindowTitle(QStringLiteral("Aguarde o procedimento..."));
    setFixedSize(850, 235);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Escolha as colunas presentes no relatório, e configure o "
                                             "posicionamento e tamanho através do grid :"),
                              this));
    Grade = new QTableView(this);
    Grade->setFixedSize(820, 135);
    // Shares the source grid's model, so the rows printed are the screen's own rows and its data
    // is not copied.
    Grade->setModel(source->model());
    Grade->setToolTip(QString::fromUtf8(kHint));
    Grade->verticalHeader()->hide();
    Grade->horizontalHeader()->setSectionsMovable(true);
    // Starts from the screen's current header state (order, widths, hidden columns), then applies
    // the saved layout on top of it.
    Grade->horizontalHeader()->restoreState(source->horizontalHeader()->saveState());
    common::loadColumns(Grade->horizontalHeader(), layoutFile_);
    // The column chooser: the corner arrow, or a right click on the titles.
    Grade->setCornerButtonEnabled(true);
    Grade->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grade->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &TfoRelatorioPadrao::chooseColumns);
    // The first button child found is taken as the corner button; without one, only a right click
    // on the titles opens the chooser.
    if (auto* corner = Grade->findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, &TfoRelatorioPadrao::chooseColumns);
    top->addWidget(Grade);

    auto* buttons = new QHBoxLayout;
    BtConfirmar = boldButton(this, QStringLiteral("Confirmar"),
                             QStringLiteral("Clique para salvar o layout do relatório e em seguida imprimir..."));
    BtCancelar = boldButton(this, QStringLiteral("Cancelar"),
                            QStringLiteral("Clique para sair sem salvar o layout do relatório e em seguida imprimir..."));
    BtRestaurar = boldButton(this, QStringLiteral("Restaurar"),
                             QStringLiteral("Clique para sair sem salvar e restaurar o layout original do relatório e em "
                                            "seguida imprimir..."));
    // Every button ends in finish, which records the choice and accepts the dialog; only the
    // cancel button passes an error caption to onSignal.
    desktop::onSignal(BtConfirmar, &QPushButton::clicked, this, QString(), [this] { finish(Choice::Confirmar); });
    desktop::onSignal(BtCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { finish(Choice::Cancelar); });
    desktop::onSignal(BtRestaurar, &QPushButton::clicked, this, QString(), [this] { finish(Choice::Restaurar); });
    buttons->addStretch();
    buttons->addWidget(BtConfirmar);
    buttons->addWidget(BtCancelar);
    buttons->addWidget(BtRestaurar);
    top->addLayout(buttons);
}

void TfoRelatorioPadrao::chooseColumns()
{
    QMenu menu(this);
    QHeaderView* header = Grade->horizontalHeader();
    // Entries follow the visual order, so the menu lists the columns as they appear, each checked
    // while its column is shown.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        QAction* a = menu.addAction(Grade->model()->headerData(logical, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!header->isSectionHidden(logical));
        // Each toggle changes the header at once; the menu keeps no state after it closes.
        desktop::onSignal(a, &QAction::toggled, this, QString(), [header, logical](bool on) {
            // At least one column stays.
            if (!on && header->count() - header->hiddenSectionCount() <= 1)
                return;
            header->setSectionHidden(logical, !on);
        });
    }
    menu.exec(QCursor::pos());
}

void TfoRelatorioPadrao::finish(Choice c)
{
    // Confirmar writes the header's current state to the layout file. Restaurar deletes the file,
    // so the next run saves the grid's own columns again. Cancelar leaves the file untouched.
    choice_ = c;
    if (c == Choice::Confirmar)
        common::saveColumns(Grade->horizontalHeader(), layoutFile_);
    else if (c == Choice::Restaurar)
        QFile::remove(layoutFile_);
    accept();
}

void printGridRows(const QString& title, QTableView* layout)
{
    PrintState& ps = printState();
    QAbstractItemModel& m = *layout->model();
    QHeaderView* header = layout->horizontalHeader();
    // A printed column: its model column and the text position where it starts.
    struct Column {
        int logical;
        int start;
    };
    QList<Column> columns;
    // Positions start at 1 and hidden columns take no space. For example, visible widths of 120
    // and 60 pixels give starts 1 and 21, and a third column would start at 31.
    int start = 1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns.append({logical, start});
        // Integer division, so a column narrower than 6 pixels adds nothing and the next column
        // starts at the same position.
        start += header->sectionSize(logical) / 6;
    }

    // A modeless progress window on the stack, shown while the rows are written and destroyed when
    // the function returns.
    QDialog progress(layout->window());
    progress.setWindowTitle(QStringLiteral("Aguarde o procedimento..."));
    progress.setFixedSize(428, 98);
    auto* box = new QVBoxLayout(&progress);
    box->addWidget(new QLabel(QStringLiteral("Gerando ") + title + QStringLiteral("..."), &progress));
    auto* bar = new QProgressBar(&progress);
    bar->setRange(0, m.rowCount());
    box->addWidget(bar);
    progress.show();

    ps.pageNumber = 0;
    ps.pageLength = ps.linesChosen;
    // A width of 160 applies only to graphic mode in landscape; every other combination prints 100
    // wide.
    ps.pageWidth = ps.mode == u'G' && ps.orientation == u'P' ? 160 : 100;
    ps.currentLine = 99;
    AbreRelatorio();
    LimpaPagina();
    common::forEachRow(m, [&](int row) {
        // The maximum is raised whenever the model reports more rows during the walk, so the bar
        // keeps pace with the rows actually printed.
        if (bar->maximum() < m.rowCount())
            bar->setMaximum(m.rowCount());
        bar->setValue(row + 1);
        ++ps.currentLine;
        if (ps.currentLine > ps.linesChosen - 5) {
            CabecalhoPagina(title, QString());
            ++ps.currentLine;
            for (const Column& c : columns)
                EscreveTexto(ps.currentLine, c.start, m.headerData(c.logical, Qt::Horizontal).toString().toUpper());
            ps.currentLine += 2;
        }
        for (const Column& c : columns)
            EscreveTexto(ps.currentLine, c.start, m.index(row, c.logical).data().toString());
        // Returning true keeps forEachRow walking through every row.
        return true;
    });
    // Prints the last page, which is usually only partly filled, and then closes the report.
    ImprimePagina();
    FechaRelatorio();
}

void RelatorioPadrao(const QString& title, QTableView* grid, const QString& layoutName)
{
    // The screen's window is disabled only while rows print, and it is enabled again on both the
    // normal path and the error path.
    QWidget* frozen = grid ? grid->window() : nullptr;
    try {
        QDir().mkpath(desktop::Paths::relCfgDir());
        const QString file = layoutFile(layoutName);
        // The first run for a screen stores the grid's own column state as its layout.
        if (!QFile::exists(file))
            common::saveColumns(grid->horizontalHeader(), file);
        TfoRelatorioPadrao window(grid, file, grid->window());
        // The dialog's choice is not read here: however the dialog closes, the run continues to
        // the print dialog with the columns the dialog shows.
        desktop::execModal(window);
        // Refusing the print dialog or the confirmation returns before the window is disabled.
        if (!choosePrint())
            return;
        if (frozen)
            frozen->setEnabled(false);
        printGridRows(title, window.Grade);
        if (frozen)
            frozen->setEnabled(true);
    } catch (const std::exception& e) {
        // Any exception from the steps above ends here: the window is enabled again and the
        // message is shown in the local encoding.
        if (frozen)
            frozen->setEnabled(true);
        desktop::dialogs().messageDlg(QStringLiteral("Erro ao gerar relatório padronizado :\n\n") +
                                          QString::fromLocal8Bit(e.what()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
    }
}

}  // namespace reports
