// The contact log window: the chooser, the client list, the contacts with their access
// code, the persons, the equipment, the keys, and a second workstation numbering a
// contact at the same moment (tests/helpers/contacts_peer).

#include "ContactsFixture.h"
#include "desktop/Dates.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/TextReport.h"
#include "reports/ui/AgendaPanel.h"
#include "reports/PrintAnswers.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "contacts/ui/ContatoCliente.h"
#include "common/ui/ListPanel.h"
#include "desktop/ui/Guard.h"
#include "store/Error.h"
#include "store/Query.h"

namespace {

using contacts::TFoCadContatoCliente;
using desktop::Answer;
using desktop::MsgKind;

QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList out;
    // Hidden tabs are skipped, so the list shows the pages the window offers at that moment, for
    // example only "Clientes/Fornec" before a client is opened.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

void clickTitle(QTableView* grid, int column)
{
    QHeaderView* h = grid->horizontalHeader();
    // The click lands 5 pixels into the column's title, halfway down, so the window's own header
    // handling runs as it would for an operator.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

void selectRow(QTableView* grid, int col, const QString& value)
{
    QAbstractItemModel* m = grid->model();
    // All pages are fetched first, so rows beyond the first page can be found too.
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, col).data().toString() == value) {
            // The row is matched on the text of column col, and the current index goes to column 0
            // of that row. A missing value fails the test without stopping it.
            grid->setCurrentIndex(m->index(r, 0));
            return;
        }
    ADD_FAILURE() << "no row " << value.toStdString();
}

QColor background(const QWidget* w)
{
    // The Window colour of the widget's palette; the tests compare it to tell which panel is being
    // edited.
    return w->palette().color(QPalette::Window);
}

void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

class ContatoCliente : public contactsfixture::ContactData {
protected:
    void SetUp() override
    {
        // The salespeople are two of branch 1 and one of branch 2. Client 10 gets two persons and
        // contacts 1, 2 and 5. Only contact 1 has a person and dates, and the gap before 5 shows
        // that new numbers follow the highest.
        ContactData::SetUp();
        addSalesperson(1, 1, "MARTA");
        addSalesperson(1, 2, "JOAO");
        addSalesperson(2, 3, "OUTRA FILIAL");
        insertClient(company, 1, 10, "MARIA SILVA",
                     {{"CIDADE", "Porto Alegre"}, {"TELEFONE1", "5133334444"}, {"TELEFONE2", "5199998888"},
                      {"CGC", "11222333000181"}, {"INSC_EST", "0960001234"}, {"Cod_Vend1", 1}});
        addClient(1, 12, "ANA COSTA", "Canoas");
        addClient(1, 120, "BRUNO LIMA", "Alvorada");
        addPerson(1, 10, 1, "JOSE COMPRADOR");
        addPerson(1, 10, 2, "BETO GERENTE");
        addContact(1, 10, 1, 1, 1, QDate(2024, 4, 2), QDate(2024, 5, 2));
        addContact(1, 10, 2, 1);
        addContact(1, 10, 5, 1);
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown resets the login and the company it was
        // built on.
        w.reset();
        // A test that sets expectNoPassword fails here if the access-code box was asked at all.
        EXPECT_TRUE(password.asked.isEmpty() || !expectNoPassword);
        ContactData::TearDown();
    }
    TFoCadContatoCliente* open()
    {
        w = std::make_unique<TFoCadContatoCliente>(company, company);
        w->show();
        // Focus checks on the window need it active; otherwise focusWidget would not report its
        // fields.
        QApplication::setActiveWindow(w.get());
        return w.get();
    }
    // The chooser's salesperson `vendedor`, then the log of `client`.
    void openLog(int vendedor, int client)
    {
        if (!w)
            open();
        // Column 0 is the code in both grids. The chooser's OK moves on to the client page, where
        // the client is picked.
        selectRow(w->GridVendedor, 0, QString::number(vendedor));
        w->BotaoOK->click();
        selectRow(w->GridClientes, 0, QString::number(client));
        w->BotaoContatos->click();
    }
    void typeDate(QLineEdit* e, const QString& digits)
    {
        e->setFocus();
        // The cursor goes to the start, so the digits fill the date mask from its first position.
        e->setCursorPosition(0);
        QTest::keyClicks(e, digits);
    }
    void setComprador(int client, int number, const QString& nome)
    {
        // The buyer column is set in SQL because the window offers no editor for it.
        store::Query q(company, "UPDATE CONTATOS SET COMPRADOR = :c WHERE FILIAL = 1 AND COD_CLIFOR = :cli AND NUMCONTATO = :n");
        q.bind("c", nome);
        q.bind("cli", client);
        q.bind("n", number);
        q.exec();
    }

