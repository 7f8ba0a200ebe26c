#pragma once
// Text folding shared by the case-insensitive indexes (SQL function vv_fold) and
// by the C++ side (store::foldKey, declared in Table.h): upper case, Portuguese and
// Latin accents removed. Both read one table of characters.

#include <QString>
#include <string>

namespace store {

QString foldKey(const QString& text);
char16_t foldChar(char16_t c);
// The same mapping on UTF-8 bytes (used by the SQLite function).
std::string foldUtf8(const char* text, size_t size);
// The two halves of the table, for engines that build the function with translate().
QString foldFromCharacters();
QString foldToCharacters();

}  // namespace store
