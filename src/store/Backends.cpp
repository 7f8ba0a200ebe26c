#include "store/Backend.h"
#include "store/Error.h"

#include <QScopeGuard>
#include <QtGlobal>

namespace store {

namespace {

// Rows converted as they are read: for an engine without a form of its own.
class ConvertedRows : public ResultRows {
public:
    explicit ConvertedRows(int columns) : columns_(columns) {}
    int size() const override { return columns_ == 0 ? 0 : int(values_.size() / columns_); }
    int columnCount() const override { return columns_; }
    QVariant value(int row, int column) const override { return values_.at(qsizetype(row) * columns_ + column); }
    QVariantList values_;

private:
    int columns_;
};

}  // namespace

std::shared_ptr<const ResultRows> Statement::readAll(int expected)
{
    auto rows = std::make_shared<ConvertedRows>(columnCount());
    rows->values_.reserve(qsizetype(expected) * columnCount());
    while (step())
        for (int i = 0; i < columnCount(); ++i)
            rows->values_.append(column(i));
    reset();
    return rows;
}

void Backend::begin()
{
    runTransactionStep(depth_ == 0 ? TransactionStep::Begin : TransactionStep::Savepoint);
    ++depth_;
}

void Backend::commit()
{
    if (depth_ == 0)
        throw Error(Error::Kind::General, QStringLiteral("Commit without a transaction"));
    // The level counts as open while its step runs (an engine never connects again under
    // it), and stays open when the step fails: the rollback that follows ends it.
    runTransactionStep(depth_ == 1 ? TransactionStep::Commit : TransactionStep::ReleaseSavepoint);
    if (--depth_ == 0)
        transactionEnded();
}

void Backend::rollback()
{
    if (depth_ == 0)
        return;
    const auto ended = qScopeGuard([this] {
        if (--depth_ == 0)
            transactionEnded();
    });
    runTransactionStep(depth_ == 1 ? TransactionStep::Rollback : TransactionStep::RollbackToSavepoint);
}

void Backend::whenTransactionEnds(std::function<void()> work)
{
    if (depth_ == 0) {
        work();
        return;
    }
    atEnd_.push_back(std::move(work));
}

void Backend::transactionEnded()
{
    // The transaction has ended whatever happens here: each piece runs, and one that fails
    // (a lock let go on a connection that is gone, which let go of it already) is noted.
    std::vector<std::function<void()>> work;
    work.swap(atEnd_);
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            qWarning("After the transaction: %s", e.what());
        }
    }
}

std::unique_ptr<Backend> makeBackend(const QString& directory, const EngineConfig& engine)
{
    if (!engine.configError.isEmpty())
        throw Error(Error::Kind::General, engine.configError);
    if (engine.kind == EngineConfig::Kind::PostgreSQL)
        return makePostgresBackend(directory, engine);
    return makeSqliteBackend(directory);
}

}  // namespace store