    std::unique_ptr<TFoCadContatoCliente> w;
    contactsfixture::ScriptedPassword password;
    bool expectNoPassword = false;
};

TEST_F(ContatoCliente, StepsFromTheChooserToTheLogAndBack)
{
    open();
    EXPECT_EQ(w->windowTitle(), "Cadastro de Cotatos com Clientes / Fornecedores");
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelVendedor);
    EXPECT_EQ(titles(*w->GridVendedor), QStringList({"Código", "Nome"}));
    EXPECT_EQ(yellowTitles(*w->GridVendedor), QStringList{"Código"});
    EXPECT_EQ(column(*w->GridVendedor, 1), QStringList({"MARTA", "JOAO"}));
    clickTitle(w->GridVendedor, 1);
    // Clicking the name title reorders the chooser by name.
    EXPECT_EQ(column(*w->GridVendedor, 1), QStringList({"JOAO", "MARTA"}));

    selectRow(w->GridVendedor, 1, "MARTA");
    w->BotaoOK->click();
    EXPECT_EQ(w->salesperson(), 1);
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelCliente);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
    EXPECT_EQ(titles(*w->GridClientes), QStringList({"Código", "Nome", "Cidade"}));
    EXPECT_EQ(yellowTitles(*w->GridClientes), QStringList{"Código"});
    EXPECT_EQ(column(*w->GridClientes, 0), QStringList({"10", "12", "120"}));
    EXPECT_EQ(QApplication::focusWidget(), w->EdPesqCliente);
    EXPECT_EQ(w->LbNomeCliente->text(), "MARIA SILVA");
    EXPECT_EQ(QStringList({w->EdFone1->text(), w->EdFone2->text(), w->EdCnpj->text(), w->EdInscEst->text()}),
              QStringList({"5133334444", "5199998888", "11222333000181", "0960001234"}));
    clickTitle(w->GridClientes, 2);
    EXPECT_EQ(yellowTitles(*w->GridClientes), QStringList{"Cidade"});
    EXPECT_EQ(column(*w->GridClientes, 2), QStringList({"Alvorada", "Canoas", "Porto Alegre"}));
    // With the filter on, only client 10, the one with contacts, remains.
    w->CkSomenteComContatos->click();
    EXPECT_EQ(column(*w->GridClientes, 0), QStringList{"10"});

    selectRow(w->GridClientes, 0, "10");
    w->BotaoContatos->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList({"Contatos", "Pessoas", "Equipamento"}));
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabContatos);
    EXPECT_EQ(w->LbNomeCliente->text(), "MARIA SILVA");
    EXPECT_EQ(titles(*w->GridContatos), QStringList({"Nº Contato", "Data Contato", "Próx.Contato"}));
    EXPECT_EQ(column(*w->GridContatos, 0), QStringList({"1", "2", "5"}));
    EXPECT_EQ(column(*w->GridContatos, 1).front(), "02/04/2024");
    EXPECT_EQ(column(*w->GridContatos, 2).front(), "02/05/2024");
    EXPECT_EQ(column(*w->GridPessoas, 1), QStringList({"JOSE COMPRADOR", "BETO GERENTE"}));
    // The editor, greyed, shows the selected contact.
    EXPECT_EQ(current(*w->GridContatos, 0), "1");
    EXPECT_EQ(w->CbPessoa->currentText(), "JOSE COMPRADOR");
    EXPECT_EQ(w->EdDataContato->text(), "02/04/2024");
    // Contact 2 has no person and no date, so the editor shows the empty choice and the bare mask.
    selectRow(w->GridContatos, 0, "2");
    EXPECT_EQ(w->CbPessoa->currentText(), "");
    EXPECT_EQ(w->EdDataContato->displayText(), "__/__/____");

    w->PageControl1->setCurrentWidget(w->TabPessoas);
    w->BotaoVoltarPessoas->click();
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabContatos);
    w->BotaoVoltarContatos->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
    w->BotaoVoltarClientes->click();
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelVendedor);

    // Kept when closed; the next showing starts at the chooser again, in code order.
    w->BotaoOK->click();
    w->close();
    w->show();
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelVendedor);
    EXPECT_EQ(yellowTitles(*w->GridVendedor), QStringList{"Código"});
}

TEST_F(ContatoCliente, TheMenuCreatesTheWindowOnceAndKeepsItWhenClosed)
{
    // The window lives in contacts::foCadContatoCliente. A second call after close shows the same
    // object again, and deleting it sets the pointer back to null.
    QWidget* first = contacts::openContatos();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, contacts::foCadContatoCliente);
    first->close();
    EXPECT_EQ(contacts::openContatos(), first);
    EXPECT_TRUE(first->isVisible());
    delete contacts::foCadContatoCliente;
    EXPECT_EQ(contacts::foCadContatoCliente, nullptr);
}

