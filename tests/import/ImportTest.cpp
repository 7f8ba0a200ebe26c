// Bringing Paradox tables into the store: types, code pages, memos, rejected rows,
// tables that already hold rows, the command and a whole installation. The Paradox
// files are written by the tests themselves with pxlib.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "ParadoxWriter.h"
#include "desktop/Paths.h"
#include "import/ImportCommand.h"
#include "import/ParadoxFile.h"
#include "import/ParadoxImport.h"
#include "program/Program.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "support/TestSupport.h"

namespace {

using pxtest::Column;
using Status = paradox::TableOutcome::Status;

// A table with a column of every type the store keeps, and one the files never bring.
store::TableDef everyTypeTable()
{
    using store::FieldType;
    store::TableDef def;
    def.fileName = "ImpTipos.db";
    def.fields = {{"Codigo", FieldType::AutoInc},  {"Nome", FieldType::Text, 20},     {"Nascimento", FieldType::Date},
                  {"Hora", FieldType::Time},       {"Momento", FieldType::DateTime},  {"Ativo", FieldType::Boolean},
                  {"Qtd", FieldType::Int16},       {"Total", FieldType::Int32},       {"Peso", FieldType::Float},
                  {"Preco", FieldType::Float},     {"Valor", FieldType::Float},       {"Obs", FieldType::Memo},
                  {"Sobra", FieldType::Text, 10}};
    def.primaryKey = {"Codigo"};
    return def;
}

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

QVariantList clifor(int code, const QVariant& nome, const QString& cidade = "CAMPINAS")
{
    return {1, code, nome, "SP", cidade, "1058"};
}

class ParadoxImport : public ::testing::Test {
protected:
    ParadoxImport()
    {
        program::registerAllTables();
        store::SchemaRegistry::global().add(everyTypeTable());
        QDir().mkpath(source());
    }

    QString source() const { return home.file("origem"); }
    QString target() const { return home.file("dados/EMP01"); }
    QString in(const QString& file) const { return QDir(source()).filePath(file); }

    std::shared_ptr<store::Database> db() const { return store::Database::open(target()); }

    QList<QVariantMap> rows(const QString& sql) const
    {
        store::Query q(db(), sql);
        QList<QVariantMap> out;
        for (q.exec(); !q.eof(); q.next())
            out << q.row();
        return out;
    }

