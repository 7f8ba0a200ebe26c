/*
 * Commits the rows of a many-row run through one optional transaction. begin opens it, and written
 * counts a row and ends the batch once rowsPerCommit_ rows are pending. end commits and moves the
 * pending count to kept_, or on failure to lost_. settle_ hears each outcome.
 */
#include "common/WriteBatch.h"

#include <utility>

#include "common/RecordLock.h"
#include "store/Error.h"
#include "store/Table.h"

namespace common {

WriteBatch::WriteBatch(std::shared_ptr<store::Database> db, int rowsPerCommit)
    : db_(std::move(db)), rowsPerCommit_(rowsPerCommit > 0 ? rowsPerCommit : 1)
{
}

WriteBatch::~WriteBatch() = default;

void WriteBatch::begin()
{
    if (!tx_)
        tx_.emplace(db_);
}

void WriteBatch::written()
{
    if (!tx_) {
        // Posted with no batch open: committed on its own already.
        ++kept_;
        if (settle_)
            settle_(true);
        return;
    }
    if (++pending_ >= rowsPerCommit_)
        end();
}

void WriteBatch::end()
{
    if (!tx_)
        return;
    const int rows = std::exchange(pending_, 0);
    try {
        tx_->commit();
    } catch (...) {
        // Resetting the transaction before rethrowing leaves none open, so the next begin starts a
        // fresh one.
        tx_.reset();  // the rollback that ends the level
        lost_ += rows;
        if (settle_)
            settle_(false);
        throw;
    }
    tx_.reset();
    kept_ += rows;
    if (settle_)
        settle_(true);
}

bool WriteBatch::edit(store::Table& table)
{
    try {
        table.edit();
        return true;
    } catch (const store::Error& e) {
        if (e.kind() != store::Error::Kind::RecordLocked)
            throw;
    }
    end();
    return EditaRegistro(table);
}

}  // namespace common