TEST_F(ContatoCliente, NewContactTakesTheNextNumberAndTheChosenSalesperson)
{
    openLog(2, 10);  // JOAO, though the client's own salesperson is MARTA
    // Info is the tooltip colour and face the button colour of the default palette. The panel that
    // has the operator's attention takes info and the other takes face, and Incluir swaps them.
    const QColor info = QPalette().color(QPalette::ToolTipBase);
    const QColor face = QPalette().color(QPalette::Button);
    EXPECT_TRUE(w->PanelLista->isEnabled());
    EXPECT_FALSE(w->PanelEditor->isEnabled());
    EXPECT_EQ(background(w->PanelLista), info);
    EXPECT_EQ(background(w->PanelEditor), face);

    w->BotaoIncluir->click();
    EXPECT_FALSE(w->PanelLista->isEnabled());
    EXPECT_TRUE(w->PanelEditor->isEnabled());
    EXPECT_EQ(background(w->PanelEditor), info);
    EXPECT_EQ(background(w->PanelLista), face);
    EXPECT_EQ(QApplication::focusWidget(), w->CbPessoa);
    EXPECT_EQ(w->EdDataContato->displayText(), "__/__/____");  // no default dates
    w->CbPessoa->setCurrentIndex(w->CbPessoa->findText("BETO GERENTE"));
    typeDate(w->EdDataContato, "02052024");
    typeDate(w->EdProxContato, "09052024");
    w->MmObservacoes->setPlainText("Ligar de manhã.\nFalar do filtro.");
    w->BotaoGravar->click();

    // In "6|2|2", 6 follows the highest number, 5; the first 2 is the salesperson chosen in the
    // chooser, not the client's own 1, and the second 2 is the person picked in the box.
    EXPECT_EQ(contactsOf(1, 10), QStringList({"1|1|1", "2|1|", "5|1|", "6|2|2"}));
    store::Table t(company, "Contatos.db");
    t.open();
    ASSERT_TRUE(t.findKey({1, 10, 6}));
    EXPECT_EQ(t.value("DataContato").toDate(), QDate(2024, 5, 2));
    EXPECT_EQ(t.value("ProxContato").toDate(), QDate(2024, 5, 9));
    EXPECT_EQ(t.value("Observacoes").toString(), "Ligar de manhã.\nFalar do filtro.");
    EXPECT_TRUE(w->PanelLista->isEnabled());
    EXPECT_FALSE(w->PanelEditor->isEnabled());
    EXPECT_EQ(current(*w->GridContatos, 0), "6");

    // The first contact of a client is number 1; "Cancelar" writes nothing.
    w->BotaoVoltarContatos->click();
    selectRow(w->GridClientes, 0, "12");
    w->BotaoContatos->click();
    w->BotaoIncluir->click();
    w->BotaoCancelar->click();
    EXPECT_TRUE(contactsOf(1, 12).isEmpty());
    w->BotaoIncluir->click();
    w->BotaoGravar->click();
    // In "1|2|", the client's first number is 1, the salesperson is still the chooser's 2, and
    // there is no person.
    EXPECT_EQ(contactsOf(1, 12), QStringList{"1|2|"});
}

TEST_F(ContatoCliente, EnterMovesToTheNextFieldButAddsALineInObservacoes)
{
    openLog(1, 10);
    w->BotaoIncluir->click();
    w->EdDataContato->setFocus();
    // Enter moves focus like Tab in the single-line fields; in the notes it inserts a line break
    // instead.
    pressEnter(w->EdDataContato);
    EXPECT_EQ(QApplication::focusWidget(), w->EdProxContato);
    pressEnter(w->EdProxContato);
    EXPECT_EQ(QApplication::focusWidget(), w->MmObservacoes);
    QTest::keyClicks(w->MmObservacoes, "primeira");
    pressEnter(w->MmObservacoes);
    QTest::keyClicks(w->MmObservacoes, "segunda");
    EXPECT_EQ(QApplication::focusWidget(), w->MmObservacoes);
    EXPECT_EQ(w->MmObservacoes->toPlainText(), "primeira\nsegunda");
    w->BotaoCancelar->click();
}

