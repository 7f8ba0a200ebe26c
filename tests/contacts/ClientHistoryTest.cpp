// The client's history on the contact log: the payment-term text, the open orders' fixed-point
// balances, the movement's reading of the typed period and history codes and its walk of the
// invoices, the visits' numbering by key, and the window's views driven as the operator
// does (the access code of the credit view, a duplicate visit, bad input in the movement),
// with a second workstation writing the same visit (tests/helpers/contacts_peer).

#include "ContactsFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/SuiteTables.h"
#include "common/ui/ListPanel.h"
#include "contacts/ClientHistory.h"
#include "contacts/ui/ContatoCliente.h"
#include "desktop/Clock.h"
#include "store/Error.h"
#include "store/Query.h"

namespace {

using contacts::MovementOrder;
using contacts::MovementRequest;
using contacts::TFoCadContatoCliente;
using desktop::Answer;
using desktop::MsgKind;

// Texts of the visible tabs, in tab order; each view of the window shows exactly one tab.
QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

void selectRow(QTableView* grid, int col, const QString& value)
{
    QAbstractItemModel* m = grid->model();
    // Rows are fetched to the end first, since the model may load lazily and a wanted row could
    // still be unloaded.
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, col).data().toString() == value) {
            // The first matching row becomes current; if none matches the test fails but goes on
            // with the selection unchanged.
            grid->setCurrentIndex(m->index(r, 0));
            return;
        }
    ADD_FAILURE() << "no row " << value.toStdString();
}

class ClientHistory : public contactsfixture::ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        // Order, invoice, visit and service tables come from the suite's module list and are
        // created in the company store.
        common::registerSuiteModuleTables();
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def);
        // A fixed clock makes "today" known, so new visits and the tests' expected dates agree.
        desktop::setClock(&clock);
        addSalesperson(1, 1, "MARTA");
        addSalesperson(1, 2, "JOAO");
        // Client 10's own salesperson is JOAO (2); the log is opened as MARTA (1).
        insertClient(company, 1, 10, "MARIA SILVA",
                     {{"CIDADE", "Porto Alegre"}, {"Cod_Vend1", 2}, {"LIMITCRED", 1500.5}, {"MAXDIASATR", 15},
                      {"DTINILIMAT", QDate(2024, 1, 10)}, {"DT_VALCONC", QDate(2024, 12, 31)}, {"MaxDiasPrz", 90},
                      {"OBSERVCRED", "Pagar sempre no boleto"}, {"Cod_Conc", 2}, {"Vct_Codigo", 3}});
        addClient(1, 12, "ANA COSTA", "Canoas");
        insertRow(company, "Conceito.DB",
                  {{"Cod_Conc", 2}, {"DESC_CONC", "REGULAR"}, {"MSG_TELA", "Consultar antes"}, {"DESC_NF", 2.5},
                   {"DESC_DUPL", 1.0}});
        // Term 3 has days 30, 60 and 90 with an empty third slot between them.
        addTerm(1, 3, {30, 60, QVariant(), 90});
    }
    void TearDown() override
    {
        // The window is destroyed before the clock is cleared and the base fixture torn down, so
        // it never outlives them.
        w.reset();
        desktop::setClock(nullptr);
        ContactData::TearDown();
    }

    void addTerm(int filial, int code, const QVariantList& days)
    {
        QVariantMap row{{"Filial", filial}, {"Vct_Codigo", code}};
        // Day i goes into column Vct_Venc(i+1); a null day leaves its column unset rather than
        // writing an empty value.
        for (int i = 0; i < days.size(); ++i)
            if (!days.at(i).isNull())
                row.insert(QStringLiteral("Vct_Venc%1").arg(i + 1), days.at(i));
        insertRow(company, "Vencto.DB", row);
    }
    void addOrder(int client, int number, const QDate& issued, const QVariantList& balances, int filial = 1)
    {
        insertRow(company, "PDCPS.DB",
                  {{"FILIAL", filial}, {"SISTEMA", "0"}, {"NUM_PDCP", number}, {"COD_CLIFOR", client},
                   {"DT_EMISSAO", issued}, {"VLR_PDCP", 100.0}});
        // Items are numbered from 1 and each gets one balance; a null balance is stored as a null
        // Saldo.
        int item = 0;
        for (const QVariant& saldo : balances)
            insertRow(company, "Pdcpi.DB",
                      {{"Filial", filial}, {"SISTEMA", "0"}, {"Num_Pdcp", number}, {"Cod_Clifor", client},
                       {"Num_Item", ++item}, {"DESCR_PROD", QStringLiteral("ITEM %1").arg(item)}, {"Saldo", saldo}});
    }
    // An invoice with one item per (description, quantity, price).
    void addInvoice(int number, int client, const QDate& entry, int history,
                    const QList<std::tuple<QString, double, double>>& items, int filial = 1)
    {
        insertRow(company, "NOTAS.DB",
                  {{"Filial", filial}, {"Num_Nota", number}, {"Tipo_Nota", 1}, {"Cod_Clifor", client},
                   {"Dt_Entrada", entry}, {"Est_Hist", history}});
        // Items are numbered from 1 and the product code is 100 plus the item number, so an
        // invoice's first item has product code 101.
        int item = 0;
        for (const auto& [descr, qty, price] : items)
            insertRow(company, "notai.DB",
                      {{"Filial", filial}, {"Num_Nota", number}, {"Tipo_Nota", 1}, {"Cod_Clifor", client},
                       {"DT_ENTRADA", entry}, {"Num_Item", ++item}, {"Cod_Reduz", 100 + item}, {"DESCR_PROD", descr},
                       {"QUANTIDADE", qty}, {"PRECO_UNIT", price}, {"Formula", "F1"}, {"Cod_Venda", "V"}});
    }
    void addVisit(int vendedor, int client, const QDate& on, const QString& note)
    {
        insertRow(company, "VISITAS.DB",
                  {{"Filial", 1}, {"Cod_Vende", vendedor}, {"Cod_Clifor", client}, {"DATA_VISIT", on},
                   {"Obs_Visit1", note}});
    }
    QStringList visits()
    {
        // Rows come as salesperson|client|date|note, the date in ISO form.
        return tableRows("VISITAS.DB", {"Cod_Vende", "Cod_Clifor", "DATA_VISIT", "Obs_Visit1"});
    }

    // The window on the client list as MARTA, `client` selected.
    TFoCadContatoCliente* openList(int client)
    {
        w = std::make_unique<TFoCadContatoCliente>(company, company);
        w->show();
        QApplication::setActiveWindow(w.get());
        // The list opens by choosing salesperson 1 in the first grid and confirming, then the
        // client is picked in the second.
        selectRow(w->GridVendedor, 0, "1");
        w->BotaoOK->click();
        selectRow(w->GridClientes, 0, QString::number(client));
        return w.get();
    }

    // Every new visit in these tests takes this clock's day.
    desktop::FixedClock clock{QDateTime(QDate(2024, 5, 2), QTime(10, 0))};
    std::unique_ptr<TFoCadContatoCliente> w;
    // Scripted password prompt: it records the access codes asked and audits passed, and answers
    // from its queue or from the typed text.
    contactsfixture::ScriptedPassword password;
};

