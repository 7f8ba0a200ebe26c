/*
 * Declares the measurement sheets and the colour list, and reads colours, salespeople and the
 * first client with sheets. It also edits a sheet's newline-separated colour memo and turns one
 * sheet row into a Ticket for a jacket, trousers or suit. buildTicket reads the row through
 * field(), which tolerates differing case in column names, and prints each Measure from the static
 * tables with numberText, yesNoText or plain text. The salesperson's name is looked up separately
 * by salespersonOfBranch and passed in, so buildTicket itself runs no query. fillDemoMeasurements
 * creates the tables, adds missing colours and writes four sheets only into an empty sheet table.
 */
#include "contacts/Measurements.h"

#include <QRegularExpression>
#include <cmath>

#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Table.h"

namespace contacts {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// The SQL queries below name these tables without the extension, as Clifor_MedidasConfec and
// Cores.
const QString kSheets = QStringLiteral("Clifor_MedidasConfec.DB");
const QString kColours = QStringLiteral("Cores.db");

FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef int32(const char* name) { return {QString::fromLatin1(name), FieldType::Int32}; }
FieldDef number(const char* name) { return {QString::fromLatin1(name), FieldType::Float}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date}; }
FieldDef memo(const char* name) { return {QString::fromLatin1(name), FieldType::Memo}; }

// One row per sheet; a client has any number of sheets, kept in the order written.
TableDef sheetsTable()
{
    // No primary key is declared here; the single index groups sheets by branch and client.
    TableDef def;
    def.fileName = kSheets;
    // The demo data writes the one-character flags as "S" or "N". Those shown as YesNo are printed
    // through yesNoText.
    def.fields = {int32("Filial"),
                  int32("Cod_clifor"),
                  date("Data"),
                  int32("Numero"),
                  text("Jqt_Modelo", 6),
                  number("Jqt_OmbroaOmbro"),
                  number("Jqt_AlturaCosta"),
                  number("Jqt_AlturaCotovelo1"),
                  number("Jqt_AlturaCotovelo2"),
                  number("Jqt_AlturaCotovelo3"),
                  number("Jqt_Ombro"),
                  number("Jqt_OmbroHSeio"),
                  number("Jqt_ComprimentoManga"),
                  number("Jqt_Peito"),
                  number("Jqt_Barriga"),
                  number("Jqt_Cintura"),
                  number("Jqt_ACava"),
                  number("Jqt_Biceps"),
                  number("Jqt_Pescoco"),
                  number("Jqt_AnteBraco"),
                  number("Jqt_Punho"),
                  text("Jqt_GolaStrech", 1),
                  date("Embarque_DtPrev"),
                  text("EmbarquePago", 1),
                  int32("Embarque_Vendedor"),
                  text("Aces_BotaNro", 10),
                  text("Aces_Luva", 20),
                  text("Aces_Protetor", 20),
                  text("Aces_MalaTanque", 20),
                  text("Aces_Alforge", 20),
                  memo("ObsCalca"),
                  memo("ObsJaqueta"),
                  text("Feira", 40),
                  int32("Ordem"),
                  text("Confirma", 1),
                  memo("Cores"),
                  text("Calca_Modelo", 20),
                  number("Calca_Cintura"),
                  number("Calca_Quadril"),
                  number("Calca_ComprimetoTotal"),
                  number("Calca_EntrePerna"),
                  number("Calca_AlturaJoelho"),
                  number("Calca_AlturaJoelho2"),
                  number("Calca_CircCoxa"),
                  number("Calca_AcJoe"),
                  number("Calca_LarguraPanturrilha"),
                  number("Calca_BocaPerna"),
                  text("Calca_StrechVirilha", 1),
                  text("Calca_CosElastico", 1),
                  text("Jqt_Referencia", 20),
                  text("Calca_Referencia", 20),
                  number("Calca_AbJoe"),
                  text("Calca_Forro", 1),
                  text("Calca_SanfJoelho", 1),
                  number("Peso"),
                  number("Altura"),
                  number("Jqt_AlturaBarriga")};
    IndexDef ofClient;
    ofClient.name = QString::fromLatin1(kSheetsOfClientIndex);
    ofClient.fields = {QStringLiteral("Filial"), QStringLiteral("Cod_clifor")};
    def.indexes = {ofClient};
    return def;
}

