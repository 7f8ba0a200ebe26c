// The municipality codes of the clients' addresses: the matching by state and name, the
// lock of each client, the import of the reference lists from the maker's Firebird
// server (./test.sh starts one) and the window that runs it all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTest>
#include <memory>

#include "clifor/CliforFixture.h"
#include "common/ReferenceDatabase.h"
#include "consult/MunicipalityCodes.h"
#include "consult/ui/AtualizaCodMunicipio.h"
#include "desktop/Outside.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/DesktopOutside.h"
#include "desktop/ui/QtDialogs.h"
#include "store/Query.h"
#include "support/StatementFaults.h"
#include "support/TestSupport.h"
#include "support/WhileAsked.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Only unaccented a to z become capitals. Accented letters, digits, apostrophes and hyphens pass
// unchanged, so "São José" becomes "SãO JOSé" and an empty string stays empty.
TEST(UpperAscii, OnlyPlainLettersChange)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"porto alegre", "PORTO ALEGRE"}, {"São José", "SãO JOSé"}, {"ÁGUA", "ÁGUA"},
                 {"d'oeste-1", "D'OESTE-1"},       {"", ""},                  {"çãõ", "çãõ"}};
    for (const auto& c : cases)
        EXPECT_EQ(consult::upperAscii(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A company with states, municipalities and clients, the code columns of the clients
// holding what the test gives them.
class MunicipalityCodes : public cliforfixture::CompanyData {
protected:
    // Three states and five municipalities. The name Bom Jesus appears twice with different codes,
    // once in capitals, so only the client's state can tell which one a client gets.
    void SetUp() override
    {
        CompanyData::SetUp();
        for (const auto& [sg, co, no] : {std::tuple{"RS", "43", "Rio Grande do Sul"}, std::tuple{"PB", "25", "Paraiba"},
                                         std::tuple{"SC", "42", "Santa Catarina"}})
            insertRow(company, "UF.DB", {{"SgUF", sg}, {"coUF", co}, {"NoUf", no}});
        // Names are read as UTF-8 because some carry accents.
        for (const auto& [code, name] : {std::pair{"4314902", "Porto Alegre"}, std::pair{"4302303", "Bom Jesus"},
                                         std::pair{"2501906", "BOM JESUS"}, std::pair{"4205407", "São José"},
                                         std::pair{"4304606", "CANOAS"}})
            insertRow(company, "MUNIC.DB", {{"CoMunicipio", code}, {"NoMunicipio", QString::fromUtf8(name)}});
    }
    // Writes client code of branch filial with the given address columns. Any code columns the
    // test passes are stored as given, so a run's effect on existing codes can be checked.
    void client(int filial, int code, QVariantMap address)
    {
        // The register never saves an empty state; rows written by other modules may have one.
        const bool noState = address.value("ESTADO") == QString();
        // The row is first saved with a placeholder state and then blanked by a direct UPDATE.
        // That leaves a row with an empty ESTADO, which the register itself would not write.
        if (noState)
            address["ESTADO"] = "ZZ";
        insertClient(company, filial, code, QStringLiteral("CLIENTE %1").arg(code), address);
        if (noState) {
            store::Query q(company, "UPDATE clifor SET ESTADO = :e WHERE Filial = :f AND Cod_Clifor = :c");
            q.bind(":e", QString(""));
            q.bind(":f", filial);
            q.bind(":c", code);
            q.exec();
        }
    }
    // "main|delivery" codes of a client as stored.
    QString codes(int filial, int code)
    {
        store::Query q(company, "SELECT CodMunicipio, CodMuniEnt FROM clifor WHERE Filial = :f AND Cod_Clifor = :c");
        q.bind(":f", filial);
        q.bind(":c", code);
        q.exec();
        return q.value(0).toString() + "|" + q.value(1).toString();
    }

    desktop::ScriptedDialogs dialogs;
    // The plain progress object, used wherever a test neither watches nor stops the run.
    consult::CorrectionProgress progress;
};

TEST_F(MunicipalityCodes, EachAddressGetsTheCodeOfItsCityWithinItsOwnState)
{
    const struct {
        int filial, code;
        QVariantMap address;
        const char* expected;  // main|delivery
    } cases[] = {
        // plain letters in another case match; both addresses on their own
        {1, 1, {{"ESTADO", "RS"}, {"CIDADE", "porto alegre"}, {"EST_ENT", "RS"}, {"CID_ENT", "Canoas"}},
         "4314902|4304606"},
        // one name in two states: each state's own
        {1, 2, {{"ESTADO", "RS"}, {"CIDADE", "Bom Jesus"}, {"EST_ENT", "PB"}, {"CID_ENT", "bom jesus"}},
         "4302303|2501906"},
        // a city of another state is not taken from there; the old codes stay
        {1, 3, {{"ESTADO", "SC"}, {"CIDADE", "Porto Alegre"}, {"CodMunicipio", "9999999"}, {"CodMuniEnt", "1111111"}},
         "9999999|1111111"},
        // an accented letter in the other case does not match; the same accents do
        {1, 4, {{"ESTADO", "SC"}, {"CIDADE", "SÃO JOSÉ"}, {"EST_ENT", "SC"}, {"CID_ENT", "são josé"}}, "|4205407"},
        // an empty state keeps the code; a state UF.DB lacks, or in lower case, finds nothing
        {1, 5, {{"ESTADO", ""}, {"CIDADE", "Porto Alegre"}, {"CodMunicipio", "4300000"}, {"EST_ENT", "rs"},
                {"CID_ENT", "Canoas"}},
         "4300000|"},
        // a wrong code is overwritten; blanks around the city do not stop the match
        {1, 6, {{"ESTADO", "RS"}, {"CIDADE", "  Porto Alegre "}, {"CodMunicipio", "4399999"}, {"EST_ENT", "RS"},
                {"CID_ENT", " CANOAS  "}},
         "4314902|4304606"},
        // every branch
        {2, 7, {{"ESTADO", "PB"}, {"CIDADE", "Bom Jesus"}}, "2501906|"},
    };
    for (const auto& c : cases)
        client(c.filial, c.code, c.address);
    // Running twice checks that a correction is idempotent: the codes stay as the table gives them
    // and the second run counts no writes.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const consult::CorrectionCounts counts = consult::correctMunicipalityCodes(company, progress);
        for (const auto& c : cases)
            EXPECT_EQ(codes(c.filial, c.code).toStdString(), c.expected) << c.code;
        // The second run finds every code right and writes none.
        EXPECT_EQ(counts.principal, run == 1 ? 4 : 0);
        EXPECT_EQ(counts.entrega, run == 1 ? 4 : 0);
        // No record is locked here, so nothing is skipped.
        EXPECT_EQ(counts.skipped, 0);
    }
}

TEST_F(MunicipalityCodes, AMunicipalityCodeThatDoesNotStartWithANumberStopsBeforeAnyClient)
{
    client(1, 1, {{"ESTADO", "RS"}, {"CIDADE", "Porto Alegre"}});
    // The extra municipality's code starts with a letter, and the run must fail before it touches
    // the one client.
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "X300001"}, {"NoMunicipio", "Errada"}});
    try {
        consult::correctMunicipalityCodes(company, progress);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message quotes only the first two characters of the bad code.
        EXPECT_STREQ(e.what(), "'X3' is not a valid integer value");
    }
    // Still empty: nothing was written before the error.
    EXPECT_EQ(codes(1, 1), "|");
}

