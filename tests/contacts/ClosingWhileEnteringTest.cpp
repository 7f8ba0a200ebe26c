// Closing a window while a row is being typed in it: Esc (the dialogs), the title bar's
// close and the closing of the window it was opened from each ask first, as the register
// does for the rows of its lists. Kept, the window stays with what was typed; given up,
// nothing of the row is written and the window goes.

#include "SideRegistersFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <functional>

#include "common/RecordLock.h"
#include "common/ui/PendingEntries.h"
#include "contacts/ContactTables.h"
#include "contacts/Measurements.h"
#include "contacts/ui/CadCondPgtoPorFornCFOP.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "contacts/ui/CadEnderecos.h"
#include "contacts/ui/CatalogueWindows.h"
#include "contacts/ui/ContatoCliente.h"
#include "contacts/ui/EquipamentoCliente.h"
#include "contacts/ui/MedidasConfec.h"
#include "contacts/ui/RamoAtividade.h"

namespace {

using namespace sidefixture;
using common::PendingEntries;
using contacts::TFoCadContatoCliente;

// The row of `grid` whose column `col` shows `value` becomes the current one.
void selectRow(QTableView* grid, int col, const QString& value)
{
    // Drains a lazily filling model first, so that rows past the first fetched batch can match
    // too.
    QAbstractItemModel* m = grid->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    // Compares the display text of column `col`, so numeric codes are given as text, e.g. "10".
    // The first match wins and the current index is set on column 0 of that row.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, col).data().toString() == value) {
            grid->setCurrentIndex(m->index(r, 0));
            return;
        }
    // A non-fatal failure: the test goes on with whatever row was current before.
    ADD_FAILURE() << "no row " << value.toStdString();
}

// A window opened with a row being typed in it.
struct Opened {
    // Becomes null if the window is deleted, which tells a deleted window apart from a merely
    // hidden one.
    QPointer<QWidget> window;
    // Reads through a guard, so a deleted box gives "<gone>" rather than a dangling read.
    std::function<QString()> typed;  // what the box typed into shows
};

// The three ways out under test: Esc, the window's own close, and closing the owner it was opened
// from.
enum class Way { Esc, TitleBar, Owner };

const char* wayName(Way way)
{
    switch (way) {
    case Way::Esc: return "Esc";
    case Way::TitleBar: return "title bar";
    case Way::Owner: return "the window it came from closed";
    }
    return "";
}

class ClosingWhileEntering : public SideRegisters {
protected:
    // Seeds what the windows below look up. Seller 1 (MARTA) and client 10 are the ones contactLog
    // picks. The address lets "one changed" edit an existing row. Activity code 1 keeps the new
    // code 7 from clashing.
    void SetUp() override
    {
        SideRegisters::SetUp();
        contacts::createContactTables(*company);
        contacts::createMeasurementTables(*company);
        insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", 1}, {"NOME_VENDE", "MARTA"}});
        insertClient(company, 1, 10, "MARIA SILVA", {{"CIDADE", "Porto Alegre"}, {"Cod_Vend1", 1}});
        addCatalogue();
        addAddress(10, 1, "RUA DA PRAIA");
        insertRow(company, "RamoAtiv.DB", {{"Codigo", 1}, {"Descricao", "COMERCIO"}});
    }
    void TearDown() override
    {
        // Deletes the owner from the last freshOwner call; when none was made it is still null and
        // the delete does nothing.
        delete owner;
        SideRegisters::TearDown();
    }

