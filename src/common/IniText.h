#pragma once
#include <QByteArray>
#include <QString>

namespace common {

// One value of an ini file's contents, read the way Windows reads its profile files:
// UTF-8, or the ANSI code page when the bytes are not UTF-8; section and key match without
// regard to case; the first section of a name is the one read; a value in quotes loses
// them; backslashes and commas are kept as written. A missing section or key gives empty
// text. ReadIniText (Parameters.h) reads a file through it.
QString iniText(const QByteArray& contents, const QString& section, const QString& key);

}  // namespace common