    testsupport::TempHome home;
};

const paradox::TableOutcome* outcome(const paradox::ImportSummary& s, const QString& table)
{
    for (const paradox::TableOutcome& t : s.tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

TEST_F(ParadoxImport, EveryFieldTypeArrivesAsTheColumnsType)
{
    const QString longMemo = QString("Cliente antigo, paga em dia. ").repeated(20) + "Fim.";
    pxtest::writeTable(in("IMPTIPOS.DB"), kEveryTypeColumns,
                       {{7, QString::fromUtf8("Conceição"), QDate(1961, 4, 30), QTime(13, 45, 10),
                         QDateTime(QDate(2003, 12, 31), QTime(23, 59, 58)), true, -1234, 2000000000, 72.25, 1999.99,
                         "-123.45", longMemo, "xx"},
                        {8, "Vazio", {}, {}, {}, false, {}, {}, {}, {}, {}, {}, {}}},
                       1252, 1, in("IMPTIPOS.MB"));

    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    const paradox::TableOutcome* t = outcome(s, "IMPTIPOS.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Imported) << t->note.toStdString();
    EXPECT_EQ(t->read, 2);
    EXPECT_EQ(t->written, 2);
    EXPECT_EQ(t->rejected, 0);
    EXPECT_EQ(t->skippedColumns, QStringList{"Extra"});
    EXPECT_TRUE(s.lines().contains("IMPTIPOS.DB: coluna Extra não existe na tabela de destino, ignorada"));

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
    EXPECT_TRUE(a["sobra"].isNull());

    // Empty fields stay empty; a false logical is false, not empty.
    const QVariantMap& b = got[1];
    for (const char* c : {"nascimento", "hora", "momento", "qtd", "total", "peso", "preco", "valor", "obs"})
        EXPECT_TRUE(b[c].isNull()) << c;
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
    const QList<Case> cases{
        {1252, QByteArray("Jo\xe3o Ara\xfajo \x80", 13), QString::fromUtf8("João Araújo €")},
        {850, QByteArray("Jo\xc6o Ara\xa3jo", 11), QString::fromUtf8("João Araújo")},
        {0, QByteArray("A\xe7\xfa" "car", 6), QString::fromUtf8("Açúcar")},  // none named: Windows-1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paradox::decodeCodePage(c.bytes, c.codePage), c.expected) << "code page " << c.codePage;
        if (c.codePage == 0)
            continue;  // pxlib always names one in the files it writes
        const QString file = home.file(QString("cp%1.db").arg(c.codePage));
        pxtest::writeTable(file, {{"Nome", pxfAlpha, 20}}, {{c.bytes}}, c.codePage);
        paradox::ParadoxFile px(file);
        EXPECT_EQ(px.codePage(), c.codePage);
        EXPECT_EQ(px.row(0).value(0).toString(), c.expected) << "code page " << c.codePage;
    }
}

TEST_F(ParadoxImport, RowsBreakingAKeyAWidthOrARequiredFieldAreReportedAndTheRestWritten)
{
    const QString tooLong = QString("X").repeated(45);
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns,
                       {clifor(1, "ANA"), clifor(2, QString::fromUtf8("JOÃO")), clifor(1, "OUTRA ANA"),
                        clifor(3, tooLong), clifor(4, {}), clifor(5, "ZECA")},
                       1252, 2);

    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Imported);
    EXPECT_EQ(t->read, 6);
    EXPECT_EQ(t->written, 3);
    EXPECT_EQ(t->rejected, 3);
    EXPECT_FALSE(s.clean());

    struct Expected {
        qint64 row;
        QString reasonContains;
    };
    const QList<Expected> expected{{3, "Key violation."}, {4, "45 caracteres no campo NOME, que tem 40"},
                                   {5, "NOME não tem valor"}};
    ASSERT_EQ(s.rejections.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.rejections[i].table, "CLIFOR.DB");
        EXPECT_EQ(s.rejections[i].row, expected[i].row);
        EXPECT_TRUE(s.rejections[i].reason.contains(expected[i].reasonContains))
            << s.rejections[i].reason.toStdString();
    }
    QStringList names;
    for (const QVariantMap& r : rows("SELECT Cod_Clifor, NOME FROM CLIFOR ORDER BY Cod_Clifor"))
        names << r["nome"].toString();
    EXPECT_EQ(names, (QStringList{"ANA", QString::fromUtf8("JOÃO"), "ZECA"}));
    EXPECT_TRUE(s.tableLines().contains(
        QString("CLIFOR.DB -> %1: lidos 6, gravados 3, recusados 3").arg(QDir::toNativeSeparators(target()))));
}

TEST_F(ParadoxImport, ATableThatHoldsRowsIsLeftAloneUnlessReplaced)
{
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, {clifor(10, "NOVO"), clifor(11, "OUTRO NOVO")}, 1252, 2);
    struct Case {
        bool replace;
        Status status;
        QStringList names;
    };
    const QList<Case> cases{{false, Status::Refused, {"ANTIGO"}}, {true, Status::Imported, {"NOVO", "OUTRO NOVO"}}};
    for (const Case& c : cases) {
        auto d = db();
        d->createTable("CLIFOR");
        d->execute("DELETE FROM CLIFOR");
        d->execute("INSERT INTO CLIFOR (Filial, Cod_Clifor, NOME, ESTADO, Cod_Pais) VALUES (1, 1, 'ANTIGO', 'SP', '1058')");

        paradox::ImportOptions options;
        options.replace = c.replace;
        const paradox::ImportSummary s = paradox::importDirectory(source(), target(), options);

        const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->status, c.status) << "replace " << c.replace;
        EXPECT_EQ(s.clean(), c.replace);
        QStringList names;
        for (const QVariantMap& r : rows("SELECT NOME FROM CLIFOR ORDER BY Cod_Clifor"))
            names << r["nome"].toString();
        EXPECT_EQ(names, c.names) << "replace " << c.replace;
    }
}

TEST_F(ParadoxImport, UnknownTablesAndUnreadableFilesLeaveNothingHalfDone)
{
    pxtest::writeTable(in("ESTOQUE9.DB"), {{"Codigo", pxfLong, 4}}, {{1}});
    QFile broken(in("Contatos.db"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(300, 'x'));
    broken.close();

    const paradox::ImportSummary s = paradox::importDirectory(source(), target());

    EXPECT_EQ(s.unknownTables, QStringList{in("ESTOQUE9.DB")});
    const paradox::TableOutcome* t = outcome(s, "Contatos.db");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Failed);
    EXPECT_FALSE(db()->tableExists("ESTOQUE9"));
    EXPECT_FALSE(s.clean());
}

