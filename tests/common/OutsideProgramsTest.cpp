// The doors to outside programs and pages: a program run and waited for, the credit-bureau
// program started on its own, the states' SINTEGRA pages, and the country list copied
// from the maker's reference database (a Firebird server that ./test.sh starts).

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/OutsidePrograms.h"
#include "common/Permissions.h"
#include "common/ReferenceDatabase.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/DesktopOutside.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"
#include "support/StatementFaults.h"
#include "support/TestSupport.h"
#include "support/WhileAsked.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// The helper program copied into a folder of its own (a blank in its name), so that the
// folder it runs in tells whose folder it was.
class OutsideProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDir = home.file("programas de fora");
        ASSERT_TRUE(QDir().mkpath(programDir));
        program = programDir + "/eco";
        ASSERT_TRUE(QFile::copy(testsupport::helperPath("desktop_echo"), program));
        outFile = home.file("eco.txt");
        qputenv("VV_ECHO_OUT", outFile.toLocal8Bit());
    }
    void TearDown() override
    {
        for (const char* v : {"VV_ECHO_OUT", "VV_ECHO_DELAY_MS", "VV_ECHO_EXIT", "VV_ECHO_GATE"})
            qunsetenv(v);
        shell::loginContext().reset();
        common::ResetPermissions();
    }
    // What the program wrote: its working folder, then its arguments.
    QStringList echoed() const
    {
        QFile f(outFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    QString programDir, program, outFile;
};

TEST_F(OutsideProgram, ExecutaEEsperaReturnsOnlyWhenTheProgramEndedHavingRunInItsFolder)
{
    const struct {
        const char* parameters;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {" 0 1 25", {"0", "1", "25"}, 0},
        {R"( "dois nomes" C:\dir\arq.txt)", {"dois nomes", R"(C:\dir\arq.txt)"}, 0},
        {"", {}, 3},  // an exit code of its own still means it was started
    };
    qputenv("VV_ECHO_DELAY_MS", "400");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        QFile::remove(outFile);
        qputenv("VV_ECHO_EXIT", QByteArray::number(c.exitCode));
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(common::ExecutaEEspera(program, c.parameters, 1));
        EXPECT_GE(clock.elapsed(), 400);
        // Written at its very end: there when the call returns, so the call waited.
        const QStringList lines = echoed();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(QDir(lines.first()).canonicalPath(), QDir(programDir).canonicalPath());
        EXPECT_EQ(lines.mid(1), c.arguments);
    }
}

// The routines of this library that start a program, each with a program that is not there
// and with a file that may not be run: false (nothing started) and the operator told which
// program and why.
TEST_F(OutsideProgram, AProgramThatDoesNotStartIsToldWithWhichAndWhyInEveryRoutine)
{
    const QString suite = desktop::Paths::suiteDir();
    ASSERT_TRUE(QDir().mkpath(suite));
    ASSERT_TRUE(QDir().mkpath(desktop::Paths::programDir()));
    desktop::Settings::setValue("sintegra/RS", "http://127.0.0.1:9");
    QFile plain(suite + "/texto.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("nada a executar\n");
    plain.close();
    const struct {
        const char* what;
        QString program;
        QString told;
    } programs[] = {
        {"missing", suite + "/nao-existe", "O programa \"" + suite + "/nao-existe\" não foi encontrado."},
        {"not executable", plain.fileName(),
         "O programa \"" + plain.fileName() + "\" não é executável (sem permissão de execução)."},
    };
    const struct {
        const char* routine;
        std::function<bool(const QString& program)> run;
    } routines[] = {
        {"ExecutaEEspera", [](const QString& program) { return common::ExecutaEEspera(program, "1 2", 1); }},
        {"ConsultaBureau",
         [](const QString& program) {
             desktop::Settings::setValue("outside/bureauProgram", QFileInfo(program).fileName());
             return common::ConsultaBureau(7, 1);
         }},
        {"PaginaSintegra with a browser",
         [](const QString& program) {
             desktop::Settings::setValue("outside/browser", program);
             common::PaginaSintegra("RS");
             return false;
         }},
    };
    for (const auto& r : routines) {
        for (const auto& p : programs) {
            SCOPED_TRACE(std::string(r.routine) + ", " + p.what);
            dialogs.expectDlg(p.told, MsgKind::Error, Answer::Ok);
            EXPECT_FALSE(r.run(p.program));
            EXPECT_TRUE(dialogs.allUsed());
        }
    }
    EXPECT_FALSE(QFile::exists(outFile));
}

TEST_F(OutsideProgram, TheBureauProgramOfTheSuiteFolderStartsWithBranchAndClientWithoutBeingWaitedFor)
{
    const QString suite = desktop::Paths::suiteDir();
    ASSERT_TRUE(QDir().mkpath(suite));
    ASSERT_TRUE(QFile::copy(program, suite + "/ConsultaBureau"));
    ASSERT_TRUE(QDir().mkpath(desktop::Paths::programDir()));
    desktop::Settings::setValue("outside/bureauProgram", "ConsultaBureau");
    shell::loginContext().Filial = 3;
    // The program writes only once the test opens its gate: the call returns before that.
    const QString gate = home.file("segue");
    qputenv("VV_ECHO_GATE", gate.toLocal8Bit());

    EXPECT_TRUE(common::ConsultaBureau(4521));
    EXPECT_FALSE(QFile::exists(outFile));  // still running
    QFile open(gate);
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.close();
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(outFile) && !deadline.hasExpired())
        QThread::msleep(50);
    const QStringList lines = echoed();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(desktop::Paths::programDir()).canonicalPath());
    EXPECT_EQ(lines.mid(1), (QStringList{"0", "3", "4521"}));
}