TEST_F(ContatoCliente, DatesAreReadAsTypedAndUnreadableOnesAreRefusedWithNothingWritten)
{
    struct Case {
        QString typed;   // keys pressed in "Data", from its start
        QString refused; // the message; empty: the contact is saved
        QDate stored;
    };
    const QList<Case> cases = {
        {"1/2/2024", "", QDate(2024, 2, 1)},
        {"01022024", "", QDate(2024, 2, 1)},
        {"9/12/2023", "", QDate(2023, 12, 9)},
        {"", "", QDate()},  // untouched: no date
        {"31022024", "'31/02/2024' is not a valid date", QDate()},
        {"1/2/24", "'1_/2_/24__' is not a valid date", QDate()},  // no century is guessed
        {"12", "'12/__/____' is not a valid date", QDate()},
    };
    openLog(1, 12);
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->BotaoIncluir->click();
        if (!c.typed.isEmpty())
            typeDate(w->EdDataContato, c.typed);
        if (!c.refused.isEmpty())
            dialogs.expectDlg(c.refused, MsgKind::Error, Answer::Ok);
        w->BotaoGravar->click();
        if (!c.refused.isEmpty()) {
            // A refused date keeps the row in Insert with the editor open for correction, and
            // nothing reaches the table.
            EXPECT_EQ(w->contact().state(), store::CursorState::Insert);
            EXPECT_TRUE(w->PanelEditor->isEnabled());
            EXPECT_EQ(contactsOf(1, 12).size(), saved);
            w->BotaoCancelar->click();
            continue;
        }
        ++saved;
        ASSERT_EQ(contactsOf(1, 12).size(), saved);
        store::Table t(company, "Contatos.db");
        t.open();
        // Client 12 starts with no contacts, so the count saved so far is also the number of the
        // newest contact.
        ASSERT_TRUE(t.findKey({1, 12, saved}));
        EXPECT_EQ(t.value("DataContato").toDate(), c.stored);
        EXPECT_EQ(t.isNull("DataContato"), !c.stored.isValid());
        EXPECT_EQ(w->EdDataContato->displayText(),
                  c.stored.isValid() ? desktop::formatDate(c.stored) : QString("__/__/____"));
    }
}

TEST_F(ContatoCliente, AlterarAndExcluirDoNothingForAClientWithoutContacts)
{
    setAccessPassword(200, "segredo");
    expectNoPassword = true;
    openLog(1, 12);
    w->BotaoAlterar->click();
    // Client 12 has no contact to change or delete, so neither button asks for the access code or
    // leaves Browse.
    w->BotaoExcluir->click();
    EXPECT_TRUE(password.asked.isEmpty());
    EXPECT_EQ(w->contact().state(), store::CursorState::Browse);
    EXPECT_TRUE(w->PanelLista->isEnabled());
}

TEST_F(ContatoCliente, AlterarAsksCode200WithTheContactInTheAccessLogValues)
{
    setAccessPassword(200, "segredo");
    setComprador(10, 1, "JOSE");
    openLog(1, 10);
    selectRow(w->GridContatos, 0, "1");

    w->BotaoAlterar->click();  // the operator cancels the box
    ASSERT_EQ(password.asked, QList<int>{200});
    // The box receives the audit record: the table, the contact's text as built by
    // contactAuditText, and operation "A".
    EXPECT_EQ(password.audits.front().tabela, "Contatos.DB");
    EXPECT_EQ(password.audits.front().registro, "Cliente: 10   Pessoa: 1   Comprador: JOSE");
    EXPECT_EQ(password.audits.front().operacao, "A");
    // The refused box leaves nothing pending in the shell's audit.
    EXPECT_TRUE(shell::pendingAudit().tabela.isEmpty());
    EXPECT_EQ(w->contact().state(), store::CursorState::Browse);
    EXPECT_FALSE(w->PanelEditor->isEnabled());

    password.typed = "errada";
    dialogs.expectDlg("Senha invalida", MsgKind::Error, Answer::Ok);
    w->BotaoAlterar->click();
    EXPECT_EQ(w->contact().state(), store::CursorState::Browse);

    // "SEGREDO" is accepted for "segredo", so the code is compared without regard to case.
    password.typed = "SEGREDO";
    w->BotaoAlterar->click();
    ASSERT_EQ(w->contact().state(), store::CursorState::Edit);
    EXPECT_EQ(w->CbPessoa->currentText(), "JOSE COMPRADOR");
    EXPECT_EQ(w->EdDataContato->text(), "02/04/2024");
    EXPECT_EQ(w->EdProxContato->text(), "02/05/2024");
    typeDate(w->EdProxContato, "10052024");
    // Index 0 is the empty choice, which stores a null person.
    w->CbPessoa->setCurrentIndex(0);  // nobody
    w->BotaoGravar->click();
    store::Table t(company, "Contatos.db");
    t.open();
    ASSERT_TRUE(t.findKey({1, 10, 1}));
    EXPECT_EQ(t.value("ProxContato").toDate(), QDate(2024, 5, 10));
    EXPECT_TRUE(t.isNull("PessoaContato"));
    EXPECT_EQ(t.value("Comprador").toString(), "JOSE");  // not edited here
    EXPECT_EQ(t.value("Cod_Vend").toInt(), 1);
}

