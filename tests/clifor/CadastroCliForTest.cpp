// The client register window, driven headless as an operator would drive it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "clifor/CliforFixture.h"
#include "clifor/DMClifor.h"
#include "clifor/Register.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ActivityLog.h"
#include "common/Parameters.h"
#include "common/passwords/PasswordHash.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "store/GridModel.h"
#include "store/Query.h"

namespace {

using clifor::TFoCadastroCliFor;

// Answers the access-code boxes: records the codes asked and types the given password
// (nothing: the operator cancels).
class ScriptedPassword : public shell::PasswordPrompt {
public:
    std::optional<shell::TypedPassword> ask(int accessCode, const QString&) override
    {
        asked << accessCode;
        if (!typed)
            return std::nullopt;
        return shell::TypedPassword{*typed, {}, {}};
    }
    QList<int> asked;
    std::optional<QString> typed;
};

class CadastroCliForTest : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        common::registerActivityLogTables();
        company->createTable(shell::acessoTable());
        company->createTable(common::parametrosEmpresaTable());
        common::ResetParameters();
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        desktop::clearModalHandlers();
        desktop::clearUnexpectedModals();
        desktop::setScriptedModals(true);
        shell::setPasswordPrompt(&password);
        shell::loginContext() = ctx;
        shell::loginContext().Usuario = QStringLiteral("ANA");
        clifor::relatorioCliFor().clear();
        insertRow(company, "Limitcod.DB",
                  {{"Filial", 1}, {"Cod_IniCli", 1}, {"Cod_FimCli", 899999}, {"UltCod_Cli", 40},
                   {"Cod_IniFor", 900000}, {"Cod_FimFor", 999999}, {"UltCod_For", 950000}});
        insertClient(company, 1, 10, "MARIA SILVA", {{"Tipo", 1}, {"CGC", "11222333000181"}, {"Sistema", "0"}});
        insertClient(company, 1, 20, "ANA COSTA", {{"Tipo", 1}, {"CGC", "52998224725"}, {"Sistema", "0"}});
        insertClient(company, 1, 30, "ANTONIO LIMA", {{"Tipo", 3}, {"CGC", "11222333000181"}, {"Sistema", "1"},
                                                      {"Ativo", false}});
        insertClient(company, 1, 949999, "BETO RESERVADO", {{"Sistema", "0"}});
        insertClient(company, 1, 950000, "CARLOS RESERVADO", {{"Sistema", "1"}});
        insertClient(company, 2, 40, "OUTRA FILIAL", {{"Sistema", "0"}});
        insertRow(company, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"Sexo", "F"}, {"CASA", "A"}});
    }
    void TearDown() override
    {
        delete clifor::FoCadastroCliFor;
        delete clifor::DMClifor;
        shell::setPasswordPrompt(nullptr);
        EXPECT_EQ(desktop::pendingModalHandlers(), 0);
        EXPECT_TRUE(desktop::unexpectedModals().isEmpty()) << desktop::unexpectedModals().join(", ").toStdString();
        desktop::clearModalHandlers();
        desktop::setScriptedModals(false);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        shell::loginContext().reset();
        common::ResetParameters();
    }

    void setParameter(const QString& name, const QVariant& text, bool flag)
    {
        insertRow(company, "ParametrosEmpresa.db",
                  {{"filial", 1}, {"CodParametro", ++parameters}, {"NomeParametro", name},
                   {"ValorStr", text}, {"ValorBoolean", flag}});
    }
    void setAccessPassword(int code, const QString& senha)
    {
        insertRow(company, "Acesso.db", {{"Codigo", code}, {"Conteudo", common::hashAccessPassword(senha)},
                                         {"Descricao", "codigo"}, {"Inf_Usuario", "N"}});
    }

    TFoCadastroCliFor* open()
    {
        TFoCadastroCliFor* w = clifor::AbreCadastroCliFor();
        w->resize(1024, 768);
        QApplication::processEvents();
        return w;
    }

    // Codes the list shows, top to bottom.
    static QList<int> listed(TFoCadastroCliFor* w)
    {
        QList<int> out;
        store::GridModel& m = w->listModel();
        while (m.canFetchMore({}))
            m.fetchMore({});
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.fieldValue(r, "Cod_Clifor").toInt();
        return out;
    }
    static QStringList visibleTabs(TFoCadastroCliFor* w)
    {
        QStringList out;
        for (int i = 0; i < w->PageControl1->count(); ++i) {
            if (w->PageControl1->isTabVisible(i))
                out << w->PageControl1->tabText(i);
        }
        return out;
    }
    static void select(TFoCadastroCliFor* w, int code)
    {
        store::GridModel& m = w->listModel();
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.fieldValue(r, "Cod_Clifor").toInt() == code) {
                w->DBGrid1->setCurrentIndex(m.index(r, 0));
                return;
            }
        }
        ADD_FAILURE() << "code not listed: " << code;
    }
    // The month's activity log: window, action and text of each entry.
    QList<QVariantMap> logRows()
    {
        QList<QVariantMap> rows;
        store::Query q(company, "SELECT Janela, Acao, Log FROM " +
                                    common::activityLogTableName(QDate::currentDate()).section('.', 0, 0) +
                                    " ORDER BY AutoInc");
        for (q.exec(); !q.eof(); q.next())
            rows << QVariantMap{{"Janela", q.value("Janela")}, {"Acao", q.value("Acao")}, {"Log", q.value("Log")}};
        return rows;
    }
    bool exists(const QString& table, int code)
    {
        store::Query q(company, "SELECT Cod_Clifor FROM " + table + " WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return !q.eof();
    }
    int lastClientCode()
    {
        store::Query q(company, "SELECT UltCod_Cli FROM Limitcod WHERE Filial = 1");
        q.exec();
        return q.value("UltCod_Cli").toInt();
    }

    desktop::ScriptedDialogs dialogs;
    ScriptedPassword password;
    int parameters = 0;
};

