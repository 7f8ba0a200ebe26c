#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "store/Transaction.h"

namespace store {
class Database;
class Table;
}  // namespace store

namespace common {

// The writes of a run over many rows (the bills' recompute, the municipality codes, the
// reference lists), many rows to a transaction for speed. The run ends the batch before it
// asks the operator anything, so no other workstation waits on its writes while he
// decides; `edit` does so for the lock dialog. The record lock of a row written in a batch
// is kept until the batch ends, so no other workstation edits it before it is committed.
//
// What the run tells the operator comes from the counts: the rows kept (their batch was
// committed) and the rows lost (written, then undone because their batch's commit failed).
class WriteBatch {
public:
    explicit WriteBatch(std::shared_ptr<store::Database> db, int rowsPerCommit = 500);
    ~WriteBatch();  // a batch still open is undone
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Opens a transaction for the rows to come, when none is open: called before each
    // write (after the row's lock was taken, since taking it may end the batch).
    void begin();
    bool isOpen() const { return tx_.has_value(); }
    // One row more written in the open batch; a full batch is ended. With no batch open the
    // row's own post committed it: it is counted kept at once.
    void written();
    // Commits the open batch: its rows are kept. A commit that fails undoes them, counts
    // them lost and throws the store's error.
    void end();
    // Puts the table's current record in edit: at once when it is free; otherwise the batch
    // is ended first and the operator asked to wait or give up (EditaRegistro). False when
    // he gives up. Any other failure of the edit is thrown.
    bool edit(store::Table& table);
    // Told at the end of every batch whether its rows were kept (true) or lost, so that a
    // run can keep counts of its own (added and changed rows...) the same way.
    void onEnd(std::function<void(bool kept)> settle) { settle_ = std::move(settle); }

    int kept() const { return kept_; }
    int lost() const { return lost_; }
    int pending() const { return pending_; }

private:
    std::shared_ptr<store::Database> db_;
    int rowsPerCommit_;
    std::optional<store::Transaction> tx_;
    std::function<void(bool)> settle_;
    int pending_ = 0;
    int kept_ = 0;
    int lost_ = 0;
};

}  // namespace common