// ---- The logic ----

TEST_F(ClientHistory, PaymentTermTextJoinsTheDaysThatAreNotEmpty)
{
    // Term 4 has only a first day, term 5 an empty first and a second, and term 6 belongs to
    // branch 2.
    addTerm(1, 4, {28});
    addTerm(1, 5, {QVariant(), 45});
    addTerm(2, 6, {10, 20});
    struct Case {
        int filial;
        QVariant code;
        QString text;
    } cases[] = {
        {1, 3, "30 / 60 / 90"},  // the empty third day is left out, not shown as " /  / "
        {1, 4, "28"},
        {1, 5, " / 45"},         // the first day is always taken, even empty
        {1, 6, ""},              // another branch's term
        {1, 99, ""},             // no such term
        {1, QVariant(), ""},     // a client without a term
    };
    for (const Case& c : cases)
        EXPECT_EQ(contacts::paymentTermText(company, c.filial, c.code), c.text) << c.code.toString().toStdString();
}

TEST_F(ClientHistory, OpenOrdersAreThoseWhoseBalancesDoNotAddUpToZero)
{
    // Order 1's balances cancel out; order 2's negative balance still counts as something open.
    addOrder(10, 1, QDate(2024, 4, 1), {10.0, -10.0});       // nothing left: hidden
    addOrder(10, 2, QDate(2024, 4, 2), {-5.0});              // more delivered than ordered: shown
    // These three doubles do not add to exactly zero in floating point, so only a fixed-point sum
    // hides this order.
    addOrder(10, 3, QDate(2024, 4, 3), {0.1, 0.2, -0.3});    // zero in fixed point, not in floating point
    addOrder(10, 4, QDate(2024, 4, 4), {});                  // no items: nothing to deliver
    addOrder(10, 5, QDate(2024, 4, 5), {0.0001});            // the smallest balance still counts
    addOrder(10, 6, QDate(2024, 4, 6), {3.0, QVariant()});   // an empty balance adds nothing
    addOrder(12, 7, QDate(2024, 4, 7), {4.0});               // another client
    addOrder(10, 8, QDate(2024, 4, 8), {4.0}, 2);            // another branch
    QStringList numbers;
    // The orders come back as maps keyed by lower-case column names.
    for (const QVariantMap& o : contacts::openOrders(company, 1, 10))
        numbers << o.value("num_pdcp").toString();
    EXPECT_EQ(numbers, QStringList({"6", "5", "2"}));  // newest issue first
    // Read only: every order and item is still there.
    EXPECT_EQ(tableRows("PDCPS.DB", {"NUM_PDCP"}).size(), 8);
    EXPECT_EQ(tableRows("Pdcpi.DB", {"Num_Item"}).size(), 11);
}