TEST_F(MunicipalityCodes, AClientHeldElsewhereAndLetGoIsLeftAsItWasAndTheRunGoesOn)
{
    // All three start with a delivery code, so a skipped client is seen keeping it, as client 2
    // does.
    for (int code : {1, 2, 3})
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Porto Alegre"}, {"EST_ENT", "RS"}, {"CID_ENT", "Canoas"},
                         {"CodMuniEnt", "0000001"}});
    // A separate process opens the same company directory and takes text commands. "lock CLIFOR.DB
    // 1 2" holds the row of branch 1, code 2.
    testsupport::PeerProcess other("store_holder", {companyDir});
    ASSERT_EQ(other.ask("lock CLIFOR.DB 1 2"), "LOCKED");
    // Asked for each address of the held client; let go both times.
    for (int address = 0; address < 2; ++address)
        dialogs.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Cancel);
    // Cancel on each box lets client 2 go, and the run carries on to client 3.
    const consult::CorrectionCounts counts = consult::correctMunicipalityCodes(company, progress);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(codes(1, 1), "4314902|4304606");
    EXPECT_EQ(codes(1, 2), "|0000001");
    EXPECT_EQ(codes(1, 3), "4314902|4304606");
    // skipped counts addresses, not clients: both of client 2's.
    EXPECT_EQ(counts.skipped, 2);
    // The peer still holds its lock at the end, so the run never forced it.
    EXPECT_EQ(other.ask("release"), "RELEASED");
}

