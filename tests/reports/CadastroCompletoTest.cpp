#include "ContactReportsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/ActivityLog.h"
#include "desktop/Paths.h"
#include "reports/CadastroCompleto.h"
#include "reports/ui/RelCadCliFor.h"
#include "store/Query.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using reports::CadastroCompletoRequest;

class CadastroCompleto : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        common::registerActivityLogTables();
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        shell::loginContext().DirDados = companyDir;
        shell::loginContext().Usuario = "ANA";
    }
    void TearDown() override
    {
        delete reports::FoRelCadCliFor;
        ContactReports::TearDown();
    }

    void add(int code, const QString& nome, QVariantMap extra = {}, int filial = 1)
    {
        if (!extra.contains("Ativo"))
            extra.insert("Ativo", true);
        insertClient(company, filial, code, nome, extra);
    }

    static CadastroCompletoRequest byCode(const QString& de = "000000", const QString& ate = "999999")
    {
        CadastroCompletoRequest r;
        r.ordem = reports::kOrdemCodigo;
        r.codigoInicial = de;
        r.codigoFinal = ate;
        return r;
    }
    static CadastroCompletoRequest byName()
    {
        CadastroCompletoRequest r;
        r.ordem = reports::kOrdemAlfabetica;
        return r;
    }

    bool print(const CadastroCompletoRequest& r)
    {
        const auto filtro = reports::readCadastroCompleto(r);
        return filtro && reports::printCadastroCompleto(*filtro);
    }

    // The codes of the clients printed, in the order printed (each client's first line
    // starts with its six-digit code).
    QList<int> printedCodes(const CadastroCompletoRequest& r)
    {
        QFile::remove(outputPath());
        EXPECT_TRUE(print(r));
        QList<int> codes;
        for (const QByteArray& line : output().split('\n')) {
            bool ok = false;
            const int code = line.left(6).toInt(&ok);
            if (ok && line.size() > 6 && line.at(6) == ' ')
                codes << code;
        }
        return codes;
    }

    // The report entries of the month's activity log, as "window/action/text".
    QStringList logEntries()
    {
        const QString table = common::activityLogTableName(clock.now().date());
        if (!company->tableExists(table))
            return {};
        QStringList out;
        store::Query q(company, "SELECT Janela, Acao, Log, Usuario, Filial FROM " + table.left(table.size() - 3));
        for (q.exec(); !q.eof(); q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join('/');
        return out;
    }
};

// Every column of the five lines, the page head and the empty line before the first client,
// against the expected page: one client with every field filled, one with the fewest.
TEST_F(CadastroCompleto, PrintsFiveLinesPerClientUnderThePageHead)
{
    add(7, "PADARIA BOM PAO LTDA",
        {{"FANTASIA", "BOM PAO"},
         {"ENDERECO", "  RUA DA PRAIA  "},
         {"NUMERO", 1250},
         {"CIDADE", "PORTO ALEGRE"},
         {"COD_CEPEND", "90020000"},
         {"ESTADO", "RS"},
         {"DATA_CAD", QDate(2020, 3, 5)},
         {"END_COB", "AV BORGES"},
         {"NUM_COB", 10},
         {"CID_COB", "CANOAS"},
         {"COD_CEPCOB", "92010000"},
         {"EST_COB", "SC"},
         {"CGC", "11222333000181"},
         {"INSC_EST", "0960012345"},
         {"END_ENT", "RUA DO PORTO 5"},
         {"CID_ENT", "GUAIBA"},
         {"COD_CEPENT", "92500000"},
         {"EST_ENT", "PR"},
         {"FAX", "5132210000"},
         {"DDDFone1", "51"},
         {"TELEFONE1", "32215566"},
         {"DDDFone2", "54"},
         {"TELEFONE2", "99887766"},
         {"DATA_ULTC", QDate(2026, 11, 30)},
         {"VALOR_ULTC", 1234567.891},
         {"MAIOR_COM", 98.5},
         {"Cod_Vend1", 42},
         {"NOM_CONTAT", "MARIA"},
         {"OBSERVACAO", "CLIENTE DESDE 2020, ENTREGAR PELA MANHA"}});
    add(8, "SO O NOME");
    ASSERT_TRUE(print(byCode()));
    expectOutput("cadastro_completo.txt");
    // The last purchase's date prints whole (columns 73 to 82), its value after a blank.
    EXPECT_TRUE(output().contains("30/11/2026   1.234.567,89"));
    EXPECT_FALSE(output().contains('\x12')) << "no closing character 18";
}

