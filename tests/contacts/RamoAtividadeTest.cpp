/*
 * Exercises the activity-register window, contacts::TfoCadRamoAtividade, and the helpers beside
 * it: proposing codes, reading typed codes, listing, and counting uses. Each test inserts rows
 * straight into RamoAtiv.DB, Carimbo.DB or the client register, then shows the window and clicks
 * its buttons with QTest. Answers for the modal prompts and confirmations are queued on the
 * scripted dialogs before the click that raises them. Each test then checks the table rows, the
 * grid, and the day's log table. The list-mode and entry-mode predicates read which tab is visible
 * and which buttons are enabled.
 */
#include "EquipmentFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/ActivityLog.h"
#include "common/Permissions.h"
#include "common/ui/SelColunas.h"
#include "desktop/ui/QtDialogs.h"
#include "common/Lookups.h"
#include "common/OrderedList.h"
#include "contacts/ActivityRegister.h"
#include "contacts/ui/RamoAtividade.h"
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "store/Query.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// %1 takes the count of occurrences. In the deletion test, activity 1 has one use and activity 2
// has two, which matches what activityUseCount returns for each.
const QString kUsedMessage = QStringLiteral(
    "Uma ou mais ocorrências impedem que o Ramo de Atividade seja excluido : \n\nEncontrada(s) %1 "
    "ocorrencia(s) do RAMO DE ATIVIDADE selecionado clientes e fornecedores...");

// Collects the captions of the visible tabs in index order. The window shows only "Consulta" in
// list mode and only "Cadastro" in entry mode.
QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

// The company's client register and activity tables, the operator ANA of branch 1, and a
// fixed day so the activity log lands in one known table.
class RamoAtividade : public equipfixture::EquipmentData {
protected:
    // The base SetUp runs first so company and ctx exist. Zero log waits keep saves from pausing.
    // The clock is installed before any log write can read the date. Resetting permissions drops
    // answers left by earlier tests, and the user is set on ctx before ctx is copied into the
    // shared login context.
    void SetUp() override
    {
        EquipmentData::SetUp();
        desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
        desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
        desktop::setClock(&clock);
        common::ResetPermissions();
        ctx.Usuario = QStringLiteral("ANA");
        shell::loginContext() = ctx;
    }
    // Clears the clock pointer so nothing later reads this fixture's clock member after it is
    // destroyed, and leaves permissions and the login context empty for the next test.
    void TearDown() override
    {
        EquipmentData::TearDown();
        desktop::setClock(nullptr);
        common::ResetPermissions();
        shell::loginContext().reset();
    }

    // Arguments left as empty QVariants store nulls, which activities() shows as empty fields, as
    // in "1|Atacado|||".
    void addActivity(int code, const QString& descricao, const QVariant& cae = {}, const QVariant& reducao = {},
                     const QVariant& carimbo = {})
    {
        insertRow(company, "RamoAtiv.DB",
                  {{"Codigo", code},
                   {"Descricao", descricao},
                   {"Cae_CodAtvEcon", cae},
                   {"BaseCalcIcmsReg1", reducao},
                   {"Cod_Carimbo", carimbo}});
    }
    void addStamp(int code, const QString& text)
    {
        insertRow(company, "Carimbo.DB", {{"Car_Codigo", code}, {"CAR_DESC1", text}});
    }
    // Each row is its five fields joined by "|", with a decimal point in the reduction, for
    // example "3|Serviços|4711|33.33|2".
    QStringList activities()
    {
        return tableRows("RamoAtiv.DB", {"Codigo", "Descricao", "Cae_CodAtvEcon", "BaseCalcIcmsReg1", "Cod_Carimbo"});
    }
    // The activity log of the day: kind, window, operator, table and text of each entry.
    QStringList logEntries()
    {
        QStringList out;
        // No log table yet means nothing was logged on the fixed day, so the helper returns an
        // empty list instead of querying a missing table.
        if (!company->tableExists("LogSys_03_2024"))
            return out;
        // The table name matches the fixed clock's March 2024. ORDER BY AutoInc keeps the entries
        // in write order, and because fields are joined with "#", an empty Tabela shows as "##".
        store::Query q(company, "SELECT Filial, Acao, Janela, Usuario, Tabela, Log FROM LogSys_03_2024 ORDER BY AutoInc");
        for (q.exec(); !q.eof(); q.next())
            out << QStringList{q.value("Filial").toString(), q.value("Acao").toString(), q.value("Janela").toString(),
                               q.value("Usuario").toString(), q.value("Tabela").toString(), q.value("Log").toString()}
                       .join("#");
        return out;
    }