TEST_F(MunicipalityCodes, AStopAskedBetweenClientsKeepsWhatWasWritten)
{
    for (int code : {1, 2, 3, 4})
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    // Records how many clients are done and asks to stop once two are. The check falls between
    // clients, so clients 3 and 4 are never written, while the first two stay written.
    struct StopAfterTwo : consult::CorrectionProgress {
        int seen = 0;
        void clients(int done, int) override { seen = done; }
        bool stopRequested() override { return seen >= 2; }
    } stopping;
    const consult::CorrectionCounts counts = consult::correctMunicipalityCodes(company, stopping);
    EXPECT_TRUE(counts.stopped);
    // Only the main address has a city here, hence the empty delivery codes.
    EXPECT_EQ(codes(1, 1), "4304606|");
    EXPECT_EQ(codes(1, 2), "4304606|");
    EXPECT_EQ(codes(1, 3), "|");
    EXPECT_EQ(codes(1, 4), "|");
}

TEST_F(MunicipalityCodes, AnAddressChangedWhileTheOperatorWaitsOnTheLockGetsTheCodeOfItsNewCity)
{
    for (int code : {1, 2})
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Porto Alegre"}});
    // The other workstation has client 2 in edit and saves it moved to Canoas while the
    // lock dialog is on the screen here.
    testsupport::PeerProcess other("store_holder", {companyDir});
    ASSERT_EQ(other.ask("lock CLIFOR.DB 1 2"), "LOCKED");
    QString saved;
    // WhileAsked runs this callback while the lock box is on screen, before answering it. The peer
    // saves the client moved to another city, and its reply is kept to check the save was
    // accepted.
    testsupport::WhileAsked answers([&] { saved = other.ask("post CIDADE=Canoas"); });
    // Ok waits on the lock instead of skipping. The run then reads the record after the lock is
    // gone, so the code written is that of the city just saved.
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    const consult::CorrectionCounts counts = consult::correctMunicipalityCodes(company, progress);
    EXPECT_EQ(saved, "POSTED");
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(codes(1, 1), "4314902|");
    EXPECT_EQ(codes(1, 2), "4304606|");  // Canoas, as the client now is
    // Both clients count as corrected, the one that was held included, and no failure is reported.
    EXPECT_EQ(counts.clientes, 2);
    EXPECT_TRUE(counts.failure.isEmpty());
}

TEST_F(MunicipalityCodes, AFailureInTheMiddleStopsTheRunAndTellsWhatWasKept)
{
    for (int code : {1, 2, 3, 4})
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    // Each case names the statements to fail and which occurrence of each, the counts kept and
    // lost, the message shown, and the main codes left in the four clients.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, int>> failing;  // statements, the nth of each
        int kept, lost;
        const char* told;
        QStringList codes;  // main address of the four clients
    } cases[] = {
        // The clients written before it stay.
        {"the third client's write", {{"UPDATE", 3}}, 2, 1, "2 clientes corrigidos; 1 não gravados: disco cheio",
         {"4304606", "4304606", "", ""}},
        // The batch in hand is undone with it.
        {"the commit", {{"COMMIT", 1}}, 0, 4, "0 clientes corrigidos; 4 não gravados: disco cheio", {"", "", "", ""}},
        {"a write, then the commit", {{"UPDATE", 3}, {"COMMIT", 1}}, 0, 3,
         "0 clientes corrigidos; 3 não gravados: disco cheio", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, because an earlier case may have left codes written.
        store::Query(company, "UPDATE clifor SET CodMunicipio = NULL").exec();
        consult::CorrectionCounts counts;
        {
            // The faults exist only inside this block, so the reads below run without them.
            testsupport::StatementFaults faults(company);
            for (const auto& [statement, nth] : c.failing)
                faults.fail(statement, nth, QString::fromLatin1(statement) == "COMMIT" ? "" : "clifor");
            counts = consult::correctMunicipalityCodes(company, progress);
        }
        EXPECT_EQ(counts.clientes, c.kept);
        EXPECT_EQ(counts.principal, c.kept);
        // Worked counts. When the third write fails, client 4 stays empty and is not counted, so 1
        // is lost. When the commit fails, all 4 written in the batch are lost. With both faults,
        // the two written before the third plus the third itself make 3.
        EXPECT_EQ(counts.naoGravados, c.lost);
        // The text joins the kept and lost counts with the fault's own message.
        EXPECT_EQ(consult::correctionFailureText(counts), QString::fromUtf8(c.told));
        QStringList stored;
        for (int code : {1, 2, 3, 4})
            stored << codes(1, code).section('|', 0, 0);
        EXPECT_EQ(stored, c.codes);
    }
}