TEST_F(ContatoCliente, ExcluirAsksCode200ThenConfirmation)
{
    setAccessPassword(200, "segredo");
    openLog(1, 10);
    selectRow(w->GridContatos, 0, "2");
    // With nothing typed, the box refuses, and no confirmation is shown.
    w->BotaoExcluir->click();  // refused: nothing else is asked
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(password.audits.back().operacao, "E");
    EXPECT_EQ(password.audits.back().registro, "Cliente: 10   Pessoa:    Comprador: ");

    password.typed = "segredo";
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::No);
    w->BotaoExcluir->click();
    // Answering No keeps all three contacts.
    EXPECT_EQ(contactsOf(1, 10).size(), 3);
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    w->BotaoExcluir->click();
    EXPECT_EQ(contactsOf(1, 10), QStringList({"1|1|1", "5|1|"}));
    EXPECT_EQ(column(*w->GridContatos, 0), QStringList({"1", "5"}));
    // After deleting, focus goes back to the contact grid.
    EXPECT_EQ(QApplication::focusWidget(), w->GridContatos);
}

TEST_F(ContatoCliente, PersonsAreNumberedFromOneAndTheLastNumberIsReused)
{
    openLog(1, 12);
    w->PageControl1->setCurrentWidget(w->TabPessoas);
    const QList<QWidget*> fields{w->EdNome, w->EdCargo, w->EdTelefone, w->EdCelular, w->EdEmail, w->EdAniversario,
                                 w->BotaoGravarPessoa, w->BotaoCancelarPessoa};
    const QList<QWidget*> list{w->GridPessoas, w->BotaoIncluirPessoa, w->BotaoAlterarPessoa, w->BotaoExcluirPessoa,
                               w->BotaoVoltarPessoas};
    // Counts how many of the widgets are enabled; the person form and the person list are enabled
    // in turn, never both.
    auto enabled = [](const QList<QWidget*>& ws) {
        int n = 0;
        for (QWidget* x : ws)
            n += x->isEnabled();
        return n;
    };
    EXPECT_EQ(enabled(fields), 0);
    EXPECT_EQ(enabled(list), list.size());

    auto addPersonNamed = [&](const QString& nome) {
        w->BotaoIncluirPessoa->click();
        EXPECT_EQ(enabled(fields), fields.size());
        EXPECT_EQ(enabled(list), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->EdNome);
        QTest::keyClicks(w->EdNome, nome);
        QTest::keyClicks(w->EdAniversario, "3112x");  // four characters, any text
        w->BotaoGravarPessoa->click();
    };
    addPersonNamed("CARLA");
    addPersonNamed("DANIEL");
    EXPECT_EQ(enabled(fields), 0);
    // Rows come in client and sequence order. Client 10's persons are untouched, and client 12's
    // are numbered 1 and 2 from scratch.
    EXPECT_EQ(tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia", "Nome", "Aniversario"}),
              QStringList({"10|1|JOSE COMPRADOR|", "10|2|BETO GERENTE|", "12|1|CARLA|3112", "12|2|DANIEL|3112"}));

    selectRow(w->GridPessoas, 0, "2");
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    // Deleting person 2, the last, makes the next person 2 again, as the grid then shows.
    w->BotaoExcluirPessoa->click();
    addPersonNamed("EVA");
    EXPECT_EQ(column(*w->GridPessoas, 1), QStringList({"CARLA", "EVA"}));
    EXPECT_EQ(column(*w->GridPessoas, 0), QStringList({"1", "2"}));

    selectRow(w->GridPessoas, 1, "CARLA");
    w->BotaoAlterarPessoa->click();
    EXPECT_EQ(w->EdNome->text(), "CARLA");
    w->EdCargo->setText("Compras");
    w->BotaoGravarPessoa->click();
    // Row 2 is client 12's person 1, because client 10's two persons come first.
    EXPECT_EQ(tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia", "Cargo"}).at(2), "12|1|Compras");

    // The new person is offered to the contacts.
    w->PageControl1->setCurrentWidget(w->TabContatos);
    w->BotaoIncluir->click();
    QStringList offered;
    for (int i = 0; i < w->CbPessoa->count(); ++i)
        offered << w->CbPessoa->itemText(i);
    // The empty first entry is the "nobody" choice, and the person added on the other tab is
    // already offered.
    EXPECT_EQ(offered, QStringList({"", "CARLA", "EVA"}));
    w->BotaoCancelar->click();
}

// A person being added or changed belongs to the open client: the tab bar and "Voltar"
// cannot take the operator to another client until the person is saved or cancelled, and
// "Gravar" then files it under that client (an "Alterar" frees its lock on leaving).
TEST_F(ContatoCliente, APendingPersonKeepsTheOperatorOnItsClient)
{
    struct Case {
        const char* name;
        bool alterar;
    };
    for (const Case& c : {Case{"Incluir", false}, Case{"Alterar", true}}) {
        SCOPED_TRACE(c.name);
        openLog(1, 10);
        w->PageControl1->setCurrentWidget(w->TabPessoas);
        if (c.alterar) {
            selectRow(w->GridPessoas, 0, "2");
            w->BotaoAlterarPessoa->click();
        } else {
            w->BotaoIncluirPessoa->click();
        }
        ASSERT_TRUE(w->EdNome->isEnabled());
        w->EdNome->setText("PENDENTE");

        // The tab bar: "Contatos" (and with it its "Voltar") cannot be reached.
        QTabBar* bar = w->PageControl1->tabBar();
        const int contatos = w->PageControl1->indexOf(w->TabContatos);
        EXPECT_FALSE(w->PageControl1->isTabEnabled(contatos));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(contatos).center());
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TabPessoas);
        // Ctrl+Tab, the keyboard route between tabs, is refused as well.
        QTest::keyClick(w->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TabPessoas);
        EXPECT_FALSE(w->BotaoVoltarContatos->isEnabled());
        w->BotaoVoltarContatos->click();
        // Reached any other way, leaving the client is refused in words.
        dialogs.expectDlg("Grave ou cancele a pessoa em edição antes de sair do cliente.", MsgKind::Warning, Answer::Ok);
        w->BotaoVoltarContatosClick();
        EXPECT_EQ(visibleTabs(w->PageControl1), QStringList({"Contatos", "Pessoas", "Equipamento"}));
        EXPECT_EQ(w->client(), 10);

        w->BotaoGravarPessoa->click();
        EXPECT_TRUE(w->PageControl1->isTabEnabled(contatos));
        const QStringList rows = tableRows("CttCliFo.db", {"Cod_CliFor", "Sequencia", "Nome"});
        // Incluir files the person as 3, after 1 and 2, while Alterar keeps number 2.
        EXPECT_TRUE(rows.contains(c.alterar ? "10|2|PENDENTE" : "10|3|PENDENTE")) << rows.join(' ').toStdString();
        // Nothing was filed under the client whose row the client grid also lists.
        EXPECT_FALSE(rows.join(' ').contains("12|")) << rows.join(' ').toStdString();

        // Saved: the operator leaves and nothing stays locked.
        w->PageControl1->setCurrentWidget(w->TabContatos);
        w->BotaoVoltarContatos->click();
        EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
        store::Table other(company, "CttCliFo.db");
        other.open();
        ASSERT_TRUE(other.findKey({1, 10, c.alterar ? 2 : 3}));
        // A second cursor can edit the row without an exception, so the window holds no lock on
        // it.
        EXPECT_NO_THROW(other.edit());
        other.cancel();
        // The window is rebuilt for the next case, so each case starts from the chooser.
        w.reset();
    }
}

