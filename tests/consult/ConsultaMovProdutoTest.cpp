// The product movement consult: the filters as the statement applies them, the sums, and
// the window as the operator drives it.

#include "InfoFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/OrderedList.h"
#include "common/ui/ColumnLayout.h"
#include "consult/ProductMovement.h"
#include "common/ui/SelecaoMultipla.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"

namespace {

using consult::MovementFilter;
using consult::TfoConsultaMovProduto;
using infofixture::d;

// One product row, written for both branches; niveis fills Nivel1 to Nivel5, while Nivel6 is
// always "000000".
struct Product {
    int code;
    const char* referencia;
    const char* refFornec;
    const char* marca;
    std::array<const char*, 5> niveis;
};

// One note item, keyed in the tests as nota * 10 + item, so item 2 of note 1 is 12. Unless the
// entry says otherwise, an item is a 5102 sale in PC units on branch 1.
struct Item {
    int nota;
    int item;
    int client;
    QDate entry;
    int product;
    const char* descr;
    double qtd;
    double bt, bi, bo;
    int parametro;
    const char* cfop = "5102";
    const char* unid = "PC";
    int filial = 1;
};

// Fixture shared by the query tests and, through ConsultaMovProdutoWindow, by the window tests;
// each test starts from the rows SetUp writes and may add more through item.
class MovementData : public infofixture::InfoData {
protected:
    // Writes five branch-1 items and one branch-2 item under the same client and product codes, so
    // every branch-1 expectation also proves that branch 2 is left out.
    void SetUp() override
    {
        InfoData::SetUp();
        // Client 10 exists on both branches with different names; the grid showing "MARIA SILVA"
        // shows the join keeps to the item's branch.
        insertClient(company, 1, 10, "MARIA SILVA");
        insertClient(company, 1, 20, "ANA COSTA");
        insertClient(company, 2, 10, "MARIA SILVA (FILIAL 2)");
        // These are the two histories the items use: a parametro under 50 gives 12, anything else
        // gives 51.
        insertRow(company, "HISTEST", {{"Est_Hist", 12}, {"DESCR_HIST", "DEVOLUCAO DE VENDA"}});
        insertRow(company, "HISTEST", {{"Est_Hist", 51}, {"DESCR_HIST", "VENDA"}});
        const Product products[] = {
            {101, "R1", "F9", "ACME", {"01", "001", "0001", "001", "000001"}},
            {102, "F9", "R1", "BETA", {"02", "001", "0001", "001", "000001"}},
            {103, "R3", "F3", "ACME", {"01", "002", "0001", "001", "000001"}},
            {104, "R4", "F4", "GAMA", {"01", "009", "0007", "005", "000009"}},
        };
        // Each product exists on both branches, so a product lookup that did not keep to one
        // branch would list each code twice.
        for (int filial : {1, 2})
            for (const Product& p : products)
                insertRow(company, "ESTPROMA",
                          {{"Filial", filial}, {"Cod_Reduz", p.code}, {"Nome1", QStringLiteral("PRODUTO %1").arg(p.code)},
                           {"REFERENCIA", p.referencia}, {"RefFornec", p.refFornec}, {"MARCA", p.marca},
                           {"Nivel1", p.niveis[0]}, {"Nivel2", p.niveis[1]}, {"Nivel3", p.niveis[2]},
                           {"Nivel4", p.niveis[3]}, {"Nivel5", p.niveis[4]}, {"Nivel6", "000000"}});
        // Keys are nota * 10 + item.
        const Item items[] = {
            {1, 1, 10, d(1, 3), 101, "PARAFUSO SEXTAVADO", 2, 10.0, 0, 0, 51},
            {1, 2, 10, d(1, 3), 102, "PORCA SEXTAVADA", 1, 4.0, 1.0, 0.5, 50, "5102", "CX"},
            {2, 1, 10, d(31, 3), 103, "ROLAMENTO 6205", 3, 30.0, 0, 0, 49, "1202"},
            {3, 1, 20, d(1, 4), 104, "Correia À-42", 5, 50.0, 0, 0, 51},
            {4, 1, 10, d(10, 2), 101, "PARAFUSO SEXTAVADO", 1, 5.0, 0, 0, 51},
            {5, 1, 10, d(1, 3), 101, "PARAFUSO DA FILIAL 2", 9, 90.0, 0, 0, 51, "5102", "PC", 2},
        };
        // Key 12 has parametro 50 and so still gets history 51, since only values below 50 choose
        // 12; note 1's header takes its history from its first item, key 11, in any case.
        for (const Item& i : items)
            item(i, i.parametro < 50 ? 12 : 51);
    }