TEST_F(ClientHistory, MovementInputIsReadBeforeAnythingRuns)
{
    struct Case {
        QString from, to;
        std::array<QString, 3> histories;
        QString error;  // empty: read
        std::array<int, 3> read{};
    } cases[] = {
        {"01/01/2024", "31/12/2024", {"1", "0", "0"}, "", {1, 0, 0}},
        {"01/01/2024", "31/12/2024", {"257", "0", "65535"}, "", {1, 0, 255}},  // the low byte
        {"01/01/2024", "31/12/2024", {"-1", "256", " 12 "}, "", {255, 0, 12}},
        {"01/01/2024", "31/12/2024", {"1", "x", "0"}, "Histórico 2 inválido: 'x' não é um número"},
        {"01/01/2024", "31/12/2024", {"1", "0", ""}, "Histórico 3 inválido: '' não é um número"},
        {"01/01/2024", "31/12/2024", {"1,5", "0", "0"}, "Histórico 1 inválido: '1,5' não é um número"},
        {"  /  /    ", "31/12/2024", {"1", "0", "0"}, "Data inicial do período inválida: '/  /'"},
        {"01/01/2024", "31/02/2024", {"1", "0", "0"}, "Data final do período inválida: '31/02/2024'"},
    };
    for (const Case& c : cases) {
        // The request is either read whole or refused with a single error text, before any query
        // runs.
        const auto r = contacts::readMovementRequest(c.from, c.to, c.histories, MovementOrder::Date);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<MovementRequest>(r)) << std::get<QString>(r).toStdString();
            const MovementRequest& m = std::get<MovementRequest>(r);
            // Only the low byte of each code is kept: 257 reads 1, 65535 and -1 read 255, 256
            // reads 0, and spaces around a code are allowed.
            EXPECT_EQ(m.histories, c.read) << c.histories[0].toStdString();
            EXPECT_EQ(m.from, QDate(2024, 1, 1));
            EXPECT_EQ(m.to, QDate(2024, 12, 31));
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.error.toStdString();
            // The error names the 1-based history box or the date, and quotes the text; the blank
            // masked date is quoted trimmed.
            EXPECT_EQ(std::get<QString>(r), c.error);
        }
    }
}

TEST_F(ClientHistory, ItemTotalsAreFixedPointRoundedHalfAwayFromZero)
{
    struct Case {
        // Currency is an integer scaled by 10000, so 1.0 is 10000, as 10000 × 10000 giving 10000
        // shows.
        common::Currency qty, price, total;
    } cases[] = {
        {25000, 33333, 83333},      // 2.5 × 3.3333 = 8.33325 → 8.3333
        {-25000, 33333, -83333},    // and the same away from zero below it
        {10000, 10000, 10000},
        {1, 1, 0},                  // 0.0001 × 0.0001
        {5000, 1, 1},               // 0.5 × 0.0001 = 0.00005 → 0.0001
        {10000000000LL, 99999990000LL, 99999990000000000LL},  // 1e6 × 9999999: past 64 bits midway
    };
    // 25000 × 33333 = 833325000, divided by 10000 is 83332.5, rounded to 83333; 10000000000 ×
    // 99999990000 is about 1e21, past int64, yet the result 99999990000000000 is exact.
    for (const Case& c : cases)
        EXPECT_EQ(contacts::multiply(c.qty, c.price), c.total) << c.qty << " x " << c.price;
}