TEST_F(MunicipalityCodes, TheWindowTellsWhatARunThatFailedKeptAndStaysOpen)
{
    for (int code : {1, 2, 3})
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    std::unique_ptr<consult::TfoAtualizaCodMunicipio> w(
        new consult::TfoAtualizaCodMunicipio(company, common::ReferenceAddress{}));
    w->show();
    {
        testsupport::StatementFaults faults(company);
        // The second write fails, so one client is written before it, one is lost, and the third
        // is not counted.
        faults.fail("UPDATE", 2, "clifor");
        dialogs.expectDlg("1 clientes corrigidos; 1 não gravados: disco cheio", MsgKind::Error, Answer::Ok);
        // The error dialog comes up while this click runs, still inside the faults block.
        w->BtnCorrigir->click();
    }
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(w->isVisible());  // the operator may try again
    EXPECT_TRUE(w->BtnCorrigir->isEnabled());
    EXPECT_EQ(codes(1, 1), "4304606|");
    EXPECT_EQ(codes(1, 2), "|");
}

// While the reference server is awaited the window's program goes on, "Aguarde" names the
// server with "Cancelar": given up, the window stays for another try and nothing is said;
// a server that does not answer within the timeout is named.
TEST_F(MunicipalityCodes, TheWindowWaitsForTheServerWithAWayOutAndNamesOneThatDoesNotAnswer)
{
    // Skipped where Qt has no QIBASE driver to attempt the connection.
    if (!QSqlDatabase::isDriverAvailable("QIBASE"))
        GTEST_SKIP() << "no Firebird client (libqt6sql6-ibase)";
    client(1, 1, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    QTcpServer silent;  // the system accepts the connection; nothing is ever written back
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // Port 0 lets the system pick a free port; the address text built from it is what the messages
    // must show.
    const QString server = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    desktop::DesktopOutside doors;
    // The desktop implementation is installed for this test. The deleter below removes it on any
    // exit, an early return from a failed ASSERT included.
    desktop::setOutside(&doors);
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { desktop::setOutside(nullptr); });
    // Two cases: Cancelar after 200 ms with a 60 s timeout, and a 2 s timeout with no cancel.
    const struct {
        const char* what;
        int timeout;
        bool cancel;
        QString told;  // empty: nothing
    } cases[] = {
        {"Cancelar", 60, true, {}},
        {"no answer", 2, false,
         "O servidor de referência " + server + " não respondeu em 2 segundos (configuração reference/timeout)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        common::ReferenceAddress address;
        address.host = "127.0.0.1";
        address.port = silent.serverPort();
        address.database = "/srv/firebird/referencia.fdb";
        address.user = "SYSDBA";
        address.timeoutSeconds = c.timeout;
        // A new window per case, so each gets its own timeout.
        std::unique_ptr<consult::TfoAtualizaCodMunicipio> w(new consult::TfoAtualizaCodMunicipio(company, address));
        w->show();
        w->CbImportar->setChecked(true);
        QString waitingFor;
        bool disabledMeanwhile = false;
        // The waiting dialog is modal, and this handler runs inside it. It reads the label and
        // whether Corrigir is disabled meanwhile, then either clicks Cancelar or waits up to 10 s
        // for the dialog to close itself on timeout.
        desktop::queueModalHandler([&](QDialog& d) {
            waitingFor = d.findChild<QLabel*>("LbAguarde")->text();
            disabledMeanwhile = !w->BtnCorrigir->isEnabled();
            if (c.cancel) {
                QTest::qWait(200);
                d.findChild<QPushButton*>("BtnCancelar")->click();
            } else {
                QTest::qWaitFor([&] { return !d.isVisible(); }, 10000);
            }
            return d.result();
        });
        // Cancelling says nothing, so a message is scripted only for the timeout case.
        if (!c.told.isEmpty())
            dialogs.expectDlg(c.told, MsgKind::Error, Answer::Ok);
        QElapsedTimer clock;
        clock.start();
        w->BtnCorrigir->click();
        // Both cases end within 8 s: the cancel does not wait out its 60 s timeout, and the 2 s
        // timeout ends well before that.
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_EQ(waitingFor, "Conectando ao servidor de referência " + server + "...");
        EXPECT_TRUE(disabledMeanwhile);
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_TRUE(w->isVisible());  // the operator may try again
        EXPECT_TRUE(w->BtnCorrigir->isEnabled());
        // The run never reached the clients.
        EXPECT_EQ(codes(1, 1), "|");
    }
    // Both queued handlers were used, so the waiting dialog appeared in each case.
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
}

// ---- the reference lists from the maker's server ----

class ReferenceImport : public MunicipalityCodes {
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so no company is built when no reference server is
        // configured.
        if (qEnvironmentVariableIsEmpty("VV_FB_DATABASE"))
            GTEST_SKIP() << "no Firebird reference server (VV_FB_HOST, VV_FB_DATABASE...; ./test.sh starts one)";
        MunicipalityCodes::SetUp();
        // A local name of Porto Alegre to be replaced, and a local municipality the
        // reference does not have.
        store::Query(company, "UPDATE munic SET NoMunicipio = 'P. ALEGRE', CoCep = '11111' WHERE CoMunicipio = '4314902'")
            .exec();
        // Its remaining columns stay empty, and the expected rows show them still empty after each
        // import.
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4399998"}, {"NoMunicipio", "SO LOCAL"}});
    }
    // Host, user and password come from the environment. Only the database can be swapped, which
    // lets the partial reference database be reached.
    static common::ReferenceAddress reference(const QString& database = qEnvironmentVariable("VV_FB_DATABASE"))
    {
        common::ReferenceAddress a;
        a.host = qEnvironmentVariable("VV_FB_HOST");
        a.database = database;
        a.user = qEnvironmentVariable("VV_FB_USER");
        a.password = qEnvironmentVariable("VV_FB_PASSWORD");
        return a;
    }
    // Runs the query and returns each row's values joined with '|', in query order, a null as
    // empty.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        store::Query q(company, sql);
        for (q.exec(); !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.columns().size(); ++i)
                values << q.value(i).toString();
            out << values.join('|');
        }
        return out;
    }
    // Ordered by code, so whole lists can be compared.
    QStringList municipalities()
    {
        return rows("SELECT CoMunicipio, NoMunicipio, InFaixa, CoCep, CodMunRsGiaB, CodMunicDIPJ FROM munic "
                    "ORDER BY CoMunicipio");
    }
    QStringList states() { return rows("SELECT SgUF, coUF, NoUf FROM uf ORDER BY SgUF"); }
};

