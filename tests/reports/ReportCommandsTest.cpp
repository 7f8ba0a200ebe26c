// The report commands of the command line, on a demo installation: the file each writes is
// what "VISUALIZAR" writes from its window for the same choices, and wrong options or values
// end the command without a file.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "CommandFixture.h"
#include "common/ActivityLog.h"
#include "desktop/Paths.h"
#include "reports/Agenda.h"
#include "reports/CadastroCompleto.h"
#include "reports/PorCidade.h"
#include "reports/FichaCliente.h"
#include "reports/PorEquipamento.h"
#include "reports/PorVendedor.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Stands for the code of the second client with a contact in a command's options.
const QString kSecondClient = QStringLiteral("<segundo cliente>");

// Fixture for the report commands. On top of the demo installation it registers the six report
// commands. It also leaves two clients of branch 1 with one December 2026 contact each, so the
// agenda and the contact listings have rows to print. Commands are run through the base fixture's
// run, which takes the command word, its options and the output file and returns the exit code.
class ReportCommands : public reportcommand::DemoCommandTest {
protected:
    void SetUp() override
    {
        // The demo installation from the base setup must exist before its first company is opened
        // below.
        DemoCommandTest::SetUp();
        reports::registerAgendaCommand();
        reports::registerPorVendedorCommand();
        reports::registerFichaClienteCommand();
        reports::registerPorEquipamentoCommand();
        reports::registerCadastroCompletoCommand();
        reports::registerPorCidadeCommand();
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        // The data directory of the first demo company. The contacts added through this handle are
        // what the commands read later.
        company = store::Database::open(shell::companyDataDir(demo::demoCompanies().first().diretorio));
        // The first two clients of branch 1, each with a contact logged by salesperson 1.
        store::Query q(company, "SELECT COD_CLIFOR FROM CLIFOR WHERE FILIAL = 1 ORDER BY COD_CLIFOR");
        q.exec();
        // Takes at most two codes, in ascending order. The assertion below stops the fixture when
        // branch 1 has fewer than two clients.
        for (int n = 0; n < 2 && !q.eof(); ++n, q.next())
            clients << q.value(0).toInt();
        ASSERT_EQ(clients.size(), 2);
        // Contact dates on the 3rd and 4th and follow-ups on the 10th and 11th all fall inside
        // 01/12/2026 to 31/12/2026, the range every agenda run uses. The two notes are the texts
        // the runs look for in the files.
        addContact(clients[0], QDate(2026, 12, 3), QDate(2026, 12, 10), "ligar de manha");
        addContact(clients[1], QDate(2026, 12, 4), QDate(2026, 12, 11), "mandar catalogo");
    }
    // Appends one contact for the client under branch 1, salesperson 1 and person 1, numbered one
    // past the client's highest NUMCONTATO. With no contact yet, MAX gives NULL, which toInt turns
    // into 0, so the first contact is number 1.
    void addContact(int client, const QDate& data, const QDate& proximo, const QString& notes)
    {
        // After the contacts the demo logs itself.
        store::Query last(company, "SELECT MAX(NUMCONTATO) FROM CONTATOS WHERE FILIAL = 1 AND COD_CLIFOR = :c");
        last.bind("c", client);
        last.exec();
        const int numero = last.value(0).toInt() + 1;
        // The row goes in through the table interface: insert starts a record, each field of the
        // map is set by name, and post stores it.
        store::Table t(company, "Contatos.db");
        t.open();
        t.insert();
        const QVariantMap row{{"Filial", 1},        {"Cod_CliFor", client}, {"NumContato", numero},
                              {"Cod_Vend", 1},      {"DataContato", data},  {"ProxContato", proximo},
                              {"Observacoes", notes}, {"PessoaContato", 1}};
        for (auto it = row.begin(); it != row.end(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }
public:
    // Code of the second client, for window callbacks that must name the same client the
    // kSecondClient placeholder stands for in the options.
    int secondClient() const { return clients[1]; }
    // NOME_VENDE of a salesperson of branch 1 (the windows print it).
    QString salespersonName(int code)
    {
        store::Query name(company, "SELECT NOME_VENDE FROM VENDEDOR WHERE FILIAL = 1 AND COD_VENDE = :v");
        name.bind("v", code);
        name.exec();
        return name.value(0).toString();
    }

protected:
    // Takes the options by value and returns them with every kSecondClient placeholder replaced by
    // the code found in SetUp. The shared case table stays untouched, and the placeholder works
    // wherever it sits, as in --cliente-de or --codigo-final.
    QStringList withClients(QStringList options) const
    {
        for (QString& o : options)
            if (o == kSecondClient)
                o = QString::number(clients[1]);
        return options;
    }

    // Opened in SetUp and used by addContact and salespersonName for the fixture's whole lifetime.
    std::shared_ptr<store::Database> company;
    // The two client codes in ascending order; index 1 is the second client.
    QList<int> clients;
};

// One run of a command and what its file holds.
struct CommandRun {
    // Options after the command word; they may hold the kSecondClient placeholder, replaced before
    // the run.
    QStringList options;
    QList<QByteArray> holds = {};  // texts the file holds
    QList<QByteArray> lacks = {};  // texts it does not hold
    // The window printing the same choices to "VISUALIZAR"; empty: not compared.
    std::function<bool(ReportCommands&)> window = {};
    // Against the command's first run: the options narrowed the report.
    enum class Than { Nothing, Differs, Shorter } narrows = Than::Nothing;
};

// One command under test. name becomes the suffix of the gtest instance, command is the word
// passed to run, and runs are executed in order against the same output file.
struct CommandCase {
    const char* name;
    const char* command;
    QList<CommandRun> runs;
};

// Each command's first run is its baseline: later runs marked Differs or Shorter are compared with
// the bytes it wrote. Runs whose holds and lacks are both empty are still checked through their
// window comparison.
const QList<CommandCase> kCommands{
    {"Agenda",
     "agenda",
     {{{"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026"},
       {"AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026", "ligar de manha", "mandar catalogo"},
       {},
       [](ReportCommands& f) {
           // The window's request: branch 1, salesperson 1 with the name the window prints, and
           // the same dates as the options, so the two files can match byte for byte.
           reports::AgendaRequest r;
           r.filial = 1;
           r.vendedor = 1;
           r.vendedorNome = f.salespersonName(1);
           r.de = "01/12/2026";
           r.ate = "31/12/2026";
           return reports::printAgenda(r);
       }},
      // The client range narrows it, as in the panel.
      {{"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026", "--cliente-de", kSecondClient,
        "--cliente-ate", "999999"},
       {"mandar catalogo"},
       {"ligar de manha"}}}},
    {"PorVendedor",
     "porvendedor",
     {{{"--tipo", "contatos", "--vendedor", "0", "--de", "01/12/2026", "--ate", "31/12/2026"},
       {"RELATORIO DE CONTATOS COM CLIENTES POR VENDEDOR"},
       {},
       [](ReportCommands&) {
           // Only the dates are set and every other field keeps its default. The run passes only
           // if those defaults print exactly what --tipo contatos --vendedor 0 prints.
           reports::PorVendedorRequest r;
           r.de = "01/12/2026";
           r.ate = "31/12/2026";
           return reports::printPorVendedor(r);
       }},
      {{"--tipo", "aniversarios", "--vendedor", "1"},
       {},
       {},
       [](ReportCommands&) {
           // The command gets no dates here, yet the window's request carries December 2026; the
           // run passes only if both files are identical. The salesperson is the text 000001 where
           // the option gave the number 1.
           reports::PorVendedorRequest r;
           r.de = "01/12/2026";
           r.ate = "31/12/2026";
           r.tipo = reports::PorVendedorTipo::Aniversarios;
           r.vendedor = "000001";
           return reports::printPorVendedor(r);
       }}}},
    {"FichaCliente",
     "ficha",
     {{{},
       {"RELATORIO DE DADOS DO CLIENTE POR VENDEDOR", "Equipamento---"},  // the demo's units
       {},
       [](ReportCommands&) { return reports::printFichaCliente({}); }},
      {{"--vendedor", "1", "--so-com-dados", "S"},
       {},
       {},
       [](ReportCommands&) {
           // --so-com-dados S corresponds to soComPessoaOuEquipamento in the window. The run must
           // also write less than the unfiltered first run.
           reports::FichaClienteRequest r;
           r.vendedor = "000001";
           r.soComPessoaOuEquipamento = true;
           return reports::printFichaCliente(r);
       },
       CommandRun::Than::Shorter}}},
    {"PorEquipamento",
     "porequipamento",
     {{{},
       {"RELATORIO DE CLIENTES POR EQUIPAMENTO", "Vendedor...: "},
       {},
       [](ReportCommands&) { return reports::printPorEquipamento({}); }},
      {{"--tipo", "1", "--vendedor", "0"},
       {},
       {},
       [](ReportCommands&) { return reports::printPorEquipamento({1, 0, 0, 1, 0, 0}); },
       CommandRun::Than::Differs}}},
    {"CadastroCompleto",
     "cadastro",
     {{{"--ordem", "codigo"},
       {"RELATORIO DE CLIENTES", "DAT.CAD."},
       {},
       [](ReportCommands&) {
           // readCadastroCompleto collects the rows for the request and printCadastroCompleto
           // prints them. The result is dereferenced, so it must hold a value here.
           reports::CadastroCompletoRequest r;
           r.ordem = reports::kOrdemCodigo;
           return reports::printCadastroCompleto(*reports::readCadastroCompleto(r));
       }},
      {{"--ordem", "alfabetica", "--nome-inicial", "A", "--codigo-final", kSecondClient, "--inativos", "N"},
       {},
       {},
       [](ReportCommands& f) {
           // Alphabetical order, names from A, codes up to the second client's and no inactive
           // clients. The window receives the code as text where the command received it as an
           // option.
           reports::CadastroCompletoRequest r;
           r.ordem = reports::kOrdemAlfabetica;
           r.nomeInicial = "A";
           r.codigoFinal = QString::number(f.secondClient());
           r.imprimirInativos = false;
           return reports::printCadastroCompleto(*reports::readCadastroCompleto(r));
       },
       CommandRun::Than::Shorter}}},
    {"PorCidade",
     "porcidade",
     {{{},
       {"RELATORIO DE CLIENTES POR CIDADE: ", "  CIDADE: "},
       {"ESTADO: "},
       [](ReportCommands&) { return reports::printPorCidade(*reports::readPorCidade({})); }},
      {{"--por-estado", "S", "--codigo-final", kSecondClient},
       {"ESTADO: "},
       {},
       [](ReportCommands& f) {
           // Grouping by state adds the ESTADO: headings the first run lacks, while the code limit
           // still makes the file shorter.
           reports::PorCidadeRequest r;
           r.separarPorEstado = true;
           r.codigoFinal = QString::number(f.secondClient());
           return reports::printPorCidade(*reports::readPorCidade(r));
       },
       CommandRun::Than::Shorter}}},
};

// Runs WhatTheViewDestinationWrites once for each entry of kCommands.
class ReportCommandWrites : public ReportCommands, public ::testing::WithParamInterface<CommandCase> {};

// Each run must exit with 0. Its file is then checked for the expected texts and against the
// window's output when a window is given. It is also compared with the first run's bytes when
// narrows asks for that.
TEST_P(ReportCommandWrites, WhatTheViewDestinationWrites)
{
    const CommandCase& c = GetParam();
    // One output path per command, overwritten by each of its runs.
    const QString saida = home.file(QString(c.command) + ".txt");
    QByteArray first;
    for (int i = 0; i < c.runs.size(); ++i) {
        const CommandRun& step = c.runs[i];
        const QStringList options = withClients(step.options);
        // Failures name the options actually passed, with the placeholder already replaced by the
        // client code.
        SCOPED_TRACE(options.join(' ').toStdString());
        ASSERT_EQ(DemoCommandTest::run(c.command, options, saida), 0);
        const QByteArray written = read(saida);
        // The baseline is stored before any check, so a failed expectation in run 0 still leaves
        // the later comparisons their reference.
        if (i == 0)
            first = written;
        for (const QByteArray& text : step.holds)
            EXPECT_TRUE(written.contains(text)) << text.constData();
        for (const QByteArray& text : step.lacks)
            EXPECT_FALSE(written.contains(text)) << text.constData();
        if (step.window)
            EXPECT_EQ(written, viewed([&] { return step.window(*this); }));
        if (step.narrows == CommandRun::Than::Differs)
            EXPECT_NE(written, first);
        if (step.narrows == CommandRun::Than::Shorter)
            EXPECT_LT(written.size(), first.size());
    }
}

// The third argument names each instance after CommandCase::name, giving names such as
// Commands/ReportCommandWrites.WhatTheViewDestinationWrites/Agenda. These names must be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, ReportCommandWrites, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Wrong options are usage errors (code 2, no message box); a value the report cannot take
// fails with its message (code 1). Neither writes a file.
TEST_F(ReportCommands, WrongOptionsAndValuesEndWithoutAFile)
{
    // One refused run: the exit code expected and, for code 1 only, the text of the error box.
    struct Case {
        const char* command;
        QStringList options;
        int code;
        QString message = {};  // the error box a code 1 shows
    };
    // Code 2 cases leave out or misspell something the good runs give, such as agenda without
    // --vendedor, cadastro without --ordem, or a flag valued talvez. Code 1 cases give a value
    // that fails to parse or is out of order, such as month 13, 31 February, a non-numeric code,
    // an unknown salesperson, or a range whose start is above its end.
    const QList<Case> cases{
        {"agenda", {"--de", "01/12/2026", "--ate", "31/12/2026"}, 2},
        {"porvendedor", {"--tipo", "clientes"}, 2},
        {"porvendedor", {"--tipo", "contatos"}, 2},
        {"ficha", {"--so-com-dados", "talvez"}, 2},
        {"agenda", {"--vendedor", "1", "--de", "01/12/2026", "--ate", "31/13/2026"}, 1,
         "'31/13/2026' is not a valid date"},
        {"agenda", {"--vendedor", "999", "--de", "01/12/2026", "--ate", "31/12/2026"}, 1,
         "Vendedor não cadastrado : 999"},
        {"porvendedor", {"--tipo", "aniversarios", "--vendedor", "x"}, 1, "'x' is not a valid integer value"},
        {"ficha", {"--vendedor", "x"}, 1, "'x' is not a valid integer value"},
        {"porequipamento", {"--marca", "x"}, 1, "'x' is not a valid integer value"},
        {"cadastro", {"--codigo-inicial", "000010"}, 2},
        {"cadastro", {"--ordem", "codigo", "--inativos", "talvez"}, 2},
        {"cadastro", {"--ordem", "codigo", "--codigo-inicial", "12a"}, 1, "'12a' is not a valid integer value"},
        {"cadastro", {"--ordem", "codigo", "--data-inicial", "31/02/2026", "--data-final", "31/03/2026"}, 1,
         "'31/02/2026' is not a valid date"},
        {"cadastro", {"--ordem", "codigo", "--codigo-inicial", "500", "--codigo-final", "100"}, 1,
         reports::kCodigoInicialMaior},
        {"porcidade", {"--por-estado", "talvez"}, 2},
        {"porcidade", {"--codigo-final", "9x"}, 1, "'9x' is not a valid integer value"},
        {"porcidade", {"--cidade-inicial", "Z", "--cidade-final", "A"}, 1, reports::kCidadeInicialMaior},
        {"porcidade", {"--nome-inicial", "Z", "--nome-final", "A"}, 1, reports::kNomeInicialMaior},
    };
    const QString saida = home.file("x.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.command + QStringLiteral(" ") + c.options.join(' ')).toStdString());
        // Only code 1 cases script an error box, and allUsed then proves it was shown. Code 2
        // cases script none.
        if (!c.message.isEmpty())
            dialogs.expectDlg(c.message, MsgKind::Error, Answer::Ok);
        EXPECT_EQ(run(c.command, c.options, saida), c.code);
        EXPECT_TRUE(dialogs.allUsed());
        // All cases share one path, so one stray write would also fail every later case.
        EXPECT_FALSE(QFile::exists(saida));
    }
    // Nothing refused was logged as printed.
    const QString log = common::activityLogTableName(clock.now().date());
    if (company->tableExists(log)) {
        store::Query q(company, "SELECT COUNT(*) FROM " + log.chopped(3) + " WHERE Janela = :j");
        q.bind("j", "FoRelCadCliFor");
        q.exec();
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
}

// The words of a text, in order (control codes and page breaks are no words).
QStringList wordsOf(const QString& text)
{
    // For example, "\x1bEAGENDA DE\r\n" becomes " AGENDA DE  " and then the words AGENDA and DE.
    // The escape goes together with the character after it before the remaining control
    // characters, CR, LF and form feed among them, turn into blanks.
    QString visible = text;
    visible.replace(QRegularExpression("\\x1b."), " ");
    visible.replace(QRegularExpression("[\\x00-\\x1f]"), " ");
    return visible.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QString runTool(const QString& tool, const QStringList& args)
{
    // Waits up to 60 seconds and returns only standard output, without looking at the exit code. A
    // tool that cannot start gives an empty text, and the callers' checks on that text then fail.
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The built program, run as a scheduler would run it: the text file, and the same pages as a PDF.
TEST_F(ReportCommands, TheProgramWritesTheAgendaFromTheCommandLine)
{
    const QString program = testsupport::helperPath("../app/vocalvenda");
    ASSERT_TRUE(QFileInfo::exists(program)) << "the program is not built: " << program.toStdString();
    // The first demo operator logs in: its code goes in --usuario and its password through
    // VV_SENHA in the environment rather than in the arguments.
    const demo::DemoLogin op = demo::demoOperators().first();
    const QString saida = home.file("programa.txt");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VV_SENHA", op.senha);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // First the text file alone, with the offscreen platform, through the same options an agenda
    // run uses inside the tests.
    p.start(program, {"--home", home.path(), "report", "agenda", "--empresa",
                      QString::number(demo::demoCompanies().first().codigo), "--filial", "1", "--usuario", op.codigo,
                      "--saida", saida, "--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    const QByteArray written = read(saida);
    // The file begins with the same page prefix the text report writes before each page.
    EXPECT_TRUE(written.startsWith("\x0f\x1b" "2"));
    EXPECT_TRUE(written.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026"));
    EXPECT_TRUE(written.contains("ligar de manha"));
    EXPECT_TRUE(written.contains("mandar catalogo"));

    // The same report as a PDF: read back, it holds the printed file's words in order, one
    // PDF page per printed page; with --pdf alone no text file is left anywhere.

    struct Case {
        const char* why;
        bool withText;
    };
    // Each case uses its own file names, so the PDF-alone case can check that its text name was
    // never written.
    for (const Case& c : {Case{"text and PDF", true}, Case{"PDF alone", false}}) {
        SCOPED_TRACE(c.why);
        const QString saida = home.file(QStringLiteral("agenda-%1.txt").arg(c.withText));
        const QString pdf = home.file(QStringLiteral("agenda-%1.pdf").arg(c.withText));
        QStringList args = {"--home", home.path(), "report", "agenda", "--empresa",
                            QString::number(demo::demoCompanies().first().codigo), "--filial", "1", "--usuario",
                            op.codigo, "--pdf", pdf, "--vendedor", "1", "--de", "01/12/2026", "--ate", "31/12/2026"};
        if (c.withText)
            args << "--saida" << saida;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VV_SENHA", op.senha);
        // With DISPLAY and QT_QPA_PLATFORM removed, the program must still produce the PDF by
        // itself.
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        // -layout keeps the columns, and the trailing - sends the text to standard output.
        const QString fromPdf = runTool("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(fromPdf.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026")) << fromPdf.toStdString();
        EXPECT_TRUE(fromPdf.contains("ligar de manha"));
        EXPECT_TRUE(fromPdf.contains("mandar catalogo"));
        if (!c.withText) {
            EXPECT_FALSE(QFileInfo::exists(saida));
            continue;
        }
        const QByteArray printed = read(saida);
        // Same words in the same order. Spacing and the printer control codes are left out by
        // wordsOf on both sides.
        EXPECT_EQ(wordsOf(fromPdf), wordsOf(QString::fromLatin1(printed)));
        // Each printed page has 66 CRLF-ended lines, so 132 line ends mean 2 pages and pdfinfo
        // must then report Pages: 2.
        const int printedPages = int(printed.count("\r\n") / 66);
        const QString info = runTool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(printedPages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595"))) << info.toStdString();  // A4
    }
}

// The program's own questions answered without any display: no window system is named.
TEST(ProgramCommandLine, HelpVersionAndUnknownOptionsNeedNoDisplay)
{
    // Each case must exit with its code and print the given text with no display variable set. The
    // two --help cases look for different parts of the same help text, one of them with --home
    // given first.
    const QString program = testsupport::helperPath("../app/vocalvenda");
    ASSERT_TRUE(QFileInfo::exists(program)) << "the program is not built: " << program.toStdString();
    struct Case {
        QStringList args;
        int code;
        QString out;  // part of what it prints (standard output, or error when it fails)
    };
    const QList<Case> cases{
        {{"--help"}, 0, "--init-demo PASTA"},
        {{"--home", "/tmp", "--help"}, 0, "Os_Exec <empresa> <x> <usuario> <nivel>"},
        {{"--version"}, 0, "vocalvenda 0."},
        {{"--ajuda"}, 2, "vocalvenda: opção desconhecida: --ajuda (veja vocalvenda --help)"},
        {{"--home"}, 2, "vocalvenda: a opção --home precisa de um valor"},
        {{"--clients", "muitos"}, 2, "vocalvenda: --clients precisa de um número de clientes"},
        {{"--help"}, 0, "import-paradox ORIGEM [--into PASTA] [--replace] [--catalogue PASTA_DO_SISTEMA]"},
        {{"import-paradox"}, 2, "vocalvenda import-paradox: falta a pasta de origem"},
        {{"--home", "/tmp", "import-paradox", "/nao/existe"}, 2,
         "vocalvenda import-paradox: pasta de origem não encontrada: /nao/existe"},
    };
    for (const Case& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        // Successful runs are judged by standard output, failing ones by standard error.
        const QString out = QString::fromLocal8Bit(c.code == 0 ? p.readAllStandardOutput() : p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(out.contains(c.out)) << c.args.join(' ').toStdString() << ": " << out.toStdString();
    }
}

}  // namespace