    // The window the one under test is opened from (the register, for its side windows).
    QWidget* freshOwner()
    {
        // Each case gets its own visible owner, because the Owner way leaves the previous one
        // closed.
        delete owner;
        owner = new QWidget;
        owner->setWindowTitle("Cadastro de clientes");
        owner->show();
        return owner;
    }
    static void bringUp(QWidget* w)
    {
        w->show();
        // Activating the window and flushing events lets the following focus and key clicks reach
        // it as they would for a user.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    static void type(QWidget* box, const QString& text)
    {
        // Focus is set first so the box is the focus widget that closeBy sends Esc to.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    static std::function<QString()> textOf(QLineEdit* box)
    {
        // "<gone>" differs from any typed text, so a box deleted by a close makes the equality
        // checks fail instead of crashing.
        return [box = QPointer<QLineEdit>(box)] { return box ? box->text() : QString("<gone>"); };
    }

    // The contact window on client 10's log, as MARTA.
    TFoCadContatoCliente* contactLog(QWidget* parent)
    {
        // Picks seller "1", confirms, then picks client "10" and opens its contacts. This relies
        // on the rows seeded in SetUp.
        auto* w = new TFoCadContatoCliente(company, company, parent);
        bringUp(w);
        selectRow(w->GridVendedor, 0, "1");
        click(w->BotaoOK);
        selectRow(w->GridClientes, 0, "10");
        click(w->BotaoContatos);
        return w;
    }

    // One window under test, with how to leave it mid-entry and how to read back its table.
    struct Window {
        const char* name;
        // Passed to PendingEntries::question to build the exact confirmation text the window is
        // expected to ask.
        QString list;  // what the question calls the list
        // Only for these is Esc tried; the other windows are run with the title bar and owner ways
        // only.
        bool dialog;   // Esc is a way out
        std::function<Opened(QWidget* owner)> open;
        // Read before and after each close. Equality shows that no row was inserted or changed.
        std::function<QStringList()> rows;  // what the window's table holds
    };

    QList<Window> windows()
    {
        return {
            {"additional addresses, a new one", "Endereços", true,
             [this](QWidget* parent) {
                 // Each opener leaves its window with a row in insert or edit mode and some text
                 // typed, then returns a reader for that text.
                 auto* w = new contacts::TfoCadEnderecos(company, company, parent);
                 bringUp(w);
                 w->EdPesqCodigo->setText("10");
                 click(w->BtVerEnderecos);
                 click(w->BtIncluir);
                 type(w->EdEndereco, "RUA NOVA");
                 return Opened{w, textOf(w->EdEndereco)};
             },
             [this] { return tableRows("Endereco.DB", {"Cod_Clifor", "Codigo", "Endereco"}); }},
            {"additional addresses, one changed", "Endereços", true,
             [this](QWidget* parent) {
                 auto* w = new contacts::TfoCadEnderecos(company, company, parent);
                 bringUp(w);
                 w->EdPesqCodigo->setText("10");
                 click(w->BtVerEnderecos);
                 click(w->BtAlterar);
                 // Cleared first because keyClicks appends, and the box already shows the existing
                 // address being edited.
                 w->EdEndereco->clear();
                 type(w->EdEndereco, "RUA MUDADA");
                 return Opened{w, textOf(w->EdEndereco)};
             },
             [this] { return tableRows("Endereco.DB", {"Cod_Clifor", "Codigo", "Endereco"}); }},
            {"e-mails", "Emails", true,
             [this](QWidget* parent) {
                 // 1 and 10 are the same pair the client was seeded with in SetUp.
                 auto* w = new contacts::TFoCadEmailsClifor(1, 10, company, company, parent);
                 bringUp(w);
                 click(w->BtIncluir);
                 type(w->EdEmail, "novo@exemplo.com.br");
                 return Opened{w, textOf(w->EdEmail)};
             },
             [this] { return tableRows("Nfe_email_clientes.DB", {"Cliente", "Ordem", "Email"}); }},
            {"garment measurements", "Medidas", true,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadastroCliFor_MedidasConfec(1, 10, "MARIA SILVA", company, parent);
                 bringUp(w);
                 // No insert button is clicked here; typing into the reference box is what leaves
                 // a row being entered.
                 type(w->box("Jqt_Referencia"), "JQ-9");
                 return Opened{w, textOf(w->box("Jqt_Referencia"))};
             },
             [this] { return tableRows("Clifor_MedidasConfec.DB", {"Cod_clifor", "Jqt_Referencia"}); }},
            {"payment terms per CFOP", "Cadastro de Condições de Pagamento por CFOP", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TfoCadCondPgtoPorFornCFOP("FORNECEDOR UM", company, parent);
                 bringUp(w);
                 click(w->BtIncluir);
                 type(w->EdCFOP, "1102");
                 return Opened{w, textOf(w->EdCFOP)};
             },
             [this] { return tableRows("ConPagPorFornCFOP.DB", {"Filial", "CFOP", "ComplCFOP"}); }},
            {"equipment types", "Cadastro de Tipos de Equipamento", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadTipoEquipamento(company, parent);
                 bringUp(w);
                 click(w->BotaoIncluir);
                 type(w->EdDescricao, "Bomba");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("EquiTipo.db", {"Codigo", "Descricao"}); }},
            {"equipment types, one changed", "Cadastro de Tipos de Equipamento", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadTipoEquipamento(company, parent);
                 bringUp(w);
                 // Selects the existing row by its description (column 1) so that BotaoAlterar
                 // edits it.
                 selectRow(w->DBGrid1, 1, "Compressor");
                 click(w->BotaoAlterar);
                 // Cleared first, as with the changed address, so the box holds only the new
                 // description.
                 w->EdDescricao->clear();
                 type(w->EdDescricao, "Compressor de ar");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("EquiTipo.db", {"Codigo", "Descricao"}); }},
            {"equipment brands", "Cadastro de Marcas de Equipamento", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadMarcaEquipamento(company, parent);
                 bringUp(w);
                 click(w->BotaoIncluir);
                 type(w->EdDescricao, "Chiaperini");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("EquiMarc.db", {"Codigo", "Descricao"}); }},
            {"equipment models", "Cadastro de Modelos de Equipamento", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadModeloEquipamento(company, parent);
                 bringUp(w);
                 click(w->BotaoIncluir);
                 type(w->EdDescricao, "MSV 40");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("EquiMode.db", {"Codigo", "Descricao"}); }},
            {"equipment catalogue", "Cadastro de Equipamentos", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadEquipamento(company, parent);
                 bringUp(w);
                 click(w->BotaoIncluir);
                 type(w->EdDescricao, "Compressor novo");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("Equipto2.db", {"Cod_Equip", "Descricao"}); }},
            {"clients' equipment", "Cadastro de Equipamentos de Cliente", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TFoCadEquipamentoCliente(company, company, parent);
                 bringUp(w);
                 // Called directly as the grid's double-click handler, with 0 passed, before the
                 // insert is started.
                 w->ClienteDblClick(0);
                 click(w->BotaoIncluir);
                 type(w->EdNumSerie, "A-9");
                 return Opened{w, textOf(w->EdNumSerie)};
             },
             [this] { return tableRows("EquipCli.db", {"Cod_CliFor", "Seq_Equip", "NumSerie"}); }},
            {"business activities", "Ramos de Atividade", false,
             [this](QWidget* parent) {
                 auto* w = new contacts::TfoCadRamoAtividade(company, parent);
                 bringUp(w);
                 // Queued before the click because the insert asks for a code through an input
                 // dialog. 7 avoids the seeded code 1.
                 dialogs.expectInput("Codigo", QStringLiteral("7"));
                 click(w->BtIncluir);
                 type(w->EdDescricao, "INDUSTRIA");
                 return Opened{w, textOf(w->EdDescricao)};
             },
             [this] { return tableRows("RamoAtiv.DB", {"Codigo", "Descricao"}); }},
            {"the contact log's contacts", "Contatos", false,
             [this](QWidget* parent) {
                 TFoCadContatoCliente* w = contactLog(parent);
                 click(w->BotaoIncluir);
                 type(w->MmObservacoes, "Ligar de novo");
                 // The observations box is a QPlainTextEdit, so textOf does not fit; the same null
                 // guard is written inline.
                 return Opened{w, [m = QPointer<QPlainTextEdit>(w->MmObservacoes)] {
                                   return m ? m->toPlainText() : QString("<gone>");
                               }};
             },
             [this] { return tableRows("Contatos.db", {"Cod_CliFor", "NumContato", "Observacoes"}); }},
            {"the contact log's persons", "Pessoas", false,
             [this](QWidget* parent) {
                 TFoCadContatoCliente* w = contactLog(parent);
                 // The person buttons and name box are on the Pessoas tab, which must be current
                 // before inserting.
                 w->PageControl1->setCurrentWidget(w->TabPessoas);
                 click(w->BotaoIncluirPessoa);
                 type(w->EdNome, "JOSE COMPRADOR");
                 return Opened{w, textOf(w->EdNome)};
             },
             [this] { return tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia", "Nome"}); }},
            // The history views are the contact window's: closing it is closing theirs.
            {"the client history's visits", "Visitas", false,
             [this](QWidget* parent) {
                 // The same steps as contactLog, but it opens the visits view instead of the
                 // contacts one.
                 auto* w = new TFoCadContatoCliente(company, company, parent);
                 bringUp(w);
                 selectRow(w->GridVendedor, 0, "1");
                 click(w->BotaoOK);
                 selectRow(w->GridClientes, 0, "10");
                 click(w->BotaoVisitas);
                 click(w->BotaoIncluirVisita);
                 type(w->EdObsVisita1, "Levado o catalogo");
                 return Opened{w, textOf(w->EdObsVisita1)};
             },
             [this] { return tableRows("VISITAS.DB", {"Cod_Clifor", "DATA_VISIT", "Obs_Visit1"}); }},
        };
    }

    // Triggers the chosen way out and then flushes events, so that the question and any hiding are
    // done before the caller checks.
    void closeBy(Way way, QWidget* window)
    {
        switch (way) {
        case Way::Esc: {
            QWidget* focused = window->focusWidget();
            // Esc goes to the focus widget, normally the box just typed into, as a real key press
            // would. It falls back to the window itself.
            QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
            break;
        }
        case Way::TitleBar:
            window->close();
            break;
        case Way::Owner:
            // Closes the owner rather than the window, so the question must come from the window's
            // reaction to its owner closing.
            owner->close();
            break;
        }
        QApplication::processEvents();
    }

    QWidget* owner = nullptr;
};

