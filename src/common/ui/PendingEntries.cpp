/*
 * Keeps a window from closing while rows are still being entered. Each entry pairs a test of
 * whether its row is open with a call that drops the row. letGo asks about every open row and
 * cancels all of them only if every answer is yes. The object filters close events from the window
 * itself and from the top-level window of its parent. It moves the second filter whenever the
 * window gets a new parent, so the watched owner always follows the current parent.
 */
#include "common/ui/PendingEntries.h"

#include <QCloseEvent>
#include <QWidget>

#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "desktop/Dialogs.h"
#include "store/Table.h"

namespace common {

PendingEntries::PendingEntries(QWidget* window)
    : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    watchOwner();
}

void PendingEntries::add(const QString& name, std::function<bool()> open, std::function<void()> cancel)
{
    entries_.append({name, std::move(open), std::move(cancel)});
}

void PendingEntries::add(const QString& name, const store::Table& table, std::function<void()> cancel)
{
    // The table is captured by reference, so it must outlive this object. Its state is checked
    // again on every call.
    add(name, [&table] { return entering(table); }, std::move(cancel));
}

bool PendingEntries::any() const
{
    for (const Entry& e : entries_)
        if (e.open())
            return true;
    return false;
}

QString PendingEntries::question(const QString& name)
{
    return QStringLiteral("Há uma linha em edição em \"%1\": cancelá-la e fechar a janela?").arg(name);
}

bool PendingEntries::letGo()
{
    // The open rows are collected once, so the rows cancelled below are exactly the rows that were
    // asked about.
    QList<const Entry*> open;
    for (const Entry& e : entries_)
        if (e.open())
            open << &e;
    // Every row is asked about before any is cancelled: one kept keeps them all.
    for (const Entry* e : open)
        if (desktop::dialogs().messageDlg(question(e->name.isEmpty() ? window_->windowTitle() : e->name),
                                          desktop::MsgKind::Confirmation,
                                          desktop::Buttons::YesNo) != desktop::Answer::Yes)
            return false;
    try {
        for (const Entry* e : open)
            if (e->open())
                e->cancel();
    } catch (const std::exception& ex) {
        showStoreError(QStringLiteral("Erro ao cancelar : "), ex);
        return false;
    }
    return true;
}

void PendingEntries::watchOwner()
{
    // The owner is the top-level window that holds the parent, not the parent widget itself. A
    // window with no parent has no owner.
    QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
    // An unchanged owner returns early, so the same filter is never installed twice.
    if (owner == owner_)
        return;
    if (owner_)
        owner_->removeEventFilter(this);
    // owner_ is a QPointer, so it turns null if the owner is destroyed, and removeEventFilter is
    // then never called on a deleted object.
    owner_ = owner;
    if (owner_)
        owner_->installEventFilter(this);
}

bool PendingEntries::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::ParentChange) {
        watchOwner();
    } else if (watched == window_ && event->type() == QEvent::Close) {
        if (!letGo()) {
            // Ignoring the event and returning true keeps the close from reaching the window's
            // closeEvent.
            event->ignore();
            return true;
        }
    } else if (watched == owner_ && event->type() == QEvent::Close && window_->isVisible() && any()) {
        // The window goes with the one it was opened from, once the operator gives up what
        // it holds; kept, neither closes.
        if (!letGo()) {
            event->ignore();
            return true;
        }
        // The window's own close event then passes through this filter again, where letGo asks
        // only about rows that are still open.
        window_->close();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace common
