// The register's "Gravar" when the data directory cannot take the write: the disk is full,
// or the database refuses writes. The operator is shown the store's error, the row stays on
// screen with what was typed, the database stays sound, and the same "Gravar" saves the row
// once there is room (or writing is allowed) again.
//
// SQLite writes into the data directory itself, so the company's directory is a small
// file system of its own (tmpfs with a size limit, mounted here: the tests run as root);
// filling it with a file makes the next post meet "disk full" for real. Where the machine
// refuses the mount, those tests are skipped with the reason.

#include <sys/mount.h>
#include <cerrno>
#include <ostream>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "clifor/RegisterWindowFixture.h"
#include "store/Engine.h"
#include "store/Backend.h"
#include "store/Error.h"
#include "store/Transaction.h"

// Readable failures for Qt text.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using clifor::TFoCadastroCliFor;
using State = TFoCadastroCliFor::State;

bool onPostgres()
{
    return store::EngineConfig::current().kind == store::EngineConfig::Kind::PostgreSQL;
}

// A small file system of its own mounted on a folder (tmpfs with a size limit), which
// fill() fills to the last page with a file and makeRoom() empties again.
class SmallDisk {
public:
    ~SmallDisk() { unmount(); }
    // Empty on success, else why the machine refused the mount.
    QString mount(const QString& folder, const char* size = "16m")
    {
        path_ = folder;
        if (!QDir().mkpath(folder))
            return "cannot create " + folder;
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        if (::mount("vv-disco-cheio", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    options.constData()) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        mounted_ = true;
        return {};
    }
    bool mounted() const { return mounted_; }
    void fill()
    {
        filler_ = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(filler_, 0) << std::strerror(errno);
        for (const size_t size : {size_t(1) << 16, size_t(4096), size_t(512)}) {
            const QByteArray chunk(qsizetype(size), 'x');
            while (::write(filler_, chunk.constData(), size) > 0) {
            }
            ASSERT_EQ(errno, ENOSPC);
        }
        ::fsync(filler_);
    }
    void makeRoom()
    {
        if (filler_ < 0)
            return;
        ::close(filler_);
        filler_ = -1;
        ::unlink(QFile::encodeName(fillerPath()).constData());
    }
    // The store keeps its lock file open for the life of the process: detached lazily.
    void unmount()
    {
        makeRoom();
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        mounted_ = false;
    }

private:
    QString fillerPath() const { return path_ + "/enchimento.bin"; }
    QString path_;
    bool mounted_ = false;
    int filler_ = -1;
};

// The register driven as the operator does it.
class RegisterSave : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        setParameter("CodPaisPadraoCadClifor", "1058", false);
    }

    TFoCadastroCliFor* openActive()
    {
        TFoCadastroCliFor* w = open();
        w->activateWindow();
        QApplication::processEvents();
        return w;
    }
    static QLineEdit* box(TFoCadastroCliFor* w, const QString& column)
    {
        return qobject_cast<QLineEdit*>(w->fieldControl(column));
    }
    static void type(TFoCadastroCliFor* w, const QString& column, const QString& text)
    {
        QLineEdit* e = box(w, column);
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget()) {
            if (w->PageControl1->indexOf(p) >= 0)
                w->PageControl1->setCurrentWidget(p);
        }
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Starts an insert of `code` or an alter of the listed `code`, and types a new name.
    TFoCadastroCliFor* startEditing(bool insert, int code, const QString& nome)
    {
        TFoCadastroCliFor* w = openActive();
        if (insert) {
            dialogs.expectInput("Codigo", QString::number(code));
            click(w->BtnIncluir);
            EXPECT_EQ(w->state(), State::Insert);
            type(w, "ESTADO", "RS");
        } else {
            select(w, code);
            click(w->BtnAlterar);
            EXPECT_EQ(w->state(), State::Alter);
        }
        type(w, "NOME", nome);
        return w;
    }

    // A refused save: the window in its state, both rows still in edit or insert, what
    // was typed still in the boxes.
    void expectKeptOnScreen(TFoCadastroCliFor* w, bool insert, const QString& nome)
    {
        EXPECT_EQ(w->state(), insert ? State::Insert : State::Alter);
        EXPECT_EQ(clifor::DMClifor->clifor().state(),
                  insert ? store::CursorState::Insert : store::CursorState::Edit);
        EXPECT_EQ(clifor::DMClifor->clifor2().state(), store::CursorState::Edit);
        EXPECT_TRUE(w->BtnGravar->isEnabled());
        EXPECT_EQ(box(w, "NOME")->text(), nome);
    }

    QString nameOf(int code)
    {
        store::Query q(company, "SELECT NOME FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return q.eof() ? QStringLiteral("(no row)") : q.value(0).toString();
    }

    // The engine's own check of the company's database: SQLite's integrity_check over the
    // whole file; on PostgreSQL the server keeps its files, and the check is that the
    // tables still answer.
    QStringList integrityProblems()
    {
        QStringList problems;
        try {
            if (onPostgres()) {
                store::Query q(company, "SELECT count(*) FROM CLIFOR");
                q.exec();
                return problems;
            }
            store::Query q(company, "PRAGMA integrity_check");
            for (q.exec(); !q.eof(); q.next()) {
                if (q.value(0).toString() != "ok")
                    problems << q.value(0).toString();
            }
        } catch (const store::Error& e) {
            problems << e.text();
        }
        return problems;
    }
};