// The walks: their start and end in each order, the code range inside the name walk, the
// registration dates, the inactive clients and the other branches.
TEST_F(CadastroCompleto, EachWalkStartsAndStopsWhereItsRangeSays)
{
    add(1, "A SILVA");
    add(49, "ANTES DO INICIO");
    add(50, "CINQUENTA");
    add(75, "zeca minusculo");
    add(100, "CEM", {{"Ativo", false}, {"DATA_CAD", QDate(2026, 1, 10)}});
    add(101, "DEPOIS DO FIM", {{"DATA_CAD", QDate(2026, 2, 1)}});
    add(1000, "MIL", {{"DATA_CAD", QDate(2025, 12, 31)}});
    add(2000, "ZZZZZZZZZZZZZZZZZZZZZZZZZZ");  // 26 letters Z: after the default end
    add(60, "DE OUTRA FILIAL", {}, 2);
    add(61, "AAAAAAAAAAAAAAAAAAAAAAAAAA", {}, 2);

    struct Case {
        const char* name;
        CadastroCompletoRequest request;
        QList<int> codes;
    };
    CadastroCompletoRequest fromA = byName();
    fromA.nomeInicial = "A";
    CadastroCompletoRequest nameAndCodes = byName();
    nameAndCodes.codigoInicial = "000050";
    nameAndCodes.codigoFinal = "000100";
    CadastroCompletoRequest nameEnd = byName();
    nameEnd.nomeInicial = "C";
    nameEnd.nomeFinal = "D";
    CadastroCompletoRequest active = byCode();
    active.imprimirInativos = false;
    CadastroCompletoRequest dates = byCode();
    dates.dataInicial = "01/01/2026";
    dates.dataFinal = "31/01/2026";
    CadastroCompletoRequest oneDate = byCode();
    oneDate.dataInicial = "01/01/2026";
    oneDate.dataFinal = "__/__/____";
    CadastroCompletoRequest otherEnd = byCode();
    otherEnd.dataInicial = "  /  /    ";
    otherEnd.dataFinal = "31/01/2026";
    const Case cases[] = {
        {"codes 50 to 100", byCode("000050", "000100"), {50, 75, 100}},
        {"codes from 1000", byCode("001000", "999999"), {1000, 2000}},
        {"codes past every client", byCode("005000", "999999"), {}},
        // "A SILVA" sorts before the default start; a lower-case name stays in the walk.
        {"default name range", byName(), {49, 100, 50, 101, 1000, 75}},
        {"names from A", fromA, {1, 49, 100, 50, 101, 1000, 75}},
        {"name walk keeps codes 50 to 100", nameAndCodes, {100, 50, 75}},
        {"names from C to D", nameEnd, {100, 50}},
        {"inactive left out", active, {1, 49, 50, 75, 101, 1000, 2000}},
        {"registration dates", dates, {100}},
        {"only the first date", oneDate, {1, 49, 50, 75, 100, 101, 1000, 2000}},
        {"only the last date", otherEnd, {1, 49, 50, 75, 100, 101, 1000, 2000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedCodes(c.request), c.codes) << c.name;

    shell::loginContext().Filial = 2;
    CadastroCompletoRequest second = byName();
    second.filial = 2;
    EXPECT_EQ(printedCodes(second), QList<int>({61, 60})) << "branch 2";
}

// A client whose five lines would not fit the page starts the next one: on 25-line pages
// every client keeps its fifth line; on 66-line pages eleven clients fill a page.
TEST_F(CadastroCompleto, AClientNeverLosesALineAtThePageEnd)
{
    for (int code = 1; code <= 12; ++code)
        add(code, QString("CLIENTE %1").arg(code, 2, 10, QChar('0')),
            {{"OBSERVACAO", QString("NOTA DO CLIENTE %1").arg(code)}});
    for (const int lines : {25, 26, 66}) {
        setPrintState(lines);
        ASSERT_TRUE(print(byCode()));
        const QByteArray out = output();
        for (int code = 1; code <= 12; ++code)
            EXPECT_TRUE(out.contains(QString("NOTA DO CLIENTE %1 ").arg(code).toLatin1()))
                << lines << " lines, client " << code;
        EXPECT_EQ(out.count("\r\n") % lines, 0) << lines;
    }
    // 66 lines: the page head, its empty line and eleven clients; the twelfth on page 2.
    EXPECT_EQ(output().count(contactreports::kPageStart), 2);
    expectOutput("cadastro_completo_quebra.txt");
}

// Wrong entries stop before anything is asked, printed or logged, each with its message.
TEST_F(CadastroCompleto, WrongEntriesAreRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        CadastroCompletoRequest request;
        QString message;
    };
    CadastroCompletoRequest noOrder = byCode();
    noOrder.ordem = "Cidade";
    CadastroCompletoRequest badDate = byCode();
    badDate.dataInicial = "31/02/2026";
    badDate.dataFinal = "31/03/2026";
    CadastroCompletoRequest datesReversed = byCode();
    datesReversed.dataInicial = "02/01/2026";
    datesReversed.dataFinal = "01/01/2026";
    const Case cases[] = {
        {"no order", noOrder, "Selecione a ordem do relatório!"},
        {"letters in a code", byCode("00a050"), "'00a050' is not a valid integer value"},
        {"start after end", byCode("000100", "000050"), reports::kCodigoInicialMaior},
        {"impossible date", badDate, "'31/02/2026' is not a valid date"},
        {"dates reversed", datesReversed, reports::kDataInicialMaior},
    };
    for (const Case& c : cases) {
        dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(reports::readCadastroCompleto(c.request)) << c.name;
        EXPECT_TRUE(dialogs.allUsed()) << c.name;
    }
}

TEST_F(CadastroCompleto, TheWindowOffersTheDefaultsAndTheNameRangeOnlyInNameOrder)
{
    QPointer<reports::TFoRelCadCliFor> w = static_cast<reports::TFoRelCadCliFor*>(reports::openRelCadCliFor());
    ASSERT_EQ(w, reports::FoRelCadCliFor);
    EXPECT_EQ(w->windowTitle(), "Relatorio do Cadastro - Completo");
    EXPECT_EQ(testsupport::comboEntries(w->CbOrdem), QStringList({"Alfabetica", "Codigo"}));
    EXPECT_EQ(w->CbOrdem->currentText(), "");
    EXPECT_EQ(w->EdNomeInicial->text(), QString(22, 'A'));
    EXPECT_EQ(w->EdNomeFinal->text(), QString(25, 'Z'));
    EXPECT_EQ(w->EdCodigoInicial->text(), "000000");
    EXPECT_EQ(w->EdCodigoFinal->text(), "999999");
    EXPECT_TRUE(w->CkInativos->isChecked());
    EXPECT_FALSE(w->EdNomeInicial->isEnabled());
    w->CbOrdem->setCurrentIndex(0);
    EXPECT_TRUE(w->EdNomeInicial->isEnabled());
    EXPECT_TRUE(w->EdNomeFinal->isEnabled());
    w->CbOrdem->setCurrentIndex(1);
    EXPECT_FALSE(w->EdNomeFinal->isEnabled());
    // The code boxes take six digits and nothing else.
    w->EdCodigoInicial->clear();
    QTest::keyClicks(w->EdCodigoInicial, "12a4567");
    EXPECT_EQ(w->EdCodigoInicial->text(), "124567");
}

// No order: the message and nothing else. Declining "Confirma Emissao" asks no print
// dialog. Printing writes the log entry, the pages, and closes (and releases) the window.
TEST_F(CadastroCompleto, ImprimirAsksTheConfirmationFirstThenPrintsLogsAndCloses)
{
    add(50, "CINQUENTA");
    QPointer<reports::TFoRelCadCliFor> w = static_cast<reports::TFoRelCadCliFor*>(reports::openRelCadCliFor());
    dialogs.expectDlg("Selecione a ordem do relatório!", MsgKind::Error, Answer::Ok);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());

    w->CbOrdem->setCurrentText("Codigo");
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::No);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(outputWritten());
    EXPECT_EQ(logEntries(), QStringList());

    // The report keeps the compression the dialog leaves ("Normal" here).
    reports::printState().compression = reports::kNormal;
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    answerPrintDialog(true);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(output().startsWith("\x12\x1b"
                                    "2"));
    EXPECT_TRUE(output().contains("000050 CINQUENTA"));
    EXPECT_EQ(logEntries(), QStringList({"FoRelCadCliFor/R/Relatorio do Cadastro - Completo/ANA/1"}));
}

}  // namespace
