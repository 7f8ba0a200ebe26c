#pragma once
// The rules the register applies while a client is edited and when "Gravar" saves
// it, as plain functions over the boxes' texts, the branch's code intervals and the
// installation, so that the window only gathers the texts and shows what they say.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "clifor/CodeIntervals.h"

namespace shell {
struct LoginContext;
}
namespace store {
class Database;
class Table;
}  // namespace store

namespace clifor {

// Installation setting (desktop::Settings): the one CNPJ that is never looked up for
// duplicates when the tax-number field is left, e.g. the number a firm gives to its
// walk-in customers. Empty (the default) exempts nothing.
inline constexpr const char* kCnpjSemVerificacaoKey = "clifor/cnpjSemVerificacao";

// The highest credit limit the register keeps.
inline constexpr double kCreditLimitCap = 999999999.99;
// Installation 51 refuses new clients with a credit limit above this.
inline constexpr double kNewClientCreditCap51 = 1000.00;
// The register stores at most this many characters of an e-mail address.
inline constexpr int kEmailWidth = 40;

// Access codes the save and its field checks ask.
inline constexpr int kSaveAccess = 41;           // every alteration; installation 51's inserts
inline constexpr int kCreditLimitAccess = 136;   // a changed credit limit
inline constexpr int kConceptAccess = 215;       // a changed credit concept
inline constexpr int kCashTermAccess = 216;      // installation 86: leaving a cash payment term

// Codes 940000..949999: the block that installation 163 and the "VALMIRAS" branches
// exempt from their tax-number rules.
bool inExemptBlock(qint64 code);

// A message of the checks: a plain box, or an error dialog; `stops` ends the save.
struct Notice {
    QString text;
    bool error = false;
    bool stops = false;
    bool operator==(const Notice& o) const { return text == o.text && error == o.error && stops == o.stops; }
};
// Shows the notice to the operator.
void tell(const Notice& notice);

// ---- field checks while editing ----

// Whether leaving a CPF/CNPJ box checks it: not for a code of the exempt block in a
// branch whose name begins with "VALMIRAS", nor in installation 123.
bool checksTaxNumber(const shell::LoginContext& ctx, qint64 code);
// The check digits of a trimmed, non-empty tax number: a CPF below 12 characters, a
// CNPJ otherwise, the operator told when they are wrong. The verdict stops nothing.
bool validateTaxNumber(const QString& trimmed);
// The client of the same branch and kind, other than `code`, that already holds the
// tax number (the last one found); nothing when there is none. An empty number is
// never a duplicate: the store keeps blank tax numbers as no value.
std::optional<int> duplicateTaxNumber(const std::shared_ptr<store::Database>& db, int filial, int tipo,
                                      const QString& cgc, qint64 code);
QString duplicateMessage(int otherCode);

// "Data Cadastro" as typed (d/m/yyyy or dd/mm/yyyy, read as every date box reads it).
std::optional<QDate> readDataCadastro(const QString& text);

// The credit limit as the box keeps it: never above kCreditLimitCap.
double capCreditLimit(double limit);

// ---- save ----

// The e-mail box's problem at save, or nothing.
std::optional<Notice> emailProblem(const QString& email);

// The boxes and row values the installation checks read.
struct SaveBoxes {
    qint64 code = 0;
    QString nome;
    QString estado;
    QString pais;
    QString cgc;
    QString cepEnd;
    QString telefone1;
    QString telefone2;
    QString inscEst;
    int codRegiao = 0;
    bool ativo = true;
};
// The first required box that is empty (no characters at all).
std::optional<Notice> requiredProblem(const SaveBoxes& boxes);
// The installation's warnings at save and, last, the first of its
// required boxes that is blank (a notice that stops).
QList<Notice> installationNotices(int fatModNf, const SaveBoxes& boxes, const CodeIntervals& intervals);

// A house-number box read as the save reads it: blanks removed, nothing typed is 0.
std::optional<int> readHouseNumber(const QString& text);
// The house-number check of one address: an error for a number that is not one, a plain
// message for a street without a number. Run by the save and by "Cancelar".
std::optional<Notice> houseNumberNotice(const QString& numberText, const QString& street);

// The activity-log texts of a save, of installation 51's changed credit limit (limits
// in whole units) and of a changed ICMS transfer percentage.
QString saveLogText(bool inserting, qint64 code, const QString& nome, const QString& cgc);
QString creditLogText(double oldLimit, double newLimit, qint64 code, const QString& nome, const QString& cgc);
QString transfIcmsLogText(const QString& oldText, const QString& newText, qint64 code, const QString& nome,
                          const QString& cgc);

// The side of the register a saved code is on: "0" (client side) for a code of the client interval, and in
// installations 51, 132 and 277 of the miscellaneous-creditor interval too; "1" otherwise.
QString sistemaFor(qint64 code, const CodeIntervals& intervals, int fatModNf);

// After a save, every row of the cursor whose kind is not decided (Tipo 0 or empty)
// gets the kind of the interval that holds its code (the last of 1..6 wins). The
// cursor is switched to the "Tipo/Cgc" order, in which such rows come first; a code
// no interval holds is reported ("Codigo fora do limite: ", then "Verificar arquivo
// limitcod.db") and ends the repair, as does a row that cannot be changed. `beforePost`
// runs before each post. Returns the number of rows repaired.
int RepairKinds(store::Table& clifor, const CodeIntervals& intervals, const std::function<void()>& beforePost);

// Where later parts of the register plug into the save. Each may be left empty.
struct SaveExtensions {
    // Arms the fiscal change log: when an alteration begins, and just before the save posts
    // CLIFOR; the log is written right after that post, inside the save's transaction.
    std::function<void()> armChangeLog;
    // Disarms it: after a refused post, and before each post of the kind repair.
    std::function<void()> disarmChangeLog;
    // Copies the saved client to other companies or branches where the installation
    // asks for it, showing each target in the window's caption; false when a copy failed,
    // which ends the save's remaining steps.
    std::function<bool(qint64 code, const std::function<void(const QString& caption)>& showCaption)> mirrorClient;
};
SaveExtensions& saveExtensions();

}  // namespace clifor
