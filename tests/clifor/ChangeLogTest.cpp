// The fiscal change log: what a post of a client writes into Sped_AlteraClifor, whatever
// cursor posts it, and the rows the consult shows.
#include <QDateTime>

#include "clifor/ChangeLog.h"
#include "clifor/CliforFixture.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Error.h"
#include "store/Query.h"

// Log rows read as "column=value" lists in failure messages.
inline void PrintTo(const QVariantMap& row, std::ostream* os)
{
    // Each pair becomes "key=value", joined by commas, so a mismatching row in an EXPECT_EQ prints
    // its columns. QVariantMap iterates by key, so the columns come out sorted.
    QStringList parts;
    for (auto it = row.begin(); it != row.end(); ++it)
        parts << it.key() + "=" + it.value().toString();
    *os << parts.join(", ").toStdString();
}

namespace clifor {
// Declared in namespace clifor beside LoggedChange so gtest finds it by argument-dependent lookup,
// printing a change as column=previous content.
inline void PrintTo(const LoggedChange& c, std::ostream* os)
{
    *os << (c.column + "=" + c.previous).toStdString();
}
}  // namespace clifor

namespace {

using clifor::LoggedChange;
using clifor::TrackedValues;

// ---- what counts as a change ----

// The tracked values of a row: the columns given, the rest empty.
TrackedValues values(const QVariantMap& columns)
{
    TrackedValues v;
    // Walks kTrackedColumns by index, so slot i of the result belongs to tracked column i. A log
    // column absent from `columns` leaves its slot default, so {{"Nome", "ANA"}} fills only the
    // Nome slot. The keys must match the `log` spelling exactly, because QVariantMap lookup is
    // case-sensitive.
    for (std::size_t i = 0; i < clifor::kTrackedColumns.size(); ++i) {
        const QString log = QString::fromLatin1(clifor::kTrackedColumns[i].log);
        if (columns.contains(log))
            v[i] = columns.value(log).toString();
    }
    return v;
}

// One comparison of tracked values. `what` names the case in a failure, `before` and `now` are
// keyed by log column, and `logged` is the list changesBetween must return.
struct ChangeCase {
    const char* what;
    QVariantMap before;  // by log column
    QVariantMap now;
    QList<LoggedChange> logged;
};

TEST(ChangeLogRule, PreviousContentOfEachChangedColumn)
{
    // A column empty before and filled now is expected as "Vazio". A name cleared to nothing still
    // logs its old content, while a tax number cleared to nothing yields no entry. The last case
    // expects the log's column order, not the order given, and the unchanged Suframa is left out.
    const QList<ChangeCase> cases = {
        {"nothing tracked changed", {{"Nome", "ANA"}}, {{"Nome", "ANA"}}, {}},
        {"empty previous name", {}, {{"Nome", "ANA"}}, {{"Nome", "Vazio"}}},
        {"name cleared", {{"Nome", "ANA"}}, {}, {{"Nome", "ANA"}}},
        {"CPF to another CPF", {{"Cpf", "52998224725"}}, {{"Cpf", "11144477735"}}, {{"Cpf", "52998224725"}}},
        {"CPF to CNPJ: the CNPJ slot was empty",
         {{"Cpf", "52998224725"}},
         {{"Cnpj", "11222333000181"}},
         {{"Cnpj", "Vazio"}}},
        {"CNPJ to CPF", {{"Cnpj", "11222333000181"}}, {{"Cpf", "52998224725"}}, {{"Cpf", "Vazio"}}},
        {"tax number cleared: not compared", {{"Cpf", "52998224725"}}, {}, {}},
        {"in the log's order",
         {{"Nome", "ANA"}, {"Bairro", "CENTRO"}, {"Numero", "12"}, {"Suframa", "123"}},
         {{"Nome", "BIA"}, {"Bairro", "MOINHOS"}, {"Numero", "0"}, {"Suframa", "123"}, {"Ie", "55"}},
         {{"Bairro", "CENTRO"}, {"Ie", "Vazio"}, {"Nome", "ANA"}, {"Numero", "12"}}},
    };
    // Each case runs through changesBetween, and `what` tells which one failed.
    for (const ChangeCase& c : cases)
        EXPECT_EQ(clifor::changesBetween(values(c.before), values(c.now)), c.logged) << c.what;
}

TEST(ChangeLogRule, AnoMesIsYearAndTwoDigitMonth)
{
    // The month is padded to two digits and the day plays no part: 31 March and 1 March both give
    // "2024_03".
    EXPECT_EQ(clifor::anoMes(QDate(2024, 3, 31)), "2024_03");
    EXPECT_EQ(clifor::anoMes(QDate(2024, 11, 1)), "2024_11");
}

// ---- the log the posts write ----

class ChangeLogTest : public cliforfixture::CompanyData {
protected:
    // The fixed clock makes Dt_Altera and AnoMes predictable (15 March 2024 gives "2024_03").
    // Disarming before client 10 is inserted keeps a flag left by another test from logging that
    // insert.
    void SetUp() override
    {
        CompanyData::SetUp();
        desktop::setClock(&clock);
        clifor::disarmChangeLog();
        insertClient(company, 1, 10, "MARIA SILVA",
                     {{"CGC", "52998224725"}, {"ENDERECO", "RUA A"}, {"NUMERO", 12}, {"BAIRRO", "CENTRO"},
                      {"TELEFONE1", "32215566"}, {"CodMunicipio", "4314902"}});
    }
    // The clock is a member, so the global pointer is cleared before the fixture goes away. Any
    // failure the scripted dialogs recorded fails the test.
    void TearDown() override
    {
        clifor::disarmChangeLog();
        desktop::setClock(nullptr);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }

