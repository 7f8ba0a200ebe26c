// The lock-aware edit and post routines against a second real process.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "common/RecordLock.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

// Builds the client table the tests share: a two-part key of Filial and Codigo, and an index
// called "Nome" over Filial and Nome, which ActiveIndexIsNotReopened switches to.
// OtherStoreErrorsShowTheirTextAlone relies on the trailing true on Codigo when it leaves that
// field empty.
store::TableDef clientsDef()
{
    store::TableDef def;
    def.fileName = QStringLiteral("Clientes.db");
    def.fields = {{"Filial", store::FieldType::Int16, 0, true},
                  {"Codigo", store::FieldType::Int32, 0, true},
                  {"Nome", store::FieldType::Text, 30, false}};
    def.primaryKey = {"Filial", "Codigo"};
    def.indexes = {{"Nome", {"Filial", "Nome"}, true, false}};
    return def;
}

// Dialogs that run an action when the lock message comes up (the other
// workstation finishing) and then answer as told.
class LockDialogs : public desktop::ScriptedDialogs {
public:
    // Runs inside messageBox before the answer is returned. The routine under test therefore
    // retries only after this action, such as releasing the peer's lock, has finished.
    std::function<void()> onLockMessage;
    QList<desktop::Answer> answers;
    int lockMessages = 0;
    QString lastText, lastCaption;

    desktop::Answer messageBox(const QString& text, const QString& caption, desktop::MsgKind,
                               desktop::Buttons buttons) override
    {
        ++lockMessages;
        lastText = text;
        lastCaption = caption;
        // Every lock message must offer OK and Cancel. Any other set of buttons fails the test,
        // but the call still returns an answer.
        EXPECT_EQ(buttons, desktop::Buttons::OkCancel);
        if (onLockMessage)
            onLockMessage();
        // Answers are used up in order. Once the list is empty, Cancel is returned, so a routine
        // that keeps asking stops instead of looping forever.
        return answers.isEmpty() ? desktop::Answer::Cancel : answers.takeFirst();
    }
};

class RecordLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = store::Database::open(dir.path());
        db->createTable(clientsDef());
        // Seeds client (1, 10) named ANTIGO. The peer locks this record, the duplicate insert
        // collides with it, and the Nome index finds it.
        store::Table t(db, "Clientes.db");
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", 10);
        t.setValue("Nome", "ANTIGO");
        t.post();
    }
    void TearDown() override
    {
        // A test that fails before releasing the peer leaves it running with its lock. Killing it
        // here stops it from holding the lock past this test.
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        // Clears store::Aliases so that nothing registered while this test ran is seen by the next
        // one.
        store::Aliases::clear();
    }

    // Starts the other workstation holding client (1, 10) in edit.
    void peerLocks()
    {
        // The helper opens the same directory and table and locks key (1, 10). Waiting for its
        // LOCKED line ensures the lock exists before EditaRegistro is tried.
        peer.start(testsupport::helperPath("store_peer"), {dir.path(), "Clientes.db", "lock", "1", "10"});
        ASSERT_TRUE(peer.waitForStarted(5000));
        ASSERT_TRUE(peer.waitForReadyRead(10000));
        ASSERT_EQ(peer.readLine().trimmed(), "LOCKED");
    }
    void peerReleases()
    {
        // A newline on standard input, followed by closing the channel, tells the peer to finish.
        // Waiting for it to exit ensures the lock is gone before the callback returns.
        peer.write("\n");
        peer.closeWriteChannel();
        ASSERT_TRUE(peer.waitForFinished(10000));
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Database> db;
    QProcess peer;
};

TEST_F(RecordLockTest, SecondWorkstationWaitsWithOkAndGetsTheRecord)
{
    peerLocks();
    // Trace: the first lock message sets calls to 1 and answers Ok, so EditaRegistro retries and
    // is refused again. The second sets calls to 2, releases the peer inside the callback and
    // answers Ok. The retry then gets the edit, so exactly two messages are counted.
    LockDialogs dlg;
    dlg.answers = {desktop::Answer::Ok, desktop::Answer::Ok};
    int calls = 0;
    dlg.onLockMessage = [&] {
        // The first workstation finishes only after the operator has been told twice.
        if (++calls == 2)
            peerReleases();
    };
    store::Table t(db, "Clientes.db");
    t.open();
    ASSERT_TRUE(t.findKey({1, 10}));
    EXPECT_TRUE(common::EditaRegistro(t));
    EXPECT_EQ(dlg.lockMessages, 2);
    EXPECT_EQ(dlg.lastText, "Existe outro usuário alterando este registro");
    EXPECT_EQ(dlg.lastCaption, "Registro bloqueado");
    EXPECT_EQ(t.state(), store::CursorState::Edit);
    t.setValue("Nome", "NOVO");
    EXPECT_TRUE(common::GravaRegistro(t));
    EXPECT_EQ(t.state(), store::CursorState::Browse);
}