// ---- a full disk (SQLite) ----

class FullDisk : public RegisterSave, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (onPostgres())
            GTEST_SKIP() << "the PostgreSQL server writes into its own folders, out of the test's reach; "
                            "a refused write on that engine is tested by ReadOnlyServer";
        const QString why = disk.mount(desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("EMP02")));
        if (!why.isEmpty())
            GTEST_SKIP() << "cannot mount a size-limited file system here: " << why.toStdString();
        RegisterSave::SetUp();
    }
    void TearDown() override
    {
        if (!disk.mounted())
            return;
        RegisterSave::TearDown();
        company.reset();
        matriz.reset();
        store::Aliases::clear();
        disk.unmount();
    }
    void fillTheDisk() { disk.fill(); }
    void freeTheDisk() { disk.makeRoom(); }

    SmallDisk disk;
};

TEST_P(FullDisk, SaveShowsTheStoreErrorKeepsTheRowAndSavesOnceThereIsRoom)
{
    const bool insert = GetParam();
    const int code = insert ? 41 : 10;
    const QString before = nameOf(code);
    const QString nome = QStringLiteral("CLIENTE GRAVADO SEM ESPACO ") + QString(60, QLatin1Char('X')).left(10);
    TFoCadastroCliFor* w = startEditing(insert, code, nome);
    fillTheDisk();

    // The activity log's entry, written first, is lost with its own message (the save goes
    // on without it); then the save's transaction cannot be committed, and is undone whole.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        dialogs.expectMessage("Erro ao gravar log de sistema : \ndatabase or disk is full\n");
        dialogs.expectDlg("Erro na gravação do cliente : database or disk is full\n\nO cliente nao foi gravado.",
                          desktop::MsgKind::Error, desktop::Answer::Ok);
        click(w->BtnGravar);
        expectKeptOnScreen(w, insert, nome);
        EXPECT_EQ(nameOf(code), before);
        EXPECT_EQ(integrityProblems(), QStringList());
    }

    freeTheDisk();
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(nameOf(code), nome);
    EXPECT_TRUE(exists("CLIFOR2", code));
    EXPECT_TRUE(listed(w).contains(code));
    EXPECT_EQ(integrityProblems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(RegisterGravar, FullDisk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Insert" : "Alter"; });

}  // namespace

namespace {

// ---- the store's posts and transactions on a full disk (SQLite) ----

class FullDiskStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (onPostgres())
            GTEST_SKIP() << "the PostgreSQL server writes into its own folders, out of the test's reach";
        ASSERT_TRUE(home.isValid());
        const QString why = disk.mount(home.filePath("dados"));
        if (!why.isEmpty())
            GTEST_SKIP() << "cannot mount a size-limited file system here: " << why.toStdString();
        db = store::Database::open(home.filePath("dados"));
        store::TableDef lotes;
        lotes.fileName = "LOTES.DB";
        lotes.fields = {{"Lote", store::FieldType::Int32, 0, true},
                        {"Itens", store::FieldType::Int32, 0, true},
                        {"Obs", store::FieldType::Memo, 0, false}};
        lotes.primaryKey = {"Lote"};
        db->createTable(lotes);
        store::TableDef itens;
        itens.fileName = "LOTEITENS.DB";
        itens.fields = {{"Lote", store::FieldType::Int32, 0, true},
                        {"Item", store::FieldType::Int32, 0, true},
                        {"Obs", store::FieldType::Memo, 0, false}};
        itens.primaryKey = {"Lote", "Item"};
        itens.indexes = {{"Obs", {"Obs"}, false, false}};
        db->createTable(itens);
    }
    void TearDown() override
    {
        db.reset();
        store::Aliases::clear();
        disk.unmount();
    }

    // Posts a batch (a LOTES row, then `items` rows of LOTEITENS each carrying `bytes` of
    // text) in one transaction, as a caller that tells the operator about a refused post
    // and goes on with the rest; returns the errors met, the commit's included.
    QStringList postBatch(int lote, int items, int bytes)
    {
        QStringList errors;
        store::Table header(db, "LOTES");
        store::Table rows(db, "LOTEITENS");
        header.open();
        rows.open();
        try {
            store::Transaction tx(db);
            header.insert();
            header.setValue("Lote", lote);
            header.setValue("Itens", items);
            header.setValue("Obs", QString(bytes, QLatin1Char('h')));
            try {
                header.post();
            } catch (const store::Error& e) {
                errors << e.text();
                header.cancel();
            }
            for (int i = 1; i <= items; ++i) {
                rows.insert();
                rows.setValue("Lote", lote);
                rows.setValue("Item", i);
                rows.setValue("Obs", QString::number(i) + QString(bytes, QLatin1Char('i')));
                try {
                    rows.post();
                } catch (const store::Error& e) {
                    errors << e.text();
                    rows.cancel();
                }
            }
            tx.commit();
        } catch (const store::Error& e) {
            errors << "commit: " + e.text();
        }
        return errors;
    }

    // (header rows, item rows) of a batch.
    QPair<int, int> rowsOf(int lote)
    {
        store::Query h(db, "SELECT count(*) FROM LOTES WHERE Lote = :l");
        h.bind(":l", lote);
        h.exec();
        store::Query i(db, "SELECT count(*) FROM LOTEITENS WHERE Lote = :l");
        i.bind(":l", lote);
        i.exec();
        return {h.value(0).toInt(), i.value(0).toInt()};
    }

    QStringList integrityProblems()
    {
        QStringList problems;
        store::Query q(db, "PRAGMA integrity_check");
        for (q.exec(); !q.eof(); q.next()) {
            if (q.value(0).toString() != "ok")
                problems << q.value(0).toString();
        }
        return problems;
    }

    QTemporaryDir home;
    SmallDisk disk;
    std::shared_ptr<store::Database> db;
};

