/*
 * Drives the text report engine through its free functions in the order every report calls them.
 * prepare sets page geometry and destination, AbreRelatorio opens the output, and LimpaPagina
 * clears the page buffer. CabecalhoPagina writes the header, EscreveTexto places text by line and
 * column, ImprimePagina sends the page out, and FechaRelatorio closes the output and, for viewing,
 * hands the file to the recorded openFile hook. Results are read back byte for byte from the
 * written file or cell by cell through cellText, with the fixture's fixed clock supplying the
 * header date, the time and the temporary file names. Further cases cover print target mapping,
 * remote desktop folders, and outputs that cannot be opened or run out of space.
 */
#include <QDir>
#include <QFileInfo>

#include "SmallDisk.h"
#include "TextReportFixture.h"
#include "common/Parameters.h"
#include "desktop/Paths.h"
#include "store/Database.h"

namespace {

using namespace textreport;
using reports::CabecalhoPagina;
using reports::EscreveTexto;

// n blanks, the padding every line gets up to the page width.
QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

// Every output line ends with CR LF.
QByteArray line(const QByteArray& text)
{
    return text + "\r\n";
}

// run writes one whole report into saida.txt through outputFileOverride; such a file is not handed
// to the viewer.
class TextReportTest : public PrintFixture {
protected:
    QString saida() const { return home.file("saida.txt"); }