    std::unique_ptr<contacts::TfoCadRamoAtividade> shown()
    {
        // The window is made active as well as shown so focus checks and key clicks reach it. The
        // returned pointer owns the window until the test ends.
        auto w = std::make_unique<contacts::TfoCadRamoAtividade>(company);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Stands the grid on the row of `code`.
    static void select(contacts::TfoCadRamoAtividade& w, int code)
    {
        // Looks up the code's text in column 0. If the code is absent, ASSERT_GE fails and returns
        // from this helper only, so the calling test carries on.
        const QStringList codes = column(*w.DBGrid1, 0);
        const int row = codes.indexOf(QString::number(code));
        ASSERT_GE(row, 0);
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, 0));
    }
    static bool inListMode(const contacts::TfoCadRamoAtividade& w)
    {
        // Every button and the grid are checked, so a single wrong enabled state fails the
        // predicate. Only Ajuda is expected enabled in both modes.
        return visibleTabs(w.PageControl1) == QStringList{"Consulta"} && w.DBGrid1->isEnabled() &&
               w.BtIncluir->isEnabled() && w.BtAlterar->isEnabled() && w.BtExcluir->isEnabled() &&
               w.BtImprimir->isEnabled() && w.BtFechar->isEnabled() && !w.BtGravar->isEnabled() &&
               !w.BtCancelar->isEnabled() && w.BtAjuda->isEnabled();
    }
    static bool inEntryMode(const contacts::TfoCadRamoAtividade& w)
    {
        return visibleTabs(w.PageControl1) == QStringList{"Cadastro"} && !w.DBGrid1->isEnabled() &&
               !w.BtIncluir->isEnabled() && !w.BtAlterar->isEnabled() && !w.BtExcluir->isEnabled() &&
               !w.BtImprimir->isEnabled() && !w.BtFechar->isEnabled() && w.BtGravar->isEnabled() &&
               w.BtCancelar->isEnabled() && w.BtAjuda->isEnabled();
    }

    // 2024-03-15 10:00. Every log entry written under this clock goes to LogSys_03_2024.
    desktop::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickTitle(QTableView* grid, int column)
{
    QHeaderView* h = grid->horizontalHeader();
    // Clicks 5 pixels into the section, halfway down the header viewport. sectionViewportPosition
    // accounts for horizontal scrolling.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

TEST_F(RamoAtividade, ProposedCodeFollowsTheHighestInUse)
{
    // An empty table proposes 1. With codes 3 and 10 present, the next line expects 11.
    EXPECT_EQ(contacts::nextActivityCode(company), 1);
    addActivity(3, "Comércio");
    addActivity(10, "Indústria");
    EXPECT_EQ(contacts::nextActivityCode(company), 11);  // not the number of rows + 1
}

TEST_F(RamoAtividade, TypedCodeMustBeAWholeShortNumber)
{
    const struct {
        const char* typed;
        std::optional<int> code;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"32767", 32767}, {"12a", std::nullopt}, {"", std::nullopt},
                 {"1.5", std::nullopt}, {"32768", std::nullopt}, {"99999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(contacts::activityCode(c.typed), c.code) << c.typed;
}

// A list longer than one block of rows reads on past it, and the search box finds a row
// beyond it, in both orders.
TEST_F(RamoAtividade, ListReadsPastItsFirstBlockAndFindsBeyondIt)
{
    // 250 rows fill more than one fetch block. Codes are zero-padded to three digits ("RAMO 001"
    // to "RAMO 250") so description order follows code order.
    for (int code = 1; code <= 250; ++code)
        addActivity(code, QStringLiteral("RAMO %1").arg(code, 3, 10, QLatin1Char('0')));
    auto list = contacts::activityList(company);
    list->setOrder(contacts::ActivityCodigo);
    // Fetches until the model reports nothing more, so the row count covers the whole table.
    while (list->model().canFetchMore({}))
        list->model().fetchMore({});
    EXPECT_EQ(list->model().rowCount(), 250);
    const common::OrderedList::Found byCode = list->find("240");
    ASSERT_EQ(byCode.outcome, common::OrderedList::Found::Row);
    EXPECT_EQ(list->value(byCode.row, "Codigo").toInt(), 240);
    list->setOrder(contacts::ActivityDescricao);
    // The lower-case prefix still finds a row. "RAMO 002" does not start with "ramo 2", so the
    // first match in description order is "RAMO 200".
    const common::OrderedList::Found byName = list->find("ramo 2");
    ASSERT_EQ(byName.outcome, common::OrderedList::Found::Row);
    EXPECT_EQ(list->value(byName.row, "Descricao").toString(), "RAMO 200");
}

TEST_F(RamoAtividade, ListStartsByCodeAndTitlesChooseTheOrder)
{
    // Rows are inserted out of code order so the grid's 1, 2, 3 shows it sorts by code and not by
    // insertion.
    addActivity(2, "Varejo", 4711, 12.5);
    addActivity(1, "Atacado", 100, 0);
    addActivity(3, "Indústria");
    auto w = shown();
    EXPECT_EQ(w->windowTitle(), "Zelvar - Cadastro de Ramos de Atividade");
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(titles(*w->DBGrid1), QStringList({"Código", "Descrição", "Base Cálculo Região 1", "CAE"}));
    EXPECT_EQ(yellowTitles(*w->DBGrid1), QStringList{"Código"});
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(current(*w->DBGrid1, 0), "1");

    // Clicking the description title moves the yellow mark there and re-sorts alphabetically.
    clickTitle(w->DBGrid1, 1);
    EXPECT_EQ(yellowTitles(*w->DBGrid1), QStringList{"Descrição"});
    EXPECT_EQ(column(*w->DBGrid1, 1), QStringList({"Atacado", "Indústria", "Varejo"}));

    // Enter walks the row's columns and wraps from the last back to the first.
    w->DBGrid1->setFocus();
    // Starts on row 1 at column 2. Return moves to column 3, the last one, and a second Return
    // wraps to column 0 of the same row.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 2));
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 3);
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 0);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    EXPECT_TRUE(w->DBGrid1->hasFocus());
}

