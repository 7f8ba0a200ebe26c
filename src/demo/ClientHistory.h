#pragma once
#include <QDate>
#include <memory>

namespace store {
class Database;
}

namespace demo {

// What the contact log shows of a client's history beside the receivables: visits paid
// by the client's salesperson, the workshop's service orders with their items, second
// part and serviced equipment (and equipment groups, which are never shown as a
// client's equipment), and, for the first clients of each branch, orders still open
// (one with a negative balance) beside one fully delivered.
// Drawn from a generator of its own, so the other demo rows stay as they were.
void fillDemoClientHistory(const std::shared_ptr<store::Database>& db, const QDate& today);

}  // namespace demo
