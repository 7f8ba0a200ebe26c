// Text reports handed to a real print system: the private CUPS scheduler that ./test.sh
// starts (CUPS_SERVER), with raw queues whose device is a network printer on the
// loopback address, played here by a listening socket.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "TextReportFixture.h"
#include "desktop/Paths.h"
#include "reports/PrintSystem.h"
#include "reports/ui/PrintGraphic.h"
#include "reports/ui/TipoImpr.h"

namespace {

using textreport::PrintFixture;

// Runs a CUPS administration program; its words when it fails.
QString admin(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return program + ": " + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return {};
}

class CupsPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no private CUPS scheduler (./test.sh starts one)";
        // Printing does not depend on the engine, and the scheduler's default queue is
        // one for both runs: the PostgreSQL run leaves it to the other.
        if (qgetenv("VV_STORE_ENGINE") == "postgresql")
            GTEST_SKIP() << "printing is tested in the SQLite run";
        PrintFixture::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
        queue = QStringLiteral("vv_%1").arg(QCoreApplication::applicationPid());
        const QString failed =
            admin("lpadmin", {"-p", queue, "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort()),
                              "-m", "raw"});
        ASSERT_TRUE(failed.isEmpty() || failed.contains("deprecated")) << failed.toStdString();
    }
    void TearDown() override
    {
        if (!queue.isEmpty())
            admin("lpadmin", {"-x", queue});
        PrintFixture::TearDown();
    }

    // The report every case prints: a page head, accented text and two pages.
    void printReport(const QString& target)
    {
        prepare(40, u'I');
        reports::printState().printTarget = target;
        reports::printState().compression = QString(QChar(15));
        reports::AbreRelatorio();
        for (int page = 1; page <= 2; ++page) {
            reports::CabecalhoPagina("RELATORIO DE TESTE", "Ação de cobrança");
            reports::EscreveTexto(7, 1, QStringLiteral("Página %1: São João, R$ 1.234,56").arg(page));
        }
        reports::ImprimePagina();
        reports::FechaRelatorio();
    }

    // What the printer received: everything up to the end of the connection.
    QByteArray received(int timeoutMs = 30000) { return received(printer, timeoutMs); }
    static QByteArray received(QTcpServer& device, int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!device.hasPendingConnections() && t.elapsed() < timeoutMs)
            QTest::qWait(20);
        if (!device.hasPendingConnections())
            return "<nothing reached the printer>";
        QTcpSocket* s = device.nextPendingConnection();
        QByteArray bytes;
        while (t.elapsed() < timeoutMs) {
            if (s->waitForReadyRead(50))
                bytes += s->readAll();
            else if (s->state() != QAbstractSocket::ConnectedState)
                break;
        }
        return bytes + s->readAll();
    }

    QByteArray sameReportAsAFile()
    {
        const QString file = home.file("igual.prn");
        printReport(file);
        return readFile(file);
    }

    QTcpServer printer;
    QString queue;
};

