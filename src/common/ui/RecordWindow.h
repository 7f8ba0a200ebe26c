#pragma once
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

#include "store/Table.h"

namespace store {
class Database;
}

namespace common {

class PendingEntries;

// The base of the register windows that enter the rows of one table: the table's cursor
// and the steps every such window takes with it. Each step shows a failure of the store
// with its fixed prefix and says whether the window goes on. Closing the window while a
// row is being entered asks first (PendingEntries, naming the window's title): kept, the
// window stays with what was typed; given up, the row is cancelled, and the table closes
// with the window.
class RecordWindow : public QWidget {
    Q_OBJECT
public:
    ~RecordWindow() override;

    store::Table& record() { return table_; }
    // The rows the window holds: a window that enters rows of other tables as well adds
    // them here.
    PendingEntries& pendingEntries() { return *pending_; }

protected:
    RecordWindow(std::shared_ptr<store::Database> db, const QString& table, QWidget* parent);

    // Opens the table unless it is open, then runs `alsoRead` ("Erro ao abrir a tabela : ").
    void openTable(const std::function<void()>& alsoRead = {});
    // "Incluir": appends a row and lets `fill` key it; on failure the row is dropped
    // ("Erro ao incluir : ") and false returned.
    bool startEntry(const std::function<void(store::Table&)>& fill);
    // "Alterar": finds the row of `key` ("Erro ao alterar : ") and puts it in edit through
    // the lock-aware routine; false when there is no such row or it stays out of edit.
    [[nodiscard]] bool editEntry(const QVariantList& key);
    // "Excluir": deletes the row of `key` once `confirmed()` answers yes. The question is
    // asked first, or, with `askOnlyWhenFound`, only when the row is there.
    enum class Removal { Declined, NotFound, Removed, Failed };
    Removal removeEntry(const QVariantList& key, const std::function<bool()>& confirmed, bool askOnlyWhenFound);
    // "Gravar": `keep` copies the fields into the row ("Erro ao gravar : "), then the
    // lock-aware post; false when the row stays on screen.
    [[nodiscard]] bool saveEntry(const std::function<void(store::Table&)>& keep);
    // "Cancelar": drops a row being entered.
    void cancelEntry();

    void closeEvent(QCloseEvent* event) override;

private:
    store::Table table_;
    PendingEntries* pending_ = nullptr;
};

}  // namespace common