    // Another window's cursor alters client `code`: edit, the new values, armed or not, post.
    void alter(int code, const QVariantMap& changes, bool armed = true)
    {
        // A fresh cursor on each call stands for another window, with its own edit snapshot.
        store::Table t(company, "CLIFOR.DB");
        t.open();
        ASSERT_TRUE(t.findKey({1, code}));
        t.edit();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            t.setValue(it.key(), it.value());
        // Arming comes after the values are set and just before the post, so only this post is
        // asked to log.
        if (armed)
            clifor::armChangeLog();
        t.post();
    }
    // The client's log rows by day: day, then every value column that holds something.
    QList<QVariantMap> logRows(int code)
    {
        QList<QVariantMap> out;
        store::Query q(company, "SELECT * FROM Sped_AlteraClifor WHERE Filial = 1 AND Cod_Clifor = :c "
                                "ORDER BY Dt_Altera");
        q.bind("c", code);
        for (q.exec(); !q.eof(); q.next()) {
            QVariantMap row;
            for (const QString& column : q.columns()) {
                // Null columns and the two key columns are dropped, and names are lowercased, so
                // expectations hold only the values logged, whatever case the query returns.
                if (!q.value(column).isNull() && column.compare("Filial", Qt::CaseInsensitive) != 0 &&
                    column.compare("Cod_Clifor", Qt::CaseInsensitive) != 0)
                    row.insert(column.toLower(), q.value(column));
            }
            out << row;
        }
        return out;
    }