TEST_F(ReferenceImport, RowsAreTrimmedCutToTheLocalWidthsAndLocalOnesStay)
{
    common::ReferenceDatabase ref(reference());
    // Two runs give the same counts and rows, so importing again overwrites instead of adding
    // rows.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const consult::ImportCounts counts = consult::importReferenceLists(company, ref, progress);
        // Six reference municipalities are counted; the local-only row is not counted but stays.
        EXPECT_EQ(counts.municipios, 6);
        EXPECT_EQ(counts.estados, 3);
        // Porto Alegre's local name and CoCep give way to the reference's values, and the long
        // name ends after 40 characters.
        EXPECT_EQ(municipalities().join('\n'),
                  (QStringList{
                      "2501906|Bom Jesus|N|58930||1921",
                      "4205407|Florianópolis|S|88010||8105",
                      "4302303|Bom Jesus|N|95290|27|8541",
                      "4304606|Canoas|N|92010|95|8589",
                      "4314902|Porto Alegre|S|90010|235|8801",
                      "4399998|SO LOCAL||||",
                      "4399999|Município de nome bem comprido para pass|N|99999|1234567|9999",
                  })
                      .join('\n'));
        EXPECT_EQ(states(), (QStringList{"PB|25|Estado da Paraíba, ", "RS|43|Rio Grande do Sul",
                                          "SC|42|Santa Catarina"}));
    }
}