TEST_F(RecordLockTest, CancelWhileLockedGivesUp)
{
    peerLocks();
    LockDialogs dlg;
    dlg.answers = {desktop::Answer::Cancel};
    store::Table t(db, "Clientes.db");
    t.open();
    ASSERT_TRUE(t.findKey({1, 10}));
    // A single Cancel on the first lock message ends the attempt: false is returned and the cursor
    // stays in Browse.
    EXPECT_FALSE(common::EditaRegistro(t));
    EXPECT_EQ(dlg.lockMessages, 1);
    EXPECT_EQ(t.state(), store::CursorState::Browse);
}

TEST_F(RecordLockTest, DuplicateInsertIsReportedAndStaysInInsert)
{
    desktop::ScriptedDialogs dlg;
    // Key (1, 10) collides with the seeded row, and the message names the table.
    dlg.expectDlg("Registro ja existe - Key violation.\nTabela : Clientes.db", desktop::MsgKind::Information,
                  desktop::Answer::Ok);
    store::Table t(db, "Clientes.db");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 10);
    t.setValue("Nome", "DUPLICADO");
    // A refused post returns false and keeps the cursor in Insert with the typed values, so the
    // operator only has to change the code. The retry below with code 11 succeeds.
    EXPECT_FALSE(common::GravaRegistro(t));
    EXPECT_TRUE(dlg.failures().isEmpty()) << dlg.failures().join("; ").toStdString();
    EXPECT_EQ(t.state(), store::CursorState::Insert);
    EXPECT_EQ(t.value("Nome").toString(), "DUPLICADO");
    // The operator corrects the code and saves.
    t.setValue("Codigo", 11);
    EXPECT_TRUE(common::GravaRegistro(t));
    EXPECT_TRUE(t.findKey({1, 11}));
}

TEST_F(RecordLockTest, OtherStoreErrorsShowTheirTextAlone)
{
    desktop::ScriptedDialogs dlg;
    store::Table t(db, "Clientes.db");
    t.open();
    t.insert();
    t.setValue("Filial", 1);  // Codigo is required and left empty
    // A store error that is not a key violation shows as an Error dialog. The checks below only
    // require that its text is not the duplicate-key message.
    dlg.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
    EXPECT_FALSE(common::GravaRegistro(t));
    ASSERT_EQ(dlg.shown().size(), 1);
    EXPECT_EQ(dlg.shown().first().kind, desktop::MsgKind::Error);
    EXPECT_FALSE(dlg.shown().first().text.startsWith("Registro ja existe"));
    EXPECT_EQ(t.state(), store::CursorState::Insert);
}

TEST_F(RecordLockTest, ActiveIndexIsNotReopened)
{
    desktop::ScriptedDialogs dlg;
    store::Table t(db, "Clientes.db");
    t.setIndexName("Nome");
    t.open();
    ASSERT_TRUE(t.findKey({1, "ANTIGO"}));
    t.edit();  // a reopen would drop the edit
    // Asking for the index that is already active returns true without touching the cursor, so the
    // Edit state set above survives.
    EXPECT_TRUE(common::MudaIndice(t, "Nome"));
    EXPECT_EQ(t.state(), store::CursorState::Edit);
    t.cancel();
    // An empty name selects the primary key order. The edit is cancelled before this, and
    // afterwards the table must still be open with no dialog shown.
    EXPECT_TRUE(common::MudaIndice(t, ""));
    EXPECT_EQ(t.indexName(), "");
    EXPECT_TRUE(t.isOpen());
    EXPECT_TRUE(dlg.shown().isEmpty());
}

TEST_F(RecordLockTest, IndexThatCannotBeOpenedAsksThenGivesUp)
{
    desktop::ScriptedDialogs dlg;
    // Each failure asks whether to try again: Yes retries, No on the second failure gives up, and
    // a final message tells the operator to leave and re-enter the program before false is
    // returned.
    dlg.expectDlg("Impossivel mudar chave:Inexistente do arquivo:Clientes.db,tentar novamente",
                  desktop::MsgKind::Error, desktop::Answer::Yes);
    dlg.expectDlg("Impossivel mudar chave:Inexistente do arquivo:Clientes.db,tentar novamente",
                  desktop::MsgKind::Error, desktop::Answer::No);
    dlg.expectMessage("Sair do programa e entrar novamente");
    store::Table t(db, "Clientes.db");
    t.open();
    EXPECT_FALSE(common::MudaIndice(t, "Inexistente"));
    EXPECT_TRUE(dlg.failures().isEmpty()) << dlg.failures().join("; ").toStdString();
}

}  // namespace