TEST_F(ClientHistory, MovementListsTheClientsInvoicesOfThePeriodWithTheChosenHistories)
{
    // Invoices just outside the period and of other histories, clients or branches check each
    // filter; the period includes both its first and last day.
    addInvoice(100, 10, QDate(2024, 2, 29), 1, {{"ANTES", 1, 1}});                         // the day before
    addInvoice(101, 10, QDate(2024, 3, 1), 1, {{"PARAFUSO", 2.5, 3.3333}, {"ARRUELA", 1, 0.1}});
    addInvoice(102, 10, QDate(2024, 3, 15), 0, {{"BROCA", 3, 12.5}});
    addInvoice(103, 10, QDate(2024, 3, 31), 1, {{"ALICATE", 1, 40}});                      // on the end date
    addInvoice(104, 10, QDate(2024, 4, 1), 1, {{"DEPOIS", 1, 1}});                         // the day after
    addInvoice(105, 10, QDate(2024, 3, 10), 5, {{"OUTRO HISTORICO", 1, 1}});
    addInvoice(106, 12, QDate(2024, 3, 10), 1, {{"OUTRO CLIENTE", 1, 1}});
    addInvoice(107, 10, QDate(2024, 3, 10), 1, {{"OUTRA FILIAL", 1, 1}}, 2);
    addInvoice(108, 10, QDate(2024, 3, 5), 1, {{"ARRUELA", 4, 0.1}});

    // Each line is invoice/item, description and the fixed-point item total.
    auto list = [&](std::array<int, 3> histories, MovementOrder order) {
        MovementRequest r{QDate(2024, 3, 1), QDate(2024, 3, 31), histories, order};
        QStringList out;
        for (const contacts::MovementRow& m : contacts::movement(company, 1, 10, r))
            out << QStringLiteral("%1/%2 %3 %4").arg(m.numNota).arg(m.numItem).arg(m.descrProd).arg(m.totItem);
        return out;
    };
    // In date order 101's two items come first, then 108, 102 and 103; totals are 2.5 × 3.3333 =
    // 83333, 1 × 0.1 = 1000, 4 × 0.1 = 4000, 3 × 12.5 = 375000 and 40 = 400000.
    const QStringList byDate{"101/1 PARAFUSO 83333", "101/2 ARRUELA 1000", "108/1 ARRUELA 4000", "102/1 BROCA 375000",
                             "103/1 ALICATE 400000"};
    // The zeros in the request match history 0 too: invoice 102, of history 0, is listed alongside
    // history 1.
    EXPECT_EQ(list({1, 0, 0}, MovementOrder::Date), byDate);
    // By description, with the two ARRUELA items keeping their date order, 101 before 108.
    EXPECT_EQ(list({1, 0, 0}, MovementOrder::Product),
              QStringList({"103/1 ALICATE 400000", "101/2 ARRUELA 1000", "108/1 ARRUELA 4000", "102/1 BROCA 375000",
                           "101/1 PARAFUSO 83333"}));
    // Without an order the rows follow invoice number, then item.
    EXPECT_EQ(list({1, 0, 0}, MovementOrder::None),
              QStringList({"101/1 PARAFUSO 83333", "101/2 ARRUELA 1000", "102/1 BROCA 375000", "103/1 ALICATE 400000",
                           "108/1 ARRUELA 4000"}));
    // Repeating a code is the same as giving it once.
    EXPECT_EQ(list({5, 5, 5}, MovementOrder::Date), QStringList{"105/1 OUTRO HISTORICO 10000"});
    EXPECT_EQ(list({7, 8, 9}, MovementOrder::Date), QStringList{});
}

// "Produto" orders the names as every other order of the program: without letter case or
// accents, so "água" lies among the A's rather than after "ZINCO".
TEST_F(ClientHistory, MovementByProductIgnoresCaseAndAccents)
{
    addInvoice(201, 10, QDate(2024, 3, 2), 1, {{"ZINCO", 1, 1}, {"água sanitária", 1, 1}});
    addInvoice(202, 10, QDate(2024, 3, 1), 1, {{"Broca", 1, 1}, {"ARRUELA", 1, 1}});
    addInvoice(203, 10, QDate(2024, 3, 3), 1, {{"ÁGUA SANITÁRIA", 1, 1}, {"éter", 1, 1}});
    MovementRequest r{QDate(2024, 3, 1), QDate(2024, 3, 31), {1, 0, 0}, MovementOrder::Product};
    QStringList names;
    // Every name has history 1 and falls within the period, so only the ordering is under test.
    for (const contacts::MovementRow& m : contacts::movement(company, 1, 10, r))
        names << m.descrProd;
    // Equal folded names keep the date order.
    EXPECT_EQ(names, QStringList({"água sanitária", "ÁGUA SANITÁRIA", "ARRUELA", "Broca", "éter", "ZINCO"}));
}