TEST_F(ClosingWhileEntering, EveryWayOutAsksAndKeepsOrDropsTheRowAsAnswered)
{
    for (const Window& c : windows()) {
        for (Way way : {Way::Esc, Way::TitleBar, Way::Owner}) {
            // Esc is only tried on windows marked as dialogs.
            if (way == Way::Esc && !c.dialog)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + wayName(way));
            // Captured before opening, so the comparisons below also catch a row written while the
            // window was being set up.
            const QStringList before = c.rows();

            // Kept: the window stays with what was typed, and so does the one it came from.
            Opened o = c.open(freshOwner());
            ASSERT_TRUE(o.window);
            const QString typed = o.typed();
            // Non-empty text makes the later "still shows what was typed" check meaningful.
            ASSERT_FALSE(typed.isEmpty());
            // Queued before the close; answering No must cancel it.
            dialogs.expectDlg(PendingEntries::question(c.list), MsgKind::Confirmation, Answer::No);
            closeBy(way, o.window);
            // Asserted rather than expected, because the next lines dereference the window.
            ASSERT_TRUE(o.window);
            EXPECT_TRUE(o.window->isVisible());
            EXPECT_TRUE(owner->isVisible());
            EXPECT_EQ(o.typed(), typed);
            EXPECT_EQ(c.rows(), before);

            // Given up: nothing of the row is written and the window goes (with the one it
            // came from, when that was closed).
            dialogs.expectDlg(PendingEntries::question(c.list), MsgKind::Confirmation, Answer::Yes);
            closeBy(way, o.window);
            // The window must still exist after Yes, only hidden, since it is reused below.
            ASSERT_TRUE(o.window);
            EXPECT_FALSE(o.window->isVisible());
            // Only the Owner way closes the owner, e.g. TitleBar leaves it visible while Owner
            // leaves it hidden.
            EXPECT_EQ(owner->isVisible(), way != Way::Owner);
            EXPECT_EQ(c.rows(), before);

            // With nothing being entered any more, the window closes unasked.
            bringUp(o.window);
            // No question is queued here, so this close must go through without asking.
            o.window->close();
            EXPECT_FALSE(o.window->isVisible());
        }
    }
}