TEST_F(RamoAtividade, AddingWritesTheActivityLogsItAndStandsOnIt)
{
    addActivity(1, "Atacado");
    addActivity(5, "Varejo");
    addStamp(1, "Isento de ICMS");
    addStamp(2, "Diferimento");
    auto w = shown();

    // The code prompt is modal, so its answer must be queued before Incluir is clicked.
    dialogs.expectInput("Codigo", QStringLiteral("3"));
    click(w->BtIncluir);
    ASSERT_TRUE(inEntryMode(*w));
    EXPECT_TRUE(w->EdDescricao->hasFocus());
    EXPECT_EQ(w->EdDescricao->text(), "");
    w->EdDescricao->insert("Serviços");  // typed keys are ASCII only
    // The reduction is typed with a decimal comma and must be stored as 33.33.
    QTest::keyClicks(w->EdCae, "4711");
    QTest::keyClicks(w->EdReducao, "33,33");
    // The stamp is chosen by its text, and the row stores its code, 2.
    w->CbCarimbo->setCurrentIndex(w->CbCarimbo->findText("Diferimento"));
    click(w->BtGravar);

    EXPECT_TRUE(inListMode(*w));
    // The new activity sorts between 1 and 5, and the next line expects the grid to reload in the
    // same order.
    EXPECT_EQ(activities(), QStringList({"1|Atacado|||", "3|Serviços|4711|33.33|2", "5|Varejo|||"}));
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList({"1", "3", "5"}));
    EXPECT_EQ(current(*w->DBGrid1, 0), "3");
    // Branch 1, kind I, the window's name, operator ANA and an empty table field. The text carries
    // code, description, CAE and reduction in comma form, but not the stamp.
    EXPECT_EQ(logEntries(), QStringList{"1#I#foCadRamoAtividade#ANA##Inclusão de cadastro de ramo de atividade "
                                        "|Codigo: 3|Descrição: Serviços|CAE: 4711|Red. Icms: 33,33"});
    const QList<desktop::ScriptedDialogs::Shown> shownDialogs = dialogs.shown();
    ASSERT_FALSE(shownDialogs.isEmpty());
    // The first dialog shown is the code prompt, captioned "Incluir Novo".
    EXPECT_EQ(shownDialogs.front().caption, "Incluir Novo");
}

