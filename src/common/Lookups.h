#pragma once
#include <QString>

namespace common {

// The official municipality code of a city: the municipalities (MUNIC.DB) whose code
// begins with the state's code (UF.DB) and whose name equals the city, both compared in
// upper case; the first such code, or empty text. A state that UF.DB does not know
// matches the city in every state. Read through the alias `database`.
QString CodigoMunicipio(const QString& database, const QString& municipio, const QString& uf);

}  // namespace common