// Kept by another module of the suite; read here.
TableDef coloursTable()
{
    TableDef def;
    def.fileName = kColours;
    def.fields = {text("Descricao", 20)};
    // Keyed by Descricao, so each colour name exists once. fillDemoMeasurements looks colours up
    // by this key before inserting.
    def.primaryKey = {QStringLiteral("Descricao")};
    return def;
}

// A column of a row or buffer, whatever the case of its name.
QVariant field(const QVariantMap& row, const QString& name)
{
    // Tries the exact name first, then returns the first case-insensitive match in key order, so
    // "cod_clifor" finds Cod_clifor. A missing column gives an invalid QVariant, which numberText
    // and dateText print as empty and yesNoText prints as Não.
    const auto it = row.constFind(name);
    if (it != row.constEnd())
        return *it;
    for (auto i = row.constBegin(); i != row.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0)
            return *i;
    return {};
}

QString numberText(const QVariant& v)
{
    // Null and invalid values both give empty text; any other value gets two decimals through
    // desktop::formatNumber.
    return v.isNull() || !v.isValid() ? QString() : desktop::formatNumber(v.toDouble(), 2);
}

QString dateText(const QVariant& v)
{
    return v.isNull() ? QString() : desktop::formatDate(v.toDate());
}

// How a measure is printed.
enum class Shown { Number, YesNo, Text };

// A measure prints one value per column, all in the same Shown style; shown defaults to Number.
struct Measure {
    const char* label;
    QStringList columns;  // several values side by side ("Altura Cotovelo")
    Shown shown = Shown::Number;
};

const QList<Measure>& jacketMeasures()
{
    // Built once on first call and returned by reference. The list order is the print order, and
    // suitMeasures picks entries from it by label text.
    static const QList<Measure> m{
        {"Ombro a Ombro", {"Jqt_OmbroaOmbro"}},
        {"Altura Costas", {"Jqt_AlturaCosta"}},
        {"Altura Cotovelo", {"Jqt_AlturaCotovelo1", "Jqt_AlturaCotovelo2", "Jqt_AlturaCotovelo3"}},
        {"Compr. Manga", {"Jqt_ComprimentoManga"}},
        {"Peito", {"Jqt_Peito"}},
        {"Barriga", {"Jqt_Barriga"}},
        {"Ombro", {"Jqt_Ombro"}},
        {"H Seio", {"Jqt_OmbroHSeio"}},
        {"Cintura", {"Jqt_Cintura"}},
        {"Alt. Cava", {"Jqt_ACava"}},
        {"Biceps", {"Jqt_Biceps"}},
        {"Pescoço", {"Jqt_Pescoco"}},
        {"Ante-braço", {"Jqt_AnteBraco"}},
        {"Punho", {"Jqt_Punho"}},
        {"Alt Barriga", {"Jqt_AlturaBarriga"}},
        {"Gola Strech", {"Jqt_GolaStrech"}, Shown::YesNo},
    };
    return m;
}

const QList<Measure>& trousersMeasures()
{
    static const QList<Measure> m{
        {"Cintura", {"Calca_Cintura"}},
        {"Quadril", {"Calca_Quadril"}},
        {"Comp. Total", {"Calca_ComprimetoTotal"}},
        {"Altura Joelho", {"Calca_AlturaJoelho", "Calca_AlturaJoelho2"}},
        {"Circ. Coxa", {"Calca_CircCoxa"}},
        {"Acima Joelho", {"Calca_AcJoe"}},
        {"Entre Perna", {"Calca_EntrePerna"}},
        {"Larg Panturrilha", {"Calca_LarguraPanturrilha"}},
        {"Boca Perna", {"Calca_BocaPerna"}},
        {"Strech Virilha", {"Calca_StrechVirilha"}, Shown::YesNo},
        {"CosElastico", {"Calca_CosElastico"}, Shown::YesNo},
    };
    return m;
}

