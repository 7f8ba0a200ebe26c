#pragma once
// Bringing a firm's Paradox data over: every Paradox table of a directory whose name the
// schema registry knows is written into the store of a data directory (either engine),
// through the store's own checks — widths, types, required fields, key violations.
//
// Each table goes in one transaction: a row that breaks a key, a width or a type is
// rejected and reported with its table and row number, the others are written; a table
// that cannot be read is not written at all. A table that already holds rows is left
// alone unless `replace` is given, which empties it first (in the same transaction).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace paradox {

struct Rejection {
    QString table;   // the file name, as found ("CLIFOR.DB")
    qint64 row = 0;  // 1-based position in the Paradox file
    QString reason;
};

struct TableOutcome {
    enum class Status { Imported, Refused, Failed };
    QString table;      // the file name, as found
    QString targetDir;  // the data directory written to
    Status status = Status::Imported;
    qint64 read = 0;
    qint64 written = 0;
    qint64 rejected = 0;
    QString note;                 // why it was refused or failed
    QStringList skippedColumns;   // columns of the file the table does not have
};

struct ImportSummary {
    QList<TableOutcome> tables;
    QList<Rejection> rejections;
    QStringList unknownTables;  // files left alone, with their folder
    QStringList problems;       // companies whose folder is missing, unreadable files...

    // Nothing rejected, refused, failed or missing.
    bool clean() const;
    // The report: the rejected rows, skipped columns, unknown tables and problems, then
    // one line per table with the rows read, written and rejected.
    QStringList lines() const;
    QStringList tableLines() const;  // only the one line per table
};

// What a caller sees while the import runs (a progress dialog, nothing on the command line).
struct ImportProgress {
    std::function<void(const QString& table, qint64 rows)> tableStarted;
    std::function<void(qint64 rowsRead)> rowsRead;
    // Asked between blocks of rows; true stops: the table being written is undone.
    std::function<bool()> cancelled;
};

struct ImportOptions {
    bool replace = false;
    ImportProgress progress;
    // Only these tables (any spelling of the name); the others are listed as left alone.
    std::optional<QStringList> onlyTables;
};

// The Paradox tables (.DB) of `sourceDir` into the data directory `targetDir`.
// The tables must be registered (program::registerAllTables) before.
void importDirectory(const QString& sourceDir, const QString& targetDir, const ImportOptions& options,
                     ImportSummary& summary);
ImportSummary importDirectory(const QString& sourceDir, const QString& targetDir, const ImportOptions& options = {});

// A whole installation: the company catalogue Empresa.db of `catalogueDir` into the suite
// folder's catalogue (desktop::Paths::suiteDir()), then each company of that catalogue:
// its folder (`Diretorio`, read under `sourceRoot`, ignoring case) into the company's data
// directory (shell::companyDataDir). A folder named by two companies is imported once.
ImportSummary importInstallation(const QString& sourceRoot, const QString& catalogueDir,
                                 const ImportOptions& options = {});

// What the command and the import window ask for.
struct ImportRequest {
    QString source;     // the Paradox folder; with `catalogue`, the old drive's root
    QString into;       // the data directory; empty: the configured one (the alias ZELVAR's path)
    QString catalogue;  // set: a whole installation, Empresa.db read from this folder
    ImportOptions options;
};

struct ImportRun {
    ImportSummary summary;
    QString reportFile;   // where the report was written
    QString reportError;  // why it could not be, when it could not
};

// The configured data directory (where an import without --into goes).
QString configuredDataDir();

// Runs the request and writes the report beside the data (in the suite folder for a
// whole installation).
ImportRun runImport(const ImportRequest& request);

// Writes the report into `dir` (created when missing) as
// importacao-paradox-<yyyyMMdd-HHmmss>.txt; returns its path. Throws std::runtime_error
// when the file cannot be written.
QString writeReportFile(const ImportSummary& summary, const QString& dir);

}  // namespace paradox
