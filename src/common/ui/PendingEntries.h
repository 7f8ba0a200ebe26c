#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace store {
class Table;
}

namespace common {

// The rows a window holds while the operator types them. Every way of closing the window
// but its own "Gravar" and "Cancelar" asks first, as the register does for the rows of its
// lists: the title bar's close and "Fechar" (the window's close events are watched here),
// Esc and the other ways out of a dialog (its reject() asks `letGo()`), and the window it
// was opened from being closed (watched here too). Kept, the window stays open with what
// was typed; given up, each row is cancelled as "Cancelar" would and the window goes.
class PendingEntries : public QObject {
public:
    // Watches `window`'s close events and those of the window it was opened from.
    explicit PendingEntries(QWidget* window);

    // A list whose rows the window enters: `name` is what the question calls it (empty:
    // the window's title), `open` tells whether a row is being entered or changed,
    // `cancel` drops it.
    void add(const QString& name, std::function<bool()> open, std::function<void()> cancel);
    // The same for a table's cursor: a row in edit or insert.
    void add(const QString& name, const store::Table& table, std::function<void()> cancel);

    // Whether a row is being entered in one of the lists.
    bool any() const;
    // True when the window may go: nothing was being entered, or the operator gave up each
    // row asked about (all are then cancelled). False when he keeps one: nothing is
    // cancelled and the window stays as it is.
    bool letGo();

    // The question for a row being entered in the list `name`.
    static QString question(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchOwner();

    struct Entry {
        QString name;
        std::function<bool()> open;
        std::function<void()> cancel;
    };
    QWidget* window_;
    QPointer<QWidget> owner_;
    QList<Entry> entries_;
};

}  // namespace common
