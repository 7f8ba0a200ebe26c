/*
 * Keeps one access-log table per month: accessLogTableName derives the name from a date,
 * accessLogTable gives the six-field layout, and registerAccessLogTables declares every name of
 * that shape through one pattern. appendAccessLog calls createTable for the month, then opens the
 * table, appends one row, posts it and closes it.
 */
#include "shell/AccessLog.h"

#include "store/Database.h"
#include "store/Table.h"

namespace shell {

QString accessLogTableName(const QDate& day)
{
    // Two-digit year then two-digit month, zero-padded, so the third month gives "03".
    return QStringLiteral("Log") + day.toString(QStringLiteral("yyMM"));
}

store::TableDef accessLogTable(const QString& name)
{
    using store::FieldType;
    store::TableDef def;
    def.fileName = name;
    def.fields = {{"DataHora", FieldType::DateTime}, {"Tabela", FieldType::Text, 20},
                  {"Acesso", FieldType::Text, 30},   {"Registro", FieldType::Text, 100},
                  {"Operacao", FieldType::Text, 1},  {"Usuario", FieldType::Text, 6}};
    return def;
}

void registerAccessLogTables()
{
    // "Log0000" only supplies the layout; the pattern matches any four digits after "Log".
    store::SchemaRegistry::global().addPattern(QStringLiteral("Log[0-9]{4}"), accessLogTable(QStringLiteral("Log0000")));
}

void appendAccessLog(const std::shared_ptr<store::Database>& db, const AccessLogEntry& entry)
{
    const QString name = accessLogTableName(entry.dataHora.date());
    // Called before every append, so the first entry of a month brings its table into being.
    db->createTable(accessLogTable(name));
    store::Table log(db, name);
    log.open();
    log.append();
    log.setValue("DataHora", entry.dataHora);
    log.setValue("Tabela", entry.tabela);
    log.setValue("Acesso", entry.acesso);
    log.setValue("Registro", entry.registro);
    log.setValue("Operacao", entry.operacao);
    log.setValue("Usuario", entry.usuario);
    log.post();
    log.close();
}

}  // namespace shell
