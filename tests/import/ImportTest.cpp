// Bringing Paradox tables into the store: types, code pages, memos, rejected rows,
// tables that already hold rows, the command and a whole installation. The Paradox
// files are written by the tests themselves with pxlib.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <QTextStream>

#include "ParadoxWriter.h"
#include "clifor/Tables.h"
#include "desktop/Paths.h"
#include "import/ImportCommand.h"
#include "import/ParadoxFile.h"
#include "import/ParadoxImport.h"
#include "program/Program.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

using pxtest::Column;
using Status = paradox::TableOutcome::Status;

// A table with a column of every type the store keeps, and one the files never bring.
store::TableDef everyTypeTable()
{
    using store::FieldType;
    // The tests write IMPTIPOS.DB and read the rows back from ImpTipos, so the import matches this
    // fileName to the file's name whatever its case. Preco and Valor are Float here, but the file
    // holds currency and BCD, so both arrive as doubles. Sobra has no column in the file and must
    // stay null.
    store::TableDef def;
    def.fileName = "ImpTipos.db";
    def.fields = {{"Codigo", FieldType::AutoInc},  {"Nome", FieldType::Text, 20},     {"Nascimento", FieldType::Date},
                  {"Hora", FieldType::Time},       {"Momento", FieldType::DateTime},  {"Ativo", FieldType::Boolean},
                  {"Qtd", FieldType::Int16},       {"Total", FieldType::Int32},       {"Peso", FieldType::Float},
                  {"Preco", FieldType::Float},     {"Valor", FieldType::Float},       {"Obs", FieldType::Memo},
                  {"Sobra", FieldType::Text, 10}};
    // The file is written with one key field, Codigo, to match this single-column key.
    def.primaryKey = {"Codigo"};
    return def;
}

// These are in the file's own order; the writer lays them out back to back in the record. Obs
// keeps only 15 bytes in the record, so a longer memo has to be read from the .MB file. Valor is
// BCD with 2 decimals. Extra has no counterpart in everyTypeTable and is the column the import
// should skip.
const QList<Column> kEveryTypeColumns{{"Codigo", pxfAutoInc, 4},     {"Nome", pxfAlpha, 20},
                                      {"Nascimento", pxfDate, 4},    {"Hora", pxfTime, 4},
                                      {"Momento", pxfTimestamp, 8},  {"Ativo", pxfLogical, 1},
                                      {"Qtd", pxfShort, 2},          {"Total", pxfLong, 4},
                                      {"Peso", pxfNumber, 8},        {"Preco", pxfCurrency, 8},
                                      {"Valor", pxfBCD, 17, 2},      {"Obs", pxfMemoBLOb, 15},
                                      {"Extra", pxfAlpha, 5}};

// CLIFOR as a firm's file has it, with a few of its columns.
const QList<Column> kCliforColumns{{"Filial", pxfShort, 2},
                                   {"Cod_Clifor", pxfLong, 4},
                                   {"NOME", pxfAlpha, 60},
                                   {"ESTADO", pxfAlpha, 2},
                                   {"CIDADE", pxfAlpha, 40},
                                   {"Cod_Pais", pxfAlpha, 4}};

// Gives the cells in kCliforColumns order: branch 1, the code, the name, state SP, the city and
// Cod_Pais "1058". The name is a QVariant, so a caller can pass any cell type there.
QVariantList clifor(int code, const QVariant& nome, const QString& cidade = "CAMPINAS")
{
    return {1, code, nome, "SP", cidade, "1058"};
}

// Each test gets its own TempHome. The constructor registers the program's tables and ImpTipos in
// the global schema registry before any import runs, so the import can find a definition for each
// file it meets. It also creates the source folder that in() points into.
class ParadoxImport : public ::testing::Test {
protected:
    ParadoxImport()
    {
        program::registerAllTables();
        store::SchemaRegistry::global().add(everyTypeTable());
        QDir().mkpath(source());
    }

    // source() is where the Paradox files are written; target() is the data directory the import
    // fills by default.
    QString source() const { return home.file("origem"); }
    QString target() const { return home.file("dados/EMP01"); }
    // Joins a file name onto source(), for example in("CLIFOR.DB") gives origem/CLIFOR.DB under
    // home.
    QString in(const QString& file) const { return QDir(source()).filePath(file); }

    // Opens a new handle on each call, so each check sees what the import has committed to
    // target().
    std::shared_ptr<store::Database> db() const { return store::Database::open(target()); }

    // Reads every row of the query into maps. The tests look columns up by lower-case names such
    // as "codigo", which is how row() keys them.
    QList<QVariantMap> rows(const QString& sql) const
    {
        store::Query q(db(), sql);
        QList<QVariantMap> out;
        for (q.exec(); !q.eof(); q.next())
            out << q.row();
        return out;
    }

    // Every path the fixture hands out is built under this temporary home.
    testsupport::TempHome home;
};