    // Writes the note header the first time a note and branch pair is seen, then the item; later
    // items of that note share the header's client, dates, CFOP and history.
    void item(const Item& i, int history)
    {
        // nota * 100 + filial keeps note 1 of branch 1 apart from note 1 of branch 2; note 5 on
        // branch 2 gives 502.
        if (!notas.contains(i.nota * 100 + i.filial)) {
            notas.insert(i.nota * 100 + i.filial);
            // Emission is one day before entry: an entry of 01/03/2024 gives 29/02/2024, which the
            // window test reads back.
            insertRow(company, "NOTAS",
                      {{"Filial", i.filial}, {"Num_Nota", i.nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", i.client},
                       {"Dt_Entrada", i.entry}, {"Dt_Emissao", i.entry.addDays(-1)}, {"NAT_OPER", i.cfop},
                       {"Est_Hist", history}});
        }
        // PRECO_UNIT is bt / qtd, or 0 for a zero quantity; key 12 gives 4 / 1 = 4.
        insertRow(company, "notai",
                  {{"Filial", i.filial}, {"Num_Nota", i.nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", i.client},
                   {"DT_ENTRADA", i.entry}, {"Num_Item", i.item}, {"Cod_Reduz", i.product}, {"DESCR_PROD", i.descr},
                   {"QUANTIDADE", i.qtd}, {"PRECO_UNIT", i.qtd > 0 ? i.bt / i.qtd : 0.0}, {"BT_ICMS", i.bt},
                   {"BI_ICMS", i.bi}, {"BO_ICMS", i.bo}, {"Nat_Oper", i.cfop}, {"Unid_Pad", i.unid},
                   {"Parametro", i.parametro}, {"Aliq_Icms", 17.0}});
    }

    // The keys (nota * 10 + item) the filter lists, in the list's order.
    QList<int> listed(const MovementFilter& f)
    {
        // The first argument is the branch, so key 51, on branch 2, never appears in a list built
        // here.
        const consult::MovementRequest rq = consult::buildMovementQuery(1, f);
        // A refused filter fails the case and prints the refusal text, then yields an empty list
        // rather than dereferencing an absent query.
        EXPECT_TRUE(rq.query) << rq.refusal.toStdString();
        if (!rq.query)
            return {};
        // Key for note 4, item 1 is 41.
        auto list = consult::movementList(company, *rq.query);
        // The list loads in batches; fetching until canFetchMore is false makes rowCount cover
        // every row before the keys are read.
        list->reload();
        while (list->canFetchMore({}))
            list->fetchMore({});
        QList<int> keys;
        for (int r = 0; r < list->rowCount(); ++r)
            keys << list->value(r, "Num_Nota").toInt() * 10 + list->value(r, "Num_Item").toInt();
        return keys;
    }

    // Note and branch pairs that already have a header, as item checks them.
    QSet<int> notas;
    // Dialogs scripted with expectDlg; allUsed then proves that each expected message was shown.
    desktop::ScriptedDialogs dialogs;
};

using ProductMovement = MovementData;

TEST_F(ProductMovement, EachFilterNarrowsTheBranchsItems)
{
    struct Case {
        const char* name;
        std::function<void(MovementFilter&)> fill;
        QList<int> keys;  // in entry date order
    };
    // Branch 1 in entry date order: 41 on 10/02, then 11 and 12 on 01/03 in the order written, 21
    // on 31/03 and 31 on 01/04.
    const QList<int> all{41, 11, 12, 21, 31};
    const QList<Case> cases{
        {"nothing filled: every item of the branch", [](MovementFilter&) {}, all},
        {"only the first date: no period", [](MovementFilter& f) { f.dataInicial = "01/03/2024"; }, all},
        {"only the last date: no period", [](MovementFilter& f) { f.dataFinal = "01/03/2024"; }, all},
        {"both dates, the last one included",
         [](MovementFilter& f) {
             // Key 21, dated 31/03, is kept and key 31, dated 01/04, is not, so the last date
             // counts as a whole day.
             f.dataInicial = "01/03/2024";
             f.dataFinal = "31/03/2024";
         },
         {11, 12, 21}},
        {"the day after the last date is left out",
         [](MovementFilter& f) {
             // Starting on 02/03 drops 11 and 12, which were both entered on 01/03.
             f.dataInicial = "02/03/2024";
             f.dataFinal = "31/03/2024";
         },
         {21}},
        {"classification at its defaults adds nothing",
         [](MovementFilter& f) { f.niveis = consult::kNivelDefaults; }, all},
        {"level 1 alone: its products whatever their other levels",
         [](MovementFilter& f) {
             f.niveis = consult::kNivelDefaults;
             // Products 101, 103 and 104 have level 1 "01"; the other levels stay at their
             // defaults and do not narrow.
             f.niveis[0] = "01";
         },
         {41, 11, 21, 31}},
        {"level 2 changed alone",
         [](MovementFilter& f) {
             f.niveis = consult::kNivelDefaults;
             // Only product 103 has level 2 "002".
             f.niveis[1] = "002";
         },
         {21}},
        {"levels 1 and 3 together",
         [](MovementFilter& f) {
             f.niveis = consult::kNivelDefaults;
             // Products 101, 103 and 104 pass level 1 but only 104 has level 3 "0007", so the
             // levels combine with AND.
             f.niveis[0] = "01";
             f.niveis[2] = "0007";
         },
         {31}},
        {"reference", [](MovementFilter& f) { f.referencia = "R1"; }, {41, 11}},
        {"supplier's reference, on its own column", [](MovementFilter& f) { f.refFornecedor = "R1"; }, {12}},
        {"both references", [](MovementFilter& f) {
             // R1 is product 101's reference and F9 its supplier reference; product 102 has the
             // two swapped and must not match.
             f.referencia = "R1";
             f.refFornecedor = "F9";
         },
         {41, 11}},
        {"brand", [](MovementFilter& f) { f.marca = "ACME"; }, {41, 11, 21}},
        {"histories", [](MovementFilter& f) { f.historicos = "12"; }, {21}},
        {"products", [](MovementFilter& f) { f.produto = "103, 104"; }, {21, 31}},
        {"client", [](MovementFilter& f) { f.cliente = "20"; }, {31}},
        {"parameters", [](MovementFilter& f) { f.parametro = "49,50"; }, {12, 21}},
        {"cfop", [](MovementFilter& f) { f.cfop = "1202"; }, {21}},
        {"unit", [](MovementFilter& f) { f.unMedida = "CX"; }, {12}},
        {"contained in the description", [](MovementFilter& f) { f.descricao = "SEXTAVAD"; }, {41, 11, 12}},
        {"a quote in a text is a letter like any other", [](MovementFilter& f) { f.referencia = "R1' OR '1'='1"; }, {}},
        {"a pattern sign typed in the description", [](MovementFilter& f) { f.descricao = "'"; }, {}},
        {"the description in another case", [](MovementFilter& f) { f.descricao = "sextavad"; }, {41, 11, 12}},
        {"the description with accents", [](MovementFilter& f) { f.descricao = "Parafúso"; }, {41, 11}},
        {"an accented description found unaccented", [](MovementFilter& f) { f.descricao = "correia a"; }, {31}},
    };
    // Each case starts from a blank filter so no field carries over from the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementFilter f;
        c.fill(f);
        EXPECT_EQ(listed(f), c.keys);
    }
}

// Every malformed field must give no query and a non-empty refusal, so nothing reaches the
// database.
TEST_F(ProductMovement, BadInputIsRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        std::function<void(MovementFilter&)> fill;
    };
    const QList<Case> cases{
        {"letter in the products", [](MovementFilter& f) { f.produto = "101,a"; }},
        {"empty element in the histories", [](MovementFilter& f) { f.historicos = "12,,51"; }},
        {"decimal in the clients", [](MovementFilter& f) { f.cliente = "10.5"; }},
        {"trailing comma in the parameters", [](MovementFilter& f) { f.parametro = "50,"; }},
        {"impossible first date", [](MovementFilter& f) { f.dataInicial = "31/02/2024"; }},
        {"unreadable last date", [](MovementFilter& f) { f.dataFinal = "1/2/24"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementFilter f;
        c.fill(f);
        const consult::MovementRequest rq = consult::buildMovementQuery(1, f);
        EXPECT_FALSE(rq.query);
        EXPECT_FALSE(rq.refusal.isEmpty());
    }
    // Spaces around the codes are trimmed: 101 gives keys 41 and 11, and 103 gives 21.
    MovementFilter spaced;
    spaced.produto = " 101 , 103 ";
    EXPECT_EQ(listed(spaced), (QList<int>{41, 11, 21}));
}

// Quantities and values are fixed to integers in units of 0.0001 item by item, and the integers
// are then added.
TEST_F(ProductMovement, TotalsAddValuesFixedAtFourDecimals)
{
    // 0.03125 fixes at 0.0313 (half away from zero); added as floating point first, two
    // of them would give 0.0625.
    item({7, 1, 20, d(5, 5), 101, "ARRUELA", 0.03125, 0.03125, 0.03125, 0.03125, 51}, 51);
    // A bt of 0.00005 fixes to 1, rounding half away from zero.
    item({7, 2, 20, d(5, 5), 101, "ARRUELA", 0.03125, 0.00005, 0, 0, 51}, 51);
    MovementFilter f;
    f.cliente = "20";
    const consult::MovementRequest rq = consult::buildMovementQuery(1, f);
    ASSERT_TRUE(rq.query);
    // Client 20 has key 31, with quantity 5 and value 50, plus the two items written just above.
    const consult::MovementTotals t = consult::movementTotals(company, *rq.query);
    // 5 fixes at 50000 and each 0.03125 at 313.
    EXPECT_EQ(t.quantidade, 50000 + 313 + 313);
    // Note 7 item 1 adds bt, bi and bo fixed one at a time, 3 × 313 = 939, where their sum 0.09375
    // fixed once would give 938; item 2 adds 1.
    EXPECT_EQ(t.valor, 500000 + 3 * 313 + 1);
    EXPECT_EQ(consult::totalItem(0.03125, 0.03125, 0.03125), 3 * 313);

    // A client with no items still gives a valid query, and its totals are zero.
    f.cliente = "999";
    const consult::MovementTotals none = consult::movementTotals(company, *consult::buildMovementQuery(1, f).query);
    EXPECT_EQ(none.quantidade, 0);
    EXPECT_EQ(none.valor, 0);
}

// One list is reordered by each orderable field in turn, with ties kept in the order the items
// were written.
TEST_F(ProductMovement, EveryTitleOrdersTheList)
{
    MovementFilter f;
    const consult::MovementRequest rq = consult::buildMovementQuery(1, f);
    ASSERT_TRUE(rq.query);
    auto list = consult::movementList(company, *rq.query);
    struct Case {
        const char* field;
        QList<int> keys;
    };
    // Nome puts ANA COSTA's 31 first. QUANTIDADE ties 12 and 41 at 1, then 11 has 2. TotalItem
    // runs 5, 5.5, 10, 30, 50. REFERENCIA puts product 102's F9 before R1.
    const Case cases[] = {
        {"DT_ENTRADA", {41, 11, 12, 21, 31}},
        // Equal values keep the order in which the items were written.
        {"Nome", {31, 11, 12, 21, 41}},
        {"QUANTIDADE", {12, 41, 11, 21, 31}},
        {"TotalItem", {41, 12, 11, 21, 31}},
        {"Parametro", {21, 12, 11, 31, 41}},
        {"REFERENCIA", {12, 11, 41, 21, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The field's column index is also the model column the list orders by.
        const int column = consult::movementColumn(c.field);
        ASSERT_GE(column, 0);
        ASSERT_TRUE(list->hasOrder(column));
        list->setOrder(column);
        QList<int> keys;
        for (int r = 0; r < list->rowCount(); ++r)
            keys << list->value(r, "Num_Nota").toInt() * 10 + list->value(r, "Num_Item").toInt();
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(ProductMovement, ParameterGivesTheStockMovement)
{
    const struct {
        int parametro;
        consult::StockMove move;
    } cases[] = {{49, consult::StockMove::Entry}, {50, consult::StockMove::None}, {51, consult::StockMove::Exit},
                 {0, consult::StockMove::Entry}, {99, consult::StockMove::Exit}};
    // A parametro under 50 is an entry, exactly 50 is no move and above 50 is an exit; 0 and 99
    // check the two ends.
    for (const auto& c : cases)
        EXPECT_EQ(consult::stockMove(c.parametro), c.move) << c.parametro;
}

// ---- the window ----

class ConsultaMovProdutoWindow : public MovementData {
protected:
    // The window argument is unused: columns are numbered by movementColumn alone, which is the
    // same numbering the grid's model uses.
    static int column(const TfoConsultaMovProduto& w, const char* field)
    {
        Q_UNUSED(w);
        return consult::movementColumn(QString::fromLatin1(field));
    }
    // Reads display text, so dates and amounts come back formatted, as "01/03/2024" and "5,50".
    static QString cell(const TfoConsultaMovProduto& w, int row, const char* field)
    {
        return w.DBGrid1->model()->index(row, column(w, field)).data().toString();
    }
    // Reads the keys in the order the grid shows them, so it reflects the window's current
    // ordering.
    static QList<int> shownKeys(const TfoConsultaMovProduto& w)
    {
        QList<int> keys;
        for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r)
            keys << cell(w, r, "Num_Nota").toInt() * 10 + cell(w, r, "Num_Item").toInt();
        return keys;
    }
    // Scrolls the column into view first, because an off-screen section has no usable viewport
    // position, then clicks the middle of its title.
    static void clickTitle(TfoConsultaMovProduto& w, const char* field)
    {
        QHeaderView* h = w.DBGrid1->horizontalHeader();
        const int logical = column(w, field);
        w.DBGrid1->scrollTo(w.DBGrid1->model()->index(0, logical));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2));
    }
};

TEST_F(ConsultaMovProdutoWindow, ListsTheClientsItemsColouredWithTheirTotals)
{
    TfoConsultaMovProduto w(company);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Zelvar - Consulta Movimentação de Produto :");
    // Listar stays disabled until a consult has filled the grid.
    EXPECT_FALSE(w.BtListar->isEnabled());
    w.EdCliente->setText("10");
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);

    ASSERT_NE(w.DBGrid1->model(), nullptr);
    // Client 10 on branch 1 only; key 51 belongs to branch 2.
    EXPECT_EQ(shownKeys(w), (QList<int>{41, 11, 12, 21}));
    EXPECT_TRUE(w.BtListar->isEnabled());
    // Titles as the operator reads them.
    QStringList titles;
    for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c)
        titles << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.mid(0, 14),
              (QStringList{"Filial", "Nota", "Tipo Nf", "Cliente", "Nome", "Data", "Produto", "Descrição", "Tamanho",
                           "Qtd", "Preco Unit", "Historico", "Desc. Historico", "Total Item"}));
    EXPECT_EQ(titles.size(), 33);