TEST_F(ClientHistory, ASecondVisitOnTheSameDateIsRefusedAndDroppedOthersAreKept)
{
    // Saves go through the logic alone, without the window.
    store::Table visitas(company, "VISITAS.DB");
    visitas.open();
    struct Case {
        int vendedor;
        QDate on;
        contacts::VisitSave::Result result;
    } cases[] = {
        {2, QDate(2024, 5, 2), contacts::VisitSave::Result::Saved},
        {2, QDate(2024, 5, 2), contacts::VisitSave::Result::Duplicate},
        {1, QDate(2024, 5, 2), contacts::VisitSave::Result::Saved},  // another salesperson, same day
        {2, QDate(2024, 5, 3), contacts::VisitSave::Result::Saved},
    };
    for (const Case& c : cases) {
        // The date given to startVisit is replaced by the one given to saveVisit; no row keeps the
        // start date.
        contacts::startVisit(visitas, 1, c.vendedor, 10, QDate(2024, 1, 1));
        const contacts::VisitSave s = contacts::saveVisit(visitas, c.on, {"nota", "", ""});
        EXPECT_EQ(s.result, c.result) << c.vendedor << " " << c.on.toString().toStdString();
        // A duplicate is dropped rather than left pending, so the cursor is back in browse after
        // every save.
        EXPECT_EQ(visitas.state(), store::CursorState::Browse);
    }
    // Rows come in key order: salesperson, client, date.
    EXPECT_EQ(visits(), QStringList({"1|10|2024-05-02|nota", "2|10|2024-05-02|nota", "2|10|2024-05-03|nota"}));
}

// ---- The window ----

TEST_F(ClientHistory, CreditAsksItsAccessCodeAndShowsTheClientsTerms)
{
    // The stored code is upper case; typing it in lower case later still opens the view.
    setAccessPassword(contacts::kCreditAccessCode, "SENHA");
    // Leftover audit values are set first to show that the credit prompt does not carry them.
    shell::pendingAudit() = {"Contatos.DB", "left over", "A"};
    openList(10);
    // A null answer is the operator cancelling, so the list tab stays.
    password.answers = {std::nullopt};  // the operator cancels
    w->BotaoCredito->click();
    EXPECT_EQ(password.asked, QList<int>{contacts::kCreditAccessCode});
    EXPECT_EQ(password.audits.at(0).tabela, "");  // no pending values go with it
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});

    password.typed = "senha";
    w->BotaoCredito->click();
    ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Crédito"});
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabCredito);
    const QStringList shown{w->EdValor->text(), w->EdValidadeConceito->text(), w->EdMaxDiasAtraso->text(),
                            w->EdDataInicialAtraso->text(), w->EdMaxDiasPrazo->text(), w->EdVencimento->text(),
                            w->EdObservacaoCredito->text(), w->EdConceito->text(), w->EdMensagemTela->text(),
                            w->EdDescontoNf->text(), w->EdDescontoDuplicata->text()};
    // Amounts show with '.' thousands and two decimals after ','; dates as day/month/year; the
    // term as paymentTermText joins it.
    EXPECT_EQ(shown, QStringList({"1.500,50", "31/12/2024", "15", "10/01/2024", "90", "30 / 60 / 90",
                                  "Pagar sempre no boleto", "REGULAR", "Consultar antes", "2,50", "1,00"}));
    // Every line edit on the credit tab can only be read.
    for (QLineEdit* e : w->TabCredito->findChildren<QLineEdit*>())
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();

    // Another client without a concept or a term shows nothing of them.
    w->BotaoVoltarCredito->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
    // Client 12 has no concept, term or credit limit, and each of these boxes comes out empty
    // instead of keeping client 10's values.
    selectRow(w->GridClientes, 0, "12");
    w->BotaoCredito->click();
    EXPECT_EQ(w->EdVencimento->text(), "");
    EXPECT_EQ(w->EdConceito->text(), "");
    EXPECT_EQ(w->EdValor->text(), "");
}

