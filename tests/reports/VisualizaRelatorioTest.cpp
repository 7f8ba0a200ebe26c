// A text report sent to "VISUALIZAR" in the windows' program: the preview shows its printed
// pages and saves them as a PDF that reads back as the same text, page for page.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "TextReportFixture.h"
#include "reports/ui/PrintGraphic.h"
#include "reports/ui/VisualizaRelatorio.h"

namespace {

QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class VisualizaRelatorio : public textreport::PrintFixture {
protected:
    void TearDown() override
    {
        delete reports::foVisualizaRelatorio;
        PrintFixture::TearDown();
    }
};

TEST_F(VisualizaRelatorio, ThePreviewOfATextReportIsSavedAsAPdfOfItsPages)
{
    reports::installPrintOutput();  // the windows' program's hooks: the preview for text files
    prepare(80, u'V', 20);
    reports::AbreRelatorio();
    reports::LimpaPagina();
    for (int page = 1; page <= 2; ++page) {
        reports::CabecalhoPagina("LISTA DE TESTE", "");
        reports::EscreveTexto(6, 1, QStringLiteral("Cliente ação %1").arg(page));
        reports::EscreveTexto(7, 1, QString(QChar(27)) + "E");  // bold on: a printer code, not text
        reports::EscreveTexto(7, 3, "Coluna tres");
    }
    reports::ImprimePagina();
    reports::FechaRelatorio();

    ASSERT_NE(reports::foVisualizaRelatorio, nullptr) << "no preview came";
    const auto* w = reports::foVisualizaRelatorio;
    ASSERT_EQ(w->pages().size(), 2);
    EXPECT_EQ(w->pages()[0].size(), 20);
    // Lines are printed whole, trailing blanks included; the printer code in one cell takes
    // two columns, as graphic mode draws it.
    EXPECT_EQ(w->pages()[1][5], QStringLiteral("Cliente ação 2").leftJustified(80));
    EXPECT_EQ(w->pages()[1][6], QStringLiteral("   Coluna tres").leftJustified(81));
    EXPECT_TRUE(w->Texto->toPlainText().contains("Cliente ação 1"));

    const QString pdf = home.file("lista.pdf");
    dialogs.expectInput("Arquivo PDF:", pdf);
    dialogs.expectMessage("Relatório gravado em " + pdf);
    QTest::mouseClick(w->BotaoPdf, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Read back at the page's own pitch (Liberation Mono's letters are 0.6 of the 7-point
    // size wide), so each character comes back in its column.
    const QString page2 = runTool("pdftotext", {"-fixed", "4.2", "-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(page2.contains("LISTA DE TESTE")) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Cliente ação 2"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QRegularExpression(QStringLiteral("\\n( *)Cliente ação 2\\n\\1   Coluna tres\\n"))))
        << page2.toStdString();
    EXPECT_FALSE(page2.contains(QStringLiteral("Cliente ação 1"))) << page2.toStdString();

    // A name that cannot be written is said so, and nothing else happens.
    const QString nowhere = home.file("nao/existe/lista.pdf");
    dialogs.expectInput("Arquivo PDF:", nowhere);
    dialogs.expectDlg("Não foi possível gravar " + nowhere, desktop::MsgKind::Error, desktop::Answer::Ok);
    QTest::mouseClick(w->BotaoPdf, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// A full 66-line page, as the printer puts it on an 11-inch form at six lines to the inch,
// keeps every line in the PDF, in order, at normal and at compressed pitch.
TEST_F(VisualizaRelatorio, AFullPageKeepsEveryLineInThePdfAtBothPitches)
{
    reports::installPrintOutput();
    for (const QString& compression : {reports::kNormal, reports::kCompressed}) {
        const bool normal = compression == reports::kNormal;
        SCOPED_TRACE(normal ? "normal" : "compressed");
        prepare(80, u'V', 66);
        reports::printState().compression = compression;
        reports::AbreRelatorio();
        reports::LimpaPagina();
        reports::ImprimePagina();  // the first page starts
        QStringList expected;
        for (int l = 1; l <= 66; ++l) {
            const QString text = QStringLiteral("Linha %1 de 66").arg(l, 2, 10, QLatin1Char('0'));
            reports::EscreveTexto(l, 1, text);
            reports::EscreveTexto(l, 60, QStringLiteral("fim %1").arg(l));
            expected << text + " fim " + QString::number(l);
        }
        reports::ImprimePagina();
        reports::FechaRelatorio();
        ASSERT_NE(reports::foVisualizaRelatorio, nullptr) << "no preview came";
        ASSERT_EQ(reports::foVisualizaRelatorio->pages().size(), 1);

        const QString pdf = home.file(normal ? "normal.pdf" : "compactada.pdf");
        dialogs.expectInput("Arquivo PDF:", pdf);
        dialogs.expectMessage("Relatório gravado em " + pdf);
        reports::foVisualizaRelatorio->BotaoPdfClick();
        ASSERT_TRUE(dialogs.allUsed());
        EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
        QStringList read;
        for (const QString& line : runTool("pdftotext", {"-layout", pdf, "-"}).split('\n')) {
            if (!line.simplified().isEmpty())
                read << line.simplified();
        }
        EXPECT_EQ(read, expected);
        delete reports::foVisualizaRelatorio;
    }
}

}  // namespace