    const struct {
        int row;
        const char* parametro;
        QColor colour;
    } rows[] = {{0, "51", Qt::red}, {1, "51", Qt::red}, {2, "50", Qt::black}, {3, "49", Qt::blue}};
    // Colour follows parametro as stockMove reads it: 51 is an exit in red, 50 no move in black,
    // 49 an entry in blue.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(cell(w, r.row, "Parametro"), r.parametro);
        const QModelIndex i = w.DBGrid1->model()->index(r.row, column(w, "Nome"));
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), r.colour);
    }
    EXPECT_EQ(cell(w, 1, "DT_ENTRADA"), "01/03/2024");
    EXPECT_EQ(cell(w, 1, "Dt_Emissao"), "29/02/2024");
    EXPECT_EQ(cell(w, 2, "TotalItem"), "5,50");  // 4 + 1 + 0.5
    EXPECT_EQ(cell(w, 2, "Nome"), "MARIA SILVA");
    EXPECT_EQ(cell(w, 3, "DESCR_HIST"), "DEVOLUCAO DE VENDA");
    // Quantity 1 + 2 + 1 + 3 = 7 and value 5 + 10 + 5.5 + 30 = 50.5, both shown with a decimal
    // comma.
    EXPECT_EQ(w.LbQuantidade->text(), "Quantidade : 7,00");
    EXPECT_EQ(w.LbValor->text(), "Valor : R$ 50,50");

    // Nothing of the client: an empty grid and zero totals.
    w.EdCliente->setText("999");
    // A client with no items empties the grid and zeroes the totals without raising an error.
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w.LbValor->text(), "Valor : R$ 0,00");
}