TEST_F(ClientHistory, VisitsAreWrittenForTheClientsSalespersonAndADuplicateIsDropped)
{
    addVisit(2, 10, QDate(2024, 3, 1), "Primeira");
    addVisit(1, 12, QDate(2024, 3, 1), "Outro cliente");
    openList(10);
    w->BotaoVisitas->click();
    ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Visitas"});
    EXPECT_EQ(titles(*w->GridVisitas), QStringList({"Data", "Observ. 1", "Observ. 2", "Observ. 3"}));
    EXPECT_EQ(column(*w->GridVisitas, 1), QStringList{"Primeira"});
    EXPECT_FALSE(w->EdDataVisita->isEnabled());
    EXPECT_FALSE(w->BotaoGravarVisita->isEnabled());
    // Only Incluir is open in list mode; the date box and Gravar wait for an insert or change.
    EXPECT_TRUE(w->BotaoIncluirVisita->isEnabled());

    // A new visit: today's date, the client's own salesperson (2), not MARTA (1).
    w->BotaoIncluirVisita->click();
    // A new visit starts on the clock's day, shown as day/month/year.
    EXPECT_EQ(w->EdDataVisita->text(), "02/05/2024");
    EXPECT_TRUE(w->EdDataVisita->isEnabled());
    EXPECT_FALSE(w->GridVisitas->isEnabled());
    EXPECT_FALSE(w->BotaoVoltarVisitas->isEnabled());
    w->EdObsVisita1->setText("Levado o catálogo");
    w->BotaoGravarVisita->click();
    // The row is written for salesperson 2, the client's own, even though the list was opened as
    // salesperson 1.
    EXPECT_EQ(visits(), QStringList({"1|12|2024-03-01|Outro cliente", "2|10|2024-03-01|Primeira",
                                     "2|10|2024-05-02|Levado o catálogo"}));
    EXPECT_EQ(column(*w->GridVisitas, 1), QStringList({"Primeira", "Levado o catálogo"}));

    // The same date again is refused and dropped; the list stays as it was.
    w->BotaoIncluirVisita->click();
    w->EdObsVisita1->setText("De novo");
    // A second visit on the same day is refused with this notice and dropped; the cursor returns
    // to browse and the grid is enabled again.
    dialogs.expectDlg("Já existe visita nesta data", MsgKind::Information, Answer::Ok);
    w->BotaoGravarVisita->click();
    EXPECT_EQ(w->visit().state(), store::CursorState::Browse);
    EXPECT_EQ(visits().size(), 3);
    EXPECT_EQ(column(*w->GridVisitas, 1), QStringList({"Primeira", "Levado o catálogo"}));
    EXPECT_TRUE(w->GridVisitas->isEnabled());

    // An unreadable date is told and the visit stays to be corrected.
    w->BotaoIncluirVisita->click();
    w->EdDataVisita->setText("31/02/2024");
    dialogs.expectDlg("Data da visita inválida: '31/02/2024'", MsgKind::Error, Answer::Ok);
    w->BotaoGravarVisita->click();
    // An unreadable date keeps the insert open for correction; only Cancelar leaves it.
    EXPECT_EQ(w->visit().state(), store::CursorState::Insert);
    w->BotaoCancelarVisita->click();
    EXPECT_EQ(visits().size(), 3);

    // "Alterar" keeps the date, part of the key, and changes the notes.
    selectRow(w->GridVisitas, 1, "Primeira");
    w->BotaoAlterarVisita->click();
    EXPECT_FALSE(w->EdDataVisita->isEnabled());
    EXPECT_TRUE(w->EdObsVisita1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->EdObsVisita1);
    w->EdDataVisita->setText("03/03/2024");  // not taken
    w->EdObsVisita1->setText("Primeira visita");
    w->BotaoGravarVisita->click();
    // Row 1 in key order is salesperson 2's first visit; only its note changed.
    EXPECT_EQ(visits().at(1), "2|10|2024-03-01|Primeira visita");

    // "Excluir" asks first.
    selectRow(w->GridVisitas, 1, "Primeira visita");
    // Answering No leaves all three visits.
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::No);
    w->BotaoExcluirVisita->click();
    EXPECT_EQ(visits().size(), 3);
    selectRow(w->GridVisitas, 1, "Primeira visita");
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    w->BotaoExcluirVisita->click();
    EXPECT_EQ(column(*w->GridVisitas, 1), QStringList{"Levado o catálogo"});

    w->BotaoVoltarVisitas->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
}