TEST_F(ContatoCliente, ClientSearchMovesByExactCodeOrNamePrefixAndRefusesTextInCodeOrder)
{
    addClient(1, 121, "silvana", "Canoas");
    open();
    w->BotaoOK->click();
    QTest::keyClicks(w->EdPesqCliente, "12");
    EXPECT_EQ(current(*w->GridClientes, 0), "12");
    w->GridClientes->setFocus();
    w->EdPesqCliente->setFocus();  // entering the box empties it
    QTest::keyClicks(w->EdPesqCliente, "120");
    EXPECT_EQ(current(*w->GridClientes, 0), "120");
    w->GridClientes->setFocus();
    w->EdPesqCliente->setFocus();
    // In code order "3a" is refused with an error box, and the current row stays where it was.
    dialogs.expectDlg("'3a' is not a valid integer value", MsgKind::Error, Answer::Ok);
    QTest::keyClicks(w->EdPesqCliente, "3a");
    EXPECT_EQ(current(*w->GridClientes, 0), "120");  // where it was

    clickTitle(w->GridClientes, 1);
    QTest::keyClicks(w->EdPesqCliente, "SIL");
    EXPECT_EQ(current(*w->GridClientes, 1), "silvana");
    // The client's name label follows the row the search lands on.
    EXPECT_EQ(w->LbNomeCliente->text(), "silvana");
}

