#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "shell/LoginContext.h"

namespace store {
class Database;
}

namespace shell {

// One row of the suite's company catalogue (Empresa.db).
struct CompanyRow {
    int codigo = 0;
    QString nome;
    QString diretorio;
    int loja = 0;
    bool multiEmpresas = false;
    bool clienteUnico = false;
    bool produtoUnico = false;
    QString grupo;  // as text; empty when the row has no group
};

// The catalogue lives in the suite install directory.
std::shared_ptr<store::Database> catalogueDatabase();
bool catalogueExists();
// Whether the data directory the alias ZELVAR points at before any company is chosen
// (the configured one) holds the branch tables: without a catalogue the program opens it.
bool configuredDataExists();

// Adds LOJA, MULTIEMPRESAS, CLIENTEUNICO and PRODUTOUNICO when missing and gives every row
// without a store number its code. Each step may fail on its own without stopping the others;
// a second run changes nothing.
void upgradeCatalogue(store::Database& db);

// The rows in code order, only those of `grupo` when given. Throws store::Error.
QList<CompanyRow> readCatalogue(store::Database& db, std::optional<int> grupo = std::nullopt);

// The group question: an answer that sorts, as text, before "0" or after "9" becomes "-1"
// (so "10" passes and "95" does not, and an empty answer becomes "-1").
QString screenGroupAnswer(const QString& answer);
// The answer as a group number; nullopt when it is no number (the filter cannot be set).
std::optional<int> groupNumber(const QString& screened);
// True when every row carries the first row's group.
bool allInOneGroup(const QList<CompanyRow>& rows);

// Position of the first row whose name equals / starts with (ignoring case) the text; -1 if none.
int rowWithName(const QList<CompanyRow>& rows, const QString& nome);
int rowStartingWith(const QList<CompanyRow>& rows, const QString& prefix);
int rowWithCode(const QList<CompanyRow>& rows, int codigo);

// The company's data directory: the data root (the drive part of the alias path)
// followed by the catalogue's suite-relative directory.
QString companyDataDir(const QString& diretorio);

// The login database directory from newlogin.ini's value, always ending in a separator.
QString baseLoginDir(const QString& iniValue);

// The arguments the suite's main program passes: Os_Exec <company> <unused> <operator> <level>.
struct SuiteArguments {
    QString first;    // argument 1, trimmed
    bool osExec = false;
    QString empresa;  // argument 2
    QString usuario;  // argument 4
    QString nivel;    // argument 5
};
SuiteArguments parseSuiteArguments(const QStringList& args);  // args without the program name

// The program's own arguments (the ones after the program name that the suite may pass).
void setProgramArguments(const QStringList& args);
const QStringList& programArguments();

// The company values the OK action fills from the visible rows and the chosen one.
// `current` is the chosen row (-1: none), `count` the company count, `groupText` the
// group used at start (empty when the group step did not run). With a count of 0 the
// alias keeps its configured path; otherwise ZELVAR is pointed at the company directory.
void applyCompanySelection(LoginContext& ctx, const QList<CompanyRow>& rows, int current, bool catalogueOpen,
                           int count, const QString& groupText);

}  // namespace shell