TEST_F(FullDiskStore, ABatchIsWholeOrAbsentAndTheNextOneGoesInOnceThereIsRoom)
{
    struct Case {
        const char* what;
        int items;
        int bytes;
    };
    // A batch that fits the engine's page cache meets the full disk at its commit; one far
    // larger than the cache meets it in the middle, at a post, when the cache spills.
    const Case cases[] = {
        {"small batch", 3, 100},
        {"batch larger than the page cache", 300, 20000},
    };
    int lote = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++lote;
        disk.fill();
        const QStringList errors = postBatch(lote, c.items, c.bytes);
        EXPECT_FALSE(errors.isEmpty()) << "a full disk took the batch";
        EXPECT_TRUE(errors.last().startsWith("commit: ")) << "the batch was committed with rows refused: "
                                                          << errors.join(" | ").toStdString();
        EXPECT_EQ(rowsOf(lote), qMakePair(0, 0)) << errors.join(" | ").toStdString();
        EXPECT_EQ(db->backend().transactionDepth(), 0);
        EXPECT_EQ(integrityProblems(), QStringList());

        disk.makeRoom();
        EXPECT_EQ(postBatch(lote, c.items, c.bytes), QStringList());
        EXPECT_EQ(rowsOf(lote), qMakePair(1, c.items));
        EXPECT_EQ(integrityProblems(), QStringList());
    }
}

}  // namespace