// Another workstation takes the code while the operator fills the activity in: the refused
// write keeps the activity on screen, nothing is logged, and Cancelar gives it up.
TEST_F(RamoAtividade, RefusedSaveKeepsTheEntryOnScreen)
{
    auto w = shown();
    dialogs.expectInput("Codigo", QStringLiteral("1"));
    click(w->BtIncluir);
    QTest::keyClicks(w->EdDescricao, "Mine");
    // The same code is written behind the window's back after entry began, so the save meets a
    // duplicate key.
    addActivity(1, "Theirs");
    dialogs.expectDlg("", MsgKind::Information, Answer::Ok);  // the store's duplicate-key message
    click(w->BtGravar);
    EXPECT_TRUE(inEntryMode(*w));
    // The refused save keeps the window in entry mode with the typed description intact.
    EXPECT_EQ(w->EdDescricao->text(), "Mine");
    EXPECT_TRUE(logEntries().isEmpty());

    click(w->BtCancelar);
    EXPECT_TRUE(inListMode(*w));
    // Cancelar leaves the other row untouched, and the grid reloads to show it.
    EXPECT_EQ(activities(), QStringList{"1|Theirs|||"});
    EXPECT_EQ(column(*w->DBGrid1, 1), QStringList{"Theirs"});
}

TEST_F(RamoAtividade, RefusedCodesCreateNothing)
{
    addActivity(4, "Atacado");
    const struct {
        const char* typed;
        const char* message;
        MsgKind kind;
    } cases[] = {{"12a", "Codigo inválido", MsgKind::Error},
                 {"70000", "Codigo inválido", MsgKind::Error},
                 {"4", "Codigo ja existe", MsgKind::Information}};
    auto w = shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.expectInput("Codigo", QString::fromUtf8(c.typed));
        dialogs.expectDlg(QString::fromUtf8(c.message), c.kind, Answer::Ok);
        click(w->BtIncluir);
        EXPECT_TRUE(inListMode(*w));
        // After each refusal the window stays in list mode and the table still holds only activity
        // 4.
        EXPECT_EQ(activities(), QStringList{"4|Atacado|||"});
        EXPECT_EQ(column(*w->DBGrid1, 1), QStringList{"Atacado"});
    }
    // Cancelling the box ends the action without a word.
    dialogs.expectInput("Codigo", std::nullopt);
    click(w->BtIncluir);
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(activities(), QStringList{"4|Atacado|||"});
    EXPECT_TRUE(logEntries().isEmpty());
}

