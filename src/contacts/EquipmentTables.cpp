/*
 * Defines the equipment catalogue, its type, brand and model lookups and the clients' units as
 * TableDefs, registers and creates them, hands out new codes and writes demonstration data.
 * definitions() builds the list anew on each call and is the single source of both the registry
 * entries and equipmentTableNames(). New codes come from highestPlusOne, a MAX query with bound
 * parameters. fillDemoEquipment creates the tables, writes the lookups before the catalogue rows
 * that refer to their codes, and writes units last, since units refer to catalogue codes and to
 * clients already in CLIFOR.
 */
#include "contacts/EquipmentTables.h"

#include "clifor/Tables.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"

namespace contacts {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef int16(const char* name) { return {QString::fromLatin1(name), FieldType::Int16}; }
FieldDef int32(const char* name) { return {QString::fromLatin1(name), FieldType::Int32}; }

IndexDef index(const char* name, QStringList fields)
{
    IndexDef def;
    def.name = QString::fromLatin1(name);
    def.fields = std::move(fields);
    return def;
}

// Types, brands and models: a code and a description, for the whole company.
TableDef codeAndDescription(const char* fileName, QList<FieldDef> extra = {})
{
    TableDef def;
    def.fileName = QString::fromLatin1(fileName);
    // Extra fields follow Codigo and Descricao. EquiMode passes Cod_Marca, which ties each model
    // to a brand.
    def.fields = QList<FieldDef>{int16("Codigo"), text("Descricao", 30)} + extra;
    def.primaryKey = {"Codigo"};
    // codeDescriptionList's second order refers to this index by the name "Descricao".
    def.indexes = {index("Descricao", {"Descricao"})};
    return def;
}

QList<TableDef> definitions()
{
    TableDef equipment;
    equipment.fileName = QStringLiteral("Equipto2.db");
    equipment.fields = {int32("Filial"),    int32("Cod_Equip"),  text("Descricao", 40), text("Vazao", 10),
                        text("Pressao", 10), int16("Cod_Tipo"), int16("Cod_Marca"),     int16("Cod_Modelo")};
    equipment.primaryKey = {"Filial", "Cod_Equip"};
    // The description index starts with Filial, so sorting by description stays within one branch.
    equipment.indexes = {index("Descricao", {"Filial", "Descricao"})};

    TableDef units;
    units.fileName = QStringLiteral("EquipCli.db");
    units.fields = {int32("Filial"),   int32("Cod_CliFor"),  int16("Seq_Equip"),
                    int32("Cod_Equip"), text("NumSerie", 20), text("Observacao", 60)};
    // Seq_Equip numbers a client's units from 1 within branch and client, as nextUnitNumber hands
    // them out. The Equipamento index finds the units of one catalogue entry.
    units.primaryKey = {"Filial", "Cod_CliFor", "Seq_Equip"};
    units.indexes = {index("Equipamento", {"Filial", "Cod_Equip"})};

    return {equipment,
            codeAndDescription("EquiTipo.db"),
            codeAndDescription("EquiMarc.db"),
            codeAndDescription("EquiMode.db", {int32("Cod_Marca")}),
            units};
}

int highestPlusOne(store::Database& db, const QString& sql, const QVariantMap& params)
{
    // shared_from_this requires db to be owned by a std::shared_ptr; for a Database not held that
    // way, the call throws std::bad_weak_ptr.
    store::Query q(db.shared_from_this(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    // Because || binds tighter than ?:, both "no row" and a NULL maximum (MAX over no rows) give
    // 1. Otherwise a maximum of 11 gives 12.
    return q.eof() || q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
}

}  // namespace

void registerEquipmentTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    for (const TableDef& def : definitions())
        if (!registry.lookup(def.fileName))
            registry.add(def);
}

QStringList equipmentTableNames()
{
    QStringList names;
    for (const TableDef& def : definitions())
        names << def.fileName;
    return names;
}

void createEquipmentTables(store::Database& db)
{
    registerEquipmentTables();
    for (const QString& name : equipmentTableNames())
        db.createTable(name);
}

int nextEquipmentCode(store::Database& db)
{
    // Only rows of kEquipmentBranch count, so codes run per branch.
    return highestPlusOne(db, QStringLiteral("SELECT MAX(COD_EQUIP) AS ULTIMO FROM EQUIPTO2 WHERE FILIAL = :fil"),
                          {{"fil", kEquipmentBranch}});
}

// A table name cannot be a bound parameter, so it goes into the SQL text through canonicalName.
// The lookup tables have no Filial, hence no parameters are bound.
int nextCatalogueCode(store::Database& db, const QString& table)
{
    // The table name is one of the catalogue's own, never the operator's.
    return highestPlusOne(db, QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM %1").arg(store::TableDef::canonicalName(table)),
                          {});
}

int nextUnitNumber(store::Database& db, int client)
{
    // A client with units 1 and 2 gets 3; a client without units gets 1.
    return highestPlusOne(
        db, QStringLiteral("SELECT MAX(SEQ_EQUIP) AS ULTIMO FROM EQUIPCLI WHERE FILIAL = :fil AND COD_CLIFOR = :cli"),
        {{"fil", kEquipmentBranch}, {"cli", client}});
}

// ---- demonstration data ----

namespace {

struct DemoModel {
    const char* name;
    // A 1-based position in the brands list of fillDemoEquipment, which is also that brand's code.
    int brand;
};

struct DemoEntry {
    const char* descricao;
    const char* vazao;
    const char* pressao;
    // tipo and modelo are 1-based codes into the types and models lists.
    int tipo;
    int modelo;  // the brand is the model's
};

void insert(const std::shared_ptr<store::Database>& db, const QString& table, const QVariantMap& row)
{
    // QVariantMap is ordered by key, so keys() and the loop below walk the same order and
    // placeholder :pN binds the value of the N-th column.
    QStringList columns = row.keys();
    QStringList params;
    for (int i = 0; i < columns.size(); ++i)
        params << QStringLiteral(":p%1").arg(i);
    // Column names are written into the SQL text; only the values are bound.
    store::Query q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(store::TableDef::canonicalName(table), columns.join(QLatin1String(", ")),
                                params.join(QLatin1String(", "))));
    int i = 0;
    for (const QVariant& v : row)
        q.bind(params.at(i++), v);
    q.exec();
}

}  // namespace