TEST_F(ContatoCliente, EquipmentTabListsTheClientsUnits)
{
    addCatalogue();
    addUnit(10, 1, 1, "SN-1");
    addUnit(10, 2, 5);  // its model is missing: not listed
    addUnit(12, 1, 2);
    openLog(1, 10);
    w->PageControl1->setCurrentWidget(w->TabEquipamento);
    EXPECT_EQ(titles(*w->GridEquipamento),
              QStringList({"Seq", "Descrição", "Tipo", "Marca", "Modelo", "Nº Série", "Vazão", "Pressão", "Observação"}));
    // Only unit 1 of client 10 is listed. Its second unit has no model, and client 12's unit
    // belongs to another client.
    EXPECT_EQ(column(*w->GridEquipamento, 1), QStringList{"Compressor grande"});
    EXPECT_EQ(column(*w->GridEquipamento, 5), QStringList{"SN-1"});
    w->BotaoVoltarEquipamento->click();
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabContatos);
}

// A second workstation: tests/helpers/contacts_peer, driven line by line.
class Workstation : public testsupport::PeerProcess {
public:
    // The peer gets the data directory, branch 1, the client and the salesperson, in that order,
    // and so works on the same company files.
    Workstation(const QString& dataDir, int client, int vendedor)
        : PeerProcess("contacts_peer", {dataDir, "1", QString::number(client), QString::number(vendedor)})
    {
    }
};

TEST_F(ContatoCliente, TwoWorkstationsNumberingTheSameContactTheSecondGravarIsRefusedAndKeepsTheRow)
{
    openLog(2, 10);
    Workstation other(companyDir, 10, 1);
    w->BotaoIncluir->click();
    // Incluir in the window does not hold number 6: the peer, asked next, also computes 6 and
    // saves it first.
    EXPECT_EQ(other.ask("incluir"), "NUMBER 6");
    EXPECT_EQ(other.ask("gravar"), "SAVED");

    w->MmObservacoes->setPlainText("Retornar amanhã");
    dialogs.expectDlg("Key violation.", MsgKind::Error, Answer::Ok);
    // The window's own 6 then violates the key.
    w->BotaoGravar->click();
    EXPECT_EQ(w->contact().state(), store::CursorState::Insert);
    EXPECT_TRUE(w->PanelEditor->isEnabled());
    EXPECT_EQ(w->MmObservacoes->toPlainText(), "Retornar amanhã");
    EXPECT_EQ(contactsOf(1, 10).back(), "6|1|");  // the other workstation's

    w->BotaoCancelar->click();
    EXPECT_EQ(w->contact().state(), store::CursorState::Browse);
    EXPECT_EQ(column(*w->GridContatos, 0), QStringList({"1", "2", "5", "6"}));
    // Trying again gives the next number.
    w->BotaoIncluir->click();
    w->BotaoGravar->click();
    // In "7|2|", a new Incluir reads the highest number again, now 6, and keeps the window's
    // salesperson 2.
    EXPECT_EQ(contactsOf(1, 10).back(), "7|2|");
}

}  // namespace

namespace {

TEST_F(ContatoCliente, ImprimirAgendaPrintsTheChosenSalespersonsAgendaAndComesBack)
{
    open();
    selectRow(w->GridVendedor, 1, "MARTA");
    w->BotaoImprimirAgenda->click();
    ASSERT_EQ(w->Paginas->currentWidget(), w->PaginaAgenda);
    EXPECT_TRUE(w->PanelAgenda->isVisible());
    EXPECT_EQ(w->PanelAgenda->EdVendedor->text(), "MARTA");
    EXPECT_EQ(QApplication::focusWidget(), w->PanelAgenda->EdDataInicial);
    w->PanelAgenda->BotaoFechar->click();
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelVendedor);