    // Runs a report the way every report does; `body` writes the data after the first header.
    QByteArray run(int width, const QString& subtitle, const std::function<void()>& body, int firstPage = 0)
    {
        prepare(width);
        reports::printState().outputFileOverride = saida();
        // firstPage lets a test start with a page already counted, as the wide-header test does
        // with page 6.
        reports::printState().pageNumber = firstPage;
        reports::AbreRelatorio();
        reports::LimpaPagina();
        CabecalhoPagina("AGENDA", subtitle);
        body();
        reports::ImprimePagina();
        reports::FechaRelatorio();
        return readFile(saida());
    }
};

TEST_F(TextReportTest, ThreeDataLinesMakeOneFullPageWithHeaderAndSingleBlankLines)
{
    // At width 48 each 16-character right-hand label starts at column 33: the 18 characters of
    // system and branch name plus 14 blanks. The 32-character second line leaves the hour label no
    // gap at all.
    const QByteArray top = kPagePrefix + line("VOCAL-VENDA:MATRIZ" + sp(14) + "DATA.:14/12/2026") +
                           line("SISTEMA: ZELVAR INFORMATICA LTDA" "HORA.:  10:20:30") +
                           line("AGENDA" + sp(26) + "PAG..:0000000001");
    const QByteArray dashes = line(QByteArray(48, '-'));
    // Each data line is padded to all 48 columns. For example, PADARIA ends at column 12, the
    // phone fills 30 to 37, and 11 blanks close the line.
    const QByteArray data = line("0001 PADARIA" + sp(17) + "99887766" + sp(11)) +  // trailing blanks kept
                            line("0002 MERCADO SAO JOAO" + sp(27)) + line(sp(10) + "OBS: ligar cedo" + sp(23));
    auto body = [] {
        int l = reports::printState().currentLine;
        EscreveTexto(++l, 1, "0001 PADARIA");
        EscreveTexto(l, 30, "99887766");
        EscreveTexto(++l, 1, "0002 MERCADO SAO JOAO");
        EscreveTexto(++l, 11, "OBS: ligar cedo");
    };

    // Three header lines, the subtitle, the dashes and three data lines make 8 lines; the other 58
    // of the 66 are single blanks.
    EXPECT_EQ(run(48, "VENDEDOR: 3", body),
              top + line("VENDEDOR: 3" + sp(37)) + dashes + data + blankLines(66 - 8));
    // After printing page 1 alone, the page counter stands at 2.
    EXPECT_EQ(reports::printState().pageNumber, 2);
    EXPECT_TRUE(opened.isEmpty()) << "a command-line file is never opened";

    // Without a subtitle the dashes come on line 4 and the data follows at once.
    EXPECT_EQ(run(48, "", body), top + dashes + data + blankLines(66 - 7));
}

TEST_F(TextReportTest, WideHeaderLabelsStartAtColumn117AndCarryTheTenDigitPageNumber)
{
    // Page 6 is still open when the header of page 7 is written: it goes out first, blank.
    const QByteArray out = run(132, "", [] {}, 6);
    const QByteArray blankPage = kPagePrefix + blankLines(66);
    ASSERT_TRUE(out.startsWith(blankPage));
    // Skipping the blank page and page 7's prefix, splitting on LF leaves each line with its CR.
    // At width 132 the labels start at column 117, after 116 characters.
    const QList<QByteArray> page7 = out.mid(blankPage.size() + kPagePrefix.size()).split('\n');
    ASSERT_EQ(page7.size(), 67);  // 66 lines and what follows the last line end
    EXPECT_EQ(page7[0], "VOCAL-VENDA:MATRIZ" + sp(98) + "DATA.:14/12/2026\r");
    EXPECT_EQ(page7[1], "SISTEMA: ZELVAR INFORMATICA LTDA" + sp(84) + "HORA.:  10:20:30\r");
    EXPECT_EQ(page7[2], "AGENDA" + sp(110) + "PAG..:0000000007\r");
    EXPECT_EQ(page7[3], QByteArray(132, '-') + "\r");
    EXPECT_EQ(page7[4], " \r");
}

TEST_F(TextReportTest, ControlSequencesTakeOneCellAndCharacter26EndsTheLine)
{
    // Columns count cells, not bytes: the escape pair fills column 1, NEGRITO columns 2 to 8,
    // blanks 9 to 19 and X column 20, then 10 blanks reach width 30.
    const QByteArray out = run(30, "", [] {
        EscreveTexto(10, 1, "\x1b"
                            "E");
        EscreveTexto(10, 2, "NEGRITO");
        EscreveTexto(10, 20, "X");
        EscreveTexto(11, 1, "FIM DA LINHA");
        EscreveTexto(11, 4, QString(QChar(26)));
        EscreveTexto(12, 5, QString(QChar(26)));  // nothing before it: a blank line
        EscreveTexto(13, 3, "");                   // writes nothing
    });
    const QList<QByteArray> lines = out.split('\n');
    EXPECT_EQ(lines[9], "\x1b"
                        "ENEGRITO" +
                            sp(11) + "X" + sp(10) + "\r");
    EXPECT_EQ(lines[10], "FIM\r");
    EXPECT_EQ(lines[11], " \r");
    EXPECT_EQ(lines[12], " \r");
    // The buffer keeps the whole escape pair in one cell.
    EXPECT_EQ(reports::cellText(10, 1), "\x1b"
                                        "E");
    EXPECT_EQ(reports::cellText(10, 2), "N");
}

TEST_F(TextReportTest, TextIsClippedAtTheBufferAndWrittenInWindows1252)
{
    EscreveTexto(1, 299, "ABC");
    EXPECT_EQ(reports::cellText(1, 299), "A");
    EXPECT_EQ(reports::cellText(1, 300), "B");
    EXPECT_EQ(reports::cellText(1, 301), "");
    EscreveTexto(5001, 1, "Z");
    EscreveTexto(0, 1, "Z");
    EXPECT_EQ(reports::cellText(5001, 1), "");
    EscreveTexto(5000, 300, "\x1b"
                            "E");
    EXPECT_EQ(reports::cellText(5000, 300), "\x1b"
                                            "E");
    // LimpaPagina resets every cell, the last one included, to a single blank.
    reports::LimpaPagina();
    EXPECT_EQ(reports::cellText(5000, 300), " ");
    EXPECT_EQ(reports::cellText(1, 299), " ");

    // Characters that Windows-1252 has are written as its bytes, Ç as C7, € as 80 and the en dash
    // as 96. A character outside the code page becomes ?.
    EXPECT_EQ(reports::toWindows1252(u"AÇÃO é € – ok \u4e00"),
              QByteArray("A\xc7\xc3O \xe9 \x80 \x96 ok ?"));
}

TEST_F(TextReportTest, NormalCompressionAndNoCompressionChangeThePagePrefix)
{
    struct Case {
        QString compression;
        QByteArray prefix;
    };
    // The normal compression setting writes a different three-byte prefix, and an empty setting
    // writes none. Either way the rest is 4 header lines of 20 columns plus CR LF and 62
    // single-blank lines of 3 bytes.
    for (const Case& c : {Case{reports::kNormal, QByteArray("\x12\x1b"
                                                            "2")},
                          Case{QString(), QByteArray()}}) {
        reports::printState().compression = c.compression;
        const QByteArray out = run(20, "", [] {});
        // At width 20 the date label starts at column 5, overwriting the system name after VOCA.
        EXPECT_TRUE(out.startsWith(c.prefix + "VOCADATA.:14/12/2026\r\n")) << out.left(30).toHex().constData();
        EXPECT_EQ(out.size(), c.prefix.size() + 4 * 22 + 62 * 3);
    }
}

TEST_F(TextReportTest, ViewDestinationWritesTodaysPrintFileRemovesEarlierDaysAndOpensIt)
{
    const QDir printDir(desktop::Paths::printDir());
    QDir().mkpath(printDir.path());
    // Of these, the TMP .IMP names not starting with today's TMP46370 are removed, whatever their
    // case and including TMPX.IMP. Today's TMP46370001.IMP and OUTRO.txt stay.
    const QStringList before{"TMP463690123.IMP", "tmp46369999.imp", "TMP46370001.IMP", "TMPX.IMP", "OUTRO.txt"};
    for (const QString& name : before) {
        QFile f(printDir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    prepare(20, u'V');
    reports::AbreRelatorio();
    CabecalhoPagina("T", "");
    reports::ImprimePagina();
    reports::FechaRelatorio();

    // Named by the clock's 14/12/2026 10:20:30: date number 46370 followed by day fraction
    // 0.430902777777778 with its point removed.
    const QString name = "TMP463700430902777777778.IMP";
    EXPECT_EQ(opened, QStringList{printDir.filePath(name)});
    // Three prefix bytes, 4 header lines of 22 bytes and 62 blank lines of 3 bytes: 277 bytes.
    EXPECT_EQ(readFile(printDir.filePath(name)).size(), 3 + 4 * 22 + 62 * 3);
    QStringList left = printDir.entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"OUTRO.txt", "TMP46370001.IMP", name}));
}