void fillDemoEquipment(const std::shared_ptr<store::Database>& db)
{
    createEquipmentTables(*db);
    const QStringList types{"Compressor de Pistão", "Compressor de Parafuso", "Secador de Ar", "Filtro Coalescente",
                            "Reservatório de Ar"};
    const QStringList brands{"Schulz", "Chiaperini", "Atlas Copco", "Pressure", "Metalplan"};
    const QList<DemoModel> models{{"MSV 20 Max", 1},  {"MSW 60 Max", 1},  {"SRP 3015", 1},  {"CJ 25 APV", 2},
                                  {"CJ 40 APW", 2},   {"GA 30", 3},       {"FD 40", 3},     {"Onix 15", 4},
                                  {"Press 40", 4},    {"Eco 20", 5},      {"HDM 50", 5}};
    const QList<DemoEntry> entries{
        {"Compressor 20 pés 175 libras", "20 pcm", "175 lbf", 1, 1},
        {"Compressor 60 pés trifásico", "60 pcm", "175 lbf", 1, 2},
        {"Compressor parafuso 15 HP", "54 pcm", "10 bar", 2, 3},
        {"Compressor 25 pés monofásico", "25 pcm", "140 lbf", 1, 4},
        {"Compressor 40 pés industrial", "40 pcm", "175 lbf", 1, 5},
        {"Compressor parafuso 30 kW", "180 pcm", "7,5 bar", 2, 6},
        {"Secador por refrigeração 40", "40 pcm", "16 bar", 3, 7},
        {"Compressor odontológico 15", "15 pcm", "120 lbf", 1, 8},
        {"Reservatório 400 litros", "", "200 lbf", 5, 9},
        {"Secador 20 pés", "20 pcm", "16 bar", 3, 10},
        {"Filtro de linha 50", "50 pcm", "16 bar", 4, 11},
    };
    // Codes are the list position plus 1, which is what DemoModel.brand and DemoEntry.tipo and
    // modelo refer to.
    for (int i = 0; i < types.size(); ++i)
        insert(db, "EquiTipo.db", {{"Codigo", i + 1}, {"Descricao", types.at(i)}});
    for (int i = 0; i < brands.size(); ++i)
        insert(db, "EquiMarc.db", {{"Codigo", i + 1}, {"Descricao", brands.at(i)}});
    for (int i = 0; i < models.size(); ++i)
        insert(db, "EquiMode.db",
               {{"Codigo", i + 1}, {"Descricao", QString::fromUtf8(models.at(i).name)}, {"Cod_Marca", models.at(i).brand}});
    for (int i = 0; i < entries.size(); ++i) {
        const DemoEntry& e = entries.at(i);
        // Cod_Marca is read from the entry's model, so an entry's brand agrees with its model:
        // modelo 6 ("GA 30") gives brand 3.
        insert(db, "Equipto2.db",
               {{"Filial", kEquipmentBranch},
                {"Cod_Equip", i + 1},
                {"Descricao", QString::fromUtf8(e.descricao)},
                {"Vazao", QString::fromUtf8(e.vazao)},
                {"Pressao", QString::fromUtf8(e.pressao)},
                {"Cod_Tipo", e.tipo},
                {"Cod_Marca", models.at(e.modelo - 1).brand},
                {"Cod_Modelo", e.modelo}});
    }

    // Every third of the first clients owns one to three units.
    store::Query clients(db, QStringLiteral("SELECT COD_CLIFOR FROM CLIFOR WHERE FILIAL = :fil AND SISTEMA = '0' "
                                            "ORDER BY COD_CLIFOR LIMIT 60"));
    clients.bind("fil", kEquipmentBranch);
    clients.exec();
    int n = 0;
    for (; !clients.eof(); clients.next(), ++n) {
        // Only rows 0, 3, 6 and so on get units, so LIMIT 60 gives units to at most 20 clients.
        if (n % 3 != 0)
            continue;
        const int client = clients.value(0).toInt();
        // n is a multiple of 3 here, so count is 1 + (n/3)%3: n = 0 gives 1, n = 3 gives 2, n = 6
        // gives 3, and n = 9 gives 1 again.
        const int count = 1 + n % 3 + (n / 3) % 3;
        for (int seq = 1; seq <= count; ++seq) {
            // Cycles through codes 1 to 11. For n = 3, seq 1 gives 1 + 7 % 11 = 8 and seq 2 gives
            // 1 + 11 % 11 = 1.
            const int equip = 1 + (n + seq * 4) % int(entries.size());
            // NumSerie pads the client code to six digits, so client 42, unit 2 gives
            // "SN000042-2". Only the first unit gets the maintenance note.
            insert(db, "EquipCli.db",
                   {{"Filial", kEquipmentBranch},
                    {"Cod_CliFor", client},
                    {"Seq_Equip", seq},
                    {"Cod_Equip", equip},
                    {"NumSerie", QStringLiteral("SN%1-%2").arg(client, 6, 10, QLatin1Char('0')).arg(seq)},
                    {"Observacao", seq == 1 ? QStringLiteral("Manutenção preventiva a cada 6 meses") : QString()}});
        }
    }
}

}  // namespace contacts
