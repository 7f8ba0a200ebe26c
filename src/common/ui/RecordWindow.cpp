/*
 * Each register window gets one table cursor. Every step of the window (open, include, alter,
 * delete, save, cancel) runs inside a try block that shows a store failure with the step's prefix
 * and returns whether the window goes on. The cursor is registered with PendingEntries under an
 * empty name, and giving up a row calls cancelEntry. Closing the window drops any row still being
 * entered, then closes the table.
 */
#include "common/ui/RecordWindow.h"

#include <QCloseEvent>

#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/ui/PendingEntries.h"

namespace common {

RecordWindow::RecordWindow(std::shared_ptr<store::Database> db, const QString& table, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(std::move(db), table)
{
    // PendingEntries is a child of the window, so its close filter is in place from construction
    // onwards and it is deleted along with the window.
    pending_ = new PendingEntries(this);
    pending_->add(QString(), table_, [this] { cancelEntry(); });
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::openTable(const std::function<void()>& alsoRead)
{
    try {
        // Calling this again on an open table only runs alsoRead again.
        if (!table_.isOpen())
            table_.open();
        if (alsoRead)
            alsoRead();
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
}

bool RecordWindow::startEntry(const std::function<void(store::Table&)>& fill)
{
    try {
        table_.append();
        fill(table_);
    } catch (const std::exception& e) {
        // A failure inside fill leaves the appended row in insert, so that row is dropped here.
        // The check is there because a failure inside append itself may leave nothing to cancel.
        if (entering(table_))
            table_.cancel();
        showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return false;
    }
    return true;
}

bool RecordWindow::editEntry(const QVariantList& key)
{
    // An empty key names no row, so the call returns false without touching the table or showing a
    // message.
    if (key.isEmpty())
        return false;
    try {
        // A key that is not found is not an error: the call returns false with no message.
        if (!table_.findKey(key))
            return false;
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return false;
    }
    return EditaRegistro(table_);
}

RecordWindow::Removal RecordWindow::removeEntry(const QVariantList& key, const std::function<bool()>& confirmed,
                                                bool askOnlyWhenFound)
{
    try {
        // With askOnlyWhenFound false, the question comes before the search, so a "no" gives
        // Declined even for a missing key. With it true, a missing key gives NotFound and no
        // question is asked.
        if (!askOnlyWhenFound && !confirmed())
            return Removal::Declined;
        if (key.isEmpty() || !table_.findKey(key))
            return Removal::NotFound;
        if (askOnlyWhenFound && !confirmed())
            return Removal::Declined;
        // remove acts on the row that findKey positioned the cursor on.
        table_.remove();
        return Removal::Removed;
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao excluir : "), e);
        return Removal::Failed;
    }
}

bool RecordWindow::saveEntry(const std::function<void(store::Table&)>& keep)
{
    try {
        // If keep fails, the post below is never reached, so nothing is written and the row stays
        // in edit.
        keep(table_);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao gravar : "), e);
        return false;
    }
    return GravaRegistro(table_);
}

void RecordWindow::cancelEntry()
{
    // Outside edit or insert there is nothing to drop, so cancelEntry can be called at any time.
    if (entering(table_))
        table_.cancel();
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    // The operator has given up a row being entered by now (PendingEntries asked).
    cancelEntry();
    // The table is closed only after any open row has been cancelled.
    table_.close();
    QWidget::closeEvent(event);
}

}  // namespace common