TEST_F(CadastroCliForTest, OpeningLogsListsTheBranchByNameAndShowsOnlyTheList)
{
    TFoCadastroCliFor* w = open();
    EXPECT_EQ(w->windowTitle(), "Cadastro de fornecedores");
    EXPECT_EQ(listed(w), QList<int>({20, 30, 949999, 950000, 10}));  // every situation, names in order
    EXPECT_EQ(w->CbOrdem->currentText(), "Nome");
    EXPECT_EQ(w->LbPesquisa->text(), "Nome");
    EXPECT_EQ(w->CbSituacao->currentText(), "Todos");
    EXPECT_EQ(visibleTabs(w), QStringList({"Lista"}));
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_TRUE(w->BtnFechar->isEnabled());
    EXPECT_FALSE(w->BtnCancelar->isEnabled());
    const QList<QVariantMap> log = logRows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("Janela").toString(), "FoCadastroCliFor");
    EXPECT_EQ(log[0].value("Acao").toString(), "A");
    EXPECT_EQ(log[0].value("Log").toString(), "Acesso Cad Clifor");
    EXPECT_EQ(clifor::AbreCadastroCliFor(), w);  // a second request brings the same window
}

TEST_F(CadastroCliForTest, CaptionAndSituationFollowSelectorAndParameter)
{
    clifor::relatorioCliFor() = "0";
    setParameter("MostrarClientesAtivosCadCli", {}, true);
    TFoCadastroCliFor* w = open();
    EXPECT_EQ(w->windowTitle(), "Cadastro de clientes");
    EXPECT_EQ(w->CbSituacao->currentText(), "Ativos");
    EXPECT_FALSE(listed(w).contains(30));
    w->CbSituacao->setCurrentText("Inativos");
    w->CbSituacaoClick();
    EXPECT_EQ(listed(w), QList<int>({30}));
}

