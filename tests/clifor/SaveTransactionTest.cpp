// "Gravar" writes a client whole or not at all: its complement, the client row, the change
// log, the notes and the renewal are one transaction. A failure at any of them leaves the
// tables as they were and the window as the operator left it, ready to save again.
#include "clifor/ChangeLog.h"
#include "clifor/Mirror.h"
#include "clifor/RegisterWindowFixture.h"
#include "clifor/Save.h"
#include "desktop/Clock.h"
#include "store/Error.h"
#include "store/Schema.h"

namespace {

using clifor::TFoCadastroCliFor;
using State = TFoCadastroCliFor::State;

const QString kNotSaved = "\n\nO cliente nao foi gravado.";

// While it lives, every post of `table` fails with "disco cheio": before its row is written,
// or once it is (after the table's own hook), as a store that gives up halfway would. Runs
// `meanwhile` first, at the moment of the post, when given.
class FailingPost {
public:
    enum class When { Before, After };
    FailingPost(const QString& table, When when, std::function<void()> meanwhile = {})
        : table_(table), when_(when)
    {
        const store::TableDef* def = store::SchemaRegistry::global().lookup(table);
        saved_ = when == When::Before ? def->beforePost : def->afterPost;
        set([saved = saved_, when, meanwhile](store::Table& t) {
            if (meanwhile)
                meanwhile();
            if (saved && when == When::After)
                saved(t);
            throw store::Error(store::Error::Kind::General, "disco cheio");
        });
    }
    ~FailingPost() { set(saved_); }
    FailingPost(const FailingPost&) = delete;
    FailingPost& operator=(const FailingPost&) = delete;

private:
    void set(store::PostHook hook)
    {
        if (when_ == When::Before)
            store::SchemaRegistry::global().setBeforePost(table_, std::move(hook));
        else
            store::SchemaRegistry::global().setAfterPost(table_, std::move(hook));
    }

