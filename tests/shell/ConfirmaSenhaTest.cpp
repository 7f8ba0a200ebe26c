/*
 * Exercises shell::ConfirmaSenha. It looks up an access code in Acesso and, when a password is
 * stored, asks for it through a scripted prompt. Codes flagged for it also identify an operator
 * against Usuarios, and confirmations that identified an operator are written to a per-month log
 * table. The fixture points the kZelvar alias at a fresh data directory, creates Acesso and
 * Usuarios, installs a fixed clock and resets the global login context and pending audit values.
 * Each test queues prompt answers and expected dialogs before calling ConfirmaSenha, then checks
 * what was asked, shown, granted and logged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QList>

#include "common/passwords/PasswordHash.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/AccessLog.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "support/ScriptedPassword.h"
#include "support/TestSupport.h"

namespace {

// One result row; the store names its columns in lower case.
struct Row {
    // Keys are held in lower case and value() lowers the column it is given, so callers can use
    // the declared spelling, e.g. value("DataHora") reads key "datahora".
    QVariantMap values;
    QVariant value(const QString& column) const { return values.value(column.toLower()); }
};

using desktop::Answer;
using desktop::MsgKind;
using shell::TypedPassword;

class ConfirmaSenhaTest : public ::testing::Test {
protected:
    // The clock starts at 15 March 2024 10:30, so a confirmation made without moving it logs to
    // Log2403; the tests that assert that table is absent depend on this date.
    ConfirmaSenhaTest() : clock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)))
    {
        const QString dir = home.file("dados");
        QDir().mkpath(dir);
        // ConfirmaSenha is called with only a code, so the alias is pointed at the same directory
        // the fixture's database uses.
        store::Aliases::set(shell::kZelvar, dir);
        db = store::Database::open(dir);
        db->createTable(shell::acessoTable());
        db->createTable(shell::usuariosTable());
        // The clock and login context are process-wide; the destructor clears both so the next
        // test does not inherit this fixture's clock or operator.
        desktop::setClock(&clock);
        shell::loginContext().reset();
        shell::pendingAudit() = {};
    }
    ~ConfirmaSenhaTest() override
    {
        desktop::setClock(nullptr);
        shell::loginContext().reset();
    }

    // A blank conteudo means the code has no password; infUsuario "S" (either case, see the
    // operator test) makes ConfirmaSenha ask for an operator as well.
    void addCode(int codigo, const QString& conteudo, const QString& infUsuario = "N",
                 const QString& descricao = "Alterar cliente")
    {
        store::Query q(db, "INSERT INTO Acesso (Codigo, Conteudo, Descricao, Inf_Usuario) VALUES (:c, :s, :d, :i)");
        q.bind(":c", codigo);
        q.bind(":s", conteudo);
        q.bind(":d", descricao);
        q.bind(":i", infUsuario);
        q.exec();
    }
    // senha may be plain or already hashed; the default level "VEN" is what a granted
    // plain-password operator must leave in loginContext().Nivel.
    void addOperator(const QString& codigo, const QString& senha, const QString& nivel = "VEN")
    {
        store::Query q(db, "INSERT INTO Usuarios (Codigo, Senha, Nivel) VALUES (:c, :s, :n)");
        q.bind(":c", codigo);
        q.bind(":s", senha);
        q.bind(":n", nivel);
        q.exec();
    }
    // Ordering by DataHora returns rows in the order the fixed clock stamped them, which the
    // month-log test indexes into.
    QList<Row> logRows(const QString& table)
    {
        QList<Row> rows;
        store::Query q(db, "SELECT * FROM " + table + " ORDER BY DataHora");
        for (q.exec(); !q.eof(); q.next())
            rows.append(Row{q.row()});
        return rows;
    }
    void setPending()
    {
        // Fields are tabela, registro and operacao; tests set them before a call to see that
        // ConfirmaSenha always consumes them.
        shell::pendingAudit() = {"CLIFOR", "Cliente: 123 ACME", "A"};
    }
    static bool pendingEmpty()
    {
        const shell::PendingAudit& p = shell::pendingAudit();
        return p.tabela.isEmpty() && p.registro.isEmpty() && p.operacao.isEmpty();
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock;
    testsupport::ScriptedPassword prompt;
    std::shared_ptr<store::Database> db;
};

// Code 14 has only blanks as password and code 99 has no row. Both are granted with no prompt, no
// dialog and no log table, even though 14 asks for an operator, and both still clear the pending
// values.
TEST_F(ConfirmaSenhaTest, CodeWithoutRowOrWithBlankPasswordIsGrantedWithoutAsking)
{
    addCode(14, "   ", "S");
    for (int code : {14, 99}) {
        SCOPED_TRACE(code);
        setPending();
        EXPECT_TRUE(shell::ConfirmaSenha(code));
        EXPECT_TRUE(pendingEmpty());
    }
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(db->tableExists("Log2403"));
}

TEST_F(ConfirmaSenhaTest, AccessPasswordIgnoresCaseAndSurroundingBlanksInPlainAndHashedForm)
{
    // The stored hash is made from a padded, mixed-case password, so the hashed cases show typed
    // text is normalised the same way: " abc1" matches, "abc" does not.
    const QString hashed = common::hashAccessPassword(" Abc1 ");
    ASSERT_TRUE(common::isPasswordHash(hashed));
    struct Case {
        const char* name;
        QString stored;
        QString typed;
        bool granted;
    };
    const QList<Case> cases{
        {"plain, other case and blanks typed", "Abc1", "  aBC1 ", true},
        {"plain, blanks stored", " abc1  ", "ABC1", true},
        {"plain, different", "abc1", "abc2", false},
        {"plain, inner blank matters", "abc1", "ab c1", false},
        {"hashed, other case and blanks typed", hashed, " abc1", true},
        {"hashed, different", hashed, "abc", false},
    };
    // Each case gets its own code, 101 upwards, so the prompt's record can be matched to the code
    // asked for.
    int code = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addCode(++code, c.stored);
        // The operator fields stay empty because these codes are added with Inf_Usuario "N".
        prompt.answers.push_back(TypedPassword{c.typed, {}, {}});
        if (!c.granted)
            dialogs.expectDlg("Senha invalida", MsgKind::Error, Answer::Ok);
        EXPECT_EQ(shell::ConfirmaSenha(code), c.granted);
        ASSERT_EQ(prompt.asked.size(), 1);
        EXPECT_EQ(prompt.asked.first(), code);
        // Clearing per case keeps the expectation of exactly one question per call valid across
        // iterations.
        prompt.clearAsked();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
        EXPECT_TRUE(dialogs.allUsed());
        dialogs.clear();
    }
}

TEST_F(ConfirmaSenhaTest, CancellingTheDialogRefusesWithoutMessage)
{
    addCode(14, "x");
    // An empty optional stands for the prompt being cancelled.
    prompt.answers.push_back(std::nullopt);
    EXPECT_FALSE(shell::ConfirmaSenha(14));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConfirmaSenhaTest, OperatorIdentificationChecksCodeAndPasswordWithoutTrimming)
{
    addCode(200, "chave", "s");  // lower-case "s" asks for the operator as well
    addOperator("ANA", "Se1");
    // BIA's password is stored hashed with level "SUP", so the hashed granted case must leave
    // Nivel "SUP".
    addOperator("BIA", common::hashOperatorPassword("Pw 9"), "SUP");
    struct Case {
        const char* name;
        QString usuario;
        QString senha;
        QString message;  // empty: granted
        QString nivel;
    };
    const QList<Case> cases{
        {"unknown operator", "CAIO", "Se1", "Usuário não cadastrado!", {}},
        {"operator code is exact", "ana", "Se1", "Usuário não cadastrado!", {}},
        {"wrong password", "ANA", "Se2", "A senha do usuário é inválida!", {}},
        {"blanks are not trimmed", "ANA", " Se1", "A senha do usuário é inválida!", {}},
        {"hashed, blanks are not trimmed", "BIA", "pw 9 ", "A senha do usuário é inválida!", {}},
        {"plain, other case", "ANA", "sE1", {}, "VEN"},
        {"hashed, other case", "BIA", "pW 9", {}, "SUP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::loginContext().reset();
        // A refused attempt must leave "OLD" in place; a granted one replaces it with the operator
        // code typed.
        shell::loginContext().Usuario = "OLD";
        setPending();
        // "CHAVE" passes against stored "chave" because access passwords ignore case, so only the
        // operator fields decide each case.
        prompt.answers.push_back(TypedPassword{"CHAVE", c.usuario, c.senha});
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message);
        const bool granted = shell::ConfirmaSenha(200);
        EXPECT_EQ(granted, c.message.isEmpty());
        EXPECT_TRUE(pendingEmpty());
        // The prompt receives Inf_Usuario as stored; lower-case "s" reaches it unchanged.
        EXPECT_EQ(prompt.infUsuarios.last(), "s");
        EXPECT_EQ(shell::loginContext().Usuario, granted ? c.usuario : QString("OLD"));
        // Nivel is empty after reset and stays empty on refusal; on a grant it takes the
        // operator's stored level.
        EXPECT_EQ(shell::loginContext().Nivel, c.nivel);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
        EXPECT_TRUE(dialogs.allUsed());
        dialogs.clear();
    }
    // Only the two identified confirmations are on record.
    EXPECT_EQ(logRows("Log2403").size(), 2);
}

// The access password is checked first; ANA's valid credentials are never looked at, so one dialog
// is shown, no operator is set and nothing is logged.
TEST_F(ConfirmaSenhaTest, WrongAccessPasswordNeverReachesTheOperatorCheck)
{
    addCode(200, "chave", "S");
    addOperator("ANA", "se1");
    prompt.answers.push_back(TypedPassword{"errada", "ANA", "se1"});
    dialogs.expectDlg("Senha invalida", MsgKind::Error, Answer::Ok);
    EXPECT_FALSE(shell::ConfirmaSenha(200));
    EXPECT_TRUE(shell::loginContext().Usuario.isEmpty());
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(db->tableExists("Log2403"));
}

TEST_F(ConfirmaSenhaTest, PendingValuesAreClearedWhateverTheOutcome)
{
    addCode(14, "chave");
    struct Case {
        const char* name;
        std::optional<TypedPassword> answer;
        bool granted;
    };
    const QList<Case> cases{
        {"granted", TypedPassword{"chave", {}, {}}, true},
        {"wrong password", TypedPassword{"x", {}, {}}, false},
        {"cancelled", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPending();
        prompt.answers.push_back(c.answer);
        // A cancelled prompt shows nothing, so the error dialog is expected only when an answer
        // was typed and refused.
        if (c.answer && !c.granted)
            dialogs.expectDlg("Senha invalida", MsgKind::Error, Answer::Ok);
        EXPECT_EQ(shell::ConfirmaSenha(14), c.granted);
        EXPECT_TRUE(pendingEmpty());
    }
    // A table that cannot be read refuses, and spends the pending values too.
    db->dropTable("Acesso");
    setPending();
    // The expected text is left empty and only the prefix is checked afterwards, since the part
    // after the colon is not fixed by this test.
    dialogs.expectMessage({});
    EXPECT_FALSE(shell::ConfirmaSenha(14));
    EXPECT_TRUE(pendingEmpty());
    EXPECT_TRUE(dialogs.texts().last().startsWith("Erro na leitura dos códigos de acesso : "));
}

// Log tables are named from the clock's two-digit year and month: 31 March 2024 23:59:50 and
// 23:59:55 go to Log2403, while 1 April 2024 00:00:05 creates Log2404.
TEST_F(ConfirmaSenhaTest, MonthLogIsCreatedByTheFirstConfirmationAndAppendedByTheNext)
{
    addCode(131, "chave", "S", "Alterar limite de crédito");
    addOperator("ANA", "se1");
    auto confirm = [&](const QString& registro) {
        shell::pendingAudit() = {"CLIFOR", registro, "A"};
        prompt.answers.push_back(TypedPassword{"chave", "ANA", "se1"});
        return shell::ConfirmaSenha(131);
    };

    clock.set(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
    ASSERT_FALSE(db->tableExists("Log2403"));
    ASSERT_TRUE(confirm("Cliente: 1"));
    ASSERT_TRUE(db->tableExists("Log2403"));
    clock.set(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 55)));
    ASSERT_TRUE(confirm("Cliente: 2"));
    clock.set(QDateTime(QDate(2024, 4, 1), QTime(0, 0, 5)));
    ASSERT_TRUE(confirm("Cliente: 3"));

    const QList<Row> march = logRows("Log2403");
    ASSERT_EQ(march.size(), 2);
    // A row carries the clock time, the pending tabela, the access code's Descricao under Acesso,
    // the pending registro and operacao, and the identified operator.
    EXPECT_EQ(march[0].value("DataHora").toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
    EXPECT_EQ(march[0].value("Tabela").toString(), "CLIFOR");
    EXPECT_EQ(march[0].value("Acesso").toString(), "Alterar limite de crédito");
    EXPECT_EQ(march[0].value("Registro").toString(), "Cliente: 1");
    EXPECT_EQ(march[0].value("Operacao").toString(), "A");
    EXPECT_EQ(march[0].value("Usuario").toString(), "ANA");
    EXPECT_EQ(march[1].value("Registro").toString(), "Cliente: 2");
    const QList<Row> april = logRows("Log2404");
    ASSERT_EQ(april.size(), 1);
    EXPECT_EQ(april[0].value("Registro").toString(), "Cliente: 3");
    // Column names and order of a freshly created month table.
    EXPECT_EQ(db->columnNames("Log2404"),
              QStringList({"DataHora", "Tabela", "Acesso", "Registro", "Operacao", "Usuario"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace
