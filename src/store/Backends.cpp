#include "store/Backend.h"
#include "store/Error.h"

namespace store {

std::unique_ptr<Backend> makeBackend(const QString& directory, const EngineConfig& engine)
{
    if (!engine.configError.isEmpty())
        throw Error(Error::Kind::General, engine.configError);
    if (engine.kind == EngineConfig::Kind::PostgreSQL)
        return makePostgresBackend(directory, engine);
    return makeSqliteBackend(directory);
}

}  // namespace store