    QString table_;
    When when_;
    store::PostHook saved_;
};

class WholeSave : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        setParameter("CodPaisPadraoCadClifor", "1058", false);
        desktop::setClock(&clock);
        clifor::installSaveFollowUps();
        shell::loginContext().DirMatriz.clear();
        execute("UPDATE CLIFOR SET COD_CEPEND = '90000000' WHERE Filial = 1");
    }
    void TearDown() override
    {
        clifor::saveExtensions() = {};
        clifor::disarmChangeLog();
        desktop::setClock(nullptr);
        CadastroCliForTest::TearDown();
    }

    void execute(const QString& sql) { company->execute(sql, {}); }
    static QLineEdit* box(TFoCadastroCliFor* w, const QString& column)
    {
        return qobject_cast<QLineEdit*>(w->fieldControl(column));
    }
    // Clicks into the box (showing its tab) and types over what it holds.
    static void type(TFoCadastroCliFor* w, const QString& column, const QString& text)
    {
        QLineEdit* e = box(w, column);
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget()) {
            if (w->PageControl1->indexOf(p) >= 0)
                w->PageControl1->setCurrentWidget(p);
        }
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void typeNotes(TFoCadastroCliFor* w, const QString& text)
    {
        w->PageControl1->setCurrentWidget(w->TabObservacoes);
        w->MemoObservacao->setFocus(Qt::MouseFocusReason);
        w->MemoObservacao->selectAll();
        QTest::keyClicks(w->MemoObservacao, text);
    }

    // Every row of the tables a save writes, each as its columns and values, in a fixed order.
    std::string written()
    {
        QStringList out;
        for (const char* table : {"CLIFOR", "CLIFOR2", "ObserCli", "Sped_AlteraClifor", "RenovCli"}) {
            store::Query q(company, QStringLiteral("SELECT * FROM ") + table);
            QStringList rows;
            for (q.exec(); !q.eof(); q.next()) {
                QStringList cells;
                for (const QString& c : q.columns())
                    cells << c.toLower() + "=" + q.value(c).toString();
                rows << QString(table) + "|" + cells.join('|');
            }
            rows.sort();
            out << rows;
        }
        return out.join('\n').toStdString();
    }
    QVariant field(const QString& table, int code, const QString& name)
    {
        store::Query q(company, "SELECT * FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return q.eof() ? QVariant(QString("no such row")) : q.value(name);
    }
    int count(const QString& table, int code)
    {
        store::Query q(company, "SELECT COUNT(*) FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return q.value(0).toInt();
    }

    desktop::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

TEST_F(WholeSave, AFailureAtAnyStepLeavesTheTablesAsTheyWereAndTheBoxesAsTyped)
{
    using When = FailingPost::When;
    const QString logFailure = QString::fromUtf8(clifor::kChangeLogFailure) + "\n\ndisco cheio" + kNotSaved;
    struct Case {
        const char* step;
        int altered;  // the client altered; 0: a new one
        const char* table;
        When when;
        int fatModNf;
        QString told;
        bool plainBox;
    };
    const Case cases[] = {
        {"complement", 10, "CLIFOR2.DB", When::Before, 0, "disco cheio", false},
        {"client", 0, "CLIFOR.DB", When::Before, 0, "disco cheio", false},
        {"client, once written", 20, "CLIFOR.DB", When::After, 0, "disco cheio", false},
        {"client, once written", 0, "CLIFOR.DB", When::After, 0, "disco cheio", false},
        {"change log", 0, "Sped_AlteraClifor.DB", When::Before, 0, logFailure, true},
        {"change log", 10, "Sped_AlteraClifor.DB", When::Before, 0, logFailure, true},
        {"notes", 0, "ObserCli.db", When::Before, 0, "Erro na gravação das observações : disco cheio" + kNotSaved,
         false},
        {"notes", 20, "ObserCli.db", When::Before, 0, "Erro na gravação das observações : disco cheio" + kNotSaved,
         false},
        {"renewal", 20, "RenovCli.db", When::Before, 51, "Erro na gravação da renovação : disco cheio" + kNotSaved,
         false},
    };
    int newCode = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.altered ? " of an alteration" : " of an insert"));
        shell::loginContext().FatModNf = c.fatModNf;
        shell::loginContext().Nivel = "ADM";
        TFoCadastroCliFor* w = open();
        w->activateWindow();
        int code = c.altered;
        if (code) {
            select(w, code);
            w->BtnAlterarClick();
        } else {
            code = newCode++;
            dialogs.expectInput("Codigo", QString::number(code));
            w->BtnIncluirClick();
        }
        const State state = c.altered ? State::Alter : State::Insert;
        ASSERT_EQ(w->state(), state);
        const QString previousName = c.altered ? field("CLIFOR", code, "NOME").toString() : QString();
        const QString nome = QString("CLIENTE %1 %2").arg(code).arg(c.step).toUpper();
        type(w, "NOME", nome);
        type(w, "ESTADO", "RS");
        type(w, "COMPLEMENTO", "SALA 9");  // bound to the client row
        const QString responsavel = QString("RESPONSAVEL %1").arg(code);
        type(w, "NomeResponsavel", responsavel);  // bound to the complement row
        typeNotes(w, "NOTAS DE " + nome);
        const std::string before = written();
        const int renewals = count("RenovCli", code);

        {
            const FailingPost failing(c.table, c.when);
            if (c.plainBox)
                dialogs.expectMessage(c.told);
            else
                dialogs.expectDlg(c.told, desktop::MsgKind::Error, desktop::Answer::Ok);
            QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
        }
        EXPECT_EQ(written(), before);
        EXPECT_EQ(w->state(), state);
        EXPECT_TRUE(w->BtnGravar->isEnabled());
        EXPECT_EQ(clifor::DMClifor->clifor().state(),
                  c.altered ? store::CursorState::Edit : store::CursorState::Insert);
        EXPECT_EQ(clifor::DMClifor->clifor2().state(), store::CursorState::Edit);
        EXPECT_EQ(box(w, "NOME")->text(), nome);
        EXPECT_EQ(box(w, "COMPLEMENTO")->text(), "SALA 9");
        EXPECT_EQ(box(w, "NomeResponsavel")->text(), responsavel);
        EXPECT_EQ(w->MemoObservacao->toPlainText(), "NOTAS DE " + nome);

        // Pressed again, the same boxes save, once.
        QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
        EXPECT_EQ(w->state(), State::Browse);
        EXPECT_EQ(field("CLIFOR", code, "NOME").toString(), nome);
        EXPECT_EQ(field("CLIFOR", code, "COMPLEMENTO").toString(), "SALA 9");
        EXPECT_EQ(field("CLIFOR2", code, "NomeResponsavel").toString(), responsavel);
        store::Query notes(company, "SELECT Observacao FROM ObserCli WHERE Filial = 1 AND Cod_CliFor = :c");
        notes.bind(":c", code);
        notes.exec();
        EXPECT_EQ(notes.value(0).toString(), "NOTAS DE " + nome);
        // The log names what the name was before this save: the undone one changed nothing.
        EXPECT_EQ(field("Sped_AlteraClifor", code, "Nome").toString(), c.altered ? previousName : QString("Vazio"));
        EXPECT_EQ(count("RenovCli", code), renewals + (c.fatModNf == 51 ? 1 : 0));
        delete w;
    }
}