// The suit: the trousers' measures and its own, then part of the jacket's.
QList<Measure> suitMeasures()
{
    // Copying leaves the static trousers list untouched.
    QList<Measure> m = trousersMeasures();
    m += QList<Measure>{
        {"Abaixo Joelho", {"Calca_AbJoe"}},
        {"Forro", {"Calca_Forro"}, Shown::Text},
        {"Sanfona Joelho", {"Calca_SanfJoelho"}, Shown::Text},
        {"Altura", {"Altura"}},
        {"Peso", {"Peso"}},
    };
    // Jacket measures follow this list's order, not jacketMeasures' (Ombro comes right after
    // Altura Cotovelo). A label must equal a jacket label exactly, or nothing is added. Cintura is
    // picked here too, so a suit prints two Cintura rows, from Calca_Cintura and from Jqt_Cintura.
    const QStringList fromJacket{"Ombro a Ombro", "Altura Costas", "Altura Cotovelo", "Ombro",  "H Seio",
                                 "Compr. Manga",  "Peito",         "Barriga",         "Cintura", "Biceps",
                                 "Ante-braço",    "Punho"};
    for (const QString& label : fromJacket)
        for (const Measure& j : jacketMeasures())
            if (label == QString::fromUtf8(j.label))
                m << j;
    return m;
}

const QStringList& allSteps()
{
    // The print order of the production steps. suitSteps is this list without Prep. Forro, Costura
    // Forro, Acab. Cost. I, Prep. Acab. and Revisão: 14 steps against 19.
    static const QStringList s{"Couro Corte ", "Modelagem",  "Chanfrar",       "Rachar",        "Corte Forro",
                               "Entretela",    "Prep. Forro", "Costura Forro", "Elastico",      "Prepar. I",
                               "Costura I",    "Prepar. II", "Costura II",     "Acab. Cost. I", "Prep. Acab.",
                               "Acab. Cost. II", "Prep. Acab. II", "Costura Final", "Revisão"};
    return s;
}

const QStringList& suitSteps()
{
    static const QStringList s{"Couro Corte ", "Modelagem", "Chanfrar",   "Rachar",         "Corte Forro",
                               "Entretela",    "Elastico",  "Prepar. I",  "Costura I",      "Prepar. II",
                               "Costura II",   "Acab. Cost. II", "Prep. Acab. II", "Costura Final"};
    return s;
}

// Each column is formatted in the measure's style, and the texts are joined by three spaces.
// Altura Cotovelo thus prints three numbers, and a missing column leaves an empty slot between
// separators.
QString measureText(const Measure& m, const QVariantMap& sheet)
{
    QStringList values;
    for (const QString& column : m.columns) {
        const QVariant v = field(sheet, column);
        switch (m.shown) {
        case Shown::Number: values << numberText(v); break;
        // yesNoText is declared in the header and defined further down in this file.
        case Shown::YesNo: values << yesNoText(v); break;
        case Shown::Text: values << v.toString(); break;
        }
    }
    return values.join(QStringLiteral("   "));
}

}  // namespace

void registerMeasurementTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    // Each definition is added only when the registry has none under that file name.
    for (const TableDef& def : {sheetsTable(), coloursTable()})
        if (!registry.lookup(def.fileName))
            registry.add(def);
}

QStringList measurementTableNames() { return {kSheets, kColours}; }

void createMeasurementTables(store::Database& db)
{
    registerMeasurementTables();
    for (const QString& name : measurementTableNames())
        db.createTable(name);
}

QStringList colourChoices(const std::shared_ptr<store::Database>& db)
{
    store::Query q(db, QStringLiteral("SELECT Descricao FROM Cores ORDER BY Descricao"));
    QStringList out;
    for (q.exec(); !q.eof(); q.next())
        out << q.value(0).toString();
    return out;
}

QList<Choice> branchSalespeople(const std::shared_ptr<store::Database>& db, int filial)
{
    // Sorted by name, with the code breaking ties between equal names. Each Choice is built from
    // the code and the name, in that order.
    store::Query q(db, QStringLiteral("SELECT Cod_Vende, NOME_VENDE FROM Vendedor WHERE Filial = :fil "
                                      "ORDER BY NOME_VENDE, Cod_Vende"));
    q.bind(QStringLiteral("fil"), filial);
    QList<Choice> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}

