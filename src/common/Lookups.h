#pragma once
#include <QList>
#include <QString>
#include <memory>

namespace store {
class Database;
}

namespace common {

// The official municipality code of a city: the municipalities (MUNIC.DB) whose code
// begins with the state's code (UF.DB) and whose name equals the city, both compared in
// upper case; the first such code, or empty text. A state that UF.DB does not know
// matches the city in every state. Read through the alias `database`.
QString CodigoMunicipio(const QString& database, const QString& municipio, const QString& uf);

// The state's code (coUF of UF.DB) for its abbreviation, compared in upper case; empty
// text for a state UF.DB does not know.
QString CodigoUF(const QString& database, const QString& uf);

// A municipality of MUNIC.DB: its official code and its name.
struct Municipio {
    QString codigo;
    QString nome;
};
// The municipalities whose code begins with `ufCode` (all of them for an empty code),
// in name order.
QList<Municipio> MunicipiosDaUF(const QString& database, const QString& ufCode);

// How many client and supplier rows of `clientDb` (CLIFOR, every branch) name the business
// activity in any of their three activity columns; a row naming it twice counts once.
int activityUseCount(const std::shared_ptr<store::Database>& clientDb, int code);

// The check before a business activity is deleted: true when no client or supplier uses
// it. Otherwise the operator is told how many rows use it and the answer is false.
bool RamoEmUso(const std::shared_ptr<store::Database>& clientDb, int code);

// How many invoices (Notas3) of the client deliver to its additional address `address`.
int addressUseCount(const std::shared_ptr<store::Database>& db, int client, int address);

// The check before a client's additional address is deleted: true when no invoice
// delivers to it. Otherwise the operator is told how many do and the answer is false.
bool EnderecoEmUso(const std::shared_ptr<store::Database>& db, int client, int address);

}  // namespace common
