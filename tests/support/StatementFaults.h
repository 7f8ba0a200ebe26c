#pragma once
// What happens to a database's statements while a test watches them: the nth statement
// from now that begins with a given text (case ignored) and names a table runs an action
// first, or fails as a full disk or a server gone would (store::Error with the text given,
// before the statement runs). The watch ends with the object.
//
//     testsupport::StatementFaults faults(company);
//     faults.fail("COMMIT", 1);                    // the next commit fails
//     faults.fail("UPDATE", 3, "clifor");          // so does the third update of clifor
//     faults.at("SELECT", 2, "baixadpl", [&] {...});

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "store/Database.h"
#include "store/Error.h"

namespace testsupport {

class StatementFaults {
public:
    explicit StatementFaults(std::shared_ptr<store::Database> db) : db_(std::move(db))
    {
        db_->setTrace([this](const QString& sql) { seen(sql); });
    }
    ~StatementFaults() { db_->setTrace({}); }
    StatementFaults(const StatementFaults&) = delete;
    StatementFaults& operator=(const StatementFaults&) = delete;

    void at(const QString& head, int nth, const QString& table, std::function<void()> action)
    {
        rules_.push_back({head, table, nth, std::move(action)});
    }
    void fail(const QString& head, int nth, const QString& table = {},
              const QString& text = QStringLiteral("disco cheio"))
    {
        at(head, nth, table, [text] { throw store::Error(store::Error::Kind::General, text); });
    }

private:
    struct Rule {
        QString head;
        QString table;
        int left;  // matching statements still to come before this one's
        std::function<void()> action;
    };
    void seen(const QString& sql)
    {
        const QString text = sql.trimmed();
        for (Rule& r : rules_) {
            if (r.left <= 0 || !text.startsWith(r.head, Qt::CaseInsensitive) ||
                (!r.table.isEmpty() && !text.contains(r.table, Qt::CaseInsensitive)))
                continue;
            if (--r.left == 0)
                r.action();
        }
    }

    std::shared_ptr<store::Database> db_;
    std::vector<Rule> rules_;
};

}  // namespace testsupport
