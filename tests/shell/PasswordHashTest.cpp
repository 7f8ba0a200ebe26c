/*
 * Checks the password helpers. Stored hashes are self-describing argon2id strings with a salt.
 * Access passwords match ignoring case and surrounding blanks, and operator passwords match
 * ignoring case but keep blanks. Rows holding plain text still match under the same rules.
 */
#include <gtest/gtest.h>

#include "common/passwords/PasswordHash.h"

namespace {

TEST(PasswordHash, HashIsSelfDescribingAndSalted)
{
    const QString a = common::hashPassword("SEGREDO");
    const QString b = common::hashPassword("SEGREDO");
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_TRUE(common::isPasswordHash(a));
    // The salt makes two hashes of one password differ.
    EXPECT_NE(a, b);
    EXPECT_FALSE(common::isPasswordHash("1234"));
}

TEST(PasswordHash, AccessPasswordsIgnoreCaseAndSurroundingBlanks)
{
    const QString stored = common::hashAccessPassword(" Gerente ");
    for (const char* typed : {"GERENTE", "gerente", "  gerente  "})
        EXPECT_TRUE(common::accessPasswordMatches(stored, typed)) << typed;
    EXPECT_FALSE(common::accessPasswordMatches(stored, "gerentes"));
    EXPECT_FALSE(common::accessPasswordMatches(stored, ""));
    // Rows written by older programs of the suite hold the plain password.
    EXPECT_TRUE(common::accessPasswordMatches("1234  ", " 1234"));
    EXPECT_FALSE(common::accessPasswordMatches("1234", "4321"));
}

TEST(PasswordHash, OperatorPasswordsIgnoreCaseButKeepBlanks)
{
    const QString stored = common::hashOperatorPassword("caixa");
    EXPECT_TRUE(common::operatorPasswordMatches(stored, "CAIXA"));
    EXPECT_TRUE(common::operatorPasswordMatches(stored, "Caixa"));
    // For operator passwords a leading blank makes the match fail.
    EXPECT_FALSE(common::operatorPasswordMatches(stored, " caixa"));
    EXPECT_TRUE(common::operatorPasswordMatches("senha", "SENHA"));
    EXPECT_FALSE(common::operatorPasswordMatches("senha", "senha "));
}

}  // namespace