// Finds a table's outcome by file name, ignoring case, or returns nullptr when the summary has
// none. The pointer refers into s.tables, so it is only good while s lives.
const paradox::TableOutcome* outcome(const paradox::ImportSummary& s, const QString& table)
{
    for (const paradox::TableOutcome& t : s.tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

TEST_F(ParadoxImport, EveryFieldTypeArrivesAsTheColumnsType)
{
    // The memo is 29 characters repeated 20 times plus "Fim.", giving 584 characters. That is far
    // more than the 15 bytes Obs keeps in the record.
    const QString longMemo = QString("Cliente antigo, paga em dia. ").repeated(20) + "Fim.";
    // Row 7 fills every column. Row 8 has only Codigo, Nome and a false Ativo; the writer leaves
    // its invalid cells as zeroed bytes. The table is written with code page 1252, one key field
    // and a memo file beside it.
    pxtest::writeTable(in("IMPTIPOS.DB"), kEveryTypeColumns,
                       {{7, QString::fromUtf8("Conceição"), QDate(1961, 4, 30), QTime(13, 45, 10),
                         QDateTime(QDate(2003, 12, 31), QTime(23, 59, 58)), true, -1234, 2000000000, 72.25, 1999.99,
                         "-123.45", longMemo, "xx"},
                        {8, "Vazio", {}, {}, {}, false, {}, {}, {}, {}, {}, {}, {}}},
                       1252, 1, in("IMPTIPOS.MB"));

    // Default options: no replace, no progress callbacks.
    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    const paradox::TableOutcome* t = outcome(s, "IMPTIPOS.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Imported) << t->note.toStdString();
    // Both rows were read and written, and none was rejected.
    EXPECT_EQ(t->read, 2);
    EXPECT_EQ(t->written, 2);
    EXPECT_EQ(t->rejected, 0);
    // Only Extra is skipped. Sobra is a destination column the file lacks, so it does not count as
    // a skipped column.
    EXPECT_EQ(t->skippedColumns, QStringList{"Extra"});
    // The skipped column is also reported in the summary's lines, prefixed with the file name.
    EXPECT_TRUE(s.lines().contains("IMPTIPOS.DB: coluna Extra não existe na tabela de destino, ignorada"));

    // Row 7 sorts before row 8, so got[0] is the fully filled row.
    const QList<QVariantMap> got = rows("SELECT * FROM ImpTipos ORDER BY Codigo");
    ASSERT_EQ(got.size(), 2);
    const QVariantMap& a = got[0];
    EXPECT_EQ(a["codigo"].toInt(), 7);
    EXPECT_EQ(a["nome"].toString(), QString::fromUtf8("Conceição"));
    EXPECT_EQ(a["nascimento"].toDate(), QDate(1961, 4, 30));
    EXPECT_EQ(a["hora"].toTime(), QTime(13, 45, 10));
    EXPECT_EQ(a["momento"].toDateTime(), QDateTime(QDate(2003, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(a["ativo"].toBool(), true);
    EXPECT_EQ(a["qtd"].toInt(), -1234);
    EXPECT_EQ(a["total"].toInt(), 2000000000);
    EXPECT_DOUBLE_EQ(a["peso"].toDouble(), 72.25);
    EXPECT_DOUBLE_EQ(a["preco"].toDouble(), 1999.99);
    EXPECT_DOUBLE_EQ(a["valor"].toDouble(), -123.45);
    EXPECT_EQ(a["obs"].toString(), longMemo);  // longer than the record keeps: read from the .MB file
    // Sobra is null because no column of the file feeds it.
    EXPECT_TRUE(a["sobra"].isNull());

    // Empty fields stay empty; a false logical is false, not empty.
    const QVariantMap& b = got[1];
    // Nome and Ativo are left out because row 8 gives them values. Ativo is checked on its own
    // below.
    for (const char* c : {"nascimento", "hora", "momento", "qtd", "total", "peso", "preco", "valor", "obs"})
        EXPECT_TRUE(b[c].isNull()) << c;
    // ASSERT stops here before toBool(), which would read false from a null value as well, so a
    // null could not pass as false.
    ASSERT_FALSE(b["ativo"].isNull());
    EXPECT_FALSE(b["ativo"].toBool());
}

TEST_F(ParadoxImport, TextIsDecodedFromTheCodePageTheHeaderNames)
{
    struct Case {
        int codePage;
        QByteArray bytes;
        QString expected;
    };
    // Each case pairs raw bytes with the text they must decode to under that code page.
    const QList<Case> cases{
        {1252, QByteArray("Jo\xe3o Ara\xfajo \x80", 13), QString::fromUtf8("João Araújo €")},
        {850, QByteArray("Jo\xc6o Ara\xa3jo", 11), QString::fromUtf8("João Araújo")},
        {0, QByteArray("A\xe7\xfa" "car", 6), QString::fromUtf8("Açúcar")},  // none named: Windows-1252
    };
    for (const Case& c : cases) {
        // decodeCodePage is checked directly for every case, including code page 0.
        EXPECT_EQ(paradox::decodeCodePage(c.bytes, c.codePage), c.expected) << "code page " << c.codePage;
        if (c.codePage == 0)
            continue;  // pxlib always names one in the files it writes
        // Each code page gets its own file, named for example cp850.db. The page is written into
        // the header, so ParadoxFile must pick it up from there and not be told it.
        const QString file = home.file(QString("cp%1.db").arg(c.codePage));
        pxtest::writeTable(file, {{"Nome", pxfAlpha, 20}}, {{c.bytes}}, c.codePage);
        paradox::ParadoxFile px(file);
        // The code page read back from the header must be the one written.
        EXPECT_EQ(px.codePage(), c.codePage);
        // The first cell of the first row is decoded with the header's page.
        EXPECT_EQ(px.row(0).value(0).toString(), c.expected) << "code page " << c.codePage;
    }
}

TEST_F(ParadoxImport, RowsBreakingAKeyAWidthOrWithoutTheirKeyAreReportedAndTheRestWritten)
{
    // The file's NOME is 60 characters wide, so 45 X's fit in the file. The store's column is 40
    // wide (the expected reason says so), so this row must be rejected.
    const QString tooLong = QString("X").repeated(45);
    // Two key fields, Filial and Cod_Clifor. The third row repeats key (1, 1), the fourth holds
    // the 45-character name, and the fifth has a null Cod_Clifor. Only ANA, JOÃO and ZECA can be
    // written.
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns,
                       {clifor(1, "ANA"), clifor(2, QString::fromUtf8("JOÃO")), clifor(1, "OUTRA ANA"),
                        clifor(3, tooLong), {1, {}, "SEM CODIGO", "SP", "CAMPINAS", "1058"}, clifor(5, "ZECA")},
                       1252, 2);

    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Imported);
    // Six rows read split into 3 written and 3 rejected; rejected rows do not stop the table,
    // which still counts as Imported.
    EXPECT_EQ(t->read, 6);
    EXPECT_EQ(t->written, 3);
    EXPECT_EQ(t->rejected, 3);
    // Any rejected row makes the summary not clean.
    EXPECT_FALSE(s.clean());

    struct Expected {
        qint64 row;
        QString reasonContains;
    };
    // Row numbers count from 1. The duplicate is the third row in the file, so it is reported as
    // row 3. Reasons are matched by substring only.
    const QList<Expected> expected{{3, "Key violation."}, {4, "45 caracteres no campo NOME, que tem 40"},
                                   {5, "Cod_Clifor não tem valor"}};
    ASSERT_EQ(s.rejections.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.rejections[i].table, "CLIFOR.DB");
        EXPECT_EQ(s.rejections[i].row, expected[i].row);
        EXPECT_TRUE(s.rejections[i].reason.contains(expected[i].reasonContains))
            << s.rejections[i].reason.toStdString();
    }
    QStringList names;
    // Ordered by code: 1 (ANA), 2 (JOÃO), 5 (ZECA).
    for (const QVariantMap& r : rows("SELECT Cod_Clifor, NOME FROM CLIFOR ORDER BY Cod_Clifor"))
        names << r["nome"].toString();
    EXPECT_EQ(names, (QStringList{"ANA", QString::fromUtf8("JOÃO"), "ZECA"}));
    // The per-table line shows the target with native separators, for example "CLIFOR.DB ->
    // <target>: lidos 6, gravados 3, recusados 3".
    EXPECT_TRUE(s.tableLines().contains(
        QString("CLIFOR.DB -> %1: lidos 6, gravados 3, recusados 3").arg(QDir::toNativeSeparators(target()))));
}

TEST_F(ParadoxImport, ATableThatHoldsRowsIsLeftAloneUnlessReplaced)
{
    // The file's rows have codes 10 and 11, so their names cannot be mistaken for the ANTIGO row.
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, {clifor(10, "NOVO"), clifor(11, "OUTRO NOVO")}, 1252, 2);
    struct Case {
        bool replace;
        Status status;
        QStringList names;
    };
    // Without replace, the table that already holds a row is refused and keeps ANTIGO. With
    // replace, ANTIGO is gone and only the file's two rows remain.
    const QList<Case> cases{{false, Status::Refused, {"ANTIGO"}}, {true, Status::Imported, {"NOVO", "OUTRO NOVO"}}};
    for (const Case& c : cases) {
        // The DELETE clears what the previous case left, so every case starts from the single
        // ANTIGO row.
        auto d = db();
        d->createTable("CLIFOR");
        d->execute("DELETE FROM CLIFOR");
        // CIDADE is left out of the pre-existing row on purpose; only the names are compared
        // afterwards.
        d->execute("INSERT INTO CLIFOR (Filial, Cod_Clifor, NOME, ESTADO, Cod_Pais) VALUES (1, 1, 'ANTIGO', 'SP', '1058')");

        paradox::ImportOptions options;
        options.replace = c.replace;
        const paradox::ImportSummary s = paradox::importDirectory(source(), target(), options);

        const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->status, c.status) << "replace " << c.replace;
        // A refused table makes the summary not clean, so clean() matches replace in both cases.
        EXPECT_EQ(s.clean(), c.replace);
        QStringList names;
        for (const QVariantMap& r : rows("SELECT NOME FROM CLIFOR ORDER BY Cod_Clifor"))
            names << r["nome"].toString();
        EXPECT_EQ(names, c.names) << "replace " << c.replace;
    }
}

TEST_F(ParadoxImport, UnknownTablesAndUnreadableFilesLeaveNothingHalfDone)
{
    // No table definition is registered for ESTOQUE9, so the file is listed by its full path in
    // unknownTables instead of getting an outcome.
    pxtest::writeTable(in("ESTOQUE9.DB"), {{"Codigo", pxfLong, 4}}, {{1}});
    // 300 bytes of 'x' cannot form a Paradox header. The file name keeps its mixed case, and
    // outcome() still finds it because it compares without case.
    QFile broken(in("Contatos.db"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(300, 'x'));
    broken.close();

    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    EXPECT_EQ(s.unknownTables, QStringList{in("ESTOQUE9.DB")});
    const paradox::TableOutcome* t = outcome(s, "Contatos.db");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Failed);
    // An unknown table must not leave an empty table behind in the store.
    EXPECT_FALSE(db()->tableExists("ESTOQUE9"));
    EXPECT_FALSE(s.clean());
}

TEST_F(ParadoxImport, AStoppedImportUndoesTheTableBeingWritten)
{
    // 1200 rows, so the cancel at 1000 comes while the table is still being written.
    QList<QVariantList> many;
    for (int i = 1; i <= 1200; ++i)
        many << clifor(i, QString("CLIENTE %1").arg(i));
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, many, 1252, 2);

    paradox::ImportOptions options;
    qint64 seen = 0;
    // rowsRead reports the running count; seen keeps the latest value for cancelled to check.
    options.progress.rowsRead = [&](qint64 n) { seen = n; };
    // Polled during the import; it returns true once 1000 rows have been seen, stopping the import
    // partway through the table.
    options.progress.cancelled = [&] { return seen >= 1000; };
    const paradox::ImportSummary s = paradox::importDirectory(source(), target(), options);

    const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Failed);
    // The rows already written before the stop must be undone, leaving the table empty.
    EXPECT_EQ(rows("SELECT Cod_Clifor FROM CLIFOR").size(), 0);
}

