// Hostile text typed or pasted into every search box, filter and code list of the windows:
// quotes, LIKE's wildcards, statement separators, comments, NUL, a very long text, bytes
// that were never UTF-8, backslashes, emoji and lone surrogates. Each routine the windows
// call is fed each text; whatever it does must be inert: nothing thrown, no row listed or
// reached that does not hold the text as typed, every row that holds it listed, the tables
// untouched, and a message where the box takes numbers or dates and got something else.

#include "clifor/RegisterWindowFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <optional>

#include "common/OrderedList.h"
#include "common/PickList.h"
#include "common/SuiteTables.h"
#include "common/ui/SelecaoMultipla.h"
#include "consult/Bills.h"
#include "consult/ClientSearch.h"
#include "consult/ProductMovement.h"
#include "consult/RegistrationInfo.h"
#include "contacts/ActivityRegister.h"
#include "contacts/ClientAddresses.h"
#include "contacts/ContactLog.h"
#include "contacts/ContactTables.h"
#include "contacts/EquipmentLists.h"
#include "contacts/EquipmentTables.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "store/Fold.h"

namespace {

// ---- the texts ----------------------------------------------------------------------

struct Input {
    // Label of the text, shown in each SCOPED_TRACE so a failure names the hostile input that
    // caused it.
    const char* name;
    // The text itself, given unchanged to every routine and then to check().
    QString text;
};

// Builds "MARIA", a NUL, then "XYZ" (nine characters). A routine that cut the text at the NUL
// would search for "MARIA", and client 111's values would then be reached or listed even though
// they do not hold the whole text.
QString withNul()
{
    QString s = QStringLiteral("MARIA");
    // The NUL is added as a QChar on its own, so the QString keeps it and counts it in its size.
    s += QChar(0);
    s += QStringLiteral("XYZ");
    return s;
}

// Repeats the seven-character unit "ANA'%_;" until there are at least 10,000 characters, then cuts
// to exactly 10,000. For example, 1,428 repetitions give 9,996 characters, so the loop runs once
// more to 10,003, and left() drops the last three.
QString longText()
{
    QString s;
    while (s.size() < 10000)
        s += QStringLiteral("ANA'%_;");
    return s.left(10000);
}

// A list of codes 10,000 characters long that is a good list: 1,2,3,...
QString longCodeList()
{
    // Appends the numbers from 1 upward, joined by commas, until the text reaches 10,000
    // characters. The text is never cut, so the last number stays whole and the text stays a list
    // that parseCodeList accepts; it may end a few characters past 10,000.
    QString s;
    for (int i = 1; s.size() < 10000; ++i)
        s += (s.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(i);
    return s;
}

// A high surrogate with no low surrogate after it, then "QUEM". Any conversion to UTF-8 or to the
// store's encoding meets this invalid UTF-16 unit. Client 108 ("QUEM? LTDA") is there to catch a
// routine that drops the surrogate and searches for "QUEM" alone.
QString loneSurrogate()
{
    return QString(QChar(0xD83D)) + QStringLiteral("QUEM");
}

// Built once, on the first call, and shared by both tests. Each routine in
// EverySearchBoxTakesHostileTextAsPlainData and each run of the pick window goes through every
// entry, in this order.
const QList<Input>& inputs()
{
    static const QList<Input> list{
        {"single quote", QStringLiteral("O'")},
        {"double quote", QStringLiteral("ASPAS \"D")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"percent in a word", QStringLiteral("100%")},
        {"semicolon", QStringLiteral("X; Y")},
        {"comment", QStringLiteral("--")},
        {"or 1=1", QStringLiteral("' OR 1=1 --")},
        {"stacked statement", QStringLiteral("'; DELETE FROM clifor; --")},
        {"NUL in the middle", withNul()},
        {"10,000 characters", longText()},
        {"invalid UTF-8", QString::fromUtf8("\xC3\x28MARIA\xFF\xFE")},
        {"backslash", QStringLiteral("\\")},
        {"backslash and percent", QStringLiteral("\\%")},
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"lone surrogate", loneSurrogate()},
        {"a long good code list", longCodeList()},
        // Plain texts, so that a routine that lists or finds nothing at all fails.
        {"plain name", QStringLiteral("MARIA")},
        {"plain code", QStringLiteral("10")},
    };
    return list;
}

// True only when QString::toInt reads the whole text as an int: "10" is true, while "100%", the
// empty text and the 10,000-character code list are false (that list is far too large for an int).
// Code and NearestCode boxes must refuse exactly the texts for which this is false.
bool isInteger(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// Uses the consult's own parser, so the test's idea of a good code list is the one the routines
// apply. An empty optional means the text is not a list.
std::optional<QList<int>> codeList(const QString& text)
{
    return consult::parseCodeList(text);
}

// Whether a row's value holds the text, as the searches compare: letter case and accents
// ignored, every other character (NUL included) as it is.
bool holds(const QString& value, const QString& text)
{
    // Both sides go through store::foldKey, the fold the searches use. A value holds the text when
    // its folded form contains the folded text.
    return store::foldKey(value).contains(store::foldKey(text));
}
// Same fold as holds(), but the folded value must start with the folded text. Prefix, Nearest and
// Starting routines are judged by this.
bool begins(const QString& value, const QString& text)
{
    return store::foldKey(value).startsWith(store::foldKey(text));
}

// ---- what a routine did ---------------------------------------------------------------

// What a box takes, and how the routine behind it compares.
enum class Takes {
    Code,         // a whole number, found exactly; anything else is refused with a message
    NearestCode,  // a whole number, the nearest row at or after it; anything else refused
    CodeList,  // comma-separated whole numbers; anything else refused
    Date,         // a date; anything else (nothing typed included) refused
    DateOrBlank,  // a date or the mask's blanks; anything else refused
    Prefix,       // text: the list goes to the first row beginning with it, or stays
    Nearest,      // text: the list goes to the nearest row at or after it
    Starting,     // text: the list narrows to the rows beginning with it
    Contains,     // text: the list narrows to the rows holding it
    Exact,        // text: the list narrows to the rows equal to it
    Inert,        // anything: no message, nothing thrown, nothing changed
};

// The fields a routine fills show what kind of routine it is: positioning routines fill `at`,
// narrowing routines fill `listed`, and routines that only accept or refuse fill neither. check()
// reads only the fields that matter for the routine's Takes.
struct Seen {
    bool refused = false;           // a message said the text is not what the box takes
    std::optional<QString> at;      // positioning: the searched value of the row reached
    std::optional<QStringList> listed;  // narrowing: the searched value of every row listed
};

// One search box under test. It has a name for traces, what the box takes, how to list every
// candidate value with no search, and how to run one search.
struct Routine {
    std::string name;
    Takes takes;
    // Left empty for the registration-info boxes, which have no list. The test then passes an
    // empty universe to check().
    std::function<QStringList()> universe;  // the searched value of every row, no search
    // Runs one search with the given text on a freshly opened list or window state and reports
    // what happened.
    std::function<Seen(const QString&)> run;
};

// Every row of a list read.
void readAll(QAbstractItemModel& m)
{
    // The models fetch rows lazily, so rowCount counts only the rows fetched so far. Fetching
    // until canFetchMore is false makes values() and the universe see every row.
    while (m.canFetchMore({}))
        m.fetchMore({});
}

// Every row's value of `field`, in the list's current order, after all rows are fetched.
QStringList values(common::OrderedList& list, const QString& field)
{
    readAll(list.model());
    QStringList out;
    for (int r = 0; r < list.model().rowCount(); ++r)
        out << list.value(r, field).toString();
    return out;
}

// One search on an ordered list. The outcome NotAnInteger counts as a refusal; a Row outcome gives
// the searched value of the row reached; any other outcome leaves both unset.
Seen found(common::OrderedList& list, const QString& field, const QString& text)
{
    // find() interprets the text according to the list's current order (set by setOrder in
    // orderedList's open).
    const common::OrderedList::Found f = list.find(text);
    Seen s;
    s.refused = f.outcome == common::OrderedList::Found::NotAnInteger;
    if (f.outcome == common::OrderedList::Found::Row)
        s.at = list.value(f.row, field).toString();
    return s;
}

// A routine over an ordered list: the list made afresh and put in `column`'s order.
Routine orderedList(const std::string& name, Takes takes, std::function<std::unique_ptr<common::OrderedList>()> make,
                    int column, const QString& field)
{
    // Each call makes a new list and sets its order, so a search never starts from the row where
    // an earlier text left the list.
    auto open = [make, column] {
        std::unique_ptr<common::OrderedList> list = make();
        list->setOrder(column);
        return list;
    };
    // The universe and the run each open their own list in the same order. The universe is every
    // value of `field`; the run is one find() on a fresh list.
    return Routine{name, takes, [open, field] { return values(*open(), field); },
                   [open, field](const QString& text) { return found(*open(), field, text); }};
}

// ---- the fixture ------------------------------------------------------------------------

// The register of the register window's tests, plus clients, salespeople, products and
// invoice items whose texts hold the hostile characters themselves: a search for them must
// find exactly those.
class HostileInput : public registerwindow::CadastroCliForTest {
protected:
    // Adds the suite, contact and equipment tables to the fixture's company database, then seeds
    // rows whose text holds the hostile characters. A correct search must find exactly those rows.
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        common::registerSuiteModuleTables();
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def);
        contacts::createContactTables(*company);
        contacts::createEquipmentTables(*company);
        // Every routine below is built for filial 1, and the seeded rows use that filial.
        shell::loginContext().Filial = 1;

        const struct {
            int code;
            const char* nome;
            const char* cidade;
        } clients[] = {
            {101, "O'BRIEN LTDA", "SANT'ANA"},
            {102, "100% ALGODAO", "CIDADE 100%"},
            {103, "A_B COMERCIO", "A_B"},
            {104, "X; Y DISTRIBUIDORA", "X; Y"},
            {105, "-- TRACOS", "--"},
            {106, "BARRA \\ INVERTIDA", "C:\\"},
            {107, "LOJA \xF0\x9F\x98\x80 FELIZ", "\xF0\x9F\x98\x80"},
            {108, "QUEM? LTDA", "QUEM?"},
            {109, "ASPAS \"DUPLAS\"", "\"A\""},
            {110, "\\% BARRA E POR CENTO", "\\%"},
            // A text cut at its NUL ("MARIA") is at the end of this one.
            {111, "CASA DA MARIA", "MARIA"},
        };
        // Each client's name goes into NOME, FANTASIA and ENDERECO, and its city text into CIDADE,
        // TELEFONE1 and BAIRRO. This gives every order of the quick search and the register a
        // hostile value to find.
        for (const auto& c : clients) {
            insertClient(company, 1, c.code, QString::fromUtf8(c.nome),
                         {{"Tipo", 1}, {"Sistema", "0"}, {"Cod_Vend1", 0}, {"FANTASIA", QString::fromUtf8(c.nome)},
                          {"CIDADE", QString::fromUtf8(c.cidade)}, {"TELEFONE1", QString::fromUtf8(c.cidade)},
                          {"BAIRRO", QString::fromUtf8(c.cidade)}, {"ENDERECO", QString::fromUtf8(c.nome)}});
        }
        // Salespeople for the contact log's salesperson chooser; the names hold a quote, a percent
        // sign and an underscore.
        for (const auto& [code, nome] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "O'NEIL"}, {2, "100% VENDAS"}, {3, "MARIA_VENDEDORA"}, {4, "ZECA"}})
            insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", code}, {"NOME_VENDE", nome}});
        // Contacts for client 101 and client 10, so the list of clients with contacts is not
        // empty.
        insertRow(company, "Contatos.db", {{"Filial", 1}, {"Cod_CliFor", 101}, {"NumContato", 1}, {"Cod_Vend", 1}});
        insertRow(company, "Contatos.db", {{"Filial", 1}, {"Cod_CliFor", 10}, {"NumContato", 1}, {"Cod_Vend", 1}});
        // Equipment types with hostile descriptions; catalogue row N refers to type N.
        for (const auto& [code, d] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "BOMBA 100%"}, {2, "O'RING"}, {3, "TIPO_A"}, {4, "COMUM"}})
            insertRow(company, "EquiTipo.db", {{"Codigo", code}, {"Descricao", d}});
        // One brand and one model, which every catalogue row below points to.
        insertRow(company, "EquiMarc.db", {{"Codigo", 1}, {"Descricao", "MARCA"}});
        insertRow(company, "EquiMode.db", {{"Codigo", 1}, {"Descricao", "MODELO"}, {"Cod_Marca", 1}});
        // Catalogue rows whose descriptions hold a percent sign, a quote with a double quote, an
        // underscore and a backslash.
        for (const auto& [code, d] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "COMPRESSOR 100%"}, {2, "O'RING 3/4\""}, {3, "FILTRO_AR"}, {4, "BARRA \\ GUIA"}})
            insertRow(company, "EquipTo2.db",
                      {{"Filial", 1}, {"Cod_Equip", code}, {"Descricao", d}, {"Cod_Tipo", code}, {"Cod_Marca", 1},
                       {"Cod_Modelo", 1}});
        // Business activities listed by the activity list, searched by code and by description.
        for (const auto& [code, d] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "COMERCIO D'AGUA"}, {2, "100% VAREJO"}, {3, "A_B SERVICOS"}, {4, "-- OUTROS"}, {5, "X; Y"}})
            insertRow(company, "RamoAtiv.DB", {{"Codigo", code}, {"Descricao", d}});

        // Histories 51 and 12. The invoices below use them in turns, so a history code list finds
        // some items and not others.
        insertRow(company, "HISTEST", {{"Est_Hist", 51}, {"DESCR_HIST", "VENDA 100%"}});
        insertRow(company, "HISTEST", {{"Est_Hist", 12}, {"DESCR_HIST", "DEVOLUCAO D'AGUA"}});
        const struct {
            int code;
            const char* nome;
            const char* marca;
        } products[] = {
            {1, "PARAFUSO 1/4\"", "O'BRIEN"}, {2, "TECIDO 100% ALGODAO", "100%"}, {3, "CABO A_B", "A_B"},
            {4, "BARRA \\ CHATA", "\\"},       {5, "COPO \xF0\x9F\x98\x80", "MARIA"},   {6, "ARRUELA", "--"},
        };
        // REFERENCIA, RefFornec, MARCA and Nivel1 all carry the product's hostile `marca` text.
        // The other four levels get fixed digit strings.
        for (const auto& p : products)
            insertRow(company, "ESTPROMA",
                      {{"Filial", 1}, {"Cod_Reduz", p.code}, {"Nome1", QString::fromUtf8(p.nome)},
                       {"REFERENCIA", QString::fromUtf8(p.marca)}, {"RefFornec", QString::fromUtf8(p.marca)},
                       {"MARCA", QString::fromUtf8(p.marca)}, {"Nivel1", QString::fromUtf8(p.marca)},
                       {"Nivel2", "000"}, {"Nivel3", "0000"}, {"Nivel4", "000"}, {"Nivel5", "000000"}});
        // Invoice numbers start at 1 and follow the products, so invoice N holds product N.
        int nota = 0;
        for (const auto& p : products) {
            ++nota;
            // Invoice N falls on day N of one month, so the date boxes have several days to tell
            // apart.
            const QDate day(2024, 3, nota);
            // Invoice N belongs to client 100 + N, so clients 101 to 106 each have one. Odd
            // invoices get history 51 and even ones get history 12.
            insertRow(company, "NOTAS",
                      {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", 100 + nota},
                       {"Dt_Entrada", day}, {"Dt_Emissao", day}, {"Est_Hist", nota % 2 ? 51 : 12}});
            // One item per invoice with quantity 1 and Parametro 41 to 46. Nat_Oper and Unid_Pad
            // carry the product's hostile text, for the movement's CFOP and unit boxes.
            insertRow(company, "notai",
                      {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", 100 + nota},
                       {"DT_ENTRADA", day}, {"Num_Item", 1}, {"Cod_Reduz", p.code},
                       {"DESCR_PROD", QString::fromUtf8(p.nome)}, {"QUANTIDADE", 1.0}, {"BT_ICMS", 10.0},
                       {"Nat_Oper", QString::fromUtf8(p.marca)}, {"Unid_Pad", QString::fromUtf8(p.marca)},
                       {"Parametro", 40 + nota}});
        }
    }

    // Rows of every table a search could reach, and whether each is still there.
    QMap<QString, qint64> tableRows()
    {
        // Row counts of every table a search could touch, keyed by table name. The main test
        // compares this with the snapshot taken before the searches, after each text.
        QMap<QString, qint64> out;
        for (const char* t : {"CLIFOR", "CLIFOR2", "Limitcod", "Vendedor", "Contatos", "EquiTipo", "HISTEST",
                              "ESTPROMA", "NOTAS", "notai", "Duplicat", "EquipTo2", "RamoAtiv"}) {
            // The table name comes only from the fixed list above, never from a hostile text.
            store::Query q(company, QStringLiteral("SELECT count(*) AS n FROM %1").arg(QString::fromLatin1(t)));
            q.exec();
            out.insert(QString::fromLatin1(t), q.value(QStringLiteral("n")).toLongLong());
        }
        return out;
    }

    // The product movement with one box filled: the searched column of each item listed,
    // or the refusal.
    Routine movement(const std::string& name, Takes takes, std::function<void(consult::MovementFilter&, const QString&)> fill,
                     const QString& field)
    {
        // Fills one box of a fresh filter and builds the query. A refused filter returns only the
        // refusal; otherwise the routine lists the items and also checks the totals that run over
        // the same statement.
        auto run = [this, fill, field](const QString& text) {
            consult::MovementFilter f;
            fill(f, text);
            const consult::MovementRequest rq = consult::buildMovementQuery(1, f);
            Seen s;
            // A filter with no query was refused. The refusal counts only if it comes with a
            // message; an empty refusal text leaves `refused` false, and check() then fails it for
            // a box that expected a refusal.
            if (!rq.query) {
                s.refused = !rq.refusal.isEmpty();
                return s;
            }
            auto list = consult::movementList(company, *rq.query);
            list->reload();
            s.listed = values(*list, field);
            // The sums run over the same statement: nothing listed, nothing summed.
            const consult::MovementTotals totals = consult::movementTotals(company, *rq.query);
            // Each seeded item has quantity 1, held here as 10,000 in Currency units. So three
            // items listed must sum to 30,000, and no items listed must sum to 0.
            if (s.listed->isEmpty())
                EXPECT_EQ(totals.quantidade, 0);
            else
                EXPECT_EQ(totals.quantidade, common::Currency(s.listed->size()) * 10000);
            return s;
        };
        // The universe is the same run with the empty text, which leaves the box blank and so
        // lists every item.
        return Routine{name, takes, [run] { return *run(QString()).listed; }, run};
    }

    // The pick window's list over a source, searched on the column captioned `caption`.
    Routine pick(const std::string& name, Takes takes, common::SelectionSource source, const QString& caption,
                 common::PickList::Match match)
    {
        // The source is pointed at the test's company database before the list is built.
        source.db = company;
        // One PickList, shared by the run lambda through the shared pointer. Each search reopens
        // it on the column with the new text.
        const auto list = std::make_shared<common::PickList>(source);
        const int column = list->columnOf(caption);
        EXPECT_GE(column, 0) << caption.toStdString();
        // The pick list names its result columns by position. For example, a caption found at
        // column 2 is read as field "c2".
        const QString field = QStringLiteral("c%1").arg(column);
        auto run = [list, column, field, match](const QString& text) {
            Seen s;
            s.listed = values(*list->open(column, text, match, 0), field);
            return s;
        };
        // As with movement(), the empty text lists every row and gives the universe.
        return Routine{name, takes, [run] { return *run(QString()).listed; }, run};
    }

    // The register window's search box in one of its orders, typed into as the operator
    // types; the value of `field` on the row the list stands on after it.
    Routine registerBox(const char* order, const char* field, Takes takes)
    {
        // The searched value of the row under the grid's current index. It is empty when the grid
        // has no current row.
        auto current = [this, field]() -> QString {
            const QModelIndex i = window->DBGrid1->currentIndex();
            return i.isValid() ? window->listModel().fieldValue(i.row(), QString::fromLatin1(field)).toString()
                               : QString();
        };
        // Chooses the order in the combo, then types into the search box of the window opened by
        // the test.
        auto run = [this, order, current](const QString& text) {
            window->CbOrdem->setCurrentText(QString::fromUtf8(order));
            Seen s;
            // The number of messages shown before typing. A refusal is any message shown while the
            // text is set.
            const int before = dialogs.shown().size();
            // In the Codigo order, a non-integer text brings the "Codigo invalido" error. It is
            // scripted to be answered Ok, so the dialog stub counts it as expected and not as a
            // failure.
            if (QString::fromUtf8(order) == QLatin1String("Codigo") && !isInteger(text))
                dialogs.expectDlg(QStringLiteral("Codigo invalido"), desktop::MsgKind::Error, desktop::Answer::Ok);
            // Setting the text fires the window's search, as typing does; the grid's current row
            // afterwards is the result.
            window->EdPesquisa->setText(text);
            s.refused = dialogs.shown().size() > before;
            s.at = current();
            return s;
        };
        // Every row of the window's list model, fetched to the end, read in `field`.
        auto universe = [this, field] {
            store::GridModel& m = window->listModel();
            readAll(m);
            QStringList out;
            for (int r = 0; r < m.rowCount(); ++r)
                out << m.fieldValue(r, QString::fromLatin1(field)).toString();
            return out;
        };
        return Routine{std::string("register, ") + order, takes, universe, run};
    }

    // Builds one Routine per search box and order. Every routine reads the same seeded database,
    // and each run opens its own list.
    QList<Routine> routines()
    {
        using contacts::ContactClientList;
        // The bills consult reads clients from the same database as the company, for filial 1.
        consult::BillsPlace place;
        place.company = company;
        place.clients = company;
        place.filial = 1;
        // Returns a list factory for the contact log's clients. `only` limits the list to clients
        // with contacts (101 and 10 are seeded).
        auto contactClients = [this](bool only) {
            return [this, only]() -> std::unique_ptr<common::OrderedList> {
                auto list = std::make_unique<ContactClientList>(company, company, 1);
                list->setOnlyWithContacts(only);
                return list;
            };
        };
        auto salespeople = [this]() -> std::unique_ptr<common::OrderedList> {
            return std::make_unique<contacts::SalespersonList>(company, 1);
        };
        auto billsClients = [place]() -> std::unique_ptr<common::OrderedList> { return consult::clientList(place); };
        auto infoClients = [this]() -> std::unique_ptr<common::OrderedList> {
            return consult::registrationClientList(company);
        };
        auto addressClients = [this]() -> std::unique_ptr<common::OrderedList> {
            return std::make_unique<contacts::AddressClientList>(company, 1);
        };
        auto equipmentClients = [this]() -> std::unique_ptr<common::OrderedList> {
            return std::make_unique<contacts::ClientList>(company, company);
        };
        auto equipmentTypes = [this]() -> std::unique_ptr<common::OrderedList> {
            return contacts::codeDescriptionList(company, QStringLiteral("EquiTipo.db"));
        };

        QList<Routine> out;
        // The quick client search, each of its orders.
        const struct {
            consult::SearchOrder order;
            const char* field;
        } quick[] = {{consult::SearchOrder::Codigo, "Cod_Clifor"}, {consult::SearchOrder::Nome, "NOME"},
                     {consult::SearchOrder::Fantasia, "FANTASIA"},  {consult::SearchOrder::Fone, "TELEFONE1"},
                     {consult::SearchOrder::Cidade, "CIDADE"},      {consult::SearchOrder::Bairro, "BAIRRO"},
                     {consult::SearchOrder::Endereco, "ENDERECO"}};
        for (const auto& q : quick) {
            // The order is captured by value, so each lambda keeps the order of its own pass
            // through the loop.
            auto open = [this, order = q.order] {
                auto list = std::make_shared<consult::QuickSearchList>(company);
                list->setOrder(order);
                return list;
            };
            const QString field = QString::fromLatin1(q.field);
            // Only the code order takes a whole number; every other quick-search order positions
            // on the first row beginning with the text.
            out << Routine{std::string("quick search, ") + q.field,
                           q.order == consult::SearchOrder::Codigo ? Takes::Code : Takes::Prefix,
                           [open, field] {
                               auto list = open();
                               readAll(list->model());
                               QStringList all;
                               for (int r = 0; r < list->model().rowCount(); ++r)
                                   all << list->model().fieldValue(r, field).toString();
                               return all;
                           },
                           [open, field](const QString& text) {
                               auto list = open();
                               // NotAnInteger counts as a refusal, and a Row outcome gives the
                               // value reached, as in found().
                               const consult::QuickSearchList::Found f = list->find(text);
                               Seen s;
                               s.refused = f.outcome == consult::QuickSearchList::Found::NotAnInteger;
                               if (f.outcome == consult::QuickSearchList::Found::Row)
                                   s.at = list->model().fieldValue(f.row, field).toString();
                               return s;
                           }};
        }
        // The name search ("contains").
        out << Routine{"name search", Takes::Contains,
                       [this] {
                           // With an empty name the search lists every client, which becomes the
                           // universe for the "contains" check.
                           consult::NameSearchList list(company, QString());
                           readAll(list.model());
                           QStringList all;
                           for (int r = 0; r < list.model().rowCount(); ++r)
                               all << list.nameAt(r);
                           return all;
                       },
                       [this](const QString& text) {
                           consult::NameSearchList list(company, text);
                           readAll(list.model());
                           Seen s;
                           // Set even when nothing is found, so check() sees an empty result and
                           // not a missing one.
                           s.listed = QStringList();
                           for (int r = 0; r < list.model().rowCount(); ++r)
                               s.listed->append(list.nameAt(r));
                           return s;
                       }};
        // The contact log's client list, all clients and only those with contacts, and its
        // salesperson chooser.
        for (bool only : {false, true}) {
            // The contact log's client lists, by code (column 0), name (column 1) and city (column
            // 2). Each is used once with all clients and once with only the clients that have
            // contacts.
            out << orderedList(only ? "contact log clients with contacts, code" : "contact log clients, code",
                               Takes::Code, contactClients(only), 0, "Cod_Clifor");
            out << orderedList(only ? "contact log clients with contacts, name" : "contact log clients, name",
                               Takes::Prefix, contactClients(only), 1, "NOME");
            out << orderedList(only ? "contact log clients with contacts, city" : "contact log clients, city",
                               Takes::Prefix, contactClients(only), 2, "CIDADE");
        }
        // The salesperson code positions on the nearest code at or after the one typed, so only
        // its refusals are checked.
        out << orderedList("contact log salespeople, code", Takes::NearestCode, salespeople, 0, "Cod_Vende");
        out << orderedList("contact log salespeople, name", Takes::Nearest, salespeople, 1, "NOME_VENDE");
        // The bills consult's client list.
        out << orderedList("bills clients, name", Takes::Prefix, billsClients,
                           consult::clientListColumn(consult::ClientOrder::Alfabetico), "NOME");
        out << orderedList("bills clients, code", Takes::Code, billsClients,
                           consult::clientListColumn(consult::ClientOrder::Codigo), "Cod_Clifor");
        out << orderedList("bills clients, trade name", Takes::Prefix, billsClients,
                           consult::clientListColumn(consult::ClientOrder::Fantasia), "FANTASIA");
        // The registration information's client list and its boxes.
        out << orderedList("registration info clients, code", Takes::Code, infoClients, consult::kInfoByCode,
                           "Cod_Clifor");
        out << orderedList("registration info clients, name", Takes::Prefix, infoClients, consult::kInfoByName,
                           "NOME");
        // Only the history box varies; the client, filial and dates are fixed good values, so any
        // refusal comes from the text alone.
        out << Routine{"registration info histories", Takes::CodeList, {}, [](const QString& text) {
                           Seen s;
                           s.refused = !consult::readInfoInput(1, 10, "01/01/2024", "31/12/2024", text).refusal.isEmpty();
                           return s;
                       }};
        // Only the first date varies, with history "51" and a fixed final date.
        out << Routine{"registration info dates", Takes::Date, {}, [](const QString& text) {
                           Seen s;
                           s.refused = !consult::readInfoInput(1, 10, text, "31/12/2024", "51").refusal.isEmpty();
                           return s;
                       }};
        // The side registers' client lists and the equipment types.
        out << orderedList("addresses clients, code", Takes::Code, addressClients, contacts::AddressClientList::Codigo,
                           "Cod_Clifor");
        out << orderedList("addresses clients, name", Takes::Prefix, addressClients, contacts::AddressClientList::Nome,
                           "NOME");
        out << orderedList("equipment clients, code", Takes::Code, equipmentClients, 0, "Cod_Clifor");
        out << orderedList("equipment clients, name", Takes::Prefix, equipmentClients, 1, "NOME");
        out << orderedList("equipment clients, city", Takes::Prefix, equipmentClients, 2, "CIDADE");
        out << orderedList("equipment types, code", Takes::Code, equipmentTypes, 0, "Codigo");
        out << orderedList("equipment types, description", Takes::Prefix, equipmentTypes, 1, "Descricao");
        auto catalogue = [this]() -> std::unique_ptr<common::OrderedList> { return contacts::catalogueList(company); };
        out << orderedList("equipment catalogue, code", Takes::Code, catalogue, 0, "COD_EQUIP");
        out << orderedList("equipment catalogue, description", Takes::Prefix, catalogue, 1, "DESCRICAO");
        out << orderedList("equipment catalogue, type", Takes::Prefix, catalogue, 2, "TIPO");
        auto activities = [this]() -> std::unique_ptr<common::OrderedList> { return contacts::activityList(company); };
        out << orderedList("business activities, code", Takes::Code, activities, 0, "Codigo");
        out << orderedList("business activities, description", Takes::Prefix, activities, 1, "Descricao");
        // The product movement's boxes.
        using F = consult::MovementFilter;
        // The movement's description box narrows to items whose description holds the text; the
        // other text boxes below must match the value exactly.
        out << movement("movement description", Takes::Contains, [](F& f, const QString& t) { f.descricao = t; },
                        "DESCR_PROD");
        out << movement("movement brand", Takes::Exact, [](F& f, const QString& t) { f.marca = t; }, "MARCA");
        out << movement("movement reference", Takes::Exact, [](F& f, const QString& t) { f.referencia = t; },
                        "REFERENCIA");
        out << movement("movement supplier reference", Takes::Exact,
                        [](F& f, const QString& t) { f.refFornecedor = t; }, "RefFornec");
        out << movement("movement cfop", Takes::Exact, [](F& f, const QString& t) { f.cfop = t; }, "Nat_Oper");
        out << movement("movement unit", Takes::Exact, [](F& f, const QString& t) { f.unMedida = t; }, "Unid_Pad");
        out << movement("movement level 1", Takes::Exact, [](F& f, const QString& t) {
            // The other levels keep the values the boxes open with, so only level 1 narrows the
            // items.
            f.niveis = consult::kNivelDefaults;  // as the boxes open
            f.niveis[0] = t;
        }, "Nivel1");
        // The code-list boxes narrow to items whose code is in the list. check() compares what is
        // listed with the universe filtered by the parsed list.
        out << movement("movement histories", Takes::CodeList, [](F& f, const QString& t) { f.historicos = t; },
                        "Est_Hist");
        out << movement("movement products", Takes::CodeList, [](F& f, const QString& t) { f.produto = t; },
                        "Cod_Reduz");
        out << movement("movement clients", Takes::CodeList, [](F& f, const QString& t) { f.cliente = t; },
                        "Cod_Clifor");
        out << movement("movement parameters", Takes::CodeList, [](F& f, const QString& t) { f.parametro = t; },
                        "Parametro");
        // The final date is fixed, so the first-date box alone decides whether the filter is
        // refused.
        out << movement("movement first date", Takes::DateOrBlank, [](F& f, const QString& t) {
            f.dataInicial = t;
            f.dataFinal = QStringLiteral("31/12/2024");
        }, "DT_ENTRADA");
        // The pick window's lists: the product movement's three lookups and the register's
        // client lookup (with its extra columns), by code, description, and an extra column.
        using consult::MovementLookup;
        using Match = common::PickList::Match;
        // Each of the three movement lookups is searched on Descricao twice, once with
        // "containing" and once with "starting".
        for (const auto& [name, kind] : {std::pair{"pick products", MovementLookup::Produto},
                                         std::pair{"pick histories", MovementLookup::Historicos},
                                         std::pair{"pick clients", MovementLookup::Cliente}}) {
            const common::SelectionSource source = consult::movementLookup(kind, company, 1);
            out << pick(std::string(name) + ", containing", Takes::Contains, source, QStringLiteral("Descricao"),
                        Match::Containing);
            out << pick(std::string(name) + ", starting", Takes::Starting, source, QStringLiteral("Descricao"),
                        Match::Starting);
        }
        // The client lookup is also searched on its Cidade column, one of its extra columns.
        const common::SelectionSource clients = consult::movementLookup(MovementLookup::Cliente, company, 1);
        out << pick("pick clients, city", Takes::Contains, clients, QStringLiteral("Cidade"), Match::Containing);
        // The register's own search box, each order that takes text.
        out << registerBox("Codigo", "Cod_Clifor", Takes::Code);
        out << registerBox("Nome", "NOME", Takes::Nearest);
        out << registerBox("Fantasia", "FANTASIA", Takes::Nearest);
        out << registerBox("Cidade", "CIDADE", Takes::Nearest);
        // Orders whose box takes a tax number or a code made of the leading digits.
        for (const char* order : {"Cgc", "Vendedor / Cidade", "Vendedor / Nome", "Fone", "Bairro", "Endereço"})
            out << registerBox(order, "Cod_Clifor", Takes::Inert);
        return out;
    }

    // Checks what one routine did with one text.
    void check(const Routine& r, const QString& text, const Seen& s, const QStringList& universe)
    {
        // Judges one result according to what the box takes, against the universe read before any
        // text was searched.
        switch (r.takes) {
        case Takes::Code:
            // Refused exactly when the text is not a whole number: "10" must not bring a message,
            // and "O'" must.
            EXPECT_EQ(s.refused, !isInteger(text)) << "a text that is no code must be refused with a message";
            // A row reached must carry the typed code. If none is reached but the code is in the
            // list, the search missed it.
            if (s.at && !s.refused) {
                EXPECT_EQ(s.at->toInt(), text.toInt()) << "reached a code that was not typed";
            } else if (isInteger(text) && universe.contains(QString::number(text.toInt())) && !s.refused)
                ADD_FAILURE() << "the code typed is listed but was not reached";
            break;
        case Takes::NearestCode:
            // The nearest row may carry another code, so only the refusal is checked.
            EXPECT_EQ(s.refused, !isInteger(text)) << "a text that is no code must be refused with a message";
            break;
        case Takes::CodeList:
        case Takes::Date:
        case Takes::DateOrBlank: {
            const desktop::Reading<QDate> date = desktop::readDate(text);
            // Which check applies depends on the box. A code list must parse. A Date box needs an
            // actual date, so blanks are refused. A DateOrBlank box also accepts the mask's
            // blanks, which are readable but have no value.
            const bool good = r.takes == Takes::CodeList ? codeList(text).has_value()
                              : r.takes == Takes::Date   ? date.hasValue()
                                                         : date.readable();
            EXPECT_EQ(s.refused, !good) << "the text is " << (good ? "good" : "not what the box takes");
            // Only for the movement's code lists, which list rows: the rows listed must be the
            // universe rows whose code is in the list, no more and no fewer.
            if (s.listed && r.takes == Takes::CodeList && good) {
                const QList<int> codes = *codeList(text);
                QStringList want;
                for (const QString& v : universe)
                    if (codes.contains(v.toInt()))
                        want << v;
                QStringList got = *s.listed;
                // Sorting both sides means only which values are listed counts, not their order.
                want.sort();
                got.sort();
                EXPECT_EQ(got, want);
            }
            break;
        }
        case Takes::Prefix:
        case Takes::Nearest: {
            EXPECT_FALSE(s.refused) << "text boxes take any text";
            // Whether the text is a prefix of any row, which decides if a row must be reached.
            bool anyBegins = false;
            for (const QString& v : universe)
                anyBegins = anyBegins || begins(v, text);
            // For Prefix, any row reached must begin with the text. A Nearest box may stand past
            // the text when no row begins with it.
            if (r.takes == Takes::Prefix && s.at) {
                EXPECT_TRUE(begins(*s.at, text)) << "reached \"" << s.at->toStdString() << "\"";
            }
            // When some row begins with the text, the search must reach a row, and that row must
            // begin with the text. For Nearest, the nearest row at or after such a text is one
            // that begins with it.
            if (anyBegins) {
                ASSERT_TRUE(s.at.has_value()) << "a row begins with the text but none was reached";
                EXPECT_TRUE(begins(*s.at, text)) << "reached \"" << s.at->toStdString() << "\"";
            }
            break;
        }
        case Takes::Inert:
            // These orders take tax numbers or leading digits. Hostile text must pass without a
            // message, and the shared checks after check() still apply.
            EXPECT_FALSE(s.refused) << "a message was shown";
            break;
        case Takes::Starting:
        case Takes::Contains:
        case Takes::Exact: {
            EXPECT_FALSE(s.refused) << "text boxes take any text";
            // A narrowing routine must always list something, even if the list is empty. Without a
            // list there is nothing to compare, so check() stops.
            ASSERT_TRUE(s.listed.has_value());
            QStringList want;
            // Contains uses the fold, as holds() does; Starting uses begins(); Exact compares the
            // texts as they are, so case and accents count.
            for (const QString& v : universe)
                if (r.takes == Takes::Contains   ? holds(v, text)
                    : r.takes == Takes::Starting ? begins(v, text)
                                                 : v == text)
                    want << v;
            QStringList got = *s.listed;
            want.sort();
            got.sort();
            EXPECT_EQ(got, want);
            break;
        }
        }
    }

    // Set by the first test before routines() is called. The registerBox lambdas read it whenever
    // they run.
    clifor::TFoCadastroCliFor* window = nullptr;
};

