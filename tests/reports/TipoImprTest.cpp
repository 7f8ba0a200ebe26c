/*
 * Tests the print-choice dialog TfoTipoImpr and the report output built on it, driving real
 * widgets and then checking the shared reports::printState() that OK fills in. The fixture swaps
 * the dialog's systemPrinters and printSetup hooks for lambdas over its own printers list and
 * setupShown counter, and TearDown restores the saved hooks. Lists are filled when the dialog
 * shows, so a test must change printers or files before shown(), or call FormShow again
 * afterwards. A second fixture installs the print output and records each path handed to openFile
 * instead of opening it.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "TextReportFixture.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/ui/PrintGraphic.h"
#include "reports/ui/TipoImpr.h"

namespace {

using namespace textreport;
using reports::TfoTipoImpr;

// Entries come back in combo order, so list comparisons also check ordering.
QStringList items(const QComboBox* c)
{
    return testsupport::comboEntries(c);
}

// Parent folders are created first because the tests write into folders that do not exist yet.
// ASSERT_TRUE in a void helper only leaves the helper, so a failed open skips the write and the
// test goes on.
void writeLines(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class TipoImprTest : public PrintFixture {
protected:
    // The hooks are saved before being replaced. The lambdas capture this and read printers on
    // each call, so a test can reassign printers between dialogs.
    void SetUp() override
    {
        PrintFixture::SetUp();
        savedPrinters = TfoTipoImpr::systemPrinters();
        savedSetup = TfoTipoImpr::printSetup();
        TfoTipoImpr::systemPrinters() = [this] { return printers; };
        TfoTipoImpr::printSetup() = [this] { ++setupShown; };
    }
    // The hooks are restored before the base teardown, so no later test calls lambdas that point
    // into a destroyed fixture.
    void TearDown() override
    {
        TfoTipoImpr::systemPrinters() = savedPrinters;
        TfoTipoImpr::printSetup() = savedSetup;
        PrintFixture::TearDown();
    }

    // Showing the dialog runs its show step, which fills the lists and restores choices; the
    // returned pointer owns the dialog.
    std::unique_ptr<TfoTipoImpr> shown()
    {
        auto d = std::make_unique<TfoTipoImpr>();
        d->show();
        return d;
    }

    // Two queues, each given as name then description. A true first field with an empty second
    // field is the reachable case; AListWithoutSystemPrintersSaysWhy shows false plus a message
    // for the other case.
    reports::PrintQueues printers{true, {}, {{"laser1", "Laser do escritorio"}, {"epson:lx300", "Matricial"}}, "laser1"};
    int setupShown = 0;
    std::function<reports::PrintQueues()> savedPrinters;
    std::function<void()> savedSetup;
};

// System queues come first as "description on name", followed by the fixed entries. ComboBox2
// holds the bare names at the same indexes and stays hidden.
TEST_F(TipoImprTest, SystemPrintersFillBothListsAndViewIsPreselected)
{
    auto d = shown();
    EXPECT_EQ(items(d->ComboBox1), QStringList({"Laser do escritorio on laser1", "Matricial on epson:lx300", "LPT1",
                                                "BROWSER", "EXCEL", "VISUALIZAR"}));
    // The queues' own names.
    EXPECT_EQ(items(d->ComboBox2), QStringList({"laser1", "epson:lx300", "LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
    EXPECT_FALSE(d->ComboBox2->isVisible());
    EXPECT_FALSE(d->LbSistemaImpressao->isVisible());
    EXPECT_EQ(d->ComboBox1->currentText(), "VISUALIZAR");
    EXPECT_TRUE(d->RbCompactada->isChecked());
    EXPECT_TRUE(d->RbTexto->isChecked());
    EXPECT_FALSE(d->GroupOrientacao->isVisible());
    // Lines are shown zero-padded to three digits; text mode gives 66.
    EXPECT_EQ(d->EdLinhas->text(), "066");
    EXPECT_EQ(d->Label1->text(), "*** Impressão Local");
    EXPECT_EQ(d->Label2->text(), "Dir. de impressão: " + desktop::Paths::printDir());
}

// The entry's text is for the operator; the queue a report goes to is the one the entry
// was made from, whatever its description or the length of its name.
TEST_F(TipoImprTest, OkPrintsOnTheEntrysOwnQueue)
{
    struct Case {
        QString description;
        QString queue;
    };
    // One description contains " on ", one name is 67 characters ("balcao_" plus 60), and one name
    // has a colon, so the queue cannot be recovered by splitting the entry text.
    const QList<Case> cases{
        {"Sala on 2", "laser1"},
        {"Fiscal", "balcao_" + QString(60, 'x')},
        {"Caixa", "epson:lx300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        // "outra" is listed first so that the tested entry is never at index 0.
        printers = {true, {}, {{"outra", "Outra"}, {c.queue, c.description}}, "outra"};
        auto d = shown();
        const QString entry = c.description + " on " + c.queue;
        ASSERT_GE(d->ComboBox1->findText(entry), 0);
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText(entry));
        d->BtnOk->click();
        // printerName keeps the whole entry text, while printTarget keeps only the queue name.
        EXPECT_EQ(reports::printState().printerName, entry);
        EXPECT_EQ(reports::printState().printTarget, c.queue);
        EXPECT_EQ(reports::resolvePrintTarget(reports::printState().printTarget).queue, c.queue);
        // ComboBox2 follows ComboBox1's index, so it shows the bare queue name.
        EXPECT_EQ(d->ComboBox2->currentText(), c.queue);
    }
}

TEST_F(TipoImprTest, AListWithoutSystemPrintersSaysWhy)
{
    struct Case {
        reports::PrintQueues system;
        QString shown;
    };
    // One case is a system that does not answer and its message is quoted in the label; the other
    // is a reachable system with no queues.
    const QList<Case> cases{
        {{false, "Nenhum servidor de impressão respondeu", {}, {}},
         "Sistema de impressão (CUPS) indisponível: Nenhum servidor de impressão respondeu"},
        {{true, {}, {}, {}}, "Nenhuma impressora instalada no sistema de impressão."},
    };
    for (const Case& c : cases) {
        printers = c.system;
        auto d = shown();
        // Only the fixed entries remain, and the hidden label becomes visible to explain why.
        EXPECT_EQ(items(d->ComboBox1), QStringList({"LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
        EXPECT_TRUE(d->LbSistemaImpressao->isVisible());
        EXPECT_EQ(d->LbSistemaImpressao->text(), c.shown);
    }
}

TEST_F(TipoImprTest, PrintersFileOfThePrintFolderComesBeforeTheCompanysAndTheSystems)
{
    // DirDados points into the test home, so its Printers.txt is read.
    shell::loginContext().DirDados = home.file("dados/EMP01");
    writeLines(home.file("dados/EMP01/Printers.txt"), "/dev/usb/lp0\nbalcao\n");
    auto d = shown();
    EXPECT_EQ(items(d->ComboBox1), QStringList({"/dev/usb/lp0", "balcao", "LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
    // File entries have no description, so both combos list the same text.
    EXPECT_EQ(items(d->ComboBox2), items(d->ComboBox1));

    // The CRLF ending is trimmed. Once the print folder has its own file, the company file's
    // entries disappear, so the lists are replaced rather than merged.
    writeLines(QDir(desktop::Paths::printDir()).filePath("PRINTERS.TXT"), "fila1\r\n");
    d->FormShow();
    EXPECT_EQ(items(d->ComboBox1), QStringList({"fila1", "LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
}

TEST_F(TipoImprTest, OkPutsTheChoiceIntoThePrintState)
{
    struct Case {
        QString entry;
        bool graphic;
        bool normal;
        bool landscape;
        bool termServ;
        QChar destination;
        QString target;
        int lines;
        QChar mode;
    };
    // Destination per entry: a system queue gives 'I', or 'T' with TermServ on; VISUALIZAR gives
    // 'V', BROWSER '@', EXCEL '$'. BROWSER and EXCEL take 90 lines, text 66, and graphic normal
    // landscape 50.
    const QList<Case> cases{
        {"Matricial on epson:lx300", false, false, false, false, u'I', "epson:lx300", 66, u'T'},
        {"Matricial on epson:lx300", false, false, false, true, u'T', "epson:lx300", 66, u'T'},
        {"Laser do escritorio on laser1", true, true, true, true, u'I', "laser1", 50, u'G'},
        {"VISUALIZAR", false, true, false, false, u'V', "VISUALIZAR", 66, u'T'},
        {"BROWSER", false, false, false, false, u'@', "BROWSER", 90, u'T'},
        {"EXCEL", false, false, false, true, u'$', "EXCEL", 90, u'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // printState is reset so values from the previous case cannot satisfy this case.
        reports::printState() = reports::PrintState{};
        shell::loginContext().TermServ = c.termServ;
        if (c.termServ)
            expectNoParameters();
        auto d = shown();
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText(c.entry));
        if (c.normal)
            d->RbNormal->click();
        if (c.graphic)
            d->RbGrafico->click();
        if (c.landscape)
            d->RbPaisagem->click();
        d->BtnOk->click();
        const reports::PrintState& s = reports::printState();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(s.destination, c.destination);
        EXPECT_EQ(s.printTarget, c.target);
        EXPECT_EQ(s.printerName, c.entry);
        EXPECT_EQ(s.linesChosen, c.lines);
        EXPECT_EQ(s.mode, c.mode);
        // Compression defaults to compressed and orientation to 'R'; only the clicks change them.
        EXPECT_EQ(s.compression, c.normal ? reports::kNormal : reports::kCompressed);
        EXPECT_EQ(s.orientation, c.landscape ? u'P' : u'R');
    }
}

// The lines table in graphic mode is compressed portrait 99, compressed landscape 73, normal
// landscape 50, normal portrait 70. Going back to text mode gives 66 and hides the orientation
// group.
TEST_F(TipoImprTest, LinesPerPageFollowModeCompressionAndOrientation)
{
    auto d = shown();
    d->RbGrafico->click();
    // setupShown counts calls to the replaced printSetup hook.
    EXPECT_EQ(setupShown, 1) << "graphic mode opens the print setup";
    EXPECT_TRUE(d->GroupOrientacao->isVisible());
    EXPECT_TRUE(d->RbRetrato->isChecked());
    EXPECT_FALSE(d->ComboBox1->isEnabled());
    EXPECT_EQ(d->EdLinhas->text(), "099");
    d->RbPaisagem->click();
    EXPECT_EQ(d->EdLinhas->text(), "073");
    d->RbNormal->click();
    EXPECT_EQ(d->EdLinhas->text(), "050");
    d->RbRetrato->click();
    EXPECT_EQ(d->EdLinhas->text(), "070");
    d->RbCompactada->click();
    EXPECT_EQ(d->EdLinhas->text(), "099");
    d->RbTexto->click();
    EXPECT_FALSE(d->GroupOrientacao->isVisible());
    EXPECT_TRUE(d->ComboBox1->isEnabled());
    EXPECT_EQ(d->EdLinhas->text(), "066");

    // In text mode compression leaves the lines alone; choosing a file destination goes back to text.
    d->EdLinhas->setText("072");
    d->RbNormal->click();
    EXPECT_EQ(d->EdLinhas->text(), "072");
    d->RbGrafico->click();
    // Graphic mode disables ComboBox1, so it is enabled again to pick EXCEL, and the change
    // handler is then called directly.
    d->ComboBox1->setEnabled(true);
    d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("EXCEL"));
    d->ComboBox1Change();
    EXPECT_TRUE(d->RbTexto->isChecked());
    EXPECT_EQ(d->EdLinhas->text(), "066");
}

TEST_F(TipoImprTest, LinesPerPageOfNoneIsRefusedAndTheDialogStaysOpen)
{
    struct Case {
        QString typed;  // over the whole entry; empty: the entry is cleared
        bool graphic;
        int lines;      // 0: refused
    };
    // Empty, "0" and "000" are refused in both modes; any value from 1 to 999 is taken as typed.
    const QList<Case> cases{
        {"", false, 0},
        {"0", false, 0},
        {"000", false, 0},
        {"", true, 0},
        {"1", false, 1},
        {"072", false, 72},
        {"55", true, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.graphic ? " graphic" : " text"));
        reports::printState() = reports::PrintState{};
        auto d = shown();
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("Matricial on epson:lx300"));
        if (c.graphic)
            d->RbGrafico->click();
        // The entry is cleared and typed into by key events, so the field handles them the same
        // way it handles an operator's typing.
        d->EdLinhas->setFocus();
        d->EdLinhas->selectAll();
        QTest::keyClick(d->EdLinhas, Qt::Key_Delete);
        d->EdLinhas->setCursorPosition(0);
        QTest::keyClicks(d->EdLinhas, c.typed);
        // The error dialog must be queued before OK; allUsed then checks that it was actually
        // shown.
        if (c.lines == 0)
            dialogs.expectDlg("Linhas por pagina: informe de 1 a 999.", desktop::MsgKind::Error, desktop::Answer::Ok);
        d->BtnOk->click();
        EXPECT_TRUE(dialogs.allUsed());
        if (c.lines == 0) {
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            EXPECT_NE(d->result(), QDialog::Accepted);
            // On refusal printState is left alone, so linesChosen keeps its default.
            EXPECT_EQ(reports::printState().linesChosen, reports::PrintState{}.linesChosen);
        } else {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(reports::printState().linesChosen, c.lines);
        }
    }
}

TEST_F(TipoImprTest, ShowStepRestoresTheLastChoice)
{
    // These values act as the last choice; the show step reads them back into the widgets.
    reports::PrintState& s = reports::printState();
    s.mode = u'G';
    s.orientation = u'P';
    s.compression = reports::kNormal;
    s.linesChosen = 50;
    s.printerName = "Matricial on epson:lx300";
    auto d = shown();
    EXPECT_EQ(d->ComboBox1->currentText(), s.printerName);
    // ComboBox2 is moved to the entry's own queue, not matched by text.
    EXPECT_EQ(d->ComboBox2->currentText(), "epson:lx300");
    EXPECT_TRUE(d->RbGrafico->isChecked());
    EXPECT_TRUE(d->RbPaisagem->isChecked());
    EXPECT_TRUE(d->RbNormal->isChecked());
    EXPECT_TRUE(d->GroupOrientacao->isVisible());
    EXPECT_EQ(d->EdLinhas->text(), "050");
}

TEST_F(TipoImprTest, RemoteDesktopPrintingLabelsAndTurningItOff)
{
    shell::loginContext().TermServ = true;
    // The ini section names the folder that the label shows under \\tsclient.
    writeLines(QDir(desktop::Paths::programDir()).filePath("ConfigZelvar.ini"), "[DirImpTmpTS]\r\nDir=IMPTS\r\n");
    auto d = shown();
    EXPECT_EQ(d->Label1->text(), "*** Impressão via TS Habilitada");
    EXPECT_EQ(d->Label2->text(), "Dir. de impressão:  em \\\\tsclient\\IMPTS");
    EXPECT_EQ(d->ComboBox1->currentIndex(), -1) << "nothing preselected with remote-desktop printing";
    d->BtnOk->click();
    EXPECT_TRUE(d->isVisible()) << "OK without a printer does nothing";

    // Clicking Label1 turns remote-desktop printing off and hides the label.
    QTest::mouseClick(d->Label1, Qt::LeftButton);
    EXPECT_FALSE(shell::loginContext().TermServ);
    EXPECT_FALSE(d->Label1->isVisible());

    // On the server itself the label says so, whatever the branch asks.
    writeLines(QDir(desktop::Paths::programDir()).filePath("Servidor.txt"), "");
    d->FormShow();
    EXPECT_EQ(d->Label1->text(), "*** Impressão via TS Desabilitada");
}

TEST_F(TipoImprTest, EscolheImpressaoTellsWhetherOkWasPressed)
{
    // foTipoImpr is kept between calls to EscolheImpressao, so it is deleted here to make the next
    // call build a new one.
    delete reports::foTipoImpr;  // the dialog kept for the run starts afresh
    reports::foTipoImpr = nullptr;
    // The queued handler answers the modal run: it checks the preselection, presses OK and returns
    // the dialog's result.
    desktop::queueModalHandler([](QDialog& dialog) {
        auto& d = static_cast<TfoTipoImpr&>(dialog);
        EXPECT_EQ(d.ComboBox1->currentText(), "VISUALIZAR");
        d.BtnOk->click();
        return d.result();
    });
    EXPECT_TRUE(reports::EscolheImpressao());
    EXPECT_EQ(reports::printState().destination, u'V');
    // A rejected dialog leaves the destination as it was, here 'I'.
    desktop::queueModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    reports::printState().destination = u'I';
    EXPECT_FALSE(reports::EscolheImpressao());
    EXPECT_EQ(reports::printState().destination, u'I');
    delete reports::foTipoImpr;
    reports::foTipoImpr = nullptr;
}

TEST_F(TipoImprTest, GraphicPageDrawsCellsAtFixedPitch)
{
    reports::PrintState& s = reports::printState();
    // The page is 3 lines by 20 columns. Cell (1,1) holds a two-character escape, (1,2) four
    // letters, and (3,1) one letter.
    s.pageLength = 3;
    s.pageWidth = 20;
    reports::LimpaPagina();
    reports::EscreveTexto(1, 1, "\x1b"
                                "E");
    reports::EscreveTexto(1, 2, "MMMM");
    reports::EscreveTexto(3, 1, "M");

    // Point size by mode: compressed portrait 7, compressed landscape 8, normal landscape 12.
    EXPECT_EQ(reports::pageFont(s).pointSize(), 7);
    s.orientation = u'P';
    EXPECT_EQ(reports::pageFont(s).pointSize(), 8);
    s.compression = reports::kNormal;
    EXPECT_EQ(reports::pageFont(s).pointSize(), 12);
    EXPECT_TRUE(reports::pageFont(s).fixedPitch());

    s.orientation = u'R';
    // The page is rendered at 96 dpi in portrait for the ink checks.
    const QImage page = reports::renderPage(s, 96);
    EXPECT_LT(page.width(), page.height()) << "portrait";
    // The probe image has the page's dpi, so the metrics match what was drawn.
    QImage probe(page.size(), QImage::Format_RGB32);
    probe.setDotsPerMeterX(page.dotsPerMeterX());
    probe.setDotsPerMeterY(page.dotsPerMeterY());
    const QFontMetricsF fm(reports::pageFont(s), &probe);
    const qreal w = fm.horizontalAdvance(u'M');
    // The escape cell draws nothing but, two characters long, moves the letters two widths on.
    auto inkInRow = [&](int y0, int y1, qreal x0, qreal x1) {
        for (int y = y0; y < y1; ++y)
            for (int x = int(x0); x < int(x1) && x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const int h = int(fm.height());
    EXPECT_FALSE(inkInRow(0, h, 0, 2 * w - 1));
    EXPECT_TRUE(inkInRow(0, h, 2 * w, 6 * w));
    EXPECT_FALSE(inkInRow(0, h, 6 * w + 2, page.width()));
    EXPECT_FALSE(inkInRow(h, 2 * h, 0, page.width())) << "line 2 is empty";
    EXPECT_TRUE(inkInRow(2 * h, 3 * h, 0, w));
    // Nothing is drawn below the third row, although the image goes on.
    EXPECT_FALSE(inkInRow(3 * h + 1, page.height(), 0, page.width())) << "only page-length lines are drawn";
}

TEST_F(TipoImprTest, GraphicReportToAFileIsOnePdf)
{
    reports::installPrintOutput();
    reports::printHooks().openFile = [this](const QString& path) { opened << path; };
    reports::PrintState& s = reports::printState();
    s.mode = u'G';
    s.destination = u'V';
    s.pageWidth = 40;
    s.pageLength = 60;
    s.pageNumber = 0;
    reports::AbreRelatorio();
    for (int page = 0; page < 2; ++page) {
        reports::CabecalhoPagina("GRAFICO", "");
        reports::EscreveTexto(6, 1, "LINHA");
    }
    reports::ImprimePagina();
    reports::FechaRelatorio();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(".pdf"));
    const QByteArray pdf = readFile(opened[0]);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The match needs a newline, CR or space after "/Type /Page", so "/Type /Pages" is not
    // counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2)
        << "two pages in one document";
}

}  // namespace

namespace {

using namespace textreport;

class PrintOutputTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        reports::installPrintOutput();
        // Each file the output would open is recorded in opened instead.
        reports::printHooks().openFile = [this](const QString& path) { opened << path; };
    }
};

TEST_F(PrintOutputTest, GraphicPagesGoToThePrinterOneDocumentEach)
{
    // The shared printer is sent to a PDF file here and put back to native output after the run,
    // so later tests do not print into this file.
    QPrinter& printer = reports::graphicPrinter();
    const QString pdf = home.file("impressora.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    reports::PrintState& s = reports::printState();
    s.mode = u'G';
    s.destination = u'I';
    s.orientation = u'P';
    s.pageWidth = 40;
    s.pageLength = 50;
    reports::AbreRelatorio();
    reports::CabecalhoPagina("GRAFICO", "");
    reports::ImprimePagina();
    reports::FechaRelatorio();
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);

    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    // Orientation 'P' makes the printer landscape, and printing to the printer opens no file.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.docName(), "VOCAL-VENDA");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PrintOutputTest, RemoteDesktopPrintingShowsTheFileInAProgressWindowUntilTheEnd)
{
    shell::loginContext().TermServ = true;
    expectNoParameters();
    const QString root = home.file("cliente");
    // The remote drive root points into the test home, and its C folder must exist for the output
    // file.
    desktop::Settings::setValue("print/remoteDriveRoot", root);
    QDir().mkpath(root + "/C");
    prepare(20, u'V');
    reports::AbreRelatorio();
    // The progress window is found by its title, which holds either the output path or the page
    // counter.
    auto progress = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowTitle().contains("Pagina") || w->windowTitle().contains("TMP")))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(progress(), nullptr);
    EXPECT_EQ(progress()->windowTitle(), reports::outputPath());
    EXPECT_EQ(progress()->size(), QSize(300, 32));
    reports::CabecalhoPagina("T", "");
    reports::ImprimePagina();
    // After a page the title shows the page and line counts instead of the path.
    EXPECT_EQ(progress()->windowTitle(), "Pagina: 1   Linha: 66");
    reports::FechaRelatorio();
    // The window closes at FechaRelatorio, and the file under the C folder is then opened.
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(opened, QStringList{root + "/C/TMP463700430902777777778.IMP"});
}

}  // namespace