TEST_F(ConsultaMovProdutoWindow, MalformedInputShowsAMessageAndListsNothing)
{
    TfoConsultaMovProduto w(company);
    w.show();
    // Baseline with no filter lists all five items of branch 1, so a later empty grid can only
    // come from the refusal.
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    ASSERT_EQ(w.DBGrid1->model()->rowCount(), 5);

    const struct {
        QLineEdit* TfoConsultaMovProduto::*box;
        const char* text;
    } cases[] = {{&TfoConsultaMovProduto::EdProduto, "101;102"},
                 {&TfoConsultaMovProduto::EdCliente, "10,x"},
                 {&TfoConsultaMovProduto::EdHistoricos, ",51"},
                 {&TfoConsultaMovProduto::EdParametro, "5O"},
                 {&TfoConsultaMovProduto::EdDataInicial, "30/02/2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The pointer to member picks each case's box from this window.
        QLineEdit* box = w.*c.box;
        box->setText(c.text);
        // Each malformed text must raise exactly the one error dialog scripted here.
        dialogs.expectDlg("", desktop::MsgKind::Error, desktop::Answer::Ok);
        QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
        EXPECT_TRUE(dialogs.allUsed());
        // The model may be removed or emptied and either passes, but list() must be gone and the
        // totals reset.
        EXPECT_TRUE(w.DBGrid1->model() == nullptr || w.DBGrid1->model()->rowCount() == 0);
        EXPECT_EQ(w.list(), nullptr);
        EXPECT_FALSE(w.BtListar->isEnabled());
        EXPECT_EQ(w.LbQuantidade->text(), "Quantidade : 0,00");
        // Clearing the box leaves only the next case's text malformed.
        box->clear();
    }
}

TEST_F(ConsultaMovProdutoWindow, TitleClickOrdersAndPaintsTheTitleYellow)
{
    TfoConsultaMovProduto w(company);
    w.resize(1200, 500);
    w.show();
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    const auto yellow = [&](const char* field) {
        return w.DBGrid1->model()->headerData(column(w, field), Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color() ==
               QColor(Qt::yellow);
    };
    // Before any click the list is ordered by entry date, and that title is the one marked.
    EXPECT_TRUE(yellow("DT_ENTRADA"));

    // The click reorders the grid on screen, so ANA COSTA's 31 comes first.
    clickTitle(w, "Nome");
    EXPECT_EQ(w.orderField(), "Nome");
    EXPECT_EQ(shownKeys(w), (QList<int>{31, 11, 12, 21, 41}));
    EXPECT_TRUE(yellow("Nome"));
    EXPECT_FALSE(yellow("DT_ENTRADA"));

    // Clicking the same title twice keeps ascending order; the second click does not reverse it.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        clickTitle(w, "DT_ENTRADA");
        EXPECT_EQ(w.orderField(), "DT_ENTRADA");
        EXPECT_EQ(shownKeys(w), (QList<int>{41, 11, 12, 21, 31}));
        EXPECT_TRUE(yellow("DT_ENTRADA"));
        EXPECT_FALSE(yellow("Nome"));
    }
}

TEST_F(ConsultaMovProdutoWindow, EnterWalksTheColumnsAndWrapsToTheFirst)
{
    TfoConsultaMovProduto w(company);
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    QAbstractItemModel* m = w.DBGrid1->model();
    const int last = m->columnCount() - 1;
    w.DBGrid1->setFocus();
    // Return from the next-to-last column moves to the last one, then wraps to column 0 of the
    // same row while focus stays on the grid.
    w.DBGrid1->setCurrentIndex(m->index(1, last - 1));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->currentIndex(), m->index(1, last));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->currentIndex(), m->index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), w.DBGrid1);
    // Columns moved by the operator are walked as they are shown.
    w.DBGrid1->horizontalHeader()->moveSection(0, last);
    w.DBGrid1->setCurrentIndex(m->index(1, 0));
    QTest::keyClick(w.DBGrid1, Qt::Key_Enter);
    EXPECT_EQ(w.DBGrid1->currentIndex(), m->index(1, 1));
    // Elsewhere Enter moves to the next field.
    w.EdDataInicial->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.EdDataInicial);
    QTest::keyClick(w.EdDataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.EdDataFinal);
}