TEST_F(CadastroCliForTest, RefusedAccessCodeClosesTheWindow)
{
    setAccessPassword(14, "segredo");
    password.typed.reset();
    QPointer<TFoCadastroCliFor> w = open();
    QTest::qWait(50);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(password.asked, QList<int>({14}));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(CadastroCliForTest, UsuOperatorOfInstallation132ListsClientsOnly)
{
    for (const char* nivel : {"USU", "SUP"}) {
        shell::loginContext().FatModNf = 132;
        shell::loginContext().Nivel = nivel;
        TFoCadastroCliFor* w = open();
        for (const char* situacao : {"Ativos", "Inativos", "Todos"}) {
            w->CbSituacao->setCurrentText(situacao);
            w->CbSituacaoClick();
            const QList<int> codes = listed(w);
            const bool anySupplier = codes.contains(30) || codes.contains(950000);
            EXPECT_EQ(anySupplier, QString(nivel) == "SUP") << nivel << " " << situacao;
        }
        delete w;
    }
}

TEST_F(CadastroCliForTest, SearchBoxPositionsByTheOrder)
{
    struct Case {
        const char* order;
        const char* typed;
        int code;
    };
    const Case cases[] = {
        {"Codigo", "20", 20},
        {"Codigo", "949999", 949999},
        {"Nome", "ant", 30},
        {"Nome", "BETO", 949999},
        {"Cgc", "152998224725", 20},
        {"Cgc", "111222333000181", 10},
        {"Cgc", "311222333000181", 30},
    };
    TFoCadastroCliFor* w = open();
    for (const Case& c : cases) {
        w->CbOrdem->setCurrentText(c.order);
        w->EdPesquisa->setText(c.typed);
        EXPECT_EQ(w->currentCode(), c.code) << c.order << " " << c.typed;
    }
}

TEST_F(CadastroCliForTest, TextThatIsNoCodeIsCorrected)
{
    TFoCadastroCliFor* w = open();
    w->CbOrdem->setCurrentText("Codigo");
    EXPECT_EQ(w->LbPesquisa->text(), "Código");
    dialogs.expectDlg("Codigo invalido", desktop::MsgKind::Error, desktop::Answer::Ok);
    w->EdPesquisa->setText("20a");
    EXPECT_EQ(w->EdPesquisa->text(), "20");
    EXPECT_EQ(w->currentCode(), 20);
    dialogs.expectDlg("Codigo invalido", desktop::MsgKind::Error, desktop::Answer::Ok);
    w->EdPesquisa->setText("x");
    EXPECT_EQ(w->EdPesquisa->text(), "0");
}

TEST_F(CadastroCliForTest, AdvancedSearchClosedWithoutChoiceLeavesTheList)
{
    TFoCadastroCliFor* w = open();
    select(w, 949999);
    {
        const QSignalBlocker quiet(w->EdPesquisa);
        w->EdPesquisa->setText("SILVA");
    }
    desktop::queueModalHandler([](QDialog& d) { d.reject();
        return 0;
    });
    w->BtnPesqAvancadaClick();
    EXPECT_EQ(w->currentCode(), 949999);
    EXPECT_EQ(w->CbOrdem->currentText(), "Nome");

    desktop::queueModalHandler([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>("DBGrid1");
        emit grid->doubleClicked(grid->model()->index(0, 0));
        return d.result();
    });
    w->BtnPesqAvancadaClick();
    EXPECT_EQ(w->CbOrdem->currentText(), "Codigo");
    EXPECT_EQ(w->EdPesquisa->text(), "10");
    EXPECT_EQ(w->currentCode(), 10);
}

TEST_F(CadastroCliForTest, InsertFillsDefaultsAndCancelGivesTheCodeBack)
{
    setParameter("CodPaisPadraoCadClifor", "1058", false);
    TFoCadastroCliFor* w = open();
    dialogs.expectInput("Codigo", QString("41"));
    w->BtnIncluirClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
    EXPECT_EQ(clifor::RegisterOperation(), "I");
    EXPECT_EQ(visibleTabs(w), QStringList({"Endereço", "Dados Complementares", "Observações"}));
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabEndereco);
    EXPECT_EQ(w->fieldText("Cod_Clifor"), "41");
    EXPECT_EQ(w->fieldText("Ativo"), "S");
    EXPECT_EQ(w->fieldText("ConsumidorFinal"), "S");
    EXPECT_EQ(w->fieldText("Cod_Pais"), "1058");
    EXPECT_EQ(w->fieldText("DATA_CAD"), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(w->CkWebFactoring->isVisible());
    EXPECT_TRUE(exists("CLIFOR2", 41));  // the complement is posted at once
    EXPECT_EQ(lastClientCode(), 41);
    EXPECT_FALSE(w->BtnIncluir->isEnabled());
    EXPECT_FALSE(w->BtnFechar->isEnabled());
    EXPECT_TRUE(w->BtnCancelar->isEnabled());

    w->BtnCancelarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    EXPECT_FALSE(exists("CLIFOR", 41));
    EXPECT_FALSE(exists("CLIFOR2", 41));
    EXPECT_EQ(lastClientCode(), 40);
    EXPECT_EQ(visibleTabs(w), QStringList({"Lista"}));
}

TEST_F(CadastroCliForTest, AlterAsksCode131FromTheReservedCodesOn)
{
    setAccessPassword(131, "gerente");
    TFoCadastroCliFor* w = open();
    select(w, 949999);
    w->BtnAlterarClick();
    EXPECT_TRUE(password.asked.isEmpty());
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_FALSE(w->CkWebFactoring->isHidden());  // 949999 is above 899999
    EXPECT_TRUE(exists("CLIFOR2", 949999));      // made for the client when missing
    EXPECT_TRUE(visibleTabs(w).contains("Crédito"));
    w->BtnCancelarClick();

    select(w, 950000);
    password.typed.reset();
    w->BtnAlterarClick();
    EXPECT_EQ(password.asked, QList<int>({131}));
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
}

TEST_F(CadastroCliForTest, AlterWritesBoundBoxesIntoTheRowAndKeepsHeldOnes)
{
    TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_EQ(w->fieldText("NOME"), "MARIA SILVA");
    EXPECT_EQ(w->LbCgcFormatado->text(), "11.222.333/0001-81");
    EXPECT_TRUE(w->CkWebFactoring->isHidden());
    auto* complemento = static_cast<QLineEdit*>(w->fieldControl("COMPLEMENTO"));
    auto* nome = static_cast<QLineEdit*>(w->fieldControl("NOME"));
    QTest::keyClicks(complemento, "SALA 2");
    QTest::keyClicks(nome, "X");
    EXPECT_EQ(clifor::DMClifor->clifor().value("COMPLEMENTO").toString(), "SALA 2");
    EXPECT_EQ(clifor::DMClifor->clifor().value("NOME").toString(), "MARIA SILVA");
    w->BtnCancelarClick();
    EXPECT_EQ(clifor::DMClifor->clifor().value("COMPLEMENTO").toString(), "");
}

TEST_F(CadastroCliForTest, ConsultEnablesOnlyCancel)
{
    TFoCadastroCliFor* w = open();
    select(w, 20);
    w->BtnConsultarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Consult);
    EXPECT_EQ(w->LbCgcFormatado->text(), "529.982.247-25");
    EXPECT_FALSE(visibleTabs(w).contains("Crédito"));
    for (QPushButton* b : {w->BtnIncluir, w->BtnAlterar, w->BtnExcluir, w->BtnFechar, w->BtnConsultar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w->BtnCancelar->isEnabled());
    w->BtnCancelarClick();
    EXPECT_EQ(w->currentCode(), 20);
}

TEST_F(CadastroCliForTest, DeleteNeedsAReasonOfTenCharacters)
{
    const QString confirm =
        "Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com no mínimo 10 "
        "caracteres...";
    const QString refused = "ATENÇÃO : Cliente\\Fornecedor não excluido, você precisa informar o motivo da "
                            "exclusão... tente novamente!";
    TFoCadastroCliFor* w = open();
    select(w, 10);
    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::No);
    w->BtnExcluirClick();
    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    dialogs.expectInput("Motivo :", QString("123456789"));
    dialogs.expectDlg(refused, desktop::MsgKind::Error, desktop::Answer::Ok);
    w->BtnExcluirClick();
    EXPECT_TRUE(exists("CLIFOR", 10));
    EXPECT_EQ(logRows().size(), 1);  // the opening only

    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    dialogs.expectInput("Motivo :", QString("1234567890"));
    w->BtnExcluirClick();
    EXPECT_FALSE(exists("CLIFOR", 10));
    EXPECT_FALSE(exists("CLIFOR2", 10));
    const QList<QVariantMap> log = logRows();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].value("Acao").toString(), "X");
    EXPECT_EQ(log[1].value("Log").toString(), "Exclusão de Cliente |10 | MARIA SILVA |Cgc 11222333000181|Motivo:1234567890");
    EXPECT_FALSE(listed(w).contains(10));
}