TEST_F(ReferenceImport, AFailingServerIsReportedWithTheEnginesWordsAndImportedRowsStay)
{
    const QStringList before = municipalities();
    {
        // Only the password is wrong, so the connection fails at login.
        auto wrong = reference();
        wrong.password = "nao-e-esta";
        common::ReferenceDatabase ref(wrong);
        const consult::ImportCounts counts = consult::importReferenceLists(company, ref, progress);
        EXPECT_TRUE(counts.failure.contains("password", Qt::CaseInsensitive)) << counts.failure.toStdString();
        // Nothing written: the engine's words alone.
        EXPECT_EQ(consult::importFailureText(counts), counts.failure);
        EXPECT_EQ(municipalities(), before);
    }
    {
        // The municipalities are there, the states are not: the first stay imported.
        common::ReferenceDatabase ref(reference(qEnvironmentVariable("VV_FB_PARTIAL_DATABASE")));
        const consult::ImportCounts counts = consult::importReferenceLists(company, ref, progress);
        EXPECT_TRUE(counts.failure.contains("ZLV_UF")) << counts.failure.toStdString();
        // The municipality list arrives before the states are found missing, and its one row stays
        // imported.
        EXPECT_EQ(counts.municipios, 1);
        EXPECT_EQ(counts.estados, 0);
        EXPECT_EQ(consult::importFailureText(counts),
                  QStringLiteral("1 municípios e 0 estados importados; 0 não gravados: ") + counts.failure);
        EXPECT_TRUE(municipalities().contains("4304606|Canoas|N|92010|95|8589"));
        // The three states from SetUp remain and none is imported.
        EXPECT_EQ(states().size(), 3);
    }
}

TEST_F(ReferenceImport, ACommitThatFailsCountsItsRowsAsNotWritten)
{
    const QStringList before = municipalities();
    const QStringList statesBefore = states();
    common::ReferenceDatabase ref(reference());
    consult::ImportCounts counts;
    {
        testsupport::StatementFaults faults(company);
        faults.fail("COMMIT", 1);
        counts = consult::importReferenceLists(company, ref, progress);
    }
    // Both lists went in one batch, undone with its commit.
    EXPECT_EQ(consult::importFailureText(counts), "0 municípios e 0 estados importados; 9 não gravados: disco cheio");
    EXPECT_EQ(municipalities(), before);
    EXPECT_EQ(states(), statesBefore);
}

TEST_F(ReferenceImport, WhileTheOperatorWaitsOnALockOtherWorkstationsSaveTheRowsAlreadyImported)
{
    // Porto Alegre comes first and is written; Canoas is held by another workstation.
    testsupport::PeerProcess other("store_holder", {companyDir});
    // The peer holds Canoas's row before the import starts.
    ASSERT_EQ(other.ask("lock MUNIC.DB 4304606"), "LOCKED");
    QStringList peer;
    // Runs while the lock box is up. Locking and posting Porto Alegre only succeeds if the import
    // has already committed and released that row.
    testsupport::WhileAsked answers([&] {
        // Nothing of the import waits uncommitted meanwhile: the other workstation saves
        // Porto Alegre at once, then lets Canoas go.
        peer << other.ask("lock MUNIC.DB 4314902") << other.ask("post CoCep=12345") << other.ask("release");
    });
    // Ok waits on the lock; once the peer releases, Canoas is written.
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    common::ReferenceDatabase ref(reference());
    const consult::ImportCounts counts = consult::importReferenceLists(company, ref, progress);
    EXPECT_EQ(peer, QStringList({"LOCKED", "POSTED", "RELEASED"}));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(counts.failure.isEmpty()) << counts.failure.toStdString();
    EXPECT_EQ(counts.municipios, 6);
    // The peer's CoCep survives, so the import does not write Porto Alegre again after the wait.
    EXPECT_TRUE(municipalities().contains("4314902|Porto Alegre|S|12345|235|8801"));
    EXPECT_TRUE(municipalities().contains("4304606|Canoas|N|92010|95|8589"));
}

