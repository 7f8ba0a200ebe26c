#include "store/Transaction.h"

#include "store/Backend.h"
#include "store/Database.h"
#include "store/Error.h"

namespace store {

Transaction::Transaction(std::shared_ptr<Database> db) : db_(std::move(db)), backend_(db_->backend())
{
    backend_.begin();
    open_ = true;
}

Transaction::Transaction(Backend& backend) : backend_(backend)
{
    backend_.begin();
    open_ = true;
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        backend_.rollback();
    } catch (...) {
        // Left by an exception most of the time: that one is the error to report. The
        // level is ended all the same.
    }
}

void Transaction::commit()
{
    if (!open_)
        throw Error(Error::Kind::General, QStringLiteral("The transaction has ended"));
    backend_.commit();
    open_ = false;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    backend_.rollback();
}

}  // namespace store
