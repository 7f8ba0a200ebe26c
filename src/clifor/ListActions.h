#pragma once
// What the register's list menu and its address buttons do, apart from the window:
// the rows the operator selected, the e-mails copied from them, the change of a
// client's side, the answer of the electronic-invoice program and the outside pages.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "store/GridModel.h"

namespace store {
class Table;
}  // namespace store

namespace clifor {

// The register list's columns as they come before the operator changes them.
QList<store::GridModel::Column> registerListColumns();

// The rows selected in a list that may hold a million clients, by client code (unique in
// the branch the list is ranged on). Selecting every row must not read the list: the
// selection is either "these codes, in the order they were picked" or "every row of the
// list except these codes". The list's order, filter and range say which rows "every row"
// is, at the moment it is asked.
class ListSelection {
public:
    void clear();      // nothing selected
    void selectAll();  // every row, none excepted
    void set(int code, bool selected);
    bool contains(int code) const;
    bool isAll() const { return all_; }
    // The codes picked one by one, in the order they were picked (only when !isAll()).
    const QList<int>& picked() const { return picked_; }
    // The codes left out of "every row" (only when isAll()).
    int exceptedCount() const { return int(except_.size()); }

private:
    bool all_ = false;
    QList<int> picked_;
    QHash<int, bool> pickedSet_;
    QHash<int, bool> except_;
};

// Whether any row of `list` is selected: "every row" with an empty list, or with every
// row excepted, selects nothing. Walks the list only until its first selected row.
bool anySelected(const ListSelection& selection, const store::GridModel& list);

// The e-mail column (E_Mail) of the selected rows, in selection order: the picked codes
// as picked, "every row" in the list's order. Store errors throw.
QStringList selectedEmails(const ListSelection& selection, const store::GridModel& list);

// The clipboard text of "copy e-mails": each address that is not blank and holds an "@",
// followed by ";" and the separator (a line break, or nothing).
QString emailsForClipboard(const QStringList& emails, bool lineBreaks);

// A client's side: "0" clients, "1" suppliers; anything else is refused.
bool isSistema(const QString& text);
// Puts the client (branch, code) of the register's cursor in edit, sets its side and
// posts it, through the lock-aware routines (which tell the operator what went wrong).
// False when the client was not found, the operator gave up on a lock or the post failed.
bool changeSistema(store::Table& clifor, int filial, int code, const QString& sistema);

// ---- the electronic-invoice program ("C" on the address tab) ----

// The program as CfgNfe.ini in the suite folder names it (section "AcessoNfe", keys
// "Caminho" and "NomeApp"), with the arguments that ask it for a taxpayer's register
// entry: "NFe_Cadastro", "Zelvar", the branch and the digits of the tax number.
// Nothing when the ini file is missing or names no program.
struct NfeCall {
    QString program;
    QStringList arguments;
};
std::optional<NfeCall> nfeRegisterCall(const QString& suiteDir, int filial, const QString& cpfCnpj);

// One box the answer fills: the register column it stands for, and the text.
struct AnswerFill {
    QString column;
    QString text;
    bool operator==(const AnswerFill&) const = default;
};
// The program's answer as it left it on the clipboard, one "marker@value" per line: for
// each line, each marker it holds (in a fixed order) gives the column and the text after
// the line's first "@", at most 60 characters; every line then sets the country to
// "1058". In the order the boxes are to be filled.
QList<AnswerFill> readRegisterAnswer(const QString& clipboard);

// ---- outside pages ----

// Settings (in the installation's settings file) of the register's outside links.
inline constexpr const char* kSituacaoLinkKey = "clifor/consultaSituacaoUrl";  // the predefined consult link
inline constexpr const char* kCccBaseKey = "clifor/cccBaseUrl";   // state tax office site (CCC page)
inline constexpr const char* kIbgeBaseKey = "clifor/ibgeBaseUrl"; // statistics institute site
inline constexpr const char* kBrowserKey = "outside/browser";     // a browser program (the one the tax-office pages use); empty: the desktop's

// An outside page: its address, or the setting that is missing.
struct OutsidePage {
    QUrl url;
    QString missingSetting;
};
// The predefined situation-consult link (no address when the setting is empty).
QUrl situacaoLink();
// The central taxpayer register page and the municipality page under their site's address.
OutsidePage cccPage();
OutsidePage ibgePage();
// The browser program that setting names, or empty for the desktop's default.
QString browserProgram();

}  // namespace clifor