TEST_F(HostileInput, EverySearchBoxTakesHostileTextAsPlainData)
{
    // The register window must be open before routines() is called, because its registerBox
    // routines search in that window.
    window = open();
    const QList<Routine> list = routines();
    ASSERT_FALSE(list.isEmpty());
    // The snapshot every search is compared with. The two checks below confirm that the seeded
    // clients and items are present.
    const QMap<QString, qint64> rows = tableRows();
    ASSERT_GT(rows.value("CLIFOR"), 10);
    ASSERT_GT(rows.value("notai"), 5);
    for (int i = 0; i < list.size(); ++i) {
        const Routine& r = list.at(i);
        const std::string& name = r.name;
        QStringList universe;
        // The universe is read once for each routine, before any of its texts. A list that cannot
        // be read skips all of that routine's texts.
        if (r.universe) {
            try {
                universe = r.universe();
            } catch (const std::exception& e) {
                ADD_FAILURE() << name << ": the list itself failed: " << e.what();
                continue;
            }
        }
        for (const Input& in : inputs()) {
            SCOPED_TRACE(name + " <- " + in.name);
            Seen seen;
            try {
                seen = r.run(in.text);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw: " << e.what();
                continue;
            }
            check(r, in.text, seen, universe);
            // Each message a run scripted (such as "Codigo invalido") must have been shown, and
            // the dialog stub must have seen no unscripted or mismatched one.
            EXPECT_TRUE(dialogs.allUsed()) << "an expected message was not shown";
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
            // Clears what the dialog stub has seen and expects, so the next text starts with
            // nothing expected and nothing shown.
            dialogs.clear();
            // A search that changed any count, by deleting or adding rows, fails here and names
            // the routine and the text.
            EXPECT_EQ(tableRows(), rows) << "a search changed the tables";
        }
    }
}

