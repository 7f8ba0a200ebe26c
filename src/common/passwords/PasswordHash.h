#pragma once
#include <QString>

namespace common {

// Passwords kept in the company tables (Acesso.db Conteudo, Usuarios.db Senha) are
// stored as Argon2id hashes in the self-describing "$argon2id$..." form. Rows written
// by older programs of the suite may still hold the plain text; both forms are checked.

// The hash of `password` exactly as given (interactive cost limits).
QString hashPassword(const QString& password);
// True when `stored` is a hash rather than a plain password.
bool isPasswordHash(const QString& stored);

// Access-code passwords compare trimmed and without regard to case.
QString accessPasswordForm(const QString& password);
QString hashAccessPassword(const QString& password);
bool accessPasswordMatches(const QString& stored, const QString& typed);

// Two secrets compared in time that depends on neither their contents nor where they differ.
bool sameSecret(const QString& a, const QString& b);

// Operator passwords compare without regard to case, blanks included.
QString operatorPasswordForm(const QString& password);
QString hashOperatorPassword(const QString& password);
bool operatorPasswordMatches(const QString& stored, const QString& typed);

}  // namespace common
