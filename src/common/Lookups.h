#pragma once
#include <QList>
#include <QString>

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

}  // namespace common