TEST_F(OutsideProgram, TheBureauProgramMissingOrRefusedStartsNothing)
{
    // Not set: the suite's words; set but not there: the program's path (a folder in the
    // name is taken under the suite folder).
    ASSERT_TRUE(QDir().mkpath(desktop::Paths::suiteDir()));
    const QString suite = desktop::Paths::suiteDir();
    const struct {
        const char* setting;
        QString told;
    } missing[] = {
        {"", "Aplicativo não localizado..."},
        {"ConsultaBureau", "O programa \"" + suite + "/ConsultaBureau\" não foi encontrado."},
        {"outro/ConsultaBureau", "O programa \"" + suite + "/outro/ConsultaBureau\" não foi encontrado."},
    };
    for (const auto& c : missing) {
        SCOPED_TRACE(c.setting);
        desktop::Settings::setValue("outside/bureauProgram", c.setting);
        dialogs.expectDlg(c.told, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(common::ConsultaBureau(7, 1));
    }
    EXPECT_TRUE(dialogs.allUsed());
    desktop::ScriptedOutside outside;

    // Launched by the suite with permission control, an operator without the permission
    // is told so and nothing starts.
    ASSERT_TRUE(QFile::copy(program, desktop::Paths::suiteDir() + "/ConsultaBureau"));
    desktop::Settings::setValue("outside/bureauProgram", "ConsultaBureau");
    const QString loginDir = home.file("login");
    auto login = store::Database::open(loginDir);
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        login->createTable(def);
    shell::LoginContext& ctx = shell::loginContext();
    ctx.OsExec = true;
    ctx.ControlaPermissoes = true;
    ctx.BaseLogin = loginDir;
    ctx.Usuario = "ANA";
    ctx.Nivel = "VEN";
    ctx.Filial = 1;
    dialogs.expectDlg({}, MsgKind::Warning, Answer::Ok);
    EXPECT_FALSE(common::ConsultaBureau(7));
    EXPECT_TRUE(dialogs.texts().last().contains("AcessoConsEquifaxAuto")) << dialogs.texts().last().toStdString();
    EXPECT_TRUE(outside.calls().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
}

TEST(SintegraPages, EachStateOpensItsPathOnTheHostOfItsSetting)
{
    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::ScriptedOutside outside;
    const QStringList states{"RS", "SC", "PR", "SP", "MS", "RJ", "MG", "GO", "ES", "DF", "MT", "BA", "PA", "RR",
                             "TO", "RO", "AM", "AC", "SE", "AL", "PE", "PB", "RN", "CE", "PI", "MA", "AP"};
    for (const QString& uf : states) {
        SCOPED_TRACE(uf.toStdString());
        EXPECT_TRUE(common::sintegraPath(uf).startsWith('/'));
    }
    // A few with their query parts, and the host's closing slash not doubled.
    const struct {
        const char* uf;
        const char* host;
        const char* address;
    } cases[] = {
        {"RS", "https://www.sefaz.rs.gov.br", "https://www.sefaz.rs.gov.br/asp/SEF_root/inf/sintegra_entrada.asp"},
        {"DF", "http://df.example/", "http://df.example/area.cfm?id_area=110"},
        {"PB", "http://pb.example", "http://pb.example/sintegra/sintegra.asp?estado=pb"},
        {"AP", "http://ap.example", "http://ap.example/"},
        {"MT", "http://mt.example", "http://mt.example/sid/consulta/infocadastral/consultar/publica"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uf);
        desktop::Settings::setValue(QStringLiteral("sintegra/") + c.uf, c.host);
        outside.clear();
        common::PaginaSintegra(c.uf);
        ASSERT_EQ(outside.calls().size(), 1);
        EXPECT_EQ(outside.calls()[0].kind, desktop::ScriptedOutside::Call::OpenUrl);
        EXPECT_EQ(outside.calls()[0].program, c.address);
    }

    // With a browser program set, it is started with the address as its one argument.
    desktop::Settings::setValue("outside/browser", "/opt/navegador/firefox");
    outside.clear();
    common::PaginaSintegra("RS");
    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls()[0].kind, desktop::ScriptedOutside::Call::Start);
    EXPECT_EQ(outside.calls()[0].program, "/opt/navegador/firefox");
    EXPECT_EQ(outside.calls()[0].arguments,
              QStringList{"https://www.sefaz.rs.gov.br/asp/SEF_root/inf/sintegra_entrada.asp"});

    // Any other text does nothing; a state without its host says which setting is missing.
    outside.clear();
    for (const char* other : {"", "rs", "XX", "R", "RS "})
        common::PaginaSintegra(other);
    EXPECT_TRUE(outside.calls().isEmpty());
    dialogs.expectMessage("Configuração ausente: sintegra/SP");
    common::PaginaSintegra("SP");
    EXPECT_TRUE(outside.calls().isEmpty());
    EXPECT_TRUE(dialogs.allUsed());
}

// ---- the country list from the reference database ----

// The company's PAISES.DB, and the reference server of the environment (./test.sh starts
// one); without it these tests are skipped.
class CountryUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VV_FB_DATABASE"))
            GTEST_SKIP() << "no Firebird reference server (VV_FB_HOST, VV_FB_DATABASE...; ./test.sh starts one)";
        const QString dir = home.file("dados/EMP01");
        store::Aliases::set("ZELVAR", dir);
        company = store::Database::open(dir);
        store::TableDef paises;
        paises.fileName = QStringLiteral("PAISES.DB");
        paises.fields = {{"CODIGO", store::FieldType::Text, 4}, {"NOME", store::FieldType::Text, 60}};
        paises.primaryKey = {"CODIGO"};
        company->createTable(paises);
        for (const auto& [code, name] : {std::pair{"1058", "brasil antigo"}, std::pair{"2496", "Japão"}}) {
            store::Table t(company, "PAISES.DB");
            t.open();
            t.insert();
            t.setValue("CODIGO", code);
            t.setValue("NOME", name);
            t.post();
        }
        setReference(qEnvironmentVariable("VV_FB_DATABASE"), qEnvironmentVariable("VV_FB_PASSWORD"));
    }
    void TearDown() override { store::Aliases::clear(); }

    void setReference(const QString& database, const QString& password, int port = 0)
    {
        desktop::Settings::setValue("reference/host", qEnvironmentVariable("VV_FB_HOST"));
        desktop::Settings::setValue("reference/port", port);
        desktop::Settings::setValue("reference/database", database);
        desktop::Settings::setValue("reference/user", qEnvironmentVariable("VV_FB_USER"));
        desktop::Settings::setValue("reference/password", password);
    }
    QStringList countries()
    {
        QStringList out;
        store::Query q(company, "SELECT CODIGO, NOME FROM paises ORDER BY CODIGO");
        for (q.exec(); !q.eof(); q.next())
            out << q.value(0).toString() + "=" + q.value(1).toString();
        return out;
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    std::shared_ptr<store::Database> company;
};