TEST_F(RamoAtividade, ChangingLogsCodeAndDescriptionOnlyAndCancelDiscards)
{
    addStamp(1, "Isento de ICMS");
    addActivity(1, "Atacado");
    addActivity(2, "Varejo", 4711, 12.5, 1);
    auto w = shown();
    select(*w, 2);
    click(w->BtAlterar);
    ASSERT_TRUE(inEntryMode(*w));
    EXPECT_EQ(w->EdDescricao->text(), "Varejo");
    EXPECT_EQ(w->EdCae->text(), "4711");
    // The stored 12.5 is shown with a decimal comma.
    EXPECT_EQ(w->EdReducao->text(), "12,5");
    EXPECT_EQ(w->CbCarimbo->currentText(), "Isento de ICMS");

    // " X " empties the stamp once the operator confirms.
    dialogs.expectDlg("Tem certeza que deseja deixar o carimbo em branco?", MsgKind::Confirmation, Answer::No);
    click(w->BtLimpaCarimbo);
    // Answering No keeps the stamp. Answering Yes below leaves the combo with no selection, index
    // -1.
    EXPECT_EQ(w->CbCarimbo->currentText(), "Isento de ICMS");
    dialogs.expectDlg("Tem certeza que deseja deixar o carimbo em branco?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtLimpaCarimbo);
    EXPECT_EQ(w->CbCarimbo->currentIndex(), -1);

    // Selecting all first makes the typed text replace the old description.
    w->EdDescricao->selectAll();
    QTest::keyClicks(w->EdDescricao, "Varejo de roupas");
    click(w->BtGravar);
    EXPECT_TRUE(inListMode(*w));
    // The cleared stamp is stored as null, while CAE and reduction are kept.
    EXPECT_EQ(activities(), QStringList({"1|Atacado|||", "2|Varejo de roupas|4711|12.5|"}));
    EXPECT_EQ(current(*w->DBGrid1, 0), "2");
    // Kind E. Unlike an inclusion, the edit entry names only the code and description.
    EXPECT_EQ(logEntries(), QStringList{"1#E#foCadRamoAtividade#ANA##Edição de cadastro de ramo de atividade "
                                        "|Codigo: 2|Descrição: Varejo de roupas"});

    select(*w, 1);
    click(w->BtAlterar);
    QTest::keyClicks(w->EdDescricao, " e atacado");
    // Cancelling the edit writes neither the row nor a log entry, so the log still holds one
    // entry.
    click(w->BtCancelar);
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(activities(), QStringList({"1|Atacado|||", "2|Varejo de roupas|4711|12.5|"}));
    EXPECT_EQ(logEntries().size(), 1);
}

TEST_F(RamoAtividade, NumbersAreTypedTheBrazilianWayAndUnreadableOnesWriteNothing)
{
    struct Case {
        QString cae, reducao;
        QString refused;  // the message; empty: saved
        QString row;      // the activity's row after it
        QString shown;    // "Redução de Base" when the activity is opened again
    };
    const QList<Case> cases = {
        {"4.711", "33,333", "", "2|Varejo|4711|33.333|", "33,333"},
        {"4711", "1.000,5", "", "2|Varejo|4711|1000.5|", "1.000,5"},
        {"4711", ",5", "", "2|Varejo|4711|0.5|", "0,5"},
        {"", "", "", "2|Varejo|||", ""},
        {"4711", "1.5", "Valor invalido em Redução de Base: 1.5", "2|Varejo|||", ""},
        {"47,11,1", "5", "Valor invalido em CAE: 47,11,1", "2|Varejo|||", ""},
    };
    addActivity(2, "Varejo");
    auto w = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.cae + " / " + c.reducao).toStdString());
        select(*w, 2);
        click(w->BtAlterar);
        ASSERT_TRUE(inEntryMode(*w));
        w->EdCae->clear();
        QTest::keyClicks(w->EdCae, c.cae);
        w->EdReducao->clear();
        QTest::keyClicks(w->EdReducao, c.reducao);
        if (!c.refused.isEmpty())
            dialogs.expectDlg(c.refused, MsgKind::Error, Answer::Ok);
        click(w->BtGravar);
        EXPECT_EQ(activities(), QStringList{c.row});
        if (!c.refused.isEmpty()) {
            // A refusal leaves the window in entry mode, so Cancelar is needed before the next
            // case can select the row.
            EXPECT_TRUE(inEntryMode(*w));
            click(w->BtCancelar);
            continue;
        }
        EXPECT_TRUE(inListMode(*w));
        click(w->BtAlterar);
        // Reopening shows the stored number formatted back the Brazilian way.
        EXPECT_EQ(w->EdReducao->text(), c.shown);
        click(w->BtCancelar);
    }
}