// One window with two rows pending at once. It is asked once per pending row, contacts before
// persons, and any No keeps the window and both rows, including the one answered Yes.
TEST_F(ClosingWhileEntering, TheContactWindowAsksAboutEachRowItHoldsAndOneKeptKeepsAll)
{
    // Only key columns are compared, which is enough to see whether a row was added.
    const QStringList contacts = tableRows("Contatos.db", {"Cod_CliFor", "NumContato"});
    const QStringList persons = tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia"});
    TFoCadContatoCliente* w = contactLog(freshOwner());
    click(w->BotaoIncluir);
    type(w->MmObservacoes, "Ligar de novo");
    // Switches tabs while the contact is still pending, so that both entries are open at the time
    // of the close.
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    click(w->BotaoIncluirPessoa);
    type(w->EdNome, "JOSE COMPRADOR");

    // The contact given up, the person kept: both stay.
    dialogs.expectDlg(PendingEntries::question("Contatos"), MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg(PendingEntries::question("Pessoas"), MsgKind::Confirmation, Answer::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->MmObservacoes->toPlainText(), "Ligar de novo");
    EXPECT_EQ(w->EdNome->text(), "JOSE COMPRADOR");
    // The contact answered Yes is still being entered, because the close as a whole was refused.
    EXPECT_TRUE(common::entering(w->contact()));
    EXPECT_TRUE(common::entering(w->person()));

    // Both given up: the window closes and neither table gains a row.
    dialogs.expectDlg(PendingEntries::question("Contatos"), MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg(PendingEntries::question("Pessoas"), MsgKind::Confirmation, Answer::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(tableRows("Contatos.db", {"Cod_CliFor", "NumContato"}), contacts);
    EXPECT_EQ(tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia"}), persons);
}

}  // namespace
