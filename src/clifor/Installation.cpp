/*
 * Maps an installation number (FatModNf) to how the client register behaves there. Each rule
 * compares the number with one installation, or through oneOf with a short list, so a new
 * installation is added by editing its rules here. No rule keeps state, and any number not named
 * gets the default: false, an empty string, no value, or the open branch.
 */
#include "clifor/Installation.h"

#include <initializer_list>

namespace clifor::rules {

namespace {

// A linear scan over a handful of numbers; an empty list matches nothing.
bool oneOf(int fatModNf, std::initializer_list<int> installations)
{
    for (int i : installations) {
        if (i == fatModNf)
            return true;
    }
    return false;
}

}  // namespace

bool opensNearTop(int fatModNf) { return fatModNf == 7; }
bool keepsSearchText(int fatModNf) { return fatModNf == 7; }
bool asksRegisterAccessToEdit(int fatModNf) { return fatModNf == 19; }
bool showsAccountingCode(int fatModNf) { return oneOf(fatModNf, {78, 260, 330}); }
bool startsByFantasia(int fatModNf) { return fatModNf == 188; }
bool showsNumOnLine(int fatModNf) { return fatModNf == 123; }
// For example, installation 78 on branch 5 gets branch 3, while installation 7 on branch 5 keeps
// branch 5.
int accountsBranch(int fatModNf, int filial) { return fatModNf == 78 ? 3 : filial; }
bool guardsSalespersonLists(int fatModNf) { return fatModNf == 121; }
bool focusesPersonalDocuments(int fatModNf) { return fatModNf == 51; }
bool keepsChildren(int fatModNf) { return fatModNf == 39; }
bool assignsSalespersonPerGroup(int fatModNf) { return fatModNf == 121; }

QString newClientState(int fatModNf)
{
    return oneOf(fatModNf, {51, 73, 83, 221, 304}) ? QStringLiteral("RS") : QString();
}

std::optional<double> newClientMinimumOrder(int fatModNf)
{
    // Only installation 95 gets a starting value; every other installation gets no value at all,
    // which is not the same as zero.
    return fatModNf == 95 ? std::optional<double>(1.00) : std::nullopt;
}

QString newClientCountry(int fatModNf)
{
    return oneOf(fatModNf, {46, 51}) ? QStringLiteral("1058") : QString();
}

bool showsCreditTabOnInsert(int fatModNf) { return fatModNf == 51; }
bool locksIdentity(int fatModNf) { return fatModNf == 51; }

bool warnsCashClient(int fatModNf) { return fatModNf == 51; }
bool creditLimitNeedsNoAccess(int fatModNf) { return oneOf(fatModNf, {78, 212, 260, 330}); }
bool guardsCashTerm(int fatModNf) { return fatModNf == 86; }
bool logsCreditLimitChange(int fatModNf) { return fatModNf == 51; }
bool guardsNewClientSave(int fatModNf) { return fatModNf == 51; }
bool keepsRenewals(int fatModNf) { return fatModNf == 51; }
bool datesSalespersonChange(int fatModNf) { return fatModNf == 121; }
bool recordsInsertingUser(int fatModNf) { return fatModNf == 51; }

}  // namespace clifor::rules