TEST_F(ClientHistory, ServiceOrdersNewestFirstWithTheirItemsSecondPartAndEquipment)
{
    // Equipment 5 is a single machine and equipment 6 a group.
    insertRow(company, "Compress.DB", {{"Filial", 1}, {"Codigo", 5}, {"Descricao", "COMPRESSOR 20 PCM"},
                                       {"Modelo", "MSV 20"}, {"Grupo", false}});
    insertRow(company, "Compress.DB", {{"Filial", 1}, {"Codigo", 6}, {"Descricao", "COMPRESSORES"}, {"Grupo", true}});
    auto order = [&](int codigo, const QDate& on, int equip, const QString& solic) {
        insertRow(company, "ORCAOFIC.DB",
                  {{"Filial", 1}, {"Tipo", "O"}, {"Codigo", codigo}, {"DataEntrada", on}, {"Origem", "BALCAO"},
                   {"NomeCondut", "PEDRO"}, {"ValorPecas", 1234.5}, {"ValorMO", 80.0}, {"ServSolic", solic},
                   {"ServExec", "Feito"}, {"Cod_Equipto", equip}, {"Serie_Equipto", "SN9"}, {"Cod_Clifor", 10}});
    };
    order(1, QDate(2024, 1, 5), 5, "Revisão");
    order(2, QDate(2024, 4, 9), 6, "Vazamento");
    insertRow(company, "OrcaOfii.DB", {{"Filial", 1}, {"Tipo", "O"}, {"NumOrca", 1}, {"Item", 1}, {"Cod_Reduz", 77},
                                       {"Descr_Prod", "FILTRO"}, {"Quantidade", 1.5}, {"PrecoUniLiq", 10.0}});
    // Only order 1 has a second part, and it carries the entry invoice.
    insertRow(company, "OrcaOfic_2.DB", {{"Filial", 1}, {"Tipo", "O"}, {"Codigo", 1}, {"NotaEntr", 4321}});
    openList(10);
    w->BotaoOS->click();
    ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Ordens Serv."});
    EXPECT_EQ(titles(*w->GridOrdens),
              QStringList({"Número", "Data", "Origem", "Solicitante", "Vlr.Peças", "Vlr.Serviços", "Pedido"}));
    // Newest entry date first, so order 2 comes before order 1.
    EXPECT_EQ(column(*w->GridOrdens, 0), QStringList({"2", "1"}));
    // The parts value 1234.5 is shown as "1.234,50" for both orders.
    EXPECT_EQ(column(*w->GridOrdens, 4), QStringList({"1.234,50", "1.234,50"}));
    // The newest stands selected: no items, its equipment a group, so none shown.
    EXPECT_EQ(w->GridItensOrdem->model()->rowCount(), 0);
    EXPECT_EQ(w->MmServSolicitado->toPlainText(), "Vazamento");
    EXPECT_EQ(w->EdEquipamento->text(), "");
    EXPECT_EQ(w->EdNotaEntr->text(), "");

    selectRow(w->GridOrdens, 0, "1");
    EXPECT_EQ(column(*w->GridItensOrdem, 2), QStringList{"FILTRO"});
    // Item quantities are shown with three decimals.
    EXPECT_EQ(column(*w->GridItensOrdem, 3), QStringList{"1,500"});
    EXPECT_EQ(w->MmServSolicitado->toPlainText(), "Revisão");
    EXPECT_EQ(w->EdEquipamento->text() + "|" + w->EdModelo->text() + "|" + w->EdNumSerie->text() + "|" +
                  w->EdNotaEntr->text(),
              "COMPRESSOR 20 PCM|MSV 20|SN9|4321");
    w->BotaoVoltarOrdens->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
}

TEST_F(ClientHistory, OrdersViewListsOnlyOrdersWithABalanceAndTheirItems)
{
    // Order 1's balances cancel, so only orders 3 and 2 are listed.
    addOrder(10, 1, QDate(2024, 4, 1), {10.0, -10.0});
    addOrder(10, 2, QDate(2024, 4, 2), {-5.0});
    addOrder(10, 3, QDate(2024, 4, 3), {2.0, 1.0});
    openList(10);
    w->BotaoPedidos->click();
    ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Pedidos"});
    EXPECT_EQ(titles(*w->GridPedidos),
              QStringList({"Número", "Tipo", "O.Compra", "Emissão", "Entrega", "Valor", "Observação"}));
    EXPECT_EQ(column(*w->GridPedidos, 0), QStringList({"3", "2"}));
    // The newest order stands selected and its items' balances show with three decimals; selecting
    // another order swaps the items.
    EXPECT_EQ(column(*w->GridItensPedido, 8), QStringList({"2,000", "1,000"}));
    selectRow(w->GridPedidos, 0, "2");
    EXPECT_EQ(column(*w->GridItensPedido, 8), QStringList{"-5,000"});
    w->BotaoVoltarPedidos->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
}

