/*
 * Hashes and checks stored passwords with libsodium. New values are Argon2 strings from
 * crypto_pwhash_str. A check goes through matches: it verifies against the hash when the stored
 * text looks like one, and otherwise compares plain texts with sameSecret. Each kind of password
 * has its own form, applied to the typed text before hashing or verifying and to both sides of a
 * plain comparison. For example, typed "abc " matches a stored plain "ABC" for an access code
 * (trimmed and upper-cased) but not for an operator (upper-cased only).
 */
#include "common/passwords/PasswordHash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace common {

namespace {

void ensureSodium()
{
    // The static runs sodium_init once per process; a failure is remembered, and every later call
    // throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

bool verifyHash(const QString& stored, const QString& password)
{
    ensureSodium();
    // Trimmed the same way isPasswordHash trims, so a value it accepts as a hash is verified
    // without its surrounding blanks.
    const QByteArray hash = stored.trimmed().toUtf8();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

// A stored value against a typed one, both put in the same form first.
bool matches(const QString& stored, const QString& typed, QString (*form)(const QString&))
{
    if (isPasswordHash(stored))
        return verifyHash(stored, form(typed));
    return sameSecret(form(stored), form(typed));
}

}  // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    // crypto_pwhash_STRBYTES is the library's size for the NUL-terminated hash string, so the
    // buffer fits any result.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.trimmed().startsWith(QLatin1String("$argon2"));
}

bool sameSecret(const QString& a, const QString& b)
{
    // Digests of equal size, so neither the length nor the first difference shows in the time taken.
    ensureSodium();
    auto digest = [](const QString& s) {
        const QByteArray bytes = s.toUtf8();
        QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
        crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), static_cast<size_t>(out.size()),
                           reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned long long>(bytes.size()), nullptr, 0);
        return out;
    };
    const QByteArray x = digest(a);
    const QByteArray y = digest(b);
    return sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

QString accessPasswordForm(const QString& password)
{
    return password.trimmed().toUpper();
}

QString hashAccessPassword(const QString& password)
{
    return hashPassword(accessPasswordForm(password));
}

bool accessPasswordMatches(const QString& stored, const QString& typed)
{
    return matches(stored, typed, accessPasswordForm);
}

QString operatorPasswordForm(const QString& password)
{
    return password.toUpper();
}

QString hashOperatorPassword(const QString& password)
{
    return hashPassword(operatorPasswordForm(password));
}

bool operatorPasswordMatches(const QString& stored, const QString& typed)
{
    return matches(stored, typed, operatorPasswordForm);
}

}  // namespace common
