// The bills of a client: fixed-point interest, the recompute pass, the lists, the totals,
// the open orders, a bill's record and the boletos, without windows.

#include <gtest/gtest.h>

#include "consult/BillsFixture.h"

#include "desktop/Outside.h"
#include "desktop/Paths.h"

using consult::BillKind;
using consult::BillOrder;
using consult::Money;
using desktop::Answer;
using billsfixture::kClient;
using billsfixture::kToday;

// dailyRate spreads the monthly percent over 30 days and returns it in ten-thousandths. 2.00 %
// gives 0.02 / 30 = 0.000666…, which rounds to 7. Exact ties go to the even neighbour.
TEST(BillMoney, DailyRateRoundsToFourPlacesTiesToEven)
{
    struct Case {
        double taxaMes;
        Money rate;  // ten-thousandths
    } cases[] = {
        {2.00, 7},   // 0.000666... → 0.0007
        {3.00, 10},  // exactly 0.0010
        {0.15, 0},   // 0.00005: a tie, to the even 0.0000
        {0.45, 2},   // 0.00015: a tie, to the even 0.0002
        {0.75, 2},   // 0.00025: a tie, to the even 0.0002
        {0.00, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(consult::dailyRate(c.taxaMes), c.rate) << c.taxaMes;
}

// Balances, rates and results are in ten-thousandths, so balance × days × rate carries eight
// places. It is cut to six, then rounded half up to whole cents, which are multiples of 100. The
// two steps let 0.00499999 reach a cent, where one rounding would not.
TEST(BillMoney, InterestIsFixedAtSixPlacesThenRoundedHalfUpToCents)
{
    struct Case {
        Money balance;
        int days;
        Money rate;
        Money expected;
    } cases[] = {
        {1000000, 6, 7, 4200},    // 100.00 × 6 × 0.0007 = 0.42
        {500000, 1, 1, 100},      // 0.005 exactly: up to 0.01 (not to the even 0.00)
        {499999, 1, 1, 100},      // 0.00499999 is first fixed at 0.005000
        {499949, 1, 1, 0},        // 0.00499949 fixes at 0.004999: down
        {123456789, 37, 7, 3197500},  // 12345.6789 × 37 × 0.0007 = 319.7500...
        {-500000, 1, 1, -100},    // an overpaid bill: like its magnitude
    };
    for (const Case& c : cases)
        EXPECT_EQ(consult::interest(c.balance, c.days, c.rate), c.expected) << c.balance << " " << c.days;
}

// Fourteen characters get the CNPJ mask. Eleven get the CPF mask after the trailing blank is
// trimmed. Any other length is returned as given.
TEST(BillMoney, TaxNumbersAreShownWithTheirMasks)
{
    EXPECT_EQ(consult::maskedTaxNumber("12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(consult::maskedTaxNumber("12345678909 "), "123.456.789-09");
    EXPECT_EQ(consult::maskedTaxNumber("123"), "123");
    EXPECT_EQ(consult::maskedTaxNumber(""), "");
}

class Recompute : public billsfixture::BillsData {};

// Each case gets a new client code, so the bills all named A1 never meet. The fixture seeds Saldo
// 999 and Dias 999, so the stored values prove they were rewritten. An open bill counts days from
// its due date to today. A settled one counts them to its latest reducing settlement; here 4 June,
// since 9 June is kind 3. Early payment gives negative days except under fatModNf 78 and 212. A
// bill not yet due gives negative days except under 126.
TEST_F(Recompute, BalanceAndDaysOfEachBillFromItsSettlements)
{
    struct Settlement {
        QDate paid;
        double valor;
        int kind;
    };
    struct Case {
        const char* what;
        double valor;
        QDate due;
        QList<Settlement> settlements;
        int fatModNf;
        const char* expected;  // "saldo|dias"
    } cases[] = {
        {"partly paid, still open: days to today", 100.0, {2026, 6, 1}, {{{2026, 6, 5}, 40.0, 1}}, 0, "60.00|14"},
        {"paid late", 100.0, {2026, 6, 1}, {{{2026, 6, 11}, 100.0, 1}}, 0, "0.00|10"},
        {"paid early, plain variant", 100.0, {2026, 6, 10}, {{{2026, 6, 7}, 100.0, 1}}, 0, "0.00|-3"},
        {"paid early, variant 78", 100.0, {2026, 6, 10}, {{{2026, 6, 7}, 100.0, 1}}, 78, "0.00|0"},
        {"paid early, variant 212", 100.0, {2026, 6, 10}, {{{2026, 6, 7}, 100.0, 1}}, 212, "0.00|0"},
        {"paid early, variant 126", 100.0, {2026, 6, 10}, {{{2026, 6, 7}, 100.0, 1}}, 126, "0.00|-3"},
        {"the last reducing settlement gives the days", 100.0, {2026, 6, 1},
         {{{2026, 5, 30}, 50.0, 1}, {{2026, 6, 3}, 30.0, 2}, {{2026, 6, 9}, 20.0, 3}, {{2026, 6, 4}, 20.0, 1}}, 0,
         "0.00|3"},
        {"a kind that does not reduce", 100.0, {2026, 6, 1}, {{{2026, 6, 5}, 100.0, 3}}, 0, "100.00|14"},
        {"overpaid: open, days to today", 100.0, {2026, 6, 1}, {{{2026, 6, 5}, 105.0, 1}}, 0, "-5.00|14"},
        {"not yet due, plain variant", 100.0, {2026, 6, 20}, {}, 0, "100.00|-5"},
        {"not yet due, variant 126", 100.0, {2026, 6, 20}, {}, 126, "100.00|0"},
        {"not yet due, variant 212", 100.0, {2026, 6, 20}, {}, 212, "100.00|-5"},
        {"cents that floating point would lose", 0.3, {2026, 6, 1},
         {{{2026, 6, 2}, 0.1, 1}, {{2026, 6, 3}, 0.2, 1}}, 0, "0.00|2"},
    };
    int client = 200;
    for (const Case& c : cases) {
        ++client;
        bill("A1", c.due, c.valor, client);
        int seq = 0;
        for (const Settlement& s : c.settlements)
            settle("A1", c.due, s.paid, s.valor, s.kind, client, ++seq);
        // place is shared across cases, so each case sets its own variant.
        place.fatModNf = c.fatModNf;
        consult::recomputeBills(place, client, kToday);
        EXPECT_EQ(stored("A1", client), c.expected) << c.what;
    }
}

TEST_F(Recompute, TotalsCoverEveryBillOfTheClientOnly)
{
    bill("A1", {2026, 6, 1}, 100.0);
    settle("A1", {2026, 6, 1}, {2026, 6, 5}, 40.0, 1);
    bill("A2", {2026, 5, 1}, 50.0);
    settle("A2", {2026, 5, 1}, {2026, 5, 1}, 50.0, 1);
    bill("A3", {2026, 6, 12}, 30.0);  // 3 days late: within the grace days
    settle("A3", {2026, 6, 12}, {2026, 6, 13}, 10.0, 3);
    // Another client's bill, which must be left out of the totals and left unchanged.
    bill("A1", {2026, 6, 1}, 7000.0, kClient + 1);  // another client's

    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    // 100 + 50 + 30. Pago is 40 + 50, because the kind-3 settlement of 10.00 reduces nothing.
    EXPECT_DOUBLE_EQ(t.total, 180.0);
    EXPECT_DOUBLE_EQ(t.pago, 90.0);
    EXPECT_DOUBLE_EQ(t.saldo, 90.0);
    // 60.00 for 14 days at 0.0007 a day: 0.588 → 0.59; the 30.00 owes none yet.
    EXPECT_EQ(t.saldoComJuros, consult::toMoney(90.59));
    EXPECT_EQ(t.skipped, 0);
    // Still the fixture's seeded values, because recomputing one client touches no other client's
    // bills.
    EXPECT_EQ(stored("A1", kClient + 1), "999.00|999");
}

// Up to the five grace days, no interest is charged. Past them, interest runs over every day since
// the due date: 6 days late gives 1000 × 6 × 0.0007 = 4.20, not one day's worth. listBills, given
// the branch's terms, must show the same figure per bill.
TEST_F(Recompute, InterestStartsOneDayAfterTheGraceDaysAndRunsFromTheDueDate)
{
    struct Case {
        int daysLate;
        double comJuros;
    } cases[] = {
        {5, 1000.00},  // at the grace days: none
        {6, 1004.20},  // one more: 1000 × 6 × 0.0007
        {0, 1000.00},
    };
    int client = 300;
    for (const Case& c : cases) {
        ++client;
        bill("A1", kToday.addDays(-c.daysLate), 1000.0, client);
        const consult::BillTotals t = consult::recomputeBills(place, client, kToday);
        EXPECT_EQ(t.saldoComJuros, consult::toMoney(c.comJuros)) << c.daysLate;
        const auto rows = consult::listBills(place, client, BillKind::Todas, BillOrder::Duplicata, {},
                                             consult::interestTerms(company, 1));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].comJuros, consult::toMoney(c.comJuros)) << c.daysLate;
    }
}

// Kind 77 has no Histcc row. The operator is told, and its 30.00 is ignored, leaving 100 − 20 =
// 80.00 open for 14 days.
TEST_F(Recompute, ASettlementOfAnUnknownKindIsReportedAndNotCounted)
{
    bill("A1", {2026, 6, 1}, 100.0);
    settle("A1", {2026, 6, 1}, {2026, 6, 2}, 30.0, 77, kClient, 1);
    settle("A1", {2026, 6, 1}, {2026, 6, 3}, 20.0, 1, kClient, 2);
    dialogs.expectMessage("Historico nao cadastrado: 77");
    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    EXPECT_EQ(stored("A1"), "80.00|14");
    EXPECT_DOUBLE_EQ(t.pago, 20.0);
}

TEST_F(Recompute, AClientWithoutBillsHasZeroTotalsAndAnEmptyList)
{
    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    EXPECT_EQ(t.total, 0.0);
    EXPECT_EQ(t.pago, 0.0);
    EXPECT_EQ(t.saldo, 0.0);
    EXPECT_EQ(t.saldoComJuros, 0);
    EXPECT_TRUE(consult::listBills(place, kClient, BillKind::Todas, BillOrder::Vencimento, {}, {}).isEmpty());
}

// Any nonzero balance counts as open, including the overpaid A at −5.00; Pagas holds only the zero
// balances. Entry dates B 20/4, C 25/4, A 5/5 and due dates C 1/5, B 1/6, A 10/6 give the two date
// orders. desde filters on the due date, inclusive.
TEST_F(Recompute, KindDateAndOrderChooseTheListedBills)
{
    // number, entry, due: the three orders differ.
    bill("B", {2026, 6, 1}, 100.0, kClient, {2026, 4, 20});  // open 60.00
    settle("B", {2026, 6, 1}, {2026, 6, 5}, 40.0, 1, kClient, 1, {2026, 4, 20});
    bill("C", {2026, 5, 1}, 50.0, kClient, {2026, 4, 25});  // paid
    settle("C", {2026, 5, 1}, {2026, 5, 1}, 50.0, 1, kClient, 1, {2026, 4, 25});
    bill("A", {2026, 6, 10}, 30.0, kClient, {2026, 5, 5});  // overpaid -5.00
    settle("A", {2026, 6, 10}, {2026, 6, 10}, 35.0, 1, kClient, 1, {2026, 5, 5});
    consult::recomputeBills(place, kClient, kToday);

    auto numbers = [&](BillKind kind, BillOrder order, QDate desde = {}) {
        QStringList out;
        for (const consult::BillRow& r : consult::listBills(place, kClient, kind, order, desde, {}))
            out << r.key.duplicata.trimmed();
        return out.join(',');
    };
    EXPECT_EQ(numbers(BillKind::Aberto, BillOrder::Duplicata), "A,B");
    EXPECT_EQ(numbers(BillKind::Pagas, BillOrder::Duplicata), "C");
    EXPECT_EQ(numbers(BillKind::Todas, BillOrder::Duplicata), "A,B,C");
    EXPECT_EQ(numbers(BillKind::Todas, BillOrder::Emissao), "B,C,A");  // by entry date
    EXPECT_EQ(numbers(BillKind::Todas, BillOrder::Vencimento), "C,B,A");
    EXPECT_EQ(numbers(BillKind::Todas, BillOrder::Vencimento, {2026, 6, 1}), "B,A");  // due on or after
    EXPECT_EQ(numbers(BillKind::Todas, BillOrder::Vencimento, {2026, 6, 11}), "");
}

// Only this client's VAL orders count, and order 3, with Situacao "3", is left out. Each item adds
// quantity minus delivered minus cancelled, times price; negatives add nothing. Order 1, issued on
// day 15, gives 7 × 5.50 = 38.50 in dia15. Order 2, issued on day 16, gives 3 × 10 = 30.00 in
// dia30.
TEST_F(Recompute, OpenOrdersOfTypeValSplitByDayOfIssue)
{
    auto order = [&](int number, const char* tipo, const char* situacao, const QDate& issued, int client = kClient) {
        insertRow(company, "PDCPS.DB",
                  {{"FILIAL", 1}, {"SISTEMA", "0"}, {"NUM_PDCP", number}, {"COD_CLIFOR", client}, {"TIPO", tipo},
                   {"Situacao", situacao}, {"DT_EMISSAO", issued}});
    };
    auto item = [&](int number, int n, double qty, double delivered, double cancelled, double price,
                    int client = kClient) {
        insertRow(company, "Pdcpi.DB",
                  {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_Pdcp", number}, {"Cod_Clifor", client}, {"Num_Item", n},
                   {"QUANTIDADE", qty}, {"QT_ENTREGE", delivered}, {"QT_CANCELA", cancelled}, {"PRECO_UNIT", price}});
    };
    order(1, "VAL", "1", {2026, 6, 15});
    item(1, 1, 10, 2, 1, 5.5);  // 7 × 5.50
    item(1, 2, 3, 3, 0, 100);   // nothing left
    order(2, "VAL", "2", {2026, 6, 16});
    item(2, 1, 3, 0, 0, 10);
    item(2, 2, 1, 2, 0, 10);    // more delivered than ordered: not counted
    order(3, "VAL", "3", {2026, 6, 1});  // closed
    item(3, 1, 1, 0, 0, 1000);
    order(4, "PED", "0", {2026, 6, 1});  // another kind of order
    item(4, 1, 1, 0, 0, 1000);
    order(5, "VAL", "0", {2026, 6, 1}, kClient + 1);  // another client's
    item(5, 1, 1, 0, 0, 1000, kClient + 1);

    const consult::OpenOrders o = consult::openOrders(place, kClient);
    EXPECT_EQ(o.dia15, consult::toMoney(38.5));
    EXPECT_EQ(o.dia30, consult::toMoney(30.0));
}

// Bank and salesperson lookups are limited to the bill's branch, while the ledger account 3101 is
// found under another branch. The contracting party's CGC stays unmasked, while the client's is
// masked. A bill is keyed by number and entry date, so a different entry date finds nothing.
TEST_F(Recompute, ABillsRecordResolvesItsLookups)
{
    insertClient(company, 1, 5, "CONSTRUTORA MATRIZ", {{"Sistema", "0"}, {"CGC", "11222333000181"}});
    insertRow(company, "TIPOD_CC.DB", {{"TDoc_Cod", 2}, {"TDOC_NOME", "DUPLICATA MERCANTIL"}});
    insertRow(company, "Banco.DB", {{"Filial", 1}, {"Cod_Banco", 3}, {"NOME", "ITAU"}, {"ABREV", "ITAU"}});
    insertRow(company, "Banco.DB", {{"Filial", 2}, {"Cod_Banco", 3}, {"NOME", "OUTRO"}, {"ABREV", "OUTRO"}});
    insertRow(company, "Contas.DB", {{"Filial", 1}, {"Cod_Reduz", 1120}, {"NOME", "CLIENTES A RECEBER"}});
    insertRow(company, "Contas.DB", {{"Filial", 2}, {"Cod_Reduz", 3101}, {"NOME", "RECEITA DE VENDAS"}});
    insertRow(company, "CUSTOCC.DB", {{"Cod_CCusto", 4}, {"NOME_CC", "COMERCIAL"}});
    insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", 8}, {"NOME_VENDE", "JOAO VENDAS"}});
    insertRow(company, "Vendedor.DB", {{"Filial", 2}, {"Cod_Vende", 9}, {"NOME_VENDE", "DE OUTRA FILIAL"}});
    insertRow(company, "CONTRATO.DB", {{"Contrato", 12}, {"Descricao", "FORNECIMENTO ANUAL"}});
    bill("A1", {2026, 6, 1}, 100.0, kClient, {2026, 5, 2},
         {{"TDoc_Cod", 2}, {"Cod_Banco", 3}, {"Cod_Histo", 3}, {"Reduzido", 1120}, {"COD_CONTAB", 3101},
          {"Cod_CCusto", 4}, {"Cod_Vend1", 8}, {"Cod_Vend2", 9}, {"Contrato", 12}, {"Contratant", 5},
          {"NUM_REGIST", "00012345678"}, {"Nota", 4711}});

    const consult::BillRecord r = consult::billRecord(place, kClient, {"A1", {2026, 5, 2}});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.nome, "MERCADO BOM PRECO");
    EXPECT_EQ(r.clientCnpj, "12.345.678/0001-95");
    EXPECT_EQ(r.contratante, "CONSTRUTORA MATRIZ");
    EXPECT_EQ(r.contratanteCgc, "11222333000181");
    EXPECT_EQ(r.tipo, "DUPLICATA MERCANTIL");
    EXPECT_EQ(r.banco, "ITAU");  // the branch's bank 3
    EXPECT_EQ(r.historico, "JUROS RECEBIDOS");
    EXPECT_EQ(r.fluxo, "CLIENTES A RECEBER");
    EXPECT_EQ(r.contabil, "RECEITA DE VENDAS");  // the ledger is the company's
    EXPECT_EQ(r.centroCusto, "COMERCIAL");
    EXPECT_EQ(r.vendedor1, "JOAO VENDAS");
    EXPECT_EQ(r.vendedor2, "");  // salespeople of the branch only
    EXPECT_EQ(r.contratoDescricao, "FORNECIMENTO ANUAL");
    EXPECT_EQ(r.nota, 4711);
    EXPECT_FALSE(consult::billRecord(place, kClient, {"A1", {2026, 5, 3}}).found);
}

// Each builder reports the first setting it lacks; the URL builder needs its address before its
// code. Fields the record does not fill stay empty in the query. The program builder joins its
// program onto the given directory. The clipboard builder concatenates its prefix with NUM_REGIST.
// It opens the overdue page only when today is after the due date.
TEST_F(Recompute, BoletosTakeTheirAddressesAndCodesFromTheSettings)
{
    consult::BillRecord r;
    r.numRegist = "00012345678";
    r.contratanteCgc = "11222333000181";
    r.clientCnpj = "12.345.678/0001-95";
    r.dataVen = QDate(2026, 6, 14);

    // Nothing set: each action names the setting it lacks and does nothing.
    EXPECT_EQ(consult::banrisulBoleto(r).missingSetting, "boletos/banrisulUrl");
    EXPECT_EQ(consult::bbBoleto(r, "/opt/vv").missingSetting, "boletos/bbProgram");
    EXPECT_EQ(consult::itauBoleto(r, kToday).missingSetting, "boletos/itauPrefix");

    desktop::Settings::setValue("boletos/banrisulUrl", "https://banco.example/segundavia.asp");
    EXPECT_EQ(consult::banrisulBoleto(r).missingSetting, "boletos/banrisulCedente");
    desktop::Settings::setValue("boletos/banrisulCedente", "0123456789012");
    desktop::Settings::setValue("boletos/bbProgram", "boletobb");
    desktop::Settings::setValue("boletos/itauPrefix", "3419876543210");
    desktop::Settings::setValue("boletos/itauOverdueUrl", "https://itau.example/atualiza");
    desktop::Settings::setValue("boletos/itauCopyUrl", "https://itau.example/segundavia");

    EXPECT_EQ(consult::banrisulBoleto(r).url.toString(),
              "https://banco.example/segundavia.asp?CodCedente=0123456789012&Valor=&SeuNumero=00012345678&"
              "DiaVcto=&MesVcto=&AnoVcto=&NomeSacado=&Endereco=&Cidade=&UF=&CEP=&Instrucoes=&SegundaVia=1&"
              "NossoNumero=");
    const consult::BoletoAction bb = consult::bbBoleto(r, "/opt/vv");
    EXPECT_EQ(bb.program, "/opt/vv/boletobb");
    EXPECT_EQ(bb.arguments, QStringList({"11222333000181", "12.345.678/0001-95", "00012345678"}));

    struct Case {
        QDate today;
        const char* page;
    } itau[] = {{{2026, 6, 15}, "https://itau.example/atualiza"},  // after the due date
                {{2026, 6, 14}, "https://itau.example/segundavia"}};
    for (const Case& c : itau) {
        desktop::ScriptedOutside outside;
        // An empty string means the action ran.
        EXPECT_EQ(consult::runBoletoAction(consult::itauBoleto(r, c.today)), "");
        ASSERT_EQ(outside.calls().size(), 2);
        EXPECT_EQ(outside.calls()[0].kind, desktop::ScriptedOutside::Call::SetClipboard);
        EXPECT_EQ(outside.calls()[0].program, "341987654321000012345678");
        EXPECT_EQ(outside.calls()[1].kind, desktop::ScriptedOutside::Call::OpenUrl);
        EXPECT_EQ(outside.calls()[1].program, c.page);
        EXPECT_TRUE(outside.calls()[1].maximised);
    }

    desktop::ScriptedOutside outside;
    // When the program cannot start, runBoletoAction returns a message naming the program and the
    // reason. The single attempt still carried the built arguments.
    outside.setStarts(false, "No such file or directory");
    EXPECT_EQ(consult::runBoletoAction(bb),
              "O programa \"/opt/vv/boletobb\" não pôde ser iniciado: No such file or directory.");
    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls()[0].arguments, bb.arguments);
}

namespace {

class ClientLookup : public billsfixture::BillsData {};

// The lookup beside the search offers what the list holds: the branch's clients, neither its
// suppliers nor another branch's clients.
TEST_F(ClientLookup, OffersTheBranchsClientsOnly)
{
    insertClient(company, 1, 700, "FORNECEDOR DE TECIDOS", {{"Sistema", "1"}});
    insertClient(company, 2, 800, "CLIENTE DA OUTRA FILIAL", {{"Sistema", "0"}});
    insertClient(company, 1, 900, "OUTRO CLIENTE", {{"Sistema", "0"}});
    const common::PickList pick(consult::clientLookup(place));
    const std::unique_ptr<common::JoinedList> rows = pick.open(-1, QString(), common::PickList::Match::Containing, 0);
    // Fetches until canFetchMore is false, so rowCount covers the whole result and not just a
    // first batch.
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    QList<int> codes;
    for (int r = 0; r < rows->rowCount(); ++r)
        codes << rows->value(r, "c0").toInt();  // the first column: the code
    // Sorted because only membership is under test, not the list's order.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{billsfixture::kClient, 900}));
}

}  // namespace