TEST_F(CupsPrintTest, AReportReachesThePrinterByteForByteAndItsFileGoes)
{
    const QByteArray expected = sameReportAsAFile();
    ASSERT_TRUE(expected.contains("S\xe3o Jo\xe3o")) << expected.toStdString();
    ASSERT_TRUE(expected.startsWith('\x0f')) << "the compression code";
    ASSERT_EQ(expected.count("RELATORIO DE TESTE"), 2);

    printReport(queue);
    EXPECT_EQ(received(), expected);
    EXPECT_FALSE(QFileInfo::exists(QDir(desktop::Paths::printDir()).filePath(queue + ".prn")))
        << "the print file goes once the print system has it";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CupsPrintTest, AQueueThatDoesNotTakeTheReportIsNamedAndTheFileKept)
{
    const QByteArray expected = sameReportAsAFile();
    ASSERT_TRUE(admin("cupsdisable", {queue}).isEmpty());
    struct Case {
        QString queue;
        QString words;  // part of the print system's answer the message must carry
    };
    const QList<Case> cases{{queue, "a fila está parada"}, {"vv_fila_inexistente", ""}};
    for (const Case& c : cases) {
        dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
        printReport(c.queue);
        ASSERT_FALSE(dialogs.shown().isEmpty());
        const QString message = dialogs.shown().last().text;
        const QString kept = QDir(desktop::Paths::printDir()).filePath(c.queue + "_20261214_102030.prn");
        EXPECT_TRUE(message.startsWith("Não foi possível imprimir na impressora \"" + c.queue + "\":\r\n"))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.words)) << message.toStdString();
        EXPECT_TRUE(message.endsWith("O relatório foi mantido no arquivo:\r\n" + QDir::toNativeSeparators(kept)))
            << message.toStdString();
        EXPECT_EQ(readFile(kept), expected) << c.queue.toStdString();
    }
    // Nothing was queued on the stopped queue, to come out later unseen: started again, the
    // first job the printer gets is one sent after that.
    EXPECT_TRUE(admin("cupsenable", {queue}).isEmpty());
    const QString marker = home.file("marca.txt");
    QFile markerFile(marker);
    ASSERT_TRUE(markerFile.open(QIODevice::WriteOnly));
    markerFile.write("MARCA\n");
    markerFile.close();
    EXPECT_TRUE(admin("lp", {"-d", queue, "-o", "raw", marker}).isEmpty());
    EXPECT_EQ(received(), QByteArray("MARCA\n"));
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CupsPrintTest, GraphicModePrintsThePagesOnTheChosenQueue)
{
    reports::installPrintOutput();
    reports::printState().mode = u'G';
    reports::printState().orientation = u'R';
    printReport(queue);
    const QByteArray pdf = received();
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(200).toStdString();
    const QString file = home.file("pagina.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    QProcess text;
    text.start("pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("RELATORIO DE TESTE")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("São João, R$ 1.234,56")) << shown.toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Graphic mode on a queue that cannot take the page: the operator hears it once for the
// report, and the pages go to no other printer (not the one the last report used).
TEST_F(CupsPrintTest, GraphicModeOnAQueueThatCannotTakeThePageSaysSo)
{
    reports::installPrintOutput();
    reports::printState().mode = u'G';
    reports::printState().orientation = u'R';
    const QString rejecting = queue + "_recusa";
    const QString stopped = queue + "_parada";
    for (const QString& q : {rejecting, stopped}) {
        const QString failed = admin("lpadmin", {"-p", q, "-E", "-v", "socket://127.0.0.1:9", "-m", "raw"});
        ASSERT_TRUE(failed.isEmpty() || failed.contains("deprecated")) << failed.toStdString();
    }
    ASSERT_TRUE(admin("cupsreject", {rejecting}).isEmpty());
    ASSERT_TRUE(admin("cupsdisable", {stopped}).isEmpty());

    // The last report printed on the test's printer: a document for each of its pages.
    printReport(queue);
    ASSERT_TRUE(received().startsWith("%PDF"));
    ASSERT_TRUE(received().startsWith("%PDF"));

    struct Case {
        QString queue;
        QString words;  // part of the print system's answer the message must carry
    };
    const QList<Case> cases{{"vv_fila_inexistente", ""}, {rejecting, ""}, {stopped, "a fila está parada"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        dialogs.clear();
        dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
        printReport(c.queue);  // two pages: one message
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join("\n").toStdString();
        const QString message = dialogs.shown().last().text;
        EXPECT_TRUE(message.startsWith("Não foi possível imprimir na impressora \"" + c.queue + "\":\r\n"))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.words)) << message.toStdString();
    }
    QTest::qWait(2000);
    EXPECT_FALSE(printer.hasPendingConnections()) << "a page went to the last report's printer";
    admin("lpadmin", {"-x", rejecting});
    admin("lpadmin", {"-x", stopped});
}

// The operator picks a queue in "Tipo de Impressão" whose description holds " on " and
// whose name is long: the report reaches that queue.
TEST_F(CupsPrintTest, TheEntryChosenPrintsOnItsQueue)
{
    const QString longQueue = queue + "_" + QString(70, 'x');
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const QString failed = admin("lpadmin", {"-p", longQueue, "-E", "-v",
                                             QStringLiteral("socket://127.0.0.1:%1").arg(other.serverPort()), "-m",
                                             "raw", "-D", "Sala on 2"});
    ASSERT_TRUE(failed.isEmpty() || failed.contains("deprecated")) << failed.toStdString();
    const auto savedPrinters = reports::TfoTipoImpr::systemPrinters();
    reports::TfoTipoImpr::systemPrinters() = reports::printQueues;
    {
        reports::TfoTipoImpr dialog;
        dialog.show();
        const int entry = dialog.ComboBox1->findText("Sala on 2 on " + longQueue);
        ASSERT_GE(entry, 0) << testsupport::comboEntries(dialog.ComboBox1).join(" | ").toStdString();
        dialog.ComboBox1->setCurrentIndex(entry);
        dialog.BtnOkClick();
    }
    reports::TfoTipoImpr::systemPrinters() = savedPrinters;
    const QString target = reports::printState().printTarget;
    const QByteArray expected = sameReportAsAFile();
    printReport(target);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(received(other), expected);
    admin("lpadmin", {"-x", longQueue});
}

TEST_F(CupsPrintTest, TheQueueListPutsTheDefaultFirst)
{
    const QString other = queue + "_b";
    const QString failed =
        admin("lpadmin", {"-p", other, "-E", "-v", "socket://127.0.0.1:9", "-m", "raw", "-D", "Matricial"});
    ASSERT_TRUE(failed.isEmpty() || failed.contains("deprecated")) << failed.toStdString();
    ASSERT_TRUE(admin("lpadmin", {"-d", other}).isEmpty());
    const reports::PrintQueues q = reports::printQueues();
    admin("lpadmin", {"-x", other});
    EXPECT_TRUE(q.available);
    EXPECT_EQ(q.defaultQueue, other);
    ASSERT_GE(q.queues.size(), 2);
    EXPECT_EQ(q.queues.first().name, other);
    EXPECT_EQ(q.queues.first().description, "Matricial");
    bool found = false;
    for (const reports::PrintQueue& p : q.queues)
        found = found || p.name == queue;
    EXPECT_TRUE(found);
}

TEST(PrintSystem, WithoutASchedulerTheListSaysSo)
{
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "/nonexistent/vocalvenda-cups.sock");
    const reports::PrintQueues q = reports::printQueues();
    if (saved.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", saved);
    EXPECT_FALSE(q.available);
    EXPECT_FALSE(q.message.isEmpty());
    EXPECT_TRUE(q.queues.isEmpty());
}

}  // namespace