TEST_F(ParadoxImport, TheCommandPrintsOneLinePerTableWritesTheReportAndTellsByItsStatus)
{
    struct Case {
        QString name;
        QList<QVariantList> rows;
        QStringList extraArgs;
        int exitCode;
    };
    // The clean case exits 0. The rejected case exits 1 even with --replace, because the duplicate
    // key (1, 1) is rejected. A wrong option, or --catalogue given with --into, exits 2 before any
    // import.
    const QList<Case> cases{
        {"clean", {clifor(1, "ANA")}, {}, 0},
        {"rejected", {clifor(1, "ANA"), clifor(1, "ANA DE NOVO")}, {"--replace"}, 1},
        {"unknown option", {}, {"--depressa"}, 2},
        {"into and catalogue", {}, {"--catalogue", "x"}, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty source folder; the cases that exit 2 write no file at
        // all.
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        if (!c.rows.isEmpty())
            pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, c.rows, 1252, 2);
        QStringList out, err;
        paradox::CommandEnvironment env;
        // A no-op, because the fixture's constructor has already registered every table.
        env.registerTables = [] {};
        env.out = [&](const QString& l) { out << l; };
        env.err = [&](const QString& l) { err << l; };
        // Each case writes into its own folder, so each folder holds exactly one report to find.
        const QString dir = home.file("dados/" + c.name);
        const int rc = paradox::runImportCommand(QStringList{source(), "--into", dir} + c.extraArgs, env);
        EXPECT_EQ(rc, c.exitCode) << c.name.toStdString() << ": " << err.join('\n').toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(out.isEmpty()) << c.name.toStdString();
            EXPECT_FALSE(err.isEmpty()) << c.name.toStdString();
            continue;
        }
        // Clean case: 1 read, 1 written, 0 rejected. Rejected case: 2 read, 1 written, 1 rejected.
        const QString tableLine =
            QString("CLIFOR.DB -> %1: lidos %2, gravados 1, recusados %3")
                .arg(QDir::toNativeSeparators(dir))
                .arg(c.rows.size())
                .arg(c.rows.size() - 1);
        EXPECT_TRUE(out.contains(tableLine)) << c.name.toStdString() << ": " << out.join('\n').toStdString();
        // The report file holds what was printed before its own name.
        const QStringList reports = QDir(dir).entryList({"importacao-paradox-*.txt"}, QDir::Files);
        ASSERT_EQ(reports.size(), 1) << c.name.toStdString();
        QFile f(QDir(dir).filePath(reports[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // SkipEmptyParts drops the empty piece after the final newline, so the lines compare one
        // for one.
        const QStringList fileLines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // Every printed line except the last is in the report, in the same order.
        EXPECT_EQ(fileLines, out.mid(0, out.size() - 1)) << c.name.toStdString();
        EXPECT_TRUE(out.last().startsWith("Relatório gravado em ")) << c.name.toStdString();
    }
}

TEST_F(ParadoxImport, AWholeInstallationComesOverCompanyByCompany)
{
    // The old drive: the suite folder with the catalogue, and the companies' folders, whose
    // case differs from what the catalogue says.
    const QString drive = home.file("drive_c");
    // The suite folder holds EMPRESA.DB, the catalogue of companies.
    const QString suite = drive + "/Arquivos de programas/Zelvar";
    QDir().mkpath(suite);
    // EMP01's folder matches the catalogue's DADOS\EMP01 exactly. Emp02 sits under "dados/Emp02",
    // which differs in case from DADOS\EMP02. EMP03 has no folder at all.
    QDir().mkpath(drive + "/DADOS/EMP01");
    QDir().mkpath(drive + "/dados/Emp02");
    // The catalogue has a LOJA column; companies 2 and 3 have nonzero values there, so the check
    // below can tell it came over.
    pxtest::writeTable(suite + "/EMPRESA.DB",
                       {{"Codigo", pxfShort, 2}, {"Nome", pxfAlpha, 30}, {"Diretorio", pxfAlpha, 30},
                        {"LOJA", pxfShort, 2}, {"Grupo", pxfLong, 4}},
                       {{1, "MATRIZ", "DADOS\\EMP01", 0, 1},
                        {2, QString::fromUtf8("FILIAL SÃO JOSÉ"), "DADOS\\EMP02", 2, 1},
                        {3, "SEM PASTA", "DADOS\\EMP03", 3, 1}},
                       1252, 1);
    pxtest::writeTable(drive + "/DADOS/EMP01/CLIFOR.DB", kCliforColumns, {clifor(1, "DA MATRIZ")}, 1252, 2);
    // The file name is lower case too, so it must be matched without regard to case.
    pxtest::writeTable(drive + "/dados/Emp02/clifor.db", kCliforColumns,
                       {clifor(1, "DA FILIAL"), clifor(2, "OUTRO DA FILIAL")}, 1252, 2);

    // Reads the catalogue from the suite folder, then imports each company's folder found under
    // the drive.
    const paradox::ImportSummary s = paradox::importInstallation(drive, suite);

    // The imported catalogue is read back from the store at desktop::Paths::suiteDir().
    auto catalogue = store::Database::open(desktop::Paths::suiteDir());
    const QList<shell::CompanyRow> companies = shell::readCatalogue(*catalogue);
    // All three catalogue rows come over, including the company whose folder is missing.
    ASSERT_EQ(companies.size(), 3);
    EXPECT_EQ(companies[1].nome, QString::fromUtf8("FILIAL SÃO JOSÉ"));
    EXPECT_EQ(companies[1].loja, 2);  // a column the company window adds comes over too
    EXPECT_EQ(companies[0].loja, 0);

    struct Company {
        QString diretorio;
        qint64 clients;
    };
    // companyDataDir maps each catalogue directory to its data folder. The counts are 1 and 2
    // clients, as written above.
    for (const Company& c : {Company{"DADOS\\EMP01", 1}, Company{"DADOS\\EMP02", 2}}) {
        store::Query q(store::Database::open(shell::companyDataDir(c.diretorio)), "SELECT count(*) AS n FROM CLIFOR");
        q.exec();
        EXPECT_EQ(q.value(0).toLongLong(), c.clients) << c.diretorio.toStdString();
    }
    // The only problem is company 3, named in the message by its code and name.
    ASSERT_EQ(s.problems.size(), 1);
    EXPECT_TRUE(s.problems[0].contains("3 SEM PASTA")) << s.problems[0].toStdString();
    EXPECT_FALSE(s.clean());
}

// A table written by the old program: 300 rows, their notes long enough to live in the
// .MB file. Cut at several points of either file (a copy interrupted, a full disk), it is
// refused whole: nothing of it written, the table named in the report, the command's exit
// status 1. The whole files come over, so the fixture itself is sound.
TEST_F(ParadoxImport, ATableWhoseFileIsCutShortIsRefusedWhole)
{
    // Obs keeps 15 bytes in the record, and each note is longer, so every note lives in the .MB
    // file.
    const QList<Column> columns{{"Codigo", pxfLong, 4}, {"Nome", pxfAlpha, 20}, {"Obs", pxfMemoBLOb, 15}};
    QList<QVariantList> cells;
    // arg(i, 3) pads the number to three places, so each note is 21 characters and 210 once
    // repeated ten times.
    for (int i = 1; i <= 300; ++i)
        cells << QVariantList{i, QString("CLIENTE %1").arg(i), QString("Nota %1 do cliente. ").arg(i, 3).repeated(10)};
    // The intact pair of files is kept apart; each case copies it afresh into the source folder
    // and then cuts the copy.
    const QString whole = home.file("inteiro");
    QDir().mkpath(whole);
    pxtest::writeTable(whole + "/IMPTIPOS.DB", columns, cells, 1252, 1, whole + "/IMPTIPOS.MB");
    const qint64 dbSize = QFileInfo(whole + "/IMPTIPOS.DB").size();
    const qint64 mbSize = QFileInfo(whole + "/IMPTIPOS.MB").size();
    // The memo file must be larger than three 4096-byte blocks, so the cuts at half and at three
    // quarters fall well past its header.
    ASSERT_GT(mbSize, 3 * 4096);

    struct Cut {
        QString file;  // empty: nothing cut
        qint64 size;
        QString says;  // in the report's line for the table
    };
    // The uncut case is the control: it shows the same files import fully.
    const QList<Cut> cuts{
        {{}, 0, {}},
        {"IMPTIPOS.DB", 1000, {}},  // in the header: not a table at all
        {"IMPTIPOS.DB", dbSize / 2, "arquivo incompleto"},     // between two blocks
        {"IMPTIPOS.DB", dbSize - 1400, "arquivo incompleto"},  // among the last block's rows
        {"IMPTIPOS.DB", dbSize - 10, "arquivo incompleto"},    // after them, in the last block
        {"IMPTIPOS.MB", 4096 + 100, "arquivo de memos incompleto"},  // just after the memo file's header
        {"IMPTIPOS.MB", mbSize / 2, "arquivo de memos incompleto"},
        {"IMPTIPOS.MB", mbSize * 3 / 4, "arquivo de memos incompleto"},
    };
    for (const Cut& c : cuts) {
        // The label names the cut in failure messages, for example "IMPTIPOS.MB em 4196".
        const std::string label = (c.file.isEmpty() ? QString("inteiro") : QString("%1 em %2").arg(c.file).arg(c.size))
                                      .toStdString();
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        for (const char* f : {"IMPTIPOS.DB", "IMPTIPOS.MB"})
            ASSERT_TRUE(QFile::copy(whole + "/" + f, in(f)));
        if (!c.file.isEmpty()) {
            QFile cut(in(c.file));
            // resize() truncates the copy to the given size.
            ASSERT_TRUE(cut.resize(c.size)) << label;
        }
        QStringList out, err;
        paradox::CommandEnvironment env;
        env.registerTables = [] {};
        env.out = [&](const QString& l) { out << l; };
        env.err = [&](const QString& l) { err << l; };
        // The folder name is built from the file's last two letters and the size, for example
        // corteDB1000. The uncut case becomes corte0.
        const QString dir = home.file(QString("dados/corte%1%2").arg(c.file.right(2)).arg(c.size));
        // No extra options, so a table that already holds rows is never replaced here.
        const int rc = paradox::runImportCommand({source(), "--into", dir}, env);

        auto d = store::Database::open(dir);
        qint64 written = 0;
        // When the header is cut, no table may be created at all, so its existence is checked
        // before counting.
        if (d->tableExists("ImpTipos")) {
            store::Query q(d, "SELECT count(*) AS n FROM ImpTipos");
            q.exec();
            written = q.value(0).toLongLong();
        }
        // Exactly one line for the table must be printed, whether it was imported or refused.
        const QStringList line = out.filter(QString("IMPTIPOS.DB -> %1: ").arg(QDir::toNativeSeparators(dir)));
        ASSERT_EQ(line.size(), 1) << label << ": " << out.join('\n').toStdString();
        // Uncut: exit 0, all 300 rows written, and the last note read whole from the .MB file.
        if (c.file.isEmpty()) {
            EXPECT_EQ(rc, 0) << label << ": " << out.join('\n').toStdString();
            EXPECT_EQ(written, 300) << label;
            store::Query q(d, "SELECT Obs FROM ImpTipos WHERE Codigo = 300");
            q.exec();
            EXPECT_EQ(q.value(0).toString(), cells.last().last().toString()) << label;
            continue;
        }
        // A cut file exits 1 and writes nothing; the row counters stay at 0 because the table is
        // refused before counting.
        EXPECT_EQ(rc, 1) << label;
        EXPECT_EQ(written, 0) << label;
        EXPECT_TRUE(line[0].contains("gravados 0, recusados 0; não importada: ")) << label << ": " << line[0].toStdString();
        // The header case's says is empty and so matches any line; only the cuts further in check
        // their wording.
        EXPECT_TRUE(line[0].contains(c.says)) << label << ": " << line[0].toStdString();
    }
}

// The old program still running: a table it has open (its lock file beside the table,
// or the table held open for writing by another process, as a file server or the
// emulator the old program runs in hold it) is refused and named, and one that changes
// while it is read is refused whole; the other tables of the folder come in.
TEST_F(ParadoxImport, ATableAnotherProgramHoldsOpenIsRefusedAndNamed)
{
    // Declared outside the cases so it can be killed after the import that the held-for-writing
    // case runs.
    QProcess holder;
    struct Case {
        QString name;
        std::function<void()> before;                       // before the import
        std::function<void(const QString&)> tableStarted;   // as a table starts being read
        Status status;
        QString note;
    };
    const QList<Case> cases{
        {"lock file",
         [&] {
             // Creating and closing clifor.lck leaves an empty lock file beside the table, which
             // is enough to refuse it.
             QFile lock(in("clifor.lck"));
             ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
         },
         {}, Status::Refused, "há o arquivo de bloqueio " + QDir::toNativeSeparators(in("clifor.lck"))},
        {"held for writing",
         [&] {
             // The shell opens CLIFOR.DB read-write on descriptor 3, prints "pronto", then execs
             // sleep, which keeps the descriptor open. This is why the note names sleep as the
             // holder.
             holder.start("/bin/sh", {"-c", "exec 3<>\"$1\"; echo pronto; exec sleep 60", "sh", in("CLIFOR.DB")});
             // Waiting for "pronto" makes sure the file is already held before the import starts.
             ASSERT_TRUE(holder.waitForReadyRead(5000));
         },
         {}, Status::Refused, "CLIFOR.DB está aberto para gravação por sleep (processo "},
        {"written while read",
         {},
         [&](const QString& table) {
             // Only CLIFOR.DB is disturbed; IMPTIPOS.DB must still import.
             if (table != "CLIFOR.DB")
                 return;
             QFile db(in("CLIFOR.DB"));
             ASSERT_TRUE(db.open(QIODevice::Append));
             // Appending 16 zero bytes after the read has begun changes the file's size, which the
             // import must notice and fail on.
             db.write(QByteArray(16, '\0'));
         },
         Status::Failed, "CLIFOR.DB mudou enquanto era lido"},
    };
    for (const Case& c : cases) {
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        // Every case writes the same two files: CLIFOR, which gets disturbed, and a one-row
        // IMPTIPOS, which must come in anyway.
        pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, {clifor(1, "ANA"), clifor(2, "BETO")}, 1252, 2);
        pxtest::writeTable(in("IMPTIPOS.DB"), {{"Codigo", pxfLong, 4}, {"Nome", pxfAlpha, 20}}, {{1, "LIVRE"}}, 1252, 1);
        if (c.before)
            c.before();
        const QString dir = home.file("dados/" + c.name);
        paradox::ImportOptions options;
        if (c.tableStarted)
            options.progress.tableStarted = [&](const QString& table, qint64) { c.tableStarted(table); };
        const paradox::ImportSummary s = paradox::importDirectory(source(), dir, options);
        // The holder is stopped right after the import, so the file is released before the next
        // case removes the folder.
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }

        const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
        ASSERT_NE(t, nullptr) << c.name.toStdString();
        EXPECT_EQ(t->status, c.status) << c.name.toStdString();
        EXPECT_TRUE(t->note.contains(c.note)) << c.name.toStdString() << ": " << t->note.toStdString();
        EXPECT_EQ(t->written, 0) << c.name.toStdString();
        EXPECT_FALSE(s.clean()) << c.name.toStdString();
        // The table's line repeats the outcome's note after "não importada: ".
        const QStringList line = s.tableLines().filter("CLIFOR.DB -> ");
        ASSERT_EQ(line.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(line[0].contains("não importada: " + t->note)) << line[0].toStdString();
        auto d = store::Database::open(dir);
        // A refused table may not have been created at all; if it exists, it must be empty.
        if (d->tableExists("CLIFOR")) {
            store::Query q(d, "SELECT count(*) AS n FROM CLIFOR");
            q.exec();
            EXPECT_EQ(q.value(0).toLongLong(), 0) << c.name.toStdString();
        }
        // The other table in the folder is imported despite CLIFOR's failure.
        const paradox::TableOutcome* other = outcome(s, "IMPTIPOS.DB");
        ASSERT_NE(other, nullptr) << c.name.toStdString();
        EXPECT_EQ(other->status, Status::Imported) << c.name.toStdString();
        EXPECT_EQ(other->written, 1) << c.name.toStdString();
    }
}

// CLIFOR as an older version kept it: without Cod_Pais, or with the column added later
// and blank in the clients registered before, and some names and states blank. Every
// client comes in: the country is the company's default for the client's branch (from
// the folder's own parameters, or those the data directory already has), a branch
// without one keeps the blank, and so do the name and state, which have no default.
TEST_F(ParadoxImport, AnOlderClientTableComesInWithTheDefaultCountryOrBlanksAsTheyWere)
{
    // ParametrosEmpresa holds one text value per branch and parameter code; the default country is
    // looked up by NomeParametro.
    const QList<Column> parameterColumns{{"filial", pxfLong, 4},
                                         {"CodParametro", pxfLong, 4},
                                         {"NomeParametro", pxfAlpha, 60},
                                         {"ValorStr", pxfAlpha, 255}};
    // Branch 1 has a default country; branch 2's text is blank; another parameter holds a code.
    const QList<QVariantList> parameters{{1, 7, "CodPaisPadraoCadClifor", "1058"},
                                         {2, 3, "OutroParametro", "9999"},
                                         {2, 7, "CodPaisPadraoCadClifor", {}}};
    // The older CLIFOR has no Cod_Pais and a 40-character NOME.
    const QList<Column> older{{"Filial", pxfShort, 2}, {"Cod_Clifor", pxfLong, 4}, {"NOME", pxfAlpha, 40},
                              {"ESTADO", pxfAlpha, 2}, {"CIDADE", pxfAlpha, 40}};
    struct Case {
        QString name;
        bool countryColumn;       // the file has Cod_Pais (blank but in one row)
        bool parametersInFolder;  // else already in the data directory
    };
    // The first case lacks the column and takes the parameters from the source folder. The second
    // has a blank column and finds the parameters already in the data directory.
    const QList<Case> cases{{"without the column", false, true}, {"blank column", true, false}};
    for (const Case& c : cases) {
        const std::string label = c.name.toStdString();
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        QList<Column> columns = older;
        // Branch 1 holds clients 1, 2, 4 and 5; branch 2 holds client 3. BETO has no state and
        // client 4 has no name.
        QList<QVariantList> clients{{1, 1, "ANA", "SP", "CAMPINAS"},
                                    {1, 2, "BETO", {}, "CAMPINAS"},
                                    {2, 3, "CARLA", "RJ", "NITEROI"},
                                    {1, 4, {}, "SP", "SANTOS"},
                                    {1, 5, "DORA", "SP", "SANTOS"}};
        // Adds a Cod_Pais cell to every row, blank by default, then gives only client 5 (DORA) its
        // own country, at index 5 of the row.
        if (c.countryColumn) {
            columns << Column{"Cod_Pais", pxfAlpha, 4};
            for (QVariantList& r : clients)
                r << QVariant();
            clients[4][5] = "0639";
        }
        pxtest::writeTable(in("CLIFOR.DB"), columns, clients, 1252, 2);
        const QString dir = home.file("dados/" + c.name);
        // The parameters are either written as a Paradox file beside CLIFOR or inserted into the
        // data directory before the import runs.
        if (c.parametersInFolder) {
            pxtest::writeTable(in("ParametrosEmpresa.db"), parameterColumns, parameters, 1252, 2);
        } else {
            auto d = store::Database::open(dir);
            d->createTable("ParametrosEmpresa");
            for (const QVariantList& p : parameters)
                d->execute("INSERT INTO ParametrosEmpresa (filial, CodParametro, NomeParametro, ValorStr) "
                           "VALUES (:f, :c, :n, :v)",
                           {{"f", p[0]}, {"c", p[1]}, {"n", p[2]}, {"v", p[3]}});
        }

        // The same data directory already holding ParametrosEmpresa receives CLIFOR; nothing asks
        // for a replace.
        const paradox::ImportSummary s = paradox::importDirectory(source(), dir);

        const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->status, Status::Imported) << label << ": " << t->note.toStdString();
        EXPECT_EQ(t->read, 5) << label;
        EXPECT_EQ(t->written, 5) << label << ": " << s.lines().join('\n').toStdString();
        EXPECT_TRUE(s.clean()) << label << ": " << s.lines().join('\n').toStdString();

        struct Client {
            QString nome, estado, pais;
        };
        // Branch 1 clients get "1058" from their branch's parameter. CARLA, in branch 2, keeps a
        // blank because that parameter's text is null. DORA keeps her own "0639" when the column
        // holds it.
        const QList<Client> expected{{"ANA", "SP", "1058"},
                                     {"BETO", "", "1058"},
                                     {"CARLA", "RJ", ""},
                                     {"", "SP", "1058"},
                                     {"DORA", "SP", c.countryColumn ? "0639" : "1058"}};
        store::Query q(store::Database::open(dir), "SELECT NOME, ESTADO, Cod_Pais FROM CLIFOR ORDER BY Cod_Clifor");
        QList<Client> got;
        for (q.exec(); !q.eof(); q.next())
            got << Client{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        ASSERT_EQ(got.size(), expected.size()) << label;
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(got[i].nome, expected[i].nome) << label << " client " << i + 1;
            EXPECT_EQ(got[i].estado, expected[i].estado) << label << " client " << i + 1;
            EXPECT_EQ(got[i].pais, expected[i].pais) << label << " client " << i + 1;
        }
        // The blanks are in every order of the register, the case-sensitive ones too.
        store::Table byState(store::Database::open(dir), "CLIFOR");
        byState.setIndexName(clifor::kStateCityNameIndex);
        byState.open();
        QStringList codes;
        for (byState.first(); !byState.eof(); byState.next())
            codes << byState.value("Cod_Clifor").toString();
        EXPECT_EQ(codes, (QStringList{"2", "1", "4", "5", "3"})) << label;

        // With the column, 3 clients are filled (1, 2 and 4, since DORA has her own); without it,
        // 4 are filled. In both cases CARLA is the one left blank.
        const QString where = c.countryColumn ? "em branco no arquivo" : "ausente do arquivo";
        const QString country = "país padrão da empresa, parâmetro CodPaisPadraoCadClifor da filial";
        const QStringList lines = s.lines();
        for (const QString& l :
             {QString("CLIFOR.DB: coluna Cod_Pais, %1: preenchida com \"1058\" (%2) em %3 registros")
                  .arg(where, country)
                  .arg(c.countryColumn ? 3 : 4),
              QString("CLIFOR.DB: coluna Cod_Pais, %1: deixada em branco em 1 registro, como estava no sistema antigo "
                      "(sem %2)")
                  .arg(where, country),
              QString("CLIFOR.DB: coluna ESTADO, em branco no arquivo: deixada em branco em 1 registro, como estava no "
                      "sistema antigo (a coluna não tem valor padrão)"),
              QString("CLIFOR.DB: coluna NOME, em branco no arquivo: deixada em branco em 1 registro, como estava no "
                      "sistema antigo (a coluna não tem valor padrão)")})
            EXPECT_TRUE(lines.contains(l)) << label << ": " << l.toStdString() << "\nnot in:\n"
                                           << lines.join('\n').toStdString();
    }
}

}  // namespace
