// Grid columns and window placements kept between runs.

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "common/ui/ColumnLayout.h"
#include "support/TestSupport.h"

namespace {

struct Grid {
    // Three rows, each column 60 wide, so a width of 120 is plainly restored and 60 plainly
    // designed.
    explicit Grid(int columns) : model(3, columns)
    {
        view.setModel(&model);
        for (int c = 0; c < columns; ++c)
            view.setColumnWidth(c, 60);
    }
    // model is declared before view, so the view is destroyed first and never refers to a
    // destroyed model.
    QStandardItemModel model;
    QTableView view;
};

TEST(ColumnLayoutTest, ColumnsComeBackAsTheOperatorLeftThem)
{
    testsupport::TempHome home;
    {
        Grid g(4);
        common::CarregaColunas(&g.view, "DBGridTeste");  // nothing saved yet: designed columns
        EXPECT_EQ(g.view.horizontalHeader()->hiddenSectionCount(), 0);
        g.view.setColumnWidth(2, 120);
        g.view.setColumnHidden(1, true);
        g.view.horizontalHeader()->moveSection(3, 0);
        // With false nothing is written; only the call with true saves the file.
        common::SalvaColunas(false, &g.view, "DBGridTeste");
        EXPECT_FALSE(QFile::exists(common::columnFile("DBGridTeste")));
        common::SalvaColunas(true, &g.view, "DBGridTeste");
    }
    // A new grid, as in a later run, gets back width 120, hidden column 1, and logical column 3 in
    // the first place.
    Grid g(4);
    common::CarregaColunas(&g.view, "DBGridTeste");
    EXPECT_EQ(g.view.columnWidth(2), 120);
    EXPECT_TRUE(g.view.isColumnHidden(1));
    EXPECT_EQ(g.view.horizontalHeader()->logicalIndex(0), 3);

    // Once the saved file is deleted, a fresh grid keeps its designed width of 60.
    common::ApagaColunas("DBGridTeste");
    Grid fresh(4);
    common::CarregaColunas(&fresh.view, "DBGridTeste");
    EXPECT_EQ(fresh.view.columnWidth(2), 60);
}

TEST(ColumnLayoutTest, UnusableFilesAreDeletedAndTheDesignedColumnsStay)
{
    testsupport::TempHome home;
    struct Case {
        const char* what;
        std::function<void(const QString& file)> write;
    };
    // Three files that no longer fit a four-column grid: saved for three columns, saved with every
    // column hidden, and a state that cannot be read.
    const QList<Case> cases{
        {"saved before a column was added",
         [](const QString&) {
             Grid old(3);
             old.view.setColumnWidth(0, 200);
             common::SalvaColunas(true, &old.view, "DBGridTeste");
         }},
        {"every column hidden",
         [](const QString&) {
             Grid g(4);
             for (int c = 0; c < 4; ++c)
                 g.view.setColumnHidden(c, true);
             common::SalvaColunas(true, &g.view, "DBGridTeste");
         }},
        {"not a column file",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Grid]\nState=@ByteArray(garbage)\n");
         }},
    };
    for (const Case& c : cases) {
        // Every case writes the same file and the load removes it, so each case starts without
        // one.
        const QString file = common::columnFile("DBGridTeste");
        c.write(file);
        ASSERT_TRUE(QFile::exists(file)) << c.what;
        Grid g(4);
        common::CarregaColunas(&g.view, "DBGridTeste");
        EXPECT_FALSE(QFile::exists(file)) << c.what;
        EXPECT_EQ(g.view.columnWidth(0), 60) << c.what;
        EXPECT_EQ(g.view.horizontalHeader()->hiddenSectionCount(), 0) << c.what;
    }
}

TEST(ColumnLayoutTest, WindowPlacementComesBack)
{
    testsupport::TempHome home;
    {
        QWidget w;
        w.setGeometry(40, 50, 640, 480);
        common::SalvaPosicaoJanela(&w, "FoTeste");
    }
    QWidget w;
    w.setGeometry(0, 0, 100, 100);
    // Only the size is checked: 640 by 480 comes back. A name saved under no placement leaves the
    // window as it was.
    common::PosicaoJanela(&w, "FoTeste");
    EXPECT_EQ(w.size(), QSize(640, 480));
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    common::PosicaoJanela(&other, "FoOutra");
    EXPECT_EQ(other.size(), QSize(100, 100));
}

}  // namespace