// The pick window itself: a hostile search value and a hostile target text (the codes the
// window opens with) list only what holds the text and select nothing that was not typed.
TEST_F(HostileInput, PickWindowTakesHostileValueAndTarget)
{
    common::SelectionSource source = consult::movementLookup(consult::MovementLookup::Produto, company, 1);
    for (const Input& in : inputs()) {
        SCOPED_TRACE(in.name);
        // The line edit the window reads its starting codes from and writes its selection back to.
        // It starts with the hostile text.
        QLineEdit target;
        target.setText(in.text);
        QStringList listed;
        QStringList selected;
        // Runs when the window opens modally. It records the codes selected from the target before
        // any search, searches Descricao for the text, reads every row's column 1 (checked below
        // as the description), and cancels.
        desktop::queueModalHandler([&](QDialog& d) {
            auto& w = static_cast<common::TFoSelecaoMultipla&>(d);
            selected = w.selectedCodes();
            w.PesquisarEm->setCurrentText(QStringLiteral("Descricao"));
            w.Valor->setText(in.text);
            w.Localizar();
            QAbstractItemModel* m = w.Lista->model();
            readAll(*m);
            for (int r = 0; r < m->rowCount(); ++r)
                listed << m->index(r, 1).data().toString();
            w.BtCancela->click();
            return 0;
        });
        // Opens the pick window on the product lookup with the target. The queued handler above
        // drives it and closes it.
        common::SelecaoMultipla(source, &target);
        // Every listed description must hold the text as typed, under the same fold the searches
        // use.
        for (const QString& d : listed)
            EXPECT_TRUE(holds(d, in.text)) << "listed \"" << d.toStdString() << "\"";
        // A selected code must be one that the target text lists. A text that is not a code list
        // allows no selection at all.
        const std::optional<QList<int>> codes = codeList(in.text);
        for (const QString& c : selected)
            EXPECT_TRUE(codes && codes->contains(c.toInt())) << "selected " << c.toStdString();
        // Cancelling must leave the target's text as it was, hostile characters included.
        EXPECT_EQ(target.text(), in.text) << "cancelling keeps the target";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        dialogs.clear();
    }
}

}  // namespace