    testsupport::TempHome printHome;
    // The print state is reset before and after, so the file override does not leak into other
    // tests.
    reports::printState() = reports::PrintState{};
    reports::printState().outputFileOverride = printHome.file("agenda.txt");
    // The print dialog is answered in advance; the emission confirmation is then expected as a
    // scripted dialog.
    printanswers::answerPrintDialog();
    dialogs.expectDlg("Confirma Emissao", desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    w->BotaoImprimirAgenda->click();
    w->PanelAgenda->EdDataInicial->setText("01/04/2024");
    w->PanelAgenda->EdDataFinal->setText("31/05/2024");
    w->PanelAgenda->BotaoImprimir->click();
    reports::printState() = reports::PrintState{};

    // After printing, the window returns to the chooser.
    EXPECT_EQ(w->Paginas->currentWidget(), w->PanelVendedor);
    QFile out(printHome.file("agenda.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    EXPECT_TRUE(text.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/04/2024 A 31/05/2024"));
    EXPECT_TRUE(text.contains("Vendedor: MARTA"));
    EXPECT_TRUE(text.contains("MARIA SILVA"));
    EXPECT_TRUE(text.contains("JOSE COMPRADOR"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

// The database goes away in the middle of a handler: at once, or right after its write, when
// the handler reads its list again. Each handler shows the store's text behind its prefix,
// the window stays usable, and nothing reaches the program's last resort.
TEST_F(ContatoCliente, HandlersShowAFailingDatabaseAndTheWindowGoesOn)
{
    const QString gone = QStringLiteral("server closed the connection unexpectedly");
    struct Case {
        const char* name;
        std::function<void()> before;  // with the database still there
        const char* after;             // the database goes after this statement ("": at once)
        std::function<void()> act;
        const char* prefix;
        std::function<void()> check;  // with the database back
    };
    setAccessPassword(200, "segredo");
    const Case cases[] = {
        {"Gravar of a new contact, then the list",
         [&] {
             w->BotaoIncluir->click();
             typeDate(w->EdDataContato, "02052024");
         },
         "COMMIT", [&] { w->BotaoGravar->click(); }, "Erro ao gravar : ",
         [&] { EXPECT_EQ(contactsOf(1, 10).size(), 4); }},
        {"Excluir, then the list",
         [&] {
             selectRow(w->GridContatos, 0, "5");
             password.typed = "segredo";
             dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
         },
         "DELETE", [&] { w->BotaoExcluir->click(); }, "Erro ao excluir : ",
         [&] { EXPECT_EQ(contactsOf(1, 10).size(), 3); }},
        {"Cancelar of a new contact", [&] { w->BotaoIncluir->click(); }, "",
         [&] { w->BotaoCancelar->click(); }, "Erro ao cancelar : ",
         [&] { EXPECT_EQ(w->contact().state(), store::CursorState::Browse); }},
        {"Incluir", [] {}, "", [&] { w->BotaoIncluir->click(); }, "Erro ao incluir : ",
         [&] { EXPECT_EQ(w->contact().state(), store::CursorState::Browse); }},
        {"the history's visits", [] {}, "", [&] { w->BotaoVisitas->click(); }, "Erro ao ler a lista : ", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window, so a failure left behind by one case cannot affect the
        // next.
        w.reset();
        openLog(1, 10);
        c.before();
        // An empty after makes the trace throw from the handler's first statement.
        bool failing = *c.after == 0;
        // The flag is checked before the match, so the statement that matches after still runs and
        // only the ones after it fail. For Gravar the COMMIT goes through and its check finds 4
        // contacts. For Excluir the DELETE runs but what follows fails, and all 3 contacts are
        // still there.
        company->setTrace([&](const QString& sql) {
            if (failing)
                throw store::Error(store::Error::Kind::General, gone);
            if (sql.trimmed().startsWith(QLatin1String(c.after), Qt::CaseInsensitive))
                failing = true;
        });
        // Failures that reached the application's last resort are counted before the handler runs
        // and compared after it.
        const int escaped = desktop::Application::escapedFailures();
        const qsizetype shown = dialogs.shown().size();
        // Every error box of the handler is recorded here (a write that went through, then
        // its list, may each tell of the failure); the test checks them below.
        dialogs.setReportsFailures(false);
        EXPECT_NO_THROW(c.act());
        dialogs.setReportsFailures(true);
        company->setTrace({});
        EXPECT_TRUE(failing) << "the database never went";
        EXPECT_EQ(desktop::Application::escapedFailures(), escaped) << "a failure escaped its handler";
        QStringList errors;
        for (const auto& d : dialogs.shown().mid(shown))
            if (d.kind == MsgKind::Error)
                errors << d.text;
        EXPECT_FALSE(errors.isEmpty()) << "the failure was never shown";
        // The handler's own prefix, or the store's text alone where the write itself failed.
        for (const QString& text : errors)
            EXPECT_TRUE(text == QString::fromUtf8(c.prefix) + gone || text == gone) << text.toStdString();
        // Every dialog the case scripted must have been shown, and the script is cleared for the
        // next case.
        EXPECT_TRUE(dialogs.allUsed());
        dialogs.clear();
        c.check();
        EXPECT_TRUE(w->isVisible());
    }
}

}  // namespace
