#include "contacts/ContactTables.h"

#include "store/Database.h"
#include "store/Schema.h"

namespace contacts {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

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
    agenda.name = QString::fromLatin1(kAgendaIndex);
    agenda.fields = {QStringLiteral("Filial"), QStringLiteral("Cod_Vend"), QStringLiteral("ProxContato")};
    def.indexes = {agenda};
    return def;
}

}  // namespace

void registerContactTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    if (!registry.lookup(QStringLiteral("Contatos.db")))
        registry.add(contatosTable());
}

QStringList contactTableNames() { return {QStringLiteral("Contatos.db")}; }

void createContactTables(store::Database& db)
{
    registerContactTables();
    for (const QString& name : contactTableNames())
        db.createTable(name);
}

}  // namespace contacts
