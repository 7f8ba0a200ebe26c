/*
 * Tests that common::GravaLog writes each entry into a table named after the month of the
 * installed clock, and that it numbers entries made in the same second. They also check that it
 * records action words, window names and table names once each in LogSys_Tipos, reports a failed
 * write in a dialog, and waits for the configured times while still serving events. The fixture
 * sets both waits to zero, points the kZelvar alias at a fresh data directory, opens that
 * directory as db, and installs a fixed clock that its destructor removes. SeparaTexto's splitting
 * rules are checked from a table of cases.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include "common/ActivityLog.h"
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/DMFilial.h"
#include "store/Database.h"
#include "store/Query.h"
#include "support/TestSupport.h"

namespace {

// One result row; the store names its columns in lower case.
struct Row {
    QVariantMap values;
    // The name is lowered before the lookup, so value("Filial") reads key "filial". A column the
    // query did not return gives an invalid QVariant, which fails the comparison instead of
    // throwing.
    QVariant value(const QString& column) const { return values.value(column.toLower()); }
};

class ActivityLogTest : public ::testing::Test {
protected:
    // 15 March 2024, so any test that does not set the clock writes into LogSys_03_2024.
    ActivityLogTest() : clock(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 30)))
    {
        // Both waits are zero, so GravaLog returns at once; only the waiting test raises them.
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        const QString dir = home.file("dados");
        QDir().mkpath(dir);
        store::Aliases::set(shell::kZelvar, dir);
        db = store::Database::open(dir);
        // The destructor clears this pointer, because clock dies with the fixture and later code
        // must not use it.
        desktop::setClock(&clock);
    }
    ~ActivityLogTest() override { desktop::setClock(nullptr); }

    // Reads every row up to eof; an empty table gives an empty list.
    QList<Row> rows(const QString& sql)
    {
        QList<Row> out;
        store::Query q(db, sql);
        for (q.exec(); !q.eof(); q.next())
            out.append(Row{q.row()});
        return out;
    }
    // Each catalogue row becomes "Tipo:Campo", sorted so the order of insertion does not matter.
    QStringList catalogue()
    {
        QStringList out;
        for (const Row& r : rows("SELECT Tipo, Campo FROM LogSys_Tipos"))
            out << r.value("Tipo").toString() + ":" + r.value("Campo").toString();
        out.sort();
        return out;
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock;
    std::shared_ptr<store::Database> db;
};

TEST_F(ActivityLogTest, EntriesGoToTheTableOfTheirMonth)
{
    // Two seconds apart across midnight of 31 March: the first entry goes to LogSys_03_2024 and
    // the second to LogSys_04_2024, with a two-digit month in the name.
    clock.set(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58)));
    common::GravaLog(2, "FoCadastroCliFor", "I", "ANA", "CLIFOR", "Inclusão de cadastro |Codigo: 15");
    clock.set(QDateTime(QDate(2024, 4, 1), QTime(0, 0, 1)));
    common::GravaLog(2, "FoCadastroCliFor", "E", "ANA", "", "Alteração");

    const QList<Row> march = rows("SELECT * FROM LogSys_03_2024");
    ASSERT_EQ(march.size(), 1);
    const Row& r = march.first();
    EXPECT_EQ(r.value("Filial").toInt(), 2);
    EXPECT_EQ(r.value("Data").toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(r.value("Hora").toTime(), QTime(23, 59, 58));
    EXPECT_EQ(r.value("Janela").toString(), "FoCadastroCliFor");
    EXPECT_EQ(r.value("Acao").toString(), "I");
    EXPECT_EQ(r.value("Usuario").toString(), "ANA");
    EXPECT_EQ(r.value("Tabela").toString(), "CLIFOR");
    EXPECT_EQ(r.value("Log").toString(), "Inclusão de cadastro |Codigo: 15");
    const QList<Row> april = rows("SELECT * FROM LogSys_04_2024");
    ASSERT_EQ(april.size(), 1);
    EXPECT_EQ(april.first().value("Acao").toString(), "E");
    // The order of the columns is checked too, with AutoInc between Usuario and Tabela.
    EXPECT_EQ(db->columnNames("LogSys_04_2024"),
              QStringList({"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "AutoInc", "Tabela", "Log"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ActivityLogTest, SameEntryTwiceInOneSecondIsKeptApartByTheCounter)
{
    // Same branch, window, action and clock second twice: AutoInc becomes 1, then 2. The
    // 300-character text is stored as its first 250, and the empty user as "Nenhum".
    common::GravaLog(1, "foCadRamoAtividade", "X", "", "", QString(300, QChar('x')));
    common::GravaLog(1, "foCadRamoAtividade", "X", "", "", "segunda");
    const QList<Row> log = rows("SELECT Usuario, AutoInc, Log FROM LogSys_03_2024 ORDER BY AutoInc");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].value("AutoInc").toInt(), 1);
    EXPECT_EQ(log[1].value("AutoInc").toInt(), 2);
    EXPECT_EQ(log[0].value("Usuario").toString(), "Nenhum");
    EXPECT_EQ(log[0].value("Log").toString().size(), 250);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ActivityLogTest, CatalogueHoldsEachNameOnceWhateverItsKind)
{
    common::GravaLog(1, "FoCadastroCliFor", "I", "ANA", "", "a");
    // One entry adds three rows: the word for "I" under A, the window under J, and the empty table
    // name under T.
    EXPECT_EQ(catalogue(), QStringList({"A:Inserir", "J:FoCadastroCliFor", "T:"}));

    common::GravaLog(1, "FoCadastroCliFor", "E", "ANA", "", "b");   // only the new word
    common::GravaLog(1, "Inserir", "I", "ANA", "FoCadastroCliFor", "c");  // names known under other kinds
    common::GravaLog(1, "FoCadastroCliFor", "Q", "ANA", "", "d");   // unknown code: empty word, already there
    common::GravaLog(1, QString(70, QChar('J')), "I", "ANA", "", "e");
    common::GravaLog(1, QString(70, QChar('J')), "I", "ANA", "", "f");  // a long name is found again once cut
    // The 70-character name is stored as 60 and matched again after the cut, so it appears once.
    EXPECT_EQ(catalogue(),
              QStringList({"A:Editar", "A:Inserir", "J:FoCadastroCliFor", "J:" + QString(60, QChar('J')), "T:"}));
    // An action code without a word is still written as given.
    EXPECT_EQ(rows("SELECT Acao FROM LogSys_03_2024 WHERE Acao = 'Q'").size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ActivityLogTest, FailedEntryIsToldAndLost)
{
    dialogs.expectMessage({});
    common::GravaLog(1, "", "I", "ANA", "", "sem janela");  // the window name is required
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Erro ao gravar log de sistema : \n"));
    EXPECT_TRUE(dialogs.texts().first().endsWith("\n"));
    // The failed entry leaves no row behind.
    EXPECT_TRUE(rows("SELECT * FROM LogSys_03_2024").isEmpty());
}

TEST_F(ActivityLogTest, WaitsComeFromTheSettingsAndLetTheProgramRun)
{
    desktop::Settings::setValue(common::kLogWaitBeforeKey, 150);
    desktop::Settings::setValue(common::kLogWaitAfterKey, 50);
    bool timerRan = false;
    // The 150 ms wait before and the 50 ms wait after add up to at least 200 ms. A 20 ms timer
    // that fires during the call shows the event loop runs while GravaLog waits.
    QTimer::singleShot(20, [&] { timerRan = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    common::GravaLog(1, "FoCadastroCliFor", "A", "ANA", "", "acesso");
    EXPECT_GE(elapsed.elapsed(), 200);
    EXPECT_TRUE(timerRan) << "events must be served while the log waits";
    EXPECT_EQ(rows("SELECT * FROM LogSys_03_2024").size(), 1);
}

TEST(SeparaTextoTest, SplitsAtEverySeparator)
{
    struct Case {
        QString texto;
        QString separador;
        bool mantemUltimo;
        QStringList expected;
    };
    // With mantemUltimo set, a trailing separator gives a final empty piece: "a|b|" gives a, b,
    // "". Empty text gives nothing, or a single "" when the last piece is kept. Separators may be
    // longer than one character.
    const QList<Case> cases{
        {"a|b|", "|", true, {"a", "b", ""}},
        {"a|b|", "|", false, {"a", "b"}},
        {"a||b", "|", false, {"a", "", "b"}},
        {"|a", "|", false, {"", "a"}},
        {"abc", "|", false, {"abc"}},
        {"", "|", false, {}},
        {"", "|", true, {""}},
        {"Codigo: 1::Nome: X", "::", false, {"Codigo: 1", "Nome: X"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::SeparaTexto(c.texto, c.separador, c.mantemUltimo), c.expected)
            << c.texto.toStdString() << " keep=" << c.mantemUltimo;
}

}  // namespace
