#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

#include "store/Schema.h"

namespace store {
class Database;
}

namespace shell {

// The access log: one table per month in the company data directory, "Log" followed by
// the year's last two digits and the month ("Log2403" for March 2024), holding one row
// per confirmation in which the operator identified himself.

QString accessLogTableName(const QDate& day);
store::TableDef accessLogTable(const QString& name);
// Declares the monthly tables (any "LogYYMM") in the schema registry.
void registerAccessLogTables();

struct AccessLogEntry {
    QDateTime dataHora;
    QString tabela;    // the table the confirmed action works on
    QString acesso;    // the access code's description
    QString registro;  // the record concerned
    QString operacao;  // "A" change, "E" delete
    QString usuario;   // the operator who identified himself
};

// Appends the entry to the month table of its date, creating the table when missing.
// Each post reaches the disk before this returns. Throws store::Error.
void appendAccessLog(const std::shared_ptr<store::Database>& db, const AccessLogEntry& entry);

}  // namespace shell