TEST_F(RamoAtividade, ActivityUsedByAnyClientOfAnyBranchIsNotDeleted)
{
    addActivity(1, "Atacado", 100, 5);
    addActivity(2, "Varejo");
    addActivity(3, "Serviços");
    // Activity 1 only as the third activity of a supplier of branch 2; activity 2 twice by one client.
    insertClient(company, 2, 50, "Fornecedor", {{"Tipo", 2}, {"Cod_RamoAtiv3", 1}});
    // Activity 2 appears three times but in only two clients, and the count below is 2, so uses
    // are counted per client, not per column. Activity 1 counts through Cod_RamoAtiv3 of branch 2.
    insertClient(company, 1, 60, "Cliente", {{"Cod_RamoAtiv", 2}, {"Cod_RamoAtiv2", 2}});
    insertClient(company, 1, 61, "Outro", {{"Cod_RamoAtiv2", 2}});
    EXPECT_EQ(common::activityUseCount(company, 1), 1);
    EXPECT_EQ(common::activityUseCount(company, 2), 2);
    EXPECT_EQ(common::activityUseCount(company, 3), 0);

    auto w = shown();
    select(*w, 1);
    // The confirmation comes first, and the refusal message only after Yes.
    dialogs.expectDlg("Confirma eliminação desta regiao ?", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectMessage(kUsedMessage.arg(1));
    click(w->BtExcluir);
    // A used activity stays in the grid after the refusal.
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList({"1", "2", "3"}));

    select(*w, 2);
    dialogs.expectDlg("Confirma eliminação desta regiao ?", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectMessage(kUsedMessage.arg(2));
    click(w->BtExcluir);
    EXPECT_EQ(activities().size(), 3);
    EXPECT_TRUE(logEntries().isEmpty());
    EXPECT_TRUE(inListMode(*w));
}

TEST_F(RamoAtividade, UnusedActivityIsDeletedOnYesAndLogged)
{
    addActivity(1, "Atacado", 100, 5);
    addActivity(2, "Varejo");
    auto w = shown();
    select(*w, 1);
    // No leaves both rows in place.
    dialogs.expectDlg("Confirma eliminação desta regiao ?", MsgKind::Confirmation, Answer::No);
    click(w->BtExcluir);
    EXPECT_EQ(activities().size(), 2);

    dialogs.expectDlg("Confirma eliminação desta regiao ?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    EXPECT_EQ(activities(), QStringList{"2|Varejo|||"});
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList{"2"});
    // Kind X. The deletion entry carries code, description, CAE and reduction.
    EXPECT_EQ(logEntries(), QStringList{"1#X#foCadRamoAtividade#ANA##Exclusão de cadastro de ramo de atividade "
                                        "|Codigo: 1|Descrição: Atacado|CAE: 100|Red. Icms: 5"});

    // An empty list: neither change nor delete does anything.
    select(*w, 2);
    // Deleting the last row leaves the grid empty. The Alterar and Excluir clicks that follow have
    // no dialog queued, so they must show nothing.
    dialogs.expectDlg("Confirma eliminação desta regiao ?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    ASSERT_TRUE(column(*w->DBGrid1, 0).isEmpty());
    click(w->BtAlterar);
    click(w->BtExcluir);
    EXPECT_TRUE(inListMode(*w));
}

// Under the suite's permission control ANA may add activities but not change or delete them.
TEST_F(RamoAtividade, PermissionsAreAskedOnlyUnderTheSuitesControl)
{
    // Login database for this test: ANA belongs to group 1, which holds only IncRamoAtiv. All
    // three permission names are entered in the catalogue.
    const QString loginDir = home.file("login") + "/";
    auto login = store::Database::open(loginDir);
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        login->createTable(def);
    const auto run = [&](const QString& sql) { store::Query(login, sql).exec(); };
    run("INSERT INTO GruposUsuarios (CodigoGrupo, DescGrupo, Ativo) VALUES (1, 'Vendas', 'S')");
    run("INSERT INTO GruposPorUsuario (CodFilGrupo, CodGrupo, CodUsuario) VALUES (1, 1, 'ANA')");
    run("INSERT INTO PermissoesPorGrupo (CodGrupoUsuario, Permissao, NomePermissao, DescPermissao) "
        "VALUES (1, 1, 'IncRamoAtiv', 'Incluir ramo')");
    for (const char* name : {"IncRamoAtiv", "EditarRamoAtiv", "ExcluirRamoAtiv"})
        run(QStringLiteral("INSERT INTO permissoes (NomePermissao, DescPermissao) VALUES ('%1', 'Ramo')")
                .arg(QString::fromLatin1(name)));
    addActivity(1, "Atacado");
    // Set on the live login context, since SetUp copies ctx into it before the test body runs.
    shell::loginContext().OsExec = true;
    shell::loginContext().ControlaPermissoes = true;
    shell::loginContext().BaseLogin = loginDir;
    shell::loginContext().Nivel = "VEN";
    auto w = shown();

    for (QPushButton* b : {w->BtAlterar, w->BtExcluir}) {
        SCOPED_TRACE(b->text().toStdString());
        dialogs.expectDlg("", MsgKind::Warning, Answer::Ok);  // the refusal, worded by the check
        click(b);
        // Each refused button leaves the window in list mode.
        EXPECT_TRUE(inListMode(*w));
    }
    // Incluir is granted, so it reaches the code prompt, which is then cancelled.
    dialogs.expectInput("Codigo", std::nullopt);
    click(w->BtIncluir);
    EXPECT_EQ(activities(), QStringList{"1|Atacado|||"});

    // Outside the suite's control nothing is asked.
    shell::loginContext().ControlaPermissoes = false;
    // With control off, Alterar enters entry mode with no dialog queued.
    click(w->BtAlterar);
    EXPECT_TRUE(inEntryMode(*w));
    click(w->BtCancelar);
}

}  // namespace

namespace {

TEST_F(RamoAtividade, ARightClickOnTheTitlesChoosesTheColumns)
{
    addActivity(1, "Atacado", 100, 0);
    auto w = shown();
    // The handler answers the column chooser when it opens modally. It unchecks the fourth entry
    // and confirms, and pendingModalHandlers() reaching 0 shows the dialog did open.
    desktop::queueModalHandler([](QDialog& d) {
        auto& choose = dynamic_cast<common::TSelColunas&>(d);
        EXPECT_EQ(choose.windowTitle(), "Sel. Colunas");
        choose.ListaColunas->item(3)->setCheckState(Qt::Unchecked);  // "CAE"
        choose.BtnOkClick();
        return choose.result();
    });
    QHeaderView* header = w->DBGrid1->horizontalHeader();
    // Emitting the header's context-menu signal directly stands in for a right click at that
    // point.
    emit header->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
    // Only the unchecked column is hidden, and the description column stays visible.
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(3));
    EXPECT_FALSE(w->DBGrid1->isColumnHidden(1));
}

}  // namespace