TEST_F(ParadoxImport, AStoppedImportUndoesTheTableBeingWritten)
{
    QList<QVariantList> many;
    for (int i = 1; i <= 1200; ++i)
        many << clifor(i, QString("CLIENTE %1").arg(i));
    pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, many, 1252, 2);

    paradox::ImportOptions options;
    qint64 seen = 0;
    options.progress.rowsRead = [&](qint64 n) { seen = n; };
    options.progress.cancelled = [&] { return seen >= 1000; };
    const paradox::ImportSummary s = paradox::importDirectory(source(), target(), options);

    const paradox::TableOutcome* t = outcome(s, "CLIFOR.DB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->status, Status::Failed);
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
    const QList<Case> cases{
        {"clean", {clifor(1, "ANA")}, {}, 0},
        {"rejected", {clifor(1, "ANA"), clifor(1, "ANA DE NOVO")}, {"--replace"}, 1},
        {"unknown option", {}, {"--depressa"}, 2},
        {"into and catalogue", {}, {"--catalogue", "x"}, 2},
    };
    for (const Case& c : cases) {
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        if (!c.rows.isEmpty())
            pxtest::writeTable(in("CLIFOR.DB"), kCliforColumns, c.rows, 1252, 2);
        QStringList out, err;
        paradox::CommandEnvironment env;
        env.registerTables = [] {};
        env.out = [&](const QString& l) { out << l; };
        env.err = [&](const QString& l) { err << l; };
        const QString dir = home.file("dados/" + c.name);
        const int rc = paradox::runImportCommand(QStringList{source(), "--into", dir} + c.extraArgs, env);
        EXPECT_EQ(rc, c.exitCode) << c.name.toStdString() << ": " << err.join('\n').toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(out.isEmpty()) << c.name.toStdString();
            EXPECT_FALSE(err.isEmpty()) << c.name.toStdString();
            continue;
        }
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
        const QStringList fileLines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(fileLines, out.mid(0, out.size() - 1)) << c.name.toStdString();
        EXPECT_TRUE(out.last().startsWith("Relatório gravado em ")) << c.name.toStdString();
    }
}

TEST_F(ParadoxImport, AWholeInstallationComesOverCompanyByCompany)
{
    // The old drive: the suite folder with the catalogue, and the companies' folders, whose
    // case differs from what the catalogue says.
    const QString drive = home.file("drive_c");
    const QString suite = drive + "/Arquivos de programas/Zelvar";
    QDir().mkpath(suite);
    QDir().mkpath(drive + "/DADOS/EMP01");
    QDir().mkpath(drive + "/dados/Emp02");
    pxtest::writeTable(suite + "/EMPRESA.DB",
                       {{"Codigo", pxfShort, 2}, {"Nome", pxfAlpha, 30}, {"Diretorio", pxfAlpha, 30},
                        {"LOJA", pxfShort, 2}, {"Grupo", pxfLong, 4}},
                       {{1, "MATRIZ", "DADOS\\EMP01", 0, 1},
                        {2, QString::fromUtf8("FILIAL SÃO JOSÉ"), "DADOS\\EMP02", 2, 1},
                        {3, "SEM PASTA", "DADOS\\EMP03", 3, 1}},
                       1252, 1);
    pxtest::writeTable(drive + "/DADOS/EMP01/CLIFOR.DB", kCliforColumns, {clifor(1, "DA MATRIZ")}, 1252, 2);
    pxtest::writeTable(drive + "/dados/Emp02/clifor.db", kCliforColumns,
                       {clifor(1, "DA FILIAL"), clifor(2, "OUTRO DA FILIAL")}, 1252, 2);

    const paradox::ImportSummary s = paradox::importInstallation(drive, suite);

    auto catalogue = store::Database::open(desktop::Paths::suiteDir());
    const QList<shell::CompanyRow> companies = shell::readCatalogue(*catalogue);
    ASSERT_EQ(companies.size(), 3);
    EXPECT_EQ(companies[1].nome, QString::fromUtf8("FILIAL SÃO JOSÉ"));
    EXPECT_EQ(companies[1].loja, 2);  // a column the company window adds comes over too
    EXPECT_EQ(companies[0].loja, 0);

    struct Company {
        QString diretorio;
        qint64 clients;
    };
    for (const Company& c : {Company{"DADOS\\EMP01", 1}, Company{"DADOS\\EMP02", 2}}) {
        store::Query q(store::Database::open(shell::companyDataDir(c.diretorio)), "SELECT count(*) AS n FROM CLIFOR");
        q.exec();
        EXPECT_EQ(q.value(0).toLongLong(), c.clients) << c.diretorio.toStdString();
    }
    ASSERT_EQ(s.problems.size(), 1);
    EXPECT_TRUE(s.problems[0].contains("3 SEM PASTA")) << s.problems[0].toStdString();
    EXPECT_FALSE(s.clean());
}

}  // namespace
