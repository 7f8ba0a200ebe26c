#pragma once
#include <QString>
#include <QVariant>

namespace store {
class Database;
class Table;
}  // namespace store

namespace clifor {

// Before-post rule of FILHOS.DB, installed as the table's hook so that it runs
// for every post, whoever posts: BATISMO, PRIM_COMUN and CRISMA become "S" when
// their date (BT_DATA, PC_DATA, CR_DATA) is filled and a single blank when it is
// empty, and an empty date clears the place and church of that sacrament.
void FilhosBeforePost(store::Table& filhos);

// Postal range of a municipality: CoCep, a hyphen and InFaixa left-filled with
// zeros to three digits ("95100-045"); an empty InFaixa leaves the hyphen alone.
QString CalcCep(const QString& coCep, const QString& inFaixa);

// Description (DESC_CONC) of the credit concept `codConc`, looked up on an open
// Conceito.DB cursor (which is moved); empty when the client has no concept or
// the concept is not registered.
QString NomeConc(store::Table& conceito, const QVariant& codConc);

// Rows of CLIFOR with no active flag count as active: this sets them to true in
// the database `db`. Returns the number of rows changed.
qint64 NormalizaAtivo(store::Database& db);

}  // namespace clifor