TEST_F(CadastroCliForTest, EnterMovesThroughTheRecordBoxes)
{
    TFoCadastroCliFor* w = open();
    w->activateWindow();
    select(w, 20);
    QTest::keyClick(w->DBGrid1, Qt::Key_Tab, Qt::ShiftModifier);  // back into the search panel
    w->BtnConsultar->setFocus();
    QTest::keyClick(w->BtnConsultar, Qt::Key_Return);  // Enter on a button presses it
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Consult);
    QWidget* nome = w->fieldControl("NOME");
    nome->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nome);
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), nome);
    EXPECT_EQ(QApplication::focusWidget()->window(), w);
    w->BtnCancelar->setFocus();
    QTest::keyClick(w->BtnCancelar, Qt::Key_Enter);
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
}

TEST_F(CadastroCliForTest, ClosingSavesTheListLayoutAndReleasesTheWindow)
{
    QPointer<TFoCadastroCliFor> w = open();
    w->DBGrid1->horizontalHeader()->resizeSection(3, 333);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(clifor::FoCadastroCliFor, nullptr);
    TFoCadastroCliFor* again = open();
    EXPECT_EQ(again->DBGrid1->horizontalHeader()->sectionSize(3), 333);
}

}  // namespace

namespace {

class MunicipalityTools : public CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        insertRow(company, "UF.DB", {{"SgUF", "RS"}, {"coUF", "43"}});
        insertRow(company, "UF.DB", {{"SgUF", "SC"}, {"coUF", "42"}});
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4204608"}, {"NoMunicipio", "CANOAS"}});  // same name, SC
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4304606"}, {"NoMunicipio", "CANOAS"}});
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4314902"}, {"NoMunicipio", "PORTO ALEGRE"}});
        insertClient(company, 1, 60, "CLIENTE DE CANOAS", {{"CIDADE", "Canoas"}, {"ESTADO", "rs"}});
    }
};