TEST_F(ConsultaMovProdutoWindow, KeepsItsFilterTextsAndColumnLayout)
{
    {
        TfoConsultaMovProduto w(company);
        w.show();
        w.EdDataInicial->setText("01/01/2024");
        w.EdMarca->setText("ACME");
        w.EdReferencia->setText("R1");
        w.EdRefFornecedor->setText("F9");
        w.EdHistoricos->setText("51");
        w.EdProduto->setText("101");
        w.EdCfop->setText("5102");
        w.EdDescricao->setText("PARAFUSO");
        QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
        // The width is set after the consult so it applies to the filled grid; closing with Fechar
        // saves it.
        w.DBGrid1->setColumnWidth(column(w, "Nome"), 321);
        QTest::mouseClick(w.BtFechar, Qt::LeftButton);
    }
    TfoConsultaMovProduto w(company);
    // The texts are read back before show, so they are loaded when the window is built.
    EXPECT_EQ(w.EdDataInicial->text(), "01/01/2024");
    EXPECT_EQ(w.EdMarca->text(), "ACME");
    EXPECT_EQ(w.EdReferencia->text(), "R1");
    EXPECT_EQ(w.EdRefFornecedor->text(), "F9");
    EXPECT_EQ(w.EdHistoricos->text(), "51");
    EXPECT_EQ(w.EdProduto->text(), "101");
    EXPECT_EQ(w.EdCfop->text(), "");       // not kept
    EXPECT_EQ(w.EdDescricao->text(), "");  // not kept
    w.show();
    // The saved width returns once the consult fills the grid.
    QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    EXPECT_EQ(w.DBGrid1->columnWidth(column(w, "Nome")), 321);

    // Restoring the designed columns: the file goes, and closing does not write it again.
    ASSERT_TRUE(QFile::exists(common::columnFile("DBGrid1_foConsultaMovProduto")));
    dialogs.expectDlg("Para concluir esta alteração, a tela deverá ser fechada!!!", desktop::MsgKind::Information,
                      desktop::Answer::Ok);
    // Restore shows the message, removes the layout file at once and turns off saving on close, so
    // the next opening gets the designed columns.
    w.RestauraColunas->trigger();
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(w.savesColumns());
    EXPECT_FALSE(QFile::exists(common::columnFile("DBGrid1_foConsultaMovProduto")));
    QTest::mouseClick(w.BtFechar, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(common::columnFile("DBGrid1_foConsultaMovProduto")));
}