// ---- the window ----

class CorrectionWindow : public ReferenceImport {
protected:
    // The tests below create their windows with new and never delete them. TearDown deletes
    // whatever consult::foAtualizaCodMunicipio points at, then runs the base teardown.
    void TearDown() override
    {
        delete consult::foAtualizaCodMunicipio;
        ReferenceImport::TearDown();
    }
};

TEST_F(CorrectionWindow, CorrigirImportsWhenTickedFillsTheCodesMovesBothBarsAndCloses)
{
    client(1, 1, {{"ESTADO", "SC"}, {"CIDADE", "Florianópolis"}});
    client(1, 2, {{"ESTADO", "RS"}, {"CIDADE", "Porto Alegre"}});
    auto* w = new consult::TfoAtualizaCodMunicipio(company, reference());
    EXPECT_EQ(w->windowTitle(), "Cadastrar Código do Município no Cliente");
    EXPECT_EQ(w->CbImportar->text(), "Importar Tabela da Web ");
    EXPECT_EQ(w->CbImportar->toolTip(), "Marque caso não tenha atualizada a tabela de codigo de municipios");
    // The import box starts unticked.
    EXPECT_FALSE(w->CbImportar->isChecked());
    EXPECT_EQ(w->BtnCorrigir->text(), "Corrigir");
    w->show();
    w->CbImportar->setChecked(true);
    // Ticked, so the reference lists are imported before the clients are corrected.
    QTest::mouseClick(w->BtnCorrigir, Qt::LeftButton);
    // Florianópolis came with the import; Porto Alegre's name was put right by it.
    EXPECT_EQ(codes(1, 1), "4205407|");
    EXPECT_EQ(codes(1, 2), "4314902|");
    EXPECT_EQ(w->ProgressBarMunicipios->value(), w->ProgressBarMunicipios->maximum());
    // The municipality bar finishes at its maximum of 7, and the client bar counts the two
    // clients.
    EXPECT_EQ(w->ProgressBarMunicipios->maximum(), 7);
    EXPECT_EQ(w->ProgressBarClientes->value(), 2);
    // A run without failure closes the window.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CorrectionWindow, AFailedImportIsShownAndNoClientChanges)
{
    client(1, 1, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    auto wrong = reference();
    wrong.password = "nao-e-esta";
    auto* w = new consult::TfoAtualizaCodMunicipio(company, wrong);
    w->show();
    w->CbImportar->setChecked(true);
    // Any text is accepted because the wording is the engine's; its content is checked below.
    dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
    w->BtnCorrigir->click();
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(dialogs.texts().last().contains("password", Qt::CaseInsensitive)) << dialogs.texts().last().toStdString();
    // The failed import ends the run before any client is corrected.
    EXPECT_EQ(codes(1, 1), "|");
    EXPECT_TRUE(w->isVisible());  // the operator may try again
    EXPECT_TRUE(w->BtnCorrigir->isEnabled());
}

TEST_F(CorrectionWindow, ClosingTheWindowDuringARunStopsItThere)
{
    for (int code = 1; code <= 3; ++code)
        client(1, code, {{"ESTADO", "RS"}, {"CIDADE", "Canoas"}});
    auto* w = new consult::TfoAtualizaCodMunicipio(company, reference());
    w->show();
    // onProgress is called as the bars move. Closing once the municipality bar is full lands
    // between the import and the client pass.
    w->onProgress = [w] {
        if (w->ProgressBarMunicipios->value() == w->ProgressBarMunicipios->maximum())
            w->close();  // as the operator's click on the close button
    };
    w->BtnCorrigir->click();
    // By the time the click returns the run has ended, and no client was written.
    EXPECT_FALSE(w->running());
    EXPECT_EQ(codes(1, 1), "|");
    EXPECT_EQ(codes(1, 3), "|");
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