    // Every post logs as 15 March 2024 unless a test moves the clock.
    desktop::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    desktop::ScriptedDialogs dialogs;
};

TEST_F(ChangeLogTest, AnArmedAlterationLogsThePreviousContents)
{
    // NOME, NUMERO and COMPLEMENTO are tracked and TELEFONE1 is not. NUMERO's previous 12 is
    // logged as the text "12", and the unset COMPLEMENTO as "Vazio".
    alter(10, {{"NOME", "MARIA S. COSTA"}, {"NUMERO", 0}, {"COMPLEMENTO", "FUNDOS"}, {"TELEFONE1", "1"}});
    const QList<QVariantMap> expected{{{"dt_altera", QDate(2024, 3, 15)},
                                       {"anomes", "2024_03"},
                                       {"nome", "MARIA SILVA"},
                                       {"numero", "12"},
                                       {"complemento", "Vazio"}}};
    EXPECT_EQ(logRows(10), expected);
    EXPECT_FALSE(clifor::changeLogArmed()) << "every post disarms";
}

TEST_F(ChangeLogTest, OnlyArmedPostsWithTrackedChangesAreLogged)
{
    // This post is armed but has no tracked change, and the next one has a tracked change but is
    // not armed; neither writes a row.
    alter(10, {{"TELEFONE1", "99998888"}});  // armed, but the phone is not tracked
    alter(10, {{"NOME", "NAO REGISTRADO"}}, false);
    EXPECT_TRUE(logRows(10).isEmpty());
    // A post disarms: the next one, even with a tracked change, is not logged.
    clifor::armChangeLog();
    // The first post consumes the arming even though nothing tracked changed, so the tracked
    // change after it is not logged.
    alter(10, {{"TELEFONE1", "1"}}, false);
    alter(10, {{"NOME", "DE NOVO"}}, false);
    EXPECT_TRUE(logRows(10).isEmpty());
}

TEST_F(ChangeLogTest, OneRowPerClientAndDay)
{
    // The two posts of the same day merge into one row. The name ends as "MARIA 2", its content
    // before the later change. BAIRRO's first content stays, and the CPF in CGC becoming a CNPJ
    // logs the empty CNPJ slot.
    alter(10, {{"NOME", "MARIA 2"}, {"BAIRRO", "MOINHOS"}});
    alter(10, {{"NOME", "MARIA 3"}, {"CGC", "11222333000181"}});
    clock.set(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    // On a new day the same client gets a second row.
    alter(10, {{"ENDERECO", "RUA B"}});
    const QList<QVariantMap> expected{
        // The name changed twice that day: the content before the later change.
        {{"dt_altera", QDate(2024, 3, 15)},
         {"anomes", "2024_03"},
         {"nome", "MARIA 2"},
         {"bairro", "CENTRO"},
         {"cnpj", "Vazio"}},
        {{"dt_altera", QDate(2024, 4, 1)}, {"anomes", "2024_04"}, {"endereco", "RUA A"}},
    };
    EXPECT_EQ(logRows(10), expected);
}

TEST_F(ChangeLogTest, AnInsertLogsItsFilledColumnsAsEmptyBefore)
{
    store::Table t(company, "CLIFOR.DB");
    t.open();
    ASSERT_TRUE(t.findKey({1, 10}));
    // Editing then cancelling leaves a snapshot of client 10 on this cursor, and the insert that
    // follows must compare against empty values instead.
    t.edit();  // a snapshot of client 10 that the insert must not use
    t.cancel();
    t.insert();
    for (const auto& [column, value] : QList<std::pair<QString, QVariant>>{
             {"Filial", 1}, {"Cod_Clifor", 11}, {"NOME", "NOVO"}, {"ESTADO", "RS"}, {"Cod_Pais", "1058"},
             {"ENDERECO", "RUA C"}, {"TELEFONE1", "32210000"}})
        t.setValue(column, value);
    clifor::armChangeLog();
    t.post();
    // Only tracked filled columns appear, each as empty before. ESTADO and TELEFONE1 are absent
    // from the row.
    const QList<QVariantMap> expected{{{"dt_altera", QDate(2024, 3, 15)},
                                       {"anomes", "2024_03"},
                                       {"cod_pais", "Vazi"},  // the log's country column is four wide
                                       {"endereco", "Vazio"},
                                       {"nome", "Vazio"}}};
    EXPECT_EQ(logRows(11), expected);
}

// The snapshot is the one of the cursor that posts, taken when its row went into edit.
TEST_F(ChangeLogTest, EachCursorComparesWithItsOwnEdit)
{
    store::Table a(company, "CLIFOR.DB");
    a.open();
    ASSERT_TRUE(a.findKey({1, 10}));
    // Cursor a's snapshot of client 10 is taken here, before the other client's edit and post.
    a.edit();
    a.setValue("NOME", "PELO CURSOR A");
    // Meanwhile another window edits and posts another client, without logging.
    insertClient(company, 1, 20, "OUTRO CLIENTE", {{"BAIRRO", "OUTRO"}});
    // This unarmed post of client 20 sits between a's edit and a's post.
    alter(20, {{"TELEFONE1", "1"}}, false);
    clifor::armChangeLog();
    // The row logs nome as MARIA SILVA and no bairro, so the comparison used a's own snapshot and
    // not client 20's.
    a.post();
    ASSERT_EQ(logRows(10).size(), 1);
    EXPECT_EQ(logRows(10).first().value("nome"), "MARIA SILVA");
    EXPECT_FALSE(logRows(10).first().contains("bairro"));
}

TEST_F(ChangeLogTest, ALogThatCannotBeWrittenIsToldAndTheClientStands)
{
    // This post creates the day's row with nome MARIA SILVA.
    alter(10, {{"NOME", "MARIA 2"}});
    // Another window holds the day's log row.
    store::Table held(company, "Sped_AlteraClifor.DB");
    held.open();
    ASSERT_TRUE(held.findKey({1, 10, QDate(2024, 3, 15)}));
    // Holding the row in edit makes the next logging post meet a record lock.
    held.edit();
    // The expected message is the change log failure text, a blank line, then the lock text.
    dialogs.expectMessage(QString::fromUtf8(clifor::kChangeLogFailure) + "\n\n" +
                          QString::fromLatin1(store::kRecordLockedText));
    alter(10, {{"NOME", "MARIA 3"}});
    held.cancel();
    store::Query q(company, "SELECT NOME FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 10");
    q.exec();
    // The client's own post stands even though its log write failed.
    EXPECT_EQ(q.value("NOME").toString(), "MARIA 3");
    // The held day row keeps its first content, and the post still disarmed.
    EXPECT_EQ(logRows(10).first().value("nome"), "MARIA SILVA");
    EXPECT_FALSE(clifor::changeLogArmed());
}

TEST_F(ChangeLogTest, TheConsultShowsTheClientsRowsByDay)
{
    clock.set(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    alter(10, {{"ENDERECO", "RUA B"}});
    // The posts are made out of date order, so ordering by day is what puts March before April.
    clock.set(QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    alter(10, {{"CGC", "11222333000181"}});
    insertClient(company, 1, 20, "OUTRO");
    alter(20, {{"NOME", "OUTRO 2"}});
    // Each row is the day as dd/MM/yyyy followed by ten value columns, empty where nothing was
    // logged. Client 20's row does not appear.
    const QList<QStringList> expected{
        {"02/03/2024", "", "", "Vazio", "", "", "", "", "", "", ""},
        {"01/04/2024", "", "", "", "", "", "", "RUA A", "", "", ""},
    };
    EXPECT_EQ(clifor::changeLogRows(company, 1, 10), expected);
    // A client with no log rows yields an empty list.
    EXPECT_TRUE(clifor::changeLogRows(company, 1, 30).isEmpty());
    EXPECT_EQ(clifor::changeLogConsultCaption(10, "MARIA SILVA"), "Cliente : 10 - MARIA SILVA");
}

}  // namespace