TEST_F(ConsultaMovProdutoWindow, HelpOpensItsPageMaximised)
{
    // The help base comes from settings, and the window appends its page path under it.
    desktop::Settings::setValue(TfoConsultaMovProduto::kHelpBaseKey, "https://ajuda.example.com.br");
    // Records launch calls instead of opening anything.
    desktop::ScriptedOutside outside;
    TfoConsultaMovProduto w(company);
    w.show();
    QTest::mouseClick(w.BtAjuda, Qt::LeftButton);
    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls().front().program,
              "https://ajuda.example.com.br/Help/Faturamento/Hlp_foConsultaMovProduto.html");
    EXPECT_TRUE(outside.calls().front().maximised);
}

TEST_F(ConsultaMovProdutoWindow, TheRegistersOpeningIsModalOnTheClient)
{
    {
        TfoConsultaMovProduto w(company);
        w.EdProduto->setText("104");  // kept from this opening
        // Closing this window keeps 104 as its product text.
        w.done(QDialog::Accepted);
    }
    QString cliente, produto;
    bool modal = false;
    // Intercepts the modal run; the handler sees the dialog while it is open, and its return value
    // becomes the dialog's result.
    desktop::queueModalHandler([&](QDialog& d) {
        auto* w = qobject_cast<TfoConsultaMovProduto*>(&d);
        if (!w)
            return int(QDialog::Rejected);
        cliente = w->EdCliente->text();
        produto = w->EdProduto->text();
        // The global pointer refers to the open window during its modal run and is cleared once
        // the call returns.
        modal = consult::foConsultaMovProduto == w;
        return int(QDialog::Rejected);
    });
    // Opening from the client register fills in client 20 and leaves the product empty, discarding
    // the 104 kept by the earlier window.
    consult::ConsultaMovProduto(20);
    EXPECT_EQ(cliente, "20");
    EXPECT_EQ(produto, "");
    EXPECT_TRUE(modal);
    EXPECT_EQ(consult::foConsultaMovProduto, nullptr);
}

