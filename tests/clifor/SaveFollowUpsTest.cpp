// What "Gravar" does after the posts, through the register window: the fiscal change log
// of the save, the copies into the companies sharing the clients, and a target another
// workstation holds.
#include "clifor/ChangeLog.h"
#include "clifor/Mirror.h"
#include "clifor/RegisterWindowFixture.h"
#include "clifor/Save.h"
#include "desktop/Clock.h"
#include "store/Error.h"

namespace {

using clifor::TFoCadastroCliFor;
using State = TFoCadastroCliFor::State;

class SaveFollowUps : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        setParameter("CodPaisPadraoCadClifor", "1058", false);
        desktop::setClock(&clock);
        clifor::installSaveFollowUps();
        // No main company: the code intervals stay the open company's.
        shell::loginContext().DirMatriz.clear();
    }
    void TearDown() override
    {
        clifor::saveExtensions() = {};
        clifor::disarmChangeLog();
        desktop::setClock(nullptr);
        CadastroCliForTest::TearDown();
    }

    TFoCadastroCliFor* alterCode(int code)
    {
        TFoCadastroCliFor* w = open();
        w->activateWindow();
        QApplication::processEvents();
        select(w, code);
        QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
        EXPECT_EQ(w->state(), State::Alter);
        return w;
    }
    static void type(TFoCadastroCliFor* w, const QString& column, const QString& text)
    {
        auto* e = qobject_cast<QLineEdit*>(w->fieldControl(column));
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget()) {
            if (w->PageControl1->indexOf(p) >= 0)
                w->PageControl1->setCurrentWidget(p);
        }
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // The companies sharing the clients, the open one (EMP02) second.
    void shareClientsWith(const QString& first, const QString& third)
    {
        shell::LoginContext& login = shell::loginContext();
        login.ClienteUnico = true;
        login.Loja = 2;
        login.QtdEmpresas = 3;
        login.Empresas[0] = shell::CompanySlot{"01", first, "A"};
        login.Empresas[1] = shell::CompanySlot{"02", "EMP02", "B"};
        login.Empresas[2] = shell::CompanySlot{"03", third, "C"};
    }
    std::shared_ptr<store::Database> companyAt(const QString& relative)
    {
        auto db = store::Database::open(desktop::Paths::join(desktop::Paths::dataRoot(), relative));
        clifor::createTables(*db);
        return db;
    }
    static QString nameIn(const std::shared_ptr<store::Database>& db, int code)
    {
        store::Query q(db, "SELECT NOME FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind("c", code);
        q.exec();
        return q.eof() ? QString("no such row") : q.value("NOME").toString();
    }
    static QStringList contactsIn(const std::shared_ptr<store::Database>& db, int code)
    {
        QStringList out;
        store::Query q(db, "SELECT Nome FROM CttCliFo WHERE Filial = 1 AND Cod_CliFor = :c ORDER BY Sequencia");
        q.bind("c", code);
        for (q.exec(); !q.eof(); q.next())
            out << q.value("Nome").toString();
        return out;
    }

    desktop::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

// The save arms the log for its own post; the kind repair that follows never logs.
TEST_F(SaveFollowUps, TheSaveLogsThePreviousNameAndTheKindRepairNothing)
{
    TFoCadastroCliFor* w = alterCode(20);
    type(w, "NOME", "ANA MARIA COSTA");
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(w->state(), State::Browse);
    // Code 949999 had no kind: the save's repair gave it one.
    store::Query kind(company, "SELECT Tipo FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 949999");
    kind.exec();
    EXPECT_EQ(kind.value("Tipo").toInt(), 3);
    store::Query log(company, "SELECT Cod_Clifor, Nome, Cpf FROM Sped_AlteraClifor");
    log.exec();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.value("Cod_Clifor").toInt(), 20);
    EXPECT_EQ(log.value("Nome").toString(), "ANA COSTA");
    EXPECT_TRUE(log.value("Cpf").isNull());
    EXPECT_EQ(w->windowTitle(), "Cadastro de Clientes");
}

// Another workstation holds a contact person of the client in the last company. The save
// tells the store's message; the client stands at home, the first company has the new
// copy and the held one is left as it was.
TEST_F(SaveFollowUps, ATargetHeldByAnotherWorkstationIsLeftWhole)
{
    shareClientsWith("EMPA", "EMPC");
    auto a = companyAt("EMPA");
    auto c = companyAt("EMPC");
    for (const auto& db : {a, c}) {
        insertClient(db, 1, 20, "ANA COSTA");
        insertRow(db, "CttCliFo.db", {{"Filial", 1}, {"Cod_CliFor", 20}, {"Sequencia", 1}, {"Nome", "CONTATO"}});
    }
    insertRow(company, "CttCliFo.db", {{"Filial", 1}, {"Cod_CliFor", 20}, {"Sequencia", 1}, {"Nome", "NOVO"}});
    testsupport::PeerProcess peer("store_holder", {c->directory()});
    ASSERT_EQ(peer.ask("lock CttCliFo.db 1 20 1"), "LOCKED");

    TFoCadastroCliFor* w = alterCode(20);
    type(w, "NOME", "ANA MARIA COSTA");
    dialogs.expectDlg(QString::fromLatin1(store::kRecordLockedText), desktop::MsgKind::Error, desktop::Answer::Ok);
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);

    EXPECT_EQ(w->state(), State::Browse);
    EXPECT_EQ(nameIn(company, 20), "ANA MARIA COSTA");
    EXPECT_EQ(nameIn(a, 20), "ANA MARIA COSTA");
    EXPECT_EQ(contactsIn(a, 20), QStringList({"NOVO"}));
    EXPECT_EQ(nameIn(c, 20), "ANA COSTA");
    EXPECT_EQ(contactsIn(c, 20), QStringList({"CONTATO"}));
    // The caption still names the target the save stopped at.
    EXPECT_EQ(w->windowTitle(), "Cadastro de Clientes 3");
    EXPECT_EQ(peer.ask("release"), "RELEASED");

    // Saved again once the other workstation let go, the last company gets the copy too.
    w = alterCode(20);
    QTest::mouseClick(w->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(contactsIn(c, 20), QStringList({"NOVO"}));
    EXPECT_EQ(nameIn(c, 20), "ANA MARIA COSTA");
    EXPECT_EQ(w->windowTitle(), "Cadastro de Clientes");
}

}  // namespace
