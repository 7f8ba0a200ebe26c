/*
 * Describes the contact log and the visits as store::TableDef values and adds each one to the
 * global schema registry only when the registry has no definition under that file name.
 * createContactTables runs this registration first, then passes each name from contactTableNames()
 * to the database, whose createTable receives only the file name.
 */
#include "contacts/ContactTables.h"

#include "contacts/ContactLog.h"

#include "store/Database.h"
#include "store/Schema.h"

namespace contacts {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// Contacts are keyed by branch, client and NumContato, so one client can hold any number of
// numbered contacts per branch. The agenda index sorts the same rows by branch, salesperson and
// ProxContato instead.
TableDef contatosTable()
{
    TableDef def;
    def.fileName = QStringLiteral("Contatos.db");
    def.fields = {FieldDef{QStringLiteral("Filial"), FieldType::Int32},
                  FieldDef{QStringLiteral("Cod_CliFor"), FieldType::Int32},
                  FieldDef{QStringLiteral("NumContato"), FieldType::Int32},
                  FieldDef{QStringLiteral("Comprador"), FieldType::Text, 20},
                  FieldDef{QStringLiteral("DataContato"), FieldType::Date},
                  FieldDef{QStringLiteral("ProxContato"), FieldType::Date},
                  FieldDef{QStringLiteral("Observacoes"), FieldType::Memo},
                  FieldDef{QStringLiteral("Cod_Vend"), FieldType::Int32},
                  FieldDef{QStringLiteral("PessoaContato"), FieldType::Int16}};
    def.primaryKey = {QStringLiteral("Filial"), QStringLiteral("Cod_CliFor"), QStringLiteral("NumContato")};
    IndexDef agenda;
    // The name comes from the header's kAgendaIndex, so code that opens the table in agenda order
    // uses the same string.
    agenda.name = QString::fromLatin1(kAgendaIndex);
    agenda.fields = {QStringLiteral("Filial"), QStringLiteral("Cod_Vend"), QStringLiteral("ProxContato")};
    def.indexes = {agenda};
    return def;
}

// The visits paid to a client: at most one per salesperson and date.
TableDef visitasTable()
{
    TableDef def;
    def.fileName = QStringLiteral("VISITAS.DB");
    def.fields = {FieldDef{QStringLiteral("Filial"), FieldType::Int16},
                  FieldDef{QStringLiteral("Cod_Vende"), FieldType::Int32},
                  FieldDef{QStringLiteral("Cod_Clifor"), FieldType::Int32},
                  FieldDef{QStringLiteral("DATA_VISIT"), FieldType::Date},
                  FieldDef{QStringLiteral("Obs_Visit1"), FieldType::Text, 50},
                  FieldDef{QStringLiteral("Obs_Visit2"), FieldType::Text, 50},
                  FieldDef{QStringLiteral("Obs_Visit3"), FieldType::Text, 50}};
    def.primaryKey = {QStringLiteral("Filial"), QStringLiteral("Cod_Vende"), QStringLiteral("Cod_Clifor"),
                      QStringLiteral("DATA_VISIT")};
    // A client's visits, in the key's order within the client.
    IndexDef byClient;
    byClient.name = QString::fromLatin1(kVisitsByClient);
    byClient.fields = {QStringLiteral("Filial"), QStringLiteral("Cod_Clifor"), QStringLiteral("Cod_Vende"),
                       QStringLiteral("DATA_VISIT")};
    byClient.caseInsensitive = false;
    def.indexes = {byClient};
    return def;
}

}  // namespace

void registerContactTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    // Looking up by file name keeps a repeated call from adding a second definition of the same
    // table.
    if (!registry.lookup(QStringLiteral("Contatos.db")))
        registry.add(contatosTable());
    if (!registry.lookup(QStringLiteral("VISITAS.DB")))
        registry.add(visitasTable());
    // A client's calls go when the register deletes the client.
    installContactFollowUps();
}

// These names must match the fileName values set in contatosTable and visitasTable and the lookups
// in registerContactTables. A renamed file has to change in all three places.
QStringList contactTableNames() { return {QStringLiteral("Contatos.db"), QStringLiteral("VISITAS.DB")}; }

void createContactTables(store::Database& db)
{
    registerContactTables();
    for (const QString& name : contactTableNames())
        db.createTable(name);
}

}  // namespace contacts