std::optional<QString> salespersonOfBranch(const std::shared_ptr<store::Database>& db, int filial,
                                           const QVariant& code)
{
    // A null or invalid code returns nullopt without a query; any other value is converted with
    // toInt.
    if (code.isNull() || !code.isValid())
        return std::nullopt;
    store::Query q(db, QStringLiteral("SELECT NOME_VENDE FROM Vendedor WHERE Filial = :fil AND Cod_Vende = :ven"));
    q.bind(QStringLiteral("fil"), filial);
    q.bind(QStringLiteral("ven"), code.toInt());
    q.exec();
    // A code unknown in that branch also gives nullopt, so the caller cannot tell it apart from a
    // missing code.
    if (q.eof())
        return std::nullopt;
    return q.value(0).toString();
}

QStringList colourLines(const QString& cores)
{
    // The alternation lists \r\n first, so a CRLF pair counts as one break. Only trailing empty
    // lines are dropped: "PRETO\r\nAZUL\n\n" gives [PRETO, AZUL], and an empty memo gives an empty
    // list.
    QStringList lines = cores.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString withColour(const QString& cores, const QString& colour)
{
    QStringList lines = colourLines(cores);
    // The colour is trimmed and appended without a duplicate check. The lines are rejoined with
    // \n, so any \r\n in the memo becomes \n: an empty memo plus " PRETO" gives "PRETO".
    lines << colour.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString withoutColour(const QString& cores, const QString& colour)
{
    // Drops every line that equals the trimmed colour after its own trimming, duplicates included:
    // "PRETO\nAZUL\nPRETO" without "PRETO" gives "AZUL". Kept lines keep their spaces.
    const QString wanted = colour.trimmed();
    QStringList kept;
    for (const QString& line : colourLines(cores))
        if (line.trimmed() != wanted)
            kept << line;
    return kept.join(QLatin1Char('\n'));
}

QString yesNoText(const QVariant& value)
{
    // Only the exact string "S" gives Sim; "s", "N", empty and null all give Não.
    return value.toString() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

Ticket buildTicket(TicketKind kind, const QVariantMap& sheet, const TicketClient& client,
                   const std::optional<QString>& salesperson)
{
    Ticket t;
    t.kind = kind;
    const bool jacket = kind == TicketKind::Jacket;
    // Trousers and Suit both read Calca_Referencia, and both get the "Calça Tamanho" label below.
    const QString reference = field(sheet, jacket ? QStringLiteral("Jqt_Referencia")
                                                   : QStringLiteral("Calca_Referencia"))
                                  .toString();
    t.sizeLabel = jacket ? QStringLiteral("Jaqueta Tamanho :") : QStringLiteral("Calça Tamanho :");
    const QVariant numero = field(sheet, QStringLiteral("Numero"));
    const QVariant vendedor = field(sheet, QStringLiteral("Embarque_Vendedor"));
    // Heading pairs in print order. A null Numero prints empty, and colour lines are joined with
    // ", " ("PRETO\nVERMELHO" gives "PRETO, VERMELHO"). Cliente always prints the code and " - ",
    // even with an empty name. Vendedor shows the sheet's Embarque_Vendedor code before the
    // looked-up name, and stays empty when no name is passed.
    t.heading = {
        {QStringLiteral("Talão :"), numero.isNull() ? QString() : numero.toString()},
        {QStringLiteral("Data :"), dateText(field(sheet, QStringLiteral("Data")))},
        {QStringLiteral("Ref :"), reference},
        {QStringLiteral("Entrega :"), dateText(field(sheet, QStringLiteral("Embarque_DtPrev")))},
        {QStringLiteral("Cores :"), colourLines(field(sheet, QStringLiteral("Cores")).toString())
                                         .join(QStringLiteral(", "))},
        {QStringLiteral("Cliente :"), QString::number(client.code) + QStringLiteral(" - ") + client.name},
        {QStringLiteral("Vendedor :"),
         salesperson ? vendedor.toString() + QStringLiteral(" - ") + *salesperson : QString()},
    };
    t.steps = kind == TicketKind::Suit ? suitSteps() : allSteps();
    t.stepBlanks = {QStringLiteral("Nome:"), QStringLiteral("Inicio:"), QStringLiteral("Termino:"),
                    QStringLiteral("Data:")};
    t.firstStepBlanks = {QStringLiteral("1a Cor"), QStringLiteral("2a Cor"), QStringLiteral("3a Cor"),
                         QStringLiteral("4a Cor")};
    // suitMeasures builds a new list on each call, while the jacket and trousers lists are static;
    // whichever is chosen is copied into measures.
    const QList<Measure> measures = kind == TicketKind::Jacket     ? jacketMeasures()
                                    : kind == TicketKind::Trousers ? trousersMeasures()
                                                                   : suitMeasures();
    for (const Measure& m : measures)
        t.measures << TicketField{QString::fromUtf8(m.label), measureText(m, sheet)};
    // Only jacket and trousers get a picture file. The suit keeps the Ticket's default picture and
    // prints ObsCalca under a general label.
    switch (kind) {
    case TicketKind::Jacket:
        t.notes = {QStringLiteral("Obs Jaqueta :"), field(sheet, QStringLiteral("ObsJaqueta")).toString()};
        t.picture = QStringLiteral("ImgJqt_Med_Clifor.jpg");
        break;
    case TicketKind::Trousers:
        t.notes = {QStringLiteral("Obs Calça :"), field(sheet, QStringLiteral("ObsCalca")).toString()};
        t.picture = QStringLiteral("ImgCalca_Med_Clifor.jpg");
        break;
    case TicketKind::Suit:
        t.notes = {QStringLiteral("Observações :"), field(sheet, QStringLiteral("ObsCalca")).toString()};
        break;
    }
    return t;
}

std::optional<TicketClient> firstClientWithSheets(const std::shared_ptr<store::Database>& sheets,
                                                  const std::shared_ptr<store::Database>& clients, int filial)
{
    // MIN over no rows returns one row holding NULL, so the isNull test catches a branch without
    // sheets just as eof does.
    store::Query first(sheets, QStringLiteral("SELECT MIN(Cod_clifor) FROM Clifor_MedidasConfec WHERE Filial = :fil"));
    first.bind(QStringLiteral("fil"), filial);
    first.exec();
    if (first.eof() || first.value(0).isNull())
        return std::nullopt;
    TicketClient client{first.value(0).toInt(), {}};
    // The name comes from the client database. A code with no CLIFOR row is still returned, with
    // an empty name.
    store::Query name(clients, QStringLiteral("SELECT NOME FROM CLIFOR WHERE Filial = :fil AND Cod_Clifor = :cli"));
    name.bind(QStringLiteral("fil"), filial);
    name.bind(QStringLiteral("cli"), client.code);
    name.exec();
    if (!name.eof())
        client.name = name.value(0).toString();
    return client;
}

void fillDemoMeasurements(const std::shared_ptr<store::Database>& db, const QDate& today)
{
    createMeasurementTables(*db);
    {
        // The braces end the colour table's lifetime before the sheets table is opened.
        store::Table cores(db, kColours);
        cores.open();
        for (const char* c : {"PRETO", "MARROM", "CARAMELO", "VERMELHO", "AZUL MARINHO", "BRANCO", "CINZA"}) {
            // findKey on Descricao skips colours already present, so repeated runs add only the
            // missing ones, even when sheets already exist.
            if (cores.findKey({QString::fromLatin1(c)}))
                continue;
            cores.insert();
            cores.setValue(QStringLiteral("Descricao"), QString::fromLatin1(c));
            cores.post();
        }
    }
    store::Table sheets(db, kSheets);
    sheets.open();
    // Sheets are written only into an empty table; the colours above are filled either way.
    if (!sheets.isEmpty())
        return;
    struct Demo {
        int client;
        int numero;
        int daysAgo;
        double base;  // scales the body
        const char* cores;
        const char* pago;
        int vendedor;
    };
    // Client 1 gets two sheets. base multiplies every measure before rounding: 0.92 turns
    // Jqt_Peito 104 into 95.68, which is stored as 95.5.
    const QList<Demo> demo{{1, 1201, 40, 1.00, "PRETO\nVERMELHO", "S", 1},
                           {1, 1245, 12, 1.00, "MARROM", "N", 2},
                           {2, 1250, 8, 0.92, "CARAMELO\nPRETO", "S", 3},
                           {3, 1262, 3, 1.08, "AZUL MARINHO\nBRANCO", "N", 1}};
    for (const Demo& d : demo) {
        const double b = d.base;
        // append starts a new row, which post stores once every value is set.
        sheets.append();
        // Dates are relative to today. The delivery date falls 30 days after the sheet date, so
        // daysAgo 40 gives a delivery 10 days in the past. Ordem is Numero minus 1000.
        const QVariantMap values{
            {"Filial", 1}, {"Cod_clifor", d.client}, {"Data", today.addDays(-d.daysAgo)}, {"Numero", d.numero},
            {"Jqt_Modelo", "JM-02"}, {"Jqt_Referencia", "JAQ-TOUR"}, {"Jqt_OmbroaOmbro", 46.0 * b},
            {"Jqt_AlturaCosta", 52.0 * b}, {"Jqt_AlturaCotovelo1", 34.0 * b}, {"Jqt_AlturaCotovelo2", 36.5 * b},
            {"Jqt_AlturaCotovelo3", 38.0 * b}, {"Jqt_Ombro", 15.5 * b}, {"Jqt_OmbroHSeio", 27.0 * b},
            {"Jqt_ComprimentoManga", 64.0 * b}, {"Jqt_Peito", 104.0 * b}, {"Jqt_Barriga", 98.0 * b},
            {"Jqt_Cintura", 92.0 * b}, {"Jqt_ACava", 24.0 * b}, {"Jqt_Biceps", 34.0 * b},
            {"Jqt_Pescoco", 41.0 * b}, {"Jqt_AnteBraco", 29.0 * b}, {"Jqt_Punho", 19.0 * b},
            {"Jqt_AlturaBarriga", 44.0 * b}, {"Jqt_GolaStrech", "S"},
            {"Embarque_DtPrev", today.addDays(30 - d.daysAgo)}, {"EmbarquePago", d.pago},
            {"Embarque_Vendedor", d.vendedor}, {"Aces_BotaNro", "42"}, {"Aces_Luva", "G"},
            {"Aces_Protetor", "COSTAS"}, {"Aces_MalaTanque", "20 LITROS"}, {"Aces_Alforge", "PAR LATERAL"},
            {"ObsJaqueta", "Forro removível.\nBolso interno do lado esquerdo."},
            {"ObsCalca", "Joelheiras com protetor.\nBarra com zíper."}, {"Feira", "SALÃO DUAS RODAS"},
            {"Ordem", d.numero - 1000}, {"Confirma", "S"}, {"Cores", d.cores}, {"Calca_Modelo", "CALÇA RETA"},
            {"Calca_Referencia", "CAL-TOUR"}, {"Calca_Cintura", 90.0 * b}, {"Calca_Quadril", 104.0 * b},
            {"Calca_ComprimetoTotal", 108.0 * b}, {"Calca_EntrePerna", 80.0 * b},
            {"Calca_AlturaJoelho", 56.0 * b}, {"Calca_AlturaJoelho2", 58.0 * b}, {"Calca_CircCoxa", 62.0 * b},
            {"Calca_AcJoe", 44.0 * b}, {"Calca_AbJoe", 38.0 * b}, {"Calca_LarguraPanturrilha", 40.0 * b},
            {"Calca_BocaPerna", 24.0 * b}, {"Calca_StrechVirilha", "S"}, {"Calca_CosElastico", "N"},
            {"Calca_Forro", "S"}, {"Calca_SanfJoelho", "N"}, {"Peso", 82.0 * b}, {"Altura", 178.0 * b}};
        // Only Double values are rounded, to the nearest half: 52 × 1.08 = 56.16 is stored as
        // 56.0. Values of other types pass unchanged.
        for (auto it = values.begin(); it != values.end(); ++it)
            sheets.setValue(it.key(), it.value().typeId() == QMetaType::Double
                                          ? QVariant(std::round(it.value().toDouble() * 2) / 2)
                                          : it.value());
        sheets.post();
    }
}

}  // namespace contacts
