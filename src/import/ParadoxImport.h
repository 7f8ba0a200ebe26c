#pragma once
// Bringing a firm's Paradox data over: every Paradox table of a directory whose name the
// schema registry knows is written into the store of a data directory (either engine),
// through the store's own checks — widths, types, required fields, key violations.
//
// Each table goes in one transaction: a row that breaks a key, a width or a type is
// rejected and reported with its table and row number, the others are written; a table
// that cannot be read is not written at all. A table that already holds rows is left
// alone unless `replace` is given, which empties it first (in the same transaction).
//
// A table whose file is damaged (cut short: a read past its end, in the .DB or in the
// .MB) is refused whole, and so is one another program has open (its lock file beside it,
// another process holding it open for writing, or a file that changed while it was read).
//
// Older versions of the suite kept tables without some columns this one requires, and
// rows entered before a column existed hold it blank. Such a row is kept: the column gets
// the value the program gives a new row (a client's country: the company's default
// country, the parameter CodPaisPadraoCadClifor of the client's branch, as the company
// parameters of the target directory have it after the folder's own ParametrosEmpresa
// came in), or, where the program has none, stays blank as the old program kept it (a
// text column; a row without a value in a required column of another type, or in a key,
// is still rejected). The report says which columns were filled, with what, and where
// they were left blank.

#include <QList>
#include <QPair>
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

// A required column the file lacks, or holds blank in some rows, and what went into it.
struct ColumnFill {
    QString column;
    bool inFile = true;                      // false: the file has no such column
    QString source;                          // where the values came from; empty: the program has no default
    QList<QPair<QString, qint64>> values;    // each value written, and into how many rows
    qint64 keptBlank = 0;                    // rows left blank, as the old program kept them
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
    QList<ColumnFill> filledColumns;
};

struct ImportSummary {
    QList<TableOutcome> tables;
    QList<Rejection> rejections;
    QStringList unknownTables;  // files left alone, with their folder
    QStringList problems;       // companies whose folder is missing, unreadable files...

    // Nothing rejected, refused, failed or missing.
    bool clean() const;
    // The report: the problems, unknown tables, skipped and filled columns and rejected
    // rows, then one line per table with the rows read, written and rejected.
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