namespace {

// ---- a read-only data directory (SQLite) ----
//
// The company's directory seen through a second, read-only mount of it (a bind mount
// remounted read-only, which refuses root's writes too, unlike a mode change). Linux will
// not make a mount read-only while a file on it is open for writing, and a file already
// open keeps writing: the directory is read-only from the moment the program comes to it.
class ReadOnlyDirectory : public RegisterSave {
protected:
    void SetUp() override
    {
        if (onPostgres())
            GTEST_SKIP() << "the PostgreSQL server keeps the tables: ReadOnlyServer";
        RegisterSave::SetUp();
        readOnlyDir = desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("EMP02-SOLEITURA"));
        ASSERT_TRUE(QDir().mkpath(readOnlyDir));
        const QByteArray target = QFile::encodeName(readOnlyDir);
        if (::mount(QFile::encodeName(companyDir).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
        bound = true;
        ASSERT_EQ(setReadOnly(true), 0) << std::strerror(errno);
    }
    void TearDown() override
    {
        RegisterSave::TearDown();
        if (bound)
            ::umount2(QFile::encodeName(readOnlyDir).constData(), MNT_DETACH);
    }
    int setReadOnly(bool readOnly)
    {
        return ::mount(nullptr, QFile::encodeName(readOnlyDir).constData(), nullptr,
                       MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0), nullptr);
    }
    // Whether root can create a file in the directory.
    bool writable()
    {
        const int fd = ::open(QFile::encodeName(readOnlyDir + "/prova.tmp").constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(QFile::encodeName(readOnlyDir + "/prova.tmp").constData());
        return true;
    }

    QString readOnlyDir;
    bool bound = false;
};

TEST_F(ReadOnlyDirectory, TheRegisterShowsTheStoreErrorAndWorksOnceTheDirectoryIsWritable)
{
    ASSERT_FALSE(writable());
    shell::loginContext().DirDados = readOnlyDir;
    store::Aliases::set(QStringLiteral("ZELVAR"), readOnlyDir);
    // The store cannot lock records there, so it does not open the directory; each step of
    // the opening says so with the store's text, the reason included, and the access code
    // that cannot be read keeps the register closed.
    const QString storeText = "Cannot open the lock file " + readOnlyDir + "/tabelas.lck: Read-only file system";
    dialogs.expectMessage("Erro ao gravar log de sistema : \n" + storeText + "\n");
    dialogs.expectMessage("Erro na abertura da sessão de parametros : " + storeText);
    dialogs.expectMessage("Erro na leitura de parametro : tabela de parâmetros não disponível");
    dialogs.expectMessage("Erro na leitura dos códigos de acesso : " + storeText);
    QPointer<TFoCadastroCliFor> w = openActive();
    EXPECT_EQ(w->state(), State::Browse);
    // Refused, the window closes itself as soon as it is painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 30000));
    delete clifor::FoCadastroCliFor;
    EXPECT_EQ(nameOf(10), "MARIA SILVA");
    EXPECT_EQ(integrityProblems(), QStringList());

    // Writable again: the same directory opens, and a client is saved there.
    ASSERT_EQ(setReadOnly(false), 0) << std::strerror(errno);
    ASSERT_TRUE(writable());
    w = startEditing(false, 10, "MARIA SILVA LTDA");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(nameOf(10), "MARIA SILVA LTDA");
    EXPECT_EQ(integrityProblems(), QStringList());
}

}  // namespace

namespace {

// ---- a server that refuses writes (PostgreSQL) ----
//
// The server's disk is the server's: a test cannot fill it. What a workstation meets when
// the server will not write (a read-only database, a standby after a failover) is the
// server refusing each write; here the register's own session is made read-only.
class ReadOnlyServer : public RegisterSave, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (!onPostgres())
            GTEST_SKIP() << "SQLite writes into the data directory: FullDisk and ReadOnlyDirectory";
        RegisterSave::SetUp();
    }
    void TearDown() override
    {
        if (onPostgres())
            company->execute("SET default_transaction_read_only = off");
        RegisterSave::TearDown();
    }
};

TEST_P(ReadOnlyServer, SaveShowsTheStoreErrorKeepsTheRowAndSavesOnceTheServerWrites)
{
    const bool insert = GetParam();
    const int code = insert ? 41 : 10;
    const QString before = nameOf(code);
    const QString nome = QStringLiteral("CLIENTE GRAVADO SEM PERMISSAO");
    TFoCadastroCliFor* w = startEditing(insert, code, nome);
    company->execute("SET default_transaction_read_only = on");

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        dialogs.expectMessage("Erro ao gravar log de sistema : \ncannot execute INSERT in a read-only transaction\n");
        // The first write refused: the client's new row (the complement, posted at
        // "  Incluir", is unchanged the first time) or, once an undone save has put the
        // complement back into edit with what it held, the complement's update.
        const bool newRowFirst = insert && attempt == 1;
        dialogs.expectDlg(QString("cannot execute %1 in a read-only transaction").arg(newRowFirst ? "INSERT" : "UPDATE"),
                          desktop::MsgKind::Error, desktop::Answer::Ok);
        click(w->BtnGravar);
        expectKeptOnScreen(w, insert, nome);
        EXPECT_EQ(nameOf(code), before);
        EXPECT_EQ(integrityProblems(), QStringList());
    }

    company->execute("SET default_transaction_read_only = off");
    click(w->BtnGravar);
    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(nameOf(code), nome);
    EXPECT_TRUE(exists("CLIFOR2", code));
    EXPECT_TRUE(listed(w).contains(code));
}

INSTANTIATE_TEST_SUITE_P(RegisterGravar, ReadOnlyServer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Insert" : "Alter"; });

}  // namespace