// Another workstation tries to take the client's rows while the save is writing them: they
// stay this workstation's until the save commits, or, when it is undone, as long as the
// window keeps them in edit.
TEST_F(WholeSave, TheRowsStayLockedUntilTheSaveCommits)
{
    testsupport::PeerProcess other("store_holder", {companyDir});
    TFoCadastroCliFor* w = open();
    select(w, 20);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), State::Alter);
    type(w, "NOME", "ANA COSTA LTDA");
    typeNotes(w, "PAGA EM DIA");
    QStringList meanwhile;
    auto tryLocks = [&] {
        meanwhile << other.ask("lock CLIFOR.DB 1 20") << other.ask("lock CLIFOR2.DB 1 20");
    };
    {
        // The notes are written last: the client and its complement are written by then.
        const FailingPost failing("ObserCli.db", FailingPost::When::Before, tryLocks);
        dialogs.expectDlg("Erro na gravação das observações : disco cheio" + kNotSaved, desktop::MsgKind::Error,
                          desktop::Answer::Ok);
        QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    }
    EXPECT_EQ(meanwhile, QStringList({"BUSY", "BUSY"}));
    ASSERT_EQ(w->state(), State::Alter);
    EXPECT_EQ(other.ask("lock CLIFOR.DB 1 20"), "BUSY");
    EXPECT_EQ(other.ask("lock CLIFOR2.DB 1 20"), "BUSY");

    meanwhile.clear();
    store::PostHook notesHook = store::SchemaRegistry::global().lookup("ObserCli.db")->beforePost;
    store::SchemaRegistry::global().setBeforePost("ObserCli.db", [&](store::Table&) { tryLocks(); });
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    store::SchemaRegistry::global().setBeforePost("ObserCli.db", notesHook);
    EXPECT_EQ(meanwhile, QStringList({"BUSY", "BUSY"}));
    ASSERT_EQ(w->state(), State::Browse);
    EXPECT_EQ(field("CLIFOR", 20, "NOME").toString(), "ANA COSTA LTDA");
    EXPECT_EQ(other.ask("lock CLIFOR.DB 1 20"), "LOCKED");
    EXPECT_EQ(other.ask("lock CLIFOR2.DB 1 20"), "LOCKED");
    EXPECT_EQ(other.ask("release"), "RELEASED");
}

}  // namespace