TEST_F(ClientHistory, MovementViewRefusesBadInputListingNothingAndShowsTheResult)
{
    addInvoice(101, 10, QDate(2024, 3, 1), 1, {{"PARAFUSO", 2.5, 3.3333}});
    addInvoice(102, 10, QDate(2024, 3, 2), 3, {{"BROCA", 3, 12.5}});
    openList(10);
    w->BotaoMovimento->click();
    ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Movimento"});
    // Each history box starts at "0" and the focus starts on the first date.
    EXPECT_EQ(w->EdHistorico1->text() + w->EdHistorico2->text() + w->EdHistorico3->text(), "000");
    EXPECT_EQ(QApplication::focusWidget(), w->EdDataInicial);
    w->EdDataInicial->setText("01/03/2024");
    w->EdDataFinal->setText("31/03/2024");
    // 257 reads as history 1, so invoice 101 is found and 102, of history 3, is not.
    w->EdHistorico1->setText("257");
    w->BotaoConsulta->click();
    EXPECT_EQ(titles(*w->GridMovimento),
              QStringList({"Nº Nota", "Item", "Emissão", "Cod.Prod.", "Descrição", "Quant.", "Preço Un.", "Fórmula",
                           "Hist.", "Total do Item", "Situação"}));
    QStringList row;
    for (int c = 0; c < w->GridMovimento->model()->columnCount(); ++c)
        row << w->GridMovimento->model()->index(0, c).data().toString();
    // Price and total show with two decimals, so the stored 8.3333 appears as "8,33"; product code
    // 101 comes from addInvoice.
    EXPECT_EQ(row, QStringList({"101", "1", "01/03/2024", "101", "PARAFUSO", "2,500", "3,33", "F1", "1", "8,33", "V"}));
    EXPECT_EQ(w->GridMovimento->model()->rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->GridMovimento);

    // A history code that is not a number: told, and the previous result is gone.
    w->EdHistorico2->setText("a");
    // A bad history code is refused and the previous result is cleared, so no stale rows remain.
    dialogs.expectDlg("Histórico 2 inválido: 'a' não é um número", MsgKind::Error, Answer::Ok);
    w->BotaoConsulta->click();
    EXPECT_EQ(w->GridMovimento->model()->rowCount(), 0);

    // History 3 in the second box brings in invoice 102 as well.
    w->EdHistorico2->setText("3");
    w->BotaoConsulta->click();
    EXPECT_EQ(w->GridMovimento->model()->rowCount(), 2);
    // "Voltar" closes the result.
    w->BotaoVoltarMovimento->click();
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes/Fornec"});
    // Voltar also empties the result grid.
    EXPECT_EQ(w->GridMovimento->model()->rowCount(), 0);
}

// A second workstation writing the same visit: tests/helpers/contacts_peer.
TEST_F(ClientHistory, TwoWorkstationsWritingTheSameVisitTheSecondIsRefused)
{
    // The peer gets the data directory, branch 1, client 10 and salesperson 2, the client's own.
    testsupport::PeerProcess other("contacts_peer", {companyDir, "1", "10", "2"});
    openList(10);
    w->BotaoVisitas->click();
    w->BotaoIncluirVisita->click();
    // The peer saves a visit on the clock's day while this window's insert is still open.
    EXPECT_EQ(other.ask("visita 2024-05-02"), "SAVED");
    dialogs.expectDlg("Já existe visita nesta data", MsgKind::Information, Answer::Ok);
    // The window's save for the same day is refused and dropped; the grid then shows the peer's
    // visit.
    w->BotaoGravarVisita->click();
    EXPECT_EQ(w->visit().state(), store::CursorState::Browse);
    EXPECT_EQ(column(*w->GridVisitas, 0), QStringList{"02/05/2024"});
    // And the other way round.
    w->BotaoIncluirVisita->click();
    w->EdDataVisita->setText("03/05/2024");
    w->BotaoGravarVisita->click();
    // Now the window saved first, so the peer's visit on that day is the one refused.
    EXPECT_EQ(other.ask("visita 2024-05-03"), "DUPLICATE");
    EXPECT_EQ(visits().size(), 2);
}

}  // namespace