TEST_F(MunicipalityTools, LookupFillsTheCodeOnlyWhileEditing)
{
    TFoCadastroCliFor* w = open();
    select(w, 60);
    w->BtnConsultarClick();
    w->BtnCodMunicipioClick();
    EXPECT_EQ(w->fieldText("CodMunicipio"), "");
    w->BtnCancelarClick();

    select(w, 60);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    QTest::mouseClick(w->BtnCodMunicipio, Qt::LeftButton);
    EXPECT_EQ(w->fieldText("CodMunicipio"), "4304606");  // the state's Canoas, not Santa Catarina's
    EXPECT_EQ(clifor::DMClifor->clifor().value("CodMunicipio").toString(), "4304606");

    // An unknown city gives an empty code.
    auto* cidadeEnt = static_cast<QLineEdit*>(w->fieldControl("CID_ENT"));
    cidadeEnt->setText("Atlantida");
    static_cast<QLineEdit*>(w->fieldControl("EST_ENT"))->setText("RS");
    w->BtnCodMuniEntClick();
    EXPECT_EQ(w->fieldText("CodMuniEnt"), "");
    w->BtnCancelarClick();
}

TEST_F(MunicipalityTools, DoubleClickShowsTheStatesMunicipalitiesToPickFrom)
{
    TFoCadastroCliFor* w = open();
    select(w, 60);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_TRUE(w->CbMunicipio->isHidden());
    QTest::mouseDClick(w->fieldControl("CodMunicipio"), Qt::LeftButton);
    EXPECT_FALSE(w->CbMunicipio->isHidden());
    ASSERT_EQ(w->CbMunicipio->count(), 2);  // Rio Grande do Sul only
    EXPECT_EQ(w->CbMunicipio->itemText(1), "PORTO ALEGRE");
    emit w->CbMunicipio->activated(1);
    EXPECT_EQ(w->fieldText("CodMunicipio"), "4314902");
    EXPECT_EQ(clifor::DMClifor->clifor().value("CodMunicipio").toString(), "4314902");
    EXPECT_TRUE(w->CbMunicipio->isHidden());
    w->BtnCancelarClick();
}

}  // namespace