// The lookup buttons list through the pick window and add the chosen code to what the box
// held: clients and products of the branch logged into, every history kind.
TEST_F(ConsultaMovProdutoWindow, LookupsWriteTheChosenCodesIntoTheirBoxes)
{
    TfoConsultaMovProduto w(company);
    w.show();
    struct Case {
        QPushButton* button;
        QLineEdit* box;
        const char* before;
        const char* pick;
        QStringList listed;
        const char* after;
    };
    // Clients and products come only from branch 1, so 10 and 101 to 104 appear once even though
    // branch 2 has them too. Histories list both kinds. A picked product is appended after a
    // comma, so "101" plus 104 gives "101,104".
    const Case cases[] = {
        {w.BtCliente, w.EdCliente, "", "20", {"10", "20"}, "20"},
        {w.BtProduto, w.EdProduto, "101", "104", {"101", "102", "103", "104"}, "101,104"},
        {w.BtHistoricos, w.EdHistoricos, "", "12", {"12", "51"}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        c.box->setText(c.before);
        QStringList listed;
        const QString pick = c.pick;
        // Runs inside the button's click, when the pick window opens modally: it records every
        // listed code, selects the pick, adds it, presses F3 and returns the dialog's result.
        desktop::queueModalHandler([&listed, pick](QDialog& dialog) {
            auto& d = dynamic_cast<common::TFoSelecaoMultipla&>(dialog);
            for (int r = 0; r < d.Lista->model()->rowCount(); ++r)
                listed << d.Lista->model()->index(r, 0).data().toString();
            const int row = listed.indexOf(pick);
            EXPECT_GE(row, 0);
            d.Lista->setCurrentIndex(d.Lista->model()->index(row, 0));
            QTest::mouseClick(d.BtAdiciona, Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_F3);
            return d.result();
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        // Sorted because only which codes are offered is checked, not their order.
        listed.sort();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(c.box->text(), c.after);
    }
}

// Installation 172 keeps the client register in the main company: the consult joins the
// items to the clients there (the open company's own CLIFOR is empty), lists them in the
// folded order of their names, and looks clients up there; the main company's tables stay
// reachable again by the next window once one is gone.
TEST_F(ConsultaMovProdutoWindow, OnInstallation172TheClientsComeFromTheMainCompany)
{
    // With the open company's clients deleted, any name shown must come from the main company.
    company->execute("DELETE FROM clifor");
    insertClient(matriz, 1, 10, "maria da matriz");
    insertClient(matriz, 1, 20, "ÁUREA DA MATRIZ");
    insertClient(matriz, 1, 30, "SO NA MATRIZ");
    // Installation 172, with the main company in directory MATRIZ and two companies, selects the
    // main company's client register.
    shell::LoginContext& ctx = shell::loginContext();
    ctx.FatModNf = 172;
    ctx.DirMatriz = "MATRIZ";
    ctx.QtdEmpresas = 2;
    // The second opening proves the main company's tables are reachable again after the first
    // window is destroyed.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        TfoConsultaMovProduto w(company);
        w.resize(1200, 500);
        w.show();
        w.EdCliente->setText("10");
        QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
        ASSERT_NE(w.DBGrid1->model(), nullptr);
        EXPECT_EQ(shownKeys(w), (QList<int>{41, 11, 12, 21}));
        // Client 10's name here is the main company's lowercase one.
        EXPECT_EQ(cell(w, 0, "Nome"), "maria da matriz");
        EXPECT_EQ(w.LbQuantidade->text(), "Quantidade : 7,00");
        EXPECT_EQ(w.LbValor->text(), "Valor : R$ 50,50");

        // A title click runs the consult again with the current boxes, so clearing the client
        // brings back all five items.
        w.EdCliente->clear();
        clickTitle(w, "Nome");
        // With names folded, "ÁUREA DA MATRIZ" (client 20, key 31) sorts before "maria da matriz".
        EXPECT_EQ(shownKeys(w), (QList<int>{31, 11, 12, 21, 41}));

        QStringList listed;
        desktop::queueModalHandler([&listed](QDialog& dialog) {
            auto& d = dynamic_cast<common::TFoSelecaoMultipla&>(dialog);
            for (int r = 0; r < d.Lista->model()->rowCount(); ++r)
                listed << d.Lista->model()->index(r, 0).data().toString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.BtCliente, Qt::LeftButton);
        listed.sort();
        // Client 30 exists only in the main company, so its presence shows the lookup reads there.
        EXPECT_EQ(listed, (QStringList{"10", "20", "30"}));
    }
}

}  // namespace
