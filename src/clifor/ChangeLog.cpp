/*
 * Keeps the client register's fiscal change log through state shared by every cursor: an armed
 * flag, a flag set while the register's save runs, and the tracked values noted per cursor.
 * changeLogOnEdit notes the row's values, and changeLogBeforePost replaces them with empty ones
 * for an insert. changeLogAfterPost then takes the note, disarms, compares it with the row as
 * posted and writes the day's log row. A failed write is shown in a dialog, or thrown as
 * ChangeLogFailure while a ChangeLogInSave lives.
 */
#include "clifor/ChangeLog.h"

#include <QHash>

#include "clifor/Location.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace clifor {

namespace {

// The two slots are the indices of the two CGC entries in kTrackedColumns; only one of them is
// filled for a row.
constexpr int kCnpjLength = 14;
constexpr std::size_t kCnpjSlot = 1;
constexpr std::size_t kCpfSlot = 2;

// A function-local static, so one flag is shared by every CLIFOR cursor in the process.
bool& armedFlag()
{
    static bool armed = false;
    return armed;
}

// The register's save is writing the client (ChangeLogInSave).
bool& inSaveFlag()
{
    static bool inSave = false;
    return inSave;
}

// The values noted when each cursor put its row into edit. A cursor's entry is replaced at
// its next edit and dropped at its next post, so one that went away leaves nothing used.
QHash<const store::Table*, TrackedValues>& snapshots()
{
    static QHash<const store::Table*, TrackedValues> noted;
    return noted;
}

// A null column reads as an empty string, so null and empty compare as equal and are both logged
// as "Vazio".
QString text(const store::Table& t, const char* column)
{
    const QVariant v = t.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

// One transaction of its own, or a level of the caller's (the register's save): a failure
// leaves the caller's transaction as it was before the log.
void writeLogRow(const store::Table& clifor, const QList<LoggedChange>& changes)
{
    const QDate today = desktop::clock().today();
    const QVariant filial = clifor.value(QStringLiteral("Filial"));
    const QVariant code = clifor.value(QStringLiteral("Cod_Clifor"));
    const std::shared_ptr<store::Database> db = store::Aliases::database(QString::fromLatin1(kCompanyAlias));
    store::Transaction tx(db);
    store::Table logRow(db, QStringLiteral("Sped_AlteraClifor.DB"));
    logRow.open();
    // The key is branch, client and day, so a second change on the same day edits that row.
    // Columns changed again are overwritten; others keep what the earlier change wrote.
    if (logRow.findKey({filial, code, today})) {
        logRow.edit();
    } else {
        logRow.insert();
        logRow.setValue(QStringLiteral("Filial"), filial);
        logRow.setValue(QStringLiteral("Cod_Clifor"), code);
    }
    logRow.setValue(QStringLiteral("AnoMes"), anoMes(today));
    logRow.setValue(QStringLiteral("Dt_Altera"), today);
    for (const LoggedChange& c : changes)
        logRow.setValue(c.column, c.previous);
    logRow.post();
    tx.commit();
}

}  // namespace

TrackedValues trackedValues(const store::Table& clifor)
{
    TrackedValues values;
    for (std::size_t i = 0; i < kTrackedColumns.size(); ++i) {
        if (i != kCnpjSlot && i != kCpfSlot)
            values[i] = text(clifor, kTrackedColumns[i].clifor);
    }
    const QString cgc = text(clifor, "CGC");
    // A 14-character CGC fills only the Cnpj slot; any other length, 11 included, fills only the
    // Cpf slot, and the other slot stays empty.
    values[cgc.size() == kCnpjLength ? kCnpjSlot : kCpfSlot] = cgc;
    return values;
}

QList<LoggedChange> changesBetween(const TrackedValues& before, const TrackedValues& now)
{
    // Whichever slot the present CGC filled; empty when CGC is now empty.
    const QString cgc = now[kCnpjSlot].isEmpty() ? now[kCpfSlot] : now[kCnpjSlot];
    QList<LoggedChange> out;
    for (std::size_t i = 0; i < kTrackedColumns.size(); ++i) {
        bool changed = before[i] != now[i];
        if (i == kCnpjSlot)
            changed = cgc.size() == kCnpjLength && cgc != before[i];
        else if (i == kCpfSlot)
            changed = !cgc.isEmpty() && cgc.size() != kCnpjLength && cgc != before[i];
        if (changed)
            out.append({QString::fromLatin1(kTrackedColumns[i].log),
                        before[i].isEmpty() ? QStringLiteral("Vazio") : before[i]});
    }
    return out;
}

QString anoMes(const QDate& day)
{
    return QStringLiteral("%1_%2").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0'));
}

void armChangeLog()
{
    armedFlag() = true;
}

void disarmChangeLog()
{
    armedFlag() = false;
}

bool changeLogArmed()
{
    return armedFlag();
}

void changeLogOnEdit(store::Table& clifor)
{
    snapshots().insert(&clifor, trackedValues(clifor));
}

void changeLogBeforePost(store::Table& clifor)
{
    // A row being inserted had nothing before.
    if (clifor.state() == store::CursorState::Insert)
        snapshots().insert(&clifor, TrackedValues{});
}

void changeLogAfterPost(store::Table& clifor)
{
    // The note is taken even when the post is not armed, so a later post never compares against
    // values noted before this one.
    const TrackedValues before = snapshots().take(&clifor);
    if (!changeLogArmed())
        return;
    // Disarming before the write leaves the flag off whether the write succeeds, finds nothing
    // changed or fails.
    disarmChangeLog();
    const QList<LoggedChange> changes = changesBetween(before, trackedValues(clifor));
    if (changes.isEmpty())
        return;
    try {
        writeLogRow(clifor, changes);
    } catch (const store::Error& e) {
        const QString text = QString::fromUtf8(kChangeLogFailure) + QStringLiteral("\n\n") + e.text();
        // Only inside the register's save does the failure propagate; the client row is already
        // posted, and the save's transaction decides what to undo.
        if (inSaveFlag())
            throw ChangeLogFailure(e.kind(), text);
        desktop::dialogs().showMessage(text);
    }
}

std::optional<TrackedValues> notedChangeLog(const store::Table& clifor)
{
    const auto it = snapshots().constFind(&clifor);
    if (it == snapshots().constEnd())
        return std::nullopt;
    return *it;
}

void noteChangeLog(const store::Table& clifor, const TrackedValues& values)
{
    snapshots().insert(&clifor, values);
}

// Only the outermost guard clears the flag, so nested guards leave it set until the first one is
// destroyed.
ChangeLogInSave::ChangeLogInSave() : outer_(!inSaveFlag())
{
    inSaveFlag() = true;
}

ChangeLogInSave::~ChangeLogInSave()
{
    if (outer_)
        inSaveFlag() = false;
}

QString changeLogConsultCaption(qint64 code, const QString& nome)
{
    return QStringLiteral("Cliente : ") + QString::number(code) + QStringLiteral(" - ") + nome;
}

QList<QStringList> changeLogRows(const std::shared_ptr<store::Database>& db, int filial, qint64 code)
{
    // Rows come back ordered by day; a client with no log rows yields an empty list.
    store::Query q(db, QStringLiteral("SELECT * FROM Sped_AlteraClifor WHERE Filial = :f AND Cod_Clifor = :c "
                                      "ORDER BY Dt_Altera"));
    q.bind(QStringLiteral("f"), filial);
    q.bind(QStringLiteral("c"), code);
    q.exec();
    QList<QStringList> rows;
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (const ConsultColumn& c : kChangeLogConsultColumns) {
            const QVariant v = q.value(QString::fromLatin1(c.column));
            if (v.isNull())
                row << QString();
            else if (v.typeId() == QMetaType::QDate)
                row << desktop::formatDate(v.toDate());
            else
                row << v.toString();
        }
        rows << row;
    }
    return rows;
}

}  // namespace clifor
