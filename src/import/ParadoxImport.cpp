/*
 * Imports Paradox tables into the store, one `TableImport` per `.DB` file that the schema registry
 * knows. Each import checks that the table is not in use, then maps the file's columns onto the
 * table's. Rows are converted and written in blocks of `kBlockRows` inside one outer transaction,
 * and blank required columns are filled from per-branch company parameters. `importDirectory` runs
 * `ParametrosEmpresa` first and scans for writers once, before any table, because later tables
 * read their defaults from it. `importInstallation` imports the `Empresa` catalogue into the suite
 * folder, then each company folder that the catalogue names. `runImport` picks between the two and
 * writes the report built from the shared `ImportSummary`.
 */
#include "import/ParadoxImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>

#include "desktop/Paths.h"
#include "import/ParadoxFile.h"
#include "shell/CompanySelection.h"
#include "shell/DMFilial.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "store/Values.h"

namespace paradox {

namespace {

// Rows written under one savepoint; when one of them fails the block is undone and
// written again row by row, so only the offending rows are left out.
constexpr int kBlockRows = 500;

// A value the program gives a column when a row is entered without one, kept per branch
// in the company parameters (ParametrosEmpresa, in the same data directory).
struct ProgramDefault {
    // `table` and `column` are matched through `canonicalName` and ignoring case, so their case
    // need not match the store's.
    const char* table;
    const char* column;
    // The `NomeParametro` that `parameterByBranch` looks up in `ParametrosEmpresa`.
    const char* parameter;
    const char* branchColumn;  // the row's column naming its branch
    const char* meaning;       // for the report
};

// A client added in the register gets the company's default country in its country box.
const ProgramDefault kProgramDefaults[] = {
    {"CLIFOR", "Cod_Pais", "CodPaisPadraoCadClifor", "Filial", "país padrão da empresa"},
};

// The table the defaults are read from: imported first when a folder brings it.
const char* const kParametersTable = "ParametrosEmpresa";

// Returns null when no entry matches, which leaves a required column with no default: text is then
// kept blank and other types refuse the row.
const ProgramDefault* programDefault(const QString& table, const QString& column)
{
    const QString canonical = store::TableDef::canonicalName(table);
    for (const ProgramDefault& d : kProgramDefaults)
        if (store::TableDef::canonicalName(QString::fromLatin1(d.table)) == canonical &&
            column.compare(QLatin1String(d.column), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The parameter's text per branch, as the program reads it: the first row of that name
// in parameter-number order; branches whose text is blank have none.
QHash<qint64, QString> parameterByBranch(const std::shared_ptr<store::Database>& db, const QString& parameter)
{
    // Without `ParametrosEmpresa` in this data directory the map stays empty, so no branch gets a
    // default.
    QHash<qint64, QString> out;
    if (!db->tableExists(QString::fromLatin1(kParametersTable)))
        return out;
    // Ordering by branch, then `CodParametro`, makes the first row per branch the lowest-numbered
    // one. `seen` skips later rows even when that first text is blank. For example, branch 1 with
    // rows 3 `" "` and 7 `"55"` ends up with no default at all, not `"55"`.
    store::Query q(db, QStringLiteral("SELECT filial, ValorStr FROM ParametrosEmpresa WHERE NomeParametro = :nome "
                                      "ORDER BY filial, CodParametro"));
    q.bind(QStringLiteral(":nome"), parameter);
    q.exec();
    QSet<qint64> seen;
    for (; !q.eof(); q.next()) {
        const qint64 branch = q.value(0).toLongLong();
        if (seen.contains(branch))
            continue;
        seen.insert(branch);
        const QString text = q.value(1).toString().trimmed();
        if (!text.isEmpty())
            out.insert(branch, text);
    }
    return out;
}

// Whitespace-only text counts as blank, while numbers such as 0 never do.
bool isBlank(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

QString rowCountText(qint64 n)
{
    return n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n);
}

// A row ready to be written, or why it cannot be.
struct PreparedRow {
    // The 1-based row in the file, used in rejections and to sort them back into file order.
    qint64 number = 0;
    QVariantMap params;
    // These are counted by `written()` only after the row's insert is committed, so the report
    // covers stored rows only.
    QList<QPair<int, QString>> fills;  // (fill, value written; empty: left blank)
};

// Where each column of the file goes.
struct ColumnPlan {
    // With no source field, the value stays null unless autoincrement numbering or a fill supplies
    // one.
    int sourceField = -1;  // -1: the file has no such column
    const store::FieldDef* target = nullptr;
    // The bind name `p<index in plan_>`, shared by `insertSql` and `prepare`.
    QString param;
    bool key = false;
    // Only required columns that are neither key nor autoincrement get a fill.
    int fill = -1;  // a required column: its FillPlan
};

// A required column and what goes into it where a row has it blank.
struct FillPlan {
    QString column;
    // Chooses the report's wording: blank in the file, or absent from it.
    bool inFile = true;
    const ProgramDefault* programDefault = nullptr;
    // Stays -1 when the file has no column named by `branchColumn`, and `defaultFor` then gives
    // nothing.
    int branchField = -1;  // the file's field naming the row's branch
    QHash<qint64, QString> byBranch;
    bool keepsBlank = false;  // a text column: a blank is kept as it was
    // Counted over the rows written.
    QMap<QString, qint64> filled;
    qint64 keptBlank = 0;

    // Looks up the row's branch in `byBranch`. For example, `Filial` 2 with `byBranch` {2:
    // `"1058"`} gives `"1058"`. It is empty when there is no program default, no branch field, a
    // blank branch, or a branch without parameter text.
    QString defaultFor(const QVariantList& values) const
    {
        if (!programDefault || branchField < 0)
            return {};
        const QVariant branch = values.value(branchField);
        return isBlank(branch) ? QString() : byBranch.value(branch.toLongLong());
    }
};

QString displayPath(const QString& dir)
{
    return QDir::toNativeSeparators(QDir::cleanPath(dir));
}

// A value of the file as the target column takes it; the reason when it cannot.
QVariant convert(const QVariant& v, const store::FieldDef& f, const QString& sourceField, QString& why)
{
    // A null value stays null and sets no reason, so the caller decides whether null is allowed.
    // `why` is only ever set here, never cleared, so it must be empty on entry and be tested after
    // each call.
    if (!v.isValid() || v.isNull())
        return {};
    QVariant value = v;
    if (store::isTextType(f.type)) {
        // Text targets get bool as `S`/`N` and dates in `dd/MM/yyyy` form; only binary values are
        // refused.
        if (v.typeId() == QMetaType::Bool)
            value = v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
        else if (v.typeId() == QMetaType::QDate)
            value = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.typeId() == QMetaType::QDateTime)
            value = v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        else if (v.typeId() == QMetaType::QTime)
            value = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        else if (v.typeId() == QMetaType::QByteArray) {
            why = QStringLiteral("o campo %1 é binário e a coluna %2 é de texto").arg(sourceField, f.name);
            return {};
        }
        const QString text = value.toString();
        // Only `Text` columns with a width are checked, counting QChars. For example, 45
        // characters into a width of 40 refuses the row with this reason.
        if (f.type == store::FieldType::Text && f.width > 0 && text.size() > f.width) {
            why = QStringLiteral("texto de %1 caracteres no campo %2, que tem %3")
                      .arg(text.size())
                      .arg(f.name)
                      .arg(f.width);
            return {};
        }
    } else if (f.type == store::FieldType::Blob && v.typeId() == QMetaType::QString) {
        // Text going into a binary column is stored as its UTF-8 bytes.
        value = v.toString().toUtf8();
    }
    try {
        return store::toStorage(f, value);
    } catch (const store::Error& e) {
        // The value is cut to 40 characters so a long memo does not flood the report line.
        why = QStringLiteral("valor %1 impróprio para o campo %2 (%3)").arg(value.toString().left(40), f.name, e.text());
        return {};
    }
}

QString rejectionReason(const store::Error& e)
{
    if (e.kind() == store::Error::Kind::KeyViolation)
        return QStringLiteral("chave repetida (%1)").arg(e.text());
    return e.text();
}

bool hasRows(const std::shared_ptr<store::Database>& db, const QString& sqlName)
{
    // `LIMIT 1` stops at the first row; only whether one exists matters.
    store::Query q(db, QStringLiteral("SELECT 1 AS tem FROM %1 LIMIT 1").arg(sqlName));
    q.exec();
    return !q.eof();
}

qint64 highest(const std::shared_ptr<store::Database>& db, const QString& sqlName, const QString& column)
{
    // Gives 0 when the query returns no row; `write()` adds 1 to this to get the next number.
    store::Query q(db, QStringLiteral("SELECT max(%1) AS alto FROM %2").arg(column, sqlName));
    q.exec();
    return q.eof() ? 0 : q.value(0).toLongLong();
}

// Imports one table file. It holds references to the options, the writer scan and the summary, so
// those must outlive it; `run()` is meant to be called once.
class TableImport {
public:
    TableImport(const QString& filePath, const QString& targetDir, const ImportOptions& options,
                const OpenForWriting& writers, ImportSummary& summary)
        : path_(filePath), options_(options), writers_(writers), summary_(summary)
    {
        out_.table = QFileInfo(filePath).fileName();
        out_.targetDir = targetDir;
    }

    void run()
    {
        // Only store and Paradox errors become a failed table; any other exception leaves `run()`
        // before the outcome is appended.
        try {
            write();
        } catch (const store::Error& e) {
            fail(e.text());
        } catch (const ParadoxError& e) {
            fail(e.text());
        }
        // Rows refused on reading and rows the store refused, in the file's order.
        std::stable_sort(summary_.rejections.end() - rejectedHere_, summary_.rejections.end(),
                         [](const Rejection& a, const Rejection& b) { return a.row < b.row; });
        summary_.tables.append(out_);
    }

private:
    void fail(const QString& why)
    {
        // `read` is kept, so the status line shows how far reading got before the failure.
        out_.status = TableOutcome::Status::Failed;
        out_.note = why;
        out_.written = 0;
        out_.filledColumns.clear();
        // Nothing of the table was kept: its rows are not counted as rejected one by one.
        while (!summary_.rejections.isEmpty() && rejectedHere_ > 0) {
            summary_.rejections.removeLast();
            --rejectedHere_;
        }
        out_.rejected = 0;
    }

    void write()
    {
        // Another program using the table may be writing it: not a row of it is read.
        const QString inUse = tableInUse(path_, writers_);
        // Checked before the file is opened, so a table in use is not read at all.
        if (!inUse.isEmpty()) {
            out_.status = TableOutcome::Status::Refused;
            out_.note = inUse;
            return;
        }
        ParadoxFile file(path_);
        auto db = store::Database::open(out_.targetDir);
        const QString name = QFileInfo(path_).completeBaseName();
        db->createTable(name);
        // `def_` must be set before `plan()`, and must not change afterwards: `plan_` holds
        // pointers into its fields.
        def_ = db->definition(name);
        const QString sqlName = def_.sqlName();
        plan(file, db);
        if (plan_.isEmpty())
            throw ParadoxError(QStringLiteral("nenhuma coluna da tabela existe no arquivo"));

        const int rows = file.rowCount();
        if (options_.progress.tableStarted)
            options_.progress.tableStarted(out_.table, rows);

        // The delete, every insert and the change check all happen under this transaction, and the
        // table is kept only if it reaches `commit()`.
        store::Transaction tx(db);
        if (hasRows(db, sqlName)) {
            if (!options_.replace) {
                // Returning without a commit leaves the target exactly as it was.
                out_.status = TableOutcome::Status::Refused;
                out_.note = QStringLiteral("a tabela de destino já tem registros (use --replace para substituí-los)");
                return;
            }
            db->execute(QStringLiteral("DELETE FROM %1").arg(sqlName));
        }
        for (const ColumnPlan& c : plan_)
            if (c.target->type == store::FieldType::AutoInc)
                nextAuto_[c.target->name] = highest(db, sqlName, c.target->name.toLower()) + 1;

        QList<PreparedRow> block;
        block.reserve(kBlockRows);
        for (int r = 0; r < rows; ++r) {
            // A short or unreadable row throws `ParadoxError`, which fails the whole table rather
            // than skipping the row.
            const QVariantList values = file.row(r);
            ++out_.read;
            PreparedRow row;
            row.number = r + 1;
            const QString why = prepare(file, values, row);
            if (!why.isEmpty()) {
                reject(row.number, why);
            } else {
                block.append(std::move(row));
                if (block.size() >= kBlockRows) {
                    flush(db, block);
                    block.clear();
                    // Reports progress after each full block; this may throw if the operator
                    // cancelled.
                    progress();
                }
            }
        }
        // Writes the last partial block; `flush` does nothing when it is empty.
        flush(db, block);
        progress();
        // Checked after every row is written but before the commit, so a table written to during
        // the read is discarded as a whole.
        const QString changed = file.changedSinceOpen();
        if (!changed.isEmpty())
            throw ParadoxError(QStringLiteral("o arquivo %1 mudou enquanto era lido: outro programa está gravando nele "
                                              "(feche o sistema antigo e importe a tabela de novo)")
                                   .arg(QDir::toNativeSeparators(changed)));
        tx.commit();
        // Reached only after a successful commit, so fill counts describe stored rows.
        report();
    }

    // Where each column goes: the file's columns the table has, in the file's order; then
    // the table's autoincrement, key and required columns the file lacks.
    void plan(const ParadoxFile& file, const std::shared_ptr<store::Database>& db)
    {
        // Holds lower-cased target names, so a second file field that maps to the same column is
        // skipped. For example, `"Nome"` and `"Nome "` both trim to `Nome`.
        QSet<QString> used;
        auto add = [&](int sourceField, const store::FieldDef* f) {
            used.insert(f->name.toLower());
            ColumnPlan c;
            c.sourceField = sourceField;
            c.target = f;
            // Taken before the append, giving unique names `p0`, `p1`, and so on.
            c.param = QStringLiteral("p%1").arg(plan_.size());
            c.key = def_.primaryKey.contains(f->name, Qt::CaseInsensitive);
            if (f->required && !c.key && f->type != store::FieldType::AutoInc)
                c.fill = addFill(file, db, *f, sourceField >= 0);
            plan_.append(c);
        };
        for (int i = 0; i < file.fields().size(); ++i) {
            const ParadoxField& pf = file.fields()[i];
            const store::FieldDef* f = def_.field(pf.name.trimmed());
            if (!f || used.contains(f->name.toLower())) {
                out_.skippedColumns << pf.name;
                continue;
            }
            add(i, f);
        }
        // An autoincrement column the file lacks, or leaves empty, is numbered on from the highest.
        for (const store::FieldDef& f : def_.fields)
            if (!used.contains(f.name.toLower()) &&
                (f.type == store::FieldType::AutoInc || f.required || def_.primaryKey.contains(f.name, Qt::CaseInsensitive)))
                add(-1, &f);
    }

    int addFill(const ParadoxFile& file, const std::shared_ptr<store::Database>& db, const store::FieldDef& f,
                bool inFile)
    {
        FillPlan fill;
        fill.column = f.name;
        fill.inFile = inFile;
        fill.keepsBlank = store::isTextType(f.type);
        // Matched by the table's file name, so only tables listed in `kProgramDefaults` get a
        // default.
        fill.programDefault = programDefault(def_.fileName, f.name);
        if (fill.programDefault) {
            // If several fields match the branch column name, the last one wins.
            for (int i = 0; i < file.fields().size(); ++i)
                if (file.fields()[i].name.trimmed().compare(QLatin1String(fill.programDefault->branchColumn),
                                                            Qt::CaseInsensitive) == 0)
                    fill.branchField = i;
            // Read when the plan is made, so `ParametrosEmpresa` must already be committed in this
            // directory; `importDirectory` orders files for that.
            fill.byBranch = parameterByBranch(db, QString::fromLatin1(fill.programDefault->parameter));
        }
        fills_.append(fill);
        return int(fills_.size() - 1);
    }

    // The row's values as the statement takes them; the reason when the row cannot be written.
    QString prepare(const ParadoxFile& file, const QVariantList& values, PreparedRow& row)
    {
        QString why;
        for (const ColumnPlan& c : plan_) {
            QVariant v;
            if (c.sourceField >= 0)
                v = convert(values[c.sourceField], *c.target, file.fields()[c.sourceField].name, why);
            if (!why.isEmpty())
                return why;
            if (c.target->type == store::FieldType::AutoInc) {
                // A null value takes the next number, and any value pushes the counter past
                // itself. For example, with next at 10 and a file value of 15, 15 is kept and next
                // becomes 16, so the following null row gets 16.
                qint64& next = nextAuto_[c.target->name];
                if (v.isNull())
                    v = qlonglong(next);
                next = qMax(next, v.toLongLong() + 1);
            }
            bool keptBlank = false;
            if (c.fill >= 0 && isBlank(v)) {
                const FillPlan& fill = fills_[c.fill];
                // Evaluated against this row's own branch value, so rows of different branches can
                // get different defaults.
                const QString value = fill.defaultFor(values);
                if (!value.isEmpty()) {
                    // The default is converted like a file value, and a default that the column
                    // refuses also refuses the row.
                    v = convert(value, *c.target, c.target->name, why);
                    if (!why.isEmpty())
                        return why;
                    row.fills.append({c.fill, value});
                } else if (fill.keepsBlank) {
                    // Blank as the old program kept it. The store keeps empty text as
                    // null, which a required column refuses: an empty text is written.
                    v = QStringLiteral("");
                    keptBlank = true;
                    row.fills.append({c.fill, QString()});
                }
            }
            // Non-text required columns without a default, and key columns with no value, refuse
            // the row.
            if (!keptBlank && v.isNull() && (c.key || c.target->required))
                return QStringLiteral("o campo %1 não tem valor").arg(c.target->name);
            row.params.insert(c.param, v);
        }
        return {};
    }

    void progress()
    {
        // Called after each full block and once at the end; cancelling throws, which `run()` turns
        // into a failed table.
        if (options_.progress.rowsRead)
            options_.progress.rowsRead(out_.read);
        if (options_.progress.cancelled && options_.progress.cancelled())
            throw ParadoxError(QStringLiteral("importação interrompida pelo operador"));
    }

    void reject(qint64 row, const QString& why)
    {
        summary_.rejections.append({out_.table, row, why});
        ++rejectedHere_;
        ++out_.rejected;
    }

    void written(const PreparedRow& r)
    {
        ++out_.written;
        // An empty value marks a blank that was kept, as `prepare` records it.
        for (const auto& [fill, value] : r.fills) {
            if (value.isEmpty())
                ++fills_[fill].keptBlank;
            else
                ++fills_[fill].filled[value];
        }
    }

    void flush(const std::shared_ptr<store::Database>& db, const QList<PreparedRow>& block)
    {
        if (block.isEmpty())
            return;
        // The whole block is tried first under a nested transaction; any store error leaves it
        // without a commit.
        try {
            store::Transaction part(db);
            for (const PreparedRow& r : block)
                db->execute(insertSql(), r.params);
            part.commit();
            for (const PreparedRow& r : block)
                written(r);
            return;
        } catch (const store::Error&) {
            // Undone; once more row by row.
        }
        // Each row is then tried alone, so only the rows the store refuses are rejected. For
        // example, a block of 500 with one repeated key gives 499 written and 1 rejected.
        for (const PreparedRow& r : block) {
            try {
                store::Transaction one(db);
                db->execute(insertSql(), r.params);
                one.commit();
                written(r);
            } catch (const store::Error& e) {
                reject(r.number, rejectionReason(e));
            }
        }
    }

    QString insertSql()
    {
        // Built once and reused: `plan_` no longer changes once rows are being written.
        if (insertSql_.isEmpty()) {
            QStringList columns, params;
            for (const ColumnPlan& c : plan_) {
                // Columns follow `plan_` order, matching the `:pN` names bound in `prepare`.
                columns << c.target->name.toLower();
                params << QLatin1Char(':') + c.param;
            }
            insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(def_.sqlName(), columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        }
        return insertSql_;
    }

    // The required columns that were filled or left blank, for the report.
    void report()
    {
        for (const FillPlan& f : fills_) {
            // Fills never used are left out of the report.
            if (f.filled.isEmpty() && f.keptBlank == 0)
                continue;
            ColumnFill c;
            c.column = f.column;
            c.inFile = f.inFile;
            if (f.programDefault)
                c.source = QStringLiteral("%1, parâmetro %2 da filial")
                               .arg(QString::fromUtf8(f.programDefault->meaning),
                                    QString::fromLatin1(f.programDefault->parameter));
            // `filled` is a `QMap`, so the values are reported sorted by their text.
            for (auto it = f.filled.cbegin(); it != f.filled.cend(); ++it)
                c.values.append({it.key(), it.value()});
            c.keptBlank = f.keptBlank;
            out_.filledColumns.append(c);
        }
    }

    QString path_;
    const ImportOptions& options_;
    const OpenForWriting& writers_;
    ImportSummary& summary_;
    TableOutcome out_;
    store::TableDef def_;
    QList<ColumnPlan> plan_;
    QList<FillPlan> fills_;
    QString insertSql_;
    QHash<QString, qint64> nextAuto_;
    // Counts this table's entries at the end of `summary_.rejections`, for sorting and for
    // `fail()`.
    int rejectedHere_ = 0;
};

bool wanted(const ImportOptions& options, const QString& fileName)
{
    // With no `onlyTables`, every file is wanted; otherwise names are compared through
    // `canonicalName`.
    if (!options.onlyTables)
        return true;
    const QString canonical = store::TableDef::canonicalName(fileName);
    for (const QString& t : *options.onlyTables)
        if (store::TableDef::canonicalName(t) == canonical)
            return true;
    return false;
}

// A folder given as a suite-relative path ("DADOS\\EMP02") under `root`, each part matched
// ignoring case (every folder whose name matches is tried); empty when there is none.
QString resolveParts(const QString& dir, const QStringList& parts)
{
    // Every part has been matched, so `dir` is the folder found.
    if (parts.isEmpty())
        return dir;
    const QDir d(dir);
    QStringList candidates;
    // The name as written is tried first, then every other folder whose name differs only by case,
    // depth first; the first full match wins. For example, `DADOS\EMP02` can resolve to
    // `dados/Emp02`.
    if (d.exists(parts.first()))
        candidates << parts.first();
    for (const QString& e : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.compare(parts.first(), Qt::CaseInsensitive) == 0 && !candidates.contains(e))
            candidates << e;
    for (const QString& c : candidates) {
        const QString found = resolveParts(d.filePath(c), parts.mid(1));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString resolveIgnoringCase(const QString& root, const QString& suiteRelative)
{
    // Backslashes become slashes so Windows paths split into parts; `.` parts are dropped, and an
    // empty path resolves to `root` itself.
    QStringList parts =
        QString(suiteRelative).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    const QString found = resolveParts(root, parts);
    // The result must be an existing directory.
    return QFileInfo(found).isDir() ? found : QString();
}

QString statusText(const TableOutcome& t)
{
    switch (t.status) {
    case TableOutcome::Status::Imported:
        return QStringLiteral("lidos %1, gravados %2, recusados %3").arg(t.read).arg(t.written).arg(t.rejected);
    case TableOutcome::Status::Refused:
        // A refused table read no rows, so all counts show as 0.
        return QStringLiteral("lidos 0, gravados 0, recusados 0; não importada: %1").arg(t.note);
    case TableOutcome::Status::Failed:
        return QStringLiteral("lidos %1, gravados 0, recusados 0; não importada: %2").arg(t.read).arg(t.note);
    }
    return {};
}

}  // namespace

bool ImportSummary::clean() const
{
    // Unknown tables and skipped columns do not make a run unclean; rejections, problems, and any
    // table that was not imported or had rejections do.
    if (!rejections.isEmpty() || !problems.isEmpty())
        return false;
    for (const TableOutcome& t : tables)
        if (t.status != TableOutcome::Status::Imported || t.rejected > 0)
            return false;
    return true;
}

QStringList ImportSummary::tableLines() const
{
    QStringList out;
    for (const TableOutcome& t : tables)
        out << QStringLiteral("%1 -> %2: %3").arg(t.table, displayPath(t.targetDir), statusText(t));
    return out;
}

QStringList ImportSummary::lines() const
{
    // Order of the report: problems, unknown tables, skipped columns, fills, rejections, then one
    // line per table.
    QStringList out;
    for (const QString& p : problems)
        out << p;
    for (const QString& u : unknownTables)
        out << QStringLiteral("%1: tabela desconhecida, deixada de lado").arg(u);
    for (const TableOutcome& t : tables)
        for (const QString& c : t.skippedColumns)
            out << QStringLiteral("%1: coluna %2 não existe na tabela de destino, ignorada").arg(t.table, c);
    for (const TableOutcome& t : tables) {
        for (const ColumnFill& c : t.filledColumns) {
            const QString where = c.inFile ? QStringLiteral("em branco no arquivo") : QStringLiteral("ausente do arquivo");
            // One line per default value, with how many rows received it.
            for (const auto& [value, count] : c.values)
                out << QStringLiteral("%1: coluna %2, %3: preenchida com \"%4\" (%5) em %6")
                           .arg(t.table, c.column, where, value, c.source, rowCountText(count));
            if (c.keptBlank > 0)
                out << QStringLiteral("%1: coluna %2, %3: deixada em branco em %4, como estava no sistema antigo (%5)")
                           .arg(t.table, c.column, where, rowCountText(c.keptBlank),
                                c.source.isEmpty() ? QStringLiteral("a coluna não tem valor padrão")
                                                   : QStringLiteral("sem %1").arg(c.source));
        }
    }
    for (const Rejection& r : rejections)
        out << QStringLiteral("%1, registro %2: recusado: %3").arg(r.table).arg(r.row).arg(r.reason);
    out << tableLines();
    return out;
}

void importDirectory(const QString& sourceDir, const QString& targetDir, const ImportOptions& options,
                     ImportSummary& summary)
{
    const QDir src(sourceDir);
    if (!src.exists()) {
        summary.problems << QStringLiteral("pasta de origem não encontrada: %1").arg(displayPath(sourceDir));
        return;
    }
    QStringList files;
    // Only `.db` files are taken, in name order ignoring case.
    for (const QString& e : src.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (e.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            files << e;
    // The company parameters first: the defaults of other tables' columns are read from them.
    std::stable_partition(files.begin(), files.end(), [](const QString& f) {
        return store::TableDef::canonicalName(f) == store::TableDef::canonicalName(QString::fromLatin1(kParametersTable));
    });
    QStringList tables, tableFiles;
    for (const QString& f : files) {
        const QString base = QFileInfo(f).completeBaseName();
        // Files excluded by `onlyTables` are also listed among unknown tables.
        if (!wanted(options, f) || !store::SchemaRegistry::global().lookup(base)) {
            summary.unknownTables << src.filePath(f);
            continue;
        }
        tables << src.filePath(f);
        // The `.MB` path is empty when the table has no memo file.
        tableFiles << src.filePath(f) << findFileIgnoringCase(sourceDir, base + QStringLiteral(".MB"));
    }
    // A single scan covers all tables of the folder, taken before any of them is imported.
    const OpenForWriting writers = OpenForWriting::scan(tableFiles);
    for (const QString& t : tables)
        TableImport(t, targetDir, options, writers, summary).run();
}

ImportSummary importDirectory(const QString& sourceDir, const QString& targetDir, const ImportOptions& options)
{
    ImportSummary s;
    importDirectory(sourceDir, targetDir, options, s);
    return s;
}

ImportSummary importInstallation(const QString& sourceRoot, const QString& catalogueDir, const ImportOptions& options)
{
    ImportSummary s;
    // The catalogue file is found ignoring case.
    const QString cataloguePath = findFileIgnoringCase(catalogueDir, QStringLiteral("Empresa.db"));
    if (cataloguePath.isEmpty()) {
        s.problems << QStringLiteral("catálogo de empresas Empresa.db não encontrado em %1").arg(displayPath(catalogueDir));
        return s;
    }
    // The catalogue with the columns the company window adds, so that they come over too.
    const QString suite = desktop::Paths::suiteDir();
    auto catalogue = store::Database::open(suite);
    // The table and its added columns are created before the import, so the catalogue's rows land
    // in the upgraded table.
    catalogue->createTable(QStringLiteral("Empresa"));
    shell::upgradeCatalogue(*catalogue);
    ImportOptions suiteOptions = options;
    suiteOptions.onlyTables = QStringList{QStringLiteral("Empresa")};
    // Company folders are still read even if this import fails or is refused; any such failure
    // shows in the summary.
    importDirectory(catalogueDir, suite, suiteOptions, s);

    // The companies as the old catalogue names them.
    QList<QPair<QString, QString>> companies;  // name, folder
    try {
        ParadoxFile file(cataloguePath);
        // Each stays -1 when the column is missing; only `Diretorio` is required.
        int nome = -1, dir = -1, codigo = -1;
        for (int i = 0; i < file.fields().size(); ++i) {
            const QString n = file.fields()[i].name;
            if (n.compare(QLatin1String("Nome"), Qt::CaseInsensitive) == 0)
                nome = i;
            else if (n.compare(QLatin1String("Diretorio"), Qt::CaseInsensitive) == 0)
                dir = i;
            else if (n.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
                codigo = i;
        }
        if (dir < 0)
            throw ParadoxError(QStringLiteral("%1: sem a coluna Diretorio").arg(cataloguePath));
        for (int r = 0; r < file.rowCount(); ++r) {
            const QVariantList row = file.row(r);
            const QString label = QStringLiteral("%1 %2").arg(codigo >= 0 ? row[codigo].toString() : QString(),
                                                               nome >= 0 ? row[nome].toString() : QString());
            // The label is `"<Codigo> <Nome>"` trimmed, whichever of the two exist.
            companies.append({label.trimmed(), row[dir].toString().trimmed()});
        }
    } catch (const ParadoxError& e) {
        s.problems << e.text();
        return s;
    }
    QSet<QString> done;
    for (const auto& [label, folder] : companies) {
        if (folder.isEmpty()) {
            s.problems << QStringLiteral("empresa %1: sem pasta no catálogo").arg(label);
            continue;
        }
        const QString target = QDir::cleanPath(shell::companyDataDir(folder));
        // Two companies that map to the same data folder are imported once; the first listed wins.
        if (done.contains(target))
            continue;
        done.insert(target);
        const QString source = resolveIgnoringCase(sourceRoot, folder);
        if (source.isEmpty()) {
            s.problems << QStringLiteral("empresa %1: pasta %2 não encontrada em %3")
                              .arg(label, folder, displayPath(sourceRoot));
            continue;
        }
        importDirectory(source, target, options, s);
    }
    return s;
}

QString configuredDataDir()
{
    return desktop::Paths::aliasPath(QString::fromLatin1(shell::kZelvar));
}

ImportRun runImport(const ImportRequest& request)
{
    ImportRun run;
    QString reportDir;
    // An installation import writes its report in the suite folder; a folder import writes it in
    // the target data folder.
    if (!request.catalogue.isEmpty()) {
        run.summary = importInstallation(request.source, request.catalogue, request.options);
        reportDir = desktop::Paths::suiteDir();
    } else {
        reportDir = request.into.isEmpty() ? configuredDataDir() : request.into;
        run.summary = importDirectory(request.source, reportDir, request.options);
    }
    try {
        // A report that cannot be written is kept in `reportError` rather than thrown, so the
        // import's summary is still returned.
        run.reportFile = writeReportFile(run.summary, reportDir);
    } catch (const std::exception& e) {
        run.reportError = QString::fromLocal8Bit(e.what());
    }
    return run;
}

QString writeReportFile(const ImportSummary& summary, const QString& dir)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("não foi possível criar a pasta %1").arg(dir).toStdString());
    // The name carries the current time to the second.
    const QString path = QDir(dir).filePath(
        QStringLiteral("importacao-paradox-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // `QSaveFile` writes to a temporary file and replaces `path` only on `commit`, so a failed
    // write leaves no partial report.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("não foi possível gravar %1").arg(path).toStdString());
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& l : summary.lines())
        out << l << '\n';
    out.flush();
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("não foi possível gravar %1").arg(path).toStdString());
    return path;
}

}  // namespace paradox
