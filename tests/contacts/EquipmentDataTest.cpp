/*
 * Tests the data side of the equipment register: the generators of new codes, the catalogue list,
 * a client's units and the client list, all read from tables that fixture helpers fill. Each list
 * test writes rows, builds a list model, picks an order with setOrder and reads what the model
 * would show through shown(). An order number picks both the column the list sorts by and the
 * column that find() searches; find() answers with an outcome and, on Row, the row found. The demo
 * test checks the filled data with the same lists and with direct SQL counts.
 */
#include "EquipmentFixture.h"

#include "contacts/EquipmentLists.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace {

using common::OrderedList;
using equipfixture::EquipmentData;

// Returns column `col` of every row as text. The loop first drains incremental fetching, because a
// list may hold only its first block of rows until fetchMore is called, and rowCount would then
// count only that block.
QStringList shown(QAbstractItemModel& m, int col)
{
    while (m.canFetchMore({}))
        m.fetchMore({});
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, col).data().toString();
    return out;
}

TEST_F(EquipmentData, NewCodesAreTheHighestInUsePlusOne)
{
    // An empty table starts at 1. After codes 1, 2 and 7 the next code is 7 + 1 = 8, so the gaps 3
    // to 6 are never reused.
    EXPECT_EQ(contacts::nextCatalogueCode(*company, "EquiTipo.db"), 1);
    for (int code : {1, 2, 7})
        addType(code, QString("T%1").arg(code));
    EXPECT_EQ(contacts::nextCatalogueCode(*company, "EquiTipo.db"), 8);
    // Each catalogue table keeps its own count: brands are still empty after types were added.
    EXPECT_EQ(contacts::nextCatalogueCode(*company, "EquiMarc.db"), 1);

    // Equipment codes count within branch 1 only.
    EXPECT_EQ(contacts::nextEquipmentCode(*company), 1);
    addEntry(4, "A", 0, 0, 0);
    // Entry 90 sits in branch 2, so the next code is 4 + 1 = 5 and not 91.
    addEntry(90, "Outra filial", 0, 0, 0, 2);
    EXPECT_EQ(contacts::nextEquipmentCode(*company), 5);

    // Units count within the client.
    EXPECT_EQ(contacts::nextUnitNumber(*company, 10), 1);
    addUnit(10, 1, 4);
    addUnit(10, 3, 4);
    addUnit(20, 9, 4);
    // Client 10's units in branch 1 are 1 and 3, which gives 4. Unit 9 of client 20 and unit 12 of
    // branch 2 do not raise that number.
    addUnit(10, 12, 4, {}, 2);
    EXPECT_EQ(contacts::nextUnitNumber(*company, 10), 4);
    EXPECT_EQ(contacts::nextUnitNumber(*company, 30), 1);
}