TEST_F(CountryUpdate, KnownCountriesAreRenamedOthersAddedEveryNameInUpperCaseAndTheCountsTold)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Brasil is there: updated; Argentina and Paraguai are added on the first run only.
        dialogs.expectDlg(run == 1 ? "Ok, procedimento concluído! Paises Adicionados: 2 Paises Atualizados: 1"
                                   : "Ok, procedimento concluído! Paises Adicionados: 0 Paises Atualizados: 3",
                          MsgKind::Information, Answer::Ok);
        EXPECT_TRUE(common::AtualizaPaises());
        EXPECT_EQ(countries(), (QStringList{"0639=ARGENTINA", "1058=BRASIL", "2496=JAPÃO", "5860=PARAGUAI"}));
    }
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CountryUpdate, AnUnreachableOrRefusingServerOrAMissingListShowsTheEnginesWordsAndChangesNothing)
{
    const QStringList before = countries();
    const struct {
        const char* what;
        QString database;
        QString password;
        int port;
        const char* words;  // a part of the engine's message
    } cases[] = {
        {"wrong password", qEnvironmentVariable("VV_FB_DATABASE"), "nao-e-esta", 0, "password"},
        {"server down", qEnvironmentVariable("VV_FB_DATABASE"), qEnvironmentVariable("VV_FB_PASSWORD"), 3059,
         "connect"},
        {"missing table", qEnvironmentVariable("VV_FB_PARTIAL_DATABASE"), qEnvironmentVariable("VV_FB_PASSWORD"), 0,
         "ZLV_PAISES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setReference(c.database, c.password, c.port);
        dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(common::AtualizaPaises());
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_TRUE(dialogs.texts().last().contains(c.words, Qt::CaseInsensitive))
            << dialogs.texts().last().toStdString();
        EXPECT_EQ(countries(), before);
    }
    // Settings left empty are named.
    desktop::Settings::setValue("reference/host", "");
    dialogs.expectDlg("Configuração ausente: reference/host", MsgKind::Error, Answer::Ok);
    EXPECT_FALSE(common::AtualizaPaises());
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CountryUpdate, AFailureInTheMiddleTellsWhatWasKeptAndWhatWasNot)
{
    const struct {
        const char* what;
        const char* statement;  // the first of its kind fails
        const char* table;
        const char* told;
        QStringList countries;
    } cases[] = {
        // Brasil was renamed before Argentina could be added: Brasil stays.
        {"adding a country", "INSERT", "paises", "1 países gravados; 1 não gravados: disco cheio",
         {"1058=BRASIL", "2496=Japão"}},
        // Every row written went in the batch the commit undid.
        {"the commit", "COMMIT", "", "0 países gravados; 4 não gravados: disco cheio",
         {"1058=BRASIL", "2496=Japão"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StatementFaults faults(company);
        faults.fail(c.statement, 1, c.table);
        dialogs.expectDlg(QString::fromUtf8(c.told), MsgKind::Error, Answer::Ok);
        EXPECT_FALSE(common::AtualizaPaises());
        EXPECT_EQ(countries(), c.countries);
    }
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(CountryUpdate, WhileTheOperatorWaitsOnALockOtherWorkstationsSaveTheCountriesAlreadyWritten)
{
    {
        store::Table t(company, "PAISES.DB");
        t.open();
        t.insert();
        t.setValue("CODIGO", "0639");
        t.setValue("NOME", "argentina velha");
        t.post();
    }
    // Brasil comes first and is written; Argentina is held by another workstation, which
    // saves Brasil at once while the lock dialog is up here, then lets Argentina go.
    testsupport::PeerProcess other("store_holder", {home.file("dados/EMP01")});
    ASSERT_EQ(other.ask("lock PAISES.DB 0639"), "LOCKED");
    QStringList peer;
    testsupport::WhileAsked answers([&] {
        peer << other.ask("lock PAISES.DB 1058") << other.ask("post NOME=BRASIL-PEER") << other.ask("release");
    });
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    answers.expectDlg("Ok, procedimento concluído! Paises Adicionados: 1 Paises Atualizados: 2", MsgKind::Information,
                      Answer::Ok);
    EXPECT_TRUE(common::AtualizaPaises());
    EXPECT_EQ(peer, QStringList({"LOCKED", "POSTED", "RELEASED"}));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(countries(), (QStringList{"0639=ARGENTINA", "1058=BRASIL-PEER", "2496=JAPÃO", "5860=PARAGUAI"}));
}

// After a connection given up on a server that did not answer, the reference server is
// reached again at once: the attempt left behind holds nothing up.
TEST_F(CountryUpdate, AfterAWaitGivenUpTheServerIsReachedAgain)
{
    QTcpServer silent;  // the system accepts the connection; nothing is ever written back
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    desktop::Settings::setValue("reference/port", silent.serverPort());
    desktop::Settings::setValue("reference/timeout", 30);
    desktop::ScriptedOutside outside;
    outside.setGivesUpAfter(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(common::AtualizaPaises());
    EXPECT_LT(clock.elapsed(), 5000);

    desktop::Settings::setValue("reference/port", 0);
    outside.setGivesUpAfter(-1);
    dialogs.expectDlg("Ok, procedimento concluído! Paises Adicionados: 2 Paises Atualizados: 1", MsgKind::Information,
                      Answer::Ok);
    EXPECT_TRUE(common::AtualizaPaises());
    EXPECT_TRUE(dialogs.allUsed());
}

// ---- a reference server that is not there, or does not answer ----

// The client library alone (no server needed): an address where nothing listens, and a
// listener that takes the connection and never answers, as the register's "A" meets them.
class ReferenceConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QSqlDatabase::isDriverAvailable("QIBASE"))
            GTEST_SKIP() << "no Firebird client (libqt6sql6-ibase)";
        const QString dir = home.file("dados/EMP01");
        store::Aliases::set("ZELVAR", dir);
        company = store::Database::open(dir);
        store::TableDef paises;
        paises.fileName = QStringLiteral("PAISES.DB");
        paises.fields = {{"CODIGO", store::FieldType::Text, 4}, {"NOME", store::FieldType::Text, 60}};
        paises.primaryKey = {"CODIGO"};
        company->createTable(paises);
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        QTcpServer probe;  // a port of this machine where nothing listens once it is closed
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
        probe.close();
        desktop::Settings::setValue("reference/host", "127.0.0.1");
        desktop::Settings::setValue("reference/database", "/srv/firebird/referencia.fdb");
        desktop::Settings::setValue("reference/user", "SYSDBA");
        desktop::Settings::setValue("reference/password", "masterkey");
        desktop::clearModalHandlers();
        desktop::clearUnexpectedModals();
    }
    void TearDown() override
    {
        EXPECT_EQ(desktop::pendingModalHandlers(), 0);
        EXPECT_TRUE(desktop::unexpectedModals().isEmpty()) << desktop::unexpectedModals().join(", ").toStdString();
        store::Aliases::clear();
    }
    int rows()
    {
        store::Query q(company, "SELECT COUNT(*) FROM paises");
        q.exec();
        return q.value(0).toInt();
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    std::shared_ptr<store::Database> company;
    QTcpServer silent;  // the system accepts the connection; nothing is ever written back
    quint16 closedPort = 0;
};

TEST_F(ReferenceConnection, AServerThatRefusesOrDoesNotAnswerIsGivenUpWithinTheTimeoutAndNamed)
{
    desktop::Settings::setValue("reference/timeout", 2);
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    const QString mute = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    const struct {
        const char* what;
        quint16 port;
        qint64 atLeastMs, atMostMs;
        QString told;  // exactly, or the part before the engine's words
        bool engineWords;
    } cases[] = {
        {"nothing listens", closedPort, 0, 1500, "Não foi possível conectar ao servidor de referência " + refused + ": ",
         true},
        {"listens and never answers", silent.serverPort(), 2000, 4500,
         "O servidor de referência " + mute + " não respondeu em 2 segundos (configuração reference/timeout).", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::Settings::setValue("reference/port", c.port);
        // The program's own events go on meanwhile.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        dialogs.expectDlg({}, MsgKind::Error, Answer::Ok);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(common::AtualizaPaises());
        const qint64 took = clock.elapsed();
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs);
        if (c.atLeastMs > 0) {
            EXPECT_GE(ticks, int(c.atLeastMs / 50 / 2));
        }
        ASSERT_FALSE(dialogs.texts().isEmpty());
        const QString shown = dialogs.texts().last();
        if (c.engineWords) {
            EXPECT_TRUE(shown.startsWith(c.told)) << shown.toStdString();
            EXPECT_GT(shown.size(), c.told.size()) << "the engine's words are missing";
        } else {
            EXPECT_EQ(shown, c.told);
        }
    }
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(rows(), 0);
}

// The desktop's doors show "Aguarde" with the server's name past a moment; "Cancelar" ends
// the wait at once, and nothing more is said.
TEST_F(ReferenceConnection, CancelarEndsTheWaitForAServerThatDoesNotAnswer)
{
    desktop::Settings::setValue("reference/port", silent.serverPort());
    desktop::Settings::setValue("reference/timeout", 60);
    desktop::DesktopOutside doors;
    desktop::setOutside(&doors);
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { desktop::setOutside(nullptr); });
    QString waitingFor;
    desktop::queueModalHandler([&](QDialog& d) {
        waitingFor = d.findChild<QLabel*>("LbAguarde")->text();
        QTest::qWait(300);
        d.findChild<QPushButton*>("BtnCancelar")->click();
        return d.result();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(common::AtualizaPaises());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(waitingFor, QStringLiteral("Conectando ao servidor de referência 127.0.0.1:%1...").arg(silent.serverPort()));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(rows(), 0);
}

}  // namespace