TEST_F(TextReportTest, TemporaryNameIsDateSerialAndDayFractionWithoutSeparators)
{
    struct Case {
        QTime time;
        QString name;
    };
    // The name is TMP, the date number and the day fraction as decimal text without its point. For
    // example, 12:00 is 0.5, giving 46370 then 05; midnight adds a single 0. One second is
    // 0.0000115740740740741, written out to 15 significant digits.
    const QList<Case> cases{
        {QTime(12, 0), "TMP4637005.IMP"},
        {QTime(0, 0), "TMP463700.IMP"},
        {QTime(18, 0), "TMP46370075.IMP"},
        {QTime(0, 0, 1), "TMP4637000000115740740740741.IMP"},  // no exponent, 15 digits
        {QTime(10, 20, 30), "TMP463700430902777777778.IMP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reports::tempPrintFileName(QDateTime(QDate(2026, 12, 14), c.time)), c.name) << c.time.toString().toStdString();
    // 1 January 1999 at noon gives date number 36161, followed by the same 05.
    EXPECT_EQ(reports::tempPrintFileName(QDateTime(QDate(1999, 1, 1), QTime(12, 0))), "TMP3616105.IMP");
}

TEST_F(TextReportTest, NothingIsOpenedWhenNoPageWasStarted)
{
    prepare(20, u'V');
    reports::AbreRelatorio();
    reports::FechaRelatorio();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TextReportTest, PrintTargetsMapToFilesQueuesAndTheDefaultTarget)
{
    const QDir printDir(desktop::Paths::printDir());
    struct Case {
        QString target;
        QString defaultTarget;
        QString path;
        QString queue;
    };
    // An empty or LPT1 target, case ignored, with no default setting is a file named LPT1 in the
    // print folder. With a default, LPT1 takes it: as a queue writing name.prn, or as the path
    // itself. Paths, BROWSER and EXCEL are files, and any other name is a queue writing name.prn
    // in the print folder.
    const QList<Case> cases{
        {"", "", printDir.filePath("LPT1"), ""},
        {"lpt1", "", printDir.filePath("LPT1"), ""},
        {"LPT1", "matricial", printDir.filePath("matricial.prn"), "matricial"},
        {"LPT1", "/dev/usb/lp0", "/dev/usb/lp0", ""},
        {"/tmp/saida.prn", "", "/tmp/saida.prn", ""},
        {"BROWSER", "", printDir.filePath("BROWSER"), ""},
        {"EXCEL", "", printDir.filePath("EXCEL"), ""},
        {"Epson_LX300", "", printDir.filePath("Epson_LX300.prn"), "Epson_LX300"},
    };
    for (const Case& c : cases) {
        desktop::Settings::setValue("print/defaultTarget", c.defaultTarget);
        const reports::RawTarget t = reports::resolvePrintTarget(c.target);
        EXPECT_EQ(t.path, c.path) << c.target.toStdString();
        EXPECT_EQ(t.queue, c.queue) << c.target.toStdString();
    }
}

// On a remote desktop the client's C/ImpTmp.txt chooses the folder: its first line D:IMPRESSAO
// maps to DIMPRESSAO under the remote drive root, and the print file is named as for viewing.
TEST_F(TextReportTest, RemoteDesktopPrintingFollowsTheClientsImpTmpFile)
{
    shell::loginContext().TermServ = true;
    const QString root = home.file("cliente");
    desktop::Settings::setValue("print/remoteDriveRoot", root);
    QDir().mkpath(root + "/C");
    QDir().mkpath(root + "/DIMPRESSAO");
    QFile imp(root + "/C/ImpTmp.txt");
    ASSERT_TRUE(imp.open(QIODevice::WriteOnly));
    imp.write("D:IMPRESSAO\r\nsegunda linha\r\n");
    imp.close();
    QStringList progress;
    reports::printHooks().progressShow = [&](const QString& c) { progress << "show " + c; };
    reports::printHooks().progressCaption = [&](const QString& c) { progress << c; };
    reports::printHooks().progressClose = [&] { progress << "close"; };
    const QString info = "O relatorio já pode ser impresso...\r\no arquivo foi gerado na pasta\r\nC:\\\r\n"
                         "Minimize o Remote Desktop, e dê um duplo clique no\r\nícone ImpTmp do seu desktop.\r\n \r\n";
    dialogs.expectDlg(info, desktop::MsgKind::Information, desktop::Answer::Ok);

    prepare(20, u'T');
    reports::AbreRelatorio();
    const QString file = root + "/DIMPRESSAO/TMP463700430902777777778.IMP";
    EXPECT_EQ(reports::outputPath(), file);
    CabecalhoPagina("T", "");
    reports::ImprimePagina();
    reports::FechaRelatorio();

    EXPECT_EQ(reports::printState().remotePrintDir, "DIMPRESSAO");
    EXPECT_EQ(readFile(file).size(), 3 + 4 * 22 + 62 * 3);
    // Progress is shown once, captioned for each of the 66 lines of page 1, and closed: 68
    // entries.
    ASSERT_EQ(progress.size(), 1 + 66 + 1);
    EXPECT_EQ(progress.first(), "show " + file);
    EXPECT_EQ(progress[1], "Pagina: 1   Linha: 1");
    EXPECT_EQ(progress[66], "Pagina: 1   Linha: 66");
    EXPECT_EQ(progress.last(), "close");
    // With destination T nothing goes to the viewer.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

TEST_F(TextReportTest, WithoutTheClientsFileTheCompanyParameterNamesTheRemoteFolder)
{
    // Branch 2 stores DirImpTmp = F in the company's ParametrosEmpresa, which is reached through
    // the alias set below. The remote drive root stands for the client's drives.
    common::registerParametersTable();
    common::ResetParameters();
    const QString dir = home.file("dados/EMP01");
    QDir().mkpath(dir);
    auto db = store::Database::open(dir);
    store::Aliases::set("ZELVAR", dir);
    db->createTable("ParametrosEmpresa");
    db->execute("INSERT INTO ParametrosEmpresa (filial, CodParametro, NomeParametro, ValorStr) VALUES (2, 1, 'DirImpTmp', 'F')");
    const QString root = home.file("cliente");
    desktop::Settings::setValue("print/remoteDriveRoot", root);
    shell::loginContext().TermServ = true;

    // Branch 2 names folder F, made when missing; branch 1 has no parameter: the client's C drive.
    struct Case {
        int filial;
        QString folder;
    };
    for (const Case& c : {Case{2, "F"}, Case{1, "C"}}) {
        common::ResetParameters();
        shell::loginContext().Filial = c.filial;
        // Only the C folder is created in advance; the F folder for branch 2 must be made by
        // AbreRelatorio.
        QDir().mkpath(root + "/C");
        prepare(20, u'V');
        reports::AbreRelatorio();
        EXPECT_EQ(reports::outputPath(), root + "/" + c.folder + "/TMP463700430902777777778.IMP");
        EXPECT_EQ(reports::printState().remoteSubdir, c.folder);
        reports::FechaRelatorio();
    }
    common::ResetParameters();
}

// Where the report's output cannot be opened: the operator is told which file and why,
// nothing is handed to a queue or opened in the viewer, and nothing is left behind.
TEST_F(TextReportTest, AnOutputThatCannotBeOpenedIsToldAndNothingIsHandedOn)
{
    // As root, permissions stop nothing: the folder lies under a regular file.
    const QString regularFile = home.file("arquivo_comum");
    QFile plain(regularFile);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString blocked = regularFile + "/impressao";
    struct Case {
        QString what;
        QChar destination;
        QString target;
        QString printDir;  // the print folder setting ("": the home's own)
        QString path;      // the file that could not be opened
    };
    // In all three cases the folder under the regular file fails with Not a directory: a file
    // target, a queue's .prn file in the print folder setting, and the view file in that folder.
    const QList<Case> cases{
        {"a file target", u'I', blocked + "/saida.prn", "", blocked + "/saida.prn"},
        {"a queue's print file", u'I', "vv_fila_sem_pasta", blocked, blocked + "/vv_fila_sem_pasta.prn"},
        {"the file to view", u'V', "VISUALIZAR", blocked, blocked + "/TMP463700430902777777778.IMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        desktop::Settings::setValue("paths/print", c.printDir);
        dialogs.clear();
        opened.clear();
        dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
        prepare(20, c.destination);
        reports::printState().printTarget = c.target;
        reports::AbreRelatorio();
        // A failed open leaves the output path empty, yet the report still runs through its page
        // and the counter reaches 2.
        EXPECT_EQ(reports::outputPath(), "");
        CabecalhoPagina("T", "");
        EscreveTexto(6, 1, "X");
        reports::ImprimePagina();
        reports::FechaRelatorio();
        EXPECT_TRUE(reports::outputFailed());
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(dialogs.shown()[0].text, "Não foi possível abrir o arquivo de impressão:\r\n" +
                                               QDir::toNativeSeparators(c.path) + "\r\nNot a directory\r\n\r\n"
                                               "O relatório não foi impresso.");
        EXPECT_EQ(reports::printState().pageNumber, 2);
        EXPECT_TRUE(opened.isEmpty()) << "nothing to view";
    }
    desktop::Settings::setValue("paths/print", QString());

    // The next report to a folder that takes it goes on as ever.
    dialogs.clear();
    // With the folder setting cleared and the dialogs reset, an earlier failure must not carry
    // over: this report is viewed as usual with no box.
    prepare(20, u'V');
    reports::AbreRelatorio();
    CabecalhoPagina("T", "");
    reports::ImprimePagina();
    reports::FechaRelatorio();
    EXPECT_FALSE(reports::outputFailed());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The print folder fills up while the report is written: the operator hears it once, the
// truncated print file is deleted, and it is neither handed to the queue nor viewed.
TEST_F(TextReportTest, AFullDiskLeavesNoTruncatedReportAndHandsNothingOn)
{
    // For each case the print folder itself becomes the mount point of the small file system, and
    // the disk object unmounts it when the case ends.
    const QString printDir = desktop::Paths::printDir();
    struct Case {
        QChar destination;
        QString target;
        QString file;  // in the print folder
    };
    const QList<Case> cases{
        {u'I', "vv_fila_disco_cheio", "vv_fila_disco_cheio.prn"},
        {u'V', "VISUALIZAR", "TMP463700430902777777778.IMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        smalldisk::SmallDisk disk;
        const QString refused = disk.mount(printDir);
        if (!refused.isEmpty())
            GTEST_SKIP() << "cannot mount a size-limited file system here: " << refused.toStdString();
        // This leaves 12288 bytes of room. A 132-column page is 3 prefix bytes plus 66 lines of
        // 134 bytes, 8847 in all, so page 1 fits and page 2 does not.
        disk.fillLeaving(3 * 4096);  // the first page of 8.8 kB goes whole, the second does not
        dialogs.clear();
        opened.clear();
        dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
        prepare(132, c.destination);
        reports::printState().printTarget = c.target;
        reports::AbreRelatorio();
        // Six pages of 55 lines filled with the letters B to G. Each header pushes out the page
        // before it, so the write fails in the middle of the report.
        for (int page = 1; page <= 6; ++page) {
            CabecalhoPagina("RELATORIO LONGO", "");
            for (int l = 6; l <= 60; ++l)
                EscreveTexto(l, 1, QString(130, QChar(u'A' + page)));
        }
        reports::ImprimePagina();
        reports::FechaRelatorio();

        EXPECT_TRUE(reports::outputFailed());
        ASSERT_EQ(dialogs.shown().size(), 1) << "one message, and no hand-over to the queue: "
                                             << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(dialogs.shown()[0].text, "Não foi possível gravar o relatório no arquivo de impressão:\r\n" +
                                               QDir::toNativeSeparators(QDir(printDir).filePath(c.file)) +
                                               "\r\nNo space left on device\r\n\r\n"
                                               "O arquivo incompleto foi apagado e o relatório não foi impresso.");
        EXPECT_EQ(QDir(printDir).entryList(QDir::Files), QStringList{"enchimento.bin"}) << "no truncated file left";
        EXPECT_TRUE(opened.isEmpty()) << "nothing to view";
    }
}

}  // namespace
