// The standard report of a browse grid: the layout window, then the rows in text pages.

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include "TextReportFixture.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/ui/RelatorioPadrao.h"
#include "reports/PrintAnswers.h"
#include "reports/ui/TipoImpr.h"

namespace {

using namespace textreport;
using reports::TfoRelatorioPadrao;

class RelatorioPadraoTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        reports::printState().outputFileOverride = home.file("saida.txt");
        savedPrinters = reports::TfoTipoImpr::systemPrinters();
        reports::TfoTipoImpr::systemPrinters() = [] { return reports::PrintQueues{true, {}, {}, {}}; };
        model.setHorizontalHeaderLabels({"Codigo", "Nome", "Cidade"});
        grid.setModel(&model);
        grid.setColumnWidth(0, 120);
        grid.setColumnWidth(1, 60);
        grid.setColumnWidth(2, 90);
    }
    void TearDown() override
    {
        reports::TfoTipoImpr::systemPrinters() = savedPrinters;
        PrintFixture::TearDown();
    }

    void addRows(int n)
    {
        for (int i = 1; i <= n; ++i)
            model.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QString("Cliente %1").arg(i)),
                             new QStandardItem("Canoas")});
    }

    // The operator's way through: the layout window (adjusted by `adjust`, closed with a
    // button), "VISUALIZAR" + "OK" in the print dialog, "Yes" to "Confirma Emissao".
    void print(std::function<QPushButton*(TfoRelatorioPadrao&)> button,
               std::function<void(TfoRelatorioPadrao&)> adjust = {})
    {
        desktop::queueModalHandler([=](QDialog& d) {
            auto& w = dynamic_cast<TfoRelatorioPadrao&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Aguarde o procedimento..."));
            if (adjust)
                adjust(w);
            button(w)->click();
            return w.result();
        });
        printanswers::answerPrintDialog();
        dialogs.expectDlg("Confirma Emissao", desktop::MsgKind::Confirmation, desktop::Answer::Yes);
        reports::RelatorioPadrao("Relatório de Teste", &grid, "FoTeste");
        EXPECT_EQ(desktop::pendingModalHandlers(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    }

    QList<QByteArray> outputLines() const
    {
        QList<QByteArray> lines = readFile(home.file("saida.txt")).split('\n');
        for (QByteArray& l : lines)
            l.chop(l.endsWith('\r') ? 1 : 0);
        return lines;
    }

    QStandardItemModel model;
    QTableView grid;
    std::function<reports::PrintQueues()> savedPrinters;
};

TEST_F(RelatorioPadraoTest, ColumnsStartWhereTheWidthsInPixelsPutThem)
{
    addRows(2);
    print([](TfoRelatorioPadrao& w) { return w.BtCancelar; });
    const QList<QByteArray> lines = outputLines();
    ASSERT_GE(lines.size(), 8);
    // Header of 3 lines and dashes, the captions, a blank line, then rows from line 7.
    EXPECT_TRUE(lines[0].contains("DATA.:14/12/2026"));
    EXPECT_TRUE(lines[2].startsWith("Relat\xf3rio de Teste")) << lines[2].constData();  // Windows-1252
    EXPECT_EQ(lines[3], QByteArray(100, '-'));
    // 120 pixels move the next column 20 characters on, 60 pixels 10.
    EXPECT_EQ(lines[4].trimmed(), QByteArray("CODIGO              NOME      CIDADE"));
    EXPECT_EQ(lines[5], " ");
    EXPECT_EQ(lines[6].left(36), QByteArray("1                   Cliente 1 Canoas"));
    EXPECT_EQ(lines[7].left(36), QByteArray("2                   Cliente 2 Canoas"));
}

TEST_F(RelatorioPadraoTest, SixtySixLinesPerPageHoldDataUpToLineSixtyOne)
{
    addRows(56);
    print([](TfoRelatorioPadrao& w) { return w.BtCancelar; });
    const QList<QByteArray> lines = outputLines();
    // Page 1: rows 1..55 on lines 7..61; row 56 opens page 2 on its line 7.
    ASSERT_GE(lines.size(), 66 + 7);
    EXPECT_TRUE(lines[60].startsWith("55 ")) << lines[60].constData();
    EXPECT_EQ(lines[61], " ");
    EXPECT_TRUE(lines[66 + 2].contains("PAG..:0000000002")) << lines[68].constData();
    EXPECT_TRUE(lines[66 + 6].startsWith("56 ")) << lines[72].constData();
}

TEST_F(RelatorioPadraoTest, ConfirmarKeepsTheLayoutAndRestaurarForgetsIt)
{
    addRows(1);
    const QString file = reports::layoutFile("FoTeste");
    auto hideCity = [](TfoRelatorioPadrao& w) { w.Grade->setColumnHidden(2, true); };
    print([](TfoRelatorioPadrao& w) { return w.BtConfirmar; }, hideCity);
    EXPECT_FALSE(outputLines()[4].contains("CIDADE"));
    ASSERT_TRUE(QFile::exists(file));

    // The next report starts from the saved layout; "Restaurar" still prints what the
    // window shows, then forgets the layout.
    print([](TfoRelatorioPadrao& w) {
        EXPECT_TRUE(w.Grade->isColumnHidden(2));
        return w.BtRestaurar;
    });
    EXPECT_FALSE(outputLines()[4].contains("CIDADE"));
    EXPECT_FALSE(QFile::exists(file));

    print([](TfoRelatorioPadrao& w) {
        EXPECT_FALSE(w.Grade->isColumnHidden(2));
        return w.BtCancelar;
    });
    EXPECT_TRUE(outputLines()[4].contains("CIDADE"));
}

}  // namespace