// Entry 6 is in branch 2, entry 7 names type 9, which does not exist, and entry 5 from
// addCatalogue has no model, so only entries 1 to 4 are shown. Columns read here: 0 code, 2 type,
// 4 model, 5 the entry's Vazao.
TEST_F(EquipmentData, CatalogueListsOnlyCompleteEntriesOfBranchOne)
{
    addCatalogue();
    addEntry(6, "Outra filial", 1, 1, 1, 2);
    addEntry(7, "Sem tipo", 9, 1, 1);
    auto list = contacts::catalogueList(company);
    // Order 0 is code order.
    list->setOrder(0);
    EXPECT_EQ(shown(*list, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(shown(*list, 2), QStringList({"Compressor", "secador", "Compressor", "Filtro"}));
    EXPECT_EQ(shown(*list, 4), QStringList({"MSV 20", "GA 30", "CSL 10", "GA 30"}));
    EXPECT_EQ(shown(*list, 5), QStringList({"20 pcm", "", "", ""}));
}

TEST_F(EquipmentData, CatalogueOrdersIgnoreCaseAndSearchByPrefixOrCode)
{
    addCatalogue();
    auto list = contacts::catalogueList(company);

    // One search: the order set before it, the text typed, the outcome expected and, for Row, the
    // COD_EQUIP of the row found.
    struct Case {
        int order;
        QString typed;
        OrderedList::Found::Outcome outcome;
        QString code;  // of the row found
    };
    // Orders 1 to 4 search case-insensitively by prefix of description, type, brand and model.
    // Order 0 reads the text as an integer code, so "9" finds no row and "4a" is refused. Ties
    // fall back to code order: Schulz holds entries 1 and 3, so "sch" finds 1, and GA 30 holds 2
    // and 4, so "gA" finds 2.
    const QList<Case> cases{
        {1, "AL", OrderedList::Found::Row, "3"},          // "alfa compressor" sorts first whatever its case
        {1, "se", OrderedList::Found::Row, "2"},          // "Sem modelo" is not listed
        {2, "SEC", OrderedList::Found::Row, "2"},         // by type description
        {3, "sch", OrderedList::Found::Row, "1"},         // first Schulz entry in brand order
        {4, "gA", OrderedList::Found::Row, "2"},          // by model description
        {1, "xyz", OrderedList::Found::NoMatch, ""},
        {0, "4", OrderedList::Found::Row, "4"},
        {0, "9", OrderedList::Found::NoMatch, ""},
        {0, "4a", OrderedList::Found::NotAnInteger, ""},
    };
    for (const Case& c : cases) {
        // Labels any failure below with the text typed, so a failing case can be told from the
        // others.
        SCOPED_TRACE(c.typed.toStdString());
        list->setOrder(c.order);
        const OrderedList::Found f = list->find(c.typed);
        EXPECT_EQ(f.outcome, c.outcome);
        // The row is read only for Row outcomes.
        if (c.outcome == OrderedList::Found::Row) {
            EXPECT_EQ(list->value(f.row, "COD_EQUIP").toString(), c.code);
        }
    }
}

TEST_F(EquipmentData, CatalogueOrdersByTheJoinedDescriptions)
{
    addCatalogue();
    auto list = contacts::catalogueList(company);
    list->setOrder(1);
    // Case is ignored, so "alfa compressor" comes before "Compressor grande".
    EXPECT_EQ(shown(*list, 1), QStringList({"alfa compressor", "Compressor grande", "Filtro de linha", "Secador pequeno"}));
    list->setOrder(3);
    // Entries 2 and 4 are Atlas and entries 1 and 3 are Schulz; rows with the same brand keep code
    // order.
    EXPECT_EQ(shown(*list, 3), QStringList({"Atlas", "Atlas", "Schulz", "Schulz"}));
    list->setOrder(4);
    EXPECT_EQ(shown(*list, 4), QStringList({"CSL 10", "GA 30", "GA 30", "MSV 20"}));
}

// Long lists are read in blocks: ties of the order across block ends lose or repeat no row,
// and a search reads on until it reaches a match far down the list.
TEST_F(EquipmentData, LongCatalogueIsReadInBlocksWithoutLosingTies)
{
    // One complete type, brand and model, so all 250 entries are listed.
    addType(1, "Compressor");
    addBrand(1, "Schulz");
    addModel(1, "MSV", 1);
    // Inserts the rows in one transaction, committed before the list is built, so the list reads
    // all 250.
    store::Transaction tx(company);
    // Codes 1 to 240 share the description "Mesmo", a long run of ties across any block end, and
    // codes 241 to 250 are "Zeta 241" to "Zeta 250" at the end of order 1.
    for (int code = 1; code <= 250; ++code)
        company->execute("INSERT INTO equipto2 (filial, cod_equip, descricao, cod_tipo, cod_marca, cod_modelo) "
                         "VALUES (1, :c, :d, 1, 1, 1)",
                         {{"c", code}, {"d", code > 240 ? QString("Zeta %1").arg(code) : QString("Mesmo")}});
    tx.commit();
    auto list = contacts::catalogueList(company);
    list->setOrder(1);
    // Before any fetch the model holds one block and not all 250 rows.
    EXPECT_LE(list->rowCount(), 100);  // not everything at once
    // "zeta 245" sorts after every block already read, so find must fetch more blocks until it
    // meets that row; the lower case shows the search ignores case.
    const OrderedList::Found f = list->find("zeta 245");
    ASSERT_EQ(f.outcome, OrderedList::Found::Row);
    EXPECT_EQ(list->value(f.row, "COD_EQUIP").toInt(), 245);
    // Draining gives exactly 250 rows, so no block boundary dropped or repeated a row.
    const QStringList codes = shown(*list, 0);
    ASSERT_EQ(codes.size(), 250);
    // Among the 240 tied rows the order must be codes 1 to 240, which holds only if each block
    // carries on the tie in code order.
    for (int i = 0; i < 240; ++i)
        ASSERT_EQ(codes.at(i).toInt(), i + 1) << "tied rows keep code order";
}

// Client 10's units: seq 1 names entry 2 "Secador pequeno", and seq 2 and 3 both name entry 1
// "Compressor grande". Seq 4 names entry 5, which has no model, and seq 5 names entry 99, which
// does not exist, so neither is listed. Client 20's unit belongs to another client.
TEST_F(EquipmentData, UnitsOfOneClientWithTheirCatalogueEntry)
{
    addCatalogue();
    addUnit(10, 1, 2, "S-1");
    addUnit(10, 2, 1, "S-2");
    addUnit(10, 3, 1, "S-3");  // the same entry twice
    addUnit(10, 4, 5, "S-4");  // its entry has no model
    addUnit(10, 5, 99, "S-5"); // no such entry
    addUnit(20, 1, 1, "OTHER");
    contacts::UnitsList units(company);
    units.setClient(10);
    units.setOrder(1);
    // In description order the two "Compressor grande" units come first in seq order, then
    // "Secador pequeno": 2, 3, 1.
    EXPECT_EQ(shown(units, 0), QStringList({"2", "3", "1"}));
    EXPECT_EQ(shown(units, 5), QStringList({"S-2", "S-3", "S-1"}));
    // "sec" matches "Secador pequeno", the third row.
    EXPECT_EQ(units.find("sec").row, 2);
}

// Client 30 has Sistema "1" and client 40 is in branch 2, so only 10, 20 and 50 are listed. Names
// and cities sort ignoring case.
TEST_F(EquipmentData, ClientListHoldsBranchOneClientsOnly)
{
    addCatalogue();
    addClient(1, 10, "MARIA SILVA", "Porto Alegre");
    addClient(1, 20, "ana costa", "Canoas");
    addClient(1, 30, "FORNECEDOR LTDA", "Canoas", "1");
    addClient(2, 40, "BETO SOUZA", "Pelotas");
    addClient(1, 50, "CARLOS LIMA", "alvorada");
    addUnit(20, 1, 1);
    addUnit(40, 1, 1, {}, 2);  // a unit of branch 2 does not count
    addUnit(40, 1, 1);         // code 40 of branch 1 is no client of branch 1

    contacts::ClientList clients(company, company);
    clients.setOrder(1);
    EXPECT_EQ(shown(clients.model(), 1), QStringList({"ana costa", "CARLOS LIMA", "MARIA SILVA"}));
    clients.setOrder(2);
    EXPECT_EQ(shown(clients.model(), 2), QStringList({"alvorada", "Canoas", "Porto Alegre"}));
    // In city order "CAN" finds Canoas, whose only listed client is 20 (30 is excluded).
    EXPECT_EQ(clients.value(clients.find("CAN").row, "Cod_Clifor").toInt(), 20);
    clients.setOrder(0);
    EXPECT_EQ(clients.value(clients.find("50").row, "Cod_Clifor").toInt(), 50);
    // Code 30 exists but is not listed, so its search fails like an unknown code.
    EXPECT_EQ(clients.find("30").outcome, OrderedList::Found::NoMatch);  // a supplier
    EXPECT_EQ(clients.find("x").outcome, OrderedList::Found::NotAnInteger);

    // Only client 20 has a unit in branch 1. Code 40's units count for no listed client, because
    // client 40 is in branch 2.
    clients.setOnlyWithEquipment(true);
    EXPECT_EQ(shown(clients.model(), 0), QStringList({"20"}));
    clients.setOnlyWithEquipment(false);
    EXPECT_EQ(shown(clients.model(), 0), QStringList({"10", "20", "50"}));
}

// Twelve clients and one supplier, code 13, before the demo fill, so the fill has owners to give
// units to.
TEST_F(EquipmentData, DemoCatalogueIsCompleteAndClientsOwnUnits)
{
    for (int code = 1; code <= 12; ++code)
        addClient(1, code, QString("CLIENTE %1").arg(code), "Canoas");
    addClient(1, 13, "FORNECEDOR", "Canoas", "1");
    contacts::fillDemoEquipment(company);

    store::Query entries(company, "SELECT COUNT(*) FROM equipto2");
    entries.exec();
    auto list = contacts::catalogueList(company);
    list->setOrder(0);
    // The fill writes more than five entries, and the catalogue list shows as many rows, so none
    // lacks a type, brand or model.
    EXPECT_GT(entries.value(0).toInt(), 5);
    EXPECT_EQ(shown(*list, 0).size(), entries.value(0).toInt()) << "every demo entry has type, brand and model";

    // Every model of an entry belongs to the entry's brand.
    store::Query mismatched(company, "SELECT COUNT(*) FROM equipto2 a, equimode m "
                                     "WHERE m.codigo = a.cod_modelo AND m.cod_marca <> a.cod_marca");
    mismatched.exec();
    EXPECT_EQ(mismatched.value(0).toInt(), 0);

    contacts::ClientList owners(company, company);
    owners.setOnlyWithEquipment(true);
    owners.setOrder(0);
    // Clients that own units: at least one, and never supplier 13. The first of them must have
    // units shown in its list.
    const QStringList withUnits = shown(owners.model(), 0);
    EXPECT_FALSE(withUnits.isEmpty());
    EXPECT_FALSE(withUnits.contains("13"));
    contacts::UnitsList units(company);
    units.setClient(withUnits.first().toInt());
    units.setOrder(1);
    EXPECT_GT(units.rowCount(), 0);
}

}  // namespace
