#pragma once
// One transaction of a database for as long as the object lives: commit() makes its work
// last; leaving the scope without commit() (an exception, an early return) undoes it.
// Inside another transaction of the same database it is a savepoint of that one, and its
// commit makes its work part of the outer transaction, still to be committed.
//
//     store::Transaction tx(db);
//     ... statements, posts ...
//     tx.commit();
//
// A commit that fails leaves the transaction open: its destructor (or rollback()) undoes
// it, and a transaction around it stays as it was.

#include <memory>

namespace store {

class Backend;
class Database;

class Transaction {
public:
    explicit Transaction(std::shared_ptr<Database> db);
    // For the store's own work on a backend.
    explicit Transaction(Backend& backend);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }

private:
    std::shared_ptr<Database> db_;  // kept open while the transaction is
    Backend& backend_;
    bool open_ = false;
};

}  // namespace store
