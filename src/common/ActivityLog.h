#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "store/Schema.h"

namespace common {

// The activity log: one table per calendar month in the company data directory
// ("LogSys_03_2024.db" for March 2024), plus the catalogue LogSys_Tipos.db of every
// window name ("J"), action word ("A") and table name ("T") that has appeared in it.

QString activityLogTableName(const QDate& day);
store::TableDef activityLogTable(const QString& name);
store::TableDef logSysTiposTable();
// Declares LogSys_Tipos.db and the monthly tables (any "LogSys_MM_YYYY").
void registerActivityLogTables();

// "Login", "Acesso", ... for the action codes "L", "A", "C", "E", "X", "I", "S", "R";
// empty for any other code.
QString actionWord(const QString& acao);

// Settings holding the pauses before and after each entry, in milliseconds (500 and 100
// unless set). Other workstations append to the same month table; the pauses spread them.
inline constexpr const char* kLogWaitBeforeKey = "log/waitBeforeMs";
inline constexpr const char* kLogWaitAfterKey = "log/waitAfterMs";

// Appends one entry to the month's table of the company open through ZELVAR, creating the
// table and the catalogue when missing, and adds new names to the catalogue. An empty
// operator code is written as "Nenhum". A failure is shown to the operator; the entry is
// then lost and the caller's own work stands.
void GravaLog(int filial, const QString& janela, const QString& acao, const QString& usuario,
              const QString& tabela, const QString& log);

// The entry GravaLog writes, without its pauses and without showing a failure: a store
// error is thrown. For work that writes its entry inside its own transaction, so that the
// work and its entry stand or go together.
void writeActivityLog(int filial, const QString& janela, const QString& acao, const QString& usuario,
                      const QString& tabela, const QString& log);

// The pieces of `texto` between occurrences of `separador` (empty pieces included); the
// rest after the last separator is added when not empty, or always with `mantemUltimo`.
QStringList SeparaTexto(const QString& texto, const QString& separador, bool mantemUltimo);

}  // namespace common
